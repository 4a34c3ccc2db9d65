// Dictionaries (sorted keys, generated anonymous keys), xrecords, groups, generic objects, and the
// object-level groups of lists and files (reactors, extension dictionary).
#include <algorithm>
#include <cctype>

#include "cad/dictionaries.h"
#include "cad/surfaces.h"
#include "cad/terminal.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/generic.h"
#include "db/hostclass.h"

// Implements the object containers that hold ids or raw DXF items, and the two ways they are
// saved. Classes publish a field table whose custom entries name out, in and reset callbacks;
// these exchange items with a DxfStream and test its mode, because file output drops dead ids
// while binary output needs a count in front of a raw list. AcDbXrecord and AcDbGenericObject also
// override dxfInFields and dxfOutFields, since their DXF content is an open list that no table can
// describe. Dictionary edits call the journal before they touch the map or the affected object, so
// that order must be kept in new code.
CAD_HOST_CLASS(AcDbDictionary, AcDbObject, "DICTIONARY")
CAD_HOST_CLASS(AcDbDictionaryWithDefault, AcDbDictionary, "ACDBDICTIONARYWDFLT")
CAD_HOST_CLASS(AcDbXrecord, AcDbObject, "XRECORD")
CAD_HOST_CLASS(AcDbGroup, AcDbObject, "GROUP")
CAD_HOST_CLASS(AcDbGenericObject, AcDbObject, nullptr)
CAD_DEFINE_DWG_FIELDS(AcDbDictionary, AcDbObject)
CAD_DEFINE_DWG_FIELDS(AcDbDictionaryWithDefault, AcDbDictionary)
CAD_DEFINE_DWG_FIELDS(AcDbXrecord, AcDbObject)
CAD_DEFINE_DWG_FIELDS(AcDbGroup, AcDbObject)
CAD_DEFINE_DWG_FIELDS(AcDbGenericObject, AcDbObject)

namespace cad {

// Puts the item count under code 999 in front of the items, so a list of 3 takes 4 stream entries.
// The reader needs that count because raw items can carry any code and so cannot mark their own
// end.
void itemsOutBinary(const ItemList& items, DxfStream& s) {
  s.putInt(999, static_cast<int64_t>(items.size()));
  for (const auto& it : items) s.putItem(it);
}

// Expects the stream to stand on the count written by itemsOutBinary and leaves it just past the
// last item taken. The loop also stops at the end of the stream, so a count larger than what
// remains gives a shorter list instead of an overrun.
void itemsInBinary(ItemList& items, DxfStream& s) {
  items.clear();
  size_t n = static_cast<size_t>(s.cur().v.asInt());
  ++s.pos;
  for (size_t k = 0; k < n && !s.atEnd(); ++k, ++s.pos) items.push_back(s.cur());
}

// Returns items.size() when the marker is absent, so callers test the result against the size
// before using it as an index.
size_t findMarker(const ItemList& items, size_t from, const char* marker) {
  for (size_t k = from; k < items.size(); ++k)
    if (items[k].code == 100 && items[k].v.s == marker) return k;
  return items.size();
}

// Consumes either one whole brace group or a single item, so the position always moves forward and
// a caller's loop cannot stall. AcDbGenericObject::dxfInFields relies on this too and steps back
// by one afterwards.
void baseUnknownGroup(AcDbObject* obj, DxfStream& s) {
  const DxfItem& it = s.cur();
  if (it.code == 102 && !it.v.s.empty() && it.v.s[0] == '{') {
    std::string name = it.v.s;
    ++s.pos;
    std::vector<AcDbObjectId> ids;
    // Only id values are collected, and other items inside the braces are passed over. A group
    // with no closing brace runs to the end of the stream, which is why the step past the brace is
    // guarded.
    while (!s.atEnd() && !(s.cur().code == 102 && s.cur().v.s == "}")) {
      if (s.cur().v.type == VT::Id) ids.push_back(s.cur().v.id);
      ++s.pos;
    }
    if (!s.atEnd()) ++s.pos;
    // In other modes the group is still consumed but its ids are dropped, leaving the reactors and
    // extension dictionary as they were.
    if (s.mode == Mode::File) {
      if (name == "{ACAD_REACTORS") obj->core().extras().reactors = ids;
      else if (name == "{ACAD_XDICTIONARY" && !ids.empty()) obj->core().extras().xdict = ids.front();
    }
    return;
  }
  ++s.pos;
}

}  // namespace cad

