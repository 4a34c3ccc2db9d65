// Questions whose Yes changes stored data: taking another program's calculation, keeping the
// program's units for a protocol of the other unit system, converting an undercut of another
// standard, a level change of a linked calculation, a shared part, a length added to a thread.
// Only a person's answer (the UI script's, the terminal's) counts: the question's No or Cancel
// is its default button and also answers a question nobody answers, and the caller learns that
// nobody did, so that it goes on as a quiet run does, which asks nothing.
#pragma once

#include <string>

namespace Consent {

enum class Answer { Yes, No, Unanswered };

// Asks `text` in a message box of `buttons` (a message-box style: Yes and No or OK and Cancel,
// with an icon) titled `title` (the program's title when empty). Yes for Yes or OK, No for No or
// Cancel, Unanswered when nobody answered, and in quiet mode, where no box is shown.
Answer Ask(const std::string& text, int buttons, const std::string& title = "");
// Whether a person said Yes (or OK).
bool Agreed(const std::string& text, int buttons, const std::string& title = "");

}  // namespace Consent
