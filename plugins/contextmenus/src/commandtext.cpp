// The command expression language of menu entries and the typing of the expanded text.
#include "contextmenus/commandtext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "text.h"
#include "win/paths.h"

namespace {

// The largest double takes 317 characters under "%f" (sign, 309 digits, point, 6 decimals), so the
// buffer holds each value whole. Results carry six decimals: 3 becomes "3.000000".
std::string formatReal(double value) {
  char text[512];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::string truth(bool value) { return value ? "1" : "0"; }

// These characters mean something to a later step: the comma parts arguments, '@' becomes the
// picked point, ';' becomes a newline, the quote and backslash steer string tracking. The mark
// itself is included so that a value holding it reads back unchanged.
bool needsMark(char c) { return c == kTQDataMark || c == '@' || c == ';' || c == ',' || c == '"' || c == '\\'; }

// A value read from the drawing, its acting characters marked as data.
std::string markData(const std::string& value) {
  std::string text;
  for (char c : value) {
    if (needsMark(c)) text += kTQDataMark;
    text += c;
  }
  return text;
}

// A text as characters, each with whether it is data.
struct Piece {
  char c;
  bool data;
};
// A mark is taken together with the character behind it as one data piece. A mark at the very end
// has nothing to protect and stays an ordinary character.
std::vector<Piece> pieces(const std::string& text) {
  std::vector<Piece> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kTQDataMark && i + 1 < text.size()) out.push_back({text[++i], true});
    else out.push_back({text[i], false});
  }
  return out;
}
// Inverse of pieces() for a range: marks are put back only where needsMark asks for them, so
// cutting a text never parts a mark from its character. A count past the end stops at the end.
std::string joined(const std::vector<Piece>& from, size_t pos, size_t count) {
  std::string text;
  for (size_t i = pos; i < from.size() && i - pos < count; ++i) {
    if (from[i].data && needsMark(from[i].c)) text += kTQDataMark;
    text += from[i].c;
  }
  return text;
}
// The characters without their marks.
std::string plain(const std::string& text) {
  std::string out;
  for (const Piece& p : pieces(text)) out += p.c;
  return out;
}

// A count or position read with atoi; negative counts as 0.
size_t nonNegative(const std::string& text) {
  int value = std::atoi(text.c_str());
  return value < 0 ? 0 : static_cast<size_t>(value);
}

}  // namespace

// The last argument takes the rest of the text, further commas included: "a,b,c" for two gives "a"
// and "b,c".
std::vector<std::string> CTQCommandExpression::splitArguments(const std::string& text, int count) {
  std::vector<std::string> args(static_cast<size_t>(std::max(count, 1)));
  size_t pos = 0;
  // A comma of a value read from the drawing (marked as data) parts nothing.
  auto findComma = [&text](size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
      if (text[i] == kTQDataMark) ++i;
      else if (text[i] == ',') return i;
    }
    return std::string::npos;
  };
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    size_t comma = findComma(pos);
    if (comma == std::string::npos) {
      // Without a further comma this argument stays empty and reading starts again at the front,
      // so a lone "x" split for two gives "" and "x".
      pos = 0;
      continue;
    }
    args[i] = text.substr(pos, comma - pos);
    pos = comma + 1;
  }
  args.back() = text.substr(pos);
  return args;
}

// Both members cover one whole evaluation, nested calls included, so they are reset here and not
// in evaluateAt, which calls itself.
bool CTQCommandExpression::evaluate(const std::string& text, std::string& result) {
  m_calls = 0;
  m_limitPassed = false;
  return evaluateAt(text, result, 1);
}

// All or nothing: one unknown function or a passed limit returns the text as written, not half
// evaluated. Only the limit prints a message. A gripsoff already carried out is not undone.
std::string CTQCommandExpression::evaluateOrKeep(const std::string& text) {
  std::string result;
  if (evaluate(text, result)) return result;
  if (m_limitPassed) m_host.print(kLimitMessage);
  return text;
}

// The calls of a text one after the other; each call's arguments one level deeper.
bool CTQCommandExpression::evaluateAt(const std::string& text, std::string& result, int depth) {
  result.clear();
  size_t from = 0;
  for (;;) {
    size_t open = text.find("$(", from);
    // A call needs a comma even when it has no arguments, as in "$(gripsoff,)". With no comma
    // behind "$(" the remaining text is copied literally.
    size_t comma = open == std::string::npos ? std::string::npos : text.find(',', open + 2);
    if (comma == std::string::npos) {
      result += text.substr(from);
      return true;
    }
    // Depth bounds the recursion, while m_calls counts calls over the whole text, side by side or
    // nested.
    if (depth > kMaxDepth || ++m_calls > kMaxCalls) {
      m_limitPassed = true;
      return false;
    }
    result += text.substr(from, open - from);
    const std::string name = text.substr(open + 2, comma - open - 2);
    size_t close = comma + 1;
    // Counts parentheses from the one opened by "$(". In "a$(+,1,2)b" the comma is at 4 and close
    // stops at 8, giving "a3.000000b". An unclosed call runs to the end of the text.
    for (int level = 1; close < text.size(); ++close) {
      if (text[close] == '(') ++level;
      else if (text[close] == ')' && --level == 0) break;
    }
    std::string arguments, value;
    // Arguments are evaluated before the function is chosen, so both branches of an "if" run,
    // including a gripsoff in the branch not taken. Values are appended to the result and not
    // scanned again, so a "$(" inside a drawing value stays text.
    if (!evaluateAt(text.substr(comma + 1, close - comma - 1), arguments, depth + 1)) return false;
    if (!apply(name, arguments, value)) return false;
    result += value;
    if (close >= text.size()) return true;
    from = close + 1;
  }
}

