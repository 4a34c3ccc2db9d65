// The command expression language of menu entries and the typing of the expanded text.
#include "contextmenus/commandtext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "text.h"
#include "win/paths.h"

namespace {

std::string formatReal(double value) {
  char text[512];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::string truth(bool value) { return value ? "1" : "0"; }

// A count or position read with atoi; negative counts as 0.
size_t nonNegative(const std::string& text) {
  int value = std::atoi(text.c_str());
  return value < 0 ? 0 : static_cast<size_t>(value);
}

}  // namespace

std::vector<std::string> CTQCommandExpression::splitArguments(const std::string& text, int count) {
  std::vector<std::string> args(static_cast<size_t>(std::max(count, 1)));
  size_t pos = 0;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    size_t comma = text.find(',', pos);
    if (comma == std::string::npos) {
      pos = 0;
      continue;
    }
    args[i] = text.substr(pos, comma - pos);
    pos = comma + 1;
  }
  args.back() = text.substr(pos);
  return args;
}

bool CTQCommandExpression::evaluate(const std::string& text, std::string& result) {
  m_calls = 0;
  m_limitPassed = false;
  return evaluateAt(text, result, 1);
}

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
    size_t comma = open == std::string::npos ? std::string::npos : text.find(',', open + 2);
    if (comma == std::string::npos) {
      result += text.substr(from);
      return true;
    }
    if (depth > kMaxDepth || ++m_calls > kMaxCalls) {
      m_limitPassed = true;
      return false;
    }
    result += text.substr(from, open - from);
    const std::string name = text.substr(open + 2, comma - open - 2);
    size_t close = comma + 1;
    for (int level = 1; close < text.size(); ++close) {
      if (text[close] == '(') ++level;
      else if (text[close] == ')' && --level == 0) break;
    }
    std::string arguments, value;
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
  auto compare = [&]() {
    auto a = args(2);
    return win::compareNoCase(a[0], a[1]);
  };
  auto number = [](const std::string& t) { return std::atof(t.c_str()); };
  if (name == "getvar") {
    value = m_host.sysVarText(text);
  } else if (name == "getenv") {
    value = m_host.propertyText(popsel::upper(text));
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
    size_t n = std::min(nonNegative(a[1]), a[0].size());
    value = name == "left" ? a[0].substr(0, n) : a[0].substr(a[0].size() - n);
  } else if (name == "mid" || name == "substr") {
    auto a = args(3);
    size_t pos = nonNegative(a[1]), count = nonNegative(a[2]);
    if (pos >= a[0].size()) value.clear();
    else value = count == 0 ? a[0].substr(pos) : a[0].substr(pos, count);
  } else if (name == "strlen" || name == "getlength") {
    value = std::to_string(text.size());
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

std::string tqExpandCommand(CTQCommandExpression& expression, const std::string& text, const std::string& pointText) {
  std::string evaluated = expression.evaluateOrKeep(text), result;
  for (char c : evaluated) {
    if (c == '@') result += pointText;
    else result += c;
  }
  return result;
}

std::vector<std::string> tqCommandKeystrokes(const std::string& expanded) {
  std::vector<std::string> keys;
  for (char c : expanded) keys.push_back(c == ';' ? std::string("\n") : std::string(1, c));
  keys.push_back(" ");
  return keys;
}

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
