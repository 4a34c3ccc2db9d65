// AutoLISP's drawing functions over the host's list interface: entity lists (entget, entmod,
// entmake, entdel, entlast, entnext), selection sets (ssget, sslength, ssname, sssetfirst,
// ssgetfirst), user input
// (getpoint, getstring, getreal, getint), applications (regapp) and symbol tables (tblsearch,
// tblnext). Entity lists are lists of (code . value) pairs, points as (code x y z), extended data
// as (-3 ("APP" (1000 . "text") ...) ...).
#include <cstdio>
#include <cstdlib>

#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "internal.h"
#include "lisp_internal.h"

namespace cad::lisp {

namespace {

// --- entity lists and result-buffer chains ----------------------------------------------------

Value binaryText(const resbuf* rb) {
  // The result is a dotted pair of the code and the bytes as upper-case hex, two digits each:
  // bytes 0x0A and 0xFF give "0AFF". groupFromValue turns the same text back into bytes.
  std::string hex;
  char buf[4];
  for (short k = 0; rb->resval.rbinary.buf && k < rb->resval.rbinary.clen; ++k) {
    // Without the cast to unsigned char, a byte above 0x7F could be sign-extended, print as eight
    // digits and be cut off by the small buffer.
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(rb->resval.rbinary.buf[k]));
    hex += buf;
  }
  Value v = Value::list({Value::integer(rb->restype), Value::str(hex)});
  v.dotted = true;
  return v;
}

// One group of a chain as a value.
Value groupValue(const resbuf* rb) {
  if (groupValueKind(rb->restype) == RbKind::Binary) return binaryText(rb);
  // fromResbufValue must see this group alone, so a shallow copy is cut off from the chain. The
  // copy still shares its strings with the original and must not be released.
  resbuf copy = *rb;
  copy.rbnext = nullptr;
  return fromResbufValue(&copy);
}

// A chain of DXF groups as a list; extended data after -3 grouped by application.
Value chainToList(const resbuf* rb) {
  std::vector<Value> items;
  // Stops at the -3 marker. What follows it has another shape and is handled below.
  for (; rb && rb->restype != -3; rb = rb->rbnext) items.push_back(groupValue(rb));
  if (rb) {
    std::vector<Value> apps;
    std::vector<Value> app;
    for (rb = rb->rbnext; rb; rb = rb->rbnext) {
      // Each 1001 closes the application before it and opens a new one. The chain -3, 1001 "A",
      // 1000 "x", 1001 "B" becomes (-3 ("A" (1000 . "x")) ("B")). Groups ahead of the first 1001
      // belong to no application and are dropped.
      if (rb->restype == 1001) {
        if (!app.empty()) apps.push_back(Value::list(std::move(app)));
        app = {Value::str(rb->resval.rstring ? rb->resval.rstring : "")};
      } else if (!app.empty()) {
        app.push_back(groupValue(rb));
      }
    }
    // The last application has no 1001 after it to close it, so it is added here.
    if (!app.empty()) apps.push_back(Value::list(std::move(app)));
    std::vector<Value> xdata{Value::integer(-3)};
    xdata.insert(xdata.end(), apps.begin(), apps.end());
    items.push_back(Value::list(std::move(xdata)));
  }
  return Value::list(std::move(items));
}

// Takes ownership of the chain: the values are built first, then the buffers are released. A null
// chain, which is how the host calls here report that nothing was found, becomes nil.
Value chainToListAndFree(resbuf* rb) {
  if (!rb) return Value::nil();
  Value v = chainToList(rb);
  acutRelRb(rb);
  return v;
}

// Owns a result-buffer chain while it is being built, so an Error thrown halfway through a list
// still releases what was added. Pass it by reference, as listToChain does; two copies would
// release the same buffers.
class Chain {
 public:
  ~Chain() { acutRelRb(mHead); }
  // Takes ownership of a single buffer. mTail moves to that buffer's own link, so appending needs
  // no walk along the chain.
  void add(resbuf* rb) {
    *mTail = rb;
    mTail = &rb->rbnext;
  }
  // The Chain keeps ownership; the pointer is good only while the Chain lives.
  resbuf* head() const { return mHead; }

