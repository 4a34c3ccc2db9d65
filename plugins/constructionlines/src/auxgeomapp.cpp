// CTQAuxgeomApp: the construction geometry module's start (its presence service), the
// registrations made at every drawing load and its end.
#include "auxgeomapp.h"

#include <new>

#include "commandtable.h"
#include "common/kernelsrv.h"

BOOL CTQAuxgeomApp::initServices() {
  new (std::nothrow) TQAuxgeomSrv;   // owned by the registry until ExitInstance
  return TRUE;
}

BOOL CTQAuxgeomApp::onLoadDrawing() {
  tqRegisterAuxgeomCommands(*this);
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    CString group;
    kernel->loadMenuGroup("Auxgeom", group);
  }
  return TRUE;
}

int CTQAuxgeomApp::ExitInstance() {
  tqDeleteService("TQAuxgeomSrv");
  return CTQModuleApp::ExitInstance();
}
