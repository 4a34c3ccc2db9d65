// CTQObject and CTQEntity: reading, writing, making, duplicating, erasing and transforming
// drawing objects through their DXF lists.
#include "common/wrapper.h"

#include <cstring>

#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/utilssrv.h"
#include "common/xdata.h"

namespace {

// The object of an entity name, opened; null when the name is null or the host refuses.
template <class T>
T* openByName(const CTQEname& name, AcDb::OpenMode mode, bool openErased = false) {
  if (name.isNull()) return nullptr;
  AcDbObjectId id;
  if (acdbGetObjectId(id, name.adsName()) != Acad::eOk) return nullptr;
  T* object = nullptr;
  if (acdbOpenObject(object, id, mode, openErased) != Acad::eOk) return nullptr;
  return object;
}

// Adds a string group to the list, in front of its extended data when it has some (the host
// takes no groups after them).
void putGroupBeforeXData(CTQResbufList& list, int code, const char* value) {
  if (!list.find(-3)) {
    list.putString(code, value);
    return;
  }
  // find(-3) has left the cursor on the extended data, so insert() links the new item directly in
  // front of it.
  resbuf* item = acutNewRb(code);
  acutNewString(value, item->resval.rstring);
  list.insert(item);
}

}  // namespace

// --- CTQObject ---------------------------------------------------------------------------------------

CTQObject::~CTQObject() {
  // Pending changes are written back here, while head still exists: the list's own destructor
  // frees it afterwards. A new list that was never made is simply dropped.
  if (!m_upToDate && !m_isNew) CTQObject::update();
}

int CTQObject::open(const CTQEname& name) { return openList(tqEntGet(name)); }

int CTQObject::openList(resbuf* list) {
  // A null list empties the wrapper too, so a failed open() leaves no groups of the former object
  // behind.
  attach(list);
  m_upToDate = 1;
  m_isNew = 0;
  return list ? 1 : 0;
}

int CTQObject::update() {
  if (!head) return 0;
  if (m_isNew) {
    if (!make()) return 0;
  } else if (acdbEntMod(head) != RTNORM) {
    return 0;
  }
  // A refusal by the host returns earlier, so the changes stay marked as pending.
  m_upToDate = 1;
  m_isNew = 0;
  return 1;
}

int CTQObject::make(resbuf* list) {
  const resbuf* source = list ? list : head;
  if (!source) return 0;
  ads_name made = {0, 0};
  if (acdbEntMakeX(source, made) != RTNORM) return 0;
  // Reads the made object back, which replaces and frees the list in head. A separate chain passed
  // as list is not freed here and stays with the caller.
  open(CTQEname(made));
  return hasItems();
}

int CTQObject::setNewList(resbuf* list) {
  if (!list) return 0;
  attach(list);
  m_isNew = 1;
  return 1;
}

void CTQObject::appendAllXData() {
  CTQXData all;
  if (getXData("*", all) && all.getList()) {
    // append() takes the items over, so detach() must follow; otherwise the destructor of all
    // would free items this list still holds.
    append(all.getList());
    all.detach();
  }
}

int CTQObject::duplicateAs(const char* name) {
  // Earlier changes belong to the original and are written before group 2 gets the new name. After
  // a successful make() the wrapper stands for the duplicate.
  if (!m_upToDate) update();
  if (!setString(2, name)) return 0;
  return make();
}

int CTQObject::duplicateAsWithXData(const char* name) {
  if (!m_upToDate) update();
  if (!setString(2, name)) return 0;
  appendAllXData();
  return make();
}

int CTQObject::erase() {
  // Erased objects are opened too, since the call toggles: a first call erases the object, a
  // second brings it back.
  AcDbObject* object = openByName<AcDbObject>(getEntityName(), AcDb::kForWrite, true);
  if (!object) return 0;
  const Acad::ErrorStatus es = object->erase(!object->isErased());
  object->close();
  return es == Acad::eOk ? 1 : 0;
}

CString CTQObject::getHandle() { return groupString(5); }

CString CTQObject::getType() { return groupString(0); }

