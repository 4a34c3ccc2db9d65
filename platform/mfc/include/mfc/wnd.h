// CWnd: the C++ object of a window of the headless model. A window record (class, text, id,
// rectangle, styles, state, children) lives in the model under its HWND; a CWnd attached to it
// receives its messages through the virtual handlers below (the model's message map).
// Child rectangles are kept in the parent's client coordinates, top-level ones on the screen.
#pragma once

#include <string>

#include "mfc/cstring.h"
#include "mfc/window.h"

namespace mfc {
struct Window;
}

class TQMFC CWnd {
public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  // The object attached to a handle; a window without one gets a model-owned plain CWnd.
  static CWnd* FromHandle(HWND hWnd);
  BOOL Attach(HWND hWnd);
  HWND Detach();
  // Attaches this object to the dialog control with that id (the control keeps its state);
  // PreSubclassWindow runs first.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // Creates a window record and sends WM_CREATE (-1 destroys it again and answers FALSE).
  // rect is in the parent's client coordinates.
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const CRect& rect,
                CWnd* parent, UINT id);
  virtual BOOL DestroyWindow();

  // Identity and family
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  CString GetClassName() const;

  // Text
  void SetWindowText(LPCTSTR text);
  CString GetWindowText() const;
  void GetWindowText(CString& text) const { text = GetWindowText(); }
  int GetWindowTextLength() const { return GetWindowText().GetLength(); }
  void SetDlgItemText(int id, LPCTSTR text);
  CString GetDlgItemText(int id) const;

  // State
  BOOL EnableWindow(BOOL enable = TRUE);   // answers whether it was disabled before
  BOOL IsWindowEnabled() const;
  // Answers whether it was visible before; hiding the child that has the focus moves the focus
  // to its parent.
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add);
  // Moves the focus: WM_KILLFOCUS to the window that had it, then WM_SETFOCUS to this one.
  CWnd* SetFocus();
  static CWnd* GetFocus();
  void SetRedraw(BOOL redraw = TRUE);
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const CRect* rect, BOOL erase = TRUE) { (void)rect; Invalidate(erase); }
  // Sends WM_PAINT when the window was invalidated since its last paint.
  void UpdateWindow();
  BOOL LockWindowUpdate();
  void UnlockWindowUpdate();
  bool IsUpdateLocked() const;
  void SetIcon(HICON icon, BOOL bigIcon);
  HICON GetIcon(BOOL bigIcon) const;

  // Geometry. Moving or sizing a window sends WM_GETMINMAXINFO (top-level) and WM_SIZE.
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const CRect& rect, BOOL repaint = TRUE) { MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint); }
  // pWndInsertAfter: &wndTopMost / &wndNoTopMost change WS_EX_TOPMOST.
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void GetWindowRect(CRect* rect) const;   // screen coordinates
  void GetClientRect(CRect* rect) const;   // (0, 0, width, height) of the client area
  void ScreenToClient(CRect* rect) const;
  void ClientToScreen(CRect* rect) const;
  void ClientToScreen(CPoint* point) const;
  void ScreenToClient(CPoint* point) const;
  // Centres the window over its parent, a top-level window in the screen's work area.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  // Non-client insets of this window: the frame of a top-level window with a caption, else none.
  CRect NonClientInsets() const;

  // Messages
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessage(m_hWnd, msg, wParam, lParam); }
  BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::PostMessage(m_hWnd, msg, wParam, lParam); }
  // Message boxes of a window: the caption defaults to the application's name.
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
  BOOL OpenClipboard();

  // The window's message handling: WindowProc calls the handlers below.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnMove(int x, int y);   // the client area's new origin
  virtual void OnPaint();
  // A static control without SS_NOTIFY answers HTTRANSPARENT (its parent gets the mouse), every
  // other window HTCLIENT.
  virtual LRESULT OnNcHitTest(CPoint screenPoint);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnGetMinMaxInfo(MINMAXINFO* info);
  virtual void OnClose();
  virtual void OnDestroy();
  virtual BOOL OnHelpInfo(HELPINFO* info);
  // Called before the record goes away (a model-owned object deletes itself here).
  virtual void PostNcDestroy();
  // Called when this object is about to be bound to an existing window (m_hWnd not yet set).
  virtual void PreSubclassWindow();
  // A notification of this control (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM) reflected by its parent
  // before the parent handles it; TRUE with `result` set when the control took it.
  virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // The user's mouse at a point of the client area: the cursor moves there (GetCursorPos), the
  // window under it is asked WM_NCHITTEST (a transparent one hands the mouse to its parent), and
  // that window gets WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP or WM_LBUTTONDBLCLK with the key
  // flags of GetKeyState, then paints what it invalidated. FALSE when hidden or disabled.
  BOOL MouseByUser(UINT msg, CPoint point);

  static const CWnd wndTop;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // The model's record of this window (null when the handle is gone).
  mfc::Window* record() const;
};
