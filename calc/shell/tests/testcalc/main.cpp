// shelltestcalc: the test calculation program of the shell. Started by the calculation host
// ("/C_BASE NAME"), in quiet mode ("/OPTIM") or alone; a UI script (TORQVANE_UI_SCRIPT) acts as
// its user. The calculation assistant (the log window by default) shows and logs its messages:
// Calculate checks the input, logs a value that is not a positive number and marks its box; OK
// and Finish hand back only a calculation that passes the check.
// Its text boxes have the program's edit menu. The runtime, the program and the assistant live
// until the process ends.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "assistant/assistant.h"
#include "assistant/context_menu.h"
#include "assistant/info_wnd_seam.h"
#include "forms/runtime.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/exact_numbers.h"
#include "shell/multimsg.h"
#include "shell/refusal.h"
#include "shell/start_usage.h"
#include "shell/startup.h"
#include "shell/tools0.h"
#include "test_program.h"
#include "win/shell.h"

namespace {

// The input check of a calculation: a block in the log, the faulty value logged and marked.
// The Value must be a positive number whose result is within the number range.
bool Calculate(TestProgram& program) {
    frmTestMain& form = program.frmMain;
    CInfoWnd& log = InfoWnd::GetInfoWnd();
    log.SetOnStartCalculation();
    const std::string& text = program.ValueText();
    const std::optional<double> value = text.empty() ? std::nullopt : ExactNumbers::FiniteNumber(text);
    const bool ok = value && *value > 0 && !program.Result().empty();
    if (!ok) {
        log.AddNewMessage(MultiMsg::GetProgramMessage(6), InfoWnd::CriticalMessageColor(), "", "", "txtValue", false);
        InfoWnd::ShowErrorMarker("Value", &form.txtValue, "txtValue", &form.fraInput, 7, 3, false);
    }
    InfoWnd::ReportInputCheck(ok, 3);
    return ok;
}

// What the check reads: the value and the load, as text.
std::string InputState(TestProgram& program) {
    std::ostringstream text;
    text.precision(17);
    text << program.ValueText();
    for (double v : program.load.ZF) text << ' ' << v;
    for (double v : program.load.ZM) text << ' ' << v;
    for (double v : program.load.ZQ) text << ' ' << v;
    return text.str();
}

}  // namespace

int main() {
    const char* script = std::getenv("TORQVANE_UI_SCRIPT");
    const int refused = Common::CheckStart("shelltestcalc", Common::CommandArguments(GetCommandLineA()),
                                           script && *script, std::cout, std::cerr);
    if (refused >= 0) return Common::StartEndCode("shelltestcalc", refused);
    static forms::Runtime* runtime = new forms::Runtime;
    static TestProgram* program = new TestProgram;
    static InfoWndSeam* assistant = new InfoWndSeam;
    (void)runtime;
    Common::EchoMessageBoxes();
    frmTestMain& form = program->frmMain;
    Common::SetProgram(program);
    Common::SetAssistant(assistant);
    InfoWnd::SetMessageControlContainerHook([&form](forms::Control*& control, forms::Control*& container) {
        control = &form.cmdCalc;  // the check's marker stands beside Calculate
        container = &form.fraInput;
        return true;
    });
    form.cmdCalc.OnClick = [&form] {
        if (program->ValueReady(form.txtValue)) Calculate(*program);
    };
    // A calculation whose input check fails is not handed back: the log says why, or a message
    // while the assistant is off.
    program->checkInput = [] {
        if (Calculate(*program)) return true;
        // Said once for one input, as the shaft's and the beam's calculations say their refusals.
        const Common::CalculationInput input(InputState(*program));
        const std::string refusal = MultiMsg::GetProgramMessage(6);
        if (!InfoWnd::IsAssistantAvailable() && Common::FirstShowing(refusal)) Tools0::ShowMessage(refusal, 48, "txtValue");
        return false;
    };
    form.mnuHelpShowVelbrant.OnClick = [] { InfoWnd::ToggleAssistant(); };
    program->Main();
    if (!Common::GlobalQuiet) {
        modContextMenu::AttachContextMenu(form.txtValue, form.hWnd());
        modContextMenu::AttachContextMenu(form.Combo1, form.hWnd());
    }
    Common::RunMessageLoop();
}
