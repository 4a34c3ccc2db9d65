// The application object and the module's look-ups of svcadapt's host services.
#include "solidlinkapp.h"

SolidlinkApp& solidlinkApp() {
  static SolidlinkApp app;
  return app;
}

TQKernelRxSrv* slKernel() { return tqHostService<TQKernelRxSrv>("TQKernelService"); }
CTQRxMessageSrv* slMessages() { return tqHostService<CTQRxMessageSrv>("TQMessageSrv"); }
TQRxUtilsSrv* slUtils() { return tqHostService<TQRxUtilsSrv>("TQUtilsService"); }

const char* slMessage(int number) {
  const char* text = nullptr;
  CTQRxMessageSrv* messages = slMessages();
  if (!messages || !messages->getMessage(solidlinkApp().messageHandle, number, &text) || !text) return "";
  return text;
}

int slIsPaperSpace() {
  TQRxUtilsSrv* utils = slUtils();
  return utils && utils->isPaperSpace() == 1 ? 1 : 0;
}
