// CFileDialog: the common open and save dialogs. Like a message box, the dialog is the system's:
// it records kind "filedialog" (mode, caption, text, filter, default extension, file name) and takes its
// answer from the answer queue: a path (Windows or native), or "Cancel"; with none queued the
// user cancels. The default extension is added to a name without one that is no folder (a folder
// is answered as it is, for its writer to refuse); saving over an existing file with
// OFN_OVERWRITEPROMPT asks first (a message box whose default, when nobody answers, is No), and
// "No" shows the dialog again.
#pragma once

#include "mfc/cstring.h"
#include "mfc/wnd.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u

class TQMFC CFileDialog {
public:
  // filter: "Description|pattern|...||" as MFC takes it.
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;

  // IDOK with a path chosen, IDCANCEL otherwise (also when the answer queue's escape hook takes it).
  virtual INT_PTR DoModal();

  CString GetPathName() const { return m_pathName; }
  CString GetFileName() const;    // with extension
  CString GetFileExt() const;     // without the dot; "" when none
  CString GetFileTitle() const;   // without extension

  BOOL m_bOpenFileDialog;
  CString m_defaultExt, m_fileName, m_filter, m_title;
  DWORD m_flags;

private:
  CString m_pathName;
};
