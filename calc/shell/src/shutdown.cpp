// Common: the exit request (one-shot timer), the shutdown, the message loop that runs the program
// until it ends, the message boxes said on standard error, and the reset of a run's state for
// tests.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "forms/timer.h"
#include "forms/uiscript.h"
#include "host_library.h"
#include "outside_libraries.h"
#include "shell/assistant_seam.h"
#include "shell/calc_files.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/measure.h"
#include "shell/msgboxex.h"
#include "shell/protocol.h"
#include "shell/refusal.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/tools0.h"
#include "shell/ui_pending.h"
#include "shell/wizard.h"
#include "shell/xavcbf.h"
#include "shell/xavlink.h"
#include "vbrt/numtext.h"
#include "win/clock.h"
#include "win/shell.h"
#include "win/standard_output.h"

namespace Common {

namespace {

constexpr uintptr_t kExitTimerId = 2;
constexpr uint32_t kExitDelayMs = 1000;
constexpr int kScriptFailedExit = 2;

bool gExitRequested = false;
bool gHostSeen = false;   // a host start logged in, or its connection answered a wait
// The UI script of the run (TORQVANE_UI_SCRIPT), made before the program starts.
std::unique_ptr<forms::UiScript> gScript;
std::function<void(int)> gProcessEnd;

// A shutdown step: errors are ignored.
template <class F>
void Quietly(F step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// What the program printed (the usage, a UI script's dumps) that could not be written fails the run,
// with the system's reason.
[[noreturn]] void EndProcess(int exitCode) {
    if (!win::flushStandardOutput(program_invocation_short_name)) exitCode = std::max(exitCode, 1);
    if (gProcessEnd) gProcessEnd(exitCode);
    ExitProcess(static_cast<UINT>(exitCode));
    std::abort();
}

// Nobody is left to act: the user closes the main window (a quiet program has nothing to hand
// back and simply ends).
[[noreturn]] void CloseProgram() {
    if (!GlobalQuiet) Quietly([] { RequireProgram().MainForm().UserClose(); });
    ExitApplication();
}

// A calculation started alone lives only in the protocol its start made: one that is not handed
// back (DDErrCode 1), whether cancelled, closed or ended by a failure, leaves no protocol behind.
void ForgetStandaloneProtocol() {
    if (!GlobalStandalone || GlobalProtocolName.empty()) return;
    std::string handedBack;
    Protocol::GetKeyWord(GlobalProtocolName, "Main", "DDErrCode", handedBack);
    if (handedBack != "1") Protocol::EraseProtocol(GlobalProtocolName);
}

// The UI script acts as the program's user: when it cannot be read or one of its lines fails,
// the run cannot go on as planned. The program says why and ends at once with exit code 2,
// without handing anything back.
[[noreturn]] void EndOnScriptFailure(const std::exception& e) {
    Tools0::SayOnStandardError(ErrorText(e));
    Quietly([] { ForgetStandaloneProtocol(); });
    Quietly([] { HostLibrary::FreeLibrary(); });
    EndProcess(kScriptFailedExit);
}

// A host start whose host has gone (killed outright) has nobody to hand anything back to: it
// ends at once instead of running on alone.
[[noreturn]] void EndWithoutHost() {
    std::fprintf(stderr, "%s: the calculation host has gone; the program ends without handing anything back\n",
                 Settings::GetProgramName().c_str());
    std::fflush(stderr);
    Quietly([] { HostLibrary::FreeLibrary(); });
    EndProcess(1);
}

// WaitHostMessage of the running program: a host start ends when its host has gone.
int WaitForHost(int timeoutMs) {
    const int got = WaitHostMessage(timeoutMs);
    if (got >= 0) gHostSeen = true;
    else if (gHostSeen && !GlobalStandalone && !gExitRequested) EndWithoutHost();
    return got;
}

}  // namespace

void NoteHostLogin() { gHostSeen = true; }

void RequestExit() {
    Quietly([] { Assistant().RemoveAllContextMenus(); });
    gExitRequested = true;
    forms::SetTimer(0, kExitTimerId, kExitDelayMs, [] { ShutdownTimerProc(); });
}

void ShutdownTimerProc() {
    forms::KillTimer(0, kExitTimerId);
    ExitApplication();
}

void ExitApplication() {
    Quietly([] {
        AssistantSeam& assistant = Assistant();
        if (assistant.IsAgentMode()) assistant.UnloadAssistant(true);
    });
    Quietly([] { XavCBF::CloseData(GlobalDataHandle); });
    Quietly([] {
        forms::Form& main = RequireProgram().MainForm();
        if (main.WindowState() == forms::vbMinimized) return;
        Settings::SaveSetting("MainLeft", vbrt::CStr(main.Left()));
        Settings::SaveSetting("MainTop", vbrt::CStr(main.Top()));
        Settings::SaveSetting("MainWidth", vbrt::CStr(main.Width()));
        Settings::SaveSetting("MainHeight", vbrt::CStr(main.Height()));
    });
    Quietly([] {
        forms::Form* scenario = RequireProgram().ScenarioForm();
        if (!scenario || scenario->WindowState() == forms::vbMinimized) return;
        Settings::SaveSetting("ScnLeft", vbrt::CStr(scenario->Left()));
        Settings::SaveSetting("ScnTop", vbrt::CStr(scenario->Top()));
    });
    Quietly([] { Assistant().RemoveAllContextMenus(); });
    Quietly([] { RequireProgram().OnProgramExit(); });
    Quietly([] {
        std::string help = GetAppPath() + Settings::GetProgramName() + ".chm";
        HtmlHelpA(nullptr, help.c_str(), HH_CLOSE_ALL, 0);
    });
    Quietly([] { forms::DoEvents(); });
    Quietly([] {
        std::vector<forms::Form*> forms = forms::Runtime::Current().Forms();
        for (size_t i = forms.size(); i > 1; --i) forms[i - 1]->Unload();
    });
    Quietly([] { forms::DoEvents(); });
    Quietly([] { HostLibrary::FreeLibrary(); });
    Quietly([] { ForgetStandaloneProtocol(); });
    EndProcess(SaveFailed() ? 1 : RunExitCode());
}

void EchoMessageBoxes() {
    forms::EchoMessageBoxes(Settings::GetProgramName(), [] { return !GlobalQuiet; });
}

void PrepareUiScript() {
    if (gScript) return;
    gScript = std::make_unique<forms::UiScript>(forms::Runtime::Current());
    gScript->AddWaitCondition("host-message", [](const std::string& code) {
        WaitForHost(0);
        return TakeHostMessage(code);
    });
    try {
        if (gScript->LoadFromEnvironment()) {
            gScript->Install();
            gScript->RunLeadingAnswers();
        }
    } catch (const std::exception& e) {
        EndOnScriptFailure(e);
    }
}

void RunMessageLoop() {
    forms::Runtime& runtime = forms::Runtime::Current();
    PrepareUiScript();
    forms::UiScript& script = *gScript;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        bool acted = false;
        if (script.Remaining() > 0) {
            acted = true;
            try {
                script.Step();
            } catch (const std::exception& e) {
                EndOnScriptFailure(e);
            }
        }
        int host = WaitForHost(acted ? 0 : 20);
        PumpHostMessages();
        if (host < 0 && !acted) std::this_thread::sleep_for(std::chrono::milliseconds(10));

        auto now = std::chrono::steady_clock::now();
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        last = now;
        if (win::clockFixed())
            runtime.Advance(static_cast<uint32_t>(elapsed));
        else
            runtime.DoEvents();

        bool scriptLeft = script.Remaining() > 0;
        if (!scriptLeft && host < 0 && !gExitRequested) CloseProgram();
    }
}

void SetProcessEnd(std::function<void(int)> end) { gProcessEnd = std::move(end); }

void ResetRun() {
    ResetState();
    gExitRequested = false;
    gHostSeen = false;
    ResetRefusals();
    HostLibrary::Forget();
    OutsideLibraries::Forget();
    ResetCaches();
    ResetCalcFiles();
    Settings::ResetCaches();
    MultiMsg::ResetMessages();
    Measure::ResetMeasure();
    HTML::ResetHtml();
    Wizard::ResetWizardMode();
    XavLink::ResetLinks();
    frmMsgBoxEx::ResetState();
    FontSetting::ResetFonts();
}

}  // namespace Common
