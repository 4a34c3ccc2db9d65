// AcDbEntity: the common entity groups (space, layer, linetype, colour, lineweight, linetype
// scale, visibility), properties, database defaults, copies, and what follows a change.
#include <cstdlib>
#include <cstring>

#include "cad/dimensions.h"
#include "cad/entity.h"
#include "cad/tables.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/filers.h"
#include "db/hostclass.h"

// Holds the properties that drawing entities share and the calls that default, copy and transform
// them. The field table ties each stored member to its group code and default. copyEntity passes
// an entity's fields through an in-memory filer into a fresh object, so only what the filer
// functions write reaches the copy. Paper space is judged from the owner block when there is a
// database, and from a stored flag otherwise. The geometry calls report failure here and are meant
// for derived classes to override.
CAD_HOST_ABSTRACT(AcDbEntity, AcDbObject)
CAD_HOST_ABSTRACT(AcDbCurve, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbEntity, AcDbObject)

namespace {

// The string comes from acutNewString, so whoever calls layer() or linetype() owns it and must
// release it with acutDelString.
char* mallocName(const std::string& s) {
  char* r = nullptr;
  acutNewString(s.c_str(), r);
  return r;
}

// Only the first 12 characters count, the length of "*Paper_Space", so numbered blocks such as
// "*Paper_Space0" match too. An owner that is no block record gives false.
bool inPaperSpace(const AcDbEntity* e) {
  auto* btr = cad::blockRecordOf(e->ownerId());
  if (!btr) return false;
  return cad::namesEqual(std::string(btr->name()).substr(0, 12), "*Paper_Space");
}

void spaceOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* e = static_cast<const AcDbEntity*>(o);
  bool paper = e->database() ? inPaperSpace(e) : false;
  // Without a database there is no owner block to ask, so the stored flag decides.
  if (!e->database()) paper = e->spaceFlag() == 1;
  // Binary data gets the stored flag even when it is 0. The other forms get group 67 only for
  // paper space, so there a missing 67 means model space.
  if (s.mode == cad::Mode::Binary) {
    s.putInt(67, e->spaceFlag());
    return;
  }
  if (paper) s.putInt(67, 1);
}

void spaceIn(AcDbObject* o, cad::DxfStream& s, bool) {
  static_cast<AcDbEntity*>(o)->setSpaceFlag(static_cast<int16_t>(s.cur().v.asInt()));
  // The handler must step past the item it consumed, or the same group would still be current.
  ++s.pos;
}

void spaceReset(AcDbObject* o) { static_cast<AcDbEntity*>(o)->setSpaceFlag(0); }

void layoutOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* e = static_cast<const AcDbEntity*>(o);
  // Entities inside an ordinary block definition belong to no layout and carry no 410.
  if (!e->database() || !cad::isLayoutBlock(e->ownerId())) return;
  s.putString(410, inPaperSpace(e) ? "Layout1" : "Model");
}

}  // namespace

const cad::FieldTable* AcDbEntity::fieldTableOf() {
  using namespace cad;
  // Built once, on the first call. Colour 256 and lineweight -1 are the BYLAYER values, so an
  // entity left at its defaults follows its layer.
  static const FieldTable t{nullptr, {
      sub("AcDbEntity"),
      //          code  member                         kind         default      flags           table
      custom(67, spaceOut, spaceIn, spaceReset),
      custom(410, layoutOut, nullptr, nullptr, kNoFile),
      fld<&AcDbEntity::mLayer>(8, FK::SymRef, S("0"), kCreate, Tbl::Layer),
      fld<&AcDbEntity::mLinetype>(6, FK::SymRef, S("BYLAYER"), kOpt, Tbl::Ltype),
      fld<&AcDbEntity::mColor>(62, FK::Int16, I(256), kOpt),
      fld<&AcDbEntity::mLineWeight>(370, FK::Int16, I(-1), kOpt),
      fld<&AcDbEntity::mLtScale>(48, FK::Real, R(1.0), kOpt),
      fld<&AcDbEntity::mInvisible>(60, FK::Int16, I(0), kOpt),
  }};
  return &t;
}

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

char* AcDbEntity::layer() const { return mallocName(cad::symbolNameOf(mLayer)); }

Acad::ErrorStatus AcDbEntity::setLayer(const char* name, bool) {
  // An entity not yet in a drawing looks the name up in the current one. The layer must already
  // exist: an unknown name gives eKeyNotFound and keeps the old layer.
  AcDbDatabase* db = database() ? database() : acdbCurDwg();
  if (!db || !name) return Acad::eNoDatabase;
  AcDbObjectId id = cad::findRecord(db, cad::kLayerTbl, name);
  if (id.isNull()) return Acad::eKeyNotFound;
  mLayer = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, bool) {
  if (!AcDbLayerTableRecord::cast(cad::objectOf(id))) return Acad::eInvalidInput;
  mLayer = id;
  return Acad::eOk;
}

