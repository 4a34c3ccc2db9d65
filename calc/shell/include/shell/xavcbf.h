// XavCBF: the wrappers of the standard-part data library's Cbf_ functions. Text arguments go to
// the library as they are; every text it writes comes back whole (a buffer that a value fills
// is grown and the call repeated) and cut (blanks trimmed, then cut at the first NUL). Handles,
// counts and indexes are 16-bit here; a value beyond 16 bits leaves the caller's variable as it
// was. Each wrapper keeps the library's result as the last result and never fails.
#pragma once

#include <cstdint>
#include <string>

namespace XavCBF {

int16_t OpenProcess(int32_t& process, const std::string& name);
// A new data handle; a result other than 1 shows "Error in reading data file" (the handle is
// still given back).
int16_t InitData(int16_t& handle, int32_t process);
int16_t CloseData(int16_t handle);
int16_t SetDataFile(int16_t handle, const std::string& file);
// SetDataFile for a data file a protocol or a data file names, which may come from anyone: a name
// in the installation's data folder ("KEY|name" or a bare name) or a path to a file in that folder
// or beside the protocols is attached, read within the budget of a data file. Answers why it is
// not attached, naming it, when the path leads anywhere else or the file exceeds the budget; ""
// otherwise (also for a file that is not there or no data file, which SetDataFile's code tells).
std::string AttachDataFile(int16_t handle, const std::string& file);
int16_t SetStandard(int16_t handle, const std::string& standard);
int16_t SetLanguage(int16_t handle, const std::string& language);
// A keyword of the data file (the library's default text is "0").
int16_t GetKeyWord(int16_t handle, const std::string& key, std::string& value, int32_t index);
int16_t GetPartCount(int16_t handle, int16_t& count);
int16_t SetCurrPartIdx(int16_t handle, int16_t index);
// The variable's index, looked up by its alias ([Alias] of the data file) when it has one;
// 0 when the library does not know it.
int16_t GetVarIndex(int16_t handle, int16_t& index, const std::string& name);
int16_t GetVarUnit(int16_t handle, int16_t variable, std::string& unit);
int16_t GetVarListCount(int16_t handle, int16_t variable, int16_t& count);
int16_t GetVarListItem(int16_t handle, int16_t variable, int16_t item, std::string& text);
// The variable's value in the current part.
int16_t GetVarValue(int16_t handle, int16_t variable, std::string& value);
int16_t GetViewCount(int16_t handle, int16_t& count);
int16_t GetViewEx(int16_t handle, int16_t view, std::string& key, std::string& name, std::string& text,
                  std::string& picture, int32_t flag);
// Any item of the data file; empty when it does not exist.
int16_t GetAnyItem(int16_t handle, const std::string& section, const std::string& key, std::string& value);
// Calculation number index: the program name and a second text.
int16_t GetCalc(int16_t handle, int16_t index, std::string& name, std::string& text);
// The text of a named table ("RETRINGS", "KEYS", ...).
int16_t GetTable(int16_t handle, const std::string& table, std::string& text);

// The result of the most recent library call made through this module.
int16_t GetLastResult();
// An entry point of the library these wrappers call, by name; null when it is not there.
void* Entry(const char* name);

// Blanks removed at both ends, then the text cut before its first NUL.
void TrimAtNul(std::string& text);
// Blanks removed at both ends, then the text cut before the last occurrence of separator.
void CutAtLast(std::string& text, const std::string& separator);

}  // namespace XavCBF
