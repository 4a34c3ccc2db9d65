// The own cross-section dialog: the pages of the eight shapes, storing a page's dimensions when
// it is left, and OK computing the section values into the current element. Dimensions that make
// no section are reported and the field to correct gets the focus.

#include "beam/frm_profile.h"
#include "beam/shape_pictures.h"

#include <string>

#include "assistant/context_menu.h"
#include "beam/frm_main.h"
#include "beam/section_shapes.h"
#include "beam/shape_fields.h"
#include "forms/keys.h"
#include "shell/font_setting.h"
#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/tools0.h"
#include "shell/skip_step.h"

namespace {

const char* const kSides[] = {"4", "6", "8", "10", "12"};

// Whether a dimension must be positive for any section: the outer ones, and every dimension of
// the I-, L- and U-sections; inner dimensions and the angle may be 0.
bool MustBePositive(int shape, int row) {
    if (shape >= Profiles::kISection) return true;
    return row == 0 || (row == 1 && shape != Profiles::kTube);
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
        picture.SetPicture(ShapePictures::Sketch(i + 1, 190, 186));
    }
    for (int shape = 1; shape <= 8; ++shape) ImageList1.Add(-1, "", ShapePictures::Tab(shape));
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
        Cancel();
    };
    OnUnload = [this](int&) { SkipStep([&] { modContextMenu::RemoveFormContextMenus(hWnd()); }); };
    TabStrip2.OnBeforeClick = [this](int& cancel) {
        if (!SaveShapeFields()) cancel = 1;  // a refused field keeps its page
    };
    TabStrip2.OnClick = [this] { ShowShapeFields(); };
    cmdOk.OnClick = [this] { Confirm(); };
    cmdCancel.OnClick = [this] { Cancel(); };
    txtVar.OnEach([this](forms::TextBox& box) {
        box.OnGotFocus = [&box] { Tools0::SelectAllText(box); };
        box.OnKeyPress = [&box](int& key) { Tools3::FilterFractionKey(box, key); };
        box.OnLostFocus = [this, &box] {
            box.SetText(Tools0::ParseFraction(box.Text()));
            if (TabStrip2.Tag() == "LOAD") return;
            ShapeFields::Controls controls = PageControls();
            ShapeFields::TakeField(controls, model_.Section, TabStrip2.SelectedIndex(), box.Index());
        };
    });
}

void frmProfile::ShowDialog() {
    stored_ = model_.Section;
    // A dialog loaded before shows the stored section again, not what was left in its fields.
    if (IsLoaded()) ShowStoredShape();
    Show(forms::vbModeless);
}

void frmProfile::ShowStoredShape() {
    const std::string unit = main_.lblUnit(9).Caption();  // the length unit of the loaded calculation
    for (int i = 0; i < 6; ++i) lblmm(i).SetCaption(unit);
    TabStrip2.SetTag("LOAD");
    UserSection& section = model_.Section;
    if (section.P_Curr < 1 || section.P_Curr > 8) section.P_Curr = 1;
    SkipStep([&] { TabStrip2.Select(section.P_Curr); });
    TabStrip2.SetTag("");
    ShowShapeFields();
}

void frmProfile::Cancel() {
    model_.Section = stored_;
    Hide();
}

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
    shownShape_ = 1;
    ShowStoredShape();
    for (int i = 0; i < 6; ++i) SkipStep([&] { modContextMenu::AttachContextMenu(txtVar(i), hWnd()); });
}

ShapeFields::Controls frmProfile::PageControls() { return {lblVar, txtVar, lblmm, ComboN, ImageA}; }

void frmProfile::ShowShapeFields() {
    ShapeFields::Controls controls = PageControls();
    SkipStep([&] { ShapeFields::ShowShapeFields(controls, model_.Section, TabStrip2.SelectedIndex(), shownShape_); });
}

bool frmProfile::SaveShapeFields() {
    if (TabStrip2.Tag() == "LOAD") return true;
    ShapeFields::Controls controls = PageControls();
    return ShapeFields::SaveShapeFields(controls, model_.Section, TabStrip2.SelectedIndex());
}

void frmProfile::Confirm() {
    if (!SaveShapeFields()) return;  // said, the field to correct has the focus
    const int shape = TabStrip2.SelectedIndex();
    std::optional<Profiles::SectionValues> values;
    SkipStep([&] {
        values = Profiles::ComputeSectionValues(shape, Profiles::ShapeParameters(model_.Section, shape),
                                                ComboN.ListIndex());
    });
    if (!values) {
        // The dimensions make no section: say so and put the focus where the user must look,
        // the first dimension that must be positive and is not, else the first inner one.
        const std::vector<ShapeFields::Row>& rows = ShapeFields::Page(shape);
        const int count = static_cast<int>(rows.size());
        int field = std::min(2, count - 1);
        for (int i = 0; i < count; ++i)
            if (MustBePositive(shape, i) && model_.Section.*rows[static_cast<size_t>(i)].field <= 0) {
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
