// The registration of the wrapper classes under their class and DXF names, the factories,
// creation by entity name and the casts; the region's measure and the hatch's explode.
#include "common/wrappers.h"

#include <cstring>

#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/hatch.h"
#include "cad/surfaces.h"
#include "common/blockdef.h"
#include "common/records.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "mfc/archive.h"

namespace {

// One instance of this template exists per registered class, which gives all of them the same
// signature for the table. The caller owns the object. A class whose initialize answers anything
// but 1 yields null, and the half-made object is deleted.
template <class T>
CTQObject* factory() {
  CTQObject* object = new T;
  if (object->initialize() == 1) return object;
  delete object;
  return nullptr;
}

// One row of the table. The key is a DXF name such as LINE or a runtime class name such as
// AcDbRotatedDimension; both kinds end up in the same map.
struct Registration {
  const char* className;
  const char* key;
  TQWrapperFactory make;
};

// The class is written once and serves as text and as type: TQ_REGISTER(CTQLine, "LINE") becomes
// {"CTQLine", "LINE", factory<CTQLine>}.
#define TQ_REGISTER(Class, key) {#Class, key, factory<Class>}

// In registration order.
const Registration kClasses[] = {
    TQ_REGISTER(CTQEntity, "ENTITY"),
    TQ_REGISTER(CTQLine, "LINE"),
    TQ_REGISTER(CTQCircle, "CIRCLE"),
    TQ_REGISTER(CTQEllipse, "ELLIPSE"),
    TQ_REGISTER(CTQArc, "ARC"),
    TQ_REGISTER(CTQXline, "XLINE"),
    TQ_REGISTER(CTQRay, "RAY"),
    TQ_REGISTER(CTQSeqEnd, "SEQEND"),
    TQ_REGISTER(CTQPolyline, "POLYLINE"),
    TQ_REGISTER(CTQLWPolyline, "LWPOLYLINE"),
    TQ_REGISTER(CTQVertex, "VERTEX"),
    TQ_REGISTER(CTQBlock, "INSERT"),
    TQ_REGISTER(CTQ3dFace, "3DFACE"),
    TQ_REGISTER(CTQ3dSolid, "3DSOLID"),
    TQ_REGISTER(CTQAttributeDef, "ATTDEF"),
    TQ_REGISTER(CTQAttribute, "ATTRIB"),
    TQ_REGISTER(CTQBody, "BODY"),
    TQ_REGISTER(CTQDimension, "DIMENSION"),
    TQ_REGISTER(CTQLeader, "LEADER"),
    TQ_REGISTER(CTQMline, "MLINE"),
    TQ_REGISTER(CTQMtext, "MTEXT"),
    TQ_REGISTER(CTQPoint, "POINT"),
    TQ_REGISTER(CTQRegion, "REGION"),
    TQ_REGISTER(CTQShape, "SHAPE"),
    TQ_REGISTER(CTQSolid, "SOLID"),
    TQ_REGISTER(CTQSpline, "SPLINE"),
    TQ_REGISTER(CTQText, "TEXT"),
    TQ_REGISTER(CTQTolerance, "TOLERANCE"),
    TQ_REGISTER(CTQTrace, "TRACE"),
    TQ_REGISTER(CTQHatch, "HATCH"),
    TQ_REGISTER(CTQPin, "ASSEMBLYPIN"),
    TQ_REGISTER(CTQRotatedDimension, "AcDbRotatedDimension"),
    TQ_REGISTER(CTQDiametricDimension, "AcDbDiametricDimension"),
    TQ_REGISTER(CTQRadialDimension, "AcDbRadialDimension"),
    TQ_REGISTER(CTQ3PointAngularDimension, "AcDb3PointAngularDimension"),
    TQ_REGISTER(CTQ2LineAngularDimension, "AcDb2LineAngularDimension"),
    TQ_REGISTER(CTQAlignedDimension, "AcDbAlignedDimension"),
    TQ_REGISTER(CTQOrdinateDimension, "AcDbOrdinateDimension"),
    TQ_REGISTER(CTQAcmPartRef, "ACMPARTREF"),
    TQ_REGISTER(CTQAcamCompClone, "ACAMCOMPENTCLONE"),
    TQ_REGISTER(CTQAcmWelding, "ACMWELDSYM"),
    TQ_REGISTER(CTQAcmSurfaceTexture, "ACMSURFSYM"),
    TQ_REGISTER(CTQAcmFCF, "ACMFCFRAME"),
    TQ_REGISTER(CTQAcmDatumId, "ACMDATUMID"),
    TQ_REGISTER(CTQAcmDatumTarget, "ACMDATUMTARGET"),
    TQ_REGISTER(CTQAcmFeatId, "ACMFEATID"),
    TQ_REGISTER(CTQLinetype, "LTYPE"),
    TQ_REGISTER(CTQLayer, "LAYER"),
    TQ_REGISTER(CTQDimstyle, "DIMSTYLE"),
    TQ_REGISTER(CTQBlockDef, "BLOCK"),
    TQ_REGISTER(CTQTextStyle, "STYLE"),
    TQ_REGISTER(CTQBlockRecord, "BLOCK_RECORD"),
};

// Both maps lead to the same factories, by wrapper class name and by key. They hold void pointers,
// so a factory is cast on the way in and must be cast back to TQWrapperFactory before it is
// called.
struct ClassMaps {
  CMapStringToPtr byName;
  CMapStringToPtr byDxfName;
};

// The module's maps, filled by tqRegisterWrapperClasses when the module starts.
ClassMaps g_classes;

}  // namespace

