// Menu switches, enabling on opening, help, the assistant, the measuring controls and the
// toolbar keys of the main window.

#include "shaft/menu_commands.h"

#include "forms/comctl.h"
#include "forms/controls.h"
#include "assistant/assistant.h"
#include "shaft/editor.h"
#include "shaft/frm_main.h"
#include "shaft/result_tabs.h"
#include "shell/about.h"
#include "shell/calc_files.h"
#include "shell/startup.h"
#include "shell/measure.h"
#include "shell/tools0.h"
#include "skip_step.h"
#include "vbrt/numtext.h"

namespace Module1 {

// Connects the main window's menus, toolbar and measuring controls to the editor, the model and
// the result tabs. The constructor installs the handlers and sets the starting check marks.
// Opening the tools menu decides from the focused control whether a measured value could go there,
// with CanMeasureInto holding the list of controls. Toolbar keys run the same commands as their
// menu items, and the shoulder keys also switch the editing mode.
bool CanMeasureInto(const std::string& kind, const std::string& name, int index) {
    if (kind == "combo") {
        if (name == "Combo6" || name == "Combo7" || name == "Combo28" || name == "Combo60") return false;
        return !(name == "DCombo" && (index == 9 || index == 42 || index == 65));
    }
    if (kind == "text") return name == "TextPx" || name == "TextZx" || name == "TextB" || name == "TextD" || name == "TextGrafX";
    return false;
}

}  // namespace Module1

MenuCommands::MenuCommands(frmMain& form, ShaftModel& model, ShaftEditor& editor, ResultTabs& tabs,
                           std::function<void()> redraw)
    : form_(form), model_(model), editor_(editor), tabs_(tabs), redraw_(std::move(redraw)) {
    form_.MeasureAvailable = !Cbase::IsMeasureDisabled();
    // Lets the form call back here without knowing this class; InitFrmMain uses it. This and the
    // other handlers capture this object, so it must live as long as the form can raise events.
    form_.SetMeasureControls = [this](std::optional<bool> visible) { SetMeasureControls(visible); };
    form_.mnuHelpShowVelbrant.OnClick = [] { InfoWnd::ToggleAssistant(); };
    // The units: the whole shaft converted (the menu is hidden; the unit comes with the shaft).
    for (auto [item, unit] : {std::pair{&form_.mnu_english, "in"}, std::pair{&form_.mnu_metric, "mm"}})
        item->OnClick = [this, unit = unit] {
            // The selected element is noted first and put back after the conversion, so the user
            // stays on it whatever SwitchUnits does to the selection. The list and the controls
            // are refilled last, from the converted values.
            const int16_t current = model_.CurrentElement;
            editor_.SwitchUnits(unit);
            form_.SetUnitLabels(model_.Unit);
            model_.CurrentElement = current;
            editor_.RefillElementList();
            editor_.ShowElementInControls();
        };
    form_.MNU_Prenos.OnClick = [this] {
        // Undo and redo are brought up to date when the menu opens, so the history need not report
        // each change to the menu.
        form_.mnu_Undo.SetEnabled(editor_.History().CanUndo());
        form_.mnu_Redo.SetEnabled(editor_.History().CanRedo());
    };
    form_.MNU_Tools.OnClick = [this] { ToolsMenuOpens(); };
    form_.mnu_auto.SetChecked(model_.FaultCheck);
    form_.mnu_auto.OnClick = [this] {
        model_.FaultCheck = !model_.FaultCheck;
        form_.mnu_auto.SetChecked(model_.FaultCheck);
    };
    // The check mark and AlignWithShaft start out equal, and the click handler copies one to the
    // other, so they stay in step.
    form_.mnu_graf.SetChecked(true);
    tabs_.AlignWithShaft = true;
    form_.mnu_graf.OnClick = [this] {
        form_.mnu_graf.SetChecked(!form_.mnu_graf.Checked());
        tabs_.AlignWithShaft = form_.mnu_graf.Checked();
        // The tab is shown again only during a calculation and from index 3 on. Elsewhere the new
        // alignment is kept for the next time a tab is shown.
        if (model_.CalcRunning && tabs_.CalcTab.SelectedIndex() > 2) tabs_.ShowSelectedTab();
    };
    form_.mnu_InsPt.OnClick = [this] {
        form_.mnu_InsPt.SetChecked(!form_.mnu_InsPt.Checked());
        if (redraw_) redraw_();
    };
    form_.mnu_Pos.OnClick = [this] { form_.mnu_Pos.SetChecked(!form_.mnu_Pos.Checked()); };
    form_.mnuHelpContents.OnClick = [] { Tools0::ShowHelpContents(); };
    form_.mnuHelpIndex.OnClick = [] { Tools0::ShowHelpIndex(""); };
    form_.mnuHelpSearch.OnClick = [] { Tools0::ShowHelpSearch(""); };
    form_.mnuHelpAbout.OnClick = [] {
        frmAbout about;
        about.Show(forms::vbModal);
    };
    form_.mnuToolsOptions.OnClick = [] { Common::StartSettingsProgram("ROTACALC", ""); };
    form_.Toolbar.OnButtonClick = [this](forms::ToolbarButton& button) {
        // The outer and inner shoulder keys: exactly one of the two is down.
        const char* pair[] = {"OuterShaftShoulder", "InnerShaftShoulder"};
        for (int k = 0; k < 2; ++k)
            if (button.Key == pair[k]) {
                // The other key always gets the opposite state. Pressing the outer key (1)
                // releases the inner one (0), and releasing the outer key by a second click
                // presses the inner one.
                form_.Toolbar.Buttons(pair[1 - k]).Value = button.Value == 1 ? 0 : 1;
                // The pair chooses the outer or the hole editor (which redraws the shaft).
                form_.SwitchToEditMode();
            }
        ToolbarKey(button.Key);
    };
}

