// Common: start-up (run mode, message texts, fonts, libraries and login, the command line, the
// data-library handle), the outside libraries, the host login and the host's messages, the Tools
// and Help menus, the settings program and the combo selections.

#include "shell/startup.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "host_library.h"
#include "outside_libraries.h"
#include "outside/qyvsfwnd.h"
#include "pylarn/pylarn.h"
#include "shell/assistant_seam.h"
#include "shell/calc_files.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/measure.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/refusal.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "shell/ui_pending.h"
#include "shell/xavcbf.h"
#include "vbrt/strings.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/shell.h"

namespace Common {

namespace {

// The host library, kept once loaded (0 until then), and its entry points.
HMODULE gPylarn = nullptr;
std::string gSharedFolder;  // <Common Files>\Dulmo\ (read once)
// The codes of the host messages handled so far, and how many of them a UI script's wait took.
std::vector<int32_t> gReceived;
size_t gTaken = 0;

bool IsHandle(HMODULE module) { return reinterpret_cast<uintptr_t>(module) >= 32; }

template <class F>
F Entry(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The library calls the program back through this plain function.
int32_t PylarnEntry(int32_t code, const char* text) { return PylarnCallback(code, text ? text : ""); }

}  // namespace

std::string CommandArguments(const std::string& line) {
    size_t i = 0;
    if (!line.empty() && line[0] == '"') {
        // The quoted program, in which "" is a quote of its name.
        i = 1;
        while (i < line.size() && (line[i] != '"' || (i + 1 < line.size() && line[i + 1] == '"')))
            i += line[i] == '"' ? 2 : 1;
        i = std::min(i + 1, line.size());
    } else {
        i = line.find(' ');
        if (i == std::string::npos) i = line.size();
    }
    while (i < line.size() && line[i] == ' ') ++i;
    return line.substr(i);
}

namespace {

std::string ProcessArguments() { return CommandArguments(GetCommandLineA() ? GetCommandLineA() : ""); }

// The first seven characters, trailing blanks removed, in upper case.
std::string CommandHead(const std::string& command) { return vbrt::UCase(vbrt::RTrim(vbrt::Left(command, 7))); }

// One start-up step: an error shows its description as a warning and the start-up goes on.
template <class F>
void StartupStep(F step) {
    try {
        step();
    } catch (const std::exception& e) {
        Tools0::ShowMessage(ErrorText(e), 48, "");
    }
}

// Step B: the protocol of a host start, or the new protocol of a standalone start.
void ReadCommandLine(const std::string& command, const std::string& head) {
    if (head == "/C_BASE") {
        GlobalProtocolName = vbrt::UCase(vbrt::Trim(vbrt::Mid(command, 9)));
        Protocol::OpenProtocol(GlobalProtocolName);
        Protocol::GetDataFile(GlobalProtocolName, GlobalDataFile);
        std::string value;
        Protocol::GetKeyWord(GlobalProtocolName, "Acad", "ReCalc", value);
        if (value == "1") GlobalRecalc = true;
        value.clear();
        Protocol::GetKeyWord(GlobalProtocolName, "Acad", "Drawn", value);
        if (value == "1") GlobalDrawn = true;
        value.clear();
        Protocol::GetKeyWord(GlobalProtocolName, "Acad", "Automatic", value);
        if (value == "1") {
            GlobalAutomatic = true;
            Protocol::PutKeyWord(GlobalProtocolName, "Acad", "Automatic", "0");
        }
    } else if (head == "/OPTIM") {
        // The host names a protocol with message 1005 or 1010.
    } else {
        GlobalUnit = vbrt::Trim(Settings::GetCommonSetting("Units", ""));
        if (GlobalUnit.empty()) GlobalUnit = "mm";
        GlobalDataFile = RequireProgram().GetProgramName();
        GlobalStandard = vbrt::UCase(GlobalUnit) == "MM" ? "ISO" : "ANS";
        GlobalLanguage = "CZ";
        std::string name;
        Protocol::OpenProtocol(name);
        GlobalProtocolName = name;
        Protocol::PutDataFile(GlobalProtocolName, GlobalDataFile);
        Protocol::PutGlobalData(GlobalProtocolName, "Standard", GlobalStandard);
        Protocol::PutGlobalData(GlobalProtocolName, "Language", GlobalLanguage);
        Protocol::PutGlobalData(GlobalProtocolName, "Unit", GlobalUnit);
    }
}

forms::Menu* FindMenu(forms::Form& form, const char* name) {
    return dynamic_cast<forms::Menu*>(form.TryFindControl(name));
}

}  // namespace

void StartApplication(const std::string& commandText) {
    InitApplication(commandText);
    StartAssistant();
}

void InitApplication(const std::string& commandText) {
    // The run mode comes first, so that a quiet run shows no message even while the message
    // texts and the database settings are read.
    const std::string command = commandText.empty() ? ProcessArguments() : commandText;
    const std::string head = CommandHead(command);
    GlobalQuiet = head == "/OPTIM";
    GlobalStandalone = head != "/OPTIM" && head != "/C_BASE";

    StartupStep([] { MultiMsg::LoadMessages(); });
    StartupStep([] { FontSetting::InitFonts(false); });
    StartupStep([] { LoadCommonLibraries(); });
    StartupStep([] {
        GlobalRecalc = false;
        GlobalClipProtocol = "XAVCLIP";
    });
    StartupStep([&] { ReadCommandLine(command, head); });
    StartupStep([] { XavCBF::InitData(GlobalDataHandle, 0); });
}

bool PrepareMainForm(forms::Form& mainForm) {
    if (GlobalQuiet) {
        mainForm.SetWindowState(forms::vbMinimized);
        mainForm.Hide();
        return false;
    }
    mainForm.Hide();
    if (!GlobalStandalone &&
        (RefuseUnreadableProtocol(GlobalProtocolName) || !TakeForeignProtocol(GlobalProtocolName))) {
        // The host's protocol stays as it is; the run ends handing nothing back.
        HandBackRefusal(GlobalProtocolName);
        ExitApplication();
    }
    LoadFromProtocol(GlobalProtocolName);
    return true;
}

void StartAssistant() {
    try {
        Assistant().InitAssistant();
    } catch (const std::exception&) {
    }
}

bool LoadCommonLibraries() {
    using OutsideLibraries::Library;
    bool all = true;
    for (Library library : {Library::XavComm, Library::XavCbf, Library::XavLink, Library::KdxHelp}) {
        HMODULE module = LoadCommonLibrary(OutsideLibraries::FileName(library));
        OutsideLibraries::Keep(library, module);
        if (!module) all = false;
    }
    bool login = LoginToHost();
    return all && login;
}

HMODULE LoadCommonLibrary(const std::string& name) {
    bool hasDrive = name.find(':') != std::string::npos;
    HMODULE module = LoadLibraryA((hasDrive ? name : GetAppPath() + name).c_str());
    if (IsHandle(module)) return module;
    if (gSharedFolder.empty()) {
        std::string common = Registry::GetStringValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                                      "CommonFilesDir");
        if (!common.empty() && common.back() == '\\') common.pop_back();
        gSharedFolder = common + "\\Dulmo\\";
    }
    module = LoadLibraryA((gSharedFolder + name).c_str());
    if (IsHandle(module)) return module;
    // This installation keeps the outside libraries in its tools folder, where the system's
    // search for the bare name finds them.
    if (!hasDrive) {
        module = LoadLibraryA(name.c_str());
        if (IsHandle(module)) return module;
    }
    return nullptr;
}

void LoadPylarnLibrary() {
    if (!gPylarn) gPylarn = LoadCommonLibrary("Pylarn.dll");
}

bool LoginToHost() {
    LoadPylarnLibrary();
    // The main form's handle is read (and the form loaded) also when the host library is missing.
    long window = RequireProgram().MainForm().hWnd();
    auto login = Entry<decltype(&LoginToCom2)>(gPylarn, "LoginToCom2");
    if (!login) return false;
    std::string exeName = Settings::GetProgramName() + ".EXE";
    std::vector<char> name(GlobalProtocolName.begin(), GlobalProtocolName.end());
    name.push_back('\0');
    int32_t result = login(&PylarnEntry, 5, GetModuleHandleA(nullptr), exeName.c_str(),
                           reinterpret_cast<HWND>(static_cast<intptr_t>(window)), name.data());
    GlobalProtocolName = std::string(name.data());
    if (result == 0) return false;
    NoteHostLogin();
    return true;
}

bool ConnectToHost() {
    LoadPylarnLibrary();
    auto connect = Entry<decltype(&Pylarn_Connect)>(gPylarn, "Pylarn_Connect");
    return connect && connect() != 0;
}

int32_t PylarnCallback(int32_t code, const std::string& text) {
    try {
        switch (code) {
        case 1003:
            RequestExit();
            break;
        case 1005:
        case 1010:
            // A message without a protocol name names nothing to load.
            if (text.empty()) break;
            GlobalProtocolName = text;
            ClearRefusal();
            // A protocol that is gone is not made anew with this program's defaults.
            if (!RefuseMissingProtocol(GlobalProtocolName)) {
                Protocol::OpenProtocol(GlobalProtocolName);
                HandlingHostMessage(true);
                if (!RefuseUnreadableProtocol(GlobalProtocolName) && TakeForeignProtocol(GlobalProtocolName))
                    LoadFromProtocol(GlobalProtocolName);
                HandlingHostMessage(false);
            }
            // A refused load or calculation leaves the stored protocol as it was.
            if (!CalculationRefusal().empty()) {
                if (code == 1010) RefuseReportRun();
                HandBackRefusal(GlobalProtocolName);
            } else {
                TakeReportFailure();
                if (code == 1010) RequireProgram().WriteTextReport();
                const std::string unwritten = TakeReportFailure();
                try {
                    SaveToProtocol(GlobalProtocolName);
                } catch (const std::exception& e) {
                    ReportFailedSave(e);
                }
                // The results are handed back; the report asked for and not written fails the run.
                if (!unwritten.empty()) FailReportRun(GlobalProtocolName, unwritten);
            }
            Protocol::CloseProtocol(GlobalProtocolName);
            break;
        case 4102:
            HostLibrary::SetForegroundWindow(RequireProgram().MainForm().hWnd());
            Measure::ReceiveMeasure(text);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        HandlingHostMessage(false);
        // A reload that failed on the way (its text report, say) is handed back as refused.
        if ((code == 1005 || code == 1010) && !text.empty()) {
            RefuseCalculation(ErrorText(e));
            if (code == 1010) RefuseReportRun();
            HandBackRefusal(GlobalProtocolName);
        }
    }
    gReceived.push_back(code);
    return 1;
}

bool TakeHostMessage(const std::string& code) {
    if (WaitHostMessage(10) >= 0) PumpHostMessages();
    for (size_t i = gTaken; i < gReceived.size(); ++i) {
        if (!code.empty() && std::to_string(gReceived[i]) != code) continue;
        gTaken = i + 1;
        return true;
    }
    return false;
}

void PumpHostMessages() {
    if (auto pump = Entry<decltype(&Pylarn_PumpMessages)>(gPylarn, "Pylarn_PumpMessages")) pump();
}

int WaitHostMessage(int timeoutMs) {
    auto wait = Entry<decltype(&Pylarn_WaitMessage)>(gPylarn, "Pylarn_WaitMessage");
    return wait ? wait(timeoutMs) : -1;
}

void SetupToolsMenus(bool alignSeparator) {
    forms::Form* form = nullptr;
    try {
        form = &RequireProgram().MainForm();
        forms::Menu* options = FindMenu(*form, "mnuToolsOptions");
        if (Settings::GetCommonSetting("UseSettingsModule", "0") != "0") {
            if (options) options->SetCaption(MultiMsg::GetCalcMessage(138));
        } else if (options) {
            options->SetVisible(false);
        }
        forms::Menu* separator = FindMenu(*form, "mnuToolsOptionsSep");
        if (alignSeparator && separator && options) separator->SetVisible(options->Visible());
    } catch (const std::exception&) {
    }
    try {
        if (!form) return;
        forms::Menu* show = FindMenu(*form, "mnuHelpShowVelbrant");
        forms::Menu* nul = FindMenu(*form, "mnuHelpNul");
        AssistantSeam& assistant = Assistant();
        bool agent = assistant.IsAgentMode();
        bool window = !agent && assistant.IsInfoWindowMode();
        if (show) show->SetVisible(agent || window);
        if (nul) nul->SetVisible(agent || window);
        if (show && agent) show->SetCaption(MultiMsg::GetCalcMessage(91));
        if (show && window) show->SetCaption(MultiMsg::GetCalcMessage(163));
    } catch (const std::exception&) {
    }
}

void StartSettingsProgram(const std::string& first, const std::string& second) {
    HWND owner = nullptr;
    try {
        owner = reinterpret_cast<HWND>(static_cast<intptr_t>(RequireProgram().MainForm().hWnd()));
    } catch (const std::exception&) {
    }
    std::string file = GetAppPath() + "Quillon.exe";
    std::string parameters = first + " " + second;
    ShellExecuteA(owner, nullptr, file.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

void ClearComboSelection(forms::Form& form) {
    for (forms::Control* control : form.Controls()) {
        auto* combo = dynamic_cast<forms::ComboBox*>(control);
        if (!combo) continue;
        try {
            combo->SetSelLength(0);
        } catch (const std::exception&) {
        }
    }
}

void ClearMainFormComboSelection() {
    try {
        ClearComboSelection(RequireProgram().MainForm());
    } catch (const std::exception&) {
    }
}

}  // namespace Common

namespace HostLibrary {

int32_t SendModelessMessage2(int32_t code, int32_t flag, const std::string& text) {
    auto send = Common::Entry<decltype(&::SendModelessMessage2)>(Common::gPylarn, "SendModelessMessage2");
    return send ? send(code, flag, text.c_str()) : 0;
}

void FreeLibrary() {
    if (Common::gPylarn) ::FreeLibrary(Common::gPylarn);
    Common::gPylarn = nullptr;
}

void Forget() {
    Common::gPylarn = nullptr;
    Common::gSharedFolder.clear();
    Common::gReceived.clear();
    Common::gTaken = 0;
}

void SetForegroundWindow(long hwnd) {
    static HMODULE library = nullptr;
    if (!library) library = LoadLibraryA("QyvSFWnd.dll");
    if (auto front = Common::Entry<decltype(&QyvSetForegroundWindow)>(library, "QyvSetForegroundWindow"))
        front(reinterpret_cast<HWND>(static_cast<intptr_t>(hwnd)));
}

}  // namespace HostLibrary
