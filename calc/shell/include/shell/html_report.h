// The HTML report: a template chosen in the report list (REPORTS.INI below the database folder's
// Report\) is filled and opened in the browser. Marks MARK_START + name + MARK_END stand for
// values: fixed ones (picpath, FullCSSpath, Charset, date, version, copyright), message texts
// (msgN, cmsgN) and the program's values (varNAME) and blocks (spcNAME); "<!--iif(a,not b)"
// ... "iif-->" blocks stay when one of their conditions holds. The report list is the form
// RepList. The page's pictures, its style sheet and the template's files named after picpath are
// written into a folder of the report's own beside the page (PAGE_files-XXXXXX) and linked
// relatively, so the report reads the same wherever it is copied with them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace HTML {

// Creates the report and opens it (when show is true; without show, unless in quiet mode).
void ShowHtmlReport(bool forced, std::optional<bool> show = std::nullopt);
// The whole generation; true with the output path when a report was written. The page replaces
// the earlier one by one rename once its folder is whole, so that a run killed at any moment
// leaves the earlier report or the new one, each whole; the folders of earlier reports and of
// killed runs go then. A report whose page or files cannot be written is not written (the earlier
// one stays): Path/File access error (75) names the page, the file and the system's reason.
bool CreateHtmlReport(std::string& path, bool forced);
// Saves a picture of the report (as a BMP) under the file name `name` and answers the page's link
// to it, relative, so that the page reads the same wherever it is copied with its files: while a
// report is written, into the report's folder; otherwise beside the page. A picture that cannot
// be saved raises Path/File access error (75) naming the file and the reason.
std::string SaveReportPicture(const forms::Picture& picture, const std::string& name);
// Fills a template text in place.
void FillTemplate(std::string& text, const std::string& templatePath);
// Resolves the condition blocks that begin at or after start (from 1).
void ResolveConditionBlocks(long start, std::string& text);
// True when the condition hook answers true for every name of the comma list.
bool AllConditionsTrue(const std::string& list);
// A program's value as the page's text: it may come from a protocol or a supplier's table, so
// markup in it (& < > " ') is shown, never taken as the page's own, and so is a report's mark,
// never filled (the first character of the mark start as its character reference, "&#167;").
std::string PageText(const std::string& value);
// The mark delimiters (empty before the first report).
std::string GetMarkStart();
// The maker's web site for a language code (Czech, German, else the international one).
std::string MakerPage(const std::string& language);
std::string GetMarkEnd();
// The page's link to a file beside it (folders separated by "/"): bytes other than letters,
// digits, "/", "-", ".", "_" and "~" as %XX.
std::string RelativeLink(const std::string& name);
// The colour flag (the report list sets it from its check box).
void SetUseColors(bool useColors);
bool GetUseColors();

// Forgets the delimiters and the colour flag (tests).
void ResetHtml();

}  // namespace HTML

// The report list: entries of REPORTS.INI [<program key>]; entries whose standard or scenario
// conditions do not fit are disabled (grey). Loaded by each GetSelectedReport.
class RepList : public forms::Form {
public:
    RepList();

    // Loads the list; forced, quiet mode or a single entry take entry 1 without showing the
    // form; otherwise the form is shown modally. path := the folder of REPORTS.INI + PATH_<n>.
    bool GetSelectedReport(std::string& path, bool forced);
    int EntryCount() const { return count_; }
    bool IsEntryEnabled(int index);

    forms::ListView lsvReports;
    forms::ImageList ImageList1;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdCancel;
    forms::CheckBox chkUseColors;
    forms::Label lblDescription;

private:
    void FormLoad();
    void OkAction();
    void CancelAction();
    void ItemClick(forms::ListItem& item);
    std::string ResolveReference(const std::string& value) const;

    bool result_ = false;
    std::string path_;      // PATH_<n> of the entry taken
    std::string iniFile_;   // <database path>Report\REPORTS.INI
    int count_ = 0;
};
