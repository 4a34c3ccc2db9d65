// Calculation messages to the shell's message output and log.

#include "shaft/shell_messages.h"

#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/refusal.h"
#include "shell/tools0.h"

namespace {

// Composes calculation messages from numbered program texts and delivers them, to the shell's
// message display or, in quiet mode, to the assistant's log. Warning and InputError both keep the
// first text they compose in first_, even when that text is not shown.
constexpr int kWarningStyle = 48;

void Show(const std::string& text, const std::string& control) {
    if (Common::GlobalQuiet) {
        AssistantSeam& log = Common::Assistant();
        log.AddNewMessage(text, log.CriticalMessageColor(), "", "", control, false);
        log.ReportInputCheck(false, 3);
        return;
    }
    Tools0::ShowMessage(text, kWarningStyle, control);
}

}  // namespace

std::string ShellCalcMessages::Text(int message, int then, const std::string& suffix) {
    std::string text = MultiMsg::GetProgramMessage(message);
    if (then) text += MultiMsg::GetProgramMessage(then);
    return text + suffix;
}

void ShellCalcMessages::Warning(int message, int then, const std::string& suffix) {
    std::string text = Text(message, then, suffix);
    if (first_.empty()) first_ = text;
    // FirstShowing stands first in the condition, so it is asked about the text even when always_
    // would show it anyway.
    if (Common::FirstShowing(text) || always_) Show(text, "");
}

void ShellCalcMessages::InputError(int first, int second, const std::string& control, const std::string& /*helpTopic*/) {
    std::string text = Text(first, second, "");
    if (first_.empty()) first_ = text;
    if (Common::FirstShowing(text) || always_) Show(text, control);
}
