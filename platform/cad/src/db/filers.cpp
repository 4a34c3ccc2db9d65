// The binary DWG filer (typed records for undo, clone and custom objects in drawing files) and the
// DXF filer that custom classes may use.
#include <cstdlib>
#include <cstring>

#include "cad/database.h"
#include "db/core.h"
#include "db/filers.h"

// Stores values in a memory buffer as a tag byte followed by a payload, and reads them back only
// when the tag matches what the caller asks for, so reads must come in the order and kinds of the
// writes. The typed methods funnel into a few primitives (integer, real, point, string, bytes, id,
// handle) that share one position and one status, and a failed read stops the reads after it. The
// second filer keeps no data of its own: it turns items of a borrowed DXF stream into result
// buffers and back, sharing that stream's position and status.
AcDbDwgFiler::~AcDbDwgFiler() = default;

namespace cad {

// The pointer or ownership kind follows from the range of the group code: 345 is a hard pointer,
// 350 a soft owner, 360 a hard owner. Codes outside the three ranges, 330 among them, count as
// soft pointers.
int idKindOfCode(int code) {
  if (code >= 340 && code <= 349) return kHardPointer;
  if (code >= 350 && code <= 359) return kSoftOwner;
  if (code >= 360 && code <= 369) return kHardOwner;
  return kSoftPointer;
}

// Once mStatus holds an error, this returns it without touching p or mPos, which lets callers
// chain reads and check only at the end. A read that would pass the end copies nothing, not even
// the bytes that remain.
Acad::ErrorStatus BinaryFiler::readRaw(void* p, size_t n) {
  if (mStatus != Acad::eOk) return mStatus;
  if (mPos + n > mBuf.size()) {
    mStatus = Acad::eEndOfFile;
    return mStatus;
  }
  std::memcpy(p, mBuf.data() + mPos, n);
  mPos += n;
  return Acad::eOk;
}

// Walks a finished buffer without decoding it and appends the offset of each 8-byte id or handle
// value, so those can be changed in place. The sizes here must stay in step with the write
// methods. The offsets are usable only when the result is true, since one is added before its
// record is checked against the end; an empty buffer gives true and adds none.
bool BinaryFiler::idPlaces(const std::string& bytes, std::vector<size_t>& places) {
  auto length = [&](size_t at) {
    uint32_t n = 0;
    // The length is put together low byte first, from single bytes, because it may lie at an
    // unaligned offset.
    for (size_t k = 0; k < 4; ++k) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return n;
  };
  for (size_t at = 0; at < bytes.size();) {
    const auto tag = static_cast<Tag>(static_cast<unsigned char>(bytes[at++]));
    size_t size = 0;
    if (tag == tInt || tag == tReal) {
      size = 8;
    } else if (tag == tPoint) {
      size = 24;
    } else if (tag == tString || tag == tBytes) {
      // The four length bytes must be present before length() indexes them.
      if (at + 4 > bytes.size()) return false;
      size = 4 + size_t{length(at)};
    } else if (tag == tId || tag == tHandle) {
      // For an id whose tag is at 0, at is 1, the kind byte is at 1 and the value at 2, so size is
      // 2 + 8 - 1 = 9. A handle has no kind byte and takes 8.
      const size_t value = at + (tag == tId ? 1 : 0);  // an id's kind comes first
      places.push_back(value);
      size = value + 8 - at;
    } else {
      // An unknown tag has no known size, so the next record cannot be found.
      return false;
    }
    if (size > bytes.size() - at) return false;
    at += size;
  }
  return true;
}

Acad::ErrorStatus BinaryFiler::readTag(Tag t) {
  uint8_t got = 0;
  if (readRaw(&got, 1) != Acad::eOk) return mStatus;
  if (got != t) {
    // Steps back onto the tag, so the position still marks the record that did not match.
    --mPos;
    mStatus = Acad::eFilerError;
  }
  return mStatus;
}

// Integers of all widths and booleans share this 9-byte record, a tag and 64 bits, so a field
// written as 16 bits can be read back as 32.
Acad::ErrorStatus BinaryFiler::writeInt(int64_t v) {
  uint8_t t = tInt;
  writeRaw(&t, 1);
  writeRaw(&v, sizeof v);
  return mStatus;
}

Acad::ErrorStatus BinaryFiler::readInt(int64_t& v) {
  if (readTag(tInt) != Acad::eOk) return mStatus;
  return readRaw(&v, sizeof v);
}

// The value is a handle when fileIds is set and the id's in-memory number otherwise, so the reader
// must use the same setting. Null is stored as 0 in file mode.
Acad::ErrorStatus BinaryFiler::writeId(const AcDbObjectId& id, int kind) {
  uint8_t t = tId;
  writeRaw(&t, 1);
  uint8_t k = static_cast<uint8_t>(kind);
  writeRaw(&k, 1);
  int64_t v = fileIds ? static_cast<int64_t>(id.isNull() ? 0 : id.handle().value()) : id.asOldId();
  writeRaw(&v, sizeof v);
  // Owned ids are also gathered here, which gives the caller the objects below this one without
  // parsing the buffer; pointers are left out.
  if (!id.isNull() && (kind == kHardOwner || kind == kSoftOwner)) owned.push_back(id);
  return mStatus;
}

// The stored kind byte is read only to get past it; the kind passed in by the caller is the one
// handed to translate. On a failed read id stays null.
Acad::ErrorStatus BinaryFiler::readId(AcDbObjectId& id, int kind) {
  id = AcDbObjectId::kNull;
  if (readTag(tId) != Acad::eOk) return mStatus;
  uint8_t k = 0;
  int64_t v = 0;
  if (readRaw(&k, 1) != Acad::eOk || readRaw(&v, sizeof v) != Acad::eOk) return mStatus;
  if (v != 0) {
    if (fileIds) {
      // The true argument asks for an id even if no object has that handle yet, as with a
      // reference to an object later in the file. With no database the id stays null.
      if (mDb) mDb->getAcDbObjectId(id, true, AcDbHandle(static_cast<uint64_t>(v)));
    } else {
      id = AcDbObjectId::fromRaw(static_cast<int32_t>(v));
    }
  }
  // This runs for null ids too, so a translate function must accept them.
  if (translate) id = translate(id, kind);
  return mStatus;
}

// The four typed readers assign the result even after a failure, so the caller's id is then null
// rather than its former value.
Acad::ErrorStatus BinaryFiler::readHardOwnershipId(AcDbHardOwnershipId* id) { AcDbObjectId r; readId(r, kHardOwner); *id = r; return mStatus; }
Acad::ErrorStatus BinaryFiler::writeHardOwnershipId(const AcDbHardOwnershipId& id) { return writeId(id, kHardOwner); }
Acad::ErrorStatus BinaryFiler::readSoftOwnershipId(AcDbSoftOwnershipId* id) { AcDbObjectId r; readId(r, kSoftOwner); *id = r; return mStatus; }
Acad::ErrorStatus BinaryFiler::writeSoftOwnershipId(const AcDbSoftOwnershipId& id) { return writeId(id, kSoftOwner); }
Acad::ErrorStatus BinaryFiler::readHardPointerId(AcDbHardPointerId* id) { AcDbObjectId r; readId(r, kHardPointer); *id = r; return mStatus; }
Acad::ErrorStatus BinaryFiler::writeHardPointerId(const AcDbHardPointerId& id) { return writeId(id, kHardPointer); }
Acad::ErrorStatus BinaryFiler::readSoftPointerId(AcDbSoftPointerId* id) { AcDbObjectId r; readId(r, kSoftPointer); *id = r; return mStatus; }
Acad::ErrorStatus BinaryFiler::writeSoftPointerId(const AcDbSoftPointerId& id) { return writeId(id, kSoftPointer); }

// A wrong tag leaves *h as it was. Handles bypass translate and fileIds, unlike ids.
Acad::ErrorStatus BinaryFiler::readAcDbHandle(AcDbHandle* h) {
  if (readTag(tHandle) != Acad::eOk) return mStatus;
  uint64_t v = 0;
  readRaw(&v, sizeof v);
  *h = AcDbHandle(v);
  return mStatus;
}

Acad::ErrorStatus BinaryFiler::writeAcDbHandle(const AcDbHandle& h) {
  uint8_t t = tHandle;
  writeRaw(&t, 1);
  uint64_t v = h.value();
  writeRaw(&v, sizeof v);
  return mStatus;
}

// Each pair widens to 64 bits on writing and casts back on reading; *v keeps its former value when
// the read fails.
#define CAD_INT_RW(NAME, TYPE)                                               \
  Acad::ErrorStatus BinaryFiler::read##NAME(TYPE* v) {                       \
    int64_t x = 0;                                                           \
    if (readInt(x) == Acad::eOk) *v = static_cast<TYPE>(x);                  \
    return mStatus;                                                          \
  }                                                                          \
  Acad::ErrorStatus BinaryFiler::write##NAME(TYPE v) { return writeInt(static_cast<int64_t>(v)); }
