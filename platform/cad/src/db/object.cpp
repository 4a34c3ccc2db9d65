// AcDbObject: identity, opening and closing (with the journal snapshot at a write open and the
// modification test at its close), erase, extended data, extension dictionary, persistent
// reactors, base-level filing, and snapshots of an object's whole state.
#include <utility>

#include "cad/dictionaries.h"
#include "cad/entity.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/filers.h"
#include "db/hostclass.h"
#include "db/xdata.h"

// Keeps each object's identity and open state in its ObjectCore and turns an open for write into
// undo entries and reactor calls. A write open runs through startWrite, which takes the object's
// state as bytes; the close runs through finishWrite, which compares the state with those bytes
// and either withdraws the journal entry or marks the object modified. Objects whose
// recordsOwnUndo() is true skip that comparison and journal themselves before a change. Snapshot,
// comparison and restore share the filing methods, so what those write decides what counts as a
// change. While a database loads or undoes, quiet() holds back journal and notices.
AcRxClass* AcDbObject::gpDesc = nullptr;
AcRxClass* AcDbObject::desc() {
  if (!gpDesc) gpDesc = cad::hostClass("AcDbObject", AcRxObject::desc(), nullptr, nullptr);
  return gpDesc;
}
AcRxClass* AcDbObject::isA() const { return AcDbObject::desc(); }
AcRxObject* AcDbObject::pseudoConstructor() { return nullptr; }
void AcDbObject::rxInit() { desc(); }

void* AcDbObject::operator new(size_t bytes) { return cad::poolAllocate(bytes); }
void AcDbObject::operator delete(void* p, size_t bytes) { cad::poolFree(p, bytes); }

AcDbObject::AcDbObject() : mCore(new cad::ObjectCore) {}
AcDbObject::~AcDbObject() { delete mCore; }

AcDbObjectId AcDbObject::objectId() const { return mCore->id; }
AcDbObjectId AcDbObject::ownerId() const { return mCore->owner; }
AcDbDatabase* AcDbObject::database() const { return mCore->db; }
void AcDbObject::getAcDbHandle(AcDbHandle& h) const { h = mCore->id.handle(); }
AcDbHandle AcDbObject::handle() const { return mCore->id.handle(); }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
  // An object outside a database may be given an owner freely; a resident one must be open for
  // write, except while its database loads or undoes.
  if (mCore->db && !mCore->writer && !cad::quiet(mCore->db)) return Acad::eNotOpenForWrite;
  mCore->owner = owner;
  return Acad::eOk;
}

// Without a database there is nothing to share, so such an object counts as open for both reading
// and writing.
bool AcDbObject::isReadEnabled() const { return !mCore->db || mCore->readers > 0 || mCore->writer; }
bool AcDbObject::isWriteEnabled() const { return !mCore->db || mCore->writer; }
bool AcDbObject::isNotifyEnabled() const { return isReadEnabled(); }
bool AcDbObject::isErased() const { return mCore->erased; }
bool AcDbObject::isNewObject() const { return !mCore->db; }
bool AcDbObject::isAProxy() const { return mCore->proxy; }
bool AcDbObject::isUndoing() const { return mCore->undoing; }
bool AcDbObject::isModified() const { return mCore->modified; }
void AcDbObject::assertReadEnabled() const {}
// Does work just for objects that record their own undo; the others are covered by the snapshot of
// their write open. Call it before the change, since the journal needs the state as it was. The
// changedInOpen mark is what makes finishWrite report these objects as modified.
void AcDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
  if (!recordsOwnUndo() || !mCore->db || !mCore->writer || cad::quiet(mCore->db)) return;
  if (autoUndo) cad::journalBeforeChange(this);
  if (recordModified) mCore->extras().changedInOpen = true;
}

// Returns null when the object is not resident, not open for write, its database is quiet or the
// journal is not recording, so a caller must test the result before writing to it.
AcDbDwgFiler* AcDbObject::undoFiler() {
  if (!mCore->db || !mCore->writer || cad::quiet(mCore->db)) return nullptr;
  cad::Journal& j = *cad::dbi(mCore->db).journal;
  return j.recording() ? j.recordPartial(this) : nullptr;
}

Acad::ErrorStatus AcDbObject::applyPartialUndo(AcDbDwgFiler*, AcRxClass*) { return Acad::eNotApplicable; }

