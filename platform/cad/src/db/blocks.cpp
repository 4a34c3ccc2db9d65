// Block references with their attributes, the block transform, extents, transformation and
// explode; appending entities (and what they own) to block records.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/blocks.h"
#include "cad/blockwalk.h"
#include "cad/clone.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/polylines.h"
#include "cad/reach.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/hostclass.h"
#include "db/xdata.h"

CAD_HOST_CLASS(AcDbBlockReference, AcDbEntity, "INSERT")
CAD_DEFINE_DWG_FIELDS(AcDbBlockReference, AcDbEntity)

namespace cad {

double det3(const AcGeMatrix3d& m);

namespace {

// Why the entity, or an attribute or vertex that comes with it, lies beyond a drawing's reach;
// empty when none does.
std::string beyondReachWithParts(const AcDbEntity* ent) {
  std::string far = beyondReachOf(ent);
  if (auto* ref = AcDbBlockReference::cast(ent))
    for (size_t k = 0; far.empty() && k < ref->pendingAttributes.size(); ++k) far = beyondReachOf(ref->pendingAttributes[k]);
  if (auto* pl = AcDbComplexPolyline::cast(ent))
    for (size_t k = 0; far.empty() && k < pl->pendingVertices.size(); ++k) far = beyondReachOf(pl->pendingVertices[k]);
  return far;
}

}  // namespace

Acad::ErrorStatus appendEntityTo(AcDbBlockTableRecord* btr, AcDbEntity* ent, AcDbHandle handle) {
  AcDbDatabase* db = btr->database();
  if (ent->layerId().isNull()) {
    // An entity a drawing file gives without a layer goes on layer "0" and keeps the properties
    // the file gave it; only a new entity takes the drawing's current ones.
    if (dbi(db).loading) ent->setLayer(findRecord(db, kLayerTbl, "0"));
    else ent->setDatabaseDefaults(db);
  }
  if (ent->linetypeId().isNull()) ent->setLinetype(db->byLayerLinetype());
  // Nothing beyond a drawing's reach enters (the open has looked at the groups it read).
  if (std::string far = dbi(db).loading ? std::string() : beyondReachWithParts(ent); !far.empty()) {
    if (dbi(db).refusedAppend.empty()) dbi(db).refusedAppend = std::move(far);
    return Acad::eInvalidExtents;
  }
  Acad::ErrorStatus es = addObject(db, ent, btr->objectId(), handle);
  if (es != Acad::eOk) return es;
  appendToBlockList(btr, ent->objectId());
  std::vector<AcDbObject*> subs;
  if (auto* ref = AcDbBlockReference::cast(ent)) {
    for (auto* a : ref->pendingAttributes) {
      if (a->layerId().isNull()) a->setPropertiesFrom(ref);
      if (addObject(db, a, ref->objectId()) == Acad::eOk) {
        ref->attributeIdsForWrite().push_back(a->objectId());
        subs.push_back(a);
      } else {
        delete a;
      }
    }
    bool had = !ref->pendingAttributes.empty();
    ref->pendingAttributes.clear();
    if (had) ref->ensureSeqend();
  } else if (auto* pl = AcDbComplexPolyline::cast(ent)) {
    for (auto* v : pl->pendingVertices) {
      if (v->layerId().isNull()) v->setPropertiesFrom(pl);
      if (addObject(db, v, pl->objectId()) == Acad::eOk) {
        pl->vertexIdsForWrite().push_back(v->objectId());
        subs.push_back(v);
      } else {
        delete v;
      }
    }
    pl->pendingVertices.clear();
    if (!dbi(db).loading) pl->ensureSeqend();  // a drawing file brings its own
  }
  if (AcDbDimension::cast(ent) && !dbi(db).loading) regenerateDimension(ent);
  notifyAppended(ent);
  for (auto* s : subs) {
    notifyAppended(s);
    closeObject(s);
  }
  return Acad::eOk;
}

}  // namespace cad

AcDbBlockReference::AcDbBlockReference() = default;
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& p, AcDbObjectId btr) : mBlock(btr), mPosition(p) {}
AcDbBlockReference::~AcDbBlockReference() {
  for (auto* a : pendingAttributes) delete a;
}

void AcDbBlockReference::followOut(const AcDbObject* o, cad::DxfStream& s) {
  if (s.mode == cad::Mode::Binary) return;
  auto* r = static_cast<const AcDbBlockReference*>(o);
  bool any = false;
  for (auto id : r->mAttributes)
    if (!id.isErased()) any = true;
  if (any) s.putInt(66, 1);
}

