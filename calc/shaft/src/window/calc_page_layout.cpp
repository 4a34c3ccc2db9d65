// The input page of the calculation: every control of the constants, supports and loads frames
// in its frame at its design place, each input with its label and unit label; the graph page's
// plane options and read-out.

#include "forms/controls.h"
#include "shaft/frm_main.h"
#include "shell/control_places.h"

namespace {

// Unit labels stand right of their box; labels of a row left of it, at the row's text line.
constexpr ControlPlace kCalcPage[] = {
    //  name            index  container        left   top    width  height
    // the constants
    {"lblCalc",         6,  "FrameGlob",    105,   480,   930,   255},
    {"txtMat",         -1,  "FrameGlob",    1080,  420,   2130,  285},
    {"cmdSelMat",      -1,  "FrameGlob",    3240,  420,   360,   285},
    {"lblCalc",         0,  "FrameGlob",    105,   990,   1950,  255},
    {"TextE",          -1,  "FrameGlob",    2340,  960,   855,   285},
    {"lblJednotka",     0,  "FrameGlob",    3240,  990,   600,   255},
    {"lblCalc",         1,  "FrameGlob",    105,   1350,  1950,  255},
    {"TextG",          -1,  "FrameGlob",    2340,  1320,  855,   285},
    {"lblJednotka",     1,  "FrameGlob",    3240,  1350,  600,   255},
    {"lblCalc",         2,  "FrameGlob",    105,   1740,  1950,  255},
    {"CheckRo",        -1,  "FrameGlob",    2130,  1710,  210,   210},
    {"TextRo",         -1,  "FrameGlob",    2340,  1710,  855,   285},
    {"lblJednotka",     2,  "FrameGlob",    3240,  1740,  600,   255},
    {"lblCalc",         3,  "FrameGlob",    105,   2070,  1950,  255},
    {"CheckBeta",      -1,  "FrameGlob",    2130,  2070,  210,   210},
    {"TextBeta",       -1,  "FrameGlob",    2340,  2040,  855,   285},
    {"lblCalc",         4,  "FrameGlob",    105,   2430,  1950,  255},
    {"TextNdx",        -1,  "FrameGlob",    2340,  2400,  855,   285},
    {"cmdNdx",         -1,  "FrameGlob",    3210,  2415,  330,   270},
    {"lblCalc",         5,  "FrameGlob",    105,   2790,  1740,  495},
    {"ComboAlfa",      -1,  "FrameGlob",    1980,  2760,  1605,  315},
    // the supports
    {"lblCalc",         7,  "FramePodpor",  105,   510,   1035,  255},
    {"ComboPID",       -1,  "FramePodpor",  1200,  480,   810,   315},
    {"cmdAddP",        -1,  "FramePodpor",  2160,  240,   1140,  315},
    {"cmdRemoveP",     -1,  "FramePodpor",  2160,  660,   1140,  315},
    {"FrameXP",        -1,  "FramePodpor",  60,    1080,  3330,  1095},
    {"lblCalc",         8,  "FrameXP",      105,   360,   1500,  255},
    {"ComboSIDP",      -1,  "FrameXP",      1680,  315,   810,   315},
    {"lblCalc",         9,  "FrameXP",      105,   720,   1500,  255},
    {"TextPx",         -1,  "FrameXP",      1680,  675,   810,   285},
    {"cmdCenterP",     -1,  "FrameXP",      2490,  690,   330,   285},
    {"lblJednotka",     9,  "FrameXP",      2880,  720,   420,   255},
    {"lblCalc",        17,  "FramePodpor",  105,   2310,  3255,  255},
    {"ComboBear",      -1,  "FramePodpor",  105,   2580,  3255,  315},
    {"lblCalc",        10,  "FramePodpor",  105,   3045,  1500,  255},
    {"TextD",          -1,  "FramePodpor",  1680,  3000,  810,   285},
    {"lblJednotka",    11,  "FramePodpor",  2535,  3045,  825,   255},
    {"lblCalc",        18,  "FramePodpor",  105,   3405,  1500,  255},
    {"TextB",          -1,  "FramePodpor",  1680,  3360,  810,   285},
    {"lblJednotka",    12,  "FramePodpor",  2535,  3405,  825,   255},
    {"lblCalc",        11,  "FramePodpor",  105,   3765,  1500,  255},
    {"TextPp",         -1,  "FramePodpor",  1680,  3720,  810,   285},
    {"lblJednotka",     4,  "FramePodpor",  2535,  3765,  825,   255},
    {"CheckAx",        -1,  "FramePodpor",  105,   4080,  1755,  255},
    // the loads
    {"lblCalc",        19,  "FrameZat",     105,   510,   1500,  255},
    {"ComboZID",       -1,  "FrameZat",     1680,  480,   810,   330},
    {"cmdAddZ",        -1,  "FrameZat",     2700,  240,   1140,  315},
    {"cmdRemoveZ",     -1,  "FrameZat",     2700,  660,   1140,  315},
    {"FrameXZ",        -1,  "FrameZat",     60,    1080,  3900,  1095},
    {"lblCalc",        20,  "FrameXZ",      105,   360,   1500,  255},
    {"ComboSIDZ",      -1,  "FrameXZ",      1680,  315,   810,   315},
    {"lblCalc",        21,  "FrameXZ",      105,   720,   1500,  255},
    {"TextZx",         -1,  "FrameXZ",      1680,  675,   810,   285},
    {"cmdCenterZ",     -1,  "FrameXZ",      2490,  690,   330,   285},
    {"lblJednotka",    10,  "FrameXZ",      2880,  720,   420,   255},
    {"cmdRotate",      -1,  "FrameZat",     840,   2250,  840,   315},
    {"lblPlaneY",      -1,  "FrameZat",     1680,  2340,  810,   240},
    {"lblPlaneZ",      -1,  "FrameZat",     2520,  2340,  810,   240},
    {"lblCalc",        12,  "FrameZat",     105,   2640,  1500,  255},
    {"TextF",           0,  "FrameZat",     1680,  2595,  810,   285},
    {"TextF",           1,  "FrameZat",     2520,  2595,  810,   285},
    {"lblJednotka",     5,  "FrameZat",     3375,  2640,  600,   255},
    {"lblCalc",        13,  "FrameZat",     105,   3000,  1500,  255},
    {"TextM",           0,  "FrameZat",     1680,  2955,  810,   285},
    {"TextM",           1,  "FrameZat",     2520,  2955,  810,   285},
    {"lblJednotka",     7,  "FrameZat",     3375,  3000,  600,   255},
    {"lblCalc",        14,  "FrameZat",     105,   3360,  1500,  255},
    {"TextQ",           0,  "FrameZat",     1680,  3315,  810,   285},
    {"TextQ",           1,  "FrameZat",     2520,  3315,  810,   285},
    {"lblJednotka",     3,  "FrameZat",     3375,  3360,  600,   255},
    {"lblCalc",        15,  "FrameZat",     105,   3720,  1500,  255},
    {"TextF",           2,  "FrameZat",     1680,  3675,  810,   285},
    {"lblJednotka",     6,  "FrameZat",     2535,  3720,  375,   255},
    {"lblCalc",        16,  "FrameZat",     105,   4080,  1500,  255},
    {"TextM",           2,  "FrameZat",     1680,  4035,  810,   285},
    {"lblJednotka",     8,  "FrameZat",     2535,  4080,  375,   255},
    {"cmdZat",         -1,  "FrameZat",     2940,  4020,  1020,  315},
    // the graphs: the plane above the picture, the cursor's place and value below it
    {"OptionRovina",    0,  "FrameGraf",    120,   60,    1560,  255},
    {"OptionRovina",    1,  "FrameGraf",    1800,  60,    1560,  255},
    {"OptionRovina",    2,  "FrameGraf",    3480,  60,    1560,  255},
    {"LabelX",         -1,  "FrameGraf",    120,   4140,  900,   255},
    {"TextGrafX",      -1,  "FrameGraf",    1080,  4110,  900,   285},
    {"HScroll1",       -1,  "FrameGraf",    2040,  4125,  3000,  255},
    {"LabelVal",       -1,  "FrameGraf",    5220,  4140,  900,   255},
    {"TextGrafVal",    -1,  "FrameGraf",    6180,  4110,  1200,  285},
    {"lblValUnit",     -1,  "FrameGraf",    7440,  4140,  900,   255},
    {"cmdSaveGraf",    -1,  "FrameGraf",    8460,  4095,  1680,  315},
};

}  // namespace

