// Operations on the loaded symbols and units: lookups by name and column description, the unit
// lookup and conversion, adding, editing and removing symbols, and the list fillers.

#include <algorithm>

#include "forms/controls.h"
#include "forms/dialogs.h"
#include "materials/mat_symbols.h"
#include "materials/matdb_module.h"
#include "shell/language_codes.h"
#include "shell/multimsg.h"
#include "win/paths.h"

namespace {

// Warning 118, 119 or 120 of MatDb.msg in the program folder.
void WarnReferenced(int number) {
    MatDB::ShowMessage(MultiMsg::GetReferencedText("MatDb.msg|" + std::to_string(number), ""), forms::vbExclamation);
}

// True for the entries that tie a basic unit to the other unit system instead of naming a
// selectable unit: exactly "Ekv", or a name beginning with "imp" such as "impRatio". Case counts,
// and a name shorter than three characters does not match the prefix.
bool Hidden(const std::string& advancedUnit) { return advancedUnit == "Ekv" || advancedUnit.compare(0, 3, "imp") == 0; }

}  // namespace

// Overwrites the caller's code with the one LanguageCodes::Available picks from the loaded
// languages, so the methods that take Language by reference hand back the code they worked with.
void CMatSymbols::CheckLanguage(std::string& Language) const {
    Language = LanguageCodes::Available(Language, languages_);
}

std::shared_ptr<CMatSymbol> CMatSymbols::Symbol(long Index) const {
    // Positions count from 1: with three symbols, 1 to 3 are valid, while 0 and 4 give null.
    if (Index < 1 || Index > static_cast<long>(symbols_.size())) return nullptr;
    return symbols_[static_cast<size_t>(Index - 1)];
}

// Ignores case and returns the first match, unlike GetSymbolIndex, which compares names exactly.
std::shared_ptr<CMatSymbol> CMatSymbols::Symbol(const std::string& Index) const {
    for (const auto& symbol : symbols_)
        if (win::equalsNoCase(symbol->Name(), Index)) return symbol;
    return nullptr;
}

bool CMatSymbols::ExistSymbol(const std::string& SymbolName) const { return Symbol(SymbolName) != nullptr; }

// Returns a 1-based position that Symbol(long) accepts, or -1 for an unknown name. The comparison
// is exact, so Remove does not find "RO" when the symbol is named "ro".
int16_t CMatSymbols::GetSymbolIndex(const std::string& name) const {
    for (size_t i = 0; i < symbols_.size(); ++i)
        if (symbols_[i]->Name() == name) return static_cast<int16_t>(i + 1);
    return -1;
}

// Builds the column caption the lookups below take apart again: "Density" with "kg/m^3" gives
// "Density [kg/m^3]", and with "ND" the bare name. A change of this layout must be made in
// GetVisibleSymbolNameByColumnDescription too.
std::string CMatSymbols::MakeColumnDescription(const std::string& visibleName, const std::string& unit) {
    return unit == "ND" ? visibleName : visibleName + " [" + unit + "]";
}

bool CMatSymbols::GetVisibleSymbolNameByColumnDescription(std::string& Name, const std::string& ColumnDescription,
                                                          const std::string& /*Language*/) const {
    if (ColumnDescription.empty()) return false;
    // The first bracket ends the name. In "Density [kg/m^3]" it stands at position 8, so the first
    // 7 characters, "Density", are kept.
    size_t bracket = ColumnDescription.find('[');
    // The text before the bracket without the blank that separates them ("" when it starts there).
    Name = bracket == std::string::npos ? ColumnDescription
                                        : ColumnDescription.substr(0, bracket == 0 ? 0 : bracket - 1);
    return true;
}

// Maps a shown name back to the symbol's own name, ignoring case. When several symbols share a
// visible name in this language the first one in the list wins, and Name stays untouched when none
// matches.
bool CMatSymbols::GetSymbolName(std::string& Name, const std::string& VisibleName, const std::string& Language) const {
    for (const auto& symbol : symbols_) {
        if (win::equalsNoCase(symbol->VisibleName(Language), VisibleName)) {
            Name = symbol->Name();
            return true;
        }
    }
    return false;
}

bool CMatSymbols::GetSymbolNameByColumnDescription(std::string& Name, const std::string& ColumnDescription,
                                                   const std::string& Language) const {
    std::string visible;
    GetVisibleSymbolNameByColumnDescription(visible, ColumnDescription, Language);
    return GetSymbolName(Name, visible, Language);
}

