// What an Excel 5.0 or later workbook claims before any cell is laid out: its sheet entries
// (BOUNDSHEET) and used ranges (DIMENSIONS), read from the compound document's workbook stream
// as FreeXL finds and walks it. Every sector, chain and count is checked against the file before
// it is followed: a damaged file is refused, never followed in circles.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dao/dao.h"
#include "folder.h"
#include "win/codepage.h"

namespace dao {
namespace claims {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr size_t kEntry = 128;

constexpr unsigned kBof = 0x0809;
constexpr unsigned kEof = 0x000A;
constexpr unsigned kFilePass = 0x002F;
constexpr unsigned kBoundSheet = 0x0085;
constexpr unsigned kDimensions = 0x0200;
constexpr unsigned kBiff5 = 0x0500;
constexpr unsigned kBiff8 = 0x0600;

unsigned U16(std::string_view d, size_t at) { return LittleEndian(d, at, 2); }
uint32_t U32(std::string_view d, size_t at) { return LittleEndian(d, at, 4); }

// A compound document (the structured storage Excel 5.0 and later save in): sectors of 512 or
// 4096 bytes after the header, chained by the sector table (FAT).
class CompoundDocument {
public:
    explicit CompoundDocument(std::string_view bytes) : bytes_(bytes) {
        if (bytes.size() < 512 || bytes.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            Damaged("not an Excel workbook");
        const unsigned shift = U16(bytes, 0x1E);
        if ((shift != 9 && shift != 12) || U16(bytes, 0x20) != 6)
            Damaged("the compound document's sector size is unknown");
        sectorSize_ = size_t{1} << shift;
        if (bytes.size() < sectorSize_) Damaged("the compound document is cut short");
        sectors_ = bytes.size() / sectorSize_ - 1;   // the header takes the first sector's room
        wideSizes_ = shift == 12;

        // The sectors of the sector table: 109 in the header, the rest in a chain of their own.
        const uint32_t tableSectors = U32(bytes, 0x2C);
        if (tableSectors > sectors_) Damaged("the compound document's sector table is larger than the file");
        std::vector<uint32_t> tableIds;
        for (size_t i = 0; i < 109 && tableIds.size() < tableSectors; ++i) tableIds.push_back(U32(bytes, 0x4C + 4 * i));
        std::vector<bool> seen(sectors_);
        for (uint32_t id = U32(bytes, 0x44); tableIds.size() < tableSectors; id = U32(Sector(id), sectorSize_ - 4)) {
            Visit(seen, id);
            const std::string_view s = Sector(id);
            for (size_t at = 0; at + 4 < sectorSize_ && tableIds.size() < tableSectors; at += 4)
                tableIds.push_back(U32(s, at));
        }
        table_.reserve(tableIds.size() * (sectorSize_ / 4));
        for (uint32_t id : tableIds) {
            const std::string_view s = Sector(id);
            for (size_t at = 0; at < sectorSize_; at += 4) table_.push_back(U32(s, at));
        }
    }

    // The workbook stream: the first directory entry named "Workbook" or "Book", as FreeXL takes.
    std::string Workbook() const {
        const std::string directory = Chain(U32(bytes_, 0x30), UINT64_MAX, table_, sectorSize_, false,
                                            [&](uint32_t id) { return Sector(id); });
        for (size_t at = 0; at + kEntry <= directory.size(); at += kEntry) {
            const std::string_view entry = std::string_view(directory).substr(at, kEntry);
            const std::string name = AsciiName(entry);
            if (name != "Workbook" && name != "Book") continue;
            uint64_t size = U32(entry, 120);
            if (wideSizes_) size |= static_cast<uint64_t>(U32(entry, 124)) << 32;
            // FreeXL does not read a stream in the mini stream (one below its cutoff, 4096 bytes).
            if (size < U32(bytes_, 0x38)) Damaged("the workbook stream lies in the mini stream, which is not read");
            return Chain(U32(entry, 116), size, table_, sectorSize_, true, [&](uint32_t id) { return Sector(id); });
        }
        Damaged("the file holds no workbook stream");
    }

private:
    std::string_view Sector(uint32_t id) const {
        if (id >= sectors_) Damaged("a sector chain leaves the file");
        return bytes_.substr((static_cast<size_t>(id) + 1) * sectorSize_, sectorSize_);
    }

    static void Visit(std::vector<bool>& seen, uint32_t id) {
        if (id >= seen.size()) Damaged("a sector chain leaves the file");
        if (seen[id]) Damaged("a sector chain runs in a circle");
        seen[id] = true;
    }

    // The bytes of the chain from `start` through `table`, each link's block taken by `block`:
    // `size` of them (whole: the chain must hold them), or up to its end.
    template <typename Block>
    static std::string Chain(uint32_t start, uint64_t size, const std::vector<uint32_t>& table, size_t unit,
                             bool whole, Block block) {
        std::string out;
        std::vector<bool> seen(table.size());
        for (uint32_t id = start; out.size() < size; id = table[id]) {
            if (id == kEndOfChain) {
                if (whole) Damaged("a stream is cut short");
                break;
            }
            Visit(seen, id);   // each link at most once: the bytes never outgrow the file
            const std::string_view b = block(id);
            if (b.size() < unit) Damaged("a sector chain leaves the file");
            out += b;
        }
        if (out.size() > size) out.resize(static_cast<size_t>(size));
        return out;
    }

    // A directory entry's name when it is all ASCII (the names looked for are).
    static std::string AsciiName(std::string_view entry) {
        const size_t length = std::min<size_t>(U16(entry, 64), 64);
        std::string name;
        for (size_t at = 0; at + 1 < length; at += 2) {
            const unsigned c = U16(entry, at);
            if (c == 0) break;
            if (c >= 0x80) return "";
            name += static_cast<char>(c);
        }
        return name;
    }

    std::string_view bytes_;
    size_t sectorSize_ = 512;
    size_t sectors_ = 0;
    bool wideSizes_ = false;   // 4096-byte sectors: stream sizes of 64 bits
    std::vector<uint32_t> table_;
};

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
    std::u32string text;
    for (size_t i = 0; i < count; ++i) {
        char32_t c = wide ? U16(data, 8 + 2 * i) : static_cast<unsigned char>(data[8 + i]);
        // A surrogate pair makes one character; a lone surrogate is no character.
        if (wide && c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            const char32_t low = U16(data, 8 + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        text += c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : c;
    }
    return win::utf8Encode(text);
}

WorkbookClaims Read(const std::string& bytes) {
    const std::string stream = CompoundDocument(bytes).Workbook();
    const std::string_view s = stream;
    if (s.size() < 8 || U16(s, 0) != kBof || U16(s, 2) < 4 || s.size() - 4 < U16(s, 2))
        Damaged("the workbook stream does not begin with a BOF record");
    const unsigned version = U16(s, 4);
    if (version != kBiff5 && version != kBiff8) Damaged("not an Excel 5.0 or later workbook");
    const bool biff8 = version == kBiff8;

    // The n-th substream after the globals is the n-th sheet entry's, as FreeXL counts them.
    WorkbookClaims claims;
    int depth = 1;           // of nested substreams, in the globals' now
    long substream = -1;     // -1: the globals, then the sheets' substreams in order
    // The records in order; a record cut short ends the stream (Excel pads its streams).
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
        } else if (substream < 0 && type == kFilePass) {
            Damaged("the file is protected by a password");
        } else if (substream < 0 && depth == 1 && type == kBoundSheet) {
            claims.Sheets.push_back({SheetName(data, biff8)});
        } else if (type == kDimensions) {
            if (size < (biff8 ? 14u : 10u)) Damaged("a used range is cut short");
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
    }
    return claims;
}

}  // namespace claims

WorkbookClaims ReadWorkbookClaims(const std::string& bytes) { return claims::Read(bytes); }

}  // namespace dao
