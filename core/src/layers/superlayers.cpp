// The layer groups of a drawing: the list built from the layer table, the states folded over
// each group's layers and written back, new groups, renames and the current group.
#include "core/superlayers.h"

#include "common/blockdef.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/wrapperarrays.h"
#include "core/kernel.h"

namespace {

const char kNoGroup[] = "*0";

// Folds one layer's state (0 or 1) into a group's: the first layer sets it, a different one
// makes it mixed.
void fold(int& state, int value) {
  // Here -1 means that no layer was seen yet. Layers with 0, 0 and 1 take the state from -1 to 0,
  // 0 and 2, and it then stays 2 because no layer value equals it.
  if (state == -1) state = value;
  else if (state != value) state = 2;
}

// Guards the writing in apply: a mixed or unset state is skipped, so each layer keeps its own
// value.
int isBinary(int state) { return state == 0 || state == 1; }

CString separatorText() { return CString(tqKernel().getLayerSeparator()); }

// The plain name of the visibility layer (defined layer 15); 0 when it has no definition.
int visibilityLayerName(CString* name) {
  TQLayerSrv* layers = tqLayerSrv();
  return layers ? layers->getLayerName(15, name, 0) : 0;
}

}  // namespace

// The order is frozen, locked, off, the same as in createGroup. All are plain integers, so a
// swapped pair compiles without complaint.
void CTQSuperLayer::set(int frozenState, int lockedState, int offState, int frozenInNewViewportsState,
                        int plotState) {
  frozen = frozenState;
  locked = lockedState;
  off = offState;
  frozenInNewViewports = frozenInNewViewportsState;
  plot = plotState;
}

int CTQSuperLayer::apply() {
  CString vis;
  // Without a definition of layer 15 nothing is written. Success also proves that the layer
  // service exists, which the pointer below relies on.
  if (!visibilityLayerName(&vis)) return 0;
  TQLayerSrv* service = tqLayerSrv();
  for (int i = 0; i < layers.GetSize(); ++i) {
    CTQLayer layer;
    if (!layer.open(layers[i])) continue;
    // The visibility layer of the group is recognised by its plain name, as when folding.
    CString group, plain;
    if (!service->splitLayerName(layer.getName(), &group, &plain)) plain = layer.getName();
    // The visibility layer keeps its own on or off state, since the group's state was folded
    // without it; the other states apply to it too.
    if (isBinary(off) && plain != vis) layer.setOff(off);
    if (isBinary(frozen)) layer.setFrozen(frozen);
    if (isBinary(locked)) layer.setLocked(locked);
    if (isBinary(frozenInNewViewports)) layer.setFrozenInNewViewports(frozenInNewViewports);
    if (isBinary(plot)) layer.setPlottable(plot);
    layer.update();
  }
  return 1;
}

int CTQSuperLayer::rename(const char* newName) {
  TQLayerSrv* service = tqLayerSrv();
  if (!service) return 0;
  name = newName;
  for (int i = 0; i < layers.GetSize(); ++i) {
    CTQLayer layer;
    if (!layer.open(layers[i])) continue;
    CString group, plain;
    // Layers without a group are left alone. For the others the part before the plain name is
    // replaced: "EG_WALL" becomes "OG_WALL". The stored layer references are entity names, not
    // layer names, so they need no update.
    if (!service->splitLayerName(layer.getName(), &group, &plain)) continue;
    layer.setName(CString(newName) + separatorText() + plain);
    layer.update();
  }
  return 1;
}

int CTQSuperLayer::makeCurrent() {
  if (layers.GetSize() == 0) return 0;
  CTQLayer layer;
  // The first layer stands for the group: the first one met in the layer table, or the copy that
  // createGroup made.
  if (!layer.open(layers[0])) return 0;
  layer.setCurrent();
  return 1;
}

CTQSuperLayerList::~CTQSuperLayerList() {
  // The list owns its records, so pointers from lookup and findByName must not outlive it.
  for (int i = 0; i < m_groups.GetSize(); ++i) delete m_groups[i];
}

