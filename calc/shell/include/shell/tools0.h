// Tools0: the central message output of the calculation programs (spoken by the assistant's
// character when it is on screen, otherwise a beep and a message box; then handed to the message
// log), the help entry points, the running-instance mark of window captions, small conveniences
// for controls, and the inch-fraction reader.
#pragma once

#include <string>

namespace forms {
class Control;
}

namespace Tools0 {

// Shows one message to the user and hands it to the message log: nothing at all in quiet mode.
// buttons is a message-box style value (48, a warning); controlId names the input control the
// message belongs to. True when a message box showed it (not quiet, not spoken by the
// assistant's character).
bool ShowMessage(const std::string& text, int buttons, const std::string& controlId);
// Says `text` on standard error as "PROGRAM: text", its control characters shown as \xHH: a
// protocol's or a file's text in it (a name, a path) never reaches the terminal raw.
void SayOnStandardError(const std::string& text);

// The program's help file (<application folder><program>.chm) at its contents or a topic
// ("page.htm#anchor"); a named help file of the application folder at a topic; the search page
// and the index of a named help file (the program's when the name is empty).
void ShowHelpContents();
void ShowHelpTopic(const std::string& topic);
void ShowHelpFileTopic(const std::string& file, const std::string& topic);
void ShowHelpSearch(const std::string& file);
void ShowHelpIndex(const std::string& file);

// " : n": 1 for the first running instance, the stored Task + 1 while another runs.
std::string GetInstanceCaptionSuffix(const std::string& programKey);
// Selects the whole text of a text or combo box that is not locked.
void SelectAllText(forms::Control& control);
// Toggles the flat style of a toolbar (called once on a standard one, it becomes flat).
void SetToolbarFlat(forms::Control& toolbar);
inline bool IsCompiled() { return true; }

// "1 1/2" -> "1.5", "3/4" -> "0.75"; a text without "/" comes back unchanged; a zero
// denominator gives the whole part.
std::string ParseFraction(const std::string& text);

}  // namespace Tools0
