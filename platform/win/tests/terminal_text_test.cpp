// Texts shown on a terminal: control characters escaped, and the whole form that reads back.

#include <gtest/gtest.h>

#include <string>

#include "win/terminal_text.h"

namespace {

// printf '%b' of a text: \\ and \xHH read back, as a script reads a value back.
std::string ReadBack(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST(TerminalText, ControlCharactersAreShownEscapedAndTheWholeFormReadsBack) {
  const struct {
    const char* text;
    const char* shown;   // shownText
    const char* lines;   // shownText keeping line ends
    const char* whole;   // wholeText
  } rows[] = {
      /* 1 */ {"P.EXE", "P.EXE", "P.EXE", "P.EXE"},
      /* 2 */ {"\x1b[2J\x1b]0;t\x07", "\\x1B[2J\\x1B]0;t\\x07", "\\x1B[2J\\x1B]0;t\\x07", "\\x1B[2J\\x1B]0;t\\x07"},
      /* 3 */ {"a\tb\rc\x7f", "a\\x09b\\x0Dc\\x7F", "a\\x09b\\x0Dc\\x7F", "a\\x09b\\x0Dc\\x7F"},
      /* 4 */ {"\xC2\x9B" "31m \xC3\xA9", "\\x9B" "31m \xC3\xA9", "\\x9B" "31m \xC3\xA9", "\\xC2\\x9B" "31m \xC3\xA9"},
      /* 5 */ {"one\ntwo\r\n", "one\\x0Atwo\\x0D\\x0A", "one\ntwo\\x0D\n", "one\\x0Atwo\\x0D\\x0A"},
      /* 6 */ {"C:\\x1B\\Db", "C:\\x1B\\Db", "C:\\x1B\\Db", "C:\\\\x1B\\\\Db"},
      /* 7 */ {"", "", "", ""},
  };
  int row = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE("row " + std::to_string(++row));
    EXPECT_EQ(win::shownText(r.text), r.shown);
    EXPECT_EQ(win::shownText(r.text, true), r.lines);
    EXPECT_EQ(win::wholeText(r.text), r.whole);
    EXPECT_EQ(ReadBack(win::wholeText(r.text)), r.text);
  }
  // A stored "\x1B" and an ESC read alike when shown, never in the whole form.
  EXPECT_EQ(win::shownText("\\x1B"), win::shownText("\x1B"));
  EXPECT_NE(win::wholeText("\\x1B"), win::wholeText("\x1B"));
}

}  // namespace