CAD_INT_RW(Int8, Adesk::Int8)
CAD_INT_RW(UInt8, Adesk::UInt8)
CAD_INT_RW(Int16, Adesk::Int16)
CAD_INT_RW(UInt16, Adesk::UInt16)
CAD_INT_RW(Int32, Adesk::Int32)
CAD_INT_RW(UInt32, Adesk::UInt32)
CAD_INT_RW(Int64, Adesk::Int64)
CAD_INT_RW(Boolean, Adesk::Boolean)
#undef CAD_INT_RW

Acad::ErrorStatus BinaryFiler::readBool(bool* v) {
  int64_t x = 0;
  if (readInt(x) == Acad::eOk) *v = x != 0;
  return mStatus;
}
Acad::ErrorStatus BinaryFiler::writeBool(bool v) { return writeInt(v ? 1 : 0); }

Acad::ErrorStatus BinaryFiler::readDouble(double* v) {
  if (readTag(tReal) != Acad::eOk) return mStatus;
  return readRaw(v, sizeof *v);
}
Acad::ErrorStatus BinaryFiler::writeDouble(double v) {
  uint8_t t = tReal;
  writeRaw(&t, 1);
  writeRaw(&v, sizeof v);
  return mStatus;
}

Acad::ErrorStatus BinaryFiler::readString(std::string& s) {
  if (readTag(tString) != Acad::eOk) return mStatus;
  uint32_t n = 0;
  if (readRaw(&n, sizeof n) != Acad::eOk) return mStatus;
  // The stored length is checked before assign, which would otherwise read beyond the buffer.
  if (mPos + n > mBuf.size()) {
    mStatus = Acad::eEndOfFile;
    return mStatus;
  }
  s.assign(mBuf.data() + mPos, n);
  mPos += n;
  return mStatus;
}

