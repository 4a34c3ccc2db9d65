// A test module (tqdialog.arx) that opens the core's dialogs through the interaction service, the
// way feature modules do; each command prints the answer and the values it got.
//   TQDSELECT [TQDSELECTNL]   an item of a list, with a free text (without one)
//   TQDSCALE                  a drawing scale chosen from the configuration, current 2
//   TQDMAP [TQDMAPCOPY]       three key/value pairs, the second read-only (with Copy and Paste)
//   TQDMAPBAD                 lists of different lengths after the list option was set
//   TQDBLOCK                  the block TQ_TITLE with attribute definitions PART (twice), MAT
//                             and ID, inserted at 0,0 with its attributes
//   TQDATTEDIT                the attributes of a picked block reference, with the filter
//   TQDYESNO, TQDPROGRESS, TQDREFRESH
#include "cad/input.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/moduleapp.h"
#include "common/texts.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"

namespace {

TQUISrv* ui() { return tqUISrv(); }

const char* codeName(int r) {
  switch (r) {
    case RTNORM: return "RTNORM";
    case RTCAN: return "RTCAN";
    case RTKWORD: return "RTKWORD";
    case RTERROR: return "RTERROR";
    default: return "other";
  }
}

void select(const char* label) {
  CStringList items;
  for (const char* item : {"Bolt", "Nut", "Washer"}) items.AddTail(item);
  int index = 1;
  CString text = "(none)";
  const int r = ui()->selectFromList(items, "Pick a part", label, &index, &text);
  acutPrintf("\nselect: %s index %d text \"%s\"", codeName(r), index, text.GetString());
}

void cmdSelect() { select("Other:"); }
void cmdSelectNoLabel() { select(nullptr); }

void cmdScale() {
  double scale = -1;
  const int r = ui()->chooseScale("Drawing scale", 2.0, &scale);
  acutPrintf("\nscale: %d %g", r, scale);
}

void map(int option) {
  CStringList keys, values;
  for (const char* k : {"Length", "Width", "Note"}) keys.AddTail(k);
  for (const char* v : {"10", "4", ""}) values.AddTail(v);
  CArray<int, int> flags;
  flags.Add(1);
  flags.Add(0);
  if (option) ui()->setNextListOption(1);
  const int r = ui()->editStringMap("Dimensions", "Name", "Value", &keys, &values, &flags);
  acutPrintf("\nmap: %d", r);
  for (POSITION pos = values.GetHeadPosition(); pos;) acutPrintf(" \"%s\"", values.GetNext(pos).GetString());
}

void cmdMap() { map(0); }
void cmdMapCopy() { map(1); }

void cmdMapBad() {
  CStringList keys, values;
  keys.AddTail("A");
  keys.AddTail("B");
  values.AddTail("1");
  ui()->setNextListOption(1);
  acutPrintf("\nmismatched: %d", ui()->editStringMap("Bad", "K", "V", &keys, &values, nullptr));
}

void cmdBlock() {
  CTQBlockDef definition;
  if (!definition.begin("TQ_TITLE", 0, CTQPoint3d(0, 0, 0))) return;
  CTQLine().createFromPoints({0, 0, 0}, {40, 0, 0});
  CTQAttributeDef().create({1, 1, 0}, 2.5, "Shaft", "PART", "Part name", 0, "");
  CTQAttributeDef().create({1, 5, 0}, 2.5, "S235", "MAT", "", 0, "");
  CTQAttributeDef().create({1, 9, 0}, 2.5, "7", "ID", "Number", 0, "");
  CTQAttributeDef().create({1, 13, 0}, 2.5, "Shaft", "PART", "Part again", 0, "");
  definition.end();
  CTQBlock reference;
  acutPrintf("\nblock: %d", reference.createInsert("TQ_TITLE", {0, 0, 0}, 0, 1, 1, 1, 1));
}

void cmdAttEdit() {
  CTQEntity* picked = nullptr;
  ads_point at;
  if (ui()->entSel("\nSelect a block reference: ", &picked, at) != 1 || !picked) {
    acutPrintf("\nnothing picked");
    return;
  }
  CTQBlock* reference = CTQBlock::cast(picked);
  acutPrintf("\nattributes: %d", reference ? ui()->editAttributes(reference, 1) : -1);
  delete picked;
}

void cmdYesNo() { acutPrintf("\nyes: %d", ui()->askYesNo("Replace the parts list?")); }

void cmdProgress() {
  const int start = ui()->setProgressMeter();
  const int half = ui()->setProgressMeterPos(50);
  const int full = ui()->setProgressMeterPos(100);
  ui()->restoreStatusBar();
  acutPrintf("\nprogress: %d %d %d", start, half, full);
}

void cmdRefresh() { acutPrintf("\nrefresh: %d", ui()->updateDisplay()); }

class DialogApp : public CTQModuleApp {
 public:
  BOOL onLoadDrawing() override {
    addCommand("DSELECT", cmdSelect, ACRX_CMD_MODAL);
    addCommand("DSELECTNL", cmdSelectNoLabel, ACRX_CMD_MODAL);
    addCommand("DSCALE", cmdScale, ACRX_CMD_MODAL);
    addCommand("DMAP", cmdMap, ACRX_CMD_MODAL);
    addCommand("DMAPCOPY", cmdMapCopy, ACRX_CMD_MODAL);
    addCommand("DMAPBAD", cmdMapBad, ACRX_CMD_MODAL);
    addCommand("DBLOCK", cmdBlock, ACRX_CMD_MODAL);
    addCommand("DATTEDIT", cmdAttEdit, ACRX_CMD_MODAL);
    addCommand("DYESNO", cmdYesNo, ACRX_CMD_MODAL);
    addCommand("DPROGRESS", cmdProgress, ACRX_CMD_MODAL);
    addCommand("DREFRESH", cmdRefresh, ACRX_CMD_MODAL);
    return TRUE;
  }
};

DialogApp theApp;
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
