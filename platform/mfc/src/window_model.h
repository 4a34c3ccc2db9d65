// Internal: the window records of the headless model and the per-class data of the controls
// (tree items, toolbar buttons, progress range, check state, edit selection). One model per
// process, like the window manager it stands in for; handles count up from a fixed base.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mfc/treectrl.h"
#include "mfc/wnd.h"

namespace forms {
class Picture;
}

namespace mfc {

struct TreeItem {
  std::string text;
  uintptr_t parent = 0;       // 0 = top level
  uintptr_t firstChild = 0;
  uintptr_t lastChild = 0;
  uintptr_t prev = 0;
  uintptr_t next = 0;
  bool expanded = false;
  DWORD_PTR data = 0;
};

struct TreeData {
  std::map<uintptr_t, TreeItem> items;
  uintptr_t firstRoot = 0;
  uintptr_t lastRoot = 0;
  uintptr_t selected = 0;
  uintptr_t nextId = 1;
  uintptr_t visibleItem = 0;   // the last item made visible (EnsureVisible)
};

struct ToolbarButton {
  UINT command = 0;
  bool separator = false;
  bool hidden = false;
  bool enabled = true;
  int image = -1;
};

struct ToolbarData {
  std::vector<ToolbarButton> buttons;
  CSize buttonSize{24, 24};
  int imageCount = 0;          // images of the normal list attached
  int hotImageCount = 0;
  int disabledImageCount = 0;
};

struct ProgressData {
  int lower = 0;
  int upper = 100;
  int step = 10;
  int pos = 0;
};

struct ListColumn {
  std::string heading;
  int width = 0;
};

struct ListRow {
  std::vector<std::string> texts;   // column 0 first
  DWORD_PTR data = 0;
  UINT state = 0;
};

// A list view's columns and rows, or a list box's rows and its selection.
struct ListData {
  std::vector<ListColumn> columns;
  std::vector<ListRow> rows;
  int selected = -1;
  int anchor = -1;             // a multiple-selection list box's last clicked row
};

struct TooltipTool {
  HWND window = nullptr;
  UINT_PTR id = 0;
  CRect rect;                  // the tool's window's client coordinates
  std::string text;
};

struct Window {
  explicit Window(HWND h) : handle(h), style(win::styleWord(h)) {}
  HWND handle = nullptr;
  HWND parent = nullptr;
  std::string className;
  std::string text;
  int id = 0;
  DWORD& style;                // the word in the Windows stand-in's window table
  DWORD exStyle = 0;
  CRect rect;                  // parent client coordinates (screen for top-level windows)
  bool redraw = true;
  int invalidations = 0;
  int paintedAt = 0;           // the invalidation count at the last WM_PAINT
  bool updateLocked = false;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  CWnd* object = nullptr;      // receives the messages
  std::unique_ptr<CWnd> ownedObject;   // a plain CWnd made by FromHandle
  std::vector<HWND> children;
  int check = 0;
  HBITMAP bitmap = nullptr;    // a BS_BITMAP button's picture
  int itemHeight = 0;          // a combo's item height when set
  int selStart = 0;
  int selEnd = 0;
  UINT textLimit = 0;
  std::unique_ptr<TreeData> tree;
  std::unique_ptr<ToolbarData> toolbar;
  std::unique_ptr<ProgressData> progress;
  std::unique_ptr<ListData> list;          // list rows, combo items, tabs
  std::unique_ptr<std::vector<TooltipTool>> tools;
  bool tipActive = true;
  int tipShown = -1;                        // the tool whose text shows
  std::shared_ptr<forms::Picture> picture;  // what paint contexts drew
};

struct Model {
  std::map<HWND, std::unique_ptr<Window>> windows;
  HWND focus = nullptr;
  std::deque<MSG> posted;
  bool control = false, shift = false, alt = false;
};

Model& model();
Window* findWindow(HWND handle);
// The window procedure of every window of the model: its C++ object's WindowProc.
LRESULT windowProcedure(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam);
// The row a script's "#n" names among `count` rows: n, or -1 when out of range; -2 when the
// text is no "#n" at all.
int rowNumber(const std::string& text, size_t count);
// Sends WM_NOTIFY with the given header (hwndFrom/idFrom filled from the control) to its parent.
LRESULT notifyParent(Window& control, NMHDR& header);
// Sends WM_COMMAND (notification code, control id) to the control's parent.
void commandParent(Window& control, UINT code);

}  // namespace mfc
