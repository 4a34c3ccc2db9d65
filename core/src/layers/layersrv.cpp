// The layer service: layer definitions of the configuration, creating and switching to defined
// and system layers, the per-document restore record, layer states and layer-group names.
#include "core/layersrv_impl.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cad/adscodes.h"
#include "cad/documents.h"
#include "cad/input.h"
#include "cad/tables.h"
#include "common/blockdef.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "common/docstatemap.h"
#include "core/kernel.h"
#include "core/linesxdata.h"
#include "core/superlayers.h"
#include "win/files.h"
#include "win/profile.h"

namespace {

// What the last switch of each open document replaced.
CTQDocStateMap<CTQDocLayerState> gLayerDocReactor;

// With an underscore as separator, splitLayerName keeps this marker with the plain name, so
// "EG_ZELK_5" is "ZELK_5" in group "EG" and not "5" in group "EG_ZELK".
const char kZelk[] = "ZELK";

// The definitions refused for their name, each said once a session.
std::set<std::string> gRefusedDefinitions;

// A definition whose name a drawing cannot keep is refused, with its configuration line.
bool nameAllowed(const char* section, const CString& key, const CString& name) {
  if (acdbSNValid(name, 1) == RTNORM) return true;
  CString value;
  tqKernel().getProfileString(section, key, value);
  const std::string line = std::string(section) + "\n" + key.str() + "=" + value.str();
  // The insert succeeds once for each section, key and value, so a refused line is printed once. A
  // corrected line that is refused again differs in its value and is printed again.
  if (gRefusedDefinitions.insert(line).second)
    acutPrintf(tqKernel().getMessage(121), section, key.GetString(), value.GetString());
  return false;
}

// The configuration file as last seen: its path, identity, size and time, and the count of
// profile writes of this process.
struct CfgStamp {
  std::string path;
  win::FileStamp file;
  // Tells apart two states of the file when a write by this process leaves its size and time the
  // same.
  unsigned long writes = 0;
  bool operator==(const CfgStamp&) const = default;
};

CfgStamp cfgStampNow() {
  CfgStamp stamp;
  stamp.path = tqKernel().cfgFile.GetString();
  stamp.writes = win::profileWriteCount();
  // With no configuration path the file stamp keeps its defaults, so two such stamps differ only
  // by the write count.
  if (!stamp.path.empty()) stamp.file = win::fileStamp(win::profilePath(stamp.path));
  return stamp;
}

// The definitions read from the configuration file, kept until the file changes (or a profile is
// written), by section with the standard and key.
CfgStamp gDefinitionsStamp;
// Empty results are kept as well, so a missing key is not looked up again until the stamp changes.
std::map<std::string, std::vector<CString>> gDefinitions;

// Whether the drawing's copy of the configuration may answer for the key: it does when it holds
// it, and a drawing without a copy makes one at the next profile read.
bool drawingCopyAnswers(const char* section, const char* key) {
  const CTQKernel& kernel = tqKernel();
  if (!kernel.dwgInitEnabled || !kernel.initialised || !acdbHostApplicationServices()->workingDatabase())
    return false;
  CTQLinesXData copy;
  CString value;
  // True sends readItems past the kept definitions. Their stamp follows the configuration file and
  // profile writes, not the drawing, so an answer that may come from the drawing must not be kept
  // under it.
  return !copy.loadFromDrawing() || copy.getProfileValue(section, key, value);
}

// The items of a definition as the profile read gives them; those of the file kept (see above).
std::vector<CString> readItems(const char* section, const CString& key) {
  auto read = [&] {
    CStringList items;
    std::vector<CString> out;
    if (tqKernel().getProfileList(section, key, &items) > 0)
      for (POSITION pos = items.GetHeadPosition(); pos;) out.push_back(items.GetNext(pos));
    return out;
  };
  if (drawingCopyAnswers(section, key)) return read();
  const CfgStamp now = cfgStampNow();
  // One changed stamp drops the definitions of all sections, since it cannot tell which key was
  // altered. The stamp is taken before the read, so a file changed in between shows up as a
  // mismatch at the next call.
  if (!(now == gDefinitionsStamp)) {
    gDefinitions.clear();
    gDefinitionsStamp = now;
  }
  // The section as resolved for the standard is part of the key, so a change of standard finds its
  // own entries without clearing the others. The line breaks keep the three parts apart.
  const std::string name = tqKernel().sectionWithStandard(section).str() + "\n" + section + "\n" + key.str();
  auto it = gDefinitions.find(name);
  if (it == gDefinitions.end()) it = gDefinitions.emplace(name, read()).first;
  return it->second;
}

// The trimmed items of a definition; empty when the key is missing, has no item or names a
// layer a drawing cannot keep.
std::vector<CString> definitionItems(const char* section, const char* prefix, int n) {
  CString key;
  key.Format("%s%d", prefix, n);
  std::vector<CString> out = readItems(section, key);
  // A refused name gives the same empty result as a missing key, so callers need one test for
  // both. It therefore also ends the numbering loops of getLayerIndices and getLayerNames.
  if (!out.empty() && !nameAllowed(section, key, out[0])) out.clear();
  return out;
}

// Fills the outputs from a definition's items: name, colour (7 when missing or empty: 0 is no
// layer colour), linetype, plot flag (1 when empty or 1), lineweight (-3 when empty).
int readDefinition(const char* section, const char* prefix, int n, CString* name, int* color, CString* linetype,
                   int* plot, int* lineweight) {
  // Any output may be null, which lets callers ask for the name alone or just test that the
  // definition exists. The items "WALL", "3", "", "0" give colour 3, an empty linetype, plot flag
  // 0 and, with no fifth item, lineweight -3.
  const std::vector<CString> items = definitionItems(section, prefix, n);
  if (items.empty()) return 0;
  auto item = [&](size_t i) -> const CString* { return i < items.size() ? &items[i] : nullptr; };
  if (name) *name = items[0];
  if (color) *color = item(1) && !item(1)->IsEmpty() ? std::atoi(*item(1)) : 7;
  if (linetype) *linetype = item(2) ? *item(2) : CString();
  if (plot) *plot = !item(3) || item(3)->IsEmpty() || std::atoi(*item(3)) == 1 ? 1 : 0;
  if (lineweight) *lineweight = item(4) && !item(4)->IsEmpty() ? std::atoi(*item(4)) : -3;
  return 1;
}

CString separator() { return CString(tqKernel().getLayerSeparator()); }

CString getVar(const char* name) {
  CString value;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarString(name, &value);
  return value;
}

int setVar(const char* name, const CString& value) {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->setVarString(name, value) : 0;
}

// Makes the layer current and forgets it: the restore of layer 99.
int restoreSavedLayer(CTQDocLayerState& state) {
  CTQLayer layer;
  layer.setCurrent(state.layer);
  // Emptying the name makes the restore work once. The next request with the restore number finds
  // nothing saved and is looked up like an ordinary definition.
  state.layer.Empty();
  return 1;
}

// Creates the layer of a definition, or thaws, unlocks and switches on the existing one.
int makeDefinedLayer(CTQLayer& layer, const CString& name, int color, const CString& linetype, int plot,
                     int lineweight) {
  // An existing layer keeps its own colour, linetype, plot flag and lineweight; the definition's
  // values go into a new layer only. Either way the caller goes on with the same layer object, for
  // instance to read its name.
  if (layer.open(name)) {
    layer.setOff(0);
    layer.setLocked(0);
    layer.setFrozen(0);
    return 1;
  }
  return layer.create(name, linetype, color, 0, 0, 0, 0, plot, lineweight);
}

}  // namespace

