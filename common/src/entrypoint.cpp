// The entry-point template of the plug-in modules: start-up in fixed steps with one failure text
// each, drawings loaded under the document lock, reactors removed at unload, and the further
// host messages handed to the application's hooks.
#include <cstdio>
#include <string>

#include "cad/documents.h"
#include "cad/modules.h"
#include "cad/input.h"
#include "common/moduleapp.h"
#include "common/reactors.h"
#include "common/wrappers.h"

namespace {

// 1 in the module that hosts the service registry (it starts without the kernel check and
// frees its services itself when it goes).
bool gRegistryModule = false;

AcRx::AppRetCode fail(const char* text) {
  acutPrintf("%s", text);
  return AcRx::kRetError;
}

// A start that fails leaves nothing registered behind: the host unloads the module at once.
AcRx::AppRetCode failAndUndo(const char* text) {
  tqDeleteModuleServices();
  return fail(text);
}

void loadDrawing(CTQModuleApp& app) {
  // Objects touched while the drawing loads are not collected; the next command start clears it.
  if (app.m_pEditorReactor) {
    app.m_pEditorReactor->clearLists();
    app.m_pEditorReactor->busy = 1;
  }
  AcApDocManager* manager = acDocManagerPtr();
  AcApDocument* doc = manager ? manager->curDocument() : nullptr;
  bool locked = doc && manager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
  app.onLoadDrawing();
  if (locked) manager->unlockDocument(doc);
  if (app.m_pEventHandler) tqAttachDatabaseReactor();
}

}  // namespace

void tqSayCoreNeeded() {
  const char* path = acedGetAppName();
  std::string name = path ? path : "";
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  if (name.empty()) name = "This module";
  std::fprintf(stderr, "%s needs torqvane.arx, the core plug-in, which is not loaded: load torqvane.arx first.\n",
               name.c_str());
  std::fflush(stderr);
}

AcRx::AppRetCode tqStartModule(CTQModuleApp& app, void* appId, bool kernelCheck) {
  gRegistryModule = !kernelCheck;
  acrxUnlockApplication(appId);
  if (!app.initModule()) return fail("\nMFC Initialization error !");
  app.m_appId = appId;
  acrxRegisterAppMDIAware(appId);
  tqRegisterWrapperClasses();
  if (!tqBindServiceRegistry()) {
    tqSayCoreNeeded();
    return fail("\nService error !");
  }
  if (!app.initServices()) return failAndUndo("\nInit app service error !");
  if (kernelCheck && (!tqGetSrv || !tqGetSrv("TQKernelSrv") || !tqGetSrv("XavString"))) {
    tqSayCoreNeeded();
    return failAndUndo("\nKernel not loaded !");
  }
  if (!app.loadMessages()) return failAndUndo("\nMSG not loaded !");
  if (!app.initApplication()) return failAndUndo("\nInitialization error !");
  if (app.m_pEventHandler) {
    tqAddEditorReactor();
    tqAddDatabaseReactor();
    tqAddDocManagerReactor();
  }
  return AcRx::kRetOK;
}

AcRx::AppRetCode tqModuleEntryPoint(CTQModuleApp& app, AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      return tqStartModule(app, appId, true);
    case AcRx::kUnloadAppMsg:
      if (app.m_pEventHandler) {
        tqRemoveEditorReactor();
        tqRemoveDatabaseReactor();
        tqRemoveDocManagerReactor();
      }
      app.onUnloadApp();
      return AcRx::kRetOK;
    case AcRx::kLoadDwgMsg:
      loadDrawing(app);
      return AcRx::kRetOK;
    case AcRx::kUnloadDwgMsg:
      if (app.m_pEventHandler) tqDetachDatabaseReactor();
      app.onUnloadDrawing();
      return AcRx::kRetOK;
    case AcRx::kInvkSubrMsg:
      app.onInvokeFunction();
      return AcRx::kRetOK;
    case AcRx::kEndMsg:
      app.onEndMessage();
      return AcRx::kRetOK;
    case AcRx::kQuitMsg:
      app.onQuit();
      return AcRx::kRetOK;
    case AcRx::kSaveMsg:
      app.onSave();
      return AcRx::kRetOK;
    default:
      return AcRx::kRetOK;
  }
}

void tqModuleDetached() {
  if (!gRegistryModule) tqDeleteModuleServices();
}
