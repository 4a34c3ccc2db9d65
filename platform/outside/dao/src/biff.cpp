// Excel 3.0 and 4.0 files as those versions save them: a BIFF3 or BIFF4 record stream on its
// own (no compound document). A worksheet file is one BOF ... EOF substream; a BIFF4 workbook
// is its globals' substream followed, for each sheet, by a SHEETHDR record (the sheet's name)
// and the sheet's own substream. Read: numbers, RK numbers, labels, Boolean cells and the cached
// results of formulas; the used range (DIMENSIONS) is only checked to lie inside the sheet, as
// a table reaches as far as the cells a sheet holds. Everything else is skipped. Values are
// mapped as the other drivers map them: numbers in their shortest text, texts as UTF-8,
// Booleans as True/False, empty and error cells as Null. Listing a workbook's sheets reads none
// of their cells, and reading one sheet reads no other's.

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dao/dao.h"
#include "folder.h"

namespace dao {
namespace {

constexpr int kEof = 0x000A;
constexpr int kFilePass = 0x002F;
constexpr int kSheetHeader = 0x008F;
constexpr int kDimensions = 0x0200;
constexpr int kNumber = 0x0203;
constexpr int kLabel = 0x0204;
constexpr int kBoolErr = 0x0205;
constexpr int kFormula3 = 0x0206;
constexpr int kString = 0x0207;
constexpr int kRk = 0x027E;
constexpr int kFormula4 = 0x0406;
constexpr int kBof3 = 0x0209;
constexpr int kBof4 = 0x0409;

constexpr int kWorksheet = 0x0010;
constexpr int kWorkbookGlobals = 0x0100;

// The sheet size of Excel 3.0 and 4.0.
constexpr unsigned kMaxRows = 16384;
constexpr unsigned kMaxColumns = 256;

bool IsBof(unsigned type) { return type == kBof3 || type == kBof4; }

struct Record {
    unsigned type = 0;
    std::string_view data;
};

class Records {
public:
    explicit Records(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    Record Next() {
        if (bytes_.size() - at_ < 4) Damaged("a record is cut short");
        const size_t size = U16(bytes_, at_ + 2);
        if (bytes_.size() - at_ - 4 < size) Damaged("a record is cut short");
        Record r{U16(bytes_, at_), bytes_.substr(at_ + 4, size)};
        at_ += 4 + size;
        return r;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// The substream type of a BOF record.
unsigned BofKind(const Record& bof) {
    if (!IsBof(bof.type) || bof.data.size() < 4) Damaged("a sheet does not begin with a BOF record");
    return U16(bof.data, 2);
}

void Need(const Record& r, size_t size) {
    if (r.data.size() < size) Damaged("a cell record is cut short");
}

// A text of 8-bit characters after its length (of lengthBytes bytes) at `at`.
std::string ByteString(const Record& r, size_t at, int lengthBytes) {
    Need(r, at + lengthBytes);
    const size_t length = lengthBytes == 1 ? static_cast<unsigned char>(r.data[at]) : U16(r.data, at);
    if (r.data.size() < at + lengthBytes + length) Damaged("a text is cut short");
    return DriverText(std::string(r.data.substr(at + lengthBytes, length)));
}

// An RK number: a 30-bit integer or the upper 30 bits of a double, divided by 100 when bit 0 says.
double RkValue(uint32_t rk) {
    double v;
    if (rk & 2) {
        v = static_cast<double>(static_cast<int32_t>(rk) >> 2);
    } else {
        const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 1 ? v / 100 : v;
}

// The cells of a worksheet: the records after its BOF up to its EOF (a stream that ends
// without EOF keeps what it had).
SheetCells ReadCells(Records& records) {
    SheetCells cells;
    auto put = [&](size_t row, size_t column, Value v) {
        if (row >= kMaxRows || column >= kMaxColumns) Damaged("a cell lies outside the sheet");
        cells[{row, column}] = std::move(v);
    };
    auto putAt = [&](const Record& r, Value v) { put(U16(r.data, 0), U16(r.data, 2), std::move(v)); };
    size_t formulaRow = 0, formulaColumn = 0;
    bool stringFollows = false;
    while (!records.AtEnd()) {
        const Record r = records.Next();
        if (r.type == kEof) break;
        if (r.type == kString && stringFollows) {
            put(formulaRow, formulaColumn, ByteString(r, 0, 2));
            stringFollows = false;
            continue;
        }
        stringFollows = false;
        switch (r.type) {
            case kFilePass: Damaged("the file is protected by a password");
            case kDimensions:
                Need(r, 8);
                if (U16(r.data, 2) > kMaxRows || U16(r.data, 6) > kMaxColumns) Damaged("the used range lies outside the sheet");
                break;
            case kNumber: Need(r, 14); putAt(r, NumberText(F64(r.data, 6))); break;
            case kRk: Need(r, 10); putAt(r, NumberText(RkValue(U32(r.data, 6)))); break;
            case kLabel: Need(r, 6); putAt(r, ByteString(r, 6, 2)); break;
            case kBoolErr:
                Need(r, 8);
                putAt(r, r.data[7] == 0 ? Value(r.data[6] ? "True" : "False") : std::nullopt);
                break;
            case kFormula3:
            case kFormula4: {
                Need(r, 14);
                if (U16(r.data, 12) != 0xFFFF) {
                    putAt(r, NumberText(F64(r.data, 6)));
                    break;
                }
                // Not a number: the first byte of the result says what it is.
                switch (r.data[6]) {
                    case 0:  // a text, in the STRING record that follows
                        putAt(r, std::nullopt);
                        formulaRow = U16(r.data, 0);
                        formulaColumn = U16(r.data, 2);
                        stringFollows = true;
                        break;
                    case 1: putAt(r, Value(r.data[8] ? "True" : "False")); break;
                    case 3: putAt(r, std::string()); break;
                    default: putAt(r, std::nullopt); break;  // an error value
                }
                break;
            }
            default:
                if (IsBof(r.type)) Damaged("a sheet holds another sheet");
                break;
        }
    }
    return cells;
}

// Skips the records of a substream whose BOF was read, up to its EOF (nested substreams too).
void SkipSubstream(Records& records) {
    for (int depth = 1; depth > 0;) {
        if (records.AtEnd()) return;
        const Record r = records.Next();
        if (IsBof(r.type)) ++depth;
        else if (r.type == kEof) --depth;
    }
}

}  // namespace

bool IsBiff34(const std::string& bytes) {
    return bytes.size() >= 8 && IsBof(U16(bytes, 0)) && U16(bytes, 2) >= 4 &&
           (U16(bytes, 6) == kWorksheet || U16(bytes, 6) == kWorkbookGlobals);
}

bool IsBiff4Workbook(const std::string& bytes) { return IsBiff34(bytes) && U16(bytes, 6) == kWorkbookGlobals; }

namespace {

// Walks a BIFF4 workbook whose globals' BOF was read: the globals, then each sheet after the
// header that names it. `worksheet` gets each worksheet's name with the records after its BOF
// and reads or skips its substream; charts, macro sheets and sheets without a header are skipped.
void EachWorksheet(Records& records, const std::function<void(std::string name, Records& sheet)>& worksheet) {
    SkipSubstream(records);
    while (!records.AtEnd()) {
        const Record header = records.Next();
        if (IsBof(header.type)) SkipSubstream(records);   // a sheet without a name
        if (header.type != kSheetHeader) continue;
        Need(header, 5);
        std::string name = ByteString(header, 4, 1);
        if (records.AtEnd()) Damaged("the sheet '" + name + "' is missing");
        if (BofKind(records.Next()) == kWorksheet) worksheet(std::move(name), records);
        else SkipSubstream(records);
    }
}

// The records of an Excel 3.0 or 4.0 file after its first BOF, and whether it is a workbook.
Records Opened(const std::string& bytes, bool& workbook) {
    if (!IsBiff34(bytes)) Damaged("not an Excel 3.0 or 4.0 worksheet or workbook");
    Records records(bytes);
    workbook = BofKind(records.Next()) != kWorksheet;
    return records;
}

}  // namespace

std::vector<Sheet> ReadBiff34(const std::string& bytes) {
    bool workbook = false;
    Records records = Opened(bytes, workbook);
    std::vector<Sheet> sheets;
    if (!workbook) {
        sheets.push_back({"", SheetTable(ReadCells(records), "", 0)});
        return sheets;
    }
    EachWorksheet(records, [&](std::string name, Records& sheet) {
        Recordset table = SheetTable(ReadCells(sheet), name, 0);
        sheets.push_back({std::move(name), std::move(table)});
    });
    return sheets;
}

std::vector<std::string> Biff34SheetNames(const std::string& bytes) {
    bool workbook = false;
    Records records = Opened(bytes, workbook);
    std::vector<std::string> names;
    if (workbook) EachWorksheet(records, [&](std::string name, Records& sheet) {
        names.push_back(std::move(name));
        SkipSubstream(sheet);
    });
    return names;
}

Recordset ReadBiff34Sheet(const std::string& bytes, const std::string& sheet, const std::string& table, long mostRecords) {
    bool workbook = false;
    Records records = Opened(bytes, workbook);
    if (!workbook) return SheetTable(ReadCells(records), table, mostRecords);
    std::optional<SheetCells> cells;
    EachWorksheet(records, [&](const std::string& name, Records& at) {
        if (cells || (!sheet.empty() && name != sheet)) return SkipSubstream(at);
        cells = ReadCells(at);
    });
    if (!cells && sheet.empty()) Damaged("the workbook has no worksheet");
    if (!cells) throw Error(kNoSuchTable, "The table '" + sheet + "' cannot be found.");
    return SheetTable(*cells, table, mostRecords);
}

}  // namespace dao
