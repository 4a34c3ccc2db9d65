// Host internals shared by the database code: the per-object core (identity, open state, extended
// data, journal marks), the id registry, the database's private state, and helpers for opening,
// journaling and notifying.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/database.h"
#include "cad/reactors.h"
#include "db/handleindex.h"
#include "db/objectpool.h"
#include "db/values.h"

class AcDbBlockTableRecord;
class AcDbSymbolTable;
class AcDbSymbolTableRecord;
class AcDbEntity;
class AcDbLinetypeTableRecord;

namespace cad {

class BinaryFiler;

// What few objects carry: extended data, reactors, an extension dictionary, the state taken at a
// write open, the bookkeeping of block records' entity lists and the spellings a file gave.
struct ObjectExtras {
  PackedItems xdata;        // 1001 sections
  std::vector<AcDbObjectId> reactors;
  AcDbObjectId xdict;
  std::string openState;    // state at the write open, to tell whether it changed
  bool openStateValid = false;
  bool openStateInJournal = false;  // the journal's entry of this open holds it (not openState)
  bool erasedAtOpen = false;        // the erase flag at the write open
  bool listChanged = false;         // block records: an entity was appended while open for write
  bool changedInOpen = false;       // objects that record their own undo: changed while open for write
  uint64_t listJournalSegment = 0;  // block records: the step whose journal holds their entity list
  // References a drawing file spelled otherwise than their record's name (code, spelling), and
  // linetypes it names that the reader finds or makes once the whole file is read.
  std::vector<std::pair<int16_t, std::string>> fileSpellings;
  // Table records: groups a file held that no field of the record takes, written back after them.
  ItemList keptGroups;
};

// Every object's state; kept small, as a drawing holds many objects: the rest is in its extras,
// made when first written.
struct ObjectCore {
  AcDbDatabase* db = nullptr;
  AcDbObjectId id;
  AcDbObjectId owner;
  int readers = 0;
  int txDepth = 0;          // held by the transaction of this depth (0: none)
  bool erased = false;
  bool writer = false;
  bool modified = false;
  bool undoing = false;
  bool proxy = false;       // kept as read: its class refused the record (eMakeMeProxy), or the
                            // record puts it beyond a drawing's reach
  uint64_t journalSegment = 0;
  // Objects read from a drawing file: bit 63 set, and bit k for each row k (in the order of its
  // field-table chain) whose group the file held; a save leaves out defaults the file lacked.
  uint64_t fileGroups = 0;

  static void* operator new(size_t bytes) { return poolAllocate(bytes); }
  static void operator delete(void* p, size_t bytes) { poolFree(p, bytes); }

  ObjectExtras& extras() {
    if (!mExtras) mExtras = std::make_unique<ObjectExtras>();
    return *mExtras;
  }
  ObjectExtras* extrasIfAny() { return mExtras.get(); }
  // The extras for reading (empty ones when the object has none).
  const ObjectExtras& peek() const {
    static const ObjectExtras kNone;
    return mExtras ? *mExtras : kNone;
  }

