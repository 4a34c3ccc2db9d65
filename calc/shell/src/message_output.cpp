// Tools0.ShowMessage: the central message output of the calculation programs. In quiet mode
// nothing is shown; otherwise a beep and a modal message box with the program's title.

#include "app_info.h"
#include "shell/common.h"
#include "shell/tools0.h"

namespace Tools0 {

void ShowMessage(const std::string& text, int buttons, const std::string& /*controlId*/) {
    if (Common::GlobalQuiet) return;
    AppInfo::Beep();
    AppInfo::ProgramMsgBox(text, static_cast<unsigned>(buttons));
}

}  // namespace Tools0
