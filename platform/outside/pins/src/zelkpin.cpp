// zelkpin.dbx: the object enabler of the pin entity. Loading it registers the class CPin
// (DXF "ASSEMBLYPIN") with the host; unloading removes it. The display setting of all pins lives
// here and is set and read through the two exported functions.
#include <cstring>

#include "cad/clone.h"
#include "cad/database.h"
#include "cad/modules.h"
#include "cad/tables.h"
#include "pins/cpin.h"

#define ZELKPIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

CPin::Config gConfig;

constexpr Adesk::Int32 kRecordVersion = 1;

// True when a pin of the database other than `pin` has that number. Objects that cannot be
// opened (the copies still being made) are not looked at.
bool numberTaken(AcDbDatabase* db, const CPin* pin, double number) {
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbSymbolTableIterator* it = nullptr;
  bool taken = false;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done() && !taken; it->step()) {
      AcDbObjectId recordId;
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecordId(recordId) != Acad::eOk || acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk)
        continue;
      // a block still being copied lists the ids of the drawing it comes from
      for (AcDbObjectId id : record->entityIds()) {
        CPin* other = nullptr;
        if (id == pin->objectId() || id.database() != db || acdbOpenObject(other, id, AcDb::kForRead) != Acad::eOk)
          continue;
        taken = other->Pin() == number;
        other->close();
        if (taken) break;
      }
      record->close();
    }
    delete it;
  }
  table->close();
  return taken;
}

}  // namespace

ACRX_DXF_DEFINE_MEMBERS(CPin, AcDbEntity, AcDb::kDHL_1800, AcDb::kMRelease0, 0, ASSEMBLYPIN,
                        ZelkpinAssemblyPinObjectEnabler)

Acad::ErrorStatus CPin::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeInt32(kRecordVersion);
  filer->writePoint3d(mOrigin);
  filer->writeVector3d(mX);
  filer->writeVector3d(mY);
  filer->writeVector3d(mZ);
  filer->writeDouble(mSize);
  filer->writeDouble(Pin());
  return filer->filerStatus();
}

Acad::ErrorStatus CPin::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  Adesk::Int32 version = 0;
  if (filer->readInt32(&version) != Acad::eOk) return filer->filerStatus();
  if (version > kRecordVersion) return Acad::eMakeMeProxy;
  filer->readPoint3d(&mOrigin);
  filer->readVector3d(&mX);
  filer->readVector3d(&mY);
  filer->readVector3d(&mZ);
  filer->readDouble(&mSize);
  filer->readDouble(&mNumber);
  return filer->filerStatus();
}

// The groups that other programs and the list interface see; the filer record carries the same
// values for this host.
Acad::ErrorStatus CPin::dxfOutFields(AcDbDxfFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeItem(100, "AssemblyPin");
  filer->writeItem(10, mOrigin);
  filer->writeItem(210, AcGePoint3d::kOrigin + mX);
  filer->writeItem(211, AcGePoint3d::kOrigin + mY);
  filer->writeItem(212, AcGePoint3d::kOrigin + mZ);
  filer->writeItem(40, mSize);
  filer->writeItem(41, Pin());
  return filer->filerStatus();
}

// The pin's groups after its marker are taken first; then the filer goes back to the start and
// the entity reads its own groups.
Acad::ErrorStatus CPin::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  int items = 0;
  bool ours = false;
  resbuf rb;
  while (filer->readItem(&rb) == Acad::eOk) {
    ++items;
    if (rb.restype == 100) ours = rb.resval.rstring && std::strcmp(rb.resval.rstring, "AssemblyPin") == 0;
    if (!ours) continue;
    const AcGePoint3d p(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    switch (rb.restype) {
      case 10: mOrigin = p; break;
      case 210: mX = p.asVector(); break;
      case 211: mY = p.asVector(); break;
      case 212: mZ = p.asVector(); break;
      case 40: mSize = rb.resval.rreal; break;
      case 41: mNumber = rb.resval.rreal; break;
      default: break;
    }
  }
  while (items-- > 0) filer->pushBackItem();
  return AcDbEntity::dxfInFields(filer);
}

Acad::ErrorStatus CPin::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map, bool isPrimary) const {
  Acad::ErrorStatus es = AcDbEntity::deepClone(owner, clone, map, isPrimary);
  if (CPin* copy = CPin::cast(clone)) copy->setPin(0.0);  // its own handle from now on
  return es;
}

Acad::ErrorStatus CPin::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                    bool isPrimary) const {
  Acad::ErrorStatus es = AcDbEntity::wblockClone(owner, clone, map, isPrimary);
  CPin* copy = CPin::cast(clone);
  if (copy && numberTaken(copy->database(), copy, Pin())) copy->setPin(0.0);
  return es;
}

Acad::ErrorStatus CPin::getGeomExtents(AcDbExtents& extents) const {
  const AcGeVector3d half(mSize, mSize, mSize);
  extents.set(mOrigin - half, mOrigin + half);
  return Acad::eOk;
}

bool CPin::drawnLines(std::vector<std::vector<AcGePoint3d>>& lines) const {
  for (const AcGeVector3d& axis : {mX, mY, mZ}) lines.push_back({mOrigin, mOrigin + axis * mSize});
  return true;
}

Acad::ErrorStatus CPin::transformBy(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  mOrigin = xform * mOrigin;
  mX = (xform * mX).normal();
  mY = (xform * mY).normal();
  mZ = (xform * mZ).normal();
  return Acad::eOk;
}

ZELKPIN_EXPORT void zelkpinSetConfig(bool pinDraw, int pinColor, double pinFactor3d, double pinFactor2d,
                                     double pinArrowSideFactor) {
  gConfig = {pinDraw, pinColor, pinFactor3d, pinFactor2d, pinArrowSideFactor};
}

ZELKPIN_EXPORT void zelkpinGetConfig(CPin::Config* config) {
  if (config) *config = gConfig;
}

ZELKPIN_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void*) {
  if (msg == AcRx::kInitAppMsg) {
    CPin::rxInit();
  } else if (msg == AcRx::kUnloadAppMsg) {
    // Pins in open drawings keep answering their class until the host records them.
    deleteAcRxClass(CPin::desc());
  }
  return AcRx::kRetOK;
}
