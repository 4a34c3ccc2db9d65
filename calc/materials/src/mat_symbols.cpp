// Symbols and units: the objects, loading from and saving to the database files, and the
// single-entry writer of those files.

#include "materials/mat_symbols.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "forms/controls.h"
#include "forms/dialogs.h"
#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/paths.h"
#include "win/profile.h"
#include "text_lists.h"

namespace {

using matlists::Contains;
using matlists::Split;

// The shortest text that reads back as the same number, with "." whatever the locale.
std::string RatioText(double ratio) {
    // The shortest form of a double needs far fewer than 64 characters, so the conversion cannot
    // run out of room. It writes no closing NUL, which is why the string is built from the two
    // ends.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, ratio);
    return std::string(buffer, result.ptr);
}

}  // namespace

// --- CMatSymbol --------------------------------------------------------------------------------

std::string CMatSymbol::VisibleName(const std::string& Language) const { return visibleName_.value(Key(Language)); }
// Getters and setters pass the language through the same Key(), so a text is found again under the
// language it was stored with.
void CMatSymbol::VisibleName(const std::string& Language, const std::string& text) { visibleName_.value(Key(Language), text); }
std::string CMatSymbol::UnitImp(const std::string& Language) const { return m_UnitImp.value(Key(Language)); }
void CMatSymbol::UnitImp(const std::string& Language, const std::string& text) { m_UnitImp.value(Key(Language), text); }
std::string CMatSymbol::UnitMet(const std::string& Language) const { return m_UnitMet.value(Key(Language)); }
void CMatSymbol::UnitMet(const std::string& Language, const std::string& text) { m_UnitMet.value(Key(Language), text); }
std::string CMatSymbol::Description(const std::string& Language) const { return description_.value(Key(Language)); }
void CMatSymbol::Description(const std::string& Language, const std::string& text) { description_.value(Key(Language), text); }

// --- CMatAdvUnits ------------------------------------------------------------------------------

int CMatAdvUnits::GetAdvUnitNamesAndRatio(bool MetricUnit, std::vector<std::string>& AdvUnitArray,
                                          std::vector<double>& AdvUnitsRatio) const {
    // Each side keeps names, ratios and ratio texts in parallel lists. Without names the result is
    // 0 and the caller's arrays keep their contents.
    const Side& s = side(MetricUnit);
    if (s.names.empty()) return 0;
    AdvUnitArray = s.names;
    AdvUnitsRatio = s.ratios;
    // Names and ratios can be added separately, so the counts may differ: with three names and two
    // ratios, the third ratio becomes 1.0.
    AdvUnitsRatio.resize(s.names.size(), 1.0);
    return static_cast<int>(s.names.size());
}

// Adds a name alone; its ratio has to follow through AdvUnitsRatio in the same order, or the pairs
// shift. AppendAdvUnit adds both at once.
void CMatAdvUnits::AdvUnitsName(bool MetricUnit, const std::string& name) { side(MetricUnit).names.push_back(name); }

void CMatAdvUnits::AdvUnitsRatio(bool MetricUnit, double ratio) {
    Side& s = side(MetricUnit);
    s.ratios.push_back(ratio);
    s.texts.push_back(::RatioText(ratio));
}

// The ratio's text is kept as given beside the number, so a file entry "25.40" is saved again as
// "25.40" and not as "25.4".
void CMatAdvUnits::AppendAdvUnit(bool MetricUnit, const std::string& name, const std::string& ratioText) {
    Side& s = side(MetricUnit);
    s.names.push_back(name);
    s.ratios.push_back(vbrt::Val(ratioText));
    s.texts.push_back(ratioText);
}

// The index counts from 0, and one outside the list is ignored. The text is replaced along with
// the number, because saving writes the text.
void CMatAdvUnits::newAdvUnitRatio(bool MetricUnit, int index, double ratio) {
    Side& s = side(MetricUnit);
    if (index < 0 || static_cast<size_t>(index) >= s.ratios.size()) return;
    s.ratios[static_cast<size_t>(index)] = ratio;
    s.texts[static_cast<size_t>(index)] = ::RatioText(ratio);
}

void CMatAdvUnits::Clear(bool MetricUnit) {
    Side& s = side(MetricUnit);
    s.names.clear();
    s.ratios.clear();
    s.texts.clear();
}

// The answer "1" for a missing entry agrees with the 1.0 that GetAdvUnitNamesAndRatio fills in.
std::string CMatAdvUnits::RatioText(bool MetricUnit, int index) const {
    const Side& s = side(MetricUnit);
    if (index < 0 || static_cast<size_t>(index) >= s.texts.size()) return "1";
    return s.texts[static_cast<size_t>(index)];
}

