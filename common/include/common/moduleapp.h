// The application framework of a plug-in module: the module's application object (CTQModuleApp),
// the base of every service object (CTQSrv), the binding to the core module's service registry,
// registration of commands and AutoLISP functions, the module's message file, the resource switch
// around dialogs, and the entry-point template that every module's acrxEntryPoint follows.
#pragma once

#include <string>

#include "cad/commands.h"
#include "cad/modules.h"
#include "mfc/app.h"
#include "mfc/cstring.h"

class AcDbDatabaseReactor;
class CTQAppEventHandler;
class CTQEditorReactor;
class CTQDocManagerReactor;

// Exported by a module (acrxEntryPoint, the registry functions of the core).
#define TQ_EXPORT extern "C" __attribute__((visibility("default")))

// --- The core's service registry, as every module binds it ---------------------------------------

extern "C" {
typedef int (*TQAddSrvToListFn)(const char* name, void* object);
typedef void* (*TQGetSrvFn)(const char* name);
typedef int (*TQDelSrvFromListFn)(const char* name);
}

// The module's own bindings (each module has its copy; null until bound).
extern TQAddSrvToListFn tqAddSrvToList;
extern TQGetSrvFn tqGetSrv;
extern TQDelSrvFromListFn tqDelSrvFromList;
// 1 while the module's services are alive: set by each service constructor, cleared when the core
// sweeps the registry at its shutdown (CTQSrv::setActive).
extern int tqServicesAlive;

// Finds the core module "torqvane.arx" loaded in the process (without loading it) and binds the
// three registry exports in order; 0 as soon as the module or one export is missing (what was
// bound stays bound), 1 when all three are bound.
int tqBindServiceRegistry();
// The service registered under the name; null when there is none or the registry is not bound.
void* tqFindService(const char* name);

// --- The core going and coming back ----------------------------------------------------------------
// When the core is unloaded, its sweep of the registry tells each service's module (setActive 0):
// a feature module says that it lost the core and its commands stop (tqGuardModuleCommands). When
// the core is loaded again, the module's next command or host message binds the new registry,
// makes the module's services again and reloads its message file (never while the core goes:
// its sweep runs inside the unload). The core that
// comes back sends kDependencyMsg to the modules of its list that stayed loaded, so that they
// take it up at once.

// Marks the module as a feature module the host started (a module that can lose the core).
void tqMarkFeatureModule();
// Marks that the host ends (kQuitMsg): the core unloaded then is not said.
void tqMarkHostEnding();
// 1 while the core module torqvane.arx is loaded in the process.
int tqCoreLoaded();
// 1 when the core is loaded and this module is bound to it (taken up again after a reload).
int tqCoreReady();
// The file name of this module ("draftkit.arx").
std::string tqModuleFileName();
// Says on the command line that the core was unloaded and the module's commands stop.
void tqSayCoreLost();
// Puts a check of the core in front of every command this module has registered (those not
// checked yet): without the core the command says that it needs torqvane.arx and fails; after
// the core came back, the module takes it up again and the command runs.
void tqGuardModuleCommands();
// Frees a service of this module when the module goes while the core stays: only while the
// services are alive and the registry is bound, the service is looked up, deleted and its name
// removed. Answers 1 when one was deleted.
int tqDeleteService(const char* name);
// Deletes every service this module made that still exists, taking those that the registry
// still holds out of it (a start that fails, a module that leaves). Answers how many.
int tqDeleteModuleServices();

// --- Service objects -----------------------------------------------------------------------------

// The base of every service object: slot 0 `setActive`, then the name. A service's constructor
// ends with `registerAs`, which enters it into the registry; the operations of a service follow
// from slot 1 on in its own class. The destructor comes after them, so that a service can be
// freed through this base by whichever module sweeps it.
class CTQSrv {
 public:
  CTQSrv(const CTQSrv&) = delete;
  CTQSrv& operator=(const CTQSrv&) = delete;

  // Stores the flag as the module's services-alive flag. With 0 (the core sweeps the registry
  // at its shutdown) the module's registry bindings are cleared as well: they would point into
  // the core module that is going away.
  virtual void setActive(BOOL active);

  const CString& name() const { return m_name; }
  // Calls the bound TQAddSrvToList with the name and this object; 0 when the registry is not bound.
  int addToList();

  virtual ~CTQSrv();

 protected:
  CTQSrv() = default;
  // The end of a service constructor: services-alive := 1, the name, then addToList.
  void registerAs(const char* serviceName);

  CString m_name;
};

// --- The application object ----------------------------------------------------------------------

class CTQModuleApp : public CWinApp {
 public:
  CTQModuleApp();
  // Removes the editor reactor (when the module has a handler) and deletes the handler.
  ~CTQModuleApp() override;

