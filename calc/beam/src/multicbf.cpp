// The beam's section-type menu from the databases' menu files.

#include "beam/multicbf.h"

#include "forms/app.h"
#include "forms/controls.h"
#include "shell/common.h"
#include "shell/language_codes.h"
#include "shell/tools0.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/paths.h"

namespace MultiCBF {

namespace {

// Builds the list of section types from the menu files of up to three database folders.
// FillMenuCombo picks the files and calls ReadMenuSection for each; MenuFile works out a file's
// name from the calculation's standard and language. Keys and combo rows grow in step through one
// running count, so key i belongs to combo row offset + i, where offset is the number of rows that
// were there before. The key list and the prefix are shared by the whole module, and a new fill
// replaces the keys of the last one.
std::vector<std::string> gKeys;
std::string gPrefix;

constexpr int kWarningStyle = 48;

// The menu file of a database folder (empty without the folder): CBF\MENU.<lang>.<std> in the
// calculation's language, or the language that stands in for it among the folder's menu files.
// The standard is the calculation's; without one, the usual one of its unit system, or ISO where
// the folder has no menu of that (the tables' values come in the calculation's unit either way).
std::string MenuFile(bool userData, bool xavData) {
    std::string standard = vbrt::UCase(vbrt::Trim(Common::GlobalStandard));
    // Remembered because only a standard that was guessed may be swapped for ISO below; one set by
    // the calculation is kept even when the folder has no menu for it.
    const bool chosen = !standard.empty();
    if (!chosen) standard = vbrt::UCase(vbrt::Trim(Common::GlobalUnit)) == "IN" ? "ANS" : "ISO";
    std::string pattern = Common::GetDatabaseFile(userData, xavData, "CBF\\MENU.*." + standard);
    if (pattern.empty()) return {};
    if (!chosen && standard != "ISO" && win::listFiles(pattern).empty()) {
        standard = "ISO";
        pattern = Common::GetDatabaseFile(userData, xavData, "CBF\\MENU.*." + standard);
    }
    std::vector<std::string> languages;
    for (const std::string& name : win::listFiles(pattern)) {
        // The language is what stands between the first and the last dot: MENU.ENG.ISO has dots at
        // 4 and 8, which gives "ENG". Names with one dot, or with nothing between the two, are
        // left out.
        const size_t first = name.find('.'), last = name.rfind('.');
        if (first != std::string::npos && last > first + 1) languages.push_back(name.substr(first + 1, last - first - 1));
    }
    const std::string language = LanguageCodes::Available(Common::GlobalLanguage, languages);
    return Common::GetDatabaseFile(userData, xavData, "CBF\\MENU." + language + "." + standard);
}

}  // namespace

const std::vector<std::string>& KeyList() { return gKeys; }
const std::string& DatabasePrefix() { return gPrefix; }

void ResetMenu() {
    gKeys.clear();
    gPrefix.clear();
}

// Appends one section of a menu file to the combo and to the keys. The count comes in with the
// rows of earlier files and goes out with the new ones added; a file that is missing or unreadable
// changes nothing.
void ReadMenuSection(forms::ComboBox& combo, const std::string& section, const std::string& path, int& count,
                     const std::string& prefix) {
    if (!Common::FileExists(path)) return;
    std::string text;
    if (!win::readFile(path, text)) return;
    bool inside = false;
    for (std::string line : vbrt::Split(text, "\n")) {
        // Splitting at the line feed leaves the carriage return on the line, and the comparison
        // with the section would then fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inside) {
            // The whole line has to equal the section, brackets and case included.
            inside = line == section;
            continue;
        }
        if (!line.empty() && line[0] == '[') break;
        if (line.empty() || line[0] == ';' || line[0] == ',') continue;
        const size_t first = line.find(',');
        if (first == std::string::npos) continue;
        const size_t second = line.find(',', first + 1);
        // The text shown starts after the second comma, or after the first if there is only one:
        // "K1,7,Wide, heavy" and "K1,Wide, heavy" differ here, giving "Wide, heavy" and "heavy".
        // The key is "K1" with the prefix in both.
        const std::string shown = line.substr((second == std::string::npos ? first : second) + 1);
        // The list grows ten places at a time, so at count 0 it gets 10 and at count 10 it gets
        // 20. The spare places are cut off after the loop.
        if (static_cast<int>(gKeys.size()) <= count) gKeys.resize(static_cast<size_t>(count) + 10);
        gKeys[static_cast<size_t>(count)] = prefix + vbrt::Trim(line.substr(0, first));
        combo.AddItem(vbrt::Trim(shown));
        ++count;
    }
    gKeys.resize(static_cast<size_t>(count));
}

void FillMenuCombo(forms::ComboBox& combo, const std::string& section, bool clear) {
    try {
        if (clear) combo.Clear();
        const std::string dataFile = Common::GlobalDataFile;
        // A standalone calculation has no menu to choose from: its own data file is the one key,
        // shown under the program's title and selected.
        if (Common::GlobalStandalone) {
            gKeys = {dataFile};
            combo.AddItem(forms::App().Title());
            combo.SetListIndex(combo.ListCount() - 1);
            return;
        }
        const int offset = combo.ListCount();
        gKeys.clear();
        int count = 0;
        std::vector<std::string> files;
        auto read = [&](const std::string& path, const std::string& prefix) {
            if (!path.empty()) files.push_back(win::nativePath(path));
            ReadMenuSection(combo, section, path, count, prefix);
        };
        const size_t bar = dataFile.find('|');
        if (bar != std::string::npos && bar > 0) {
            gPrefix = dataFile.substr(0, bar + 1);
            const std::string upper = vbrt::UCase(gPrefix);
            // These two folders are read below in any case, and reading them here as well would
            // list their types twice.
            if (upper != "XAVDATA|" && upper != "USERDATA|") read(MenuFile(false, false), gPrefix);
        }
        gPrefix = "XavData|";
        read(MenuFile(false, true), gPrefix);
        read(Common::GetDatabaseFile(true, false, "CBF\\MENU.000"), "UserData|");
        if (count == 0) {
            std::string looked;
            for (const std::string& file : files) looked += (looked.empty() ? "" : ", ") + file;
            Tools0::ShowMessage("ERROR: Cannot set Standard files! No section types " + section + " in " +
                                    (looked.empty() ? "(no database folder)" : looked) + ".",
                                kWarningStyle, "");
            return;
        }
        // Selects the first type whose key equals the data file, ignoring case. With no match the
        // combo's selection is left as it was.
        for (int i = 0; i < count; ++i)
            if (vbrt::UCase(gKeys[static_cast<size_t>(i)]) == vbrt::UCase(dataFile)) {
                combo.SetListIndex(offset + i);
                break;
            }
    } catch (const std::exception&) {
        Tools0::ShowMessage("ERROR: Cannot set Standard files!", kWarningStyle, "");
    }
}

}  // namespace MultiCBF

namespace Settings {

bool ViewAllowsPartType(const std::string& viewKey) {
    if (viewKey == "CALC") return false;
    // Keys shorter than three characters get an empty tail and so pass this test.
    const std::string tail = viewKey.size() >= 3 ? viewKey.substr(viewKey.size() - 3) : "";
    return tail != "_FM" && tail != "_FP";
}

}  // namespace Settings
