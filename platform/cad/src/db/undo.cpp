// The undo journal (steps, groups, marks, rollback of object states, creations and header
// variables) and the transaction manager built on it.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "cad/entity.h"
#include "cad/tables.h"
#include "db/core.h"
#include "db/filers.h"

namespace cad {

// Starts a new undo step with a Boundary entry, but not inside a group, whose changes count as one
// step. In single-step mode the earlier journal is dropped first, unless a scope is open, because
// a scope's start is a position in that journal. Two Boundaries are not put next to each other.
void Journal::newStep() {
  // The segment moves on even when no entry is written.
  ++mSegment;
  if (mGroupDepth > 0 || !mRecording) return;
  if (mSingleStep && mScopes.empty()) clear();
  if (!mEntries.empty() && mEntries.back().kind == JournalEntry::Boundary) return;
  mEntries.push_back({JournalEntry::Boundary, {}, {}, {}, {}});
}

void Journal::beginGroup() {
  ++mSegment;
  if (!mRecording) return;
  // Nested groups only raise the depth. Just the outermost begin and end leave entries, so begin,
  // begin, end, end journals one GroupBegin and one GroupEnd.
  if (mGroupDepth++ == 0) mEntries.push_back({JournalEntry::GroupBegin, {}, {}, {}, {}});
}

void Journal::endGroup() {
  ++mSegment;
  if (mGroupDepth <= floorDepth()) return;  // harmless without an open group of its own
  if (--mGroupDepth == 0 && mRecording) mEntries.push_back({JournalEntry::GroupEnd, {}, {}, {}, {}});
}

void Journal::mark() {
  ++mSegment;
  if (!mRecording) return;
  mEntries.push_back({JournalEntry::Mark, {}, {}, {}, {}});
}

// Switching off outside a scope empties the journal at once. Inside one, the entries stay for a
// possible abort and are cleared when the outermost scope ends, even if recording is on again by
// then.
void Journal::setRecording(bool on) {
  mRecording = on;
  if (!on && !mScopes.empty()) {
    mClearAtCommit = true;  // the running command can still be rolled back
  } else if (!on) {
    // The open states are looked up by index into the entries, so they go back to their objects
    // before the entries are cleared.
    handBackOpenStates();
    mEntries.clear();
    mGroupDepth = 0;
  }
  ++mSegment;
}

void Journal::openScope() {
  ++mSegment;  // objects changed before are journaled again: the scope can roll back to here
  // The scope remembers the journal position, the group depth and the number of open transactions,
  // which are the three things abortScope returns to.
  mScopes.push_back({mEntries.size(), mGroupDepth, dbi(mDb).txStart.size(), {}});
}

void Journal::keepRound() {
  if (mScopes.empty()) return;
  ++mSegment;  // objects the next round changes are journaled again: it can roll back to here
  auto& rounds = mScopes.back().rounds;
  // A round is stored as its end position and the group depth there. If nothing was journaled
  // since the last round, the position is the same and no second round is added.
  if (rounds.empty() || rounds.back().first != mEntries.size()) rounds.push_back({mEntries.size(), mGroupDepth});
}

namespace {
// What a committed command's step drops: its marks and the entries that hold nothing.
bool isMarker(const JournalEntry& e) {
  return e.kind == JournalEntry::Boundary || e.kind == JournalEntry::Mark || e.kind == JournalEntry::GroupBegin ||
         e.kind == JournalEntry::GroupEnd || e.kind == JournalEntry::Unchanged;
}
}  // namespace

// Drops the Header entries of variables that ended at their starting value. With 1 changed to 2
// and back to 1, the first entry holds 1, which equals the value now, so both entries become
// Unchanged.
void Journal::forgetHeadersSetBack(size_t start) {
  std::map<std::string, const HeaderValue*> before;  // each variable's value before the first change
  // emplace ignores a name already present, so the map keeps the oldest value of each variable.
  for (size_t k = start; k < mEntries.size(); ++k)
    if (mEntries[k].kind == JournalEntry::Header) before.emplace(mEntries[k].more->name, &mEntries[k].more->value);
  const auto& header = dbi(mDb).header;
  // The names are gathered before any entry is altered, because the map points at values that the
  // reset below frees.
  std::set<std::string> setBack;
  for (const auto& [name, value] : before) {
    const auto now = header.find(name);
    if (now != header.end() && now->second == *value) setBack.insert(name);
  }
  for (size_t k = start; k < mEntries.size(); ++k) {
    JournalEntry& e = mEntries[k];
    if (e.kind != JournalEntry::Header || !setBack.count(e.more->name)) continue;
    e.kind = JournalEntry::Unchanged;
    e.more.reset();
  }
}

// Works all or nothing: one object that differs from its first snapshot keeps the Change entries
// of the whole step.
void Journal::forgetStepSetBack(size_t start) {
  // Each object's state before its first change; a step that made, erased or appended anything,
  // or filed its own undo, is left as it is.
  std::map<AcDbObjectId, size_t> before;
  for (size_t k = start; k < mEntries.size(); ++k) {
    const JournalEntry& e = mEntries[k];
    if (e.kind == JournalEntry::Change) before.emplace(e.id, k);
    else if (!isMarker(e)) return;
  }
  // A real change is found at the first object compared, mostly.
  for (const auto& [id, k] : before) {
    const AcDbObject* obj = objectOf(id);
    if (!obj || !sameState(obj, mEntries[k].state)) return;
  }
  for (size_t k = start; k < mEntries.size(); ++k) {
    if (mEntries[k].kind != JournalEntry::Change) continue;
    mEntries[k].kind = JournalEntry::Unchanged;
    // Swapping with an empty string releases the buffer, which clear() need not do.
    std::string().swap(mEntries[k].state);
  }
}

// Turns the finished command's entries into one undo step by removing the marks, groups and
// boundaries inside it. Without recording, or after a switch-off during the command, the whole
// journal goes instead.
void Journal::endOutermostScope(const Scope& s) {
  mGroupDepth = s.groupDepth;
  if (!mRecording || mClearAtCommit) {
    mClearAtCommit = false;
    handBackOpenStates();
    mEntries.clear();
    mGroupDepth = 0;
    return;
  }
  // A rollback may have left the journal shorter than it was when the scope opened.
  const size_t start = std::min(s.start, mEntries.size());
  for (size_t at : dbi(mDb).txStart)
    if (at > start) return;  // a transaction left open keeps its position
  handBackOpenStates();  // entries move
  // Headers come first: a variable set back becomes Unchanged, which the next call passes over,
  // while a remaining Header entry makes it leave the step alone.
  forgetHeadersSetBack(start);
  forgetStepSetBack(start);
  mEntries.erase(std::remove_if(mEntries.begin() + static_cast<long>(start), mEntries.end(), isMarker),
                 mEntries.end());
}

void Journal::commitScope() {
  if (mScopes.empty()) return;
  // A copy, since the pop destroys the scope it came from.
  const Scope s = mScopes.back();
  mScopes.pop_back();
  ++mSegment;
  if (mScopes.empty()) endOutermostScope(s);  // else it joins the enclosing command
}

// Rolls back the innermost scope, either whole or to the end of its last kept round. Returns true
// only if that round left entries behind, so the caller can tell a partial result from none.
bool Journal::abortScope(bool toLastRound, size_t settingsFrom) {
  if (mScopes.empty()) return false;
  DatabaseImpl& d = dbi(mDb);
  AcDbTransactionManager* tm = mDb->transactionManager();
  // Transactions opened inside the scope are closed before the rollback, so that none is left with
  // a start beyond the shortened journal.
  while (d.txStart.size() > mScopes.back().transactions) {
    // A transaction that holds a kept round ends; one opened in the round in progress goes.
    const auto& rounds = mScopes.back().rounds;
    // With the last round ending at 8, a transaction started at 5 is ended and its entries up to 8
    // survive; one started at 8 or later is aborted.
    if (toLastRound && !rounds.empty() && d.txStart.back() < rounds.back().first) tm->endTransaction();
    else tm->abortTransaction();
  }
  const Scope s = mScopes.back();  // an aborted transaction may have taken rounds back
  const bool kept = toLastRound && !s.rounds.empty();
  // SIZE_MAX lies past every entry, so a full abort spares no header variable. A kept round spares
  // those journaled from settingsFrom on.
  rollbackTo(kept ? s.rounds.back().first : s.start, kept ? settingsFrom : SIZE_MAX);
  mScopes.pop_back();
  mGroupDepth = kept ? s.rounds.back().second : s.groupDepth;
  if (mScopes.empty()) endOutermostScope(s);
  return kept && s.rounds.back().first > s.start;  // a round that made nothing keeps nothing
}

// Journals the state before a change. A caller that already has the snapshot passes it in;
// otherwise it is taken here, so the object must not have been changed yet.
void Journal::recordChange(AcDbObject* obj, const std::string* taken) {
  auto& c = obj->core();
  std::string state = taken ? *taken : snapshot(obj);
  mEntries.push_back({JournalEntry::Change, c.id, {}, std::move(state), {}});
}

void Journal::recordOpenState(AcDbObject* obj) {
  // The size before the push is the index of the entry about to be added. An index, unlike a
  // pointer, stays right when the entries are reallocated.
  mOpenStates[obj] = mEntries.size();
  mEntries.push_back({JournalEntry::Change, obj->objectId(), {}, snapshot(obj), {}});
}

// The result points into the journal entry itself, so it should be used before the journal changes
// again. Null means that no open state of this object is held here.
const std::string* Journal::openStateOf(AcDbObject* obj) const {
  auto it = mOpenStates.find(obj);
  return it == mOpenStates.end() ? nullptr : &mEntries[it->second].state;
}

// Shrinks an open's full snapshot to one character, for an open that changed nothing but the erase
// flag. rollbackEntry reads "1" as erased and anything else as not erased.
void Journal::keepEraseFlagOnly(AcDbObject* obj, bool erasedBefore) {
  auto it = mOpenStates.find(obj);
  if (it == mOpenStates.end()) return;
  JournalEntry& e = mEntries[it->second];
  e.kind = JournalEntry::EraseFlag;
  std::string(erasedBefore ? "1" : "0").swap(e.state);  // the snapshot's bytes go
}

// The entry stays in place as Unchanged instead of being removed, since scopes, rounds,
// transactions and the other open states hold positions that would shift.
void Journal::forgetUnchangedOpen(AcDbObject* obj) {
  auto it = mOpenStates.find(obj);
  if (it == mOpenStates.end()) return;
  JournalEntry& e = mEntries[it->second];
  e.kind = JournalEntry::Unchanged;
  std::string().swap(e.state);
  mOpenStates.erase(it);
}

// Gives each object still listed its own copy of its open state, and clears the index map. This
// has to run before entries are removed or moved, or the stored indices would point at the wrong
// ones.
void Journal::handBackOpenStates() {
  for (auto& [obj, entry] : mOpenStates) {
    ObjectExtras& x = obj->core().extras();
    // Copied, not moved: the entry still needs its snapshot for undo.
    x.openState = mEntries[entry].state;
    x.openStateInJournal = false;
  }
  mOpenStates.clear();
}

void Journal::recordCreate(AcDbObject* obj) {
  mEntries.push_back({JournalEntry::Create, obj->objectId(), {}, {}, {}});
}

void Journal::recordHeader(const std::string& name, const HeaderValue& old) {
  mEntries.push_back({JournalEntry::Header, {}, {}, {}, std::make_unique<JournalEntry::More>(JournalEntry::More{name, old, {}, {}, {}})});
}

// Adds up snapshots, appended ids, saved id lists and partial records. The entries themselves and
// the header values are not counted.
size_t Journal::stateBytes() const {
  size_t n = 0;
  for (const JournalEntry& e : mEntries) {
    n += e.state.size() + (e.kind == JournalEntry::Appended ? sizeof(AcDbObjectId) : 0);
    if (e.more) n += e.more->ids.size() * sizeof(AcDbObjectId) + (e.more->record ? e.more->record->bytes().size() : 0);
  }
  return n;
}

// Notes only the one added id, so a long list need not be copied for each append; recordEntityList
// saves the whole list.
void Journal::recordAppend(AcDbObject* list, AcDbObjectId item) {
  mEntries.push_back({JournalEntry::Appended, list->objectId(), item, {}, {}});
}

// Journals an empty record and returns its filer for the caller to fill. The journal owns the
// filer, which lives on the heap, so the pointer survives moves of the entries but not the removal
// of this one.
AcDbDwgFiler* Journal::recordPartial(AcDbObject* obj) {
  auto record = std::make_shared<BinaryFiler>(AcDb::kUndoFiler, mDb);
  AcDbDwgFiler* filer = record.get();
  mEntries.push_back({JournalEntry::Partial, obj->objectId(), {}, {},
                      std::make_unique<JournalEntry::More>(JournalEntry::More{{}, {}, {}, std::move(record), {}})});
  return filer;
}

// For effects the journal cannot restore itself. The callback runs when rollback reaches this
// entry, after newer entries are undone and before older ones.
void Journal::recordOutside(std::function<void()> takeBack) {
  mEntries.push_back({JournalEntry::Outside, {}, {}, {},
                      std::make_unique<JournalEntry::More>(JournalEntry::More{{}, {}, {}, {}, std::move(takeBack)})});
}

void Journal::recordEntityList(AcDbBlockTableRecord* btr) {
  mEntries.push_back({JournalEntry::EntityList, btr->objectId(), {}, {},
                      std::make_unique<JournalEntry::More>(JournalEntry::More{{}, {}, btr->entityIds(), {}, {}})});
}

namespace {

// Searches from the end, so if an id is listed twice the latest append is the one undone. An id
// not found leaves the list as it is.
void eraseLast(std::vector<AcDbObjectId>& ids, AcDbObjectId id) {
  for (size_t k = ids.size(); k-- > 0;)
    if (ids[k] == id) {
      ids.erase(ids.begin() + static_cast<long>(k));
      return;
    }
}

void restoreEntityList(AcDbBlockTableRecord* btr, std::vector<AcDbObjectId>& before) {
  auto& ids = btr->entityIdsForWrite();
  if (btr->isLayout()) {
    auto& layout = dbi(btr->database()).layoutEntities;
    // Ids added since the list was saved also leave the database's layout list, where
    // appendToBlockList put them.
    for (AcDbObjectId id : ids)
      if (std::find(before.begin(), before.end(), id) == before.end()) eraseLast(layout, id);
  }
  // Empties the saved list, which can therefore be restored only once; rollbackTo drops the entry
  // right afterwards.
  ids = std::move(before);
}

}  // namespace

// Adds to the block's list and, for a layout block, to the database-wide list as well. Undoing the
// Appended entry takes the id out of both, so the two must be kept in step here.
void appendToBlockList(AcDbBlockTableRecord* btr, AcDbObjectId entity) {
  AcDbDatabase* db = btr->database();
  auto& c = btr->core();
  if (!quiet(db) && dbi(db).journal->recording()) dbi(db).journal->recordAppend(btr, entity);
  btr->appendEntityId(entity);
  if (btr->isLayout()) dbi(db).layoutEntities.push_back(entity);
  if (c.writer) c.extras().listChanged = true;
}

void appendToTable(AcDbSymbolTable* table, AcDbObjectId record) {
  AcDbDatabase* db = table->database();
  if (!quiet(db) && dbi(db).journal->recording()) dbi(db).journal->recordAppend(table, record);
  table->appendRecordId(record);
}

// Removes the newest Change or EraseFlag entry of one object without restoring it. The search
// passes over changes, erase flags and creations of other objects and gives up at any other kind
// of entry.
void Journal::dropLastChangeOf(AcDbObjectId id) {
  handBackOpenStates();
  for (size_t k = mEntries.size(); k-- > 0;) {
    if ((mEntries[k].kind == JournalEntry::Change || mEntries[k].kind == JournalEntry::EraseFlag) &&
        mEntries[k].id == id) {
      mEntries.erase(mEntries.begin() + static_cast<long>(k));
      for (Scope& s : mScopes)  // the ends of rounds after it move with the entries
        for (auto& round : s.rounds)
          if (round.first > k) --round.first;
      return;
    }
    if (mEntries[k].kind != JournalEntry::Change && mEntries[k].kind != JournalEntry::EraseFlag &&
        mEntries[k].kind != JournalEntry::Create)
      return;
  }
}

// Undoes one entry but leaves it in the journal; rollbackTo pops it. Entries must be undone newest
// first, as each holds the state just before its own change.
void Journal::rollbackEntry(JournalEntry& e) {
  ++dbi(mDb).changes;
  switch (e.kind) {
    case JournalEntry::Change:
      if (AcDbObject* o = objectOf(e.id)) {
        o->core().undoing = true;
        restoreSnapshot(o, e.state);
        o->core().undoing = false;
      }
      break;
    case JournalEntry::EraseFlag:
      if (AcDbObject* o = objectOf(e.id)) setErased(o, e.state == "1");
      break;
    case JournalEntry::Partial:
      if (AcDbObject* o = objectOf(e.id)) {
        o->core().undoing = true;
        // The filer may stand at the end after writing or an earlier read, so reading starts over
        // from the beginning.
        e.more->record->rewind();
        o->applyPartialUndo(e.more->record.get(), o->isA());
        o->core().undoing = false;
      }
      break;
    case JournalEntry::Create:
      // Undoing a creation erases the object instead of destroying it, so its id can still be
      // looked up.
      if (AcDbObject* o = objectOf(e.id)) setErased(o, true);
      break;
    case JournalEntry::Header:
      dbi(mDb).header[e.more->name] = e.more->value;
      break;
    case JournalEntry::Appended:
      if (auto* btr = AcDbBlockTableRecord::cast(objectOf(e.id))) {
        eraseLast(btr->entityIdsForWrite(), e.item);
        if (btr->isLayout()) eraseLast(dbi(mDb).layoutEntities, e.item);
      } else if (auto* table = AcDbSymbolTable::cast(objectOf(e.id))) {
        table->removeRecordId(e.item);
      }
      break;
    case JournalEntry::EntityList:
      if (auto* btr = AcDbBlockTableRecord::cast(objectOf(e.id))) restoreEntityList(btr, e.more->ids);
      break;
    case JournalEntry::Outside:
      if (e.more->takeBack) e.more->takeBack();
      break;
    default:
      break;
  }
}

// Undoes and removes entries until the journal has the given length. Header variables with an
// entry at or after settingsFrom keep their present value.
void Journal::rollbackTo(size_t position, size_t settingsFrom) {
  if (mEntries.size() > position) handBackOpenStates();
  for (Scope& s : mScopes)  // a round taken back is no longer kept
    while (!s.rounds.empty() && s.rounds.back().first > position) s.rounds.pop_back();
  std::set<std::string> settings;
  // The names are collected first because a spared variable skips its older entries too. With
  // position 10 and settingsFrom 14, a variable journaled at 11 and 15 keeps its value, while one
  // journaled only at 11 is restored.
  for (size_t k = std::max(position, settingsFrom); k < mEntries.size(); ++k)
    if (mEntries[k].kind == JournalEntry::Header) settings.insert(mEntries[k].more->name);
  // The earlier flag is put back at the end, so a rollback started within another does not end the
  // outer one's undoing state.
  bool was = mUndoing;
  mUndoing = true;
  while (mEntries.size() > position) {
    const JournalEntry& e = mEntries.back();
    if (e.kind != JournalEntry::Header || !settings.count(e.more->name)) rollbackEntry(mEntries.back());
    if (mEntries.back().kind == JournalEntry::GroupBegin && mGroupDepth > 0) --mGroupDepth;
    mEntries.pop_back();
  }
  mUndoing = was;
  ++mSegment;
}

// Rewrites the journaled states of one object with the restate callback. The live object is taken
// back through its states, newest first, restated at each, and finally returned to its present
// state.
void Journal::restateObject(AcDbObject* obj, const AcRxClass* cls,
                            const std::function<std::string(AcDbObject*)>& restate) {
  const AcDbObjectId id = obj->objectId();
  bool any = false;
  for (const JournalEntry& e : mEntries)
    any = any || (e.id == id && (e.kind == JournalEntry::Change || e.kind == JournalEntry::Partial));
  if (!any) return;
  handBackOpenStates();
  const std::string now = snapshot(obj);
  const bool was = obj->core().undoing;
  obj->core().undoing = true;
  for (size_t k = mEntries.size(); k-- > 0;) {
    JournalEntry& e = mEntries[k];
    if (e.id != id) continue;
    if (e.kind == JournalEntry::Change) {
      restoreSnapshot(obj, e.state);
    } else if (e.kind == JournalEntry::Partial) {
      e.more->record->rewind();
      obj->applyPartialUndo(e.more->record.get(), const_cast<AcRxClass*>(cls));
      // The callback's result replaces the partial record, so from here on the entry is undone as
      // a full snapshot.
      e.kind = JournalEntry::Change;
      e.more.reset();
    } else {
      // the erase flag as it was, for the states further back
      if (e.kind == JournalEntry::EraseFlag) setErased(obj, e.state == "1");
      if (e.kind == JournalEntry::Create) setErased(obj, true);
      continue;
    }
    e.state = restate(obj);
  }
  restoreSnapshot(obj, now);
  obj->core().undoing = was;
}

// Rolls back to the newest mark above the floor. Without one, everything down to the floor is
// undone and the result is false.
bool Journal::backToMark() {
  ++mSegment;
  const size_t low = floor();
  for (size_t k = mEntries.size(); k-- > low;)
    if (mEntries[k].kind == JournalEntry::Mark) {
      rollbackTo(k);  // the mark goes too
      return true;
    }
  rollbackTo(low);
  // Popping a GroupBegin lowers the depth, which must not fall below that of the open scope.
  if (!mScopes.empty()) mGroupDepth = std::max(mGroupDepth, floorDepth());
  return false;
}

// Undoes up to n steps and returns how many there were. A step is a lone mark, a closed group, or
// a run of changes since the last boundary, mark or group end.
int Journal::undoSteps(int n) {
  int done = 0;
  ++mSegment;
  const size_t low = floor();
  while (done < n) {
    auto empty = [&] {
      const JournalEntry::Kind kind = mEntries.back().kind;
      return kind == JournalEntry::Boundary || kind == JournalEntry::Unchanged;
    };
    if (mEntries.size() > low && empty()) handBackOpenStates();
    while (mEntries.size() > low && empty()) mEntries.pop_back();
    if (mEntries.size() <= low) break;
    JournalEntry::Kind last = mEntries.back().kind;
    size_t stop = low;
    if (last == JournalEntry::Mark) {
      stop = mEntries.size() - 1;
    } else if (last == JournalEntry::GroupEnd) {
      // The GroupEnd at the top makes the depth 1, and the GroupBegin that brings it back to 0 is
      // where the step starts.
      int depth = 0;
      for (size_t k = mEntries.size(); k-- > low;) {
        if (mEntries[k].kind == JournalEntry::GroupEnd) ++depth;
        if (mEntries[k].kind == JournalEntry::GroupBegin && --depth == 0) {
          stop = k;
          break;
        }
      }
    } else {
      for (size_t k = mEntries.size(); k-- > low;) {
        auto kind = mEntries[k].kind;
        if (kind == JournalEntry::Boundary || kind == JournalEntry::Mark || kind == JournalEntry::GroupEnd) {
          // The separator itself stays. With a Boundary at 0 and changes at 1 and 2, stop is 1;
          // the Boundary is dropped on the next pass.
          stop = k + 1;
          break;
        }
        if (kind == JournalEntry::GroupBegin) {  // an open group: undo back to its start
          stop = k;
          break;
        }
      }
    }
    rollbackTo(stop);
    if (!mScopes.empty()) mGroupDepth = std::max(mGroupDepth, floorDepth());
    ++done;
  }
  return done;
}

// Lists each object created or changed since the outermost scope opened, once, in order of first
// appearance. Objects whose only entries are erase flags or list appends are not included.
std::vector<AcDbObjectId> Journal::changedInScope() const {
  std::vector<AcDbObjectId> ids;
  if (mScopes.empty()) return ids;
  std::set<AcDbObjectId> seen;
  for (size_t k = std::min(mScopes.front().start, mEntries.size()); k < mEntries.size(); ++k) {
    const JournalEntry& e = mEntries[k];
    const bool made = e.kind == JournalEntry::Create || e.kind == JournalEntry::Change || e.kind == JournalEntry::Partial;
    if (made && seen.insert(e.id).second) ids.push_back(e.id);
  }
  return ids;
}

// True if the innermost scope created something and everything else it journaled belongs to
// definitions or has been set back. A scope that created nothing gives false.
bool Journal::madeOnlyDefinitionsInScope() const {
  if (mScopes.empty()) return false;
  const size_t start = std::min(mScopes.back().start, mEntries.size());
  // Creations are collected in a pass of their own, so an entry can refer to an object whose
  // Create entry comes later.
  std::set<AcDbObjectId> made;
  for (size_t k = start; k < mEntries.size(); ++k)
    if (mEntries[k].kind == JournalEntry::Create) made.insert(mEntries[k].id);
  // A table of definitions, or an object made here: what holds or is a new definition. Views,
  // UCSs and viewports are no definitions: a command that names one made what it was asked.
  auto holdsDefinitions = [&](AcDbObjectId id) {
    const AcDbObject* obj = objectOf(id);
    return made.count(id) || AcDbBlockTable::cast(obj) || AcDbLayerTable::cast(obj) ||
           AcDbLinetypeTable::cast(obj) || AcDbTextStyleTable::cast(obj) || AcDbDimStyleTable::cast(obj) ||
           AcDbRegAppTable::cast(obj);
  };
  const auto& header = dbi(mDb).header;
  std::set<std::string> variables;
  for (size_t k = start; k < mEntries.size(); ++k) {
    const JournalEntry& e = mEntries[k];
    switch (e.kind) {
      case JournalEntry::Create: {
        // A table's new record, or what a new record holds (a block's entities).
        const AcDbObject* obj = objectOf(e.id);
        if (!obj || !holdsDefinitions(obj->ownerId())) return false;
        break;
      }
      case JournalEntry::Change: {
        const AcDbObject* obj = objectOf(e.id);
        // A change to another object is accepted only if this snapshot equals its present state.
        if (!holdsDefinitions(e.id) && !(obj && sameState(obj, e.state))) return false;
        break;
      }
      case JournalEntry::Appended:
      case JournalEntry::EntityList:
      case JournalEntry::Partial:
      case JournalEntry::EraseFlag:
        // An append must also add an object made in this scope; listing an existing one again does
        // not qualify.
        if (!holdsDefinitions(e.id) || (e.kind == JournalEntry::Appended && !made.count(e.item))) return false;
        break;
      case JournalEntry::Header: {
        if (!variables.insert(e.more->name).second) break;  // its first entry holds the value before
        const auto now = header.find(e.more->name);
        if (now == header.end() || !(now->second == e.more->value)) return false;
        break;
      }
      case JournalEntry::Outside: return false;
      default: break;  // marks and entries that hold nothing
    }
  }
  return !made.empty();
}

void Journal::forgetSteps() {
  if (mScopes.empty()) makeBottom();
}

// Makes the present state the oldest one that can be reached. Open scopes and transactions
// survive, but their positions referred to the cleared entries, so they are set to 0 and a later
// abort stops here.
void Journal::makeBottom() {
  clear();
  mGroupDepth = 0;
  for (Scope& s : mScopes) {
    s.start = 0;
    s.groupDepth = 0;
    s.rounds.clear();
  }
  for (size_t& at : dbi(mDb).txStart) at = 0;
  ++mSegment;
}

bool Journal::changedSince(size_t position) const {
  for (size_t k = std::min(position, mEntries.size()); k < mEntries.size(); ++k)
    if (!isMarker(mEntries[k])) return true;
  return false;
}

// Counts steps in the way undoSteps takes them: an outermost group, a mark outside groups, or a
// run of changes. Boundary, Change, Change, Boundary, Change gives 2.
int Journal::stepCount() const {
  int n = 0;
  int depth = 0;
  bool open = false;
  for (const auto& e : mEntries) {
    switch (e.kind) {
      case JournalEntry::GroupBegin:
        if (depth++ == 0) { ++n; open = false; }
        break;
      case JournalEntry::GroupEnd: --depth; break;
      case JournalEntry::Mark: if (depth == 0) { ++n; open = false; } break;
      case JournalEntry::Boundary: open = false; break;
      case JournalEntry::Unchanged: break;
      default:
        if (depth == 0 && !open) { ++n; open = true; }
        break;
    }
  }
  return n;
}

}  // namespace cad

