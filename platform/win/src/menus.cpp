// Popup menus: the items of every menu made in the process, and their showing with the choice
// taken from the answer queue.
#include "win/menus.h"

#include <map>
#include <mutex>

#include "win/paths.h"
#include "win/recorder.h"

namespace {

// Keeps popup menus as lists of items under made-up handles and lets a queued answer stand in for
// the user's click. CreatePopupMenu and AppendMenu build the lists, with a submenu stored as the
// handle of another menu. TrackPopupMenu goes through showMenu, which describes the items in a
// question, takes an answer, has refusal() match it to an item, and records the outcome. The lock
// is recursive because functions that hold it call menuItems, which takes it again.
std::recursive_mutex g_menuLock;
using MenuGuard = std::lock_guard<std::recursive_mutex>;
std::map<HMENU, std::vector<win::MenuItem>> g_menus;
// Handles are plain counter values, not addresses: the first menu gets 0x90000, the next 0x90010.
uintptr_t g_nextMenu = 0x90000;

// Whether the answer is the item's caption (with or without its "&"): as written when `exact`,
// else without case.
bool captionIs(const win::MenuItem& m, const std::string& answer, bool exact) {
  if (m.separator) return false;
  // An item "&Open" is met by "&Open" and by "Open".
  if (exact) return answer == m.text || answer == win::withoutAmpersand(m.text);
  return win::equalsNoCase(answer, m.text) || win::equalsNoCase(answer, win::withoutAmpersand(m.text));
}

// showMenu tests this before it looks at the items, so an item captioned "Cancel" has to be chosen
// by "#N" or, in a submenu, as "Sub>Cancel".
bool isCancel(const std::string& a) { return win::equalsNoCase(a, "Cancel") || win::equalsNoCase(a, "{Cancel}"); }

// The items as one line: "&Open", a separator, a greyed "Save" and a submenu "Recent" with "a" and
// "b" give "&Open|-|[Save]|Recent>(a|b)". Only one level of submenus is opened out, which also
// ends the recursion; a deeper one shows just its caption.
std::string shownItems(const std::vector<win::MenuItem>& items, bool nested) {
  std::string shown;
  for (const win::MenuItem& m : items) {
    if (!shown.empty()) shown += "|";
    if (m.separator) {
      shown += "-";
      continue;
    }
    std::string text = m.text;
    const std::vector<win::MenuItem>* sub = m.submenu ? win::menuItems(m.submenu) : nullptr;
    if (sub && !nested) text += ">(" + shownItems(*sub, true) + ")";
    shown += (m.state & MF_GRAYED) ? "[" + text + "]" : text;
  }
  return shown;
}

// The item a caption answer names, "Sub>Item" or a caption of the menu, then of its submenus,
// compared as written or without case. Null when none.
const win::MenuItem* captioned(const std::vector<win::MenuItem>& items, const std::string& a, bool exact,
                               const win::MenuItem** parent) {
  // The first ">" splits the answer, and such an answer is not tried as a whole caption
  // afterwards.
  const size_t arrow = a.find('>');
  if (arrow != std::string::npos) {
    const std::string head = a.substr(0, arrow), tail = a.substr(arrow + 1);
    for (const win::MenuItem& m : items)
      if (m.submenu && captionIs(m, head, exact))
        if (const auto* sub = win::menuItems(m.submenu))
          for (const win::MenuItem& s : *sub)
            if (captionIs(s, tail, exact)) {
              *parent = &m;
              return &s;
            }
    return nullptr;
  }
  // The menu's own items are all tried before any submenu, so a caption found in both places means
  // the outer item.
  for (const win::MenuItem& m : items)
    if (captionIs(m, a, exact)) return &m;
  for (const win::MenuItem& m : items)
    if (const auto* sub = m.submenu ? win::menuItems(m.submenu) : nullptr)
      for (const win::MenuItem& s : *sub)
        if (captionIs(s, a, exact)) {
          *parent = &m;
          return &s;
        }
  return nullptr;
}

// The item an answer names: "#N" anywhere, else a caption; a caption written as the answer is
// written wins over one that differs only by case ("h7" beside "H7"). Null when none.
const win::MenuItem* named(const std::vector<win::MenuItem>& items, const std::string& a, const win::MenuItem** parent) {
  *parent = nullptr;
  // A lone "#" is left to the caption search.
  if (a.size() > 1 && a[0] == '#') {
    for (const win::MenuItem& m : items) {
      if (m.separator) continue;
      // The number is compared as text, so "#7" finds id 7 but "#07" does not. An entry that opens
      // a submenu cannot be named by number.
      if (!m.submenu && a.substr(1) == std::to_string(m.id)) return &m;
      if (const auto* sub = m.submenu ? win::menuItems(m.submenu) : nullptr)
        for (const win::MenuItem& s : *sub)
          if (!s.separator && !s.submenu && a.substr(1) == std::to_string(s.id)) {
            *parent = &m;
            return &s;
          }
    }
    return nullptr;
  }
  // The exact search covers the submenus too before case is ignored, so an exact caption in a
  // submenu wins over an outer one that differs by case.
  if (const win::MenuItem* item = captioned(items, a, true, parent)) return item;
  *parent = nullptr;
  return captioned(items, a, false, parent);
}

// Why the answer chooses no item of the menu (not in it, a submenu, greyed); empty when it chooses
// one, whose id is set.
std::string refusal(const std::vector<win::MenuItem>& items, const std::string& a, unsigned& id) {
  const win::MenuItem* parent = nullptr;
  const win::MenuItem* item = named(items, a, &parent);
  if (!item) return "no menu item \"" + a + "\"";
  if (item->submenu) return "the menu item \"" + a + "\" opens a submenu";
  // A greyed parent blocks its submenu's items even when they are not greyed themselves.
  if ((item->state & MF_GRAYED) || (parent && (parent->state & MF_GRAYED)))
    return "the menu item \"" + a + "\" is greyed";
  id = item->id;
  return {};
}

}  // namespace

