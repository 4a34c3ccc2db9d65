// Folders of table files (dBase, Paradox, Excel files and workbooks): the table list, the file
// of a table, and the helpers the file readers share.

#include "folder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "outside/budgets.h"
#include "win/codepage.h"
#include "win/files.h"

namespace dao {
namespace {

namespace fs = std::filesystem;

// Turns a folder of files into a database whose tables are looked up by name, and gives the file
// readers their shared steps. Opening a folder checks only that it exists. Listing and opening
// tables then scan it afresh and hand the matching file to the reader function given at
// construction. Readers of sheets pass their cells through the table builder, which makes the
// first row into field names and the later ones into records. Failures leave as thrown Error
// values, each with a code and a message.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Keeps no list of files between calls, so a file added or removed after the open shows up in the
// next call. sheets_ may be null, which means that no file is split into sheets.
class TableFolder : public Database {
public:
    TableFolder(fs::path folder, std::vector<std::string> extensions, SheetLister sheets, SheetFileReader reader)
        : folder_(std::move(folder)),
          extensions_(std::move(extensions)),
          sheets_(std::move(sheets)),
          reader_(std::move(reader)) {}

    std::vector<TableDef> TableDefs() const override {
        std::vector<TableDef> defs;
        for (const fs::path& file : Files()) {
            const std::vector<std::string> sheets = sheets_ ? sheets_(file.string()) : std::vector<std::string>{};
            // A file without listed sheets is one table under its stem; otherwise each sheet gives
            // an entry, such as "book!Jan" for sheet Jan of book.xls.
            if (sheets.empty()) defs.push_back({file.stem().string(), 0});
            for (const std::string& sheet : sheets) defs.push_back({file.stem().string() + "!" + sheet, 0});
        }
        std::stable_sort(defs.begin(), defs.end(), [](const TableDef& a, const TableDef& b) { return a.Name < b.Name; });
        return defs;
    }

    Recordset OpenRecordset(const std::string& name, long mostRecords) const override {
        const std::string wanted = Lower(name);
        // File stems are tried across the whole folder before any sheet, so a file a!b.xls wins
        // over sheet b of a.xls. The empty sheet name tells the reader that none was asked for.
        for (const fs::path& file : Files())
            if (Lower(file.stem().string()) == wanted) return reader_(file.string(), "", file.stem().string(), mostRecords);
        // FILE!SHEET: a sheet of a workbook file.
        for (const fs::path& file : Files()) {
            // The "!" belongs to the compared prefix, so "ab!x" is not taken for a sheet of a file
            // named a.
            const std::string stem = Lower(file.stem().string()) + "!";
            if (!sheets_ || wanted.compare(0, stem.size(), stem) != 0) continue;
            for (const std::string& sheet : sheets_(file.string()))
                if (Lower(sheet) == wanted.substr(stem.size()))
                    return reader_(file.string(), sheet, file.stem().string() + "!" + sheet, mostRecords);
        }
        throw Error(kNoSuchTable, "The table '" + name + "' cannot be found.");
    }

private:
    // The folder's files of the driver's extensions, in the order of their names.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        // With the error code, a folder that can no longer be opened gives an empty list instead
        // of a filesystem exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder_, ec))
            if (std::find(extensions_.begin(), extensions_.end(), Lower(entry.path().extension().string())) !=
                extensions_.end())
                files.push_back(entry.path());
        // Directory order is unspecified; sorting makes the choice repeatable when two files share
        // a stem, as a.xls and a.xlw do.
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path folder_;
    std::vector<std::string> extensions_;
    SheetLister sheets_;
    SheetFileReader reader_;
};

}  // namespace

std::unique_ptr<Database> OpenTableFolder(const std::string& folder, const std::string& extension,
                                          TableFileReader reader) {
    // The null lister turns off FILE!SHEET names, and the wrapper drops the sheet, table name and
    // record limit, since the reader takes a path alone.
    return OpenSheetFolder(folder, {extension}, nullptr,
                           [reader](const std::string& path, const std::string&, const std::string&, long) {
                               return reader(path);
                           });
}

std::unique_ptr<Database> OpenSheetFolder(const std::string& folder, std::vector<std::string> extensions,
                                          SheetLister sheets, SheetFileReader reader) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw Error(kCannotOpen, "Could not find the folder '" + folder + "'.");
    return std::make_unique<TableFolder>(folder, std::move(extensions), std::move(sheets), std::move(reader));
}

