// AutoLISP values: the reader, the printer and the conversions to and from result buffers.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "internal.h"
#include "lisp_internal.h"

namespace cad::lisp {

// Accepts only a proper list of two or three numbers, integers and reals mixed. A dotted pair such
// as (1 . 2) is refused, because one() uses this test to fold a list into a single point node,
// which has no room for the dot.
bool Value::isPoint() const {
  if (type != List || dotted || (items.size() != 2 && items.size() != 3)) return false;
  for (const Value& v : items)
    if (!v.isNumber()) return false;
  return true;
}

namespace {

// Recursive-descent reader over one text. next() picks the form by its first character, and
// readList() calls back into next() for each element, all of them moving the shared cursor mPos.
// It holds a reference to the text, so the string must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& t) : mText(t) {}

  // Skips blanks and comments before testing for the end, so a text that closes with a newline or
  // a comment ends the loop in read() instead of making next() throw.
  bool more() {
    skip();
    return mPos < mText.size();
  }

  Value next() {
    skip();
    if (mPos >= mText.size()) throw Error("malformed list on input");
    char c = mText[mPos];
    if (c == '(' || c == '\'') {
      // Quotes count toward the limit as well as parentheses, since both recurse through next(). A
      // long run of quote marks would otherwise deepen the call stack without opening a list.
      if (mDepth >= budget::kLispNesting) throw Error("malformed list on input: nested deeper than " + std::to_string(budget::kLispNesting));
      ++mDepth;
      Value v;
      if (c == '(') {
        v = readList();
      } else {
        ++mPos;
        Value quoted = next();
        // The shorthand 'a becomes the two-item list (QUOTE A), the same value the long form
        // gives.
        v = Value::list({Value::sym("QUOTE"), std::move(quoted)});
      }
      --mDepth;
      return v;
    }
    // readList() consumes its own closing parenthesis, so one arriving here has no element before
    // it: it is either unmatched or directly follows a quote or a dot.
    if (c == ')') {
      ++mPos;
      throw Error("extra right paren on input");
    }
    if (c == '"') return readString();
    return readAtom();
  }

 private:
  Value readList() {
    ++mPos;
    std::vector<Value> items;
    bool dotted = false;
    for (;;) {
      skip();
      if (mPos >= mText.size()) throw Error("malformed list on input");
      if (mText[mPos] == ')') {
        ++mPos;
        break;
      }
      // A dot marks a pair only when whitespace follows and at least one item came before. In (1
      // .5) the dot is followed by a digit, so .5 goes to readAtom() and reads as a real.
      if (mText[mPos] == '.' && mPos + 1 < mText.size() && std::isspace(static_cast<unsigned char>(mText[mPos + 1])) &&
          !items.empty()) {
        ++mPos;
        items.push_back(next());
        skip();
        // Exactly one value may follow the dot, so (a . b c) fails here while (a . b) passes.
        if (mPos >= mText.size() || mText[mPos] != ')') throw Error("bad dotted pair");
        ++mPos;
        dotted = true;
        break;
      }
      items.push_back(next());
    }
    Value v = Value::list(std::move(items));
    v.dotted = dotted && v.type == Value::List;
    return v;
  }

  void skip() {
    while (mPos < mText.size()) {
      char c = mText[mPos];
      // The cast matters: isspace has undefined behaviour for negative values, which a plain char
      // can hold for bytes above 127.
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++mPos;
      } else if (c == ';') {
        while (mPos < mText.size() && mText[mPos] != '\n') ++mPos;
      } else {
        break;
      }
    }
  }

  Value readString() {
    ++mPos;
    std::string s;
    while (mPos < mText.size() && mText[mPos] != '"') {
      char c = mText[mPos++];
      if (c == '\\' && mPos < mText.size()) {
        char e = mText[mPos++];
        switch (e) {
          case 'n': s += '\n'; break;
          case 't': s += '\t'; break;
          case 'r': s += '\r'; break;
          case 'e': s += '\x1b'; break;
          default: s += e; break;
        }
      } else {
        s += c;
      }
    }
    if (mPos >= mText.size()) throw Error("malformed string on input");
    ++mPos;
    return Value::str(s);
  }

  // Tries integer, then real, then symbol. next() has already ruled out blanks and delimiters, so
  // the token has at least one character and tok.back() is valid.
  Value readAtom() {
    size_t start = mPos;
    while (mPos < mText.size()) {
      char c = mText[mPos];
      if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '\'' || c == '"' || c == ';')
        break;
      ++mPos;
    }
    std::string tok = mText.substr(start, mPos - start);
    const char* b = tok.c_str();
    char* e = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // wrongly send a good integer on to the real branch.
    errno = 0;
    long iv = std::strtol(b, &e, 10);
    // Integers are 32-bit; a longer one reads as a real.
    if (e != b && *e == '\0' && errno == 0 && iv >= INT32_MIN && iv <= INT32_MAX) return Value::integer(iv);
    // The whole token must convert, so 1+ stays a symbol. The last-character test also keeps names
    // strtod would accept, such as INF or NAN, as symbols, while 2. and 1e5 pass as reals.
    double rv = std::strtod(b, &e);
    if (e != b && *e == '\0' && (std::isdigit(static_cast<unsigned char>(tok.back())) || tok.back() == '.'))
      return Value::real(rv);
    std::string name = upper(tok);
    if (name == "NIL") return Value::nil();
    if (name == "T") return Value::t();
    return Value::sym(name);
  }

  const std::string& mText;
  size_t mPos = 0;
  int mDepth = 0;
};

