// Excel workbooks through FreeXL (BIFF files in a compound document, as Excel 5.0 and later
// write them), and folders of Excel files, whose Excel 3.0 and 4.0 files are read by the BIFF3
// and BIFF4 reader (biff.cpp). A sheet is a table: its first row names the fields (an empty name
// becomes F and the column's number), every later row up to the last cell it holds is a record.
// Values are mapped as the dBase reader maps them: numbers in their shortest text, dates as
// YYYY-MM-DD, texts as they stand, empty cells as Null. A workbook whose sheet names do not
// each open one sheet is refused, naming the file. FreeXL lays out every cell the sheets claim,
// so their claims are read first (workbook_claims.cpp) and a huge claim never reaches FreeXL;
// what it does not give (formulas' last results, which cells hold error values) is read from
// the workbook stream there too.

#include "excel_driver.h"

#include <freexl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "compound_document.h"
#include "folder.h"
#include "workbook_stream.h"

namespace dao {
namespace {

// Refuses, as SheetTable refuses a sheet of more rows than it takes, a sheet whose used range
// claims more rows than make mostRecords records (0: any number).
void CheckClaim(uint64_t rows, const std::string& table, long mostRecords) {
    if (mostRecords > 0 && rows > static_cast<uint64_t>(mostRecords) + 1)
        throw Error(kTableTooLarge, "The table '" + table + "' holds " + std::to_string(rows - 1) +
                                        " records, as its used range says; at most " + std::to_string(mostRecords) +
                                        " are taken.");
}

// Whether FreeXL may open the workbook: the cells it would lay out are few enough.
bool LaidOut(const WorkbookClaims& claims) { return claims.Cells <= kMostLaidOutCells; }

// Refuses a workbook that FreeXL may not open, naming the sheet that claims the most.
void CheckLaidOut(const WorkbookClaims& claims, const std::string& file) {
    if (LaidOut(claims)) return;
    const SheetClaim* most = nullptr;
    for (const SheetClaim& sheet : claims.Sheets)
        if (!most || sheet.Rows * sheet.Columns > most->Rows * most->Columns) most = &sheet;
    std::string why = "The sheets of the workbook " + file + " claim " + std::to_string(claims.Cells) + " cells";
    if (most)
        why += " ('" + most->Name + "' " + std::to_string(most->Rows) + " rows of " + std::to_string(most->Columns) +
               " columns)";
    throw Error(kResourcesExceeded, why + "; a workbook is read only when they claim at most " +
                                        std::to_string(kMostLaidOutCells) + ".");
}

// The bytes of a workbook file; raises kCannotOpen when it is missing.
std::string WorkbookBytes(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw Error(kCannotOpen, "Could not find file '" + path + "'.");
    return ReadWholeFile(path);
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The sheets' names as their entries give them; refused as SheetNames refuses them.
std::vector<std::string> ClaimedNames(const WorkbookClaims& claims, const std::string& path) {
    std::vector<std::string> names;
    for (const SheetClaim& sheet : claims.Sheets) names.push_back(sheet.Name);
    CheckSheetNames(names, FileName(path));
    return names;
}

// A temporary file, removed with its object.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& bytes) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "workbook-XXXXXX").string();
        const int fd = ec ? -1 : mkstemp(pattern.data());
        if (fd < 0) throw Error(kResourcesExceeded, "A temporary file for the workbook cannot be made.");
        path_ = pattern;
        const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        if (!written) {
            std::filesystem::remove(path_, ec);
            throw Error(kResourcesExceeded, "A temporary file for the workbook cannot be written.");
        }
    }
    ~TemporaryFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct Workbook {
    explicit Workbook(const std::string& path) : path_(path), stream_(ReadWorkbookStream(WorkbookBytes(path))) {
        // FreeXL reads no stream in the mini stream, nor an Excel 5.0 stream that declares UTF-16:
        // it reads a copy holding the stream as a regular one, with an 8-bit code page.
        const std::optional<std::string> eightBit = WithEightBitCodePage(stream_.Bytes);
        if (stream_.InMiniStream || eightBit)
            copy_ = std::make_unique<TemporaryFile>(CompoundDocumentOf(stream_.Name, eightBit ? *eightBit : stream_.Bytes));
        const std::string read = copy_ ? copy_->Path() : path;
        // FreeXL answers success without a handle for some streams it cannot read.
        if (freexl_open(read.c_str(), &handle) != FREEXL_OK || !handle) {
            if (handle) freexl_close(handle);
            Damaged("not an Excel workbook");
        }
    }
    ~Workbook() {
        if (handle) freexl_close(handle);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    unsigned int SheetCount() const {
        unsigned int count = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) Damaged("the sheets cannot be read");
        return count;
    }

    // The sheets' names; a workbook whose names do not each open one sheet is refused.
    std::vector<std::string> SheetNames() const {
        std::vector<std::string> names;
        for (unsigned int i = 0, count = SheetCount(); i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
                Damaged("a sheet has no name");
            names.emplace_back(name);
        }
        CheckSheetNames(names, FileName(path_));
        return names;
    }

    // The cells the sheet holds, whatever used range the file states, formulas with their last
    // results and error values as Null, named in ErrorCells; a sheet whose used range claims more
    // rows than mostRecords records take is refused too.
    Recordset ReadSheet(unsigned short sheet, const std::string& table, long mostRecords) const {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            Damaged("the sheet cannot be read");
        CheckClaim(rows, table, mostRecords);
        SheetCells cells;
        for (unsigned int row = 0; row < rows; ++row)
            for (unsigned short column = 0; column < columns; ++column)
                if (Value value = Cell(row, column)) cells[{row, column}] = std::move(value);
        // FreeXL gives a formula cell empty, an error value and a logical one as a number.
        SheetResults results = ReadSheetResults(stream_.Bytes, sheet);
        for (auto& [at, value] : results.Cells) {
            if (value) cells[at] = std::move(value);
            else cells.erase(at);
        }
        Recordset rs = SheetTable(cells, table, mostRecords);
        rs.ErrorCells = std::move(results.Errors);
        return rs;
    }

    const void* handle = nullptr;

private:
    Value Cell(unsigned int row, unsigned short column) const {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
            Damaged("the cell in row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                    " cannot be read");
        switch (cell.type) {
            case FREEXL_CELL_INT: return std::to_string(cell.value.int_value);
            case FREEXL_CELL_DOUBLE: return NumberText(cell.value.double_value);
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: return std::string(cell.value.text_value ? cell.value.text_value : "");
            default: return std::nullopt;
        }
    }

    std::string path_;
    CompoundDocument::Stream stream_;
    std::unique_ptr<TemporaryFile> copy_;
};

class ExcelWorkbook : public Database {
public:
    // A file that is no workbook fails the open.
    explicit ExcelWorkbook(std::string path) : path_(std::move(path)) {
        if (LaidOut(Claims())) const Workbook opened(path_);
    }

    std::vector<TableDef> TableDefs() const override {
        const WorkbookClaims claims = Claims();
        std::vector<TableDef> defs;
        for (const std::string& name : LaidOut(claims) ? Workbook(path_).SheetNames() : ClaimedNames(claims, path_))
            defs.push_back({name, 0});
        return defs;
    }

    Recordset OpenRecordset(const std::string& name, long mostRecords) const override {
        const WorkbookClaims claims = Claims();
        if (!LaidOut(claims)) {
            const std::vector<std::string> names = ClaimedNames(claims, path_);
            if (std::find(names.begin(), names.end(), name) == names.end())
                throw Error(kNoSuchTable, "The table '" + name + "' cannot be found.");
        }
        for (const SheetClaim& sheet : claims.Sheets)
            if (sheet.Name == name) CheckClaim(sheet.Rows, name, mostRecords);
        CheckLaidOut(claims, FileName(path_));
        Workbook book(path_);
        const std::vector<std::string> names = book.SheetNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return book.ReadSheet(static_cast<unsigned short>(i), name, mostRecords);
        throw Error(kNoSuchTable, "The table '" + name + "' cannot be found.");
    }

private:
    WorkbookClaims Claims() const { return ReadWorkbookClaims(WorkbookBytes(path_)); }

    std::string path_;
};

// The worksheets of an Excel 4.0 workbook in a folder, read without their cells; none for any
// other file (a damaged workbook too: it is listed by its file name, and reading it says what
// is wrong).
std::vector<std::string> WorkbookSheets(const std::string& path) {
    try {
        const std::string bytes = ReadWholeFile(path);
        if (!IsBiff4Workbook(bytes)) return {};
        std::vector<std::string> names = Biff34SheetNames(bytes);
        CheckSheetNames(names, FileName(path));
        return names;
    } catch (const Error&) {
        return {};
    }
}

// A file of the folder: the named sheet of an Excel 4.0 workbook, else the file's first worksheet.
Recordset ReadFolderTable(const std::string& path, const std::string& sheet, const std::string& table,
                          long mostRecords) {
    const std::string bytes = ReadWholeFile(path);
    if (!IsBiff34(bytes)) {
        const WorkbookClaims claims = ReadWorkbookClaims(bytes);
        if (!claims.Sheets.empty()) CheckClaim(claims.Sheets[0].Rows, table, mostRecords);
        CheckLaidOut(claims, FileName(path));
        Workbook book(path);
        if (book.SheetCount() == 0) Damaged("the workbook has no sheet");
        return book.ReadSheet(0, table, mostRecords);
    }
    if (IsBiff4Workbook(bytes)) CheckSheetNames(Biff34SheetNames(bytes), FileName(path));
    return ReadBiff34Sheet(bytes, sheet, table, mostRecords);
}

}  // namespace

std::unique_ptr<Database> OpenExcelWorkbook(const std::string& path) { return std::make_unique<ExcelWorkbook>(path); }

std::unique_ptr<Database> OpenExcelFolder(const std::string& folder) {
    return OpenSheetFolder(folder, {".xls", ".xlw"}, WorkbookSheets, ReadFolderTable);
}

}  // namespace dao
