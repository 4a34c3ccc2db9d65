// Deep clone with id mappings (within a database and across databases), inserting a drawing as a
// block, writing objects out to a new database, and the listeners told at the end of a clone.
#include <algorithm>

#include "cad/blocks.h"
#include "cad/clone.h"
#include "cad/curves.h"
#include "cad/dictionaries.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "db/core.h"
#include "db/filers.h"

// --- AcDbIdMapping ---------------------------------------------------------------------------------

Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
  // One pair per source id: a second assign for the same key overwrites the pair in place, so
  // positions held in mIndex stay right.
  auto it = mIndex.find(pair.key().asOldId());
  if (it != mIndex.end()) {
    mPairs[it->second] = pair;
    return Acad::eOk;
  }
  // The index entry is written before the push, while size() is still the position the new pair
  // will get.
  mIndex[pair.key().asOldId()] = mPairs.size();
  mPairs.push_back(pair);
  return Acad::eOk;
}

// On a miss the caller's pair is left as it came, so a value preset to null stays null.
bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  auto it = mIndex.find(pair.key().asOldId());
  if (it == mIndex.end()) return false;
  pair = mPairs[it->second];
  return true;
}

bool AcDbIdMapping::change(const AcDbIdPair& pair) {
  auto it = mIndex.find(pair.key().asOldId());
  if (it == mIndex.end()) return false;
  mPairs[it->second] = pair;
  return true;
}

bool AcDbIdMapping::del(AcDbObjectId key) {
  auto it = mIndex.find(key.asOldId());
  if (it == mIndex.end()) return false;
  // Erasing shifts the later pairs down, so the index is built anew. With A, B, C at 0, 1, 2,
  // deleting A puts B at 0 and C at 1. The cost grows with the size of the map.
  mPairs.erase(mPairs.begin() + static_cast<long>(it->second));
  mIndex.clear();
  for (size_t k = 0; k < mPairs.size(); ++k) mIndex[mPairs[k].key().asOldId()] = k;
  return true;
}

bool AcDbIdMappingIter::getMap(AcDbIdPair& pair) const {
  if (done()) return false;
  pair = mMap.pairAt(mPos);
  return true;
}

namespace cad {

namespace {

std::vector<std::pair<int, DeepCloneListener>>& listeners() {
  // Made at first use and not deleted, so the list can be used while other static objects are
  // still being made or destroyed.
  static auto* v = new std::vector<std::pair<int, DeepCloneListener>>;
  return *v;
}

// The viewport table is the answer when no cast fits, so callers must pass a symbol-table record
// of one of the nine kinds.
TableIndex tableIndexOfRecord(const AcDbObject* rec) {
  if (AcDbBlockTableRecord::cast(rec)) return kBlockTbl;
  if (AcDbLayerTableRecord::cast(rec)) return kLayerTbl;
  if (AcDbLinetypeTableRecord::cast(rec)) return kLtypeTbl;
  if (AcDbTextStyleTableRecord::cast(rec)) return kStyleTbl;
  if (AcDbDimStyleTableRecord::cast(rec)) return kDimStyleTbl;
  if (AcDbRegAppTableRecord::cast(rec)) return kAppIdTbl;
  if (AcDbUCSTableRecord::cast(rec)) return kUcsTbl;
  if (AcDbViewTableRecord::cast(rec)) return kViewTbl;
  return kVportTbl;
}

// One run of a clone. The callers use it in a fixed order: clone() for each requested object,
// placeInOwner() for the results, translate() to turn source ids into destination ids, then
// notifyAll(). The map is held by reference and must outlive the run.
class Cloner {
 public:
  Cloner(AcDbDatabase* src, AcDbDatabase* dest, AcDbIdMapping& map, AcDb::DuplicateRecordCloning drc)
      : mSrc(src), mDest(dest), mMap(map), mDrc(drc) {}

