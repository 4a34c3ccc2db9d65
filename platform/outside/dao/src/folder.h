// The folder drivers' common part: a folder whose files of its extensions are its tables, each
// named by its file name without the extension (a workbook's sheets as FILE!SHEET) and found
// without regard to case; and the helpers the file readers share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dao/dao.h"

namespace dao {

// Reads the file of one table; raises Error.
using TableFileReader = std::function<Recordset(const std::string& path)>;

// folder: a native folder path; extension with its dot, in lower case. Raises kCannotOpen when
// the folder is missing.
std::unique_ptr<Database> OpenTableFolder(const std::string& folder, const std::string& extension,
                                          TableFileReader reader);

// The names of the sheets of a file that holds several tables, listed as FILE!SHEET; none for
// a file that is one table.
using SheetLister = std::function<std::vector<std::string>(const std::string& path)>;
// Reads the table of a file, or its sheet of the name given (as the lister gave it), named
// `table` in the folder; mostRecords as Database::OpenRecordset takes it. Raises Error.
using SheetFileReader = std::function<Recordset(const std::string& path, const std::string& sheet,
                                                const std::string& table, long mostRecords)>;

// As OpenTableFolder, for files of any of the extensions (with their dots, in lower case), some
// of which may hold several tables. A name without "!" is always a file's own table.
std::unique_ptr<Database> OpenSheetFolder(const std::string& folder, std::vector<std::string> extensions,
                                          SheetLister sheets, SheetFileReader reader);

// The cells a sheet holds by row and column (from 0); a cell it does not hold is Null.
using SheetCells = std::map<std::pair<size_t, size_t>, Value>;

// A sheet as a table, reaching as far as its cells: the first row names the fields (an empty
// name becomes F and the column's number), every later row is a record. More than mostRecords
// records (0: any number) raise kTableTooLarge naming `table`, before the table is built.
Recordset SheetTable(const SheetCells& cells, const std::string& table, long mostRecords);

// Refuses (kDamagedDatabase, naming the file) a workbook whose sheet names do not each open one
// sheet: a name that is empty, or two that differ only in case.
void CheckSheetNames(const std::vector<std::string>& names, const std::string& file);

// The bytes of a file; raises kCannotOpen when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A text of the drivers' files as UTF-8 (texts that are not UTF-8 are taken as Windows-1252).
std::string DriverText(const std::string& text);

// The code page a table file declares, reading its texts as UTF-8.
class FileCodePage {
public:
    // page: a Windows code page number (437, 850, 1250, 10000 for Mac Roman...), 0 when the file
    // declares none (its texts are then read as DriverText reads them); declared: how the file
    // names it, for the refusal. Raises kUnreadableCodePage when this system cannot read the page.
    FileCodePage(int page, const std::string& declared);
    std::string Text(const std::string& bytes) const;

private:
    std::string charset_;   // iconv's name, "" when none is declared
};

// Raises kUnreadableCodePage with the reason.
[[noreturn]] void UnreadableCodePage(const std::string& why);

// An unsigned little-endian number of `size` bytes (at most 4) at `at` of a file's bytes.
inline uint32_t LittleEndian(std::string_view bytes, size_t at, size_t size) {
    uint32_t v = 0;
    for (size_t i = 0; i < size; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}
inline unsigned U16(std::string_view bytes, size_t at) { return LittleEndian(bytes, at, 2); }
inline uint32_t U32(std::string_view bytes, size_t at) { return LittleEndian(bytes, at, 4); }
// A little-endian IEEE double at `at`.
inline double F64(std::string_view bytes, size_t at) {
    const uint64_t bits = U32(bytes, at) | static_cast<uint64_t>(U32(bytes, at + 4)) << 32;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Raises kDamagedDatabase with the reason.
[[noreturn]] void Damaged(const std::string& why);

}  // namespace dao
