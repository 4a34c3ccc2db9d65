// The own-shape pages of the section dialogs.

#include "beam/shape_fields.h"

#include <cmath>

#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/xavlink.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace ShapeFields {

namespace {

using U = UserSection;

// Message number of the unit caption that row 4 gets for shape 3, where that row holds the angle
// P3_alfa.
constexpr int kAngleUnit = 75;

// Shows rows 1 .. count-1 and hides the others (row 0 always shows); hides the list.
void ShowFieldRows(Controls& c, int count) {
    c.ComboN.SetVisible(false);
    for (int i = 1; i < 6; ++i) {
        // A count of 2 shows row 1 and hides rows 2 to 5. Six rows are the limit, which page 6
        // fills.
        const bool on = i < count;
        c.lblVar(i).SetVisible(on);
        c.txtVar(i).SetVisible(on);
        c.lblmm(i).SetVisible(on);
    }
    // Undoes the angle caption that shape 3 leaves on row 4, so ShowShapeFields must set that
    // caption after this call.
    c.lblmm(4).SetCaption(c.lblmm(0).Caption());
}

}  // namespace

// A row's position in its page is also its index in the control arrays, so reordering entries
// moves fields on the dialog. The label is a message number. A shape outside 1 to 8 gets the empty
// page 0.
const std::vector<Row>& Page(int shape) {
    //                                        label  field         key
    static const std::vector<Row> pages[] = {
        {},
        {{143, &U::P1_D, "P1_D"}, {144, &U::P1_d_x, "P1_d_x"}},
        {{144, &U::P2_d, "P2_d"}},
        {{145, &U::P3_B, "P3_B"}, {146, &U::P3_H, "P3_H"}, {147, &U::P3_b_x, "P3_b_x"}, {148, &U::P3_h_x, "P3_h_x"},
         {149, &U::P3_alfa, "P3_alfa"}},
        {{145, &U::P4_B, "P4_B"}, {146, &U::P4_H, "P4_H"}},
        {{145, &U::P5_B, "P5_B"}, {146, &U::P5_H, "P5_H"}, {147, &U::P5_b_x, "P5_b_x"}},
        {{145, &U::P6_B, "P6_B"}, {146, &U::P6_H, "P6_H"}, {147, &U::P6_b_x, "P6_b_x"}, {150, &U::P6_t, "P6_t"},
         {151, &U::P6_t1, "P6_t1"}, {152, &U::P6_t2, "P6_t2"}},
        {{145, &U::P7_B, "P7_B"}, {146, &U::P7_H, "P7_H"}, {151, &U::P7_t1, "P7_t1"}, {152, &U::P7_t2, "P7_t2"}},
        {{145, &U::P8_B, "P8_B"}, {146, &U::P8_H, "P8_H"}, {148, &U::P8_h_x, "P8_h_x"}, {150, &U::P8_t, "P8_t"}},
    };
    return pages[shape >= 1 && shape <= 8 ? shape : 0];
}

// On entry shown is the shape displayed before; its picture is hidden before the variable is
// overwritten. Pictures count from 0, so shape 1 uses ImageA(0).
void ShowShapeFields(Controls& c, const UserSection& section, int shape, int& shown) {
    if (c.ImageA.Exists(shown - 1)) c.ImageA(shown - 1).SetVisible(false);
    shown = shape;
    const std::vector<Row>& rows = Page(shape);
    if (shape == 2) {
        // Shape 2 has one numeric field. Row 1 lends its label to the list of P2_n while its text
        // box stays hidden, so both are shown after this call has hidden them.
        ShowFieldRows(c, 1);
        c.lblVar(1).SetVisible(true);
        c.ComboN.SetVisible(true);
        c.lblVar(1).SetCaption(MultiMsg::GetProgramMessage(153));
        for (int i = 0; i < c.ComboN.ListCount(); ++i)
            if (c.ComboN.List(i) == vbrt::CStr(static_cast<int>(section.P2_n))) c.ComboN.SetListIndex(i);
    } else {
        ShowFieldRows(c, static_cast<int>(rows.size()));
        if (shape == 3) c.lblmm(4).SetCaption(MultiMsg::GetProgramMessage(kAngleUnit));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        c.lblVar(row).SetCaption(MultiMsg::GetProgramMessage(rows[i].label));
        // TakeField formats the field in the same way to see whether the box was edited, so the
        // two calls must keep the same rounding.
        c.txtVar(row).SetText(StringsUtils::FormatRounded(section.*rows[i].field, 4));
        XavLink::SetVarControlState(vbrt::LCase(rows[i].key), c.txtVar(row), false);
    }
    if (shape == 2) XavLink::SetVarControlState("p2_n", c.ComboN, false);
    if (c.ImageA.Exists(shape - 1)) c.ImageA(shape - 1).SetVisible(true);
}

// False means that ReadTypedNumber refused the entry. A row outside the page counts as done.
bool TakeField(Controls& c, UserSection& section, int shape, int row) {
    const std::vector<Row>& rows = Page(shape);
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return true;
    double& field = section.*rows[static_cast<size_t>(row)].field;
    forms::TextBox& box = c.txtVar(row);
    const std::string shown = StringsUtils::FormatRounded(field, 4);
    // A box left as shown keeps the exact value; a blank one shows it again.
    if (box.Text() == shown) return true;
    if (vbrt::Trim(box.Text()).empty()) {
        box.SetText(shown);
        return true;
    }
    // Read into a local, so a refused entry leaves the stored field as it was.
    double value = 0;
    if (!Tools3::ReadTypedNumber(box, value, shown)) return false;
    field = value;
    return true;
}

// Stops at the first refused box, and the rows before it are already stored: a refusal in row 2
// leaves rows 0 and 1 updated.
bool SaveShapeFields(Controls& c, UserSection& section, int shape) {
    for (size_t i = 0; i < Page(shape).size(); ++i)
        if (!TakeField(c, section, shape, static_cast<int>(i))) return false;
    if (shape == 2) {
        try {
            // If the conversion throws, P2_n keeps its former value and the save still succeeds.
            section.P2_n = vbrt::CInt(vbrt::Val(c.ComboN.Text()));
        } catch (const std::exception&) {
        }
    }
    return true;
}

}  // namespace ShapeFields
