// Common: the program-wide state of a running calculation and the folder and language
// services that the shell's modules share (application folder, database folder, the
// user-interface language). The start-up, host messages and shutdown build on these.
#pragma once

#include <cstdint>
#include <string>

namespace Common {

// State of the running calculation (one set per process).
inline std::string GlobalProtocolName;
inline std::string GlobalDataFile;
inline std::string GlobalStandard;
inline std::string GlobalLanguage;
inline std::string GlobalUnit;
inline bool GlobalRecalc = false;
inline bool GlobalDrawn = false;
inline bool GlobalAutomatic = false;
inline bool GlobalQuiet = false;       // /OPTIM: no message boxes, beeps or dialogs
inline bool GlobalStandalone = false;
inline bool GlobalNewCalc = false;
inline int32_t GlobalCalcState = 0;
inline std::string GlobalClipProtocol;
inline int16_t GlobalDataHandle = 0;
inline bool GlobalLoading = false;
// Puts the state above back as a new process has it (tests running many cases in one process).
inline void ResetState() {
    GlobalProtocolName.clear();
    GlobalDataFile.clear();
    GlobalStandard.clear();
    GlobalLanguage.clear();
    GlobalUnit.clear();
    GlobalRecalc = GlobalDrawn = GlobalAutomatic = GlobalQuiet = GlobalStandalone = GlobalNewCalc = false;
    GlobalCalcState = 0;
    GlobalClipProtocol.clear();
    GlobalDataHandle = 0;
    GlobalLoading = false;
}

// The folder of the program file with a trailing backslash (cached).
std::string GetAppPath();
// The user-interface language: HKCU Software\Dulmo LANGUAGE, then HKLM, then "EN". Cached; the
// registry is read again only when reload is true.
std::string GetLanguage(bool reload);
// The database folder with a trailing backslash: the application folder in a standalone start;
// otherwise the [DataBases] entry of RUNDHOLM.INI (application folder, then Windows folder)
// named "XAVData", "UserData" or by the data file's key before "|". Empty when no entry of 3 or
// more characters is found, with a warning (none for "CFGDATA") the first time a run misses the key.
std::string GetDatabasePath(bool userData, bool xavData);
// A file below that database folder ("Report\REPORTS.INI"); empty when the folder is unknown, so
// that nothing is ever read from the current folder instead.
std::string GetDatabaseFile(bool userData, bool xavData, const std::string& relative);

// The Windows temporary folder with a trailing backslash. When the user's own folder cannot be
// had, raises error 75 naming the folder and the reason (never a path from the drive's root).
std::string GetTempFolder();
// <temporary folder>CalcProt.<extension>: the text and HTML reports; empty when the user's own
// temporary folder cannot be had.
std::string GetTempReportFile(const std::string& extension);
// The file of a report ("txt" the text report, "htm" the HTML one): [ACAD] ReportFile of the
// calculation in quiet mode, else (and when the protocol names none) CalcProt.<extension> in the
// temporary folder. The protocol's file takes a report only when it is a report written by
// WriteReport or a new name in the user's temporary folder: else empty, and ReportNotWritten
// says why.
std::string ReportFile(const std::string& extension);
// Writes a report (ReportFile's path) whole and records it as one, so that a later report may
// replace it. False (errno at the reason) when it could not be written.
bool WriteReport(const std::string& path, const std::string& contents);
// The report `path` (ReportFile's) could not be written for `error`: the file with its folder and
// the reason (for an empty path, why ReportFile refused the protocol's file) ("/r/users/a/tmp/CalcProt.txt (Permission denied: ...)"), kept for TakeReportFailure.
std::string ReportNotWritten(const std::string& path, const std::string& extension, int error);
// "the report FILE (REASON) could not be written" of the last ReportNotWritten since the last
// call; empty when none. A host's request for the report (message 1010) fails with it.
std::string TakeReportFailure();
// The first folder of the file dialogs: the common setting OpenDir, else the user's documents.
std::string GetOpenFolder();
// The common setting UsedDir\<name> := folder.
void SaveUsedFolder(const std::string& name, const std::string& folder);
// True when the path is not empty and a file of that name (or pattern) is found.
bool FileExists(const std::string& path);
// True when the attributes of the path (file or folder) can be read.
bool PathExists(const std::string& path);
// Names of the files folder\*.<extension>, each followed by ","; empty when none.
std::string ListFiles(const std::string& folder, const std::string& extension);

// A beep unless in quiet mode.
void BeepUnlessQuiet();
// GlobalLoading: true while the program's own data is read from the protocol.
void SetLoadingProtocol(bool loading);
bool IsLoadingProtocol();

// A warning shown at most once per user (common setting Errors\<id>); true when it was shown,
// or in quiet mode would have been. The third text is not used.
bool ShowMessageOnce(const std::string& id, const std::string& text, const std::string& unused);

// Forgets the cached folder, the language and the warned database keys, as a new run would (tests).
void ResetCaches();

}  // namespace Common
