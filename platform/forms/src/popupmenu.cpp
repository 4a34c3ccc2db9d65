// Popup menus of the runtime: adapters over the Windows stand-in's menus (long handles, the
// runtime's errors and window procedures).
#include "forms/popupmenu.h"

#include "forms/error.h"
#include "forms/winproc.h"

namespace forms {

namespace {

// Goes through uintptr_t because a long and a pointer may differ in size.
HMENU MenuHandle(long hmenu) { return reinterpret_cast<HMENU>(static_cast<uintptr_t>(hmenu)); }

// Returns the menu's own list, so changes made through it change the menu. The callers that edit
// it treat null as an unknown handle and return false.
std::vector<PopupMenuItem>* Items(long hmenu) { return win::menuItems(MenuHandle(hmenu)); }

// The index of an item by position or by command number; -1 when there is none.
long Find(const std::vector<PopupMenuItem>& items, unsigned item, bool byPosition) {
  if (byPosition) return item < items.size() ? static_cast<long>(item) : -1;
  // Separators are skipped, so their id cannot be taken for a command.
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].separator && items[i].id == item) return static_cast<long>(i);
  return -1;
}

}  // namespace

// The leading :: picks the Windows function; without it this function would call itself.
long CreatePopupMenu() { return static_cast<long>(reinterpret_cast<uintptr_t>(::CreatePopupMenu())); }

bool DestroyMenu(long hmenu) { return ::DestroyMenu(MenuHandle(hmenu)) != FALSE; }
bool InsertMenuItem(long hmenu, unsigned item, bool byPosition, const MENUITEMINFO& info) {
  std::vector<PopupMenuItem>* items = Items(hmenu);
  if (!items) return false;
  long at = Find(*items, item, byPosition);
  // An item that is not found means append: in a menu of three, position 3 or higher adds at the
  // end. Otherwise the new item goes before the one found.
  if (at < 0) at = static_cast<long>(items->size());
  PopupMenuItem added;
  // Only the fields announced in fMask are read; the others keep the defaults of PopupMenuItem.
  if (info.fMask & MIIM_TYPE) {
    added.separator = (info.fType & MFT_SEPARATOR) != 0;
    if (!added.separator) added.text = info.dwTypeData;
  }
  if (info.fMask & MIIM_STATE) added.state = info.fState;
  if (info.fMask & MIIM_ID) added.id = info.wID;
  if (info.fMask & MIIM_DATA) added.data = info.dwItemData;
  items->insert(items->begin() + at, added);
  return true;
}

// Replaces state, separator mark, id and text together, and leaves the item's data and bitmaps
// alone. Unlike InsertMenuItem, it fails when the item is not found.
bool ModifyMenu(long hmenu, unsigned item, unsigned flags, unsigned newId, std::string_view text) {
  std::vector<PopupMenuItem>* items = Items(hmenu);
  if (!items) return false;
  const long at = Find(*items, item, (flags & MF_BYPOSITION) != 0);
  if (at < 0) return false;
  PopupMenuItem& m = (*items)[static_cast<size_t>(at)];
  // Only the grayed bit is kept, so a checked state set earlier is dropped.
  m.state = flags & MFS_GRAYED;
  m.separator = (flags & MFT_SEPARATOR) != 0;
  m.id = newId;
  m.text = m.separator ? "" : std::string(text);
  return true;
}

bool SetMenuItemBitmaps(long hmenu, unsigned item, unsigned flags, long unchecked, long checked) {
  std::vector<PopupMenuItem>* items = Items(hmenu);
  if (!items) return false;
  const long at = Find(*items, item, (flags & MF_BYPOSITION) != 0);
  if (at < 0) return false;
  (*items)[static_cast<size_t>(at)].uncheckedBitmap = unchecked;
  (*items)[static_cast<size_t>(at)].checkedBitmap = checked;
  return true;
}

int GetMenuItemCount(long hmenu) { return ::GetMenuItemCount(MenuHandle(hmenu)); }

const std::vector<PopupMenuItem>* PopupMenuItems(long hmenu) { return Items(hmenu); }

// Shows the menu and reports the choice in one of two ways. With TPM_RETURNCMD the id is returned
// and no message is sent; without it the owner gets WM_COMMAND and the result is 1. A menu closed
// without a choice gives 0 either way.
long TrackPopupMenu(long hmenu, unsigned flags, long x, long y, long owner) {
  const win::MenuChoice choice = win::showMenu(MenuHandle(hmenu), static_cast<int>(x), static_cast<int>(y));
  // A refusal is raised as an error with its reason, so it cannot be mistaken for a menu closed
  // without a choice.
  if (choice.kind == win::MenuChoice::Refused) Raise(kInvalidProcedureCall, choice.reason);
  if (choice.kind != win::MenuChoice::Chosen) return 0;
  if (flags & TPM_RETURNCMD) return static_cast<long>(choice.id);
  SendMessage(owner, WM_COMMAND, static_cast<intptr_t>(choice.id), 0);
  return 1;
}

}  // namespace forms
