// A test module that plays the outside parts program (tests-bin/fakeparts.arx): it registers
// "TQRhSrv" in the core's registry; slots 1 and 2 record their argument and answer 0,
// runRequest plays the list editor: it reads the request's bill name, opens a window and writes
// its handle as the global item "hwnd"; getFormatFolder answers a test folder. Its command
// FPCHECK prints what the core's registry and the host's class list hold of the bill module,
// FPFOLDER the list-format folder as a caller of the service gets it, FPCLOSE closes the editor's
// window. FPANSWER plays the editor's answer: it asks for the name of a prepared protocol (rows
// named "Row<rank>", as the user saw them), writes its items into the last request with the
// rows' real keys, changes the part data of the parts of a row ("[PartData.Row<rank>]"), and
// hands the request back through TQPBOMSrv::processRequest. FPMIRROR mirrors a balloon through
// the bill module's service (TQPBOMSrv::mirrorBalloons), as another module would. FPPARTS prints
// the NAME and QTY of every part protocol of the last request.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/rx.h"
#include "common/moduleapp.h"
#include "common/pbomsrv.h"
#include "common/rhsrv.h"
#include "common/xavlink.h"
#include "win/windows.h"

namespace {

constexpr char kFolder[] = "C:\\Rundholm\\Formats\\";

HWND gEditor = nullptr;
std::string gRequest;

// A value of the store, read into room enough for any answer; empty when missing.
bool readValue(const char* name, const char* section, const char* key, std::string& value) {
  const CTQXavFunctions& com = tqXavFunctions();
  std::string room(1 << 16, ' ');
  const int16_t found = section ? com.Com_GetKeyWord(name, section, key, room.data())
                                : com.Com_GetGlobalData(name, key, room.data());
  if (!found) return false;
  value = room.c_str();
  return true;
}

std::vector<std::string> keysOf(const char* name, const char* section) {
  std::vector<std::string> keys;
  const CTQXavFunctions& com = tqXavFunctions();
  std::string room(1 << 16, ' ');
  if (!com.Com_GetKeyList(name, section, room.data())) return keys;
  std::string list = room.c_str();
  for (size_t start = 0; start < list.size();) {
    const size_t end = list.find(';', start);
    keys.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!keys.empty() && keys.back().empty()) keys.pop_back();
  return keys;
}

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
    gRequest = protocolName ? protocolName : "";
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

// "Row<rank>" of the prepared answer -> the request's row key of that rank; other names stay.
std::string realKey(const std::map<std::string, std::string>& byRank, const std::string& name) {
  auto found = byRank.find(name);
  return found == byRank.end() ? name : found->second;
}

void answer() {
  char prepared[260] = {};
  if (acedGetString(0, "\nPrepared answer: ", prepared) != RTNORM || gRequest.empty() || !CTQXavLink::load()) return;
  const CTQXavFunctions& com = tqXavFunctions();
  char request[260] = {};
  std::snprintf(request, sizeof request, "%s", gRequest.c_str());
  char source[260] = {};
  std::snprintf(source, sizeof source, "%s", prepared);
  if (com.Com_OpenProtocol(request) != 1 || com.Com_OpenProtocol(source) != 1) {
    acutPrintf("\n[fakeparts] no protocol to answer");
    return;
  }
  std::map<std::string, std::string> byRank;
  for (const std::string& row : keysOf(request, "BOMRows")) {
    std::string rank;
    if (readValue(request, row.c_str(), "rank", rank)) byRank["Row" + rank] = row;
  }
  for (const std::string& item : keysOf(source, "Globals")) {
    std::string value;
    if (readValue(source, "Globals", item.c_str(), value)) com.Com_PutGlobalData(request, item.c_str(), value.c_str());
  }
  for (const std::string& name : keysOf(source, "Sections")) {
    const std::string target = realKey(byRank, name);
    for (const std::string& key : keysOf(source, name.c_str())) {
      std::string value;
      if (readValue(source, name.c_str(), key.c_str(), value))
        com.Com_PutKeyWord(request, target.c_str(), key.c_str(), value.c_str());
    }
  }
  for (const char* section : {"BOMChange", "PartsList"})
    for (const std::string& key : keysOf(source, section)) {
      std::string value, mapped;
      readValue(source, section, key.c_str(), value);
      // Merged rows follow the code as row names too.
      for (size_t start = 0; start <= value.size();) {
        const size_t end = value.find(',', start);
        const std::string item = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        mapped += (start ? "," : "") + realKey(byRank, item);
        if (end == std::string::npos) break;
        start = end + 1;
      }
      com.Com_PutKeyWord(request, section, realKey(byRank, key).c_str(), mapped.c_str());
    }
  // The editor's changes of a row's part data ("[PartData.Row<rank>]") reach every part of the row.
  std::string room(1 << 16, ' ');
  if (com.Com_GetProtocolList(request, room.data())) {
    const std::string list = room.c_str();
    for (size_t start = 0; start < list.size();) {
      const size_t end = list.find(';', start);
      const std::string sub = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      start = end == std::string::npos ? list.size() : end + 1;
      if (sub.empty()) continue;
      std::string identifier(260, ' ');
      if (!com.Com_GetProtocol(request, sub.c_str(), identifier.data())) continue;
      for (const auto& [rank, key] : byRank) {
        if (key != identifier.c_str()) continue;
        const std::string section = "PartData." + rank;
        char part[260] = {};
        std::snprintf(part, sizeof part, "%s", sub.c_str());
        if (com.Com_OpenProtocol(part) != 1) continue;
        for (const std::string& item : keysOf(source, section.c_str())) {
          std::string value;
          if (readValue(source, section.c_str(), item.c_str(), value))
            com.Com_PutKeyWord(part, "PartData", item.c_str(), value.c_str());
        }
        com.Com_CloseProtocol(part);
      }
    }
  }
  com.Com_CloseProtocol(source);
  com.Com_CloseProtocol(request);
  TQPBOMSrv* service = tqGetSrv ? static_cast<TQPBOMSrv*>(tqGetSrv("TQPBOMSrv")) : nullptr;
  const int result = service ? service->processRequest(gRequest.c_str()) : -1;
  acutPrintf("\n[fakeparts] answer \"%s\" applied: %d", prepared, result);
}

void parts() {
  if (gRequest.empty() || !CTQXavLink::load()) return;
  std::string room(1 << 16, ' ');
  if (!tqXavFunctions().Com_GetProtocolList(gRequest.c_str(), room.data())) return;
  const std::string list = room.c_str();
  for (size_t start = 0; start < list.size();) {
    const size_t end = list.find(';', start);
    const std::string sub = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? list.size() : end + 1;
    std::string name, quantity;
    if (sub.empty() || !readValue(sub.c_str(), "PartData", "NAME", name)) continue;
    readValue(sub.c_str(), "PartData", "QTY", quantity);
    acutPrintf("\n[fakeparts] part \"%s\" %s", name.c_str(), quantity.c_str());
  }
}

void closeEditor() {
  if (gEditor && IsWindow(gEditor)) DestroyWindow(gEditor);
  gEditor = nullptr;
  acutPrintf("\n[fakeparts] list editor closed");
}

void mirrorThroughService() {
  TQPBOMSrv* service = tqGetSrv ? static_cast<TQPBOMSrv*>(tqGetSrv("TQPBOMSrv")) : nullptr;
  if (service) service->mirrorBalloons(0);
  else acutPrintf("\n[fakeparts] no TQPBOMSrv");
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
    stack->addCommand("FAKEPARTS", "FPPARTS", "FPPARTS", ACRX_CMD_MODAL, parts, nullptr, -1, nullptr, nullptr);
    stack->addCommand("FAKEPARTS", "FPANSWER", "FPANSWER", ACRX_CMD_MODAL, answer, nullptr, -1, nullptr, nullptr);
    stack->addCommand("FAKEPARTS", "FPMIRROR", "FPMIRROR", ACRX_CMD_MODAL, mirrorThroughService, nullptr, -1, nullptr,
                      nullptr);
  }
  return AcRx::kRetOK;
}

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) return start(appId);
  return AcRx::kRetOK;
}
