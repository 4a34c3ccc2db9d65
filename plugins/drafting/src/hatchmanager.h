// HATCHP: hatching by internal points while only the layers of a chosen layer filter are on.
// Filters are named lists of layers in the settings section "HatchPlus" (an item is a defined
// layer's number or "$" and a layer name; "_Current" names the current filter); the user picks,
// creates, edits and removes them from the option toolbar and the Hatch Filters dialog. The
// section is read at the start and what the run changed in it is written when the command ends
// (an Escape leaves it as it was). Every layer gets its whole earlier state back (off, frozen,
// locked, plotted) however the command ends.
#pragma once

#include <utility>
#include <vector>

#include "helpers.h"
#include "mfc/collections.h"

// Every item followed by the separator ("Gears|Axes|"); empty for no item.
CString tqJoinStrings(const CStringList& items, char separator);

class CTQHatchManager : public CTQLayerOffList {
 public:
  ~CTQHatchManager();

  // 1 at a normal end (a hatch, or Enter at the points), 3 when stopped. The filters changed
  // are written unless an Escape (or Cancel in the Hatch Filters dialog) ended it; a hatch command that made nothing fails the command,
  // so that it leaves nothing (the hatch layer it made) and no undo step.
  int run();

  // Reads the section "HatchPlus" as the run sees it until writeSettings.
  void loadSettings();
  // Writes what the run changed in the section: changed and new keys, and removed ones.
  void writeSettings() const;

  // The filter names of "HatchPlus", the current one first; 1 when the section has keys.
  int loadFilterNames();
  // Loads the names, applies the first and shows the list in the toolbar; 1 when applied.
  int refreshToolbar();
  // Every snapshot layer off, then the filter's layers on, thawed, unlocked and plotted; the
  // filter becomes current. A name without a key changes nothing.
  void applyFilter(const CString& name);
  // The Hatch Filters dialog for a new filter or the selected one; false when it was cancelled.
  bool newFilter();
  bool editFilter();
  void removeFilter();
  // Keyword text of the point prompt: "_n", "_e", "_r" or a filter's number from 1; anything
  // else changes nothing. False when a dialog was cancelled, which ends the command as an Escape.
  bool handleKeyword(const CString& keyword);

  // The index of the defined layer of the name (letter case ignored); 1 when found.
  int findDefinedLayer(const CString& name, int& index) const;
  // The layer names of the filter at the index.
  void filterLayerNames(int index, CStringList& out) const;
  // The available layers that the filter does not hold.
  void layersNotInFilter(const CStringList& filter, CStringList& out) const;
  // The items of a filter value: defined layers by number, others as "$" and the name.
  CString composeFilterValue(const CStringList& layers) const;
  // Layers of a group whose plain name is a defined layer's name are offered once, plainly.
  void mergeGroupLayers();

  // Takes the layer table's state (each layer's off, frozen, locked and plot flags); 0 when the
  // table cannot be read.
  int takeSnapshot();
  // Gives every snapshot layer its state back.
  void restoreSnapshot();

  CStringList& filterNames() { return filterNames_; }
  CStringList& layerKindNames() { return layerKindNames_; }
  CStringList& availableLayers() { return availableLayers_; }
  int selectedIndex() const { return selected_; }

 private:
  CString filterNameAt(int index) const;
  void showToolbar(const char* layout);
  void hideToolbar();

  using Settings = std::vector<std::pair<CString, CString>>;  // key and value, in file order
  const CString* settingOf(const Settings& settings, const CString& key) const;
  void setSetting(const CString& key, const CString& value);
  void removeSetting(const CString& key);
  // The items of a filter's value; 0 when the filter has none.
  int filterItems(const CString& name, CStringList& items) const;

  Settings settings_, settingsRead_;
  CStringList filterNames_, layerKindNames_, availableLayers_;
  int selected_ = 0;
  CArray<int, int> states_;
  bool snapshot_ = false;
};

void cmdHatchManager();