Recordset SheetTable(const SheetCells& cells, const std::string& table, long mostRecords) {
    // The last key holds the highest row, as cells are ordered by row first, but the widest column
    // can lie in any row. Cells at (0,0), (2,7) and (5,1) give 6 rows and 8 columns.
    size_t rows = cells.empty() ? 0 : cells.rbegin()->first.first + 1, columns = 0;
    for (const auto& [at, value] : cells) columns = std::max(columns, at.second + 1);
    // The extra row is the one naming the fields: a limit of 10 allows 11 rows. Zero or less means
    // no limit. The test comes before the records are allocated.
    if (mostRecords > 0 && rows > static_cast<size_t>(mostRecords) + 1)
        throw Error(kTableTooLarge, "The table '" + table + "' holds " + std::to_string(rows - 1) +
                                        " records; at most " + std::to_string(mostRecords) + " are taken.");
    Recordset rs;
    for (size_t c = 0; c < columns; ++c) {
        const auto name = cells.find({0, c});
        rs.Fields.push_back(name != cells.end() && name->second && !name->second->empty() ? *name->second
                                                                                           : "F" + std::to_string(c + 1));
    }
    // Without the guard, rows - 1 would wrap around for a sheet with no cells. Rows that hold no
    // cells still become records, all Null.
    if (rows > 1) rs.Records.assign(rows - 1, std::vector<Value>(columns));
    for (const auto& [at, value] : cells)
        if (at.first > 0) rs.Records[at.first - 1][at.second] = value;
    return rs;
}

// Names are compared in lower case because TableFolder looks them up that way.
void CheckSheetNames(const std::vector<std::string>& names, const std::string& file) {
    std::map<std::string, std::string> seen;   // lower case -> as written
    for (const std::string& name : names) {
        if (name.empty()) Damaged("the workbook " + file + " has a sheet without a name, which no table name opens");
        // emplace leaves an existing entry alone, so on a clash at->second is still the first
        // spelling, which the message quotes.
        const auto [at, added] = seen.emplace(Lower(name), name);
        if (!added)
            Damaged("the sheets '" + at->second + "' and '" + name + "' of the workbook " + file +
                    " share one name, case aside, so one table name would open both");
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    if (win::readFile(path, bytes, outside::budget::kImportBytes)) return bytes;
    // errno still comes from readFile here; EFBIG marks a file over the budget, which gets its own
    // message below.
    if (errno != EFBIG) throw Error(kCannotOpen, "Could not read '" + path + "': " + win::fileFailure(errno) + ".");
    const std::optional<win::FileInfo> info = win::fileInfo(path);
    throw Error(kCannotOpen, "The file '" + path + "' holds " + (info ? std::to_string(info->size) : std::string("more")) +
                                 " bytes, more than an import reads (" + std::to_string(outside::budget::kImportBytes) +
                                 "): it is not read.");
}

std::string DriverText(const std::string& text) { return win::textAsUtf8(text); }

namespace {

// iconv's name of a Windows code page number.
std::string CodePageCharset(int page) {
    // The Macintosh pages go by names of their own; other numbers take the CP prefix, so 1252
    // becomes CP1252.
    switch (page) {
        case 10000: return "MACINTOSH";
        case 10006: return "MAC-GREEK";
        case 10007: return "MAC-CYRILLIC";
        case 10029: return "MAC-CENTRALEUROPE";
        default: return "CP" + std::to_string(page);
    }
}

}  // namespace

FileCodePage::FileCodePage(int page, const std::string& declared) {
    if (page == 0) return;
    charset_ = CodePageCharset(page);
    // A trial decode finds an unsupported page at construction, before any field is read.
    if (!win::decodeText("", charset_))
        UnreadableCodePage("The table declares " + declared + ", which this system cannot read.");
}

std::string FileCodePage::Text(const std::string& bytes) const {
    if (charset_.empty()) return DriverText(bytes);
    return win::decodeText(bytes, charset_).value_or(std::string());
}

void UnreadableCodePage(const std::string& why) { throw Error(kUnreadableCodePage, why); }

// Must always throw: callers go on to use what they checked, with no return after the call.
void Damaged(const std::string& why) {
    throw Error(kDamagedDatabase, "The database is damaged or is not a database (" + why + ").");
}

}  // namespace dao
