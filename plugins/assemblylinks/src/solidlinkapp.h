// The module's application object (its id, message file handle and whether links follow
// clones) and the host services it reaches the core through, looked up by name at each use.
#pragma once

#include "adapter/kernelrxsrv.h"
#include "adapter/utilsrxsrv.h"

struct SolidlinkApp {
  void* appId = nullptr;
  int messageHandle = -1000;
  int cloneLinksEnabled = 0;
};

SolidlinkApp& solidlinkApp();

TQKernelRxSrv* slKernel();
CTQRxMessageSrv* slMessages();
TQRxUtilsSrv* slUtils();

// Text n of the module's message file; "" when the service or the text is missing.
const char* slMessage(int number);
// 1 when the current space is paper space (asked of the utilities service; model space when the
// service is missing).
int slIsPaperSpace();
