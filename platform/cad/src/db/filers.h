// The binary DWG filer of the host: a typed byte record (each value tagged with its kind, so that
// a read of the wrong kind or past the end sets the filer status). Ids are written as id numbers
// for copies (undo, clone) and as handles in drawing files; a translator maps ids when reading.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "cad/filer.h"

namespace cad {

class BinaryFiler : public AcDbDwgFiler {
 public:
  BinaryFiler(AcDb::FilerType type, AcDbDatabase* db) : mType(type), mDb(db) {}
  Acad::ErrorStatus filerStatus() const override { return mStatus; }
  AcDb::FilerType filerType() const override { return mType; }
  void setFilerStatus(Acad::ErrorStatus es) override { mStatus = es; }
  void resetFilerStatus() override { mStatus = Acad::eOk; }
  AcDbDatabase* database() const override { return mDb; }

  Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) override;
  Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) override;
  Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) override;
  Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) override;
  Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) override;
  Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) override;
  Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) override;
  Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) override;
  Acad::ErrorStatus readAcDbHandle(AcDbHandle* h) override;
  Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& h) override;
  Acad::ErrorStatus readInt8(Adesk::Int8* v) override;
  Acad::ErrorStatus writeInt8(Adesk::Int8 v) override;
  Acad::ErrorStatus readUInt8(Adesk::UInt8* v) override;
  Acad::ErrorStatus writeUInt8(Adesk::UInt8 v) override;
  Acad::ErrorStatus readInt16(Adesk::Int16* v) override;
  Acad::ErrorStatus writeInt16(Adesk::Int16 v) override;
  Acad::ErrorStatus readUInt16(Adesk::UInt16* v) override;
  Acad::ErrorStatus writeUInt16(Adesk::UInt16 v) override;
  Acad::ErrorStatus readInt32(Adesk::Int32* v) override;
  Acad::ErrorStatus writeInt32(Adesk::Int32 v) override;
  Acad::ErrorStatus readUInt32(Adesk::UInt32* v) override;
  Acad::ErrorStatus writeUInt32(Adesk::UInt32 v) override;
  Acad::ErrorStatus readInt64(Adesk::Int64* v) override;
  Acad::ErrorStatus writeInt64(Adesk::Int64 v) override;
  Acad::ErrorStatus readBoolean(Adesk::Boolean* v) override;
  Acad::ErrorStatus writeBoolean(Adesk::Boolean v) override;
  Acad::ErrorStatus readBool(bool* v) override;
  Acad::ErrorStatus writeBool(bool v) override;
  Acad::ErrorStatus readDouble(double* v) override;
  Acad::ErrorStatus writeDouble(double v) override;
  Acad::ErrorStatus readString(char** s) override;
  Acad::ErrorStatus readString(std::string& s) override;
  Acad::ErrorStatus writeString(const char* s) override;
  Acad::ErrorStatus writeString(const std::string& s) override;
  Acad::ErrorStatus readBChunk(ads_binary* b) override;
  Acad::ErrorStatus writeBChunk(const ads_binary& b) override;
  Acad::ErrorStatus readBytes(void* buf, Adesk::UInt32 n) override;
  Acad::ErrorStatus writeBytes(const void* buf, Adesk::UInt32 n) override;
  Acad::ErrorStatus readPoint2d(AcGePoint2d* p) override;
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& p) override;
  Acad::ErrorStatus readPoint3d(AcGePoint3d* p) override;
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& p) override;
  Acad::ErrorStatus readVector3d(AcGeVector3d* v) override;
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) override;
  Acad::ErrorStatus readScale3d(AcGeScale3d* s) override;
  Acad::ErrorStatus writeScale3d(const AcGeScale3d& s) override;

  const std::string& bytes() const { return mBuf; }
  std::string takeBytes() {
    mPos = 0;
    return std::move(mBuf);
  }
  void setBytes(std::string b) { mBuf = std::move(b); mPos = 0; mStatus = Acad::eOk; }
  void rewind() { mPos = 0; mStatus = Acad::eOk; }
  bool atEnd() const { return mPos >= mBuf.size(); }
  void setType(AcDb::FilerType t) { mType = t; }
  // Ids read are passed through this (deep clone translation); null keeps them.
  std::function<AcDbObjectId(AcDbObjectId, int kind)> translate;
  // Ownership ids written (deep clone follows them).
  std::vector<AcDbObjectId> owned;
  bool fileIds = false;  // ids as handles (drawing files)
  // The places of the 8-byte id and handle values in a record's bytes, in order; false when the
  // bytes are no record of this filer.
  static bool idPlaces(const std::string& bytes, std::vector<size_t>& places);

 private:
  enum Tag : uint8_t { tInt = 1, tReal = 2, tString = 3, tPoint = 4, tId = 5, tHandle = 6, tBytes = 7 };
  Acad::ErrorStatus readTag(Tag t);
  Acad::ErrorStatus readInt(int64_t& v);
  Acad::ErrorStatus writeInt(int64_t v);
  Acad::ErrorStatus readRaw(void* p, size_t n);
  void writeRaw(const void* p, size_t n) { mBuf.append(static_cast<const char*>(p), n); }
  Acad::ErrorStatus writeId(const AcDbObjectId& id, int kind);
  Acad::ErrorStatus readId(AcDbObjectId& id, int kind);

  AcDb::FilerType mType;
  AcDbDatabase* mDb;
  Acad::ErrorStatus mStatus = Acad::eOk;
  std::string mBuf;
  size_t mPos = 0;
};

// Id kinds for filers and translators.
enum IdKind { kSoftPointer = 0, kHardPointer = 1, kSoftOwner = 2, kHardOwner = 3 };
int idKindOfCode(int code);

}  // namespace cad
