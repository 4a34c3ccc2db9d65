// The editing service: transformations of entities given as selection sets or id lists, copies
// into the target space (mirror, copy and move, polar array), erasing, and Booleans of solids or
// regions.
#include <cmath>

#include "cad/clone.h"
#include "cad/database.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/surfaces.h"
#include "cad/terminal.h"
#include "common/transaction.h"
#include "services.h"

namespace {

AcDbDatabase* editDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The selection's ids through the service as registered, then the id operation.
template <class Operation>
int withSelection(TQXavEditSrv& service, const ads_name ss, Operation operation) {
  AcDbObjectIdArray ids;
  // The operation does not run on a partly read selection. An empty selection does reach it, and
  // each operation decides what an empty list answers.
  if (!service.SelsetIds(ss, ids)) return 0;
  return operation(ids);
}

// Both names as ids, the id operation, the result as a name.
template <class Operation>
int withNames(ads_name result, const ads_name first, const ads_name second, Operation operation) {
  AcDbObjectId a, b, made;
  if (!result || acdbGetObjectId(a, first) != Acad::eOk || acdbGetObjectId(b, second) != Acad::eOk) return 0;
  ads_name name;
  if (!operation(&made, a, b) || acdbGetAdsName(name, made) != Acad::eOk) return 0;
  result[0] = name[0];
  result[1] = name[1];
  return 1;
}

}  // namespace

int XavEditSrv::resetSpaceId() {
  // Back to the null id: until setSpaceId() is called again, the copying functions answer 0 with a
  // message.
  space_ = AcDbObjectId();
  return 1;
}

int XavEditSrv::setSpaceId(AcDbObjectId id) {
  space_ = id;
  return 1;
}

AcDbObjectId XavEditSrv::target() const { return drawlib::targetOrSaid(space_); }

// --- transformations ----------------------------------------------------------------------------

int XavEditSrv::transformObjects(const AcDbObjectIdArray& ids, const AcGeMatrix3d& transform) {
  // One transaction for the whole list, on which moving, turning, scaling and mirroring all rest.
  // Entities that cannot be opened or transformed are passed over, and one success is enough for
  // 1: of three ids with one erased, two are transformed and the answer is 1.
  AcDbTransactionManager* transactions = tqCurDocTransactionManager();
  // An empty list answers 0 here, while Erase() answers 1 for one.
  if (ids.isEmpty() || !transactions) return 0;
  transactions->startTransaction();
  int transformed = 0;
  for (const AcDbObjectId& id : ids) {
    AcDbObject* object = nullptr;
    if (transactions->getObject(object, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (AcDbEntity* entity = AcDbEntity::cast(object); entity && entity->transformBy(transform) == Acad::eOk)
      ++transformed;
  }
  transactions->endTransaction();
  return transformed > 0 ? 1 : 0;
}

int XavEditSrv::transformSelection(const ads_name ss, const AcGeMatrix3d& transform) {
  // The ids come from the service registered under this name, while the transformation runs on
  // this object; the other selection functions read the ids through this object as well.
  TQXavEditSrv* registered = tqHostService<TQXavEditSrv>("TQEditSrv");
  if (!registered) return 0;
  return withSelection(*registered, ss, [&](const AcDbObjectIdArray& ids) { return transformObjects(ids, transform); });
}

int XavEditSrv::rotateIds(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle, AcGeVector3d axis) {
  // The angle is in radians. The X, Y and Z forms, by ids or by selection, all end here.
  return transformObjects(ids, AcGeMatrix3d::rotation(angle, axis, base));
}

int XavEditSrv::rotateIdsX(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle) {
  return rotateIds(ids, base, angle, AcGeVector3d::kXAxis);
}

int XavEditSrv::rotateIdsY(const AcDbObjectIdArray& ids, const AcGePoint3d& base, double angle) {
  return rotateIds(ids, base, angle, AcGeVector3d::kYAxis);
}

int XavEditSrv::rotate(const ads_name ss, const AcGePoint3d& base, double angle) {
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) {
    return rotateIds(ids, base, angle, AcGeVector3d::kZAxis);
  });
}

int XavEditSrv::rotateX(const ads_name ss, const AcGePoint3d& base, double angle) {
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) { return rotateIdsX(ids, base, angle); });
}

int XavEditSrv::rotateY(const ads_name ss, const AcGePoint3d& base, double angle) {
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) { return rotateIdsY(ids, base, angle); });
}

int XavEditSrv::moveIds(const AcDbObjectIdArray& ids, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGeVector3d by = to - from;
  // No displacement is a success without a transaction, even for an empty list. copyMoveIds()
  // relies on it: a copy in place must not count as a failed move and be erased.
  if (by.isZeroLength()) return 1;
  return transformObjects(ids, AcGeMatrix3d::translation(by));
}

int XavEditSrv::move(const ads_name ss, const AcGePoint3d& from, const AcGePoint3d& to) {
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) { return moveIds(ids, from, to); });
}

int XavEditSrv::scaleIds(const AcDbObjectIdArray& ids, double factor) {
  // Scaled about the world origin, so positions change as well: with factor 2 a point at (10, 0,
  // 0) goes to (20, 0, 0).
  return transformObjects(ids, AcGeMatrix3d::scaling(factor));
}