 private:
  std::unique_ptr<ObjectExtras> mExtras;
};

struct Stub {
  AcDbDatabase* db = nullptr;
  AcDbObject* obj = nullptr;
  AcDbHandle handle;
};

// --- id registry ------------------------------------------------------------------------------
AcDbObjectId newId(AcDbDatabase* db, AcDbHandle handle);
// What a look-up reads of the registry (kept by ids.cpp): a look-up is called for every id a
// drawing's open and save touch, so it is inline.
struct StubLookup {
  Stub* const* chunks = nullptr;  // null where the chunk went back to the system
  uint64_t size = 0;              // numbers handed out
  static constexpr int32_t kFirstId = 0x10000;
  static constexpr unsigned kChunkBits = 14;
};
extern StubLookup gStubLookup;
inline Stub* stubOf(AcDbObjectId id) {
  if (id.isNull()) return nullptr;
  const uint64_t k = static_cast<uint64_t>(static_cast<int64_t>(id.asOldId()) - StubLookup::kFirstId);
  if (k >= gStubLookup.size) return nullptr;  // below the first id wraps round to a large number
  Stub* chunk = gStubLookup.chunks[k >> StubLookup::kChunkBits];
  if (!chunk) return nullptr;
  Stub* s = &chunk[k & ((uint64_t{1} << StubLookup::kChunkBits) - 1)];
  return s->db ? s : nullptr;
}
// the object whatever its open state (null when gone)
inline AcDbObject* objectOf(AcDbObjectId id) {
  Stub* s = stubOf(id);
  return s ? s->obj : nullptr;
}
// Whether the object is an entity on a locked layer (no open for write then).
bool onLockedLayer(const AcDbObject* o);
template <class T>
T* objectAs(AcDbObjectId id) {
  return T::cast(objectOf(id));
}
void releaseStubs(AcDbDatabase* db, const std::vector<AcDbObjectId>& ids);
size_t stubChunksHeld();   // chunks of the registry the process holds now
void nameFromId(AcDbObjectId id, long name[2]);
AcDbObjectId idFromName(const long name[2]);

// --- the undo journal -------------------------------------------------------------------------
// A block record's entity list is not part of its state: an append is journaled as Appended
// (the record and the entity), any other change of the list as EntityList (the whole list before),
// so that appending stays constant in time and space whatever the size of the block.
struct JournalEntry {
  // EraseFlag: a change of the erase flag alone; state "1" when it was set before. Partial: a
  // record an object filed itself (AcDbObject::undoFiler), handed back to applyPartialUndo.
  // Unchanged: the entry of an open that changed nothing, which holds nothing and makes no step.
  // Outside: a change outside the drawing, taken back by its function.
  enum Kind { Boundary, GroupBegin, GroupEnd, Mark, Change, Create, Header, Appended, EntityList, EraseFlag, Partial,
              Unchanged, Outside };
  // What header and entity-list entries hold besides (few: kept apart, so that the many
  // entries of the other kinds stay small).
  struct More {
    std::string name;
    HeaderValue value;
    std::vector<AcDbObjectId> ids;  // EntityList: the list
    std::shared_ptr<BinaryFiler> record;  // Partial: what the object filed
    std::function<void()> takeBack;       // Outside
  };
  Kind kind;
  AcDbObjectId id;
  AcDbObjectId item;           // Appended: the entity or record
  std::string state;
  std::unique_ptr<More> more;  // Header, EntityList, Partial
};

class Journal : public UndoJournal {
 public:
  explicit Journal(AcDbDatabase* db) : mDb(db) {}
  void newStep() override;
  void beginGroup() override;
  void endGroup() override;
  bool groupOpen() const override { return mGroupDepth > 0; }
  void mark() override;
  bool backToMark() override;
  int undoSteps(int n) override;
  int stepCount() const override;
  void forgetSteps() override;
  // The drawing as it is now becomes the bottom of the list, as forgetSteps makes it, also while
  // scopes are open: the running commands and transactions keep what they did so far and roll
  // back no further than here (set-up a module made as it loaded during a command).
  void makeBottom();
  // Whether an entry from `position` on holds a change (not only marks and step boundaries).
  bool changedSince(size_t position) const;
  bool isUndoing() const override { return mUndoing; }
  void setRecording(bool on) override;
  bool recording() const override { return mRecording || !mScopes.empty(); }
  bool userRecording() const override { return mRecording; }
  void setSingleStep(bool one) override { mSingleStep = one; }
  bool singleStep() const override { return mSingleStep; }
  void openScope() override;
  void commitScope() override;
  void keepRound() override;
  bool abortScope(bool toLastRound = false, size_t settingsFrom = SIZE_MAX) override;
  int scopeDepth() const override { return static_cast<int>(mScopes.size()); }
  void recordOutside(std::function<void()> takeBack) override;
  std::vector<AcDbObjectId> changedInScope() const override;
  bool madeOnlyDefinitionsInScope() const override;
  size_t entryCount() const override { return mEntries.size(); }
  size_t stateBytes() const override;

