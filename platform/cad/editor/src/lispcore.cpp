// AutoLISP's everyday functions: arithmetic (32-bit integers that wrap, reals), comparison and
// logic, lists (with dotted pairs), mapping, strings and conversions, and plane geometry.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cad/sysvars.h"
#include "internal.h"
#include "lisp_internal.h"

namespace cad::lisp {

namespace {

// --- numbers ----------------------------------------------------------------------------------

long wrap(int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))); }

// Calls numArg on every argument only for the error it throws, so a later argument that is not a
// number is refused even after a real has been seen. An empty list counts as all integers.
bool allInts(const std::vector<Value>& a, const char* fn) {
  bool ints = true;
  for (size_t k = 0; k < a.size(); ++k) {
    numArg(a, k, fn);
    if (a[k].type != Value::Int) ints = false;
  }
  return ints;
}

enum class Op { Add, Sub, Mul, Div };

// Folds the arguments from left to right. One real anywhere makes the whole calculation real from
// the first step: (/ 7 2 2.0) is 1.75, where an integer first step would have given 1.5.
Value arith(const std::vector<Value>& a, Op op, const char* fn) {
  bool ints = allInts(a, fn);
  // No arguments give 0, or 1 for a product; past this point a[0] exists.
  if (a.empty()) return Value::integer(op == Op::Mul ? 1 : 0);
  // A lone argument to "-" is negated. Widening to 64 bits first lets -2147483648 be negated
  // without overflow; the wrap then brings it back to -2147483648. For the other operators a lone
  // argument falls through the loops and comes back unchanged.
  if (a.size() == 1 && op == Op::Sub) return ints ? Value::integer(wrap(-static_cast<int64_t>(a[0].i))) : Value::real(-a[0].number());
  if (ints) {
    // The total is kept in 64 bits but wrapped to 32 after each step: 2147483647 + 1 becomes
    // 2147483648, then -2147483648.
    int64_t acc = a[0].i;
    for (size_t k = 1; k < a.size(); ++k) {
      int64_t x = a[k].i;
      switch (op) {
        case Op::Add: acc = wrap(acc + x); break;
        case Op::Sub: acc = wrap(acc - x); break;
        // Multiplied as unsigned because signed overflow is undefined in C++; the low 32 bits,
        // which are what wrap keeps, are the same either way.
        case Op::Mul: acc = wrap(static_cast<int64_t>(static_cast<uint64_t>(acc) * static_cast<uint64_t>(x))); break;
        case Op::Div:
          if (x == 0) throw Error("divide by zero");
          // Truncates toward zero, so -7 / 2 is -3. In 64 bits -2147483648 / -1 is representable,
          // and the wrap turns it back into -2147483648.
          acc = wrap(acc / x);
          break;
      }
    }
    return Value::integer(static_cast<long>(acc));
  }
  double acc = a[0].number();
  for (size_t k = 1; k < a.size(); ++k) {
    double x = a[k].number();
    switch (op) {
      case Op::Add: acc += x; break;
      case Op::Sub: acc -= x; break;
      case Op::Mul: acc *= x; break;
      case Op::Div:
        // Checked for reals too, so a zero divisor raises the same error as with integers and does
        // not yield an infinity or a NaN.
        if (x == 0) throw Error("divide by zero");
        acc /= x;
        break;
    }
  }
  return Value::real(acc);
}

Value addFn(const std::vector<Value>& a) { return arith(a, Op::Add, "+"); }
Value subFn(const std::vector<Value>& a) { return arith(a, Op::Sub, "-"); }
Value mulFn(const std::vector<Value>& a) { return arith(a, Op::Mul, "*"); }
Value divFn(const std::vector<Value>& a) { return arith(a, Op::Div, "/"); }

// Folds from the left like arith, with the same switch to reals when any argument is one. The sign
// follows the dividend: (REM -7 3) is -1.
Value remFn(const std::vector<Value>& a) {
  bool ints = allInts(a, "REM");
  if (a.empty()) return Value::integer(0);
  if (ints) {
    int64_t acc = a[0].i;
    for (size_t k = 1; k < a.size(); ++k) {
      // Must come before the %, since an integer remainder by zero is undefined in C++.
      if (a[k].i == 0) throw Error("divide by zero");
      acc = acc % a[k].i;
    }
    return Value::integer(static_cast<long>(acc));
  }
  double acc = a[0].number();
  for (size_t k = 1; k < a.size(); ++k) {
    if (a[k].number() == 0) throw Error("divide by zero");
    acc = std::fmod(acc, a[k].number());
  }
  return Value::real(acc);
}

