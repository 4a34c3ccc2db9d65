// The command text of a menu entry on its way to the command line: command expressions
// $(name,arguments) are evaluated (system variables, the picked object's property variables, a
// little arithmetic, comparison and string handling), "@" becomes the pick point, and the text
// is typed one character at a time (";" as Enter) followed by a space. A value read from the
// drawing (getvar, getenv) is data: its characters never act as syntax of the text.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What the expressions read from and do to the host.
class CTQCommandTextHost {
 public:
  virtual ~CTQCommandTextHost() = default;
  // The text of a system variable: a string as it is, a 16-bit integer "%d", a real "%f", a point
  // "%g,%g,%g"; the name itself when none of these reads it.
  virtual std::string sysVarText(const std::string& name) = 0;
  // The property variable of the picked object under an upper-case name ("TQCURPROP8"); empty
  // when there is none.
  virtual std::string propertyText(const std::string& name) = 0;
  // Clears the pick-first set and its grips.
  virtual void gripsOff() = 0;
  // A message on the command line.
  virtual void print(const std::string& text) = 0;
};

// In an evaluated text a character of a value read from the drawing that would otherwise act
// (the mark itself, "@", ";", ",", a double quote, a backslash) follows this mark.
constexpr char kTQDataMark = '\x01';

class CTQCommandExpression {
 public:
  // A text nests calls at most this deep and makes at most this many calls; beyond, the
  // evaluation fails and the text is sent as written, with a message.
  static constexpr int kMaxDepth = 32;
  static constexpr int kMaxCalls = 1000;
  static constexpr const char* kLimitMessage =
      "\nCommand expression nested deeper than 32 or more than 1000 calls: sent as written.";

  explicit CTQCommandExpression(CTQCommandTextHost& host) : m_host(host) {}

  // The evaluated text; false when a name is no function or a limit is passed (result undefined).
  bool evaluate(const std::string& text, std::string& result);
  // The evaluated text, or the text unchanged when the evaluation fails (a passed limit prints
  // kLimitMessage; an unknown function prints nothing).
  std::string evaluateOrKeep(const std::string& text);

  // The arguments of a call: n pieces, the last one taking the rest (commas included); a missing
  // comma leaves its piece empty and starts the search again from the front.
  static std::vector<std::string> splitArguments(const std::string& text, int count);

 private:
  bool evaluateAt(const std::string& text, std::string& result, int depth);
  bool apply(const std::string& name, const std::string& arguments, std::string& value);

  CTQCommandTextHost& m_host;
  int m_calls = 0;
  bool m_limitPassed = false;
};

// Typed reads of a system variable, each true only when the variable has that type (a 16-bit
// integer for `integer`), and the text of a point ("%g,%g,%g").
struct CTQVariableReader {
  std::function<bool(const std::string& name, std::string& value)> string;
  std::function<bool(const std::string& name, int& value)> integer;
  std::function<bool(const std::string& name, double& value)> real;
  std::function<bool(const std::string& name, double (&value)[3])> point;
  std::function<std::string(const double (&point)[3])> pointText;
};
// The text of a system variable: the first read that succeeds of string, integer ("%d"), real
// ("%f") and point; the name itself when none does.
std::string tqSysVarText(const CTQVariableReader& reader, const std::string& name);

// The command text of an entry as it is typed: the expressions evaluated (or the text kept),
// then every "@" that is not data replaced by the pick point text.
std::string tqExpandCommand(CTQCommandExpression& expression, const std::string& text, const std::string& pointText);
// The strings sent to the command line for an expanded text: one per character, ";" as "\n",
// then a closing " ". Data characters are sent as themselves; inside a double-quoted string of
// the text a data double quote or backslash is sent escaped with a backslash.
std::vector<std::string> tqCommandKeystrokes(const std::string& expanded);
