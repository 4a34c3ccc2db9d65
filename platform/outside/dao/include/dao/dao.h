// The data access objects of the material import: an outside database opened by name and
// connect text, its table definitions, and a table read as a record set (field names and
// records whose values may be Null). Stand-ins of the drivers:
//   ""                  a desktop database file: an SQLite file (tables of type "table"; views and
//                       SQLite's own tables carry other attributes)
//   "Dbase III;", "Dbase IV;", "FoxPro 2.0;", "FoxPro 2.5;", "FoxPro 2.6;"
//                       a folder of .dbf files, one table each (the name is the file name
//                       without ".dbf"), memo texts from the .dbt (FoxPro: .fpt) file of its name
//   "Paradox 3.X;", "Paradox 4.X;"
//                       a folder of Paradox .db files, one table each; the header and block chain are
//                       checked first (a disagreement raises 3049 naming the file and why),
//                       memo texts come from the record or the .mb file, binary columns are refused
//   dBase and Paradox texts are read in the code page the file declares (dBase: the language
//   driver of its header; Paradox: its header's code page), as Windows-1252 where it declares
//   none; a page this system cannot read, or a language driver it does not know, raises
//   kUnreadableCodePage naming it.
//   "Excel 3.0;", "Excel 4.0;"
//                       a folder of .xls and .xlw files: a worksheet file is one table (the
//                       first sheet of a later version's workbook), a BIFF4 workbook gives a
//                       table per worksheet, named FILE!SHEET
//   "Excel 5.0"         an .xls workbook whose sheets are its tables
//   Excel files are read as Excel 3.0 and 4.0 save them (BIFF3 and BIFF4 streams on their own)
//   and as BIFF files in a compound document (as Excel 5.0 and later write them, streams below
//   the document's cutoff in its mini stream); a formula cell holds its last result; a sheet's
//   first row names its fields, and its table reaches as far as the cells it holds (the used
//   range a file states is a claim). A workbook with a sheet without a name, or with two sheet
//   names that differ only in case, is refused: no table name would open that one sheet.
//   The reader of later workbooks lays out every cell of every used range their sheets claim,
//   so such a workbook is read only when those come to at most kMostLaidOutCells cells, and a
//   sheet that claims more rows than the caller takes is refused as one that holds them.
//   any other           error 3170 (no installable driver: Btrieve)
// Every source is opened read-only whatever readOnly says, and nothing is ever repaired: a
// damaged file raises 3049 and stays as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dao {

constexpr int kDamagedDatabase = 3049;    // "The database is damaged or is not a database."
constexpr int kNoInstallableIsam = 3170;  // "Could not find installable ISAM."
constexpr int kNoSuchTable = 3078;        // "The table 'x' cannot be found."
constexpr int kCannotOpen = 3024;         // "Could not find file 'x'."
constexpr int kTableTooLarge = 3183;      // more records than the caller takes
constexpr int kResourcesExceeded = 3035;  // "System resource exceeded."
constexpr int kUnexpectedFormat = 3274;   // "External table is not in the expected format."
// A code page a table declares that this system cannot read, or a language driver it does not
// know (the stand-in's own number: Jet has none for it).
constexpr int kUnreadableCodePage = 3900;

// Attributes of a table definition: 0 for an ordinary local table.
constexpr long dbSystemObject = 0x80000002L;
constexpr long dbHiddenObject = 0x1L;
constexpr long dbAttachedTable = 0x40000000L;

