// AutoLISP internals: values, the reader and printer, conversions to and from result buffers,
// the built-in functions, and the per-document symbols and external functions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/budgets.h"
#include "cad/resbuf.h"

namespace cad {

struct Module;

namespace lisp {

struct Value;

// The items of a list, shared by every value that holds the list or one of its tails: copying a
// list, CDR and CONS onto a list cost the same whatever its length. The items are kept last
// first in a buffer that only grows at its end (what a value sees of it never changes), so a
// CONS onto the newest list of a buffer adds to it, and one onto an older list copies.
class Items {
 public:
  class const_iterator;
  Items() = default;
  Items(const std::vector<Value>& items);  // NOLINT: lists are made from vectors
  size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  const Value& operator[](size_t k) const;
  const Value& front() const { return (*this)[0]; }
  const Value& back() const { return (*this)[mSize - 1]; }
  const_iterator begin() const;
  const_iterator end() const;
  operator std::vector<Value>() const;  // NOLINT: a copy for those that change it
  // The list without its first `k` items.
  Items drop(size_t k) const;
  // The list with `v` before its items.
  Items withFront(const Value& v) const;
  // The nesting depth of the deepest item (0 when none is a list).
  int deepest() const;

 private:
  struct Cell;
  std::shared_ptr<std::deque<Cell>> mCells;  // last item first; references stay valid as it grows
  size_t mSize = 0;
};

struct Value {
  enum Type { Nil, T, Int, Real, Str, Sym, List, Ename, Picks, Subr, Usubr, Void };
  Type type = Nil;
  long i = 0;
  double r = 0;
  std::string s;            // Str text, Sym/Subr/Usubr name (upper case)
  Items items;              // List; Usubr: the parameter list, then the body
  bool dotted = false;      // List of two items printed (a . b)
  int depth = 0;            // List: the nesting depth (1 + that of the deepest item)
  long name[2] = {0, 0};    // Ename, Picks

  static Value nil() { return Value(); }
  static Value t() { Value v; v.type = T; return v; }
  static Value integer(long x) { Value v; v.type = Int; v.i = x; return v; }
  static Value real(double x) { Value v; v.type = Real; v.r = x; return v; }
  static Value str(std::string x) { Value v; v.type = Str; v.s = std::move(x); return v; }
  static Value sym(std::string x) { Value v; v.type = Sym; v.s = std::move(x); return v; }
  static Value list(const std::vector<Value>& x) { return list(Items(x)); }
  static Value list(Items x, bool dotted = false) {
    if (x.empty()) return nil();
    Value v;
    v.type = List;
    v.depth = x.deepest() + 1;
    v.items = std::move(x);
    v.dotted = dotted;
    return v;
  }
  static Value voidValue() { Value v; v.type = Void; return v; }
  static Value subr(std::string name) { Value v; v.type = Subr; v.s = std::move(name); return v; }
  bool isNil() const { return type == Nil; }
  bool isNumber() const { return type == Int || type == Real; }
  double number() const { return type == Int ? static_cast<double>(i) : r; }
  // A list of two or three numbers (a point).
  bool isPoint() const;
};

struct Items::Cell {
  Value value;
  int deepest;  // the depth of the deepest of this item and those stored before it
};

class Items::const_iterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using pointer = const Value*;
  using reference = const Value&;
  const_iterator() = default;
  const_iterator(const std::deque<Cell>* cells, std::ptrdiff_t at) : mCells(cells), mAt(at) {}
  reference operator*() const { return (*mCells)[static_cast<size_t>(mAt)].value; }
  pointer operator->() const { return &**this; }
  reference operator[](difference_type k) const { return *(*this + k); }
  const_iterator& operator++() { --mAt; return *this; }
  const_iterator operator++(int) { const_iterator t = *this; --mAt; return t; }
  const_iterator& operator--() { ++mAt; return *this; }
  const_iterator operator--(int) { const_iterator t = *this; ++mAt; return t; }
  const_iterator& operator+=(difference_type k) { mAt -= k; return *this; }
  const_iterator& operator-=(difference_type k) { mAt += k; return *this; }
  friend const_iterator operator+(const_iterator i, difference_type k) { return i += k; }
  friend const_iterator operator+(difference_type k, const_iterator i) { return i += k; }
  friend const_iterator operator-(const_iterator i, difference_type k) { return i -= k; }
  friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return b.mAt - a.mAt; }
  friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.mAt == b.mAt; }
  friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.mAt != b.mAt; }
  friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.mAt > b.mAt; }
  friend bool operator>(const const_iterator& a, const const_iterator& b) { return a.mAt < b.mAt; }
  friend bool operator<=(const const_iterator& a, const const_iterator& b) { return a.mAt >= b.mAt; }
  friend bool operator>=(const const_iterator& a, const const_iterator& b) { return a.mAt <= b.mAt; }

 private:
  const std::deque<Cell>* mCells = nullptr;
  std::ptrdiff_t mAt = -1;  // the place in the buffer (items run toward its start)
};

