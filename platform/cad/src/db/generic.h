// The groups kept by generic objects and entities, and by xrecords.
#pragma once

#include <string>

#include "cad/dictionaries.h"
#include "cad/surfaces.h"
#include "db/values.h"

struct AcDbGenericObject::Groups {
  std::string dxfName;
  cad::ItemList items;
  const AcRxClass* recordOf = nullptr;  // the plug-in class whose object it holds (classes stay)
};

struct AcDbGenericEntity::Groups {
  std::string dxfName;
  cad::ItemList items;
  const AcRxClass* recordOf = nullptr;  // the plug-in class whose object it holds (classes stay)
};

struct AcDbXrecord::Data {
  cad::ItemList items;
};

namespace cad {
// Binary rows carrying a whole item list (generic groups, xrecord data).
void itemsOutBinary(const ItemList& items, DxfStream& s);
void itemsInBinary(ItemList& items, DxfStream& s);
// Index of the first item from `from` with this code and text (items.size() when none).
size_t findMarker(const ItemList& items, size_t from, const char* marker);
}  // namespace cad
