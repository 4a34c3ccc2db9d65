// AssistantSettings: registry access to the assistant's settings, the pause tag, the options the
// assistant and its log read, and the search for installed animated characters.

#include "assistant/assistant_settings.h"

#include <cctype>
#include <cmath>

#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "vbrt/numtext.h"
#include "win/files.h"
#include "win/root.h"

namespace AssistantSettings {

namespace {

// Name and file name of the character last picked through SetCharacter. Both stay empty until
// then, and FindAgentCharacter leaves them alone when the configured character is already
// installed.
std::string gCharacterName;
std::string gCharacterFile;

std::string InfoKey() { return Settings::GetCalcsCommonKey() + "InfoWND\\"; }

// Only a leading number equal to 1 counts as on: "1" gives true, while "", "0", "2" and "-1" give
// false.
bool IsOn(const std::string& text) { return vbrt::Val(text) == 1.0; }

// A colour stored as signed decimal text (system colours are negative).
int32_t Colour(const std::string& name, uint32_t defaultValue) {
    // The default goes through the same text form as a stored value: 0x80000008 becomes
    // "-2147483640" and comes back as the same 32 bits.
    double v = vbrt::Val(GetValue(name, std::to_string(static_cast<int32_t>(defaultValue))));
    // The negated test also rejects NaN. The upper limit admits the unsigned spelling, so
    // 2147483656 yields the same colour as -2147483640.
    if (!(v >= -2147483648.0 && v <= 4294967295.0)) return static_cast<int32_t>(defaultValue);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::llround(v))));
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which accented letters can have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Stays silent in quiet mode and when no forms runtime is current, so the searches below can also
// run without a user interface.
void Inform(const std::string& text) {
    if (Common::GlobalQuiet || !forms::Runtime::HasCurrent()) return;
    forms::MsgBox(text, forms::vbInformation);
}

}  // namespace

// The user's value wins over the machine-wide one, and an empty string counts as missing at both
// levels. Saving "" therefore brings back the machine value or the default.
std::string GetValue(const std::string& name, const std::string& defaultValue) {
    std::string value = Registry::GetString(HKEY_CURRENT_USER, InfoKey(), name);
    if (value.empty()) value = Registry::GetString(HKEY_LOCAL_MACHINE, InfoKey(), name);
    return value.empty() ? defaultValue : value;
}

// Writes to the user's branch only; since GetValue looks there first, a saved value hides the
// machine-wide one.
void SaveValue(const std::string& name, const std::string& value) {
    Registry::SaveString(HKEY_CURRENT_USER, InfoKey(), name, value);
}

void SaveProgramValue(const std::string& name, const std::string& programName, const std::string& value) {
    Registry::SaveString(HKEY_CURRENT_USER, Settings::GetCalcsKey() + programName, name, value);
}

std::string MakePauseTag(const std::string& wait) { return "\\Pau=" + wait + "\\"; }

std::string GetWindowsFolder() {
    char buffer[145] = {};
    UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
    // On success the call returns the length without the terminator; a result of 145 or more means
    // the buffer was too small, and 0 means failure. Both give an empty folder.
    std::string folder(buffer, n < sizeof buffer ? n : 0);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

bool FolderExists(const std::string& path) { return win::isDirectory(path); }

// Appends to names without clearing it. True means only that the folder exists, so a caller must
// still check for an empty list.
bool ListFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& names) {
    if (!FolderExists(folder)) return false;
    std::string base = folder;
    if (base.empty() || base.back() != '\\') base += '\\';
    for (const std::string& name : win::listFiles(base + pattern)) names.push_back(name);
    return true;
}

std::string CharacterName() { return gCharacterName; }
std::string CharacterFile() { return gCharacterFile; }

void SetCharacter(const std::string& name, const std::string& file) {
    gCharacterName = name;
    gCharacterFile = file;
}

// Succeeds when at least one character file is installed. If the configured one is absent, the
// first file found takes its place and is saved as the new choice. charsFolder is filled only once
// the msagent folder is known to exist.
bool FindAgentCharacter(std::string& charsFolder) {
    std::string windows = GetWindowsFolder();
    if (!FolderExists(windows + "msagent\\")) return false;
    charsFolder = windows + "msagent\\chars";
    std::vector<std::string> names;
    if (!ListFiles(charsFolder, "*.acs", names) || names.empty()) return false;
    for (const std::string& name : names)
        if (Upper(name) == Upper(GetValue("VelbrantCharacterPath", "genie.acs"))) return true;
    const std::string& file = names.front();
    // The name is the file name up to its first dot: "merlin.acs" gives "merlin".
    SetCharacter(file.substr(0, file.find('.')), file);
    Inform(MultiMsg::GetCalcMessage(164) + "\"" + file + "\"");
    SaveValue("VelbrantCharacterPath", gCharacterFile);
    SaveValue("VelbrantCharacterName", gCharacterName);
    return true;
}

bool CheckAgentInstalled(bool showMessage) {
    std::string folder;
    if (FindAgentCharacter(folder)) return true;
    if (showMessage)
        Inform(MultiMsg::GetCalcMessage(111) + "\"" + folder + "\"\r\n\r\n" + MultiMsg::GetCalcMessage(106));
    // Switches the assistant off for this user whether or not a message was shown; the next
    // ReadOptions then returns enabled as false.
    SaveValue("UseVelbrantinProject", "0");
    return false;
}

// Keeps the limit within 1 to 32767. Text without a number, zero and negatives give 1000, "250.6"
// rounds to 251, and "40000" is cut to 32767.
int16_t MaximumLogs(const std::string& text) {
    double v = vbrt::Val(text);
    if (!(v >= 1.0)) return 1000;
    if (v > 32767.0) return 32767;
    return static_cast<int16_t>(std::lround(v));
}

Options ReadOptions() {
    Options o;
    o.enabled = IsOn(GetValue("UseVelbrantinProject", "0"));
    int mode = static_cast<int>(vbrt::Val(Settings::GetSetting("UseVelbrantInCalc", "99")));
    // 99 marks a program without a setting of its own; the shared value then decides, with 2 as
    // the last resort.
    if (mode == 99) mode = static_cast<int>(vbrt::Val(GetValue("UseVelbrantInCalc", "2")));
    o.mode = mode;
    o.characterName = GetValue("VelbrantCharacterName", "Genie");
    o.characterPath = GetValue("VelbrantCharacterPath", "genie.acs");
    o.waitText = GetValue("VelbrantHowLongWaitMessage", "2500");
    o.showLogsWindow = IsOn(GetValue("ShowLogsWindow", "0"));
    o.keepMessageHistory = IsOn(GetValue("VelbrantKeepMessageHistory", "1"));
    o.showToolTip = IsOn(GetValue("ShowToolTip", "0"));
    o.normalMessageColor = Colour("NormalMessageColor", 0x80000008u);
    o.falseMessageColor = Colour("FalseMessageColor", 0x000000FFu);
    o.criticalMessageColor = Colour("CriticalMessageColor", 0x80000001u);
    o.lineSepColor = Colour("LineSepColor", 0x80000008u);
    // Reads the opposite way to the flags above: a stored 0, which is also the default, gives
    // true, and a nonzero number gives false.
    o.showMsgBoxEx = vbrt::Val(GetValue("ShowMsgBoxEx", "0")) == 0.0;
    o.maximumLogs = MaximumLogs(GetValue("VelbrantMaximumLogs", "1000"));
    return o;
}

}  // namespace AssistantSettings
