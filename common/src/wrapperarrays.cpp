// The selection set of entity names and the wrapper arrays.
#include "common/wrapperarrays.h"

#include <algorithm>
#include <cstring>

#include "cad/input.h"
#include "cad/selection.h"
#include "common/pickfirst.h"

namespace {

// A host selection set of the names; 0 and none allocated when there are none.
template <class Names>
int hostSet(int count, Names nameAt, ads_name ss) {
  // The caller gets ownership of ss only with the answer 1 and must then free it with acedSSFree.
  // On 0 there is nothing to free, because the set was never made or has been freed here.
  if (count == 0) return 0;
  // With both names null, acedSSAdd makes a new empty set. The calls in the loop pass ss as source
  // and as result, so that one set grows in place.
  if (acedSSAdd(nullptr, nullptr, ss) != RTNORM) return 0;
  for (int i = 0; i < count; ++i) {
    CTQEname name = nameAt(i);
    if (!name.isNull()) acedSSAdd(name.adsName(), ss, ss);
  }
  long length = 0;
  // Null names are passed over, so a count above 0 can still end in an empty set. The length
  // decides, not the count: three null names give length 0, and the set is freed.
  if (acedSSLength(ss, &length) == RTNORM && length > 0) return 1;
  acedSSFree(ss);
  return 0;
}

}  // namespace

// --- CTQSelectionSet ------------------------------------------------------------------------------

int CTQSelectionSet::setFromObjectArray(CTQObjectArray& objects) {
  // The names are copied out of the wrappers, and the wrappers stay with the array that was passed
  // in.
  RemoveAll();
  for (int i = 0; i < objects.GetSize(); ++i) Add(objects[i]->getEntityName());
  return GetSize() > 0 ? 1 : 0;
}

// Reads the host's set by index and leaves it allocated; freeing ss stays with the caller, as
// select and selectToChange do. The earlier names are dropped first, even if the length can't be
// read.
int CTQSelectionSet::setFromSelectionSet(const ads_name ss) {
  RemoveAll();
  long length = 0;
  if (acedSSLength(ss, &length) != RTNORM) return 0;
  for (long i = 0; i < length; ++i) {
    ads_name name = {0, 0};
    const int rc = acedSSName(ss, i, name);
    if (rc == RTCAN) break;  // stopped at the cancel point: the command is cancelled
    // An index that answers neither RTNORM nor RTCAN is left out and the loop goes on, so the
    // array can be shorter than the host's set.
    if (rc == RTNORM) Add(CTQEname(name));
  }
  return GetSize() > 0 ? 1 : 0;
}

namespace {

// The pick-first objects the filter passes, else the user's selection: RTNORM or acedSSGet's answer.
int pickFirstOrSelect(const char* prompt, const resbuf* filter, ads_name ss) {
  if (tqTakePickFirst(filter, ss) == RTNORM) return RTNORM;
  // The prompt is printed separately because the acedSSGet call below carries only the filter. It
  // appears only when the pick-first objects gave nothing, and a null prompt prints nothing.
  if (prompt) acutPrintf("%s", prompt);
  return acedSSGet(nullptr, nullptr, nullptr, filter, ss);
}

}  // namespace

int CTQSelectionSet::select(const char* prompt, const resbuf* filter) {
  // Selects, takes the highlighting off, copies the names and frees the host's set, so the caller
  // has only this array to look after. If nothing is selected, it returns before
  // setFromSelectionSet and the names from an earlier selection remain.
  ads_name ss = {0, 0};
  if (pickFirstOrSelect(prompt, filter, ss) != RTNORM) return 0;
  long length = 0;
  acedSSLength(ss, &length);
  for (long i = 0; i < length; ++i) {
    ads_name name = {0, 0};
    // Mode 4 of acedRedraw takes the highlighting off an entity without changing the entity
    // itself.
    if (acedSSName(ss, i, name) == RTNORM) acedRedraw(name, 4);
  }
  const int filled = setFromSelectionSet(ss);
  acedSSFree(ss);
  return filled;
}

