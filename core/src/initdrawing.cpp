// The drawing start of the kernel: the drawing copy, the standard and the drawing mark, the host
// variables, the text and dimension style of the standard, menus and AutoLISP files; and the
// switch to another standard.
#include <cstdlib>

#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/tables.h"
#include "common/blockdef.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/rhsrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "core/kernel.h"
#include "core/splash.h"

namespace {

constexpr int kMsgSettingsFilled = 133, kMsgStandardOfUnits = 155;

// Whether a drawing in these units ($INSUNITS) is imperial (1), metric (0) or neither (-1).
int unitClass(int insunits) {
  switch (insunits) {
    case 1: case 2: case 3: case 8: case 9: case 10: case 21: return 1;
    case 4: case 5: case 6: case 7: case 11: case 12: case 13: case 14: case 15: case 16: case 17: return 0;
    default: return -1;
  }
}

// The drawing mark step: the standard and scale a drawing of the LT edition brings, else the
// current standard stored, or for a drawing file opened the first time under the product (one of
// another program) the standard that matches its units, said; then the application mark.
void readAndMarkDrawing(CTQKernel& kernel, bool opened) {
  TQUtilsSrv* utils = tqUtilsSrv();
  kernel.dwgMark = kernel.readDrawingMark();
  const CString ofUnits = opened ? kernel.standardForDrawingUnits() : CString();
  if (kernel.isLtDrawingMark(kernel.dwgMark)) {
    int index = -1;
    double scale = 1.0;
    CString name;
    if (utils) utils->getVarInt("USERI1", &index);
    if (utils) utils->getVarReal("USERR1", &scale);
    if (kernel.getStandardByIndex(index, name)) {
      kernel.storeStandard(name);
      kernel.readStandard();
      kernel.setScale(CTQKernel::isDrawingScale(scale) ? scale : 1.0);
    }
  } else if (!ofUnits.IsEmpty()) {
    kernel.storeStandard(ofUnits);
    kernel.readStandard();
    acutPrintf(kernel.getMessage(kMsgStandardOfUnits), ofUnits.GetString());
  } else {
    kernel.storeStandard(kernel.standardName);
  }
  kernel.markDrawing();
  if (kernel.isOldInfoDrawingMark(kernel.dwgMark) && kernel.infoLTAutoConvert) {
    if (TQRhSrv* rundholm = tqRhSrv()) rundholm->convertInfo(0);
  }
  if (kernel.dwgMark == 0) kernel.dwgMark = kernel.appDwgMark;
}

// The dimension style made current with its values, as a switch back to a standard whose style
// the drawing has already needs it.
void makeDimStyleCurrent(const CString& name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDimStyleTable* table = nullptr;
  if (!db || db->getDimStyleTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId id;
  const bool found = table->getAt(name, id) == Acad::eOk;
  table->close();
  if (found && id != db->dimstyle()) db->setDimstyle(id);
}

}  // namespace

int CTQKernel::initDrawing() {
  reinitRequested = 0;
  if (dwgInitRearm) dwgInitEnabled = 1;
  if (!dwgInitEnabled) {
    dwgInitRearm = 1;
    return 1;
  }
  if (showSplashFlag) showSplash();
  TQUISrv* ui = tqUISrv();
  auto progress = [ui](int position) {
    if (ui) ui->setProgressMeterPos(position);
  };
  if (ui) ui->setProgressMeter();
  progress(10);
  TQUtilsSrv* utils = tqUtilsSrv();
  syncDrawingCopy();
  if (utils) utils->setVarInt("CMDECHO", 0);
  registerZelkoApp();
  progress(20);
  readStandard();
  progress(30);
  // A drawing file opened the first time under the product takes the standard that matches its
  // units and keeps what it declares; what it leaves out comes from that standard, said once.
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const bool opened = db && db->readFromFile() && copyCreated;
  readAndMarkDrawing(*this, opened);
  progress(40);
  applyTextStyle();
  progress(50);
  CStringList filled;
  CStringList* notes = opened ? &filled : nullptr;
  if (initAcadVars && copyCreated) {
    applyVariableSection("Variables", notes);
    applyVariableSection(sectionWithStandard("Variables"), notes);
  }
  // The session's own settings, set for every drawing.
  if (initSysAcadVars) applyVariableSection("SysACADVars");
  int result = 1;
  if (initDimStyle && !applyDimStyle(notes)) result = 0;
  if (!filled.IsEmpty()) {
    CString list;
    for (POSITION pos = filled.GetHeadPosition(); pos;) list += (list.IsEmpty() ? "" : ", ") + filled.GetNext(pos);
    acutPrintf(getMessage(kMsgSettingsFilled), standardName.GetString(), list.GetString());
  }
  progress(60);
  readLayerSeparator();
  progress(70);
  loadMenus();
  progress(80);
  loadLispFiles();
  progress(90);
  if (TQLayerSrv* layers = tqLayerSrv()) layers->readLayerSystemFlag();
  progress(100);
  if (ui) ui->restoreStatusBar();
  refreshDrawingTitle();
  queueCmdechoSetting();
  // A drawing start never keeps the right-click menu suppressed on its own behalf.
  suppressRightClickMenu(0, 1);
  if (showSplashFlag) hideSplash();
  return result;
}

CString CTQKernel::standardForDrawingUnits() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return CString();
  cad::HeaderValue value;
  int drawing = -1;
  if (db->headerVarGiven("INSUNITS") && db->getHeaderVar("INSUNITS", value)) drawing = unitClass(value.i);
  if (drawing < 0 && db->headerVarGiven("MEASUREMENT") && db->getHeaderVar("MEASUREMENT", value))
    drawing = value.i == 0 ? 1 : 0;
  if (drawing < 0) return CString();
  // The measurement of a standard's [Variables] set: 1 imperial (MEASUREMENT 0), 0 metric.
  auto classOf = [&](const CString& standard) {
    CString measurement;
    const int found = readFileValue(cfgFile, "Variables." + standard, "MEASUREMENT", measurement) ||
                      readFileValue(cfgFile, "Variables", "MEASUREMENT", measurement);
    return found ? (std::atoi(measurement) == 0 ? 1 : 0) : -1;
  };
  if (classOf(standardName) == drawing) return CString();
  for (POSITION pos = standards.GetHeadPosition(); pos;) {
    const CString standard = standards.GetNext(pos);
    if (classOf(standard) == drawing) return standard;
  }
  return CString();
}

