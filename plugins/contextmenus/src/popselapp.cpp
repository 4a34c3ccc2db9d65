// The application object and entry point of popsel.arx: the paths of its two files, the provider
// added for every entity class, and the commands TQCMENUREAD and TQMIDDLEBUTTON.
#include <string>

#include "cad/entity.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/utilssrv.h"
#include "popsel.h"
#include "text.h"
#include "win/menus.h"
#include "win/modules.h"
#include "win/windows.h"

namespace {

CPopselApp theApp;
CTQModuleDetach theDetach(theApp);

void cmenureadCommand() {
  theApp.loadPopupMenus();
  theApp.readObjectMenus();
}

void middlebuttonCommand() {
  CPopselMenuContext* context = theApp.m_context;
  if (!context) return;
  void* slot = context->pickAndBuildMenu(1);
  if (!slot) return;
  POINT at{0, 0};
  GetCursorPos(&at);
  TQUtilsSrv* utils = tqUtilsSrv();
  HWND owner = CreateWindowEx(0, nullptr, nullptr, WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 0, 0,
                              utils ? utils->getAcadMainWindow() : nullptr, nullptr, nullptr, nullptr);
  UINT id = static_cast<UINT>(TrackPopupMenu(*static_cast<HMENU*>(slot), TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
  if (owner) DestroyWindow(owner);
  if (id) {
    std::string text = popsel::lower(theApp.m_popups.getCommandText(id).GetString());
    if (text.find("gripsoff") == std::string::npos) {
      ads_name ss;
      if (context->m_selection.addToSelectionSet(ss)) {
        acedSSSetFirst(ss, ss);
        acedSSFree(ss);
      }
    }
    context->onCommand(id);
  }
  context->m_selection.RemoveAll();
}

}  // namespace

CPopselApp& popselApp() { return theApp; }

BOOL CPopselApp::initServices() {
  new PopselSrv;
  return TRUE;
}

BOOL CPopselApp::initApplication() {
  char path[260] = {};
  DWORD length = GetModuleFileName(m_hModule, path, 259);
  std::string module = length > 0 && length < 259 ? std::string(path, length) : std::string();
  size_t dot = module.rfind('.');
  m_modulePath = dot == std::string::npos ? module : module.substr(0, dot);
  m_iniPath = m_modulePath + ".ini";
  loadPopupMenus();
  m_context = new CPopselMenuContext;
  acedAddObjectContextMenu(AcDbEntity::desc(), m_context, m_appId);
  return TRUE;
}

BOOL CPopselApp::onLoadDrawing() {
  addCommand("CMENUREAD", cmenureadCommand, ACRX_CMD_MODAL);
  addCommand("middlebutton", middlebuttonCommand, ACRX_CMD_MODAL);
  readObjectMenus();
  return TRUE;
}

int CPopselApp::ExitInstance() {
  if (m_context) {
    acedRemoveObjectContextMenu(AcDbEntity::desc(), m_context);
    delete m_context;
    m_context = nullptr;
  }
  tqDeleteService("PopselSrv");
  return 1;
}

int CPopselApp::loadPopupMenus() {
  TQKernelSrv* kernel = tqKernelSrv();
  CString found;
  if (!kernel || !kernel->findFile((m_modulePath + ".mnu").c_str(), found)) return 0;
  return m_popups.load(found.GetString());
}

int CPopselApp::readObjectMenus() {
  return m_objectMenus.read(m_iniPath.c_str(), [](int number, std::string& name) {
    TQLayerSrv* layers = tqLayerSrv();
    CString text;
    if (!layers || !layers->getLayerName(number, &text, 0)) return false;
    name = text.GetString();
    return true;
  });
}

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
