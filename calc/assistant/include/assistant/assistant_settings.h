// AssistantSettings: the settings of the calculation assistant and its message log, kept below
// the common settings of the calculation programs ("...Calcs\Common\InfoWND\"), read from the
// current user, then the machine, then the default, and written for the current user only. Also
// the speech pause tag and the search for installed animated characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace AssistantSettings {

// An assistant setting; an empty stored value counts as missing.
std::string GetValue(const std::string& name, const std::string& defaultValue);
void SaveValue(const std::string& name, const std::string& value);
// A value of a program's own settings ("...Calcs\<programName>"), current user only.
void SaveProgramValue(const std::string& name, const std::string& programName, const std::string& value);

// "\Pau=" + wait + "\": the pause after a spoken text.
std::string MakePauseTag(const std::string& wait);

// The Windows folder with a trailing "\" (none added to an empty text).
std::string GetWindowsFolder();
bool FolderExists(const std::string& path);
// Appends the names of the files (no folders) of folder matching pattern; false when the folder
// does not exist.
bool ListFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& names);

// The current character, name and file (set from the settings by the assistant).
std::string CharacterName();
std::string CharacterFile();
void SetCharacter(const std::string& name, const std::string& file);

// Whether an animated character is installed (<windows>msagent\chars\*.acs). When the configured
// file is not among them the first one found becomes the configured character (told to the
// user). charsFolder: the folder searched, empty when the Agent folder is missing.
bool FindAgentCharacter(std::string& charsFolder);
// FindAgentCharacter; when none is found the user is told (when showMessage) and the assistant
// is switched off for every calculation program.
bool CheckAgentInstalled(bool showMessage);

// Every setting the assistant and the log read, with its default applied.
struct Options {
    bool enabled = false;             // UseVelbrantinProject
    int mode = 2;                     // 0 off, 1 character, 2 information window (default)
    std::string characterName = "Genie";
    std::string characterPath = "genie.acs";
    std::string waitText = "2500";    // VelbrantHowLongWaitMessage
    bool showLogsWindow = false;
    bool keepMessageHistory = true;
    bool showToolTip = false;
    int32_t normalMessageColor = static_cast<int32_t>(0x80000008u);
    int32_t falseMessageColor = 0x000000FF;
    int32_t criticalMessageColor = static_cast<int32_t>(0x80000001u);
    int32_t lineSepColor = static_cast<int32_t>(0x80000008u);
    bool showMsgBoxEx = false;        // true: the warning may be shown (stored "0")
    int16_t maximumLogs = 1000;       // VelbrantMaximumLogs, 1..32767
};

// Reads every setting; the mode is the program's own UseVelbrantInCalc unless that is 99 (the
// default), when the assistant setting of the same name applies.
Options ReadOptions();

// The largest number of log entries read back: a text that is not a positive number gives the
// default 1000, a larger one is held at 32767.
int16_t MaximumLogs(const std::string& text);

}  // namespace AssistantSettings
