// The command expression language of menu entries, every function with its edge cases in one
// table; the limits on nesting and calls; system variables through a stand-in reader; the pick
// point and the keystrokes sent.
#include "contextmenus/commandtext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Stands in for the CAD host: it answers with fixed values and records grips calls and prints, so
// a test can check what the evaluator asked of it.
class FakeHost : public CTQCommandTextHost {
 public:
  std::string sysVarText(const std::string& name) override {
    // An unknown variable comes back as its own name, which is what the row $(getvar,nosuchvar)
    // expects.
    return name == "clayer" || name == "CLAYER" ? "Contour" : name;
  }
  std::string propertyText(const std::string& name) override {
    // The lookup is exact and the keys are upper case, so $(getenv,TqCurProp62) finds "3" only if
    // the evaluator raises the name to upper case first.
    auto it = properties.find(name);
    return it == properties.end() ? "" : it->second;
  }
  void gripsOff() override { ++gripsOffCalls; }
  void print(const std::string& text) override { printed += text; }

  std::map<std::string, std::string> properties{{"TQCURPROP8", "CONTOUR"}, {"TQCURPROP62", "3"}};
  int gripsOffCalls = 0;
  std::string printed;
};

// One text and its result. A text with an unknown function is expected back whole: in "x
// $(upper,a) $(foo,1) y" the unknown foo also undoes the upper call before it. Arguments are split
// at the first commas only, so strcat joins "a" and "b,c" to "ab,c".
struct Row {
  const char* text;
  const char* expected;   // what evaluateOrKeep answers
};

// clang-format off
const Row kRows[] = {
    // 1-3 text around calls
    {"$(upper,abc)x",                "ABCx"},
    {"ab$(lower,CD)",                "abcd"},
    {"plain text (no call) $ , )",   "plain text (no call) $ , )"},
    // 4-9 arithmetic
    {"$(+,1,2)",                     "3.000000"},
    {"$(-,1,2.5)",                   "-1.500000"},
    {"$(*,2,x)",                     "0.000000"},
    {"$(/,1,4)",                     "0.250000"},
    {"$(/,1,0)",                     "Error: Divide by zero !"},
    {"$(/,1,abc)",                   "Error: Divide by zero !"},
    // 10-20 comparisons of texts without case
    {"$(<,10,9)",                    "1"},
    {"$(<,a,B)",                     "1"},
    {"$(<=,abc,ABC)",                "1"},
    {"$(>,b,A)",                     "1"},
    {"$(>,a,a)",                     "0"},
    {"$(>=,a,A)",                    "1"},
    {"$(eq,Line,LINE)",              "1"},
    {"$(=,a,b)",                     "0"},
    {"$(!=,a,A)",                    "0"},
    {"$(!=,a,b)",                    "1"},
    {"$(EQ,x,x)",                    "1"},
    // 21-28 logic
    {"$(if,1,yes,no)",               "yes"},
    {"$(if,0,yes,no)",               "no"},
    {"$(if,true,yes,no)",            "no"},
    {"$(if,1,a,b,c)",                "a"},
    {"$(and,1,1)",                   "1"},
    {"$(and,1,0)",                   "0"},
    {"$(or,0,1)",                    "1"},
    {"$(or,0,yes)",                  "0"},
    // 29-44 strings
    {"$(strcat,a,b,c)",              "ab,c"},
    {"$(left,abc)",                  ""},
    {"$(left,abcdef,2)",             "ab"},
    {"$(left,abc,9)",                "abc"},
    {"$(left,abc,-1)",               ""},
    {"$(right,abcdef,2)",            "ef"},
    {"$(right,abc,9)",               "abc"},
    {"$(substr,abcdef,2,3)",         "cde"},
    {"$(substr,abcdef,2,0)",         "cdef"},
    {"$(mid,abcdef,-3,2)",           "ab"},
    {"$(mid,abcdef,4,99)",           "ef"},
    {"$(mid,abcdef,6,1)",            ""},
    {"$(strlen,abcd)",               "4"},
    {"$(getlength,)",                "0"},
    {"$(strlen,a,b)",                "3"},
    {"$(upper,a b,c)",               "A B,C"},
    // 45-49 variables
    {"$(upper,$(getvar,clayer))",    "CONTOUR"},
    {"$(getvar,nosuchvar)",          "nosuchvar"},
    {"$(getenv,tqcurprop8)",         "CONTOUR"},
    {"$(getenv,TqCurProp62)",        "3"},
    {"$(getenv,tqcurprop1)",         ""},
    // 50-53 nesting: inner results take part in the split, commas included
    {"$(if,$(eq,$(getenv,tqcurprop8),CONTOUR),_ERASE,_MOVE)", "_ERASE"},
    {"$(strcat,$(upper,a,b),c)",     "AB,c"},
    {"$(left,$(strcat,abc,def),4)",  "abcd"},
    {"$(+,$(+,1,1),$(*,2,3))",       "8.000000"},
    // 54-61 failures and odd syntax
    {"$(foo,1)",                     "$(foo,1)"},
    {"x $(upper,a) $(foo,1) y",      "x $(upper,a) $(foo,1) y"},
    {"$(upper,$(foo,1))",            "$(upper,$(foo,1))"},
    {"$(gripsoff)",                  "$(gripsoff)"},
    {"$(gripsoff) $(upper,a)",       "$(gripsoff) $(upper,a)"},
    {"$( upper,a)",                  "$( upper,a)"},
    {"$(upper ,a)",                  "$(upper ,a)"},
    {"$(upper,abc",                  "ABC"},
    // 62-64 dollars and parentheses
    {"a$b$(upper,c)",                "a$bC"},
    {"$(upper,f(x)) rest",           "F(X) rest"},
    {"$(upper,a)$(lower,B)$(strlen,xyz)", "Ab3"},
};
// clang-format on

