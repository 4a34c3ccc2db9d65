// The report file: the header and the indented lines of the tree, Export to a text file or a ZIP
// archive, and reading a saved report (extracted from its archive first) back into the tree.
#include "diagnostics/report_file.h"

#include <cerrno>
#include <cstdio>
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

std::string shownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto escape = [&out](const char* form, unsigned value) {
    char code[8];
    std::snprintf(code, sizeof code, form, value);
    out += code;
  };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7F) escape("\\x%02X", c);
      else out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A UTF-8 sequence: its length by the lead byte, each byte after it 10xxxxxx.
    const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      // Not UTF-8: a byte a terminal could take for a control character is escaped, the rest kept.
      if (c <= 0x9F) escape("\\x%02X", c);
      else out += static_cast<char>(c);
      ++i;
      continue;
    }
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (c == 0xC2 && second <= 0x9F) escape("\\u%04X", second);   // U+0080..U+009F
    else out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

void showTextsEscaped(CTreeCtrl& tree, HTREEITEM node) {
  HTREEITEM item = tree.GetChildItem(node);
  int depth = 1;
  while (item) {
    const std::string text = tree.GetItemText(item).str();
    if (const std::string shown = shownText(text); shown != text) tree.SetItemText(item, shown.c_str());
    if (HTREEITEM child = tree.GetChildItem(item)) {
      item = child;
      ++depth;
      continue;
    }
    while (item && !tree.GetNextSiblingItem(item)) {
      item = depth > 1 ? tree.GetParentItem(item) : nullptr;
      --depth;
    }
    if (item) item = tree.GetNextSiblingItem(item);
  }
}