namespace cad {

// Objects that are not entities have no layer and are never held back here; an entity whose layer
// id leads to no layer record counts as unlocked.
bool onLockedLayer(const AcDbObject* o) {
  auto* ent = AcDbEntity::cast(o);
  if (!ent) return false;
  auto* layer = AcDbLayerTableRecord::cast(objectOf(ent->layerId()));
  return layer && layer->isLocked();
}

namespace {

// Drops the state taken at the write open, its bytes too: every object once written would keep
// a copy of itself otherwise.
void dropOpenState(AcDbObject* o, ObjectExtras& x) {
  x.openStateValid = false;
  // Swapping with an empty string gives the memory back, where clear() would keep the capacity.
  std::string().swap(x.openState);
  if (x.openStateInJournal) {
    dbi(o->core().db).journal->forgetOpenState(o);
    x.openStateInJournal = false;
  }
}

// Callers have already ruled out other readers and writers and locked layers; nothing is refused
// here.
void startWrite(AcDbObject* o) {
  auto& c = o->core();
  c.writer = true;
  if (c.db) ++dbi(c.db).changes;
  // A null database is quiet too, so past this test c.db can be used. State left from an earlier
  // open is dropped, or finishWrite would compare against it.
  if (quiet(c.db)) {
    if (ObjectExtras* x = c.extrasIfAny()) dropOpenState(o, *x);
    return;
  }
  ObjectExtras& x = c.extras();
  dropOpenState(o, x);
  x.changedInOpen = false;
  if (o->recordsOwnUndo()) {  // its changes journal themselves
    for (auto* r : dbi(c.db).reactors) r->objectOpenedForModify(c.db, o);
    return;
  }
  Journal& j = *dbi(c.db).journal;
  // journalSegment names the segment in which the journal last took this object's state. With the
  // mark at 5 and the journal in segment 7, the snapshot goes to the journal and the mark becomes
  // 7; a second write open within 7 keeps its own copy in openState, as the journal already has
  // the earlier state.
  if (j.recording() && c.journalSegment != j.segment()) {
    j.recordOpenState(o);  // one snapshot for the journal and the modification test
    x.openStateInJournal = true;
    c.journalSegment = j.segment();
  } else {
    x.openState = snapshot(o);
  }
  x.openStateValid = true;
  // Kept apart from the bytes so that finishWrite can tell a mere erase from other changes.
  x.erasedAtOpen = c.erased;
  for (auto* r : dbi(c.db).reactors) r->objectOpenedForModify(c.db, o);
}

void finishWrite(AcDbObject* o) {
  auto& c = o->core();
  c.writer = false;
  if (c.db) ++dbi(c.db).changes;
  ObjectExtras* x = c.extrasIfAny();
  if (!x) return;
  bool listChanged = x->listChanged;
  x->listChanged = false;
  // No snapshot was taken: the object journals itself or was opened while quiet. The mark is read
  // and cleared in one step, so that it does not count again at the next close.
  if (!x->openStateValid) {
    if (!std::exchange(x->changedInOpen, false)) return;
    c.modified = true;
    notifyModified(o);
    return;
  }
  Journal& j = *dbi(c.db).journal;
  const std::string* taken = x->openStateInJournal ? j.openStateOf(o) : &x->openState;
  // The flags come first, so the object is written out for comparison only when they leave the
  // question open. listChanged forces a change even if the bytes agree.
  bool same = !listChanged && c.erased == x->erasedAtOpen && taken && sameState(o, *taken);
  if (c.erased != x->erasedAtOpen && x->openStateInJournal && taken) {
    // Erased or unerased and nothing else: the journal needs the flag only.
    const bool now = c.erased;
    // hostStateOut puts the erased flag into the bytes, so the old flag is set back for the
    // comparison. If an object opened with false is now true, it is compared as false; equal bytes
    // then prove that the flag alone changed.
    c.erased = x->erasedAtOpen;
    if (sameState(o, *taken)) {
      j.keepEraseFlagOnly(o, x->erasedAtOpen);
      c.journalSegment = 0;  // a later change in this step journals the whole state again
    }
    c.erased = now;
  }
  // An open that changed nothing leaves no entry: a command that changes nothing leaves no step.
  if (same && x->openStateInJournal) {
    // Must come before dropOpenState: with openStateInJournal cleared, that call leaves the
    // journal alone.
    j.forgetUnchangedOpen(o);
    x->openStateInJournal = false;
    c.journalSegment = 0;  // a later open in this step journals the state again
  }
  // taken points at the bytes released here, so the comparisons have to be finished by now.
  dropOpenState(o, *x);
  if (same) return;
  c.modified = true;
  if (auto* ent = AcDbEntity::cast(o)) afterEntityChanged(ent);
  notifyModified(o);
}

}  // namespace

void startWriteOpen(AcDbObject* o) { startWrite(o); }

// tx is 0 for a plain open, or the one-based depth of the transaction that will hold the object.
// obj is null after any failure.
Acad::ErrorStatus openObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased, int tx) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbObject* o = objectOf(id);
  if (!o) return Acad::eUnknownHandle;
  auto& c = o->core();
  if (c.erased && !openErased) return Acad::eWasErased;
  // Every loop that changes the drawing passes here: once the cancel point stopped it, nothing
  // more is changed (the command that ran it is rolled back whole).
  if (mode == AcDb::kForWrite && !quiet(c.db) && cancelPoint()) return Acad::eUserBreak;
  DatabaseImpl& d = dbi(c.db);
  // The object is already held by a transaction, so this open adds no reader and no second entry
  // in txObjects. A request to write turns the existing hold into the writer, provided no plain
  // reader stands beside it: a count of 2 is refused, 1 is taken over.
  if (tx > 0 && c.txDepth > 0) {
    if (mode == AcDb::kForWrite) {
      if (!c.writer) {
        if (c.readers > 1) return Acad::eWasOpenForRead;
        if (onLockedLayer(o)) return Acad::eOnLockedLayer;
        c.readers = 0;
        startWrite(o);
      } else if (!quiet(c.db) && !o->recordsOwnUndo()) {
        // The object may have stayed open for write while the journal moved on. Written in segment
        // 3 and opened again in segment 4, it needs its present state recorded for 4 before it
        // changes further.
        Journal& j = *d.journal;
        if (j.recording() && c.journalSegment != j.segment()) {
          j.recordChange(o);
          c.journalSegment = j.segment();
        }
      }
    }
    obj = o;
    return Acad::eOk;
  }
  // Outside an existing hold the rule is one writer or any number of readers, never both.
  if (mode == AcDb::kForWrite) {
    if (c.writer) return Acad::eWasOpenForWrite;
    if (c.readers > 0) return Acad::eWasOpenForRead;
    if (onLockedLayer(o)) return Acad::eOnLockedLayer;
    startWrite(o);
  } else {
    if (c.writer) return Acad::eWasOpenForWrite;
    ++c.readers;
  }
  if (tx > 0) {
    c.txDepth = tx;
    // Depth 1 uses slot 0; the entry is made once, when the transaction first takes hold.
    d.txObjects[static_cast<size_t>(tx - 1)].push_back(id);
  }
  obj = o;
  return Acad::eOk;
}

