// AcDbDatabase: construction of a new drawing (tables, standard records, dictionaries, layouts),
// ids and handles, adding objects, table and dictionary access, reactors, the working database,
// and the registration of the host's classes.
#include <algorithm>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dictionaries.h"
#include "cad/dimensions.h"
#include "cad/dxf.h"
#include "cad/hatch.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/customrecords.h"
#include "db/generic.h"
#include "db/hostclass.h"

// Builds, fills and tears down a drawing database. The constructor registers the host classes,
// makes the journal and transaction manager and loads header defaults before any object is
// created; a default drawing then gets its tables, dictionaries, spaces and layouts. Objects enter
// through addObject, which takes an id from allocateHandleId, ties the object to it and journals
// the creation. Ids, handles and the object list live in the shared DatabaseImpl reached by dbi().
// Named records are looked up by findRecord, with a name cache when one is attached. The
// destructor says goodbye to reactors before it deletes the objects.
CAD_HOST_CLASS(AcDbDatabase, AcRxObject, nullptr)
AcDbDatabaseReactor::~AcDbDatabaseReactor() = default;
// The notifications have empty bodies, so a reactor overrides just those it needs.
void AcDbDatabaseReactor::objectAppended(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectUnAppended(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectReAppended(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectOpenedForModify(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectModified(const AcDbDatabase*, const AcDbObject*) {}
void AcDbDatabaseReactor::objectErased(const AcDbDatabase*, const AcDbObject*, bool) {}
void AcDbDatabaseReactor::headerSysVarWillChange(const AcDbDatabase*, const char*) {}
void AcDbDatabaseReactor::headerSysVarChanged(const AcDbDatabase*, const char*, bool) {}
void AcDbDatabaseReactor::goodbye(const AcDbDatabase*) {}

namespace cad {

// Calls desc() on each host class, so that the classes are known even if no code has touched them
// yet. The constructor runs this before it makes objects; calls after the first return at once.
void registerHostClasses() {
  static bool done = false;
  if (done) return;
  // Set before the desc() calls, so a nested call made while they run returns instead of starting
  // over.
  done = true;
  AcDbObject::desc(); AcDbEntity::desc(); AcDbCurve::desc();
  AcDbLine::desc(); AcDbPoint::desc(); AcDbCircle::desc(); AcDbArc::desc(); AcDbEllipse::desc();
  AcDbXline::desc(); AcDbRay::desc(); AcDbSpline::desc(); AcDbPolyline::desc();
  AcDb2dPolyline::desc(); AcDb3dPolyline::desc(); AcDbPolygonMesh::desc(); AcDbPolyFaceMesh::desc();
  AcDb2dVertex::desc(); AcDb3dPolylineVertex::desc(); AcDbPolygonMeshVertex::desc();
  AcDbPolyFaceMeshVertex::desc(); AcDbFaceRecord::desc(); AcDbSequenceEnd::desc();
  AcDbText::desc(); AcDbAttributeDefinition::desc(); AcDbAttribute::desc(); AcDbMText::desc();
  AcDbBlockReference::desc(); AcDbBlockBegin::desc(); AcDbBlockEnd::desc();
  AcDbTrace::desc(); AcDbSolid::desc(); AcDbFace::desc(); AcDbShape::desc();
  AcDbRegion::desc(); AcDb3dSolid::desc(); AcDbBody::desc(); AcDbViewport::desc(); AcDbHatch::desc();
  AcDbRotatedDimension::desc(); AcDbAlignedDimension::desc(); AcDbRadialDimension::desc();
  AcDbDiametricDimension::desc(); AcDb2LineAngularDimension::desc(); AcDb3PointAngularDimension::desc();
  AcDbOrdinateDimension::desc(); AcDbLeader::desc(); AcDbGenericEntity::desc();
  AcDbBlockTable::desc(); AcDbLayerTable::desc(); AcDbLinetypeTable::desc(); AcDbTextStyleTable::desc();
  AcDbDimStyleTable::desc(); AcDbRegAppTable::desc(); AcDbUCSTable::desc(); AcDbViewTable::desc();
  AcDbViewportTable::desc();
  AcDbBlockTableRecord::desc(); AcDbLayerTableRecord::desc(); AcDbLinetypeTableRecord::desc();
  AcDbTextStyleTableRecord::desc(); AcDbDimStyleTableRecord::desc(); AcDbRegAppTableRecord::desc();
  AcDbUCSTableRecord::desc(); AcDbViewTableRecord::desc(); AcDbViewportTableRecord::desc();
  AcDbDictionary::desc(); AcDbDictionaryWithDefault::desc(); AcDbXrecord::desc(); AcDbGroup::desc();
  AcDbGenericObject::desc(); AcDbDatabase::desc();
}

DatabaseImpl& dbi(AcDbDatabase* db) { return db->impl(); }

// Gives the id for a new object, with the wanted handle if possible. A free handle is taken as it
// is; one reserved without an object gives back the reserved id, so pointers read earlier reach
// the new object. If an object already holds the handle, or none is wanted, the next free handle
// is used. A caller that cares must compare the id's handle with the one it asked for, as
// addObject does.
AcDbObjectId allocateHandleId(AcDbDatabase* db, AcDbHandle wanted) {
  DatabaseImpl& d = dbi(db);
  if (!wanted.isNull()) {
    AcDbObjectId held = d.byHandle.find(wanted.value());
    if (held.isNull()) {
      AcDbObjectId id = newId(db, wanted);
      d.byHandle.set(wanted.value(), id);
      // Keeps the counter above handles taken from outside: with nextHandle 0x10 and 0x2A wanted,
      // it becomes 0x2B. A smaller wanted handle leaves it unchanged.
      d.nextHandle = std::max(d.nextHandle, wanted.value() + 1);
      return id;
    }
    Stub* s = stubOf(held);
    if (s && !s->obj) return held;  // reserved by a pointer read earlier
  }
  while (d.byHandle.contains(d.nextHandle)) ++d.nextHandle;
  AcDbHandle h(d.nextHandle++);
  AcDbObjectId id = newId(db, h);
  d.byHandle.set(h.value(), id);
  return id;
}

// Puts an object into the database under the given owner without telling reactors; addAcDbObject
// does that afterwards. An object that is already in a database is refused before an id is
// allocated, so a failed call uses up no handle.
Acad::ErrorStatus addObject(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner, AcDbHandle handle) {
  if (!db || !obj) return Acad::eNullObjectPointer;
  if (obj->database()) return Acad::eAlreadyInDb;
  DatabaseImpl& d = dbi(db);
  AcDbObjectId id = allocateHandleId(db, handle);
  // Reports a handle that had to be replaced, but only while loading; outside a load the object
  // gets its new handle without an audit entry.
  if (!handle.isNull() && id.handle() != handle && d.loading)
    d.audit.push_back({105, handle.ascii(), "duplicate handle: new handle " + id.handle().ascii(), true});
  // The stub must point to the object before the journal sees it, because objectOf(id) finds
  // objects through their stubs.
  stubOf(id)->obj = obj;
  auto& c = obj->core();
  c.db = db;
  c.id = id;
  c.owner = owner;
  // The object starts out open for writing, so whoever added it has to close it, as
  // buildDefaultDrawing does with its tables.
  c.writer = true;
  // An open state left from before the object was added no longer describes it.
  if (ObjectExtras* x = c.extrasIfAny()) x->openStateValid = false;
  d.all.push_back(id);
  if (!quiet(db)) {
    Journal& j = *d.journal;
    if (j.recording()) {
      j.recordCreate(obj);
      // Notes the journal segment that holds the creation record, taken right after recordCreate
      // so that the two belong together.
      c.journalSegment = j.segment();
    }
  }
  return Acad::eOk;
}

AcDbSymbolTable* tableOf(AcDbDatabase* db, TableIndex t) { return AcDbSymbolTable::cast(objectOf(dbi(db).tables[t])); }

// Finds a symbol table record by name and gives a null id if there is none. While readNames is
// attached, it tries the last name asked of this table, then the table's name map, and only then
// the table itself. Only names that were found are remembered, so a name missed now is found once
// its record is added.
AcDbObjectId findRecord(AcDbDatabase* db, TableIndex t, const std::string& name) {
  if (!db) return AcDbObjectId::kNull;
  ReadNames* read = dbi(db).readNames;
  if (read) {
    // A changed epoch means that remembered names may be out of date, so the maps and last hits of
    // all tables are dropped, not just those of table t.
    if (read->epoch != symbolNameEpoch()) {
      for (auto& names : read->byName) names.clear();
      for (auto& last : read->last) last = ReadNames::Last();
      read->epoch = symbolNameEpoch();
    }
    ReadNames::Last& last = read->last[t];
    // Repeated lookups of one name, such as a run of entities on the same layer, end here without
    // a map search. An erased record does not count as a hit.
    if (!last.id.isNull() && last.name == name && !last.id.isErased()) return last.id;
    auto it = read->byName[t].find(name);
    if (it != read->byName[t].end() && !it->second.isErased()) {
      last = {name, it->second};
      return it->second;
    }
  }
  AcDbSymbolTable* table = tableOf(db, t);
  AcDbObjectId id;
  if (table) table->getAt(name.c_str(), id);
  if (read && !id.isNull()) {
    read->byName[t][name] = id;
    read->last[t] = {name, id};
  }
  return id;
}

AcDbBlockTableRecord* blockRecordOf(AcDbObjectId id) { return AcDbBlockTableRecord::cast(objectOf(id)); }

// Whether the id is a block record that belongs to a layout; false for ids that are not block
// records.
bool isLayoutBlock(AcDbObjectId btr) {
  auto* rec = blockRecordOf(btr);
  return rec && rec->isLayout();
}

// Gives the id of the owning block record, not of the layout's dictionary entry, and null for an
// entity owned by an ordinary block. The entity must not be null.
AcDbObjectId layoutOf(AcDbEntity* ent) {
  AcDbObjectId owner = ent->ownerId();
  return isLayoutBlock(owner) ? owner : AcDbObjectId::kNull;
}

namespace {

// Makes a named record in a table that must already exist. The record is returned open, so that
// the caller can finish setting it up, and the caller must close it.
template <class Rec>
Rec* addRecord(AcDbDatabase* db, TableIndex t, const char* name) {
  auto* rec = new Rec;
  rec->setName(name);
  AcDbSymbolTable* table = tableOf(db, t);
  AcDbObjectId id;
  table->add(id, rec);
  return rec;
}

// Makes a LAYOUT object as a list of raw DXF groups, since the host has no class of its own for
// it. The order of the groups matters: codes 1 and 70 occur twice, and the 100 marker before them
// tells whether they belong to the plot settings or to the layout.
AcDbObject* addGenericLayout(AcDbDictionary* layouts, const char* name, AcDbObjectId block,
                             int order) {
  auto* lay = new AcDbGenericObject;
  lay->setDxfName("LAYOUT");
  ItemList& g = lay->groups().items;
  auto put = [&](int code, DxfValue v) { g.emplace_back(code, std::move(v)); };
  put(100, DxfValue::ofString("AcDbPlotSettings"));
  put(1, DxfValue::ofString(""));
  put(2, DxfValue::ofString("none_device"));
  put(4, DxfValue::ofString(""));
  put(6, DxfValue::ofString(""));
  for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) put(c, DxfValue::ofReal(0));
  put(140, DxfValue::ofReal(0));
  put(141, DxfValue::ofReal(0));
  put(142, DxfValue::ofReal(1));
  put(143, DxfValue::ofReal(1));
  put(70, DxfValue::ofInt(688));
  put(72, DxfValue::ofInt(0));
  put(73, DxfValue::ofInt(0));
  put(74, DxfValue::ofInt(5));
  put(7, DxfValue::ofString(""));
  put(75, DxfValue::ofInt(16));
  put(147, DxfValue::ofReal(1));
  put(148, DxfValue::ofReal(0));
  put(149, DxfValue::ofReal(0));
  put(100, DxfValue::ofString("AcDbLayout"));
  put(1, DxfValue::ofString(name));
  put(70, DxfValue::ofInt(1));
  // The tab order: buildDefaultDrawing gives 0 to Model and 1 to Layout1.
  put(71, DxfValue::ofInt(order));
  put(10, DxfValue::ofPoint(AcGePoint3d(0, 0, 0), 2));
  put(11, DxfValue::ofPoint(AcGePoint3d(12, 9, 0), 2));
  put(12, DxfValue::ofPoint(AcGePoint3d(0, 0, 0)));
  // A minimum above the maximum stands for empty extents, as in the EXTMIN and EXTMAX that
  // updateExt writes for an empty drawing.
  put(14, DxfValue::ofPoint(AcGePoint3d(1e20, 1e20, 1e20)));
  put(15, DxfValue::ofPoint(AcGePoint3d(-1e20, -1e20, -1e20)));
  put(146, DxfValue::ofReal(0));
  put(13, DxfValue::ofPoint(AcGePoint3d(0, 0, 0)));
  put(16, DxfValue::ofPoint(AcGePoint3d(1, 0, 0)));
  put(17, DxfValue::ofPoint(AcGePoint3d(0, 1, 0)));
  put(76, DxfValue::ofInt(0));
  // Points the layout to its block; buildDefaultDrawing sets the opposite link with setLayoutId.
  put(330, DxfValue::ofId(block));
  AcDbObjectId id;
  layouts->setAt(name, lay, id);
  lay->close();
  return lay;
}

}  // namespace

// Fills an empty database with the standard tables, records, dictionaries and the two spaces.
// Tables come first because addRecord looks them up through d.tables, and a record that others
// refer to is made before them.
void buildDefaultDrawing(AcDbDatabase* db) {
  DatabaseImpl& d = dbi(db);
  // The earlier value is put back at the end, so a call made in the middle of a load does not end
  // that load.
  bool wasLoading = d.loading;
  d.loading = true;
  // Indexed by TableIndex, so the entries must stand in the order of that enum whatever order the
  // tables are added in.
  AcDbSymbolTable* tables[kTableCount] = {new AcDbBlockTable,    new AcDbLayerTable,   new AcDbLinetypeTable,
                                          new AcDbTextStyleTable, new AcDbDimStyleTable, new AcDbRegAppTable,
                                          new AcDbUCSTable,      new AcDbViewTable,    new AcDbViewportTable};
  // file order of the tables: VPORT, LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD
  const TableIndex order[] = {kVportTbl, kLtypeTbl, kLayerTbl, kStyleTbl, kViewTbl,
                              kUcsTbl,   kAppIdTbl, kDimStyleTbl, kBlockTbl};
  // Handles are handed out in sequence, so this loop also settles the order of the tables'
  // handles.
  for (TableIndex t : order) {
    addObject(db, tables[t], AcDbObjectId::kNull);
    d.tables[t] = tables[t]->objectId();
    tables[t]->close();
  }
  auto* nod = new AcDbDictionary;
  addObject(db, nod, AcDbObjectId::kNull);
  d.nod = nod->objectId();
  auto* groups = new AcDbDictionary;
  AcDbObjectId gid;
  // The dictionary takes the new object and gives back its id, so groups needs no addObject call
  // of its own.
  nod->setAt("ACAD_GROUP", groups, gid);
  d.groupDict = gid;
  groups->close();

  addRecord<AcDbViewportTableRecord>(db, kVportTbl, "*ACTIVE")->close();
  auto* byBlock = addRecord<AcDbLinetypeTableRecord>(db, kLtypeTbl, "BYBLOCK");
  byBlock->close();
  auto* byLayer = addRecord<AcDbLinetypeTableRecord>(db, kLtypeTbl, "BYLAYER");
  byLayer->close();
  auto* cont = addRecord<AcDbLinetypeTableRecord>(db, kLtypeTbl, "CONTINUOUS");
  cont->setComments("Solid line");
  cont->close();
  auto* layer0 = addRecord<AcDbLayerTableRecord>(db, kLayerTbl, "0");
  // Layer 0 needs the id of CONTINUOUS, which is why the linetypes are made first.
  layer0->setLinetypeObjectId(cont->objectId());
  layer0->close();
  addRecord<AcDbTextStyleTableRecord>(db, kStyleTbl, "STANDARD")->close();
  addRecord<AcDbRegAppTableRecord>(db, kAppIdTbl, "ACAD")->close();
  addRecord<AcDbDimStyleTableRecord>(db, kDimStyleTbl, "STANDARD")->close();
  // Both space records stay open until their layouts exist, because setLayoutId changes them
  // below.
  auto* ms = addRecord<AcDbBlockTableRecord>(db, kBlockTbl, "*Model_Space");
  d.modelSpace = ms->objectId();
  auto* ps = addRecord<AcDbBlockTableRecord>(db, kBlockTbl, "*Paper_Space");
  d.paperSpace = ps->objectId();

  auto* layouts = new AcDbDictionary;
  AcDbObjectId lid;
  nod->setAt("ACAD_LAYOUT", layouts, lid);
  ms->setLayoutId(addGenericLayout(layouts, "Model", d.modelSpace, 0)->objectId());
  ps->setLayoutId(addGenericLayout(layouts, "Layout1", d.paperSpace, 1)->objectId());
  layouts->close();
  ms->close();
  ps->close();
  nod->close();
  d.loading = wasLoading;
}

}  // namespace cad

// --- AcDbDatabase ------------------------------------------------------------------------------

namespace {
long gSerial = 0;
AcDbHostApplicationServices gServices;
}  // namespace

// The second flag is ignored. The journal, transaction manager and header defaults must be in
// place before buildDefaultDrawing, which works through this same database.
AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : mImpl(new cad::DatabaseImpl) {
  cad::registerHostClasses();
  mImpl->self = this;
  // Serials start at 1 and are not reused within the process, so they tell apart databases that
  // happen to get the same address.
  mImpl->serial = ++gSerial;
  mImpl->journal = std::make_unique<cad::Journal>(this);
  mImpl->tm = std::make_unique<AcDbTransactionManager>(this);
  int n = 0;
  const cad::HeaderVarInfo* vars = cad::headerVars(n);
  // The table's names are used as keys unchanged, while getHeaderVar looks up the upper-case form,
  // so the table must spell them in upper case.
  for (int i = 0; i < n; ++i) mImpl->header[vars[i].name] = cad::headerDefault(vars[i]);
  if (buildDefaultDrawing) cad::buildDefaultDrawing(this);
}

namespace cad {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// The __has_feature test is nested because a compiler without that macro could not parse the call
// within the same condition.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
bool gProcessEnding = false;
}  // namespace

// Lets database destructors skip freeing objects from now on. Under AddressSanitizer the flag
// stays false, so that memory is still freed and the leak check is not flooded.
void endingProcess() { gProcessEnding = !kSanitized; }

}  // namespace cad

AcDbDatabase::~AcDbDatabase() {
  // Works on a copy, because a reactor may call removeReactor from its goodbye and so change the
  // list during the loop.
  auto reactors = mImpl->reactors;
  for (auto* r : reactors) r->goodbye(this);
  // Done before the early return too, so that acdbCurDwg never gives out this database once it is
  // gone.
  if (gServices.workingDatabase() == this) gServices.setWorkingDatabase(nullptr);
  // At the process's end the objects of host classes only hold memory: the system takes it back
  // whole, sooner than a free per object.
  if (cad::gProcessEnding && cad::customClasses().empty() && cad::retiredCustomClasses().empty()) return;
  // Objects go before their stubs, because objectOf needs the stub to find the object.
  for (auto id : mImpl->all) delete cad::objectOf(id);
  cad::releaseStubs(this, mImpl->all);
  // reserved ids without objects
  std::vector<AcDbObjectId> rest;
  mImpl->byHandle.forEach([&](uint64_t, AcDbObjectId id) { rest.push_back(id); });
  cad::releaseStubs(this, rest);
  delete mImpl;
}

long AcDbDatabase::serial() const { return mImpl->serial; }

// Defines the typed getSymbolTable overload for one table. The pointer is cleared first, so a
// failed open does not leave the caller's old value in it.
#define CAD_TABLE_GETTER(TYPE, INDEX)                                                  \
  Acad::ErrorStatus AcDbDatabase::getSymbolTable(TYPE*& t, AcDb::OpenMode mode) {       \
    t = nullptr;                                                                       \
    return acdbOpenObject(t, mImpl->tables[cad::INDEX], mode);                         \
  }
CAD_TABLE_GETTER(AcDbBlockTable, kBlockTbl)
CAD_TABLE_GETTER(AcDbLayerTable, kLayerTbl)
CAD_TABLE_GETTER(AcDbLinetypeTable, kLtypeTbl)
CAD_TABLE_GETTER(AcDbTextStyleTable, kStyleTbl)
CAD_TABLE_GETTER(AcDbDimStyleTable, kDimStyleTbl)
CAD_TABLE_GETTER(AcDbRegAppTable, kAppIdTbl)
CAD_TABLE_GETTER(AcDbUCSTable, kUcsTbl)
CAD_TABLE_GETTER(AcDbViewTable, kViewTbl)
CAD_TABLE_GETTER(AcDbViewportTable, kVportTbl)
#undef CAD_TABLE_GETTER

AcDbObjectId AcDbDatabase::blockTableId() const { return mImpl->tables[cad::kBlockTbl]; }
AcDbObjectId AcDbDatabase::layerTableId() const { return mImpl->tables[cad::kLayerTbl]; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return mImpl->tables[cad::kLtypeTbl]; }
AcDbObjectId AcDbDatabase::textStyleTableId() const { return mImpl->tables[cad::kStyleTbl]; }
AcDbObjectId AcDbDatabase::dimStyleTableId() const { return mImpl->tables[cad::kDimStyleTbl]; }
AcDbObjectId AcDbDatabase::regAppTableId() const { return mImpl->tables[cad::kAppIdTbl]; }
AcDbObjectId AcDbDatabase::UCSTableId() const { return mImpl->tables[cad::kUcsTbl]; }
AcDbObjectId AcDbDatabase::viewTableId() const { return mImpl->tables[cad::kViewTbl]; }
AcDbObjectId AcDbDatabase::viewportTableId() const { return mImpl->tables[cad::kVportTbl]; }
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return mImpl->nod; }
AcDbObjectId AcDbDatabase::groupDictionaryId() const { return mImpl->groupDict; }
AcDbObjectId AcDbDatabase::modelSpaceId() const { return mImpl->modelSpace; }
AcDbObjectId AcDbDatabase::paperSpaceId() const { return mImpl->paperSpace; }
// TILEMODE decides: any value but 0 means model space, 0 means paper space.
AcDbObjectId AcDbDatabase::currentSpaceId() const { return tilemode() ? mImpl->modelSpace : mImpl->paperSpace; }
// The standard linetypes are looked up by name at each call, so no stored id can go stale. The
// cast is needed because findRecord may fill the name cache.
AcDbObjectId AcDbDatabase::byLayerLinetype() const { return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kLtypeTbl, "BYLAYER"); }
AcDbObjectId AcDbDatabase::byBlockLinetype() const { return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kLtypeTbl, "BYBLOCK"); }
AcDbObjectId AcDbDatabase::continuousLinetype() const { return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kLtypeTbl, "CONTINUOUS"); }

Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode) {
  return acdbOpenObject(dict, mImpl->nod, mode);
}

Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode) {
  return acdbOpenObject(dict, mImpl->groupDict, mode);
}

