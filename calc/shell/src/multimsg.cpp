// MultiMsg: the .lng reader, the three message tables and their lookups, text references and
// multi-language values in INI-style files.

#include "shell/multimsg.h"

#include <cmath>

#include "shell/common.h"
#include "shell/ini.h"
#include "shell/language_codes.h"
#include "vbrt/error.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "shell/settings.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "win/files.h"
#include "win/paths.h"

namespace MultiMsg {

namespace {

std::string gLanguage;
MessageTable gProgramTable;
MessageTable gCalcTable;
MessageTable gReportTable;
std::string gProgramPath, gCalcPath, gReportPath;  // computed on first use

// Splits a file into lines at CR LF, LF or CR; a last line without a line end counts.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Lookup(const MessageTable& table, int n) {
    if (n < 0 || n >= static_cast<int>(table.size())) return {};
    return table[static_cast<size_t>(n)];
}

// The reading of one file; ends early with the message number reached on a failure.
class LngReader {
public:
    LngReader(MessageTable& table, std::string language) : table_(table), language_(std::move(language)) {
        table_.assign(1, std::string());
    }

    // False when the file could not be read to its end.
    bool Read(const std::string& path) {
        std::string text;
        return win::readFile(path, text) && ReadText(text);
    }

    bool ReadText(const std::string& text) {
        for (const std::string& line : SplitLines(text))
            if (!Line(line)) return false;
        return true;
    }

    int Number() const { return mN; }

private:
    bool Line(const std::string& line) {
        if (!line.empty() && line[0] == '[') return Section(line);
        if (!open_) return true;
        std::string code = Upper(line.substr(0, 2));
        size_t eq = line.find('=', 2);
        if (!LanguageCodes::Same(code, language_)) {
            if (code != "EN" || eq == std::string::npos) return true;
            return Store(line, eq);  // the section stays open
        }
        if (eq == std::string::npos) return true;
        if (line.compare(eq + 1, std::string::npos, "?") == 0) {
            // Not translated: an English text read before closes the section.
            if (mN >= 0 && !table_[static_cast<size_t>(mN)].empty()) open_ = false;
            return true;
        }
        if (!Store(line, eq)) return false;
        open_ = false;
        return true;
    }

    bool Section(const std::string& line) {
        size_t close = line.find(']', 1);
        if (close == std::string::npos) return true;
        double number = 0;
        try {
            number = vbrt::Round(vbrt::Val(line.substr(1, close - 1)), 0);
        } catch (const vbrt::Error&) {
            return false;  // beyond the number range
        }
        if (number < -32768 || number > 32767) return false;  // no 16-bit message number
        mN = static_cast<int>(number);
        if (mN > 32760) return false;                          // the bound cannot grow by 10
        if (mN > upper_) {
            while (upper_ < mN) upper_ += 10;
            table_.resize(static_cast<size_t>(upper_) + 1);
        }
        open_ = true;
        return true;
    }

    // Entry n := the text from the second character after "=" up to the last character, both
    // dropped (the quotes, unchecked).
    bool Store(const std::string& line, size_t eq) {
        if (mN < 0 || eq + 2 >= line.size()) return false;  // "=" last or second-to-last
        table_[static_cast<size_t>(mN)] = line.substr(eq + 2, line.size() - eq - 3);
        return true;
    }

    MessageTable& table_;
    std::string language_;
    int mN = 0;
    int upper_ = 0;
    bool open_ = false;
};

}  // namespace

void ReadMessageFile(MessageTable& table, const std::string& path) {
    LngReader reader(table, gLanguage);
    if (reader.Read(path)) return;
    const std::string shown = win::nativePath(path);
    Tools0::ShowMessage("Error in message reading (No. " + std::to_string(reader.Number()) + " in '" + shown +
                            "').\n" + shown,
                        48, "");
}