void AcDbBlockReference::subsOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* r = static_cast<const AcDbBlockReference*>(o);
  s.putInt(90, static_cast<int64_t>(r->mAttributes.size()));
  for (auto id : r->mAttributes) s.putId(360, id);
  s.putId(361, r->mSeqEnd);
}

void AcDbBlockReference::subsIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* r = static_cast<AcDbBlockReference*>(o);
  r->mAttributes.clear();
  size_t n = static_cast<size_t>(s.cur().v.asInt());
  ++s.pos;
  for (size_t k = 0; k < n && !s.atEnd() && s.cur().code == 360; ++k, ++s.pos) r->mAttributes.push_back(s.cur().v.id);
  if (!s.atEnd() && s.cur().code == 361) {
    r->mSeqEnd = s.cur().v.id;
    ++s.pos;
  }
}

const cad::FieldTable* AcDbBlockReference::fieldTableOf() {
  using namespace cad;
  using B = AcDbBlockReference;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbBlockReference"),
      custom(66, &B::followOut, nullptr, nullptr),
      fld<&B::mBlock>(2,           FK::SymRef,  S(""), 0, Tbl::Block),
      fld<&B::mPosition>(10,       FK::Point3,  P(0, 0, 0)),
      fld<&B::mSx>(41,             FK::Real,    R(1),  kOptFile),
      fld<&B::mSy>(42,             FK::Real,    R(1),  kOptFile),
      fld<&B::mSz>(43,             FK::Real,    R(1),  kOptFile),
      fld<&B::mRotation>(50,       FK::Angle,   R(0),  kOptFile),
      fld<&B::mColumns>(70,        FK::Int16,   I(1),  kOptFile),
      fld<&B::mRows>(71,           FK::Int16,   I(1),  kOptFile),
      fld<&B::mColumnSpacing>(44,  FK::Real,    R(0),  kOptFile),
      fld<&B::mRowSpacing>(45,     FK::Real,    R(0),  kOptFile),
      fld<&B::mNormal>(210,        FK::Vector3, kZ(),  kOptFile),
      custom(90, &B::subsOut, &B::subsIn, nullptr, kBinOnly),
  }};
  return &t;
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) {
  if (!AcDbBlockTableRecord::cast(cad::objectOf(id))) return Acad::eInvalidInput;
  mBlock = id;
  return Acad::eOk;
}
AcGePoint3d AcDbBlockReference::position() const { return cad::ocsToWcs(mPosition, mNormal); }
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p) { mPosition = cad::wcsToOcs(p, mNormal); return Acad::eOk; }
// The rotation is kept as a drawing file keeps it (a saved reference opens the same).
Acad::ErrorStatus AcDbBlockReference::setRotation(double a) { mRotation = cad::fileAngle(a); return Acad::eOk; }
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s) {
  if (s.sx == 0 || s.sy == 0 || s.sz == 0) return Acad::eInvalidInput;
  mSx = s.sx;
  mSy = s.sy;
  mSz = s.sz;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  AcGePoint3d p = position();
  mNormal = n.normal();
  mPosition = cad::wcsToOcs(p, mNormal);
  return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGeMatrix3d scale;
  scale(0, 0) = mSx;
  scale(1, 1) = mSy;
  scale(2, 2) = mSz;
  AcGeMatrix3d rot = AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis);
  AcGeMatrix3d move = AcGeMatrix3d::translation(mPosition.asVector());
  return AcGeMatrix3d::planeToWorld(mNormal) * move * rot * scale;
}

long AcDbBlockReference::copyCount() const {
  return static_cast<long>(std::max<int>(mColumns, 1)) * std::max<int>(mRows, 1);
}

AcGeMatrix3d AcDbBlockReference::copyTransform(long k) const {
  const long columns = std::max<int>(mColumns, 1);
  if (k <= 0 || k >= copyCount()) return blockTransform();
  AcGeMatrix3d scale;
  scale(0, 0) = mSx;
  scale(1, 1) = mSy;
  scale(2, 2) = mSz;
  const AcGeVector3d offset((k % columns) * mColumnSpacing, (k / columns) * mRowSpacing, 0);
  return AcGeMatrix3d::planeToWorld(mNormal) * AcGeMatrix3d::translation(mPosition.asVector()) *
         AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis) * AcGeMatrix3d::translation(offset) * scale;
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const { return new AcDbObjectIterator(mAttributes); }

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attr) {
  id = AcDbObjectId::kNull;
  if (!attr) return Acad::eNullEntityPointer;
  if (!database()) {
    pendingAttributes.push_back(attr);
    return Acad::eOk;
  }
  return cad::appendSubEntity(this, attr, mAttributes, mSeqEnd, id);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attr) {
  AcDbObjectId id;
  return appendAttribute(id, attr);
}

