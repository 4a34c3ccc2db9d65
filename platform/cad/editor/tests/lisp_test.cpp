// AutoLISP: the evaluator's forms, external functions with their arguments and results,
// acedInvoke, symbols per drawing, loading files, errors and the command function.
#include <chrono>

#include "cad/budgets.h"
#include "cad/commandline.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/sysvars.h"
#include "editor_fixture.h"
#include "testsupport/sanitizer.h"

namespace {

using editortest::EditorTest;

std::string eval(const std::string& text) {
  std::string printed;
  if (!cad::evalLisp(text, &printed)) return "<error>";
  return printed;
}

// (testsum a b ...): the sum of numbers; anything else is an error.
int testSum() {
  resbuf* args = acedGetArgs();
  double sum = 0;
  for (resbuf* rb = args; rb; rb = rb->rbnext) {
    if (rb->restype == RTSHORT) sum += rb->resval.rint;
    else if (rb->restype == RTREAL) sum += rb->resval.rreal;
    else {
      acutRelRb(args);
      return RSERR;
    }
  }
  acutRelRb(args);
  acedRetReal(sum);
  return RSRSLT;
}

// (testecho ...): its arguments back as a list.
int testEcho() {
  resbuf* args = acedGetArgs();  // kept: the host never frees what it handed out
  acedRetList(args);
  acutRelRb(args);
  return RSRSLT;
}

int testLocate() {
  ads_point p = {1, 2, 3};
  acedRetPoint(p);
  return RSRSLT;
}

// (testdeep n): a list nested n deep, as a module may hand one back.
int testDeep() {
  resbuf* args = acedGetArgs();
  int n = args && args->restype == RTSHORT ? args->resval.rint : 0;
  acutRelRb(args);
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (int k = 0; k < 2 * n; ++k) {
    *tail = acutNewRb(k < n ? RTLB : RTLE);
    tail = &(*tail)->rbnext;
  }
  acedRetList(head);
  acutRelRb(head);
  return RSRSLT;
}

int testQuiet() {
  acutPrintf("\nquiet");
  acedRetVoid();
  return RSRSLT;
}

class LispTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    define();
  }
  void define() {
    acedDefun("testsum", 1);
    acedRegFunc(testSum, 1);
    acedDefun("TestEcho", 2);
    acedRegFunc(testEcho, 2);
    acedDefun("C:#ZLQ_LOCATE", 3);
    acedRegFunc(testLocate, 3);
    acedDefun("c:quiet", 4);
    acedRegFunc(testQuiet, 4);
    acedDefun("testdeep", 5);
    acedRegFunc(testDeep, 5);
  }
};

TEST_F(LispTest, FormsAndValues) {
  struct Row {
    const char* expr;
    const char* printed;
  } rows[] = {
      /* 0*/ {"(list 1 2.5 \"s\" 'a nil T)", "(1 2.5 \"s\" A nil T)"},
      /* 1*/ {"(setq x 4 y (list x x))", "(4 4)"},
      /* 2*/ {"y", "(4 4)"},
      /* 3*/ {"(if x \"yes\" \"no\")", "\"yes\""},
      /* 4*/ {"(if (not x) 1)", "nil"},
      /* 5*/ {"(progn 1 2 3)", "3"},
      /* 6*/ {"(car '(a b c))", "A"},
      /* 7*/ {"(cdr '(a b c))", "(B C)"},
      /* 8*/ {"(cdr '(1 . 2))", "2"},
      /* 9*/ {"(quote (1 . \"x\"))", "(1 . \"x\")"},
      /*10*/ {"(setvar \"USERI3\" 12)", "12"},
      /*11*/ {"(getvar \"useri3\")", "12"},
      /*12*/ {"(getvar \"nosuchvar\")", "nil"},
      /*13*/ {"(setvar \"USERR1\" 2)", "2"},  // an integer sets a real variable
      /*14*/ {"(getvar \"USERR1\")", "2.0"},
      /*15*/ {"(setvar \"CLAYER\" \"NOSUCHLAYER\")", "<error>"},
      /*16*/ {"(nosuchfunction 1)", "<error>"},
      /*17*/ {"(setq", "<error>"},
      /*18*/ {"(princ \"printed\")", "\"printed\""},
      /*19*/ {"(princ)", ""},
      /*20*/ {"; a comment\n7", "7"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].expr);
    EXPECT_EQ(eval(rows[i].expr), rows[i].printed);
  }
  EXPECT_NE(transcript().find("; error: no function definition: NOSUCHFUNCTION"), std::string::npos);
}

