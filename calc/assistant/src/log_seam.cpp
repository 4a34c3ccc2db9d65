// LogSeam: the shell's messages and input checks handed to the message log.

#include "assistant/log_seam.h"

#include "assistant/info_wnd.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "shell/wizard.h"
#include "win/root.h"

namespace {

// Serves the shell's message and input-check calls with the message log. InitAssistant reloads the
// state before InUse reads it, so a log file is set only for an available assistant in mode 1 or
// 2. ReportInputCheck and KeepMessageHistory ask InUse too, whereas AddNewMessage, SetCalcProcess
// and SaveMessagesToProtocol go to the log without that test.
bool InUse() {
    const AssistantState& state = GetAssistantState();
    return state.available && (state.mode == 1 || state.mode == 2);
}

}  // namespace

void LogSeam::InitAssistant() {
    ReloadAssistantState();
    if (!InUse()) return;
    char temp[MAX_PATH] = {};
    DWORD n = GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small; in
    // both cases temp holds no usable path and no log file is set.
    if (n == 0 || n >= sizeof temp) return;
    GetInfoWnd().SetLogFile(std::string(temp, n) + Settings::GetProgramName() + ".log");
}

bool LogSeam::IsInfoWindowMode() { return GetAssistantState().available && GetAssistantState().mode == 2; }

void LogSeam::SetCalcProcess(bool inProcess) { GetInfoWnd().SetCalcProcess(inProcess); }

void LogSeam::AddNewMessage(const std::string& text, int32_t color, const std::string& helpTopic,
                            const std::string& relatedTopics, const std::string& controlId, bool newBlock) {
    GetInfoWnd().AddNewMessage(text, color, helpTopic, relatedTopics, controlId, newBlock);
}

int32_t LogSeam::CriticalMessageColor() { return GetAssistantState().options.criticalMessageColor; }

void LogSeam::ReportInputCheck(bool passed, int /*cause*/) {
    AssistantState& state = GetAssistantState();
    if (!InUse()) return;
    CInfoWnd& log = GetInfoWnd();
    // At wizard mode 0 no result is logged and lastCheckOK keeps its value, but the end of the
    // calculation is still reported below.
    if (Wizard::GetWizardMode() != 0) {
        state.lastCheckOK = passed;
        log.AddNewMessage(MultiMsg::GetCalcMessage(passed ? 109 : 108),
                          passed ? state.options.normalMessageColor : state.options.falseMessageColor, "", "",
                          "txtcheck", false);
    }
    log.SetOnEndCalculation();
}

bool LogSeam::KeepMessageHistory() { return InUse() && GetAssistantState().options.keepMessageHistory; }

void LogSeam::SaveMessagesToProtocol(const std::string& protocol) { GetInfoWnd().SaveMessagesToProtocol(protocol); }