// --- CMatSymbols: loading and saving -----------------------------------------------------------

std::string CMatSymbols::File(const std::string& name) const {
    return (m_MatDBObject ? m_MatDBObject->GetDBPath() : std::string()) + name;
}

// ReadFromDB takes the four fields by position, so this order must not change, and a "~" inside
// one of them would shift those after it. An example is "E~Modulus~MPa~psi".
std::string CMatSymbols::ComposeSymbolText(const std::string& visibleName, const std::string& description,
                                           const std::string& metricUnit, const std::string& imperialUnit) {
    return visibleName + "~" + description + "~" + metricUnit + "~" + imperialUnit;
}

// Returns the number of symbols, 0 when none are listed, or -1 with a reason in readFailure_. In
// the last two cases the symbols, languages and units already in memory stay as they were.
int16_t CMatSymbols::ReadFromDB() {
    // The four files as one editor's save left them, never half replaced.
    const win::FolderLock lock(win::nativePath(File("")), false);
    readFailure_.clear();
    // A folder that does not exist is not a read failure here; the reading goes on.
    if (!lock.held() && lock.error() != ENOENT) {
        readFailure_ = "The material database cannot be read: " + win::fileFailure(lock.error()) + ".";
        return -1;
    }
    const std::string matdb = File("Matdb.ini");
    std::vector<std::string> own = Split(ini::ReadString(matdb, "Symbols", "TorqvaneSymbols", ""), ",");
    std::vector<std::string> user = Split(ini::ReadString(matdb, "Symbols", "UserSymbols", ""), ",");
    if (own.empty() && user.empty()) return 0;
    std::vector<std::string> names = own;
    names.insert(names.end(), user.begin(), user.end());

    win::IniFile texts;
    texts.load(File("Symbols.lng"));
    // The languages: the keys of the first symbol's section, then any other symbol's further keys.
    languages_.clear();
    for (const std::string& name : names)
        for (const std::string& key : texts.keys(name))
            if (!Contains(languages_, key)) languages_.push_back(key);

    symbols_.clear();
    for (const std::string& name : names) {
        auto symbol = std::make_shared<CMatSymbol>();
        symbol->Name(name);
        for (const std::string& language : languages_) {
            std::vector<std::string> fields;
            std::string value = vbrt::Trim(texts.get(name, language).value_or(""));
            if (!value.empty()) fields = Split(value, "~");
            // Short entries are filled up with empty fields and extra ones are dropped, so the
            // indexes 0 to 3 below are valid even when the symbol has no text in this language.
            fields.resize(4);
            symbol->UnitMet(language, fields[2]);
            symbol->UnitImp(language, fields[3]);
            symbol->VisibleName(language, fields[0]);
            symbol->Description(language, fields[1]);
        }
        symbols_.push_back(symbol);
    }
    // SaveToDB compares against these names to tell a symbol removed here from one that another
    // editor added.
    loadedNames_ = names;
    // Still under the folder lock, so symbols and units come from the same save.
    ReadUnitsFromDB();
    return static_cast<int16_t>(symbols_.size());
}

bool CMatSymbols::ReadUnitsFromDB() {
    // Each section is a basic unit and its keys are the advanced units with their ratios. A unit
    // object made here has only the side of its own file filled.
    for (bool metric : {true, false}) {
        auto& units = metric ? metricUnits_ : imperialUnits_;
        units.clear();
        win::IniFile file;
        file.load(File(metric ? "Units.mm.lng" : "Units.in.lng"));
        for (const std::string& section : file.sections()) {
            auto unit = std::make_shared<CMatAdvUnits>();
            unit->Name(metric, section);
            for (const std::string& key : file.keys(section)) unit->AppendAdvUnit(metric, key, file.get(section, key).value_or(""));
            units.push_back(unit);
        }
    }
    return true;
}

