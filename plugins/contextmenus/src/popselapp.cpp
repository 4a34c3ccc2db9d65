// The application object and entry point of popsel.arx: the paths of its two files, the provider
// added for every entity class, and the commands TQCMENUREAD and TQMIDDLEBUTTON.
#include <string>

#include "cad/entity.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/kernelsrv.h"
#include "common/corefiles.h"
#include "common/layersrv.h"
#include "common/utilssrv.h"
#include "popsel.h"
#include "text.h"
#include "win/menus.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/windows.h"

namespace {

CPopselApp theApp;
CTQModuleDetach theDetach(theApp);

// The menu file goes first: readObjectMenus() checks the popup names in the settings against the
// table just loaded, and skips that check when m_menuProblem is set.
void cmenureadCommand() {
  theApp.loadPopupMenus();
  theApp.readObjectMenus();
}

void middlebuttonCommand() {
  CPopselMenuContext* context = theApp.m_context;
  if (!context) return;
  // Cleared before the pick, so that a name left by an earlier menu is not reported for this one.
  context->m_missingPopup.clear();
  void* slot = context->pickAndBuildMenu(1);
  if (!slot) {
    // A popup was chosen but there is none to show: the menu file is said, or what it lacks.
    if (!context->m_missingPopup.empty() && !theApp.m_menuProblem.empty())
      theApp.sayMenuProblem();
    else if (!context->m_missingPopup.empty())
      acutPrintf("\npopsel: the menu file %s holds no popup %s.", win::nativePath(theApp.m_menuPath).c_str(),
                 context->m_missingPopup.c_str());
    return;
  }
  POINT at{0, 0};
  GetCursorPos(&at);
  TQUtilsSrv* utils = tqUtilsSrv();
  // TrackPopupMenu needs an owner window. A hidden one of zero size serves for this call alone and
  // is destroyed right after it.
  HWND owner = CreateWindowEx(0, nullptr, nullptr, WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 0, 0,
                              utils ? utils->getAcadMainWindow() : nullptr, nullptr, nullptr, nullptr);
  // With TPM_RETURNCMD the call returns the id of the chosen entry instead of sending WM_COMMAND;
  // it is 0 when the user closes the menu without a choice.
  UINT id = static_cast<UINT>(TrackPopupMenu(*static_cast<HMENU*>(slot), TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
  if (owner) DestroyWindow(owner);
  if (id) {
    // The raw command text is searched in lower case, before its expressions are evaluated, so
    // $(GripsOff,) counts too. For entries without it the picked object becomes the gripped and
    // pickfirst selection before onCommand() runs.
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
  // A length of 259 can mean that the path was cut off, so it counts as no path, like a failed
  // call with 0.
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
    // The host holds this pointer until it is removed, so the removal must come before the delete.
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
  m_menuPath = m_modulePath + ".mnu";
  if (kernel && kernel->findFile(m_menuPath.c_str(), found)) m_menuPath = found.GetString();
  m_menuProblem = tqTextFileProblem(m_menuPath);
  if (!m_menuProblem.empty()) {
    sayMenuProblem();
    return 0;
  }
  const int loaded = m_popups.load(m_menuPath.c_str());
  for (const std::string& error : m_popups.errors()) acutPrintf("\npopsel: %s", error.c_str());
  return loaded;
}

void CPopselApp::sayMenuProblem() const {
  acutPrintf("\npopsel: the menu file %s %s; no context menu comes from it.", win::nativePath(m_menuPath).c_str(),
             m_menuProblem.c_str());
}

int CPopselApp::readObjectMenus() {
  const std::string problem = tqTextFileProblem(m_iniPath);
  // A bad settings file is reported but still passed to read(): for a missing file that empties
  // the rules and keeps the default popup.
  if (!problem.empty()) acutPrintf("\npopsel: the settings file %s %s.", win::nativePath(m_iniPath).c_str(), problem.c_str());
  // Rules may give a layer by number; this callback turns it into the layer's name, and answers
  // false when the layer service or the layer is missing.
  const int read = m_objectMenus.read(m_iniPath.c_str(), [](int number, std::string& name) {
    TQLayerSrv* layers = tqLayerSrv();
    CString text;
    if (!layers || !layers->getLayerName(number, &text, 0)) return false;
    name = text.GetString();
    return true;
  });
  // Skipped when the menu file could not be read, because the table then says nothing about which
  // popups that file holds.
  if (read && m_menuProblem.empty()) sayPopupsTheMenuLacks();
  return read;
}

void CPopselApp::sayPopupsTheMenuLacks() const {
  const std::string settings = win::nativePath(m_iniPath), menu = win::nativePath(m_menuPath);
  auto check = [&](const std::string& where, const std::string& popup) {
    // Either variant is enough: with only **LINE_ANY.MB in the menu file, LINE_ANY is not
    // reported. An empty default popup is not checked.
    if (!popup.empty() && !m_popups.findPopup(popup.c_str()) && !m_popups.findPopup((popup + ".MB").c_str()))
      acutPrintf("\npopsel: %s %s names the popup %s, which %s lacks.", settings.c_str(), where.c_str(), popup.c_str(),
                 menu.c_str());
  };
  check("[General] DefaultPopUp", m_objectMenus.defaultPopup());
  for (const auto& [section, rules] : m_objectMenus.rules())
    for (const CTQObjectMenuRule& rule : rules) check("[" + section + "]", rule.popup);
}

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