// --- dictionaries ---------------------------------------------------------------------------------

bool AcDbDictionary::KeyLess::operator()(const std::string& a, const std::string& b) const { return cad::keyLess(a, b); }

AcDbDictionary::AcDbDictionary() = default;
AcDbDictionary::~AcDbDictionary() = default;

// The entries callback is registered for code 3 and also for 350 and 360, so an id that arrives
// without a key still reaches entriesIn.
const cad::FieldTable* AcDbDictionary::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{nullptr, {
      sub("AcDbDictionary"),
      fld<&AcDbDictionary::mHardOwner>(280, FK::Int8, I(0), kOpt),
      fld<&AcDbDictionary::mMerge>(281, FK::Int8, I(1)),
      custom(3, &AcDbDictionary::entriesOut, &AcDbDictionary::entriesIn, &AcDbDictionary::entriesReset, 0, {350, 360}),
  }};
  return &t;
}

// Writes each entry as a pair, key first and id second, which is the order entriesIn expects. The
// owner flag selects the id code: a soft dictionary writes 3 then 350, a hard one 3 then 360.
void AcDbDictionary::entriesOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* d = static_cast<const AcDbDictionary*>(o);
  for (const auto& [key, id] : d->mEntries) {
    // An entry whose object is gone or missing from the file read would be written as "0".
    if (s.mode == cad::Mode::File && (!id.isValid() || id.isErased())) continue;
    s.putString(3, key);
    s.putId(d->mHardOwner ? 360 : 350, id);
  }
}

// Handles one entry per call; the first call empties the map so that reading replaces the old
// entries instead of merging into them. A repeated key keeps the last id read.
void AcDbDictionary::entriesIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* d = static_cast<AcDbDictionary*>(o);
  if (first) d->mEntries.clear();
  if (s.cur().code != 3) {
    ++s.pos;  // an id without a key
    return;
  }
  std::string key = s.cur().v.s;
  ++s.pos;
  // Either id code is accepted whatever mHardOwner says. If something else follows the key, the
  // key is dropped and that item is left unread for the next step.
  if (!s.atEnd() && (s.cur().code == 350 || s.cur().code == 360)) {
    d->mEntries[key] = s.cur().v.id;
    ++s.pos;
  }
}

void AcDbDictionary::entriesReset(AcDbObject* o) { static_cast<AcDbDictionary*>(o)->mEntries.clear(); }

// Writes every entry, erased ones included, because the count in front is the full map size and
// hostStateIn reads exactly that many pairs. A filter added here would have to change the count as
// well.
void AcDbDictionary::hostStateOut(AcDbDwgFiler* f) const {
  AcDbObject::hostStateOut(f);
  f->writeInt32(static_cast<int32_t>(mEntries.size()));
  for (const auto& [key, id] : mEntries) {
    f->writeString(key);
    if (mHardOwner) f->writeHardOwnershipId(id);
    else f->writeSoftOwnershipId(id);
  }
}

void AcDbDictionary::hostStateIn(AcDbDwgFiler* f) {
  AcDbObject::hostStateIn(f);
  int32_t n = 0;
  // The map is cleared only after the count has been read, so a failure at this point leaves the
  // existing entries in place.
  if (f->readInt32(&n) != Acad::eOk) return;
  mEntries.clear();
  for (int32_t k = 0; k < n && f->filerStatus() == Acad::eOk; ++k) {
    std::string key;
    f->readString(key);
    AcDbObjectId id;
    // The kind of id to read follows this object's own flag, which must therefore match the flag
    // of the object that wrote the state.
    if (mHardOwner) {
      AcDbHardOwnershipId h;
      f->readHardOwnershipId(&h);
      id = h;
    } else {
      AcDbSoftOwnershipId so;
      f->readSoftOwnershipId(&so);
      id = so;
    }
    mEntries[key] = id;
  }
}

