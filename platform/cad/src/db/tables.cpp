// Symbol tables and their records: lookups by name (without case), adding records, iterators,
// the record classes' groups, block table records with their entities, BLOCK and ENDBLK.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cad/blocks.h"
#include "cad/budgets.h"
#include "cad/dimensions.h"
#include "cad/polylines.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/hostclass.h"

// Keeps the symbol tables as ordered lists of record ids, finds records by name through a lazily
// built index, and describes each record kind's groups. A checked add goes through
// AcDbSymbolTable::add to cad::addRecordInternal, which puts the record in the database and then
// in the table; ensureLayer and ensureTextStyle enter at the second step. The name indexes share
// one rename counter, gNameEpoch, and an index made under an older value is rebuilt on the next
// lookup. Block records also own their entities and the BLOCK and ENDBLK objects, and cache the
// list of entities not erased.
CAD_HOST_ABSTRACT(AcDbSymbolTable, AcDbObject)
CAD_HOST_ABSTRACT(AcDbSymbolTableRecord, AcDbObject)
CAD_HOST_CLASS(AcDbBlockTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbLayerTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbLinetypeTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbTextStyleTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbRegAppTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbUCSTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbViewTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbViewportTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbBlockTableRecord, AcDbSymbolTableRecord, "BLOCK_RECORD")
CAD_HOST_CLASS(AcDbLayerTableRecord, AcDbSymbolTableRecord, "LAYER")
CAD_HOST_CLASS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, "LTYPE")
CAD_HOST_CLASS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, "STYLE")
CAD_HOST_CLASS(AcDbRegAppTableRecord, AcDbSymbolTableRecord, "APPID")
CAD_HOST_CLASS(AcDbUCSTableRecord, AcDbSymbolTableRecord, "UCS")
CAD_HOST_CLASS(AcDbViewTableRecord, AcDbSymbolTableRecord, "VIEW")
CAD_HOST_CLASS(AcDbViewportTableRecord, AcDbSymbolTableRecord, "VPORT")
CAD_HOST_CLASS(AcDbBlockBegin, AcDbEntity, "BLOCK")
CAD_HOST_CLASS(AcDbBlockEnd, AcDbEntity, "ENDBLK")

CAD_DEFINE_DWG_FIELDS(AcDbSymbolTable, AcDbObject)
CAD_DEFINE_DWG_FIELDS(AcDbSymbolTableRecord, AcDbObject)
CAD_DEFINE_DWG_FIELDS(AcDbBlockTableRecord, AcDbSymbolTableRecord)
CAD_DEFINE_DWG_FIELDS(AcDbLayerTableRecord, AcDbSymbolTableRecord)
CAD_DEFINE_DWG_FIELDS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord)
CAD_DEFINE_DWG_FIELDS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord)
CAD_DEFINE_DWG_FIELDS(AcDbUCSTableRecord, AcDbSymbolTableRecord)
CAD_DEFINE_DWG_FIELDS(AcDbViewTableRecord, AcDbSymbolTableRecord)
CAD_DEFINE_DWG_FIELDS(AcDbViewportTableRecord, AcDbSymbolTableRecord)
CAD_DEFINE_DWG_FIELDS(AcDbBlockBegin, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbBlockEnd, AcDbEntity)

AcRxClass* AcDbBlockTable::recordClass() const { return AcDbBlockTableRecord::desc(); }
// Each table names the one record class it accepts; AcDbSymbolTable::add tests a new record
// against it with isKindOf, so a linetype cannot land in the layer table.
AcRxClass* AcDbLayerTable::recordClass() const { return AcDbLayerTableRecord::desc(); }
AcRxClass* AcDbLinetypeTable::recordClass() const { return AcDbLinetypeTableRecord::desc(); }
AcRxClass* AcDbTextStyleTable::recordClass() const { return AcDbTextStyleTableRecord::desc(); }
AcRxClass* AcDbRegAppTable::recordClass() const { return AcDbRegAppTableRecord::desc(); }
AcRxClass* AcDbUCSTable::recordClass() const { return AcDbUCSTableRecord::desc(); }
AcRxClass* AcDbViewTable::recordClass() const { return AcDbViewTableRecord::desc(); }
AcRxClass* AcDbViewportTable::recordClass() const { return AcDbViewportTableRecord::desc(); }
const char* AcDbSymbolTable::tableName() const { return ""; }
// The base answer lets in any record kind, since the record classes here all derive from
// AcDbSymbolTableRecord. A concrete table has to override it to be selective.
AcRxClass* AcDbSymbolTable::recordClass() const { return AcDbSymbolTableRecord::desc(); }

namespace {

void countOut(const AcDbObject* o, cad::DxfStream& s) {
  // The binary form carries the number of ids in hostStateOut, so the group would be redundant
  // there.
  if (s.mode == cad::Mode::Binary) return;
  int n = 0;
  // Erased records stay in the list but are not counted: five ids with one erased give 70 = 4. The
  // value is derived on each writing, which is why the row has no reader.
  for (auto id : static_cast<const AcDbSymbolTable*>(o)->recordIds())
    if (auto* r = cad::objectOf(id); r && !r->isErased()) ++n;
  s.putInt(70, n);
}

}  // namespace

const cad::FieldTable* AcDbSymbolTable::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{nullptr, {sub("AcDbSymbolTable"), custom(70, countOut, nullptr, nullptr)}};
  return &t;
}

// Writes the id of every record, erased ones too, in table order. hostStateIn must read the same
// sequence: base state, count, ids.
void AcDbSymbolTable::hostStateOut(AcDbDwgFiler* f) const {
  AcDbObject::hostStateOut(f);
  f->writeInt32(static_cast<int32_t>(mRecords.size()));
  for (auto id : mRecords) f->writeSoftPointerId(id);
}

void AcDbSymbolTable::hostStateIn(AcDbDwgFiler* f) {
  AcDbObject::hostStateIn(f);
  int32_t n = 0;
  f->readInt32(&n);
  mRecords.clear();
  // 0 marks the index as out of date, because gNameEpoch starts at 1 and only rises. The positions
  // held in mByName belong to the list just cleared.
  mIndexEpoch = 0;
  // The filer's status is tested on each turn, so a count larger than the data ends with the first
  // failed read. A negative count reads nothing.
  for (int32_t k = 0; k < n && f->filerStatus() == Acad::eOk; ++k) {
    AcDbSoftPointerId id;
    f->readSoftPointerId(&id);
    mRecords.push_back(id);
  }
}

