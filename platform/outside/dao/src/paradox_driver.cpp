// Paradox tables, mapped as the dBase reader maps its fields: texts trimmed on the right, numbers
// in their shortest text, BCD numbers as their exact decimals, dates as YYYY-MM-DD, times as
// HH:MM:SS, timestamps as both, logical values as True/False, memo texts (from the record's
// leader or the .mb file beside the table), and blank values as Null. Binary, graphic and OLE
// fields are refused by name. Texts are read in the code page of the header, as Windows-1252
// when it gives none.
//
// The header and the chain of data blocks are checked here before pxlib sees the file (pxlib
// follows a chain that runs in a circle for good and believes the header's sizes); the records
// are then taken from the blocks the check walked, and pxlib decodes their values.

#include "paradox_driver.h"

// pxlib's header declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "folder.h"

namespace dao {
namespace {

// Days of pxlib's serial day numbers before the first day of a Paradox date.
constexpr long kParadoxDateOffset = 1721425;
constexpr size_t kBlockHeader = 6;
constexpr size_t kMemoBlock = 4096;

struct DocDeleter {
    void operator()(pxdoc_t* doc) const {
        PX_close(doc);
        PX_delete(doc);
    }
};

// pxlib's complaints while it opens a table (the file was checked before; one left is a refusal).
void KeepErrors(pxdoc_t*, int, const char* message, void* data) {
    auto* kept = static_cast<std::string*>(data);
    if (kept->empty() && message) *kept = message;
}

std::string TypeName(int type) {
    switch (type) {
        case pxfAlpha: return "Alpha";
        case pxfDate: return "Date";
        case pxfShort: return "Short";
        case pxfLong: return "Long";
        case pxfCurrency: return "Currency";
        case pxfNumber: return "Number";
        case pxfLogical: return "Logical";
        case pxfMemoBLOb: return "Memo";
        case pxfBLOb: return "Binary";
        case pxfFmtMemoBLOb: return "Formatted memo";
        case pxfOLE: return "OLE";
        case pxfGraphic: return "Graphic";
        case pxfTime: return "Time";
        case pxfTimestamp: return "Timestamp";
        case pxfAutoInc: return "Autoincrement";
        case pxfBCD: return "BCD";
        case pxfBytes: return "Bytes";
        default: return "";
    }
}

// The bytes a field of the type takes in a record, from the length its header gives (BCD: its
// number of decimals); 0 when that length does not fit the type.
size_t FieldBytes(int type, unsigned length) {
    switch (type) {
        case pxfAlpha:
        case pxfBytes: return length >= 1 && length <= 255 ? length : 0;
        case pxfLogical: return length == 1 ? 1 : 0;
        case pxfShort: return length == 2 ? 2 : 0;
        case pxfDate:
        case pxfLong:
        case pxfTime:
        case pxfAutoInc: return length == 4 ? 4 : 0;
        case pxfCurrency:
        case pxfNumber:
        case pxfTimestamp: return length == 8 ? 8 : 0;
        case pxfBCD: return length <= 32 ? 17 : 0;
        case pxfMemoBLOb:
        case pxfBLOb:
        case pxfFmtMemoBLOb:
        case pxfOLE:
        case pxfGraphic: return length >= 11 && length <= 250 ? length : 0;
        default: return 0;
    }
}

// What the check of a table file found: its fields (type, header length, bytes in a record) and
// where each record lies, in the order of the block chain.
struct PxField {
    int type;
    unsigned length;
    size_t bytes;
};
struct Layout {
    std::vector<PxField> fields;
    std::vector<size_t> records;
    size_t recordSize = 0;
};

Layout CheckLayout(std::string_view b, const std::string& file) {
    auto wrong = [&](const std::string& why) { Damaged("the Paradox table " + file + ": " + why); };
    if (b.size() < 0x58) wrong("the file is shorter than a Paradox header");
    Layout layout;
    layout.recordSize = U16(b, 0x00);
    const size_t headerSize = U16(b, 0x02);
    const unsigned fileType = static_cast<unsigned char>(b[0x04]);
    const unsigned blockKiB = static_cast<unsigned char>(b[0x05]);
    const uint32_t records = U32(b, 0x06);
    const unsigned firstBlock = U16(b, 0x0E);
    const unsigned fieldCount = U16(b, 0x21);
    const unsigned version = static_cast<unsigned char>(b[0x39]);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        wrong("its header gives file type " + std::to_string(fileType) + ", which is no table");
    if (blockKiB < 1 || blockKiB > 32) wrong("its header gives a block size of " + std::to_string(blockKiB) + " KiB");
    if (fieldCount == 0 || fieldCount > 255) wrong("its header gives " + std::to_string(fieldCount) + " fields");
    // Version 4.0 and later tables carry an extended header before the field definitions.
    const size_t fieldInfo = version >= 5 ? 0x78 : 0x58;
    const size_t leastHeader = fieldInfo + 2 * fieldCount + 4 + 4 * fieldCount;
    if (headerSize < leastHeader)
        wrong("its header size (" + std::to_string(headerSize) + " bytes) cannot hold the definitions of its " +
              std::to_string(fieldCount) + " fields");
    if (headerSize > b.size()) wrong("its header size (" + std::to_string(headerSize) + " bytes) is larger than the file");
    // An encrypted table's blocks read as other bytes without its password (and pxlib would walk
    // the chain of those bytes). The main header's key means none when 0 or 0xFF00FF00; newer
    // tables have a second one in the extended header.
    const uint32_t key = U32(b, 0x25);
    if ((key != 0 && key != 0xFF00FF00u) || (version >= 5 && U32(b, 0x5C) != 0))
        wrong("its header says it is encrypted (protected by a password), which cannot be read");
    size_t length = 0;
    for (unsigned i = 0; i < fieldCount; ++i) {
        const int type = static_cast<unsigned char>(b[fieldInfo + 2 * i]);
        const unsigned declared = static_cast<unsigned char>(b[fieldInfo + 2 * i + 1]);
        const std::string which = "field " + std::to_string(i + 1);
        if (TypeName(type).empty()) wrong(which + " has type " + std::to_string(type) + ", which Paradox does not have");
        const size_t bytes = FieldBytes(type, declared);
        if (bytes == 0)
            wrong(which + " (" + TypeName(type) + ") has length " + std::to_string(declared) +
                  ", which does not fit its type");
        layout.fields.push_back({type, declared, bytes});
        length += bytes;
    }
    if (length != layout.recordSize)
        wrong("its record size (" + std::to_string(layout.recordSize) + " bytes) is not the length of its fields (" +
              std::to_string(length) + " bytes)");
    // The chain of data blocks from the first: each block in the file, each visited once, each
    // holding whole records, together as many as the header counts.
    const size_t blockSize = size_t{blockKiB} * 1024;
    const size_t blocksInFile = (b.size() - headerSize) / blockSize;
    std::vector<bool> seen(blocksInFile + 1, false);
    for (unsigned block = firstBlock; block != 0;) {
        const std::string which = "data block " + std::to_string(block);
        if (block > blocksInFile) wrong(which + " lies beyond the end of the file");
        if (seen[block]) wrong(which + " is named again in the chain of blocks, which runs in a circle");
        seen[block] = true;
        const size_t at = headerSize + (block - 1) * blockSize;
        const unsigned next = U16(b, at);
        const int lastOffset = static_cast<int16_t>(U16(b, at + 4));
        if (lastOffset >= 0) {
            if (lastOffset % layout.recordSize != 0 || kBlockHeader + lastOffset + layout.recordSize > blockSize)
                wrong(which + " gives its records a length of " + std::to_string(lastOffset + layout.recordSize) +
                      " bytes, which is no whole number of records within the block");
            for (size_t r = 0; r <= static_cast<size_t>(lastOffset); r += layout.recordSize) {
                if (layout.records.size() >= records)
                    wrong("its blocks hold more records than the " + std::to_string(records) + " its header counts");
                layout.records.push_back(at + kBlockHeader + r);
            }
        }
        block = next;
    }
    if (layout.records.size() != records)
        wrong("its blocks hold " + std::to_string(layout.records.size()) + " records, its header counts " +
              std::to_string(records));
    return layout;
}

std::string DateText(long days) {
    int year = 0, month = 0, day = 0;
    PX_SdnToGregorian(days + kParadoxDateOffset, &year, &month, &day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string TimeText(long milliseconds) {
    const long seconds = milliseconds / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

// A memo's text: in the record's leader when it is that short, else in the .mb file (read once,
// when a record first needs it). Every offset and length is checked against the file.
class PxMemo {
public:
    PxMemo(std::string path, std::string table) : path_(std::move(path)), table_(std::move(table)) {}

    Value Text(const char* data, size_t bytes, const std::string& column) {
        const size_t leader = bytes - 10;
        std::string_view field(data, bytes);
        const uint32_t pointer = U32(field, leader);
        const uint32_t length = U32(field, leader + 4);
        if (length == 0) return std::nullopt;
        if (length <= leader) return std::string(data, length);
        const std::string_view mb = Bytes();
        auto wrong = [&](const std::string& why) {
            Damaged("the memo file " + path_ + " of the table " + table_ + ", column " + column + ": " + why);
        };
        const size_t block = pointer & 0xFFFFFF00u;
        const unsigned index = pointer & 0xFFu;
        // A single memo's block header takes 9 bytes, a shared block's 12 and 64 entries of 5.
        const size_t blockHeader = index == 0xFF ? 9 : 12 + 5 * 64;
        if (block == 0 || block % kMemoBlock != 0 || block + blockHeader > mb.size())
            wrong("a memo lies at " + std::to_string(block) + ", which is no block of the file");
        const unsigned type = static_cast<unsigned char>(mb[block]);
        const size_t blockBytes = size_t{U16(mb, block + 1)} * kMemoBlock;
        if (blockBytes == 0) wrong("the block at " + std::to_string(block) + " is empty");
        size_t start = 0, stored = 0;
        if (index == 0xFF) {
            if (type != 2) wrong("the block at " + std::to_string(block) + " holds no single memo");
            start = block + 9;
            stored = U32(mb, block + 3);
        } else {
            if (type != 3 || index >= 64) wrong("the block at " + std::to_string(block) + " has no memo " + std::to_string(index));
            const size_t entry = block + 12 + 5 * size_t{index};
            const unsigned paragraphs = static_cast<unsigned char>(mb[entry + 1]);
            start = block + 16 * size_t{static_cast<unsigned char>(mb[entry])};
            stored = paragraphs == 0 ? 0 : (paragraphs - 1) * 16 + static_cast<unsigned char>(mb[entry + 4]);
        }
        if (stored != length || start + length > block + blockBytes || start + length > mb.size())
            wrong("the memo at " + std::to_string(block) + " does not hold the " + std::to_string(length) +
                  " bytes its record gives");
        return std::string(mb.substr(start, length));
    }

private:
    std::string_view Bytes() {
        if (!bytes_) {
            std::error_code ec;
            if (!std::filesystem::exists(path_, ec))
                Damaged("the memo file " + path_ + " of the table " + table_ + " is missing");
            bytes_ = ReadWholeFile(path_);
        }
        return *bytes_;
    }

    std::string path_;
    std::string table_;
    std::optional<std::string> bytes_;
};

// The .mb file beside a table: its name with .mb (or .MB, as the table's extension is written).
std::string MemoPath(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string ext = p.extension().string();
    const bool upper = !ext.empty() && ext[1] >= 'A' && ext[1] <= 'Z';
    return std::filesystem::path(p).replace_extension(upper ? ".MB" : ".mb").string();
}

Value FieldValue(pxdoc_t* doc, const PxField& field, char* data, const FileCodePage& codePage, PxMemo& memo,
                 const std::string& column) {
    const int flen = static_cast<int>(field.bytes);
    switch (field.type) {
        case pxfAlpha: {
            char* text = nullptr;
            if (PX_get_data_alpha(doc, data, flen, &text) <= 0 || !text) return std::nullopt;
            std::string value = text;
            doc->free(doc, text);
            while (!value.empty() && value.back() == ' ') value.pop_back();
            return codePage.Text(value);
        }
        case pxfShort: {
            short value = 0;
            if (PX_get_data_short(doc, data, flen, &value) <= 0) return std::nullopt;
            return std::to_string(value);
        }
        case pxfLong:
        case pxfAutoInc: {
            long value = 0;
            if (PX_get_data_long(doc, data, flen, &value) <= 0) return std::nullopt;
            return std::to_string(value);
        }
        case pxfNumber:
        case pxfCurrency: {
            double value = 0;
            if (PX_get_data_double(doc, data, flen, &value) <= 0) return std::nullopt;
            return NumberText(value);
        }
        case pxfBCD: {
            char* text = nullptr;
            if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), static_cast<int>(field.length), &text) <= 0 ||
                !text)
                return std::nullopt;
            std::string value = text;
            doc->free(doc, text);
            return value;
        }
        case pxfDate: {
            long days = 0;
            if (PX_get_data_long(doc, data, flen, &days) <= 0 || days <= 0) return std::nullopt;
            return DateText(days);
        }
        case pxfTime: {
            long milliseconds = 0;
            if (PX_get_data_long(doc, data, flen, &milliseconds) <= 0 || milliseconds < 0) return std::nullopt;
            return TimeText(milliseconds);
        }
        case pxfTimestamp: {
            double milliseconds = 0;
            if (PX_get_data_double(doc, data, flen, &milliseconds) <= 0 || !(milliseconds > 0)) return std::nullopt;
            const double days = milliseconds / 86400000.0;
            if (days > 1e7) return std::nullopt;
            const long whole = static_cast<long>(days);
            return DateText(whole) + " " + TimeText(static_cast<long>(milliseconds - whole * 86400000.0));
        }
        case pxfLogical: {
            char value = 0;
            if (PX_get_data_byte(doc, data, flen, &value) <= 0) return std::nullopt;
            return std::string(value ? "True" : "False");
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
            const Value text = memo.Text(data, field.bytes, column);
            return text ? Value(codePage.Text(*text)) : std::nullopt;
        }
        default: return std::nullopt;
    }
}

}  // namespace

Recordset ReadParadox(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    const Layout layout = CheckLayout(bytes, path);
    std::string complaint;
    std::unique_ptr<pxdoc_t, DocDeleter> doc(PX_new3(KeepErrors, nullptr, nullptr, nullptr, &complaint));
    if (!doc) Damaged("pxlib could not start");
    if (PX_open_file(doc.get(), path.c_str()) < 0 || !complaint.empty())
        Damaged("the Paradox table " + path + ": " + (complaint.empty() ? "pxlib cannot read it" : complaint));
    pxfield_t* fields = PX_get_fields(doc.get());
    if (!fields || PX_get_num_fields(doc.get()) != static_cast<int>(layout.fields.size()))
        Damaged("the Paradox table " + path + ": its field names cannot be read");
    float declared = 0;
    const int page = PX_get_value(doc.get(), "codepage", &declared) == 0 ? static_cast<int>(declared) : 0;
    const FileCodePage codePage(page, "code page " + std::to_string(page));
    Recordset rs;
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        rs.Fields.push_back(codePage.Text(fields[i].px_fname ? fields[i].px_fname : ""));
        const int type = layout.fields[i].type;
        if (type == pxfBLOb || type == pxfOLE || type == pxfGraphic || type == pxfBytes)
            throw Error(kDamagedDatabase, "The Paradox table " + path + " cannot be imported: its column " + rs.Fields[i] +
                                              " is of type " + TypeName(type) + ", whose values are no texts or numbers.");
    }
    PxMemo memo(MemoPath(path), path);
    std::vector<char> data(layout.recordSize);
    for (const size_t at : layout.records) {
        std::copy(bytes.begin() + at, bytes.begin() + at + layout.recordSize, data.begin());
        std::vector<Value> record;
        char* field = data.data();
        for (size_t i = 0; i < layout.fields.size(); ++i) {
            record.push_back(FieldValue(doc.get(), layout.fields[i], field, codePage, memo, rs.Fields[i]));
            field += layout.fields[i].bytes;
        }
        rs.Records.push_back(std::move(record));
    }
    return rs;
}

std::unique_ptr<Database> OpenParadoxFolder(const std::string& folder) {
    return OpenTableFolder(folder, ".db", ReadParadox);
}

}  // namespace dao