void tqRegisterWrapperClasses() {
  // SetAt replaces an existing entry, so running this twice changes nothing, while a key used in
  // two rows would keep only the later one. Until it has run, lookups find nothing and
  // createFromName answers null.
  for (const Registration& r : kClasses) {
    g_classes.byName.SetAt(r.className, reinterpret_cast<void*>(r.make));
    g_classes.byDxfName.SetAt(r.key, reinterpret_cast<void*>(r.make));
  }
}

// Gives out the live map, not a copy. Its values are to be cast back to TQWrapperFactory and are
// best run through tqCallFactory, which handles null and exceptions.
const CMapStringToPtr& tqWrapperClassesByName() { return g_classes.byName; }

const CMapStringToPtr& tqWrapperClassesByDxfName() { return g_classes.byDxfName; }

CTQObject* tqCallFactory(TQWrapperFactory make) {
  // Turns a null factory and a thrown CException into a null result, so callers test one thing
  // only. MFC exceptions are thrown as pointers and released with Delete. Exceptions of other
  // types pass through.
  if (!make) return nullptr;
  try {
    return make();
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}

CTQObject* tqCreateByDxfName(const char* name) {
  void* make = nullptr;
  // A null name is caught before the lookup, and an unknown name answers null just as a failed
  // factory does. The caller owns the object that comes back.
  if (!name || !g_classes.byDxfName.Lookup(name, make)) return nullptr;
  return tqCallFactory(reinterpret_cast<TQWrapperFactory>(make));
}

CTQObject* CTQObject::createFromName(const CTQEname& name) {
  // A plain CTQObject is opened first only to learn which wrapper class fits; the wrapper is then
  // opened on the same name. The caller owns the result.
  CTQObject probe;
  probe.open(name);
  // The class name is tried before the DXF type because it is the narrower one. An object with
  // class AcDbRotatedDimension and type DIMENSION gets CTQRotatedDimension; asked the other way
  // round, DIMENSION would match first and give the general CTQDimension. A class name that isn't
  // registered falls back to the type.
  CTQObject* wrapper = tqCreateByDxfName(probe.getClassName());
  if (!wrapper) wrapper = tqCreateByDxfName(probe.getType());
  if (!wrapper) return nullptr;
  // The answer of open isn't passed on, so a wrapper may come back empty. That is why the
  // setFromNameArray methods test isEmpty.
  wrapper->open(name);
  return wrapper;
}

int tqIsOfDxfType(CTQObject* object, const char* dxfName) {
  // A null object answers 0. The object's own type is compared first, and hasSubclass is asked
  // only if that differs.
  return object && (object->getType() == dxfName || object->hasSubclass(dxfName)) ? 1 : 0;
}

// --- the region's measure and the hatch's explode -------------------------------------------------

int CTQRegion::getRegionMeasure(double& measure) {
  // Goes from the entity name to the object id and from there to the opened region. Each failing
  // step answers 0, and measure is written only once the area is known.
  CTQEname name = getEntityName();
  AcDbObjectId id;
  if (name.isNull() || acdbGetObjectId(id, name.adsName()) != Acad::eOk) return 0;
  AcDbRegion* region = nullptr;
  if (acdbOpenObject(region, id, AcDb::kForRead) != Acad::eOk) return 0;
  double area = 0.0;
  const Acad::ErrorStatus es = region->getArea(area);
  // Closed before the result is tested, so a failed getArea doesn't leave the region open.
  region->close();
  if (es != Acad::eOk) return 0;
  measure = area;
  return 1;
}

int CTQHatch::explode(CTQEntityArray& entities) {
  // The hatch is opened for reading only and stays in the drawing. The pieces explode returns are
  // new entities outside the database, and tqAppendPieces takes them over.
  CTQEname name = getEntityName();
  AcDbObjectId id;
  if (name.isNull() || acdbGetObjectId(id, name.adsName()) != Acad::eOk) return 0;
  AcDbHatch* hatch = nullptr;
  if (acdbOpenObject(hatch, id, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbVoidPtrArray pieces;
  const Acad::ErrorStatus es = hatch->explode(pieces);
  // The hatch is closed before the pieces are handled, because tqAppendPieces uses this wrapper as
  // the source of their properties.
  hatch->close();
  if (es != Acad::eOk) return 0;
  return tqAppendPieces(*this, pieces, entities);
}

int tqAppendPieces(CTQEntity& source, AcDbVoidPtrArray& pieces, CTQEntityArray& entities) {
  // Takes over every piece: each is either deleted or handed to the drawing, so the pointers in
  // pieces must not be used afterwards. The old size is kept because entities may already be
  // filled: going from 4 to 6 answers 1, staying at 4 answers 0.
  const int before = entities.GetSize();
  TQUtilsSrv* utils = tqUtilsSrv();
  for (void* piece : pieces) {
    auto* entity = static_cast<AcDbEntity*>(piece);
    AcDbObjectId pieceId;
    if (!utils || !utils->appendEntityId(entity, &pieceId, kTQCurrentSpace)) {
      // A piece that wasn't appended still belongs to this function and is deleted. Once appended
      // it belongs to the database and may only be closed. Without the utilities service all
      // pieces end here.
      delete entity;
      continue;
    }
    // The piece must be closed before createFromName opens the same entity by its name.
    entity->close();
    ads_name pieceName = {0, 0};
    acdbGetAdsName(pieceName, pieceId);
    CTQObject* wrapper = CTQObject::createFromName(CTQEname(pieceName));
    auto* wrapped = wrapper ? dynamic_cast<CTQEntity*>(wrapper) : nullptr;
    if (!wrapped) {
      // The piece itself stays in the drawing; only the array goes without it.
      delete wrapper;
      continue;
    }
    wrapped->setPropertiesFrom(source);
    wrapped->update();
    // From here the array owns the wrapper, and its deleteAll or removeAt deletes it.
    entities.Add(wrapped);
  }
  return entities.GetSize() > before ? 1 : 0;
}
