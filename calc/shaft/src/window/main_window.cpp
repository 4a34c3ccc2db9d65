// The main window's start: its set-up once per run after the shaft was loaded (switches,
// parameter inputs, texts, the element pass, lists, layout, first undo level), its size and
// place from the settings, and its life cycle (closing ends the protocol once, then the program).

#include "shaft/main_window.h"

#include <cmath>
#include <limits>

#include "assistant/context_menu.h"
#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "shaft/calculation.h"
#include "shaft/editor.h"
#include "shaft/default_shafts.h"
#include "shaft/feature_parameters.h"
#include "shaft/frm_main.h"
#include "shaft/inner_elements.h"
#include "shaft/link_colours.h"
#include "shaft/shell_messages.h"
#include "shaft/standard_sizes.h"
#include "shaft/output_vars.h"
#include "shell/calc_files.h"
#include "shell/common_functions.h"
#include "shell/common.h"
#include "shell/font_setting.h"
#include "shell/ini.h"
#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/strings_utils.h"
#include "skip_step.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace ModuleSettings {

// Brings the main window from settings, ini switches and the loaded shaft to a usable state, and
// ties its closing to the end of the program. InitFrmMain carries the start: it needs an attached
// editor, fills the controls with drawing and undo held back, passes each outer element through
// them, lays the window out and then records the first undo level. The other methods pass work on
// the inner elements to the model and show its warnings, relabel units, or restore the window's
// size and place. Values read as text are range-checked before they become integers.
bool IsSavePosEnabled() {
    const std::string value = Settings::GetSetting("SavePos", "");
    // A setting that was never written reads as empty and counts as on, so a first run has it on
    // and a stored "0" turns it off.
    return value == "1" || value.empty();
}

void WriteSavePos(bool on) { Settings::SaveSetting("SavePos", on ? "1" : "0"); }

// A click on the menu item only flips its check mark. This call turns the mark into the stored "1"
// or "0".
void SaveSavePos(frmMain& form) { WriteSavePos(form.mnu_Pos.Checked()); }

}  // namespace ModuleSettings

namespace RotacalcSettings {

// The file name is appended as it stands, so GetAppPath has to end with a separator.
std::string IniPath() { return Common::GetAppPath() + "Rotacalc.ini"; }

// Only the exact text "1" is on. A missing key reads as empty and is off.
bool Switch(const std::string& key) { return ini::ReadString(IniPath(), "Settings", key, "") == "1"; }

int16_t SpecialFromText(const std::string& text) {
    // Val reads the leading number and gives 0 for text without one. Halves go to the even
    // neighbour under the default rounding mode, so "2.5" becomes 2 and "3.5" becomes 4.
    const double value = std::nearbyint(vbrt::Val(vbrt::Trim(text)));
    // The range is checked before the cast because converting a double that does not fit the
    // integer type is undefined. "40000" therefore gives 0, the same as no setting.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return 0;
    return static_cast<int16_t>(value);
}

// Rounds down, also below zero: "-1.5" becomes -2, which matters for a window placed left of or
// above the screen's origin.
long WindowValue(const std::string& text) {
    const double value = std::floor(vbrt::Val(vbrt::LTrim(text)));
    // The test is written as a negation so that a NaN, which fails every comparison, also ends as
    // 0. Half of the long range is the limit, which leaves room for later sums.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<long>::max() / 2))) return 0;
    return static_cast<long>(value);
}

}  // namespace RotacalcSettings

namespace {

// Feature tabs kept by the setting Special (0: all).
int TabsKept(int special, const std::string& standard) {
    switch (special) {
        case 1: case 3: return 5;
        case 2: return 1;
        case 4: return standard == "DIN" ? 11 : 10;
        default: return 0;
    }
}

}  // namespace

// Null until an editor is attached, so callers in this class test the result before using it.
ShaftModel* frmMain::Model() { return editor_ ? &editor_->Model() : nullptr; }

