// Tools0: the central message output of the calculation programs and the inch-fraction reader.
#pragma once

#include <string>

namespace Tools0 {

// Shows one message to the user: nothing in quiet mode; otherwise a beep and a modal message
// box with the text, buttons (a message-box style value, 48 for a warning) and the program's
// title. controlId names the input control the message belongs to.
void ShowMessage(const std::string& text, int buttons, const std::string& controlId);

// "1 1/2" -> "1.5", "3/4" -> "0.75"; a text without "/" comes back unchanged; a zero
// denominator gives the whole part.
std::string ParseFraction(const std::string& text);

}  // namespace Tools0
