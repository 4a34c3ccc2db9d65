// A test module that plays the outside parts program (tests-bin/fakeparts.arx): it registers
// "TQRhSrv" in the core's registry; slots 1 and 2 record their argument and answer 0,
// runRequest plays the list editor: it reads the request's bill name, opens a window and writes
// its handle as the global item "hwnd"; getFormatFolder answers a test folder. Its command
// FPCHECK prints what the core's registry and the host's class list hold of the bill module,
// FPFOLDER the list-format folder as a caller of the service gets it, FPCLOSE closes the editor's
// window.
#include <cstdint>
#include <cstdio>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/rx.h"
#include "common/moduleapp.h"
#include "common/rhsrv.h"
#include "common/xavlink.h"
#include "win/windows.h"

namespace {

constexpr char kFolder[] = "C:\\Rundholm\\Formats\\";

HWND gEditor = nullptr;

// The list editor's window for the request: the bill's name read, the handle written back.
void showEditor(const char* protocolName) {
  if (!protocolName || !CTQXavLink::load()) return;
  const CTQXavFunctions& com = tqXavFunctions();
  char name[260] = {};
  std::snprintf(name, sizeof name, "%s", protocolName);
  if (com.Com_OpenProtocol(name) != 1) return;
  char bom[1025];
  std::snprintf(bom, sizeof bom, "%1024s", "");
  if (!com.Com_GetGlobalData(name, "BomName", bom)) bom[0] = '\0';
  if (!gEditor || !IsWindow(gEditor)) gEditor = win::createWindow(nullptr);
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(gEditor)));
  com.Com_PutGlobalData(name, "hwnd", handle);
  com.Com_CloseProtocol(name);
  acutPrintf("\n[fakeparts] list editor open for \"%s\"", bom);
}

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
    showEditor(protocolName);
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

void closeEditor() {
  if (gEditor && IsWindow(gEditor)) DestroyWindow(gEditor);
  gEditor = nullptr;
  acutPrintf("\n[fakeparts] list editor closed");
}

class FakePartsApp : public CTQModuleApp {
 public:
  int ExitInstance() override {
    tqDeleteService("TQRhSrv");
    if (gEditor && IsWindow(gEditor)) DestroyWindow(gEditor);
    CTQXavLink::unload();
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
    stack->addCommand("FAKEPARTS", "FPCLOSE", "FPCLOSE", ACRX_CMD_MODAL, closeEditor, nullptr, -1, nullptr, nullptr);
  }
  return AcRx::kRetOK;
}

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) return start(appId);
  return AcRx::kRetOK;
}
