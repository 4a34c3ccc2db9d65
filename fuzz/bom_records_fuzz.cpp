// Records of the bill of materials from any bytes: the first byte picks the reader (bill, row,
// old bill, old row); each read then takes its value from the bytes in the order the reader asks
// (ids pick a null, live, erased or unknown id). No reader may fault or leak, whatever the counts.
#include <cstdint>
#include <cstring>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/tables.h"
#include "partslist/bomobjects.h"
#include "partslist/legacy.h"
#include "tapefiler.h"

namespace {

using bomtest::Kind;
using bomtest::Value;

// The base data of the object as its class writes it, then values decoded from the bytes.
class ByteFiler : public bomtest::TapeFiler {
 public:
  ByteFiler(const uint8_t* data, size_t size, const AcDbObjectId* ids, size_t idCount)
      : data_(data), size_(size), ids_(ids), idCount_(idCount) {}

 protected:
  const Value* next(Kind kind) override {
    if (pos < tape.size() || status_ != Acad::eOk) return TapeFiler::next(kind);
    Value& v = scratch_;
    v = Value(kind);
    switch (kind) {
      case Kind::Int8: case Kind::UInt8: case Kind::Bool: v.i = take(1); break;
      case Kind::Int16: v.i = static_cast<int16_t>(take(2)); break;
      case Kind::UInt16: v.i = static_cast<uint16_t>(take(2)); break;
      case Kind::Int32: v.i = static_cast<int32_t>(take(4)); break;
      case Kind::UInt32: v.i = static_cast<uint32_t>(take(4)); break;
      case Kind::Int64: case Kind::Handle: v.i = static_cast<int64_t>(take(8)); break;
      case Kind::Double: {
        const uint64_t bits = take(8);
        std::memcpy(&v.d, &bits, sizeof v.d);
        break;
      }
      case Kind::String: case Kind::Bytes: {
        const size_t n = take(1);
        if (used_ + n <= size_) v.s.assign(reinterpret_cast<const char*>(data_ + used_), n);
        used_ += n;
        break;
      }
      case Kind::Id: v.id = ids_[take(1) % idCount_]; break;
      case Kind::Point: break;
    }
    if (used_ > size_) {
      status_ = Acad::eEndOfFile;
      return nullptr;
    }
    return &v;
  }

 private:
  // n little-endian bytes (what is left, short: the status is set by the caller).
  uint64_t take(size_t n) {
    uint64_t r = 0;
    for (size_t k = 0; k < n; ++k, ++used_)
      if (used_ < size_) r |= static_cast<uint64_t>(data_[used_]) << (8 * k);
    return r;
  }
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
  const AcDbObjectId* ids_;
  size_t idCount_;
  Value scratch_{Kind::Int8};
};

// A drawing with a live and an erased insert, and the classes registered, for the whole run.
struct World {
  AcDbDatabase db{true, true};
  AcDbObjectId ids[4];
  World() {
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    tqBomRegisterClasses();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId live, erased;
    auto* a = new AcDbBlockReference(AcGePoint3d(0, 0, 0), db.modelSpaceId());
    auto* b = new AcDbBlockReference(AcGePoint3d(1, 0, 0), db.modelSpaceId());
    ms->appendAcDbEntity(live, a);
    ms->appendAcDbEntity(erased, b);
    a->close();
    b->erase();
    b->close();
    ms->close();
    ids[0] = AcDbObjectId::kNull;
    ids[1] = live;
    ids[2] = erased;
    ids[3] = AcDbObjectId::fromRaw(0x7ffffff7);
  }
};

template <class T, class Base>
void readOne(const World& w, const uint8_t* data, size_t size) {
  T object;
  ByteFiler filer(data, size, w.ids, 4);
  object.Base::dwgOutFields(&filer);
  object.dwgInFields(&filer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size < 1) return 0;
  switch (data[0] % 4) {
    case 0: readOne<TQPBom, AcDbDictionary>(world, data + 1, size - 1); break;
    case 1: readOne<TQPBomRow, AcDbObject>(world, data + 1, size - 1); break;
    case 2: readOne<ZelkoBom, AcDbDictionary>(world, data + 1, size - 1); break;
    default: readOne<ZelkoBomRow, AcDbObject>(world, data + 1, size - 1); break;
  }
  return 0;
}
