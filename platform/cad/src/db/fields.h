// Field tables: each class declares its DXF groups once, one row per group code, and the walkers
// here derive every direction from the table: DXF lists (acdbEntGet/acdbEntMod/acdbEntMake),
// drawing files, the binary records of undo and deep clone (through a DWG filer), and defaults.
//
//   //       code  member                      kind          default
//   cad::fld<&AcDbCircle::mRadius>(40,  cad::FK::Real,   cad::DxfValue::ofReal(0.0)),
//
// A custom row handles groups that repeat (vertex lists, knots, loops) with its own functions.
#pragma once

#include <atomic>
#include <string>
#include <type_traits>
#include <vector>

#include "cad/filer.h"
#include "db/values.h"

class AcDbObject;

namespace cad {

enum class FK : uint8_t {
  Subclass,  // a subclass marker (group 100)
  Int16, Int32, Int8, Bool,
  Real,
  Angle,     // radians in memory and lists, degrees in drawing files
  Point3, Point2, Vector3,
  String,
  SymRef,    // a symbol-table record: name in lists and files, id in memory
  Ref,       // an object id (soft or hard pointer by group code)
  Custom,
};

enum class Tbl : uint8_t { None, Layer, Ltype, Style, DimStyle, Block, AppId, Ucs, View, Vport };

enum FieldFlag : uint16_t {
  kOpt = 1,       // omitted from lists and files when equal to the default
  kNoFile = 2,    // not in drawing files
  kNoList = 4,    // not in lists
  kBinOnly = 6,
  kCreate = 8,    // SymRef: an unknown name creates the record (layers)
  kDefault = 16,  // SymRef: an unknown name falls back to the default record
  kNoRead = 32,   // written, ignored on input (derived values)
  kOptFile = 64,  // omitted from files when equal to the default; always in lists (as entget shows it)
};

struct FieldRow;
using GetFn = void (*)(const AcDbObject*, DxfValue&);
using SetFn = void (*)(AcDbObject*, const DxfValue&);
using OutFn = void (*)(const AcDbObject*, DxfStream&);
using InFn = void (*)(AcDbObject*, DxfStream&, bool first);  // consumes from stream.cur()
using ResetFn = void (*)(AcDbObject*);

struct FieldRow {
  int16_t code = 0;
  FK kind = FK::Real;
  uint16_t flags = 0;
  Tbl table = Tbl::None;
  const char* marker = nullptr;  // Subclass rows
  GetFn get = nullptr;
  SetFn set = nullptr;
  OutFn out = nullptr;  // Custom rows
  InFn in = nullptr;
  ResetFn reset = nullptr;
  DxfValue def;
  std::vector<int16_t> alsoCodes;  // Custom rows: further codes that start the row
};

struct ChainRows;  // the walkers' list of a chain's rows (fields.cpp)

struct FieldTable {
  const FieldTable* parent = nullptr;
  std::vector<FieldRow> rows;
  // The walkers' lists of rows, made on first use: of the chain from the root table to this
  // one, and of this level alone.
  mutable std::atomic<const ChainRows*> chainRows{nullptr};
  mutable std::atomic<const ChainRows*> levelRows{nullptr};
};

// --- member access ---------------------------------------------------------------------------
// (into a value made for the call: only the fields of its type are set)
inline void toValue(int64_t v, DxfValue& r) { r.type = VT::Int; r.i = v; }
inline void toValue(int16_t v, DxfValue& r) { toValue(int64_t{v}, r); }
inline void toValue(int32_t v, DxfValue& r) { toValue(int64_t{v}, r); }
inline void toValue(uint8_t v, DxfValue& r) { toValue(int64_t{v}, r); }
inline void toValue(bool v, DxfValue& r) { toValue(int64_t{v ? 1 : 0}, r); }
inline void toValue(double v, DxfValue& r) { r.type = VT::Real; r.d = v; }
inline void toValue(const AcGePoint3d& v, DxfValue& r) { r.type = VT::Point; r.p = v; r.dim = 3; }
inline void toValue(const AcGeVector3d& v, DxfValue& r) { toValue(AcGePoint3d(v.x, v.y, v.z), r); }
inline void toValue(const AcGePoint2d& v, DxfValue& r) { r.type = VT::Point; r.p = AcGePoint3d(v.x, v.y, 0); r.dim = 2; }
inline void toValue(const std::string& v, DxfValue& r) { r.type = VT::String; r.s = v; }
inline void toValue(const AcDbObjectId& v, DxfValue& r) { r.type = VT::Id; r.id = v; }

inline void fromValue(const DxfValue& r, int16_t& v) { v = static_cast<int16_t>(r.asInt()); }
inline void fromValue(const DxfValue& r, int32_t& v) { v = static_cast<int32_t>(r.asInt()); }
inline void fromValue(const DxfValue& r, uint8_t& v) { v = static_cast<uint8_t>(r.asInt()); }
inline void fromValue(const DxfValue& r, bool& v) { v = r.asInt() != 0; }
inline void fromValue(const DxfValue& r, double& v) { v = r.asReal(); }
inline void fromValue(const DxfValue& r, AcGePoint3d& v) { v = r.p; }
inline void fromValue(const DxfValue& r, AcGeVector3d& v) { v = AcGeVector3d(r.p.x, r.p.y, r.p.z); }
inline void fromValue(const DxfValue& r, AcGePoint2d& v) { v = AcGePoint2d(r.p.x, r.p.y); }
inline void fromValue(const DxfValue& r, std::string& v) { v = r.s; }
inline void fromValue(const DxfValue& r, AcDbObjectId& v) { v = r.id; }

template <auto M>
struct MemberAccess;
template <class C, class T, T C::*M>
struct MemberAccess<M> {
  static void get(const AcDbObject* o, DxfValue& v) { toValue(static_cast<const C*>(o)->*M, v); }
  static void set(AcDbObject* o, const DxfValue& v) { fromValue(v, static_cast<C*>(o)->*M); }
};

template <auto M>
FieldRow fld(int code, FK kind, DxfValue def = {}, uint16_t flags = 0, Tbl table = Tbl::None) {
  FieldRow r;
  r.code = static_cast<int16_t>(code);
  r.kind = kind;
  r.flags = flags;
  r.table = table;
  r.get = &MemberAccess<M>::get;
  r.set = &MemberAccess<M>::set;
  r.def = std::move(def);
  return r;
}

inline FieldRow sub(const char* marker) {
  FieldRow r;
  r.code = 100;
  r.kind = FK::Subclass;
  r.marker = marker;
  return r;
}

inline FieldRow custom(int code, OutFn out, InFn in, ResetFn reset, uint16_t flags = 0,
                       std::vector<int16_t> also = {}) {
  FieldRow r;
  r.code = static_cast<int16_t>(code);
  r.kind = FK::Custom;
  r.flags = flags;
  r.out = out;
  r.in = in;
  r.reset = reset;
  r.alsoCodes = std::move(also);
  return r;
}

inline DxfValue I(int64_t v) { return DxfValue::ofInt(v); }
inline DxfValue R(double v) { return DxfValue::ofReal(v); }
inline DxfValue P(double x, double y, double z) { return DxfValue::ofPoint(AcGePoint3d(x, y, z)); }
inline DxfValue P2(double x, double y) { return DxfValue::ofPoint(AcGePoint3d(x, y, 0), 2); }
inline DxfValue S(const char* s) { return DxfValue::ofString(s); }
inline DxfValue kZ() { return P(0, 0, 1); }

// --- walkers ---------------------------------------------------------------------------------
// The groups of every level from the root table to `leaf` (lists and files).
void writeFields(const AcDbObject* o, const FieldTable* leaf, DxfStream& s);
// Reads groups from the stream position to its end, dispatching each to its row (within the
// current subclass first, then anywhere in the chain). Unknown codes are skipped (or handed to
// `unknown`).
void readFields(AcDbObject* o, const FieldTable* leaf, DxfStream& s,
                void (*unknown)(AcDbObject*, DxfStream&) = nullptr);
// All rows of the chain set to their defaults.
void resetFields(AcDbObject* o, const FieldTable* leaf);
// One level as a binary record (undo, deep clone, custom objects' base data).
Acad::ErrorStatus writeLevel(const AcDbObject* o, const FieldTable* level, AcDbDwgFiler* filer);
Acad::ErrorStatus readLevel(AcDbObject* o, const FieldTable* level, AcDbDwgFiler* filer);
// An item list lent for a scope from a per-thread pool (binary filing of undo snapshots and
// clones makes and drops one per object level otherwise). Handed back empty.
class ScratchItems {
 public:
  ScratchItems();
  ~ScratchItems();
  ScratchItems(const ScratchItems&) = delete;
  ScratchItems& operator=(const ScratchItems&) = delete;
  ItemList& list() { return *mList; }

