// Popup menus: items, states and pictures, and their showing with the person's choice taken
// from the answer queue.
#include "forms/popupmenu.h"

#include <optional>

#include "forms/error.h"
#include "forms/runtime.h"
#include "forms/winproc.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "window_table.h"

namespace forms {

namespace {

std::vector<PopupMenuItem>* Items(long hmenu) {
  auto& menus = Runtime::Current().Windows().menus;
  auto it = menus.find(hmenu);
  return it == menus.end() ? nullptr : &it->second;
}

// The index of an item by position or by command number; -1 when there is none.
long Find(const std::vector<PopupMenuItem>& items, unsigned item, bool byPosition) {
  if (byPosition) return item < items.size() ? static_cast<long>(item) : -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].separator && items[i].id == item) return static_cast<long>(i);
  return -1;
}

std::string WithoutAmpersand(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

bool IsCancel(const std::string& a) { return win::equalsNoCase(a, "Cancel") || win::equalsNoCase(a, "{Cancel}"); }

}  // namespace

long CreatePopupMenu() {
  Runtime& rt = Runtime::Current();
  const long h = rt.NewHandle();
  rt.Windows().menus[h];
  return h;
}

bool DestroyMenu(long hmenu) { return Runtime::Current().Windows().menus.erase(hmenu) != 0; }

bool InsertMenuItem(long hmenu, unsigned item, bool byPosition, const MENUITEMINFO& info) {
  std::vector<PopupMenuItem>* items = Items(hmenu);
  if (!items) return false;
  long at = Find(*items, item, byPosition);
  if (at < 0) at = static_cast<long>(items->size());
  PopupMenuItem added;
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

bool ModifyMenu(long hmenu, unsigned item, unsigned flags, unsigned newId, std::string_view text) {
  std::vector<PopupMenuItem>* items = Items(hmenu);
  if (!items) return false;
  const long at = Find(*items, item, (flags & MF_BYPOSITION) != 0);
  if (at < 0) return false;
  PopupMenuItem& m = (*items)[static_cast<size_t>(at)];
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

int GetMenuItemCount(long hmenu) {
  const std::vector<PopupMenuItem>* items = Items(hmenu);
  return items ? static_cast<int>(items->size()) : -1;
}

const std::vector<PopupMenuItem>* PopupMenuItems(long hmenu) { return Items(hmenu); }

long TrackPopupMenu(long hmenu, unsigned flags, long x, long y, long owner) {
  const std::vector<PopupMenuItem>* found = Items(hmenu);
  if (!found || found->empty()) return 0;
  const std::vector<PopupMenuItem> items = *found;
  std::string shown;
  for (const PopupMenuItem& m : items) {
    if (!shown.empty()) shown += "|";
    shown += m.separator ? "-" : (m.state & MFS_GRAYED) ? "[" + m.text + "]" : m.text;
  }
  win::Event question{"popupmenu", {{"items", shown}, {"x", std::to_string(x)}, {"y", std::to_string(y)}}};
  const std::optional<std::string> answer = win::answers().pop(question);
  const std::string a = answer ? *answer : "Cancel";
  question.fields.push_back({"answer", IsCancel(a) ? "Cancel" : a});
  win::recorder().record(question);
  if (IsCancel(a)) return 0;
  const PopupMenuItem* chosen = nullptr;
  for (const PopupMenuItem& m : items) {
    if (m.separator) continue;
    const bool byNumber = a.size() > 1 && a[0] == '#' && a.substr(1) == std::to_string(m.id);
    if (byNumber || win::equalsNoCase(a, m.text) || win::equalsNoCase(a, WithoutAmpersand(m.text))) {
      chosen = &m;
      break;
    }
  }
  if (!chosen) Raise(kInvalidProcedureCall, "no menu item \"" + a + "\"");
  if (chosen->state & MFS_GRAYED) Raise(kInvalidProcedureCall, "the menu item \"" + a + "\" is greyed");
  if (flags & TPM_RETURNCMD) return static_cast<long>(chosen->id);
  SendMessage(owner, WM_COMMAND, static_cast<intptr_t>(chosen->id), 0);
  return 1;
}

}  // namespace forms