inline Items::Items(const std::vector<Value>& items) {
  if (items.empty()) return;
  mCells = std::make_shared<std::deque<Cell>>();
  int deepest = 0;
  for (size_t k = items.size(); k-- > 0;) {
    deepest = std::max(deepest, items[k].depth);
    mCells->push_back(Cell{items[k], deepest});
  }
  mSize = items.size();
}
inline const Value& Items::operator[](size_t k) const { return (*mCells)[mSize - 1 - k].value; }
inline Items::const_iterator Items::begin() const {
  return const_iterator(mCells.get(), static_cast<std::ptrdiff_t>(mSize) - 1);
}
inline Items::const_iterator Items::end() const { return const_iterator(mCells.get(), -1); }
inline Items::operator std::vector<Value>() const { return std::vector<Value>(begin(), end()); }
inline Items Items::drop(size_t k) const {
  Items r;
  if (k >= mSize) return r;
  r.mCells = mCells;
  r.mSize = mSize - k;
  return r;
}
inline Items Items::withFront(const Value& v) const {
  Items r;
  if (mCells && mCells->size() == mSize) {
    r.mCells = mCells;  // the newest list of its buffer: the buffer grows
  } else {
    r.mCells = std::make_shared<std::deque<Cell>>();
    if (mCells) r.mCells->insert(r.mCells->end(), mCells->begin(), mCells->begin() + static_cast<std::ptrdiff_t>(mSize));
  }
  r.mCells->push_back(Cell{v, std::max(v.depth, deepest())});
  r.mSize = mSize + 1;
  return r;
}
inline int Items::deepest() const { return mSize ? (*mCells)[mSize - 1].deepest : 0; }

struct Error : std::runtime_error {
  explicit Error(const std::string& m) : std::runtime_error(m) {}
};

// Reads every expression of a text; throws Error on a syntax error or too deep nesting.
std::vector<Value> read(const std::string& text);
// The printed form (strings quoted unless `princ`).
std::string print(const Value& v, bool princ = false);
// Conversions: a value to a chain (one item, or RTLB..RTLE for lists), a chain to values.
resbuf* toResbuf(const Value& v);
resbuf* toResbufChain(const std::vector<Value>& values);
// Throws Error for lists nested deeper than budget::kLispNesting.
std::vector<Value> fromResbuf(const resbuf* rb);
Value fromResbufValue(const resbuf* rb);  // a whole chain as one value (a list when several)

// Built-in functions: a special form gets the whole form unevaluated, a function its evaluated
// arguments.
using FunctionFn = Value (*)(const std::vector<Value>& args);
using SpecialFn = Value (*)(const Value& form);
struct Builtin {
  FunctionFn fn = nullptr;
  SpecialFn special = nullptr;
};
using BuiltinTable = std::map<std::string, Builtin>;
const Builtin* findBuiltin(const std::string& upperName);
void addCoreFunctions(BuiltinTable& t);     // numbers, lists, strings (lispcore.cpp)
void addDrawingFunctions(BuiltinTable& t);  // entities, selections, input, tables (lispdraw.cpp)

Value eval(const Value& v);
// Calls a function value (a built-in, a user function, a (LAMBDA ...) list or a symbol naming
// one) with evaluated arguments.
Value apply(const Value& fn, const std::vector<Value>& args);
// Argument helpers that throw the evaluator's errors.
const Value& arg(const std::vector<Value>& a, size_t k, const char* fn);
std::string strArg(const std::vector<Value>& a, size_t k, const char* fn);
double numArg(const std::vector<Value>& a, size_t k, const char* fn);
long intArg(const std::vector<Value>& a, size_t k, const char* fn);
void arity(const std::vector<Value>& a, size_t least, size_t most, const char* fn);
Value boolean(bool b);

}  // namespace lisp

struct ExternalFunction {
  std::string name;  // as defined
  Module* module = nullptr;
  short code = 0;
};

struct LispSymbolTable {
  std::map<std::string, lisp::Value> vars;             // upper-case names
  std::map<std::string, ExternalFunction> functions;   // upper-case names
};

std::unique_ptr<LispSymbolTable> newLispSymbols();
LispSymbolTable* currentLispSymbols();

}  // namespace cad
