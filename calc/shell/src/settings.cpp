// Settings: the two scopes of settings in the registry (current user, then machine, then the
// default), the maker and scope keys, the shared-local value, Rundholm.ini answers, KDX mode.

#include "shell/settings.h"

#include "shell/common.h"
#include "shell/ini.h"
#include "app_info.h"
#include "shell/protocol.h"
#include "shell/registry.h"
#include "shell/strings_utils.h"

namespace Settings {

namespace {

// Reads and writes the program's own settings and those common to the calculations, under registry
// keys built from the maker key, an optional product from Rundholm.ini and "Calcs". Reads try the
// current user before the machine, while writes go to the current user only. The keys and the KDX
// answer are worked out on first use and kept until ResetCaches, so a later change to their
// sources goes unseen.
const char* const kPlainMakerKey = "Software\\Dulmo\\";
const char* const kSharedLocalKey = "Software\\Dulmo\\Oxtrelle\\SharedLocal\\";

// The four caches of the run; empty until computed.
std::string gMakerKey;
std::string gCalcsKey;
std::string gCommonKey;
std::string gKdxMode;

std::string RundholmIni() { return Common::GetAppPath() + "Rundholm.ini"; }

std::string ProgramKey() { return GetCalcsKey() + GetProgramName(); }

// An empty value counts as missing: a user's "" over a machine's "1" reads as "1", so a user
// cannot blank out a machine setting.
std::string ReadScoped(const std::string& key, const std::string& name, const std::string& defaultValue) {
    std::string value = Registry::GetString(HKEY_CURRENT_USER, key, name);
    if (value.empty()) value = Registry::GetString(HKEY_LOCAL_MACHINE, key, name);
    return value.empty() ? defaultValue : value;
}

}  // namespace

std::string GetSetting(const std::string& name, const std::string& defaultValue) {
    return ReadScoped(ProgramKey(), name, defaultValue);
}

void SaveSetting(const std::string& name, const std::string& value) {
    Registry::SaveString(HKEY_CURRENT_USER, ProgramKey(), name, value);
}

std::string GetCommonSetting(const std::string& name, const std::string& defaultValue) {
    return ReadScoped(GetCalcsCommonKey(), name, defaultValue);
}

// A backslash in the name leads to a subkey: "HTML\UseColor" is stored as UseColor in the HTML key
// below the common one.
void SaveCommonSetting(const std::string& name, const std::string& value) {
    Registry::SaveString(HKEY_CURRENT_USER, GetCalcsCommonKey(), name, value);
}

std::string GetMakerKey(bool useProduct) {
    if (useProduct && !gMakerKey.empty()) return gMakerKey;
    std::string key = kPlainMakerKey;
    std::string product;
    // A product gets its own key only if the machine's registry already has it; otherwise the
    // plain maker key serves.
    if (useProduct && GetProductName(product) &&
        Registry::KeyExists(HKEY_LOCAL_MACHINE, std::string(kPlainMakerKey) + product + "\\"))
        key = std::string(kPlainMakerKey) + product + "\\";
    gMakerKey = key;
    return key;
}

std::string GetCalcsKey() {
    if (gCalcsKey.empty()) gCalcsKey = GetMakerKey(true) + "Calcs\\";
    return gCalcsKey;
}

std::string GetCalcsCommonKey() {
    if (gCommonKey.empty()) {
        std::string key = GetMakerKey(true) + "Calcs\\Common\\";
        // Falls back to the plain maker's common key when the product has none on the machine.
        gCommonKey = Registry::KeyExists(HKEY_LOCAL_MACHINE, key) ? key : GetMakerKey(false) + "Calcs\\Common\\";
    }
    return gCommonKey;
}

std::string GetProgramName() { return AppInfo::ExeName(); }

bool GetProductName(std::string& product) {
    // The marker default tells a missing entry apart; product is then left unchanged.
    std::string value = ini::ReadString(RundholmIni(), "General", "Product", "!!!");
    if (value == "!!!") return false;
    product = value;
    return true;
}

bool IsMeasureEnabled() {
    return StringsUtils::UpperTrim(ini::ReadString(RundholmIni(), "Calc", "MeasureDisabled", "")) != "1";
}

// The answer is kept after the first call, so the protocol name, the new-calculation flag and the
// settings must be in place before it. "0" is kept too, since only an empty cache means not yet
// computed.
bool IsKdxMode(const std::string& programKey) {
    if (gKdxMode.empty()) {
        bool allowed = GetCommonSetting("KDXList\\" + programKey, "") == "1";
        bool kdx = false;
        if (allowed) {
            std::string value;
            Protocol::GetKeyWord(Common::GlobalProtocolName, "CalcData", "IsKDX", value);
            // A new calculation counts as KDX even without the keyword, provided the program is
            // allowed.
            kdx = value == "1" || Common::GlobalNewCalc;
        }
        gKdxMode = allowed && kdx ? "1" : "0";
    }
    return gKdxMode == "1";
}

bool ReadSharedLocalValue(int32_t& value) {
    uint32_t stored = 0;
    if (Registry::GetDWordValue(HKEY_CURRENT_USER, kSharedLocalKey, "", stored)) {
        value = static_cast<int32_t>(stored);
        return true;
    }
    value = 1;
    return Registry::GetDWordValue(HKEY_LOCAL_MACHINE, kSharedLocalKey, "", stored);
}

bool WriteSharedLocalValue(int32_t value) {
    // The casts keep the sign across the unsigned store: -1 is written as 4294967295 and read back
    // as -1.
    return Registry::SetDWordValue(HKEY_CURRENT_USER, kSharedLocalKey, "", static_cast<uint32_t>(value));
}

// The calculation and common keys derive from the maker key, so all are dropped together; clearing
// one alone could mix old and new paths.
void ResetCaches() {
    gMakerKey.clear();
    gCalcsKey.clear();
    gCommonKey.clear();
    gKdxMode.clear();
}

}  // namespace Settings