bool CTQCommandExpression::apply(const std::string& rawName, const std::string& text, std::string& value) {
  const std::string name = popsel::lower(rawName);
  auto args = [&](int n) { return splitArguments(text, n); };
  // Compares as text with the marks removed, never as numbers: "10" comes before "9".
  auto compare = [&]() {
    auto a = args(2);
    return win::compareNoCase(plain(a[0]), plain(a[1]));
  };
  // atof reads the leading number and gives 0 for text without one.
  auto number = [](const std::string& t) { return std::atof(t.c_str()); };
  if (name == "getvar") {
    value = markData(m_host.sysVarText(plain(text)));
  } else if (name == "getenv") {
    value = markData(m_host.propertyText(popsel::upper(plain(text))));
  } else if (name == "eq" || name == "=") {
    value = truth(compare() == 0);
  } else if (name == "!=") {
    value = truth(compare() != 0);
  } else if (name == "<") {
    value = truth(compare() < 0);
  } else if (name == "<=") {
    value = truth(compare() <= 0);
  } else if (name == ">") {
    value = truth(compare() > 0);
  } else if (name == ">=") {
    value = truth(compare() >= 0);
  } else if (name == "+" || name == "-" || name == "*" || name == "/") {
    auto a = args(2);
    double x = number(a[0]), y = number(a[1]);
    if (name == "/" && y == 0.0) value = "Error: Divide by zero !";
    else value = formatReal(name == "+" ? x + y : name == "-" ? x - y : name == "*" ? x * y : x / y);
  } else if (name == "if") {
    auto a = args(3);
    // Only the exact text "1" is true. Arithmetic yields "1.000000", which selects the last
    // argument.
    value = a[0] == "1" ? a[1] : a[2];
  } else if (name == "and" || name == "or") {
    auto a = args(2);
    value = truth(name == "and" ? a[0] == "1" && a[1] == "1" : a[0] == "1" || a[1] == "1");
  } else if (name == "lower") {
    value = popsel::lower(text);
  } else if (name == "upper") {
    value = popsel::upper(text);
  } else if (name == "left" || name == "right") {
    auto a = args(2);
    const std::vector<Piece> s = pieces(a[0]);
    // Counted in pieces, so a marked character counts as one; a count beyond the length takes the
    // whole text.
    size_t n = std::min(nonNegative(plain(a[1])), s.size());
    value = name == "left" ? joined(s, 0, n) : joined(s, s.size() - n, n);
  } else if (name == "mid" || name == "substr") {
    auto a = args(3);
    const std::vector<Piece> s = pieces(a[0]);
    // The position starts at 0 and a count of 0 means up to the end: "abcdef" with 2 and 3 gives
    // "cde", with 2 and 0 "cdef".
    size_t pos = nonNegative(plain(a[1])), count = nonNegative(plain(a[2]));
    if (pos >= s.size()) value.clear();
    else value = joined(s, pos, count == 0 ? s.size() : count);
  } else if (name == "strlen" || name == "getlength") {
    value = std::to_string(pieces(text).size());
  } else if (name == "strcat") {
    auto a = args(2);
    value = a[0] + a[1];
  } else if (name == "gripsoff") {
    m_host.gripsOff();
    value.clear();
  } else {
    return false;
  }
  return true;
}

// The point goes in after evaluation, so its commas cannot part arguments. Marked pairs are copied
// with their mark, which keeps a data '@' from becoming the point and lets tqCommandKeystrokes
// still tell data from menu text.
std::string tqExpandCommand(CTQCommandExpression& expression, const std::string& text, const std::string& pointText) {
  const std::string evaluated = expression.evaluateOrKeep(text);
  std::string result;
  for (size_t i = 0; i < evaluated.size(); ++i) {
    if (evaluated[i] == kTQDataMark && i + 1 < evaluated.size()) result += evaluated.substr(i++, 2);
    else if (evaluated[i] == '@') result += pointText;
    else result += evaluated[i];
  }
  return result;
}

std::vector<std::string> tqCommandKeystrokes(const std::string& expanded) {
  std::vector<std::string> keys;
  bool quoted = false, escaped = false;
  for (const Piece& p : pieces(expanded)) {
    if (p.data) {
      // Inside a string opened by the menu text, a data quote or backslash gets a backslash in
      // front, so the value cannot end the string early. A data quote also leaves the quoted state
      // as it is.
      if (quoted && (p.c == '"' || p.c == '\\')) keys.push_back("\\");
      keys.push_back(std::string(1, p.c));
      continue;
    }
    // Only a ';' of the menu text becomes a newline: "5;x" gives "5", newline, "x" and the closing
    // blank.
    keys.push_back(p.c == ';' ? std::string("\n") : std::string(1, p.c));
    if (escaped) escaped = false;
    else if (quoted && p.c == '\\') escaped = true;
    else if (p.c == '"') quoted = !quoted;
  }
  keys.push_back(" ");
  return keys;
}

// The kinds are tried in turn and the first reader that knows the name wins; unset readers are
// passed over. A name no reader knows comes back as its own text.
std::string tqSysVarText(const CTQVariableReader& reader, const std::string& name) {
  std::string text;
  int integer = 0;
  double real = 0, point[3] = {0, 0, 0};
  if (reader.string && reader.string(name, text)) return text;
  if (reader.integer && reader.integer(name, integer)) return std::to_string(integer);
  if (reader.real && reader.real(name, real)) return formatReal(real);
  if (reader.point && reader.pointText && reader.point(name, point)) return reader.pointText(point);
  return name;
}
