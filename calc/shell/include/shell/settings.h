// Settings: the settings of the calculation programs in the registry, in two scopes (the
// running program's own and the common ones of all calculation programs), read from the current
// user, then the machine, then the caller's default, and written for the current user only.
// Also the maker key, the shared-local value, answers from Rundholm.ini and the KDX mode.
#pragma once

#include <cstdint>
#include <string>

namespace Settings {

// A program setting; an empty stored value counts as missing. name may hold a sub-path.
std::string GetSetting(const std::string& name, const std::string& defaultValue);
void SaveSetting(const std::string& name, const std::string& value);
// A setting shared by the calculation programs.
std::string GetCommonSetting(const std::string& name, const std::string& defaultValue);
void SaveCommonSetting(const std::string& name, const std::string& value);

// "Software\Dulmo\" or "Software\Dulmo\<product>\" (cached).
std::string GetMakerKey(bool useProduct);
std::string GetCalcsKey();        // maker key + "Calcs\" (cached)
std::string GetCalcsCommonKey();  // the common settings key (cached)
// The program's file name without extension.
std::string GetProgramName();
// Rundholm.ini [General] Product; true when the entry exists (also when empty).
bool GetProductName(std::string& product);
// False when Rundholm.ini [Calc] MeasureDisabled is "1".
bool IsMeasureEnabled();
// Whether the program runs a KDX calculation (computed on the first call, kept for the run).
bool IsKdxMode(const std::string& programKey);
// The DWORD default value of "Software\Dulmo\Oxtrelle\SharedLocal\".
bool ReadSharedLocalValue(int32_t& value);
bool WriteSharedLocalValue(int32_t value);

// Forgets the cached keys and KDX mode, as a new run of the program would (tests).
void ResetCaches();

}  // namespace Settings