namespace {

// The items from `item` on, depth-first, without recursion (a saved report can nest deeply).
void appendSubtree(const CTreeCtrl& tree, HTREEITEM item, std::string& text) {
  int depth = 0;
  while (item) {
    text += reportLine(tree.GetItemText(item), depth);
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
}

void showError(DiagnosticsDialog& dialog, const CString& text) { dialog.MessageBox(text, nullptr, MB_ICONERROR); }

// The system's reason as a sentence: "No space left on device."
CString reasonOf(int error) { return CString(std::strerror(error ? error : EIO)) + "."; }

// Why a report of `size` bytes is not read: "300000000 bytes, more than a report holds (...)".
CString tooLarge(uint64_t size) {
  CString text;
  text.Format("%llu bytes, more than a report holds (%u MB at most).", static_cast<unsigned long long>(size),
              static_cast<unsigned>(kLargestReport >> 20));
  return text;
}

// A path as the system names it.
CString systemPath(const CString& path) { return CString(win::nativePath(path.str())); }

// The name of a ZIP compression method.
CString methodName(uint16_t method) {
  switch (method) {
    case 1: return "shrink";
    case 6: return "implode";
    case 9: return "Deflate64";
    case 12: return "bzip2";
    case 14: return "LZMA";
    case 93: return "Zstandard";
    case 95: return "xz";
    case 98: return "PPMd";
    default: return "an unknown method";
  }
}

// Whether a file begins as a ZIP archive does (a local header): one without its end record was
// cut short.
bool beginsAsArchive(const CString& path) {
  std::FILE* file = win::openFile(path.str(), "rb");
  if (!file) return false;
  unsigned char head[4] = {};
  const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
  std::fclose(file);
  return read && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

}  // namespace

// Removes a file this program wrote; a device or folder of that name is left alone.
void removeReportFile(const CString& path) {
  auto info = win::fileInfo(path.str());
  if (info && info->isRegular) win::removeFile(path.str());
}

std::string reportLines(const CTreeCtrl& tree, HTREEITEM first) {
  std::string text;
  appendSubtree(tree, first, text);
  return text;
}

std::string reportText(DiagnosticsDialog& dialog) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  CString version;
  if (!getFileVersionString(dialog.app().m_programPath, version)) version.Empty();
  std::string text = reportHeader(now, version).str() + "\r\n\r\n";
  appendSubtree(dialog.m_tree, dialog.m_tree.GetRootItem(), text);
  return text;
}

int writeReportArchive(const CString& path, const std::string& text) {
  ZipArchive zip;
  try {
    zip.open(path, ZipArchive::create);
    if (!zip.addNewBlock(kReportTextName, text.data(), text.size())) throw CZipException(CZipException::generic, path);
    zip.close();
    return 0;
  } catch (const ZipFileException& e) {
    zip.close(true);
    return e.m_errno ? e.m_errno : EIO;
  } catch (const ZipError&) {
    zip.close(true);
    return EIO;
  }
}

void reportFailed(DiagnosticsDialog& dialog, const CString& text, UINT type) {
  dialog.m_reportFailed = true;
  dialog.MessageBox(text, nullptr, type);
}

size_t reportItemCount(std::string_view text) {
  size_t items = 0;
  bool blank = true;
  for (char c : text) {
    if (c == '\n') {
      items += blank ? 0 : 1;
      blank = true;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      blank = false;
    }
  }
  return items + (blank ? 0 : 1);
}

CString whyReportUnreadable(std::string_view text) {
  if (text.size() > kLargestReport) return tooLarge(text.size());
  if (const size_t lines = reportItemCount(text); lines > kMostReportLines) {
    CString why;
    why.Format("%zu lines, more than a report holds (%zu at most).", lines, kMostReportLines);
    return why;
  }
  return CString();
}

void loadReport(CTreeCtrl& tree, std::string_view text) {
  // The items above the line being read, each with its indentation, the deepest last.
  std::vector<std::pair<size_t, HTREEITEM>> above;
  const size_t mark = std::strlen(kTextMark);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blanks, tabs and line ends before the text are the indentation, one level per character.
    size_t indent = line.find_first_not_of(" \t\r\n");
    if (indent == std::string_view::npos) continue;   // a blank line
    std::string_view item = line.substr(indent);
    if (item.compare(0, mark, kTextMark) == 0) item.remove_prefix(mark);
    while (!above.empty() && above.back().first >= indent) above.pop_back();
    HTREEITEM parent = above.empty() ? TVI_ROOT : above.back().second;
    above.emplace_back(indent, tree.InsertItem(shownText(item).c_str(), parent));
  }
}

// --- Saved reports ----------------------------------------------------------------------------

SavedArchive readSavedArchive(const CString& path, std::string& text, CString& why) {
  ZipArchive zip;
  try {
    zip.open(path, ZipArchive::openReadOnly);
  } catch (const CZipException&) {
    if (!beginsAsArchive(path)) return SavedArchive::none;
    why = "The archive is damaged: it is cut short (its central directory is missing).";
    return SavedArchive::unreadable;
  } catch (const ZipFileException& e) {
    why = reasonOf(e.m_errno);
    return SavedArchive::unopened;
  }
  const int index = zip.findFile(kReportTextName, false);
  if (index < 0 || zip.entry(index).isDirectory()) return SavedArchive::noReport;
  const ZipEntry& entry = zip.entry(index);
  const CString name = entry.fileName();
  // The entry never inflates past the size it declares: that size bounds what is read.
  if (entry.uncompressedSize > kLargestReport) {
    why = "The archive is damaged: " + name + " unpacks to " + tooLarge(entry.uncompressedSize);
    return SavedArchive::unreadable;
  }
  try {
    std::vector<char> bytes;
    zip.extractToMemory(index, bytes);
    text.assign(bytes.begin(), bytes.end());
    return SavedArchive::read;
  } catch (const CZipException& e) {
    CString method;
    method.Format(" (method %u)", static_cast<unsigned>(entry.method));
    switch (e.m_iCause) {
      case CZipException::unsupportedMethod:
        why = name + " is compressed with " + methodName(entry.method) + method + ", a method this program does not support.";
        break;
      case CZipException::badPassword: why = name + " is encrypted, which this program does not support."; break;
      case CZipException::badCrc: why = "The archive is damaged: " + name + " fails its CRC check."; break;
      case CZipException::zlibError: why = "The archive is damaged: the compressed data of " + name + " is broken."; break;
      default: why = "The archive is damaged: " + name + " is cut short or its headers disagree."; break;
    }
  } catch (const ZipFileException& e) {
    why = reasonOf(e.m_errno);
    return SavedArchive::unopened;
  }
  return SavedArchive::unreadable;
}

