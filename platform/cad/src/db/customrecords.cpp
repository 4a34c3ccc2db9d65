// Custom objects turned into generic records and back: the record holds the object's groups and
// the "100 <class name>" filer record with its 310 chunks, as a drawing file does, so that a
// save writes the object unchanged and a class registered again reads it back.
#include "db/customrecords.h"

#include <strings.h>

#include <utility>

#include "cad/dictionaries.h"
#include "cad/surfaces.h"
#include "db/core.h"
#include "db/filers.h"
#include "db/generic.h"

namespace cad {

namespace {

// The object's place in its database goes to the replacement; the object is deleted.
void replaceObject(AcDbObject* old, AcDbObject* replacement) {
  const AcDbObjectId id = old->objectId();
  replacement->core() = std::move(old->core());
  old->core() = ObjectCore();
  if (Stub* stub = stubOf(id)) stub->obj = replacement;
  delete old;
}

ItemList* genericItems(AcDbObject* o, const char* dxfName) {
  if (auto* g = AcDbGenericObject::cast(o); g && strcasecmp(g->dxfName(), dxfName) == 0) return &g->groups().items;
  if (auto* g = AcDbGenericEntity::cast(o); g && strcasecmp(g->dxfName(), dxfName) == 0) return &g->groups().items;
  return nullptr;
}

}  // namespace

namespace {

// Replaces the object by a generic record of its groups and the given filer record.
AcDbObject* replaceByRecord(AcDbObject* o, const AcRxClass* cls, const std::string& filerRecord) {
  AcDbDatabase* db = o->database();
  DatabaseImpl& d = dbi(db);
  // The class's entry of the drawing file stays with its records.
  bool known = false;
  for (const ClassRecord& c : d.fileClasses) known = known || strcasecmp(c.dxfName.c_str(), cls->dxfName()) == 0;
  if (!known)
    d.fileClasses.push_back(
        {cls->dxfName(), cls->name(), cls->appName(), cls->proxyFlags(), AcDbEntity::cast(o) != nullptr});
  DxfStream s;
  s.mode = Mode::File;
  s.db = db;
  AcDbDxfFiler out(s);
  o->dxfOutFields(&out);
  s.putString(100, cls->name());
  s.put(310, DxfValue::ofBinary(filerRecord));
  AcDbObject* generic = nullptr;
  if (AcDbEntity::cast(o)) {
    auto* g = new AcDbGenericEntity;
    g->setDxfName(cls->dxfName());
    generic = g;
  } else {
    auto* g = new AcDbGenericObject;
    g->setDxfName(cls->dxfName());
    generic = g;
  }
  s.pos = 0;
  AcDbDxfFiler in(s);
  generic->dxfInFields(&in);
  replaceObject(o, generic);
  return generic;
}

}  // namespace

int recordObjectsOfClass(AcDbDatabase* db, const AcRxClass* cls) {
  if (!db || !cls || cls->isHostClass()) return 0;
  int count = 0;
  DatabaseImpl& d = dbi(db);
  const std::vector<AcDbObjectId> ids = d.all;
  for (AcDbObjectId id : ids) {
    AcDbObject* o = objectOf(id);
    if (!o || o->isA() != cls) continue;
    BinaryFiler record(AcDb::kFileFiler, db);
    record.fileIds = true;
    o->dwgOutFields(&record);
    replaceByRecord(o, cls, record.bytes());
    ++count;
  }
  return count;
}

void keepAsProxy(AcDbObject* o, const std::string& filerRecord) {
  const AcRxClass* cls = o ? o->isA() : nullptr;
  if (!cls || cls->isHostClass() || !o->database()) return;
  replaceByRecord(o, cls, filerRecord)->core().proxy = true;
}

int reviveObjectsOfClass(AcDbDatabase* db, const AcRxClass* cls) {
  if (!db || !cls || cls->isHostClass() || !cls->constructor()) return 0;
  int count = 0;
  const std::vector<AcDbObjectId> ids = dbi(db).all;
  for (AcDbObjectId id : ids) {
    AcDbObject* generic = objectOf(id);
    // a proxy stays one: its class refused its record
    ItemList* kept = generic && !generic->core().proxy ? genericItems(generic, cls->dxfName()) : nullptr;
    if (!kept) continue;
    const size_t marker = findMarker(*kept, 0, cls->name());
    if (marker >= kept->size()) continue;
    AcDbObject* o = AcDbObject::cast(cls->create());
    if (!o) continue;
    ItemList items = *kept;
    std::string bytes;
    for (size_t k = marker + 1; k < items.size(); ++k)
      if (items[k].code == 310) bytes += items[k].v.s;
    items.erase(items.begin() + static_cast<long>(marker), items.end());
    DxfStream s;
    s.mode = Mode::File;
    s.db = db;
    s.items = std::move(items);
    AcDbDxfFiler in(s);
    o->dxfInFields(&in);
    const AcDbObjectId owner = generic->ownerId();
    const PackedItems xdata = generic->core().peek().xdata;
    replaceObject(generic, o);
    BinaryFiler record(AcDb::kFileFiler, db);
    record.fileIds = true;
    record.setBytes(bytes);
    o->dwgInFields(&record);
    o->core().owner = owner;
    if (o->core().peek().xdata.empty() && !xdata.empty()) o->core().extras().xdata = xdata;
    ++count;
  }
  return count;
}

}  // namespace cad