TEST_F(LispTest, ExternalFunctions) {
  EXPECT_EQ(eval("(testsum 1 2.5)"), "3.5");
  EXPECT_EQ(eval("(TESTSUM)"), "0.0");
  EXPECT_EQ(eval("(testsum \"x\")"), "<error>");  // RSERR
  EXPECT_EQ(eval("(testecho 1 \"a\" (list 1 2) (list 1 2 3) '(a b))"), "(1 \"a\" (1.0 2.0) (1.0 2.0 3.0) (\"A\" \"B\"))");
  EXPECT_EQ(eval("(if testsum 'defined)"), "DEFINED");  // a function name is bound
  EXPECT_EQ(eval("(c:quiet)"), "");                      // acedRetVoid prints nothing
  EXPECT_EQ(acedUndef("testsum", 9), RTERROR);           // another code
  EXPECT_EQ(acedUndef("testsum", 1), RTNORM);
  EXPECT_EQ(eval("(testsum 1)"), "<error>");
}

// A module's result nested deeper than AutoLISP lists may be is an AutoLISP error, not a crash.
TEST_F(LispTest, DeeplyNestedResultsOfModules) {
  EXPECT_EQ(eval("(testdeep 3)"), "(((nil)))");
  EXPECT_EQ(eval("(testdeep 20000)"), "<error>");
  EXPECT_NE(transcript().find("; error: list nested deeper than 1000"), std::string::npos);
  resbuf* deep = nullptr;
  resbuf** tail = &deep;
  for (int k = 0; k < 40000; ++k) {
    *tail = acutNewRb(k < 20000 ? RTLB : RTLE);
    tail = &(*tail)->rbnext;
  }
  EXPECT_EQ(acedPutSym("deep", deep), RTERROR);
  acutRelRb(deep);
}

TEST_F(LispTest, InvokeFromCode) {
  resbuf* call = acutBuildList(RTSTR, "testsum", RTSHORT, 1, RTREAL, 2.0, RTNONE);
  resbuf* result = nullptr;
  ASSERT_EQ(acedInvoke(call, &result), RTNORM);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->restype, RTREAL);
  EXPECT_EQ(result->resval.rreal, 3.0);
  acutRelRb(result);
  acutRelRb(call);

  call = acutBuildList(RTSTR, "C:#ZLQ_LOCATE", RTNONE);
  ASSERT_EQ(acedInvoke(call, &result), RTNORM);
  EXPECT_EQ(result->restype, RT3DPOINT);
  EXPECT_EQ(result->resval.rpoint[2], 3);
  acutRelRb(result);
  acutRelRb(call);

  call = acutBuildList(RTSTR, "#ZLQ_NPOINT", RTNONE);  // defined by nobody
  EXPECT_EQ(acedInvoke(call, &result), RTERROR);
  acutRelRb(call);
}

TEST_F(LispTest, CommandFunctionsAndCommandsFromLisp) {
  run("QUIET\n(command \"_LINE\" \"0,0\" \"3,4\" \"\")\n");
  EXPECT_NE(transcript().find("quiet"), std::string::npos);
  EXPECT_EQ(countEntities(), 1);
  run("(command \"_LINE\" \"0,0\" pause \"\") 1,1\n");
  EXPECT_EQ(countEntities(), 2);
  // A cancelled command ends the evaluation.
  run("(progn (command \"_LINE\" \"0,0\" pause) (setq after 1)) ^C\n");
  EXPECT_EQ(eval("after"), "nil");
}

TEST_F(LispTest, SymbolsAndFunctionsBelongToTheDrawing) {
  eval("(setq mine 1)");
  resbuf* rb = acutBuildList(RTSTR, "value", RTNONE);
  EXPECT_EQ(acedPutSym("other", rb), RTNORM);
  acutRelRb(rb);
  AcApDocument* first = doc;
  AcApDocument* second = cad::newDocument("Second.dwg");
  EXPECT_EQ(eval("mine"), "nil");
  EXPECT_EQ(eval("(testsum 1)"), "<error>");  // not defined in this drawing
  acDocManagerPtr()->setCurDocument(first);
  EXPECT_EQ(eval("mine"), "1");
  resbuf* value = nullptr;
  ASSERT_EQ(acedGetSym("OTHER", &value), RTNORM);
  EXPECT_EQ(value->restype, RTSTR);
  EXPECT_STREQ(value->resval.rstring, "value");
  acutRelRb(value);
  cad::closeDocument(second);
}