  // A copy of the object (and, recursively, of what it owns) added to the destination with the
  // given owner; ids inside still name source objects until translate(). The object's own
  // deepClone or wblockClone makes it (the base comes back to copyOf).
  AcDbObjectId clone(AcDbObjectId srcId, AcDbObjectId newOwner, bool primary) {
    AcDbIdPair pair(srcId, AcDbObjectId::kNull, false);
    // An object already copied in this run is not copied again, which also ends cycles. A pair
    // that merely points at an existing record (not cloned) does not count here.
    if (mMap.compute(pair) && pair.isCloned()) return pair.value();
    AcDbObject* o = objectOf(srcId);
    if (!o || o->isErased()) return AcDbObjectId::kNull;
    // The hooks of AcDbObject get no Cloner, so the running one is left where copyInRunningClone()
    // finds it. The one before is put back afterwards, because clones nest when an object owns
    // others.
    Cloner* outer = active();
    active() = this;
    mOwnerForCopy = newOwner;
    AcDbObject* copy = nullptr;
    AcDbObject* owner = objectOf(newOwner);
    if (mSrc == mDest) o->deepClone(owner, copy, mMap, primary);
    else o->wblockClone(owner, copy, mMap, primary);
    active() = outer;
    // A hook may fail, or hand back an object that is not in the destination; both count as not
    // cloned.
    return copy && copy->database() == mDest ? copy->objectId() : AcDbObjectId::kNull;
  }

  // The clone running now (null outside one).
  static Cloner*& active() {
    // One pointer for the whole process, so two clones must not run on different threads at once.
    static Cloner* current = nullptr;
    return current;
  }

  // What the base deepClone and wblockClone do: the copy through the filers, added under the
  // owner, recorded in the map, then what the object owns.
  AcDbObject* copyOf(const AcDbObject* o, AcDbObjectId newOwner, bool primary) {
    // The new object comes from the class of the source, so the filer round trip below fills an
    // object of the same type.
    AcDbObjectId srcId = o->objectId();
    AcRxObject* raw = o->isA()->create();
    AcDbObject* copy = AcDbObject::cast(raw);
    if (!copy) {
      delete raw;
      return nullptr;
    }
    BinaryFiler f(mSrc == mDest ? AcDb::kDeepCloneFiler : AcDb::kWblockCloneFiler, mSrc);
    o->dwgOutFields(&f);
    o->hostStateOut(&f);
    // Writing the fields also gathered the ids the object owns. They are set aside here and cloned
    // once the copy has an id to be their owner.
    std::vector<AcDbObjectId> owned = f.owned;
    f.rewind();
    copy->dwgInFields(&f);
    copy->hostStateIn(&f);
    cad::setErased(copy, false);
    // Until it is added, the copy belongs to this function, so a refusal deletes it and nothing
    // enters the map.
    if (addObject(mDest, copy, newOwner) != Acad::eOk) {
      delete copy;
      return nullptr;
    }
    // The pair must be in the map before the owned objects are cloned: whatever leads back to this
    // object then finds its copy instead of starting another one.
    mMap.assign(AcDbIdPair(srcId, copy->objectId(), true, primary, true));
    mCloned.push_back(copy->objectId());
    for (auto id : owned)
      if (id != srcId) clone(id, copy->objectId(), false);
    return copy;
  }

  // The owner the running clone asked for (the object handed to deepClone may be null).
  AcDbObjectId ownerForCopy() const { return mOwnerForCopy; }

  // Maps an id found in a clone: cloned objects to their clones; across databases the
  // symbol-table records by name (made when missing), tables to tables; other objects to null.
  AcDbObjectId map(AcDbObjectId id) {
    if (id.isNull()) return id;
    AcDbIdPair pair(id, AcDbObjectId::kNull, false);
    // A pair of either kind answers here, so a table record found by name once is not looked up
    // again for the next object that uses it.
    if (mMap.compute(pair)) return pair.value();
    // Within one database a reference to something not cloned stays as it is: the copy of a line
    // keeps the layer of the line. Ids that do not belong to the source pass through unchanged
    // too.
    if (mSrc == mDest || id.database() != mSrc) return id;
    AcDbObject* o = objectOf(id);
    // This may clone the record, and so lengthen mCloned while translate() walks it.
    if (auto* rec = AcDbSymbolTableRecord::cast(o)) return resolveRecord(rec);
    if (AcDbSymbolTable::cast(o)) {
      // Tables correspond by their slot: the source's tables[kLayerTbl] becomes the destination's
      // tables[kLayerTbl].
      DatabaseImpl& s = dbi(mSrc);
      for (int t = 0; t < kTableCount; ++t)
        if (s.tables[t] == id) return dbi(mDest).tables[t];
    }
    if (id == mSrc->namedObjectsDictionaryId()) return mDest->namedObjectsDictionaryId();
    if (id == mSrc->groupDictionaryId()) return mDest->groupDictionaryId();
    return AcDbObjectId::kNull;
  }