// Loads the four files afresh, merges this object's symbols and units into them, stages all four
// and then replaces them. On failure it returns false with the file and the cause in saveFailure_.
bool CMatSymbols::SaveToDB() {
    struct Staged {
        std::string file;
        win::IniFile model;
        win::AtomicFile out;
    };
    saveFailure_.clear();
    // An error number of 0 is reported as EIO, so the message always has a cause. The result is
    // always false, so callers can return it directly.
    auto failed = [this](const std::string& file, int error) {
        saveFailure_ = MatDB::ShownPath(file) + ": " + win::fileFailure(error ? error : EIO);
        return false;
    };
    // Held from the loading to the last replacement, so that no other holder of the lock can save
    // in between and have its changes overwritten. Unlike in ReadFromDB, a missing folder is a
    // failure here.
    const win::FolderLock lock(win::nativePath(File("")));
    if (!lock.held()) return failed(File(""), lock.error());
    std::vector<Staged> files(4);
    files[0].file = File("Matdb.ini");
    files[1].file = File("Symbols.lng");
    files[2].file = File("Units.mm.lng");
    files[3].file = File("Units.in.lng");
    for (Staged& staged : files) staged.model.load(staged.file);   // what the model does not hold stays

    // Symbols another editor added since the load stay listed; those removed here go.
    std::vector<std::string> own, user;
    // The prefix alone decides the list: "Usr_k" goes to the user's symbols, "E" to the program's.
    for (const auto& symbol : symbols_) (symbol->Name().rfind("Usr_", 0) == 0 ? user : own).push_back(symbol->Name());
    win::IniFile& matdb = files[0].model;
    // Suppose A and B were loaded, B was removed here and the file now lists A, B and C. C was
    // never loaded, so it is kept; B was, so it goes, and A and C are written.
    for (const char* list : {"TorqvaneSymbols", "UserSymbols"})
        for (const std::string& name : Split(matdb.get("Symbols", list).value_or(""), ","))
            if (!Contains(loadedNames_, name) && !Contains(own, name) && !Contains(user, name))
                (name.rfind("Usr_", 0) == 0 ? user : own).push_back(name);
    // Both keys are removed first, so a list that has become empty leaves no key behind.
    matdb.removeKey("Symbols", "TorqvaneSymbols");
    matdb.removeKey("Symbols", "UserSymbols");
    if (!own.empty()) matdb.set("Symbols", "TorqvaneSymbols", matlists::Join(own, ","));
    if (!user.empty()) matdb.set("Symbols", "UserSymbols", matlists::Join(user, ","));

    win::IniFile& texts = files[1].model;
    // Only names this object loaded are considered, so the texts of symbols added elsewhere
    // survive.
    for (const std::string& name : loadedNames_) {
        bool kept = std::any_of(symbols_.begin(), symbols_.end(), [&](const auto& s) { return s->Name() == name; });
        if (!kept) texts.removeSection(name);
    }
    for (const auto& symbol : symbols_) {
        std::vector<std::string> lines;
        // Every known language gets a line, even if its fields are all empty, such as
        // EN="E~Modulus~MPa~psi".
        for (const std::string& language : languages_)
            lines.push_back(language + "=\"" +
                            ComposeSymbolText(symbol->VisibleName(language), symbol->Description(language),
                                              symbol->UnitMet(language), symbol->UnitImp(language)) +
                            "\"");
        texts.setSection(symbol->Name(), lines);
    }
    for (bool metric : {true, false}) {
        win::IniFile& model = files[metric ? 2 : 3].model;
        for (const auto& unit : metric ? metricUnits_ : imperialUnits_) {
            std::vector<std::string> names;
            std::vector<double> ratios;
            std::vector<std::string> lines;
            int n = unit->GetAdvUnitNamesAndRatio(metric, names, ratios);
            // Writes the stored text rather than the number in ratios, so untouched ratios keep
            // their spelling.
            for (int k = 0; k < n; ++k) lines.push_back(names[static_cast<size_t>(k)] + "=" + unit->RatioText(metric, k));
            // Keeps the section from being empty. The next read takes this line as an entry named
            // NO with ratio 1.
            if (n == 0) lines.push_back("NO=1");
            model.setSection(unit->Name(metric), lines);
        }
    }

    // Every new file is staged whole before any file is replaced; a target is replaced by a
    // rename, so the old file or the new one is there at every moment. A staging not committed
    // is removed.
    for (Staged& staged : files)
        if (!staged.out.open(staged.file, true) || !staged.out.write(staged.model.text()))
            return failed(staged.file, staged.out.error());
    // The commit stands before the test of ok on purpose: after one failure the remaining files
    // are still replaced, and only the first failure is reported. Swapping the two would skip
    // those commits.
    bool ok = true;
    for (Staged& staged : files)
        if (!staged.out.commit() && ok) ok = failed(staged.file, staged.out.error());
    // Names taken over from another editor are left out. They are not in symbols_, so listing them
    // here would make the next save treat them as removed.
    loadedNames_.clear();
    for (const auto& symbol : symbols_) loadedNames_.push_back(symbol->Name());
    MatDBSettings::SetDataChanged();
    return ok;
}

