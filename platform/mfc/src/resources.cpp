// Resource sets per module, the current resource handle, dialog-unit mapping and accelerators.
#include "mfc/resources.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Maps module handles to their resource sets and keeps one of them current for lookups that name
// no module. Sets are registered as plain pointers that stay the caller's, so a set must outlive
// its use here. Accelerator tables take a second step: LoadAccelerators copies one out of a set
// under a new handle, and TranslateAccelerator matches key messages against that copy and sends
// the command.
std::map<HINSTANCE, const mfc::ResourceSet*>& registry() {
  static std::map<HINSTANCE, const mfc::ResourceSet*> modules;
  return modules;
}
// Set by the first module registered with a non-null handle, or at any time by
// AfxSetResourceHandle.
HINSTANCE g_resourceHandle = nullptr;

struct AcceleratorTables {
  std::map<uintptr_t, std::vector<mfc::Accelerator>> tables;
  // Starts above zero, so no loaded table gets the null handle that reports failure.
  uintptr_t next = 0x5000;
};
AcceleratorTables& acceleratorTables() {
  static AcceleratorTables t;
  return t;
}

}  // namespace

namespace mfc {

const DialogTemplate* ResourceSet::dialog(int id) const {
  auto it = m_dialogs.find(id);
  // Points into the set's own map, so the result is good only as long as the set and its entry
  // are; the other lookups below work the same way.
  return it == m_dialogs.end() ? nullptr : &it->second;
}

const ToolbarResource* ResourceSet::toolbar(int id) const {
  auto it = m_toolbars.find(id);
  return it == m_toolbars.end() ? nullptr : &it->second;
}

const std::vector<Accelerator>* ResourceSet::accelerators(int id) const {
  auto it = m_accelerators.find(id);
  return it == m_accelerators.end() ? nullptr : &it->second;
}

bool ResourceSet::hasIcon(int id) const { return std::find(m_icons.begin(), m_icons.end(), id) != m_icons.end(); }

const BitmapResource* ResourceSet::bitmap(int id) const {
  auto it = m_bitmaps.find(id);
  return it == m_bitmaps.end() ? nullptr : &it->second;
}

const std::vector<BYTE>* ResourceSet::data(const std::string& type, int id) const {
  auto it = m_data.find({type, id});
  return it == m_data.end() ? nullptr : &it->second;
}

void registerResources(HINSTANCE module, const ResourceSet* resources) {
  // Registering a module again replaces its set.
  registry()[module] = resources;
  // Later modules do not displace the current one.
  if (!g_resourceHandle) g_resourceHandle = module;
}

const ResourceSet* resourcesOf(HINSTANCE module) {
  auto it = registry().find(module);
  return it == registry().end() ? nullptr : it->second;
}

// Null while nothing is registered, or when the current handle was set to a module without
// resources.
const ResourceSet* currentResources() { return resourcesOf(g_resourceHandle); }

CRect mapDialogRect(const CRect& du) {
  // Four horizontal units make one kDialogBaseX and eight vertical units one kDialogBaseY.
  // Multiplying before dividing keeps the fraction until the end, where it is cut off.
  auto x = [](int v) { return v * kDialogBaseX / 4; };
  auto y = [](int v) { return v * kDialogBaseY / 8; };
  return CRect(x(du.left), y(du.top), x(du.right), y(du.bottom));
}

}  // namespace mfc

HINSTANCE AfxGetResourceHandle() { return g_resourceHandle; }
void AfxSetResourceHandle(HINSTANCE module) { g_resourceHandle = module; }

HACCEL LoadAccelerators(HINSTANCE module, UINT id) {
  const mfc::ResourceSet* set = mfc::resourcesOf(module);
  const std::vector<mfc::Accelerator>* table = set ? set->accelerators(static_cast<int>(id)) : nullptr;
  if (!table) return nullptr;
  AcceleratorTables& t = acceleratorTables();
  uintptr_t handle = t.next;
  t.next += 4;
  // A copy, so the handle does not depend on the set afterwards; loading the same id twice gives
  // two handles.
  t.tables[handle] = *table;
  return reinterpret_cast<HACCEL>(handle);
}

int TranslateAccelerator(HWND hWnd, HACCEL table, MSG* msg) {
  // Keys pressed with Alt arrive as WM_SYSKEYDOWN, so both messages are needed.
  if (!table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
  auto& tables = acceleratorTables().tables;
  auto it = tables.find(reinterpret_cast<uintptr_t>(table));
  if (it == tables.end()) return 0;
  // The high bit says the key is down; the low bit is only its toggle state.
  bool control = GetKeyState(VK_CONTROL) & 0x8000;
  bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  bool alt = GetKeyState(VK_MENU) & 0x8000;
  for (const mfc::Accelerator& a : it->second) {
    if (a.key != msg->wParam) continue;
    // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. The first
    // entry that fits wins.
    if (bool(a.flags & FCONTROL) != control || bool(a.flags & FSHIFT) != shift || bool(a.flags & FALT) != alt)
      continue;
    // The 1 in the high word marks the command as coming from an accelerator, where a menu sends
    // 0.
    SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.command, 1), 0);
    return 1;
  }
  return 0;
}