// The caller owns the new string and gets null on failure. The copy ends at the first zero byte,
// while the std::string form keeps embedded zeros.
Acad::ErrorStatus BinaryFiler::readString(char** s) {
  std::string t;
  *s = nullptr;
  if (readString(t) != Acad::eOk) return mStatus;
  acutNewString(t.c_str(), *s);
  return mStatus;
}

// A 4-byte length comes before the text, with no terminator: "AB" takes 1 + 4 + 2 = 7 bytes.
Acad::ErrorStatus BinaryFiler::writeString(const std::string& s) {
  uint8_t t = tString;
  writeRaw(&t, 1);
  uint32_t n = static_cast<uint32_t>(s.size());
  writeRaw(&n, sizeof n);
  writeRaw(s.data(), n);
  return mStatus;
}
// A null pointer is stored as an empty string, so the two cannot be told apart on reading.
Acad::ErrorStatus BinaryFiler::writeString(const char* s) { return writeString(std::string(s ? s : "")); }

Acad::ErrorStatus BinaryFiler::readBytes(void* buf, Adesk::UInt32 n) {
  if (readTag(tBytes) != Acad::eOk) return mStatus;
  uint32_t len = 0;
  if (readRaw(&len, sizeof len) != Acad::eOk) return mStatus;
  // The caller must know the exact length beforehand; a shorter stored block is refused as well as
  // a longer one.
  if (len != n) {
    mStatus = Acad::eFilerError;
    return mStatus;
  }
  return readRaw(buf, n);
}