bool CMatSymbols::GetSymbolByColumnDescription(const std::string& ColumnDescription, const std::string& Language,
                                               std::string& Tooltip) const {
    if (ColumnDescription.empty()) return false;
    const bool withUnit = ColumnDescription.find('[') != std::string::npos;
    std::string visible, name;
    GetVisibleSymbolNameByColumnDescription(visible, ColumnDescription, Language);
    if (!GetSymbolName(name, visible, Language)) return false;
    // GetSymbolName has just taken this name from symbols_, so the lookup by name finds a symbol
    // and the pointer is not null.
    Tooltip = Symbol(name)->Description(Language);
    // A caption with a unit counts as found only when the symbol has a description; a caption
    // without one succeeds even with an empty tooltip.
    return withUnit ? !Tooltip.empty() : true;
}

// Finds the system and basic unit a unit name belongs to. Ratio is the number of such units in one
// basic unit: 1 for a basic unit, and 1E-09 for kg/mm^3 under kg/m^3. The outputs are set on
// success only.
bool CMatSymbols::GetAdvUnitRatio(const std::string& UnitName, bool& MetricUnit, std::string& BasicUnitName,
                                  bool& BasicUnit, double& Ratio, const std::string& /*Language*/) const {
    // Basic names of both systems are tried before any advanced name, so a name used as both is
    // taken as basic. Metric goes first and wins a name that stands in both lists.
    for (bool metric : {true, false}) {
        for (const auto& unit : metric ? metricUnits_ : imperialUnits_) {
            if (unit->Name(metric) != UnitName) continue;
            MetricUnit = metric;
            Ratio = 1;
            BasicUnitName = UnitName;
            BasicUnit = true;
            return true;
        }
    }
    for (bool metric : {true, false}) {
        for (const auto& unit : metric ? metricUnits_ : imperialUnits_) {
            std::vector<std::string> names;
            std::vector<double> ratios;
            int n = unit->GetAdvUnitNamesAndRatio(metric, names, ratios);
            for (int k = 0; k < n; ++k) {
                if (names[static_cast<size_t>(k)] != UnitName) continue;
                BasicUnitName = unit->Name(metric);
                Ratio = ratios[static_cast<size_t>(k)];
                MetricUnit = metric;
                BasicUnit = false;
                return true;
            }
        }
    }
    return false;
}

// Converts by way of the basic units: divide by the source ratio, cross to the other system if
// needed, multiply by the target ratio. False leaves result as it was.
bool CMatSymbols::ConvertValue(double value, const std::string& from, const std::string& to, double& result) const {
    bool fromMetric = true, toMetric = true, basic = false;
    std::string fromBasic, toBasic;
    double fromRatio = 0, toRatio = 0;
    // One variable takes the basic flag of both lookups because the conversion does not need it.
    // The zero test protects the division that follows.
    if (!GetAdvUnitRatio(from, fromMetric, fromBasic, basic, fromRatio, "") ||
        !GetAdvUnitRatio(to, toMetric, toBasic, basic, toRatio, "") || fromRatio == 0)
        return false;
    // With kg/mm^3 at a ratio of 1E-09, a value of 7.85E-06 becomes 7850 kg/m^3.
    double inBasic = value / fromRatio;
    if (fromMetric != toMetric || fromBasic != toBasic) {
        // The equivalent basic unit of the other system and how many of it make one.
        const auto& units = fromMetric ? metricUnits_ : imperialUnits_;
        auto record = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u->Name(fromMetric) == fromBasic; });
        // Two different basic units of one system have no link between them, so such a pair is
        // refused.
        if (record == units.end() || fromMetric == toMetric) return false;
        std::vector<std::string> names;
        std::vector<double> ratios;
        int n = (*record)->GetAdvUnitNamesAndRatio(fromMetric, names, ratios);
        std::string equivalent;
        double factor = 0;
        for (int k = 0; k < n; ++k) {
            // "Ekv" holds a unit name, so its text is read; "impRatio" holds a number, so its
            // ratio is read. Both come from the source unit's record, which means each direction
            // needs these entries in its own system's list.
            if (names[static_cast<size_t>(k)] == "Ekv") equivalent = (*record)->RatioText(fromMetric, k);
            if (names[static_cast<size_t>(k)] == "impRatio") factor = ratios[static_cast<size_t>(k)];
        }
        // Refuses units of different quantities: MPa names psi as its equivalent, so a target
        // whose basic unit is anything else fails here.
        if (equivalent != toBasic || factor == 0) return false;
        // With an impRatio of 145.0377 for MPa, 2 MPa become about 290.08 psi.
        inBasic *= factor;
    }
    result = inBasic * toRatio;
    return true;
}

