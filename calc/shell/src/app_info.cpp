// The running program's name and title, and the message box with that title.

#include "app_info.h"

#include "shell/common.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/shell.h"

namespace AppInfo {

std::string ExeName() {
    std::string name = win::fileNameOf(win::programPath());
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Title() { return ExeName(); }

int ProgramMsgBox(const std::string& text, unsigned style) {
    if (Common::GlobalQuiet) return 0;
    return win::messageBox(text, Title(), style);
}

}  // namespace AppInfo
