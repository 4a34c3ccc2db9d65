// Super layers (layer groups): all layers named group + separator + plain name. Nothing about
// groups is stored; CTQSuperLayerList is built from the drawing's layer table by each command
// or dialog and thrown away afterwards. Layers without a group form the pseudo-group "*0".
#pragma once

#include "common/ename.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"

class CTQLayer;

// State values of a group: -1 no layer seen, 0 all clear, 1 all set, 2 mixed. Applying a group's
// states leaves the layers alone for -1 and 2.
class CTQSuperLayer {
 public:
  explicit CTQSuperLayer(const char* groupName) : name(groupName) {}

  CString getName() const { return name; }
  void set(int frozenState, int lockedState, int offState, int frozenInNewViewportsState, int plotState);
  void addLayer(const CTQEname& layer) { layers.Add(layer); }
  // Writes the five states to the group's layers; the visibility layer (the plain name of
  // defined layer 15) is never switched on or off.
  int apply();
  // Renames every grouped layer to the new group name.
  int rename(const char* newName);
  // Makes the group's first layer current.
  int makeCurrent();

  CString name;
  int frozen = -1;
  int locked = -1;
  int off = -1;
  int frozenInNewViewports = -1;
  int plot = -1;
  CTQEnameArray layers;
};

class CTQSuperLayerList {
 public:
  CTQSuperLayerList() = default;
  CTQSuperLayerList(const CTQSuperLayerList&) = delete;
  CTQSuperLayerList& operator=(const CTQSuperLayerList&) = delete;
  ~CTQSuperLayerList();

  // Fills the list from the drawing's layer table; 0 when defined layer 15 has no definition or
  // the drawing has no layer.
  int build();
  int addLayer(CTQLayer& layer);
  // 1 and the position of the group (case-insensitive); 0 and the count when none.
  int findIndex(const char* name, int* position) const;
  CTQSuperLayer* lookup(int position) const;
  CTQSuperLayer* findByName(const char* name) const;
  // A new group with one layer copied from the current layer; 0 when that layer name exists.
  int createGroup(const char* name, int frozen, int locked, int off, int frozenInNewViewports, int plot,
                  CTQEname* created = nullptr);
  int activate(const char* name);
  // "1", "2", ...: the smallest number that names no group.
  CString freeNumericName() const;
  int count() const { return m_groups.GetSize(); }
  // The group names in list order.
  void getNames(CStringList& names) const;

  CString m_visLayerName;

 private:
  CArray<CTQSuperLayer*, CTQSuperLayer*> m_groups;
};
