// Result buffers: allocation, freeing, list building and the group-code value kinds.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "cad/resbuf.h"

namespace cad {

// Classifies result-buffer type codes by the kind of value they carry, and builds, copies and
// frees chains of buffers on that basis. Building, duplicating and releasing all switch on the
// same classification, so a string or binary kind means the node owns a heap block in each of
// them; moving a code to another kind changes what is allocated, copied and freed together. Nodes
// come zeroed from one allocator and are linked through rbnext. A chain is released from a given
// node to its end.
RbKind groupValueKind(int code) {
  switch (code) {
    case RTNONE: case RTLB: case RTLE: case RTDOTE: case RTNIL: case RTT: case RTVOID: case -3:
      return RbKind::None;
    case RTREAL: case RTANG: return RbKind::Real;
    case RTPOINT: case RT3DPOINT: return RbKind::Point;
    case RTSHORT: return RbKind::Short;
    case RTLONG: return RbKind::Long;
    case RTSTR: case RTDXF0: return RbKind::String;
    case RTENAME: case RTPICKS: return RbKind::Name;
    case RTORINT: return RbKind::Point;
    case -1: case -2: return RbKind::Name;
    case -4: return RbKind::String;
    default: break;
  }
  // The special negative codes were settled in the switch, so what is left below -4 carries no
  // value. Positive codes that fit no range, such as 19 to 37, reach the same result at the end.
  if (code < -4) return RbKind::None;
  if (code >= 0 && code <= 9) return RbKind::String;
  if (code >= 10 && code <= 18) return RbKind::Point;
  if (code >= 38 && code <= 59) return RbKind::Real;
  if (code >= 60 && code <= 79) return RbKind::Short;
  if (code >= 90 && code <= 99) return RbKind::Long;
  if (code == 100 || code == 102 || code == 105) return RbKind::String;
  if (code >= 110 && code <= 112) return RbKind::Point;
  if (code >= 140 && code <= 149) return RbKind::Real;
  if (code >= 160 && code <= 169) return RbKind::Long;    // 64-bit values, kept as long
  if (code >= 170 && code <= 179) return RbKind::Short;
  if (code >= 210 && code <= 219) return RbKind::Point;
  if (code >= 270 && code <= 299) return RbKind::Short;   // 16-bit, 8-bit and boolean values
  if (code >= 300 && code <= 309) return RbKind::String;
  if (code >= 310 && code <= 319) return RbKind::Binary;
  if (code >= 320 && code <= 329) return RbKind::String;  // arbitrary object handles
  if (code >= 330 && code <= 369) return RbKind::Name;
  if (code >= 370 && code <= 389) return RbKind::Short;
  if (code >= 390 && code <= 399) return RbKind::Name;
  if (code >= 400 && code <= 409) return RbKind::Short;
  if (code >= 410 && code <= 419) return RbKind::String;
  if (code >= 420 && code <= 429) return RbKind::Long;
  if (code >= 430 && code <= 439) return RbKind::String;
  if (code >= 440 && code <= 459) return RbKind::Long;
  if (code >= 460 && code <= 469) return RbKind::Real;
  if (code >= 470 && code <= 479) return RbKind::String;
  if (code >= 480 && code <= 481) return RbKind::Name;
  if (code == 999) return RbKind::String;
  if (code >= 1000 && code <= 1003) return RbKind::String;
  if (code == 1004) return RbKind::Binary;
  if (code >= 1005 && code <= 1009) return RbKind::String;
  // Splits one range in two: 1011 gives a point, 1040 a real.
  if (code >= 1010 && code <= 1059) return code <= 1039 ? RbKind::Point : RbKind::Real;
  if (code >= 1060 && code <= 1070) return RbKind::Short;
  if (code == 1071) return RbKind::Long;
  return RbKind::None;
}

// Copies one node only. The copy's rbnext stays null, since the new node starts zeroed and the
// link is not copied.
resbuf* duplicateRb(const resbuf* rb) {
  if (!rb) return nullptr;
  resbuf* n = acutNewRb(rb->restype);
  // Copies the whole value first, which is enough for numbers, points and names held in the node
  // itself. For strings and binaries it also copies the pointer, so the cases below must replace
  // it, or both nodes would free the same block.
  n->resval = rb->resval;
  switch (groupValueKind(rb->restype)) {
    case RbKind::String:
      n->resval.rstring = nullptr;
      if (rb->resval.rstring) acutNewString(rb->resval.rstring, n->resval.rstring);
      break;
    case RbKind::Binary:
      // Pointer and length are cleared together, so an empty source gives a null buffer with
      // length 0.
      n->resval.rbinary.buf = nullptr;
      n->resval.rbinary.clen = 0;
      if (rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0) {
        n->resval.rbinary.clen = rb->resval.rbinary.clen;
        n->resval.rbinary.buf = static_cast<char*>(std::malloc(rb->resval.rbinary.clen));
        std::memcpy(n->resval.rbinary.buf, rb->resval.rbinary.buf, rb->resval.rbinary.clen);
      }
      break;
    default:
      break;
  }
  return n;
}

// The tail pointer addresses the link to fill next, first head and then each copy's rbnext, so the
// first node needs no special case. A null chain gives null.
resbuf* duplicateChain(const resbuf* rb) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (; rb; rb = rb->rbnext) {
    *tail = duplicateRb(rb);
    tail = &(*tail)->rbnext;
  }
  return head;
}

}  // namespace cad