  // Finds the destination's record for a source record by name. Say both drawings have a layer
  // WALLS: normally the clones go onto the destination's WALLS with its own settings, and with
  // kDrcReplace that record takes the source's values first. If the destination has no WALLS, the
  // record is cloned and listed in its table.
  AcDbObjectId resolveRecord(AcDbSymbolTableRecord* rec) {
    TableIndex t = tableIndexOfRecord(rec);
    AcDbObjectId existing = findRecord(mDest, t, rec->name());
    // Block records are kept even when replacing, so a definition in the destination is not
    // overwritten from here. The pair says not cloned, as nothing was copied.
    if (!existing.isNull() && (mDrc != AcDb::kDrcReplace || t == kBlockTbl)) {
      mMap.assign(AcDbIdPair(rec->objectId(), existing, false));
      return existing;
    }
    if (!existing.isNull()) {  // replace: the record's values are copied onto the existing one
      // The values are read into the existing object rather than a new one, so its id holds and
      // references to it remain good.
      AcDbObject* dst = objectOf(existing);
      journalBeforeChange(dst);
      BinaryFiler f(AcDb::kWblockCloneFiler, mSrc);
      rec->dwgOutFields(&f);
      f.rewind();
      dst->dwgInFields(&f);
      // The fields came from the source, so the owner is set to the destination's table again.
      dst->core().owner = dbi(mDest).tables[t];
      mMap.assign(AcDbIdPair(rec->objectId(), existing, true));
      // Listed with the clones because the values just read still hold source ids, which
      // translate() must turn.
      mCloned.push_back(existing);
      return existing;
    }
    AcDbSymbolTable* table = tableOf(mDest, t);
    AcDbObjectId id = clone(rec->objectId(), table->objectId(), false);
    if (id.isNull()) return id;
    // clone() gives the record its owner but does not put it in the table's list; that is done
    // here, after the table's state is journaled.
    journalBeforeChange(table);
    table->appendRecordId(id);
    return id;
  }

  // Writes each clone out with its ids as they are and reads it back into itself, passing every id
  // the read meets through map().
  void translate() {
    // Walked by index with the size read each time, since map() can append to mCloned during the
    // loop and would invalidate iterators.
    for (size_t k = 0; k < mCloned.size(); ++k) {  // translation may clone more records
      AcDbObject* c = objectOf(mCloned[k]);
      if (!c) continue;
      // Owner and erase flag are taken before the read and put back after it, so that the read
      // does not decide them. An owner outside the destination is mapped.
      AcDbObjectId owner = c->core().owner;
      BinaryFiler out(AcDb::kIdXlateFiler, mDest);
      c->dwgOutFields(&out);
      c->hostStateOut(&out);
      BinaryFiler in(AcDb::kIdXlateFiler, mDest);
      in.setBytes(out.bytes());
      in.translate = [this](AcDbObjectId id, int) { return map(id); };
      bool erased = c->core().erased;
      c->dwgInFields(&in);
      c->hostStateIn(&in);
      cad::setErased(c, erased);
      c->core().owner = owner.database() == mDest ? owner : map(owner);
      // Handles in extended data (group 1005) are text, which the id filer does not translate, so
      // they are handled apart. If the source object with handle 2F was cloned as 5A, the text 2F
      // becomes 5A.
      if (ObjectExtras* x = c->core().extrasIfAny(); x && !x->xdata.empty()) {
        ItemList items = x->xdata.items();
        bool changed = false;
        for (auto& it : items)
          if (it.code == 1005 && !it.v.s.empty()) {
            AcDbObjectId sid;
            // The handle is looked up in the source drawing. One that names nothing there, or an
            // object without a pair in the map, keeps its text.
            if (mSrc->getAcDbObjectId(sid, false, AcDbHandle(it.v.s.c_str())) != Acad::eOk) continue;
            AcDbIdPair pair(sid, AcDbObjectId::kNull, false);
            if (mMap.compute(pair) && !pair.value().isNull()) {
              it.v.s = pair.value().handle().ascii();
              changed = true;
            }
          }
        if (changed) x->xdata = items;
      }
    }
  }