  // Hooks of the entry-point template, in this order; each answers TRUE by default.
  virtual BOOL initServices();      // create and register the module's services
  virtual BOOL initApplication();   // the module's own start-up (event handler, settings)
  virtual BOOL onLoadDrawing();     // a drawing was opened or created (commands, AutoLISP functions)
  virtual BOOL onUnloadDrawing();   // a drawing is being closed
  virtual BOOL onUnloadApp();       // kUnloadAppMsg, after the reactors are removed
  virtual BOOL onInvokeFunction();  // kInvkSubrMsg
  virtual BOOL onEndMessage();      // kEndMsg
  virtual BOOL onQuit();            // kQuitMsg
  // Loads the module's message file (the running application's name with ".msg") through the
  // message service; 1 when it gave a handle.
  virtual BOOL loadMessages();
  virtual BOOL onSave();            // kSaveMsg

  // Runs when the module's library is detached (CTQModuleDetach); answers 1. A module that owns
  // a service frees it here (tqDeleteService).
  int ExitInstance() override;

  // Takes the module's instance handle and publishes this object as the module's application
  // (tqGetApp); answers 1.
  int initModule();

  // Registers "TQ" + name as global and local name in the command group "Torqvane" (flags:
  // ACRX_CMD_MODAL or ACRX_CMD_TRANSPARENT; the pick-first set is kept for the command, see
  // pickfirst.h); 1 when the command stack took it.
  int addCommand(const char* name, AcRxFunctionPtr handler, int flags);
  // Registers an AutoLISP function "TQ" + name ("c:TQ" + the rest for names starting "c:" in any
  // case) under the next function code; the code is used up only when the host takes both the
  // name and the handler. 1 on success.
  int addLispFunction(const char* name, int (*handler)());
  // The text of a message of the module's message file (borrowed from the message service);
  // "" when the service cannot answer.
  const char* getMessage(int number);

  CTQAppEventHandler* m_pEventHandler = nullptr;     // owned; its presence switches the reactors on
  HINSTANCE m_hModule = nullptr;                     // the module's instance handle
  void* m_appId = nullptr;                           // the host's id of the module
  CTQEditorReactor* m_pEditorReactor = nullptr;      // owned (tqAddEditorReactor)
  AcDbDatabaseReactor* m_pDbReactor = nullptr;       // owned: the module's own, or the library's CTQDatabaseReactor
  CTQDocManagerReactor* m_pDocReactor = nullptr;     // owned (tqAddDocManagerReactor)
  int m_nextLispCode = 0;                            // code of the next addLispFunction
  int m_msgHandle = -1;                              // the module's message file in "XavString"
};

// The module's application object (valid after initModule).
CTQModuleApp* tqGetApp();

// After the application's ExitInstance: the services the module made that are still registered
// leave the registry (not in the module that hosts the registry).
void tqModuleDetached();

// Calls the application's ExitInstance when the module's library is detached, then
// tqModuleDetached. Each module
// declares one right after its application object (static objects of one file are destroyed in
// reverse order, so this runs while the application object still exists).
class CTQModuleDetach {
 public:
  explicit CTQModuleDetach(CTQModuleApp& app) : m_app(app) {}
  ~CTQModuleDetach() {
    m_app.ExitInstance();
    tqModuleDetached();
  }
  CTQModuleDetach(const CTQModuleDetach&) = delete;
  CTQModuleDetach& operator=(const CTQModuleDetach&) = delete;

 private:
  CTQModuleApp& m_app;
};

// Makes the module's resources current for a dialog while it exists.
class CTQResourceOverride {
 public:
  CTQResourceOverride();
  ~CTQResourceOverride();
  CTQResourceOverride(const CTQResourceOverride&) = delete;
  CTQResourceOverride& operator=(const CTQResourceOverride&) = delete;

 private:
  HINSTANCE m_saved;
};

// --- The entry-point template --------------------------------------------------------------------

// kInitAppMsg: the start-up steps of a module in their order; each failure prints its text and
// answers kRetError. `kernelCheck` is the test that the core's "TQKernelSrv" and "XavString"
// are registered (every module but the core makes it).
AcRx::AppRetCode tqStartModule(CTQModuleApp& app, void* appId, bool kernelCheck);
// Says on standard error that the module being loaded needs the core torqvane.arx, which is not
// loaded (a module started without it refuses to start).
void tqSayCoreNeeded();
// The answer to every host message: kInitAppMsg starts the module (with the kernel check);
// drawings loaded and unloaded, the module unloaded, and the further messages go to the hooks.
AcRx::AppRetCode tqModuleEntryPoint(CTQModuleApp& app, AcRx::AppMsgCode msg, void* appId);
