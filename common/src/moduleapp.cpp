// The module's application object, the base of service objects, the binding to the core's
// service registry, command and AutoLISP registration, the module's message file and the
// resource switch around dialogs.
#include "common/moduleapp.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/services.h"
#include "common/reactors.h"
#include "common/xavstring.h"
#include "mfc/resources.h"
#include "win/modules.h"

TQAddSrvToListFn tqAddSrvToList = nullptr;
TQGetSrvFn tqGetSrv = nullptr;
TQDelSrvFromListFn tqDelSrvFromList = nullptr;
int tqServicesAlive = 0;

namespace {

CTQModuleApp* g_app = nullptr;   // published by initModule
// 1 from the core's sweep of this module's services (the core was unloaded) until the module
// takes the core up again.
int gCoreLost = 0;
// 1 in a feature module the host started (not in the core, nor in a test's process).
int gFeatureModule = 0;
// 1 once the host ends (kQuitMsg): the core going then is no news.
int gHostEnding = 0;
// The message file loadMessages loaded: taken again from the same path when the core comes back
// (whichever module is running then).
std::string gMessagePath;

// The services this module registered, in order, while they exist; made with the first one and
// freed with the last, so that it depends on no order of static destruction (services are
// deleted from the module's static objects).
using ServiceList = std::vector<std::pair<CString, CTQSrv*>>;
ServiceList* gOwnServices = nullptr;

void rememberService(const CString& name, CTQSrv* service) {
  if (!gOwnServices) gOwnServices = new ServiceList;
  gOwnServices->emplace_back(name, service);
}

void forgetService(const CTQSrv* service) {
  if (!gOwnServices) return;
  for (auto it = gOwnServices->begin(); it != gOwnServices->end(); ++it)
    if (it->second == service) {
      gOwnServices->erase(it);
      break;
    }
  if (gOwnServices->empty()) {
    delete gOwnServices;
    gOwnServices = nullptr;
  }
}

}  // namespace

// --- registry binding ------------------------------------------------------------------------------

namespace {

// The module's entry in the registry it is bound to, whatever services it has or makes again: the
// core's sweep tells every bound module through it, so that no binding outlives the core.
class CTQBinding : public CTQSrv {
 public:
  CTQBinding() { registerAs(("TQBinding " + tqModuleFileName()).c_str()); }
  ~CTQBinding() override { gBinding = nullptr; }
  static CTQBinding* gBinding;
};

CTQBinding* CTQBinding::gBinding = nullptr;

// The binding's entry leaves the registry with the module's library, whichever framework the
// module uses to free its services (the core's sweep may have freed it before).
struct CTQBindingRelease {
  ~CTQBindingRelease() {
    CTQBinding* binding = CTQBinding::gBinding;
    if (!binding) return;
    const CString name = binding->name();
    const bool registered = tqServicesAlive && tqGetSrv && tqGetSrv(name) == binding;
    delete binding;
    if (registered && tqDelSrvFromList) tqDelSrvFromList(name);
  }
} gBindingRelease;

}  // namespace

int tqBindServiceRegistry() {
  HMODULE core = GetModuleHandleA("torqvane.arx");
  if (!core) return 0;
  tqAddSrvToList = reinterpret_cast<TQAddSrvToListFn>(GetProcAddress(core, "TQAddSrvToList"));
  if (!tqAddSrvToList) return 0;
  tqGetSrv = reinterpret_cast<TQGetSrvFn>(GetProcAddress(core, "TQGetSrv"));
  if (!tqGetSrv) return 0;
  tqDelSrvFromList = reinterpret_cast<TQDelSrvFromListFn>(GetProcAddress(core, "TQDelSrvFromList"));
  if (!tqDelSrvFromList) return 0;
  if (!CTQBinding::gBinding) CTQBinding::gBinding = new CTQBinding;
  return 1;
}

void* tqFindService(const char* name) { return (tqGetSrv && name) ? tqGetSrv(name) : nullptr; }

void tqMarkFeatureModule() { gFeatureModule = 1; }

void tqMarkHostEnding() { gHostEnding = 1; }

int tqCoreLoaded() { return GetModuleHandleA("torqvane.arx") ? 1 : 0; }

int tqCoreReady() {
  if (!tqCoreLoaded()) return 0;
  if (!gCoreLost) return 1;
  // The core came back with an empty registry: bind it, make this module's services again and
  // take its messages from the new message service.
  if (!tqBindServiceRegistry()) return 0;
  gCoreLost = 0;
  CTQModuleApp* app = g_app;
  if (app) {
    app->initServices();
    if (!gMessagePath.empty())
      if (auto* messages = static_cast<XavString*>(tqFindService("XavString"))) {
        const int handle = messages->loadMessageFile(gMessagePath.c_str());
        if (handle >= 0) app->m_msgHandle = handle;
      }
  }
  return 1;
}

std::string tqModuleFileName() {
  char path[260] = {};
  const DWORD length = GetModuleFileName(win::moduleFromAddress(reinterpret_cast<const void*>(&tqGetApp)), path, 259);
  std::string name = length > 0 && length < 259 ? std::string(path, length) : std::string();
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name.empty() ? std::string("This module") : name;
}

void tqSayCoreLost() {
  acutPrintf("\n%s: torqvane.arx, the core plug-in, was unloaded; its commands stop until torqvane.arx is loaded again.",
             tqModuleFileName().c_str());
}

