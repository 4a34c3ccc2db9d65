// The beam window's labels and units: each input of the element, supports, loads and section
// frames with its label on its line (left), its unit label (right) and column heads; and the
// graph page's read-out under the graph. Places in twips inside each control's container.

#include "beam/frm_main.h"
#include "forms/controls.h"
#include "shell/control_places.h"

namespace {

constexpr ControlPlace kLabels[] = {
    //  name            index  container         left   top    width  height
    // the element's number
    {"lblCalc",         27,  "FramePart",       120,   270,   450,   255},
    {"ComboID",         -1,  "FramePart",       600,   240,   500,   315},
    // the material: E, G, density (with its switch), the intervals
    {"lblCalc",          0,  "FrameMat",        120,   630,   690,   255},
    {"TextE",           -1,  "FrameMat",        840,   600,   900,   285},
    {"lblUnit",          0,  "FrameMat",        1770,  630,   690,   255},
    {"lblCalc",          1,  "FrameMat",        120,   990,   690,   255},
    {"TextG",           -1,  "FrameMat",        840,   960,   900,   285},
    {"lblUnit",          1,  "FrameMat",        1770,  990,   690,   255},
    {"lblCalc",          2,  "FrameMat",        405,   1350,  405,   255},
    {"TextRo",          -1,  "FrameMat",        840,   1320,  900,   285},
    {"lblUnit",          2,  "FrameMat",        1770,  1350,  690,   255},
    {"lblCalc",          4,  "FrameMat",        120,   1770,  690,   255},
    {"TextNdx",         -1,  "FrameMat",        840,   1740,  900,   285},
    {"cmdNdx",          -1,  "FrameMat",        1770,  1740,  480,   285},
    // the section: length, own section values in two axes (X - X, Y - Y) and torsion
    {"lblCalc",         16,  "FrameProp",       3720,  270,   450,   255},
    {"lblUnit",         10,  "FrameProp",       6200,  270,   600,   255},
    {"lblCalc",         17,  "frmUserProfile",  120,   30,    750,   255},
    {"lblUnit",         17,  "frmUserProfile",  2240,  30,    700,   255},
    {"lblCalc",         22,  "frmUserProfile",  900,   420,   1300,  255},
    {"lblCalc",         23,  "frmUserProfile",  2300,  420,   1300,  255},
    {"lblCalc",         18,  "frmUserProfile",  120,   750,   750,   255},
    {"lblUnit",         18,  "frmUserProfile",  3620,  750,   530,   255},
    {"lblCalc",         20,  "frmUserProfile",  4160,  750,   320,   255},
    {"lblUnit",         15,  "frmUserProfile",  5840,  750,   600,   255},
    {"lblCalc",         19,  "frmUserProfile",  120,   1110,  750,   255},
    {"lblUnit",         14,  "frmUserProfile",  3620,  1110,  530,   255},
    {"lblCalc",         21,  "frmUserProfile",  4160,  1110,  320,   255},
    {"lblUnit",         16,  "frmUserProfile",  5840,  1110,  600,   255},
    {"lblCalc",          6,  "frmUserProfile",  120,   1470,  750,   255},
    {"lblUnit",         13,  "frmUserProfile",  3620,  1470,  530,   255},
    {"lblCalc",          3,  "frmUserProfile",  4160,  1470,  420,   255},
    {"CheckBeta",       -1,  "frmUserProfile",  4600,  1440,  255,   285},
    {"TextBeta",        -1,  "frmUserProfile",  4900,  1440,  900,   285},
    // the supports: number, place, compliance and displacement in both planes
    {"lblCalc",          7,  "FramePodpor",     120,   270,   500,   255},
    {"ComboPID",        -1,  "FramePodpor",     660,   240,   900,   315},
    {"cmdAddP",         -1,  "FramePodpor",     1680,  240,   1000,  315},
    {"cmdRemoveP",      -1,  "FramePodpor",     2760,  240,   1000,  315},
    {"lblCalc",          8,  "FrameXP",         120,   300,   800,   255},
    {"ComboSIDP",       -1,  "FrameXP",         960,   270,   900,   315},
    {"lblCalc",          9,  "FrameXP",         1980,  300,   800,   255},
    {"TextPx",          -1,  "FrameXP",         2820,  270,   900,   285},
    {"cmdCenterP",      -1,  "FrameXP",         3750,  270,   450,   285},
    {"lblUnit",          9,  "FrameXP",         4230,  300,   330,   255},
    {"lblCalc",         24,  "FramePodpor",     1260,  1440,  1200,  195},
    {"lblCalc",         25,  "FramePodpor",     2540,  1440,  1200,  195},
    {"lblCalc",         10,  "FramePodpor",     120,   1710,  1110,  255},
    {"TextPp",           0,  "FramePodpor",     1260,  1680,  1200,  285},
    {"TextPp",           1,  "FramePodpor",     2540,  1680,  1200,  285},
    {"lblUnit",          4,  "FramePodpor",     3800,  1710,  700,   255},
    {"lblCalc",         31,  "FramePodpor",     120,   2070,  1110,  255},
    {"TextV",            0,  "FramePodpor",     1260,  2040,  1200,  285},
    {"TextV",            1,  "FramePodpor",     2540,  2040,  1200,  285},
    {"lblUnit",         11,  "FramePodpor",     3800,  2070,  700,   255},
    {"CheckFix",        -1,  "FramePodpor",     120,   2460,  2000,  285},
    {"CheckAx",         -1,  "FramePodpor",     2220,  2460,  2000,  285},
    // the loads: number, place, forces, moments and line loads in both planes, axial force
    // and torque on lines of their own
    {"lblCalc",         28,  "FrameZat",        120,   270,   500,   255},
    {"ComboZID",        -1,  "FrameZat",        660,   240,   900,   315},
    {"cmdAddZ",         -1,  "FrameZat",        1680,  240,   1000,  315},
    {"cmdRemoveZ",      -1,  "FrameZat",        2760,  240,   1000,  315},
    {"lblCalc",         29,  "FrameXZ",         120,   300,   800,   255},
    {"ComboSIDZ",       -1,  "FrameXZ",         960,   270,   900,   315},
    {"lblCalc",         30,  "FrameXZ",         1980,  300,   800,   255},
    {"TextZx",          -1,  "FrameXZ",         2820,  270,   900,   285},
    {"cmdCenterZ",      -1,  "FrameXZ",         3750,  270,   450,   285},
    {"lblUnit",         12,  "FrameXZ",         4230,  300,   330,   255},
    {"lblCalc",         32,  "FrameZat",        1140,  1440,  1000,  195},
    {"lblCalc",         33,  "FrameZat",        2240,  1440,  1000,  195},
    {"lblCalc",         11,  "FrameZat",        120,   1710,  1000,  255},
    {"TextF",            0,  "FrameZat",        1140,  1680,  1000,  285},
    {"TextF",            1,  "FrameZat",        2240,  1680,  1000,  285},
    {"lblUnit",          5,  "FrameZat",        3280,  1710,  600,   255},
    {"lblCalc",         12,  "FrameZat",        120,   2070,  1000,  255},
    {"TextM",            0,  "FrameZat",        1140,  2040,  1000,  285},
    {"TextM",            1,  "FrameZat",        2240,  2040,  1000,  285},
    {"lblUnit",          7,  "FrameZat",        3280,  2070,  600,   255},
    {"lblCalc",         13,  "FrameZat",        120,   2430,  1000,  255},
    {"TextQ",            0,  "FrameZat",        1140,  2400,  1000,  285},
    {"TextQ",            1,  "FrameZat",        2240,  2400,  1000,  285},
    {"lblUnit",          3,  "FrameZat",        3280,  2430,  600,   255},
    {"lblCalc",         14,  "FrameZat",        120,   2850,  1000,  255},
    {"TextF",            2,  "FrameZat",        1140,  2820,  1000,  285},
    {"lblUnit",          6,  "FrameZat",        2180,  2850,  600,   255},
    {"lblCalc",         15,  "FrameZat",        120,   3210,  1000,  255},
    {"TextM",            2,  "FrameZat",        1140,  3180,  1000,  285},
    {"lblUnit",          8,  "FrameZat",        2180,  3210,  600,   255},
    {"cmdRotateZ",      -1,  "FrameZat",        3280,  2800,  1600,  315},
    {"cmdZat",          -1,  "FrameZat",        3280,  3160,  1600,  315},
    // the graph's read-out: the place with its scroll bar, the value with its unit, Save
    {"lblCalc",         26,  "FrameGraf",       120,   4080,  300,   255},
    {"TextGrafX",       -1,  "FrameGraf",       450,   4050,  1000,  285},
    {"HScroll1",        -1,  "FrameGraf",       1500,  4065,  3000,  255},
    {"lblCalc",          5,  "FrameGraf",       4620,  4080,  700,   255},
    {"TextGrafVal",     -1,  "FrameGraf",       5340,  4050,  1200,  285},
    {"lblValUnit",      -1,  "FrameGraf",       6600,  4080,  900,   255},
    {"cmdSaveGraf",     -1,  "FrameGraf",       7620,  4035,  1200,  315},
};

}  // namespace

void frmBeamMain::PlaceLabels() {
    // The supports and loads take lines below their planes' values for the axial force and torque.
    FramePodpor.SetHeight(3600);
    FrameZat.SetHeight(3600);
    PlaceControls(*this, kLabels);
    // The first label of the list stands right of the density switch.
    CheckRo.Move(120, 1320, 255, 285);
}
