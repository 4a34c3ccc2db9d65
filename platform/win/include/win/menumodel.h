// The model under popup menus (win/menus.h), without the window macros, so that the forms
// runtime, which has its own window names, can share it: the items of a menu and its showing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

TQ_DECLARE_HANDLE(HMENU);

namespace win {

struct MenuItem {
  unsigned id = 0;
  std::string text;
  unsigned state = 0;       // MF_GRAYED, MF_DISABLED (the forms runtime writes 3: both)
  bool separator = false;
  HMENU submenu = nullptr;
  intptr_t data = 0;
  long checkedBitmap = 0, uncheckedBitmap = 0;
};

// The items of a menu (null for an unknown one).
TQWIN std::vector<MenuItem>* menuItems(HMENU menu);

struct MenuChoice {
  enum Kind { Chosen, Closed, Refused } kind = Closed;
  unsigned id = 0;          // the chosen command
  std::string reason;       // why an answer was refused: "no menu item "X"", "... is greyed"
};

// A caption as the user reads it: "&x" is x (underlined), "&&" is "&".
TQWIN std::string withoutAmpersand(const std::string& caption);

// Why the item `id` cannot be chosen from the menu, as an answer "#id" is refused (no such item
// in it or its submenus, a submenu, greyed); empty when it can.
TQWIN std::string menuItemRefusal(HMENU menu, unsigned id);

// Shows the menu at a point (screen coordinates) and takes the answer; records the showing.
// An unknown or empty menu closes at once without a record.
TQWIN MenuChoice showMenu(HMENU menu, int x, int y);

}  // namespace win

TQWIN HMENU CreatePopupMenu();
// Destroys the menu and its submenus.
TQWIN BOOL DestroyMenu(HMENU hMenu);
TQWIN int GetMenuItemCount(HMENU hMenu);   // -1 for an unknown menu
