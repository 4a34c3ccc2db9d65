// TEXTEDIT: a one-line dialog that edits the string of a picked text, multiline text or
// attribute (also one of a block reference); the drawing follows every keystroke, Cancel puts
// the old string back, and the dialog keeps its screen position in the registry.
#pragma once

#include "mfc/controls.h"
#include "mfc/dialog.h"

class CTQEntity;
class CTQText;

class CTQTextEditDlg : public CDialog {
 public:
  explicit CTQTextEditDlg(CWnd* parent = nullptr);

  // Holds the object when it is an attribute, a multiline text or a text (not owned); answers
  // whether an object is held.
  int setText(CTQEntity* object);
  // The edit field's text into the object, written to the drawing and shown.
  void applyText();
  // Moves the dialog to the registry's PosX and PosY, only when both are there.
  void restoreWindowPos();
  void saveWindowPos();

  CButton okButton;
  CButton cancelButton;
  CEdit edit;
  CTQText* object = nullptr;
  CString oldText;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 private:
  bool ready_ = false;   // the edit field shows the object's string
};

void cmdEditText();
