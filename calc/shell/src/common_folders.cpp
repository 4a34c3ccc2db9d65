// Common: the application folder, the user-interface language and the database folder.

#include <vector>

#include "shell/common.h"
#include "shell/registry.h"
#include "shell/tools0.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/root.h"

namespace Common {

namespace {

std::string gAppPath;
std::string gLanguage;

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
        if (!win::equalsNoCase(key, "CFGDATA")) Tools0::ShowMessage("ERROR: Cannot read database settings for '" + key + "'! ", 48, "");
        return {};
    }
    if (value.back() != '\\') value += '\\';
    return value;
}

void ResetCaches() {
    gAppPath.clear();
    gLanguage.clear();
}

}  // namespace Common
