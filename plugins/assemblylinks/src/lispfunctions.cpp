// The AutoLISP functions: re-reading the pin settings, and three queries on an entity (the area
// of a region, the extents in the current UCS, and whether its class has a given name on its
// chain of parents). A failing query answers nil and prints nothing.
#include "lispfunctions.h"

#include <strings.h>

#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/surfaces.h"
#include "common/lispargs.h"
#include "pinconfig.h"

const char* const kLispFunctionNames[kLispFunctionCount] = {"SOLIDLINKCFGCHANGED", "TQGETAREA", "TQEXTENTS",
                                                            "TQISKINDOF"};

namespace {

// Opens the entity of an AutoLISP entity name for read; null when it cannot be had.
template <class T>
T* openNamed(const ads_name name) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return nullptr;
  T* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  return object;
}

void cfgChanged() {
  applyPinConfig();
  acedRetVoid();
}

// The entity of the call's next argument, open for read. False when the call ends here: without
// the argument nothing is answered, an entity that cannot be opened answers nil.
bool openEntityArgument(CTQLispArgs& args, AcDbEntity*& entity) {
  ads_name name;
  if (!args.getEntityName(name)) return false;
  entity = openNamed<AcDbEntity>(name);
  if (!entity) acedRetNil();
  return entity != nullptr;
}

void getArea() {
  CTQLispArgs args;
  AcDbEntity* entity = nullptr;
  if (!openEntityArgument(args, entity)) return;
  double area = 0;
  const AcDbRegion* region = AcDbRegion::cast(entity);
  const bool found = region && region->getArea(area) == Acad::eOk;
  entity->close();
  if (found) acedRetReal(area);
  else acedRetNil();
}

void extents() {
  CTQLispArgs args;
  AcDbEntity* entity = nullptr;
  if (!openEntityArgument(args, entity)) return;
  AcDbExtents box;
  const Acad::ErrorStatus es = entity->getGeomExtents(box);
  entity->close();
  resbuf wcs, ucs;
  wcs.restype = RTSHORT;
  wcs.resval.rint = 0;
  ucs.restype = RTSHORT;
  ucs.resval.rint = 1;
  ads_point low = {box.minPoint().x, box.minPoint().y, box.minPoint().z};
  ads_point high = {box.maxPoint().x, box.maxPoint().y, box.maxPoint().z};
  ads_point lowUcs, highUcs;
  if (es != Acad::eOk || acedTrans(low, &wcs, &ucs, 0, lowUcs) != RTNORM ||
      acedTrans(high, &wcs, &ucs, 0, highUcs) != RTNORM) {
    acedRetNil();
    return;
  }
  resbuf* list = acutBuildList(RT3DPOINT, lowUcs, RT3DPOINT, highUcs, 0);
  acedRetList(list);
  acutRelRb(list);
}

void isKindOf() {
  CTQLispArgs args;
  ads_name name;
  const char* className = nullptr;
  if (!args.getEntityName(name) || !args.getString(className)) return;
  AcDbObject* object = openNamed<AcDbObject>(name);
  if (!object) {
    acedRetNil();
    return;
  }
  AcRxClass* cls = object->isA();
  object->close();
  for (; cls; cls = cls->myParent())
    if (cls->name() && *cls->name() && strcasecmp(cls->name(), className) == 0) {
      acedRetT();
      return;
    }
  acedRetNil();
}

}  // namespace

bool runLispFunction(int code) {
  switch (code) {
    case 0: cfgChanged(); return true;
    case 1: getArea(); return true;
    case 2: extents(); return true;
    case 3: isKindOf(); return true;
    default: return false;
  }
}