Acad::ErrorStatus BinaryFiler::writeBytes(const void* buf, Adesk::UInt32 n) {
  uint8_t t = tBytes;
  writeRaw(&t, 1);
  writeRaw(&n, sizeof n);
  writeRaw(buf, n);
  return mStatus;
}

Acad::ErrorStatus BinaryFiler::readBChunk(ads_binary* b) {
  b->clen = 0;
  b->buf = nullptr;
  int64_t n = 0;
  if (readInt(n) != Acad::eOk) return mStatus;
  // clen is a short, so a count above 32767 could not be held in it.
  if (n < 0 || n > 32767) {
    mStatus = Acad::eFilerError;
    return mStatus;
  }
  // Reading into a temporary first means a failed read leaves b empty, with nothing for the caller
  // to free. On success b->buf comes from malloc and belongs to the caller; a zero count leaves it
  // null.
  std::string tmp(static_cast<size_t>(n), '\0');
  if (readBytes(tmp.data(), static_cast<uint32_t>(n)) != Acad::eOk) return mStatus;
  b->clen = static_cast<short>(n);
  if (n > 0) {
    b->buf = static_cast<char*>(std::malloc(static_cast<size_t>(n)));
    std::memcpy(b->buf, tmp.data(), static_cast<size_t>(n));
  }
  return mStatus;
}

Acad::ErrorStatus BinaryFiler::writeBChunk(const ads_binary& b) {
  int n = b.buf ? b.clen : 0;
  // The count goes out as its own integer record because readBytes needs it in advance. Three
  // bytes of data take 9 + 5 + 3 = 17 bytes.
  writeInt(n);
  return writeBytes(b.buf, static_cast<uint32_t>(n));
}

// Points, 2D points, vectors and scales share this record of three doubles, so the tag does not
// tell them apart.
Acad::ErrorStatus BinaryFiler::readPoint3d(AcGePoint3d* p) {
  if (readTag(tPoint) != Acad::eOk) return mStatus;
  double v[3];
  if (readRaw(v, sizeof v) == Acad::eOk) *p = AcGePoint3d(v[0], v[1], v[2]);
  return mStatus;
}
Acad::ErrorStatus BinaryFiler::writePoint3d(const AcGePoint3d& p) {
  uint8_t t = tPoint;
  writeRaw(&t, 1);
  double v[3] = {p.x, p.y, p.z};
  writeRaw(v, sizeof v);
  return mStatus;
}
Acad::ErrorStatus BinaryFiler::readPoint2d(AcGePoint2d* p) {
  AcGePoint3d q;
  if (readPoint3d(&q) == Acad::eOk) *p = AcGePoint2d(q.x, q.y);
  return mStatus;
}
// A zero z keeps the payload at the 24 bytes that idPlaces skips for a point; readPoint2d drops it
// again.
Acad::ErrorStatus BinaryFiler::writePoint2d(const AcGePoint2d& p) { return writePoint3d(AcGePoint3d(p.x, p.y, 0)); }
Acad::ErrorStatus BinaryFiler::readVector3d(AcGeVector3d* v) {
  AcGePoint3d q;
  if (readPoint3d(&q) == Acad::eOk) *v = AcGeVector3d(q.x, q.y, q.z);
  return mStatus;
}
Acad::ErrorStatus BinaryFiler::writeVector3d(const AcGeVector3d& v) { return writePoint3d(AcGePoint3d(v.x, v.y, v.z)); }
Acad::ErrorStatus BinaryFiler::readScale3d(AcGeScale3d* s) {
  AcGePoint3d q;
  if (readPoint3d(&q) == Acad::eOk) *s = AcGeScale3d(q.x, q.y, q.z);
  return mStatus;
}
Acad::ErrorStatus BinaryFiler::writeScale3d(const AcGeScale3d& s) { return writePoint3d(AcGePoint3d(s.sx, s.sy, s.sz)); }

}  // namespace cad

