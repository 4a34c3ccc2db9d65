// Modules (plug-ins): shared libraries loaded with dlopen (RTLD_LOCAL) and driven through their
// exported `acrxEntryPoint`. The host sends kInitAppMsg at load (an answer of kRetError unloads
// the module again), kLoadDwgMsg for every drawing opened or created (a module loaded while
// drawings are open gets it for each of them, the current one last), kUnloadDwgMsg when a drawing
// closes, kInvkSubrMsg for an AutoLISP function without a registered handler, kQuitMsg when the
// host ends and kUnloadAppMsg before the module is unloaded. Modules are unloaded in the reverse
// order of loading. Each module is known to the Windows stand-in by its file name (GetModuleHandle).
#pragma once

#include "cad/resbuf.h"

namespace AcRx {
enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

extern "C" {
typedef AcRx::AppRetCode (*AcRxEntryPointFn)(AcRx::AppMsgCode msg, void* appId);
}

// Loads a module by path (Windows or native; a bare name is looked for in the program folder,
// then in <root>/bin). RTNORM when loaded; RTERROR when missing, not a module, refused by its
// entry point or already loaded.
int acedArxLoad(const char* app);
// Unloads a module (by path or file name). RTERROR when it is not loaded, locked, or refuses.
int acedArxUnload(const char* app);
// The loaded modules as a list of RTSTR items (full Windows-form paths), in load order; the
// caller frees it. Null when none is loaded.
struct resbuf* acedArxLoaded();
// The full Windows-form path of the module whose entry point, command or AutoLISP function is
// running; null when the host itself is running.
const char* acedGetAppName();

bool acrxLockApplication(void* appId);
bool acrxUnlockApplication(void* appId);
bool acrxApplicationIsLocked(const char* moduleName);
bool acrxRegisterAppMDIAware(void* appId);
bool acrxRegisterAppNotMDIAware(void* appId);

namespace cad {
// acedArxLoad with the reason of a failure: no such file, not a module (or not loadable),
// refused by its entry point (the module has said why), or loaded before.
enum class LoadResult { Loaded, NotFound, NotAModule, Refused, AlreadyLoaded };
LoadResult loadModule(const char* app);
// The session ends: kQuitMsg to every started module, once a session (also when a signal ends
// it, before the documents close or without their closing).
void quitModules();
// The host ends: kQuitMsg to every module, the documents close (kUnloadDwgMsg), then the modules
// are unloaded in reverse order (kUnloadAppMsg even for locked ones).
void shutdownHost();
}  // namespace cad
