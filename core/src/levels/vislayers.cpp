// The defined layers of the visibility code, read from the configuration and the drawing's layer
// table.
#include "core/vislayers.h"

#include <string>

#include "cad/database.h"
#include "cad/tables.h"
#include "common/records.h"
#include "core/kernel.h"
#include "mfc/collections.h"

namespace {

int definition(const char* section, const char* prefix, int n, CStringList& items) {
  CString key;
  key.Format("%s%d", prefix, n);
  return tqKernel().getProfileList(section, key, &items) > 0 ? 1 : 0;
}

CString item(CStringList& items, int i) {
  POSITION pos = items.FindIndex(i);
  return pos ? items.GetAt(pos) : CString();
}

}  // namespace

int tqVisLayerGroup(const char* layer, CString& group) {
  const CString name(layer ? layer : "");
  const int pos = name.ReverseFind(tqKernel().getLayerSeparator());
  if (pos <= 0 || pos >= name.GetLength() - 1) return 0;
  group = name.Left(pos);
  return 1;
}

int tqVisLayerName(int n, CString& name, int withGroup) {
  CStringList items;
  if (!definition("Layers", "Layer", n, items)) return 0;
  name = item(items, 0);
  CString group;
  CTQLayer current;
  if (withGroup && tqVisLayerGroup(current.getCurrentName(), group))
    name = group + CString(tqKernel().getLayerSeparator()) + name;
  return 1;
}

int tqVisSysLayerName(int n, CString& name) {
  CStringList items;
  if (!definition("SysLayers", "Syslayer", n, items)) return 0;
  name = item(items, 0);
  return name.IsEmpty() ? 0 : 1;
}

int tqVisLayerState(int n, int& flags) {
  CString name;
  CTQLayer layer;
  if (!tqVisLayerName(n, name, 1) || !layer.open(name)) return 0;
  flags = (layer.isFrozen() ? 1 : 0) | (layer.isLocked() ? 2 : 0) | (layer.isOff() ? 4 : 0) |
          (layer.isFrozenInNewViewports() ? 8 : 0) | (layer.isPlottable() ? 0 : 16);
  return 1;
}

int tqVisSetLayerState(int n, int flags) {
  CString name;
  CTQLayer layer;
  if (!tqVisLayerName(n, name, 1) || !layer.open(name)) return 0;
  layer.setOff(flags & 4);
  layer.setLocked(flags & 2);
  layer.setFrozen(flags & 1);
  layer.setFrozenInNewViewports(flags & 8);
  layer.setPlottable((flags & 16) == 0);
  layer.update();
  return 1;
}

int tqVisSetCurrentLayer(int n) {
  CStringList items;
  CString name;
  if (!definition("Layers", "Layer", n, items) || !tqVisLayerName(n, name, 1)) return 0;
  CTQLayer layer;
  if (layer.open(name)) {
    layer.setOff(0);
    layer.setLocked(0);
    layer.setFrozen(0);
    layer.update();
  } else {
    const CString color = item(items, 1), plot = item(items, 3), weight = item(items, 4);
    if (!layer.create(name, item(items, 2), color.IsEmpty() ? 7 : atoi(color), 0, 0, 0, 0,
                      plot.IsEmpty() || atoi(plot) == 1, weight.IsEmpty() ? -3 : atoi(weight)))
      return 0;
  }
  return layer.setCurrent(name);
}

int tqVisActivateGroup(const char* group) {
  const CString wanted(group ? group : "");
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbSymbolTableIterator* iterator = nullptr;
  AcDbObjectId found;
  if (table->newIterator(iterator) == Acad::eOk && iterator) {
    for (; !iterator->done() && found.isNull(); iterator->step()) {
      AcDbObjectId id;
      AcDbSymbolTableRecord* record = nullptr;
      if (iterator->getRecordId(id) != Acad::eOk || acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) continue;
      std::string name;
      record->getName(name);
      record->close();
      CString layerGroup;
      const int grouped = tqVisLayerGroup(name.c_str(), layerGroup);
      if (wanted == "*0" ? !grouped : (grouped && layerGroup.CompareNoCase(wanted) == 0)) found = id;
    }
    delete iterator;
  }
  table->close();
  return !found.isNull() && db->setClayer(found) == Acad::eOk ? 1 : 0;
}

CString tqVisUniqueBlockName(const char* infix) {
  static unsigned long serial = 0;
  for (;;) {
    char digits[9] = {0};
    unsigned long value = ++serial;
    for (int i = 7; i >= 0; --i, value /= 36) digits[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
    const CString name = CString("ZELK") + (infix ? infix : "") + digits;
    if (!tqBlockExists(name)) return name;
  }
}
