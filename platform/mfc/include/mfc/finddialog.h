// CFindTextDialog: a modal "find what" dialog: an edit box with the search text and a match-case
// check box. It opens with the last text selected whole and the focus in the edit box, and its
// OK button is enabled exactly while the edit box is not empty.
#pragma once

#include "mfc/dialog.h"

class TQMFC CFindTextDialog : public CDialog {
public:
  CFindTextDialog(UINT templateId, int editId, int matchCaseId, CWnd* parent = nullptr)
      : CDialog(templateId, parent), m_editId(editId), m_matchCaseId(matchCaseId) {}

  CString m_text;        // in: the last text; out: the text to find
  BOOL m_matchCase = FALSE;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* dx) override;

private:
  void updateOk();
  int m_editId;
  int m_matchCaseId;
};