// Finds the id of a handle. With createIfNotFound an unknown handle gets an id without an object,
// and allocateHandleId later gives that id to the object that arrives with the handle. On failure
// the id is null.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle, int) {
  id = AcDbObjectId::kNull;
  if (handle.isNull()) return Acad::eNullHandle;
  id = mImpl->byHandle.find(handle.value());
  if (!id.isNull()) return Acad::eOk;
  if (!createIfNotFound) return Acad::eUnknownHandle;
  id = cad::newId(this, handle);
  mImpl->byHandle.set(handle.value(), id);
  // The reserved handle must not be handed out again as a new one, so the counter moves past it.
  mImpl->nextHandle = std::max(mImpl->nextHandle, handle.value() + 1);
  return Acad::eOk;
}

// The handle that allocateHandleId would try next; asking for it reserves nothing.
AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(mImpl->nextHandle); }

// Adds an object without an owner and tells reactors once its id is set, so they can already use
// it. The id is left untouched if adding fails.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  Acad::ErrorStatus es = cad::addObject(this, obj, AcDbObjectId::kNull);
  if (es != Acad::eOk) return es;
  id = obj->objectId();
  cad::notifyAppended(obj);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* obj) {
  AcDbObjectId id;
  return addAcDbObject(id, obj);
}

