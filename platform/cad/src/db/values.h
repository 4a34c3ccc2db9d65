// DXF groups in memory: a value (integer, real, point, string, object id, binary), an item (code
// and value), item lists and the stream that filers, the list interface and drawing files share.
// Three modes: List (the host's result-buffer lists: ids as entity names, angles in radians),
// File (DXF text: ids as handles, angles in degrees) and Binary (undo, clone: everything kept).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cad/audit.h"
#include "cad/geometry.h"
#include "cad/ids.h"
#include "cad/resbuf.h"
#include "cad/status.h"

class AcDbDatabase;

namespace cad {

enum class VT : uint8_t { None, Int, Real, Point, String, Id, Binary };

struct DxfValue {
  VT type = VT::None;
  uint8_t dim = 3;  // points: 2 or 3 coordinates in a drawing file
  int64_t i = 0;
  double d = 0;
  AcGePoint3d p;
  std::string s;  // strings and binary bytes
  AcDbObjectId id;

  static DxfValue ofInt(int64_t v) { DxfValue r; r.type = VT::Int; r.i = v; return r; }
  static DxfValue ofReal(double v) { DxfValue r; r.type = VT::Real; r.d = v; return r; }
  static DxfValue ofPoint(const AcGePoint3d& v, int dim = 3) { DxfValue r; r.type = VT::Point; r.p = v; r.dim = static_cast<uint8_t>(dim); return r; }
  static DxfValue ofString(std::string v) { DxfValue r; r.type = VT::String; r.s = std::move(v); return r; }
  static DxfValue ofId(AcDbObjectId v) { DxfValue r; r.type = VT::Id; r.id = v; return r; }
  static DxfValue ofBinary(std::string bytes) { DxfValue r; r.type = VT::Binary; r.s = std::move(bytes); return r; }
  bool operator==(const DxfValue& o) const;
  bool operator!=(const DxfValue& o) const { return !(*this == o); }
  double asReal() const { return type == VT::Int ? static_cast<double>(i) : d; }
  int64_t asInt() const { return type == VT::Real ? wholeNumberWithin(d, INT64_MIN, INT64_MAX) : i; }

  // A real read where an integer is wanted: its whole part (towards zero), held at the nearer
  // end of [low, high] beyond them; not a number is 0.
  static int64_t wholeNumberWithin(double v, int64_t low, int64_t high) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(low)) return low;
    if (v >= static_cast<double>(high)) return high;
    return static_cast<int64_t>(v);
  }
};

struct DxfItem {
  int16_t code = 0;
  DxfValue v;
  DxfItem() = default;
  DxfItem(int c, DxfValue val) : code(static_cast<int16_t>(c)), v(std::move(val)) {}
  bool operator==(const DxfItem& o) const { return code == o.code && v == o.v; }
};

using ItemList = std::vector<DxfItem>;

// Items kept packed, each as its code, its kind and its value's bytes (a few bytes for a short
// text or a number where a DxfItem takes 96): what objects hold of extended data, which a drawing
// may carry in bulk. Read back item by item.
class PackedItems {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = DxfItem;
    using difference_type = std::ptrdiff_t;
    using pointer = const DxfItem*;
    using reference = const DxfItem&;
    const_iterator(const std::string* bytes, size_t at) : mBytes(bytes), mAt(at) { load(); }
    reference operator*() const { return mItem; }
    pointer operator->() const { return &mItem; }
    const_iterator& operator++() {
      mAt = mNext;
      load();
      return *this;
    }
    bool operator==(const const_iterator& o) const { return mAt == o.mAt; }
    bool operator!=(const const_iterator& o) const { return mAt != o.mAt; }

   private:
    void load();
    const std::string* mBytes;
    size_t mAt, mNext = 0;
    DxfItem mItem;
  };

  PackedItems() = default;
  PackedItems(const ItemList& items) { assign(items); }  // NOLINT: lists are packed as given
  PackedItems& operator=(const ItemList& items) {
    assign(items);
    return *this;
  }
  bool empty() const { return mBytes.empty(); }
  size_t size() const { return mCount; }
  void clear() {
    mBytes.clear();
    mBytes.shrink_to_fit();
    mCount = 0;
  }
  void push_back(const DxfItem& item);
  const_iterator begin() const { return const_iterator(&mBytes, 0); }
  const_iterator end() const { return const_iterator(&mBytes, mBytes.size()); }
  // The items unpacked.
  ItemList items() const { return ItemList(begin(), end()); }

 private:
  void assign(const ItemList& items);
  std::string mBytes;
  size_t mCount = 0;
};