// Shared by Add and Edit. Only the unit text of the chosen system is written, so the symbol's unit
// in the other system stays.
void CMatSymbols::ApplyTexts(CMatSymbol& symbol, const std::string& visibleName, const std::string& unit,
                             const std::string& description, const std::vector<std::string>& advanced,
                             const std::vector<double>& ratios, bool MetricUnit, const std::string& Language) {
    if (MetricUnit)
        symbol.UnitMet(Language, unit);
    else
        symbol.UnitImp(Language, unit);
    // "ND" marks a symbol without a unit, so it must not become a record in the unit lists.
    if (unit != "ND") SetAdvUnits(MetricUnit, ratios, advanced, unit, Language);
    symbol.VisibleName(Language, visibleName);
    symbol.Description(Language, description);
}

bool CMatSymbols::Add(const std::string& newSymbolName, const std::string& newVisibleSymbolName,
                      const std::string& newSymbolDescription, const std::string& newSymbolUnit,
                      const std::vector<std::string>& newSymbolUnitsAdv, const std::vector<double>& newSymbolAdvUnitsRatio,
                      bool MetricUnit, std::string& Language) {
    // The language check lies inside the try as well, so a standard exception from any step ends
    // in the warning and a false result.
    try {
        CheckLanguage(Language);
        auto symbol = std::make_shared<CMatSymbol>();
        symbol->Name(newSymbolName);
        ApplyTexts(*symbol, newVisibleSymbolName, newSymbolUnit, newSymbolDescription, newSymbolUnitsAdv,
                   newSymbolAdvUnitsRatio, MetricUnit, Language);
        symbols_.push_back(symbol);   // only a whole symbol joins the collection
        return true;
    } catch (const std::exception&) {
        WarnReferenced(120);
        return false;
    }
}

// Index is the 1-based position. The symbol is changed in place and keeps its own name, so
// anything that refers to it by that name still finds it; only its texts and units change.
bool CMatSymbols::Edit(int16_t Index, const std::string& newVisibleSymbolName, const std::string& newSymbolUnit,
                       const std::string& newSymbolDescription, const std::vector<std::string>& newSymbolUnitsAdv,
                       const std::vector<double>& newSymbolAdvUnitsRatio, bool MetricUnit, std::string& Language) {
    std::shared_ptr<CMatSymbol> symbol = Symbol(static_cast<long>(Index));
    if (!symbol) {
        WarnReferenced(119);
        return false;
    }
    try {
        CheckLanguage(Language);
        ApplyTexts(*symbol, newVisibleSymbolName, newSymbolUnit, newSymbolDescription, newSymbolUnitsAdv,
                   newSymbolAdvUnitsRatio, MetricUnit, Language);
        return true;
    } catch (const std::exception&) {
        WarnReferenced(119);
        return false;
    }
}

bool CMatSymbols::Remove(const std::string& SymbolName) {
    int16_t index = GetSymbolIndex(SymbolName);
    if (index < 1) return false;
    // Later symbols move down by one, so positions obtained before the removal no longer fit. The
    // unit records stay, since other symbols may use them.
    symbols_.erase(symbols_.begin() + (index - 1));
    return true;
}

