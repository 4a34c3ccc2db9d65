// Id mappings of deep clone: pairs (source id, clone id) in the order the objects were cloned
// (primary objects in the order given, each followed by what it owns), with the context of the
// clone (copy, explode, block, insert, write-out) and the two databases. Listeners are told at the
// end of every deep clone (the editor forwards this to its reactors as endDeepClone).
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/budgets.h"
#include "cad/dbobject.h"

class AcDbBlockReference;

class AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false, bool isOwnerXlated = true)
      : mKey(key), mValue(value), mCloned(isCloned), mPrimary(isPrimary), mOwnerXlated(isOwnerXlated) {}
  AcDbObjectId key() const { return mKey; }
  AcDbObjectId value() const { return mValue; }
  bool isCloned() const { return mCloned; }
  bool isPrimary() const { return mPrimary; }
  bool isOwnerXlated() const { return mOwnerXlated; }
  void setKey(AcDbObjectId k) { mKey = k; }
  void setValue(AcDbObjectId v) { mValue = v; }
  void setIsCloned(bool v) { mCloned = v; }
  void setIsPrimary(bool v) { mPrimary = v; }
  void setIsOwnerXlated(bool v) { mOwnerXlated = v; }
 private:
  AcDbObjectId mKey, mValue;
  bool mCloned = false, mPrimary = false, mOwnerXlated = true;
};

class AcDbIdMapping : public AcRxObject {
 public:
  AcDbIdMapping() = default;
  // Adds or replaces the pair of its key.
  Acad::ErrorStatus assign(const AcDbIdPair& pair);
  // Fills the pair of the key given in `pair`; false when the key is not mapped.
  bool compute(AcDbIdPair& pair) const;
  bool change(const AcDbIdPair& pair);
  bool del(AcDbObjectId key);
  int numPairs() const { return static_cast<int>(mPairs.size()); }
  const AcDbIdPair& pairAt(int i) const { return mPairs.at(i); }
  AcDb::DeepCloneType deepCloneContext() const { return mContext; }
  AcDb::DuplicateRecordCloning duplicateRecordCloning() const { return mDrc; }
  Acad::ErrorStatus destDb(AcDbDatabase*& db) const { db = mDest; return Acad::eOk; }
  Acad::ErrorStatus origDb(AcDbDatabase*& db) const { db = mOrig; return Acad::eOk; }
  Acad::ErrorStatus setDestDb(AcDbDatabase* db) { mDest = db; return Acad::eOk; }
  // Host internals.
  void setContext(AcDb::DeepCloneType c) { mContext = c; }
  void setDrc(AcDb::DuplicateRecordCloning d) { mDrc = d; }
  void setOrigDb(AcDbDatabase* db) { mOrig = db; }
 private:
  std::vector<AcDbIdPair> mPairs;
  std::unordered_map<int32_t, size_t> mIndex;
  AcDb::DeepCloneType mContext = AcDb::kDcCopy;
  AcDb::DuplicateRecordCloning mDrc = AcDb::kDrcIgnore;
  AcDbDatabase* mOrig = nullptr;
  AcDbDatabase* mDest = nullptr;
};

class AcDbIdMappingIter {
 public:
  explicit AcDbIdMappingIter(const AcDbIdMapping& map) : mMap(map) {}
  Acad::ErrorStatus iterateOn(const AcDbIdMapping&) { mPos = 0; return Acad::eOk; }
  void start() { mPos = 0; }
  bool getMap(AcDbIdPair& pair) const;
  bool next() { ++mPos; return !done(); }
  bool done() const { return mPos >= mMap.numPairs(); }
 private:
  const AcDbIdMapping& mMap;
  int mPos = 0;
};

namespace cad {
// Called after every deep clone of any database (the mapping is complete and translated).
using DeepCloneListener = std::function<void(AcDbIdMapping&)>;
int addDeepCloneListener(DeepCloneListener fn);
void removeDeepCloneListener(int handle);

// Deep clone within one database under the context of the command that clones (BLOCK: kDcBlock;
// AcDbDatabase::deepCloneObjects is kDcCopy). `place` sees each primary clone before the
// listeners are told (a command moves it into place there).
Acad::ErrorStatus deepCloneObjects(AcDbDatabase* db, const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                   AcDbIdMapping& map, AcDb::DeepCloneType context, bool deferXlation = false,
                                   const std::function<void(AcDbObject*)>& place = {});
using budget::kMostExploded;  // cad/budgets.h
// Explodes a block reference into the block that owns it: the definition's entities are cloned
// (context kDcExplode, with what they own) and placed by the reference, once for each copy of a
// multiple insert; circles and arcs that an unequal scaling cannot keep become ellipses. The
// reference itself stays. `made` gets the new entities. eInvalidInput, and nothing made, for more
// than kMostExploded.
Acad::ErrorStatus explodeReference(const AcDbBlockReference* ref, std::vector<AcDbObjectId>& made);
// The locked layer ("" when none) that an object of the block lies on. A redefinition of such a
// block (AcDbDatabase::insert under its name, entmake's BLOCK, emptyBlockForRedefinition) is
// refused with eOnLockedLayer and changes nothing: it would take that object out of the block.
std::string lockedLayerInBlock(AcDbObjectId blockId);
// The user's words for that refusal, naming the block and the layer; "" when the block holds
// no object on a locked layer.
std::string lockedRedefinitionRefusal(AcDbObjectId blockId);
// The old contents of a block being redefined go (erased, undoably); the record and the
// references to it stay. eOnLockedLayer, nothing changed, while lockedLayerInBlock names a layer;
// eInvalidBlockName for no block or a layout.
Acad::ErrorStatus emptyBlockForRedefinition(AcDbObjectId blockId);
}  // namespace cad
