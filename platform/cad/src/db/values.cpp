// DXF values and items: equality, kinds of group codes, conversion to and from result buffers,
// and the name comparisons of tables and dictionaries.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "db/core.h"
#include "db/values.h"

namespace cad {

namespace {
// Reading divides by this factor and writing multiplies by it. The two roundings need not cancel,
// which is why fileDegreesOf tests its results instead of trusting the product.
constexpr double kDegreesPerRadian = 180.0 / kPi;
}  // namespace

// fileDegreesOf calls this to test each candidate, so a change in how it rounds also changes which
// degrees get written.
double radiansOfFileDegrees(double degrees) { return degrees / kDegreesPerRadian; }

// Candidates are tried from the shortest decimal to the longest, and the first that
// radiansOfFileDegrees turns back into exactly the same radians is returned.
double fileDegreesOf(double radians) {
  const double exact = radians * kDegreesPerRadian;
  // Not a number equals nothing, itself included, so no candidate below could ever pass.
  if (!std::isfinite(exact)) return exact;
  // whole millionths first (the common case, and quick), then decimals of 15 and 16 digits, then
  // the nearest doubles, as the reading turns them back
  if (std::fabs(exact) < 1e9) {
    // Below 1e9 the product stays under 1e15, where a double still holds every whole number. A
    // product of 14.999999999999998 becomes 15000000 millionths and so 15.
    const double millionths = std::nearbyint(exact * 1e6) / 1e6;
    if (radiansOfFileDegrees(millionths) == radians) return millionths;
  }
  for (int digits = 15; digits <= 16; ++digits) {
    char text[40];
    // The digits are significant ones, not decimals. to_chars writes no terminating zero, so its
    // end pointer bounds the reading back.
    char* end = std::to_chars(text, text + sizeof text, exact, std::chars_format::general, digits).ptr;
    double d = 0;
    std::from_chars(text, end, d);
    if (radiansOfFileDegrees(d) == radians) return d;
  }
  double below = exact, above = exact;
  // The first step tests the product itself, the other three its neighbours up to three doubles
  // away on either side.
  for (int step = 0; step < 4; ++step) {
    if (radiansOfFileDegrees(above) == radians) return above;
    if (radiansOfFileDegrees(below) == radians) return below;
    above = std::nextafter(above, HUGE_VAL);
    below = std::nextafter(below, -HUGE_VAL);
  }
  // No candidate reads back to these radians, so the plain product is the answer; fileRadians then
  // gives a slightly different angle.
  return exact;
}

bool DxfValue::operator==(const DxfValue& o) const {
  // An integer 3 equals a real 3.0. The integer goes through a double here, so beyond 2^53 its
  // lowest bits may be lost; two integers are compared exactly further down.
  if (type != o.type) {
    // integers and reals compare by value (defaults are written either way)
    if ((type == VT::Int || type == VT::Real) && (o.type == VT::Int || o.type == VT::Real))
      return asReal() == o.asReal();
    return false;
  }
  switch (type) {
    case VT::None: return true;
    case VT::Int: return i == o.i;
    case VT::Real: return d == o.d;
    // dim takes no part: points of two and of three coordinates are equal when their coordinates
    // are.
    case VT::Point: return p == o.p;
    case VT::String:
    case VT::Binary: return s == o.s;
    case VT::Id: return id == o.id;
  }
  return false;
}

bool isAngleCode(int code) { return code >= 50 && code <= 58; }

namespace {

VT valueTypeOf(int code) {
  // Pointer codes are settled first, so 330 gives Id whatever kind groupValueKind names for it.
  if (isPointerCode(code)) return VT::Id;
  switch (groupValueKind(code)) {
    case RbKind::None: return VT::None;
    case RbKind::String: return VT::String;
    case RbKind::Point: return VT::Point;
    case RbKind::Real: return VT::Real;
    case RbKind::Short:
    case RbKind::Long: return VT::Int;
    case RbKind::Name: return VT::Id;
    case RbKind::Binary: return VT::Binary;
  }
  return VT::None;
}

}  // namespace

// Group codes of drawing files from a table (every group read or written asks).
VT valueTypeOfCode(int code) {
  // Built once, at the first call, for codes 0 to 1071. Negative codes such as -1 and those above
  // the table are worked out at each call.
  static const auto table = [] {
    std::array<VT, 1072> t{};
    for (int c = 0; c < static_cast<int>(t.size()); ++c) t[static_cast<size_t>(c)] = valueTypeOf(c);
    return t;
  }();
  return code >= 0 && code < static_cast<int>(table.size()) ? table[static_cast<size_t>(code)] : valueTypeOf(code);
}

// The group code alone decides which member of the buffer's union is read. Texts and bytes are
// copied, so the item does not depend on the chain afterwards; rb must not be null.
DxfItem itemFromRb(const resbuf* rb) {
  DxfItem it;
  it.code = rb->restype;
  switch (groupValueKind(rb->restype)) {
    case RbKind::None: break;
    case RbKind::String: it.v = DxfValue::ofString(rb->resval.rstring ? rb->resval.rstring : ""); break;
    case RbKind::Point: it.v = DxfValue::ofPoint(AcGePoint3d(rb->resval.rpoint)); break;
    case RbKind::Real: it.v = DxfValue::ofReal(rb->resval.rreal); break;
    case RbKind::Short: it.v = DxfValue::ofInt(rb->resval.rint); break;
    case RbKind::Long: it.v = DxfValue::ofInt(rb->resval.rlong); break;
    case RbKind::Name: it.v = DxfValue::ofId(idFromName(rb->resval.rlname)); break;
    case RbKind::Binary:
      // A null buffer or a length of zero or less gives an empty binary value.
      it.v = DxfValue::ofBinary(rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0
                                    ? std::string(rb->resval.rbinary.buf, rb->resval.rbinary.clen)
                                    : std::string());
      break;
  }
  return it;
}

// The reverse of itemFromRb: again the code, not the type of the value, picks the union member. An
// integer under a real code is converted by asReal, and a value that is no string gives an empty
// text under a string code.
resbuf* rbFromItem(const DxfItem& it) {
  resbuf* rb = acutNewRb(it.code);
  switch (groupValueKind(it.code)) {
    case RbKind::None: break;
    case RbKind::String: {
      std::string s = it.v.type == VT::String ? it.v.s : std::string();
      acutNewString(s.c_str(), rb->resval.rstring);
      break;
    }
    case RbKind::Point:
      rb->resval.rpoint[0] = it.v.p.x;
      rb->resval.rpoint[1] = it.v.p.y;
      rb->resval.rpoint[2] = it.v.p.z;
      break;
    case RbKind::Real: rb->resval.rreal = it.v.asReal(); break;
    case RbKind::Short: rb->resval.rint = static_cast<short>(it.v.asInt()); break;
    case RbKind::Long: rb->resval.rlong = static_cast<long>(it.v.asInt()); break;
    case RbKind::Name: nameFromId(it.v.id, rb->resval.rlname); break;
    case RbKind::Binary:
      if (!it.v.s.empty()) {
        rb->resval.rbinary.clen = static_cast<short>(it.v.s.size());
        rb->resval.rbinary.buf = static_cast<char*>(std::malloc(it.v.s.size()));
        std::memcpy(rb->resval.rbinary.buf, it.v.s.data(), it.v.s.size());
      }
      break;
  }
  return rb;
}

// The chain is walked twice, to count and then to copy, and is left unchanged. Null gives an empty
// list.
ItemList itemsFromChain(const resbuf* rb) {
  size_t count = 0;
  for (const resbuf* it = rb; it; it = it->rbnext) ++count;
  ItemList out;
  out.reserve(count);   // one block, not one per doubling
  for (; rb; rb = rb->rbnext) out.push_back(itemFromRb(rb));
  return out;
}

resbuf* chainFromItems(const ItemList& items) {
  resbuf* head = nullptr;
  // tail points at the link to fill next, first head and then each rbnext, so the first item needs
  // no special case and an empty list returns null.
  resbuf** tail = &head;
  for (const auto& it : items) {
    *tail = rbFromItem(it);
    tail = &(*tail)->rbnext;
  }
  return head;
}

namespace {
// Only a to z change, whatever the locale; bytes of longer UTF-8 characters stay as they are.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

bool joinPointZ(ItemList& items, int code, double z) {
  // A z code is its x code plus 20: 31 belongs to the point at 11, and 230 to the one at 210.
  if (!isPointStart(code - 20) || items.empty()) return false;
  DxfItem& last = items.back();
  // Once joined the point has dim 3, so a second z of the same code is refused and the list stays
  // untouched.
  if (last.code != code - 20 || last.v.type != VT::Point || last.v.dim != 2) return false;
  last.v.p.z = z;
  last.v.dim = 3;
  return true;
}

// The pieces are views into text, which must outlive them. An empty text gives one empty piece,
// and most must be above 0, since empty pieces would never advance.
std::vector<std::string_view> textPieces(std::string_view text, size_t most) {
  // UTF-8 continuation bytes have 10 as their two top bits.
  auto follows = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  std::vector<std::string_view> pieces;
  size_t at = 0;
  do {
    size_t n = std::min(most, text.size() - at);
    if (at + n < text.size()) {  // back to the start of the character the cut falls in (4 bytes at most)
      // With most at 4 and a text of three letters and a two-byte character, the cut at 4 falls on
      // the second byte, so k goes back to 3 and the character starts the next piece.
      size_t k = n;
      while (k > 0 && n - k < 3 && follows(at + k)) --k;
      // If no character start was found after the beginning of the piece, n stays whole, so the
      // loop still moves forward.
      if (k > 0 && !follows(at + k)) n = k;
    }
    pieces.push_back(text.substr(at, n));
    at += n;
  } while (at < text.size());
  return pieces;
}

bool namesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // each byte in upper case from a table (names are compared for every record read and written)
  static constexpr auto kUpper = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return t;
  }();
  for (size_t i = 0; i < a.size(); ++i)
    if (kUpper[static_cast<unsigned char>(a[i])] != kUpper[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

std::string upperName(std::string s) {
  for (auto& c : s) c = upperAscii(c);
  return s;
}

// Both keys are walked together, one character or one whole run of digits at a time; the first
// difference decides.
bool keyLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (std::isdigit(ca) && std::isdigit(cb)) {
      size_t i2 = i, j2 = j;
      while (i2 < a.size() && a[i2] == '0') ++i2;
      while (j2 < b.size() && b[j2] == '0') ++j2;
      size_t ie = i2, je = j2;
      while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
      while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
      // Without leading zeros the longer run is the larger number, so "*A2" comes before "*A10".
      // No run is converted to an integer, so its length cannot overflow anything.
      if (ie - i2 != je - j2) return (ie - i2) < (je - j2);
      int c = a.compare(i2, ie - i2, b, j2, je - j2);
      if (c != 0) return c < 0;
      // Equal numbers still need an order, or "*A2" and "*A02" would count as the same key.
      if ((ie - i) != (je - j)) return (ie - i) < (je - j);  // fewer leading zeros first
      i = ie;
      j = je;
      continue;
    }
    int ua = std::toupper(ca), ub = std::toupper(cb);
    if (ua != ub) return ua < ub;
    ++i;
    ++j;
  }
  // At least one key is used up here, and the one with nothing left comes first.
  if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
  return false;  // equal without case: the same key
}

}  // namespace cad