std::string printReal(double r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", r);
  std::string s = buf;
  // Keeps a real recognisable as one: 2.0 formats as "2" and gets ".0", while 1e+10 is left alone.
  // The 'n' covers "inf" and "nan", which must not gain a suffix.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

std::vector<Value> read(const std::string& text) {
  Reader r(text);
  std::vector<Value> out;
  while (r.more()) out.push_back(r.next());
  return out;
}

// With princ set, strings come out raw; otherwise they are quoted and escaped so that the reader
// can take them back. The flag is passed down to list elements.
std::string print(const Value& v, bool princ) {
  switch (v.type) {
    case Value::Nil: return "nil";
    case Value::T: return "T";
    case Value::Int: return std::to_string(v.i);
    case Value::Real: return printReal(v.r);
    case Value::Str: {
      if (princ) return v.s;
      std::string out = "\"";
      for (char c : v.s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
          out += "\\n";
          continue;
        }
        out += c;
      }
      return out + "\"";
    }
    case Value::Sym: return v.s;
    case Value::List: {
      std::string out = "(";
      for (size_t k = 0; k < v.items.size(); ++k) {
        // The dot goes before the last item only, so a dotted list of 0 and "LINE" prints as (0 .
        // "LINE").
        if (k) out += v.dotted && k + 1 == v.items.size() ? " . " : " ";
        out += print(v.items[k], princ);
      }
      return out + ")";
    }
    case Value::Ename: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "<Entity name: %lx>", static_cast<unsigned long>(v.name[0]));
      return buf;
    }
    case Value::Picks: return "<Selection set: " + std::to_string(v.name[0]) + ">";
    case Value::Subr: return "<Subr: #" + v.s + ">";
    case Value::Usubr: return "<Usubr: #" + (v.s.empty() ? std::string("LAMBDA") : v.s) + ">";
    case Value::Void: return "";
  }
  return {};
}