 private:
  resbuf* mHead = nullptr;
  // Points at mHead while the chain is empty, so the first add fills the head without a special
  // case.
  resbuf** mTail = &mHead;
};

Error badGroup(const Value& g) { return Error("bad DXF group: " + print(g)); }

// (code . value) or (code x y [z]) as a result buffer of that group.
resbuf* groupFromValue(const Value& g) {
  // The shape and the code are checked before anything is allocated, so these throws have nothing
  // to release.
  if (g.type != Value::List || g.items.size() < 2 || g.items[0].type != Value::Int) throw badGroup(g);
  int code = static_cast<int>(g.items[0].i);
  const Value& v = g.items[1];
  RbKind kind = groupValueKind(code);
  if (code < -5 || code > 1071 || kind == RbKind::None) throw badGroup(g);
  // A two-item list counts as a pair, so (40 2.5) is taken like (40 . 2.5). Only point groups may
  // hold more values; (40 1 2) is refused if 40 is a real group.
  bool single = g.dotted || g.items.size() == 2;
  if (kind != RbKind::Point && !single) throw badGroup(g);
  resbuf* rb = acutNewRb(code);
  // A case returns only when the value fits. Every break means a mismatch and leads to the common
  // exit below, which releases the buffer and throws.
  switch (kind) {
    case RbKind::String:
      if (v.type != Value::Str) break;
      acutNewString(v.s.c_str(), rb->resval.rstring);
      return rb;
    case RbKind::Point: {
      std::vector<Value> coords(g.items.begin() + 1, g.items.end());
      // A dotted pair whose value is itself a point keeps its coordinates one level down, so they
      // are taken from there.
      if (g.dotted && v.isPoint()) coords = std::vector<Value>(v.items);
      if (coords.size() < 2 || coords.size() > 3) break;
      bool ok = true;
      for (size_t k = 0; k < coords.size(); ++k) {
        ok = ok && coords[k].isNumber();
        if (ok) rb->resval.rpoint[k] = coords[k].number();
      }
      if (!ok) break;
      return rb;
    }
    case RbKind::Real:
      if (!v.isNumber()) break;
      rb->resval.rreal = v.number();
      return rb;
    case RbKind::Short:
      // The field is a short: 40000 is refused here, where the cast would otherwise change it to a
      // negative number.
      if (v.type != Value::Int || v.i < -32768 || v.i > 32767) break;
      rb->resval.rint = static_cast<short>(v.i);
      return rb;
    case RbKind::Long:
      if (v.type != Value::Int) break;
      rb->resval.rlong = v.i;
      return rb;
    case RbKind::Name:
      if (v.type != Value::Ename) break;
      rb->resval.rlname[0] = v.name[0];
      rb->resval.rlname[1] = v.name[1];
      return rb;
    case RbKind::Binary: {
      // Two digits make one byte, so an odd length is refused. The length field is a short, which
      // limits the data to 32767 bytes, or 65534 digits.
      if (v.type != Value::Str || v.s.size() % 2 || v.s.size() / 2 > 32767) break;
      size_t n = v.s.size() / 2;
      rb->resval.rbinary.clen = static_cast<short>(n);
      // Asks for at least one byte, because malloc(0) may return null.
      rb->resval.rbinary.buf = static_cast<char*>(std::malloc(n ? n : 1));
      for (size_t k = 0; k < n; ++k)
        rb->resval.rbinary.buf[k] = static_cast<char>(std::strtoul(v.s.substr(2 * k, 2).c_str(), nullptr, 16));
      return rb;
    }
    case RbKind::None: break;
  }
  acutRelRb(rb);
  throw badGroup(g);
}

// An entity list as a chain (the caller's Chain owns it).
void listToChain(const Value& list, Chain& out) {
  // Nested extended data is flattened to the order chainToList reads: (-3 ("A" (1000 . "x")))
  // becomes -3, then 1001 "A", then 1000 "x". Buffers go into the chain as they are made, so a bad
  // group later in the list leaves nothing behind.
  if (list.type != Value::List || list.dotted) throw Error("bad argument type: listp " + print(list));
  for (const Value& g : list.items) {
    // Tested before groupFromValue, which takes one value per group and could not hold a list of
    // applications.
    if (g.type == Value::List && !g.dotted && !g.items.empty() && g.items[0].type == Value::Int && g.items[0].i == -3) {
      out.add(acutNewRb(-3));
      for (size_t k = 1; k < g.items.size(); ++k) {
        const Value& app = g.items[k];
        if (app.type != Value::List || app.dotted || app.items[0].type != Value::Str) throw badGroup(app);
        resbuf* name = acutNewRb(1001);
        acutNewString(app.items[0].s.c_str(), name->resval.rstring);
        out.add(name);
        for (size_t i = 1; i < app.items.size(); ++i) out.add(groupFromValue(app.items[i]));
      }
      continue;
    }
    out.add(groupFromValue(g));
  }
}

Value ename(const ads_name n) {
  Value v;
  v.type = Value::Ename;
  v.name[0] = n[0];
  v.name[1] = n[1];
  return v;
}

// The reference points into the argument vector, so it must not outlive that vector.
const Value& enameArg(const std::vector<Value>& a, size_t k, const char* fn) {
  const Value& v = arg(a, k, fn);
  if (v.type != Value::Ename) throw Error("bad argument type: lentityp " + print(v));
  return v;
}

const Value& picksArg(const std::vector<Value>& a, size_t k, const char* fn) {
  const Value& v = arg(a, k, fn);
  if (v.type != Value::Picks) throw Error("bad argument type: lselsetp " + print(v));
  return v;
}

Value entgetFn(const std::vector<Value>& a) {
  arity(a, 1, 2, "ENTGET");
  const Value& e = enameArg(a, 0, "ENTGET");
  if (a.size() < 2) return chainToListAndFree(acdbEntGet(e.name));
  // The application names go to the host as a chain of strings. It stays owned here and is
  // released after acdbEntGetX returns, or when a name that is not a string throws.
  Chain apps;
  for (const Value& app : a[1].items) {
    if (app.type != Value::Str) throw Error("bad argument type: stringp " + print(app));
    resbuf* rb = acutNewRb(RTSTR);
    acutNewString(app.s.c_str(), rb->resval.rstring);
    apps.add(rb);
  }
  return chainToListAndFree(acdbEntGetX(e.name, apps.head()));
}

Value entmodFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ENTMOD");
  Chain groups;
  listToChain(a[0], groups);
  // Success answers the list as it was passed in; the entity is not read again.
  return acdbEntMod(groups.head()) == RTNORM ? a[0] : Value::nil();
}