// Zeroed memory matters here: a node released before its value is set then frees a null pointer,
// which does nothing, and its rbnext already ends the chain.
resbuf* acutNewRb(int type) {
  auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  rb->restype = static_cast<short>(type);
  return rb;
}

int acutRelRb(resbuf* rb) {
  while (rb) {
    // The link is read before the node is freed, as it cannot be read afterwards.
    resbuf* next = rb->rbnext;
    switch (cad::groupValueKind(rb->restype)) {
      case cad::RbKind::String: std::free(rb->resval.rstring); break;
      case cad::RbKind::Binary: std::free(rb->resval.rbinary.buf); break;
      default: break;
    }
    std::free(rb);
    rb = next;
  }
  return RTNORM;
}

// The caller owns the copy. Whatever dest pointed to before is overwritten without being freed.
int acutNewString(const char* src, char*& dest) {
  if (!src) {
    dest = nullptr;
    return RTERROR;
  }
  // Counts the terminator too, so "PART" takes 5 bytes.
  size_t n = std::strlen(src) + 1;
  dest = static_cast<char*>(std::malloc(n));
  std::memcpy(dest, src, n);
  return RTNORM;
}

// Clearing the pointer makes a second call harmless, since freeing null does nothing.
int acutDelString(char*& s) {
  std::free(s);
  s = nullptr;
  return RTNORM;
}

// Takes codes each followed by its value, ended by 0 or RTNONE. The argument types must match the
// kinds exactly, because a variadic call converts nothing to the expected type: a real needs 1.0,
// not 1.
resbuf* acutBuildList(int type, ...) {
  va_list ap;
  va_start(ap, type);
  resbuf* head = nullptr;
  resbuf** tail = &head;
  bool failed = false;
  while (type != 0 && type != RTNONE) {
    // A plain 0 ends the list, so an entity-type group is passed as RTDXF0 and stored as 0. Code 0
    // is also a string kind, so the text is still freed on release.
    int code = type == RTDXF0 ? 0 : type;
    resbuf* rb = acutNewRb(code);
    switch (cad::groupValueKind(type)) {
      // No argument is consumed, so the next code must follow at once; a value passed after such a
      // code would be read as a code.
      case cad::RbKind::None: break;
      case cad::RbKind::String: {
        const char* s = va_arg(ap, const char*);
        acutNewString(s ? s : "", rb->resval.rstring);
        break;
      }
      case cad::RbKind::Point: {
        const double* p = va_arg(ap, const double*);
        if (p) {
          rb->resval.rpoint[0] = p[0];
          rb->resval.rpoint[1] = p[1];
          // RTPOINT reads two doubles and sets z to 0. The other point codes, 10 included, read
          // three, so their array must hold three.
          rb->resval.rpoint[2] = (type == RTPOINT) ? 0.0 : p[2];
        }
        break;
      }
      case cad::RbKind::Real: rb->resval.rreal = va_arg(ap, double); break;
      case cad::RbKind::Short: rb->resval.rint = static_cast<short>(va_arg(ap, int)); break;
      case cad::RbKind::Long:
        // 32-bit groups are read as int, so that an int argument (the usual one) keeps its sign;
        // a long argument gives the same low 32 bits. Only the 64-bit groups take a long.
        if (code >= 160 && code <= 169) rb->resval.rlong = va_arg(ap, long);
        else rb->resval.rlong = va_arg(ap, int);
        break;
      case cad::RbKind::Name: {
        const long* n = va_arg(ap, const long*);
        if (n) {
          rb->resval.rlname[0] = n[0];
          rb->resval.rlname[1] = n[1];
        }
        break;
      }
      case cad::RbKind::Binary: {
        const ads_binary* b = va_arg(ap, const ads_binary*);
        if (b && b->buf && b->clen > 0) {
          rb->resval.rbinary.clen = b->clen;
          rb->resval.rbinary.buf = static_cast<char*>(std::malloc(b->clen));
          std::memcpy(rb->resval.rbinary.buf, b->buf, b->clen);
        }
        break;
      }
    }
    *tail = rb;
    tail = &rb->rbnext;
    // The next code is read only after the value has been taken, since arguments come off the list
    // strictly in order.
    type = va_arg(ap, int);
  }
  va_end(ap);
  if (failed) {
    acutRelRb(head);
    return nullptr;
  }
  return head;
}
