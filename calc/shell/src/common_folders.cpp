// Common: the application folder, the user-interface language, the database folder, the
// temporary and dialog folders, file tests and listings, and the loading flag.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "app_info.h"
#include "forms/errnum.h"
#include "forms/error.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/root.h"

namespace Common {

namespace {

std::string gAppPath;
std::string gLanguage;
std::set<std::string> gMissedDatabases;   // keys warned about in this run, upper case

// [DataBases] key of one RUNDHOLM.INI, read whole.
std::string ReadDatabaseEntry(const std::string& iniFile, const std::string& key) {
    for (DWORD size = 128;; size *= 2) {
        std::vector<char> buffer(size, '\0');
        DWORD count = GetPrivateProfileStringA("DataBases", key.c_str(), "", buffer.data(), size, iniFile.c_str());
        if (count + 1 != size) return std::string(buffer.data(), count);
    }
}

std::string WindowsFolder() {
    char buffer[MAX_PATH + 1] = {};
    UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
    std::string folder(buffer, n < sizeof buffer ? n : 0);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace

// Programs and the files beside them live in the installation root's bin folder.
std::string GetAppPath() {
    if (gAppPath.empty()) gAppPath = win::windowsPath(win::rootPath("bin")) + "\\";
    return gAppPath;
}

std::string GetLanguage(bool reload) {
    if (gLanguage.empty() || reload) {
        std::string language = Registry::GetStringValue(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE");
        if (language.empty()) language = Registry::GetStringValue(HKEY_LOCAL_MACHINE, "Software\\Dulmo", "LANGUAGE");
        gLanguage = language.empty() ? "EN" : language;
    }
    return gLanguage;
}

std::string GetDatabasePath(bool userData, bool xavData) {
    if (GlobalStandalone) return GetAppPath();
    std::string key;
    if (xavData) {
        key = "XAVData";
    } else if (userData) {
        key = "UserData";
    } else {
        size_t bar = GlobalDataFile.find('|');
        key = (bar == std::string::npos || bar == 0) ? "XavData" : GlobalDataFile.substr(0, bar);
    }
    std::string value = ReadDatabaseEntry(GetAppPath() + "RUNDHOLM.INI", key);
    if (value.size() < 3) value = ReadDatabaseEntry(WindowsFolder() + "RUNDHOLM.INI", key);
    if (value.size() < 3) {
        const bool first = gMissedDatabases.insert(vbrt::UCase(key)).second;
        if (first && !win::equalsNoCase(key, "CFGDATA"))
            Tools0::ShowMessage("ERROR: Cannot read database settings for '" + key + "'! ", 48, "");
        return {};
    }
    if (value.back() != '\\') value += '\\';
    return value;
}

std::string GetDatabaseFile(bool userData, bool xavData, const std::string& relative) {
    const std::string folder = GetDatabasePath(userData, xavData);
    return folder.empty() ? std::string() : folder + relative;
}

std::string GetTempFolder() {
    char buffer[261] = {};
    DWORD n = GetTempPathA(260, buffer);
    std::string folder(buffer, n <= 260 ? n : 0);
    if (folder.empty())
        forms::Raise(forms::kPathFileAccessError, "The temporary folder " + win::userPlace("tmp") + " cannot be used (" +
                                                      std::strerror(EACCES) + ": " + win::whyNoUserPath() + ")");
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

std::string GetTempReportFile(const std::string& extension) {
    try {
        return GetTempFolder() + "CalcProt." + extension;
    } catch (const forms::Error&) {
        return {};  // ReportNotWritten names the folder and why
    }
}

namespace {

std::string gReportFailure;
std::string gReportRefused;   // why ReportFile refused the protocol's file, for ReportNotWritten

// The record of the reports this user's runs wrote: "SIZE DIGEST PATH" lines in the user's
// temporary folder, each written before its report, so that a run killed in between leaves no
// report it does not know. A file changed by anything else is no longer one of them.
constexpr size_t kRecordedReports = 200;

std::string ReportRecordFile() {
    const std::string file = GetTempReportFile("lst");
    return file.empty() ? std::string() : win::nativePath(file);
}

std::string RecordLine(const std::string& contents, const std::string& target) {
    return std::to_string(contents.size()) + " " + std::to_string(std::hash<std::string>{}(contents)) + " " + target;
}

struct RecordedReport {
    std::string line;
    int64_t size = 0;
    std::string target;
};

// The record's entries whose file is still there at the size written.
std::vector<RecordedReport> RecordedReports() {
    std::vector<RecordedReport> entries;
    std::string text;
    const std::string record = ReportRecordFile();
    if (record.empty() || !win::readFile(record, text)) return entries;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        RecordedReport entry{text.substr(from, end - from)};
        from = end + 1;
        const size_t first = entry.line.find(' ');
        const size_t second = first == std::string::npos ? first : entry.line.find(' ', first + 1);
        if (second == std::string::npos) continue;
        entry.size = std::atoll(entry.line.c_str());
        entry.target = entry.line.substr(second + 1);
        const win::FileStamp stamp = win::fileStamp(entry.target);
        if (stamp.exists && stamp.size == entry.size) entries.push_back(std::move(entry));
    }
    return entries;
}

// True when the file `target` (native, links followed) holds a report a run of this user wrote there.
bool IsRecordedReport(const std::string& target) {
    const win::FileStamp stamp = win::fileStamp(target);
    std::string contents;
    for (const RecordedReport& entry : RecordedReports()) {
        if (entry.target != target || entry.size != stamp.size) continue;
        if (contents.empty() && !win::readFile(target, contents)) return false;
        if (entry.line == RecordLine(contents, target)) return true;
    }
    return false;
}

// Why the protocol's report file `path` may not take a report; empty when it may: a file this
// user's runs wrote as a report, or a new name in the user's temporary folder (their reports').
std::string WhyNoReportHere(const std::string& path) {
    const std::string target = win::linkedFile(path);
    if (target.empty()) return win::nativePath(path) + " (" + win::fileFailure(EACCES) + ")";
    const std::string folder = GetTempReportFile("txt");
    const std::string reports = folder.empty() ? std::string() : win::nativePath(folder.substr(0, folder.find_last_of('\\')));
    const std::string said = win::nativePath(path) + (target != win::nativePath(path) ? ", a link to " + target : "");
    if (win::fileStamp(target).exists) {
        if (IsRecordedReport(target)) return {};
        return said + " (it holds no report these programs wrote, and a report replaces only an earlier report: the file is left as it was)";
    }
    // A new name: in the folder of the user's reports or in a folder below it, named as the
    // system finds it (links and ".." followed).
    std::error_code error;
    const std::filesystem::path place = std::filesystem::weakly_canonical(target, error).parent_path();
    const std::filesystem::path own = reports.empty() ? std::filesystem::path() : std::filesystem::weakly_canonical(reports, error);
    if (!error && !own.empty()) {
        if (std::mismatch(own.begin(), own.end(), place.begin(), place.end()).first == own.end()) return {};
    }
    return said + " (a new file outside the folder of your reports" + (reports.empty() ? "" : ", " + reports) +
           ": a report is written there, below it or over an earlier report)";
}

}  // namespace

std::string ReportNotWritten(const std::string& path, const std::string& extension, int error) {
    std::string said;
    if (!path.empty())
        said = win::nativePath(path) + " (" + std::strerror(error) + ")";
    else if (!gReportRefused.empty())
        said = gReportRefused;
    else if (const std::string why = win::whyNoUserPath(); !GlobalQuiet && !why.empty())
        said = win::userPlace("tmp/CalcProt." + extension) + " (" + std::strerror(EACCES) + ": " + why + ")";
    else
        return path;   // a quiet run whose protocol names no report file was asked for none
    gReportFailure = "the report " + said + " could not be written";
    return said;
}

std::string TakeReportFailure() { return std::exchange(gReportFailure, std::string()); }

std::string ReportFile(const std::string& extension) {
    gReportRefused.clear();
    if (!GlobalQuiet) return GetTempReportFile(extension);
    std::string path;
    Protocol::GetKeyWord(GlobalProtocolName, "ACAD", "ReportFile", path);
    // A protocol that names no file gets the report where a run with a window writes it.
    if (path.empty()) return GetTempReportFile(extension);
    // A protocol comes from anywhere: its file takes a report only where no other file is lost.
    gReportRefused = WhyNoReportHere(path);
    return gReportRefused.empty() ? path : std::string();
}

bool WriteReport(const std::string& path, const std::string& contents) {
    const std::string target = win::linkedFile(path);
    const std::string record = ReportRecordFile();
    // A name holding a line end would read back as lines of its own: such a report is not recorded.
    if (!target.empty() && !record.empty() && target.find_first_of("\r\n") == std::string::npos) {
        std::vector<RecordedReport> entries = RecordedReports();
        if (entries.size() >= kRecordedReports) entries.erase(entries.begin(), entries.end() - (kRecordedReports - 1));
        std::string text;
        for (const RecordedReport& entry : entries) text += entry.line + "\n";
        // A record that cannot be written costs only the right to replace this report later.
        const int saved = errno;
        win::writeFileAtomic(record, text + RecordLine(contents, target) + "\n");
        errno = saved;
    }
    return win::writeFileAtomic(path, contents);
}

std::string GetOpenFolder() {
    std::string folder = Settings::GetCommonSetting("OpenDir", "");
    if (folder.empty())
        folder = Registry::GetStringValue(HKEY_CURRENT_USER,
                                          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                          "Personal");
    return folder;
}

void SaveUsedFolder(const std::string& name, const std::string& folder) {
    Settings::SaveCommonSetting("UsedDir\\" + name, folder);
}

bool FileExists(const std::string& path) { return !path.empty() && !win::listFiles(path, false).empty(); }

bool PathExists(const std::string& path) { return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ListFiles(const std::string& folder, const std::string& extension) {
    std::string base = folder;
    if (base.empty() || base.back() != '\\') base += '\\';
    std::string list;
    for (const std::string& name : win::listFiles(base + "*." + extension, false)) list += name + ",";
    return list;
}

void BeepUnlessQuiet() {
    if (!GlobalQuiet) AppInfo::Beep();
}

void SetLoadingProtocol(bool loading) { GlobalLoading = loading; }

bool IsLoadingProtocol() { return GlobalLoading; }

void ResetCaches() {
    gAppPath.clear();
    gLanguage.clear();
    gMissedDatabases.clear();
}

}  // namespace Common