// Adds `by` and keeps the argument's type: an integer wraps at 32 bits, so (1+ 2147483647) is
// -2147483648, while a real stays real.
Value step(const std::vector<Value>& a, int by, const char* fn) {
  arity(a, 1, 1, fn);
  double x = numArg(a, 0, fn);
  return a[0].type == Value::Int ? Value::integer(wrap(static_cast<int64_t>(a[0].i) + by)) : Value::real(x + by);
}
Value incFn(const std::vector<Value>& a) { return step(a, 1, "1+"); }
Value decFn(const std::vector<Value>& a) { return step(a, -1, "1-"); }

Value absFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ABS");
  double x = numArg(a, 0, "ABS");
  // The magnitude of -2147483648 does not fit 32 bits, so the wrap gives that same negative number
  // back.
  return a[0].type == Value::Int ? Value::integer(wrap(std::llabs(a[0].i))) : Value::real(std::fabs(x));
}

// Compares everything as doubles and remembers where the best one is. The comparison is strict, so
// the first of equal values is kept.
Value extreme(const std::vector<Value>& a, bool wantMax, const char* fn) {
  bool ints = allInts(a, fn);
  if (a.empty()) return Value::integer(0);
  double best = a[0].number();
  size_t at = 0;
  for (size_t k = 1; k < a.size(); ++k)
    if (wantMax ? a[k].number() > best : a[k].number() < best) best = a[k].number(), at = k;
  // The result is an integer only when all arguments are: (MAX 3 2.0) gives 3.0.
  return ints ? a[at] : Value::real(best);
}
Value minFn(const std::vector<Value>& a) { return extreme(a, false, "MIN"); }
Value maxFn(const std::vector<Value>& a) { return extreme(a, true, "MAX"); }

Value fixFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "FIX");
  // Drops the fraction toward zero, so -2.7 becomes -2. Reading the number before the type test
  // below also makes a non-number throw.
  double x = std::trunc(numArg(a, 0, "FIX"));
  if (a[0].type == Value::Int) return a[0];
  // The range is tested before the cast, because converting a double that does not fit the target
  // type is undefined. A NaN fails both comparisons and is returned as a real.
  if (x >= INT32_MIN && x <= INT32_MAX) return Value::integer(static_cast<long>(x));
  return Value::real(x);  // out of the integer range
}

Value floatFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "FLOAT");
  return Value::real(numArg(a, 0, "FLOAT"));
}

// Shared body of the one-argument functions that always return a real. `positive` refuses only
// arguments below zero; zero itself is let through to `f`.
Value math1(const std::vector<Value>& a, const char* fn, double (*f)(double), bool positive) {
  arity(a, 1, 1, fn);
  double x = numArg(a, 0, fn);
  if (positive && x < 0) throw Error(std::string("function undefined for argument: ") + print(a[0]));
  return Value::real(f(x));
}
// The type of the parameter `f` selects the double overload of std::sqrt; the same goes for the
// functions below.
Value sqrtFn(const std::vector<Value>& a) { return math1(a, "SQRT", std::sqrt, true); }
Value sinFn(const std::vector<Value>& a) { return math1(a, "SIN", std::sin, false); }
Value cosFn(const std::vector<Value>& a) { return math1(a, "COS", std::cos, false); }
Value expFn(const std::vector<Value>& a) { return math1(a, "EXP", std::exp, false); }

// Not built on math1, because zero has to be refused here as well as negative numbers.
Value logFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "LOG");
  if (numArg(a, 0, "LOG") <= 0) throw Error("function undefined for argument: " + print(a[0]));
  return Value::real(std::log(a[0].number()));
}

// With two arguments the first is y and the second x, and the signs of both choose the quadrant:
// (ATAN 1 -1) is about 2.356. With one, the result stays between -pi/2 and pi/2.
Value atanFn(const std::vector<Value>& a) {
  arity(a, 1, 2, "ATAN");
  double y = numArg(a, 0, "ATAN");
  return Value::real(a.size() == 2 ? std::atan2(y, numArg(a, 1, "ATAN")) : std::atan(y));
}

