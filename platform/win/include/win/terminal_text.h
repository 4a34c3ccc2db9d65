// Texts from outside a program (a protocol's values, a file's lines, a table's cells, a message's
// fields) as a terminal shows them: no control character reaches it raw, so none moves the
// cursor, clears the screen, rings or rewrites a line.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

// The text with its control characters (C0, DEL, and the C1 controls as UTF-8 encodes them) as
// \xHH, the C1 ones by their code (\x9B); with `lineEnds`, a line end (LF) stays one, for a text
// of several lines (a message box's).
TQWIN std::string shownText(std::string_view text, bool lineEnds = false);
// As shownText, and a backslash as \\ and a C1 control by both its bytes (\xC2\x9B), so that the
// text reads back byte for byte (printf '%b' reads it so): a stored "\x1B" never reads as an ESC.
TQWIN std::string wholeText(std::string_view text);

}  // namespace win