Value entmakeFn(const std::vector<Value>& a) {
  arity(a, 0, 1, "ENTMAKE");
  if (a.empty()) return Value::nil();
  Chain groups;
  listToChain(a[0], groups);
  return acdbEntMake(groups.head()) == RTNORM ? a[0] : Value::nil();
}

Value entdelFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "ENTDEL");
  const Value& e = enameArg(a, 0, "ENTDEL");
  return acdbEntDel(e.name) == RTNORM ? e : Value::nil();
}

Value entlastFn(const std::vector<Value>& a) {
  arity(a, 0, 0, "ENTLAST");
  ads_name n;
  return acdbEntLast(n) == RTNORM ? ename(n) : Value::nil();
}

Value entnextFn(const std::vector<Value>& a) {
  arity(a, 0, 1, "ENTNEXT");
  ads_name n;
  int rc = a.empty() ? acdbEntNext(nullptr, n) : acdbEntNext(enameArg(a, 0, "ENTNEXT").name, n);
  return rc == RTNORM ? ename(n) : Value::nil();
}

// --- selection sets ---------------------------------------------------------------------------

bool toPoint(const Value& v, ads_point p) {
  // On false p is left untouched. A 2D point gets z = 0, so (1 2) gives 1, 2, 0.
  if (!v.isPoint()) return false;
  for (size_t k = 0; k < 3; ++k) p[k] = k < v.items.size() ? v.items[k].number() : 0.0;
  return true;
}

Value picksValue(const ads_name ss) {
  Value v;
  v.type = Value::Picks;
  v.name[0] = ss[0];
  v.name[1] = ss[1];
  return v;
}