void MenuCommands::ToolsMenuOpens() {
    bool enabled = false;
    if (forms::Control* focused = form_.ActiveControl()) {
        // A focused control that is neither a combo box nor a text box gives an empty kind, which
        // CanMeasureInto refuses.
        std::string kind = dynamic_cast<forms::ComboBox*>(focused)  ? "combo"
                           : dynamic_cast<forms::TextBox*>(focused) ? "text"
                                                                    : "";
        // Combo boxes also need the measuring function to be available, while the listed text
        // boxes do not. With no focused control the item stays disabled.
        enabled = Module1::CanMeasureInto(kind, focused->Name(), focused->Index()) &&
                  (kind != "combo" || form_.MeasureAvailable);
    }
    form_.MNU_Odmer.SetEnabled(enabled);
}

void MenuCommands::SetMeasureControls(std::optional<bool> visible) {
    // An empty argument means "as available", while true or false overrides it for the editor
    // being shown.
    const bool shown = visible.value_or(form_.MeasureAvailable);
    // Settings are read as numbers: "1" is on, while "0" or a text without a number is off.
    auto on = [](const std::string& setting) { return vbrt::Val(setting) != 0; };
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&form_.cmdMeaD, &form_.cmdMeaL, &form_.chkRoundValue})
        SkipStep([&] { control->SetVisible(shown); });
    SkipStep([&] {
        const bool rectangle = shown && on(Measure::GetMeasureRectangleSetting());
        form_.cmdMeaED.SetVisible(rectangle);
        form_.cmdMeaER.SetVisible(rectangle);
    });
    SkipStep([&] { form_.mnuToolsMesurePoly.SetVisible(shown && on(Measure::GetMeasurePolylineSetting())); });
    // Measure itself stays while measuring is available, whichever editor shows.
    for (const char* key : {"measure", "sepmea"})
        SkipStep([&] { form_.Toolbar.Buttons(key).Visible = form_.MeasureAvailable; });
    SkipStep([&] { form_.MNU_Odmer.SetVisible(form_.MeasureAvailable); });
}

void MenuCommands::ToolbarKey(const std::string& key) {
    struct Command {
        const char* key;
        // A pointer to a member, not to a menu object, so the one static table serves whichever
        // form is passed.
        forms::Menu frmMain::*item;
    };
    static const Command commands[] = {{"open", &frmMain::MNU_Open},       {"save", &frmMain::MNU_Save},
                                       {"copy", &frmMain::MNU_Copy},       {"paste", &frmMain::MNU_Paste},
                                       {"measure", &frmMain::MNU_Odmer},   {"record", &frmMain::mnuToolsRecord},
                                       {"HTMLrecord", &frmMain::mnuToolsHTMLRecord}};
    // The keys call the items' commands directly, whatever the items' enabled state.
    for (const Command& c : commands)
        if (key == c.key) (form_.*c.item).OnClick();
    // Help has no row in the table because it calls a function directly. A key found in neither
    // place, such as a shoulder key, does nothing here.
    if (key == "help") Tools0::ShowHelpContents();
}