// Returns 0 when the current layer belongs to no group. Callers must test the result and not the
// text, because splitLayerName can fill the group and still answer 0.
int tqCurrentLayerGroup(CString* group) {
  TQLayerSrv* layers = tqLayerSrv();
  CTQLayer current;
  return layers ? layers->getLayerGroup(current.getCurrentName(), group) : 0;
}

CTQLayerSrv::CTQLayerSrv() { registerAs("TQLayerSrv"); }

CTQDocLayerState& CTQLayerSrv::docLayerState() {
  return gLayerDocReactor.current();
}

int CTQLayerSrv::docLayerStateCount() { return gLayerDocReactor.count(); }

int CTQLayerSrv::readLayerSystemFlag() {
  // The value 1 makes setCurrentLayer switch layers; any other makes it set the linetype and
  // colour of new objects instead. It is set before the profile read so that the read starts from
  // 1.
  m_layerSystem = 1;
  return tqKernel().getProfileBool("Layers", "LayerSystem", &m_layerSystem);
}

int CTQLayerSrv::setCurrentLayerByName(const char* name) {
  CTQLayer layer;
  // The present layer has to be noted before the switch. There is room for one name: going from A
  // to B and then to C leaves B saved, so a restore leads to B. The restore itself sets the layer
  // directly and does not come through here.
  docLayerState().layer = layer.getCurrentName();
  return layer.setCurrent(name ? name : "");
}