// An entry whose object is erased is reported as not found although it stays in the map, so it
// shows up again if the object is unerased. The id is null on every failure.
Acad::ErrorStatus AcDbDictionary::getAt(const char* key, AcDbObjectId& id) const {
  id = AcDbObjectId::kNull;
  if (!key) return Acad::eInvalidKey;
  auto it = mEntries.find(key);
  if (it == mEntries.end() || it->second.isErased()) return Acad::eKeyNotFound;
  id = it->second;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* key, AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(key, id);
  if (es != Acad::eOk) return es;
  return acdbOpenAcDbObject(obj, id, mode);
}

// Searches by value in key order, so an id stored under two keys yields the first of them. Erased
// objects are not filtered here, unlike in getAt.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::string& key) const {
  for (const auto& [k, v] : mEntries)
    if (v == id) {
      key = k;
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

// The key is null unless the lookup succeeds; on success it is a new string made by acutNewString,
// which the caller has to free.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, char*& key) const {
  std::string k;
  key = nullptr;
  Acad::ErrorStatus es = nameAt(id, k);
  if (es == Acad::eOk) acutNewString(k.c_str(), key);
  return es;
}

bool AcDbDictionary::has(const char* key) const {
  AcDbObjectId id;
  return getAt(key, id) == Acad::eOk;
}

bool AcDbDictionary::has(AcDbObjectId id) const {
  if (id.isNull() || id.isErased()) return false;
  for (const auto& [k, v] : mEntries)
    if (v == id) return true;
  return false;
}

// Counts without the erased entries, so the result can be smaller than the map size that
// hostStateOut writes.
int AcDbDictionary::numEntries() const {
  int n = 0;
  for (const auto& [k, v] : mEntries)
    if (!v.isErased()) ++n;
  return n;
}

// Stores the object under the key, adding it to this database if it has none yet. The argument
// checks come first, so a rejected call changes nothing and returns a null id.
Acad::ErrorStatus AcDbDictionary::setAt(const char* keyIn, AcDbObject* obj, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  if (!obj) return Acad::eNullObjectPointer;
  if (!keyIn || !*keyIn) return Acad::eInvalidKey;
  if (!database()) return Acad::eNotInDatabase;
  if (!isWriteEnabled() && !cad::quiet(database())) return Acad::eNotOpenForWrite;
  if (obj->database() && obj->database() != database()) return Acad::eWrongDatabase;
  std::string key = keyIn;
  // A key counts as anonymous when only letters follow the star; a bare star qualifies too,
  // because all_of is true for an empty range. A key such as "*A5" contains a digit and is used
  // literally.
  bool anonymous = key[0] == '*' && std::all_of(key.begin() + 1, key.end(), [](char c) {
                     return std::isalpha(static_cast<unsigned char>(c)) != 0;
                   });
  if (anonymous) {
    std::string prefix = cad::upperName(key == "*" ? std::string("*A") : key);
    // The counter kept per prefix starts at 0 and survives removals, so a number handed out
    // earlier is not generated again by this object. The scan then raises it above numbers already
    // in the map: with "*A1" and "*A7" present, "*" gives next = 7 and the key "*A8".
    int next = mNextAnonymous[prefix];
    for (const auto& [k, v] : mEntries) {
      std::string ku = cad::upperName(k);
      if (ku.size() > prefix.size() && ku.compare(0, prefix.size(), prefix) == 0) {
        std::string digits = ku.substr(prefix.size());
        // Text after the prefix must be all digits, so "*AB3" does not count towards "*A". The
        // limit of 8 digits keeps std::stoi within the range of int, and the size test above rules
        // out an empty string, on which it would throw.
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) &&
            digits.size() < 9)
          next = std::max(next, std::stoi(digits));
      }
    }
    ++next;
    mNextAnonymous[prefix] = next;
    key = (key == "*" ? std::string("*A") : key) + std::to_string(next);
  }
  cad::journalBeforeChange(this);
  auto old = mEntries.find(key);
  // Replacing a different object erases the previous one, while setting the same object again
  // under its key skips this block.
  if (old != mEntries.end() && old->second != obj->objectId()) {
    if (AcDbObject* prev = cad::objectOf(old->second); prev && !prev->isErased()) {
      cad::journalBeforeChange(prev);
      cad::setErased(prev, true);
      cad::notifyErased(prev, true);
    }
    mEntries.erase(old);
  }
  bool added = false;
  // An object without a database is added with this dictionary as owner; one that already lives in
  // this database only changes owner, after being journaled.
  if (!obj->database()) {
    Acad::ErrorStatus es = cad::addObject(database(), obj, objectId());
    if (es != Acad::eOk) return es;
    added = true;
  } else {
    cad::journalBeforeChange(obj);
    obj->core().owner = objectId();
  }
  mEntries[key] = obj->objectId();
  id = obj->objectId();
  // The notification waits until the entry is in the map, so code reacting to it can already find
  // the object under its key.
  if (added) cad::notifyAppended(obj);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const char* key) {
  AcDbObjectId id;
  return remove(key, id);
}

