// What an Excel 5.0 or later workbook claims before any cell is laid out: its sheet entries
// (BOUNDSHEET) and used ranges (DIMENSIONS), read from the compound document's workbook stream
// as FreeXL finds and walks it.

#include <algorithm>
#include <cstdint>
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

unsigned U16(std::string_view d, size_t at) { return LittleEndian(d, at, 2); }
uint32_t U32(std::string_view d, size_t at) { return LittleEndian(d, at, 4); }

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
    for (size_t i = 0; i < count; ++i) units += static_cast<char16_t>(wide ? U16(data, 8 + 2 * i) : static_cast<unsigned char>(data[8 + i]));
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

}  // namespace claims

CompoundDocument::Stream ReadWorkbookStream(const std::string& bytes) {
    // The first entry named "Workbook" or "Book", as FreeXL takes.
    std::optional<CompoundDocument::Stream> stream = CompoundDocument(bytes).Find({"Workbook", "Book"});
    if (!stream) Damaged("the file holds no workbook stream");
    return std::move(*stream);
}

WorkbookClaims ReadWorkbookClaims(const std::string& bytes) { return claims::Read(bytes); }


}  // namespace dao
