// drawlib.arx's start, unload and drawing load, its target space and its AutoLISP functions.
// The module reaches the core only through svcadapt's host services and offers its own two.
#pragma once

#include "cad/modules.h"

class AcApDocManagerReactor;
class XavDrawSrv;
class XavEditSrv;

namespace drawlib {

// Where the start adds its document-manager reactor and the unload takes it away again: the
// host's document manager in the module; tests record the calls.
class DocReactorHost {
 public:
  virtual ~DocReactorHost() = default;
  virtual void addReactor(AcApDocManagerReactor* reactor) = 0;
  virtual void removeReactor(AcApDocManagerReactor* reactor) = 0;
};
DocReactorHost& hostDocManager();

// The module's entry: kInitAppMsg, kUnloadAppMsg and kLoadDwgMsg; every other message answers 0.
// A start without "TQKernelService" answers kRetError having registered nothing.
AcRx::AppRetCode entryPoint(AcRx::AppMsgCode msg, void* appId, DocReactorHost& docs);

// The module's two service objects.
XavDrawSrv& drawService();
XavEditSrv& editService();

// The AutoLISP functions: 39 names, each defined with its row as function code.
constexpr int kLispFunctionCount = 39;
const char* lispFunctionName(int code);
// Defines every function in the current drawing (acedDefun, acedRegFunc).
void registerLispFunctions();
// Forgets the target space: the next function fetches the current space again.
void forgetTargetSpace();
// The target space of the functions: the cached one, else the current space of the working
// drawing (through "TQUtilsService"), handed to both services. False when none can be had.
bool ensureTargetSpace();

}  // namespace drawlib