// Detaches the entry without erasing the object: the object stays alive with a null owner, and its
// id goes back to the caller. Unlike getAt, this also finds entries whose object is erased. The
// write check applies only once the dictionary is in a database.
Acad::ErrorStatus AcDbDictionary::remove(const char* key, AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  if (!key) return Acad::eInvalidKey;
  if (database() && !isWriteEnabled() && !cad::quiet(database())) return Acad::eNotOpenForWrite;
  auto it = mEntries.find(key);
  if (it == mEntries.end()) return Acad::eKeyNotFound;
  cad::journalBeforeChange(this);
  id = it->second;
  mEntries.erase(it);
  if (AcDbObject* o = cad::objectOf(id)) {
    cad::journalBeforeChange(o);
    o->core().owner = AcDbObjectId::kNull;
  }
  return Acad::eOk;
}

// Goes through nameAt, so if the id is stored under several keys only the first in key order is
// removed.
Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  std::string key;
  if (nameAt(id, key) != Acad::eOk) return Acad::eKeyNotFound;
  AcDbObjectId dummy;
  return remove(key.c_str(), dummy);
}

// Refuses a new key that is already in the map, even one whose object is erased. A new key that
// compares equal to the old one is refused as well, because the count finds the entry itself.
bool AcDbDictionary::setName(const char* oldKey, const char* newKey) {
  if (!oldKey || !newKey || !*newKey) return false;
  auto it = mEntries.find(oldKey);
  if (it == mEntries.end() || mEntries.count(newKey)) return false;
  cad::journalBeforeChange(this);
  AcDbObjectId id = it->second;
  mEntries.erase(it);
  mEntries[newKey] = id;
  return true;
}

// The iterator gets its own copy of the entries, so later additions, removals or renames in the
// dictionary neither disturb it nor appear in it. The caller owns the returned object and must
// delete it.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
  std::vector<std::pair<std::string, AcDbObjectId>> v(mEntries.begin(), mEntries.end());
  return new AcDbDictionaryIterator(std::move(v));
}

void AcDbDictionary::setTreatElementsAsHard(bool v) { mHardOwner = v; }
void AcDbDictionary::setMergeStyle(AcDb::DuplicateRecordCloning s) { mMerge = static_cast<int16_t>(s); }

AcDbDictionaryIterator::AcDbDictionaryIterator(std::vector<std::pair<std::string, AcDbObjectId>> entries)
    : mEntries(std::move(entries)) {
  // Moves to the first live entry, so name() and objectId() can be used before any call to next().
  skipErased();
}

// The erased state is tested when the position moves, not when the copy is made, so an object
// erased during the walk is still skipped if the iterator has not reached it.
void AcDbDictionaryIterator::skipErased() {
  while (mPos < mEntries.size() && (mEntries[mPos].second.isNull() || mEntries[mPos].second.isErased())) ++mPos;
}

// The pointer refers to the iterator's own copy of the key and must not be used after the iterator
// is deleted.
const char* AcDbDictionaryIterator::name() const { return done() ? nullptr : mEntries[mPos].first.c_str(); }
AcDbObjectId AcDbDictionaryIterator::objectId() const { return done() ? AcDbObjectId::kNull : mEntries[mPos].second; }
Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) {
  obj = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenAcDbObject(obj, mEntries[mPos].second, mode);
}
bool AcDbDictionaryIterator::done() const { return mPos >= mEntries.size(); }
// Returns true only when it lands on another entry. A cancelled walk looks to the caller just like
// one that reached its end.
bool AcDbDictionaryIterator::next() {
  if (done()) return false;
  ++mPos;
  if (cad::cancelPoint()) mPos = mEntries.size();  // stopped: done
  skipErased();
  return !done();
}
// Moves to the exact entry without skipping erased ones; if the id is not found, the position
// stays where it was.
bool AcDbDictionaryIterator::setPosition(AcDbObjectId id) {
  for (size_t k = 0; k < mEntries.size(); ++k)
    if (mEntries[k].second == id) {
      mPos = k;
      return true;
    }
  return false;
}

