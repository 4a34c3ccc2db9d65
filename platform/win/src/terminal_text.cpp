// Control characters of a text shown as \xHH for a terminal.

#include "win/terminal_text.h"

#include <cstdio>

namespace win {

namespace {

void appendHex(std::string& out, unsigned char c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  out += hex;
}

// `whole`: a backslash escaped and a C1 control by both its bytes.
std::string escaped(std::string_view text, bool lineEnds, bool whole) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1) {
      if (whole) appendHex(out, c);
      appendHex(out, static_cast<unsigned char>(text[++i]));
    } else if (c < 0x20 || c == 0x7F) {
      if (c == '\n' && lineEnds) out += '\n';
      else appendHex(out, c);
    } else if (c == '\\' && whole) {
      out += "\\\\";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string shownText(std::string_view text, bool lineEnds) { return escaped(text, lineEnds, false); }

std::string wholeText(std::string_view text) { return escaped(text, false, true); }

}  // namespace win
