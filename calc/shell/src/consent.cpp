// Questions whose Yes changes stored data, answered only by a person.

#include "shell/consent.h"

#include <vector>

#include "app_info.h"
#include "forms/dialogs.h"
#include "shell/common.h"
#include "win/recorder.h"

namespace Consent {

namespace {

constexpr int kDefaultButtonMask = 0xF00;

// Whether the message box shown last took an answer given for it, not its default button.
bool AnsweredByAPerson() {
    const std::vector<win::Event> boxes = win::recorder().events("messagebox");
    return !boxes.empty() && boxes.back().field("from") == "answer";
}

}  // namespace

Answer Ask(const std::string& text, int buttons, const std::string& title) {
    if (Common::GlobalQuiet) return Answer::Unanswered;
    const int style = (buttons & ~kDefaultButtonMask) | forms::vbDefaultButton2;
    const int answer = AppInfo::ProgramMsgBox(text, static_cast<unsigned>(style), title);
    if (!AnsweredByAPerson()) return Answer::Unanswered;
    return answer == forms::vbYes || answer == forms::vbOK ? Answer::Yes : Answer::No;
}

bool Agreed(const std::string& text, int buttons, const std::string& title) {
    return Ask(text, buttons, title) == Answer::Yes;
}

}  // namespace Consent
