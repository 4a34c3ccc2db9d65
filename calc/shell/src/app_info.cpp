// The running program's name and title, its message box and beep: through the forms runtime's
// App object when a runtime is current, else through the Windows stand-in.

#include "app_info.h"

#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "shell/common.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/shell.h"

namespace AppInfo {

namespace {

std::string ProgramFileName() {
    std::string name = win::fileNameOf(win::programPath());
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string ExeName() { return forms::Runtime::HasCurrent() ? forms::App().EXEName() : ProgramFileName(); }

std::string Title() { return forms::Runtime::HasCurrent() ? forms::App().Title() : ProgramFileName(); }

int ProgramMsgBox(const std::string& text, unsigned style, const std::string& title) {
    if (Common::GlobalQuiet) return 0;
    if (forms::Runtime::HasCurrent()) return forms::MsgBox(text, static_cast<int>(style), title);
    return win::messageBox(text, title.empty() ? Title() : title, style);
}

void Beep() {
    if (forms::Runtime::HasCurrent())
        forms::Beep();
    else
        MessageBeep(0);
}

}  // namespace AppInfo
