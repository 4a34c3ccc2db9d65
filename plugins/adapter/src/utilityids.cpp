// "TQUtilsService", the part that walks object ids: the entities of a block record, selection
// sets and ids both ways, attributes of a reference, objects of a class, the first pick's
// marker, and the entity keys of the core by object id.
#include "cad/blocks.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "cad/transactions.h"
#include "common/utilssrv.h"
#include "forward.h"
#include "services_impl.h"

namespace {

// An open record with a new iterator over its entities (erased ones skipped); both go at the end.
class RecordWalk {
 public:
  explicit RecordWalk(AcDbObjectId recordId) {
    if (acdbOpenObject(record_, recordId, AcDb::kForRead) != Acad::eOk) return;
    if (record_->newIterator(iterator_, true, true) != Acad::eOk) iterator_ = nullptr;
  }
  ~RecordWalk() {
    delete iterator_;
    if (record_) record_->close();
  }
  RecordWalk(const RecordWalk&) = delete;
  RecordWalk& operator=(const RecordWalk&) = delete;

  AcDbBlockTableRecordIterator* iterator() const { return iterator_; }

  // The ids from the iterator's place to the end.
  void collect(AcDbObjectIdArray& out) {
    for (; !iterator_->done(); iterator_->step()) {
      AcDbObjectId id;
      if (iterator_->getEntityId(id) == Acad::eOk) out.append(id);
    }
  }

 private:
  AcDbBlockTableRecord* record_ = nullptr;
  AcDbBlockTableRecordIterator* iterator_ = nullptr;
};

// The class is null or derives from the wanted one.
bool ofClass(const AcDbObject* object, const AcRxClass* wanted) {
  AcRxClass* kind = object->isA();
  return !kind || (wanted ? kind->isDerivedFrom(wanted) : true);
}

}  // namespace

int UtilsRxSrv::getBlockEntityIds(AcDbObjectId recordId, AcDbObjectIdArray& out) {
  RecordWalk walk(recordId);
  if (!walk.iterator()) return 0;
  walk.collect(out);
  return out.isEmpty() ? 0 : 1;
}

int UtilsRxSrv::getLastEntityId(AcDbObjectId recordId, AcDbObjectId& out) {
  out = AcDbObjectId::kNull;
  RecordWalk walk(recordId);
  AcDbBlockTableRecordIterator* it = walk.iterator();
  if (!it) return 0;
  it->start(false, true);
  if (it->done()) it->step(false, true);
  return it->getEntityId(out) == Acad::eOk ? 1 : 0;
}

int UtilsRxSrv::getEntityIdsAfter(AcDbObjectId recordId, AcDbObjectId entityId, AcDbObjectIdArray& out) {
  RecordWalk walk(recordId);
  AcDbBlockTableRecordIterator* it = walk.iterator();
  if (!it) return 0;
  if (it->seek(entityId) == Acad::eOk)
    it->step(true, true);
  else
    it->start(true, true);
  walk.collect(out);
  return out.isEmpty() ? 0 : 1;
}

int UtilsRxSrv::ssToIds(const ads_name ss, AcDbObjectIdArray& out) {
  long length = 0;
  if (acedSSLength(ss, &length) != RTNORM) return 0;
  for (long i = 0; i < length; ++i) {
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
    out.append(id);
  }
  return out.isEmpty() ? 0 : 1;
}

// The members are the ids that name a live entity (erased ones have names but belong in no
// selection), made one set at once: adding 100 000 names one by one tests membership each time.
// No set is made when none is left.
int UtilsRxSrv::idsToSs(AcDbObjectIdArray ids, ads_name ss) {
  AcRxClass* entityClass = AcDbEntity::desc();
  AcDbObjectIdArray members;
  for (int i = 0; i < ids.length(); ++i) {
    AcRxClass* kind = ids[i].objectClass();   // null unless the id names an object
    if (!kind || !kind->isDerivedFrom(entityClass) || ids[i].isErased()) continue;
    members.append(ids[i]);
  }
  if (members.isEmpty()) return 0;
  return cad::newSelection(members, ss) == RTNORM ? 1 : 0;
}

int UtilsRxSrv::getFirstPickMarker(const ads_name ss, int* marker) {
  resbuf* description = nullptr;
  if (acedSSNameX(&description, ss, 0) != RTNORM) return 0;
  resbuf* fourth = description;
  for (int k = 0; k < 3 && fourth; ++k) fourth = fourth->rbnext;
  if (fourth && marker) *marker = fourth->restype == RTLONG ? static_cast<int>(fourth->resval.rlong) : fourth->resval.rint;
  acutRelRb(description);
  return fourth ? 1 : 0;
}

int UtilsRxSrv::getAttributes(AcTransaction* tr, AcDbBlockReference* reference, AcDbVoidPtrArray* out) {
  if (!reference || !out) return 0;
  AcDbObjectIterator* it = reference->attributeIterator();
  if (!it) return 0;
  for (it->start(); !it->done(); it->step()) {
    const AcDbObjectId id = it->objectId();
    if (tr) {
      AcDbObject* object = nullptr;
      if (tr->getObject(object, id, AcDb::kForRead, false) != Acad::eOk) continue;
      if (ofClass(object, AcDbAttribute::desc())) out->append(object);
    } else {
      AcDbAttribute* attribute = nullptr;
      if (reference->openAttribute(attribute, id, AcDb::kForRead, false) == Acad::eOk) out->append(attribute);
    }
  }
  delete it;
  return out->isEmpty() ? 0 : 1;
}

int UtilsRxSrv::openObjectsOfClass(AcTransaction* tr, AcRxClass* cls, const AcDbObjectIdArray& ids,
                                   AcDbVoidPtrArray& out) {
  if (!tr) return 0;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbObject* object = nullptr;
    if (tr->getObject(object, ids[i], AcDb::kForRead, false) != Acad::eOk) continue;
    if (ofClass(object, cls)) out.append(object);
  }
  return out.isEmpty() ? 0 : 1;
}

int UtilsRxSrv::getEntityKey(AcDbObjectId id, CString* key) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return 0;
  return tqForward(tqUtilsSrv(), [&](TQUtilsSrv& u) { return u.getEntityKey(name, key); }, 0);
}

int UtilsRxSrv::setEntityKey(AcDbObjectId id, const char* key) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return 0;
  return tqForward(tqUtilsSrv(), [&](TQUtilsSrv& u) { return u.setEntityKey(name, key); }, 0);
}
