// The AutoLISP evaluator (special forms, the host functions scripts and modules use, calls of
// external functions) and the external-function interface of modules: acedDefun, acedRegFunc,
// acedGetArgs, acedRetXxx, acedInvoke, symbols and queued expressions.
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/lisp.h"
#include "cad/sysvars.h"
#include "cad/terminal.h"
#include "internal.h"
#include "lisp_internal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"

namespace cad {

using lisp::Error;
using lisp::Value;

namespace {

// Ctrl-C at the terminal breaks the evaluation wherever it runs; nothing catches it on the way.
struct Interrupted : Error {
  // loadFile tells this type apart from other errors so that LOAD's fallback value does not
  // swallow a break. Further out it is handled as a plain Error, and runCommandFunction recognises
  // its text, so the two wordings must stay equal.
  Interrupted() : Error("Function cancelled") {}
};

void breakOnInterrupt() {
  // The termination check comes first, before a pending interrupt is taken and turned into an
  // error.
  endIfSignalled();
  if (takeInterrupt()) throw Interrupted();
}

// One running external-function call.
struct Call {
  // Pushed by runExternal for the time of a call. The acedRetXxx functions write their result into
  // the innermost entry.
  short code = -1;
  resbuf* args = nullptr;      // owned by the host
  resbuf* result = nullptr;    // set by acedRetXxx (owned)
  bool resultSet = false;
};

// The stack of running calls. A module may call acedInvoke while it runs, which pushes another
// entry and can move the vector's storage, so no reference to a Call may be held across a module
// call.
std::vector<Call>& calls() {
  static auto* c = new std::vector<Call>;
  return *c;
}

// The table used while there is no document with a table of its own. It is allocated once and
// never freed, so it stays usable while static objects are destroyed at exit.
LispSymbolTable& sessionSymbols() {
  static auto* t = new LispSymbolTable;
  return *t;
}

// Stands in as the owner of functions registered by code that belongs to no module. runExternal
// never sends it a message.
Module& hostModule() {
  static auto* m = new Module;
  return *m;
}

// Takes ownership of rb. Outside a call there is nowhere to put it, so it is released. A second
// result within one call replaces and releases the first.
void setResult(resbuf* rb) {
  if (calls().empty()) {
    acutRelRb(rb);
    return;
  }
  Call& c = calls().back();
  acutRelRb(c.result);
  c.result = rb;
  c.resultSet = true;
}

std::vector<Value> evalArgs(const Value& form) {
  std::vector<Value> out;
  // Arguments are evaluated from left to right, starting after the function's own place in the
  // form.
  for (size_t k = 1; k < form.items.size(); ++k) out.push_back(lisp::eval(form.items[k]));
  return out;
}

HeaderValue toHeader(const Value& v) {
  switch (v.type) {
    case Value::Int: return HeaderValue::longValue(static_cast<int32_t>(v.i));
    case Value::Real: return HeaderValue::realValue(v.r);
    case Value::Str: return HeaderValue::text(v.s);
    default: break;
  }
  // Two coordinates stay a 2D value and three a 3D one. A value that is neither a scalar nor a
  // point gives a default HeaderValue, which setvarFn tests for by its kind.
  if (v.isPoint()) {
    AcGePoint3d p(v.items[0].number(), v.items[1].number(), v.items.size() > 2 ? v.items[2].number() : 0.0);
    return v.items.size() == 2 ? HeaderValue::point2(p.x, p.y) : HeaderValue::point3(p);
  }
  return HeaderValue();
}

Value fromHeader(const HeaderValue& h) {
  switch (h.kind) {
    case HeaderValue::Short:
    case HeaderValue::Long: return Value::integer(h.i);
    case HeaderValue::Real: return Value::real(h.r);
    case HeaderValue::Text: return Value::str(h.s);
    case HeaderValue::Point2: return Value::list({Value::real(h.p.x), Value::real(h.p.y)});
    case HeaderValue::Point3: return Value::list({Value::real(h.p.x), Value::real(h.p.y), Value::real(h.p.z)});
    default: return Value::nil();
  }
}

Answer toAnswer(const Value& v) {
  switch (v.type) {
    case Value::Str:
      // The PAUSE symbol evaluates to this string, so (command "LINE" pause) arrives here as text
      // and is turned into a pause for user input.
      if (v.s == PAUSE) return Answer::of(Answer::Pause);
      return Answer::makeText(v.s, true);
    case Value::Int: {
      Answer a = Answer::of(Answer::Int);
      a.real = static_cast<double>(v.i);
      return a;
    }
    case Value::Real: {
      Answer a = Answer::of(Answer::Real);
      a.real = v.r;
      return a;
    }
    case Value::Ename:
    case Value::Picks: {
      Answer a = Answer::of(v.type == Value::Ename ? Answer::Entity : Answer::Picks);
      a.name[0] = v.name[0];
      a.name[1] = v.name[1];
      return a;
    }
    case Value::Nil: return Answer::makeText("", true);
    default: break;
  }
  if (v.isPoint()) {
    Answer a = Answer::of(Answer::Point);
    a.point = AcGePoint3d(v.items[0].number(), v.items[1].number(), v.items.size() > 2 ? v.items[2].number() : 0.0);
    return a;
  }
  // An entity together with the point at which it was picked, given as (ename point). hasPoint
  // tells it apart from a bare entity name.
  if (v.type == Value::List && v.items.size() == 2 && v.items[0].type == Value::Ename && v.items[1].isPoint()) {
    Answer a = Answer::of(Answer::Entity);
    a.name[0] = v.items[0].name[0];
    a.name[1] = v.items[0].name[1];
    const Value& p = v.items[1];
    a.point = AcGePoint3d(p.items[0].number(), p.items[1].number(), p.items.size() > 2 ? p.items[2].number() : 0.0);
    a.hasPoint = true;
    return a;
  }
  throw Error("bad argument type: " + lisp::print(v));
}

Value evalText(const std::string& text) {
  Value last;
  // The whole text is read before the first expression is evaluated, so a syntax error at the end
  // keeps all of it from running.
  for (const Value& expr : lisp::read(text)) last = lisp::eval(expr);
  return last;
}

Value loadFile(const std::vector<Value>& a) {
  std::string file = lisp::strArg(a, 0, "LOAD");
  std::string text;
  bool ok = win::readFile(file, text);
  // The extension is tried only if the plain name failed and holds no dot: "tools" falls back to
  // "tools.lsp", "tools.txt" does not.
  if (!ok && file.find('.') == std::string::npos) ok = win::readFile(file + ".lsp", text);
  if (ok) {
    try {
      return evalText(text);
    } catch (const Interrupted&) {
      throw;
    } catch (const Error&) {
      // An error inside the file answers the onfailure value just like a file that cannot be read.
      // What the file did before the error is not undone.
      if (a.size() > 1) return a[1];
      throw;
    }
  }
  if (a.size() > 1) return a[1];
  throw Error("LOAD failed: \"" + file + "\"");
}

Value callExternal(const ExternalFunction& fn, const std::vector<Value>& args);

const ExternalFunction* findFunction(const std::string& upperName) {
  LispSymbolTable* t = currentLispSymbols();
  auto it = t->functions.find(upperName);
  return it == t->functions.end() ? nullptr : &it->second;
}

// --- recursion depth --------------------------------------------------------------------------
// Evaluation nests on the machine stack (user functions, LOAD of a file that loads itself); it is
// bounded both in levels (budget::kLispEvalDepth) and in stack bytes, whichever comes first.

// Three quarters of the main thread's stack, at most 48 MiB, is what evaluation may use below
// its start.
size_t stackBudget() {
  static const size_t bytes = [] {
    rlimit r{};
    // Used when the limit is unknown or unlimited. 8 MiB gives a budget of 6 MiB; the 48 MiB cap
    // is reached at a limit of 64 MiB.
    size_t limit = 8u << 20;
    if (getrlimit(RLIMIT_STACK, &r) == 0 && r.rlim_cur != RLIM_INFINITY) limit = static_cast<size_t>(r.rlim_cur);
    return std::min<size_t>(limit / 4 * 3, 48u << 20);
  }();
  return bytes;
}

int gEvalDepth = 0;
const char* gStackBase = nullptr;

class DepthGuard {
 public:
  DepthGuard() {
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    // The outermost evaluation sets the base, so stack already in use by the host at that point
    // does not count.
    if (gEvalDepth == 0) gStackBase = here;
    // The stack grows downwards, so the distance used is the base minus the current address.
    size_t used = gStackBase > here ? static_cast<size_t>(gStackBase - here) : 0;
    if (gEvalDepth >= budget::kLispEvalDepth || used > stackBudget())
      throw Error("stack limit reached: recursion too deep");
    // Counted only after the checks. If the constructor throws, the destructor does not run, and
    // the count stays balanced.
    ++gEvalDepth;
  }
  ~DepthGuard() { --gEvalDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// --- user functions ---------------------------------------------------------------------------

// Binds symbols for the time of a call (AutoLISP binds dynamically) and restores them after.
class Bindings {
 public:
  void bind(const std::string& name, Value v) {
    auto& vars = currentLispSymbols()->vars;
    // The old value is saved before it is overwritten. A name without a value is remembered as
    // such, so that it is erased afterwards and not left bound to nil.
    auto it = vars.find(name);
    if (it == vars.end()) mSaved.push_back({name, false, Value()});
    else mSaved.push_back({name, true, it->second});
    vars[name] = std::move(v);
  }
  ~Bindings() {
    auto& vars = currentLispSymbols()->vars;
    // Undone in reverse order, which matters when a name is bound twice. For the parameters (x /
    // x) the second save holds the argument and the first the caller's value, and the caller's
    // value must be put back last.
    for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
      if (it->had) vars[it->name] = it->old;
      else vars.erase(it->name);
    }
  }

 private:
  struct Saved {
    std::string name;
    bool had;
    Value old;
  };
  std::vector<Saved> mSaved;
};

// Builds the function value that callUser expects: item 0 is the parameter list and the items
// after it are the body. Nothing is evaluated here.
Value makeUsubr(const std::string& name, const Value& params, const Value& form, size_t bodyStart) {
  if (!params.isNil() && (params.type != Value::List || params.dotted))
    throw Error("bad argument list: " + lisp::print(params));
  for (const Value& p : params.items)
    if (p.type != Value::Sym) throw Error("bad argument list: " + lisp::print(params));
  Value f;
  f.type = Value::Usubr;
  f.s = name;
  std::vector<Value> items{params};
  for (size_t k = bodyStart; k < form.items.size(); ++k) items.push_back(form.items[k]);
  f.items = lisp::Items(items);
  return f;
}

Value callUser(const Value& fn, const std::vector<Value>& args) {
  // The caller has evaluated the arguments already, so they see its variables and not the new
  // bindings. The result of the last body expression is the result of the call.
  const Value& params = fn.items[0];
  std::string what = fn.s.empty() ? "LAMBDA" : fn.s;
  Bindings b;
  size_t k = 0;
  bool locals = false;
  for (const Value& p : params.items) {
    // Names after the slash are local variables. They start as nil and take no argument: (a / b)
    // called with one argument binds a to it and b to nil.
    if (p.s == "/") {
      locals = true;
      continue;
    }
    if (locals) {
      b.bind(p.s, Value::nil());
    } else {
      // Throwing here is fine with some parameters already bound, since b restores them on the way
      // out.
      if (k >= args.size()) throw Error("too few arguments: " + what);
      b.bind(p.s, args[k++]);
    }
  }
  if (k < args.size()) throw Error("too many arguments: " + what);
  Value last;
  for (size_t i = 1; i < fn.items.size(); ++i) last = lisp::eval(fn.items[i]);
  return last;
}

// --- special forms ----------------------------------------------------------------------------

Value body(const Value& form, size_t from) {
  Value last;
  for (size_t k = from; k < form.items.size(); ++k) last = lisp::eval(form.items[k]);
  return last;
}

void needForm(const Value& form, size_t least, const char* fn) {
  // The count includes the form's own name: IF needs 3 items for a test and one branch.
  if (form.items.size() < least) throw Error(std::string("too few arguments: ") + fn);
}

Value symbolOf(const Value& v) {
  if (v.type != Value::Sym) throw Error("bad argument type: symbolp " + lisp::print(v));
  return v;
}

Value quoteForm(const Value& form) {
  if (form.items.size() != 2) throw Error("too few arguments: QUOTE");
  return form.items[1];
}

Value ifForm(const Value& form) {
  needForm(form, 3, "IF");
  if (form.items.size() > 4) throw Error("too many arguments: IF");
  if (!lisp::eval(form.items[1]).isNil()) return lisp::eval(form.items[2]);
  return form.items.size() > 3 ? lisp::eval(form.items[3]) : Value::nil();
}

Value condForm(const Value& form) {
  for (size_t k = 1; k < form.items.size(); ++k) {
    const Value& clause = form.items[k];
    if (clause.type != Value::List) throw Error("bad argument type: consp " + lisp::print(clause));
    Value test = lisp::eval(clause.items[0]);
    if (test.isNil()) continue;
    // A clause with only a test answers the value of that test, which is not evaluated a second
    // time.
    return clause.items.size() > 1 ? body(clause, 1) : test;
  }
  return Value::nil();
}

Value whileForm(const Value& form) {
  needForm(form, 2, "WHILE");
  Value last;
  while (!lisp::eval(form.items[1]).isNil()) {
    last = body(form, 2);
    // eval looks for an interrupt only when it evaluates a list. A loop made of atoms alone, such
    // as (while x), could not be stopped without this check.
    breakOnInterrupt();
  }
  return last;
}

Value repeatForm(const Value& form) {
  needForm(form, 2, "REPEAT");
  Value n = lisp::eval(form.items[1]);
  if (n.type != Value::Int) throw Error("bad argument type: fixnump " + lisp::print(n));
  Value last;
  // A zero or negative count runs the body not at all.
  for (long k = 0; k < n.i; ++k) {
    last = body(form, 2);
    breakOnInterrupt();
  }
  return last;
}

Value foreachForm(const Value& form) {
  needForm(form, 3, "FOREACH");
  std::string name = symbolOf(form.items[1]).s;
  // Evaluated before the loop variable is bound, so (foreach x x ...) still reads the outer x.
  Value list = lisp::eval(form.items[2]);
  if (!list.isNil() && list.type != Value::List) throw Error("bad argument type: listp " + lisp::print(list));
  Value last;
  Bindings b;
  b.bind(name, Value::nil());
  for (size_t k = 0; k < list.items.size(); ++k) {
    // Assigned directly and not through bind, so only the value from before the loop is saved and
    // put back after it.
    currentLispSymbols()->vars[name] = list.items[k];
    last = body(form, 3);
  }
  return last;
}

Value prognForm(const Value& form) { return body(form, 1); }

Value setqForm(const Value& form) {
  if (form.items.size() < 3 || form.items.size() % 2 == 0) throw Error("too few arguments: SETQ");
  Value last;
  // Pairs are assigned one after the other, so in (setq a 1 b a) the second value already sees the
  // new a.
  for (size_t k = 1; k + 1 < form.items.size(); k += 2) {
    std::string name = symbolOf(form.items[k]).s;
    last = lisp::eval(form.items[k + 1]);
    currentLispSymbols()->vars[name] = last;
  }
  return last;
}

Value defunForm(const Value& form) {
  needForm(form, 3, "DEFUN");
  std::string name = symbolOf(form.items[1]).s;
  // A user function is stored as an ordinary variable. Functions and variables therefore share one
  // namespace, and a SETQ of the same name replaces the function.
  currentLispSymbols()->vars[name] = makeUsubr(name, form.items[2], form, 3);
  return Value::sym(name);
}

Value lambdaForm(const Value& form) {
  needForm(form, 2, "LAMBDA");
  return makeUsubr("", form.items[1], form, 2);
}

Value functionForm(const Value& form) {
  if (form.items.size() != 2) throw Error("too few arguments: FUNCTION");
  const Value& f = form.items[1];
  // A lambda is made into a function value right away. Anything else is evaluated, so a symbol
  // gives the function it stands for.
  if (f.type == Value::List && f.items[0].type == Value::Sym && f.items[0].s == "LAMBDA") return lambdaForm(f);
  return lisp::eval(f);
}

Value andForm(const Value& form) {
  for (size_t k = 1; k < form.items.size(); ++k)
    if (lisp::eval(form.items[k]).isNil()) return Value::nil();
  // The answer is T and not the last value: (and 1 2) gives T, and so does (and) without
  // arguments. Evaluation stops at the first nil.
  return Value::t();
}

Value orForm(const Value& form) {
  for (size_t k = 1; k < form.items.size(); ++k)
    if (!lisp::eval(form.items[k]).isNil()) return Value::t();
  return Value::nil();
}

// --- host functions ---------------------------------------------------------------------------

Value setvarFn(const std::vector<Value>& a) {
  lisp::arity(a, 2, 2, "SETVAR");
  std::string var = lisp::strArg(a, 0, "SETVAR");
  const Value& v = a[1];
  HeaderValue h = toHeader(v);
  HeaderValue current;
  // Integers set real variables as reals.
  if (h.kind == HeaderValue::Long && getSysVar(var.c_str(), current) == RTNORM && current.kind == HeaderValue::Real)
    h = HeaderValue::realValue(static_cast<double>(h.i));
  if (h.kind == HeaderValue::None || setSysVar(var.c_str(), h) != RTNORM)
    throw Error("AutoCAD variable setting rejected: " + lisp::print(Value::str(var)) + " " + lisp::print(v));
  return v;
}

Value getvarFn(const std::vector<Value>& a) {
  lisp::arity(a, 1, 1, "GETVAR");
  HeaderValue h;
  if (getSysVar(lisp::strArg(a, 0, "GETVAR").c_str(), h) != RTNORM) return Value::nil();
  return fromHeader(h);
}

Value commandFn(const std::vector<Value>& a) {
  std::deque<Answer> args;
  // All values are converted before the command starts, so one of an unusable type throws without
  // any of the input having been sent.
  for (const Value& v : a) args.push_back(toAnswer(v));
  int rc = runCommandArgs(std::move(args));
  if (rc == RTCAN) throw Error("Function cancelled");
  return Value::nil();
}

Value menucmdFn(const std::vector<Value>& a) {
  // The menu text is only recorded; no menu is changed.
  win::recorder().record("menucmd", {{"text", lisp::strArg(a, 0, "MENUCMD")}});
  return Value::nil();
}

Value printed(const std::vector<Value>& a, const char* fn, bool princ, const char* before, const char* after) {
  lisp::arity(a, 0, 2, fn);
  // A call without arguments answers the void value, for which evalLisp prints nothing. This is
  // why (princ) at the end of a function gives a quiet exit.
  if (a.empty()) return Value::voidValue();
  printText(before + lisp::print(a[0], princ) + after);
  return a[0];
}

Value princFn(const std::vector<Value>& a) { return printed(a, "PRINC", true, "", ""); }
Value prin1Fn(const std::vector<Value>& a) { return printed(a, "PRIN1", false, "", ""); }
Value printFn(const std::vector<Value>& a) { return printed(a, "PRINT", false, "\n", " "); }

Value terpriFn(const std::vector<Value>& a) {
  lisp::arity(a, 0, 0, "TERPRI");
  printText("\n");
  return Value::nil();
}

Value promptFn(const std::vector<Value>& a) {
  lisp::arity(a, 1, 1, "PROMPT");
  printText(lisp::strArg(a, 0, "PROMPT"));
  return Value::nil();
}

// (arxload app [onfailure]) and (arxunload app [onfailure]): the name, or onfailure.
Value moduleFn(const std::vector<Value>& a, const char* fn, int (*op)(const char*)) {
  lisp::arity(a, 1, 2, fn);
  std::string app = lisp::strArg(a, 0, fn);
  if (op(app.c_str()) == RTNORM) return a[0];
  if (a.size() > 1) return a[1];
  throw Error(std::string(fn) + " failed: \"" + app + "\"");
}
Value arxloadFn(const std::vector<Value>& a) { return moduleFn(a, "ARXLOAD", acedArxLoad); }
Value arxunloadFn(const std::vector<Value>& a) { return moduleFn(a, "ARXUNLOAD", acedArxUnload); }

Value arxFn(const std::vector<Value>& a) {
  lisp::arity(a, 0, 0, "ARX");
  resbuf* names = acedArxLoaded();
  std::vector<Value> out;
  // Only the file name is kept of each loaded path. The strings are copied into values before the
  // chain is released.
  for (resbuf* rb = names; rb; rb = rb->rbnext) out.push_back(Value::str(win::fileNameOf(rb->resval.rstring)));
  acutRelRb(names);
  return Value::list(std::move(out));
}

// Built on first use and never changed afterwards, so pointers returned by findBuiltin stay valid.
// An entry has either special, which receives the unevaluated form, or fn, which receives
// evaluated arguments.
const lisp::BuiltinTable& builtins() {
  static const lisp::BuiltinTable* table = [] {
    auto* t = new lisp::BuiltinTable;
    auto special = [&](const char* n, lisp::SpecialFn f) { (*t)[n].special = f; };
    auto fn = [&](const char* n, lisp::FunctionFn f) { (*t)[n].fn = f; };
    special("QUOTE", quoteForm);
    special("FUNCTION", functionForm);
    special("IF", ifForm);
    special("COND", condForm);
    special("WHILE", whileForm);
    special("REPEAT", repeatForm);
    special("FOREACH", foreachForm);
    special("PROGN", prognForm);
    special("SETQ", setqForm);
    special("DEFUN", defunForm);
    special("LAMBDA", lambdaForm);
    special("AND", andForm);
    special("OR", orForm);
    fn("SETVAR", setvarFn);
    fn("GETVAR", getvarFn);
    fn("COMMAND", commandFn);
    fn("LOAD", loadFile);
    fn("MENUCMD", menucmdFn);
    fn("PRINC", princFn);
    fn("PRIN1", prin1Fn);
    fn("PRINT", printFn);
    fn("TERPRI", terpriFn);
    fn("PROMPT", promptFn);
    fn("ARXLOAD", arxloadFn);
    fn("ARXUNLOAD", arxunloadFn);
    fn("ARX", arxFn);
    lisp::addCoreFunctions(*t);
    lisp::addDrawingFunctions(*t);
    return t;
  }();
  return *table;
}

// Refuses a value nested beyond the limit as soon as a function returns it, so that code walking
// lists recursively does not meet ever deeper ones.
Value checked(Value v) {
  if (v.depth > budget::kLispNesting) throw Error("list nested deeper than " + std::to_string(budget::kLispNesting));
  return v;
}

Value callBuiltin(const lisp::Builtin& b, const std::string& name, const std::vector<Value>& args) {
  if (b.fn) return checked(b.fn(args));
  // A special form called as a function (APPLY, MAPCAR): its arguments quoted.
  std::vector<Value> form{Value::sym(name)};
  // The arguments are values already, and the special form would evaluate them again. AND applied
  // to a symbol x is therefore passed on as (AND (QUOTE x)).
  for (const Value& v : args) form.push_back(Value::list({Value::sym("QUOTE"), v}));
  return b.special(Value::list(std::move(form)));
}

}  // namespace

namespace lisp {

const Builtin* findBuiltin(const std::string& upperName) {
  auto it = builtins().find(upperName);
  return it == builtins().end() ? nullptr : &it->second;
}

const Value& arg(const std::vector<Value>& a, size_t k, const char* fn) {
  if (k >= a.size()) throw Error(std::string("too few arguments: ") + fn);
  return a[k];
}

std::string strArg(const std::vector<Value>& a, size_t k, const char* fn) {
  const Value& v = arg(a, k, fn);
  if (v.type != Value::Str) throw Error("bad argument type: stringp " + print(v));
  return v.s;
}

double numArg(const std::vector<Value>& a, size_t k, const char* fn) {
  const Value& v = arg(a, k, fn);
  if (!v.isNumber()) throw Error("bad argument type: numberp: " + print(v));
  return v.number();
}

long intArg(const std::vector<Value>& a, size_t k, const char* fn) {
  const Value& v = arg(a, k, fn);
  if (v.type != Value::Int) throw Error("bad argument type: fixnump: " + print(v));
  return v.i;
}

void arity(const std::vector<Value>& a, size_t least, size_t most, const char* fn) {
  if (a.size() < least) throw Error(std::string("too few arguments: ") + fn);
  if (a.size() > most) throw Error(std::string("too many arguments: ") + fn);
}

Value boolean(bool b) { return b ? Value::t() : Value::nil(); }

Value apply(const Value& fn, const std::vector<Value>& args) {
  DepthGuard guard;
  switch (fn.type) {
    case Value::Usubr: return checked(callUser(fn, args));
    case Value::Subr: {
      if (const Builtin* b = findBuiltin(fn.s)) return callBuiltin(*b, fn.s, args);
      if (const ExternalFunction* ext = findFunction(fn.s)) {
        // The entry is copied because the called module may undefine or redefine its own function,
        // which would erase or overwrite the entry in the table.
        ExternalFunction copy = *ext;
        return callExternal(copy, args);
      }
      break;
    }
    case Value::Sym: {
      auto var = currentLispSymbols()->vars.find(fn.s);
      if (var != currentLispSymbols()->vars.end() && (var->second.type == Value::Usubr || var->second.type == Value::Subr))
        return lisp::apply(var->second, args);
      // A name not bound to a function is tried as a Subr, where a built-in comes before an
      // external function.
      return lisp::apply(Value::subr(fn.s), args);
    }
    case Value::List:
      if (fn.items[0].type == Value::Sym && fn.items[0].s == "LAMBDA") return lisp::apply(lambdaForm(fn), args);
      break;
    default: break;
  }
  throw Error("bad function: " + print(fn));
}

Value eval(const Value& v) {
  switch (v.type) {
    case Value::Sym: {
      LispSymbolTable* t = currentLispSymbols();
      auto it = t->vars.find(v.s);
      // Variables come first, so a script may bind PAUSE or PI itself. A name known nowhere
      // evaluates to nil and is not an error.
      if (it != t->vars.end()) return it->second;
      if (v.s == "PAUSE") return Value::str(PAUSE);
      if (v.s == "PI") return Value::real(3.14159265358979323846);
      if (findFunction(v.s) || findBuiltin(v.s)) return Value::subr(v.s);
      return Value::nil();
    }
    case Value::List: {
      breakOnInterrupt();
      DepthGuard guard;
      const Value& head = v.items[0];
      if (head.type == Value::Sym || head.type == Value::Subr) {
        const std::string& name = head.s;
        auto var = currentLispSymbols()->vars.find(name);
        // Order of lookup for a call: a function from DEFUN, then a built-in, then an external
        // function, and last a variable holding a function name. A DEFUN can thus replace a
        // built-in.
        if (head.type == Value::Sym && var != currentLispSymbols()->vars.end() && var->second.type == Value::Usubr) {
          Value fn = var->second;  // the call may redefine it
          return checked(callUser(fn, evalArgs(v)));
        }
        if (const Builtin* b = findBuiltin(name)) return b->special ? checked(b->special(v)) : checked(b->fn(evalArgs(v)));
        if (const ExternalFunction* fn = findFunction(name)) {
          // Copied before the arguments are evaluated, since evaluating them may itself change the
          // function table.
          ExternalFunction copy = *fn;
          return callExternal(copy, evalArgs(v));
        }
        if (var != currentLispSymbols()->vars.end() && var->second.type == Value::Subr) {
          std::vector<Value> items = v.items;
          // The variable's function takes the head's place and the form is evaluated again. After
          // (setq p princ), the form (p 1) is evaluated as PRINC with the argument 1.
          items[0] = var->second;
          return eval(Value::list(items, v.dotted));
        }
        throw Error("no function definition: " + name);
      }
      if (head.type == Value::Usubr) return checked(callUser(head, evalArgs(v)));
      if (head.type == Value::List && head.items[0].type == Value::Sym && head.items[0].s == "LAMBDA")
        return checked(callUser(lambdaForm(head), evalArgs(v)));
      throw Error("bad function: " + print(head));
    }
    default:
      return v;
  }
}

}  // namespace lisp

namespace {

// On RTNORM *result is set and belongs to the caller; on failure it is left untouched. result must
// not be null. args stays the caller's, as the call works on a copy.
int runExternal(const ExternalFunction& fn, const resbuf* args, resbuf** result) {
  Call c;
  c.code = fn.code;
  c.args = duplicateChain(args);
  calls().push_back(c);
  int rc = RSRSLT;
  Module* m = fn.module;
  {
    ModuleScope scope(m == &hostModule() ? nullptr : m);
    // A handler registered for the code is called directly. A module without one gets a message
    // and finds the function itself through acedGetFunCode. The host has no message handler, so a
    // missing handler is an error there.
    auto h = m ? m->funcs.find(fn.code) : std::map<int, int (*)()>::iterator();
    if (m && h != m->funcs.end() && h->second) rc = h->second();
    else if (m && m != &hostModule()) rc = sendMessage(m, AcRx::kInvkSubrMsg, nullptr) == AcRx::kRetError ? RSERR : RSRSLT;
    else rc = RSERR;
  }
  // Read again from the stack: setResult changed the entry there, not the local c, and nested
  // calls may have moved it.
  Call done = calls().back();
  calls().pop_back();
  acutRelRb(done.args);
  if (rc == RSERR) {
    acutRelRb(done.result);
    return RTERROR;
  }
  // A module that returned nothing counts as having returned nil.
  if (!done.resultSet) done.result = acutNewRb(RTNIL);
  *result = done.result;
  return RTNORM;
}

Value callExternal(const ExternalFunction& fn, const std::vector<Value>& args) {
  resbuf* chain = lisp::toResbufChain(args);
  resbuf* result = nullptr;
  int rc = runExternal(fn, chain, &result);
  acutRelRb(chain);
  if (rc != RTNORM) throw Error("function failed: " + fn.name);
  Value v;
  try {
    v = result && result->restype == RTVOID ? Value::voidValue() : lisp::fromResbufValue(result);
  } catch (const Error&) {
    // The buffers are released on this path too before the error goes on.
    acutRelRb(result);
    throw;
  }
  // acedRetList hands a list: keep it a list even with one item.
  if (result && result->restype == RTLB && v.type != Value::List) v = Value::list({v});
  acutRelRb(result);
  return v;
}

Module* callerModule(const void* address) {
  // The module whose code holds the address wins. Failing that, the module now running is taken,
  // and then the host, so the result is never null.
  Module* m = moduleOwning(address);
  if (!m) m = currentModule();
  return m ? m : &hostModule();
}

}  // namespace

std::unique_ptr<LispSymbolTable> newLispSymbols() { return std::make_unique<LispSymbolTable>(); }

// Each document has its own symbols, so the answer changes with the current document. Do not keep
// the pointer across anything that may switch or close documents.
LispSymbolTable* currentLispSymbols() {
  AcApDocument* doc = curDoc();
  if (doc && doc->impl().lisp) return doc->impl().lisp.get();
  return &sessionSymbols();
}

bool evalLisp(const std::string& text, std::string* printed, resbuf** result) {
  return evalLisp(text, printed, result, nullptr);
}

bool evalLisp(const std::string& text, std::string* printed, resbuf** result, bool* unread) {
  // *unread becomes true only when the text could not be read, in which case nothing was
  // evaluated. An error during evaluation leaves it false.
  if (unread) *unread = false;
  try {
    Value last = Value::voidValue();
    std::vector<Value> exprs;
    try {
      exprs = lisp::read(text);
    } catch (const Error&) {
      if (unread) *unread = true;
      throw;
    }
    for (const Value& expr : exprs) last = lisp::eval(expr);
    if (printed) *printed = last.type == Value::Void ? "" : lisp::print(last);
    // A void value gives a null result here, so a caller must be ready for null even when true is
    // returned.
    if (result) *result = last.type == Value::Void ? nullptr : lisp::toResbuf(last);
    return true;
  } catch (const Error& e) {
    printText(std::string("\n; error: ") + e.what());
    return false;
  }
}

int invokeExternal(const std::string& name, const resbuf* args, resbuf** result, bool* found) {
  const ExternalFunction* fn = findFunction(upper(name));
  // *found separates an unknown name from a function that was called and failed; both return
  // RTERROR.
  if (found) *found = fn != nullptr;
  if (!fn) return RTERROR;
  ExternalFunction copy = *fn;
  return runExternal(copy, args, result);
}

namespace {

// A "c:NAME" function defined in AutoLISP (defun): it comes before an external one of the name,
// as when (c:NAME) is evaluated.
bool definedCommandFunction(const std::string& upperName) {
  const auto& vars = currentLispSymbols()->vars;
  const auto it = vars.find(upperName);
  return it != vars.end() && it->second.type == Value::Usubr;
}

}  // namespace

bool hasCommandFunction(const std::string& commandName) {
  // Commands are functions whose name starts with "C:". The command name "test" is looked up as
  // "C:TEST".
  const std::string name = "C:" + upper(commandName);
  return definedCommandFunction(name) || findFunction(name) != nullptr;
}

Module* commandFunctionModule(const std::string& commandName) {
  const std::string name = "C:" + upper(commandName);
  // Null has three causes: the name is defined in AutoLISP, it is not defined at all, or it was
  // registered by the host itself.
  const ExternalFunction* fn = definedCommandFunction(name) ? nullptr : findFunction(name);
  return fn && fn->module != &hostModule() ? fn->module : nullptr;
}

std::vector<std::string> commandFunctionNames() {
  std::vector<std::string> out;
  for (const auto& [name, fn] : currentLispSymbols()->functions)
    if (name.rfind("C:", 0) == 0 && name.size() > 2) out.push_back(name.substr(2));
  for (const auto& [name, value] : currentLispSymbols()->vars)
    if (name.rfind("C:", 0) == 0 && name.size() > 2 && value.type == Value::Usubr) out.push_back(name.substr(2));
  std::sort(out.begin(), out.end());
  // A name may be both external and defined with DEFUN. unique removes only neighbours, so the
  // names must be sorted first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

int runCommandFunction(const std::string& commandName) {
  const std::string name = "C:" + upper(commandName);
  if (!definedCommandFunction(name)) {
    resbuf* result = nullptr;
    int rc = invokeExternal(name, nullptr, &result);
    acutRelRb(result);
    return rc;
  }
  try {
    lisp::apply(Value::sym(name), {});
    return RTNORM;
  } catch (const Error& e) {
    printText(std::string("\n; error: ") + e.what());
    // An Escape at one of its prompts cancelled it.
    return std::string(e.what()) == "Function cancelled" ? RTCAN : RTERROR;
  }
}

// runExternal dereferences the module stored with a function, so no entry may stay behind for a
// module that is gone. The tables of all documents are searched, not only the current one, and the
// session table as well.
void forgetLispOf(Module* m) {
  for (AcApDocument* doc : documentList()) {
    auto& fns = doc->impl().lisp->functions;
    for (auto it = fns.begin(); it != fns.end();)
      it = it->second.module == m ? fns.erase(it) : std::next(it);
  }
  auto& fns = sessionSymbols().functions;
  for (auto it = fns.begin(); it != fns.end();) it = it->second.module == m ? fns.erase(it) : std::next(it);
}

void resetLisp() {
  // Only the session table and the host's handlers are emptied here; the tables held by documents
  // are not touched.
  sessionSymbols().vars.clear();
  sessionSymbols().functions.clear();
  hostModule().funcs.clear();
}

}  // namespace cad

int acedDefun(const char* sname, short funcno) {
  if (!sname || !*sname) return RTERROR;
  cad::ExternalFunction fn;
  fn.name = sname;
  // The return address must be taken in this function itself, because it identifies the module
  // that called. Inside a helper it would point back into the host.
  fn.module = cad::callerModule(__builtin_return_address(0));
  fn.code = funcno;
  cad::currentLispSymbols()->functions[cad::upper(sname)] = fn;
  return RTNORM;
}

int acedUndef(const char* sname, short funcno) {
  if (!sname) return RTERROR;
  auto& fns = cad::currentLispSymbols()->functions;
  auto it = fns.find(cad::upper(sname));
  // The code must match as well as the name: a function defined with code 5 is not removed by a
  // request with code 6.
  if (it == fns.end() || it->second.code != funcno) return RTERROR;
  fns.erase(it);
  return RTNORM;
}

int acedRegFunc(int (*fhdl)(void), int fcode) {
  cad::Module* m = cad::callerModule(__builtin_return_address(0));
  if (fhdl) {
    // The handler belongs to the module that contains its code, even if another module registers
    // it. The caller counts only when the owner is unknown.
    if (cad::Module* owner = cad::moduleOwning(reinterpret_cast<const void*>(fhdl))) m = owner;
    m->funcs[fcode] = fhdl;
  } else {
    m->funcs.erase(fcode);
  }
  return RTNORM;
}

// Outside a call there is no code to report, and RTERROR is returned in its place.
int acedGetFunCode() { return cad::calls().empty() ? static_cast<int>(RTERROR) : cad::calls().back().code; }

struct resbuf* acedGetArgs() {
  if (cad::calls().empty()) return nullptr;
  // The caller gets a copy and has to release it. The original is released by runExternal when the
  // call ends.
  return cad::duplicateChain(cad::calls().back().args);
}

int acedRetInt(int ival) {
  resbuf* rb = acutNewRb(RTSHORT);
  // A short buffer holds -32768 to 32767. A larger value such as 40000 changes the buffer to a
  // long before it is stored.
  if (ival < -32768 || ival > 32767) {
    rb->restype = RTLONG;
    rb->resval.rlong = ival;
  } else {
    rb->resval.rint = static_cast<short>(ival);
  }
  cad::setResult(rb);
  return RTNORM;
}

int acedRetReal(ads_real rval) {
  resbuf* rb = acutNewRb(RTREAL);
  rb->resval.rreal = rval;
  cad::setResult(rb);
  return RTNORM;
}

int acedRetPoint(const ads_point pt) {
  resbuf* rb = acutNewRb(RT3DPOINT);
  for (int k = 0; k < 3; ++k) rb->resval.rpoint[k] = pt[k];
  cad::setResult(rb);
  return RTNORM;
}

int acedRetStr(const char* s) {
  resbuf* rb = acutNewRb(RTSTR);
  acutNewString(s ? s : "", rb->resval.rstring);
  cad::setResult(rb);
  return RTNORM;
}

int acedRetVal(const struct resbuf* rbuf) {
  if (!rbuf) return RTERROR;
  resbuf* copy = cad::duplicateRb(rbuf);
  cad::setResult(copy);
  return RTNORM;
}

int acedRetName(const ads_name aname, int type) {
  // The two name types share one layout, so the type given here is all that tells an entity from a
  // selection set. Others are refused before anything is allocated.
  if (type != RTENAME && type != RTPICKS) return RTERROR;
  resbuf* rb = acutNewRb(type);
  rb->resval.rlname[0] = aname[0];
  rb->resval.rlname[1] = aname[1];
  cad::setResult(rb);
  return RTNORM;
}

int acedRetList(const struct resbuf* rbuf) {
  // The list as one value: RTLB items RTLE.
  resbuf* head = acutNewRb(RTLB);
  resbuf* tail = head;
  tail->rbnext = cad::duplicateChain(rbuf);
  while (tail->rbnext) tail = tail->rbnext;
  tail->rbnext = acutNewRb(RTLE);
  cad::setResult(head);
  return RTNORM;
}

int acedRetNil() {
  cad::setResult(acutNewRb(RTNIL));
  return RTNORM;
}

int acedRetT() {
  cad::setResult(acutNewRb(RTT));
  return RTNORM;
}

int acedRetVoid() {
  cad::setResult(acutNewRb(RTVOID));
  return RTNORM;
}

int acedInvoke(const struct resbuf* args, struct resbuf** returnValue) {
  // Cleared first, so a caller that ignores the return code does not read an old pointer.
  if (returnValue) *returnValue = nullptr;
  if (!args || args->restype != RTSTR || !args->resval.rstring) return RTERROR;
  std::string name = args->resval.rstring;
  bool found = false;
  resbuf* result = nullptr;
  int rc = cad::invokeExternal(name, args->rbnext, &result, &found);
  // External functions are tried first, then built-ins, then functions from DEFUN. An external
  // function that was found but failed does not fall through to the others.
  if (!found) {
    // A host function or a function defined in AutoLISP: evaluate it with quoted arguments.
    std::string upperName = cad::upper(name);
    cad::lisp::Value fn = cad::lisp::Value::subr(upperName);
    if (!cad::lisp::findBuiltin(upperName)) {
      auto var = cad::currentLispSymbols()->vars.find(upperName);
      if (var == cad::currentLispSymbols()->vars.end() || var->second.type != cad::lisp::Value::Usubr) return RTERROR;
      fn = var->second;
    }
    try {
      cad::lisp::Value r = cad::lisp::apply(fn, cad::lisp::fromResbuf(args->rbnext));
      result = cad::lisp::toResbuf(r);
      rc = RTNORM;
    } catch (const cad::lisp::Error& e) {
      cad::printText(std::string("\n; error: ") + e.what());
      return RTERROR;
    }
  }
  if (rc != RTNORM) return rc;
  if (returnValue) *returnValue = result;
  else acutRelRb(result);
  return RTNORM;
}

int acedGetSym(const char* sname, struct resbuf** value) {
  if (!sname || !value) return RTERROR;
  // An unbound name is not an error: the answer is a nil buffer and RTNORM. The caller owns the
  // buffer.
  auto& vars = cad::currentLispSymbols()->vars;
  auto it = vars.find(cad::upper(sname));
  *value = it == vars.end() ? acutNewRb(RTNIL) : cad::lisp::toResbuf(it->second);
  return RTNORM;
}

int acedPutSym(const char* sname, struct resbuf* value) {
  if (!sname) return RTERROR;
  try {
    // The value is converted before the table entry is looked up or created, so a failed
    // conversion leaves the symbol as it was.
    cad::currentLispSymbols()->vars[cad::upper(sname)] = cad::lisp::fromResbufValue(value);
  } catch (const cad::lisp::Error& e) {
    cad::printText(std::string("\n; error: ") + e.what());
    return RTERROR;
  }
  return RTNORM;
}

int ads_queueexpr(const char* expr) {
  if (!expr) return RTERROR;
  // The expression is only queued, so RTNORM says nothing about whether it can be read or
  // evaluated.
  cad::queueExpression(expr);
  return RTNORM;
}