int CTQSelectionSet::selectToChange(const char* prompt, const resbuf* filter) {
  // Works like select, but passes the set through tqLeaveOutLocked before the names are read and
  // does not touch the highlighting.
  ads_name ss = {0, 0};
  if (pickFirstOrSelect(prompt, filter, ss) != RTNORM) return 0;
  if (tqLeaveOutLocked(ss) == 0) {
    // The host's set exists at this point even though the answer is 0, so it has to be freed on
    // this path too.
    acedSSFree(ss);
    return 0;
  }
  const int filled = setFromSelectionSet(ss);
  acedSSFree(ss);
  return filled;
}

CTQSelectionSet& CTQSelectionSet::assign(CTQObjectArray& objects) {
  setFromObjectArray(objects);
  return *this;
}

int CTQSelectionSet::addToSelectionSet(ads_name ss) {
  // Makes a new host set rather than extending one that ss already names, since hostSet overwrites
  // ss. The caller frees it after an answer of 1.
  return hostSet(GetSize(), [this](int i) { return GetAt(i); }, ss);
}

// --- CTQObjectArray -------------------------------------------------------------------------------

int CTQObjectArray::setFromNameArray(const CTQSelectionSet& names) {
  RemoveAll();
  for (int i = 0; i < names.GetSize(); ++i) {
    CTQObject* wrapper = CTQObject::createFromName(names.GetAt(i));
    // Names without a registered wrapper and wrappers that stay empty are left out, so positions
    // here need not match those in names. Of five names with one of each kind, three wrappers
    // remain.
    if (!wrapper) continue;
    if (wrapper->isEmpty())
      delete wrapper;
    else
      Add(wrapper);
  }
  return GetSize() > 0 ? 1 : 0;
}

CTQObjectArray& CTQObjectArray::assign(const CTQSelectionSet& names) {
  setFromNameArray(names);
  return *this;
}

// --- CTQEntityArray -------------------------------------------------------------------------------

int CTQEntityArray::select(const char* prompt, const resbuf* filter) {
  // The names are collected in a local set first. If the selection gives nothing, the wrappers
  // already in this array are kept, because deleteAll runs only in setFromNameArray.
  CTQSelectionSet names;
  if (!names.select(prompt, filter)) return 0;
  return setFromNameArray(names);
}

int CTQEntityArray::selectToChange(const char* prompt, const resbuf* filter) {
  CTQSelectionSet names;
  if (!names.selectToChange(prompt, filter)) return 0;
  return setFromNameArray(names);
}

int CTQEntityArray::setFromNameArray(const CTQSelectionSet& names) {
  // This array owns its wrappers, so refilling it deletes the old ones. Pointers taken from it
  // earlier are invalid afterwards.
  deleteAll();
  for (int i = 0; i < names.GetSize(); ++i) {
    CTQObject* wrapper = CTQObject::createFromName(names.GetAt(i));
    // The cast gives null for a null wrapper and for one that is no CTQEntity. The else branch
    // therefore deletes wrapper and not entity, which would be null for a wrapper of another kind.
    auto* entity = dynamic_cast<CTQEntity*>(wrapper);
    if (entity && !entity->isEmpty())
      Add(entity);
    else
      delete wrapper;
  }
  return GetSize() > 0 ? 1 : 0;
}

int CTQEntityArray::setFromSelectionSet(const ads_name ss) {
  CTQSelectionSet names;
  if (!names.setFromSelectionSet(ss)) return 0;
  return setFromNameArray(names);
}

CTQEntityArray& CTQEntityArray::assign(const CTQSelectionSet& names) {
  setFromNameArray(names);
  return *this;
}

void CTQEntityArray::removeAt(int index) {
  // Indexes outside the array are ignored: with three entries, -1 and 3 do nothing. The wrapper is
  // deleted before its slot goes, since the slot holds the pointer to it.
  if (index < 0 || index >= GetSize()) return;
  delete GetAt(index);
  RemoveAt(index);
}