// --- CMatDBSettings ----------------------------------------------------------------------------

std::string CMatDBSettings::File(const std::string& name) const {
    return (m_MatDBObject ? m_MatDBObject->GetDBPath() : std::string()) + name;
}

// Only the given list is searched for a duplicate, and a name found there is refused with a
// message. The text is written for the current language alone, with the symbol's name as its
// visible name.
bool CMatDBSettings::WriteSymbol(const std::string& newSymbol, const std::string& NewDescription,
                                 const std::string& newUnitsMetric, const std::string& newUnitsImperial,
                                 const std::string& Section) {
    const std::string matdb = File("Matdb.ini");
    std::string list = ini::ReadString(matdb, "Symbols", Section, "");
    if (!IsNotInList(list, newSymbol)) {
        MatDB::ShowMessage(MatDB::GetMessage(106), forms::vbInformation);
        return false;
    }
    // The first entry takes no comma: "A,B" becomes "A,B,C", and an empty list becomes "C".
    ini::WriteString(matdb, "Symbols", Section, list.empty() ? newSymbol : list + "," + newSymbol);
    ini::WriteString(File("Symbols.lng"), newSymbol, m_MatDBObject ? m_MatDBObject->GetCurrLanguage() : Common::GetLanguage(false),
                     CMatSymbols::ComposeSymbolText(newSymbol, NewDescription, newUnitsMetric, newUnitsImperial));
    return true;
}

// The stored text is reduced to a whole number and turned back into text, so "1.7" comes back as
// "1".
std::string CMatDBSettings::ReadCurrentUnit() const {
    std::string value = Registry::GetString(HKEY_CURRENT_USER, Settings::GetCalcsCommonKey() + "Mat\\", "Units");
    return std::to_string(static_cast<long>(vbrt::Val(value)));
}

// 0 selects the metric file and any other value the imperial one. The result is always true; a
// unit without an entry shows only as an empty Ekviv.
bool CMatDBSettings::FindEkvivalent(const std::string& unit, std::string& Ekviv, int16_t CurrentUnits) const {
    Ekviv = ini::ReadString(File(CurrentUnits == 0 ? "Units.mm.lng" : "Units.in.lng"), unit, "Ekv", "");
    return true;
}

// FileUnitName comes without its extension, for example "Units.mm". Only the file changes; the
// units in memory follow at the next ReadUnitsFromDB.
bool CMatDBSettings::WriteAdvUnit(const std::string& advancedUnit, const std::string& UnitSection,
                                  const std::string& FileUnitName, const std::string& UnitRate) {
    ini::WriteString(File(FileUnitName + ".lng"), UnitSection, advancedUnit, UnitRate);
    return true;
}

// Works on the file alone. A unit still in memory with this key would be written back by SaveToDB
// unless the units are read again first.
bool CMatDBSettings::EraseKeyInSection(const std::string& section, const std::string& key, bool MetricUnit) {
    ini::DeleteKey(File(MetricUnit ? "Units.mm.lng" : "Units.in.lng"), section, key);
    return true;
}

// Takes the entry out of the list box only, not out of the files. True means the user agreed, even
// if nothing was selected; the last remaining entry is then selected.
bool CMatDBSettings::RemoveSymbol(forms::ListBox& list) {
    if (MatDB::ShowMessage(MatDB::GetMessage(104), forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return false;
    int selected = list.ListIndex();
    if (selected >= 0 && selected < list.ListCount()) list.RemoveItem(selected);
    if (list.ListCount() > 0) list.SetListIndex(list.ListCount() - 1);
    return true;
}

bool CMatDBSettings::WriteBasicUnit(const std::string& UnitSection, int16_t CurrentUnits) {
    const std::string file = File(CurrentUnits == 0 ? "Units.mm.lng" : "Units.in.lng");
    win::IniFile model;
    // Stops before anything is written, so a file that could not be loaded is not replaced by a
    // nearly empty one.
    if (!model.load(file)) return false;
    // An existing section is left alone, because setting it to no lines would lose its advanced
    // units.
    if (model.hasSection(UnitSection)) return true;
    model.setSection(UnitSection, {});
    return model.save(file);
}

// Whole names are compared, so "E" counts as new in the list "Ex,Ey", where a plain text search
// would find it.
bool CMatDBSettings::IsNotInList(const std::string& list, const std::string& name) const {
    return !Contains(Split(list, ","), name);
}
