// The kernel initialisation of the core's start-up, the loading of the product's modules and the
// timer that loads the LT host's queued menu groups after a drawing start.
#include "core/startup.h"

#include "cad/input.h"
#include "cad/modules.h"
#include "cad/services.h"
#include "common/xavlink.h"
#include "core/kernel.h"
#include "common/utilssrv.h"
#include "win/modules.h"
#include "win/windows.h"

namespace {

int fail(const char* text) {
  if (text) acutPrintf("%s", text);
  return 0;
}

// The service named by an INI key is registered in the host (an absent key checks nothing).
int hostHasService(CTQKernel& kernel, const char* key) {
  CString service;
  return kernel.getProfileString("General", key, service, kernel.iniFile) &&
                 acrxServiceIsRegistered(service)
             ? 1
             : 0;
}

UINT_PTR g_postInitTimer = 0;

void postInitTimerFired(HWND, UINT, UINT_PTR, DWORD) {
  KillTimer(nullptr, g_postInitTimer);
  g_postInitTimer = 0;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->sendCommand("_TQPOSTINITDWG ", 0);
}

}  // namespace

void tqStartPostInitTimer() {
  if (g_postInitTimer) KillTimer(nullptr, g_postInitTimer);
  g_postInitTimer = SetTimer(nullptr, 1, 100, postInitTimerFired);
}

int tqInitKernel() {
  CTQKernel& kernel = tqKernel();
  kernel.ltHost = GetModuleHandleA("aclt.exe") ? 1 : 0;
  char path[4096] = {};
  const DWORD length = GetModuleFileNameA(GetModuleHandleA("torqvane.arx"), path, sizeof path);
  kernel.modulePath = length > 0 && length < sizeof path ? path : "";
  if (!kernel.initIniName()) return fail("\nInitKernelCfgName Error !");
  kernel.desktopHost = hostHasService(kernel, "DesktopServiceCheck");
  kernel.mechanicalHost = hostHasService(kernel, "MechanicalServiceCheck");
  if (!kernel.initRegPath()) return fail("\nInitRegPath Error !");
  if (!kernel.initInitFlags()) return fail("\nInitInit Error !");
  if (!kernel.initDirs()) return fail("\nInitDirs Error !");
  if (!kernel.copyAppFiles()) return fail("\nCopyAppFiles Error !");
  if (!kernel.initCfgName()) return fail(nullptr);
  if (!kernel.initStandards()) return fail("\nInit liStandards Error !");
  kernel.initDrawingMarks();
  kernel.initStartupTexts();
  if (!CTQXavLink::load()) return fail("\nInitXavComApi Error !");
  kernel.initialised = 1;
  return 1;
}

void tqLoadModuleList() {
  CTQKernel& kernel = tqKernel();
  CStringList names;
  if (!kernel.readModuleList(names)) return;
  int loadInfo = 1;
  kernel.getProfileBool("General", "LoadInfo", &loadInfo, kernel.iniFile);
  for (POSITION pos = names.GetHeadPosition(); pos;) {
    const CString& name = names.GetNext(pos);
    CString path;
    if (!kernel.findFile(name, path)) continue;
    if (loadInfo) {
      // The message's "%s" stands for the name; the text itself is no format.
      CString text = kernel.getMessage(9);
      text.Replace("%s", name);
      acutPrintf("%s", text.GetString());
    }
    acedArxLoad(path);
  }
}
