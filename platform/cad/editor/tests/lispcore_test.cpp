// AutoLISP's everyday functions: one table of expressions and what they print (errors as
// "<error: message>"), user functions and their bindings, the drawing functions over the list
// interface, and the limits on recursion and nesting.
#include "cad/lisp.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

// Runs AutoLISP text through cad::evalLisp and compares what it prints, or the error it reports,
// with an expected string. Most tests hand a table of rows to check, which passes them in order to
// eval; the others call eval themselves when a row needs a looser test or the text is built at run
// time. Rows and calls within a test share the drawing's symbols and entities, so a later row may
// read what an earlier one set, and the order matters. Where prompts are under test, run first
// feeds a script to the command line and eval then reads the variables it left behind.
class LispCoreTest : public EditorTest {
 protected:
  // On failure the message is cut from what the transcript gained during this call: for (car 1)
  // the text after the marker gives "<error: bad argument type: consp 1>". Everything up to the
  // end of the transcript counts as the message.
  std::string eval(const std::string& text) {
    // Taken before evaluating, so that an error left by an earlier row is not mistaken for this
    // one.
    size_t before = transcript().size();
    std::string printed;
    if (cad::evalLisp(text, &printed)) return printed;
    std::string said = transcript().substr(before);
    size_t at = said.find("; error: ");
    // 9 is the length of "; error: ". Without that marker the whole new text is returned, so a
    // mismatch shows what was said instead.
    return "<error: " + (at == std::string::npos ? said : said.substr(at + 9)) + ">";
  }
  struct Row {
    const char* expr;
    // Rows passed to check need a string here, since it is compared directly. Only the loop in
    // DrawingFunctions accepts a null.
    const char* printed;
  };
  // A mismatch does not stop the loop, so one wrong row that sets a variable can make the rows
  // reading it fail too; look at the first failure.
  void check(const Row* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(rows[i].expr);
      EXPECT_EQ(eval(rows[i].expr), rows[i].printed);
    }
  }
};

TEST_F(LispCoreTest, NumbersAndComparisons) {
  // Arithmetic stays integer until a real takes part: (/ 7 2) drops the fraction and gives 3, (/ 7
  // 2.0) gives 3.5, and (max 3 1.0 2) prints 3.0 though the largest argument was an integer. The
  // third argument of equal is a tolerance: 1.0 and 1.05 differ by 0.05, which is within 0.1.
  const Row rows[] = {
      {"(+ 1 2)", "3"},
      {"(+ 1 2.5)", "3.5"},
      {"(+)", "0"},
      {"(- 10 4 1)", "5"},
      {"(- 3)", "-3"},
      {"(* 2 3 4)", "24"},
      {"(/ 7 2)", "3"},
      {"(/ 7 2.0)", "3.5"},
      {"(/ 1 0)", "<error: divide by zero>"},
      {"(+ 2147483647 1)", "-2147483648"},  // 32-bit integers wrap
      {"(rem 7 3)", "1"},
      {"(1+ 5)", "6"},
      {"(1- 5.5)", "4.5"},
      {"(abs -4)", "4"},
      {"(min 3 1 2)", "1"},
      {"(max 3 1.0 2)", "3.0"},
      {"(fix 3.7)", "3"},
      {"(float 3)", "3.0"},
      {"(sqrt 16)", "4.0"},
      {"(sqrt -1)", "<error: function undefined for argument: -1>"},
      {"(expt 2 10)", "1024"},
      {"(atan 1 1)", "0.785398"},
      {"(cos 0)", "1.0"},
      {"(gcd 12 18)", "6"},
      {"pi", "3.14159"},
      {"(+ 1 \"a\")", "<error: bad argument type: numberp: \"a\">"},
      {"(= 1 1.0)", "T"},
      {"(= \"a\" \"a\" \"b\")", "nil"},
      {"(/= 1 2)", "T"},
      {"(< 1 2 3)", "T"},
      {"(< 1 3 2)", "nil"},
      {"(>= 3 3 1)", "T"},
      {"(< \"abc\" \"abd\")", "T"},
      {"(equal '(1 (2 \"x\")) '(1 (2 \"x\")))", "T"},
      {"(equal 1.0 1.05 0.1)", "T"},
      {"(and 1 nil)", "nil"},
      {"(or nil 2)", "T"},
      {"(zerop 0)", "T"},
      {"(minusp -0.5)", "T"},
      {"(numberp \"1\")", "nil"},
      {"(type 1)", "INT"},
      {"(type \"s\")", "STR"},
      {"(type car)", "SUBR"},
      {"(type '(1))", "LIST"},
  };
  check(rows, std::size(rows));
}