Acad::ErrorStatus AcDbBlockReference::openAttribute(AcDbAttribute*& attr, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  attr = nullptr;
  bool mine = false;
  for (auto a : mAttributes)
    if (a == id) mine = true;
  if (!mine) return Acad::eKeyNotFound;
  return acdbOpenObject(attr, id, mode, openErased);
}

void AcDbBlockReference::subEntityIds(AcDbObjectIdArray& ids) const {
  for (auto id : mAttributes) ids.append(id);
  if (!mSeqEnd.isNull()) ids.append(mSeqEnd);
}

void AcDbBlockReference::dropSubEntities() {
  mAttributes.clear();
  mSeqEnd = AcDbObjectId::kNull;
}

void AcDbBlockReference::ensureSeqend() { cad::ensureSeqend(this, mSeqEnd); }

namespace {

// A copy of a block entity placed by a transform; circles and arcs that a non-uniform transform
// cannot keep become ellipses.
AcDbEntity* placedCopy(const AcDbEntity* src, const AcGeMatrix3d& m) {
  AcDbEntity* copy = src->copyEntity();
  if (!copy) return nullptr;
  Acad::ErrorStatus es = copy->transformBy(m);
  if (es == Acad::eCannotScaleNonUniformly) {
    AcDbEllipse* el = nullptr;
    if (auto* c = AcDbCircle::cast(copy)) {
      el = new AcDbEllipse(c->center(), c->normal(), cad::arbitraryXAxis(c->normal()) * c->radius(), 1.0);
    } else if (auto* a = AcDbArc::cast(copy)) {
      el = new AcDbEllipse(a->center(), a->normal(), cad::arbitraryXAxis(a->normal()) * a->radius(), 1.0,
                           a->startAngle(), a->endAngle() < a->startAngle() ? a->endAngle() + cad::kTwoPi : a->endAngle());
    }
    if (el) {
      el->setPropertiesFrom(copy);
      if (!copy->core().peek().xdata.empty()) el->core().extras().xdata = copy->core().peek().xdata;
      delete copy;
      copy = el;
      es = copy->transformBy(m);
    }
  }
  if (es != Acad::eOk) {
    delete copy;
    return nullptr;
  }
  return copy;
}

}  // namespace