char* AcDbEntity::linetype() const { return mallocName(cad::symbolNameOf(mLinetype)); }

Acad::ErrorStatus AcDbEntity::setLinetype(const char* name, bool) {
  AcDbDatabase* db = database() ? database() : acdbCurDwg();
  if (!db || !name) return Acad::eNoDatabase;
  AcDbObjectId id = cad::findRecord(db, cad::kLtypeTbl, name);
  if (id.isNull()) return Acad::eKeyNotFound;
  mLinetype = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, bool) {
  if (!AcDbLinetypeTableRecord::cast(cad::objectOf(id))) return Acad::eInvalidInput;
  mLinetype = id;
  return Acad::eOk;
}

AcCmColor AcDbEntity::color() const {
  AcCmColor c;
  c.setColorIndex(mColor);
  return c;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& c, bool) { return setColorIndex(c.colorIndex()); }

Acad::ErrorStatus AcDbEntity::setColorIndex(short index, bool) {
  // The range takes in 0 (BYBLOCK) and 256 (BYLAYER) besides the ordinary colours; setColor goes
  // through this test as well.
  if (index < 0 || index > 257) return Acad::eInvalidInput;
  mColor = index;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double s, bool) {
  if (s <= 0) return Acad::eInvalidInput;
  mLtScale = s;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight w, bool) {
  mLineWeight = static_cast<int16_t>(w);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility v, bool) {
  mInvisible = v == AcDb::kInvisible;
  return Acad::eOk;
}

bool AcDbEntity::isPaperSpace() const { return inPaperSpace(this); }

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  // The current drawing is preferred to the entity's own database when the caller names none.
  if (!db) db = acdbCurDwg();
  if (!db) db = database();
  if (!db) return;
  mLayer = db->clayer();
  if (mLayer.isNull()) mLayer = cad::findRecord(db, cad::kLayerTbl, "0");
  mLinetype = db->celtype();
  if (mLinetype.isNull()) mLinetype = db->byLayerLinetype();
  mColor = db->cecolor().colorIndex();
  mLtScale = db->celtscale() > 0 ? db->celtscale() : 1.0;
  mLineWeight = static_cast<int16_t>(db->celweight());
}

// The layer and linetype are copied as ids, so they suit this entity only when both share a
// database. The space flag stays as it was.
Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool) {
  if (!other) return Acad::eNullEntityPointer;
  mLayer = other->mLayer;
  mColor = other->mColor;
  mLinetype = other->mLinetype;
  mLtScale = other->mLtScale;
  mLineWeight = other->mLineWeight;
  mInvisible = other->mInvisible;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

AcDbEntity* AcDbEntity::copyEntity() const {
  AcRxObject* raw = isA()->create();
  auto* copy = AcDbEntity::cast(raw);
  if (!copy) {
    delete raw;
    return nullptr;
  }
  cad::BinaryFiler f(AcDb::kCopyFiler, database());
  dwgOutFields(&f);
  f.rewind();
  copy->dwgInFields(&f);
  // The fields carried over the source's links. A copy has no owner yet, and keeping the
  // dictionary or reactors would tie it to objects that know only the source.
  copy->core().owner = AcDbObjectId::kNull;
  if (cad::ObjectExtras* x = copy->core().extrasIfAny()) {
    x->xdict = AcDbObjectId::kNull;
    x->reactors.clear();
  }
  // With its owner cleared, the copy can no longer derive its space, so the source's answer is
  // stored in the flag.
  copy->mSpace = isPaperSpace() ? 1 : 0;
  copy->dropSubEntities();  // a copy owns no sub-entities yet
  return copy;
}

// On success the caller owns ent. If the transform fails, the half-made copy is deleted and ent is
// null, as happens for a class that keeps the base transformBy.
Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const {
  ent = copyEntity();
  if (!ent) return Acad::eNotApplicable;
  Acad::ErrorStatus es = ent->transformBy(xform);
  if (es != Acad::eOk) {
    delete ent;
    ent = nullptr;
  }
  return es;
}

namespace cad {

// Only dimensions are rebuilt, and not while their database is quiet.
void afterEntityChanged(AcDbEntity* ent) {
  if (AcDbDimension::cast(ent) && !quiet(ent->database())) regenerateDimension(ent);
}

}  // namespace cad