CString CTQObject::getClassName() {
  const resbuf* last = nullptr;
  // Each subclass marker (group 100) overrides the one before, so AcDbEntity followed by AcDbLine
  // gives AcDbLine. Without a marker the type in group 0 is returned.
  for (const resbuf* item = head; item; item = item->rbnext)
    if (item->restype == 100) last = item;
  if (!last) return getType();
  return last->resval.rstring ? last->resval.rstring : "";
}

CString CTQObject::getName() { return groupString(2); }

int CTQObject::getFlags() { return groupInt(70, 0); }

CTQEname CTQObject::getEntityName() { return groupEname(-1); }

CTQEname CTQObject::getOwnerName() { return groupEname(330); }

int CTQObject::getCornerPoint(int n, CTQPoint3d& out) {
  if (n < 0 || n > 3 || !find(10 + n)) return 0;
  out = groupPoint(10 + n, tqOrigin);
  // A fourth corner equal to the third counts as missing, as in a three-cornered face: 0 is
  // returned although out has already been filled.
  if (n == 3) {
    const resbuf* third = find(12);
    if (third && out.isEqualWithin(tqPoint3dFromAds(third->resval.rpoint), tqDefaultTol)) return 0;
  }
  return 1;
}

int CTQObject::hasSubclass(const char* name) {
  if (!name) return 0;
  for (const resbuf* item = head; item; item = item->rbnext)
    if (item->restype == 100 && item->resval.rstring && std::strcmp(item->resval.rstring, name) == 0) return 1;
  return 0;
}

int CTQObject::setName(const char* name) { return changed(setString(2, name)); }

int CTQObject::setFlags(int value) { return changed(setInt(70, static_cast<short>(value))); }

int CTQObject::getXData(const char* appName, CTQXData& xdata) { return xdata.load(appName, getEntityName()); }

int CTQObject::regen() {
  CTQEname name = getEntityName();
  return acdbEntUpd(name.adsName());
}

CString CTQObject::groupString(int code) {
  // Like the other group readers this goes through find(), so it moves the list's cursor: onto the
  // group, or past the end when it is absent.
  const resbuf* item = find(code);
  return item && item->resval.rstring ? CString(item->resval.rstring) : CString();
}

int CTQObject::groupInt(int code, int fallback) { return find(code) ? getInt() : fallback; }

double CTQObject::groupReal(int code, double fallback) { return find(code) ? getReal() : fallback; }

CTQPoint3d CTQObject::groupPoint(int code, const CTQPoint3d& fallback) {
  CTQPoint3d point = fallback;
  if (find(code)) getPoint(point);
  return point;
}

CTQEname CTQObject::groupEname(int code) {
  CTQEname name;
  if (find(code)) getEname(name);
  return name;
}

int CTQObject::setFlagBit(int bit, int on) {
  const int flags = getFlags();
  // Clearing bit 4 of flags 5 gives 5 & ~4 = 1. A list without group 70 reads as 0, but setInt()
  // adds no group, so nothing is stored.
  return setFlags(on ? (flags | bit) : (flags & ~bit));
}

// --- CTQEntity ---------------------------------------------------------------------------------------

void CTQEntity::placeInCurrentSpace() {
  if (m_isNew && head && !find(67)) {
    if (TQUtilsSrv* utils = tqUtilsSrv()) setSpace(utils->isPaperSpace());
  }
}

int CTQEntity::update() {
  placeInCurrentSpace();
  return CTQObject::update();
}

int CTQEntity::make(resbuf* list) {
  resbuf* target = list ? list : head;
  if (!target) return 0;
  if (TQUtilsSrv* utils = tqUtilsSrv()) {
    // A second list over the same items, used only for searching and inserting. It must be
    // detached before it goes out of scope, or its destructor would free the items passed on to
    // the host.
    CTQResbufList view(target);
    CString value;
    if (!view.find(8) && utils->getVarString("clayer", &value)) putGroupBeforeXData(view, 8, value);
    if (!view.find(6) && utils->getVarString("celtype", &value)) putGroupBeforeXData(view, 6, value);
    view.detach();
  }
  return CTQObject::make(list);
}

int CTQEntity::setNewList(resbuf* list) { return CTQObject::setNewList(list); }

