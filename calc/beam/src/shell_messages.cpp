// Calculation messages to the shell's message output and log.

#include "beam/shell_messages.h"

#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/refusal.h"
#include "shell/tools0.h"

namespace {

constexpr int kWarningStyle = 48;

void Show(const std::string& text) {
    if (Common::GlobalQuiet) {
        AssistantSeam& log = Common::Assistant();
        log.AddNewMessage(text, log.CriticalMessageColor(), "", "", "", false);
        log.ReportInputCheck(false, 3);
        return;
    }
    Tools0::ShowMessage(text, kWarningStyle, "");
}

}  // namespace

std::string BeamShellMessages::Text(int n) { return MultiMsg::GetProgramMessage(n); }

void BeamShellMessages::Note(const std::string& text) {
    if (first_.empty()) first_ = text;
    if (Common::FirstShowing(text)) Show(text);  // a host's reload does not repeat a message
}

void BeamShellMessages::Warning(int message, const std::string& suffix) { Note(Text(message) + suffix); }

void BeamShellMessages::Passed() { Common::Assistant().ReportInputCheck(true, 3); }

void BeamShellMessages::InputError(int first, int second, const std::string& /*helpTopic*/) {
    Note(Text(first) + " " + Text(second));
}
