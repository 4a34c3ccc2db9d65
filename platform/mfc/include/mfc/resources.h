// Resources of a module for the headless model: dialog templates (controls in dialog units),
// toolbar resources, accelerator tables, the ids of icons and bitmaps, and resources of a named
// type that hold bytes (a "DIB" holds a whole BMP file). A
// program or plug-in declares its resources in code and registers them under its module handle;
// AfxGetResourceHandle/AfxSetResourceHandle choose the module that templates are looked up in.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mfc/window.h"

TQ_DECLARE_HANDLE(HACCEL);

// Control classes of dialog templates.
#define WC_BUTTON "Button"
#define WC_EDIT "Edit"
#define WC_STATIC "Static"
#define WC_TREEVIEW "SysTreeView32"
#define WC_TOOLBAR "ToolbarWindow32"
#define WC_PROGRESS "msctls_progress32"
#define WC_COMBOBOX "ComboBox"
#define WC_TABCONTROL "SysTabControl32"
#define TOOLTIPS_CLASS "tooltips_class32"

// Accelerator flags (fVirt)
#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

namespace mfc {

struct DialogControl {
  std::string className;   // WC_* above
  int id = -1;             // -1 for labels without id
  std::string text;
  CRect rect;              // dialog units
  DWORD style = 0;         // WS_VISIBLE is added unless `hidden`
  bool hidden = false;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int pointSize = 8;
  CSize size;              // client size in dialog units
  DWORD style = 0;
  std::vector<DialogControl> controls;
};

struct ToolbarResource {
  int id = 0;
  CSize buttonSize{24, 24};
  std::vector<UINT> commands;   // 0 = separator
};

struct Accelerator {
  BYTE flags = FVIRTKEY;   // FVIRTKEY | FCONTROL | FSHIFT | FALT
  WORD key = 0;            // virtual key
  WORD command = 0;
};

struct BitmapResource {
  int id = 0;
  CSize size;              // a strip of images side by side
  // A one-bit picture, one string per pixel row: '#' is drawn in the button-text colour, any
  // other character is the button face (as a mapped bitmap's black and white). Empty: all face.
  std::vector<std::string> rows = {};
};

class TQMFC ResourceSet {
public:
  void add(DialogTemplate t) { m_dialogs[t.id] = std::move(t); }
  void add(ToolbarResource t) { m_toolbars[t.id] = std::move(t); }
  void addAccelerators(int id, std::vector<Accelerator> table) { m_accelerators[id] = std::move(table); }
  void addIcon(int id) { m_icons.push_back(id); }
  void addBitmap(BitmapResource b) { m_bitmaps[b.id] = b; }
  void addData(const std::string& type, int id, std::vector<BYTE> bytes) { m_data[{type, id}] = std::move(bytes); }

  const DialogTemplate* dialog(int id) const;
  const ToolbarResource* toolbar(int id) const;
  const std::vector<Accelerator>* accelerators(int id) const;
  bool hasIcon(int id) const;
  const BitmapResource* bitmap(int id) const;
  // The bytes of resource `id` of `type` (type names as registered); null when there is none.
  const std::vector<BYTE>* data(const std::string& type, int id) const;

private:
  std::map<int, DialogTemplate> m_dialogs;
  std::map<int, ToolbarResource> m_toolbars;
  std::map<int, std::vector<Accelerator>> m_accelerators;
  std::vector<int> m_icons;
  std::map<int, BitmapResource> m_bitmaps;
  std::map<std::pair<std::string, int>, std::vector<BYTE>> m_data;
};

// Registers the resources of a module (the set must outlive its use). The first module
// registered becomes the resource handle unless one is set.
TQMFC void registerResources(HINSTANCE module, const ResourceSet* resources);
TQMFC const ResourceSet* resourcesOf(HINSTANCE module);
// The resources of the current resource handle (null when none).
TQMFC const ResourceSet* currentResources();
// Dialog units to pixels with the dialog font's base units.
TQMFC CRect mapDialogRect(const CRect& dialogUnits);

}  // namespace mfc

TQMFC HINSTANCE AfxGetResourceHandle();
TQMFC void AfxSetResourceHandle(HINSTANCE module);
// Accelerator tables: a handle per loaded table; TranslateAccelerator sends WM_COMMAND with the
// command to the window when a WM_KEYDOWN/WM_SYSKEYDOWN matches the key and the Ctrl/Shift/Alt
// state (GetKeyState), and answers non-zero.
TQMFC HACCEL LoadAccelerators(HINSTANCE module, UINT id);
TQMFC int TranslateAccelerator(HWND hWnd, HACCEL table, MSG* msg);

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) ((LPCSTR)(ULONG_PTR)((WORD)(i)))
#endif
