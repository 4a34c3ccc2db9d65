// The report file: the header and the indented lines of the tree, Export to a text file or a ZIP
// archive, and reading a saved report (extracted from its archive first) back into the tree.
#include "diagnostics/report_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "diagnostics/app.h"
#include "diagnostics/dialog.h"
#include "diagnostics/resources.h"
#include "diagnostics/version_info.h"
#include "zip/zip_archive.h"
#include "mfc/filedialog.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"

ReportFileOps ReportFileOps::standard() { return ReportFileOps{::loadSavedReport, ::exportReport, ::sendReport}; }

CString temporaryFolder() {
  char buffer[MAX_PATH * 4] = {};
  DWORD n = GetTempPath(sizeof buffer, buffer);
  CString folder(n > 0 && n < sizeof buffer ? buffer : "");
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += '\\';
  return folder;
}

// --- The report text --------------------------------------------------------------------------

CString reportHeader(const SYSTEMTIME& localTime, const CString& version) {
  std::tm tm{};
  tm.tm_year = localTime.wYear - 1900;
  tm.tm_mon = localTime.wMonth - 1;
  tm.tm_mday = localTime.wDay;
  tm.tm_wday = localTime.wDayOfWeek;
  tm.tm_hour = localTime.wHour;
  tm.tm_min = localTime.wMinute;
  tm.tm_sec = localTime.wSecond;
  char text[128] = {};
  // The program never changes the C locale: English names.
  if (!version.IsEmpty()) {
    std::strftime(text, sizeof text, "Diagnostics: %A, %B %d, %Y ", &tm);
    return CString(text) + "Version: " + version;
  }
  std::strftime(text, sizeof text, "Diagnostics: %A, %B %d, %Y", &tm);
  return CString(text);
}

std::string reportLine(const CString& text, int depth) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  std::string item = text.str();
  for (char& c : item) {
    if (c == '\n' || c == '\t') c = ' ';
    else if (c == '\r') c = ',';
  }
  if (item.empty() || item[0] == ' ' || item.rfind(kTextMark, 0) == 0) line += kTextMark;
  line += item;
  line += "\r\n";
  return line;
}