  uint64_t segment() const { return mSegment; }
  void bumpSegment() { ++mSegment; }
  // The state before a change: `state` when the caller just took it, else taken now.
  void recordChange(AcDbObject* obj, const std::string* state = nullptr);
  // Journals the state of an object opened for write, which also serves as its state at the
  // open until forgetOpenState (one snapshot for both). Entries are removed only after their
  // states are handed back to the objects still open (ObjectExtras::openState).
  void recordOpenState(AcDbObject* obj);
  const std::string* openStateOf(AcDbObject* obj) const;
  void forgetOpenState(AcDbObject* obj) { mOpenStates.erase(obj); }
  // The open's entry of an object whose erase flag alone changed keeps only the flag.
  void keepEraseFlagOnly(AcDbObject* obj, bool erasedBefore);
  // The open's entry of an object that changed nothing holds nothing, so that a step holds only
  // what changed (and a command that changes nothing leaves none).
  void forgetUnchangedOpen(AcDbObject* obj);
  void recordCreate(AcDbObject* obj);
  void recordHeader(const std::string& name, const HeaderValue& old);
  void recordAppend(AcDbObject* list, AcDbObjectId item);  // a block record's entity, a table's record
  void recordEntityList(AcDbBlockTableRecord* btr);
  // A new record of the object's own undo: the filer it writes that record to.
  AcDbDwgFiler* recordPartial(AcDbObject* obj);
  // Drops the change entry of this object made at its last open (it did not change).
  void dropLastChangeOf(AcDbObjectId id);
  size_t position() const { return mEntries.size(); }
  // Undoes the entries from `position` on; header variables set at or after `settingsFrom` keep
  // their values.
  void rollbackTo(size_t position, size_t settingsFrom = SIZE_MAX);
  // The object's entries in another form (its class is going or coming): walking back from now,
  // `restate` gets the object as it was before each entry that holds its state (Change, and
  // Partial, which becomes a Change) and answers that state in the new form. The object ends as
  // it is now. `cls` is the class its own undo records are for.
  void restateObject(AcDbObject* obj, const AcRxClass* cls, const std::function<std::string(AcDbObject*)>& restate);
  void clear() {
    handBackOpenStates();
    mEntries.clear();
  }