int CTQSuperLayerList::build() {
  // Has to come first, as addLayer compares each layer with this name. Without the definition no
  // groups are built.
  if (!visibilityLayerName(&m_visLayerName)) return 0;
  CTQObjectArray records;
  CTQSymbolTable table;
  table.getRecords("LAYER", records);
  for (int i = 0; i < records.GetSize(); ++i) {
    if (auto* layer = dynamic_cast<CTQLayer*>(records[i])) addLayer(*layer);
  }
  return count() > 0 ? 1 : 0;
}

int CTQSuperLayerList::addLayer(CTQLayer& layer) {
  TQLayerSrv* service = tqLayerSrv();
  const CString name = layer.getName();
  CString group, plain;
  const int grouped = service && service->splitLayerName(name, &group, &plain);
  if (!grouped) {
    // Both parts are set again, since splitLayerName may have filled them although it answered 0.
    group = kNoGroup;
    plain = name;
  }
  CTQSuperLayer* record = findByName(group);
  const bool added = record == nullptr;
  if (added) record = new CTQSuperLayer(group);
  if (plain != m_visLayerName) fold(record->off, layer.isOff());
  fold(record->frozenInNewViewports, layer.isFrozenInNewViewports());
  fold(record->frozen, layer.isFrozen());
  fold(record->locked, layer.isLocked());
  fold(record->plot, layer.isPlottable());
  record->addLayer(layer.getEntityName());
  if (added) m_groups.Add(record);
  return 1;
}

int CTQSuperLayerList::findIndex(const char* name, int* position) const {
  for (int i = 0; i < m_groups.GetSize(); ++i) {
    if (m_groups[i]->name.CompareNoCase(name ? name : "") == 0) {
      if (position) *position = i;
      return 1;
    }
  }
  // When nothing matches, the position is the number of groups, one past the last.
  if (position) *position = m_groups.GetSize();
  return 0;
}

CTQSuperLayer* CTQSuperLayerList::lookup(int position) const {
  return position >= 0 && position < m_groups.GetSize() ? m_groups[position] : nullptr;
}

CTQSuperLayer* CTQSuperLayerList::findByName(const char* name) const {
  int position = 0;
  return findIndex(name, &position) ? m_groups[position] : nullptr;
}

int CTQSuperLayerList::createGroup(const char* name, int frozen, int locked, int off, int frozenInNewViewports,
                                   int plot, CTQEname* created) {
  TQLayerSrv* service = tqLayerSrv();
  if (!service || !name) return 0;
  CTQLayer layer;
  if (!layer.open(layer.getCurrentName())) return 0;
  CString group, plain;
  if (!service->splitLayerName(layer.getName(), &group, &plain)) plain = layer.getName();
  // The new group starts with one layer, a copy of the current one under the same plain name: with
  // "EG_WALL" current, "OG" gets "OG_WALL". If that layer exists the method gives up before
  // changing anything.
  const CString newName = CString(name) + separatorText() + plain;
  if (tqLayerExists(newName)) return 0;
  if (!layer.duplicateAs(newName)) return 0;
  // From here the layer object stands for the copy, so the states below do not touch the current
  // layer.
  layer.setOff(off);
  layer.setFrozen(frozen);
  layer.setLocked(locked);
  layer.setFrozenInNewViewports(frozenInNewViewports);
  layer.setPlottable(plot);
  layer.update();
  const CTQEname entity = layer.getEntityName();
  if (created) *created = entity;
  auto* record = new CTQSuperLayer(name);
  record->set(frozen, locked, off, frozenInNewViewports, plot);
  record->addLayer(entity);
  // The list takes over the record, which makes the new group available to findByName and
  // activate.
  m_groups.Add(record);
  return 1;
}

int CTQSuperLayerList::activate(const char* name) {
  CTQSuperLayer* record = findByName(name);
  return record ? record->makeCurrent() : 0;
}

CString CTQSuperLayerList::freeNumericName() const {
  CString text;
  for (int n = 1;; ++n) {
    text.Format("%d", n);
    // OnOK of the dialog uses such a name to park a group whose name is needed elsewhere. The
    // search ends because the list is finite.
    if (!findByName(text)) return text;
  }
}

void CTQSuperLayerList::getNames(CStringList& names) const {
  names.RemoveAll();
  for (int i = 0; i < m_groups.GetSize(); ++i) names.AddTail(m_groups[i]->name);
}