TEST(CommandExpression, EveryFunctionAndItsEdges) {
  FakeHost host;
  CTQCommandExpression expression(host);
  int row = 1;
  for (const Row& r : kRows) {
    // The counter matches the row numbers in the table's group comments, so a failing row can be
    // found there.
    SCOPED_TRACE("row " + std::to_string(row++) + ": " + r.text);
    EXPECT_EQ(expression.evaluateOrKeep(r.text), r.expected);
  }
  EXPECT_EQ(host.printed, "");   // unknown functions print nothing
  // The rows hold $(gripsoff) without a comma, which is not taken as a call, so the host must not
  // be asked.
  EXPECT_EQ(host.gripsOffCalls, 0);
}

TEST(CommandExpression, GripsoffRunsAndLeavesNothing) {
  FakeHost host;
  CTQCommandExpression expression(host);
  // The comma makes it a call. It reaches the host once each time, gives an empty text whatever
  // its argument, and leaves the text after it.
  EXPECT_EQ(expression.evaluateOrKeep("$(GripsOff,)_MOVE"), "_MOVE");
  EXPECT_EQ(expression.evaluateOrKeep("$(gripsoff,ignored text)"), "");
  EXPECT_EQ(host.gripsOffCalls, 2);
}

TEST(CommandExpression, SplitArguments) {
  // The last argument takes the rest with its commas. When commas are too few, the last slot gets
  // the whole text and the missing ones stay empty: "a,b" for three gives "a", "" and "a,b". This
  // is why $(left,abc) yields nothing: its text is empty and "abc" is the count. Blanks are kept.
  struct SplitRow { const char* text; int count; std::vector<std::string> args; } rows[] = {
      {"a,b,c", 2, {"a", "b,c"}},  {"abc", 2, {"", "abc"}},    {"a,b", 3, {"a", "", "a,b"}},
      {"", 1, {""}},                {" a , b ", 2, {" a ", " b "}}, {"a,,b", 3, {"a", "", "b"}},
  };
  for (const SplitRow& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(CTQCommandExpression::splitArguments(row.text, row.count), row.args);
  }
}

// nested(2) gives "$(upper,$(upper,x))"; each level is also one more call.
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "$(upper,";
  return text + "x" + std::string(static_cast<size_t>(depth), ')');
}

// Calls side by side add to the count but not to the depth; repeated(3) evaluates to "AAA".
std::string repeated(int calls) {
  std::string text;
  for (int i = 0; i < calls; ++i) text += "$(upper,a)";
  return text;
}

TEST(CommandExpression, NestingAndCallLimits) {
  FakeHost host;
  CTQCommandExpression expression(host);
  // Both limits are inclusive: 32 levels and 1000 calls still evaluate, without a message.
  EXPECT_EQ(expression.evaluateOrKeep(nested(32)), "X");
  EXPECT_EQ(expression.evaluateOrKeep(repeated(1000)), std::string(1000, 'A'));
  EXPECT_EQ(host.printed, "");
  // Each row passes a limit, the first three by exactly one; in the third, the strcat around 1000
  // upper calls is the one too many.
  struct LimitRow { const char* what; std::string text; } rows[] = {
      {"33 nested calls", nested(33)},
      {"1001 calls", repeated(1001)},
      {"1001 calls in nested arguments", "$(strcat," + repeated(1000) + ",)"},
      {"a deep text far beyond", nested(100000)},
  };
  for (const LimitRow& row : rows) {
    SCOPED_TRACE(row.what);
    // The fake host appends, so without this the second row would see two messages. The check
    // below thus also shows that a refused text is reported exactly once.
    host.printed.clear();
    EXPECT_EQ(expression.evaluateOrKeep(row.text), row.text);
    EXPECT_EQ(host.printed, CTQCommandExpression::kLimitMessage);
  }
  // The count starts again for every text.
  EXPECT_EQ(expression.evaluateOrKeep(repeated(1000)), std::string(1000, 'A'));
}