void CTQEntityArray::duplicateAll() {
  each([](CTQEntity& e) { e.duplicate(); });
}

void CTQEntityArray::duplicateAllWithXData() {
  each([](CTQEntity& e) { e.duplicateWithXData(); });
}

int CTQEntityArray::addToSelectionSet(ads_name ss) {
  // The names are read from the wrappers at the moment of the call, and a wrapper with a null name
  // is passed over by hostSet.
  return hostSet(GetSize(), [this](int i) { return GetAt(i)->getEntityName(); }, ss);
}

int CTQEntityArray::getExtents(CTQPoint3d& min, CTQPoint3d& max) {
  // Joins the boxes of the entities that have one. Boxes (0,0,0)-(2,1,0) and (1,-3,0)-(5,0,0) give
  // (0,-3,0)-(5,1,0). When no entity has extents, the answer is 0 and min and max keep their
  // values.
  bool any = false;
  CTQPoint3d low, high;
  each([&](CTQEntity& e) {
    CTQPoint3d a, b;
    if (!e.getExtents(a, b)) return;
    if (!any) {
      // The first box is taken over whole, so the starting values of low and high never enter the
      // comparison. The return leaves only the lambda, and each goes on with the next entity.
      low = a;
      high = b;
      any = true;
      return;
    }
    low.set(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
    high.set(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
  });
  if (!any) return 0;
  min = low;
  max = high;
  return 1;
}

void CTQEntityArray::transformAll(const CTQMatrix3d& matrix) {
  each([&](CTQEntity& e) { e.transformBy(matrix); });
}

void CTQEntityArray::transformAllAtOnce(const CTQMatrix3d& matrix) {
  // Hands the whole set to the host in one call, where transformAll goes through each wrapper's
  // transformBy.
  ads_name ss = {0, 0};
  if (!addToSelectionSet(ss)) return;
  ads_matrix m;
  // The copy takes the 16 doubles of an ads_matrix, so entry must hold them contiguously and in
  // the same order.
  std::memcpy(m, matrix.entry, sizeof m);
  acedXformSS(ss, m);
  acedSSFree(ss);
  // The host changes the entities without going through the wrappers, so each wrapper is opened
  // again on its own name afterwards.
  each([](CTQEntity& e) { e.open(e.getEntityName()); });
}

void CTQEntityArray::setColorAll(int value) {
  each([&](CTQEntity& e) { e.setColor(value); });
}

void CTQEntityArray::setLayerAll(const char* name) {
  each([&](CTQEntity& e) { e.setLayer(name); });
}

void CTQEntityArray::setLinetypeAll(const char* name) {
  each([&](CTQEntity& e) { e.setLinetype(name); });
}

void CTQEntityArray::setLinetypeScaleAll(double value) {
  each([&](CTQEntity& e) { e.setLinetypeScale(value); });
}

void CTQEntityArray::setNormalAll(const CTQPoint3d& normal) {
  each([&](CTQEntity& e) { e.setNormal(normal); });
}

void CTQEntityArray::setVisibleAll(int flag) {
  each([&](CTQEntity& e) { e.setVisible(flag); });
}

void CTQEntityArray::setThicknessAll(double value) {
  each([&](CTQEntity& e) { e.setThickness(value); });
}

// The one source is the giver and the wrappers in this array are the receivers.
void CTQEntityArray::setPropertiesFromAll(CTQEntity& source) {
  each([&](CTQEntity& e) { e.setPropertiesFrom(source); });
}

void CTQEntityArray::setPaperSpaceAll(int value) {
  each([&](CTQEntity& e) { e.setSpace(value); });
}

void CTQEntityArray::highlightAll() {
  each([](CTQEntity& e) { e.highlight(); });
}

void CTQEntityArray::unhighlightAll() {
  each([](CTQEntity& e) { e.unhighlight(); });
}