// Two integers with an exponent of zero or more are multiplied out in wrapping 32-bit arithmetic;
// a real operand or a negative exponent goes through std::pow, so (EXPT 2 -1) is 0.5.
Value exptFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "EXPT");
  double b = numArg(a, 0, "EXPT"), e = numArg(a, 1, "EXPT");
  if (a[0].type == Value::Int && a[1].type == Value::Int && a[1].i >= 0) {
    int64_t r = 1;
    // Wraps after each factor, so (EXPT 2 31) is -2147483648. The cap of 64 rounds keeps a huge
    // exponent from looping for long.
    for (long k = 0; k < a[1].i && k < 64; ++k) r = wrap(static_cast<int64_t>(static_cast<uint64_t>(r) * static_cast<uint64_t>(a[0].i)));
    if (a[1].i >= 64 && a[0].i != 0 && a[0].i != 1 && a[0].i != -1) return Value::real(std::pow(b, e));
    return Value::integer(static_cast<long>(r));
  }
  return Value::real(std::pow(b, e));
}

// Euclid's algorithm on the absolute values. For 12 and 18 the pair (x, y) goes (12, 18), (18,
// 12), (12, 6), (6, 0), and the answer is 6. A zero second argument skips the loop and leaves the
// first.
Value gcdFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "GCD");
  int64_t x = std::llabs(intArg(a, 0, "GCD")), y = std::llabs(intArg(a, 1, "GCD"));
  while (y) x %= y, std::swap(x, y);
  // The wrap matters for one result only: 2147483648, reached when -2147483648 is paired with
  // itself or with zero.
  return Value::integer(wrap(x));
}

Value bits(const std::vector<Value>& a, bool isAnd, const char* fn) {
  // Starts from the value that changes nothing: all bits set for AND, none for OR.
  long acc = isAnd ? -1 : 0;
  for (size_t k = 0; k < a.size(); ++k) acc = isAnd ? (acc & intArg(a, k, fn)) : (acc | intArg(a, k, fn));
  // Without arguments both functions answer 0, so the all-ones start of AND does not leak out.
  return Value::integer(a.empty() ? 0 : wrap(acc));
}
Value logandFn(const std::vector<Value>& a) { return bits(a, true, "LOGAND"); }
Value logiorFn(const std::vector<Value>& a) { return bits(a, false, "LOGIOR"); }

// --- comparison -------------------------------------------------------------------------------

// -1, 0, 1 for two numbers or two strings.
int compare(const Value& x, const Value& y) {
  // An integer and a real are compared as doubles, which hold every 32-bit integer exactly. When
  // neither is smaller the answer is 0, which is also what a NaN gets.
  if (x.isNumber() && y.isNumber()) return x.number() < y.number() ? -1 : x.number() > y.number() ? 1 : 0;
  // Strings are ordered byte by byte, so upper-case ASCII letters sort before lower-case ones.
  if (x.type == Value::Str && y.type == Value::Str) return x.s < y.s ? -1 : x.s > y.s ? 1 : 0;
  // Names the operand at fault: if x is a number or a string, the mismatch is blamed on y,
  // otherwise on x. Comparing 1 with "a" reports "a".
  throw Error("bad argument type: numberp: " + print(x.isNumber() || x.type == Value::Str ? y : x));
}

// The test is a template parameter, so each instance is a plain function that fits FunctionFn and
// can sit in the table. Only neighbours are compared: (/= 1 2 1) is true although the first and
// last are equal. The first pair that fails ends the check, so later arguments are not examined.
template <bool (*Holds)(int)>
Value chain(const std::vector<Value>& a) {
  if (a.empty()) throw Error("too few arguments");
  for (size_t k = 0; k + 1 < a.size(); ++k)
    if (!Holds(compare(a[k], a[k + 1]))) return Value::nil();
  // With one argument the loop compares nothing; comparing it with itself still throws if it is
  // neither a number nor a string.
  if (a.size() == 1) compare(a[0], a[0]);
  return Value::t();
}
bool isEq(int c) { return c == 0; }
bool isNe(int c) { return c != 0; }
bool isLt(int c) { return c < 0; }
bool isGt(int c) { return c > 0; }
bool isLe(int c) { return c <= 0; }
bool isGe(int c) { return c >= 0; }

