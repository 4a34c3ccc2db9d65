// The element editor's frames: the current element's labels and units, and on each feature frame
// every parameter input with its label on its line (left) and its unit label (right), the
// standard-size switch, the parts-program button and the centring button at their places.

#include "forms/controls.h"
#include "shaft/feature_parameters.h"
#include "shaft/frm_main.h"
#include "shell/control_places.h"

namespace {

// The parameter lines: label at 240, input at 2250 (1095 wide), unit at 3450, centring button
// right of the unit; the right column (switch, parts button) at 4500 below the side options.
constexpr double kLabelLeft = 240, kLabelWidth = 1950, kInputWidth = 1095, kUnitLeft = 3450, kUnitWidth = 420;
constexpr double kLineHeight = 255, kTextDrop = 60;  // a label's text line lies 60 below its input's top

enum class Unit { None, Length, Degree };

// The label of each parameter input and its unit (lengths take the next lblmm).
struct ParameterLabel {
    int row;
    const char* label;
    int index;  // -1: not a control array member
    Unit unit;
    const char* degreeLabel;  // Unit::Degree: its label
};

constexpr ParameterLabel kParameterLabels[] = {
    // ring groove
    {1, "Label6", -1, Unit::Length, nullptr},       {2, "Label8", -1, Unit::Length, nullptr},
    {3, "Label10", -1, Unit::Length, nullptr},      {4, "Label32", 0, Unit::Length, nullptr},
    // key
    {5, "Label15", -1, Unit::Length, nullptr},      {6, "Label13", -1, Unit::Length, nullptr},
    {7, "Label11", 0, Unit::Length, nullptr},       {8, "Label17", -1, Unit::Length, nullptr},
    {9, "Label34", -1, Unit::None, nullptr},
    // lock-nut thread (the pitch input takes the thread kind list as its label)
    {10, "Label22", -1, Unit::Length, nullptr},     {11, "Label24", -1, Unit::Length, nullptr},
    {12, "Label11", 1, Unit::Length, nullptr},      {13, "Label26", -1, Unit::Length, nullptr},
    {14, "Label32", 1, Unit::Length, nullptr},      {15, "Label20", -1, Unit::Length, nullptr},
    // cone
    {16, "Label36", -1, Unit::Length, nullptr},
    // undercuts A, B, D, F, G, DIN A, DIN B: b, b1, b2, h, h1, R, allowance, angle
    {17, "LABEL59", 0, Unit::Length, nullptr},      {18, "Label60", 0, Unit::Length, nullptr},
    {19, "LABEL61", 0, Unit::Length, nullptr},      {20, "Label62", 0, Unit::Length, nullptr},
    {21, "lblPPO", 0, Unit::Length, nullptr},
    {22, "LABEL59", 1, Unit::Length, nullptr},      {23, "LABEL61", 1, Unit::Length, nullptr},
    {24, "Label62", 1, Unit::Length, nullptr},      {25, "lblPPO", 1, Unit::Length, nullptr},
    {26, "lblVzdal", 0, Unit::Length, nullptr},     {27, "LABEL59", 2, Unit::Length, nullptr},
    {28, "LABEL61", 2, Unit::Length, nullptr},      {29, "Label62", 2, Unit::Length, nullptr},
    {30, "lblPPO", 2, Unit::Length, nullptr},
    {31, "LABEL59", 3, Unit::Length, nullptr},      {32, "Label60", 1, Unit::Length, nullptr},
    {33, "LABEL61", 3, Unit::Length, nullptr},      {34, "Label42", -1, Unit::Length, nullptr},
    {35, "Label62", 3, Unit::Length, nullptr},      {36, "lblPPO", 3, Unit::Length, nullptr},
    {37, "Label71", -1, Unit::Degree, "Label33"},
    {38, "LABEL59", 4, Unit::Length, nullptr},      {39, "LABEL61", 4, Unit::Length, nullptr},
    {40, "Label62", 4, Unit::Length, nullptr},      {41, "lblPPO", 4, Unit::Length, nullptr},
    {42, "Label82", -1, Unit::Degree, "Label37"},
    {43, "LABEL59", 5, Unit::Length, nullptr},      {44, "Label28", -1, Unit::Length, nullptr},
    {45, "LABEL61", 5, Unit::Length, nullptr},      {46, "Label62", 5, Unit::Length, nullptr},
    {47, "lblPPO", 5, Unit::Length, nullptr},
    {48, "LABEL59", 6, Unit::Length, nullptr},      {49, "Label60", 2, Unit::Length, nullptr},
    {50, "Label30", -1, Unit::Length, nullptr},     {51, "LABEL61", 6, Unit::Length, nullptr},
    {52, "Label62", 6, Unit::Length, nullptr},      {53, "lblPPO", 6, Unit::Length, nullptr},
    // hole, relief notches A and B (the hidden second input of a notch has no label)
    {54, "Label9", -1, Unit::Length, nullptr},      {55, "lblVzdal", 1, Unit::Length, nullptr},
    {56, "Label12", -1, Unit::Length, nullptr},
    {57, "lblVzdal", 2, Unit::Length, nullptr},     {59, "Label16", 0, Unit::Length, nullptr},
    {63, "lblPolomer", 0, Unit::Length, nullptr},
    {60, "lblVzdal", 3, Unit::Length, nullptr},     {62, "Label16", 1, Unit::Length, nullptr},
    {64, "lblPolomer", 1, Unit::Length, nullptr},
    // prism (its side length shown by txt66), spanner flats
    {65, "lbl116pocethran", -1, Unit::None, nullptr}, {66, "lbl116delkahran", -1, Unit::Length, nullptr},
    {68, "lbl116zaobleni", -1, Unit::Length, nullptr},
    {67, "Label7", -1, Unit::Length, nullptr},      {69, "Label89", -1, Unit::Length, nullptr},
};

constexpr ControlPlace kCurrentElement[] = {
    //  name         index  container  left   top    width  height
    {"Label1",       -1,  "Frame2",   120,   480,   1110,  255},
    {"lblmm",         0,  "Frame2",   2265,  480,   330,   255},
    {"Label3",       -1,  "Frame2",   120,   900,   1110,  255},
    {"lblmm",         1,  "Frame2",   2265,  900,   330,   255},
    {"Label2",       -1,  "Frame2",   120,   1320,  1410,  255},
    {"Label4",       -1,  "Frame2",   2265,  1320,  300,   255},
    {"Label5",       -1,  "Frame2",   2640,  1320,  1560,  255},
    // the edge inputs' labels on the strips above them
    {"Label19",       0,  "Picture1(0)", 0,   0,     1170,  195},
    {"Label21",       0,  "Picture1(0)", 1200, 0,    855,   195},
    {"Label19",       1,  "Picture1(1)", 0,   0,     1170,  195},
    {"Label21",       1,  "Picture1(1)", 1200, 0,    855,   195},
};

// Controls of one feature frame (by its feature type).
struct FramePlace {
    const char* name;
    int index;
    int type;
    double left, top, width, height;
};
constexpr FramePlace kFrameControls[] = {
    //  name            index  type  left   top    width  height
    {"Command10",       -1,    2,    4500,  3660,  1700,  315},
    {"Command9",        -1,    3,    4500,  3660,  1700,  315},
    {"Command11",       -1,    4,    4500,  3660,  1700,  315},
    {"cboThreadChar",   -1,    4,    3960,  4020,  1410,  315},
    {"Command14",       -1,    5,    4500,  3660,  1700,  315},
    {"Label38",         -1,    5,    240,   3360,  1950,  255},
    {"Label14",          0,   14,    240,   3720,  1950,  255},
    {"Label14",          1,   15,    240,   3720,  1950,  255},
};

}  // namespace

