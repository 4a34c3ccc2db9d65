// Registry: thin operations on keys and values over the registry of the platform; a write the
// registry refuses is said once a run on standard error.

#include "shell/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app_info.h"
#include "shell/strings_utils.h"
#include "win/files.h"
#include "win/registry.h"
#include "win/root.h"

namespace Registry {

namespace {

// Opens the key, creating it when missing; null on failure.
HKEY OpenOrCreate(HKEY root, const std::string& key) {
    HKEY h = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                        &disposition) != ERROR_SUCCESS)
        return nullptr;
    return h;
}

// A settings write the registry refused: said once a run on standard error, with the file and
// the reason (errno of the failed write), so that no setting is lost without a word.
void SayNotStored(HKEY root) {
    static bool said = false;
    const int why = errno;
    if (said) return;
    said = true;
    const win::RegistryStore* store = win::registryHive(root);
    // No hive at all: the user's own folder cannot be had, which says why.
    if (const std::string refused = root == HKEY_CURRENT_USER && !store ? win::whyNoUserPath() : ""; !refused.empty()) {
        std::fprintf(stderr, "%s: the settings cannot be stored in %s (%s: %s).\n", AppInfo::ExeName().c_str(),
                     win::userPlace("registry/HKCU.reg").c_str(), std::strerror(EACCES), refused.c_str());
        std::fflush(stderr);
        return;
    }
    std::fprintf(stderr, "%s: the settings cannot be stored in %s (%s).\n", AppInfo::ExeName().c_str(),
                 store && !store->file().empty() ? store->file().c_str() : "the registry",
                 why ? win::fileFailure(why).c_str() : "the registry refused the change");
    std::fflush(stderr);
}

HKEY OpenForRead(HKEY root, const std::string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return nullptr;
    return h;
}

}  // namespace

void SetStringValue(HKEY root, const std::string& key, const std::string& name, const std::string& text) {
    HKEY h = OpenOrCreate(root, key);
    if (!h) return SayNotStored(root);
    const bool ok = RegSetValueExA(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
    if (!ok) SayNotStored(root);
    RegCloseKey(h);
}

void SaveString(HKEY root, const std::string& key, const std::string& name, const std::string& text) {
    std::string k = key, n = name;
    SplitValuePath(k, n);
    SetStringValue(root, k, n, text);
}

bool SetDWordValue(HKEY root, const std::string& key, const std::string& name, uint32_t value) {
    HKEY h = OpenOrCreate(root, key);
    if (!h) {
        SayNotStored(root);
        return false;
    }
    DWORD v = value;
    bool ok = RegSetValueExA(h, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) ==
              ERROR_SUCCESS;
    if (!ok) SayNotStored(root);
    RegCloseKey(h);
    return ok;
}

std::string GetStringValue(HKEY root, const std::string& key, const std::string& name) {
    HKEY h = OpenForRead(root, key);
    if (!h) return {};
    std::string text;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(h, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
        std::vector<BYTE> data(size);
        if (RegQueryValueExA(h, name.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
            text.assign(reinterpret_cast<const char*>(data.data()), size);
    }
    RegCloseKey(h);
    StringsUtils::TrimAtNul(text);
    return text;
}

std::string GetString(HKEY root, const std::string& key, const std::string& name) {
    std::string k = key, n = name;
    SplitValuePath(k, n);
    return GetStringValue(root, k, n);
}

void SplitValuePath(std::string& key, std::string& name) {
    size_t pos = name.rfind('\\');
    if (pos == std::string::npos) return;
    if (!key.empty() && key.back() != '\\') key += '\\';
    key += name.substr(0, pos + 1);
    name.erase(0, pos + 1);
}

bool GetDWordValue(HKEY root, const std::string& key, const std::string& name, uint32_t& value) {
    HKEY h = OpenForRead(root, key);
    if (!h) return false;
    DWORD v = 0, type = 0, size = sizeof v;
    bool ok = RegQueryValueExA(h, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) ==
                  ERROR_SUCCESS &&
              size == 4;
    RegCloseKey(h);
    if (ok) value = v;
    return ok;
}

bool KeyExists(HKEY root, const std::string& key) {
    HKEY h = OpenForRead(root, key);
    if (!h) return false;
    RegCloseKey(h);
    return true;
}

}  // namespace Registry