enum class Mode : uint8_t { List, File, Binary };

struct DxfStream {
  ItemList items;
  size_t pos = 0;
  Mode mode = Mode::List;
  AcDbDatabase* db = nullptr;
  Acad::ErrorStatus status = Acad::eOk;
  std::vector<AuditEntry>* audit = nullptr;  // drawing files: fixes are noted here
  // Set while a drawing file is written: groups put go straight to its text, not to the list.
  void (*emit)(void* to, int code, const DxfValue& v) = nullptr;
  void (*emitText)(void* to, int code, std::string_view text) = nullptr;  // texts, as no value is built
  void* emitTo = nullptr;

  bool atEnd() const { return pos >= items.size(); }
  const DxfItem& cur() const { return items[pos]; }
  void put(int code, DxfValue&& v) {
    if (emit) emit(emitTo, code, v);
    else items.emplace_back(code, std::move(v));
  }
  void putItem(const DxfItem& it) {
    if (emit) emit(emitTo, it.code, it.v);
    else items.push_back(it);
  }
  void putInt(int code, int64_t v) { put(code, DxfValue::ofInt(v)); }
  void putReal(int code, double v) { put(code, DxfValue::ofReal(v)); }
  void putString(int code, std::string_view v) {
    if (emitText) emitText(emitTo, code, v);
    else put(code, DxfValue::ofString(std::string(v)));
  }
  void putPoint(int code, const AcGePoint3d& p, int dim = 3) { put(code, DxfValue::ofPoint(p, dim)); }
  void putId(int code, AcDbObjectId id) { put(code, DxfValue::ofId(id)); }
  void fail(Acad::ErrorStatus es) { if (status == Acad::eOk) status = es; }
  void note(int code, const std::string& handle, const std::string& message, bool fixed) {
    if (audit) audit->push_back({code, handle, message, fixed});
  }
};

// The kind of value a group code carries in memory (VT) for list and file modes.
VT valueTypeOfCode(int code);
// the x of a point: 10-18, 110-112, 210-213, 1010-1013 (inline: every group read asks)
inline bool isPointStart(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || (code >= 210 && code <= 213) ||
         (code >= 1010 && code <= 1013);
}
// The z of a point whose groups were parted (by a group left out, or taken by the entity) joins
// the point of two coordinates kept last, as it would when the list is written and read again;
// true when it did.
bool joinPointZ(ItemList& items, int code, double z);
// 330-369, 390-399, 480-481, -1, -2 (object ids)
inline bool isPointerCode(int code) {
  return (code >= 330 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 ||
         code == -1 || code == -2;
}
bool isAngleCode(int code);    // 50-58 (degrees in drawing files, radians in lists)

// Angles of drawing files: degrees there, radians in memory. The degrees written for radians are
// the decimal of fewest digits that reads back as the same radians, so an angle read from a file
// is written as the file had it (15, not 14.999999999999998).
double radiansOfFileDegrees(double degrees);
double fileDegreesOf(double radians);
// Radians as a drawing file keeps them: what their degrees read back as. Not every radians value
// has degrees that read back to it; an angle the host computes is kept so, and the next open of a
// saved drawing measures the same.
inline double fileRadians(double radians) { return radiansOfFileDegrees(fileDegreesOf(radians)); }
// The same within [0, 2 pi): how the setters of angles of entities keep the angles given.
inline double fileAngle(double radians) { return normalizeAngle(fileRadians(normalizeAngle(radians))); }

// Result buffers <-> items (list mode). An unknown entity name gives a null id.
ItemList itemsFromChain(const resbuf* rb);
resbuf* chainFromItems(const ItemList& items);
resbuf* rbFromItem(const DxfItem& item);
DxfItem itemFromRb(const resbuf* rb);

// A text longer than a group holds, in pieces of at most `most` bytes cut between UTF-8
// characters (a byte that is no character's start is cut anywhere).
std::vector<std::string_view> textPieces(std::string_view text, size_t most);

// Case-insensitive comparison of names (ASCII), as symbol tables compare them.
bool namesEqual(std::string_view a, std::string_view b);
std::string upperName(std::string s);
// The key order of dictionaries: case-insensitive, with runs of digits compared by value, so that
// generated keys "*A2" < "*A10" sort in the order they were made.
bool keyLess(const std::string& a, const std::string& b);

}  // namespace cad
