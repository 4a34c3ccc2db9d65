// The own cross-section dialog: the pages of the eight shapes, storing a page's dimensions when
// it is left, and OK computing the section values into the current element. Dimensions that make
// no section are reported and the field to correct gets the focus.

#include "beam/frm_profile.h"

#include <exception>
#include <string>

#include "assistant/context_menu.h"
#include "beam/frm_main.h"
#include "beam/section_shapes.h"
#include "forms/keys.h"
#include "shell/font_setting.h"
#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/xavlink.h"
#include "shell/skip_step.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

namespace {

struct FieldRow {
    int label;                    // program message of the dimension's name
    double UserSection::*field;   // where the dimension is kept
    const char* key;              // its protocol key
    bool required;                // must be positive (inner dimensions and the angle may be 0)
};

struct Page {
    int rows;
    FieldRow row[6];
};

// clang-format off
const Page kPages[8] = {
    // rows  row 0                                  row 1                                       row 2 ...
    {2, {{143, &UserSection::P1_D, "P1_D", true},  {144, &UserSection::P1_d_x, "P1_d_x", false}}},
    {1, {{144, &UserSection::P2_d, "P2_d", true}}},
    {5, {{145, &UserSection::P3_B, "P3_B", true},  {146, &UserSection::P3_H, "P3_H", true},
         {147, &UserSection::P3_b_x, "P3_b_x", false}, {148, &UserSection::P3_h_x, "P3_h_x", false},
         {149, &UserSection::P3_alfa, "P3_alfa", false}}},
    {2, {{145, &UserSection::P4_B, "P4_B", true},  {146, &UserSection::P4_H, "P4_H", true}}},
    {3, {{145, &UserSection::P5_B, "P5_B", true},  {146, &UserSection::P5_H, "P5_H", true},
         {147, &UserSection::P5_b_x, "P5_b_x", false}}},
    {6, {{145, &UserSection::P6_B, "P6_B", true},  {146, &UserSection::P6_H, "P6_H", true},
         {147, &UserSection::P6_b_x, "P6_b_x", true}, {150, &UserSection::P6_t, "P6_t", true},
         {151, &UserSection::P6_t1, "P6_t1", true}, {152, &UserSection::P6_t2, "P6_t2", true}}},
    {4, {{145, &UserSection::P7_B, "P7_B", true},  {146, &UserSection::P7_H, "P7_H", true},
         {151, &UserSection::P7_t1, "P7_t1", true}, {152, &UserSection::P7_t2, "P7_t2", true}}},
    {4, {{145, &UserSection::P8_B, "P8_B", true},  {146, &UserSection::P8_H, "P8_H", true},
         {148, &UserSection::P8_h_x, "P8_h_x", true}, {150, &UserSection::P8_t, "P8_t", true}}},
};
// clang-format on

const char* const kSides[] = {"4", "6", "8", "10", "12"};

const Page& PageOf(int shape) { return kPages[(shape >= 1 && shape <= 8 ? shape : 1) - 1]; }


std::string LowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

frmProfile::frmProfile(BeamModel& model, frmBeamMain& main)
    : forms::Form("frmProfile"),
      TabStrip2(*this, "TabStrip2"),
      ImageList1(*this, "ImageList1"),
      Frame1(*this, "Frame1"),
      lblVar(*this, "lblVar"),
      lblmm(*this, "lblmm"),
      txtVar(*this, "txtVar"),
      ComboN(*this, "ComboN", &Frame1),
      ImageA(*this, "ImageA"),
      cmdCancel(*this, "cmdCancel", &Frame1),
      cmdOk(*this, "cmdOk", &Frame1),
      model_(model),
      main_(main) {
    TabStrip2.Move(60, 30, 6360, 3915);
    TabStrip2.SetImageList(&ImageList1);
    for (int i = 1; i <= 8; ++i) TabStrip2.Add(-1, "", "", std::to_string(i));
    Frame1.Move(150, 600, 6120, 3210);
    for (int i = 0; i < 6; ++i) {
        const double y = 420 + 360 * i;
        lblVar.Create(i, &Frame1).Move(120, y + 45, 1500, 255);
        txtVar.Create(i, &Frame1).Move(1680, y, 735, 285);
        lblmm.Create(i, &Frame1).Move(2445, y + 45, 600, 255);
    }
    ComboN.SetStyle(forms::vbComboDropdownList);
    ComboN.Move(1680, 765, 735, 315);
    for (const char* sides : kSides) ComboN.AddItem(sides);
    for (int i = 0; i < 8; ++i) {
        forms::Image& picture = ImageA.Create(i, &Frame1);
        picture.Move(3120, 240, 2850, 2790);
        picture.SetStretch(true);
        picture.SetVisible(false);
    }
    cmdCancel.Move(105, 2730, 1335, 375);
    cmdCancel.SetCancel(true);
    cmdOk.Move(1560, 2730, 1335, 375);

    OnLoad = [this] { FormLoad(); };
    OnKeyDown = [](int& key, int&) {
        if (key == forms::vbKeyF1) Tools0::ShowHelpContents();
    };
    OnQueryUnload = [this](int& cancel, int mode) {
        if (mode != forms::vbFormControlMenu) return;
        cancel = 1;
        Hide();
    };
    OnUnload = [this](int&) { SkipStep([&] { modContextMenu::RemoveFormContextMenus(hWnd()); }); };
    TabStrip2.OnBeforeClick = [this](int&) { SaveShapeFields(); };
    TabStrip2.OnClick = [this] { ShowShapeFields(); };
    cmdOk.OnClick = [this] { Confirm(); };
    cmdCancel.OnClick = [this] { Hide(); };
    txtVar.OnEach([](forms::TextBox& box) {
        box.OnGotFocus = [&box] { Tools0::SelectAllText(box); };
        box.OnKeyPress = [&box](int& key) { Tools3::FilterFractionKey(box, key); };
        box.OnLostFocus = [&box] { box.SetText(Tools0::ParseFraction(box.Text())); };
    });
}

void frmProfile::ShowDialog() { Show(forms::vbModeless); }

void frmProfile::FormLoad() {
    using MultiMsg::GetProgramMessage;
    Move(0, 0, 6420, 3975);
    SetBorderStyle(forms::vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetKeyPreview(true);
    SkipStep([&] { FontSetting::ApplyFonts(*this, false); });
    SkipStep([&] {
        SetCaption(GetProgramMessage(133));
        Frame1.SetCaption(GetProgramMessage(134));
        for (int i = 1; i <= 8; ++i) TabStrip2.Tabs(i).ToolTipText = GetProgramMessage(134 + i);
        cmdOk.SetCaption(GetProgramMessage(48));
        cmdCancel.SetCaption(GetProgramMessage(49));
    });
    SkipStep([&] { ComboN.SetListIndex(0); });
    const std::string unit = main_.lblUnit(9).Caption();
    for (int i = 0; i < 6; ++i) lblmm(i).SetCaption(unit);
    shownShape_ = 1;
    TabStrip2.SetTag("LOAD");
    UserSection& section = model_.Section;
    if (section.P_Curr < 1 || section.P_Curr > 8) section.P_Curr = 1;
    SkipStep([&] { TabStrip2.Select(section.P_Curr); });
    TabStrip2.SetTag("");
    ShowShapeFields();
    for (int i = 0; i < 6; ++i) SkipStep([&] { modContextMenu::AttachContextMenu(txtVar(i), hWnd()); });
}

void frmProfile::ShowFieldRows(int count) {
    ComboN.SetVisible(false);
    for (int i = 1; i < 6; ++i) {
        const bool shown = i < count;
        lblVar(i).SetVisible(shown);
        txtVar(i).SetVisible(shown);
        lblmm(i).SetVisible(shown);
    }
    lblmm(4).SetCaption(lblmm(0).Caption());
}

void frmProfile::ShowShapeFields() {
    using MultiMsg::GetProgramMessage;
    const int shape = TabStrip2.SelectedIndex();
    ImageA(shownShape_ - 1).SetVisible(false);
    shownShape_ = shape;
    const Page& page = PageOf(shape);
    ShowFieldRows(page.rows);
    for (int i = 0; i < page.rows; ++i) {
        lblVar(i).SetCaption(GetProgramMessage(page.row[i].label));
        txtVar(i).SetText(StringsUtils::FormatRounded(model_.Section.*page.row[i].field, 4));
        SkipStep([&] { XavLink::SetVarControlState(LowerCase(page.row[i].key), txtVar(i), false); });
    }
    if (shape == Profiles::kPolygon) {
        lblVar(1).SetVisible(true);
        lblVar(1).SetCaption(GetProgramMessage(153));
        ComboN.SetVisible(true);
        SkipStep([&] { StringsUtils::SelectComboItem(ComboN, std::to_string(model_.Section.P2_n), false); });
        SkipStep([&] { XavLink::SetVarControlState("p2_n", ComboN, false); });
    }
    if (shape == Profiles::kRectangle) lblmm(4).SetCaption(GetProgramMessage(75));
    ImageA(shape - 1).SetVisible(true);
}

void frmProfile::SaveShapeFields() {
    if (TabStrip2.Tag() == "LOAD") return;
    const int shape = TabStrip2.SelectedIndex();
    const Page& page = PageOf(shape);
    for (int i = 0; i < page.rows; ++i) model_.Section.*page.row[i].field = vbrt::Val(txtVar(i).Text());
    if (shape == Profiles::kPolygon)
        SkipStep([&] { model_.Section.P2_n = static_cast<int16_t>(vbrt::CInt(vbrt::Val(ComboN.Text()))); });
}

void frmProfile::Confirm() {
    SaveShapeFields();
    const int shape = TabStrip2.SelectedIndex();
    std::optional<Profiles::SectionValues> values;
    SkipStep([&] {
        values = Profiles::ComputeSectionValues(shape, Profiles::ShapeParameters(model_.Section, shape),
                                                ComboN.ListIndex());
    });
    if (!values) {
        // The dimensions make no section: say so and put the focus where the user must look,
        // the first dimension that must be positive and is not, else the first inner one.
        const Page& page = PageOf(shape);
        int field = page.rows > 2 ? 2 : page.rows - 1;
        for (int i = 0; i < page.rows; ++i)
            if (page.row[i].required && model_.Section.*page.row[i].field <= 0) {
                field = i;
                break;
            }
        Tools0::ShowMessage(MultiMsg::GetProgramMessage(frmBeamMain::kMsgInvalidSection), 48, "");
        SkipStep([&] { txtVar(field).SetFocus(); });
        return;
    }
    SkipStep([&] { Profiles::ApplySectionValues(*values, model_.Element(model_.CurrentElement)); });
    SkipStep([&] { main_.ShowCurrE(); });
    model_.Section.P_Curr = static_cast<int16_t>(shape);
    Hide();
}