// --- transactions --------------------------------------------------------------------------------

AcDbTransactionManager::AcDbTransactionManager(AcDbDatabase* db) : mDb(db) {}
AcDbTransactionManager::~AcDbTransactionManager() = default;

// Pushes onto three parallel stacks: journal start, held objects and handle. They must grow and
// shrink together, since the depth, counted from 1, is their common size.
AcTransaction* AcDbTransactionManager::startTransaction() {
  cad::DatabaseImpl& d = cad::dbi(mDb);
  // Objects changed earlier are journaled again after this, so an abort can return to their state
  // at this point.
  d.journal->bumpSegment();
  d.txStart.push_back(d.journal->position());
  d.txObjects.emplace_back();
  d.txHandles.push_back(std::make_unique<AcTransaction>(mDb, static_cast<int>(d.txStart.size())));
  return d.txHandles.back().get();
}

int AcDbTransactionManager::numActiveTransactions() const { return static_cast<int>(cad::dbi(mDb).txStart.size()); }

AcTransaction* AcDbTransactionManager::topTransaction() const {
  auto& h = cad::dbi(mDb).txHandles;
  return h.empty() ? nullptr : h.back().get();
}

// Closes the top transaction and destroys its handle, so the pointer from startTransaction ends
// here. Its journal entries stay, which lets an enclosing abort undo them too.
Acad::ErrorStatus AcDbTransactionManager::endTransaction() {
  cad::DatabaseImpl& d = cad::dbi(mDb);
  if (d.txStart.empty()) return Acad::eNoActiveTransactions;
  std::vector<AcDbObjectId> held = std::move(d.txObjects.back());
  d.txObjects.pop_back();
  d.txStart.pop_back();
  d.txHandles.pop_back();
  if (!d.txObjects.empty()) {
    // the enclosing transaction keeps them
    for (auto id : held)
      if (AcDbObject* o = cad::objectOf(id)) {
        // After the pop, the size is the depth of the enclosing transaction, which now holds the
        // object.
        o->core().txDepth = static_cast<int>(d.txObjects.size());
        d.txObjects.back().push_back(id);
      }
  } else {
    for (auto id : held)
      if (AcDbObject* o = cad::objectOf(id)) cad::releaseTransactionHold(o, true);
  }
  // No new segment: what this transaction journaled stays the state before it for the rest of
  // the step (an enclosing abort rolls back past it), so later opens need no new snapshot.
  return Acad::eOk;
}