// (ssget [mode] [point [point]] [filter]); a point list for "WP", "CP" and "F".
Value ssgetFn(const std::vector<Value>& a) {
  arity(a, 0, 4, "SSGET");
  // k walks over the optional arguments. Each step below consumes an argument only if it has the
  // expected form, and what is left moves on to the next step.
  size_t k = 0;
  std::string mode;
  if (k < a.size() && a[k].type == Value::Str) mode = a[k++].s;
  // Used only to recognise the polygon modes: "_wp" is compared as "WP". The host still receives
  // the mode as it was written.
  std::string bare = upper(mode.size() > 1 && mode[0] == '_' ? mode.substr(1) : mode);
  ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
  const void* pt1 = nullptr;
  const void* pt2 = nullptr;
  Chain polygon;
  if (bare == "WP" || bare == "CP" || bare == "F") {
    const Value& pts = arg(a, k++, "SSGET");
    for (const Value& p : pts.items) {
      ads_point q;
      if (!toPoint(p, q)) throw Error("bad argument type: 2D/3D point: " + print(p));
      resbuf* rb = acutNewRb(RT3DPOINT);
      for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = q[i];
      polygon.add(rb);
    }
    // Polygon modes hand over the head of a chain, the other modes a plain coordinate array; this
    // is why pt1 is an untyped pointer. The chain must live until acedSSGet returns.
    pt1 = polygon.head();
  } else {
    // An argument that is not a point is not consumed, so the filter list in (ssget "X" filter) is
    // still there for the filter step.
    if (k < a.size() && toPoint(a[k], p1)) pt1 = p1, ++k;
    if (k < a.size() && toPoint(a[k], p2)) pt2 = p2, ++k;
  }
  Chain filter;
  if (k < a.size()) listToChain(a[k++], filter);
  // The arity check lets four arguments through, but fewer may fit the mode. In (ssget "X" filter
  // extra) the last one is left over and refused here.
  if (k < a.size()) throw Error("too many arguments: SSGET");
  ads_name ss;
  int rc = acedSSGet(mode.empty() ? nullptr : mode.c_str(), pt1, pt2, filter.head(), ss);
  // Cancelling ends the evaluation, while any other failure, such as an empty selection, is an
  // ordinary nil.
  if (rc == RTCAN) throw Error("Function cancelled");
  if (rc != RTNORM) return Value::nil();
  return picksValue(ss);
}

Value sslengthFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "SSLENGTH");
  long n = 0;
  if (acedSSLength(picksArg(a, 0, "SSLENGTH").name, &n) != RTNORM) return Value::nil();
  return Value::integer(n);
}

Value ssnameFn(const std::vector<Value>& a) {
  arity(a, 2, 2, "SSNAME");
  const Value& ss = picksArg(a, 0, "SSNAME");
  ads_name n;
  if (acedSSName(ss.name, intArg(a, 1, "SSNAME"), n) != RTNORM) return Value::nil();
  return ename(n);
}

// (sssetfirst gripset [pickset]): the objects become the pick-first set (the grips are the same
// set here); nil for both empties it. Answers (gripset pickset).
Value sssetfirstFn(const std::vector<Value>& a) {
  arity(a, 1, 2, "SSSETFIRST");
  const Value* chosen = nullptr;
  // Runs from the last argument to the first, so the pickset wins when both are given: (sssetfirst
  // g p) selects p, (sssetfirst g nil) selects g. The loop goes on after a match so that the other
  // argument's type is checked too.
  for (size_t k = a.size(); k-- > 0;) {
    if (a[k].isNil()) continue;
    picksArg(a, k, "SSSETFIRST");
    if (!chosen) chosen = &a[k];
  }
  if (acedSSSetFirst(chosen ? chosen->name : nullptr, nullptr) != RTNORM) return Value::nil();
  return Value::list({a[0], a.size() > 1 ? a[1] : Value::nil()});
}

// (ssgetfirst): (gripset pickset), nil for an empty one.
Value ssgetfirstFn(const std::vector<Value>& a) {
  arity(a, 0, 0, "SSGETFIRST");
  resbuf* grips = nullptr;
  resbuf* picks = nullptr;
  acedSSGetFirst(&grips, &picks);
  // Anything other than a selection-set buffer, a null pointer included, answers nil.
  auto value = [](resbuf* rb) { return rb && rb->restype == RTPICKS ? picksValue(rb->resval.rlname) : Value::nil(); };
  Value v = Value::list({value(grips), value(picks)});
  acutRelRb(grips);
  acutRelRb(picks);
  return v;
}

// --- user input -------------------------------------------------------------------------------

// RTNORM goes on; Enter (RTNONE) answers nil; Escape ends the evaluation.
bool answered(int rc) {
  if (rc == RTCAN) throw Error("Function cancelled");
  return rc == RTNORM;
}

Value pointValue(const ads_point p) { return Value::list({Value::real(p[0]), Value::real(p[1]), Value::real(p[2])}); }

// (getpoint [base] [prompt])
Value getpointFn(const std::vector<Value>& a) {
  arity(a, 0, 2, "GETPOINT");
  ads_point base = {0, 0, 0};
  size_t k = 0;
  // The first argument is the base only if it is a point. Otherwise k stays at 0 and the same
  // argument is read as the prompt.
  bool hasBase = k < a.size() && toPoint(a[k], base);
  if (hasBase) ++k;
  std::string prompt = k < a.size() ? strArg(a, k, "GETPOINT") : std::string();
  ads_point p;
  if (!answered(acedGetPoint(hasBase ? base : nullptr, prompt.empty() ? nullptr : prompt.c_str(), p))) return Value::nil();
  return pointValue(p);
}

