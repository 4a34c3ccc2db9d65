// What the shell needs to know of the running program: its file name without extension and
// its title (for message boxes), and the message box with that title.
#pragma once

#include <string>

namespace AppInfo {

std::string ExeName();
std::string Title();
// A modal message box with the program's title (style: buttons and icon); nothing in quiet
// mode, where no box may wait for an answer. Answers the button id (0 when not shown).
int ProgramMsgBox(const std::string& text, unsigned style);

}  // namespace AppInfo