void closeObject(AcDbObject* o) {
  auto& c = o->core();
  if (c.writer) finishWrite(o);
  else if (c.readers > 0) --c.readers;
}

// Ends a transaction's hold on an object (notify: as a close; else the state is dropped).
void releaseTransactionHold(AcDbObject* o, bool notify) {
  auto& c = o->core();
  c.txDepth = 0;
  if (c.writer) {
    if (notify) {
      finishWrite(o);
    } else {
      c.writer = false;
      if (ObjectExtras* x = c.extrasIfAny()) {
        dropOpenState(o, *x);
        // Left set, this would make the next close report a change that belonged to the dropped
        // open.
        x->listChanged = false;
      }
    }
  }
  c.readers = 0;
}

// Call before changing the object. The segment mark makes repeated calls within one segment cheap:
// only the first records the state.
void journalBeforeChange(AcDbObject* obj) {
  auto& c = obj->core();
  if (!c.db || quiet(c.db)) return;
  Journal& j = *dbi(c.db).journal;
  if (!j.recording()) return;
  // A block record's list changes other than by appends (a redefinition): the whole list.
  if (auto* btr = AcDbBlockTableRecord::cast(obj); btr && c.peek().listJournalSegment != j.segment()) {
    j.recordEntityList(btr);
    c.extras().listJournalSegment = j.segment();
  }
  if (c.journalSegment == j.segment()) return;
  j.recordChange(obj);
  c.journalSegment = j.segment();
}

