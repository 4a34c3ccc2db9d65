// Symbols and units of a material database: CMatSymbol (one kind of column with its texts and a
// metric and an imperial unit per language), CMatAdvUnits (a basic unit with its advanced units
// and their ratios, per unit system), CMatSymbols (the collection: loading, saving, lookups,
// edits, list fillers, unit conversion) and CMatDBSettings (single entries of the files).
//
// Files of the database folder: Matdb.ini [Symbols] TorqvaneSymbols/UserSymbols, Symbols.lng
// (per symbol and language "visible~description~metric unit~imperial unit"), Units.mm.lng and
// Units.in.lng (per basic unit: advanced unit = ratio, "NO" = 1 when there is none; "Ekv" names
// the equivalent basic unit of the other system and "impRatio" how many of it make one unit).
// A ratio is the number of advanced units in one basic unit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "materials/multi_lng_value.h"
#include "shell/strings_utils.h"

class CMatDB;

namespace forms {
class ComboBox;
class ListBox;
}  // namespace forms

class CMatSymbol {
public:
    CMultiLngValue m_UnitImp;
    CMultiLngValue m_UnitMet;

    const std::string& CurrLanguage() const { return currLanguage_; }
    void CurrLanguage(const std::string& language) { currLanguage_ = language; }
    const std::string& Name() const { return name_; }
    void Name(const std::string& name) { name_ = name; }
    // Texts of a language; an empty Language means the symbol's current language.
    std::string VisibleName(const std::string& Language) const;
    void VisibleName(const std::string& Language, const std::string& text);
    std::string UnitImp(const std::string& Language) const;
    void UnitImp(const std::string& Language, const std::string& text);
    std::string UnitMet(const std::string& Language) const;
    void UnitMet(const std::string& Language, const std::string& text);
    std::string Description(const std::string& Language) const;
    void Description(const std::string& Language, const std::string& text);

private:
    const std::string& Key(const std::string& Language) const { return Language.empty() ? currLanguage_ : Language; }

    std::string currLanguage_;
    std::string name_;
    CMultiLngValue visibleName_;
    CMultiLngValue description_;
};

// One basic unit with its advanced units: a metric and an imperial side, each with the basic
// unit's name and 0-based parallel lists of advanced unit names and ratios. A ratio keeps the
// text it was read from, so that a save writes it back unchanged.
class CMatAdvUnits {
public:
    std::string Name(bool MetricUnit) const { return side(MetricUnit).name; }
    void Name(bool MetricUnit, const std::string& name) { side(MetricUnit).name = name; }
    // Copies the side's names and ratios; the count (0 leaves both lists as they were).
    int GetAdvUnitNamesAndRatio(bool MetricUnit, std::vector<std::string>& AdvUnitArray,
                                std::vector<double>& AdvUnitsRatio) const;
    // Appends a name, a ratio (with its text as written), or a name and its ratio text as read.
    void AdvUnitsName(bool MetricUnit, const std::string& name);
    void AdvUnitsRatio(bool MetricUnit, double ratio);
    void AppendAdvUnit(bool MetricUnit, const std::string& name, const std::string& ratioText);
    void newAdvUnitRatio(bool MetricUnit, int index, double ratio);
    // Empties both lists of the side.
    void Clear(bool MetricUnit);
    // The text of ratio index as a unit file holds it.
    std::string RatioText(bool MetricUnit, int index) const;

private:
    struct Side {
        std::string name;
        std::vector<std::string> names;
        std::vector<double> ratios;
        std::vector<std::string> texts;
    };
    Side& side(bool metric) { return metric ? metric_ : imperial_; }
    const Side& side(bool metric) const { return metric ? metric_ : imperial_; }

    Side metric_;
    Side imperial_;
};

class CMatSymbols {
public:
    CMatDB* m_MatDBObject = nullptr;