namespace cad {

namespace {

void putBytes(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }

// Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void putCount(std::string& out, uint64_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<char>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
}

// Reads what putCount wrote and leaves at after it. The shift limit stops at ten bytes, enough for
// 64 bits.
uint64_t takeCount(const std::string& in, size_t& at) {
  uint64_t n = 0;
  for (int shift = 0; at < in.size() && shift < 64; shift += 7) {
    const auto b = static_cast<unsigned char>(in[at++]);
    n |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  return n;
}

// Values lie at any offset in the packed bytes, so they are copied out instead of being read
// through a pointer. The caller must know that sizeof v bytes remain.
template <typename T>
T take(const std::string& in, size_t& at) {
  T v{};
  std::memcpy(&v, in.data() + at, sizeof v);
  at += sizeof v;
  return v;
}

}  // namespace

// The layout is code, type byte, then the value. load() reads the same fields in the same order
// and widths, so both must change together.
void PackedItems::push_back(const DxfItem& item) {
  putBytes(mBytes, &item.code, sizeof item.code);
  mBytes.push_back(static_cast<char>(item.v.type));
  switch (item.v.type) {
    case VT::None: break;
    case VT::Int: {  // zigzag: small numbers of either sign take a byte
      const auto u = static_cast<uint64_t>(item.v.i);
      // 3 is stored as 6 and -3 as 5.
      putCount(mBytes, (u << 1) ^ (item.v.i < 0 ? ~uint64_t{0} : 0));
      break;
    }
    case VT::Real: putBytes(mBytes, &item.v.d, sizeof item.v.d); break;
    case VT::Point:
      mBytes.push_back(static_cast<char>(item.v.dim));
      putBytes(mBytes, &item.v.p.x, sizeof(double));
      putBytes(mBytes, &item.v.p.y, sizeof(double));
      putBytes(mBytes, &item.v.p.z, sizeof(double));
      break;
    case VT::String:
    case VT::Binary:
      putCount(mBytes, item.v.s.size());
      mBytes += item.v.s;
      break;
    case VT::Id: {
      const int32_t raw = item.v.id.asOldId();
      putBytes(mBytes, &raw, sizeof raw);
      break;
    }
  }
  ++mCount;
}

void PackedItems::assign(const ItemList& items) {
  mBytes.clear();
  mCount = 0;
  for (const DxfItem& it : items) push_back(it);
  mBytes.shrink_to_fit();
}

// Unpacks the item at mAt into the iterator's own mItem, so a reference taken from the iterator
// shows another item after ++.
void PackedItems::const_iterator::load() {
  const std::string& in = *mBytes;
  if (mAt >= in.size()) {
    // Both offsets rest at the end, so the iterator equals end() and a further ++ leaves it there.
    mAt = mNext = in.size();
    return;
  }
  size_t at = mAt;
  // A fresh item, so that no text or dim of the previous one remains.
  mItem = DxfItem();
  mItem.code = take<int16_t>(in, at);
  mItem.v.type = static_cast<VT>(in[at++]);
  switch (mItem.v.type) {
    case VT::None: break;
    case VT::Int: {
      const uint64_t z = takeCount(in, at);
      // The lowest bit is the sign: 5 gives 2 with all bits flipped, which is -3.
      mItem.v.i = static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1));
      break;
    }
    case VT::Real: mItem.v.d = take<double>(in, at); break;
    case VT::Point:
      mItem.v.dim = static_cast<uint8_t>(in[at++]);
      mItem.v.p.x = take<double>(in, at);
      mItem.v.p.y = take<double>(in, at);
      mItem.v.p.z = take<double>(in, at);
      break;
    case VT::String:
    case VT::Binary: {
      const auto n = static_cast<size_t>(takeCount(in, at));
      mItem.v.s.assign(in, at, n);
      at += n;
      break;
    }
    case VT::Id: mItem.v.id = AcDbObjectId::fromRaw(take<int32_t>(in, at)); break;
  }
  // Items differ in length, so the next start is known only after this one is read.
  mNext = at;
}

}  // namespace cad