namespace {
// Counts renames of records in a database; a table's name index older than it is made again.
uint64_t gNameEpoch = 1;
}  // namespace

// The counter is shared by all tables, so a rename in one of them makes the others rebuild their
// indexes on their next lookup as well.
uint64_t cad::symbolNameEpoch() { return gNameEpoch; }

// Adds the id at the end and, if the index is current, adds its entry too, so filling a table does
// not cost a rebuild for each record. The record must already resolve and have its name, or no
// usable entry is made.
void AcDbSymbolTable::appendRecordId(AcDbObjectId id) {
  mRecords.push_back(id);
  if (mIndexEpoch != gNameEpoch) return;  // made again on the next lookup
  if (auto* rec = AcDbSymbolTableRecord::cast(cad::objectOf(id)))
    mByName.emplace(cad::upperName(rec->name()), static_cast<uint32_t>(mRecords.size() - 1));
}

void AcDbSymbolTable::removeRecordId(AcDbObjectId id) {
  // from the back: undo takes the records appended last first
  for (size_t k = mRecords.size(); k-- > 0;)
    if (mRecords[k] == id) {
      mRecords.erase(mRecords.begin() + static_cast<long>(k));
      // Erasing shifts the positions of all later records down by one, so the positions stored in
      // the index no longer fit.
      mIndexEpoch = 0;
      return;
    }
}

// Puts the given ids in front in their given order and keeps the relative order of the rest: A, B,
// C, D with first = C, A becomes C, A, B, D. The ids in first are taken in without a membership
// test, so they should be this table's own.
void AcDbSymbolTable::moveRecordsFirst(const std::vector<AcDbObjectId>& first) {
  // When the list already starts that way nothing is touched, and the name index stays usable.
  if (mRecords.size() >= first.size() && std::equal(first.begin(), first.end(), mRecords.begin())) return;
  std::vector<AcDbObjectId> order = first;
  order.reserve(mRecords.size() + first.size());
  for (auto id : mRecords)
    if (std::find(first.begin(), first.end(), id) == first.end()) order.push_back(id);
  mRecords = std::move(order);
  mIndexEpoch = 0;  // positions changed: the name index is made again
}

// Returns the map from upper-case name to position, rebuilt here if a rename or a change of order
// made it stale. It is a multimap because an erased record and a live one can have the same name.
// The reference shows the new contents after a later rebuild, so callers should use it at once.
const std::unordered_multimap<std::string, uint32_t>& AcDbSymbolTable::nameIndex() const {
  if (mIndexEpoch == gNameEpoch) return mByName;
  mByName.clear();
  mByName.reserve(mRecords.size());
  for (size_t k = 0; k < mRecords.size(); ++k)
    if (auto* rec = AcDbSymbolTableRecord::cast(cad::objectOf(mRecords[k])))
      mByName.emplace(cad::upperName(rec->name()), static_cast<uint32_t>(k));
  mIndexEpoch = gNameEpoch;
  return mByName;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbObjectId& id, bool getErased) const {
  id = AcDbObjectId::kNull;
  if (!name) return Acad::eInvalidInput;
  // the first record of that name in the table's order
  size_t best = mRecords.size();
  auto range = nameIndex().equal_range(cad::upperName(name));
  for (auto it = range.first; it != range.second; ++it) {
    size_t k = it->second;
    // Entries of equal key come in no particular order, so the lowest position is searched for. A
    // candidate behind the best one is passed over before its object is resolved.
    if (k >= best || k >= mRecords.size()) continue;
    auto* rec = AcDbSymbolTableRecord::cast(cad::objectOf(mRecords[k]));
    // With WALLS erased at position 3 and live at 7, the answer is 7 by default and 3 when
    // getErased is set. The names are compared again here, so the index only proposes candidates.
    if (rec && (getErased || !rec->isErased()) && cad::namesEqual(rec->name(), name)) best = k;
  }
  if (best == mRecords.size()) return Acad::eKeyNotFound;
  id = mRecords[best];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode,
                                         bool openErased) const {
  rec = nullptr;
  AcDbObjectId id;
  // openErased serves both steps: an erased record must be let through by the lookup and then by
  // the opening.
  Acad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(rec, id, mode, openErased);
}