TEST_F(LispCoreTest, ListsAndStrings) {
  // Positions count differently: nth starts at 0, so (nth 1 '(a b c)) is B, while substr starts at
  // 1, so (substr "hello" 2 3) is "ell". Running past the end gives nil or an empty string, not an
  // error.
  const Row rows[] = {
      {"(cons 1 '(2 3))", "(1 2 3)"},
      {"(cons 1 2)", "(1 . 2)"},
      {"(cadr '(1 2 3))", "2"},
      {"(caddr '(1 2 3))", "3"},
      {"(cddr '(1 2 3))", "(3)"},
      {"(car nil)", "nil"},
      {"(car 1)", "<error: bad argument type: consp 1>"},
      {"(nth 1 '(a b c))", "B"},
      {"(nth 5 '(a b c))", "nil"},
      {"(length '(1 2 3))", "3"},
      {"(length nil)", "0"},
      {"(append '(1) nil '(2 3))", "(1 2 3)"},
      {"(reverse '(1 2 3))", "(3 2 1)"},
      {"(last '(1 2 3))", "3"},
      {"(member 2 '(1 2 3))", "(2 3)"},
      {"(assoc 8 '((0 . \"LINE\") (8 . \"0\")))", "(8 . \"0\")"},
      {"(cdr (assoc 8 '((0 . \"LINE\") (8 . \"0\"))))", "\"0\""},
      {"(subst '(8 . \"A\") '(8 . \"0\") '((0 . \"LINE\") (8 . \"0\")))", "((0 . \"LINE\") (8 . \"A\"))"},
      {"(mapcar '1+ '(1 2 3))", "(2 3 4)"},
      {"(mapcar '+ '(1 2) '(10 20 30))", "(11 22)"},
      {"(mapcar '(lambda (x) (* x x)) '(1 2 3))", "(1 4 9)"},
      {"(apply 'max '(4 9 2))", "9"},
      {"(listp nil)", "T"},
      {"(atom '(1))", "nil"},
      {"(null nil)", "T"},
      {"(strcat \"ab\" \"cd\" \"\")", "\"abcd\""},
      {"(strlen \"hello\")", "5"},
      {"(substr \"hello\" 2 3)", "\"ell\""},
      {"(substr \"hello\" 4)", "\"lo\""},
      {"(substr \"hello\" 9)", "\"\""},
      {"(strcase \"MiXed\")", "\"MIXED\""},
      {"(strcase \"MiXed\" T)", "\"mixed\""},
      {"(itoa -42)", "\"-42\""},
      {"(atoi \"17abc\")", "17"},
      {"(atof \"2.5\")", "2.5"},
      {"(rtos 3.14159 2 2)", "\"3.14\""},
      {"(ascii \"A\")", "65"},
      {"(chr 66)", "\"B\""},
      {"(read \"(a 1)\")", "(A 1)"},
      {"(strcat \"a\" 1)", "<error: bad argument type: stringp 1>"},
      {"(distance '(0 0) '(3 4))", "5.0"},
      {"(polar '(1 1 0) 0 2)", "(3.0 1.0 0.0)"},
      {"(angle '(0 0) '(0 1))", "1.5708"},
  };
  check(rows, std::size(rows));
}