bool equalValues(const Value& x, const Value& y, double fuzz) {
  if (x.isNumber() && y.isNumber()) return std::fabs(x.number() - y.number()) <= fuzz;
  if (x.type != y.type) return false;
  switch (x.type) {
    case Value::Nil:
    case Value::T: return true;
    case Value::Str:
    case Value::Sym:
    case Value::Subr: return x.s == y.s;
    case Value::Ename:
    case Value::Picks: return x.name[0] == y.name[0] && x.name[1] == y.name[1];
    case Value::List:
    case Value::Usubr:
      // The dotted flag keeps (a . b) apart from (a b), which hold the same two items. For a user
      // function `s` is its name, so the same body under another name is not equal.
      if (x.items.size() != y.items.size() || x.dotted != y.dotted || x.s != y.s) return false;
      for (size_t k = 0; k < x.items.size(); ++k)
        if (!equalValues(x.items[k], y.items[k], fuzz)) return false;
      return true;
    // Numbers were settled above, so this is reached by Void, which equals nothing, not even
    // another Void.
    default: return false;
  }
}

Value equalFn(const std::vector<Value>& a) {
  arity(a, 2, 3, "EQUAL");
  return boolean(equalValues(a[0], a[1], a.size() > 2 ? numArg(a, 2, "EQUAL") : 0.0));
}

// Values have no identity here: EQ answers as EQUAL does without a fuzz.
Value eqFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "EQ");
  return boolean(equalValues(a[0], a[1], 0.0));
}

Value notFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "NOT");
  return boolean(a[0].isNil());
}

Value zeropFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ZEROP");
  return boolean(numArg(a, 0, "ZEROP") == 0);
}

Value minuspFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "MINUSP");
  return boolean(numArg(a, 0, "MINUSP") < 0);
}

Value numberpFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "NUMBERP");
  return boolean(a[0].isNumber());
}

Value listpFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "LISTP");
  // Nil is the empty list: Value::list returns it when given no items. It therefore answers true
  // both here and to ATOM.
  return boolean(a[0].isNil() || a[0].type == Value::List);
}

Value atomFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ATOM");
  return boolean(a[0].type != Value::List);
}

Value boundpFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "BOUNDP");
  if (a[0].type != Value::Sym) throw Error("bad argument type: symbolp " + print(a[0]));
  auto& vars = currentLispSymbols()->vars;
  // No case folding is needed, as symbol names and the table's keys are both upper case.
  auto it = vars.find(a[0].s);
  // A variable holding nil counts as unbound, while the name of a built-in counts as bound even
  // without a variable.
  return boolean((it != vars.end() && !it->second.isNil()) || findBuiltin(a[0].s));
}

Value typeFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "TYPE");
  switch (a[0].type) {
    case Value::Nil: return Value::nil();
    // T has a value type of its own but reports itself as a symbol.
    case Value::T:
    case Value::Sym: return Value::sym("SYM");
    case Value::Int: return Value::sym("INT");
    case Value::Real: return Value::sym("REAL");
    case Value::Str: return Value::sym("STR");
    case Value::List: return Value::sym("LIST");
    case Value::Ename: return Value::sym("ENAME");
    case Value::Picks: return Value::sym("PICKSET");
    // Subr values carry only a name; one that is not in the built-in table is reported as an
    // external function.
    case Value::Subr: return Value::sym(findBuiltin(a[0].s) ? "SUBR" : "EXSUBR");
    case Value::Usubr: return Value::sym("USUBR");
    case Value::Void: return Value::nil();
  }
  return Value::nil();
}

// --- lists ------------------------------------------------------------------------------------

const Value& listArg(const std::vector<Value>& a, size_t k, const char* fn) {
  // The reference points into the argument vector, so it is valid only as long as that vector is.
  const Value& v = arg(a, k, fn);
  if (!v.isNil() && v.type != Value::List) throw Error("bad argument type: listp " + print(v));
  return v;
}

// A proper list's items (a dotted list is refused).
const Items& properItems(const std::vector<Value>& a, size_t k, const char* fn) {
  const Value& v = listArg(a, k, fn);
  if (v.dotted) throw Error("bad list: " + print(v));
  // Nil holds no items, so callers get an empty list and need no separate case for it.
  return v.items;
}