// An erased record does not count, so its name is free for a new one; add relies on this for its
// duplicate test.
bool AcDbSymbolTable::has(const char* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

// Searches the list by id, so the time grows with the table. A record that is in the list but
// erased gives false.
bool AcDbSymbolTable::has(AcDbObjectId id) const {
  for (auto rid : mRecords)
    if (rid == id) return !id.isErased();
  return false;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* rec) {
  AcDbObjectId id;
  return add(id, rec);
}

namespace {

// A character that names of table records exclude (the pipe only when asked).
bool excludedFromNames(unsigned char c, bool pipe) {
  // every name read asks: a table of the bytes names exclude
  static constexpr auto kExcluded = [] {
    std::array<bool, 256> t{};
    // Control bytes are excluded, while bytes from 0x80 up stay allowed, which lets UTF-8 names
    // through.
    for (int b = 0; b < 0x20; ++b) t[static_cast<size_t>(b)] = true;
    for (char e : std::string_view("<>/\\\":;?*,=`")) t[static_cast<unsigned char>(e)] = true;
    return t;
  }();
  // The pipe is kept out of the table because its standing depends on the caller: acceptable in
  // the name of a dependent record, refused in an ordinary one.
  return kExcluded[c] || (pipe && c == '|');
}

}  // namespace

// Null, empty and overlong names fail, the length being counted in bytes and not in characters.
// The asterisk is excluded at every place, so names such as *U1 or *MODEL_SPACE fail here;
// repairedSymbolName is more lenient with a leading one.
int acdbSNValid(const char* name, int pipeTest) {
  if (!name || !*name || std::strlen(name) > cad::budget::kNameBytes) return RTERROR;
  for (const char* c = name; *c; ++c)
    if (excludedFromNames(static_cast<unsigned char>(*c), pipeTest != 0)) return RTERROR;
  return RTNORM;
}

namespace cad {

Acad::ErrorStatus addRecordInternal(AcDbSymbolTable* table, AcDbSymbolTableRecord* rec, AcDbObjectId& id,
                                    AcDbHandle handle) {
  AcDbDatabase* db = table->database();
  // A layer the drawing file could not keep under its name is refused (files are repaired as read);
  // only a layer of an external reference has a "|" in its name.
  if (db && !dbi(db).loading && AcDbLayerTableRecord::cast(rec) &&
      acdbSNValid(rec->name(), rec->isDependent() ? 0 : 1) != RTNORM)
    return Acad::eInvalidInput;
  // The database gives the record its object id and the table as owner. This has to come first,
  // since the steps below need the id. On an error id is not set and the record still belongs to
  // the caller, as ensureLayer shows by deleting it.
  Acad::ErrorStatus es = addObject(db, rec, table->objectId(), handle);
  if (es != Acad::eOk) return es;
  appendToTable(table, rec->objectId());
  id = rec->objectId();
  // A new block needs its BLOCK and ENDBLK objects, which are owned by the record and so can be
  // made only once it has an id. While a database is loading they are not made here.
  if (auto* btr = AcDbBlockTableRecord::cast(rec); btr && !dbi(db).loading) btr->ensureBeginEnd();
  // Comes last so that whoever is told finds the record in its table and complete.
  notifyAppended(rec);
  return Acad::eOk;
}

// Replaces each excluded byte by an underscore, so the length stays the same. "*A*B:C" becomes
// "*A_B_C": the leading asterisk and any pipe are kept. Different names can end up equal, as "A:B"
// and "A;B" both give "A_B", so a caller that needs unique names must check the result.
std::string repairedSymbolName(const std::string& name) {
  std::string out = name;
  for (size_t k = 0; k < out.size(); ++k) {
    unsigned char c = static_cast<unsigned char>(out[k]);
    bool bad = c == '*' ? k > 0 : excludedFromNames(c, false);
    if (bad) out[k] = '_';
  }
  return out;
}

// Returns the layer of that name and makes it if it is missing. An empty name creates nothing and
// gives back whatever the lookup returned.
AcDbObjectId ensureLayer(AcDbDatabase* db, const std::string& name) {
  AcDbObjectId id = findRecord(db, kLayerTbl, name);
  if (!id.isNull() || name.empty()) return id;
  AcDbSymbolTable* table = tableOf(db, kLayerTbl);
  if (!table) return id;
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name.c_str());
  rec->setLinetypeObjectId(db->continuousLinetype());
  // Goes past the checks of AcDbSymbolTable::add, such as the open mode; the lookup above has
  // already shown that the name is not taken. Until this succeeds the record belongs to this
  // function, hence the delete.
  if (addRecordInternal(table, rec, id) != Acad::eOk) {
    delete rec;
    return AcDbObjectId::kNull;
  }
  // The caller receives only the id, so the new record is closed here and can be opened again
  // through it.
  closeObject(rec);
  return id;
}

// A text style named by a drawing's texts but missing from its table: its font is named after
// it, as readers that lack the record take the name for the font.
AcDbObjectId ensureTextStyle(AcDbDatabase* db, const std::string& name) {
  AcDbObjectId id = findRecord(db, kStyleTbl, name);
  if (!id.isNull() || name.empty()) return id;
  AcDbSymbolTable* table = tableOf(db, kStyleTbl);
  if (!table) return id;
  auto* rec = new AcDbTextStyleTableRecord;
  rec->setName(name.c_str());
  rec->setFileName(name.c_str());
  // Same course as in ensureLayer: the record is deleted if the table refuses it, and the result
  // is then a null id.
  if (addRecordInternal(table, rec, id) != Acad::eOk) {
    delete rec;
    return AcDbObjectId::kNull;
  }
  closeObject(rec);
  return id;
}

// Gives an empty string for an id that does not lead to a symbol table record, so callers need not
// test the id first.
std::string symbolNameOf(AcDbObjectId id) {
  auto* rec = AcDbSymbolTableRecord::cast(objectOf(id));
  return rec ? std::string(rec->name()) : std::string();
}

}  // namespace cad

// The checked way in for new records. Each refusal comes before anything is changed, and the
// record then still belongs to the caller. The order matters: a null record is caught before it is
// used, and its kind is known before its name is looked up.
Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* rec) {
  id = AcDbObjectId::kNull;
  if (!rec) return Acad::eNullObjectPointer;
  if (!database()) return Acad::eNotInDatabase;
  // A database in its quiet state may be changed without the table being open for write.
  if (!isWriteEnabled() && !cad::quiet(database())) return Acad::eNotOpenForWrite;
  if (rec->database()) return Acad::eAlreadyInDb;
  if (!rec->isKindOf(recordClass())) return Acad::eWrongObjectType;
  if (!*rec->name()) return Acad::eInvalidSymbolTableName;
  // Compares without case and against live records only.
  if (has(rec->name())) return Acad::eDuplicateRecordName;
  return cad::addRecordInternal(this, rec, id);
}

// The iterator is allocated here and belongs to the caller, who must delete it. It is already
// placed at the first or last record when it is returned.
Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& it, bool atBeginning, bool skipDeleted) const {
  it = new AcDbSymbolTableIterator(mRecords, skipDeleted);
  it->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

// --- records -------------------------------------------------------------------------------------

const cad::FieldTable* AcDbSymbolTableRecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{nullptr, {sub("AcDbSymbolTableRecord")}};
  return &t;
}

// This form allocates a new string that the caller has to free; the std::string form below copies
// and leaves nothing to release.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(char*& name) const { return acutNewString(mName.c_str(), name) == RTNORM ? Acad::eOk : Acad::eInvalidInput; }
Acad::ErrorStatus AcDbSymbolTableRecord::getName(std::string& name) const { name = mName; return Acad::eOk; }

namespace {
// The drawing keeps its current layer by name: a renamed current layer stays current.
bool isCurrentLayer(const AcDbObject* o) {
  AcDbDatabase* db = o->database();
  return db && AcDbLayerTableRecord::cast(const_cast<AcDbObject*>(o)) && db->clayer() == o->objectId();
}
void keepCurrentLayer(AcDbObject* o, bool wasCurrent) {
  // Setting the layer again by its id makes the database take up the new name. The database
  // pointer is not tested, as wasCurrent is true only for an object that has one.
  if (wasCurrent) o->database()->setClayer(o->objectId());
}
}  // namespace

