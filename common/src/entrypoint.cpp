// The entry-point template of the plug-in modules: start-up in fixed steps with one failure text
// each, drawings loaded under the document lock, reactors removed at unload, and the further
// host messages handed to the application's hooks.
#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "cad/adscodes.h"
#include "cad/database.h"
#include "cad/undo.h"
#include "cad/documents.h"
#include "cad/input.h"
#include "cad/modules.h"
#include "cad/sysvars.h"
#include "common/moduleapp.h"
#include "common/reactors.h"
#include "common/wrappers.h"
#include "win/modules.h"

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

// The handlers behind the core check, by the command's global name in upper case.
std::map<std::string, AcRxFunctionPtr>& guarded() {
  static std::map<std::string, AcRxFunctionPtr> handlers;
  return handlers;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The innermost running command (the last name of CMDNAMES).
std::string runningCommand() {
  resbuf value{};
  if (acedGetVar("CMDNAMES", &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return "";
  std::string names = value.resval.rstring;
  acutDelString(value.resval.rstring);
  const size_t apostrophe = names.rfind('\'');
  return upper(apostrophe == std::string::npos ? names : names.substr(apostrophe + 1));
}

void guardedCommand() {
  const std::string name = runningCommand();
  const auto found = guarded().find(name);
  if (found == guarded().end()) {
    acutPrintf("\n%s has no handler in %s.", name.c_str(), tqModuleFileName().c_str());
    acedSetCommandStatus(RSERR);
    return;
  }
  if (!tqCoreReady()) {
    acutPrintf("\n%s needs torqvane.arx, the core plug-in, which is not loaded: load torqvane.arx again.",
               name.c_str());
    acedSetCommandStatus(RSERR);
    return;
  }
  found->second();
  // A command that made nothing but definitions nothing uses (a block loaded before it refused,
  // or before the user left its dialog) leaves nothing: a definition comes with the round that
  // first uses it.
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (db && db->undoJournal().madeOnlyDefinitionsInScope()) acedTakeBackCommand();
}

}  // namespace

void tqGuardModuleCommands() {
  AcEdCommandStack* stack = acedRegCmds;
  AcEdCommandIterator* it = stack ? stack->iterator() : nullptr;
  if (!it) return;
  const HMODULE self = win::moduleFromAddress(reinterpret_cast<const void*>(&guardedCommand));
  for (; !it->done(); it->next()) {
    auto* command = const_cast<AcEdCommand*>(it->command());
    const AcRxFunctionPtr handler = command ? command->functionAddr() : nullptr;
    if (!handler || handler == &guardedCommand) continue;
    if (win::moduleFromAddress(reinterpret_cast<const void*>(handler)) != self) continue;
    guarded()[upper(command->globalName())] = handler;
    command->functionAddr(&guardedCommand);
  }
  delete it;
}

void tqSayCoreNeeded() {
  std::fprintf(stderr, "%s needs torqvane.arx, the core plug-in, which is not loaded: load torqvane.arx first.\n",
               tqModuleFileName().c_str());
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

namespace {

AcRx::AppRetCode handleMessage(CTQModuleApp& app, AcRx::AppMsgCode msg, void* appId) {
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
      tqMarkHostEnding();
      app.onQuit();
      return AcRx::kRetOK;
    case AcRx::kSaveMsg:
      app.onSave();
      return AcRx::kRetOK;
    default:
      return AcRx::kRetOK;
  }
}

}  // namespace

AcRx::AppRetCode tqModuleEntryPoint(CTQModuleApp& app, AcRx::AppMsgCode msg, void* appId) {
  // A feature module that lost the core takes it up again at the first message after its return.
  const bool feature = msg == AcRx::kInitAppMsg || !gRegistryModule;
  if (feature && msg != AcRx::kInitAppMsg && msg != AcRx::kUnloadAppMsg) tqCoreReady();
  const AcRx::AppRetCode answer = handleMessage(app, msg, appId);
  if (answer != AcRx::kRetOK || !feature) return answer;
  if (msg == AcRx::kInitAppMsg) tqMarkFeatureModule();
  // Commands are registered at the start and at every drawing load.
  if (msg == AcRx::kInitAppMsg || msg == AcRx::kLoadDwgMsg) tqGuardModuleCommands();
  return answer;
}

void tqModuleDetached() {
  if (!gRegistryModule) tqDeleteModuleServices();
}