namespace win {

// Asks the same rules as a shown menu by turning the id into a "#N" answer. An unknown menu counts
// as an empty one, so id 7 then gives the text for no menu item "#7".
std::string menuItemRefusal(HMENU menu, unsigned id) {
  std::vector<MenuItem> items;
  {
    MenuGuard guard(g_menuLock);
    if (const std::vector<MenuItem>* found = menuItems(menu)) items = *found;
  }
  unsigned chosen = 0;
  return refusal(items, "#" + std::to_string(id), chosen);
}

// Drops the mark but keeps the character after it, so "Save && E&xit" becomes "Save & Exit". An
// "&" at the very end has nothing to mark and stays.
std::string withoutAmpersand(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// The lock covers only the look-up, while the pointer leads into the table itself. A caller that
// changes the list must hold the lock around both, as AppendMenu does, and must not use the
// pointer after the menu is destroyed.
std::vector<MenuItem>* menuItems(HMENU menu) {
  MenuGuard guard(g_menuLock);
  auto it = g_menus.find(menu);
  return it == g_menus.end() ? nullptr : &it->second;
}

MenuChoice showMenu(HMENU menu, int x, int y) {
  std::vector<MenuItem> items;
  {
    MenuGuard guard(g_menuLock);
    const std::vector<MenuItem>* found = menuItems(menu);
    // An unknown or empty menu asks nothing, uses up no answer and records nothing.
    if (!found || found->empty()) return {};
    // The copy lets the lock go before the answer is fetched.
    items = *found;
  }
  Event question{"popupmenu", {{"items", shownItems(items, false)}, {"x", std::to_string(x)}, {"y", std::to_string(y)}}};
  const std::optional<std::string> answer = answers().pop(question);
  // With no answer queued the menu counts as cancelled, and the choice keeps its default kind.
  const std::string a = answer ? *answer : "Cancel";
  MenuChoice choice;
  if (!isCancel(a)) {
    choice.reason = refusal(items, a, choice.id);
    if (choice.reason.empty()) {
      choice.kind = MenuChoice::Chosen;
    } else {
      choice.kind = MenuChoice::Refused;
    }
  }
  question.fields.push_back({"answer", isCancel(a) ? "Cancel" : a});
  if (choice.kind == MenuChoice::Refused) question.fields.push_back({"refused", choice.reason});
  recorder().record(question);
  return choice;
}

}  // namespace win

HMENU CreatePopupMenu() {
  MenuGuard guard(g_menuLock);
  HMENU menu = reinterpret_cast<HMENU>(g_nextMenu);
  g_nextMenu += 0x10;
  // The index operator adds an empty list, which makes the handle known: its item count is 0, not
  // -1.
  g_menus[menu];
  return menu;
}

BOOL DestroyMenu(HMENU hMenu) {
  MenuGuard guard(g_menuLock);
  auto it = g_menus.find(hMenu);
  if (it == g_menus.end()) return FALSE;
  // The submenu handles are copied out because the erase below frees the list. Erasing before the
  // recursion also means that menus which contain each other end it: the second visit finds
  // nothing.
  std::vector<HMENU> subs;
  for (const win::MenuItem& m : it->second)
    if (m.submenu) subs.push_back(m.submenu);
  g_menus.erase(it);
  for (HMENU s : subs) DestroyMenu(s);
  return TRUE;
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  MenuGuard guard(g_menuLock);
  std::vector<win::MenuItem>* items = win::menuItems(hMenu);
  if (!items) return FALSE;
  win::MenuItem m;
  m.separator = (uFlags & MF_SEPARATOR) != 0;
  m.state = uFlags & (MF_GRAYED | MF_DISABLED);
  if (uFlags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(uIDNewItem);
    // With MF_POPUP the id argument carries a menu handle, which must already exist and must not
    // be the menu itself.
    if (!win::menuItems(sub) || sub == hMenu) return FALSE;
    m.submenu = sub;
  } else {
    m.id = static_cast<unsigned>(uIDNewItem);
  }
  if (!m.separator) m.text = lpNewItem ? lpNewItem : "";
  items->push_back(std::move(m));
  return TRUE;
}

int GetMenuItemCount(HMENU hMenu) {
  MenuGuard guard(g_menuLock);
  const std::vector<win::MenuItem>* items = win::menuItems(hMenu);
  return items ? static_cast<int>(items->size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  MenuGuard guard(g_menuLock);
  const std::vector<win::MenuItem>* items = win::menuItems(hMenu);
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (!items || nPos < 0 || nPos >= static_cast<int>(items->size())) return static_cast<UINT>(-1);
  const win::MenuItem& m = (*items)[static_cast<size_t>(nPos)];
  return m.submenu ? static_cast<UINT>(-1) : m.id;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  MenuGuard guard(g_menuLock);
  const std::vector<win::MenuItem>* items = win::menuItems(hMenu);
  if (!items || nPos < 0 || nPos >= static_cast<int>(items->size())) return nullptr;
  return (*items)[static_cast<size_t>(nPos)].submenu;
}

UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  MenuGuard guard(g_menuLock);
  std::vector<win::MenuItem>* items = win::menuItems(hMenu);
  if (!items) return static_cast<UINT>(-1);
  win::MenuItem* m = nullptr;
  // A position can reach separators and submenu entries; an id matches ordinary items only.
  if (uEnable & MF_BYPOSITION) {
    if (uIDEnableItem < items->size()) m = &(*items)[uIDEnableItem];
  } else {
    for (win::MenuItem& i : *items)
      if (!i.separator && !i.submenu && i.id == uIDEnableItem) m = &i;
  }
  if (!m) return static_cast<UINT>(-1);
  const UINT previous = m->state;
  // The new state replaces both bits instead of adding to them, so a value with neither bit
  // enables the item.
  m->state = uEnable & (MF_GRAYED | MF_DISABLED);
  return previous;
}

// With TPM_RETURNCMD the chosen id is the return value and no message is sent; otherwise the
// window gets WM_COMMAND before this returns. A cancelled or refused choice gives 0 either way.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const void*) {
  const win::MenuChoice choice = win::showMenu(hMenu, x, y);
  if (choice.kind != win::MenuChoice::Chosen) return 0;
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(choice.id);
  SendMessage(hWnd, WM_COMMAND, choice.id, 0);
  return TRUE;
}
