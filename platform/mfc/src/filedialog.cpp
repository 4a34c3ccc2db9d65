// CFileDialog: the common open and save dialogs answered from the answer queue.
#include "mfc/filedialog.h"

#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/shell.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd*)
    : m_bOpenFileDialog(openFileDialog),
      m_defaultExt(defaultExt),
      m_fileName(fileName),
      m_filter(filter),
      m_title(openFileDialog ? "Open" : "Save As"),
      m_flags(flags) {}

// Asks again after each refused name and leaves only through Cancel or an accepted path.
// m_pathName is set only on acceptance, so cancelling keeps the earlier value.
INT_PTR CFileDialog::DoModal() {
  for (;;) {
    win::Event question{"filedialog",
                        {{"mode", m_bOpenFileDialog ? "open" : "save"},
                         {"caption", m_title.str()},
                         {"text", "File name: " + m_fileName.str()},
                         {"filter", m_filter.str()},
                         {"extension", m_defaultExt.str()},
                         {"file", m_fileName.str()},
                         {"buttons", "a path, or Cancel"}}};
    std::optional<std::string> answer;
    // No answer is taken from the queue if it is closed or the dialog is to be escaped. The
    // missing answer then counts as Cancel, as does an empty one.
    if (win::answers().closed() || !win::answers().escapesOnOpen(question)) answer = win::answers().pop(question);
    bool cancelled = !answer || answer->empty() || win::equalsNoCase(*answer, "Cancel");
    question.fields.emplace_back("answer", cancelled ? "Cancel" : *answer);
    // Each round is recorded with its answer before the path is checked, so refused names are
    // recorded too.
    win::recorder().record(question);
    if (cancelled) return IDCANCEL;

    CString path(*answer);
    // A relative name is taken in the current folder.
    bool absolute = path[0] == '/' || path[0] == '\\' || (path.GetLength() > 1 && path[1] == ':');
    if (!absolute) path = CString(win::joinPath(win::currentDirectory(), path.str()));
    // A folder stays the folder named (its writer refuses it), never a file beside it.
    const bool folder = win::isDirectory(path.str());
    CString name = win::fileNameOf(path.str());
    // Added only if the name has no dot: with "txt", "report" becomes "report.txt" and "a.b"
    // stays. This comes before the checks below, so they test the final name.
    if (!m_defaultExt.IsEmpty() && name.Find('.') < 0 && !folder) path += "." + m_defaultExt;
    if (m_bOpenFileDialog && (m_flags & OFN_FILEMUSTEXIST) && !win::fileExists(path.str())) {
      win::messageBox(win::fileNameOf(path.str()) + "\nFile not found.\nCheck the file name and try again.", m_title,
                      MB_OK | MB_ICONWARNING);
      // After the warning the question is put again, with the same initial file name.
      continue;
    }
    // Nobody answering keeps the file: No is the default.
    if (!m_bOpenFileDialog && (m_flags & OFN_OVERWRITEPROMPT) && !folder && win::fileExists(path.str()) &&
        win::messageBox(win::fileNameOf(path.str()) + " already exists.\nDo you want to replace it?", m_title,
                        MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
      continue;
    m_pathName = path;
    return IDOK;
  }
}

CString CFileDialog::GetFileName() const { return CString(win::fileNameOf(m_pathName.str())); }

// Takes what follows the last dot, without the dot: "a.tar.gz" gives "gz". A name without a dot
// gives an empty string.
CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Mid(dot + 1) : CString();
}

// Cuts at the same last dot as GetFileExt, so "a.tar.gz" gives "a.tar". A name without a dot is
// returned whole.
CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}
