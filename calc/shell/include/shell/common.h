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

// The folder of the program file with a trailing backslash (cached).
std::string GetAppPath();
// The user-interface language: HKCU Software\Dulmo LANGUAGE, then HKLM, then "EN". Cached; the
// registry is read again only when reload is true.
std::string GetLanguage(bool reload);
// The database folder with a trailing backslash: the application folder in a standalone start;
// otherwise the [DataBases] entry of RUNDHOLM.INI (application folder, then Windows folder)
// named "XAVData", "UserData" or by the data file's key before "|". Empty (with a warning,
// except for "CFGDATA") when no entry of 3 or more characters is found.
std::string GetDatabasePath(bool userData, bool xavData);

// Forgets the cached folder and language, as a new run of the program would (tests).
void ResetCaches();

}  // namespace Common
