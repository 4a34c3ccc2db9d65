// The option toolbar module's application object COptbarApp: the toolbar on screen, the request
// that a temporary toolbar hides, the named values, the layout cache and the saved position; and
// its service OptbarSrv, through which the other modules show and hide toolbars.
#pragma once

#include <map>
#include <set>
#include <string>

#include "common/moduleapp.h"
#include "common/optbarsrv.h"
#include "layoutfile.h"

class CTQOptionBarDlg;
class COptbarEventHandler;

// The four fields of a toolbar request.
struct OptbarRequest {
  std::string path, section, keywords, caption;
};

class COptbarApp : public CTQModuleApp {
 public:
  BOOL initServices() override;
  // The event handler that follows host commands, the host window and the saved position; 1.
  BOOL initApplication() override;
  int ExitInstance() override;

  // Shows the toolbar of a request in place of the current one. 0 when the layout file cannot
  // be read (nothing changes) or when there is nothing to show (no toolbar is left).
  int showBar(const OptbarRequest& request, int temporary);
  // Shows the saved request again after a temporary toolbar, else closes the toolbar; answers
  // what the show or the close answered.
  int restoreOrClose();
  // The value stored under the name (any case); false when there is none.
  bool lookupValue(const std::string& name, std::string& value) const;
  void setNamedValue(const std::string& name, const std::string& value);
  // Closes the toolbar, stops following and forgets the cache, the values and the saved request
  // (module exit).
  void reset();
  // A variable of a layout entry: named value, then AutoLISP string symbol, then the registry's
  // "General" key (an empty name reads the key's unnamed value only).
  std::string resolveVariable(const std::string& name) const;
  // The choice of a combo box remembered under the section's key; false when none.
  bool rememberedValue(const std::string& section, const std::string& name, std::string& value) const;

  void loadPosition();
  void savePosition(int x, int y);
  // DIST has measured a distance: it goes into the combo box of the toolbar that asked for it,
  // and into the module's profile under the toolbar's section and the combo box's NAME.
  void setPendingDistance(const std::string& text);

  // The event handler (null before the start).
  COptbarEventHandler* follower() const;
  // Sets whether the toolbar follows host commands (no handler: nothing).
  void setFollowing(int enabled);

  // Forgets the toolbar window (it is being destroyed by other means than a new show).
  void forgetBar(CTQOptionBarDlg* bar);

  // A remembered choice that could not be written is said once per session.
  bool rememberFailureSaid = false;
  // Elapse of the follow timer in milliseconds; nothing assigns it.
  unsigned followElapse = 0;
  int lastX = 0, lastY = 0;
  OptbarLayoutCache layouts;
  CTQOptionBarDlg* current = nullptr;
  int temporaryShown = 0;
  OptbarRequest saved;
  HWND hostWindow = nullptr;
  // The folder of the module file, ending with a separator.
  std::string moduleFolder() const;
  // The shipped layout file "option.mnu": where the core finds it, else beside the module.
  std::string defaultLayoutFile() const;
  // Whether a layout file can be read; what is wrong with it (missing, empty, no text) is said
  // once a session for each file and fault.
  bool layoutFileReadable(const std::string& path);

 private:
  std::map<std::string, std::string> m_values;
  std::set<std::string> m_saidFileFaults;
};

// The module's application object (also before start-up, for tests).
COptbarApp& tqOptbarApp();

// The toolbar service registered as "OptbarSrv".
class OptbarService : public OptbarSrv {
 public:
  OptbarService();
  int showForCommand(const char* keywords, const char* caption, int temporary) override;
  int showMenuForPrompt(const char* layoutFile, const char* section, const char* keywords, const char* caption,
                        int temporary) override;
  void hide() override;
  void setValue(const char* name, CString value) override;
};

// Registry key of the module's settings (HKEY_CURRENT_USER).
extern const char* const kOptbarRegKey;
