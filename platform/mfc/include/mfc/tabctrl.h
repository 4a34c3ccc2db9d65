// CTabCtrl and CToolTipCtrl of the headless model. A tab control holds tab texts side by side
// (each kTabPadding wider than its text, kTabHeight high) and the chosen tab; its owner shows the
// page of the chosen tab (a child dialog) when told TCN_SELCHANGE. A user's choice sends
// TCN_SELCHANGING (a non-zero answer keeps the old tab) and TCN_SELCHANGE to the parent.
// A tooltip control keeps tools (a window, or an id with a rectangle of its owner's client area)
// with their texts; relayed mouse moves over a tool show its text, moves elsewhere hide it.
#pragma once

#include <ostream>

#include "mfc/wnd.h"

#define TCN_SELCHANGE (0u - 551u)
#define TCN_SELCHANGING (0u - 552u)
#define TTS_ALWAYSTIP 0x01u
#define TTS_NOPREFIX 0x02u

namespace mfc {
constexpr int kTabHeight = 20;
constexpr int kTabPadding = 12;
}  // namespace mfc

class TQMFC CTabCtrl : public CWnd {
public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  LONG InsertItem(int item, LPCTSTR text);   // answers the index, -1 on failure
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  CString GetItemText(int item) const;
  int GetCurSel() const;
  int SetCurSel(int item);                   // answers the previous tab; no notification
  BOOL GetItemRect(int item, CRect* rect) const;
  // The display area below the tabs (larger = FALSE), or the window around one (TRUE).
  void AdjustRect(BOOL larger, CRect* rect) const;

  BOOL SelectByUser(int item);
  // The tab with that text (without "&", without case) or "#n"; -1 when none.
  int FindTab(const CString& text) const;
  void Print(std::ostream& out) const;
};

class TQMFC CToolTipCtrl : public CWnd {
public:
  BOOL Create(CWnd* parent, DWORD style = 0);
  // A tool: the window itself (id 0, no rectangle) or an area of it with an id.
  BOOL AddTool(CWnd* wnd, LPCTSTR text, const CRect* rect = nullptr, UINT_PTR id = 0);
  void DelTool(CWnd* wnd, UINT_PTR id = 0);
  void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id = 0);
  CString GetToolText(CWnd* wnd, UINT_PTR id = 0) const;
  int GetToolCount() const;
  void Activate(BOOL activate);
  // A mouse message of a tool's window: a move over a tool shows its text, elsewhere hides it.
  void RelayEvent(LPMSG msg);
  // The text shown now ("" when hidden).
  CString ShownText() const;
  // The tooltip control that has a tool on this window (null when none).
  static CToolTipCtrl* ForTool(HWND wnd);
};