int CTQLayerSrv::getLayerDef(int n, CString* name, int* color, CString* linetype, int* plot, int* lineweight) {
  return readDefinition("Layers", "Layer", n, name, color, linetype, plot, lineweight);
}

int CTQLayerSrv::getLayerName(int n, CString* name, int withGroup) {
  CString plain;
  if (!readDefinition("Layers", "Layer", n, &plain, nullptr, nullptr, nullptr, nullptr)) return 0;
  CString group;
  // The prefix comes from the current layer, so the same number names different layers as the
  // current group changes: with group "EG" and separator "_", "WALL" becomes "EG_WALL".
  if (withGroup && tqCurrentLayerGroup(&group)) plain = group + separator() + plain;
  if (name) *name = plain;
  return 1;
}

int CTQLayerSrv::findLayerIndex(const char* name, int* n) {
  CArray<int, int> indices;
  if (!getLayerIndices(&indices)) return 0;
  for (int i = 0; i < indices.GetSize(); ++i) {
    // The index is stored before the comparison, so after a failed search it holds the last number
    // tried. Only the return value tells whether the name was found; a null name matches nothing.
    if (n) *n = indices[i];
    CString defined;
    if (!getLayerName(indices[i], &defined, 0)) return 0;
    if (name && defined == name) return 1;
  }
  return 0;
}

int CTQLayerSrv::makeLayer(int n, CTQLayer& layer) {
  CString name, linetype;
  int color = 7, plot = 1, lineweight = -3;
  if (!getLayerDef(n, &name, &color, &linetype, &plot, &lineweight)) return 0;
  CString group;
  // The layer is made in the group of the current layer. With no group the plain name of the
  // definition is used.
  if (tqCurrentLayerGroup(&group)) name = group + separator() + name;
  return makeDefinedLayer(layer, name, color, linetype, plot, lineweight);
}

int CTQLayerSrv::setCurrentLayer(int n) {
  CTQDocLayerState& state = docLayerState();
  if (m_layerSystem == 1) {
    // Without a saved layer the restore number falls through and is treated as the number of a
    // definition.
    if (n == kTQRestoreLayer && !state.layer.IsEmpty()) return restoreSavedLayer(state);
    CTQLayer layer;
    if (!makeLayer(n, layer)) return 0;
    layer.update();
    const int result = setCurrentLayerByName(layer.getName());
    // New objects take linetype and colour from the layer just made current, whatever was set
    // explicitly before.
    setVar("CELTYPE", "BYLAYER");
    setVar("CECOLOR", "BYLAYER");
    return result;
  }
  // The saved linetype alone marks whether there is something to restore. The saved colour is not
  // emptied, but it is not read again until the next switch has overwritten it.
  if (n == kTQRestoreLayer && !state.celtype.IsEmpty()) {
    setVar("CELTYPE", state.celtype);
    setVar("CECOLOR", state.cecolor);
    state.celtype.Empty();
    return 1;
  }
  CString name, linetype;
  int color = 7, plot = 1, lineweight = -3;
  if (!getLayerDef(n, &name, &color, &linetype, &plot, &lineweight)) return 0;
  // A linetype the drawing lacks is loaded first. If that fails the method leaves before it saves
  // or sets anything, so an earlier saved pair stays valid.
  if (!linetype.IsEmpty() && !tqLinetypeExists(linetype)) {
    CTQLinetype loader;
    if (!loader.load(linetype)) return 0;
  }
  state.celtype = getVar("CELTYPE");
  state.cecolor = getVar("CECOLOR");
  setVar("CELTYPE", linetype.IsEmpty() ? CString("CONTINUOUS") : linetype);
  CString colorText;
  colorText.Format("%d", color);
  setVar("CECOLOR", colorText);
  // In this mode the current layer stays current but must be usable for the new objects, so it is
  // switched on, unlocked and thawed, and takes the plot flag of the definition.
  CTQLayer current;
  if (current.open(current.getCurrentName())) {
    current.setOff(0);
    current.setLocked(0);
    current.setFrozen(0);
    current.setPlottable(plot);
  }
  return 1;
}