    // Adds a symbol built whole (nothing is added when a step fails: warning 120).
    bool Add(const std::string& newSymbolName, const std::string& newVisibleSymbolName,
             const std::string& newSymbolDescription, const std::string& newSymbolUnit,
             const std::vector<std::string>& newSymbolUnitsAdv, const std::vector<double>& newSymbolAdvUnitsRatio,
             bool MetricUnit, std::string& Language);
    bool Edit(int16_t Index, const std::string& newVisibleSymbolName, const std::string& newSymbolUnit,
              const std::string& newSymbolDescription, const std::vector<std::string>& newSymbolUnitsAdv,
              const std::vector<double>& newSymbolAdvUnitsRatio, bool MetricUnit, std::string& Language);
    bool Remove(const std::string& SymbolName);
    // Loads symbols, languages and units from the database folder; the number of symbols, -1
    // with ReadFailure() when the folder's lock could not be had.
    int16_t ReadFromDB();
    const std::string& ReadFailure() const { return readFailure_; }
    // Writes Matdb.ini [Symbols], Symbols.lng and both unit files under the database folder's
    // lock, so that another editor saving at once waits: each file is replaced only when every
    // new file was staged whole (under a name of its own), what the model does not hold stays in
    // them, and symbols another editor added since the load are kept. False with SaveFailure().
    bool SaveToDB();
    // The file a failed save could not write and the system's reason ("FILE: Read-only file
    // system").
    const std::string& SaveFailure() const { return saveFailure_; }
    bool ExistSymbol(const std::string& SymbolName) const;
    // By position from 1, or by internal name without case; null when there is none.
    std::shared_ptr<CMatSymbol> Symbol(long Index) const;
    std::shared_ptr<CMatSymbol> Symbol(const std::string& Index) const;
    bool GetSymbolByColumnDescription(const std::string& ColumnDescription, const std::string& Language,
                                      std::string& Tooltip) const;
    bool GetVisibleSymbolNameByColumnDescription(std::string& Name, const std::string& ColumnDescription,
                                                 const std::string& Language) const;
    bool GetSymbolName(std::string& Name, const std::string& VisibleName, const std::string& Language) const;
    bool GetSymbolNameByColumnDescription(std::string& Name, const std::string& ColumnDescription,
                                          const std::string& Language) const;
    // The basic unit and ratio of a unit name: basic units first (ratio 1), then advanced units.
    bool GetAdvUnitRatio(const std::string& UnitName, bool& MetricUnit, std::string& BasicUnitName, bool& BasicUnit,
                         double& Ratio, const std::string& Language) const;
    bool FillListSymbol(forms::ListBox* list, TextArray& array, int16_t FillObjUnit, std::string& Language);
    bool FillCboUnits(forms::ComboBox& combo, bool MetricUnit, std::string& Language) const;
    bool FillAdvUnits(forms::ListBox& list, bool MetricUnit, const std::string& BasicUnitName,
                      std::vector<std::string>& AdvUnitsName, std::vector<double>& AdvUnitsRatio,
                      std::string& Language) const;
    // value in unit `from` expressed in unit `to`: within one basic unit through the ratios,
    // between the systems through the basic unit's "Ekv" and "impRatio". False when the units
    // are unknown or unrelated (result untouched).
    bool ConvertValue(double value, const std::string& from, const std::string& to, double& result) const;

    static std::string ComposeSymbolText(const std::string& visibleName, const std::string& description,
                                         const std::string& metricUnit, const std::string& imperialUnit);

    int16_t SymbolCount() const { return static_cast<int16_t>(symbols_.size()); }
    const std::vector<std::string>& Languages() const { return languages_; }
    const std::vector<std::shared_ptr<CMatAdvUnits>>& BasicUnits(bool MetricUnit) const {
        return MetricUnit ? metricUnits_ : imperialUnits_;
    }

private:
    bool ReadUnitsFromDB();
    int16_t GetSymbolIndex(const std::string& name) const;
    static std::string MakeColumnDescription(const std::string& visibleName, const std::string& unit);
    bool SetAdvUnits(bool MetricUnit, const std::vector<double>& ratios, const std::vector<std::string>& names,
                     const std::string& basicUnitName, const std::string& Language);
    // Sets the symbol's texts for the language and registers its basic unit.
    void ApplyTexts(CMatSymbol& symbol, const std::string& visibleName, const std::string& unit,
                    const std::string& description, const std::vector<std::string>& advanced,
                    const std::vector<double>& ratios, bool MetricUnit, const std::string& Language);
    // The database's spelling of the language, else the one that stands in for it (also in the
    // caller's variable).
    void CheckLanguage(std::string& Language) const;
    std::string File(const std::string& name) const;

    std::vector<std::shared_ptr<CMatSymbol>> symbols_;
    std::vector<std::string> languages_;
    std::vector<std::string> loadedNames_;   // the symbols of the last load, whose sections a save replaces
    std::string saveFailure_;
    std::string readFailure_;
    std::vector<std::shared_ptr<CMatAdvUnits>> metricUnits_;
    std::vector<std::shared_ptr<CMatAdvUnits>> imperialUnits_;
};

class CMatDBSettings {
public:
    CMatDB* m_MatDBObject = nullptr;

    // Appends a symbol to the list Section of Matdb.ini [Symbols] and writes its texts in the
    // program's language; false (message 106) when the list holds the name already.
    bool WriteSymbol(const std::string& newSymbol, const std::string& NewDescription, const std::string& newUnitsMetric,
                     const std::string& newUnitsImperial, const std::string& Section);
    // The registry value Units as "0" (metric) or "1"...; "0" when not set.
    std::string ReadCurrentUnit() const;
    bool FindEkvivalent(const std::string& unit, std::string& Ekviv, int16_t CurrentUnits) const;
    bool WriteAdvUnit(const std::string& advancedUnit, const std::string& UnitSection, const std::string& FileUnitName,
                      const std::string& UnitRate);
    bool EraseKeyInSection(const std::string& section, const std::string& key, bool MetricUnit);
    // Asks message 104; on Yes removes the list's selected entry and selects the last one.
    bool RemoveSymbol(forms::ListBox& list);
    // Adds an empty section for the basic unit to the unit file unless it is there; false on a
    // file error.
    bool WriteBasicUnit(const std::string& UnitSection, int16_t CurrentUnits);

private:
    bool IsNotInList(const std::string& list, const std::string& name) const;
    std::string File(const std::string& name) const;
};
