// The About box and the scenario window.

#include "shell/about.h"

#include "app_info.h"
#include "forms/app.h"
#include "shell/font_setting.h"
#include "shell/html_report.h"
#include "shell/language_codes.h"
#include "shell/multimsg.h"
#include "win/files.h"
#include "win/registry.h"
#include "win/shell.h"

namespace {

// Sets up two fixed-size dialogs, the About box and the small scenario window. The About box's
// constructor places its controls and connects their clicks, while its texts are filled in when
// the window loads. Its system information button looks for the Windows tool in the registry and
// starts it, or shows this message when that does not succeed. The scenario window sets its
// properties, caption and fonts on loading.
const char* const kUnavailable = "System Information Is Unavailable At This Time";

const char* const kNoticeEnglish =
    "This program is protected by copyright. It may not be copied or passed on, in whole or in "
    "part, without the maker's written permission. The results of a calculation are to be checked "
    "by a qualified engineer.";
const char* const kNoticeCzech =
    "Tento program je chráněn autorským právem. Bez písemného svolení výrobce jej není dovoleno "
    "kopírovat ani předávat dál, celý ani po částech. Výsledky výpočtu musí ověřit kvalifikovaný "
    "inženýr.";
const char* const kNoticeGerman =
    "Dieses Programm ist urheberrechtlich geschützt. Ohne schriftliche Erlaubnis des Herstellers "
    "darf es weder ganz noch teilweise kopiert oder weitergegeben werden. Die Ergebnisse einer "
    "Berechnung sind von einer Fachkraft zu prüfen.";

// Starts a program as a person would (normal window with the focus); false when it did not start.
bool StartProgram(const std::string& path) { return WinExec(path.c_str(), SW_SHOWNORMAL) > 31; }

}  // namespace