void frmMain::InitFrmMain() {
    if (!editor_) return;
    ShaftEditor& editor = *editor_;
    ShaftModel& model = editor.Model();
    using RotacalcSettings::IniPath;

    // Both flags stay up while the controls are filled, so that the many changes below neither
    // draw nor count as user edits. They have to come down again before LayOut and PushUndo near
    // the end.
    editor.SuppressDrawing = true;
    editor.History().SuppressUndo = true;
    SkipStep([&] {
        editor.Special = RotacalcSettings::SpecialFromText(ini::ReadString(IniPath(), "Settings", "Special", ""));
        NoEdgePrepar = vbrt::Trim(ini::ReadString(IniPath(), "Settings", "NoEdgePrepar", "")) == "1";
        if (NoEdgePrepar || !GlobalHridel::IsFullElementSet(editor.Special)) frameHide.SetVisible(true);
    });
    // The standard-part tables and the parameter table were prepared with the program's start
    // (quiet runs need them too); the parameter inputs are placed again.
    SkipStep([&] { PlaceParameterControls(); });
    for (int i = 1; i <= GlobalHridel::kParameterCount; ++i) {
        if (i == 9 || i == 58 || i == 61 || i == 66) continue;
        SkipStep([&] { modContextMenu::AttachContextMenu(DCombo(i), hWnd()); });
    }
    SkipStep([&] { SetCaptions(Common::GlobalStandard); });
    SkipStep([&] { SetUnitLabels(model.Unit); });
    SkipStep([&] { ComboAlfa.SetListIndex(model.Alfa == 4.0 ? 1 : 0); });
    SkipStep([&] {
        const int kept = TabsKept(editor.Special, Common::GlobalStandard);
        // Tabs go from the end, so those that stay keep their numbers: with Special 2 only tab 1
        // is left. The test for 0 is needed, since the loop would otherwise empty the strip.
        if (kept > 0)
            while (TabStrip3.Count() > kept) TabStrip3.Remove(TabStrip3.Count());
    });
    SkipStep([&] {
        if (MultiMsg::GetProgramMessage(112) == "JP") mnuHelpAbout.SetVisible(false);
    });
    SkipStep([&] {
        if (ini::ReadString(IniPath(), "Settings", "NoInsPoint", "") == "1") {
            mnu_InsPt.SetChecked(false);
            mnu_InsPt.SetVisible(false);
        }
    });
    SkipStep([&] {
        // Only a stored "0" clears the box. A missing setting falls back to "1" and leaves it
        // checked.
        chkShowGrooves.SetValue(Settings::GetSetting("ShowGrooves", "1") == "0" ? forms::vbUnchecked : forms::vbChecked);
    });
    editor.ShowingElement = true;
    SkipStep([&] { mnu_Pos.SetChecked(ModuleSettings::IsSavePosEnabled()); });
    SkipStep([&] { mnu_auto.SetChecked(model.FaultCheck); });
    SkipStep([&] { editor.FillValueLists(); });
    SkipStep([&] {
        // Exactly one of the two unit items is checked, and the tags repeat that state as "1" and
        // "0". Any unit other than "mm" is treated as inch here.
        const bool mm = model.Unit == "mm";
        model.MinDimensionStep = mm ? 0.01f : 0.004f;
        mnu_metric.SetChecked(mm);
        mnu_metric.SetTag(mm ? "1" : "0");
        mnu_english.SetChecked(!mm);
        mnu_english.SetTag(mm ? "0" : "1");
    });
    SkipStep([&] {
        // The return leaves this step only, not the whole start. The default shaft has to be
        // loaded before the element pass, which would otherwise have nothing to go through.
        if (model.OuterCount != 0) return;
        ShellCalcMessages messages;
        Module1::LoadDefaultShaft(model, editor.Special, messages);
    });
    // Every element once through the controls and back, from the last to the first: the
    // controls set up for each, and every value it stores kept as it was loaded; the element
    // current when the shaft came stays current.
    const int16_t current = model.CurrentElement;
    for (int n = model.OuterCount; n >= 1; --n)
        SkipStep([&] {
            model.CurrentElement = static_cast<int16_t>(n);
            // ShowingElement is up while the model fills the controls and down before they are
            // read back, so that the store below is not taken for part of the showing.
            editor.ShowingElement = true;
            editor.ShowElementInControls();
            editor.ShowingElement = false;
            editor.StoreElementFromControls();
        });
    SkipStep([&] {
        // The pass has left CurrentElement at 1, so the remembered number is put back. A number
        // outside the table, such as 0 or one beyond OuterCount, becomes 1.
        model.CurrentElement = current >= 1 && current <= model.OuterCount ? current : 1;
        editor.RefillElementList();
    });
    SkipStep([&] { RefillHoleList(); });
    SkipStep([&] {
        editor.ShowingElement = true;
        editor.ShowElementInControls();
    });
    editor.ShowingElement = false;
    // Released before LayOut, because LayOut ends by asking the editor to redraw the shaft.
    editor.SuppressDrawing = false;
    editor.History().SuppressUndo = false;
    LayOut();
    SkipStep([&] {
        // These frames are placed once, and a later start leaves them where they are. The step
        // follows LayOut because it measures CalcTab's client area, and LayOut sets that tab's
        // width.
        if (framesPlaced_) return;
        framesPlaced_ = true;
        FrameInput.Move(CalcTab.ClientLeft() + 60, CalcTab.ClientTop() + 45, CalcTab.ClientWidth() - 120,
                        CalcTab.ClientHeight() - 60);
        FrameOutput.Move(FrameInput.Left() + 30, FrameInput.Top(), FrameInput.Width() - 60, FrameInput.Height() - 480);
        // The report fills its page above the button that opens it in the text editor.
        txtReport.Move(0, 0, FrameOutput.Width(), FrameOutput.Height() - 480);
        // For an output frame 4000 high the report ends at 3520 and the button runs from 3595 to
        // 3970, so the two never overlap.
        cmdReport.Move(0, FrameOutput.Height() - 405, 2400, 375);
    });
    SkipStep([&] {
        forms::Font bold = lblStepDesc(0).GetFont();
        bold.SetBold(true);
        lblStepDesc(0).SetFont(bold);
    });
    SkipStep([&] { FontSetting::ApplyFixedFont(txtReport); });
    SkipStep([&] { Combo28.SetText(std::to_string(model.CurrentElement)); });
    SkipStep([&] {
        if (Common::GlobalRecalc) mnu_units.SetEnabled(false);
    });
    // Taken after the element pass and the restored selection, so the first undo level is the
    // shaft as the user first sees it.
    SkipStep([&] { editor.History().PushUndo(model); });
    SkipStep([&] { GetRuntime().DoEvents(); });
    SkipStep([&] {
        Option1.ZOrder(0);
        Option2.ZOrder(0);
    });
    Common::ClearComboSelection(*this);
    SkipStep([&] {
        std::string product;
        if (!Settings::GetProductName(product)) return;
        // The name is compared in capitals, so its spelling in the settings does not matter. If it
        // cannot be read, both keys stay visible.
        const std::string upper = vbrt::UCase(product);
        if (upper == "TQ2D" || upper == "TQPLX") {
            Toolbar.Buttons("InnerShaftShoulder").Visible = false;
            Toolbar.Buttons("OuterShaftShoulder").Visible = false;
        }
    });
    SkipStep([&] {
        // MeasureAvailable has to be set before the callback runs, because an empty argument tells
        // SetMeasureControls to fall back on it. The callback exists only once the menu commands
        // are attached, hence the test.
        MeasureAvailable = !Cbase::IsMeasureDisabled();
        if (SetMeasureControls) SetMeasureControls(std::nullopt);
    });
    SkipStep([&] { Toolbar.Buttons("OuterShaftShoulder").Value = 1; });
    SkipStep([&] {
        if (!model.HolesKeyMissing) return;
        for (const char* key : {"OuterShaftShoulder", "InnerShaftShoulder", "SepShaftShoulder"})
            Toolbar.Buttons(key).Visible = false;
    });
    SkipStep([&] {
        if (ini::ReadString(Common::GetAppPath() + "Rundholm.ini", "general", "OXType", "0") != "1") return;
        for (forms::CommandButton* b : {&Command9, &Command10, &Command11}) b->SetEnabled(false);
    });
    SkipStep([&] {
        if (model.Unit == "in") chkRoundValue.SetValue(forms::vbUnchecked);
    });
    SkipStep([&] { Module1::ShowElementLinkColours(*this, model); });
    Refresh();
}

