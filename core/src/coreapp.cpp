// The core module's application object: its services, the kernel's start-up, the per-drawing
// start and the shutdown.
#include "core/coreapp.h"

#include "cad/database.h"
#include "cad/input.h"
#include "common/reactors.h"
#include "common/rundholm.h"
#include "common/xavlink.h"
#include "core/corefunctions.h"
#include "core/coreresources.h"
#include "core/eventhandler.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "core/layersrv_impl.h"
#include "core/registry.h"
#include "core/startup.h"
#include "core/uisrv_impl.h"
#include "core/utilssrv_impl.h"
#include "core/visibility.h"
#include "core/xavstring_impl.h"
#include "win/modules.h"

namespace {

// The core's services in the order of creation, which is also the order of destruction.
const char* const kCoreServices[] = {"XavString", "TQKernelSrv", "TQUISrv", "TQUtilsSrv", "TQLayerSrv"};

// The build date the banner shows.
const char kBuildDate[] = "Jan 23 2004)";

AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

BOOL CTQCoreApp::initServices() {
  // The core's dialogs, found from any module through CTQResourceOverride.
  mfc::registerResources(m_hModule, &tqCoreResources());
  // Owned by the registry until the core shuts down.
  new CTQXavString;
  new CTQKernelSrv;
  new CTQUISrv;
  new CTQUtilsSrv;
  new CTQLayerSrv;
  return TRUE;
}

BOOL CTQCoreApp::initApplication() {
  if (!tqInitKernel()) return FALSE;
  m_pEventHandler = new CTQCoreEventHandler;
  const CString tools = tqFindRundholmExe(tqKernel().modulePath);
  m_hQyvSFWnd = LoadLibraryA(tools + "\\QyvSFWnd.dll");
  tqLoadModuleList();
  delete m_pDbReactor;
  m_pDbReactor = new CTQCoreDbReactor;
  return TRUE;
}

BOOL CTQCoreApp::onLoadDrawing() {
  CTQKernel& kernel = tqKernel();
  acutPrintf("\n%s", (CString(getMessage(91)) + " " + kernel.getVersion() + " (" + kBuildDate).GetString());
  m_nextLispCode = 0;
  tqRegisterCoreFunctions(*this);
  tqRegisterCoreCommands(*this);
  if (!kernel.initDrawing()) {
    acutPrintf("%s", getMessage(2));
    return FALSE;
  }
  if (auto* reactor = static_cast<CTQCoreDbReactor*>(m_pDbReactor)) {
    reactor->lastAppended = AcDbObjectId();
    if (AcDbDatabase* db = workingDatabase()) db->addReactor(reactor);
  }
  kernel.applyOptionVars();
  // The visibility settings of this drawing; a drawing of an old visibility mark comes back from
  // the light host's form when the configuration asks for it.
  CTQVisibility& visibility = tqVisibility();
  visibility.readSettings();
  if (kernel.visAutoConvert == 1 && kernel.isOldVisDrawingMark(kernel.dwgMark)) visibility.convertDrawing(1);
  if (kernel.ltHost) tqStartPostInitTimer();
  return TRUE;
}

BOOL CTQCoreApp::onUnloadDrawing() {
  AcDbDatabase* db = workingDatabase();
  if (db && m_pDbReactor) db->removeReactor(m_pDbReactor);
  return TRUE;
}

int CTQCoreApp::ExitInstance() {
  if (tqKernel().initialised) CTQXavLink::unload();
  for (const char* name : kCoreServices) {
    if (auto* service = static_cast<CTQSrv*>(TQGetSrv(name))) {
      delete service;
      TQDelSrvFromList(name);
    }
  }
  if (m_hQyvSFWnd) FreeLibrary(m_hQyvSFWnd);
  m_hQyvSFWnd = nullptr;
  tqSweepServiceRegistry();
  // The core's own command group stays; the browser's group goes.
  if (AcEdCommandStack* stack = acedRegCmds) stack->removeGroup("BROWSEM_GROUP");
  delete m_pDbReactor;
  m_pDbReactor = nullptr;
  tqDestroyVisibility();
  tqDestroyKernel();
  mfc::registerResources(m_hModule, nullptr);
  return 1;
}
