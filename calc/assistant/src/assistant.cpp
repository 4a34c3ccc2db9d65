// InfoWnd: start-up and modes, the character (loading, speaking, showing, its commands, the
// visibility timer) and the input-check report.

#include "assistant/assistant.h"

#include <algorithm>
#include <memory>

#include "agent/agent.h"
#include "assistant/assistant_settings.h"
#include "assistant/frm_info_button.h"
#include "assistant/frm_iwnd.h"
#include "assistant/guard.h"
#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/runtime.h"
#include "forms/timer.h"
#include "forms/window.h"
#include "shell/calc_files.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/msgboxex.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/root.h"

namespace InfoWnd {

namespace {

// Timer number on the main window, started by PrepareCharacter with a period of 100 ms; each tick
// runs CheckCharacterVisibility.
constexpr uintptr_t kVisibilityTimerId = 3;

// The assistant's hidden form and the program's hook, for the run.
std::unique_ptr<frmInfoButton> gHostForm;
ContainerHook gContainerHook;
ControlOfIdHook gControlOfIdHook;

AssistantState& State() { return GetAssistantState(); }

// Gives the Windows language identifier for the character's speech. The comparison is exact, so
// upper case is required; two languages have two codes each ("CS" and "CZ" give 1029, "GR" and
// "DE" give 1031). An unlisted code gives 0.
long LanguageId(const std::string& code) {
    struct Row {
        const char* code;
        long id;
    } const rows[] = {{"EN", 1033}, {"CS", 1029}, {"CZ", 1029}, {"GR", 1031}, {"DE", 1031}, {"RU", 1049},
                      {"JP", 1041}, {"KO", 1042}, {"TC", 1028}, {"SC", 2052}};
    for (const Row& r : rows)
        if (code == r.code) return r.id;
    return 0;
}

// Reads the settings again and copies only some of them into the shared state. The enabled flag,
// the mode and the maximum number of logs stay as InitAssistant read them, so a changed mode has
// no effect here.
void ReadAssistantSettings() {
    AssistantState& s = State();
    AssistantSettings::Options o = AssistantSettings::ReadOptions();
    // Tests the running mode, not the one just read, so the caller must have set State().mode to 1
    // before the configured character's name and file are taken over.
    if (s.mode == 1) AssistantSettings::SetCharacter(o.characterName, o.characterPath);
    s.options.waitText = o.waitText;
    // A flag once on stays on for the run.
    s.options.showLogsWindow = s.options.showLogsWindow || o.showLogsWindow;
    s.options.keepMessageHistory = s.options.keepMessageHistory || o.keepMessageHistory;
    s.options.showToolTip = s.options.showToolTip || o.showToolTip;
    s.options.normalMessageColor = o.normalMessageColor;
    s.options.falseMessageColor = o.falseMessageColor;
    s.options.criticalMessageColor = o.criticalMessageColor;
    s.options.lineSepColor = o.lineSepColor;
}

// Null until a program has been set; the callers test for that.
forms::Form* MainWindow() {
    CalcProgram* program = Common::Program();
    return program ? &program->MainForm() : nullptr;
}

// Does nothing while no character is loaded, so it can be called in the other modes too.
void SetGoBackEnabled(bool enabled) {
    if (agent::Character* c = CurrentCharacter()) c->CommandsItem("GoBackVelbrantReport").Enabled = enabled;
}

// The character's place of the program's own settings (also where it reads out markers).
void MoveToStoredPlace(agent::Character& c) {
    // The place is stored as text by SaveCharacterPosition; without a stored value the character
    // goes to 0, 0, the top left corner.
    c.MoveTo(static_cast<long>(vbrt::Val(Settings::GetSetting("AssistantLeft", "0"))),
             static_cast<long>(vbrt::Val(Settings::GetSetting("AssistantTop", "0"))));
}

}  // namespace

// --- Start and end -----------------------------------------------------------------------------

void InitAssistant() {
    AssistantState& s = State();
    // Cleared first, so that each early return below leaves the assistant off, whatever an earlier
    // start had set.
    s.available = false;
    s.mode = 0;
    // A quiet run stops before HostForm, so no hidden form is created for it.
    if (Common::GlobalQuiet) return;
    HostForm();
    // Replaces the whole options record. This also drops the flags that ReadAssistantSettings
    // otherwise keeps switched on.
    s.options = AssistantSettings::ReadOptions();
    if (!s.options.enabled) {
        Common::SetupToolsMenus(false);
        return;
    }
    s.available = true;
    switch (s.options.mode) {
        case 1:
            // LoadAgentControl sets the mode to 1 itself when it succeeds. On failure the mode is
            // still 0, and clearing the availability switches off the log as well.
            if (!LoadAgentControl()) {
                s.available = false;
                return;
            }
            ReadAssistantSettings();
            break;
        case 2:
            // The mode is set before the settings are read because ReadAssistantSettings looks at
            // it.
            s.mode = 2;
            ReadAssistantSettings();
            break;
        default:
            s.mode = 0;
    }
    Common::SetupToolsMenus(false);
    // Mode 0 counts as available but keeps no log file.
    if (s.mode != 1 && s.mode != 2) return;
    char temp[MAX_PATH] = {};
    DWORD n = GetTempPathA(sizeof temp, temp);
    // GetTempPathA gives the length without the closing zero, 0 on failure, or the size needed
    // when the buffer is too small. Only a length from 1 to 259 is therefore a usable path;
    // otherwise no log file is set. The path ends with a backslash, so the program name follows
    // directly.
    if (n > 0 && n < sizeof temp) GetInfoWnd().SetLogFile(std::string(temp, n) + Settings::GetProgramName() + ".log");
}

// The outstanding repeat counts go to the log file before the availability test, so that the
// information window mode, which has no character, writes them too. The later steps are guarded
// separately: an error while hiding does not prevent the unloading.
void UnloadAssistant(bool hideFirst) {
    Guarded([] { GetInfoWnd().LogCountsOfBlock(); });
    if (!IsAssistantAvailable() || !IsCharacterLoaded()) return;
    Guarded([hideFirst] {
        if (!hideFirst) return;
        CurrentCharacter()->Hide();
        SetAssistantMenuCaption(false);
    });
    // Cleared before the unload call, so that CurrentCharacter gives null and the visibility timer
    // does nothing from here on, even when unloading fails.
    State().characterLoaded = false;
    Guarded([] { AgentCtl()->CharactersUnload(AssistantSettings::CharacterName()); });
}

// --- Queries ---------------------------------------------------------------------------------

bool IsAssistantAvailable() { return State().available && !Common::GlobalQuiet; }
// Both mode queries go through IsAssistantAvailable, so they answer false as soon as GlobalQuiet
// is set, although State().mode keeps its value.
bool IsAgentMode() { return IsAssistantAvailable() && State().mode == 1; }
bool IsInfoWindowMode() { return IsAssistantAvailable() && State().mode == 2; }
bool IsCharacterLoaded() { return State().characterLoaded; }
bool IsCharacterVisible() {
    agent::Character* c = IsAgentMode() ? CurrentCharacter() : nullptr;
    return c && c->Visible();
}
bool IsLogWindowShown() { return State().logWindowShown; }
bool IsShowToolTip() { return State().options.showToolTip; }
bool KeepMessageHistory() { return State().options.keepMessageHistory; }
bool IsCalcInProcess() { return GetInfoWnd().GetIsCalcProcess(); }
bool ShowLogsWindow() { return State().options.showLogsWindow; }
bool LastCheckOK() { return State().lastCheckOK; }
int32_t NormalMessageColor() { return State().options.normalMessageColor; }
int32_t FalseMessageColor() { return State().options.falseMessageColor; }
int32_t CriticalMessageColor() { return State().options.criticalMessageColor; }
int32_t LineSepColor() { return State().options.lineSepColor; }
std::string PauseTag() { return AssistantSettings::MakePauseTag(State().options.waitText); }
void SetLogWindowShown(bool shown) { State().logWindowShown = shown; }
void SetCharacterLoaded(bool loaded) { State().characterLoaded = loaded; }

// The leading :: is needed: without it the function would call itself without end.
CInfoWnd& GetInfoWnd() { return ::GetInfoWnd(); }

// May be null: the hidden form is created on demand, but its control exists only once Initialize
// has made it.
agent::AgentControl* AgentCtl() { return HostForm().MyVelbrant.get(); }

// Null unless the control exists and a character is loaded. The character is looked up by the
// configured name on each call, so the name must still be the one it was loaded under.
agent::Character* CurrentCharacter() {
    agent::AgentControl* control = AgentCtl();
    if (!control || !State().characterLoaded) return nullptr;
    return &control->Characters(AssistantSettings::CharacterName());
}

// --- The character ---------------------------------------------------------------------------

bool LoadAgentControl() {
    AssistantState& s = State();
    if (s.agentControlTried) return false;
    // Set before the check, so that a missing installation is told to the user only once.
    // ResetAssistant allows a new attempt.
    s.agentControlTried = true;
    if (!AssistantSettings::CheckAgentInstalled(true)) return false;
    HostForm().Initialize();
    s.mode = 1;
    Common::SetupToolsMenus(false);
    return true;
}

bool LoadCharacter() {
    try {
        agent::AgentControl* control = AgentCtl();
        if (!control) return false;
        // With request errors off, a failed load comes back as a status other than 0, which is
        // tested below, instead of being raised as an error.
        control->RaiseRequestErrors = false;
        if (control->CharactersLoad(AssistantSettings::CharacterName(), AssistantSettings::CharacterFile()) != 0) {
            forms::MsgBox(MultiMsg::GetCalcMessage(139), forms::vbOKOnly);
            State().characterLoaded = false;
            return false;
        }
        State().characterLoaded = true;
        return true;
    } catch (const forms::Error&) {
        // An error of the control ends the attempt without a message and leaves characterLoaded as
        // it was.
        return false;
    }
}

// Loads the character on first use, then reads back the old log, starts the timer and builds the
// character's commands. False also means that a character is already loaded, so callers test
// IsCharacterLoaded first.
bool PrepareCharacter() {
    AssistantState& s = State();
    if (!IsAssistantAvailable() || s.mode != 1 || Wizard::GetWizardMode() != 2 || s.characterLoaded) return false;
    ReadAssistantSettings();
    if (!LoadCharacter()) return false;
    if (KeepMessageHistory()) GetInfoWnd().ReadLastMessages(Common::GlobalProtocolName);
    // The timer is not stopped when the character is unloaded; its handler returns at once in that
    // case.
    if (forms::Form* main = MainWindow())
        forms::SetTimer(main->hWnd(), kVisibilityTimerId, 100, [] { Guarded(CheckCharacterVisibility); });
    Guarded([] {
        agent::Character& c = *CurrentCharacter();
        // Emptied first, so that a character loaded again does not get its commands twice. The
        // names added below are the keys OnAssistantCommand compares with, so both places must
        // change together.
        c.CommandsRemoveAll();
        c.CommandsAdd("CreateVelbrantReport", MultiMsg::GetCalcMessage(93));
        c.CommandsAdd("GoBackVelbrantReport", MultiMsg::GetCalcMessage(94), false);
        c.CommandsAdd("HelpVelbrant", MultiMsg::GetCalcMessage(136));
        c.CommandsAdd("AdvCharOptions", MultiMsg::GetCalcMessage(135), true);
        c.LanguageID = LanguageId(Common::GetLanguage(false));
        // The automatic menu is off because OnCharacterClick opens it at its own position.
        c.AutoPopupMenu = false;
    });
    return true;
}

// Silent during a calculation. The pause tag follows the text: a wait of 2500 appends
// "\Pau=2500\".
void Speak(const std::string& text) {
    if (GetInfoWnd().GetIsCalcProcess()) return;
    Guarded([&text] {
        if (agent::Character* c = CurrentCharacter()) c->Speak(text + PauseTag());
    });
}

// Moves the character to the side of the log window with room and lets it point there. On a screen
// 1920 wide, a window from 300 to 900 sends it to 850 with GestureRight; one from 1000 to 1920
// sends it to 1050 with GestureLeft. A window over the full width gets both in turn.
void PointAtLogWindow() {
    Guarded([] {
        agent::Character* c = CurrentCharacter();
        if (!c) return;
        forms::ScreenRectangle r;
        frmIWnd& window = GetInfoWnd().LogWindow();
        if (window.IsLoaded() && window.Visible()) forms::GetWindowRect(window.hWnd(), r);
        const long workRight = forms::ScreenObject::kPixelsWide, midY = r.top + (r.bottom - r.top) / 2;
        const bool touchesLeft = r.left <= 0, touchesRight = r.right >= workRight;
        if (!touchesRight || touchesLeft) {
            c->MoveTo(r.right - 50, midY);
            c->Play("GestureRight");
        }
        if (touchesRight) {
            c->MoveTo(r.left + 50, midY);
            c->Play("GestureLeft");
        }
    });
}

// Enters the result of an input check in the log, the protocol and the marker, and lets the
// character react. In wizard mode 0 only the calculation block is closed.
void ReportInputCheck(bool passed, int offset) {
    AssistantState& s = State();
    if (!IsAssistantAvailable() || !(s.mode == 1 || s.characterLoaded || s.mode == 2)) return;
    CInfoWnd& log = GetInfoWnd();
    if (Wizard::GetWizardMode() != 0) {
        if (passed) {
            log.SetCheckSummary(MultiMsg::GetCalcMessage(109), NormalMessageColor(), "txtcheck");
            RemoveErrorMarker("check");
            s.lastCheckOK = true;
            // Saves the checked input. A failed check writes only messages or the result, so
            // GoBackVelbrantReport can load the state of the last passed check from the protocol.
            Common::SaveToProtocol(Common::GlobalProtocolName);
            Guarded([] {
                if (IsCharacterVisible()) CurrentCharacter()->Play("Congratulate_2");
                if (IsCharacterLoaded()) SetGoBackEnabled(false);
            });
        } else {
            // The log works on this same state object, so the flag is set before the messages are
            // saved.
            s.lastCheckOK = false;
            log.SetCheckSummary(MultiMsg::GetCalcMessage(108), FalseMessageColor(), "txtcheck");
            // The protocol says the last check's result, not the one that passed before it.
            const std::string& p = Common::GlobalProtocolName;
            if (!p.empty() && Protocol::ProtocolExists(p)) {
                Protocol::ChangeBatch batch(p);
                if (KeepMessageHistory()) log.SaveMessagesToProtocol(p);
                else Protocol::PutKeyWord(p, "CalcData", "CalcResult", "False");
                batch.End();
            }
            // Filled by the program's hook; without a hook, or when it answers false, no marker is
            // shown. The marker's name "check" is the one the passed branch removes.
            forms::Control *control = nullptr, *container = nullptr;
            if (gContainerHook && gContainerHook(control, container))
                ShowErrorMarker("check", control, "txtcheck", container, 7, offset, IsInfoWindowMode());
            Guarded([] {
                if (IsCharacterVisible()) CurrentCharacter()->Play("Decline");
                else if (IsCharacterLoaded()) SetGoBackEnabled(true);
            });
        }
    }
    // Reached for each wizard mode, so a block opened by a calculation is closed whether or not a
    // result was entered.
    log.SetOnEndCalculation();
}

// In information window mode this opens the log, and an empty log is told in a message. In
// character mode it loads the character if needed, then hides or shows it.
void ToggleAssistant() {
    if (!IsAssistantAvailable()) return;
    if (!IsAgentMode()) {
        if (IsInfoWindowMode() && !GetInfoWnd().ShowLogWnd(false, false))
            forms::MsgBox(MultiMsg::GetCalcMessage(97), forms::vbInformation);
        return;
    }
    if (!IsCharacterLoaded() && !PrepareCharacter()) return;
    Guarded([] {
        agent::Character& c = *CurrentCharacter();
        if (c.Visible()) {
            c.Hide();
            // Remembered so that the timer does not bring back a character the user has just
            // hidden; ShowCharacter clears it.
            State().hiddenByUser = 1;
        } else {
            ShowCharacter();
        }
    });
}

void ShowCharacter() {
    if (!IsAssistantAvailable() || !IsCharacterLoaded() || Wizard::GetWizardMode() != 2) return;
    Guarded([] {
        agent::Character& c = *CurrentCharacter();
        const int cause = c.VisibilityCause();
        // For these causes the character stays as it is, and neither the menu caption nor
        // hiddenByUser changes.
        if (cause == 1 || cause == 5 || cause == 6) return;
        if (c.Active() != 2) {
            MoveToStoredPlace(c);
            c.Show();
        }
        SetAssistantMenuCaption(true);
        State().hiddenByUser = 0;
    });
}

// Runs at each timer tick and makes the character follow the program's windows. It has no guard of
// its own; the timer callback supplies it.
void CheckCharacterVisibility() {
    if (!IsAssistantAvailable() || State().mode != 1 || !IsCharacterLoaded() || Wizard::GetWizardMode() != 2) return;
    agent::Character& c = *CurrentCharacter();
    const int cause = c.VisibilityCause();
    if (cause == 0 || cause == 7) return;
    if (cause == 1) {
        SetAssistantMenuCaption(false);
        // Returns here so that nothing below shows the character again.
        return;
    }
    if (cause == 2) SetAssistantMenuCaption(true);
    // The program's own windows are in front when one of its forms is active.
    forms::Form* front = forms::Runtime::Current().ActiveForm();
    // Causes 5 and 6 are acted on only while the main window is active; for cause 3 any active
    // form of the program is enough.
    const bool main = front && front == MainWindow();
    if (front) {
        if (cause == 3 && State().hiddenByUser != 1) {
            // The argument true asks for the fast form, which leaves out the animation.
            c.Show(true);
            SetAssistantMenuCaption(true);
        } else if (cause == 5 && main) {
            c.Show(true);
            SetAssistantMenuCaption(true);
        } else if (cause == 6 && main) {
            c.Hide(true);
            SetAssistantMenuCaption(false);
        }
    } else if (cause == 4 || cause == 2) {
        // None of the program's forms is active, so the character leaves the screen.
        c.Hide(true);
    }
}

void OnAssistantCommand(const std::string& name) {
    if (name == "AdvCharOptions") {
        AgentCtl()->PropertySheetPage = "Copyright";
        AgentCtl()->SetPropertySheetVisible(true);
    } else if (name == "CreateVelbrantReport") {
        if (!GetInfoWnd().ShowLogWnd(false, false)) Speak(MultiMsg::GetCalcMessage(97));
    } else if (name == "GoBackVelbrantReport") {
        GetInfoWnd().AddNewMessage(MultiMsg::GetCalcMessage(107), NormalMessageColor(), "", "", "", false);
        // Marks the loading for the rest of the program. The flag is cleared on both paths,
        // because an exception that left it set would make the program seem to load for good.
        Common::SetLoadingProtocol(true);
        try {
            // A copy, so that the name passed on stays the same even if GlobalProtocolName changes
            // during the loading.
            std::string protocol = Common::GlobalProtocolName;
            if (CalcProgram* program = Common::Program()) program->LoadFromProtocol(protocol);
        } catch (...) {
            Common::SetLoadingProtocol(false);
            throw;
        }
        Common::SetLoadingProtocol(false);
        // Reached only after a load without an exception; otherwise the command stays available.
        SetGoBackEnabled(false);
    } else if (name == "HelpVelbrant") {
        Tools0::ShowHelpFileTopic("Velbrant.chm", "Velbrant_Intro.htm");
    }
}

// Button 1 stops what the character is doing. Button 2 opens its menu at half its height: with
// left 200, top 100 and height 128 that is 300, 164.
void OnCharacterClick(int button) {
    agent::Character* c = CurrentCharacter();
    if (!c) return;
    if (button == 1) c->StopAll();
    else if (button == 2) c->ShowPopupMenu(c->Left() + 100, c->Top() + c->Height() / 2);
}

void OnDeactivateInput() {
    SetAssistantMenuCaption(false);
    if (IsLogWindowShown()) GetInfoWnd().UnloadLogWnd();
}

// Stored under the program's own settings, so each program keeps its own place; MoveToStoredPlace
// reads it back.
void SaveCharacterPosition(long x, long y) {
    AssistantSettings::SaveProgramValue("AssistantLeft", Settings::GetProgramName(), std::to_string(x));
    AssistantSettings::SaveProgramValue("AssistantTop", Settings::GetProgramName(), std::to_string(y));
}

// Does nothing when there is no main window or it has no menu of this name.
void SetAssistantMenuCaption(bool shown) {
    forms::Form* main = MainWindow();
    if (!main) return;
    if (auto* menu = dynamic_cast<forms::Menu*>(main->TryFindControl("mnuHelpShowVelbrant")))
        menu->SetCaption(MultiMsg::GetCalcMessage(shown ? 105 : 91));
}

// More than a query: it loads the control and the character when none is loaded yet. If that fails
// it answers true, so that the caller does not warn about output settings that cannot be read.
bool OutputOptionsOn() {
    if (!IsCharacterLoaded()) {
        // The result is ignored, since false may just mean that the control was prepared earlier;
        // LoadCharacter decides.
        LoadAgentControl();
        ReadAssistantSettings();
        if (!LoadCharacter()) return true;
    }
    agent::Character& c = *CurrentCharacter();
    return c.BalloonEnabled && AgentCtl()->AudioOutputEnabled && AgentCtl()->AudioOutputSoundEffects;
}

// A stored value that reads as 0 allows the warning, as does a missing one; after "1" it is not
// shown again.
bool ShouldWarnAboutOutput() { return vbrt::Val(AssistantSettings::GetValue("ShowMsgBoxEx", "0")) == 0; }

std::string GetCurrentErrorMessage() { return GetInfoWnd().GetErrorMessageEx(State().currentErrorId); }

void ReadErrorMessage() {
    if (!IsAssistantAvailable()) return;
    AssistantState& s = State();
    Guarded([&s] {
        // OutputOptionsOn must stay the first operand: it loads the character used below, even
        // when the warning has been switched off.
        if (!OutputOptionsOn() && ShouldWarnAboutOutput()) {
            frmMsgBoxEx box;
            std::string answer;
            if (box.ShowMe(MultiMsg::GetCalcMessage(190), answer, 0, 0, 0, 0))
                AssistantSettings::SaveValue("ShowMsgBoxEx", answer);
        }
        agent::Character* c = CurrentCharacter();
        if (!c) return;
        if (c->Active() != 2) {
            MoveToStoredPlace(*c);
            c->Show();
        }
        // Looked up only after the character is on the screen, so it appears even when there is
        // nothing to read.
        const std::string messages = s.currentErrorId.empty() ? "" : GetCurrentErrorMessage();
        if (messages.empty()) return;
        c->Play("Read");
        // Changes only the bit of value 4 and keeps the others: a style of 7 becomes 3 for the
        // wait text "10001", and 3 becomes 7 for other texts.
        if (s.options.waitText == "10001") c->BalloonStyle &= ~4L;
        else c->BalloonStyle |= 4;
        c->Speak(messages);
        c->Play("ReadReturn");
        // Cleared last, so that the messages are read once; an error before this line keeps the id
        // for the next attempt.
        s.currentErrorId.clear();
    });
}

void SetMessageControlContainerHook(ContainerHook hook) { gContainerHook = std::move(hook); }

void SetControlOfIdHook(ControlOfIdHook hook) { gControlOfIdHook = std::move(hook); }

// Puts an error marker on each control of a list separated by commas. For "a, b" the passes give
// "a" and "b"; an empty text or a trailing comma gives an empty id, which is skipped.
void MarkMessageControls(const std::string& controlIds) {
    if (!gControlOfIdHook) return;
    size_t from = 0;
    while (from <= controlIds.size()) {
        // Held at the text's length when no comma follows. Without that, the position "not found"
        // plus 1 would wrap to 0 and the loop would never end.
        const size_t comma = std::min(controlIds.find(',', from), controlIds.size());
        const std::string id = vbrt::Trim(controlIds.substr(from, comma - from));
        forms::Control *control = nullptr, *container = nullptr;
        if (!id.empty() && gControlOfIdHook(id, control, container))
            ShowErrorMarker(id, control, id, container, 7, 3, false);
        from = comma + 1;
    }
}

// Creates the form on first use, and again after ResetAssistant has destroyed it.
frmInfoButton& HostForm() {
    if (!gHostForm) gHostForm = std::make_unique<frmInfoButton>();
    return *gHostForm;
}

bool ContainerOfMessageControl(forms::Control*& control, forms::Control*& container) {
    return gContainerHook && gContainerHook(control, container);
}

// Returns the assistant to its state before InitAssistant, for a new run in the same process. The
// settings are not read again here; InitAssistant must follow.
void ResetAssistant() {
    AssistantState& s = State();
    GetInfoWnd().DropLogWindow();
    GetInfoWnd().ClearInfowndMessagesfromClass();
    GetInfoWnd().SetCalcProcess(false);
    GetInfoWnd().SetLogFile("");
    // The marker records are emptied before the form goes, because their indexes refer to its
    // picture arrays.
    GetMarkers().RemoveAll();
    gHostForm.reset();
    gContainerHook = nullptr;
    gControlOfIdHook = nullptr;
    s.characterLoaded = false;
    s.agentControlTried = false;
    s.hiddenByUser = 0;
    s.currentErrorId.clear();
    s.lastCheckOK = true;
    s.logWindowShown = false;
    s.available = false;
    s.mode = 0;
    s.options = AssistantSettings::Options{};
    ResetGuard();
}

}  // namespace InfoWnd