namespace {

// rb may itself be a chain, as one() returns for a list, so tail is walked to the real end.
// Otherwise the next append would overwrite a link and lose nodes.
void append(resbuf*& head, resbuf*& tail, resbuf* rb) {
  if (!head) head = rb;
  else tail->rbnext = rb;
  tail = rb;
  while (tail->rbnext) tail = tail->rbnext;
}

// Builds the nodes for one value: a single node for scalars and points, a bracketed chain for
// other lists. Nothing here releases them, so they pass to the caller.
resbuf* one(const Value& v) {
  resbuf* rb = nullptr;
  switch (v.type) {
    case Value::Nil: return acutNewRb(RTNIL);
    case Value::T: return acutNewRb(RTT);
    case Value::Void: return acutNewRb(RTVOID);
    case Value::Int:
      // The node type follows the size of the number: 32767 goes out as RTSHORT, 32768 as RTLONG.
      // readOne() turns both back into integers.
      if (v.i >= -32768 && v.i <= 32767) {
        rb = acutNewRb(RTSHORT);
        rb->resval.rint = static_cast<short>(v.i);
      } else {
        rb = acutNewRb(RTLONG);
        rb->resval.rlong = v.i;
      }
      return rb;
    case Value::Real:
      rb = acutNewRb(RTREAL);
      rb->resval.rreal = v.r;
      return rb;
    case Value::Str:
    case Value::Sym:
    case Value::Subr:
    case Value::Usubr:
      // The node keeps only the text, so a symbol or function comes back from readOne() as a
      // string.
      rb = acutNewRb(RTSTR);
      acutNewString(v.s.c_str(), rb->resval.rstring);
      return rb;
    case Value::Ename:
    case Value::Picks:
      rb = acutNewRb(v.type == Value::Ename ? RTENAME : RTPICKS);
      rb->resval.rlname[0] = v.name[0];
      rb->resval.rlname[1] = v.name[1];
      return rb;
    case Value::List: break;
  }
  // Must come before the general list case. Coordinates are stored as reals, so (1 2) returns from
  // readOne() as (1.0 2.0). The third slot is zeroed for a 2D point.
  if (v.isPoint()) {
    rb = acutNewRb(v.items.size() == 3 ? RT3DPOINT : RTPOINT);
    for (size_t k = 0; k < 3; ++k) rb->resval.rpoint[k] = k < v.items.size() ? v.items[k].number() : 0.0;
    return rb;
  }
  resbuf* head = acutNewRb(RTLB);
  resbuf* tail = head;
  for (size_t k = 0; k < v.items.size(); ++k) {
    // The pair (0 . "LINE") becomes RTLB, RTSHORT, RTDOTE, RTSTR, RTLE.
    if (v.dotted && k + 1 == v.items.size()) append(head, tail, acutNewRb(RTDOTE));
    append(head, tail, one(v.items[k]));
  }
  append(head, tail, acutNewRb(RTLE));
  return head;
}

bool isRtCode(int code) { return (code >= 5000 && code <= 5100) || code == RTNONE; }

// Reads one value starting at rb; advances rb past it.
Value readOne(const resbuf*& rb, int depth = 0) {
  const resbuf* cur = rb;
  // Advancing first means every call consumes at least one node, which lets the loops in the list
  // case and in fromResbuf() finish.
  rb = rb->rbnext;
  switch (cur->restype) {
    case RTNIL: return Value::nil();
    case RTT: return Value::t();
    case RTVOID: return Value::voidValue();
    case RTSHORT: return Value::integer(cur->resval.rint);
    case RTLONG: return Value::integer(cur->resval.rlong);
    case RTREAL:
    case RTANG:
    case RTORINT: return Value::real(cur->resval.rreal);
    case RTSTR: return Value::str(cur->resval.rstring ? cur->resval.rstring : "");
    case RTPOINT:
      return Value::list({Value::real(cur->resval.rpoint[0]), Value::real(cur->resval.rpoint[1])});
    case RT3DPOINT:
      return Value::list({Value::real(cur->resval.rpoint[0]), Value::real(cur->resval.rpoint[1]),
                          Value::real(cur->resval.rpoint[2])});
    case RTENAME:
    case RTPICKS: {
      Value v;
      v.type = cur->restype == RTENAME ? Value::Ename : Value::Picks;
      v.name[0] = cur->resval.rlname[0];
      v.name[1] = cur->resval.rlname[1];
      return v;
    }
    case RTLB: {
      std::vector<Value> items;
      bool dotted = false;
      // Nested calls share rb by reference, so each leaves it just past its element. A chain that
      // ends without RTLE closes the list at the null pointer.
      while (rb && rb->restype != RTLE) {
        if (rb->restype == RTDOTE) {
          dotted = true;
          rb = rb->rbnext;
          continue;
        }
        if (depth >= budget::kLispNesting) throw Error("list nested deeper than " + std::to_string(budget::kLispNesting));
        items.push_back(readOne(rb, depth + 1));
      }
      if (rb) rb = rb->rbnext;
      Value v = Value::list(std::move(items));
      // The dot is kept only when the list holds exactly two values.
      v.dotted = dotted && v.type == Value::List && v.items.size() == 2;
      return v;
    }
    default: break;
  }
  // A DXF group: (code . value), or (code x y z) for points.
  int code = cur->restype == RTDXF0 ? 0 : cur->restype;
  // The restype itself becomes the first item, so a point group with code 10 reads as (10 x y z),
  // without a dot.
  Value key = Value::integer(code);
  switch (groupValueKind(code)) {
    case RbKind::String: {
      Value v = Value::list({key, Value::str(cur->resval.rstring ? cur->resval.rstring : "")});
      v.dotted = true;
      return v;
    }
    case RbKind::Point:
      return Value::list({key, Value::real(cur->resval.rpoint[0]), Value::real(cur->resval.rpoint[1]),
                          Value::real(cur->resval.rpoint[2])});
    case RbKind::Real: {
      Value v = Value::list({key, Value::real(cur->resval.rreal)});
      v.dotted = true;
      return v;
    }
    case RbKind::Short: {
      Value v = Value::list({key, Value::integer(cur->resval.rint)});
      v.dotted = true;
      return v;
    }
    case RbKind::Long: {
      Value v = Value::list({key, Value::integer(cur->resval.rlong)});
      v.dotted = true;
      return v;
    }
    case RbKind::Name: {
      Value n;
      n.type = Value::Ename;
      n.name[0] = cur->resval.rlname[0];
      n.name[1] = cur->resval.rlname[1];
      Value v = Value::list({key, n});
      v.dotted = true;
      return v;
    }
    default:
      return Value::nil();
  }
}

}  // namespace

resbuf* toResbuf(const Value& v) { return one(v); }

// Lays the values end to end with no enclosing RTLB and RTLE; an empty vector gives a null
// pointer.
resbuf* toResbufChain(const std::vector<Value>& values) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const Value& v : values) append(head, tail, one(v));
  return head;
}

// Reads top-level values until the chain ends or an RTNONE node appears; a null pointer gives an
// empty vector.
std::vector<Value> fromResbuf(const resbuf* rb) {
  std::vector<Value> out;
  while (rb && rb->restype != RTNONE) {
    if (rb->restype == RTLE) {  // unbalanced: skip
      rb = rb->rbnext;
      continue;
    }
    out.push_back(readOne(rb));
  }
  (void)isRtCode;
  return out;
}

// Folds the chain into one value: none gives nil, one is returned unwrapped, and several become a
// list.
Value fromResbufValue(const resbuf* rb) {
  std::vector<Value> all = fromResbuf(rb);
  if (all.empty()) return Value::nil();
  if (all.size() == 1) return all[0];
  return Value::list(std::move(all));
}

}  // namespace cad::lisp