Value car(const Value& l) {
  if (l.isNil()) return Value::nil();
  if (l.type != Value::List) throw Error("bad argument type: consp " + print(l));
  // The first item exists, because Value::list never makes a List without items.
  return l.items[0];
}

Value cdr(const Value& l) {
  if (l.isNil()) return Value::nil();
  if (l.type != Value::List) throw Error("bad argument type: consp " + print(l));
  // In a dotted pair the second item is itself the rest, so the CDR of (a . b) is b and not a
  // list.
  if (l.dotted && l.items.size() == 2) return l.items[1];
  // The rest shares the buffer of the original, so nothing is copied. Keeping the flag makes (a b
  // . c) shrink to (b . c) and then to c, while a proper list of one item becomes nil.
  return Value::list(l.items.drop(1), l.dotted);
}

// CAR, CDR and their compositions: the letters between C and R, applied from the right.
template <const char* Path>
Value cxr(const std::vector<Value>& a) {
  arity(a, 1, 1, Path);
  Value v = a[0];
  std::string p = Path;
  // The index skips the final R and stops before the leading C. For CADR it takes k = 2, 'D', then
  // k = 1, 'A', which is the CAR of the CDR.
  for (size_t k = p.size() - 1; k-- > 1;) v = p[k] == 'A' ? car(v) : cdr(v);
  return v;
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char kCar[] = "CAR", kCdr[] = "CDR", kCadr[] = "CADR", kCddr[] = "CDDR", kCaar[] = "CAAR",
               kCdar[] = "CDAR", kCaddr[] = "CADDR", kCadar[] = "CADAR";

Value listFn(const std::vector<Value>& a) { return Value::list(a); }

Value consFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "CONS");
  const Value& rest = a[1];
  if (rest.isNil()) return Value::list(std::vector<Value>{a[0]});
  // Anything that is not a list as the second argument makes a dotted pair.
  if (rest.type != Value::List) return Value::list(std::vector<Value>{a[0], rest}, true);
  // withFront may extend the buffer shared with `rest`, which leaves what `rest` sees unchanged.
  // The flag carries over, so CONS of a onto (b . c) gives (a b . c).
  return Value::list(rest.items.withFront(a[0]), rest.dotted);
}

Value lengthFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "LENGTH");
  return Value::integer(static_cast<long>(properItems(a, 0, "LENGTH").size()));
}

Value nthFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "NTH");
  long n = intArg(a, 0, "NTH");
  const Items& items = properItems(a, 1, "NTH");
  // Counts from zero; an index below zero or past the end gives nil and no error.
  return n >= 0 && static_cast<size_t>(n) < items.size() ? items[static_cast<size_t>(n)] : Value::nil();
}

Value appendFn(const std::vector<Value>& a) {
  size_t n = 0;
  // A first pass checks each argument and adds up the sizes, so that the total goes through
  // checkListItems before any memory is reserved or item copied.
  for (size_t k = 0; k < a.size(); ++k) n += properItems(a, k, "APPEND").size();
  checkListItems(n);
  std::vector<Value> out;
  out.reserve(n);
  for (size_t k = 0; k < a.size(); ++k) {
    const Items& items = properItems(a, k, "APPEND");
    out.insert(out.end(), items.begin(), items.end());
  }
  return Value::list(std::move(out));
}

Value reverseFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "REVERSE");
  // Makes a copy, since the items of a list may be shared with other values and must not be
  // reordered in place.
  std::vector<Value> items = properItems(a, 0, "REVERSE");
  std::reverse(items.begin(), items.end());
  return Value::list(std::move(items));
}

Value lastFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "LAST");
  const Items& items = properItems(a, 0, "LAST");
  // The empty case has to be caught first: back() on an empty list would compute an index below
  // zero.
  return items.empty() ? Value::nil() : items.back();
}

// Returns the rest of the list from the first match on, not just the item: (MEMBER 2 '(1 2 3)) is
// (2 3). That tail shares the list's buffer.
Value memberFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "MEMBER");
  const Items& items = properItems(a, 1, "MEMBER");
  for (size_t k = 0; k < items.size(); ++k)
    if (equalValues(items[k], a[0], 0.0)) return Value::list(items.drop(k));
  return Value::nil();
}

