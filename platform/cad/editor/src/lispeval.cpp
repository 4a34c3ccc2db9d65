// The AutoLISP evaluator (special forms, the host functions scripts and modules use, calls of
// external functions) and the external-function interface of modules: acedDefun, acedRegFunc,
// acedGetArgs, acedRetXxx, acedInvoke, symbols and queued expressions.
#include <cstring>

#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/lisp.h"
#include "cad/sysvars.h"
#include "internal.h"
#include "lisp_internal.h"
#include "win/files.h"
#include "win/recorder.h"

namespace cad {

using lisp::Error;
using lisp::Value;

namespace {

// One running external-function call.
struct Call {
  short code = -1;
  resbuf* args = nullptr;      // owned by the host
  resbuf* result = nullptr;    // set by acedRetXxx (owned)
  bool resultSet = false;
};

std::vector<Call>& calls() {
  static auto* c = new std::vector<Call>;
  return *c;
}

LispSymbolTable& sessionSymbols() {
  static auto* t = new LispSymbolTable;
  return *t;
}

Module& hostModule() {
  static auto* m = new Module;
  return *m;
}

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

Value eval(const Value& v);

std::vector<Value> evalArgs(const Value& form) {
  std::vector<Value> out;
  for (size_t k = 1; k < form.items.size(); ++k) out.push_back(eval(form.items[k]));
  return out;
}

const Value& argAt(const std::vector<Value>& a, size_t k, const char* fn) {
  if (k >= a.size()) throw Error(std::string("too few arguments: ") + fn);
  return a[k];
}

std::string strArg(const std::vector<Value>& a, size_t k, const char* fn) {
  const Value& v = argAt(a, k, fn);
  if (v.type != Value::Str) throw Error("bad argument type: stringp " + lisp::print(v));
  return v.s;
}

HeaderValue toHeader(const Value& v) {
  switch (v.type) {
    case Value::Int: return HeaderValue::longValue(static_cast<int32_t>(v.i));
    case Value::Real: return HeaderValue::realValue(v.r);
    case Value::Str: return HeaderValue::text(v.s);
    default: break;
  }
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

Value loadFile(const std::vector<Value>& a) {
  std::string file = strArg(a, 0, "LOAD");
  std::string text;
  bool ok = win::readFile(file, text);
  if (!ok && file.find('.') == std::string::npos) ok = win::readFile(file + ".lsp", text);
  if (ok) {
    try {
      Value last;
      for (const Value& expr : lisp::read(text)) last = eval(expr);
      return last;
    } catch (const Error&) {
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

bool isBuiltin(const std::string& n) {
  static const char* names[] = {"QUOTE", "IF", "PROGN", "SETQ", "SETVAR", "GETVAR", "COMMAND", "LOAD",
                                "MENUCMD", "LIST", "CAR", "CDR", "NOT", "PRINC"};
  for (const char* b : names)
    if (n == b) return true;
  return false;
}

Value applyBuiltin(const std::string& name, const Value& form) {
  if (name == "QUOTE") {
    if (form.items.size() != 2) throw Error("too few arguments: QUOTE");
    return form.items[1];
  }
  if (name == "IF") {
    if (form.items.size() < 3) throw Error("too few arguments: IF");
    if (!eval(form.items[1]).isNil()) return eval(form.items[2]);
    return form.items.size() > 3 ? eval(form.items[3]) : Value::nil();
  }
  if (name == "PROGN") {
    Value last;
    for (size_t k = 1; k < form.items.size(); ++k) last = eval(form.items[k]);
    return last;
  }
  if (name == "SETQ") {
    Value last;
    for (size_t k = 1; k + 1 < form.items.size(); k += 2) {
      if (form.items[k].type != Value::Sym) throw Error("bad argument type: symbolp " + lisp::print(form.items[k]));
      last = eval(form.items[k + 1]);
      currentLispSymbols()->vars[form.items[k].s] = last;
    }
    if (form.items.size() % 2 == 0) throw Error("too few arguments: SETQ");
    return last;
  }
  std::vector<Value> a = evalArgs(form);
  if (name == "SETVAR") {
    std::string var = strArg(a, 0, "SETVAR");
    const Value& v = argAt(a, 1, "SETVAR");
    HeaderValue h = toHeader(v);
    HeaderValue current;
    // Integers set real variables as reals.
    if (h.kind == HeaderValue::Long && getSysVar(var.c_str(), current) == RTNORM && current.kind == HeaderValue::Real)
      h = HeaderValue::realValue(static_cast<double>(h.i));
    if (h.kind == HeaderValue::None || setSysVar(var.c_str(), h) != RTNORM)
      throw Error("AutoCAD variable setting rejected: " + lisp::print(Value::str(var)) + " " + lisp::print(v));
    return v;
  }
  if (name == "GETVAR") {
    HeaderValue h;
    if (getSysVar(strArg(a, 0, "GETVAR").c_str(), h) != RTNORM) return Value::nil();
    return fromHeader(h);
  }
  if (name == "COMMAND") {
    std::deque<Answer> args;
    for (const Value& v : a) args.push_back(toAnswer(v));
    int rc = runCommandArgs(std::move(args));
    if (rc == RTCAN) throw Error("Function cancelled");
    return Value::nil();
  }
  if (name == "LOAD") return loadFile(a);
  if (name == "MENUCMD") {
    win::recorder().record("menucmd", {{"text", strArg(a, 0, "MENUCMD")}});
    return Value::nil();
  }
  if (name == "LIST") return Value::list(a);
  if (name == "CAR" || name == "CDR") {
    const Value& l = argAt(a, 0, name.c_str());
    if (l.isNil()) return Value::nil();
    if (l.type != Value::List) throw Error("bad argument type: consp " + lisp::print(l));
    if (name == "CAR") return l.items[0];
    if (l.dotted) return l.items[1];
    return Value::list(std::vector<Value>(l.items.begin() + 1, l.items.end()));
  }
  if (name == "NOT") return argAt(a, 0, "NOT").isNil() ? Value::t() : Value::nil();
  if (name == "PRINC") {
    if (a.empty()) return Value::voidValue();
    printText(lisp::print(a[0], true));
    return a[0];
  }
  throw Error("no function definition: " + name);
}

Value eval(const Value& v) {
  switch (v.type) {
    case Value::Sym: {
      LispSymbolTable* t = currentLispSymbols();
      auto it = t->vars.find(v.s);
      if (it != t->vars.end()) return it->second;
      if (v.s == "PAUSE") return Value::str(PAUSE);
      if (findFunction(v.s) || isBuiltin(v.s)) {
        Value s;
        s.type = Value::Subr;
        s.s = v.s;
        return s;
      }
      return Value::nil();
    }
    case Value::List: {
      const Value& head = v.items[0];
      std::string name;
      if (head.type == Value::Sym) name = head.s;
      else if (head.type == Value::Subr) name = head.s;
      else throw Error("bad function: " + lisp::print(head));
      if (isBuiltin(name)) return applyBuiltin(name, v);
      if (const ExternalFunction* fn = findFunction(name)) {
        ExternalFunction copy = *fn;
        return callExternal(copy, evalArgs(v));
      }
      auto var = currentLispSymbols()->vars.find(name);
      if (var != currentLispSymbols()->vars.end() && var->second.type == Value::Subr) {
        Value again = v;
        again.items[0] = var->second;
        return eval(again);
      }
      throw Error("no function definition: " + name);
    }
    default:
      return v;
  }
}

int runExternal(const ExternalFunction& fn, const resbuf* args, resbuf** result) {
  Call c;
  c.code = fn.code;
  c.args = duplicateChain(args);
  calls().push_back(c);
  int rc = RSRSLT;
  Module* m = fn.module;
  {
    ModuleScope scope(m == &hostModule() ? nullptr : m);
    auto h = m ? m->funcs.find(fn.code) : std::map<int, int (*)()>::iterator();
    if (m && h != m->funcs.end() && h->second) rc = h->second();
    else if (m && m != &hostModule()) rc = sendMessage(m, AcRx::kInvkSubrMsg, nullptr) == AcRx::kRetError ? RSERR : RSRSLT;
    else rc = RSERR;
  }
  Call done = calls().back();
  calls().pop_back();
  acutRelRb(done.args);
  if (rc == RSERR) {
    acutRelRb(done.result);
    return RTERROR;
  }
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
  Value v = result && result->restype == RTVOID ? Value::voidValue() : lisp::fromResbufValue(result);
  // acedRetList hands a list: keep it a list even with one item.
  if (result && result->restype == RTLB && v.type != Value::List) v = Value::list({v});
  acutRelRb(result);
  return v;
}

Module* callerModule(const void* address) {
  Module* m = moduleOwning(address);
  if (!m) m = currentModule();
  return m ? m : &hostModule();
}

}  // namespace

std::unique_ptr<LispSymbolTable> newLispSymbols() { return std::make_unique<LispSymbolTable>(); }

LispSymbolTable* currentLispSymbols() {
  AcApDocument* doc = curDoc();
  if (doc && doc->impl().lisp) return doc->impl().lisp.get();
  return &sessionSymbols();
}

bool evalLisp(const std::string& text, std::string* printed, resbuf** result) {
  try {
    Value last = Value::voidValue();
    for (const Value& expr : lisp::read(text)) last = eval(expr);
    if (printed) *printed = last.type == Value::Void ? "" : lisp::print(last);
    if (result) *result = last.type == Value::Void ? nullptr : lisp::toResbuf(last);
    return true;
  } catch (const Error& e) {
    printText(std::string("\n; error: ") + e.what());
    return false;
  }
}

int invokeExternal(const std::string& name, const resbuf* args, resbuf** result, bool* found) {
  const ExternalFunction* fn = findFunction(upper(name));
  if (found) *found = fn != nullptr;
  if (!fn) return RTERROR;
  ExternalFunction copy = *fn;
  return runExternal(copy, args, result);
}

bool hasCommandFunction(const std::string& commandName) { return findFunction("C:" + upper(commandName)) != nullptr; }

int runCommandFunction(const std::string& commandName) {
  resbuf* result = nullptr;
  int rc = invokeExternal("C:" + commandName, nullptr, &result);
  acutRelRb(result);
  return rc;
}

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
  sessionSymbols().vars.clear();
  sessionSymbols().functions.clear();
  hostModule().funcs.clear();
}

}  // namespace cad

int acedDefun(const char* sname, short funcno) {
  if (!sname || !*sname) return RTERROR;
  cad::ExternalFunction fn;
  fn.name = sname;
  fn.module = cad::callerModule(__builtin_return_address(0));
  fn.code = funcno;
  cad::currentLispSymbols()->functions[cad::upper(sname)] = fn;
  return RTNORM;
}

int acedUndef(const char* sname, short funcno) {
  if (!sname) return RTERROR;
  auto& fns = cad::currentLispSymbols()->functions;
  auto it = fns.find(cad::upper(sname));
  if (it == fns.end() || it->second.code != funcno) return RTERROR;
  fns.erase(it);
  return RTNORM;
}

int acedRegFunc(int (*fhdl)(void), int fcode) {
  cad::Module* m = cad::callerModule(__builtin_return_address(0));
  if (fhdl) {
    if (cad::Module* owner = cad::moduleOwning(reinterpret_cast<const void*>(fhdl))) m = owner;
    m->funcs[fcode] = fhdl;
  } else {
    m->funcs.erase(fcode);
  }
  return RTNORM;
}

int acedGetFunCode() { return cad::calls().empty() ? static_cast<int>(RTERROR) : cad::calls().back().code; }

struct resbuf* acedGetArgs() {
  if (cad::calls().empty()) return nullptr;
  return cad::duplicateChain(cad::calls().back().args);
}

int acedRetInt(int ival) {
  resbuf* rb = acutNewRb(RTSHORT);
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
  if (returnValue) *returnValue = nullptr;
  if (!args || args->restype != RTSTR || !args->resval.rstring) return RTERROR;
  std::string name = args->resval.rstring;
  bool found = false;
  resbuf* result = nullptr;
  int rc = cad::invokeExternal(name, args->rbnext, &result, &found);
  if (!found) {
    // A host function: evaluate it with quoted arguments.
    if (!cad::isBuiltin(cad::upper(name))) return RTERROR;
    try {
      std::vector<cad::lisp::Value> form{cad::lisp::Value::sym(cad::upper(name))};
      for (const cad::lisp::Value& v : cad::lisp::fromResbuf(args->rbnext))
        form.push_back(cad::lisp::Value::list({cad::lisp::Value::sym("QUOTE"), v}));
      cad::lisp::Value r = cad::eval(cad::lisp::Value::list(form));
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
  auto& vars = cad::currentLispSymbols()->vars;
  auto it = vars.find(cad::upper(sname));
  *value = it == vars.end() ? acutNewRb(RTNIL) : cad::lisp::toResbuf(it->second);
  return RTNORM;
}

int acedPutSym(const char* sname, struct resbuf* value) {
  if (!sname) return RTERROR;
  cad::currentLispSymbols()->vars[cad::upper(sname)] = cad::lisp::fromResbufValue(value);
  return RTNORM;
}

int ads_queueexpr(const char* expr) {
  if (!expr) return RTERROR;
  cad::queueExpression(expr);
  return RTNORM;
}
