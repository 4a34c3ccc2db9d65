// Start-up and unload of solidlink. The checks (message and kernel services, the message file,
// the pin class) come before anything is registered: a refused start leaves nothing behind
// that points into a module the host then unloads.
#include "startup.h"

#include <set>
#include <string>

#include "cad/blocks.h"
#include "cad/commands.h"
#include "cad/database.h"
#include "cad/reactors.h"
#include "cad/editorreactors.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "commandtable.h"
#include "common/moduleapp.h"
#include "flipcursor.h"
#include "linkstore.h"
#include "lispfunctions.h"
#include "pinconfig.h"
#include "services.h"
#include "solidlinkapp.h"
#include "xlinks.h"

namespace {

// Links follow the parts the host clones.
class LinkCloneReactor final : public AcEditorReactor {
 public:
  void endDeepClone(AcDbIdMapping& map) override { linkstore::cloneLinks(map); }
};

LinkCloneReactor* gReactor = nullptr;

// A part erased takes its links along, in the same undo step (an UNDO brings both back).
class PartEraseReactor final : public AcDbDatabaseReactor {
 public:
  // The host also sends this with erased false when an erase is undone; that case is passed over,
  // because undo brings the links back by itself.
  void objectErased(const AcDbDatabase* db, const AcDbObject* obj, bool erased) override {
    if (erased && obj && AcDbBlockReference::cast(obj))
      linkstore::removeLinksOfPart(const_cast<AcDbDatabase*>(db), obj->objectId());
  }
  // The database is going away, so its pointer is only forgotten here; otherwise leaveAll would
  // later call removeReactor on a destroyed object.
  void goodbye(const AcDbDatabase* db) override { m_databases.erase(const_cast<AcDbDatabase*>(db)); }
  void watch(AcDbDatabase* db) {
    // insert reports true only for a database not yet in the set, so watching one twice still
    // attaches the reactor once and an erase is handled once.
    if (db && m_databases.insert(db).second) db->addReactor(this);
  }
  void leave(AcDbDatabase* db) {
    // For a database that is not in the set, such as one that has said goodbye, erase returns 0
    // and nothing is detached.
    if (db && m_databases.erase(db)) db->removeReactor(this);
  }
  void leaveAll() {
    for (AcDbDatabase* db : m_databases) db->removeReactor(this);
    m_databases.clear();
  }

 private:
  std::set<AcDbDatabase*> m_databases;
};

PartEraseReactor& eraseReactor() {
  // Watched databases hold the address of this object, so solidlinkUnload must call leaveAll
  // before the module's memory goes.
  static PartEraseReactor reactor;   // freed with the module
  return reactor;
}

AcDbDatabase* workingDatabase() {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  return services ? services->workingDatabase() : nullptr;
}

void registerHostService(const char* name, AcRxService* service) {
  // Without a dynamic linker in the system registry the service is skipped without a message and
  // start-up goes on.
  if (AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER)))
    linker->registerService(name, service);
}

// The module's path with its extension replaced by ".msg".
std::string messageFilePath() {
  const char* app = acedGetAppName();
  std::string path = app ? app : "solidlink.arx";
  // Only the last dot counts: "my.apps/solidlink.arx" becomes "my.apps/solidlink.msg".
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos) path.erase(dot);
  return path + ".msg";
}

// The pin class, loading its enabler when it is not registered yet.
bool ensurePinClass(TQKernelRxSrv* kernel) {
  AcRxDictionary* classes = acrxClassDictionary;
  // A class that is already registered needs neither the file search nor a second load.
  if (classes && classes->at("CPin")) return true;
  CString found;
  if (!kernel->findFile("zelkpin.dbx", found)) {
    acutPrintf("\nERROR: Cannot find zelkpin.dbx");
    return false;
  }
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  if (!linker || !linker->loadModule(found, true, false)) {
    acutPrintf("\nERROR: Cannot load zelkpin.dbx");
    return false;
  }
  return true;
}

}  // namespace

AcRx::AppRetCode solidlinkStart(void* appId) {
  SolidlinkApp& app = solidlinkApp();
  app.appId = appId;
  TQKernelRxSrv* kernel = slKernel();
  CTQRxMessageSrv* messages = slMessages();
  if (!messages || !kernel) {
    tqSayCoreNeeded();
    return AcRx::kRetError;
  }
  const int handle = messages->loadMessageFile(messageFilePath().c_str());
  if (handle < 0) return AcRx::kRetError;
  if (!ensurePinClass(kernel)) {
    // The message file was loaded before this check, so a refused start has to give it back here.
    messages->unloadMessageFile(handle);
    return AcRx::kRetError;
  }
  // The handle is stored only once every check has passed; after a refused start the application
  // object still has its initial -1000.
  app.messageHandle = handle;

  registerHostService("TQUI3DService", &ui3dService());
  // The store's class is registered before the clone reactor and the commands go in, since these
  // can lead to code that works with XLinks objects.
  registerXLinksClass();
  registerHostService("TQPinService", &pinService());
  gReactor = new LinkCloneReactor;
  acedEditor->addReactor(gReactor);
  registerCommands();
  loadFlipCursor(kernel);
  return AcRx::kRetOK;
}

// Repeats only what lives in the core. Running solidlinkStart again instead would attach a second
// clone reactor and lose the pointer needed to remove the first.
void solidlinkCoreBack() {
  TQKernelRxSrv* kernel = slKernel();
  CTQRxMessageSrv* messages = slMessages();
  if (!messages || !kernel) return;
  const int handle = messages->loadMessageFile(messageFilePath().c_str());
  if (handle >= 0) solidlinkApp().messageHandle = handle;
  ensurePinClass(kernel);
}

void solidlinkUnload() {
  // Both reactors are detached before the XLinks class goes, so no erase or clone notice can reach
  // link code whose class is already deleted.
  eraseReactor().leaveAll();
  if (gReactor) {
    acedEditor->removeReactor(gReactor);
    delete gReactor;
    gReactor = nullptr;
  }
  unregisterXLinksClass();
  removeCommands();
  releaseFlipCursor();
}

void solidlinkLoadDwg() {
  // The code given to each function is its index in kLispFunctionNames; the same number comes back
  // through acedGetFunCode, so runLispFunction must agree with the order of that table. The first
  // refused definition ends the loop.
  for (int code = 0; code < kLispFunctionCount; ++code)
    if (acedDefun(kLispFunctionNames[code], static_cast<short>(code)) != RTNORM) break;
  if (TQKernelRxSrv* kernel = slKernel()) {
    CString group;
    kernel->loadMenuGroup("SOLIDLINK", group);
  }
  applyPinConfig();
  eraseReactor().watch(workingDatabase());
}

void solidlinkUnloadDwg() {
  eraseReactor().leave(workingDatabase());
  for (int code = 0; code < kLispFunctionCount; ++code) acedUndef(kLispFunctionNames[code], static_cast<short>(code));
}

void solidlinkInvokeFunction() {
  // Sets an empty answer first, so a function that returns no value of its own, for example for a
  // missing argument, prints nothing.
  acedRetVoid();
  runLispFunction(acedGetFunCode());
}
