// The context-menu module popsel.arx: its application object (the popup table, the object menu
// settings, the two commands) and its object context menu provider, which builds the menu for
// one picked object on the host's right click and on the middle-button command and types the
// chosen entry's command text into the command line.
#pragma once

#include <string>
#include <unordered_map>

#include "cad/commands.h"
#include "common/moduleapp.h"
#include "common/wrapperarrays.h"
#include "contextmenus/commandtext.h"
#include "contextmenus/objectmenus.h"
#include "contextmenus/popuptable.h"

// The module's presence in the core's service registry.
class PopselSrv : public CTQSrv {
 public:
  PopselSrv() { registerAs("PopselSrv"); }
};

class CPopselMenuContext : public AcEdUIContext, public CTQCommandTextHost {
 public:
  void* getMenuContext(const AcRxClass* cls, const AcDbObjectIdArray& ids) override;
  void onCommand(Adesk::UInt32 id) override;
  void OnUpdateMenu() override {}

  // The middle-button road: the entity under the cursor, its menu (the ".MB" variant first when
  // `variant` is 1); null when there is no menu.
  void* pickAndBuildMenu(int variant);
  // The command text with its expressions evaluated and "@" as the pick point.
  std::string expandCommand(const std::string& text);

  // CTQCommandTextHost
  std::string sysVarText(const std::string& name) override;
  std::string propertyText(const std::string& name) override;
  void gripsOff() override;
  void print(const std::string& text) override;

  CTQSelectionSet m_selection;
  HMENU m_menu = nullptr;
  double m_pickPoint[3] = {0, 0, 0};
  std::unordered_map<std::string, std::string> m_properties;
  int m_middleButton = 0;
  int m_variant = 0;
  // The popup the last menu asked for that the menu file lacks; empty when none was missing.
  std::string m_missingPopup;
};

class CPopselApp : public CTQModuleApp {
 public:
  ~CPopselApp() override { m_popups.clear(); }
  BOOL initServices() override;
  BOOL initApplication() override;
  BOOL onLoadDrawing() override;
  int ExitInstance() override;

  // Each names its file and what is wrong with it (missing, empty, no text); the settings'
  // popups that the menu file lacks are named too.
  int loadPopupMenus();
  int readObjectMenus();
  void sayMenuProblem() const;
  void sayPopupsTheMenuLacks() const;

  CTQPopupMenuTable m_popups;
  CTQObjectMenus m_objectMenus;
  std::string m_modulePath;   // without its extension
  std::string m_iniPath;
  std::string m_menuPath;      // as found (or looked for) at the last read
  std::string m_menuProblem;   // what kept the menu file from being read; empty when read
  CPopselMenuContext* m_context = nullptr;
};

CPopselApp& popselApp();