bool ReadMessageText(MessageTable& table, const std::string& language, const std::string& text, int* number) {
    LngReader reader(table, vbrt::UCase(language));
    const bool read = reader.ReadText(text);
    if (number) *number = reader.Number();
    return read;
}

void LoadMessages() {
    gLanguage = vbrt::UCase(vbrt::Trim(Common::GetLanguage(false)));
    if (gProgramPath.empty()) gProgramPath = Common::GetAppPath() + Settings::GetProgramName() + ".lng";
    ReadMessageFile(gProgramTable, gProgramPath);
    LoadCalcMessages();
    if (gReportPath.empty()) gReportPath = Common::GetDatabaseFile(false, false, "Report\\Reports.lng");
    // Without a database folder there is no report message file (the database warning said so).
    if (!gReportPath.empty()) ReadMessageFile(gReportTable, gReportPath);
}

void LoadCalcMessages() {
    gLanguage = vbrt::UCase(vbrt::Trim(Common::GetLanguage(false)));
    if (gCalcPath.empty()) gCalcPath = Common::GetAppPath() + "calc.lng";
    ReadMessageFile(gCalcTable, gCalcPath);
}

std::string GetProgramMessage(int n) { return Lookup(gProgramTable, n); }
std::string GetCalcMessage(int n) { return Lookup(gCalcTable, n); }
std::string GetReportMessage(int n) { return Lookup(gReportTable, n); }
std::string GetMessageLanguage() { return gLanguage; }

std::string RemoveAccelerator(const std::string& text) {
    size_t amp = text.find('&');
    if (amp == std::string::npos) return text;
    return text.substr(0, amp) + text.substr(amp + 1);
}

std::string GetReferencedText(const std::string& reference, const std::string& language) {
    size_t bar = reference.find('|');
    if (bar == std::string::npos) return {};
    std::string file = Common::GetAppPath() + reference.substr(0, bar);
    std::string section = reference.substr(bar + 1);
    std::string key = language.empty() ? Common::GetLanguage(false) : language;
    std::string text = ini::ReadString(file, section, key, reference);
    // The other spelling of the same language ("CZ"/"CS", "GR"/"DE") where the first is missing.
    std::string other = LanguageCodes::OtherSpelling(key);
    if (text == reference && !other.empty()) text = ini::ReadString(file, section, other, reference);
    return text;
}

int ReadSectionKeysToArray(const std::string& file, const std::string& section, TextArray& keys) {
    std::string list = ini::ReadSectionKeys(section, file);
    return StringsUtils::GetArrayFromList(list, keys, std::string(1, '\0'));
}

std::shared_ptr<CMultiLngValue> ReadMultiLngValue(const std::string& file, const std::string& section,
                                                  const TextArray& keys) {
    auto value = std::make_shared<CMultiLngValue>();
    int lower = 0, upper = 0;
    if (StringsUtils::GetArrayBounds(keys, lower, upper) == 0) return value;
    for (int i = std::max(1, lower); i <= upper; ++i) {
        std::string text = ini::ReadString(file, section, keys(i), "");
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        value->value(keys(i), text);
    }
    return value;
}

void WriteMultiLngValue(const std::string& file, const std::string& section, const TextArray& keys,
                        const CMultiLngValue& value) {
    int lower = 0, upper = 0;
    if (StringsUtils::GetArrayBounds(keys, lower, upper) == 0) return;
    for (int i = std::max(1, lower); i <= upper; ++i) {
        if (keys(i).empty()) continue;  // the empty last entry of a key list names no key
        ini::WriteString(file, section, keys(i), "\"" + value.value(keys(i)) + "\"");
    }
}

void ResetMessages() {
    gLanguage.clear();
    gProgramTable.clear();
    gCalcTable.clear();
    gReportTable.clear();
    gProgramPath.clear();
    gCalcPath.clear();
    gReportPath.clear();
}

}  // namespace MultiMsg

namespace Tools3 {

std::string StripAmpersand(const std::string& text) { return MultiMsg::RemoveAccelerator(text); }

}  // namespace Tools3