Value assocFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "ASSOC");
  // Items that are not lists are passed over. The whole entry is returned, key included, whether
  // it is a dotted pair or a list.
  for (const Value& item : properItems(a, 1, "ASSOC"))
    if (item.type == Value::List && equalValues(item.items[0], a[0], 0.0)) return item;
  return Value::nil();
}

// The arguments are the new item, the old item and the list. Only top-level items are compared, so
// an occurrence inside a nested list stays; every match is replaced, not just the first.
Value substFn(const std::vector<Value>& a) {
  arity(a, 3, 3, "SUBST");
  const Value& list = listArg(a, 2, "SUBST");
  // listArg lets only nil through besides lists, so this returns nil for nil.
  if (list.type != Value::List) return list;
  std::vector<Value> items = list.items;
  for (Value& item : items)
    if (equalValues(item, a[1], 0.0)) item = a[0];
  return Value::list(items, list.dotted);
}

Value nullFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "NULL");
  return boolean(a[0].isNil());
}

Value mapcarFn(const std::vector<Value>& a) {
  if (a.size() < 2) throw Error("too few arguments: MAPCAR");
  // Shrinks to the length of the shortest list. At least one list is present after the check
  // above, so the starting value never reaches the loop.
  size_t n = SIZE_MAX;
  for (size_t k = 1; k < a.size(); ++k) n = std::min(n, properItems(a, k, "MAPCAR").size());
  std::vector<Value> out;
  for (size_t i = 0; i < n; ++i) {
    std::vector<Value> args;
    // Takes the i-th item of each list: mapping + over (1 2 3) and (10 20) calls it with 1 10 and
    // with 2 20, giving (11 22). The pass above already refused dotted lists, so they are read
    // directly here.
    for (size_t k = 1; k < a.size(); ++k) args.push_back(a[k].items[i]);
    // Qualified because an unqualified call with a std::vector argument would also look in
    // namespace std, where std::apply lives.
    out.push_back(lisp::apply(a[0], args));
  }
  return Value::list(std::move(out));
}

Value applyFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "APPLY");
  // The list is copied into an argument vector. Nil becomes an empty one, so applying + to nil
  // gives 0.
  return lisp::apply(a[0], properItems(a, 1, "APPLY"));
}

// --- strings ----------------------------------------------------------------------------------

Value strcatFn(const std::vector<Value>& a) {
  size_t n = 0;
  for (size_t k = 0; k < a.size(); ++k) {
    const Value& v = arg(a, k, "STRCAT");
    if (v.type != Value::Str) throw Error("bad argument type: stringp " + print(v));
    n += v.s.size();
  }
  // The total is checked before the result is allocated; the loop above has by then made sure that
  // each argument is a string.
  checkStringBytes(n);
  std::string out;
  out.reserve(n);
  for (size_t k = 0; k < a.size(); ++k) out += a[k].s;
  return Value::str(out);
}

// Adds up the lengths of all its arguments, counted in bytes and not in characters.
Value strlenFn(const std::vector<Value>& a) {
  size_t n = 0;
  for (size_t k = 0; k < a.size(); ++k) n += strArg(a, k, "STRLEN").size();
  return Value::integer(static_cast<long>(n));
}

Value substrFn(const std::vector<Value>& a) {
  arity(a, 2, 3, "SUBSTR");
  std::string s = strArg(a, 0, "SUBSTR");
  long start = intArg(a, 1, "SUBSTR");
  if (start < 1) throw Error("bad argument value: positive " + print(a[1]));
  // Answering here also keeps the start within what std::string::substr accepts, as it throws for
  // a position beyond the end.
  if (static_cast<size_t>(start) > s.size()) return Value::str("");
  size_t len = std::string::npos;
  if (a.size() > 2) {
    long l = intArg(a, 2, "SUBSTR");
    if (l < 0) throw Error("bad argument value: non-negative " + print(a[2]));
    len = static_cast<size_t>(l);
  }
  // Positions count from 1 in Lisp and from 0 here: (SUBSTR "abcd" 2 2) is "bc". A missing length,
  // or one running past the end, takes the rest of the string.
  return Value::str(s.substr(static_cast<size_t>(start - 1), len));
}

