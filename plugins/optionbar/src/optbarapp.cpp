// COptbarApp and the OptbarSrv service: showing, hiding and restoring toolbars, named values,
// variable resolution and the saved toolbar position.
#include "optbarapp.h"

#include <cstdio>
#include <cstdlib>

#include "cad/commandline.h"
#include "cad/hostwindows.h"
#include "cad/lisp.h"
#include "cad/modules.h"
#include "cad/resbuf.h"
#include "common/corefiles.h"
#include "common/kernelsrv.h"
#include "follow.h"
#include "optbardlg.h"
#include "optbarresources.h"
#include "packagelib.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/settingsfiles.h"

// Shows, replaces and closes the option toolbar on behalf of the service's callers, and supplies
// the values its controls display. A service call turns null texts into empty ones, settles who
// controls the toolbar by switching following on or off, and then goes through showBar or
// restoreOrClose. Those two share the current window, the saved request and the temporary flag,
// which together decide what a hide brings back. Named values, remembered choices and the screen
// position are kept apart from the window, so they outlive any one toolbar.
const char* const kOptbarRegKey = "Software\\Dulmo\\OptionMenu";

namespace {

// 1 from the service's creation until it is deleted or the core turns it off.
int g_serviceAlive = 0;

std::string text(const char* value) { return value ? value : ""; }

}  // namespace

// Built on the first call and shared by all later ones, so the service and the toolbar work on the
// same state.
COptbarApp& tqOptbarApp() {
  static COptbarApp app;
  return app;
}

OptbarService::OptbarService() {
  g_serviceAlive = 1;
  registerAs("OptbarSrv");
}

int OptbarService::showForCommand(const char* keywords, const char* caption, int temporary) {
  COptbarApp& app = tqOptbarApp();
  // A show made from inside the timer leaves following as it is; any other caller switches it off
  // until hide or reset switches it on again.
  if (!tqOptbarInsideTimer()) app.setFollowing(0);   // the caller owns the toolbar now
  return app.showBar({"", "", text(keywords), text(caption)}, temporary);
}

int OptbarService::showMenuForPrompt(const char* layoutFile, const char* section, const char* keywords,
                                     const char* caption, int temporary) {
  COptbarApp& app = tqOptbarApp();
  TQKernelSrv* kernel = tqKernelSrv();
  std::string path;
  CString found;
  if (layoutFile && *layoutFile && kernel && kernel->findFile(layoutFile, found)) path = found.GetString();
  // The default file stands in only when a section is asked for; without a section showBar reads
  // no file, so an empty path does no harm.
  if (section && *section && path.empty()) path = app.defaultLayoutFile();
  if (!tqOptbarInsideTimer()) app.setFollowing(0);
  return app.showBar({path, text(section), text(keywords), text(caption)}, temporary);
}

// Following is switched on first, then a temporary toolbar gives way to the saved one, while any
// other is closed.
void OptbarService::hide() {
  COptbarApp& app = tqOptbarApp();
  app.setFollowing(1);
  app.restoreOrClose();
}

void OptbarService::setValue(const char* name, CString value) {
  tqOptbarApp().setNamedValue(text(name), value.GetString());
}

BOOL COptbarApp::initServices() {
  auto* service = new OptbarService;
  // Succeeds only if a lookup by name yields this very object, not another one under the same
  // name.
  return tqFindService("OptbarSrv") == service ? TRUE : FALSE;
}

BOOL COptbarApp::initApplication() {
  mfc::registerResources(m_hModule, &tqOptbarResources());
  if (!m_pEventHandler) m_pEventHandler = new COptbarEventHandler;
  // Must come after the handler is created, since setFollowing does nothing without one.
  setFollowing(1);
  // The module's own profile (optbar.ini) keeps the distances measured for the toolbar.
  if (!m_pszExeName) SetExeName("optbar");
  hostWindow = adsw_acadMainWnd();
  loadPosition();
  // Called for its message alone: a bad default file is reported at start, but start-up goes on.
  layoutFileReadable(defaultLayoutFile());
  return TRUE;
}