 private:
  ItemList* mList;
};
// Items as a binary record and back (used by levels and by the base object data).
Acad::ErrorStatus writeItems(const ItemList& items, AcDbDwgFiler* filer);
Acad::ErrorStatus readItems(ItemList& items, AcDbDwgFiler* filer);

// Groups an object read from a drawing file held: the row index of a code in a field-table
// chain (-1 when none), and whether the object was read from a file that held or lacked that row.
constexpr uint64_t kReadFromFile = uint64_t{1} << 63;
int rowIndexOf(const FieldTable* leaf, int code);
bool fileHeld(const AcDbObject* o, int rowIndex);
bool fileLacked(const AcDbObject* o, int rowIndex);

// Symbol-record names <-> ids for SymRef rows.
std::string symbolName(AcDbDatabase* db, AcDbObjectId id);
AcDbObjectId symbolLookup(AcDbDatabase* db, Tbl table, const std::string& name);
// A reference of a drawing file that spells its record's name otherwise (in another case): it is
// written back as it was spelled.
void keepFileSpelling(AcDbObject* o, int code, const std::string& spelled, AcDbObjectId record);

}  // namespace cad

// Defines the field-table accessor and the one-level binary filing of a host class (declared
// with CAD_FIELD_MEMBERS in its header).
#define CAD_DEFINE_DWG_FIELDS(CLASS, BASE)                                          \
  const cad::FieldTable* CLASS::fieldTable() const { return fieldTableOf(); }       \
  Acad::ErrorStatus CLASS::dwgOutFields(AcDbDwgFiler* filer) const {                \
    Acad::ErrorStatus es = BASE::dwgOutFields(filer);                               \
    if (es != Acad::eOk) return es;                                                 \
    return cad::writeLevel(this, fieldTableOf(), filer);                            \
  }                                                                                 \
  Acad::ErrorStatus CLASS::dwgInFields(AcDbDwgFiler* filer) {                       \
    Acad::ErrorStatus es = BASE::dwgInFields(filer);                                \
    if (es != Acad::eOk) return es;                                                 \
    return cad::readLevel(this, fieldTableOf(), filer);                             \
  }
