// The report file of the main window: the indented report text (header, one line per tree item),
// reading a saved report (a text file or a ZIP archive holding "Sysprobe.txt") into the tree,
// Export and Send. The standard table holds the product's operations; tests put their own in
// their place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mfc/cstring.h"
#include "mfc/treectrl.h"
#include "win/shell.h"
#include "win/types.h"

class DiagnosticsDialog;

struct ReportFileOps {
  // Reads the saved report named by the window into its tree; false closes the window.
  std::function<bool(DiagnosticsDialog&)> loadReport;
  std::function<void(DiagnosticsDialog&)> exportReport;
  std::function<void(DiagnosticsDialog&)> sendReport;

  static ReportFileOps standard();
};

bool loadSavedReport(DiagnosticsDialog& dialog);
void exportReport(DiagnosticsDialog& dialog);
void sendReport(DiagnosticsDialog& dialog);

// The largest report read back (a real one is kilobytes to a few megabytes): a larger one, or an
// archive entry that unpacks to more, is refused as damaged.
constexpr uint64_t kLargestReport = 16u << 20;
// The most lines (items) a report read back holds (a real one has about 200): each line read
// becomes an item of the tree, which takes far more memory than its bytes.
constexpr size_t kMostReportLines = 200000;

// The lines of a report text that become items (those not blank).
size_t reportItemCount(std::string_view text);
// Why a report text would not be read back: "" when it would; else its size or its lines against
// the bounds above ("17825792 bytes, more than a report holds (16 MB at most).").
CString whyReportUnreadable(std::string_view text);

// What a report holds, as Help and Send say it before anything is sent.
constexpr const char* kWhatAReportHolds =
    "A report holds this computer's name and the user's name, the operating system, the hardware, every "
    "mount point, the PATH and the system's folders, the versions of the installation's files, every value "
    "under the product's and the CAD systems' registry keys, and the installation's INI files; log files and "
    "other programs' settings files are named with their sizes, not shown. Secrets are masked: values whose "
    "names say they are secrets (password, pass, pwd, key, token, secret, credential, auth) and passwords "
    "inside values (Password=..., user:password@ in an address).";

// The name of the report text inside an archive.
constexpr const char* kReportTextName = "Sysprobe.txt";

// "Diagnostics: Monday, January 05, 2026 Version: 1.0.0.0" (the local time, English names), or
// without the version part when the program file has none.
CString reportHeader(const SYSTEMTIME& localTime, const CString& version);
constexpr const char* kReportHeaderStart = "Diagnostics: ";

// Put before an item's text that would not read back as it is (empty, or starting with a blank):
// a zero-width space (UTF-8), which other readers show as nothing and the reader here removes.
constexpr const char* kTextMark = "\xE2\x80\x8B";

// One line of an item at a depth: two blanks per level, the text with line feeds and tabs turned
// into blanks and carriage returns into commas, after kTextMark when it is empty, starts with a
// blank or starts with the mark itself.
std::string reportLine(const CString& text, int depth);
// The lines of the tree from the first top-level item on, depth-first, each ending in CR LF.
std::string reportLines(const CTreeCtrl& tree, HTREEITEM first);
// The whole report of the window: the header, an empty line and the tree.
std::string reportText(DiagnosticsDialog& dialog);

// Replaces the file at `path` with a ZIP archive holding the report text as Sysprobe.txt, whole
// or not at all. Answers 0, or the system's reason (errno) when it cannot.
int writeReportArchive(const CString& path, const std::string& text);

// A text of the system or of a file as the window and the report show it: control characters
// (below 0x20 but the tab, DEL) and bytes that are no UTF-8 but could read as one (0x80..0x9F)
// written as \xHH, the control characters U+0080..U+009F as \uHHHH; everything else as it is.
std::string shownText(std::string_view text);
// Gives every item below `node` its shownText.
void showTextsEscaped(CTreeCtrl& tree, HTREEITEM node);

// Appends the lines of a report text to the tree by their indentation (the blanks and tabs before
// the text): a line indented deeper than the one before is its child, else it goes beside the
// nearest line above it indented no deeper, whatever the step; blank lines are skipped. Items are
// shown as shownText.
void loadReport(CTreeCtrl& tree, std::string_view text);

// A saved report read as a ZIP archive, in memory: no archive; its report text read; an archive
// without Sysprobe.txt; one whose Sysprobe.txt cannot be read (a compression method not
// supported, a damaged archive and what is damaged); or a file that cannot be read at all (the
// system's reason). What is wrong is said in `why`.
enum class SavedArchive { none, read, noReport, unreadable, unopened };
SavedArchive readSavedArchive(const CString& path, std::string& text, CString& why);

// Says a failed Export or Send in a message box; the program then ends with exit status 1.
void reportFailed(DiagnosticsDialog& dialog, const CString& text, UINT type = MB_ICONERROR);

// The temporary folder with a trailing backslash.
CString temporaryFolder();
// Removes a file the program wrote (a report text or archive); anything but a plain file of that
// name (a device, a folder) is left alone.
void removeReportFile(const CString& path);