 private:
  void rollbackEntry(JournalEntry& e);
  void handBackOpenStates();  // before entries are removed
  // The outermost scope's start and group depth: nothing undoes past them (0 and 0 without one).
  size_t floor() const { return mScopes.empty() ? 0 : mScopes.front().start; }
  int floorDepth() const { return mScopes.empty() ? 0 : mScopes.front().groupDepth; }
  struct Scope {
    size_t start;
    int groupDepth;
    size_t transactions;  // open at its start
    // The ends of its finished rounds (the position and the group depth there), in order.
    std::vector<std::pair<size_t, int>> rounds;
  };
  void endOutermostScope(const Scope& s);
  // A header variable a command set and set back to its value before: its entries hold nothing.
  void forgetHeadersSetBack(size_t start);
  // A step that only changed objects, each set back as it was before (a layer turned off and on
  // again): its entries hold nothing, so that it makes no step.
  void forgetStepSetBack(size_t start);
  AcDbDatabase* mDb;
  std::vector<Scope> mScopes;
  bool mClearAtCommit = false;  // Control None was set inside a scope
  std::deque<JournalEntry> mEntries;  // no moves of earlier entries as it grows
  std::unordered_map<AcDbObject*, size_t> mOpenStates;  // open objects -> entry of their open state
  uint64_t mSegment = 1;
  int mGroupDepth = 0;
  bool mRecording = true;
  bool mSingleStep = false;
  bool mUndoing = false;
};

// --- database state ---------------------------------------------------------------------------
struct ClassRecord {
  std::string dxfName, className, appName;
  int proxyFlags = 0;
  bool isEntity = false;
};

struct HeaderExtra {  // a header variable the table does not know, kept as read
  std::string name;
  ItemList items;
};

// An INSERT (66 = 1) or POLYLINE being made through the list interface: the header is in the
// database but in no block until its SEQEND comes.
struct PendingComplex {
  AcDbObjectId header;
  std::vector<AcDbObjectId> subs;
};

// A BLOCK ... ENDBLK being made through the list interface.
struct PendingBlock {
  AcDbObjectId begin;
  std::string name;
  int16_t flags = 0;
  AcGePoint3d base;
  std::string path, comments;
  std::vector<AcDbObjectId> entities;
};

enum TableIndex { kBlockTbl, kLayerTbl, kLtypeTbl, kStyleTbl, kDimStyleTbl, kAppIdTbl, kUcsTbl, kViewTbl, kVportTbl, kTableCount };

// Records found by name while a drawing file is read (records are made then, never erased; a
// rename empties it).
struct ReadNames {
  uint64_t epoch = 0;
  std::unordered_map<std::string, AcDbObjectId> byName[kTableCount];
  // the name found last in each table: records mostly name the one the record before named
  struct Last {
    std::string name;
    AcDbObjectId id;
  } last[kTableCount];
  // classes by upper-case DXF name (a file names a few types again and again; no class is
  // registered while a file is read)
  std::vector<std::pair<std::string, AcRxClass*>> classes;
  AcRxClass* classOf(const std::string& upperDxfName);
};

struct DatabaseImpl {
  AcDbDatabase* self = nullptr;
  long serial = 0;
  uint64_t nextHandle = 1;
  HandleIndex byHandle;
  std::vector<AcDbObjectId> all;  // every id made, in order
  AcDbObjectId tables[kTableCount];
  AcDbObjectId nod, groupDict, modelSpace, paperSpace;
  std::map<std::string, HeaderValue> header;  // upper-case names
  std::vector<HeaderExtra> extraHeader;
  std::vector<std::string> fileComments;  // 999 groups before the first section, written back first
  std::vector<ClassRecord> fileClasses;
  std::vector<AcDbDatabaseReactor*> reactors;
  std::unique_ptr<Journal> journal;
  std::unique_ptr<AcDbTransactionManager> tm;
  std::vector<size_t> txStart;            // journal position per open transaction
  std::vector<std::vector<AcDbObjectId>> txObjects;
  std::vector<std::unique_ptr<AcTransaction>> txHandles;
  std::vector<AcDbObjectId> layoutEntities;  // main entities of the layout blocks, in order
  size_t layoutWalk = 0;                     // where acdbEntNext last found one of them
  std::string fileName;
  std::vector<AuditEntry> audit;
  std::map<std::string, size_t> tblCursor;  // acdbTblNext positions by table name
  std::unique_ptr<PendingComplex> pendingComplex;
  std::unique_ptr<PendingBlock> pendingBlock;
  bool loading = false;                     // reading a drawing file: no journal, no reactors
  ReadNames* readNames = nullptr;           // the reader's, while it reads
  int dimBlockCounter = 0;                  // the last "*Dn" number handed out
  std::unordered_map<int32_t, AcDbObjectId> dimBlockOwner;  // "*Dn" block -> the dimension built into it
  uint64_t changes = 0;  // counts write opens, closes and undone changes (for derived indexes)
  bool readFromFile = false;          // read from a drawing file
  std::set<std::string> headerGiven;  // the header variables that file gave (upper case, no "$")
  std::string writeRefusal;  // why the last write of the drawing was refused (cad::writeRefusal)
  std::string refusedAppend;  // the first entity refused beyond the reach (takeRefusedAppend)
};

DatabaseImpl& dbi(AcDbDatabase* db);
void buildDefaultDrawing(AcDbDatabase* db);
AcDbObjectId allocateHandleId(AcDbDatabase* db, AcDbHandle wanted = AcDbHandle());
// Adds an object to a database (id, handle, journal, reactors unless loading). Open for write.
Acad::ErrorStatus addObject(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner, AcDbHandle handle = AcDbHandle());
// Opening by id (see acdbOpenAcDbObject); `tx` > 0 opens for a transaction of that depth.
Acad::ErrorStatus openObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased, int tx = 0);
// Closes an open made by the host for itself (no transaction).
void closeObject(AcDbObject* obj);
// Makes a held read open a write open (journal snapshot, modification test at the close).
void startWriteOpen(AcDbObject* obj);
// Ends a transaction's hold (notify: as a close; else the open state is dropped).
void releaseTransactionHold(AcDbObject* obj, bool notify);
// Groups of the object level in lists and files (reactors, extension dictionary, handles) and
// the groups that generic objects keep.
void baseUnknownGroup(AcDbObject* obj, DxfStream& s);
// Whether a change shall be journaled now, and doing it.
void journalBeforeChange(AcDbObject* obj);
bool quiet(AcDbDatabase* db);  // loading or undoing: no reactors, no journal
void notifyAppended(AcDbObject* obj);
void notifyModified(AcDbObject* obj);
void notifyErased(AcDbObject* obj, bool erased);
// Every erase flag set other than by AcDbObject::erase, which keeps its owner's list of live
// entities itself (undo, reads, copies, states put back), goes through setErased: each change
// counts in the epoch, which makes the block records' lists of live entities stale.
uint64_t entityStateEpoch();
void setErased(AcDbObject* obj, bool erased);
// Erases a block record's live entities, journaled, and empties its list (a block drawn anew).
void eraseBlockContents(AcDbBlockTableRecord* btr);

// Complex entities (a block reference and its attributes, a polyline and its vertices): the
// closing SEQEND, made when the owner has none, and a sub-entity appended in the owner's
// database, listed in `subs` and followed by the SEQEND. `id` answers the sub-entity's id.
void ensureSeqend(AcDbEntity* owner, AcDbObjectId& seqEnd);
Acad::ErrorStatus appendSubEntity(AcDbEntity* owner, AcDbEntity* sub, std::vector<AcDbObjectId>& subs,
                                  AcDbObjectId& seqEnd, AcDbObjectId& id);

