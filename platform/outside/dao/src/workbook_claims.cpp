// What an Excel 5.0 or later workbook claims before any cell is laid out: its sheet entries
// (BOUNDSHEET) and used ranges (DIMENSIONS), read from the compound document's workbook stream
// as FreeXL finds and walks it; and what FreeXL does not give of a sheet: its formulas' last
// results (FORMULA, with its text in the STRING record after it) and its cells of error values.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "compound_document.h"
#include "dao/dao.h"
#include "folder.h"
#include "win/codepage.h"
#include "workbook_stream.h"

namespace dao {
namespace claims {

constexpr unsigned kBof = 0x0809;
constexpr unsigned kEof = 0x000A;
constexpr unsigned kFilePass = 0x002F;
constexpr unsigned kBoundSheet = 0x0085;
constexpr unsigned kDimensions = 0x0200;
constexpr unsigned kBiff5 = 0x0500;
constexpr unsigned kBiff8 = 0x0600;


// UTF-16 as UTF-8: a surrogate pair makes one character; a lone surrogate is no character.
std::string Utf16Text(const std::u16string& units) {
    std::u32string text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        text += c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : c;
    }
    return win::utf8Encode(text);
}

// A sheet entry's name: BIFF8 a count of characters, a flag (bit 0: 16-bit characters) and the
// characters; BIFF5 a count of bytes and the bytes.
std::string SheetName(std::string_view data, bool biff8) {
    if (data.size() < 7) Damaged("a sheet entry is cut short");
    const size_t count = static_cast<unsigned char>(data[6]);
    if (!biff8) {
        if (data.size() < 7 + count) Damaged("a sheet entry is cut short");
        return DriverText(std::string(data.substr(7, count)));
    }
    if (data.size() < 8) Damaged("a sheet entry is cut short");
    const bool wide = data[7] & 1;
    if (data.size() < 8 + count * (wide ? 2 : 1)) Damaged("a sheet entry is cut short");
    std::u16string units;
    for (size_t i = 0; i < count; ++i)
        units += static_cast<char16_t>(wide ? U16(data, 8 + 2 * i) : static_cast<unsigned char>(data[8 + i]));
    return Utf16Text(units);
}

// Whether a workbook stream holds Excel 97 records (BIFF8), not Excel 5.0 ones (BIFF5).
bool IsBiff8(std::string_view s) {
    if (s.size() < 8 || U16(s, 0) != kBof || U16(s, 2) < 4 || s.size() - 4 < U16(s, 2))
        Damaged("the workbook stream does not begin with a BOF record");
    const unsigned version = U16(s, 4);
    if (version != kBiff5 && version != kBiff8) Damaged("not an Excel 5.0 or later workbook");
    return version == kBiff8;
}

// Calls each(substream, depth, type, data) for the records after the stream's first BOF, in
// order: substream -1 for the globals, then the sheets' substreams counted from 0 (the n-th is
// the n-th sheet entry's, as FreeXL counts them); depth of nested substreams, 1 in a sheet's own.
// A record cut short ends the stream (Excel pads its streams).
template <typename Each>
void EachRecord(std::string_view s, Each each) {
    int depth = 1;
    long substream = -1;
    for (size_t at = 4 + U16(s, 2); s.size() - at >= 4;) {
        const unsigned type = U16(s, at);
        const size_t size = U16(s, at + 2);
        if (s.size() - at - 4 < size) break;
        const std::string_view data = s.substr(at + 4, size);
        at += 4 + size;
        if (type == kBof) {
            if (depth++ == 0) ++substream;
        } else if (type == kEof) {
            if (depth > 0) --depth;
        }
        each(substream, depth, type, data);
    }
}

WorkbookClaims Read(const std::string& bytes) {
    const std::string stream = ReadWorkbookStream(bytes).Bytes;
    const bool biff8 = IsBiff8(stream);
    WorkbookClaims claims;
    EachRecord(stream, [&](long substream, int depth, unsigned type, std::string_view data) {
        if (substream < 0 && type == kFilePass) {
            Damaged("the file is protected by a password");
        } else if (substream < 0 && depth == 1 && type == kBoundSheet) {
            claims.Sheets.push_back({SheetName(data, biff8)});
        } else if (type == kDimensions) {
            if (data.size() < (biff8 ? 14u : 10u)) Damaged("a used range is cut short");
            const uint64_t rows = biff8 ? U32(data, 4) : U16(data, 2);
            const uint64_t columns = U16(data, biff8 ? 10 : 6);
            const uint64_t cells = rows * columns;   // below 2^48: the sum stops at its largest value
            claims.Cells = cells > UINT64_MAX - claims.Cells ? UINT64_MAX : claims.Cells + cells;
            if (substream >= 0 && static_cast<size_t>(substream) < claims.Sheets.size()) {
                SheetClaim& sheet = claims.Sheets[static_cast<size_t>(substream)];
                sheet.Rows = std::max(sheet.Rows, rows);
                sheet.Columns = std::max(sheet.Columns, columns);
            }
        }
    });
    return claims;
}

// A cell's name as the sheet shows it (A1, IV65536).
std::string CellName(size_t row, size_t column) {
    std::string letters;
    for (size_t c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string ErrorText(unsigned code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        case 0x2A: return "#N/A";
        default: return "error " + std::to_string(code);
    }
}

// The text of a formula's STRING record and the CONTINUE records after it. BIFF8: a count of
// characters, a flag (bit 0: 16-bit characters, bit 2: a block of extra data follows, bit 3:
// formatting runs follow) and the characters; Excel begins each CONTINUE with the flag again,
// Gnumeric continues the bytes as they stand (a 16-bit character may be split), told apart by
// the bytes the rest takes. BIFF5: a count of bytes and the bytes in the workbook's code page.
std::string FormulaText(const std::vector<std::string_view>& chunks, bool biff8, int codePage) {
    const std::string_view first = chunks.front();
    if (first.size() < (biff8 ? 3u : 2u)) Damaged("a formula's text is cut short");
    const size_t count = U16(first, 0);
    if (!biff8) {
        if (first.size() < 2 + count) Damaged("a formula's text is cut short");
        // The code page record's own numbers for Mac Roman and Windows-1252.
        const int page = codePage == 0x8000 ? 10000 : codePage == 0x8001 || codePage == 1200 ? 1252 : codePage;
        return FileCodePage(page, "code page " + std::to_string(page)).Text(std::string(first.substr(2, count)));
    }
    const bool wide = first[2] & 1;
    const size_t width = wide ? 2 : 1;
    const size_t from = 3 + (first[2] & 8 ? 2 : 0) + (first[2] & 4 ? 4 : 0);
    if (first.size() < from) Damaged("a formula's text is cut short");
    std::string rest;   // the continued bytes, without flags when they stand as they are
    for (size_t i = 1; i < chunks.size(); ++i) rest += chunks[i];
    std::string bytes(first.substr(from));
    const size_t need = count * width;
    const bool flagged = chunks.size() > 1 && bytes.size() + rest.size() != need;
    std::u16string text;
    auto take = [&](std::string_view b, size_t w) {
        for (size_t at = 0; at + w <= b.size() && text.size() < count; at += w)
            text += static_cast<char16_t>(w == 2 ? U16(b, at) : static_cast<unsigned char>(b[at]));
    };
    if (!flagged) {
        take(bytes + rest, width);
    } else {
        take(bytes, width);
        for (size_t i = 1; i < chunks.size() && text.size() < count; ++i)
            if (!chunks[i].empty()) take(chunks[i].substr(1), chunks[i][0] & 1 ? 2 : 1);
    }
    if (text.size() < count) Damaged("a formula's text is cut short");
    return Utf16Text(text);
}

SheetResults Results(std::string_view s, size_t sheet) {
    constexpr unsigned kFormula = 0x0006, kString = 0x0207, kBoolErr = 0x0205, kContinue = 0x003C, kCodePage = 0x0042;
    constexpr unsigned kArray = 0x0221, kSharedFormula = 0x04BC, kTable = 0x0236;
    const bool biff8 = IsBiff8(s);
    const long wanted = static_cast<long>(sheet);
    int codePage = 1252;
    SheetResults results;
    std::optional<std::pair<size_t, size_t>> textCell;   // the formula cell whose text follows
    std::vector<std::string_view> chunks;                 // its STRING record and CONTINUEs
    auto takeText = [&] {
        results.Cells[*textCell] = FormulaText(chunks, biff8, codePage);
        textCell.reset();
        chunks.clear();
    };
    auto error = [&](std::string_view data, unsigned code) {
        results.Cells[{U16(data, 0), U16(data, 2)}] = std::nullopt;
        results.Errors.push_back(CellName(U16(data, 0), U16(data, 2)) + " (" + ErrorText(code) + ")");
    };
    EachRecord(s, [&](long substream, int depth, unsigned type, std::string_view data) {
        if (substream < 0) {
            if (type == kCodePage && data.size() >= 2) codePage = static_cast<int>(U16(data, 0));
            return;
        }
        if (substream != wanted || depth != 1) return;
        if (type == kContinue && !chunks.empty()) return chunks.push_back(data);
        if (!chunks.empty()) takeText();
        if (type == kString && textCell) return chunks.push_back(data);
        if (type == kArray || type == kSharedFormula || type == kTable) return;   // between a formula and its text
        textCell.reset();
        if (type == kBoolErr && data.size() >= 8 && data[7] == 1) {
            error(data, static_cast<unsigned char>(data[6]));
        } else if (type == kBoolErr && data.size() >= 8) {
            // A logical constant, which the reading library gives as the number 1 or 0.
            results.Cells[{U16(data, 0), U16(data, 2)}] = data[6] ? "True" : "False";
        } else if (type == kFormula) {
            if (data.size() < 16) Damaged("a formula is cut short");
            const std::pair<size_t, size_t> cell{U16(data, 0), U16(data, 2)};
            if (U16(data, 12) != 0xFFFF) {
                results.Cells[cell] = NumberText(F64(data, 6));
                return;
            }
            // Not a number: the result's first byte says what it is.
            switch (data[6]) {
                case 0: textCell = cell; break;   // a text, in the STRING record that follows
                case 1: results.Cells[cell] = data[8] ? "True" : "False"; break;
                case 2: error(data, static_cast<unsigned char>(data[8])); break;
                case 3: results.Cells[cell] = std::string(); break;
                default: Damaged("a formula's result is of no known kind");
            }
        }
    });
    if (!chunks.empty()) takeText();
    return results;
}

std::optional<std::string> WithEightBitCodePage(std::string_view s) {
    constexpr unsigned kCodePage = 0x0042, kUtf16 = 1200, kWestern = 1252;
    if (IsBiff8(s)) return std::nullopt;
    std::optional<size_t> at;
    EachRecord(s, [&](long substream, int, unsigned type, std::string_view data) {
        if (substream < 0 && type == kCodePage && data.size() >= 2 && U16(data, 0) == kUtf16)
            at = static_cast<size_t>(data.data() - s.data());
    });
    if (!at) return std::nullopt;
    std::string patched(s);
    patched[*at] = static_cast<char>(kWestern & 0xFF);
    patched[*at + 1] = static_cast<char>(kWestern >> 8);
    return patched;
}

}  // namespace claims

CompoundDocument::Stream ReadWorkbookStream(const std::string& bytes) {
    // The first entry named "Workbook" or "Book", as FreeXL takes.
    std::optional<CompoundDocument::Stream> stream = CompoundDocument(bytes).Find({"Workbook", "Book"});
    if (!stream) Damaged("the file holds no workbook stream");
    return std::move(*stream);
}

WorkbookClaims ReadWorkbookClaims(const std::string& bytes) { return claims::Read(bytes); }

SheetResults ReadSheetResults(std::string_view stream, size_t sheet) { return claims::Results(stream, sheet); }

std::optional<std::string> WithEightBitCodePage(std::string_view stream) { return claims::WithEightBitCodePage(stream); }

}  // namespace dao