// Lays out the calculation input and the graph page from one table. Each row gives a control's
// name, its array index (-1 for a control outside an array), its container and its rectangle. Left
// and top count from the container's own corner: lblCalc(8) at 105, 360 lies inside FrameXP, which
// itself stands at 60, 1080 in FramePodpor. Moving FrameXP or FrameXZ therefore needs a change in
// one row only, while their contents keep their numbers. In the table, these two inner frames come
// before the rows that name them as container.
void frmMain::PlaceCalcPageControls() {
    // The index of a label also selects its text, because SetCaptions gives lblCalc(0) to
    // lblCalc(18) consecutive messages and copies 7, 8 and 9 to 19, 20 and 21. The indices do not
    // follow the order on the page: lblCalc(17) stands between 9 and 10, above ComboBear. To move
    // a label, change its rectangle and keep its index, or another caption will appear beside the
    // input. The copied labels work because FrameXZ repeats the inner positions of FrameXP, so the
    // element and offset rows read alike for supports and loads.
    PlaceControls(*this, kCalcPage);
    // The table's rows have no column for alignment, so the two plane headings get theirs here,
    // after placing. Each heading shares left and width with the boxes of its column: lblPlaneY
    // and TextF(0) both start at 1680 and are 810 wide, so the centred text stands over the middle
    // of the box at 2085. The second column starts at 2520, 30 past the end of the first at 2490,
    // and lblPlaneZ matches it in the same way. If TextF, TextM or TextQ move sideways in the
    // table, the headings have to move with them to stay above their columns.
    for (const char* centred : {"lblPlaneY", "lblPlaneZ"}) FindControl(centred).SetProperty("Alignment", "2");
}