// Finds or creates the record of a basic unit and replaces its advanced units with the given ones.
// The result tells whether the basic unit was already known, not whether the call succeeded: a
// newly created one gives false.
bool CMatSymbols::SetAdvUnits(bool MetricUnit, const std::vector<double>& ratios, const std::vector<std::string>& names,
                              const std::string& basicUnitName, const std::string& /*Language*/) {
    auto& units = MetricUnit ? metricUnits_ : imperialUnits_;
    auto record = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u->Name(MetricUnit) == basicUnitName; });
    const bool known = record != units.end();
    std::shared_ptr<CMatAdvUnits> unit = known ? *record : std::make_shared<CMatAdvUnits>();
    if (!known) {
        unit->Name(MetricUnit, basicUnitName);
        units.push_back(unit);
    }
    // No advanced units given: a known basic unit keeps its own (other symbols share it).
    if (names.empty()) return known;
    // An entry handed back with the value it was read with keeps its text: "Ekv" names a unit
    // (its value reads as 0) and a ratio keeps the digits it was written with.
    std::vector<std::string> oldNames;
    std::vector<double> oldRatios;
    const int had = unit->GetAdvUnitNamesAndRatio(MetricUnit, oldNames, oldRatios);
    std::vector<std::string> oldTexts;
    // The texts must be copied before Clear below empties the record, or unchanged entries would
    // have nothing to be restored from.
    for (int k = 0; k < had; ++k) oldTexts.push_back(unit->RatioText(MetricUnit, k));
    unit->Clear(MetricUnit);
    for (size_t j = 0; j < names.size(); ++j) {
        if (names[j].empty()) continue;   // the dialog's placeholder of a unit without advanced units
        // A name without a ratio of its own counts as 1, one advanced unit per basic unit.
        const double ratio = j < ratios.size() ? ratios[j] : 1.0;
        auto old = std::find(oldNames.begin(), oldNames.end(), names[j]);
        const size_t k = static_cast<size_t>(old - oldNames.begin());
        // A ratio handed back unchanged restores its old text, so "1E-09" is written again as it
        // was. Hidden entries do so whatever ratio comes with them. A new name or a changed ratio,
        // such as HBW with 0.3, goes through the setters instead. Old entries that are not in
        // names drop out.
        if (old != oldNames.end() && (oldRatios[k] == ratio || Hidden(names[j])))
            unit->AppendAdvUnit(MetricUnit, names[j], oldTexts[k]);
        else {
            unit->AdvUnitsName(MetricUnit, names[j]);
            unit->AdvUnitsRatio(MetricUnit, ratio);
        }
    }
    return known;
}

bool CMatSymbols::FillListSymbol(forms::ListBox* list, TextArray& array, int16_t FillObjUnit, std::string& Language) {
    if (list) list->Clear();
    CheckLanguage(Language);
    // The upper bound is the symbol count, so element i belongs to the symbol at 1-based position
    // i; element 0 is left unused.
    array.ReDim(0, static_cast<long>(symbols_.size()));
    for (size_t i = 0; i < symbols_.size(); ++i) {
        CMatSymbol& symbol = *symbols_[i];
        // Stands before the list test so that each symbol gets the language even when there is no
        // list to fill. In that case the array is sized but receives no captions.
        symbol.CurrLanguage(Language);
        if (!list) continue;
        std::string unit = FillObjUnit == 1 ? symbol.UnitImp("") : symbol.UnitMet("");
        std::string text = MakeColumnDescription(symbol.VisibleName(""), unit);
        array(static_cast<long>(i) + 1) = text;
        list->AddItem(text);
    }
    return true;
}

bool CMatSymbols::FillCboUnits(forms::ComboBox& combo, bool MetricUnit, std::string& Language) const {
    combo.Clear();
    CheckLanguage(Language);
    for (const auto& unit : MetricUnit ? metricUnits_ : imperialUnits_) combo.AddItem(unit->Name(MetricUnit));
    return true;
}

bool CMatSymbols::FillAdvUnits(forms::ListBox& list, bool MetricUnit, const std::string& BasicUnitName,
                               std::vector<std::string>& AdvUnitsName, std::vector<double>& AdvUnitsRatio,
                               std::string& Language) const {
    list.Clear();
    CheckLanguage(Language);
    const auto& units = MetricUnit ? metricUnits_ : imperialUnits_;
    auto record = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u->Name(MetricUnit) == BasicUnitName; });
    // An unknown basic unit is no failure: the list is empty, and the two vectors keep whatever
    // the caller had in them.
    if (record == units.end()) return true;
    int n = (*record)->GetAdvUnitNamesAndRatio(MetricUnit, AdvUnitsName, AdvUnitsRatio);
    // The vectors keep the hidden entries while the list leaves them out, so a list row is not an
    // index into the vectors. With "Ekv", "impRatio" and "kg/mm^3", row 0 of the list is vector
    // element 2. Look units up by name.
    for (int k = 0; k < n; ++k)
        if (!Hidden(AdvUnitsName[static_cast<size_t>(k)])) list.AddItem(AdvUnitsName[static_cast<size_t>(k)]);
    return true;
}