void frmMain::PlaceFeatureFrameControls() {
    PlaceControls(*this, kCurrentElement);
    for (const FramePlace& p : kFrameControls) {
        forms::Control& control = FindControl(p.name, p.index);
        control.SetContainer(&fra(p.type));
        control.Move(p.left, p.top, p.width, p.height);
    }
    FindControl("Label38").SetVisible(false);  // the cone has one input

    for (int r = 0; r < GlobalHridel::kParameterCount; ++r) DCombo(r).SetWidth(kInputWidth);
    txt66.Move(2250, GlobalHridel::ParameterTop(66), kInputWidth, 315);
    txt66.SetContainer(&fra(16));
    int unit = 2;  // lblmm(0) and (1) stand beside the diameter and the length
    for (const ParameterLabel& p : kParameterLabels) {
        forms::Control& frame = fra(GlobalHridel::ParameterRow(p.row).featureType);
        const double line = GlobalHridel::ParameterTop(p.row) + kTextDrop;
        forms::Control& label = FindControl(p.label, p.index);
        label.SetContainer(&frame);
        label.Move(kLabelLeft, line, kLabelWidth, kLineHeight);
        forms::Control* unitLabel = nullptr;
        if (p.unit == Unit::Length) unitLabel = &FindControl("lblmm", unit++);
        if (p.unit == Unit::Degree) unitLabel = &FindControl(p.degreeLabel);
        if (!unitLabel) continue;
        unitLabel->SetContainer(&frame);
        unitLabel->Move(kUnitLeft, line, kUnitWidth, kLineHeight);
    }
    for (int i = unit; i <= 66; ++i) FindControl("lblmm", i).SetVisible(false);  // spare unit labels

    // The standard-size switches above the parts buttons; the centring buttons right of the
    // unit of the position they set.
    for (int n = 2; n <= 12; ++n) chkNormalizing(n).Move(4500, 3360, 1900, kLineHeight);
    const std::pair<int, int> centring[] = {{3, 8}, {8, 26}, {13, 55}, {14, 57}, {15, 60}};
    for (const auto& [button, row] : centring)
        cmdCenter(button).Move(kUnitLeft + kUnitWidth + 30, GlobalHridel::ParameterTop(row), 330, 285);
}