// Snapshots of an object's whole state (undo, modification test).
std::string snapshot(const AcDbObject* obj);
bool sameState(const AcDbObject* obj, const std::string& state);  // snapshot(obj) == state
void restoreSnapshot(AcDbObject* obj, const std::string& state);

// Adds a record to a table, or an entity (with what it owns) to a block record, without the
// open-state checks of the public functions (the host's own changes).
Acad::ErrorStatus addRecordInternal(AcDbSymbolTable* table, AcDbSymbolTableRecord* rec, AcDbObjectId& id,
                                    AcDbHandle handle = AcDbHandle());
Acad::ErrorStatus appendEntityTo(AcDbBlockTableRecord* btr, AcDbEntity* ent, AcDbHandle handle = AcDbHandle());
// Puts an entity of the database at the end of a block record's list (journaled as an append).
void appendToBlockList(AcDbBlockTableRecord* btr, AcDbObjectId entity);
// Puts a record of the database at the end of its table's list (journaled as an append, not as
// a copy of the whole list).
void appendToTable(AcDbSymbolTable* table, AcDbObjectId record);

// Table helpers.
AcDbSymbolTable* tableOf(AcDbDatabase* db, TableIndex t);
AcDbObjectId findRecord(AcDbDatabase* db, TableIndex t, const std::string& name);
// Counts renames of table records (any database).
uint64_t symbolNameEpoch();
// A name that drawing files may hold for a table record: characters that names exclude
// (acdbSNValid: < > / \ " : ; ? * , = ` and control characters) become "_"; a leading "*"
// (anonymous and special records) and "|" (external references) stay. Answers the name itself
// when it is valid.
std::string repairedSymbolName(const std::string& name);
// The layer of that name, made (colour 7, CONTINUOUS) when missing.
AcDbObjectId ensureLayer(AcDbDatabase* db, const std::string& name);
AcDbObjectId ensureTextStyle(AcDbDatabase* db, const std::string& name);
// The simple linetypes of a linetype file's text ("*NAME,description", then "A," and the dashes),
// in file order; a complex element ends a pattern.
struct LinetypeDefinition {
  std::string name, comments;
  std::vector<double> dashes;
};
std::vector<LinetypeDefinition> linetypesOfFile(const std::string& text);
// Gives the record the definition's description and pattern.
void defineLinetype(AcDbLinetypeTableRecord* rec, const LinetypeDefinition& def);
AcDbBlockTableRecord* blockRecordOf(AcDbObjectId id);
// The layout block (model or paper space) that an entity belongs to, else null id.
AcDbObjectId layoutOf(AcDbEntity* ent);
bool isLayoutBlock(AcDbObjectId btr);
// The box of a block's entities in its own coordinates (attribute definitions left out); empty for
// a block measured further up already (one that holds itself, directly or through others).
AcDbExtents blockContentsBox(AcDbObjectId block);
// While one lives (on this thread), the box of each block's contents is measured once: a
// drawing's extents with many references to the same blocks.
class BlockExtentsScope {
 public:
  BlockExtentsScope();
  ~BlockExtentsScope();
  BlockExtentsScope(const BlockExtentsScope&) = delete;
  BlockExtentsScope& operator=(const BlockExtentsScope&) = delete;
 private:
  bool mOwner;
};
// After any change of an entity through the host (lists, closes): dimension blocks etc.
void afterEntityChanged(AcDbEntity* ent);
// Dimensions: build the anonymous block again (dimblock.cpp).
void regenerateDimension(AcDbEntity* dim);

// The DXF type name of an object (generic objects keep their own).
std::string dxfTypeOf(const AcDbObject* obj);
std::string symbolNameOf(AcDbObjectId id);  // "" when not a symbol-table record
// An arrow block by name: a block of the drawing, or a built-in arrow ("_CLOSEDFILLED" ...) made
// on first use. Null for a name that is neither.
// The host's arrow a name stands for, with or without its leading "_" ("_DOT" for "dot"; empty
// when none). The block of an arrow is made under the host's name, or under the name given
// (`asNamed`: a drawing file's name is written back as it was read).
std::string builtinArrow(const std::string& name);
AcDbObjectId ensureArrowBlock(AcDbDatabase* db, const std::string& name, bool asNamed = false);
// The classes found come from the reader's names when given.
AcDbObject* createByDxfName(const std::string& name, const ItemList* groups, ReadNames* read = nullptr);

}  // namespace cad