int CTQLayerSrv::getLayerIndices(CArray<int, int>* out) {
  out->RemoveAll();
  // Counting starts at 0 and stops at the first number without a usable definition: with Layer0,
  // Layer1 and Layer3 defined the result is 0 and 1. Layer3 can still be reached by its number
  // through getLayerDef.
  for (int n = 0; getLayerName(n, nullptr, 0); ++n) out->Add(n);
  return out->GetSize() > 0 ? 1 : 0;
}

int CTQLayerSrv::getLayerNames(CStringList* out) {
  out->RemoveAll();
  CString name;
  for (int n = 0; getLayerName(n, &name, 0); ++n) out->AddTail(name);
  return out->GetCount() > 0 ? 1 : 0;
}

int CTQLayerSrv::restoreCurrentLayer() { return setCurrentLayer(kTQRestoreLayer); }

int CTQLayerSrv::getLayerState(const char* name, int* flags) {
  CTQLayer layer;
  if (!layer.open(name)) return 0;
  int state = 0;
  if (layer.isFrozen()) state |= kTQLayerFrozen;
  if (layer.isLocked()) state |= kTQLayerLocked;
  if (layer.isOff()) state |= kTQLayerOff;
  if (layer.isFrozenInNewViewports()) state |= kTQLayerFrozenInNewViewports;
  // This bit is reversed against the layer's own property, so that a layer that is on, thawed,
  // unlocked and plotted reads as 0.
  if (!layer.isPlottable()) state |= kTQLayerNotPlotted;
  if (flags) *flags = state;
  return 1;
}

int CTQLayerSrv::getLayerStateByIndex(int n, int* flags) {
  CString name;
  return getLayerName(n, &name, 1) ? getLayerState(name, flags) : 0;
}

int CTQLayerSrv::setLayerState(const char* name, int flags) {
  CTQLayer layer;
  if (!layer.open(name)) return 0;
  // Every state is written, not just those whose bit is set: flags of 0 switch the layer on,
  // unlock it, thaw it and make it plot. A value from getLayerState can be passed back unchanged.
  layer.setOff((flags & kTQLayerOff) ? 1 : 0);
  layer.setLocked((flags & kTQLayerLocked) ? 1 : 0);
  layer.setFrozen((flags & kTQLayerFrozen) ? 1 : 0);
  layer.setFrozenInNewViewports((flags & kTQLayerFrozenInNewViewports) ? 1 : 0);
  layer.setPlottable((flags & kTQLayerNotPlotted) ? 0 : 1);
  return 1;
}

int CTQLayerSrv::setLayerStateByIndex(int n, int flags) {
  CString name;
  return getLayerName(n, &name, 1) ? setLayerState(name, flags) : 0;
}

int CTQLayerSrv::getSysLayerName(int n, CString* name) {
  // System layer names get no group prefix, unlike those of getLayerName.
  return readDefinition("SysLayers", "Syslayer", n, name, nullptr, nullptr, nullptr, nullptr);
}