int XavEditSrv::scale(const ads_name ss, double factor) {
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) { return scaleIds(ids, factor); });
}

// --- copies -------------------------------------------------------------------------------------

// Each source's clone is looked up by its id: the mapping also holds what the sources own
// (attributes, vertices), so its first pairs are not the sources' clones in general.
int XavEditSrv::copyIds(const AcDbObjectIdArray& ids, AcDbObjectIdArray& result) {
  AcDbDatabase* db = editDatabase();
  if (target().isNull() || !db) return 0;
  AcDbIdMapping map;
  if (db->deepCloneObjects(ids, target(), map) != Acad::eOk) return 0;
  // `result` is replaced, not added to, and must be another array than `ids`: clearing a shared
  // one would empty the sources before the loop.
  result.setLogicalLength(0);
  for (const AcDbObjectId& id : ids) {
    AcDbIdPair pair(id, AcDbObjectId(), false);
    if (!map.compute(pair) || !pair.isCloned()) return 0;
    result.append(pair.value());
  }
  return 1;
}

int XavEditSrv::copyMoveIds(const AcDbObjectIdArray& ids, const AcGePoint3d& from, const AcGePoint3d& to,
                            AcDbObjectIdArray& result) {
  if (target().isNull() || !copyIds(ids, result)) return 0;
  // The copies are already in the drawing here; when the move fails they are erased, so that they
  // do not stay on top of the sources.
  if (moveIds(result, from, to)) return 1;
  Erase(result);
  return 0;
}

int XavEditSrv::copy(const ads_name ss, const AcGePoint3d& from, const AcGePoint3d& to) {
  if (target().isNull()) return 0;
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) {
    AcDbObjectIdArray copies;
    return copyMoveIds(ids, from, to, copies);
  });
}

// Mirror planes are vertical, so z stays; any other axis code moves the copies by the point.
int XavEditSrv::mirrorIds(const AcDbObjectIdArray& ids, short axis, const AcGePoint3d& point,
                          AcDbObjectIdArray& result) {
  if (target().isNull() || !copyIds(ids, result)) return 0;
  AcGeMatrix3d m;
  if (axis == 0)
    m.setToMirroring(point, AcGeVector3d::kYAxis);
  else if (axis == 1)
    m.setToMirroring(point, AcGeVector3d::kXAxis);
  else
    m = AcGeMatrix3d::translation(point.asVector());
  return transformObjects(result, m);
}

int XavEditSrv::mirrorSelection(const ads_name ss, short axis, const AcGePoint3d& point) {
  if (target().isNull()) return 0;
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) {
    AcDbObjectIdArray copies;
    return mirrorIds(ids, axis, point, copies);
  });
}

int XavEditSrv::arrayIds(const AcDbObjectIdArray& ids, const AcGePoint3d& center, short count,
                         AcDbObjectIdArray& result) {
  if (target().isNull()) return 0;
  const int n = count;
  // One item is the source itself, so there is nothing to copy and `result` stays as given.
  if (n <= 1) return 1;
  // For a count of 6 the step is 60 degrees and the loop runs 5 times; the sources are the item at
  // 0 degrees.
  const AcGeMatrix3d step = AcGeMatrix3d::rotation(2 * cad::kPi / n, AcGeVector3d::kZAxis, center);
  // Each pass copies the copies of the pass before and turns them one step further, so the same
  // matrix serves for 60, 120 and up to 300 degrees.
  AcDbObjectIdArray source = ids;
  for (int i = 0; i < n - 1; ++i) {
    // Asked between passes, so a cancel does not split a pass; the copies of finished passes are
    // already in `result`.
    if (cad::cancelPoint()) return 0;
    AcDbObjectIdArray copies;
    if (!copyIds(source, copies) || !transformObjects(copies, step)) return 0;
    // Added to what the caller's array holds, unlike copyIds(), so 2 sources with a count of 6 add
    // 10 ids.
    result.append(copies);
    source = copies;
  }
  return 1;
}

int XavEditSrv::array(const ads_name ss, const AcGePoint3d& center, short count) {
  if (target().isNull()) return 0;
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) {
    AcDbObjectIdArray copies;
    return arrayIds(ids, center, count, copies);
  });
}

// --- erasing ------------------------------------------------------------------------------------

int XavEditSrv::Erase(const AcDbObjectIdArray& ids) {
  if (ids.isEmpty()) return 1;
  AcDbTransactionManager* transactions = tqCurDocTransactionManager();
  if (!transactions) return 0;
  transactions->startTransaction();
  for (const AcDbObjectId& id : ids) {
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = transactions->getObject(object, id, AcDb::kForWrite);
    // Already erased is the wanted state, so it is no error; this also covers an id listed twice.
    if (es == Acad::eWasErased) continue;
    if (es != Acad::eOk) {
      acutPrintf("\nXavEdit Erase(): Error opening object for write [es==%d : %s]\n", static_cast<int>(es),
                 acadErrorStatusText(es));
      // Aborting brings back the objects erased earlier in this call.
      transactions->abortTransaction();
      return 0;
    }
    // An object the host refuses to erase undoes the call as well: no partial erasure.
    if (const Acad::ErrorStatus erased = object->erase(); erased != Acad::eOk) {
      acutPrintf("\nXavEdit Erase(): Error erasing object [es==%d : %s]\n", static_cast<int>(erased),
                 acadErrorStatusText(erased));
      transactions->abortTransaction();
      return 0;
    }
  }
  transactions->endTransaction();
  return 1;
}