// Outside a database any name that is not empty is accepted, which allows naming a record before
// it is added. Inside one, the duplicate, layout and layer rules apply, and a refusal leaves the
// old name in place.
Acad::ErrorStatus AcDbSymbolTableRecord::setName(const char* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  if (database()) {
    auto* table = AcDbSymbolTable::cast(cad::objectOf(ownerId()));
    AcDbObjectId other;
    // Finding the record itself is no conflict, so a change of case, such as walls to Walls,
    // passes.
    if (table && table->getAt(name, other) == Acad::eOk && other != objectId()) return Acad::eDuplicateRecordName;
    // The model and paper space records are recognised by their names through isLayout, so only
    // the case of those names may change.
    if (auto* btr = AcDbBlockTableRecord::cast(this); btr && btr->isLayout() && !cad::namesEqual(mName, name))
      return Acad::eIllegalEntityType;
    if (AcDbLayerTableRecord::cast(this) && !cad::dbi(database()).loading &&
        acdbSNValid(name, isDependent() ? 0 : 1) != RTNORM)
      return Acad::eInvalidInput;
  }
  // Must be asked before mName changes: the current layer is kept by name, and after the renaming
  // the old name would no longer lead to this record.
  const bool wasCurrent = isCurrentLayer(this);
  mName = name;
  // Only records in a database can be in a table's index, so naming a free record does not make
  // every index stale.
  if (database()) ++gNameEpoch;
  keepCurrentLayer(this, wasCurrent);
  return Acad::eOk;
}

// The setter that the field tables use for the name. It applies none of the checks of setName, but
// does the same upkeep: the rename counter and the current layer.
void AcDbSymbolTableRecord::nameSet(AcDbObject* o, const cad::DxfValue& v) {
  auto* r = static_cast<AcDbSymbolTableRecord*>(o);
  // Reading the same name again leaves the counter alone and so saves the indexes a rebuild.
  if (r->mName == v.s) return;
  const bool wasCurrent = isCurrentLayer(o);
  r->mName = v.s;
  if (!o->objectId().isNull()) ++gNameEpoch;
  keepCurrentLayer(o, wasCurrent);
}

namespace {
// The name row of a record kind: renames reach the tables' name index.
cad::FieldRow renaming(cad::FieldRow r) {
  // Swaps only the setter of the row; its code, default and output stay as fld made them. A name
  // row without this would change mName behind the index, and lookups would go on using the old
  // name.
  r.set = &AcDbSymbolTableRecord::nameSet;
  return r;
}
}  // namespace

// The name and flag rows that the record kinds have in common. The block record does not use the
// macro because its flag row is for the binary form only.
#define CAD_RECORD_NAME_ROWS(CLASS)                                             \
  renaming(cad::fld<&CLASS::mName>(2, cad::FK::String, cad::S(""))),           \
  cad::fld<&CLASS::mFlags>(70, cad::FK::Int16, cad::I(0))

// Layer
AcDbLayerTableRecord::AcDbLayerTableRecord() = default;

const cad::FieldTable* AcDbLayerTableRecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbLayerTableRecord"),
      CAD_RECORD_NAME_ROWS(AcDbLayerTableRecord),
      fld<&AcDbLayerTableRecord::mColor>(62, FK::Int16, I(7)),
      fld<&AcDbLayerTableRecord::mLinetype>(6, FK::SymRef, S("CONTINUOUS"), kDefault, Tbl::Ltype),
      fld<&AcDbLayerTableRecord::mPlot>(290, FK::Bool, I(1), kOpt),
      fld<&AcDbLayerTableRecord::mLineWeight>(370, FK::Int16, I(-3)),
      fld<&AcDbLayerTableRecord::mPlotStyle>(390, FK::Ref, {}, kOpt | kNoFile),
  }};
  return &t;
}

// The states share mFlags: 1 is frozen, 2 is VPDFLT and 4 is locked. Each setter changes its own
// bit, so thawing a layer with flags 5 leaves 4, still locked.
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool v) { mFlags = static_cast<int16_t>(v ? (mFlags | 1) : (mFlags & ~1)); return Acad::eOk; }
// Being off is kept in the sign of the colour, not in a flag: colour 3 becomes -3 and returns to
// 3. Code that needs the colour itself must take the absolute value, as color() does.
void AcDbLayerTableRecord::setIsOff(bool v) { mColor = static_cast<int16_t>(v ? -std::abs(mColor) : std::abs(mColor)); }
void AcDbLayerTableRecord::setIsLocked(bool v) { mFlags = static_cast<int16_t>(v ? (mFlags | 4) : (mFlags & ~4)); }
void AcDbLayerTableRecord::setVPDFLT(bool v) { mFlags = static_cast<int16_t>(v ? (mFlags | 2) : (mFlags & ~2)); }
Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool v) { mPlot = v; return Acad::eOk; }
AcCmColor AcDbLayerTableRecord::color() const {
  AcCmColor c;
  c.setColorIndex(static_cast<short>(std::abs(mColor)));
  return c;
}
void AcDbLayerTableRecord::setColor(const AcCmColor& c) {
  short i = c.colorIndex();
  // Only 1 to 255 are colours a layer can hold. Others become 7, and this also keeps out 0, whose
  // sign could not show an off state.
  if (i < 1 || i > 255) i = 7;
  // A layer that is off stays off: index 5 is stored as -5, and 300 first becomes 7 and then -7.
  mColor = static_cast<int16_t>(isOff() ? -i : i);
}
void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) { mLinetype = id; }
Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight w) {
  mLineWeight = static_cast<int16_t>(w);
  return Acad::eOk;
}

// Linetype
const cad::FieldTable* AcDbLinetypeTableRecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbLinetypeTableRecord"),
      CAD_RECORD_NAME_ROWS(AcDbLinetypeTableRecord),
      fld<&AcDbLinetypeTableRecord::mComments>(3, FK::String, S("")),
      fld<&AcDbLinetypeTableRecord::mAlignment>(72, FK::Int16, I(65)),
      // 73, the pattern length (40) and the dashes (49 and their details), in this order in
      // every form
      custom(73, &AcDbLinetypeTableRecord::dashesOut, &AcDbLinetypeTableRecord::dashesIn,
             &AcDbLinetypeTableRecord::dashesReset, 0, {40, 49, 74, 75, 340, 46, 50, 44, 45, 9}),
  }};
  return &t;
}

