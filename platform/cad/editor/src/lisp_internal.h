// AutoLISP internals: values, the reader and printer, conversions to and from result buffers,
// the built-in functions, and the per-document symbols and external functions.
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
  enum Type { Nil, T, Int, Real, Str, Sym, List, Ename, Picks, Subr, Usubr, Void };
  Type type = Nil;
  long i = 0;
  double r = 0;
  std::string s;            // Str text, Sym/Subr/Usubr name (upper case)
  std::vector<Value> items; // List; Usubr: the parameter list, then the body
  bool dotted = false;      // List of two items printed (a . b)
  int depth = 0;            // List: the nesting depth (1 + that of the deepest item)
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
    for (const Value& item : v.items)
      if (item.depth > v.depth) v.depth = item.depth;
    ++v.depth;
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

struct Error : std::runtime_error {
  explicit Error(const std::string& m) : std::runtime_error(m) {}
};

// Lists deeper than this are refused by the reader and by the functions that build lists, so
// that printing, converting and freeing them stay within the stack.
constexpr int kMaxNesting = 1000;
// Reads every expression of a text; throws Error on a syntax error or too deep nesting.
std::vector<Value> read(const std::string& text);
// The printed form (strings quoted unless `princ`).
std::string print(const Value& v, bool princ = false);
// Conversions: a value to a chain (one item, or RTLB..RTLE for lists), a chain to values.
resbuf* toResbuf(const Value& v);
resbuf* toResbufChain(const std::vector<Value>& values);
// Throws Error for lists nested deeper than kMaxNesting.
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
