// The drawing start of the kernel: the drawing copy, the standard and the drawing mark, the host
// variables, the text and dimension style of the standard, menus and AutoLISP files; and the
// switch to another standard.
#include "cad/entlist.h"
#include "common/blockdef.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/rhsrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "core/kernel.h"
#include "core/splash.h"

namespace {

// The drawing mark step: the standard and scale a drawing of the LT edition brings, else the
// current standard stored; then the application mark.
void readAndMarkDrawing(CTQKernel& kernel) {
  TQUtilsSrv* utils = tqUtilsSrv();
  kernel.dwgMark = kernel.readDrawingMark();
  if (kernel.isLtDrawingMark(kernel.dwgMark)) {
    int index = -1;
    double scale = 1.0;
    CString name;
    if (utils) utils->getVarInt("USERI1", &index);
    if (utils) utils->getVarReal("USERR1", &scale);
    if (kernel.getStandardByIndex(index, name)) {
      kernel.storeStandard(name);
      kernel.readStandard();
      kernel.setScale(scale);
    }
  } else {
    kernel.storeStandard(kernel.standardName);
  }
  kernel.markDrawing();
  if (kernel.isOldInfoDrawingMark(kernel.dwgMark) && kernel.infoLTAutoConvert) {
    if (TQRhSrv* rundholm = tqRhSrv()) rundholm->convertInfo(0);
  }
  if (kernel.dwgMark == 0) kernel.dwgMark = kernel.appDwgMark;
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
  readAndMarkDrawing(*this);
  progress(40);
  applyTextStyle();
  progress(50);
  if (initAcadVars && copyCreated) {
    applyVariableSection("Variables");
    applyVariableSection(sectionWithStandard("Variables"));
  }
  if (initSysAcadVars) applyVariableSection("SysACADVars");
  int result = 1;
  if (initDimStyle && !applyDimStyle()) result = 0;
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

int CTQKernel::applyDimStyle() {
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
  const double scale = getScale();
  applyVariableSection("Dimstyle");
  applyVariableSection(sectionWithStandard("Dimstyle"));
  CTQDimstyle style;
  if (!style.openOrCreate(name)) return 0;
  style.setReal(40, 0.0);
  style.setReal(144, -1.0);
  style.update();
  setScale(scale);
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
  storeStandard(standardName);
  if (initAcadVars) applyVariableSection(sectionWithStandard("Variables"));
  if (initDimStyle) applyDimStyle();
  refreshDrawingTitle();
  return 1;
}

int CTQKernel::refreshAfterDocumentSwitch() {
  const int created = copyCreated;
  readStandard();
  if (TQLayerSrv* layers = tqLayerSrv()) layers->readLayerSystemFlag();
  refreshDrawingTitle();
  copyCreated = created;
  return 1;
}
