// CDialog of the headless model: a dialog made from a template of the current resources, its
// controls found by id (GetDlgItem) or bound to members (DDX_Control), data exchange (DDX_Text,
// DDX_Check), and the modal loop. The modal loop takes posted messages first, then the next line
// of the UI input (uiscript.h) and runs it against the dialog; the end of the input cancels it.
#pragma once

#include <vector>

#include "mfc/cstring.h"
#include "mfc/resources.h"
#include "mfc/wnd.h"

class TQMFC CDataExchange {
public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;   // TRUE: controls -> members
  CWnd* m_pDlgWnd;
};

// Binds a member control object to the dialog's control with that id.
TQMFC void DDX_Control(CDataExchange* dx, int id, CWnd& control);
TQMFC void DDX_Text(CDataExchange* dx, int id, CString& value);
TQMFC void DDX_Text(CDataExchange* dx, int id, int& value);
TQMFC void DDX_Check(CDataExchange* dx, int id, int& value);

class TQMFC CDialog : public CWnd {
public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

  UINT m_nIDHelp = 0;            // the template id
  CWnd* m_pParentWnd = nullptr;  // the owner, disabled while the dialog runs modally

  // Runs the dialog modally: creates it, disables the owner, runs the modal loop, destroys it.
  // Answers the EndDialog result, -1 when the template is missing. A dialog the answer queue's
  // escape hook takes as it opens is cancelled as Escape cancels it (win::AnswerQueue).
  virtual INT_PTR DoModal();
  // Creates the dialog without a modal loop (tests drive it directly); OnInitDialog runs.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Ends the dialog: the modal loop returns `result`; a modeless dialog is hidden.
  void EndDialog(int result);
  bool IsEnded() const { return m_ended; }
  int GetModalResult() const { return m_result; }

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void GotoDlgCtrl(CWnd* control);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;

  // A key pressed in the dialog: the application pre-translates it (accelerators); otherwise
  // Enter presses the enabled OK button, Escape cancels and F1 sends WM_HELP to the dialog; any
  // other key goes to the control that has the focus (WM_KEYDOWN).
  void PressKeyByUser(UINT virtualKey, bool control = false, bool shift = false, bool alt = false);
  // The user drags the window to a size (window size, frame included).
  void SizeByUser(int width, int height);
  // The user drags the window by its caption through the given screen positions of its top
  // left corner: WM_ENTERSIZEMOVE, then for each position the cursor moves with the window and
  // WM_MOVING tells the new rectangle before the window moves, then WM_EXITSIZEMOVE.
  void MoveByUser(const std::vector<CPoint>& positions);

private:
  BOOL createFromTemplate(UINT templateId, CWnd* owner);
  bool m_ended = false;
  int m_result = -1;
};
