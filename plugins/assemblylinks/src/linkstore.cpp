// The link store's operations over the host database: finding or making a space's XLinks
// object, the graph rules of appending, searches, pruning, and the links of cloned parts.
#include "linkstore.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/dictionaries.h"
#include "common/transaction.h"
#include "solidlinkapp.h"

namespace linkstore {

namespace {

constexpr const char* kZelko = "ZELKO";
constexpr const char* kModelKey = "XAVXLINKSMSPACE";
constexpr const char* kPaperKey = "XAVXLINKSPSPACE";

Acad::ErrorStatus openThrough(AcTransaction* tr, AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode) {
  return tr ? tr->getObject(obj, id, mode) : acdbOpenAcDbObject(obj, id, mode);
}

// Ends a direct open; objects of a transaction stay with it.
void release(AcTransaction* tr, AcDbObject* obj) {
  if (!tr && obj) obj->close();
}

// A new object of the database: held by the current document's transaction, or left open.
void adopt(AcTransaction* tr, AcDbObject* obj) {
  if (!tr) return;
  if (AcDbTransactionManager* tm = tqCurDocTransactionManager()) tm->addNewlyCreatedDBRObject(obj, true);
}

AcDbDatabase* workingDatabase() {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  return services ? services->workingDatabase() : nullptr;
}

const char* spaceKey(int space) {
  if (space == kPaperSpace) return kPaperKey;
  if (space == kModelSpace) return kModelKey;
  if (space == kCurrentSpace) return slIsPaperSpace() ? kPaperKey : kModelKey;
  return nullptr;
}

// Opens "ZELKO" (made when asked for); null when missing or refused.
AcDbDictionary* openZelko(AcTransaction* tr, AcDbDatabase* db, int mode) {
  AcDbObject* obj = nullptr;
  if (openThrough(tr, obj, db->namedObjectsDictionaryId(), AcDb::kForRead) != Acad::eOk) return nullptr;
  auto* nod = AcDbDictionary::cast(obj);
  if (!nod) {
    release(tr, obj);
    return nullptr;
  }
  AcDbObjectId zelkoId;
  AcDbDictionary* zelko = nullptr;
  if (nod->getAt(kZelko, zelkoId) == Acad::eOk) {
    AcDbObject* found = nullptr;
    if (openThrough(tr, found, zelkoId, AcDb::kForRead) == Acad::eOk) {
      zelko = AcDbDictionary::cast(found);
      if (!zelko) release(tr, found);
    }
  } else if (mode == kCreate && (nod->isWriteEnabled() || nod->upgradeOpen() == Acad::eOk)) {
    zelko = new AcDbDictionary;
    if (nod->setAt(kZelko, zelko, zelkoId) != Acad::eOk) {
      delete zelko;
      zelko = nullptr;
    } else {
      adopt(tr, zelko);
    }
  }
  release(tr, nod);
  return zelko;
}

// Whether the new link would close a cycle: its child reaches its parent down the stored links
// (each part reached looked up by parent, so a new leaf costs one look-up).
// A link whose parent or child is gone (erased, or not read back with the drawing) binds
// nothing: its child is free and it takes no part in a cycle.
bool isDead(const XLink* link) {
  for (const AcDbObjectId& id : {link->sourceId(), link->targetId()})
    if (id.isNull() || !id.isValid() || id.isErased()) return true;
  return false;
}

bool closesCycle(const XLinks* xlinks, const XLink* link) {
  const AcDbObjectId parent = link->sourceId();
  std::vector<AcDbObjectId> todo = {link->targetId()};
  std::set<AcDbObjectId> seen;
  while (!todo.empty()) {
    const AcDbObjectId part = todo.back();
    todo.pop_back();
    if (part == parent) return true;
    if (!seen.insert(part).second) continue;
    for (int i : xlinks->linksFromParent(part)) {
      const XLink* stored = xlinks->at(i);
      if (!isDead(stored)) todo.push_back(stored->targetId());
    }
  }
  return false;
}

// Opens or upgrades the store for writing; whether it has to go back to reading afterwards.
bool makeWritable(XLinks* xlinks, bool& downgrade) {
  downgrade = false;
  if (xlinks->isWriteEnabled()) return true;
  if (xlinks->upgradeOpen() != Acad::eOk) return false;
  downgrade = true;
  return true;
}

// The clone of a key when the mapping marks it cloned; null otherwise.
AcDbObjectId cloneOf(const AcDbIdMapping& map, AcDbObjectId key) {
  AcDbIdPair pair(key, AcDbObjectId::kNull, false);
  if (!map.compute(pair) || !pair.isCloned()) return AcDbObjectId::kNull;
  return pair.value();
}

}  // namespace

int getLinksObject(AcTransaction* tr, XLinks*& xlinks, int mode, AcDbDatabase* db, int space) {
  xlinks = nullptr;
  if (!db) db = workingDatabase();
  const char* key = spaceKey(space);
  if (!db || !key) return 0;
  AcDbDictionary* zelko = openZelko(tr, db, mode);
  if (!zelko) return 0;
  AcDbObjectId id;
  if (zelko->getAt(key, id) == Acad::eOk) {
    AcDbObject* obj = nullptr;
    if (openThrough(tr, obj, id, mode == kCreate ? AcDb::kForWrite : AcDb::kForRead) == Acad::eOk) {
      xlinks = XLinks::cast(obj);
      if (!xlinks) release(tr, obj);
    }
  } else if (mode == kCreate && (zelko->isWriteEnabled() || zelko->upgradeOpen() == Acad::eOk)) {
    auto* made = new XLinks;
    if (zelko->setAt(key, made, id) == Acad::eOk) {
      adopt(tr, made);
      xlinks = made;
    } else {
      delete made;
    }
  }
  release(tr, zelko);
  return xlinks ? 1 : 0;
}

int storeLink(AcTransaction* tr, XLink* link, AcDbDatabase* db, int space) {
  XLinks* xlinks = nullptr;
  if (!getLinksObject(tr, xlinks, kCreate, db, space)) return 0;
  const int stored = appendLinkChecked(xlinks, link);
  release(tr, xlinks);
  return stored;
}

int appendLinkChecked(XLinks* xlinks, XLink* link) {
  if (!xlinks || !link) return 0;
  // The links the new one meets: those of its parent and of its child (a full store: all).
  std::vector<int> met;
  if (xlinks->count() >= XLinks::kMaxLinks) {
    for (int i = 0; i < xlinks->count(); ++i) met.push_back(i);
  } else {
    met = xlinks->linksOfPart(link->sourceId());
    for (int i : xlinks->linksOfPart(link->targetId())) met.push_back(i);
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
  }
  bool dead = false;
  for (int i : met) {
    const XLink* stored = xlinks->at(i);
    if (isDead(stored)) dead = true;
    else if (stored->targetId() == link->targetId()) return 0;
  }
  if (closesCycle(xlinks, link)) return 0;
  bool downgrade = false;
  if (!makeWritable(xlinks, downgrade)) return 0;
  // The dead links met go with the change that finds them (an UNDO brings them back with it).
  for (auto i = met.rbegin(); dead && i != met.rend(); ++i)
    if (isDead(xlinks->at(*i))) xlinks->removeAt(*i);
  const int index = xlinks->append(link);
  if (downgrade) xlinks->downgradeOpen();
  return index >= 0 ? 1 : 0;
}

int findLinkByTarget(AcTransaction* tr, AcDbObjectId part, const XLink*& link, int& index, XLinks*& xlinks) {
  link = nullptr;
  index = -1;
  if (!getLinksObject(tr, xlinks, kRead, nullptr, kCurrentSpace)) return 0;
  if ((index = xlinks->firstOfChild(part)) >= 0) {
    link = xlinks->at(index);
    return 1;
  }
  release(tr, xlinks);
  xlinks = nullptr;
  return 0;
}

const XLink* findLinkOfChild(AcTransaction* tr, AcDbObjectId part, XLinks*& xlinks) {
  const XLink* link = nullptr;
  int index = -1;
  return findLinkByTarget(tr, part, link, index, xlinks) ? link : nullptr;
}

int removeLinkByTarget(AcTransaction* tr, AcDbObjectId part) {
  const XLink* link = nullptr;
  XLinks* xlinks = nullptr;
  int index = -1;
  if (!findLinkByTarget(tr, part, link, index, xlinks)) return 0;
  bool downgrade = false;
  if (makeWritable(xlinks, downgrade)) {
    xlinks->removeAt(index);
    if (downgrade) xlinks->downgradeOpen();
  }
  release(tr, xlinks);
  return 1;
}

int findRootParts(AcTransaction* tr, AcDbObjectIdArray& ids, int* linkCount) {
  if (linkCount) *linkCount = 0;
  XLinks* xlinks = nullptr;
  if (!getLinksObject(tr, xlinks, kRead, nullptr, kCurrentSpace)) return 0;
  std::vector<AcDbObjectId> sources;
  std::set<AcDbObjectId> targets;
  for (int i = 0; i < xlinks->count();) {
    const XLink* link = xlinks->at(i);
    if (link->sourceId().isNull() || link->targetId().isNull()) {
      bool downgrade = false;
      if (!makeWritable(xlinks, downgrade)) {
        ++i;
        continue;
      }
      xlinks->removeAt(i);
      if (downgrade) xlinks->downgradeOpen();
      continue;
    }
    sources.push_back(link->sourceId());
    targets.insert(link->targetId());
    ++i;
  }
  release(tr, xlinks);
  if (linkCount) *linkCount = static_cast<int>(sources.size());
  std::set<AcDbObjectId> found;
  for (AcDbObjectId source : sources)
    if (!targets.count(source) && found.insert(source).second) ids.append(source);
  return found.empty() ? 0 : 1;
}

void cloneLinks(AcDbIdMapping& map) {
  if (solidlinkApp().cloneLinksEnabled != 1) return;
  AcDbDatabase* working = workingDatabase();
  AcDbDatabase* orig = nullptr;
  AcDbDatabase* dest = nullptr;
  map.origDb(orig);
  map.destDb(dest);
  const AcDb::DeepCloneType context = map.deepCloneContext();
  if (!working) return;
  if (context == AcDb::kDcInsert && (!orig || orig == dest)) return;
  if (context == AcDb::kDcWblock && !dest) return;
  if (context != AcDb::kDcCopy && context != AcDb::kDcExplode && context != AcDb::kDcBlock &&
      context != AcDb::kDcInsert && context != AcDb::kDcWblock)
    return;
  AcDbTransactionManager* tm = tqCurDocTransactionManager();
  if (!tm) return;
  AcTransaction* tr = tm->startTransaction();

  // Objects of other drawings are opened directly and closed at the end.
  XLinks* source = nullptr;
  XLinks* target = nullptr;
  XLinks* directSource = nullptr;
  XLinks* directTarget = nullptr;
  bool ready = false;
  switch (context) {
    case AcDb::kDcCopy:
    case AcDb::kDcExplode:
    case AcDb::kDcBlock:
      ready = getLinksObject(tr, source, kRead, working, kCurrentSpace);
      target = source;
      break;
    case AcDb::kDcInsert:
      ready = getLinksObject(nullptr, directSource, kRead, orig, kModelSpace) &&
              getLinksObject(tr, target, kCreate, working, kCurrentSpace);
      source = directSource;
      break;
    default:  // write-out
      ready = getLinksObject(tr, source, kRead, working, kCurrentSpace) &&
              getLinksObject(nullptr, directTarget, kCreate, dest, kModelSpace);
      target = directTarget;
      break;
  }
  // The store that changes is opened for write once, at its first change (each write open
  // files the whole store).
  XLinks* changing = context == AcDb::kDcBlock ? source : target;
  bool writable = false, downgrade = false;
  auto makeChangeable = [&] { return writable || (writable = makeWritable(changing, downgrade)); };
  if (ready) {
    // Child part -> its link (the first one, as a search by child finds it).
    std::map<AcDbObjectId, int> byTarget;
    for (int i = 0, n = source->count(); i < n; ++i) byTarget.emplace(source->at(i)->targetId(), i);
    for (int p = 0; p < map.numPairs(); ++p) {
      const AcDbIdPair& pair = map.pairAt(p);
      if (!pair.isCloned()) continue;
      auto it = byTarget.find(pair.key());
      if (it == byTarget.end()) continue;
      const XLink* link = source->at(it->second);
      const AcDbObjectId parentClone = cloneOf(map, link->sourceId());
      if (parentClone.isNull()) continue;  // a child without its parent keeps no link
      if (!makeChangeable()) break;
      if (context == AcDb::kDcBlock) {
        XLink moved = *link;
        moved.setSourceId(parentClone);
        moved.setTargetId(pair.value());
        changing->replaceAt(it->second, moved);
        continue;
      }
      auto* copy = new XLink(*link);
      copy->setSourceId(parentClone);
      copy->setTargetId(pair.value());
      if (!appendLinkChecked(target, copy)) delete copy;
    }
    if (downgrade) changing->downgradeOpen();
  }
  if (directSource) directSource->close();
  if (directTarget) directTarget->close();
  tm->endTransaction();
}

int removeLinksOfPart(AcDbDatabase* db, AcDbObjectId part) {
  // Through the transaction that runs (the store may be open in it), else opened directly.
  AcDbTransactionManager* tm = db == workingDatabase() ? tqCurDocTransactionManager() : nullptr;
  AcTransaction* tr = tm ? tm->topTransaction() : nullptr;
  int removed = 0;
  for (int space : {kModelSpace, kPaperSpace}) {
    XLinks* xlinks = nullptr;
    if (!getLinksObject(tr, xlinks, kRead, db, space)) continue;
    bool writable = false, downgrade = false;
    const std::vector<int> named = xlinks->linksOfPart(part);
    for (auto i = named.rbegin(); i != named.rend(); ++i) {
      if (!writable && !(writable = makeWritable(xlinks, downgrade))) break;
      xlinks->removeAt(*i);
      ++removed;
    }
    if (downgrade && tr) xlinks->downgradeOpen();
    release(tr, xlinks);
  }
  return removed;
}

int removeLinksOfPin(AcTransaction* tr, AcDbObjectId record, double pinNumber, std::vector<DroppedLink>& dropped) {
  XLinks* xlinks = nullptr;
  if (!getLinksObject(tr, xlinks, kRead, nullptr, kCurrentSpace)) return 0;
  // Whether the part is a reference of the pin's block.
  auto ofRecord = [&](AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (id.isNull() || openThrough(tr, object, id, AcDb::kForRead) != Acad::eOk) return false;
    auto* part = AcDbBlockReference::cast(object);
    const bool same = part && part->blockTableRecord() == record;
    release(tr, object);
    return same;
  };
  bool writable = false, downgrade = false;
  for (int i = 0; i < xlinks->count();) {
    const XLink* link = xlinks->at(i);
    const bool uses = (link->sourcePinNumber() == pinNumber && ofRecord(link->sourceId())) ||
                      (link->targetPinNumber() == pinNumber && ofRecord(link->targetId()));
    if (!uses) {
      ++i;
      continue;
    }
    if (!writable && !(writable = makeWritable(xlinks, downgrade))) break;
    dropped.push_back({link->sourceId(), link->targetId()});
    xlinks->removeAt(i);
  }
  if (downgrade) xlinks->downgradeOpen();
  release(tr, xlinks);
  return static_cast<int>(dropped.size());
}

}  // namespace linkstore