// Writes the count, the pattern length and then the dashes, each dash starting with its 49.
// dashesIn depends on that order to know which dash a detail belongs to.
void AcDbLinetypeTableRecord::dashesOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* r = static_cast<const AcDbLinetypeTableRecord*>(o);
  s.putInt(73, static_cast<int64_t>(r->mDashes.size()));
  s.putReal(40, r->mPatternLength);
  for (const auto& d : r->mDashes) {
    s.putReal(49, d.length);
    s.putInt(74, d.shapeFlags);
    // A plain dash ends after its 74 of zero, and the text is written only when bit 2 is set.
    // Details held by a dash without shape flags are therefore not written.
    if (d.shapeFlags != 0) {
      s.putInt(75, d.shapeNumber);
      s.putId(340, d.style);
      s.putReal(46, d.scale);
      // This row bypasses the FK::Angle handling, so the conversion is done by hand: degrees in a
      // file and radians in the other modes. dashesIn must mirror it.
      s.putReal(50, s.mode == cad::Mode::File ? cad::fileDegreesOf(d.rotation) : d.rotation);
      s.putReal(44, d.xOffset);
      s.putReal(45, d.yOffset);
      if (d.shapeFlags & 2) s.putString(9, d.text);
    }
  }
}

void AcDbLinetypeTableRecord::dashesIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* r = static_cast<AcDbLinetypeTableRecord*>(o);
  if (first) r->mDashes.clear();
  // A dash's details without their dash (its length was unreadable) describe nothing: dropped,
  // as kept groups they would join the last dash when read again.
  if (s.cur().code != 49) {
    // The pattern length is the only value taken from groups that stand outside a dash. The count
    // under 73 is passed over, because the number of dashes follows from the 49 groups.
    if (s.cur().code == 40) r->mPatternLength = s.cur().v.asReal();
    ++s.pos;
    return;
  }
  // 49 starts a dash; its detail groups follow
  Dash d;
  d.length = s.cur().v.asReal();
  ++s.pos;
  // Takes details until a code that is not one of them, which includes the next 49. For 49, 74,
  // 49, 74 the handler thus runs twice and adds two dashes.
  while (!s.atEnd()) {
    const auto& it = s.cur();
    if (it.code == 74) d.shapeFlags = static_cast<int16_t>(it.v.asInt());
    else if (it.code == 75) d.shapeNumber = static_cast<int16_t>(it.v.asInt());
    else if (it.code == 340) d.style = it.v.id;
    else if (it.code == 46) d.scale = it.v.asReal();
    else if (it.code == 50) d.rotation = s.mode == cad::Mode::File ? cad::radiansOfFileDegrees(it.v.asReal()) : it.v.asReal();
    else if (it.code == 44) d.xOffset = it.v.asReal();
    else if (it.code == 45) d.yOffset = it.v.asReal();
    else if (it.code == 9) d.text = it.v.s;
    else break;
    ++s.pos;
  }
  // The dash is stored only when its details are complete. A dash with none keeps the defaults of
  // Dash.
  r->mDashes.push_back(d);
}

// The pattern length is reset along with the dashes because this one row is responsible for both.
void AcDbLinetypeTableRecord::dashesReset(AcDbObject* o) {
  auto* r = static_cast<AcDbLinetypeTableRecord*>(o);
  r->mDashes.clear();
  r->mPatternLength = 0;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const char* s) { mComments = s ? s : ""; return Acad::eOk; }
void AcDbLinetypeTableRecord::setPatternLength(double v) { mPatternLength = v; }
// Shrinking drops dashes from the end, growing adds default ones, and zero or less clears the
// list. The pattern length is not worked out from the dashes, so callers set it with
// setPatternLength.
void AcDbLinetypeTableRecord::setNumDashes(int n) { mDashes.resize(n > 0 ? static_cast<size_t>(n) : 0); }
// An index out of range reads as 0, and the setter below ignores it; neither reports an error.
double AcDbLinetypeTableRecord::dashLengthAt(int i) const { return i >= 0 && i < numDashes() ? mDashes[i].length : 0; }
void AcDbLinetypeTableRecord::setDashLengthAt(int i, double v) {
  if (i >= 0 && i < numDashes()) mDashes[i].length = v;
}

// Text style
const cad::FieldTable* AcDbTextStyleTableRecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbTextStyleTableRecord"),
      CAD_RECORD_NAME_ROWS(AcDbTextStyleTableRecord),
      fld<&AcDbTextStyleTableRecord::mSize>(40, FK::Real, R(0)),
      fld<&AcDbTextStyleTableRecord::mWidth>(41, FK::Real, R(1)),
      fld<&AcDbTextStyleTableRecord::mOblique>(50, FK::Angle, R(0)),
      fld<&AcDbTextStyleTableRecord::mGen>(71, FK::Int16, I(0)),
      fld<&AcDbTextStyleTableRecord::mPrior>(42, FK::Real, R(0.2)),
      fld<&AcDbTextStyleTableRecord::mFont>(3, FK::String, S("txt")),
      fld<&AcDbTextStyleTableRecord::mBigFont>(4, FK::String, S("")),
  }};
  return &t;
}

// Zero is allowed here, while the width factor below must be greater than zero. A refused value
// leaves the style as it was.
Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double v) { if (v < 0) return Acad::eInvalidInput; mSize = v; return Acad::eOk; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double v) { if (v <= 0) return Acad::eInvalidInput; mWidth = v; return Acad::eOk; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double v) { mOblique = v; return Acad::eOk; }
void AcDbTextStyleTableRecord::setPriorSize(double v) { mPrior = v; }
// These bits go to mGen, group 71. The vertical and shape file states are bits of mFlags, group
// 70, and have their own setters below.
void AcDbTextStyleTableRecord::setFlagBits(uint8_t v) { mGen = v; }
void AcDbTextStyleTableRecord::setIsVertical(bool v) { mFlags = static_cast<int16_t>(v ? (mFlags | 4) : (mFlags & ~4)); }
void AcDbTextStyleTableRecord::setIsShapeFile(bool v) { mFlags = static_cast<int16_t>(v ? (mFlags | 1) : (mFlags & ~1)); }
// The caller gets a newly allocated copy and has to free it; the same holds for bigFontFileName.
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(char*& n) const { acutNewString(mFont.c_str(), n); return Acad::eOk; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const char* n) { mFont = n ? n : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(char*& n) const { acutNewString(mBigFont.c_str(), n); return Acad::eOk; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const char* n) { mBigFont = n ? n : ""; return Acad::eOk; }

// Registered application
CAD_DEFINE_DWG_FIELDS(AcDbRegAppTableRecord, AcDbSymbolTableRecord)
const cad::FieldTable* AcDbRegAppTableRecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbRegAppTableRecord"),
      CAD_RECORD_NAME_ROWS(AcDbRegAppTableRecord),
  }};
  return &t;
}