// A stand-in reader: the host has no 32-bit variable of its own, so one is made up here.
TEST(CommandExpression, SystemVariablesInTheirTypeOrder) {
  // Each reader knows a single name, so the text of a row shows which of the four answered. The
  // comma expressions set the value and then give true.
  CTQVariableReader reader;
  reader.string = [](const std::string& n, std::string& v) { return n == "CLAYER" ? (v = "Contour", true) : false; };
  reader.integer = [](const std::string& n, int& v) { return n == "PICKBOX" ? (v = 3, true) : false; };
  reader.real = [](const std::string& n, double& v) { return n == "VIEWSIZE" ? (v = 12.5, true) : false; };
  reader.point = [](const std::string& n, double (&v)[3]) {
    if (n != "LASTPOINT") return false;
    v[0] = 1.5, v[1] = 2, v[2] = 0;
    return true;
  };
  // Point texts come from this formatter, hence 1.5,2,0 without padding, while a real is written
  // by tqSysVarText() itself with six decimals.
  reader.pointText = [](const double (&p)[3]) {
    char text[100];
    std::snprintf(text, sizeof text, "%g,%g,%g", p[0], p[1], p[2]);
    return std::string(text);
  };
  // A 32-bit integer variable (as MAXSORT would be) is read by none of the four.
  struct VarRow { const char* name; const char* text; } rows[] = {
      {"CLAYER", "Contour"}, {"PICKBOX", "3"}, {"VIEWSIZE", "12.500000"}, {"LASTPOINT", "1.5,2,0"},
      {"USERL1", "USERL1"},  {"", ""},
  };
  for (const VarRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(tqSysVarText(reader, row.name), row.text);
  }
}

TEST(CommandText, PickPointAndKeystrokes) {
  FakeHost host;
  CTQCommandExpression expression(host);
  // Only the pick point goes in here; each ";" stays until tqCommandKeystrokes() turns it into
  // Enter.
  EXPECT_EQ(tqExpandCommand(expression, "LINE;@;;", "1.5,2,0"), "LINE;1.5,2,0;;");
  // "@" in an expression's result is replaced as well; an unexpanded text keeps its calls.
  EXPECT_EQ(tqExpandCommand(expression, "$(strcat,@,x)", "1,2,3"), "1,2,3x");
  EXPECT_EQ(tqExpandCommand(expression, "$(foo,@)", "1,2,3"), "$(foo,1,2,3)");
  // One string for each character, ";" as a line feed, and a closing blank after the last key,
  // even for an empty text or one that already ends in blanks.
  EXPECT_EQ(tqCommandKeystrokes("LINE;1,2,0;;"),
            (std::vector<std::string>{"L", "I", "N", "E", "\n", "1", ",", "2", ",", "0", "\n", "\n", " "}));
  EXPECT_EQ(tqCommandKeystrokes("_ERASE"), (std::vector<std::string>{"_", "E", "R", "A", "S", "E", " "}));
  EXPECT_EQ(tqCommandKeystrokes(""), (std::vector<std::string>{" "}));
  EXPECT_EQ(tqCommandKeystrokes("_LINE  "), (std::vector<std::string>{"_", "L", "I", "N", "E", " ", " ", " "}));
}

// A value read from the drawing is data: its "@" stays, its ";" is no Enter, its commas do not
// split arguments, and inside a double-quoted string its quotes and backslashes are escaped.
TEST(CommandText, ValuesFromTheDrawingAreData) {
  FakeHost host;
  CTQCommandExpression expression(host);
  // Joins the keystrokes into one text, so the expected values end in the added blank and show
  // Enter as a line feed. The pick point is fixed at 20,0,0.
  auto typed = [&](const std::string& text) {
    std::string out;
    for (const std::string& key : tqCommandKeystrokes(tqExpandCommand(expression, text, "20,0,0"))) out += key;
    return out;
  };
  // The layer is the value that getenv returns for TQCURPROP8. With the layer a,b the value stays
  // one argument and equals the "a,b" at the end of eq, while the "@" written in the menu text
  // itself still becomes the pick point. The last row's layer must come through with both its
  // control character and its "@".
  struct DataRow {
    const char* layer;
    const char* text;
    const char* expected;
  };
  const DataRow rows[] = {
      {"PART@1_X", "(setvar \"CLAYER\" \"$(getenv,tqcurprop8)\")", "(setvar \"CLAYER\" \"PART@1_X\") "},
      {"A;B\"C\\D", "(setvar \"CLAYER\" \"$(getenv,tqcurprop8)\")", "(setvar \"CLAYER\" \"A;B\\\"C\\\\D\") "},
      {"PART@1_X", "_LAYER;S;$(getenv,tqcurprop8);;", "_LAYER\nS\nPART@1_X\n\n "},
      {"a,b,c", "$(left,$(getenv,tqcurprop8),3)|$(strlen,$(getenv,tqcurprop8))", "a,b|5 "},
      {"a,b", "$(if,$(eq,$(getenv,tqcurprop8),a,b),same,other)@", "same20,0,0 "},
      {"\x01@", "\"$(getenv,tqcurprop8)\"", "\"\x01@\" "},
  };
  for (const DataRow& row : rows) {
    SCOPED_TRACE(row.text);
    host.properties["TQCURPROP8"] = row.layer;
    EXPECT_EQ(typed(row.text), row.expected);
  }
}

}  // namespace