int CTQKernel::applyDimStyle(CStringList* filled) {
  for (const char* key : {"dimblk", "dimblk1", "dimblk2"}) {
    CString block;
    if (getProfileString("Dimstyle", key, block) && block != ".") {
      CTQBlockDef arrow;
      arrow.openOrLoad(block, block);
    }
  }
  const CString name = CString("ZELKO_") + standardName;
  if (tqDimstyleExists(name)) {
    refreshDrawingTitle();
    return 1;
  }
  const double scale = getScale(filled);
  // The product's own style: defined by the configuration (the set matching an opened drawing's
  // units), whatever dimension settings the drawing's header holds.
  applyVariableSection("Dimstyle");
  applyVariableSection(sectionWithStandard("Dimstyle"));
  CTQDimstyle style;
  if (!style.openOrCreate(name)) return 0;
  style.setReal(40, 0.0);
  style.setReal(144, -1.0);
  style.update();
  setScale(scale, filled);
  refreshDrawingTitle();
  return 1;
}

int CTQKernel::setStandard(const char* name) {
  writeProfileString("General", "Default", name);
  writeProfileString("General", "$Default", name);
  readStandard();
  return applyStandard();
}

int CTQKernel::applyStandard() {
  // The drawing scale is the drawing's: the standard's sizes are set at it.
  const double scale = getScale();
  storeStandard(standardName);
  // The whole set of the standard: the plain section holds the values of the standard without a
  // section of its own (ISO), which a switch back to it needs as much as a new drawing does.
  if (initAcadVars) {
    applyVariableSection("Variables");
    applyVariableSection(sectionWithStandard("Variables"));
  }
  if (initDimStyle) {
    applyDimStyle();
    makeDimStyleCurrent(CString("ZELKO_") + standardName);
  }
  setScale(scale);
  applyOptionVars();
  refreshDrawingTitle();
  return 1;
}

int CTQKernel::takeStoredStandard() {
  const CString before = standardName;
  readStandard();
  return standardName.CompareNoCase(before) != 0 ? applyStandard() : 1;
}

int CTQKernel::refreshAfterDocumentSwitch() {
  const int created = copyCreated;
  readStandard();
  if (TQLayerSrv* layers = tqLayerSrv()) layers->readLayerSystemFlag();
  refreshDrawingTitle();
  copyCreated = created;
  return 1;
}