void COptbarApp::reset() {
  if (current) {
    // The pointer is cleared before the window is destroyed, so a forgetBar call arriving
    // meanwhile finds nothing to clear.
    CTQOptionBarDlg* bar = current;
    current = nullptr;
    bar->DestroyWindow();
  }
  tqOptbarStopFollowing();
  layouts = OptbarLayoutCache();
  m_values.clear();
  saved = OptbarRequest();
  temporaryShown = 0;
  setFollowing(1);
}

COptbarEventHandler* COptbarApp::follower() const { return dynamic_cast<COptbarEventHandler*>(m_pEventHandler); }

void COptbarApp::setFollowing(int enabled) {
  if (COptbarEventHandler* handler = follower()) handler->enabled = enabled;
}

int COptbarApp::ExitInstance() {
  // The toolbar is destroyed here, before the module's resources are unregistered below.
  reset();
  CTQPackageLib::release();
  mfc::registerResources(m_hModule, nullptr);
  if (g_serviceAlive && tqDeleteService("OptbarSrv")) g_serviceAlive = 0;
  return CTQModuleApp::ExitInstance();
}

std::string COptbarApp::moduleFolder() const {
  const std::string module = text(acedGetAppName());
  const size_t slash = module.find_last_of("\\/");
  // Keeps the separator, so "C:\cad\bar.arx" gives "C:\cad\"; a bare file name gives an empty
  // folder.
  return slash == std::string::npos ? std::string() : module.substr(0, slash + 1);
}

std::string COptbarApp::defaultLayoutFile() const {
  CString found;
  TQKernelSrv* kernel = tqKernelSrv();
  if (kernel && kernel->findFile("option.mnu", found)) return found.GetString();
  return moduleFolder() + "option.mnu";
}

bool COptbarApp::layoutFileReadable(const std::string& path) {
  const std::string fault = tqTextFileProblem(path);
  if (fault.empty()) return true;
  // The key joins path and fault, so the same file is reported again if it later fails in a
  // different way.
  if (m_saidFileFaults.insert(path + "\n" + fault).second)
    acutPrintf("\nOption toolbar: the layout file %s %s; its toolbars are not shown.", win::nativePath(path).c_str(),
               fault.c_str());
  return false;
}

int COptbarApp::showBar(const OptbarRequest& request, int temporary) {
  // These checks come before anything is torn down, so a file that fails them leaves the old
  // toolbar, the saved request and the temporary flag untouched.
  if (!request.section.empty() && !layouts.isCached(request.path) && !layoutFileReadable(request.path)) return 0;
  if (!request.section.empty() && !layouts.load(request.path)) return 0;
  if (!request.section.empty())
    for (const std::string& fault : layouts.faults(request.path))
      if (m_saidFileFaults.insert(fault).second) acutPrintf("\nOption toolbar: %s", fault.c_str());
  // From here the old toolbar is gone, even if building the new one fails and 0 is returned.
  if (current) {
    CTQOptionBarDlg* old = current;
    current = nullptr;
    old->DestroyWindow();
  }
  // A temporary request leaves the saved one alone, so after showing A with 0 and B with 1,
  // restoreOrClose brings A back. Any value other than 1 replaces the saved request.
  if (temporary == 1) {
    temporaryShown = 1;
  } else {
    temporaryShown = 0;
    saved = request;
  }
  auto* bar = new CTQOptionBarDlg;
  if (!bar->createFromLayout(request)) {
    delete bar;
    return 0;
  }
  // The keyboard stays with the host.
  if (hostWindow && GetForegroundWindow() != hostWindow) SetForegroundWindow(hostWindow);
  // Set only once the window has been built, so a failed build leaves it null.
  current = bar;
  bar->ShowWindow(SW_HIDE);
  if (!bar->IsWindowVisible()) bar->ShowWindow(SW_SHOWNOACTIVATE);
  return 1;
}

int COptbarApp::restoreOrClose() {
  // Passing 0 clears the temporary flag, so a second call in a row closes the toolbar instead of
  // showing it again.
  if (temporaryShown == 1) return showBar(saved, 0);
  if (!current) return 0;
  CTQOptionBarDlg* bar = current;
  current = nullptr;
  return bar->DestroyWindow();
}