TEST_F(LispTest, LoadingFiles) {
  root.write("lisp/ok.lsp", "(setq loaded 5)\n(* unknown)\n");
  root.write("lisp/good.lsp", "(setq loaded 6)\n");
  std::string ok = root.native("lisp/good.lsp");
  EXPECT_EQ(eval("(load \"" + ok + "\")"), "6");
  EXPECT_EQ(eval("(load \"" + root.native("lisp/ok.lsp") + "\" \"ERR\")"), "\"ERR\"");
  EXPECT_EQ(eval("(load \"/no/such/file.lsp\" \"ERR\")"), "\"ERR\"");
  EXPECT_EQ(eval("(load \"/no/such/file.lsp\")"), "<error>");
}

// Values that double in a loop end at their budget with an AutoLISP error naming it; the variable
// keeps its last value and the session goes on.
TEST_F(LispTest, StringsAndListsEndAtTheirBudgets) {
  struct Row {
    const char* setup;
    const char* loop;
    const char* error;
    const char* after;
    const char* kept;
  } rows[] = {
      {"(setq s \"ab\")", "(repeat 34 (setq s (strcat s s)))", "; error: string longer than 16777216 bytes",
       "(strlen s)", "16777216"},
      {"(setq l '(1 2))", "(repeat 34 (setq l (append l l)))", "; error: list longer than 1048576 items",
       "(length l)", "1048576"},
      {"", "(cons 0 l)", "; error: list longer than 1048576 items", "(length (cdr l))", "1048575"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.loop);
    cad::commandLine().clearTranscript();
    if (*row.setup) eval(row.setup);
    EXPECT_EQ(eval(row.loop), "<error>");
    EXPECT_NE(transcript().find(row.error), std::string::npos) << transcript().substr(0, 300);
    EXPECT_EQ(eval(row.after), row.kept);
  }
  EXPECT_EQ(eval("(+ 1 2)"), "3");
}

// A list whose tails are shared prints exponentially longer than it is: the echo stops at the
// printed budget, says so, and comes back at once.
TEST_F(LispTest, PrintingSharedTailsStopsAtItsBudget) {
  eval("(setq d nil)");
  eval("(repeat 40 (setq d (cons d d)) nil)");
  const auto start = std::chrono::steady_clock::now();
  const std::string printed = eval("d");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, testsupport::kAddressSanitized ? 60.0 : 10.0);  // it never ended
  const std::string cut = "... (cut: prints longer than 16777216 bytes)";
  ASSERT_GT(printed.size(), cut.size());
  EXPECT_EQ(printed.size(), cad::budget::kLispPrintedBytes + cut.size());
  EXPECT_EQ(printed.substr(printed.size() - cut.size()), cut);
  EXPECT_EQ(printed.substr(0, 12), "((((((((((((");
  // A value within the budget prints whole, a long string too.
  EXPECT_EQ(eval("(progn (setq e nil) (repeat 3 (setq e (cons e e))))"), "(((nil) nil) (nil) nil)");
  EXPECT_EQ(eval("(strlen (setq s (progn (setq s \"0123456789abcdef\") (repeat 19 (setq s (strcat s s))))))"), "8388608");
  EXPECT_EQ(eval("s").size(), 8388608u + 2);  // quoted
}

// A list consed onto itself, directly or through another list, is freed with its last variable.
TEST_F(LispTest, ListsThatHoldThemselvesAreFreed) {
  eval("(setq a nil b nil)");
  const size_t before = testsupport::heldBytes();
  eval("(repeat 20000 (setq a (list 1 2 3)) (setq a (cons a a)) (setq a (cons a a)) nil)");
  eval("(repeat 300 (setq b (cons (list b) b)) nil)");
  eval("(repeat 900 (setq a (cons a a)) nil)");
  EXPECT_EQ(eval("(length (cdr (car (car b))))"), "298");
  eval("(setq a nil b nil)");
  EXPECT_LT(testsupport::heldBytes() - std::min(before, testsupport::heldBytes()), 64u << 10);
}

}  // namespace