// Passes the AcDbDictionary table as the first argument, where the other tables here pass nullptr,
// so the owner flag, merge style and entries are not listed again.
const cad::FieldTable* AcDbDictionaryWithDefault::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbDictionary::fieldTableOf(), {
      sub("AcDbDictionaryWithDefault"),
      fld<&AcDbDictionaryWithDefault::mDefault>(340, FK::Ref, {}),
  }};
  return &t;
}

Acad::ErrorStatus AcDbDictionaryWithDefault::setDefaultId(AcDbObjectId id) {
  mDefault = id;
  return Acad::eOk;
}

// --- xrecords ------------------------------------------------------------------------------------

AcDbXrecord::AcDbXrecord() : mData(new Data) {}
// mData is allocated by the constructor and released only here, which is why the other methods use
// it without a null check.
AcDbXrecord::~AcDbXrecord() { delete mData; }

void AcDbXrecord::dataOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* x = static_cast<const AcDbXrecord*>(o);
  if (s.mode == cad::Mode::Binary) {
    cad::itemsOutBinary(x->mData->items, s);
    return;
  }
  for (const auto& it : x->mData->items) s.putItem(it);
}

// Binary data stops after its stored count, while in other modes everything up to the end of the
// stream belongs to the record.
void AcDbXrecord::dataIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* x = static_cast<AcDbXrecord*>(o);
  if (s.mode == cad::Mode::Binary) {
    cad::itemsInBinary(x->mData->items, s);
    return;
  }
  x->mData->items.clear();
  for (; !s.atEnd(); ++s.pos) x->mData->items.push_back(s.cur());
}

void AcDbXrecord::dataReset(AcDbObject* o) { static_cast<AcDbXrecord*>(o)->mData->items.clear(); }

// Code 999 is the one itemsOutBinary uses for its count, so dataIn is entered with the stream on
// that count. DXF data takes the route through dxfInFields and dxfOutFields instead.
const cad::FieldTable* AcDbXrecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{nullptr, {
      sub("AcDbXrecord"),
      fld<&AcDbXrecord::mCloning>(280, FK::Int8, I(1)),
      custom(999, &AcDbXrecord::dataOut, &AcDbXrecord::dataIn, &AcDbXrecord::dataReset, kBinOnly),
  }};
  return &t;
}

// Splits the stream at the class marker: a shortened copy holds the object-level part for
// readFields, and the rest becomes data. For 330, 100 "AcDbXrecord", 280, 1 the marker is at index
// 1, the 280 at index 2 sets mCloning, and the data is the single item with code 1.
Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* filer) {
  // Everything after the marker (and its optional 280) is data.
  cad::DxfStream& s = filer->stream();
  size_t m = cad::findMarker(s.items, s.pos, "AcDbXrecord");
  cad::DxfStream head = s;
  if (m < s.items.size()) {
    head.items.assign(s.items.begin(), s.items.begin() + static_cast<long>(m));
  }
  head.pos = s.pos;
  cad::readFields(this, nullptr, head, &cad::baseUnknownGroup);
  mData->items.clear();
  // Only a 280 directly after the marker is the cloning flag; a later 280 is ordinary data and is
  // kept.
  size_t k = m < s.items.size() ? m + 1 : s.pos;
  if (m < s.items.size() && k < s.items.size() && s.items[k].code == 280) mCloning = static_cast<int16_t>(s.items[k++].v.asInt());
  for (; k < s.items.size(); ++k) {
    const auto& it = s.items[k];
    // Applies only when no marker was found. Object-level codes are then filtered out one by one,
    // and a 330 is taken for the owner only if it is the very first item, because a later 330 may
    // be a stored reference.
    if (m >= s.items.size() && (it.code == -1 || it.code == 0 || it.code == 5 || it.code == 100 || it.code == 102 ||
                                (it.code == 330 && k == s.pos)))
      continue;
    mData->items.push_back(it);
  }
  // The items were read by index, so the position is moved to the end by hand to show them as
  // consumed. The status comes from the copy, since readFields ran on that and not on the caller's
  // stream.
  s.pos = s.items.size();
  s.status = head.status;
  return s.status;
}

