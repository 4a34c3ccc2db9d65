// ini: reading and writing INI-style files through the profile functions of the platform,
// with buffers that grow until the whole value or list fits.

#include "shell/ini.h"

#include <vector>

#include "shell/common.h"
#include "shell/strings_utils.h"
#include "win/profile.h"

namespace ini {

namespace {

// Languages whose INI values end before a "#".
bool CutsAtHash(const std::string& language) {
    std::string code = StringsUtils::UpperTrim(language);
    return code == "TC" || code == "SC" || code == "JP";
}

// A profile list (section keys or names) read into growing buffers until it fits; the answer
// keeps the NUL after each name.
std::string ReadList(const char* section, const std::string& file, DWORD start, DWORD step) {
    for (DWORD size = start;; size += step) {
        std::vector<char> buffer(size, '\0');
        DWORD count = section ? GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, file.c_str())
                              : GetPrivateProfileSectionNamesA(buffer.data(), size, file.c_str());
        if (count + 2 != size || size > 0x7fffffff - step) return std::string(buffer.data(), count);
    }
}

}  // namespace

std::string ReadString(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    std::string value;
    for (DWORD size = 2048;; size += 1024) {
        std::vector<char> buffer(size, '\0');
        DWORD count = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                               size, file.c_str());
        if (count + 1 != size) {
            value.assign(buffer.data(), count);
            break;
        }
    }
    if (CutsAtHash(Common::GetLanguage(false))) {
        size_t hash = value.find('#');
        if (hash != std::string::npos) value.erase(hash);
    }
    return value;
}

void WriteString(const std::string& file, const std::string& section, const std::string& key,
                 const std::string& value) {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

void DeleteKey(const std::string& file, const std::string& section, const std::string& key) {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str());
}

std::string ReadSectionKeys(const std::string& section, const std::string& file) {
    return ReadList(section.c_str(), file, 2816, 256);
}

std::string ReadSectionNames(const std::string& file) {
    std::string names = ReadList(nullptr, file, 11264, 1024);
    if (!names.empty() && names.back() == '\0') names.pop_back();
    return names;
}

}  // namespace ini
