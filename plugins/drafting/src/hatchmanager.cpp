// The hatch manager: layer filters kept in the settings, applied while the user picks internal
// points, the hatch properties asked afterwards, one -BHATCH, the filters changed written at the
// end, and the layer table's state given back however the command ends.
#include "hatchmanager.h"

#include <cerrno>
#include <cstdlib>

#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/moduleapp.h"
#include "common/optbarsrv.h"
#include "common/tqstring.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "hatchfilters.h"
#include "hatching.h"
#include "keywordprompt.h"
#include "mechapp.h"
#include "mfc/app.h"
#include "win/profile.h"

namespace {

// Runs one interactive command that sets the layer states from a named filter while points are
// picked, then asks the hatch properties and sends a single hatch. cmdHatchManager creates the
// manager and calls run, which records the layer states before a filter touches them; the
// destructor puts them back. Filters live in settings_, a copy of the configuration section that
// the filter methods change in memory, and writeSettings stores the differences from
// settingsRead_. filterNames_ holds the toolbar's order, and selected_ is an index into it that
// has to follow each rebuild.
constexpr int kManagerMsgAngle = 28, kManagerMsgSpacing = 29, kManagerMsgProperty = 46, kManagerMsgNewName = 47,
              kManagerMsgLastFilter = 48;
constexpr int kManagerMsgBadSpacing = 161, kManagerMsgNoSuchFilter = 162, kManagerMsgPropertyKeywords = 163,
              kManagerMsgPoint = 164, kManagerMsgPointKeywords = 165, kManagerMsgPreset = 166,
              kManagerMsgNoPreset = 170;
// The property keywords by their place in the list: spacing, angle, single, double, preset.
enum ManagerProperty { kPropertySpacing = 1, kPropertyAngle, kPropertySingle, kPropertyDouble, kPropertyPreset };
constexpr int kManagerHatchLayer = 2;
constexpr char kManagerSection[] = "HatchPlus";
constexpr char kCurrentKey[] = "_Current";
constexpr char kFilterField[] = "TQLayersFilter";

bool contains(const CStringList& list, const CString& text) { return list.Find(text) != nullptr; }

// A whole decimal number; false for anything else.
bool parseNumber(const CString& text, long& value) {
  // strtol alone would read "12a" as 12 and an empty text as 0; the checks here refuse both, and
  // an overflow too. Leading blanks and a sign still pass, so the caller tests the range.
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.GetString(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

void writeSetting(const char* key, const char* value) {
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->writeProfileString(kManagerSection, key, value);
}

// Takes the key out of the configuration file (the kernel writes an empty value instead).
void deleteSetting(const char* key) {
  if (TQKernelSrv* kernel = tqKernelSrv()) WritePrivateProfileStringA(kManagerSection, key, nullptr, kernel->getCfgFile());
}

double scaleOfDrawing() {
  TQKernelSrv* kernel = tqKernelSrv();
  return kernel ? kernel->getScale() : 1.0;
}

// A real typed at "\n<name> <current>: ": RTNORM with the value, RTNONE when Enter keeps the
// current one, RTCAN on Escape.
int askValue(int name, double current, double& value) {
  CString prompt;
  prompt.Format("\n%s <%g>: ", tqDraftMessage(name), current);
  return acedGetReal(prompt, &value);
}

// The place in the list of the keyword typed, the default's on Enter; -1 on cancel.
int askProperty(TQUISrv* ui, const char* prompt, const char* keywords) {
  CString list;
  int fallback = 0;
  ui->parseKeywordPrompt(keywords, &list, &fallback);
  // The keywords hold for the next input call, so this has to stand directly before acedGetKword.
  acedInitGet(0, list);
  char answer[133] = "";
  const int r = acedGetKword(prompt, answer, sizeof answer);
  if (r == RTNONE) return fallback;
  return r == RTNORM ? ui->matchKeyword(answer, keywords) : -1;
}

double degrees(double radians) {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->rad2Deg(radians) : radians * 57.29577951308232;
}

}  // namespace

CString tqJoinStrings(const CStringList& items, char separator) {
  CString text;
  for (POSITION pos = items.GetHeadPosition(); pos;) {
    // The separator follows the last item too: A and B joined with "|" give "A|B|".
    text += items.GetNext(pos);
    text += separator;
  }
  return text;
}

CTQHatchManager::~CTQHatchManager() { restoreSnapshot(); }

// The result points into the settings passed in. Copy the value before setSetting or removeSetting
// changes them, as loadFilterNames does.
const CString* CTQHatchManager::settingOf(const Settings& settings, const CString& key) const {
  for (const auto& setting : settings)
    if (setting.first == key) return &setting.second;
  return nullptr;
}

// Keeps one entry per key: a known key gets its new value in place, so its position, and with it
// the order of filterNames_, does not change.
void CTQHatchManager::setSetting(const CString& key, const CString& value) {
  for (auto& setting : settings_)
    if (setting.first == key) {
      setting.second = value;
      return;
    }
  settings_.emplace_back(key, value);
}

void CTQHatchManager::removeSetting(const CString& key) {
  for (auto it = settings_.begin(); it != settings_.end(); ++it)
    if (it->first == key) {
      // erase makes the iterator invalid, so the loop has to be left at once.
      settings_.erase(it);
      return;
    }
}

int CTQHatchManager::filterItems(const CString& name, CStringList& items) const {
  items.RemoveAll();
  const CString* value = settingOf(settings_, name);
  // An unknown name, an empty result and a negative count all come out as 0, which the callers
  // take for "no such filter".
  const int count = value ? CTQString(*value).split(items, ',') : 0;
  return count > 0 ? count : 0;
}

void CTQHatchManager::loadSettings() {
  settings_.clear();
  CStringList keys;
  TQKernelSrv* kernel = tqKernelSrv();
  if (kernel && kernel->getSectionKeys(kManagerSection, &keys))
    for (POSITION pos = keys.GetHeadPosition(); pos;) {
      const CString key = keys.GetNext(pos);
      CString value;
      if (!settingOf(settings_, key) && kernel->getProfileString(kManagerSection, key, value))
        settings_.emplace_back(key, value);
    }
  // This is the baseline for writeSettings, so it has to be copied before the first change to
  // settings_.
  settingsRead_ = settings_;
}

void CTQHatchManager::writeSettings() const {
  // Renaming filter A to B, for example, deletes key A here and writes B and _Current below; keys
  // whose value is the same as at loading are not touched.
  for (const auto& setting : settingsRead_)
    if (!settingOf(settings_, setting.first)) deleteSetting(setting.first);
  for (const auto& setting : settings_) {
    const CString* before = settingOf(settingsRead_, setting.first);
    if (!before || *before != setting.second) writeSetting(setting.first, setting.second);
  }
}

int CTQHatchManager::takeSnapshot() {
  if (!build()) return 0;
  states_.RemoveAll();
  TQLayerSrv* layers = tqLayerSrv();
  for (int i = 0; i < count(); ++i) {
    int flags = at(i).off ? kTQLayerOff : 0;
    if (layers) layers->getLayerState(at(i).layerName, &flags);
    // states_[i] belongs to at(i). restoreSnapshot pairs them by index, so the layer list must not
    // be rebuilt between the two calls.
    states_.Add(flags);
  }
  snapshot_ = true;
  return 1;
}

void CTQHatchManager::restoreSnapshot() {
  // When run gives up before the snapshot, there are no recorded states to give back, and the
  // destructor still comes here.
  if (!snapshot_) return;
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers) {
    restore();
    return;
  }
  for (int i = 0; i < count(); ++i) layers->setLayerState(at(i).layerName, states_[i]);
}

CString CTQHatchManager::filterNameAt(int index) const {
  POSITION pos = index >= 0 ? filterNames_.FindIndex(index) : nullptr;
  return pos ? filterNames_.GetAt(pos) : CString();
}

void CTQHatchManager::showToolbar(const char* layout) {
  if (OptbarSrv* optbar = tqOptbarSrv()) optbar->showMenuForPrompt(nullptr, layout, nullptr, nullptr, 0);
}

void CTQHatchManager::hideToolbar() {
  if (OptbarSrv* optbar = tqOptbarSrv()) optbar->hide();
}

int CTQHatchManager::loadFilterNames() {
  filterNames_.RemoveAll();
  if (settings_.empty()) return 0;
  const CString* currentValue = settingOf(settings_, kCurrentKey);
  const CString current = currentValue ? *currentValue : CString();
  for (const auto& setting : settings_) {
    const CString& key = setting.first;
    // _Current shares the section with the filters but holds the name of one of them, so it must
    // not show up as a filter.
    if (key == kCurrentKey || contains(filterNames_, key)) continue;
    CStringList items;
    // A key without items (left by an older removal) is no filter.
    if (!filterItems(key, items)) continue;
    // The current filter goes to the head: keys A, B, C with B current give B, A, C. When _Current
    // matches no filter, the first one read heads the list and refreshToolbar applies it.
    if (key == current)
      filterNames_.AddHead(key);
    else
      filterNames_.AddTail(key);
  }
  return 1;
}

int CTQHatchManager::refreshToolbar() {
  if (!loadFilterNames()) return 0;
  const CString text = tqJoinStrings(filterNames_, '|');
  // loadFilterNames returns 1 even when the settings contain no usable filter, so the list needs
  // its own test before GetHead.
  if (filterNames_.IsEmpty()) return 0;
  applyFilter(filterNames_.GetHead());
  // The applied filter heads the list now; edit and remove act on it.
  selected_ = 0;
  if (OptbarSrv* optbar = tqOptbarSrv()) optbar->setValue(kFilterField, text);
  return 1;
}

void CTQHatchManager::applyFilter(const CString& name) {
  TQLayerSrv* layers = tqLayerSrv();
  CStringList items;
  if (!layers || !filterItems(name, items)) return;
  // All layers are switched first and the filter's own set to state 0 afterwards; in the other
  // order switchAll would override them.
  switchAll(1);
  for (POSITION pos = items.GetHeadPosition(); pos;) {
    const CString item = items.GetNext(pos);
    // "$" marks a layer name, anything else is the index of a defined layer: "$12" is the layer
    // named 12, "12" the defined layer with index 12.
    if (item.GetLength() > 0 && item[0] == '$')
      layers->setLayerState(item.Mid(1), 0);
    else
      layers->setLayerStateByIndex(std::atoi(item), 0);
  }
  // Reached after the filter was found to have items, so an unknown name does not replace the
  // current one.
  setSetting(kCurrentKey, name);
}

// False means that the new or edit dialog was cancelled, which ends the whole command. A wrong
// number is reported and the point prompt comes again.
bool CTQHatchManager::handleKeyword(const CString& keyword) {
  if (keyword == "_n") {
    return newFilter();
  } else if (keyword == "_e") {
    return editFilter();
  } else if (keyword == "_r") {
    removeFilter();
  } else {
    long n = 0;
    if (!parseNumber(keyword, n) || n < 1 || n > filterNames_.GetCount()) {
      acutPrintf("%s", tqDraftMessage(kManagerMsgNoSuchFilter));
      return true;
    }
    // The typed number counts from 1 and selected_ from 0, so "3" gives index 2. The list is not
    // reordered here, so the numbers on the toolbar keep their meaning.
    selected_ = static_cast<int>(n - 1);
    applyFilter(filterNameAt(selected_));
  }
  return true;
}

// The index is the place in layerKindNames_, compared without regard to case. composeFilterValue
// stores it, and applyFilter later passes it to setLayerStateByIndex.
int CTQHatchManager::findDefinedLayer(const CString& name, int& index) const {
  int i = 0;
  for (POSITION pos = layerKindNames_.GetHeadPosition(); pos; ++i) {
    if (layerKindNames_.GetNext(pos).CompareNoCase(name) == 0) {
      index = i;
      return 1;
    }
  }
  return 0;
}

// Turns a stored filter back into names for the edit dialog, the reverse of composeFilterValue. An
// index for which no name is found is left out, so confirming the dialog also drops it from the
// filter.
void CTQHatchManager::filterLayerNames(int index, CStringList& out) const {
  out.RemoveAll();
  TQLayerSrv* layers = tqLayerSrv();
  CStringList items;
  if (!filterItems(filterNameAt(index), items)) return;
  for (POSITION pos = items.GetHeadPosition(); pos;) {
    const CString item = items.GetNext(pos);
    CString name;
    if (item.GetLength() > 0 && item[0] == '$')
      out.AddTail(item.Mid(1));
    else if (layers && layers->getLayerName(std::atoi(item), &name, 0))
      out.AddTail(name);
  }
}

void CTQHatchManager::layersNotInFilter(const CStringList& filter, CStringList& out) const {
  out.RemoveAll();
  for (POSITION pos = availableLayers_.GetHeadPosition(); pos;) {
    const CString name = availableLayers_.GetNext(pos);
    if (!contains(filter, name)) out.AddTail(name);
  }
}

// Defined layers are stored by index and others by name: a defined layer at index 3 and a layer
// WALLS that is not defined give "3,$WALLS".
CString CTQHatchManager::composeFilterValue(const CStringList& layers) const {
  CString value;
  for (POSITION pos = layers.GetHeadPosition(); pos;) {
    const CString name = layers.GetNext(pos);
    CString item;
    int index = 0;
    if (findDefinedLayer(name, index))
      item.Format("%d", index);
    else
      item.Format("%c%s", '$', name.GetString());
    if (!value.IsEmpty()) value += ',';
    value += item;
  }
  return value;
}

// Offers a defined layer once under its plain name, however many groups have it. If two group
// layers split to the same plain name and that name is not listed yet, the first entry is replaced
// by it and the second removed.
void CTQHatchManager::mergeGroupLayers() {
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers) return;
  for (POSITION pos = availableLayers_.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the entry is removed, so the walk does not depend on the removed
    // node.
    const POSITION here = pos;
    const CString name = availableLayers_.GetNext(pos);
    CString group, plain;
    if (!layers->splitLayerName(name, &group, &plain) || !contains(layerKindNames_, plain)) continue;
    if (contains(availableLayers_, plain))
      availableLayers_.RemoveAt(here);
    else
      availableLayers_.SetAt(here, plain);
  }
}