bool loadSavedReport(DiagnosticsDialog& dialog) {
  const CString given = dialog.m_savedReportPath;
  // A file that is not there (or is no file) is named with the reason, not taken for a bad report.
  errno = 0;
  std::optional<win::FileInfo> info = win::fileInfo(given.str());
  const int why = errno ? errno : ENOENT;
  if (!info || info->isDirectory) {
    showError(dialog, "Cannot open diagnostics file!\n" + given + "\n" +
                          (info ? CString("This is a folder, not a report file.") : reasonOf(why)));
    return false;
  }
  const CString invalid = "Invalid diagnostics file!\n" + given +
                          "\nA saved report is a ZIP archive holding Sysprobe.txt, or a text file as Export writes it.";
  std::string text;
  CString problem;
  const SavedArchive archive = readSavedArchive(given, text, problem);
  if (archive == SavedArchive::noReport) {
    showError(dialog, invalid);
    return false;
  }
  if (archive == SavedArchive::unreadable || archive == SavedArchive::unopened) {
    showError(dialog, CString(archive == SavedArchive::unopened ? "Cannot open" : "Cannot read") +
                          " diagnostics file!\n" + given + "\n" + problem);
    return false;
  }
  if (archive == SavedArchive::none) {
    CString lower = given;
    lower.MakeLower();
    const bool named = lower.Find("sysprobe.txt") >= 0;
    if (info->size > kLargestReport) {
      showError(dialog, "Cannot read diagnostics file!\n" + given + "\nThe file has " + tooLarge(info->size));
      return false;
    }
    if (!win::readFile(given.str(), text)) {
      showError(dialog, "Cannot open diagnostics file!\n" + given + "\n" + reasonOf(errno));
      return false;
    }
    if (text.size() > kLargestReport) {   // grown meanwhile
      showError(dialog, "Cannot read diagnostics file!\n" + given + "\nThe file has " + tooLarge(text.size()));
      return false;
    }
    // A text Export wrote, under whatever name it was given, begins with the report's header.
    if (!named && text.rfind(kReportHeaderStart, 0) != 0) {
      showError(dialog, invalid);
      return false;
    }
  }
  if (const CString why = whyReportUnreadable(text); !why.IsEmpty()) {
    showError(dialog, "Cannot read diagnostics file!\n" + given + "\nThe report has " + why);
    return false;
  }
  loadReport(dialog.m_tree, text);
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
  const std::string text = reportText(dialog);
  // Nothing is exported that the viewer here would refuse.
  if (const CString why = whyReportUnreadable(text); !why.IsEmpty()) {
    reportFailed(dialog, "Cannot export the report to:\n" + systemPath(path) + "\nThe report has " + why);
    return;
  }
  // The file is replaced whole or not at all: an older report stays when the new one cannot be
  // written.
  int failed = 0;
  if (save.GetFileExt().CompareNoCase("zip") != 0) {
    if (!win::writeFileAtomic(path.str(), text)) failed = errno ? errno : EIO;
  } else {
    failed = writeReportArchive(path, text);
  }
  if (failed) {
    reportFailed(dialog, "Cannot write file:\n" + systemPath(path) + "\n" + reasonOf(failed));
    return;
  }
  CString done;
  done.Format("Informations are exported in file:\n%s", path.GetString());
  dialog.MessageBox(done, nullptr, MB_ICONINFORMATION);
}
