// Popup menus a program builds itself (CreatePopupMenu): items by position, each a text with a
// command number and a state (enabled, or greyed 3), or a separator, with check-mark pictures.
// The menus are the ones of the Windows stand-in (win/menus.h), under the runtime's long
// handles. TrackPopupMenu shows the menu at a point and takes the person's choice from the
// answer queue (the UI script's "answer ITEM", as win/menus.h describes it); "Cancel", or nothing
// queued, closes it without a choice. An answer naming no item, a greyed item or a separator is
// Invalid procedure call. Each showing is recorded (kind "popupmenu"). Without TPM_RETURNCMD the
// chosen command goes to the owner window as WM_COMMAND once the menu has closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win/menumodel.h"

namespace forms {

enum MenuItemMask : unsigned { MIIM_STATE = 0x1, MIIM_ID = 0x2, MIIM_TYPE = 0x10, MIIM_DATA = 0x20 };
enum MenuItemFlags : unsigned {
  MFT_STRING = 0, MFS_ENABLED = 0, MFS_GRAYED = 3, MFT_SEPARATOR = 0x800,
  MF_BYCOMMAND = 0, MF_BYPOSITION = 0x400,
};
enum TrackPopupFlags : unsigned { TPM_LEFTALIGN = 0, TPM_TOPALIGN = 0, TPM_LEFTBUTTON = 0, TPM_RETURNCMD = 0x100 };

// MENUITEMINFO (44 bytes on the platform) with the fields the runtime reads.
struct MENUITEMINFO {
  unsigned cbSize = 44;
  unsigned fMask = 0;
  unsigned fType = 0;
  unsigned fState = 0;
  unsigned wID = 0;
  intptr_t dwItemData = 0;
  std::string dwTypeData;
};

using PopupMenuItem = win::MenuItem;

long CreatePopupMenu();
bool DestroyMenu(long hmenu);
// Inserts before the item at a position (or with a command number); a position at or past the
// end appends.
bool InsertMenuItem(long hmenu, unsigned item, bool byPosition, const MENUITEMINFO& info);
// ModifyMenuA: the item (by command unless MF_BYPOSITION) gets the state in flags, a new
// command number and text.
bool ModifyMenu(long hmenu, unsigned item, unsigned flags, unsigned newId, std::string_view text);
bool SetMenuItemBitmaps(long hmenu, unsigned item, unsigned flags, long unchecked, long checked);
// -1 for an unknown menu.
int GetMenuItemCount(long hmenu);
// The items of a menu (nullptr for an unknown one).
const std::vector<PopupMenuItem>* PopupMenuItems(long hmenu);
// Shows the menu; answers the chosen command with TPM_RETURNCMD (0 when none), else nonzero
// when a command was chosen (and sent to owner).
long TrackPopupMenu(long hmenu, unsigned flags, long x, long y, long owner);

}  // namespace forms