// UCS
const cad::FieldTable* AcDbUCSTableRecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbUCSTableRecord"),
      CAD_RECORD_NAME_ROWS(AcDbUCSTableRecord),
      fld<&AcDbUCSTableRecord::mOrigin>(10, FK::Point3, P(0, 0, 0)),
      fld<&AcDbUCSTableRecord::mX>(11, FK::Vector3, P(1, 0, 0)),
      fld<&AcDbUCSTableRecord::mY>(12, FK::Vector3, P(0, 1, 0)),
      fld<&AcDbUCSTableRecord::mOrthoType>(79, FK::Int16, I(0)),
      fld<&AcDbUCSTableRecord::mElevation>(146, FK::Real, R(0)),
  }};
  return &t;
}
// The origin and the axes are stored exactly as given. Nothing here normalises the axes or makes
// them perpendicular, so the caller has to supply proper ones.
void AcDbUCSTableRecord::setOrigin(const AcGePoint3d& p) { mOrigin = p; }
void AcDbUCSTableRecord::setXAxis(const AcGeVector3d& v) { mX = v; }
void AcDbUCSTableRecord::setYAxis(const AcGeVector3d& v) { mY = v; }

// View
const cad::FieldTable* AcDbViewTableRecord::fieldTableOf() {
  using namespace cad;
  // The codes are not those of the viewport record: here 10 is the centre and 12 the target, there
  // 12 is the centre and 17 the target. The rows of the two cannot be shared.
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbViewTableRecord"),
      CAD_RECORD_NAME_ROWS(AcDbViewTableRecord),
      fld<&AcDbViewTableRecord::mHeight>(40, FK::Real, R(1)),
      fld<&AcDbViewTableRecord::mCenter>(10, FK::Point2, P2(0, 0)),
      fld<&AcDbViewTableRecord::mWidth>(41, FK::Real, R(1)),
      fld<&AcDbViewTableRecord::mDirection>(11, FK::Vector3, P(0, 0, 1)),
      fld<&AcDbViewTableRecord::mTarget>(12, FK::Point3, P(0, 0, 0)),
      fld<&AcDbViewTableRecord::mLens>(42, FK::Real, R(50)),
      fld<&AcDbViewTableRecord::mFront>(43, FK::Real, R(0)),
      fld<&AcDbViewTableRecord::mBack>(44, FK::Real, R(0)),
      fld<&AcDbViewTableRecord::mTwist>(50, FK::Angle, R(0)),
      fld<&AcDbViewTableRecord::mViewMode>(71, FK::Int16, I(0)),
      fld<&AcDbViewTableRecord::mRenderMode>(281, FK::Int16, I(0)),
      fld<&AcDbViewTableRecord::mUcsFlag>(72, FK::Int16, I(0)),
  }};
  return &t;
}

// Viewport record
const cad::FieldTable* AcDbViewportTableRecord::fieldTableOf() {
  using namespace cad;
  using V = AcDbViewportTableRecord;
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbViewportTableRecord"),
      CAD_RECORD_NAME_ROWS(AcDbViewportTableRecord),
      fld<&V::mLowerLeft>(10, FK::Point2, P2(0, 0)),
      fld<&V::mUpperRight>(11, FK::Point2, P2(1, 1)),
      fld<&V::mCenter>(12, FK::Point2, P2(0, 0)),
      fld<&V::mSnapBase>(13, FK::Point2, P2(0, 0)),
      fld<&V::mSnap>(14, FK::Point2, P2(0.5, 0.5)),
      fld<&V::mGrid>(15, FK::Point2, P2(0.5, 0.5)),
      fld<&V::mDirection>(16, FK::Vector3, P(0, 0, 1)),
      fld<&V::mTarget>(17, FK::Point3, P(0, 0, 0)),
      fld<&V::mHeight>(40, FK::Real, R(10)),
      fld<&V::mAspect>(41, FK::Real, R(1.5)),
      fld<&V::mLens>(42, FK::Real, R(50)),
      fld<&V::mFront>(43, FK::Real, R(0)),
      fld<&V::mBack>(44, FK::Real, R(0)),
      fld<&V::mSnapAngle>(50, FK::Angle, R(0)),
      fld<&V::mTwist>(51, FK::Angle, R(0)),
      fld<&V::mViewMode>(71, FK::Int16, I(0)),
      fld<&V::mCircleZoom>(72, FK::Int16, I(1000)),
      fld<&V::mFastZoom>(73, FK::Int16, I(1)),
      fld<&V::mUcsIcon>(74, FK::Int16, I(3)),
      fld<&V::mSnapOn>(75, FK::Int16, I(0)),
      fld<&V::mGridOn>(76, FK::Int16, I(0)),
      fld<&V::mSnapStyle>(77, FK::Int16, I(0)),
      fld<&V::mSnapIso>(78, FK::Int16, I(0)),
      fld<&V::mUcsFollows>(65, FK::Int16, I(1)),
      fld<&V::mUcsOrigin>(110, FK::Point3, P(0, 0, 0)),
      fld<&V::mUcsXAxis>(111, FK::Vector3, P(1, 0, 0)),
      fld<&V::mUcsYAxis>(112, FK::Vector3, P(0, 1, 0)),
      fld<&V::mOrthoType>(79, FK::Int16, I(0)),
      fld<&V::mElevation>(146, FK::Real, R(0)),
  }};
  return &t;
}
void AcDbViewportTableRecord::setCenterPoint(const AcGePoint2d& p) { mCenter = p; }
void AcDbViewportTableRecord::setHeight(double h) { mHeight = h; }
void AcDbViewportTableRecord::setAspectRatio(double a) { mAspect = a; }

// --- block table records ----------------------------------------------------------------------