// Releases the held objects, then rolls the journal back to the transaction's start. That also
// undoes inner transactions that had already ended.
Acad::ErrorStatus AcDbTransactionManager::abortTransaction() {
  cad::DatabaseImpl& d = cad::dbi(mDb);
  if (d.txStart.empty()) return Acad::eNoActiveTransactions;
  std::vector<AcDbObjectId> held = std::move(d.txObjects.back());
  size_t start = d.txStart.back();
  d.txObjects.pop_back();
  d.txStart.pop_back();
  d.txHandles.pop_back();
  for (auto id : held)
    if (AcDbObject* o = cad::objectOf(id)) cad::releaseTransactionHold(o, false);
  d.journal->rollbackTo(start);
  return Acad::eOk;
}

// Opens the object under the innermost transaction. The result pointer is null when no transaction
// is active.
Acad::ErrorStatus AcDbTransactionManager::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) {
  obj = nullptr;
  int depth = numActiveTransactions();
  if (depth == 0) return Acad::eNoActiveTransactions;
  return cad::openObject(obj, id, mode, openErased, depth);
}

Acad::ErrorStatus AcDbTransactionManager::addNewlyCreatedDBRObject(AcDbObject* obj, bool add) {
  cad::DatabaseImpl& d = cad::dbi(mDb);
  if (!obj || !obj->database()) return Acad::eNotInDatabase;
  if (d.txObjects.empty()) return Acad::eNoActiveTransactions;
  auto& c = obj->core();
  if (add) {
    // An object already held keeps its depth and is not listed a second time, so a repeated call
    // changes nothing.
    if (c.txDepth == 0) {
      c.txDepth = static_cast<int>(d.txObjects.size());
      d.txObjects.back().push_back(obj->objectId());
    }
  } else if (c.txDepth > 0) {
    c.txDepth = 0;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcTransaction::getObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  // Uses this transaction's own depth, not the innermost one's as the manager does.
  return cad::openObject(obj, id, mode, openErased, mDepth);
}