int CTQEntity::duplicate() {
  // Writing first keeps the original as the caller changed it; groups 67 and 410 are then altered
  // for the copy alone.
  if (!m_upToDate) update();
  TQUtilsSrv* utils = tqUtilsSrv();
  putInt(67, utils ? utils->isPaperSpace() : 0);
  // Group 410 names the original's layout and could contradict the space just set in group 67.
  if (find(410)) removeCurrent();
  return make();
}

int CTQEntity::duplicateWithXData() {
  if (!m_upToDate) update();
  CTQXData all;
  if (getXData("*", all) && all.getList()) {
    // The data goes last, behind the groups set below.
    resbuf* data = all.getList();
    all.detach();
    TQUtilsSrv* utils = tqUtilsSrv();
    putInt(67, utils ? utils->isPaperSpace() : 0);
    if (find(410)) removeCurrent();
    append(data);
    return make();
  }
  return duplicate();
}

int CTQEntity::explode(CTQEntityArray&) { return 0; }

int CTQEntity::isPointOn(const CTQPoint3d&, const CTQTol&) { return 0; }

int CTQEntity::intersectWith(CTQEntity*, CTQPointArray&) { return 0; }

int CTQEntity::getExtents(CTQPoint3d& min, CTQPoint3d& max) {
  AcDbEntity* entity = openByName<AcDbEntity>(getEntityName(), AcDb::kForRead);
  if (!entity) return 0;
  AcDbExtents extents;
  const Acad::ErrorStatus es = entity->getGeomExtents(extents);
  // Closed before the result is tested, so that a failure does not leave the entity open. min and
  // max stay untouched then.
  entity->close();
  if (es != Acad::eOk) return 0;
  const AcGePoint3d a = extents.minPoint(), b = extents.maxPoint();
  min.set(a.x, a.y, a.z);
  max.set(b.x, b.y, b.z);
  return 1;
}

// Layers defined by number belong to the layer service, which this system does not have yet.
int CTQEntity::setLayerByNumber(int number) {
  TQLayerSrv* layers = tqLayerSrv();
  CString name;
  if (!layers || !layers->getLayerName(number, &name, 1)) return 0;
  if (tqLayerExists(name)) return setLayer(name);
  // The service makes the layer by making it current; the previous layer comes back at once.
  layers->setCurrentLayer(number);
  const int result = setLayer(name);
  layers->restoreCurrentLayer();
  return result;
}

int CTQEntity::setLinetype(const char* name) {
  return changed(putString(6, name && *name ? name : "CONTINUOUS"));
}

int CTQEntity::setPropertiesFrom(CTQEntity& other) {
  setLayer(other.getLayer());
  setColor(other.getColor());
  setVisible(other.isVisible());
  // A linetype the other leaves out is ByLayer, as the host's own copies keep it.
  const CString linetype = other.getLinetype();
  setLinetype(linetype.IsEmpty() ? "BYLAYER" : linetype.GetString());
  setLinetypeScale(other.getLinetypeScale());
  return 1;
}

int CTQEntity::highlight() {
  CTQEname name = getEntityName();
  if (name.isNull()) return 0;
  acedRedraw(name.adsName(), 3);
  return 1;
}

int CTQEntity::unhighlight() {
  CTQEname name = getEntityName();
  if (name.isNull()) return 0;
  acedRedraw(name.adsName(), 4);
  return 1;
}

int CTQEntity::transformBy(const CTQMatrix3d& matrix) {
  CTQEname name = getEntityName();
  if (name.isNull()) return 0;
  // Pending changes must reach the drawing first, because the host transforms the stored entity
  // and not this list.
  if (!m_upToDate) update();
  AcDbEntity* entity = openByName<AcDbEntity>(name, AcDb::kForWrite);
  if (!entity) return 0;
  AcGeMatrix3d m;
  // Copies the entries as one block, so both matrices must have the same size and element order.
  std::memcpy(m.entry, matrix.entry, sizeof m.entry);
  const Acad::ErrorStatus es = entity->transformBy(m);
  entity->close();
  if (es != Acad::eOk) return 0;
  // The list still has the coordinates from before the transformation, so the entity is read
  // again, after it was closed.
  reopen(name);
  return 1;
}