namespace {

void blkrefsOut(const AcDbObject* o, cad::DxfStream& s) {
  // Only lists show the references. They are gathered from the whole database on each call, which
  // would be costly in the other forms, and the row has no reader because nothing is stored.
  if (s.mode != cad::Mode::List) return;
  AcDbObjectIdArray refs;
  static_cast<const AcDbBlockTableRecord*>(o)->getBlockReferenceIds(refs);
  s.putString(102, "{BLKREFS");
  for (auto id : refs) s.putId(331, id);
  s.putString(102, "}");
}

}  // namespace

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

const cad::FieldTable* AcDbBlockTableRecord::fieldTableOf() {
  using namespace cad;
  using B = AcDbBlockTableRecord;
  // The flag, origin, path and comment rows are binary only because AcDbBlockBegin::recordOut
  // gives out the block flags, origin, path and comments in the other forms. The name uses the
  // renaming setter so that the table's index notices a change.
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbBlockTableRecord"),
      renaming(fld<&B::mName>(2, FK::String, S(""))),
      fld<&B::mLayout>(340, FK::Ref, {}, kOpt),
      custom(102, blkrefsOut, nullptr, nullptr, kNoFile),
      fld<&B::mFlags>(70, FK::Int16, I(0), kBinOnly),
      fld<&B::mBlockFlags>(71, FK::Int16, I(0), kBinOnly),
      fld<&B::mOrigin>(10, FK::Point3, P(0, 0, 0), kBinOnly),
      fld<&B::mPath>(1, FK::String, S(""), kBinOnly),
      fld<&B::mComments>(4, FK::String, S(""), kBinOnly),
  }};
  return &t;
}

// The entities (owned, so copies take them along) and the BLOCK/ENDBLK records. The undo journal
// keeps the entity list itself (appends one by one), so its snapshots leave the list out.
void AcDbBlockTableRecord::hostStateOut(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::hostStateOut(f);
  // These two ids come before the undo test, so undo snapshots carry them although they leave out
  // the entities.
  f->writeHardOwnershipId(mBegin);
  f->writeHardOwnershipId(mEnd);
  if (f->filerType() == AcDb::kUndoFiler) return;
  f->writeUInt32(static_cast<uint32_t>(mEntities.size()));
  for (AcDbObjectId id : mEntities) f->writeHardOwnershipId(id);
}

void AcDbBlockTableRecord::hostStateIn(AcDbDwgFiler* f) {
  AcDbSymbolTableRecord::hostStateIn(f);
  AcDbHardOwnershipId id;
  f->readHardOwnershipId(&id);
  mBegin = id;
  f->readHardOwnershipId(&id);
  mEnd = id;
  // Must match the early return in hostStateOut. Reading on would take data that an undo snapshot
  // does not contain, and mEntities keeps what the journal has restored.
  if (f->filerType() == AcDb::kUndoFiler) return;
  uint32_t n = 0;
  f->readUInt32(&n);
  mEntities.clear();
  // The cached list was drawn from the old entities, so it has to be made again.
  mLiveKnown = false;
  for (uint32_t k = 0; k < n && f->filerStatus() == Acad::eOk; ++k) {
    f->readHardOwnershipId(&id);
    mEntities.push_back(id);
  }
}

// Returns the entities not erased, in block order, from a cache. The cache is good while
// mLiveKnown is set and the global entity state counter has not moved; otherwise it is rebuilt
// from mEntities. The reference is to the member itself, so an append or a later call can change
// it under a running loop.
const std::vector<AcDbObjectId>& AcDbBlockTableRecord::liveEntityIds() const {
  if (mLiveKnown && mLiveEpoch == cad::entityStateEpoch()) {
    if (mLiveErased) {   // those erased since go in one pass, whatever their number
      // remove_if keeps the order of the rest. Erasing a thousand entities between two calls costs
      // one pass here and not a thousand removals from the middle.
      mLive.erase(std::remove_if(mLive.begin(), mLive.end(), [](AcDbObjectId id) {
                    const AcDbObject* o = cad::objectOf(id);
                    return !o || o->isErased();
                  }),
                  mLive.end());
      mLiveErased = false;
    }
    return mLive;
  }
  mLiveErased = false;
  mLive.clear();
  for (AcDbObjectId id : mEntities) {
    const AcDbObject* o = cad::objectOf(id);
    if (o && !o->isErased()) mLive.push_back(id);
  }
  // The counter is noted with the list so that the next call can tell whether the list still
  // holds.
  mLiveEpoch = cad::entityStateEpoch();
  mLiveKnown = true;
  return mLive;
}

void AcDbBlockTableRecord::appendEntityId(AcDbObjectId id) {
  mEntities.push_back(id);
  // A new entity belongs at the end of both lists, so the cache stays valid without a rebuild. An
  // unknown cache is left alone, as it will be built from mEntities anyway.
  if (mLiveKnown && !id.isErased()) mLive.push_back(id);
}

// Keeps the cache in step when an entity is erased or brought back. Erasing only sets a mark,
// which liveEntityIds acts on, while bringing back drops the cache because the entity must return
// to its old place and not to the end.
void AcDbBlockTableRecord::noteEntityErased(AcDbObjectId id, bool erased) {
  if (!mLiveKnown || mLiveEpoch != cad::entityStateEpoch()) return;   // made again when asked
  if (!erased) {
    mLiveKnown = false;   // its place among the others is found when the list is made again
    return;
  }
  (void)id;
  mLiveErased = true;   // taken out when the list is next asked for
}

// Tells model and paper space by the first 12 characters of the name, without case, so numbered
// ones such as *Paper_Space0 count too. The length is tested first, which rules out short names
// like *U12 and makes the indexing below valid.
bool AcDbBlockTableRecord::isLayout() const {
  if (mName.size() < 12 || mName[0] != '*') return false;
  const std::string_view head = std::string_view(mName).substr(0, 12);  // both prefixes are 12 long
  // One character decides which prefix is worth comparing in full.
  const char second = mName[1];
  if (second == 'M' || second == 'm') return cad::namesEqual(head, "*MODEL_SPACE");
  return (second == 'P' || second == 'p') && cad::namesEqual(head, "*PAPER_SPACE");
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& p) { mOrigin = p; return Acad::eOk; }
Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const char* p) {
  mPath = p ? p : "";
  // Flag 4 follows the path: set when there is one and cleared when it is empty. Assigning mPath
  // directly would let the two disagree.
  mBlockFlags = static_cast<int16_t>(mPath.empty() ? (mBlockFlags & ~4) : (mBlockFlags | 4));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::setComments(const char* t) { mComments = t ? t : ""; return Acad::eOk; }

// Looks at the entities and not at flag 2, so a definition that has been erased no longer counts.
// It stops at the first one found.
bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  for (auto id : mEntities) {
    auto* o = cad::objectOf(id);
    if (o && !o->isErased() && AcDbAttributeDefinition::cast(o)) return true;
  }
  return false;
}