int CTQLayerSrv::getSysLayerDef(int n, CString* name, int* color, CString* linetype, int* plot, int* lineweight) {
  return readDefinition("SysLayers", "Syslayer", n, name, color, linetype, plot, lineweight);
}

int CTQLayerSrv::setCurrentSysLayer(int n) {
  CTQDocLayerState& state = docLayerState();
  // Shares the saved layer with setCurrentLayerByName, so the restore also undoes a switch to a
  // defined layer. The layer system flag is not consulted, and CELTYPE and CECOLOR are left alone.
  if (n == kTQRestoreLayer && !state.layer.IsEmpty()) return restoreSavedLayer(state);
  CTQLayer layer;
  if (!makeSysLayer(n, layer)) return 0;
  layer.update();
  return setCurrentLayerByName(layer.getName());
}

int CTQLayerSrv::makeSysLayer(int n, CTQLayer& layer) {
  CString name, linetype;
  int color = 7, plot = 1, lineweight = -3;
  if (!getSysLayerDef(n, &name, &color, &linetype, &plot, &lineweight)) return 0;
  return makeDefinedLayer(layer, name, color, linetype, plot, lineweight);
}

int CTQLayerSrv::getSysLayerState(int n, int* flags) {
  CString name;
  return getSysLayerName(n, &name) ? getLayerState(name, flags) : 0;
}

int CTQLayerSrv::setSysLayerState(int n, int flags) {
  CString name;
  return getSysLayerName(n, &name) ? setLayerState(name, flags) : 0;
}

int CTQLayerSrv::getLayerGroup(const char* name, CString* group) {
  CString plain;
  return splitLayerName(name, group, &plain);
}

int CTQLayerSrv::splitLayerName(const char* name, CString* group, CString* plain) {
  const CString full(name);
  const char sep = tqKernel().getLayerSeparator();
  const int pos = full.ReverseFind(sep);
  // A separator at the start or end leaves one part empty, so "_WALL" and "WALL_" count as
  // ungrouped, like a name without one. The outputs are not touched then.
  if (!(pos > 0 && pos < full.GetLength() - 1)) return 0;
  CString head = full.Left(pos);
  CString tail = full.Mid(pos + 1);
  int answer = 1;
  if (sep == '_') {
    const int inner = head.ReverseFind('_');
    // For "EG_ZELK_5" the last underscore gives "EG_ZELK" and "5"; the marker is then moved over,
    // leaving "EG" and "ZELK_5".
    if (inner > 0 && inner < head.GetLength() - 1 && head.Mid(inner + 1) == kZelk) {
      tail = CString(kZelk) + "_" + tail;
      head = head.Left(inner);
    } else if (inner < 0 && head == kZelk) {
      // "ZELK_5" has the marker but no group before it, so the answer is 0. The outputs are still
      // filled, with "ZELK" and "5", and callers that get 0 must replace them with the full name.
      answer = 0;
    }
  }
  if (group) *group = head;
  if (plain) *plain = tail;
  return answer;
}

int CTQLayerSrv::pickLayerFromList(CString* name) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  CTQObjectArray records;
  CTQSymbolTable table;
  table.getRecords("LAYER", records);
  CStringList names;
  for (int i = 0; i < records.GetSize(); ++i) names.AddTail(records[i]->getName());
  int index = 0;
  CString text;
  if (ui->selectFromList(names, tqKernel().getMessage(44), nullptr, &index, &text) != RTNORM) return 0;
  // The dialog's index is a position in the list of names, which was filled in the order of the
  // records.
  POSITION pos = names.FindIndex(index);
  if (!pos) return 0;
  if (name) *name = names.GetAt(pos);
  return 1;
}

int CTQLayerSrv::activateSuperLayer(const char* group) {
  CTQSuperLayerList groups;
  groups.build();
  // A missing group is started as a copy of the current layer that is on, thawed, unlocked and
  // plotted. It joins the list at once, so activate can find it.
  if (!groups.findByName(group) && !groups.createGroup(group, 0, 0, 0, 0, 1)) return 0;
  return groups.activate(group);
}