namespace {

// The items from `item` on, depth-first, without recursion (a saved report can nest deeply).
bool writeSubtree(const CTreeCtrl& tree, HTREEITEM item, std::FILE* file) {
  int depth = 0;
  while (item) {
    std::string line = reportLine(tree.GetItemText(item), depth);
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
    if (HTREEITEM child = tree.GetChildItem(item)) {
      item = child;
      ++depth;
      continue;
    }
    while (item && !tree.GetNextSiblingItem(item)) {
      item = depth > 0 ? tree.GetParentItem(item) : nullptr;
      --depth;
    }
    if (item) item = tree.GetNextSiblingItem(item);
  }
  return true;
}

// A line of any length without its line end; false at the end of the file.
bool readLine(std::FILE* file, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void showError(DiagnosticsDialog& dialog, const CString& text) { dialog.MessageBox(text, nullptr, MB_ICONERROR); }

}  // namespace

// Removes a file this program wrote; a device or folder of that name is left alone.
void removeReportFile(const CString& path) {
  auto info = win::fileInfo(path.str());
  if (info && info->isRegular) win::removeFile(path.str());
}

bool writeReport(const CTreeCtrl& tree, HTREEITEM first, std::FILE* file) {
  return writeSubtree(tree, first, file);
}

bool writeReportFile(DiagnosticsDialog& dialog, const char* path) {
  std::FILE* file = win::openFile(path, "wb");
  if (!file) return false;
  SYSTEMTIME now;
  GetLocalTime(&now);
  CString version;
  if (!getFileVersionString(dialog.app().m_programPath, version)) version.Empty();
  std::string header = reportHeader(now, version).str() + "\r\n\r\n";
  bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
            writeReport(dialog.m_tree, dialog.m_tree.GetRootItem(), file);
  ok = std::fclose(file) == 0 && ok;
  if (!ok) removeReportFile(path);
  return ok;
}

void loadReport(CTreeCtrl& tree, std::FILE* file) {
  HTREEITEM last = nullptr;
  HTREEITEM parent = TVI_ROOT;
  size_t previousIndent = 0;
  std::string line;
  const size_t mark = std::strlen(kTextMark);
  while (readLine(file, line)) {
    // Blanks, tabs and line ends before the text are the indentation, one level per character.
    size_t indent = line.find_first_not_of(" \t\r\n");
    if (indent == std::string::npos) continue;   // a blank line
    std::string text = line.substr(indent);
    if (text.compare(0, mark, kTextMark) == 0) text.erase(0, mark);
    if (indent > previousIndent) {
      parent = last ? last : TVI_ROOT;
    } else if (indent < previousIndent) {
      size_t up = (previousIndent - indent) / 2 + 1;
      HTREEITEM at = last;
      for (size_t i = 0; i < up && at; ++i) at = tree.GetParentItem(at);
      parent = at ? at : TVI_ROOT;
    }
    last = tree.InsertItem(text.c_str(), parent);
    previousIndent = indent;
  }
}

// --- Saved reports ----------------------------------------------------------------------------

bool openSavedArchive(DiagnosticsDialog& dialog) {
  ZipArchive zip;
  try {
    zip.open(dialog.m_savedReportPath, ZipArchive::openReadOnly);
    int index = zip.findFile(kReportTextName, false);
    CString folder = temporaryFolder();
    if (index < 0 || !zip.extractFile(index, folder, true)) {
      zip.close(true);
      return false;
    }
    // The extracted file keeps the name it was stored under (the file system has letter case).
    CString stored = zip.entry(index).fileName();
    zip.close();
    dialog.m_savedReportPath = folder + stored;
    return true;
  } catch (const ZipError&) {
    zip.close(true);
    return false;
  }
}

bool loadSavedReport(DiagnosticsDialog& dialog) {
  const CString given = dialog.m_savedReportPath;
  // A file that is not there (or is no file) is named with the reason, not taken for a bad report.
  errno = 0;
  std::optional<win::FileInfo> info = win::fileInfo(given.str());
  const int why = errno ? errno : ENOENT;
  if (!info || info->isDirectory) {
    showError(dialog, "Cannot open diagnostics file!\n" + given + "\n" +
                          (info ? CString("This is a folder, not a report file.") : CString(std::strerror(why)) + "."));
    return false;
  }
  bool extracted = openSavedArchive(dialog);
  CString lower = dialog.m_savedReportPath;
  lower.MakeLower();
  if (lower.Find("sysprobe.txt") < 0) {
    showError(dialog, "Invalid diagnostics file!\n" + given +
                          "\nA saved report is a ZIP archive holding Sysprobe.txt or a text file named sysprobe.txt.");
    return false;
  }
  std::FILE* file = win::openFile(dialog.m_savedReportPath, "rb");
  if (!file) {
    showError(dialog, "Cannot open diagnostics file!\n" + dialog.m_savedReportPath + "\n" + std::strerror(errno) + ".");
    return false;
  }
  loadReport(dialog.m_tree, file);
  std::fclose(file);
  if (extracted) removeReportFile(dialog.m_savedReportPath);
  for (int id : {IDC_SEND, IDC_EXPORT})
    if (CWnd* button = dialog.GetDlgItem(id)) button->EnableWindow(FALSE);
  return true;
}

// --- Export -----------------------------------------------------------------------------------

void exportReport(DiagnosticsDialog& dialog) {
  CFileDialog save(FALSE, "zip", "sysprobe", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                   "ZIP Archive (*.zip)|*.zip|Text Files (*.txt)|*.txt||", &dialog);
  if (save.DoModal() != IDOK || !dialog.m_tree.GetRootItem()) return;
  dialog.refreshAll();
  const CString path = save.GetPathName();
  const bool zipped = save.GetFileExt().CompareNoCase("zip") == 0;
  const CString textPath = zipped ? temporaryFolder() + kReportTextName : path;
  if (!writeReportFile(dialog, textPath)) {
    showError(dialog, "Cannot open file:\n" + textPath);
    return;
  }
  if (zipped) {
    // A failed archive is removed with the temporary text: nothing half-made stays behind.
    auto discard = [&] {
      removeReportFile(path);
      removeReportFile(textPath);
    };
    ZipArchive zip;
    try {
      removeReportFile(path);
      zip.open(path, ZipArchive::create);
      if (!zip.addNewFile(textPath, -1, false)) {
        zip.close(true);
        discard();
        showError(dialog, "Cannot add file:\n" + textPath + "\nto ZIP archive:\n" + path);
        return;
      }
      zip.close();
      removeReportFile(textPath);
    } catch (const ZipError& e) {
      zip.close(true);
      discard();
      showError(dialog, "Error in ZIP archive:\n" + e.message());
      return;
    }
  }
  CString done;
  done.Format("Informations are exported in file:\n%s", path.GetString());
  dialog.MessageBox(done, nullptr, MB_ICONINFORMATION);
}
