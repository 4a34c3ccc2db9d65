// The popup table of the context menus: the popups of a popup menu file, one host popup menu per
// name, and the command text of every menu item by its id (5001 for the first item of the file,
// one more per item in file order). Popups and texts change only when a file was read.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mfc/cstring.h"
#include "win/menus.h"

// One popup: owns its host popup menu (and with it the submenus appended to it).
class CTQPopupMenu {
 public:
  CTQPopupMenu() : m_hMenu(CreatePopupMenu()) {}
  ~CTQPopupMenu() { DestroyMenu(m_hMenu); }
  CTQPopupMenu(const CTQPopupMenu&) = delete;
  CTQPopupMenu& operator=(const CTQPopupMenu&) = delete;
  HMENU handle() const { return m_hMenu; }

 private:
  HMENU m_hMenu;
};

class CTQPopupMenuTable {
 public:
  static constexpr unsigned kFirstId = 5001;

  CTQPopupMenuTable() { clear(); }

  // Reads a popup menu file; 0 when it cannot be opened (the table is then unchanged).
  int load(const char* path);
  // The faults of the file last read, each "file, line N: what": a submenu not closed (its items
  // left out), a popup name given again (the later popup left out).
  const std::vector<std::string>& errors() const { return m_errors; }
  // The popup named so (without regard to case), or null.
  CTQPopupMenu* findPopup(const char* name) const;
  // The command text of a menu item id; empty for an id outside the table.
  CString getCommandText(long id) const;
  // Empties the table: no popups, the command texts hold only the empty text at index 0.
  void clear();

  size_t popupCount() const { return m_popups.size(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<CTQPopupMenu>> m_popups;
  std::vector<std::string> m_errors;
  std::vector<std::string> m_commands;
};