Value strcaseFn(const std::vector<Value>& a) {
  arity(a, 1, 2, "STRCASE");
  std::string s = strArg(a, 0, "STRCASE");
  // Any second argument other than nil asks for lower case, even 0.
  bool lower = a.size() > 1 && !a[1].isNil();
  // The cast to unsigned char is required, as the C functions are undefined for negative values
  // other than EOF. Each byte is converted by itself.
  for (char& c : s) c = static_cast<char>(lower ? std::tolower(static_cast<unsigned char>(c)) : std::toupper(static_cast<unsigned char>(c)));
  return Value::str(s);
}

Value itoaFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ITOA");
  return Value::str(std::to_string(intArg(a, 0, "ITOA")));
}

Value atoiFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ATOI");
  // Reads the leading number and ignores what follows: "12abc" gives 12, and text without a number
  // gives 0.
  long long v = std::strtoll(strArg(a, 0, "ATOI").c_str(), nullptr, 10);
  // Unlike the arithmetic above, this clamps and does not wrap: "3000000000" becomes 2147483647.
  return Value::integer(static_cast<long>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)));
}

Value atofFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ATOF");
  return Value::real(std::strtod(strArg(a, 0, "ATOF").c_str(), nullptr));
}

// (rtos number [mode [precision]]): mode 1 scientific, others decimal; LUNITS and LUPREC by default.
Value rtosFn(const std::vector<Value>& a) {
  arity(a, 1, 3, "RTOS");
  double x = numArg(a, 0, "RTOS");
  long mode = a.size() > 1 ? intArg(a, 1, "RTOS") : getSysVarInt("LUNITS", 2);
  long prec = a.size() > 2 ? intArg(a, 2, "RTOS") : getSysVarInt("LUPREC", 4);
  // Also keeps the text within the buffer: the largest double has 309 digits before the point, and
  // with a sign, the point, 16 decimals and the terminator it needs 328 bytes.
  prec = std::clamp(prec, 0L, 16L);
  char buf[400];
  // With precision 2, 1234.5 prints as 1.23E+03 in mode 1.
  std::snprintf(buf, sizeof buf, mode == 1 ? "%.*E" : "%.*f", static_cast<int>(prec), x);
  return Value::str(buf);
}

Value asciiFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ASCII");
  std::string s = strArg(a, 0, "ASCII");
  // The cast keeps bytes above 127 positive, in the 0 to 255 range that CHR works with.
  return Value::integer(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

Value chrFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "CHR");
  long c = intArg(a, 0, "CHR");
  // Zero is refused along with values that do not fit a byte, so the result never holds a NUL
  // character.
  if (c <= 0 || c > 255) return Value::str("");
  return Value::str(std::string(1, static_cast<char>(c)));
}

Value readFn(const std::vector<Value>& a) {
  arity(a, 0, 1, "READ");
  if (a.empty()) return Value::nil();
  // The whole text is parsed although only the first expression is returned, so a syntax error
  // further on throws too.
  std::vector<Value> all = read(strArg(a, 0, "READ"));
  return all.empty() ? Value::nil() : all[0];
}

// --- plane geometry ---------------------------------------------------------------------------

AcGePoint3d pointArg(const std::vector<Value>& a, size_t k, const char* fn) {
  const Value& v = arg(a, k, fn);
  if (!v.isPoint()) throw Error("bad argument type: 2D/3D point: " + print(v));
  // A point of two numbers gets a z of zero. Callers that must tell the two kinds apart look at
  // the size of the original list.
  return AcGePoint3d(v.items[0].number(), v.items[1].number(), v.items.size() > 2 ? v.items[2].number() : 0.0);
}

Value distanceFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "DISTANCE");
  AcGePoint3d p = pointArg(a, 0, "DISTANCE"), q = pointArg(a, 1, "DISTANCE");
  // If either point lacks a z, the height of the other is ignored: from (0 0) to (3 4 12) the
  // distance is 5.0, while from (0 0 0) it is 13.0.
  bool flat = a[0].items.size() == 2 || a[1].items.size() == 2;
  double dz = flat ? 0.0 : q.z - p.z;
  return Value::real(std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + dz * dz));
}