// (getstring [cr] [prompt]): with cr non-nil the answer may hold blanks.
Value getstringFn(const std::vector<Value>& a) {
  arity(a, 0, 2, "GETSTRING");
  size_t k = 0;
  bool cr = false;
  // A single argument is ambiguous: a string is the prompt, anything else is the cr flag. With two
  // arguments the first is the flag whatever its type.
  if (a.size() == 2 || (a.size() == 1 && a[0].type != Value::Str)) cr = !a[k++].isNil();
  std::string prompt = k < a.size() ? strArg(a, k, "GETSTRING") : std::string();
  char buf[2048] = "";
  int rc = acedGetString(cr ? 1 : 0, prompt.empty() ? nullptr : prompt.c_str(), buf, sizeof buf);
  // answered() does not fit here. A plain Enter must give "" and not nil, and input too long for
  // the buffer is kept as far as it went.
  if (rc == RTCAN) throw Error("Function cancelled");
  return rc == RTNORM || rc == RTINPUTTRUNCATED ? Value::str(buf) : Value::str("");
}

Value getrealFn(const std::vector<Value>& a) {
  arity(a, 0, 1, "GETREAL");
  std::string prompt = a.empty() ? std::string() : strArg(a, 0, "GETREAL");
  ads_real r = 0;
  if (!answered(acedGetReal(prompt.empty() ? nullptr : prompt.c_str(), &r))) return Value::nil();
  return Value::real(r);
}

Value getintFn(const std::vector<Value>& a) {
  arity(a, 0, 1, "GETINT");
  std::string prompt = a.empty() ? std::string() : strArg(a, 0, "GETINT");
  int i = 0;
  if (!answered(acedGetInt(prompt.empty() ? nullptr : prompt.c_str(), &i))) return Value::nil();
  return Value::integer(i);
}

// --- applications and tables ------------------------------------------------------------------

Value regappFn(const std::vector<Value>& a) {
  arity(a, 1, 1, "REGAPP");
  return acdbRegApp(strArg(a, 0, "REGAPP").c_str()) == RTNORM ? a[0] : Value::nil();
}

Value tblsearchFn(const std::vector<Value>& a) {
  arity(a, 2, 3, "TBLSEARCH");
  std::string table = strArg(a, 0, "TBLSEARCH"), name = strArg(a, 1, "TBLSEARCH");
  // A non-nil third argument makes the next TBLNEXT go on from the entry found here.
  bool setNext = a.size() > 2 && !a[2].isNil();
  return chainToListAndFree(acdbTblSearch(table.c_str(), name.c_str(), setNext ? 1 : 0));
}

Value tblnextFn(const std::vector<Value>& a) {
  arity(a, 1, 2, "TBLNEXT");
  bool rewind = a.size() > 1 && !a[1].isNil();
  return chainToListAndFree(acdbTblNext(strArg(a, 0, "TBLNEXT").c_str(), rewind ? 1 : 0));
}

}  // namespace

void addDrawingFunctions(BuiltinTable& t) {
  // Only the fn side of an entry is set, so eval evaluates the arguments before the call. The
  // names are in upper case because findBuiltin looks them up that way.
  struct Row {
    const char* name;
    FunctionFn fn;
  };
  static const Row rows[] = {
      {"ENTGET", entgetFn},       {"ENTMOD", entmodFn},       {"ENTMAKE", entmakeFn},   {"ENTDEL", entdelFn},
      {"ENTLAST", entlastFn},     {"ENTNEXT", entnextFn},     {"SSGET", ssgetFn},       {"SSLENGTH", sslengthFn},
      {"SSNAME", ssnameFn},       {"SSSETFIRST", sssetfirstFn}, {"SSGETFIRST", ssgetfirstFn},       {"GETPOINT", getpointFn},   {"GETSTRING", getstringFn}, {"GETREAL", getrealFn},
      {"GETINT", getintFn},       {"REGAPP", regappFn},       {"TBLSEARCH", tblsearchFn}, {"TBLNEXT", tblnextFn},
  };
  for (const Row& r : rows) t[r.name].fn = r.fn;
}

}  // namespace cad::lisp