  // Runs after translation, so reactors see the final ids. addObject() leaves new objects open for
  // write, and they are closed here.
  void notifyAll() {
    for (auto id : mCloned)
      if (AcDbObject* o = objectOf(id)) {
        notifyAppended(o);
        if (o->core().writer) closeObject(o);
      }
  }

  const std::vector<AcDbObjectId>& cloned() const { return mCloned; }

 private:
  AcDbDatabase* mSrc;
  AcDbDatabase* mDest;
  AcDbIdMapping& mMap;
  AcDb::DuplicateRecordCloning mDrc;
  // Copies and replaced records in the order they were made; translate() and notifyAll() work
  // through this list.
  std::vector<AcDbObjectId> mCloned;
  // Set by clone() just before it calls the object's hook, and replaced by each nested clone, so
  // it must be read at once.
  AcDbObjectId mOwnerForCopy;
};

// The base of both clone hooks: the host's copy, when a clone of the host is running.
Acad::ErrorStatus copyInRunningClone(const AcDbObject* o, const AcDbObject* owner, AcDbObject*& clone,
                                     bool isPrimary) {
  clone = nullptr;
  Cloner* c = Cloner::active();
  // Outside a running clone there is no destination or map to work with, so the hooks refuse.
  if (!c) return Acad::eNotApplicable;
  // An owner handed to the hook takes precedence over the one the run asked for.
  clone = c->copyOf(o, owner ? owner->objectId() : c->ownerForCopy(), isPrimary);
  return clone ? Acad::eOk : Acad::eInvalidInput;
}

// Puts a primary clone into its owner's list (block records and dictionaries).
void placeInOwner(AcDbObjectId cloneId, AcDbObjectId srcId, AcDbObjectId ownerId) {
  AcDbObject* c = objectOf(cloneId);
  AcDbObject* owner = objectOf(ownerId);
  if (!c || !owner) return;
  // Setting the owner does not list the clone. Block records and dictionaries keep lists of their
  // own, filled below; other owners get nothing more.
  c->core().owner = ownerId;
  if (auto* btr = AcDbBlockTableRecord::cast(owner)) {
    appendToBlockList(btr, cloneId);
  } else if (auto* dict = AcDbDictionary::cast(owner)) {
    std::string key;
    // The entry keeps the name it has in the source's dictionary, where there is one.
    if (auto* srcDict = AcDbDictionary::cast(objectOf(objectOf(srcId)->ownerId()))) srcDict->nameAt(srcId, key);
    // Cloning an entry into the dictionary it came from always finds its name taken, so such a
    // copy goes in under "*A".
    if (key.empty() || dict->has(key.c_str())) key = "*A";
    // The dictionary is marked open for write just for setAt(), and its true open state is put
    // back afterwards.
    bool wasWriter = dict->core().writer;
    dict->core().writer = true;
    AcDbObjectId id;
    dict->setAt(key.c_str(), c, id);  // the clone is in the database already: setAt keeps it
    dict->core().writer = wasWriter;
  }
}

void tellListeners(AcDbIdMapping& map) {
  // The listeners are called from a copy of the list, so one may add or remove listeners while it
  // runs. One removed meanwhile is still called this time.
  auto copy = listeners();
  for (auto& [h, fn] : copy) fn(map);
}

}  // namespace

int addDeepCloneListener(DeepCloneListener fn) {
  // Handles count up from 1 and are not given out twice, so 0 is free to mean no listener.
  static int next = 0;
  listeners().push_back({++next, std::move(fn)});
  return next;
}

void removeDeepCloneListener(int handle) {
  auto& v = listeners();
  // A handle that is not in the list removes nothing.
  v.erase(std::remove_if(v.begin(), v.end(), [handle](const auto& p) { return p.first == handle; }), v.end());
}

}  // namespace cad