namespace {

// Block records whose contents are being measured: a block that holds a reference to itself,
// directly or through others, adds nothing the second time.
thread_local std::vector<AcDbObjectId> tWalking;
// Boxes of block contents in block coordinates while a BlockExtentsScope lives.
thread_local std::unordered_map<int32_t, AcDbExtents>* tBoxes = nullptr;
// Set when a cycle was cut: a box measured below such a cut is not kept (it depends on the way in).
thread_local bool tCycleCut = false;

// Whether each axis goes to one axis (rotations by quarter turns, mirrors, scales): the box of the
// transformed contents is then the transformed box.
bool axisAligned(const AcGeMatrix3d& m) {
  for (int r = 0; r < 3; ++r) {
    int nonzero = 0;
    double big = std::max({std::fabs(m(r, 0)), std::fabs(m(r, 1)), std::fabs(m(r, 2))});
    for (int c = 0; c < 3; ++c)
      if (std::fabs(m(r, c)) > big * 1e-12) ++nonzero;
    if (nonzero != 1) return false;
  }
  return true;
}

// A reference's box in the coordinates of the block that holds it, from the box of its block's
// contents: that box transformed (a bound of the contents when the transform turns them), with
// its attributes' boxes.
AcDbExtents referenceBox(const AcDbBlockReference* ref, const AcDbBlockTableRecord* btr, const AcDbExtents& contents) {
  AcDbExtents e;
  if (!contents.isEmpty()) {
    AcDbExtents box = contents;
    box.transformBy(ref->blockTransform() * AcGeMatrix3d::translation(-btr->origin().asVector()));
    e.addExt(box);
  }
  for (auto id : ref->attributeIds()) {
    auto* a = AcDbEntity::cast(cad::objectOf(id));
    AcDbExtents pe;
    if (a && !a->isErased() && a->getGeomExtents(pe) == Acad::eOk) e.addExt(pe);
  }
  return e;
}

// The box of a block's entities in its own coordinates (attribute definitions left out). The
// blocks it holds references to are measured first, each once, by a walk without recursion (a
// terminating signal ends the session in it); a reference is counted by its block's box
// transformed. A reference to a block the walk is inside closes a cycle and adds nothing.
AcDbExtents contentsBox(const AcDbBlockTableRecord* root) {
  if (tBoxes) {
    auto it = tBoxes->find(root->objectId().asOldId());
    if (it != tBoxes->end()) return it->second;
  }
  std::unordered_map<int32_t, AcDbExtents> measured;  // in this walk, cycles cut or not
  auto known = [&](AcDbObjectId block) -> const AcDbExtents* {
    if (auto it = measured.find(block.asOldId()); it != measured.end()) return &it->second;
    if (tBoxes)
      if (auto it = tBoxes->find(block.asOldId()); it != tBoxes->end()) return &it->second;
    return nullptr;
  };
  struct Frame {
    const AcDbBlockTableRecord* btr;
    size_t next;
    AcDbExtents box;
    bool cut;  // a cycle was cut below this block: its box depends on the way in
  };
  std::vector<Frame> frames;
  const size_t outside = tWalking.size();
  std::unordered_set<int32_t> inside;  // the blocks of the frames
  auto entered = [&](AcDbObjectId block) {
    return inside.count(block.asOldId()) ||
           std::find(tWalking.begin(), tWalking.begin() + static_cast<std::ptrdiff_t>(outside), block) !=
               tWalking.begin() + static_cast<std::ptrdiff_t>(outside);
  };
  frames.push_back({root, 0, {}, false});
  tWalking.push_back(root->objectId());
  inside.insert(root->objectId().asOldId());
  AcDbExtents result;
  while (!frames.empty()) {
    Frame& f = frames.back();
    const std::vector<AcDbObjectId>& ids = f.btr->entityIds();
    if (f.next < ids.size()) {
      cad::endIfSignalled();
      auto* ent = AcDbEntity::cast(cad::objectOf(ids[f.next]));
      if (!ent || ent->isErased() || AcDbAttributeDefinition::cast(ent)) {
        ++f.next;
        continue;
      }
      auto* ref = AcDbBlockReference::cast(ent);
      auto* inner = ref ? cad::blockRecordOf(ref->blockTableRecord()) : nullptr;
      if (!ref || !inner) {
        AcDbExtents pe;
        if (!ref && ent->getGeomExtents(pe) == Acad::eOk) f.box.addExt(pe);
        ++f.next;
        continue;
      }
      if (const AcDbExtents* box = known(inner->objectId())) {
        f.box.addExt(referenceBox(ref, inner, *box));
        ++f.next;
        continue;
      }
      if (entered(inner->objectId())) {
        f.cut = true;
        tCycleCut = true;
        f.box.addExt(referenceBox(ref, inner, AcDbExtents()));
        ++f.next;
        continue;
      }
      tWalking.push_back(inner->objectId());
      inside.insert(inner->objectId().asOldId());
      frames.push_back({inner, 0, {}, false});  // measured first; this reference is counted after
      continue;
    }
    Frame done = std::move(frames.back());
    frames.pop_back();
    tWalking.pop_back();
    inside.erase(done.btr->objectId().asOldId());
    measured[done.btr->objectId().asOldId()] = done.box;
    if (tBoxes && !done.cut) (*tBoxes)[done.btr->objectId().asOldId()] = done.box;
    if (!frames.empty()) frames.back().cut = frames.back().cut || done.cut;
    else result = done.box;
  }
  tWalking.resize(outside);
  return result;
}

}  // namespace

