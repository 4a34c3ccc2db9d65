// The kernel initialisation of the core's start-up, the loading of the product's modules and the
// timer that loads the LT host's queued menu groups after a drawing start.
#include "core/startup.h"

#include "cad/input.h"
#include "cad/modules.h"
#include "cad/services.h"
#include "common/xavlink.h"
#include "core/kernel.h"
#include "common/utilssrv.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/windows.h"

namespace {

int fail(const char* text) {
  if (text) acutPrintf("%s", text);
  return 0;
}

// A start-up step that found no value in the configuration: its own error line, then the file
// and the key it missed.
int failMissing(const char* text, const CString& file, const char* section, const char* key) {
  const std::string path = win::nativePath(file.str());
  acutPrintf("%s", text);
  if (!win::fileExists(path))
    acutPrintf("\nThe configuration file %s does not exist: [%s] %s cannot be read.", path.c_str(), section, key);
  else
    acutPrintf("\nThe configuration file %s has no [%s] %s.", path.c_str(), section, key);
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
  if (!kernel.initRegPath()) return failMissing("\nInitRegPath Error !", kernel.iniFile, "General", "RegPath");
  if (!kernel.initInitFlags()) return fail("\nInitInit Error !");
  if (!kernel.initDirs()) return fail("\nInitDirs Error !");
  if (!kernel.copyAppFiles()) return failMissing("\nCopyAppFiles Error !", kernel.iniFile, "General", "CfgName");
  if (!kernel.initCfgName()) {
    CString name;
    if (!kernel.getProfileString("General", "CfgName", name, kernel.iniFile))
      return failMissing("", kernel.iniFile, "General", "CfgName");
    acutPrintf("\nThe configuration file %s named by [General] CfgName of %s is not found.", name.GetString(),
               win::nativePath(kernel.iniFile.str()).c_str());
    return 0;
  }
  if (!kernel.initStandards()) return failMissing("\nInit liStandards Error !", kernel.cfgFile, "General", "Standards");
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
    // A module that stayed loaded while the core was unloaded takes the core up again (it binds
    // the new registry and makes its services again) instead of being loaded twice.
    if (HMODULE loaded = GetModuleHandleA(name)) {
      if (auto entry = reinterpret_cast<AcRxEntryPointFn>(GetProcAddress(loaded, "acrxEntryPoint")))
        entry(AcRx::kDependencyMsg, nullptr);
      continue;
    }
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