// Null counts as quiet, which lets callers ask without testing the database first.
bool quiet(AcDbDatabase* db) {
  if (!db) return true;
  DatabaseImpl& d = dbi(db);
  return d.loading || d.journal->isUndoing();
}

void notifyAppended(AcDbObject* obj) {
  AcDbDatabase* db = obj->database();
  if (quiet(db)) return;
  // The loop walks a copy, so a reactor that adds or removes reactors during the call does not
  // upset it.
  auto reactors = dbi(db).reactors;
  for (auto* r : reactors) r->objectAppended(db, obj);
}

void notifyModified(AcDbObject* obj) {
  AcDbDatabase* db = obj->database();
  if (quiet(db)) return;
  auto reactors = dbi(db).reactors;
  for (auto* r : reactors) r->objectModified(db, obj);
}

namespace {
// Goes up when setErased really flips a flag; setting the same value again leaves it alone. Two
// equal readings mean that no such flip came between them.
uint64_t gEntityStateEpoch = 1;
}  // namespace

uint64_t entityStateEpoch() { return gEntityStateEpoch; }
void setErased(AcDbObject* obj, bool erased) {
  if (obj->core().erased == erased) return;
  obj->core().erased = erased;
  ++gEntityStateEpoch;
}

void notifyErased(AcDbObject* obj, bool erased) {
  AcDbDatabase* db = obj->database();
  if (quiet(db)) return;
  auto reactors = dbi(db).reactors;
  for (auto* r : reactors) r->objectErased(db, obj, erased);
}

namespace {

// Writes the state into a per-thread buffer that keeps its capacity, then hands it to `use`.
template <class Use>
auto withState(const AcDbObject* obj, Use use) {
  thread_local std::string buffer;
  std::string bytes;
  // The buffer is taken out of the thread's slot while in use, so a nested call on the same thread
  // finds an empty one instead of overwriting these bytes.
  bytes.swap(buffer);
  bytes.clear();
  BinaryFiler f(AcDb::kUndoFiler, obj->database());
  f.setBytes(std::move(bytes));
  const_cast<AcDbObject*>(obj)->dwgOutFields(&f);
  obj->hostStateOut(&f);
  // The result is held by value, so a snapshot has its own copy before the bytes return to the
  // buffer.
  auto result = use(f.bytes());
  buffer = f.takeBytes();
  return result;
}

}  // namespace

std::string snapshot(const AcDbObject* obj) {
  return withState(obj, [](const std::string& bytes) { return bytes; });
}

// Compares in place without copying. Filing must give the same bytes for the same state, or an
// untouched object would count as modified.
bool sameState(const AcDbObject* obj, const std::string& state) {
  return withState(obj, [&](const std::string& bytes) { return bytes == state; });
}

// Reads in the order withState wrote: the fields, then the host state. A change to one side needs
// the same change to the other.
void restoreSnapshot(AcDbObject* obj, const std::string& state) {
  BinaryFiler f(AcDb::kUndoFiler, obj->database());
  f.setBytes(state);
  obj->dwgInFields(&f);
  obj->hostStateIn(&f);
}

}  // namespace cad

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return cad::openObject(obj, id, mode, openErased, 0);
}

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return cad::openObject(obj, id, mode, openErased, 0);
}

