// The core module's application object: its services, its per-drawing registrations and its
// shutdown.
#include "core/coreapp.h"

#include <iterator>

#include "core/xavstring_impl.h"
#include "core/corefunctions.h"
#include "core/registry.h"

namespace {

// The core's services in the order of creation, which is also the order of destruction.
const char* const kCoreServices[] = {"XavString"};

}  // namespace

BOOL CTQCoreApp::initServices() {
  new CTQXavString;   // owned by the registry until the core shuts down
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