TEST_F(LispCoreTest, ControlFormsAndUserFunctions) {
  // The rows build on each other. The while loop adds 0, 1, 2 and 3 to s and returns its last
  // value, i = 4; s is then 6, and three doublings make it 48. In uses, the local tmp hides the
  // global one and starts as nil, hence (1 nil).
  const Row rows[] = {
      {"(cond ((= 1 2) 'a) ((= 1 1) 'b) (T 'c))", "B"},
      {"(cond (nil 1) (5))", "5"},
      {"(setq i 0 s 0)", "0"},
      {"(while (< i 4) (setq s (+ s i) i (1+ i)))", "4"},
      {"s", "6"},
      {"(repeat 3 (setq s (* s 2)))", "48"},
      {"(setq acc nil)", "nil"},
      {"(foreach x '(1 2 3) (setq acc (cons x acc)))", "(3 2 1)"},
      {"x", "nil"},  // the loop variable is bound only inside
      {"(defun sq (x) (* x x))", "SQ"},
      {"(sq 7)", "49"},
      {"(sq)", "<error: too few arguments: SQ>"},
      {"(sq 1 2)", "<error: too many arguments: SQ>"},
      {"(defun fact (n) (if (< n 2) 1 (* n (fact (1- n)))))", "FACT"},
      {"(fact 10)", "3628800"},
      // Locals after "/" start as nil and vanish afterwards; globals of the same name come back.
      {"(setq tmp \"outer\")", "\"outer\""},
      {"(defun uses (a / tmp) (setq tmp (list a tmp)) tmp)", "USES"},
      {"(uses 1)", "(1 nil)"},
      {"tmp", "\"outer\""},
      {"((lambda (a b) (+ a b)) 2 3)", "5"},
      {"(setq f (lambda (x) (strcat x \"!\")))", "<Usubr: #LAMBDA>"},
      {"(f \"hi\")", "\"hi!\""},
      {"(progn (princ \"x\") (prin1 \"y\") (terpri) 1)", "1"},
  };
  check(rows, std::size(rows));
  // princ writes the string bare, prin1 writes it with its quotes, and terpri ends the line.
  EXPECT_NE(transcript().find("x\"y\"\n"), std::string::npos);
}

