// The beam's section-type menu from the databases' menu files.

#include "beam/multicbf.h"

#include "forms/app.h"
#include "forms/controls.h"
#include "shell/common.h"
#include "shell/tools0.h"
#include "vbrt/strings.h"
#include "win/files.h"

namespace MultiCBF {

namespace {

std::vector<std::string> gKeys;
std::string gPrefix;

constexpr int kWarningStyle = 48;

std::string MenuFile() { return "CBF\\MENU." + Common::GlobalLanguage + "." + Common::GlobalStandard; }

}  // namespace

const std::vector<std::string>& KeyList() { return gKeys; }
const std::string& DatabasePrefix() { return gPrefix; }

void ResetMenu() {
    gKeys.clear();
    gPrefix.clear();
}

void ReadMenuSection(forms::ComboBox& combo, const std::string& section, const std::string& path, int& count,
                     const std::string& prefix) {
    if (!Common::FileExists(path)) return;
    std::string text;
    if (!win::readFile(path, text)) return;
    bool inside = false;
    for (std::string line : vbrt::Split(text, "\n")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inside) {
            inside = line == section;
            continue;
        }
        if (!line.empty() && line[0] == '[') break;
        if (line.empty() || line[0] == ';' || line[0] == ',') continue;
        const size_t first = line.find(',');
        if (first == std::string::npos) continue;
        const size_t second = line.find(',', first + 1);
        const std::string shown = line.substr((second == std::string::npos ? first : second) + 1);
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
        if (Common::GlobalStandalone) {
            gKeys = {dataFile};
            combo.AddItem(forms::App().Title());
            combo.SetListIndex(combo.ListCount() - 1);
            return;
        }
        const int offset = combo.ListCount();
        gKeys.clear();
        int count = 0;
        const size_t bar = dataFile.find('|');
        if (bar != std::string::npos && bar > 0) {
            gPrefix = dataFile.substr(0, bar + 1);
            const std::string upper = vbrt::UCase(gPrefix);
            if (upper != "XAVDATA|" && upper != "USERDATA|")
                ReadMenuSection(combo, section, Common::GetDatabaseFile(false, false, MenuFile()), count, gPrefix);
        }
        gPrefix = "XavData|";
        ReadMenuSection(combo, section, Common::GetDatabaseFile(false, true, MenuFile()), count, gPrefix);
        ReadMenuSection(combo, section, Common::GetDatabaseFile(true, false, "CBF\\MENU.000"), count, "UserData|");
        if (count == 0) {
            Tools0::ShowMessage("ERROR: Cannot set Standard files!", kWarningStyle, "");
            return;
        }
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
    const std::string tail = viewKey.size() >= 3 ? viewKey.substr(viewKey.size() - 3) : "";
    return tail != "_FM" && tail != "_FP";
}

}  // namespace Settings