bool CTQHatchManager::newFilter() {
  hideToolbar();
  bool ok = false;
  {
    // The inner block ends the resource override before the toolbar is shown again.
    CTQResourceOverride resources;
    CTQHatchFiltersDlg dialog;
    dialog.m_availableLayers.AddTail(availableLayers_);
    dialog.m_name = tqDraftMessage(kManagerMsgNewName);
    ok = dialog.DoModal() == IDOK;
    // A filter named _Current would overwrite the entry that names the current filter, so it is
    // not stored. The result is still true and the command goes on.
    if (ok && !dialog.m_name.IsEmpty() && dialog.m_name != kCurrentKey) {
      setSetting(dialog.m_name, composeFilterValue(dialog.m_filterLayers));
      // This has to precede refreshToolbar, which reads _Current to put the new filter at the head
      // and apply it.
      setSetting(kCurrentKey, dialog.m_name);
      refreshToolbar();
    }
  }
  if (ok) showToolbar("HATCHMAN");
  return ok;
}

bool CTQHatchManager::editFilter() {
  // A copy is needed because refreshToolbar rebuilds filterNames_ before this method ends.
  const CString old = filterNameAt(selected_);
  if (old.IsEmpty()) return true;
  hideToolbar();
  bool ok = false;
  {
    CTQResourceOverride resources;
    CTQHatchFiltersDlg dialog;
    filterLayerNames(selected_, dialog.m_filterLayers);
    layersNotInFilter(dialog.m_filterLayers, dialog.m_availableLayers);
    dialog.m_name = old;
    ok = dialog.DoModal() == IDOK;
    if (ok && !dialog.m_name.IsEmpty() && dialog.m_name != kCurrentKey) {
      setSetting(dialog.m_name, composeFilterValue(dialog.m_filterLayers));
      setSetting(kCurrentKey, dialog.m_name);
      // A changed name has made a second entry above, so the old one goes; with the same name,
      // removing it would delete the value just stored.
      if (dialog.m_name != old) removeSetting(old);
      refreshToolbar();
    }
  }
  if (ok) showToolbar("HATCHMAN");
  return ok;
}

