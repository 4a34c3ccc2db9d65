// The material database module: the program's single database object, the database's message
// table (matdb.lng of the program folder), column captions and the warning box; and the
// material settings in the registry (database folder, data-changed mark).
#pragma once

#include <string>
#include <vector>

#include "materials/mat_table.h"

class CMatDB;

namespace forms {
class ComboBox;
class Grid;
}  // namespace forms

namespace MatDB {

// The program's database object: created and opened on the folder of MatDBSettings::GetDBPath
// on first use; a folder that cannot be opened is reported once and the object kept.
CMatDB& GetMatDB();
// Reads matdb.lng of the program folder in the user-interface language into the table.
void LoadMessages();
// <application folder>matdb.lng.
std::string GetMessageFilePath();
// Message n of the table (loaded on first use); "" for a number the table does not hold.
std::string GetMessage(int n);
// Message n with its first "%s" replaced by the text.
std::string GetMessage(int n, const std::string& text);
// Message n with "%1", "%2", ... replaced by the parts in order.
std::string FillMessage(int n, const std::vector<std::string>& parts);
// A path as messages show it: the system's own form ("/" separators), whatever form it has.
std::string ShownPath(const std::string& path);
// What a cell of a column with a unit may hold: nothing, or a number as a protocol's number is
// read (ExactNumbers::FiniteNumber: "," or "." as the decimal point, blanks around it, within the
// double range). False for any other text ("abc", "12 MPa", "1e400", "inf", "210 000") and for a
// "," that may group thousands ("210,000", "1.000,5").
bool IsNumberCell(const std::string& text);
// Why IsNumberCell refuses the text when the reason is not plain (a "," that may group
// thousands): the sentence that says so after a blank; "" otherwise.
std::string NotNumberReason(const std::string& text);
// The warning of a cell that is no such number, naming the table, the row (from 1), the column
// and the text.
std::string NotNumberMessage(const std::string& table, long row, const std::string& column, const std::string& text);
// Why a cell typed into a column with a unit is refused, naming the table, the row (from 1), the
// column's caption and the text, with the reason when it is not plain; "" when IsNumberCell
// takes the text. The editor and the selection window both ask it.
std::string TypedCellRefusal(const std::string& table, long row, const std::string& column, const std::string& text);
// Characters the database's files separate with: a symbol's name, a unit and an advanced unit
// may hold none of them (the comma lists of the tables and Matdb.ini, the "~" fields and quotes
// of Symbols.lng, the sections and keys of the unit files); a description none of kTextSeparators.
// Line ends and tabs are never taken.
constexpr const char* kNameSeparators = ",~[]\"=;";
constexpr const char* kTextSeparators = "~\"";
// The refusal of a text that holds one of the separators or a control character: the field's
// caption, the text and the character ("\",\"", or its code for a control character); "" when
// the text holds none.
std::string SeparatorRefusal(const std::string& field, const std::string& text, const char* separators);
// Why a chosen row cannot give a calculation the values it takes, "" when it can. required: the
// column names the program takes (a comma list, as it asks for them); cells: the row's cells in
// column order. Each of them must be there and not empty, and one whose column has a unit or whose
// symbol the database gives a unit (E, G, ro, strengths) a number as IsNumberCell reads it. The
// warning names the table, the row (from 1), the material (the cell of the column "Material",
// else the first cell), the column and the text.
std::string TakenValuesMessage(const CMatDB& db, const std::string& table, long row, const MatSymbolList& columns,
                               const std::vector<std::string>& cells, const std::string& required);
// The language of the database's texts that the code names (its own spelling of it: "CS" for
// "cz"), or an empty text when the database has no texts in that language.
std::string DatabaseLanguage(CMatDB& db, const std::string& code);
// True when a directory listing of the path finds a file.
bool FileExists(const std::string& path);
// A column caption: the name, then " [", the unit translated by the database and "]", unless
// the unit is "ND".
std::string ColumnHeaderText(const CMatDB& db, const std::string& name, const std::string& unit,
                             const std::string& language);
// titles(i) := the caption of column i in the language; false (titles untouched) without columns.
bool GetColumnHeaders(const CMatDB& db, const MatSymbolList& symbols, TextArray& titles,
                      const std::string& language);
// A grid from column titles and row texts (cells TAB-separated): titles in row 0 from column 1,
// row numbers in column 0, fixed row 0 when there are rows, fixed column 0, columns sized.
bool FillGridFromArrays(const TextArray& titles, const TextArray& rows, forms::Grid& grid);
// A grid from a unit list (","), a name list (TAB) and rows (TAB-separated cells, from 1): false
// and an empty grid unless there are as many units as names and at least one. Titles are the
// names followed by " [unit]" (the unit translated for the language) unless the unit is "ND".
bool FillGridWithRows(const std::string& units, const std::string& names, const TextArray& rows, forms::Grid& grid,
                      const std::string& language);
// Column widths from the widest text of each column plus 8 pixels; with onlyHidden only the
// columns of width 0 (which shows them again).
void AutoSizeGridColumns(forms::Grid& grid, bool onlyHidden);
// Widens the column to its cell in the row when the cell's text needs more room (plus 8 pixels);
// a cell's edit costs the same whatever the number of rows.
void FitGridColumn(forms::Grid& grid, int row, int col);
// Hides (width 0) the columns whose symbol, found by the title in row 0, is not among showOnly
// (when it lists any) or is among exclude; both are comma lists of symbol names.
void ApplyColumnFilter(const CMatDB& db, forms::Grid& grid, const std::string& showOnly, const std::string& exclude);
// True when an item of the combo box equals the text, both in capitals.
bool ComboContains(const std::string& text, const forms::ComboBox& combo);
// The unit list completed with "ND" up to one unit per symbol (TAB list); units holds it too.
std::string PadUnitList(std::string& units, const std::string& symbols);
// A message box (style as MsgBox) unless the program runs quietly; the answer, 0 when quiet.
int ShowMessage(const std::string& text, int style);

// Forgets the database object and the message table (tests).
void ResetModule();

}  // namespace MatDB

namespace MatDBSettings {

// Settings under the common calculation-programs key + "Mat\": read from the current user, then
// the machine, then the default; written for the current user.
std::string GetMatSetting(const std::string& name, const std::string& defaultValue);
void SaveMatSetting(const std::string& name, const std::string& value);
// The database folder: the setting DBPath, else the XAVData database folder followed by "Mat".
std::string GetDBPath();
// DataChanged := "1".
void SetDataChanged();

}  // namespace MatDBSettings