int tqDeleteService(const char* name) {
  if (!tqServicesAlive || !tqGetSrv) return 0;
  CTQSrv* service = static_cast<CTQSrv*>(tqGetSrv(name));
  if (!service) return 0;
  delete service;
  if (tqDelSrvFromList) tqDelSrvFromList(name);
  return 1;
}

int tqDeleteModuleServices() {
  int deleted = 0;
  // Newest first; the service is off the list before its destructor runs.
  while (gOwnServices) {
    const auto [name, service] = gOwnServices->back();
    forgetService(service);
    const bool registered = tqServicesAlive && tqGetSrv && tqGetSrv(name) == service;
    delete service;
    if (registered && tqDelSrvFromList) tqDelSrvFromList(name);
    ++deleted;
  }
  return deleted;
}

// --- CTQSrv ------------------------------------------------------------------------------------------

void CTQSrv::setActive(BOOL active) {
  tqServicesAlive = active;
  if (!active) {
    tqAddSrvToList = nullptr;
    tqGetSrv = nullptr;
    tqDelSrvFromList = nullptr;
    // The core sweeps its registry as it goes; said once for the module, not once per service.
    if (gFeatureModule && !gCoreLost) {
      if (!gHostEnding) tqSayCoreLost();
      gCoreLost = 1;
    }
  }
}

int CTQSrv::addToList() { return tqAddSrvToList ? tqAddSrvToList(m_name, this) : 0; }

CTQSrv::~CTQSrv() { forgetService(this); }

void CTQSrv::registerAs(const char* serviceName) {
  tqServicesAlive = 1;
  m_name = serviceName;
  rememberService(m_name, this);
  addToList();
}

// --- CTQModuleApp ----------------------------------------------------------------------------------

CTQModuleApp::CTQModuleApp() : CWinApp(nullptr) {}

CTQModuleApp::~CTQModuleApp() {
  if (m_pEventHandler) {
    tqRemoveEditorReactor(*this);
    tqRemoveDocManagerReactor(*this);   // already gone after kUnloadAppMsg
    delete m_pEventHandler;
    m_pEventHandler = nullptr;
  }
}

BOOL CTQModuleApp::initServices() { return TRUE; }
BOOL CTQModuleApp::initApplication() { return TRUE; }
BOOL CTQModuleApp::onLoadDrawing() { return TRUE; }
BOOL CTQModuleApp::onUnloadDrawing() { return TRUE; }
BOOL CTQModuleApp::onUnloadApp() { return TRUE; }
BOOL CTQModuleApp::onInvokeFunction() { return TRUE; }
BOOL CTQModuleApp::onEndMessage() { return TRUE; }
BOOL CTQModuleApp::onQuit() { return TRUE; }
BOOL CTQModuleApp::onSave() { return TRUE; }

BOOL CTQModuleApp::loadMessages() {
  const char* appName = acedGetAppName();
  if (!appName) return 0;
  std::string path = appName;
  size_t dot = path.rfind('.');
  path = (dot == std::string::npos ? std::string() : path.substr(0, dot)) + ".msg";
  auto* messages = static_cast<XavString*>(tqFindService("XavString"));
  if (!messages) return 0;
  int handle = messages->loadMessageFile(path.c_str());
  if (handle < 0) return 0;
  m_msgHandle = handle;
  gMessagePath = path;
  return 1;
}

int CTQModuleApp::ExitInstance() { return 1; }

int CTQModuleApp::initModule() {
  // The library's own handle (MFC sets it when an extension library attaches).
  if (!m_hInstance) m_hInstance = win::moduleFromAddress(reinterpret_cast<const void*>(&tqGetApp));
  m_hModule = m_hInstance;
  g_app = this;
  return 1;
}

int CTQModuleApp::addCommand(const char* name, AcRxFunctionPtr handler, int flags) {
  AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
  if (!stack || !name) return 0;
  CString fullName = CString("TQ") + name;
  // The pick-first set is kept for the command: its first selection or single pick takes it.
  return stack->addCommand("Torqvane", fullName, fullName, flags | ACRX_CMD_USEPICKSET, handler, nullptr, -1, nullptr,
                           nullptr) ==
                 Acad::eOk
             ? 1
             : 0;
}

int CTQModuleApp::addLispFunction(const char* name, int (*handler)()) {
  if (!name) return 0;
  CString fullName;
  if (std::strlen(name) >= 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'c' && name[1] == ':')
    fullName = CString("c:TQ") + (name + 2);
  else
    fullName = CString("TQ") + name;
  const short code = static_cast<short>(m_nextLispCode);
  if (acedDefun(fullName, code) != RTNORM) return 0;
  if (acedRegFunc(handler, code) != RTNORM) return 0;
  ++m_nextLispCode;
  return 1;
}

const char* CTQModuleApp::getMessage(int number) {
  auto* messages = static_cast<XavString*>(tqFindService("XavString"));
  const char* text = nullptr;
  if (!messages || !messages->getMessage(m_msgHandle, number, &text) || !text) return "";
  return text;
}

CTQModuleApp* tqGetApp() { return g_app; }

// --- CTQResourceOverride -----------------------------------------------------------------------------

CTQResourceOverride::CTQResourceOverride() : m_saved(AfxGetResourceHandle()) {
  if (CTQModuleApp* app = tqGetApp()) AfxSetResourceHandle(app->m_hModule);
}

CTQResourceOverride::~CTQResourceOverride() { AfxSetResourceHandle(m_saved); }