namespace cad {
AcDbExtents blockContentsBox(AcDbObjectId block) {
  auto* btr = blockRecordOf(block);
  if (!btr) return {};
  if (std::find(tWalking.begin(), tWalking.end(), block) != tWalking.end()) {
    tCycleCut = true;
    return {};
  }
  return contentsBox(btr);
}

BlockExtentsScope::BlockExtentsScope() : mOwner(tBoxes == nullptr) {
  if (mOwner) tBoxes = new std::unordered_map<int32_t, AcDbExtents>;
}
BlockExtentsScope::~BlockExtentsScope() {
  if (!mOwner) return;
  delete tBoxes;
  tBoxes = nullptr;
}

bool BlockWalk::enter(AcDbObjectId block) {
  if (std::find(mInside.begin(), mInside.end(), block) != mInside.end()) return false;
  mInside.push_back(block);
  return true;
}

void BlockWalk::leave() {
  if (!mInside.empty()) mInside.pop_back();
}

}  // namespace cad

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& e) const {
  auto* btr = cad::blockRecordOf(mBlock);
  if (!btr) return Acad::eInvalidInput;
  e = AcDbExtents();
  bool cycle = std::find(tWalking.begin(), tWalking.end(), mBlock) != tWalking.end();
  if (cycle) tCycleCut = true;
  if (!cycle) {
    AcGeMatrix3d m = blockTransform() * AcGeMatrix3d::translation(-btr->origin().asVector());
    if (axisAligned(m)) {
      AcDbExtents box = contentsBox(btr);
      if (!box.isEmpty()) {
        box.transformBy(m);
        e.addExt(box);
      }
    } else {
      tWalking.push_back(mBlock);
      for (auto id : btr->entityIds()) {
        auto* ent = AcDbEntity::cast(cad::objectOf(id));
        if (!ent || ent->isErased() || AcDbAttributeDefinition::cast(ent)) continue;
        AcDbExtents pe;
        if (auto* ref = AcDbBlockReference::cast(ent)) {
          // a nested reference by its block's box, placed by both transforms
          auto* inner = cad::blockRecordOf(ref->blockTableRecord());
          if (!inner) continue;
          const bool closes = std::find(tWalking.begin(), tWalking.end(), inner->objectId()) != tWalking.end();
          if (closes) tCycleCut = true;
          pe = referenceBox(ref, inner, closes ? AcDbExtents() : contentsBox(inner));
          pe.transformBy(m);
        } else if (AcDbEntity* copy = placedCopy(ent, m)) {
          // Each entity is placed by the reference's transform (circles and arcs become ellipses
          // under non-uniform scaling); an entity that cannot be placed counts by its transformed box.
          Acad::ErrorStatus es = copy->getGeomExtents(pe);
          delete copy;
          if (es != Acad::eOk) continue;
        } else {
          if (ent->getGeomExtents(pe) != Acad::eOk) continue;
          pe.transformBy(m);
        }
        e.addExt(pe);
      }
      tWalking.pop_back();
    }
  }
  for (auto id : mAttributes) {
    auto* a = AcDbEntity::cast(cad::objectOf(id));
    AcDbExtents pe;
    if (a && !a->isErased() && a->getGeomExtents(pe) == Acad::eOk) e.addExt(pe);
  }
  return e.isEmpty() ? Acad::eNullExtents : Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xf) {
  AcGeMatrix3d t = xf * blockTransform();
  AcGePoint3d o;
  AcGeVector3d vx, vy, vz;
  t.getCoordSystem(o, vx, vy, vz);
  if (vx.isZeroLength() || vy.isZeroLength() || vz.isZeroLength()) return Acad::eInvalidInput;
  AcGeVector3d n = vz.normal();
  double sx = vx.length(), sy = vy.length(), sz = vz.length();
  if (vx.crossProduct(vy).dotProduct(n) < 0) sy = -sy;  // mirrored
  AcGeVector3d ox = cad::wcsToOcs(vx, n);
  mNormal = n;
  mRotation = cad::fileAngle(std::atan2(ox.y, ox.x));
  mSx = sx * (mSx < 0 && mSy < 0 ? 1 : 1);
  mSy = sy;
  mSz = sz;
  mPosition = cad::wcsToOcs(o, n);
  for (auto id : mAttributes)
    if (auto* a = AcDbEntity::cast(cad::objectOf(id)); a && !a->isErased()) {
      cad::journalBeforeChange(a);
      a->transformBy(xf);
    }
  return cad::xdataFollows(this, xf);
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& set) const {
  auto* btr = cad::blockRecordOf(mBlock);
  if (!btr) return Acad::eInvalidInput;
  if (static_cast<double>(copyCount()) * btr->entityIds().size() > cad::kMostExploded) return Acad::eInvalidInput;
  const int before = set.length();
  for (long k = 0; k < copyCount(); ++k) {
    if (cad::cancelPoint()) {  // stopped: none of the copies is handed out
      for (int i = before; i < set.length(); ++i) delete static_cast<AcDbEntity*>(set[i]);
      set.setLogicalLength(before);
      return Acad::eUserBreak;
    }
    const AcGeMatrix3d m = copyTransform(k) * AcGeMatrix3d::translation(-btr->origin().asVector());
    for (auto id : btr->entityIds()) {
      auto* ent = AcDbEntity::cast(cad::objectOf(id));
      if (!ent || ent->isErased()) continue;
      AcDbEntity* copy = placedCopy(ent, m);
      if (copy) set.append(copy);
    }
  }
  return Acad::eOk;
}