// Writes the marker and the 280 even for an empty record, because dxfInFields looks for them in
// this order. Without the 280, a record whose first data item has code 280 would lose it to
// mCloning.
Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* filer) const {
  cad::DxfStream& s = filer->stream();
  s.putString(100, "AcDbXrecord");
  s.putInt(280, mCloning);
  for (const auto& it : mData->items) s.putItem(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** chain, AcDbDatabase*) const {
  if (!chain) return Acad::eInvalidInput;
  *chain = cad::chainFromItems(mData->items);
  return Acad::eOk;
}

// Refuses codes that belong to the object level, such as 0, 5 or -1, which would be confused with
// the object's own header in a file. The check runs on a local list, so a refused chain leaves the
// old data untouched.
Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf* chain, AcDbDatabase*) {
  cad::ItemList items = cad::itemsFromChain(chain);
  for (const auto& it : items)
    if (it.code == -1 || it.code == -2 || it.code == -3 || it.code == 0 || it.code == 5 || it.code == 105)
      return Acad::eInvalidInput;
  mData->items = std::move(items);
  return Acad::eOk;
}

void AcDbXrecord::setXlateReferences(bool v) { mXlate = v; }

// --- groups --------------------------------------------------------------------------------------

AcDbGroup::AcDbGroup() = default;
AcDbGroup::AcDbGroup(const char* description, bool selectable)
    : mDescription(description ? description : ""), mSelectable(selectable) {}

void AcDbGroup::idsOut(const AcDbObject* o, cad::DxfStream& s) {
  for (auto id : static_cast<const AcDbGroup*>(o)->mIds) {
    // An entry whose object is gone or missing from the file read would be written as "0".
    if (s.mode == cad::Mode::File && (!id.isValid() || id.isErased())) continue;
    s.putId(340, id);
  }
}

// Null ids are dropped, but the position still advances so the read goes on. Duplicates are not
// checked here as they are in append.
void AcDbGroup::idsIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* g = static_cast<AcDbGroup*>(o);
  if (first) g->mIds.clear();
  if (!s.cur().v.id.isNull()) g->mIds.push_back(s.cur().v.id);
  ++s.pos;
}

void AcDbGroup::idsReset(AcDbObject* o) { static_cast<AcDbGroup*>(o)->mIds.clear(); }

const cad::FieldTable* AcDbGroup::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{nullptr, {
      sub("AcDbGroup"),
      fld<&AcDbGroup::mDescription>(300, FK::String, S("")),
      fld<&AcDbGroup::mUnnamed>(70, FK::Int16, I(0)),
      fld<&AcDbGroup::mSelectable>(71, FK::Int16, I(1)),
      custom(340, &AcDbGroup::idsOut, &AcDbGroup::idsIn, &AcDbGroup::idsReset),
  }};
  return &t;
}

Acad::ErrorStatus AcDbGroup::setDescription(const char* t) { mDescription = t ? t : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbGroup::setSelectable(bool v) { mSelectable = v; return Acad::eOk; }
Acad::ErrorStatus AcDbGroup::setAnonymous() { mUnnamed = true; return Acad::eOk; }

// Keeps the members unique and in the order of insertion; a second append of the same id returns
// eAlreadyInDb and changes nothing.
Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
  if (id.isNull()) return Acad::eNullObjectId;
  if (std::find(mIds.begin(), mIds.end(), id) != mIds.end()) return Acad::eAlreadyInDb;
  mIds.push_back(id);
  return Acad::eOk;
}

