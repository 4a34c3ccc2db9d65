// The six standard-part tables of the program's data file ("RETRINGS", "KEYS", "LOCKWASHERS",
// "NECKS1", "NECKS2", "NECKS3"), each on a data handle of its own, and the lookups by diameter:
// the fitting row of a key or undercut table is the first whose key (in the current unit)
// reaches the diameter; a retaining ring or lock nut fits only the size its row lists. A
// diameter no row fits has no fitting row: nothing of the table applies to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shaft/feature_parameters.h"

namespace Database {

// The program's own data file, which names its standard-part tables.
inline constexpr const char* kProgramDataFile = "XavData|rotacalc.cbf";

// Opens the six tables named by the program's main data handle (by the program's own data file
// when the calculation names none), for the calculation standard ("RETRINGS" in the language
// "CZ"); a step that fails is skipped. A table XavCBF::AttachDataFile refuses stays unopened and,
// while a protocol loads, refuses it. Tables opened before are closed first; the handles stay
// open until the next opening.
void OpenStandardTables(const std::string& standard);
// The handles (0 for a table that is not open).
const GlobalHridel::StandardTableHandles& StandardTables();
// The handle of a table by its name; 0 for another name.
int16_t StandardTable(const std::string& name);

// What a looked-up value does to its control.
enum class FillTarget {
    Parameter,  // the control shows the value
    SlotDepth,  // the control shows the row's key less the value (depth of the lock-washer slot)
    EdgeSize,   // the value is a least size: the control's text is raised to it, never lowered
};

// The text a control shows after the lookup of `valueColumn` in the row fitting the diameter
// `diameterText` (its leading number): the value converted into `unit` and formatted; for
// EdgeSize the control's own text when it is not smaller; `defaultText` when no row fits or the
// cell is empty (EdgeSize: the control's own text).
std::string FillStandardValues(int16_t table, const std::string& keyColumn, const std::string& valueColumn,
                               const std::string& diameterText, const std::string& controlText, FillTarget target,
                               const std::string& defaultText, const std::string& unit);

// Makes the row fitting the diameter `value` current; its number, or none when no row fits.
std::optional<int> FindStandardRow(int16_t table, const std::string& keyColumn, const std::string& value,
                                   const std::string& unit);

// The list values of a column in the current row, converted into `unit` and formatted; an empty
// list when the column has none.
std::vector<std::string> GetColumnListValues(int16_t table, const std::string& column, const std::string& unit);

}  // namespace Database