int XavEditSrv::erase(const ads_name ss) {
  return withSelection(*this, ss, [&](const AcDbObjectIdArray& ids) { return Erase(ids); });
}

int XavEditSrv::SelsetIds(const ads_name ss, AcDbObjectIdArray& result) {
  long length = 0;
  if (acedSSLength(ss, &length) != RTNORM) {
    acutPrintf("\nXavEdit SelsetIds() : Invalid selection set.\n");
    return 0;
  }
  // Sized first and then filled by index; an empty selection leaves an empty list and answers 1.
  result.setLogicalLength(static_cast<int>(length));
  for (long i = 0; i < length; ++i) {
    ads_name member;
    AcDbObjectId id;
    // Preset so that a failed acedSSName() is reported as an error and its unfilled `member` is
    // not used.
    Acad::ErrorStatus es = Acad::eInvalidInput;
    if (acedSSName(ss, i, member) == RTNORM) es = acdbGetObjectId(id, member);
    if (es != Acad::eOk) {
      acutPrintf("\nXavEdit SelsetIds() : Error retrieving object id [es==%d : %s]\n", static_cast<int>(es),
                 acadErrorStatusText(es));
      // Cut to the ids read so far, so no unset entry remains: a failure at index 3 leaves 3 ids.
      result.setLogicalLength(static_cast<int>(i));
      return 0;
    }
    result.setAt(static_cast<int>(i), id);
  }
  return 1;
}

// --- Booleans -----------------------------------------------------------------------------------

int XavEditSrv::booleanIds(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second, int operation) {
  AcDbTransactionManager* transactions = tqCurDocTransactionManager();
  if (!transactions || operation < 0 || operation > 2) return 0;
  const auto op = static_cast<AcDb::BoolOperType>(operation);
  transactions->startTransaction();
  AcDbObject* a = nullptr;
  AcDbObject* b = nullptr;
  // The same id twice is refused, as the second operand is erased at the end. The && chain opens
  // `second` only after `first`.
  bool ok = first != second && transactions->getObject(a, first, AcDb::kForWrite) == Acad::eOk &&
            transactions->getObject(b, second, AcDb::kForWrite) == Acad::eOk;
  if (ok) {
    // Both must be solids or both regions; a solid with a region falls to the last branch and
    // fails.
    auto* solidA = dynamic_cast<AcDb3dSolid*>(a);
    auto* solidB = dynamic_cast<AcDb3dSolid*>(b);
    auto* regionA = dynamic_cast<AcDbRegion*>(a);
    auto* regionB = dynamic_cast<AcDbRegion*>(b);
    if (solidA && solidB)
      ok = solidA->booleanOper(op, solidB) == Acad::eOk;
    else if (regionA && regionB)
      ok = regionA->booleanOper(op, regionB) == Acad::eOk;
    else
      ok = false;
  }
  // `b` is touched only when ok holds, so it is not null here. An abort also takes back the
  // Boolean already applied to `a`.
  if (!ok || b->erase() != Acad::eOk) {
    transactions->abortTransaction();
    return 0;
  }
  // The outcome lives on in the first operand, which keeps its id.
  if (result) *result = first;
  transactions->endTransaction();
  return 1;
}

int XavEditSrv::subtract(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) {
  // The order matters: `second` is cut out of `first`. For unite and intersect it only decides
  // which id survives.
  return booleanIds(result, first, second, AcDb::kBoolSubtract);
}
int XavEditSrv::unite(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) {
  return booleanIds(result, first, second, AcDb::kBoolUnite);
}
int XavEditSrv::intersect(AcDbObjectId* result, AcDbObjectId first, AcDbObjectId second) {
  return booleanIds(result, first, second, AcDb::kBoolIntersect);
}

int XavEditSrv::subtractAds(ads_name result, const ads_name first, const ads_name second) {
  // On success the result name is that of the first operand, since booleanIds() answers with its
  // id.
  return withNames(result, first, second, [&](AcDbObjectId* r, AcDbObjectId a, AcDbObjectId b) {
    return subtract(r, a, b);
  });
}
int XavEditSrv::uniteAds(ads_name result, const ads_name first, const ads_name second) {
  return withNames(result, first, second, [&](AcDbObjectId* r, AcDbObjectId a, AcDbObjectId b) {
    return unite(r, a, b);
  });
}
int XavEditSrv::intersectAds(ads_name result, const ads_name first, const ads_name second) {
  return withNames(result, first, second, [&](AcDbObjectId* r, AcDbObjectId a, AcDbObjectId b) {
    return intersect(r, a, b);
  });
}