void COptbarApp::forgetBar(CTQOptionBarDlg* bar) {
  // The comparison keeps a late notice from an old window from clearing its successor.
  if (current == bar) current = nullptr;
}

bool COptbarApp::lookupValue(const std::string& name, std::string& value) const {
  value.clear();
  auto found = m_values.find(tqOptbarUpper(name));
  if (found == m_values.end()) return false;
  value = found->second;
  return true;
}

void COptbarApp::setNamedValue(const std::string& name, const std::string& value) {
  const std::string key = tqOptbarUpper(name);
  // An empty value removes the name, so lookupValue never finds an empty entry and resolveVariable
  // moves on to the symbol.
  if (value.empty()) m_values.erase(key);
  else m_values[key] = value;
}

// A named value wins outright and the symbol is not asked. The registry is read whenever the
// result is still empty, so a symbol holding only blanks, trimmed to nothing, falls through to it,
// as does one that is not a string.
std::string COptbarApp::resolveVariable(const std::string& name) const {
  std::string value;
  if (!name.empty() && !lookupValue(name, value)) {
    resbuf* symbol = nullptr;
    if (acedGetSym(name.c_str(), &symbol) == RTNORM && symbol) {
      if (symbol->restype == RTSTR && symbol->resval.rstring) value = tqOptbarTrim(symbol->resval.rstring);
      // The result buffer belongs to the caller and is released whatever type it holds; the text
      // has been copied by then.
      acutRelRb(symbol);
    }
  }
  if (value.empty()) {
    CString stored;
    if (TQKernelSrv* kernel = tqKernelSrv())
      if (kernel->getRegStringAbs(HKEY_CURRENT_USER, (std::string(kOptbarRegKey) + "\\General").c_str(),
                                  name.empty() ? nullptr : name.c_str(), stored))
        value = stored.GetString();
  }
  return value;
}

bool COptbarApp::rememberedValue(const std::string& section, const std::string& name, std::string& value) const {
  CString stored;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel ||
      !kernel->getRegStringAbs(HKEY_CURRENT_USER, (std::string(kOptbarRegKey) + "\\" + section).c_str(), name.c_str(),
                               stored))
    return false;
  // A stored empty text still counts as remembered and answers true; on false the caller's value
  // is left unchanged.
  value = stored.GetString();
  return true;
}

void COptbarApp::loadPosition() {
  // Zero stands for a coordinate that is missing, and atoi also gives 0 for text that is no
  // number.
  lastX = lastY = 0;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  CString value;
  if (kernel->getRegStringAbs(HKEY_CURRENT_USER, kOptbarRegKey, "LastX", value)) lastX = std::atoi(value);
  if (kernel->getRegStringAbs(HKEY_CURRENT_USER, kOptbarRegKey, "LastY", value)) lastY = std::atoi(value);
}

void COptbarApp::savePosition(int x, int y) {
  // The members are updated first, so the position holds for this session even without the kernel
  // service.
  lastX = x;
  lastY = y;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  win::UserStateWrites userState;  // where the user put the toolbar: no command takes it back
  // Room enough for the longest 32-bit value, "-2147483648", which takes 12 characters with its
  // terminator.
  char number[16];
  std::snprintf(number, sizeof number, "%d", x);
  kernel->setRegStringAbs(HKEY_CURRENT_USER, kOptbarRegKey, "LastX", number);
  std::snprintf(number, sizeof number, "%d", y);
  kernel->setRegStringAbs(HKEY_CURRENT_USER, kOptbarRegKey, "LastY", number);
}

void COptbarApp::setPendingDistance(const std::string& text) {
  if (!current) return;
  std::string name;
  const std::string section = current->section();
  // Nothing is written unless a combo box was waiting and took the text. Taking it ends the wait,
  // so a second distance without a new request is ignored.
  if (!current->receiveDistance(text, name)) return;
  win::UserStateWrites userState;
  WriteProfileString(section.c_str(), name.c_str(), text.c_str());
}