// The handlers capture this form's address, so they are valid only while the form exists at that
// address.
frmAbout::frmAbout()
    : forms::Form("frmAbout"),
      Image1(*this, "Image1"),
      lblTitle(*this, "lblTitle"),
      lblVersion(*this, "lblVersion"),
      lblCopyright(*this, "lblCopyright"),
      lblUrl(*this, "lblUrl"),
      Line1(*this, "Line1"),
      lblDisclaimer(*this, "lblDisclaimer"),
      cmdOK(*this, "cmdOK"),
      cmdSysInfo(*this, "cmdSysInfo") {
    // This body runs when the window loads, not during construction, so the program messages and
    // version are read at that moment.
    OnLoad = [this] {
        Move(0, 0, 7065, 4545);
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        SetShowInTaskbar(false);
        SetStartUpPosition(2);  // centre of the screen
        FillTexts();
    };
    Image1.Move(120, 120, 3495, 2610);
    Image1.SetBorderStyle(1);
    Image1.SetStretch(true);
    lblTitle.Move(3840, 120, 3000, 225);
    lblTitle.SetForeColor(forms::vbBlack);
    lblVersion.Move(3840, 405, 3000, 225);
    lblCopyright.Move(3840, 735, 3000, 1545);
    lblCopyright.SetWordWrap(true);
    // Only the left and top are given below, because the label takes its size from the caption
    // that FillTexts sets later.
    lblUrl.SetAutoSize(true);
    lblUrl.Move(3840, 2535);
    lblUrl.SetForeColor(forms::RGB(0, 0, 255));
    forms::Font link("Arial", 8.25);
    link.SetUnderline(true);
    lblUrl.SetFont(link);
    // An etched separator: a grey line above a white line two wide.
    forms::Line& grey = Line1.Create(1);
    grey.SetX1(120), grey.SetY1(2880), grey.SetX2(6800), grey.SetY2(2880);
    grey.SetBorderColor(forms::RGB(128, 128, 128));
    grey.SetBorderStyle(6);
    forms::Line& white = Line1.Create(0);
    // The white line starts 15 units to the right of and below the grey one, at 135, 2895 against
    // 120, 2880. That offset makes the pair look like a groove.
    white.SetX1(135), white.SetY1(2895), white.SetX2(6800), white.SetY2(2895);
    white.SetBorderColor(forms::vbWhite);
    white.SetBorderWidth(2);
    lblDisclaimer.Move(135, 3120, 5040, 1005);
    lblDisclaimer.SetForeColor(forms::vbBlack);
    lblDisclaimer.SetWordWrap(true);
    cmdOK.Move(5385, 3105, 1440, 345);
    // As both the default and the cancel button, OK closes the box on Enter and on Escape.
    cmdOK.SetDefault(true);
    cmdOK.SetCancel(true);
    cmdSysInfo.Move(5400, 3555, 1425, 345);

    cmdOK.OnClick = [this] { Unload(); };
    cmdSysInfo.OnClick = [this] { StartSysInfo(); };
    lblUrl.OnClick = [this] {
        // The caption itself is what gets opened, so it must stay a complete address without added
        // words. A null verb asks Windows for the default action, which for a web address is the
        // browser.
        ShellExecuteA(reinterpret_cast<HWND>(hWnd()), nullptr, lblUrl.Caption().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    };
}

void frmAbout::FillTexts() {
    using MultiMsg::GetProgramMessage;
    FontSetting::ApplyFonts(*this, false);
    SetCaption(GetProgramMessage(93) + " " + GetProgramMessage(0));
    lblTitle.SetCaption(GetProgramMessage(0));
    const forms::AppObject& app = forms::App();
    // The version is put together from three numbers after message 261, so 2, 1 and 30 would show
    // as 2.1.30.
    lblVersion.SetCaption(GetProgramMessage(261) + " " + std::to_string(app.Major()) + "." +
                          std::to_string(app.Minor()) + "." + std::to_string(app.Revision()));
    lblCopyright.SetCaption(app.LegalCopyright());
    lblUrl.SetCaption(HTML::MakerPage(""));
    cmdOK.SetCaption("OK");
    // The ampersand is not shown as such; it makes S the access key of the button.
    cmdSysInfo.SetCaption("&System Info...");
    // Message 112 serves here as a language code, not as text to show.
    lblDisclaimer.SetCaption(Notice(GetProgramMessage(112)));
}

// A language that matches neither code gets the English notice, so the box has a notice for every
// language.
std::string frmAbout::Notice(const std::string& language) {
    if (LanguageCodes::Same(language, "CZ")) return kNoticeCzech;
    if (LanguageCodes::Same(language, "GR")) return kNoticeGerman;
    return kNoticeEnglish;
}

// The first registry value holds the full path of the program, the second only its folder. The
// second is looked up only when the first cannot be read. A successful start returns at once;
// every other way, a caught exception included, ends at the message box.
void frmAbout::StartSysInfo() {
    try {
        std::string path;
        if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
            if (StartProgram(path)) return;
        } else if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", path)) {
            // The value names a folder, so the program's file name is added: C:\Tools becomes
            // C:\Tools\MSINFO32.EXE. The file's existence is checked before the start.
            path += "\\MSINFO32.EXE";
            if (win::fileExists(path) && StartProgram(path)) return;
        }
    } catch (const std::exception&) {
    }
    // In quiet mode ProgramMsgBox shows nothing, so a failed start then passes without a box.
    AppInfo::ProgramMsgBox(kUnavailable, MB_OK);
}

// Answers true with the value filled in, or false with it empty, since it is cleared before the
// first step that can fail.
bool frmAbout::GetKeyValue(HKEY root, const std::string& keyPath, const std::string& valueName, std::string& value) {
    value.clear();
    HKEY key = nullptr;
    // Read rights are all a lookup needs (a user without write rights on the machine's keys
    // finds the values too).
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    std::string buffer(1024, '\0');
    // The size goes in as the room in the buffer and comes back as the bytes stored. Data longer
    // than 1024 bytes makes the query fail, and the lookup then answers false.
    DWORD type = 0, size = static_cast<DWORD>(buffer.size());
    const LONG result = RegQueryValueExA(key, valueName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer.data()), &size);
    // The key is closed before the result is looked at, so the failing way out releases it too.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return false;
    buffer.resize(size);
    // The size includes the closing NUL if the value was stored with one, which the registry does
    // not guarantee. So it is removed only when present: five bytes ending in NUL become four
    // characters.
    if (!buffer.empty() && buffer.back() == '\0') buffer.pop_back();
    value = buffer;
    return true;
}

frmScn::frmScn() : forms::Form("frmScn") {
    OnLoad = [this] {
        SetCaption("Scénáře");
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        // With key preview the form receives keystrokes before the control that has the focus.
        SetKeyPreview(true);
        SetShowInTaskbar(false);
        SetStartUpPosition(3);  // the system's default place
        SetWidth(2010);
        SetHeight(945);
        FontSetting::ApplyFonts(*this, false);
    };
}