// --- AcDbDxfFiler --------------------------------------------------------------------------------

AcDbDxfFiler::AcDbDxfFiler(cad::DxfStream& stream) : mStream(&stream) {}
// The stream is only borrowed and must outlive the filer.
AcDbDxfFiler::~AcDbDxfFiler() = default;

AcDb::FilerType AcDbDxfFiler::filerType() const {
  return mStream->mode == cad::Mode::File ? AcDb::kFileFiler : AcDb::kCopyFiler;
}
AcDbDatabase* AcDbDxfFiler::database() const { return mStream->db; }
Acad::ErrorStatus AcDbDxfFiler::filerStatus() const { return mStream->status; }
void AcDbDxfFiler::setFilerStatus(Acad::ErrorStatus es) { mStream->status = es; }

// The writeItem overloads return eOk whatever the stream's state, so a caller that needs it must
// ask filerStatus().
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const char* s) { mStream->putString(code, s ? s : ""); return Acad::eOk; }
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, double v) { mStream->putReal(code, v); return Acad::eOk; }
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, int v) { mStream->putInt(code, v); return Acad::eOk; }
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const AcGePoint3d& p) { mStream->putPoint(code, p); return Acad::eOk; }
Acad::ErrorStatus AcDbDxfFiler::writeItem(int code, const AcDbObjectId& id) { mStream->putId(code, id); return Acad::eOk; }

Acad::ErrorStatus AcDbDxfFiler::readItem(resbuf* rb) {
  // Reaching the end is reported only through the return value; rb and the stream's status stay as
  // they were.
  if (mStream->atEnd()) return Acad::eEndOfFile;
  const cad::DxfItem& it = mStream->cur();
  ++mStream->pos;
  rb->restype = it.code;
  rb->rbnext = nullptr;
  // The group code, not the type held by the item, picks the union member, since callers of a
  // resbuf judge it by restype.
  switch (cad::groupValueKind(it.code)) {
    case cad::RbKind::String:
      // rstring points into this member, so it is valid only until the next string item is read or
      // the filer goes away, and the caller must not free it.
      mLastString = it.v.s;
      rb->resval.rstring = mLastString.data();
      break;
    case cad::RbKind::Point:
      rb->resval.rpoint[0] = it.v.p.x;
      rb->resval.rpoint[1] = it.v.p.y;
      rb->resval.rpoint[2] = it.v.p.z;
      break;
    case cad::RbKind::Real: rb->resval.rreal = it.v.asReal(); break;
    case cad::RbKind::Short: rb->resval.rint = static_cast<short>(it.v.asInt()); break;
    case cad::RbKind::Long: rb->resval.rlong = static_cast<long>(it.v.asInt()); break;
    case cad::RbKind::Name: cad::nameFromId(it.v.id, rb->resval.rlname); break;
    default: break;
  }
  return Acad::eOk;
}

// Moves the shared position back by one, so the next readItem returns the same item again; it also
// undoes a marker taken by atSubclassData.
Acad::ErrorStatus AcDbDxfFiler::pushBackItem() {
  if (mStream->pos == 0) return Acad::eInvalidInput;
  --mStream->pos;
  return Acad::eOk;
}

bool AcDbDxfFiler::atEOF() const { return mStream->atEnd(); }

// The marker is consumed only on a match, so a caller can try several class names in turn at the
// same position.
bool AcDbDxfFiler::atSubclassData(const char* name) {
  if (mStream->atEnd()) return false;
  const cad::DxfItem& it = mStream->cur();
  if (it.code == 100 && it.v.s == name) {
    ++mStream->pos;
    return true;
  }
  return false;
}