// Ignores the result for each id, so null and duplicate ids are passed over and the call still
// succeeds. Appending {a, null, a} to an empty group leaves one member.
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
  for (auto id : ids) append(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
  auto it = std::find(mIds.begin(), mIds.end(), id);
  if (it == mIds.end()) return Acad::eKeyNotFound;
  mIds.erase(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::clear() { mIds.clear(); return Acad::eOk; }
bool AcDbGroup::has(const AcDbObject* ent) const { return ent && has(ent->objectId()); }
bool AcDbGroup::has(AcDbObjectId id) const { return std::find(mIds.begin(), mIds.end(), id) != mIds.end(); }

// Filters erased members on each call without removing them from mIds, so has() still reports them
// and they are listed again once unerased.
int AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  ids.removeAll();
  for (auto id : mIds)
    if (id.isValid() && !id.isErased()) ids.append(id);
  return ids.length();
}

int AcDbGroup::numEntityIds() const {
  AcDbObjectIdArray ids;
  return allEntityIds(ids);
}

// A group does not store its own name; the name is the key under which its owner dictionary holds
// it. If the owner is not a dictionary the result is eKeyNotFound.
Acad::ErrorStatus AcDbGroup::getName(std::string& name) const {
  auto* dict = AcDbDictionary::cast(cad::objectOf(ownerId()));
  if (!dict) return Acad::eKeyNotFound;
  return dict->nameAt(objectId(), name);
}

// --- generic objects -----------------------------------------------------------------------------

AcDbGenericObject::AcDbGenericObject() : mGroups(new Groups) {}
AcDbGenericObject::~AcDbGenericObject() { delete mGroups; }
// The pointer refers to the string held in mGroups, so a later setDxfName can invalidate it.
const char* AcDbGenericObject::dxfName() const { return mGroups->dxfName.c_str(); }
void AcDbGenericObject::setDxfName(const char* name) { mGroups->dxfName = name ? name : ""; }

// Binary output carries the class name under 998 ahead of the counted items, because this class
// serves objects of differing DXF names and the items alone do not tell which.
void AcDbGenericObject::groupsOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* g = static_cast<const AcDbGenericObject*>(o);
  if (s.mode == cad::Mode::Binary) {
    s.putString(998, g->mGroups->dxfName);
    cad::itemsOutBinary(g->mGroups->items, s);
    return;
  }
  for (const auto& it : g->mGroups->items) s.putItem(it);
}

// Runs once for each part of the binary form: the 998 name is taken and the call returns, then the
// next call starts on the 999 count. The table lists 998 as an extra code so that both arrive
// here.
void AcDbGenericObject::groupsIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* g = static_cast<AcDbGenericObject*>(o);
  if (s.cur().code == 998) {
    g->mGroups->dxfName = s.cur().v.s;
    ++s.pos;
    return;
  }
  cad::itemsInBinary(g->mGroups->items, s);
}

// Clears the items only; the DXF name is kept.
void AcDbGenericObject::groupsReset(AcDbObject* o) { static_cast<AcDbGenericObject*>(o)->mGroups->items.clear(); }

const cad::FieldTable* AcDbGenericObject::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{nullptr, {
      custom(999, &AcDbGenericObject::groupsOut, &AcDbGenericObject::groupsIn, &AcDbGenericObject::groupsReset,
             kBinOnly, {998}),
  }};
  return &t;
}

// Keeps everything from the first 100 marker on, marker included, and leaves the items before it
// to the object level. For 0, 5, 330, 100, 40 the stored list is the 100 and the 40.
Acad::ErrorStatus AcDbGenericObject::dxfInFields(AcDbDxfFiler* filer) {
  cad::DxfStream& s = filer->stream();
  mGroups->items.clear();
  bool inData = false;
  for (; !s.atEnd(); ++s.pos) {
    const auto& it = s.cur();
    if (!inData && it.code == 100) inData = true;
    if (!inData) {
      if (it.code == 102 && !it.v.s.empty() && it.v.s[0] == '{') {
        cad::baseUnknownGroup(this, s);
        // baseUnknownGroup already stands past the closing brace, so one step back offsets the
        // increment of the loop; otherwise the item after the group would be skipped, possibly the
        // first 100 marker.
        --s.pos;
      }
      continue;  // -1, 0, 5, 330: the object level
    }
    mGroups->items.push_back(it);
  }
  return Acad::eOk;
}

// Adds no marker of its own, unlike AcDbXrecord, because the 100 items are part of the stored list
// and a second one would be duplicated on each save.
Acad::ErrorStatus AcDbGenericObject::dxfOutFields(AcDbDxfFiler* filer) const {
  cad::DxfStream& s = filer->stream();
  for (const auto& it : mGroups->items) s.putItem(it);
  return Acad::eOk;
}
