// What the shell needs of the running program: its file name without extension and its title
// (App.EXEName and App.Title of the forms runtime; the program file's name when no runtime is
// current), the message box with that title and the beep.
#pragma once

#include <string>

namespace AppInfo {

std::string ExeName();
std::string Title();
// A modal message box titled `title`, the program's title when empty (style: buttons and icon);
// nothing in quiet mode, where no box may wait for an answer. Answers the button id (0 when not
// shown).
int ProgramMsgBox(const std::string& text, unsigned style, const std::string& title = "");
void Beep();

}  // namespace AppInfo