// Entities through the list functions: make, read, change, delete, select, tables.
TEST_F(LispCoreTest, DrawingFunctions) {
  // l keeps the list as read before entmod, so the changed layer shows only after a fresh (entget
  // e). No row creates the layer PARTS by itself; the tblsearch rows expect it to exist once
  // entmod has used it.
  const Row rows[] = {
      {"(entmake '((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 3.0 4.0 0.0)))",
       "((0 . \"LINE\") (8 . \"0\") (10 0.0 0.0 0.0) (11 3.0 4.0 0.0))"},
      {"(setq e (entlast) l (entget e))", nullptr},
      {"(cdr (assoc 0 l))", "\"LINE\""},
      {"(cdr (assoc 11 l))", "(3.0 4.0 0.0)"},
      {"(regapp \"LISPAPP\")", "\"LISPAPP\""},
      {"(and (entmod (subst '(8 . \"PARTS\") (assoc 8 l) (append l '((-3 (\"LISPAPP\" (1000 . \"tag\") (1040 . 2.5))))))) T)",
       "T"},
      {"(cdr (assoc 8 (entget e)))", "\"PARTS\""},
      {"(cadr (assoc -3 (entget e '(\"LISPAPP\"))))", "(\"LISPAPP\" (1000 . \"tag\") (1040 . 2.5))"},
      {"(tblsearch \"LAYER\" \"PARTS\")", nullptr},
      {"(cdr (assoc 2 (tblsearch \"LAYER\" \"PARTS\")))", "\"PARTS\""},
      {"(tblsearch \"LAYER\" \"NOSUCH\")", "nil"},
      {"(cdr (assoc 2 (tblnext \"LAYER\" T)))", "\"0\""},
      {"(entmake '((0 . \"CIRCLE\") (10 5.0 5.0 0.0) (40 . 1.0)))", nullptr},
      {"(setq ss (ssget \"X\" '((0 . \"CIRCLE\"))))", nullptr},
      {"(sslength ss)", "1"},
      {"(cdr (assoc 40 (entget (ssname ss 0))))", "1.0"},
      {"(sslength (ssget \"X\"))", "2"},
      {"(ssget \"X\" '((0 . \"ARC\")))", "nil"},
      {"(equal (entnext e) (ssname ss 0))", "T"},
      {"(progn (entdel e) (sslength (ssget \"X\")))", "1"},
      {"(entmake '((0 . \"LINE\") (10 . \"text\")))", "<error: bad DXF group: (10 . \"text\")>"},
      {"(entget 1)", "<error: bad argument type: lentityp 1>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expr);
    std::string got = eval(r.expr);
    // A null leaves the value open and asks only that it is no error; rfind from position 0
    // matches at the start alone. A nil would pass here, so the following rows look at the result
    // more closely.
    if (r.printed) EXPECT_EQ(got, r.printed);
    else EXPECT_EQ(got.rfind("<error", 0), std::string::npos) << got;
  }
  // The line and the circle made two entities, entdel removed the line, and the refused entmake
  // must add nothing.
  EXPECT_EQ(countEntities(), 1);
}

TEST_F(LispCoreTest, InputFunctionsReadTheScript) {
  // The text after each expression answers the prompt it opens. With T, getstring takes blanks, so
  // its answer runs to the line end. After the last expression only the line end is left, which
  // getint receives as Enter.
  run("(setq p (getpoint \"Where: \")) 4,5\n(setq n (getint)) 12\n(setq r (getreal)) 2.5\n"
      "(setq s (getstring T \"Name: \")) two words\n(setq none (getint)) \n");
  EXPECT_EQ(eval("p"), "(4.0 5.0 0.0)");
  EXPECT_EQ(eval("n"), "12");
  EXPECT_EQ(eval("r"), "2.5");
  EXPECT_EQ(eval("s"), "\"two words\"");
  EXPECT_EQ(eval("none"), "nil");  // Enter
}

// Recursion and nesting end in an AutoLISP error, never in a crash of the host.
// Lists are shared between the values that hold them: a list taken again, its tails and the
// lists made from it by CONS stay as they were whatever is made from them afterwards.
TEST_F(LispCoreTest, SharedListsKeepTheirItems) {
  // b is 0 in front of a, and d is that same tail, so a careless change through one name would
  // show in the others. The foreach row walks the original three items although its body reassigns
  // a. In the last two rows x is 999 levels deep: one more cons makes 1000, which is allowed, and
  // the next makes 1001, which is refused.
  const Row rows[] = {
      {"(setq a '(1 2 3) b (cons 0 a) c (cons 9 a) d (cdr b))", "(1 2 3)"},
      {"(list a b c d)", "((1 2 3) (0 1 2 3) (9 1 2 3) (1 2 3))"},
      {"(list (cons 5 d) (cons 6 (cdr b)) b)", "((5 1 2 3) (6 1 2 3) (0 1 2 3))"},
      {"(setq e (member 2 a) f (cons 'x e))", "(X 2 3)"},
      {"(list a e f (last a) (nth 2 b))", "((1 2 3) (2 3) (X 2 3) 3 2)"},
      {"(setq p (cons 1 (cons 2 3)))", "(1 2 . 3)"},
      {"(list (cdr p) (cddr p) (cons 0 p) (length a))", "((2 . 3) 3 (0 1 2 . 3) 3)"},
      {"(setq n nil) (foreach x a (setq n (cons x n) a (cons x a))) (list n a)", "((3 2 1) (3 2 1 1 2 3))"},
      {"(equal (cons 1 '(2)) '(1 2))", "T"},
      {"(subst 'b 2 (cons 1 '(2 2)))", "(1 B B)"},
      {"(setq x nil) (repeat 999 (setq x (cons x nil))) (length (cdr (cons 1 x)))", "1"},
      {"(car (cons (cons x nil) nil))", "<error: list nested deeper than 1000>"},
  };
  check(rows, std::size(rows));
}

// A list grown by CONS in a loop, and its items walked by CDR, cost about as much per item for a
// long list as for a short one.
TEST_F(LispCoreTest, GrowingAListIsLinear) {
  // The items carry 0 to n-1, so the walk must add up to n(n-1)/2, for n = 400 that is 79800.
  // AutoLISP integers wrap at 32 bits, so this expectation holds only up to n = 65536.
  auto timedAt = [&](long n) {
    const std::string loop = "(setq l nil i 0) (repeat " + std::to_string(n) +
                             " (setq l (cons (list i 0.0) l) i (1+ i))) (setq m l k 0)"
                             " (while m (setq k (+ k (caar m)) m (cdr m))) (list (length l) k)";
    std::string printed;
    // Only the evaluation is timed. Its success is not checked here, because a failed run would
    // not print the expected pair.
    const double seconds = editortest::processorSeconds([&] { cad::evalLisp(loop, &printed); });
    EXPECT_EQ(printed, "(" + std::to_string(n) + " " + std::to_string(n * (n - 1) / 2) + ")");
    return seconds;
  };
  // For a list eight times as long, linear work takes about 8 times the time and quadratic work
  // about 64 times; 16 leaves room for noise between them.
  EXPECT_LT(editortest::growthOfEightfold(400, timedAt), 16.0);
}

// A point or size beyond a drawing's reach (1e10) is refused wherever it would come in: by
// entmake, entmod and the prompts (typed or given by command), so no extent becomes infinite.
TEST_F(LispCoreTest, NothingBeyondADrawingsReachIsTaken) {
  // Refusals by entmake and entmod give nil rather than an error. The circle centred exactly at
  // 1e10 is the only entity taken, so entlast finds it in the rows after it, and the last row
  // shows that the refused changes left its centre alone.
  const Row rows[] = {
      {"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1e308 0.0 0.0)))", "nil"},
      {"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 0.0 -2e10 0.0)))", "nil"},
      {"(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1e308)))", "nil"},
      {"(entmake '((0 . \"INSERT\") (2 . \"*MODEL_SPACE\") (10 0.0 0.0 0.0) (41 . 1e11)))", "nil"},
      {"(car (entmake '((0 . \"CIRCLE\") (10 1e10 0.0 0.0) (40 . 1.0))))", "(0 . \"CIRCLE\")"},  // the reach itself
      {"(entmod (subst '(10 1e300 0.0 0.0) (assoc 10 (entget (entlast))) (entget (entlast))))", "nil"},
      {"(entmod (subst '(40 . 1e300) (assoc 40 (entget (entlast))) (entget (entlast))))", "nil"},
      {"(cdr (assoc 10 (entget (entlast))))", "(1e+10 0.0 0.0)"},
  };
  check(rows, std::size(rows));
  EXPECT_EQ(countEntities(), 1);
  const size_t mark = transcript().size();
  // Each of the three commands meets one far point. The typed ones are asked again and take 1,1
  // and 2,2; the one run from AutoLISP gets "" next and ends without a line. The relative point is
  // refused for its z alone.
  run("LINE 0,0 1e308,0 1,1 \n(command \"LINE\" '(0 0) '(0 1e300) \"\")\nLINE 0,0 @0,0,-2e10 2,2 \n");
  EXPECT_EQ(countEntities(), 3);  // the two lines to points within the reach
  const std::string said = transcript().substr(mark);
  size_t refusals = 0;
  for (size_t at = said.find("The value must lie between -1e+10 and 1e+10."); at != std::string::npos;
       at = said.find("The value must lie between -1e+10 and 1e+10.", at + 1))
    ++refusals;
  EXPECT_EQ(refusals, 3u) << said;
  run("ZOOM E\n");
  // The circle at the reach is part of the extents, so the view is huge but must stay finite; an
  // infinite height would give nil.
  EXPECT_EQ(eval("(< (getvar \"VIEWSIZE\") 1e11)"), "T");
}

TEST_F(LispCoreTest, DeepRecursionAndNestingAreErrors) {
  // down has no end condition, so only the evaluator's own limit can stop it.
  EXPECT_EQ(eval("(defun down (n) (down (1+ n))) (down 0)"), "<error: stack limit reached: recursion too deep>");
  EXPECT_EQ(eval("(+ 1 2)"), "3");  // and evaluation goes on afterwards

  // Ten times the allowed depth, and refused while the text is being read, as the "on input"
  // wording shows.
  std::string deep(10000, '(');
  deep += std::string(10000, ')');
  EXPECT_EQ(eval("'" + deep), "<error: malformed list on input: nested deeper than 1000>");
  // Each quote mark wraps what follows in one more list, so a run of them meets the reader's limit
  // without a single parenthesis.
  EXPECT_EQ(eval(std::string(10000, '\'') + "x"), "<error: malformed list on input: nested deeper than 1000>");
  // Here the text itself is shallow and the depth grows during evaluation, one level per turn, so
  // the error comes from making the list and not from reading it.
  EXPECT_EQ(eval("(setq x nil) (repeat 5000 (setq x (list x)))"), "<error: list nested deeper than 1000>");

  // The file loads itself, so nested loads must count towards the same recursion limit as function
  // calls.
  root.write("self.lsp", "(load \"" + root.native("self.lsp") + "\")\n");
  EXPECT_EQ(eval("(load \"" + root.native("self.lsp") + "\")"), "<error: stack limit reached: recursion too deep>");
  EXPECT_EQ(eval("(+ 2 2)"), "4");
}

}  // namespace
