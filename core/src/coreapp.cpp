// The core module's application object: its services, its per-drawing registrations and its
// shutdown.
#include "core/coreapp.h"

#include <iterator>

#include "core/xavstring_impl.h"
#include "core/corefunctions.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"

namespace {

// The core's services in the order of creation, which is also the order of destruction.
const char* const kCoreServices[] = {"XavString", "TQUtilsSrv"};

}  // namespace

BOOL CTQCoreApp::initServices() {
  // Owned by the registry until the core shuts down.
  new CTQXavString;
  new CTQUtilsSrv;
  return TRUE;
}

BOOL CTQCoreApp::initApplication() { return TRUE; }

BOOL CTQCoreApp::onLoadDrawing() {
  m_nextLispCode = 0;
  tqRegisterCoreFunctions(*this);
  tqRegisterCoreCommands(*this);
  return TRUE;
}

int CTQCoreApp::ExitInstance() {
  for (const char* name : kCoreServices) {
    if (auto* service = static_cast<CTQSrv*>(TQGetSrv(name))) {
      delete service;
      TQDelSrvFromList(name);
    }
  }
  tqSweepServiceRegistry();
  return 1;
}