// Makes whichever of the two objects is missing and leaves an existing one alone, so it can be
// called repeatedly. The record must be in a database, since it becomes their owner.
void AcDbBlockTableRecord::ensureBeginEnd() {
  AcDbDatabase* db = database();
  if (!db) return;
  AcDbObjectId layer0 = cad::findRecord(db, cad::kLayerTbl, "0");
  // An id that no longer leads to an object is treated like a missing one and replaced.
  if (mBegin.isNull() || !cad::objectOf(mBegin)) {
    auto* b = new AcDbBlockBegin;
    b->setLayer(layer0);
    if (cad::addObject(db, b, objectId()) == Acad::eOk) {
      mBegin = b->objectId();
      cad::closeObject(b);
    } else {
      // The object was not taken over, so it is freed here. mBegin stays as it was, and a later
      // call tries again.
      delete b;
    }
  }
  if (mEnd.isNull() || !cad::objectOf(mEnd)) {
    auto* e = new AcDbBlockEnd;
    e->setLayer(layer0);
    if (cad::addObject(db, e, objectId()) == Acad::eOk) {
      mEnd = e->objectId();
      cad::closeObject(e);
    } else {
      delete e;
    }
  }
}

// The checks run before anything changes, so after one of their refusals the entity still belongs
// to the caller. id is null unless the entity was added.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* ent) {
  id = AcDbObjectId::kNull;
  if (!ent) return Acad::eNullEntityPointer;
  if (!database()) return Acad::eNotInDatabase;
  if (ent->database()) return Acad::eAlreadyInDb;
  if (!isWriteEnabled() && !cad::quiet(database())) return Acad::eNotOpenForWrite;
  // The shared routine does the adding; the checks above and the attribute flag below are what
  // this method contributes.
  Acad::ErrorStatus es = cad::appendEntityTo(this, ent);
  if (es == Acad::eOk) id = ent->objectId();
  // A block that was given an attribute definition is marked as having attributes (flag 2).
  if (es == Acad::eOk && AcDbAttributeDefinition::cast(ent) && !isLayout())
    setBlockFlags(static_cast<int16_t>(blockFlags() | 2));
  return es;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* ent) {
  AcDbObjectId id;
  return appendAcDbEntity(id, ent);
}

// The iterator works from the full entity list, erased ones included, and skipDeleted decides
// whether they are shown. The caller must delete it.
Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& it, bool atBeginning,
                                                    bool skipDeleted) const {
  it = new AcDbBlockTableRecordIterator(mEntities, skipDeleted);
  it->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids, bool, bool) const {
  ids.removeAll();
  AcDbDatabase* db = database();
  if (!db) return Acad::eNotInDatabase;
  // No list of references is kept, so every object of the database is examined and the time grows
  // with the drawing. Callers should not ask for this inside a loop over blocks.
  for (auto id : cad::dbi(db).all) {
    auto* ref = AcDbBlockReference::cast(cad::objectOf(id));
    if (!ref || ref->isErased() || ref->blockTableRecord() != objectId()) continue;
    AcDbObject* owner = cad::objectOf(ref->ownerId());
    // A reference can be unerased while the object that owns it is erased. It is then no longer
    // part of the drawing and is not counted.
    if (!owner || owner->isErased()) continue;
    ids.append(id);
  }
  return Acad::eOk;
}

// --- BLOCK and ENDBLK ---------------------------------------------------------------------------

void AcDbBlockBegin::recordOut(const AcDbObject* o, cad::DxfStream& s) {
  // The BLOCK object has no such values of its own; they are read from the owning block record. In
  // binary form that record writes them itself.
  if (s.mode == cad::Mode::Binary) return;
  auto* btr = cad::blockRecordOf(o->ownerId());
  if (!btr) return;
  s.putString(2, btr->name());
  s.putInt(70, btr->blockFlags());
  s.putPoint(10, btr->origin());
  // The name goes out twice, under 2 and under 3; recordIn takes it from 2 and ignores the 3.
  s.putString(3, btr->name());
  s.putString(1, btr->pathName());
  if (*btr->comments()) s.putString(4, btr->comments());
}

void AcDbBlockBegin::recordIn(AcDbObject* o, cad::DxfStream& s, bool) {
  // The record's values change through the record; lists of BLOCK entities are read-only here,
  // except what the list interface passes on (name, flags, base point).
  auto* btr = cad::blockRecordOf(o->ownerId());
  const auto& it = s.cur();
  if (btr && s.mode != cad::Mode::Binary) {
    // The record is changed through another object, so its state has to reach the journal before
    // the setters run, or an undo would not bring the old values back.
    cad::journalBeforeChange(btr);
    // The result of setName is not examined: a name it refuses, such as a duplicate, leaves the
    // old one standing and the other groups are still applied.
    if (it.code == 2 && !it.v.s.empty()) btr->setName(it.v.s.c_str());
    else if (it.code == 70) btr->setBlockFlags(static_cast<int16_t>(it.v.asInt()));
    else if (it.code == 10) btr->setOrigin(it.v.p);
    else if (it.code == 1) btr->setPathName(it.v.s.c_str());
    else if (it.code == 4) btr->setComments(it.v.s.c_str());
  }
  // The group is consumed even when there is no owning record or the mode is binary, so the stream
  // always moves on.
  ++s.pos;
}

const cad::FieldTable* AcDbBlockBegin::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbBlockBegin"),
      custom(2, &AcDbBlockBegin::recordOut, &AcDbBlockBegin::recordIn, nullptr, 0, {70, 10, 3, 1, 4}),
  }};
  return &t;
}

// ENDBLK has no data beyond the common entity groups, so its marker is the only row.
const cad::FieldTable* AcDbBlockEnd::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {sub("AcDbBlockEnd")}};
  return &t;
}