// The mapping argument is not read: pairs go into the map of the running Cloner.
Acad::ErrorStatus AcDbObject::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping&, bool isPrimary) const {
  return cad::copyInRunningClone(this, owner, clone, isPrimary);
}

Acad::ErrorStatus AcDbObject::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping&,
                                          bool isPrimary) const {
  // An owner that is not a database object casts to null, and the owner the run asked for is used.
  return cad::copyInRunningClone(this, AcDbObject::cast(owner), clone, isPrimary);
}

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId ownerId, AcDbIdMapping& map,
                                                 bool deferXlation) {
  return cad::deepCloneObjects(this, ids, ownerId, map, AcDb::kDcCopy, deferXlation);
}

namespace cad {

Acad::ErrorStatus deepCloneObjects(AcDbDatabase* db, const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                   AcDbIdMapping& map, AcDb::DeepCloneType context, bool deferXlation,
                                   const std::function<void(AcDbObject*)>& place) {
  // Owner and ids are checked before anything is cloned, so a wrong one leaves the drawing
  // unchanged.
  if (!ownerId.isValid() || ownerId.database() != db) return Acad::eWrongDatabase;
  for (auto id : ids)
    if (id.database() != db) return Acad::eWrongDatabase;
  map.setContext(context);
  map.setOrigDb(db);
  map.setDestDb(db);
  // The duplicate-record choice has no effect here, as map() returns before it reaches
  // resolveRecord() when source and destination are the same.
  Cloner c(db, db, map, AcDb::kDrcIgnore);
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> primaries;
  for (auto id : ids) {
    if (cancelPoint()) break;  // stopped: the command is rolled back
    AcDbObjectId cl = c.clone(id, ownerId, true);
    if (!cl.isNull()) primaries.push_back({cl, id});
  }
  // Placed once the cloning loop is over, and before translation.
  for (auto& [cl, src] : primaries) placeInOwner(cl, src, ownerId);
  // With translation deferred, the clones go on naming the source objects.
  if (!deferXlation) c.translate();
  // `place` runs on translated clones and before the notifications, so reactors see objects
  // already in their final position.
  for (auto& [cl, src] : primaries)
    if (AcDbObject* o = objectOf(cl)) {
      o->core().owner = ownerId;
      if (place) place(o);
    }
  c.notifyAll();
  tellListeners(map);
  return Acad::eOk;
}

namespace {

// One copy of a reference's definition exploded by the transform m (see explodeReference).
Acad::ErrorStatus explodeCopy(const AcDbBlockReference* ref, const AcDbBlockTableRecord* btr, const AcGeMatrix3d& m,
                              std::vector<AcDbObjectId>& made) {
  AcDbDatabase* db = ref->database();
  // Circles and arcs that the transform cannot keep are made as ellipses after the clone; the
  // rest is cloned with what it owns (vertices, attributes) and moved into place.
  AcDbObjectIdArray ids;
  std::vector<AcDbEntity*> ellipses;
  for (auto id : btr->entityIds()) {
    auto* ent = AcDbEntity::cast(objectOf(id));
    if (!ent || ent->isErased()) continue;
    if (AcDbCircle::cast(ent) || AcDbArc::cast(ent)) {
      // The transform is tried on a throwaway copy, so the definition's own entity is not touched.
      // Only the refusal of non-uniform scale leads to an ellipse; any other result leaves the
      // entity to the clone below.
      AcDbEntity* probe = ent->copyEntity();
      Acad::ErrorStatus es = probe ? probe->transformBy(m) : Acad::eInvalidInput;
      delete probe;
      if (es == Acad::eCannotScaleNonUniformly) {
        AcDbEllipse* el = nullptr;
        if (auto* c = AcDbCircle::cast(ent)) {
          // A circle as an ellipse: the major axis is as long as the radius and the ratio is 1.
          el = new AcDbEllipse(c->center(), c->normal(), arbitraryXAxis(c->normal()) * c->radius(), 1.0);
        } else {
          auto* a = AcDbArc::cast(ent);
          // The end must lie after the start. An arc from 270 to 45 degrees gets the end 405,
          // which keeps its sweep of 135 degrees.
          double end = a->endAngle() < a->startAngle() ? a->endAngle() + kTwoPi : a->endAngle();
          // Arc angles are measured from this axis. As the ratio is still 1, they serve unchanged
          // as the ellipse's parameters.
          AcGeVector3d x = arbitraryXAxis(a->normal());
          el = new AcDbEllipse(a->center(), a->normal(), x * a->radius(), 1.0, a->startAngle(), end);
        }
        el->setPropertiesFrom(ent);
        // Copied when there is some, because extras() would otherwise allocate the extras for
        // nothing.
        if (!ent->core().peek().xdata.empty()) el->core().extras().xdata = ent->core().peek().xdata;
        if (el->transformBy(m) != Acad::eOk) {
          delete el;
          continue;
        }
        ellipses.push_back(el);
        continue;
      }
    }
    ids.append(id);
  }
  AcDbObjectId owner = ref->ownerId();
  AcDbIdMapping map;
  std::vector<AcDbObjectId> placed;
  // Each clone is moved as it is placed. One that is no entity, or that the transform refuses, is
  // erased again and does not get into `made`.
  Acad::ErrorStatus es = deepCloneObjects(db, ids, owner, map, AcDb::kDcExplode, false, [&](AcDbObject* o) {
    auto* e = AcDbEntity::cast(o);
    if (e && e->transformBy(m) == Acad::eOk) placed.push_back(o->objectId());
    else cad::setErased(o, true);
  });
  if (es != Acad::eOk) {
    // The ellipses are not in the database yet, so they are freed here by hand.
    for (auto* e : ellipses) delete e;
    return es;
  }
  made.insert(made.end(), placed.begin(), placed.end());
  if (!ellipses.empty()) {
    AcDbBlockTableRecord* space = nullptr;
    // If the owner cannot be opened, the ellipses are dropped, but the clones already placed stay
    // and count as a success.
    if (acdbOpenObject(space, owner, AcDb::kForWrite) != Acad::eOk) {
      for (auto* e : ellipses) delete e;
      return Acad::eOk;
    }
    for (auto* el : ellipses) {
      AcDbObjectId id;
      // Once appended, the ellipse belongs to the database and is closed rather than deleted.
      if (space->appendAcDbEntity(id, el) != Acad::eOk) {
        delete el;
        continue;
      }
      el->close();
      made.push_back(id);
    }
    space->close();
  }
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus explodeReference(const AcDbBlockReference* ref, std::vector<AcDbObjectId>& made) {
  made.clear();
  AcDbDatabase* db = ref->database();
  auto* btr = blockRecordOf(ref->blockTableRecord());
  if (!db || !btr) return Acad::eInvalidInput;
  // Counted before anything is made, and in floating point so that the product cannot overflow: 20
  // copies of a block with 50 entities count as 1000.
  if (static_cast<double>(ref->copyCount()) * btr->entityIds().size() > kMostExploded) return Acad::eInvalidInput;
  for (long k = 0; k < ref->copyCount(); ++k) {
    // A stop between copies leaves those already made in the drawing and in `made`; the error
    // tells the caller to take them back.
    if (cancelPoint()) return Acad::eUserBreak;
    // The rightmost factor acts first and moves the base point to zero: with origin (5,0,0), a
    // point at (7,0,0) becomes (2,0,0) before the copy's own transform applies.
    const AcGeMatrix3d m = ref->copyTransform(k) * AcGeMatrix3d::translation(-btr->origin().asVector());
    if (Acad::ErrorStatus es = explodeCopy(ref, btr, m, made); es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

// Answers the first locked layer met among the block's live entities; an empty string means none
// was found.
std::string lockedLayerInBlock(AcDbObjectId blockId) {
  auto* btr = blockRecordOf(blockId);
  if (!btr) return "";
  for (auto id : btr->entityIds()) {
    AcDbObject* o = objectOf(id);
    if (!o || o->isErased() || !onLockedLayer(o)) continue;
    auto* layer = AcDbSymbolTableRecord::cast(objectOf(AcDbEntity::cast(o)->layerId()));
    return layer ? layer->name() : "";
  }
  return "";
}

// The message for the user, or an empty string when redefinition may go ahead.
std::string lockedRedefinitionRefusal(AcDbObjectId blockId) {
  const std::string locked = lockedLayerInBlock(blockId);
  auto* btr = blockRecordOf(blockId);
  if (locked.empty() || !btr) return "";
  return std::string("Block \"") + btr->name() + "\" holds objects on the locked layer \"" + locked +
         "\": it is not redefined.";
}

void eraseBlockContents(AcDbBlockTableRecord* btr) {
  journalBeforeChange(btr);
  for (auto eid : btr->entityIds())
    if (AcDbObject* o = objectOf(eid); o && !o->isErased()) {
      // Each entity is journaled before its flag changes, so that undo brings it back. The list is
      // emptied last, since the loop reads it.
      journalBeforeChange(o);
      setErased(o, true);
    }
  btr->entityIdsForWrite().clear();
}

Acad::ErrorStatus emptyBlockForRedefinition(AcDbObjectId blockId) {
  auto* btr = blockRecordOf(blockId);
  // Both refusals come before any change, so a refused block keeps its contents. Layout blocks are
  // not redefined.
  if (!btr || btr->isLayout()) return Acad::eInvalidBlockName;
  if (!lockedLayerInBlock(blockId).empty()) return Acad::eOnLockedLayer;
  eraseBlockContents(btr);
  return Acad::eOk;
}

}  // namespace cad

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                                   AcDbIdMapping& map, AcDb::DuplicateRecordCloning drc,
                                                   bool deferXlation) {
  // The destination is the database of the owner. Should that be this same database, the Cloner
  // goes through deepClone instead of wblockClone.
  AcDbDatabase* dest = ownerId.database();
  if (!dest) return Acad::eWrongDatabase;
  map.setContext(AcDb::kDcWblkObjects);
  map.setDrc(drc);
  map.setOrigDb(this);
  map.setDestDb(dest);
  cad::Cloner c(this, dest, map, drc);
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> primaries;
  for (auto id : ids) {
    if (id.database() != this) return Acad::eWrongDatabase;
    // What was cloned before the stop is still placed, translated and announced, so those objects
    // end closed and complete.
    if (cad::cancelPoint()) break;  // stopped: the command is rolled back
    AcDbObjectId cl = c.clone(id, ownerId, true);
    if (!cl.isNull()) primaries.push_back({cl, id});
  }
  for (auto& [cl, src] : primaries) cad::placeInOwner(cl, src, ownerId);
  if (!deferXlation) c.translate();
  for (auto& [cl, src] : primaries)
    if (AcDbObject* o = cad::objectOf(cl)) o->core().owner = ownerId;
  c.notifyAll();
  cad::tellListeners(map);
  return Acad::eOk;
}

namespace {

AcDbObjectIdArray modelSpaceEntities(AcDbDatabase* db) {
  AcDbObjectIdArray ids;
  if (auto* ms = cad::blockRecordOf(db->modelSpaceId()))
    for (auto id : ms->entityIds())
      if (!id.isErased()) ids.append(id);
  return ids;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const char* blockName, AcDbDatabase* source, bool) {
  // Stays null on each failure below; the id is answered at the very end.
  blockId = AcDbObjectId::kNull;
  if (!source || source == this) return Acad::eSelfReference;
  if (!blockName || !*blockName) return Acad::eInvalidBlockName;
  AcDbObjectId id = cad::findRecord(this, cad::kBlockTbl, blockName);
  AcDbBlockTableRecord* btr = nullptr;
  // A name already in use keeps its record and id, so existing references show the new contents.
  if (id.isNull()) {
    btr = new AcDbBlockTableRecord;
    btr->setName(blockName);
    if (cad::addRecordInternal(cad::tableOf(this, cad::kBlockTbl), btr, id) != Acad::eOk) {
      delete btr;
      return Acad::eInvalidBlockName;
    }
    // Adding the record left it open for write.
    cad::closeObject(btr);
  } else {
    if (Acad::ErrorStatus es = cad::emptyBlockForRedefinition(id); es != Acad::eOk) return es;
    btr = cad::blockRecordOf(id);
  }
  cad::journalBeforeChange(btr);
  // The source drawing's insertion base becomes the base point of the block.
  btr->setOrigin(source->insbase());
  AcDbIdMapping map;
  map.setContext(AcDb::kDcInsert);
  map.setOrigDb(source);
  map.setDestDb(this);
  // Names both drawings have keep the destination's definitions.
  cad::Cloner c(source, this, map, AcDb::kDrcIgnore);
  AcDbObjectIdArray ids = modelSpaceEntities(source);
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> primaries;
  for (auto sid : ids) {
    AcDbObjectId cl = c.clone(sid, id, true);
    if (!cl.isNull()) primaries.push_back({cl, sid});
  }
  for (auto& [cl, src] : primaries) cad::placeInOwner(cl, src, id);
  c.translate();
  for (auto& [cl, src] : primaries)
    if (AcDbObject* o = cad::objectOf(cl)) o->core().owner = id;
  // Asked after the entities are in the block's list. Bit 2 of the flags tells that the block
  // holds attribute definitions: flags 1 become 3 with some, and flags 3 become 1 without.
  bool attdefs = btr->hasAttributeDefinitions();
  btr->setBlockFlags(static_cast<int16_t>(attdefs ? (btr->blockFlags() | 2) : (btr->blockFlags() & ~2)));
  c.notifyAll();
  cad::tellListeners(map);
  blockId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::insert(const AcGeMatrix3d& xform, AcDbDatabase* source, bool) {
  if (!source || source == this) return Acad::eSelfReference;
  AcDbIdMapping map;
  map.setContext(AcDb::kDcInsert);
  map.setOrigDb(source);
  map.setDestDb(this);
  cad::Cloner c(source, this, map, AcDb::kDrcIgnore);
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> primaries;
  for (auto sid : modelSpaceEntities(source)) {
    AcDbObjectId cl = c.clone(sid, modelSpaceId(), true);
    if (!cl.isNull()) primaries.push_back({cl, sid});
  }
  for (auto& [cl, src] : primaries) cad::placeInOwner(cl, src, modelSpaceId());
  c.translate();
  // The entities are moved after translation, when their references name objects of this drawing,
  // and before reactors hear of them.
  for (auto& [cl, src] : primaries)
    if (auto* e = AcDbEntity::cast(cad::objectOf(cl))) {
      e->core().owner = modelSpaceId();
      e->transformBy(xform);
    }
  c.notifyAll();
  cad::tellListeners(map);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output, const AcDbObjectIdArray& ids, const AcGePoint3d& base) {
  // The caller owns the new drawing, which starts with the default tables and model space that the
  // clones need.
  output = new AcDbDatabase(true);
  AcDbIdMapping map;
  map.setContext(AcDb::kDcWblock);
  map.setOrigDb(this);
  map.setDestDb(output);
  cad::Cloner c(this, output, map, AcDb::kDrcIgnore);
  std::vector<std::pair<AcDbObjectId, AcDbObjectId>> primaries;
  for (auto id : ids) {
    // Ids of other drawings are passed over here, not refused.
    if (id.database() != this) continue;
    AcDbObjectId cl = c.clone(id, output->modelSpaceId(), true);
    if (!cl.isNull()) primaries.push_back({cl, id});
  }
  for (auto& [cl, src] : primaries) cad::placeInOwner(cl, src, output->modelSpaceId());
  c.translate();
  for (auto& [cl, src] : primaries)
    if (AcDbObject* o = cad::objectOf(cl)) o->core().owner = output->modelSpaceId();
  c.notifyAll();
  output->setInsbase(base);
  output->undoJournal().setRecording(false);
  output->undoJournal().setRecording(true);
  cad::tellListeners(map);
  return Acad::eOk;
}

// Copies the whole drawing by writing it as DXF text in memory and reading that into a new
// database. No id mapping is made and the clone listeners are not called.
Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output) {
  output = nullptr;
  std::string text;
  Acad::ErrorStatus es = cad::writeDxfText(this, text);
  if (es != Acad::eOk) return es;
  // Made without the default contents, since the reader fills it from the text.
  auto* db = new AcDbDatabase(false);
  es = cad::readDxfText(db, text);
  if (es != Acad::eOk) {
    // A failed read frees the partly filled drawing, and `output` stays null.
    delete db;
    return es;
  }
  output = db;
  return Acad::eOk;
}