class Error : public std::runtime_error {
public:
    Error(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int Number() const { return number_; }
    std::string Description() const { return what(); }

private:
    int number_;
};

struct TableDef {
    std::string Name;
    long Attributes = 0;
};

using Value = std::optional<std::string>;  // nullopt: Null

// A whole table: its field names and its records in their stored order. Numbers are in their
// shortest text (7850, 0.3, 1E-05), dates as YYYY-MM-DD, logical values as True/False. The cells
// of a later version's Excel sheet that hold error values come in as Null and are named in
// ErrorCells with their value ("C3 (#DIV/0!)").
struct Recordset {
    std::vector<std::string> Fields;
    std::vector<std::vector<Value>> Records;
    std::vector<std::string> ErrorCells;
    long RecordCount() const { return static_cast<long>(Records.size()); }
};

class Database {
public:
    virtual ~Database() = default;
    virtual std::vector<TableDef> TableDefs() const = 0;
    // Raises kNoSuchTable for an unknown name, kDamagedDatabase for unreadable contents. A sheet
    // whose cells make more than mostRecords records (0: any number) raises kTableTooLarge,
    // naming the table, before its table is built; the other drivers read their tables whole.
    virtual Recordset OpenRecordset(const std::string& name, long mostRecords = 0) const = 0;
};

// name: a Windows or native path (a file, or a folder for the folder kinds). Raises Error.
std::unique_ptr<Database> OpenDatabase(const std::string& name, bool exclusive, bool readOnly,
                                       const std::string& connect);

// The memo file of a dBase table (.dbt, FoxPro .fpt): its name, and its bytes (nullopt when it
// is missing).
struct MemoFile {
    std::string Name;
    std::optional<std::string> Bytes;
};

// One dBase (.dbf) file read whole, its memo fields' texts from its memo file; raises
// kDamagedDatabase naming what is wrong with it (a memo file that is missing or damaged, by its
// name), and kUnreadableCodePage naming a code page it declares that cannot be read.
Recordset ReadDbf(const std::string& bytes, const MemoFile& memo = {});

// A sheet of an Excel file: its name ("" for a file that is one worksheet) and its table.
struct Sheet {
    std::string Name;
    Recordset Table;
};

// True when the bytes begin as an Excel 3.0 or 4.0 worksheet or an Excel 4.0 workbook does.
bool IsBiff34(const std::string& bytes);
bool IsBiff4Workbook(const std::string& bytes);

// One Excel 3.0 or 4.0 file read whole: the worksheet of a BIFF3 or BIFF4 worksheet file, or the
// worksheets of a BIFF4 workbook in their order (charts and macro sheets left out). Raises
// kDamagedDatabase naming what is wrong with it.
std::vector<Sheet> ReadBiff34(const std::string& bytes);
// The names of a BIFF4 workbook's worksheets in their order, read without their cells; none for
// a worksheet file. Raises kDamagedDatabase as ReadBiff34 does for the workbook's structure.
std::vector<std::string> Biff34SheetNames(const std::string& bytes);
// One worksheet of an Excel 3.0 or 4.0 file, the others not read: a worksheet file's own, or the
// workbook's worksheet of that name ("" the first). kTableTooLarge names `table` as
// OpenRecordset does; kNoSuchTable when the workbook has no worksheet of that name.
Recordset ReadBiff34Sheet(const std::string& bytes, const std::string& sheet, const std::string& table,
                          long mostRecords);

// What an Excel 5.0 or later workbook claims, read without laying out any cell: its sheets in
// their order (worksheets, charts and macro sheets alike) with their names and the used range
// each states (rows and columns counted from the sheet's first; 0 when it states none), and the
// cells of every used range its stream states, together.
struct SheetClaim {
    std::string Name;
    uint64_t Rows = 0;
    uint64_t Columns = 0;
};
struct WorkbookClaims {
    std::vector<SheetClaim> Sheets;
    uint64_t Cells = 0;
};
// The cells of one whole Excel 97 sheet: a workbook that claims more is not read.
constexpr uint64_t kMostLaidOutCells = uint64_t{65536} * 256;
// The bytes of a compound document whose "Workbook" or "Book" stream holds BIFF5 or BIFF8
// records. Raises kDamagedDatabase naming what is wrong with it.
WorkbookClaims ReadWorkbookClaims(const std::string& bytes);

// The text form of a number as the import shows it (15 significant digits, no trailing zeros).
std::string NumberText(double value);

}  // namespace dao