void frmMain::RefillHoleList() {
    ShaftModel* model = Model();
    if (!model) return;
    // Every inner element but the solid middle gets an entry (a hole whose diameter was set to
    // 0 keeps its entry); ItemData is the element's number.
    const int middle = GetMiddleHole();
    cboInnerElements.Clear();
    int item = 0;
    for (int j = 1; j <= model->InnerCount; ++j) {
        // Shown numbers run without a gap while ItemData keeps the real ones. With four inner
        // elements and the middle at 3, the entries 1, 2, 3 stand for elements 1, 2, 4. A middle
        // of 0 skips nothing.
        if (j == middle) continue;
        cboInnerElements.AddItem(std::to_string(++item));
        cboInnerElements.SetItemData(cboInnerElements.NewIndex(), j);
    }
}

int frmMain::GetMiddleHole() {
    ShaftModel* model = Model();
    return model ? InnerElements::GetMiddleHole(*model) : 0;
}

// Returns the length to use, which callers must take instead of their own: it may be shorter, and
// the user is told the new value when it was cut. Without a model the input comes back unchanged.
double frmMain::CheckHoleLength(int n, double newLength) {
    ShaftModel* model = Model();
    if (!model) return newLength;
    bool cut = false;
    const double length = InnerElements::CheckHoleLength(*model, n, newLength, cut);
    if (cut)
        forms::MsgBox(MultiMsg::GetProgramMessage(292) + CommonFunctions::FormatNumber(vbrt::CStr(length)),
                      forms::vbExclamation);
    return length;
}

