// Common: the application folder, the user-interface language, the database folder, the
// temporary and dialog folders, file tests and listings, and the loading flag.

#include <cerrno>
#include <cstring>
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
}

std::string ReportNotWritten(const std::string& path, const std::string& extension, int error) {
    std::string said;
    if (!path.empty())
        said = win::nativePath(path) + " (" + std::strerror(error) + ")";
    else if (const std::string why = win::whyNoUserPath(); !GlobalQuiet && !why.empty())
        said = win::userPlace("tmp/CalcProt." + extension) + " (" + std::strerror(EACCES) + ": " + why + ")";
    else
        return path;   // a quiet run whose protocol names no report file was asked for none
    gReportFailure = "the report " + said + " could not be written";
    return said;
}

std::string TakeReportFailure() { return std::exchange(gReportFailure, std::string()); }

std::string ReportFile(const std::string& extension) {
    if (!GlobalQuiet) return GetTempReportFile(extension);
    std::string path;
    Protocol::GetKeyWord(GlobalProtocolName, "ACAD", "ReportFile", path);
    // A protocol that names no file gets the report where a run with a window writes it.
    return path.empty() ? GetTempReportFile(extension) : path;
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