Acad::ErrorStatus AcDbObject::close() {
  if (!mCore->db) return Acad::eOk;
  // With one transaction reader and one plain reader the count goes from 2 to 1; at 1 it stays,
  // and a writer is left to the end of the transaction.
  if (mCore->txDepth > 0) {
    // The transaction closes its own open (one reader, or the writer); a further reader is a plain
    // open made beside it, which this close releases.
    if (!mCore->writer && mCore->readers > 1) --mCore->readers;
    return Acad::eOk;
  }
  if (!mCore->writer && mCore->readers == 0) return Acad::eNotOpenForRead;
  cad::closeObject(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!mCore->db) return Acad::eOk;
  if (mCore->writer) return Acad::eWasOpenForWrite;
  if (mCore->readers == 0) return Acad::eNotOpenForRead;
  if (mCore->readers > 1) return Acad::eHadMultipleReaders;
  // The refusals come before the reader count is reset, so a failed upgrade leaves the read open
  // in place.
  if (cad::onLockedLayer(this)) return Acad::eOnLockedLayer;
  mCore->readers = 0;
  cad::startWriteOpen(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!mCore->db) return Acad::eOk;
  if (!mCore->writer) return Acad::eNotOpenForWrite;
  // Closing first runs the modification test, so changes so far are reported now and not at the
  // later close; the object then goes on with one reader.
  cad::closeObject(this);
  mCore->readers = 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!mCore->db) return Acad::eNotInDatabase;
  if (!mCore->writer && !cad::quiet(mCore->db)) return Acad::eNotOpenForWrite;
  // Repeating the present state succeeds without a journal entry or a notice.
  if (mCore->erased == erasing) return Acad::eOk;
  // Other objects need no entry here, because the snapshot of their write open already holds the
  // old flag.
  if (recordsOwnUndo()) cad::journalBeforeChange(this);
  mCore->erased = erasing;
  if (auto* owner = AcDbBlockTableRecord::cast(cad::objectOf(ownerId())))
    owner->noteEntityErased(mCore->id, erasing);
  if (auto* ent = AcDbEntity::cast(this)) {
    AcDbObjectIdArray subs;
    ent->subEntityIds(subs);
    // Subentities follow their parent without being opened, so no snapshot protects them and each
    // is journaled before its flag is set. Those already in the wanted state are passed over, and
    // reactors hear of the parent alone.
    for (auto id : subs) {
      AcDbObject* s = cad::objectOf(id);
      if (!s || s->core().erased == erasing) continue;
      cad::journalBeforeChange(s);
      cad::setErased(s, erasing);
    }
  }
  cad::notifyErased(this, erasing);
  return Acad::eOk;
}

resbuf* AcDbObject::xData(const char* regappName) const {
  std::vector<std::string> apps;
  if (regappName && *regappName) apps.push_back(regappName);
  return cad::chainFromItems(cad::xdataSections(*mCore, apps));
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  cad::ItemList items = cad::itemsFromChain(xdata);
  return cad::applyXData(this, items, mCore->db != nullptr);
}

AcDbObjectId AcDbObject::extensionDictionary() const { return mCore->peek().xdict; }

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (!mCore->db) return Acad::eNotInDatabase;
  AcDbObjectId old = mCore->peek().xdict;
  // A dictionary that is erased or no longer found does not block a new one; the link is simply
  // replaced.
  if (!old.isNull() && cad::objectOf(old) && !cad::objectOf(old)->isErased()) return Acad::eAlreadyInDb;
  auto* dict = new AcDbDictionary;
  dict->setTreatElementsAsHard(true);
  Acad::ErrorStatus es = cad::addObject(mCore->db, dict, mCore->id);
  // A dictionary that was not added has no other owner yet, so it is deleted here.
  if (es != Acad::eOk) {
    delete dict;
    return es;
  }
  // The link is set after the add, when the dictionary has its id, and the old link is journaled
  // first.
  cad::journalBeforeChange(this);
  mCore->extras().xdict = dict->objectId();
  dict->close();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (mCore->peek().xdict.isNull()) return Acad::eKeyNotFound;
  auto* dict = AcDbDictionary::cast(cad::objectOf(mCore->peek().xdict));
  // A dictionary with entries is refused, so releasing cannot take its contents along. An id that
  // leads to no dictionary still has its link cleared below.
  if (dict && dict->numEntries() > 0) return Acad::eInvalidInput;
  cad::journalBeforeChange(this);
  if (dict) {
    cad::journalBeforeChange(dict);
    cad::setErased(dict, true);
  }
  mCore->extras().xdict = AcDbObjectId::kNull;
  return Acad::eOk;
}