void frmMain::RepositeInnerElements() {
    ShaftModel* model = Model();
    if (model && !InnerElements::RepositeInnerElements(*model))
        forms::MsgBox(MultiMsg::GetProgramMessage(295), forms::vbExclamation);
}

// Only "in" selects the inch texts, and any other unit gets the metric ones. Each label is looked
// up by name and index in a step of its own.
void frmMain::SetUnitLabels(const std::string& unit) {
    const bool inch = unit == "in";
    const std::string language = Common::GlobalLanguage;
    const bool asian = language == "TC" || language == "SC" || language == "KO";
    auto msg = [](int n) { return MultiMsg::GetProgramMessage(n); };
    auto set = [&](int index, const std::string& text) {
        SkipStep([&] { FindControl("lblJednotka", index).SetProperty("Caption", text); });
    };
    set(0, msg(inch ? 241 : 115));
    set(1, msg(inch ? 241 : 115));
    set(2, msg(inch ? 246 : 117));
    set(3, msg(inch ? 242 : 119));
    set(4, asian ? (inch ? "microin/lb" : "microm/N") : msg(inch ? 243 : 118));
    set(5, msg(inch ? kMsgInchForce : 116));
    set(6, msg(inch ? kMsgInchForce : 116));
    set(7, msg(inch ? 239 : 114));
    set(8, msg(inch ? 239 : 114));
    for (int i = 9; i <= 12; ++i) set(i, msg(inch ? 238 : 4));
    for (int i = 0; i <= 66; ++i)
        SkipStep([&] { FindControl("lblmm", i).SetProperty("Caption", msg(inch ? 238 : 4)); });
}

void frmMain::LoadDialogPos() {
    using RotacalcSettings::WindowValue;
    // Size comes before place, so that the move onto the screen works with the final size. A
    // stored text without a number gives 0, and LayOut then raises a normal window to its minimum
    // once OnResize is installed.
    SetWidth(static_cast<double>(WindowValue(Settings::GetSetting("MainWidth", "12000"))));
    SetHeight(static_cast<double>(WindowValue(Settings::GetSetting("MainHeight", "8625"))));
    const long left = WindowValue(Settings::GetSetting("MainLeft", "1200"));
    const long top = WindowValue(Settings::GetSetting("MainTop", "3000"));
    CommonUI::MoveFormOnScreen(*this, static_cast<int>(left), static_cast<int>(top));
}

void frmMain::CancelToHostOnce() {
    if (protocolEnded_) return;
    // Set before the call, so that a second close event arriving during CancelToHost is turned
    // away too.
    protocolEnded_ = true;
    WizUtils::CancelToHost();
}

// Installs handlers that capture the form itself. The save function is copied into the unload
// handler and may be empty.
void frmMain::InstallLifeCycle(std::function<void()> saveWizardSettings) {
    OnLoad = [this] {
        SkipStep([] { Common::SetupToolsMenus(true); });
        for (forms::ComboBox* c : {&Combo1, &Combo2, &Combo3, &Combo4})
            SkipStep([&] { modContextMenu::AttachContextMenu(*c, hWnd()); });
    };
    OnResize = [this] { LayOut(); };
    OnQueryUnload = [this](int&, int) { CancelToHostOnce(); };
    OnUnload = [this, saveWizardSettings](int&) {
        SkipStep([&] {
            if (saveWizardSettings) saveWizardSettings();
        });
        SkipStep([&] { modContextMenu::RemoveFormContextMenus(hWnd()); });
        // QueryUnload has normally ended the protocol already. This call covers an unload that
        // came without it, and the flag keeps the two from doubling.
        CancelToHostOnce();
        Common::ExitApplication();
    };
    MNU_Exit.OnClick = [this] { Unload(); };
    mnu_Pos.OnClick = [this] { mnu_Pos.SetChecked(!mnu_Pos.Checked()); };
}
