// Filers: AcDbDwgFiler writes and reads an object's fields as a typed binary record (custom classes
// of plug-ins override dwgOutFields/dwgInFields with it); AcDbDxfFiler carries DXF groups. The host
// uses DWG filers for undo, deep clone and the custom objects of drawing files. A read that does
// not match what was written (kind of value or end of record) sets the filer status.
#pragma once

#include <string>

#include "cad/adesk.h"
#include "cad/geometry.h"
#include "cad/ids.h"
#include "cad/resbuf.h"
#include "cad/rx.h"

namespace AcDb {
enum FilerType {
  kFileFiler = 0,
  kCopyFiler = 1,
  kUndoFiler = 2,
  kBagFiler = 3,
  kIdXlateFiler = 4,
  kPageFiler = 5,
  kDeepCloneFiler = 6,
  kIdFiler = 7,
  kPurgeFiler = 8,
  kWblockCloneFiler = 9,
};
}  // namespace AcDb

class AcDbDwgFiler : public AcRxObject {
 public:
  ~AcDbDwgFiler() override;
  virtual Acad::ErrorStatus filerStatus() const = 0;
  virtual AcDb::FilerType filerType() const = 0;
  virtual void setFilerStatus(Acad::ErrorStatus es) = 0;
  virtual void resetFilerStatus() = 0;
  virtual AcDbDatabase* database() const = 0;

  virtual Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) = 0;
  virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbHardOwnershipId& id) = 0;
  virtual Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) = 0;
  virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbSoftOwnershipId& id) = 0;
  virtual Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) = 0;
  virtual Acad::ErrorStatus writeHardPointerId(const AcDbHardPointerId& id) = 0;
  virtual Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) = 0;
  virtual Acad::ErrorStatus writeSoftPointerId(const AcDbSoftPointerId& id) = 0;
  virtual Acad::ErrorStatus readAcDbHandle(AcDbHandle* h) = 0;
  virtual Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& h) = 0;

  virtual Acad::ErrorStatus readInt8(Adesk::Int8* v) = 0;
  virtual Acad::ErrorStatus writeInt8(Adesk::Int8 v) = 0;
  virtual Acad::ErrorStatus readUInt8(Adesk::UInt8* v) = 0;
  virtual Acad::ErrorStatus writeUInt8(Adesk::UInt8 v) = 0;
  virtual Acad::ErrorStatus readInt16(Adesk::Int16* v) = 0;
  virtual Acad::ErrorStatus writeInt16(Adesk::Int16 v) = 0;
  virtual Acad::ErrorStatus readUInt16(Adesk::UInt16* v) = 0;
  virtual Acad::ErrorStatus writeUInt16(Adesk::UInt16 v) = 0;
  virtual Acad::ErrorStatus readInt32(Adesk::Int32* v) = 0;
  virtual Acad::ErrorStatus writeInt32(Adesk::Int32 v) = 0;
  virtual Acad::ErrorStatus readUInt32(Adesk::UInt32* v) = 0;
  virtual Acad::ErrorStatus writeUInt32(Adesk::UInt32 v) = 0;
  virtual Acad::ErrorStatus readInt64(Adesk::Int64* v) = 0;
  virtual Acad::ErrorStatus writeInt64(Adesk::Int64 v) = 0;
  virtual Acad::ErrorStatus readBoolean(Adesk::Boolean* v) = 0;
  virtual Acad::ErrorStatus writeBoolean(Adesk::Boolean v) = 0;
  virtual Acad::ErrorStatus readBool(bool* v) = 0;
  virtual Acad::ErrorStatus writeBool(bool v) = 0;
  virtual Acad::ErrorStatus readDouble(double* v) = 0;
  virtual Acad::ErrorStatus writeDouble(double v) = 0;
  // readString(char**) hands out a malloc'ed copy (free it with acutDelString or free).
  virtual Acad::ErrorStatus readString(char** s) = 0;
  virtual Acad::ErrorStatus readString(std::string& s) = 0;
  virtual Acad::ErrorStatus writeString(const char* s) = 0;
  virtual Acad::ErrorStatus writeString(const std::string& s) = 0;
  virtual Acad::ErrorStatus readBChunk(ads_binary* b) = 0;  // buf is malloc'ed
  virtual Acad::ErrorStatus writeBChunk(const ads_binary& b) = 0;
  virtual Acad::ErrorStatus readBytes(void* buf, Adesk::UInt32 n) = 0;
  virtual Acad::ErrorStatus writeBytes(const void* buf, Adesk::UInt32 n) = 0;
  virtual Acad::ErrorStatus readPoint2d(AcGePoint2d* p) = 0;
  virtual Acad::ErrorStatus writePoint2d(const AcGePoint2d& p) = 0;
  virtual Acad::ErrorStatus readPoint3d(AcGePoint3d* p) = 0;
  virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& p) = 0;
  virtual Acad::ErrorStatus readVector3d(AcGeVector3d* v) = 0;
  virtual Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) = 0;
  virtual Acad::ErrorStatus readScale3d(AcGeScale3d* s) = 0;
  virtual Acad::ErrorStatus writeScale3d(const AcGeScale3d& s) = 0;
};

namespace cad {
struct DxfStream;
}

// DXF groups of one object, written by dxfOutFields and read by dxfInFields. The host's classes
// declare their groups once (a table per class) and derive both directions from it.
class AcDbDxfFiler : public AcRxObject {
 public:
  explicit AcDbDxfFiler(cad::DxfStream& stream);
  ~AcDbDxfFiler() override;
  AcDb::FilerType filerType() const;
  AcDbDatabase* database() const;
  Acad::ErrorStatus filerStatus() const;
  void setFilerStatus(Acad::ErrorStatus es);

  Acad::ErrorStatus writeItem(int code, const char* s);
  Acad::ErrorStatus writeItem(int code, double v);
  Acad::ErrorStatus writeItem(int code, int v);
  Acad::ErrorStatus writeItem(int code, const AcGePoint3d& p);
  Acad::ErrorStatus writeItem(int code, const AcDbObjectId& id);
  Acad::ErrorStatus writeString(int code, const char* s) { return writeItem(code, s); }
  Acad::ErrorStatus writeDouble(int code, double v) { return writeItem(code, v); }
  Acad::ErrorStatus writeInt16(int code, Adesk::Int16 v) { return writeItem(code, static_cast<int>(v)); }
  Acad::ErrorStatus writeInt32(int code, Adesk::Int32 v) { return writeItem(code, static_cast<int>(v)); }
  Acad::ErrorStatus writePoint3d(int code, const AcGePoint3d& p) { return writeItem(code, p); }
  Acad::ErrorStatus writeObjectId(int code, const AcDbObjectId& id) { return writeItem(code, id); }
  // Reads the next group into a result buffer (its value owned by the filer until the next read).
  Acad::ErrorStatus readItem(resbuf* rb);
  Acad::ErrorStatus readResBuf(resbuf* rb) { return readItem(rb); }
  Acad::ErrorStatus pushBackItem();
  bool atEOF() const;
  // Moves past a subclass marker with this name when it is the next group.
  bool atSubclassData(const char* name);
  cad::DxfStream& stream() { return *mStream; }

 private:
  cad::DxfStream* mStream;
  std::string mLastString;
};