Value angleFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "ANGLE");
  AcGePoint3d p = pointArg(a, 0, "ANGLE"), q = pointArg(a, 1, "ANGLE");
  double ang = std::atan2(q.y - p.y, q.x - p.x);
  // atan2 answers between -pi and pi; adding a full turn to negative angles makes the result run
  // from 0 up. Straight down, -pi/2, becomes 3*pi/2. Heights play no part.
  if (ang < 0) ang += 2 * M_PI;
  return Value::real(ang);
}

// The angle is in radians and the move stays in the plane: (POLAR '(1 2) 0.0 5.0) is (6.0 2.0).
// The coordinates come back as reals even when the point was given in integers.
Value polarFn(const std::vector<Value>& a) {
  arity(a, 3, 3, "POLAR");
  AcGePoint3d p = pointArg(a, 0, "POLAR");
  double ang = numArg(a, 1, "POLAR"), d = numArg(a, 2, "POLAR");
  std::vector<Value> out{Value::real(p.x + d * std::cos(ang)), Value::real(p.y + d * std::sin(ang))};
  // The result has as many coordinates as the point given, with z unchanged.
  if (a[0].items.size() == 3) out.push_back(Value::real(p.z));
  return Value::list(std::move(out));
}

}  // namespace

// Registers every function above under its Lisp name. Names must be in upper case, since
// findBuiltin looks them up that way; a function missing from the rows cannot be called from Lisp.
void addCoreFunctions(BuiltinTable& t) {
  struct Row {
    const char* name;
    FunctionFn fn;
  };
  static const Row rows[] = {
      {"+", addFn}, {"-", subFn}, {"*", mulFn}, {"/", divFn}, {"REM", remFn}, {"1+", incFn}, {"1-", decFn},
      {"ABS", absFn}, {"MIN", minFn}, {"MAX", maxFn}, {"FIX", fixFn}, {"FLOAT", floatFn}, {"SQRT", sqrtFn},
      {"SIN", sinFn}, {"COS", cosFn}, {"ATAN", atanFn}, {"EXP", expFn}, {"LOG", logFn}, {"EXPT", exptFn},
      {"GCD", gcdFn}, {"LOGAND", logandFn}, {"LOGIOR", logiorFn},
      {"=", chain<isEq>}, {"/=", chain<isNe>}, {"<", chain<isLt>}, {">", chain<isGt>}, {"<=", chain<isLe>},
      {">=", chain<isGe>}, {"EQ", eqFn}, {"EQUAL", equalFn}, {"NOT", notFn}, {"NULL", nullFn}, {"ZEROP", zeropFn},
      {"MINUSP", minuspFn}, {"NUMBERP", numberpFn}, {"LISTP", listpFn}, {"ATOM", atomFn}, {"BOUNDP", boundpFn},
      {"TYPE", typeFn},
      {"LIST", listFn}, {"CONS", consFn}, {"CAR", cxr<kCar>}, {"CDR", cxr<kCdr>}, {"CADR", cxr<kCadr>},
      {"CDDR", cxr<kCddr>}, {"CAAR", cxr<kCaar>}, {"CDAR", cxr<kCdar>}, {"CADDR", cxr<kCaddr>},
      {"CADAR", cxr<kCadar>}, {"LENGTH", lengthFn}, {"NTH", nthFn}, {"APPEND", appendFn}, {"REVERSE", reverseFn},
      {"LAST", lastFn}, {"MEMBER", memberFn}, {"ASSOC", assocFn}, {"SUBST", substFn}, {"MAPCAR", mapcarFn},
      {"APPLY", applyFn},
      {"STRCAT", strcatFn}, {"STRLEN", strlenFn}, {"SUBSTR", substrFn}, {"STRCASE", strcaseFn}, {"ITOA", itoaFn},
      {"ATOI", atoiFn}, {"ATOF", atofFn}, {"RTOS", rtosFn}, {"ASCII", asciiFn}, {"CHR", chrFn}, {"READ", readFn},
      {"DISTANCE", distanceFn}, {"ANGLE", angleFn}, {"POLAR", polarFn},
  };
  // Creates the entry if needed and sets only `fn`. A name that is already in the table gets its
  // function replaced and keeps its `special` pointer.
  for (const Row& r : rows) t[r.name].fn = r.fn;
}

}  // namespace cad::lisp