// An id already listed is left alone before anything is journaled, so the list holds no duplicates
// from here.
void AcDbObject::addPersistentReactor(AcDbObjectId id) {
  for (auto r : mCore->peek().reactors)
    if (r == id) return;
  cad::journalBeforeChange(this);
  mCore->extras().reactors.push_back(id);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId id) {
  cad::ObjectExtras* x = mCore->extrasIfAny();
  if (!x) return Acad::eKeyNotFound;
  for (auto it = x->reactors.begin(); it != x->reactors.end(); ++it)
    if (*it == id) {
      // Reached only when the id is found; a miss leaves no journal entry.
      cad::journalBeforeChange(this);
      x->reactors.erase(it);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

AcDbObjectIdArray AcDbObject::persistentReactorIds() const {
  AcDbObjectIdArray r;
  for (auto id : mCore->peek().reactors) r.append(id);
  return r;
}

// Base level: owner, reactors, extension dictionary, extended data.
Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const {
  const cad::ObjectExtras& more = mCore->peek();
  cad::ScratchItems scratch;
  cad::ItemList& items = scratch.list();
  items.emplace_back(330, cad::DxfValue::ofId(mCore->owner));
  // The brackets are written even around an empty list, and the 360 even when null, because
  // dwgInFields goes by position. Two reactors give 330, 102, 330, 330, 102, 360, then the
  // extended data; the first 330 is the owner.
  items.emplace_back(102, cad::DxfValue::ofString("{ACAD_REACTORS"));
  for (auto r : more.reactors) items.emplace_back(330, cad::DxfValue::ofId(r));
  items.emplace_back(102, cad::DxfValue::ofString("}"));
  items.emplace_back(360, cad::DxfValue::ofId(more.xdict));
  for (const auto& x : more.xdata) items.push_back(x);
  return cad::writeItems(items, filer);
}

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer) {
  cad::ScratchItems scratch;
  cad::ItemList& items = scratch.list();
  Acad::ErrorStatus es = cad::readItems(items, filer);
  // Nothing has been touched yet, so a failed read leaves the object as it was.
  if (es != Acad::eOk) return es;
  // The lists are filled by appending, so a restore over a live object would double them without
  // this.
  if (cad::ObjectExtras* x = mCore->extrasIfAny()) {
    x->reactors.clear();
    x->xdata.clear();
    x->xdict = AcDbObjectId::kNull;
  }
  size_t k = 0;
  if (k < items.size() && items[k].code == 330) mCore->owner = items[k++].v.id;
  if (k < items.size() && items[k].code == 102) ++k;
  while (k < items.size() && items[k].code == 330) mCore->extras().reactors.push_back(items[k++].v.id);
  if (k < items.size() && items[k].code == 102) ++k;
  // A null id is skipped, so extras are not asked for just to store it; the next line steps past
  // the group either way.
  if (k < items.size() && items[k].code == 360 && !items[k].v.id.isNull()) mCore->extras().xdict = items[k].v.id;
  if (k < items.size() && items[k].code == 360) ++k;
  // Whatever follows the dictionary is taken as extended data, so a new base-level group must be
  // placed before this point in both methods.
  for (; k < items.size(); ++k) mCore->extras().xdata.push_back(items[k]);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* filer) const {
  cad::DxfStream& s = filer->stream();
  if (const cad::FieldTable* t = fieldTable()) cad::writeFields(this, t, s);
  // Kept groups follow the known fields and go out in file mode only, the mode in which
  // keepRecordGroup collects them.
  if (s.mode == cad::Mode::File)
    for (const cad::DxfItem& g : mCore->peek().keptGroups) s.putItem(g);
  return Acad::eOk;
}

namespace {

// Table records keep the groups of a file that none of their fields takes (view settings of
// later releases, plot styles), so that the file is written back whole.
void keepRecordGroup(AcDbObject* obj, cad::DxfStream& s) {
  const cad::DxfItem& it = s.cur();
  // Subclass markers (100) and bracketed groups (102) carry structure and are not kept as loose
  // values; they take the ordinary route, as does anything read outside file mode.
  if (s.mode != cad::Mode::File || it.code == 100 || it.code == 102) {
    cad::baseUnknownGroup(obj, s);
    return;
  }
  obj->core().extras().keptGroups.push_back(it);
  ++s.pos;
}

}  // namespace

Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* filer) {
  cad::DxfStream& s = filer->stream();
  if (const cad::FieldTable* t = fieldTable())
    cad::readFields(this, t, s, AcDbSymbolTableRecord::cast(this) ? &keepRecordGroup : &cad::baseUnknownGroup);
  // Runs even without a field table or after a reading error; the error reaches the caller through
  // the stream's status.
  fieldsChanged();
  return s.status;
}

// Null means that the class has no table-driven fields, and both DXF methods then skip that step.
const cad::FieldTable* AcDbObject::fieldTable() const { return nullptr; }

// The erased flag is filed here and not in dwgOutFields, so it belongs to snapshots but not to the
// object's ordinary fields.
void AcDbObject::hostStateOut(AcDbDwgFiler* filer) const { filer->writeBool(mCore->erased); }
void AcDbObject::hostStateIn(AcDbDwgFiler* filer) {
  bool e = false;
  filer->readBool(&e);
  // Goes through setErased so that an undo that flips the flag also moves the epoch.
  cad::setErased(this, e);
}