void CTQHatchManager::removeFilter() {
  // One filter has to stay, because the head of the remaining list becomes the current filter
  // below.
  if (filterNames_.GetCount() <= 1) {
    AfxMessageBox(tqDraftMessage(kManagerMsgLastFilter), MB_OK);
    return;
  }
  POSITION pos = filterNames_.FindIndex(selected_);
  if (!pos) return;
  removeSetting(filterNames_.GetAt(pos));
  filterNames_.RemoveAt(pos);
  selected_ = 0;
  setSetting(kCurrentKey, filterNames_.GetHead());
  hideToolbar();
  refreshToolbar();
  showToolbar("HATCHMAN");
}

int CTQHatchManager::run() {
  if (!tqOptbarSrv()) return 3;
  TQLayerSrv* layers = tqLayerSrv();
  TQUISrv* ui = tqUISrv();
  filterNames_.RemoveAll();
  layerKindNames_.RemoveAll();
  availableLayers_.RemoveAll();
  if (!layers || !ui || !layers->getLayerNames(&layerKindNames_)) return 3;
  // The snapshot has to come before refreshToolbar, which already changes layer states by applying
  // the current filter.
  if (!takeSnapshot()) return 3;
  names(availableLayers_);
  mergeGroupLayers();
  loadSettings();
  refreshToolbar();

  selected_ = 0;
  showToolbar("HATCHMAN");
  CTQPointArray points;
  // New, Edit and Remove answer the toolbar's "_n", "_e" and "_r"; any other text is a filter
  // number.
  const CString pointPrompt =
      tqKeywordPrompt(tqDraftMessage(kManagerMsgPoint), tqDraftMessage(kManagerMsgPointKeywords));
  CString pointKeywords;
  ui->parseKeywordPrompt(tqDraftMessage(kManagerMsgPointKeywords), &pointKeywords, nullptr);
  // In the host's keyword syntax the words before the lone "_" are the ones typed and those after
  // it the ones returned, matched by place. The prompt's keywords therefore have to stand in the
  // order new, edit, remove.
  pointKeywords += " _ _n _e _r";
  for (;;) {
    ads_point p;
    // These settings last for one input call, so they are given again on each turn.
    ui->initGet(128, pointKeywords);   // 128: any text comes back
    const int r = ui->getPointEx(nullptr, pointPrompt, p, 0);
    if (r == RTNONE) break;
    if (r == RTNORM) {
      points.Add(tqPoint3dFromAds(p));
    } else if (r == RTKWORD) {
      CString keyword;
      ui->getLastKeyword(&keyword);
      // The toolbar needs no hiding here, since newFilter and editFilter did that before opening
      // the dialog. Returning without writeSettings drops the filter changes made so far.
      if (!handleKeyword(keyword)) return 3;  // the dialog cancelled
    } else {
      hideToolbar();
      return 3;
    }
  }
  hideToolbar();
  // Enter without a point is a normal end: nothing is hatched, but the filter changes are kept.
  if (points.GetSize() == 0) {
    writeSettings();
    return 1;
  }

  showToolbar("HATCHMANPROP");
  // The settings' spacing is multiplied by the scale, here and for the presets: 3 at a scale of 50
  // gives 150. A spacing typed at the prompt is taken as it is.
  double spacing = tqHatchSetting("hpSpace1") * scaleOfDrawing();
  double angle = degrees(tqHatchSetting("hpAng0"));
  int crossed = 0;
  const char* keywords = tqDraftMessage(kManagerMsgPropertyKeywords);
  const CString prompt = tqKeywordPrompt(tqDraftMessage(kManagerMsgProperty), keywords);
  // Escape at the property or at one of its values ends the command without a hatch.
  for (bool asking = true; asking;) {
    const int property = askProperty(ui, prompt, keywords);
    if (property < 0) {
      hideToolbar();
      return 3;
    }
    double value = 0.0;
    int r = RTNORM;
    switch (property) {
      case kPropertySpacing:
        r = askValue(kManagerMsgSpacing, spacing, value);
        if (r == RTNORM) {
          if (value > 0.0)
            spacing = value;
          else
            acutPrintf("%s", tqDraftMessage(kManagerMsgBadSpacing));
        }
        break;
      case kPropertyAngle:
        r = askValue(kManagerMsgAngle, angle, value);
        if (r == RTNORM) angle = value;
        break;
      case kPropertyPreset: {
        // The rows follow the order of the six preset commands: number 5 reads row 4, hpSpace1
        // with hpAng1. A preset replaces values typed earlier and ends the questions with crossed
        // still 0, while a number above 6 asks again.
        static const char* const kPresets[6][2] = {{"hpSpace0", "hpAng0"}, {"hpSpace1", "hpAng0"},
                                                   {"hpSpace2", "hpAng0"}, {"hpSpace0", "hpAng1"},
                                                   {"hpSpace1", "hpAng1"}, {"hpSpace2", "hpAng1"}};
        int n = 0;
        acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
        r = acedGetInt(tqDraftMessage(kManagerMsgPreset), &n);
        if (r == RTNORM && n >= 1 && n <= 6) {
          spacing = tqHatchSetting(kPresets[n - 1][0]) * scaleOfDrawing();
          angle = degrees(tqHatchSetting(kPresets[n - 1][1]));
          asking = false;
        } else if (r == RTNORM) {
          acutPrintf("%s", tqDraftMessage(kManagerMsgNoPreset));
        }
        break;
      }
      default:
        // Single and double settle the crossing and end the loop; spacing and angle come round
        // again, so both can be set first.
        crossed = property == kPropertyDouble ? 1 : 0;
        asking = false;
    }
    // RTNONE is Enter at a value prompt: the old value stays and the property question comes
    // again.
    if (r != RTNORM && r != RTNONE) {
      hideToolbar();
      return 3;
    }
  }
  hideToolbar();
  // The filters are saved before the hatch is tried, so they are kept even when the spacing is
  // refused or no hatch results.
  writeSettings();
  // The host would ask the spacing again and take the first point for it.
  if (!(spacing > 0.0)) {
    acutPrintf("%s", tqDraftMessage(kManagerMsgBadSpacing));
    return 3;
  }

  // The list carries no "_none" before its points, so osmode is set to 0 for the call instead and
  // put back after it.
  resbuf* command = tqBuildHatchCommand(angle, spacing, crossed, points, 0);
  TQUtilsSrv* utils = tqUtilsSrv();
  int osmode = 0;
  if (utils) {
    utils->getVarInt("osmode", &osmode);
    utils->setVarInt("osmode", 0);
  }
  ads_name before = {0, 0}, after = {0, 0};
  // The last entity is noted before and after the command; the same name both times means that
  // nothing was added to the drawing.
  acdbEntLast(before);
  layers->setCurrentLayer(kManagerHatchLayer);
  acedCmd(command);
  acutRelRb(command);
  layers->restoreCurrentLayer();
  if (utils) utils->setVarInt("osmode", osmode);
  acdbEntLast(after);
  // No hatch made (said by the host): the hatch layer made for it goes, and no step is left.
  if (before[0] == after[0] && before[1] == after[1]) {
    acedSetCommandStatus(RSERR);
    return 3;
  }
  return 1;
}

void cmdHatchManager() {
  acedRetVoid();
  // The manager has to outlive the hatch command sent inside run, because the filter's layer
  // states hold until its destructor restores the old ones.
  CTQHatchManager manager;
  manager.run();
}
