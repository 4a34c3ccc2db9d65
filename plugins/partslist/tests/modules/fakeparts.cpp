// A test module that plays the outside parts program (tests-bin/fakeparts.arx): it registers
// "TQRhSrv" in the core's registry; slots 1 and 2 record their argument and answer 0,
// runRequest records the protocol name and getFormatFolder answers a test folder. Its command
// FPCHECK prints what the core's registry and the host's class list hold of the bill module,
// FPFOLDER the list-format folder as a caller of the service gets it.
#include <cstdio>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/rx.h"
#include "common/moduleapp.h"
#include "common/rhsrv.h"

namespace {

constexpr char kFolder[] = "C:\\Rundholm\\Formats\\";

class FakeRhSrv : public TQRhSrv {
 public:
  FakeRhSrv() { registerAs("TQRhSrv"); }
  int reserved1(int value) override {
    acutPrintf("\n[fakeparts] slot 1 (%d)", value);
    return 0;
  }
  int convertInfo(int mode) override {
    acutPrintf("\n[fakeparts] slot 2 (%d)", mode);
    return 0;
  }
  int runRequest(const char* protocolName) override {
    acutPrintf("\n[fakeparts] runRequest \"%s\"", protocolName ? protocolName : "(null)");
    return 0;
  }
  void getFormatFolder(CString* folder) override { *folder = kFolder; }
};

void check() {
  acutPrintf("\n[fakeparts] registry: bound %d TQPBOMSrv %d TQRhSrv %d", tqGetSrv ? 1 : 0,
             tqGetSrv && tqGetSrv("TQPBOMSrv") ? 1 : 0, tqGetSrv && tqGetSrv("TQRhSrv") ? 1 : 0);
  for (const char* name : {"ZelkoBom", "ZelkoBomRow", "TQPBom", "TQPBomRow"})
    acutPrintf("\n[fakeparts] class %s %d", name, acrxFindAcRxClass(name) ? 1 : 0);
}

void folder() {
  TQRhSrv* service = tqGetSrv ? static_cast<TQRhSrv*>(tqGetSrv("TQRhSrv")) : nullptr;
  CString answer;
  if (service) service->getFormatFolder(&answer);
  acutPrintf("\n[fakeparts] folder \"%s\"", answer.GetString());
}

class FakePartsApp : public CTQModuleApp {
 public:
  int ExitInstance() override {
    tqDeleteService("TQRhSrv");
    if (AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK)))
      stack->removeGroup("FAKEPARTS");
    return CTQModuleApp::ExitInstance();
  }
};

FakePartsApp theApp;
CTQModuleDetach theDetach(theApp);

// The parts program starts with or without the core: its check command works either way.
AcRx::AppRetCode start(void* appId) {
  acrxUnlockApplication(appId);
  theApp.initModule();
  theApp.m_appId = appId;
  acrxRegisterAppMDIAware(appId);
  if (tqBindServiceRegistry()) new FakeRhSrv;
  if (AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK))) {
    stack->addCommand("FAKEPARTS", "FPCHECK", "FPCHECK", ACRX_CMD_MODAL, check, nullptr, -1, nullptr, nullptr);
    stack->addCommand("FAKEPARTS", "FPFOLDER", "FPFOLDER", ACRX_CMD_MODAL, folder, nullptr, -1, nullptr, nullptr);
  }
  return AcRx::kRetOK;
}

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) return start(appId);
  return AcRx::kRetOK;
}
