#include "compound_document.h"

#include <algorithm>

#include "folder.h"

namespace dao {
namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kTableSector = 0xFFFFFFFD;
constexpr size_t kEntry = 128;
constexpr size_t kMiniBlock = 64;
constexpr uint32_t kCutoff = 4096;


void Visit(std::vector<bool>& seen, uint32_t id) {
    if (id >= seen.size()) Damaged("a sector chain leaves the file");
    if (seen[id]) Damaged("a sector chain runs in a circle");
    seen[id] = true;
}

// The bytes of the chain from `start` through `table`, each link's block of `unit` bytes taken
// by `block`: `size` of them (whole: the chain must hold them), or up to its end.
template <typename Block>
std::string Chain(uint32_t start, uint64_t size, const std::vector<uint32_t>& table, size_t unit, bool whole,
                  Block block) {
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

// The 32-bit entries of a sector table's bytes.
std::vector<uint32_t> Entries(std::string_view bytes) {
    std::vector<uint32_t> entries;
    entries.reserve(bytes.size() / 4);
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) entries.push_back(U32(bytes, at));
    return entries;
}

// A directory entry's name when it is all ASCII (the names looked for are).
std::string AsciiName(std::string_view entry) {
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

std::string Le(uint64_t value, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

CompoundDocument::CompoundDocument(std::string_view bytes) : bytes_(bytes) {
    // A workbook of Excel 2007 and later is a ZIP package of XML parts: a kind this reader has
    // not, which is no damage.
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) && bytes.find("[Content_Types].xml") != std::string_view::npos &&
        bytes.find("xl/") != std::string_view::npos)
        throw Error(kUnexpectedFormat, "The workbook is of the Excel 2007 and later kind (.xlsx, a ZIP package of XML "
                                       "parts), which this import does not read: save it as an Excel 97-2003 workbook "
                                       "(.xls) or as a delimited text, and import that.");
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
        const std::vector<uint32_t> entries = Entries(Sector(id));
        table_.insert(table_.end(), entries.begin(), entries.end());
    }

    // The mini stream's sector table, a chain of the sector table of its own.
    const uint32_t miniSectors = U32(bytes, 0x40);
    if (miniSectors > sectors_) Damaged("the compound document's mini sector table is larger than the file");
    if (miniSectors > 0)
        miniTable_ = Entries(Chain(U32(bytes, 0x3C), uint64_t{miniSectors} * sectorSize_, table_, sectorSize_, false,
                                   [&](uint32_t id) { return Sector(id); }));
}

std::optional<CompoundDocument::Stream> CompoundDocument::Find(std::initializer_list<std::string_view> names) const {
    auto sector = [&](uint32_t id) { return Sector(id); };
    const std::string directory = Chain(U32(bytes_, 0x30), UINT64_MAX, table_, sectorSize_, false, sector);
    for (size_t at = 0; at + kEntry <= directory.size(); at += kEntry) {
        const std::string_view entry = std::string_view(directory).substr(at, kEntry);
        const std::string name = AsciiName(entry);
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        uint64_t size = U32(entry, 120);
        if (wideSizes_) size |= static_cast<uint64_t>(U32(entry, 124)) << 32;
        if (size >= U32(bytes_, 0x38))
            return Stream{name, Chain(U32(entry, 116), size, table_, sectorSize_, true, sector), false};
        // Below the cutoff: 64-byte blocks of the mini stream, chained by the mini sector table.
        const std::string mini = MiniStream(directory);
        auto block = [&](uint32_t id) {
            const size_t from = size_t{id} * kMiniBlock;
            return from < mini.size() ? std::string_view(mini).substr(from, kMiniBlock) : std::string_view();
        };
        return Stream{name, Chain(U32(entry, 116), size, miniTable_, kMiniBlock, true, block), true};
    }
    return std::nullopt;
}

std::string_view CompoundDocument::Sector(uint32_t id) const {
    if (id >= sectors_) Damaged("a sector chain leaves the file");
    return bytes_.substr((static_cast<size_t>(id) + 1) * sectorSize_, sectorSize_);
}

// The mini stream: the root entry's (the directory's first) stream, up to its chain's end.
std::string CompoundDocument::MiniStream(const std::string& directory) const {
    if (directory.size() < kEntry || static_cast<unsigned char>(directory[66]) != 5)
        Damaged("the compound document has no root entry");
    uint64_t size = U32(directory, 120);
    if (wideSizes_) size |= static_cast<uint64_t>(U32(directory, 124)) << 32;
    return Chain(U32(directory, 116), size, table_, sectorSize_, false, [&](uint32_t id) { return Sector(id); });
}

std::string CompoundDocumentOf(const std::string& name, std::string stream) {
    const uint64_t size = std::max<uint64_t>(stream.size(), kCutoff);
    stream.resize((size + 511) / 512 * 512, '\0');
    const uint32_t sectors = static_cast<uint32_t>(stream.size() / 512);
    // Each sector of the table maps 128 sectors: the table's own, then the directory and the stream.
    uint32_t tableSectors = 1;
    while (tableSectors * 128 < tableSectors + 1 + sectors) ++tableSectors;
    if (tableSectors > 109)
        throw Error(kResourcesExceeded, "A stream of " + std::to_string(size) +
                                            " bytes is too large to be copied into a compound document of its own.");
    std::string table;
    for (uint32_t i = 0; i < tableSectors; ++i) table += Le(kTableSector, 4);
    table += Le(kEndOfChain, 4);   // the directory
    for (uint32_t i = 0; i < sectors; ++i) table += Le(i + 1 < sectors ? tableSectors + 2 + i : kEndOfChain, 4);
    table.resize(size_t{tableSectors} * 512, '\xFF');
    // The header: version 3, 512-byte sectors, 64-byte mini sectors, the table's sectors first.
    std::string header = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0');
    header += Le(0x3E, 2) + Le(3, 2) + Le(0xFFFE, 2) + Le(9, 2) + Le(6, 2) + std::string(6, '\0');
    header += Le(0, 4) + Le(tableSectors, 4) + Le(tableSectors, 4) + Le(0, 4) + Le(kCutoff, 4);
    header += Le(kEndOfChain, 4) + Le(0, 4);   // no mini sector table
    header += Le(kEndOfChain, 4) + Le(0, 4);   // nor sectors listing the table's beyond the header's 109
    for (uint32_t i = 0; i < 109; ++i) header += Le(i < tableSectors ? i : kFree, 4);
    auto entry = [](const std::string& entryName, int type, uint32_t child, uint32_t start, uint64_t length) {
        std::string utf16;
        for (char c : entryName) utf16 += std::string(1, c) + '\0';
        utf16 += std::string(2, '\0');
        std::string e = utf16 + std::string(64 - utf16.size(), '\0');
        e += Le(utf16.size(), 2) + Le(type, 1) + Le(1, 1) + Le(kFree, 4) + Le(kFree, 4) + Le(child, 4);
        e += std::string(16 + 4 + 16, '\0') + Le(start, 4) + Le(length, 8);
        return e;
    };
    std::string directory = entry("Root Entry", 5, 1, kEndOfChain, 0) + entry(name, 2, kFree, tableSectors + 1, size);
    directory.resize(512, '\0');
    return header + table + directory + stream;
}

}  // namespace dao
