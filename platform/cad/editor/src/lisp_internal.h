// AutoLISP internals: values, the reader and printer, conversions to and from result buffers,
// and the per-document symbols and external functions.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/resbuf.h"

namespace cad {

struct Module;

namespace lisp {

struct Value {
  enum Type { Nil, T, Int, Real, Str, Sym, List, Ename, Picks, Subr, Void };
  Type type = Nil;
  long i = 0;
  double r = 0;
  std::string s;            // Str text, Sym/Subr name (upper case)
  std::vector<Value> items; // List
  bool dotted = false;      // List of two items printed (a . b)
  long name[2] = {0, 0};    // Ename, Picks

  static Value nil() { return Value(); }
  static Value t() { Value v; v.type = T; return v; }
  static Value integer(long x) { Value v; v.type = Int; v.i = x; return v; }
  static Value real(double x) { Value v; v.type = Real; v.r = x; return v; }
  static Value str(std::string x) { Value v; v.type = Str; v.s = std::move(x); return v; }
  static Value sym(std::string x) { Value v; v.type = Sym; v.s = std::move(x); return v; }
  static Value list(std::vector<Value> x) {
    if (x.empty()) return nil();
    Value v;
    v.type = List;
    v.items = std::move(x);
    return v;
  }
  static Value voidValue() { Value v; v.type = Void; return v; }
  bool isNil() const { return type == Nil; }
  bool isNumber() const { return type == Int || type == Real; }
  double number() const { return type == Int ? static_cast<double>(i) : r; }
  // A list of two or three numbers (a point).
  bool isPoint() const;
};

struct Error : std::runtime_error {
  explicit Error(const std::string& m) : std::runtime_error(m) {}
};

// Reads every expression of a text; throws Error on a syntax error.
std::vector<Value> read(const std::string& text);
// The printed form (strings quoted unless `princ`).
std::string print(const Value& v, bool princ = false);
// Conversions: a value to a chain (one item, or RTLB..RTLE for lists), a chain to values.
resbuf* toResbuf(const Value& v);
resbuf* toResbufChain(const std::vector<Value>& values);
std::vector<Value> fromResbuf(const resbuf* rb);
Value fromResbufValue(const resbuf* rb);  // a whole chain as one value (a list when several)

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