// Counts the ids listed by addObject; ids merely reserved by getAcDbObjectId are not among them.
int AcDbDatabase::approxNumObjects() const { return static_cast<int>(mImpl->all.size()); }

// Adding a reactor twice succeeds but keeps one entry, so it is told once and one removeReactor is
// enough. The database does not own its reactors and does not delete them.
Acad::ErrorStatus AcDbDatabase::addReactor(AcDbDatabaseReactor* r) {
  if (!r) return Acad::eNullObjectPointer;
  if (std::find(mImpl->reactors.begin(), mImpl->reactors.end(), r) == mImpl->reactors.end())
    mImpl->reactors.push_back(r);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::removeReactor(AcDbDatabaseReactor* r) {
  auto it = std::find(mImpl->reactors.begin(), mImpl->reactors.end(), r);
  if (it == mImpl->reactors.end()) return Acad::eKeyNotFound;
  mImpl->reactors.erase(it);
  return Acad::eOk;
}

AcDbTransactionManager* AcDbDatabase::transactionManager() { return mImpl->tm.get(); }
cad::UndoJournal& AcDbDatabase::undoJournal() { return *mImpl->journal; }
bool AcDbDatabase::isUndoing() const { return mImpl->journal->isUndoing(); }
const char* AcDbDatabase::originalFileName() const { return mImpl->fileName.c_str(); }
const std::vector<cad::AuditEntry>& AcDbDatabase::auditLog() const { return mImpl->audit; }

AcDbHostApplicationServices* acdbHostApplicationServices() { return &gServices; }
AcDbDatabase* acdbCurDwg() { return gServices.workingDatabase(); }

// Rounds to the nearest standard weight. The values -1 to -3 pass through unchanged and lower ones
// become the default weight. A tie goes to the smaller weight, because only a strictly nearer one
// replaces the best so far: 7 lies 2 from both 5 and 9 and gives 5. Anything above 211 gives 211.
AcDb::LineWeight AcDbDatabase::getNearestLineWeight(int weight) {
  static const int kWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  if (weight < 0) return weight >= -3 ? static_cast<AcDb::LineWeight>(weight) : AcDb::kLnWtByLwDefault;
  int best = kWeights[0];
  for (int w : kWeights)
    if (std::abs(w - weight) < std::abs(best - weight)) best = w;
  return static_cast<AcDb::LineWeight>(best);
}
