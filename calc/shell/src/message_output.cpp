// Tools0: the central message output (quiet mode, the assistant's character or a beep and a
// message box, then the message log), the once-only warning of Common, the help entry points,
// the running-instance mark and small conveniences for controls.

#include <cstdio>

#include "app_info.h"
#include "forms/app.h"
#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "vbrt/numtext.h"
#include "win/paths.h"
#include "win/shell.h"
#include "win/terminal_text.h"

namespace Tools0 {

namespace {

// Brings messages, help pages and the instance number to the user. ShowMessage sends a text either
// to the assistant's character or to a beep and a box, then to the assistant's message log. The
// help functions build the full path of the help file and ask HelpFileInstalled first; it reports
// a missing file itself, so they simply do nothing more when it says no. The instance number and
// the marks of warnings already shown are kept through Settings, so later calls can find them.
std::string ProgramHelpFile() { return Common::GetAppPath() + Settings::GetProgramName() + ".chm"; }

// Length in characters of a UTF-8 text (the unit of the controls' selections).
long CharacterCount(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "Ä1" is three bytes long
    // but counts as 2.
    long n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string NamedHelpFile(const std::string& file) {
    return file.empty() ? ProgramHelpFile() : Common::GetAppPath() + file;
}

// Help opens only a help file the installation has; for one it lacks it says so.
bool HelpFileInstalled(const std::string& file) {
    if (Common::FileExists(file)) return true;
    if (!Common::GlobalQuiet)
        AppInfo::ProgramMsgBox("Help is not available: the help file " + win::nativePath(file) + " is not installed.",
                               MB_ICONINFORMATION);
    return false;
}

}  // namespace

// Returns true only when the message box was shown; a spoken text and quiet mode both give false.
// Quiet mode also leaves the message log untouched.
bool ShowMessage(const std::string& text, int buttons, const std::string& controlId) {
    if (Common::GlobalQuiet) return false;
    AssistantSeam& assistant = Common::Assistant();
    assistant.SetCalcProcess(false);
    // Read once, so that the output chosen and the return value agree even if speaking changes the
    // visibility.
    const bool spoken = assistant.IsCharacterVisible();
    if (spoken) {
        assistant.Speak(text);
    } else {
        AppInfo::Beep();
        AppInfo::ProgramMsgBox(text, static_cast<unsigned>(buttons));
    }
    assistant.AddNewMessage(text, assistant.CriticalMessageColor(), "", "", controlId, false);
    assistant.ReportInputCheck(false, 3);
    return !spoken;
}

void ShowHelpContents() {
    if (HelpFileInstalled(ProgramHelpFile())) HtmlHelpA(nullptr, ProgramHelpFile().c_str(), HH_DISPLAY_TOC, 0);
}

void ShowHelpTopic(const std::string& topic) {
    if (!HelpFileInstalled(ProgramHelpFile())) return;
    HtmlHelpA(nullptr, ProgramHelpFile().c_str(), HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(topic.c_str()));
}

void ShowHelpFileTopic(const std::string& file, const std::string& topic) {
    if (!HelpFileInstalled(Common::GetAppPath() + file)) return;
    HtmlHelpA(nullptr, (Common::GetAppPath() + file).c_str(), HH_DISPLAY_TOPIC,
              reinterpret_cast<DWORD_PTR>(topic.c_str()));
}

void ShowHelpSearch(const std::string& file) {
    if (!HelpFileInstalled(NamedHelpFile(file))) return;
    HH_FTS_QUERY query{};
    query.cbStruct = 32;
    query.fUniCodeStrings = FALSE;
    query.pszSearchQuery = "";
    query.iProximity = 0;
    query.fStemmedSearch = FALSE;
    query.fTitleOnly = FALSE;
    query.fExecute = 1;
    query.pszWindow = nullptr;
    HtmlHelpA(nullptr, NamedHelpFile(file).c_str(), HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
}

void ShowHelpIndex(const std::string& file) {
    if (HelpFileInstalled(NamedHelpFile(file))) HtmlHelpA(nullptr, NamedHelpFile(file).c_str(), HH_DISPLAY_INDEX, 0);
}

// Without another instance the count restarts at 1, whatever is stored. A further instance takes
// the stored number plus one, so a stored "2" is saved as 3 and gives " : 3".
std::string GetInstanceCaptionSuffix(const std::string& /*programKey*/) {
    bool another = forms::Runtime::HasCurrent() && forms::App().PrevInstance();
    long n = 1;
    if (another) {
        // A stored number that is not a whole number counts as none.
        std::string task = Settings::GetSetting("Task", "");
        long stored = 0;
        // At most eight digits pass, which keeps std::stol and the addition of 1 inside a 32-bit
        // long.
        bool whole = !task.empty() && task.find_first_not_of("0123456789") == std::string::npos && task.size() < 9;
        if (whole) stored = std::stol(task);
        n = stored + 1;
    }
    Settings::SaveSetting("Task", std::to_string(n));
    return " : " + std::to_string(n);
}

void SelectAllText(forms::Control& control) {
    if (auto* text = dynamic_cast<forms::TextBox*>(&control)) {
        if (text->Locked()) return;
        text->SetSelStart(0);
        text->SetSelLength(CharacterCount(text->Text()));
    } else if (auto* combo = dynamic_cast<forms::ComboBox*>(&control)) {
        if (combo->Locked()) return;
        combo->SetSelStart(0);
        combo->SetSelLength(CharacterCount(combo->Text()));
    }
}

// Switches rather than sets: style 1 becomes 0 and every other style becomes 1, so a second call
// turns a flat bar back again if it started at 0 or 1.
void SetToolbarFlat(forms::Control& toolbar) {
    if (auto* bar = dynamic_cast<forms::Toolbar*>(&toolbar)) {
        bar->Refresh();
        bar->SetStyle(bar->Style() == 1 ? 0 : 1);
        bar->Refresh();
    }
}

void SayOnStandardError(const std::string& text) {
    std::string program;
    // A program name that cannot be read must not cost the message: the line then starts with ":
    // ".
    try {
        program = Settings::GetProgramName();
    } catch (const std::exception&) {
    }
    std::fprintf(stderr, "%s: %s\n", program.c_str(), win::shownText(text).c_str());
    std::fflush(stderr);
}

}  // namespace Tools0

namespace Common {

bool ShowMessageOnce(const std::string& id, const std::string& text, const std::string& /*unused*/) {
    if (Settings::GetCommonSetting("Errors\\" + id, "") == "1") return false;
    // The mark is stored before the box opens, so a further call with the same id made while the
    // box is still open shows nothing.
    Settings::SaveCommonSetting("Errors\\" + id, "1");
    AppInfo::ProgramMsgBox(text, 48);
    return true;
}

}  // namespace Common
