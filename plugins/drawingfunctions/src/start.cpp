// The start of drawlib: its checks come before any registration, so a refused start leaves
// nothing behind in the host (which unloads the module). The two service objects live as long as
// the module's code; the host forgets what a module registered when it unloads the module.
#include "cad/documents.h"
#include "cad/services.h"
#include "common/moduleapp.h"
#include "drawlib.h"
#include "services.h"

namespace drawlib {

namespace {

XavDrawSrv gDrawSrv;
XavEditSrv gEditSrv;

// The target space belongs to the current drawing: when another drawing becomes current, the
// next function fetches that drawing's space instead of drawing into the one left.
class DocReactor final : public AcApDocManagerReactor {
 public:
  void documentBecameCurrent(AcApDocument*) override { forgetTargetSpace(); }
  unsigned char flag = 0;
};

DocReactor* gReactor = nullptr;

class HostDocManager final : public DocReactorHost {
 public:
  void addReactor(AcApDocManagerReactor* reactor) override { acDocManagerPtr()->addReactor(reactor); }
  void removeReactor(AcApDocManagerReactor* reactor) override { acDocManagerPtr()->removeReactor(reactor); }
};

void registerService(const char* name, AcRxService* service) {
  if (AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER)))
    linker->registerService(name, service);
}

AcRx::AppRetCode start(void* appId, DocReactorHost& docs) {
  acrxUnlockApplication(appId);
  acrxRegisterAppMDIAware(appId);
  if (!acrxServiceIsRegistered("TQKernelService")) {
    tqSayCoreNeeded();
    return AcRx::kRetError;
  }
  gReactor = new DocReactor;
  docs.addReactor(gReactor);
  gEditSrv.resetSpaceId();
  registerService("TQEditSrv", &gEditSrv);
  if (TQXavEditSrv* edit = tqHostService<TQXavEditSrv>("TQEditSrv")) edit->resetSpaceId();
  gDrawSrv.setSpaceId(AcDbObjectId());
  registerService("TQXavDrawSrv", &gDrawSrv);
  return AcRx::kRetOK;
}

void unload(DocReactorHost& docs) {
  if (!gReactor) return;
  docs.removeReactor(gReactor);
  delete gReactor;
  gReactor = nullptr;
}

}  // namespace

DocReactorHost& hostDocManager() {
  static HostDocManager manager;
  return manager;
}

XavDrawSrv& drawService() { return gDrawSrv; }
XavEditSrv& editService() { return gEditSrv; }

AcRx::AppRetCode entryPoint(AcRx::AppMsgCode msg, void* appId, DocReactorHost& docs) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      return start(appId, docs);
    case AcRx::kUnloadAppMsg:
      unload(docs);
      return AcRx::kRetOK;
    case AcRx::kLoadDwgMsg:
      forgetTargetSpace();
      registerLispFunctions();
      return AcRx::kRetOK;
    default:
      return AcRx::kRetOK;
  }
}

}  // namespace drawlib
