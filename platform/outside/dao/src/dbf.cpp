// The dBase file reader: the header (version, record count, header and record length), the
// field descriptors up to the 0x0D terminator, then fixed-length records whose first byte marks
// a deleted record. Character fields are trimmed on the right; numbers, dates and logical
// values are given in their text form; a blank number, date or logical value is Null. A memo
// field holds the number of its text's block in the memo file: dBase III texts end with 0x1A,
// dBase IV blocks (FF FF 08 00) and FoxPro blocks (.fpt, big-endian) state their length; a
// blank number is an empty text. Texts are read in the code page of the header's language
// driver (byte 29), as Windows-1252 when it names none. Every length is checked against the file
// before it is used.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "dbf.h"
#include "folder.h"

namespace dao {
namespace {

struct Field {
    std::string name;
    char type = 'C';
    size_t length = 0;
};

// The code pages the language drivers of dBase IV and FoxPro name (byte 29 of the header; 0
// names none).
struct LanguageDriver {
    unsigned char id;
    int page;
};
constexpr LanguageDriver kLanguageDrivers[] = {
    {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},   {0x09, 437},   {0x0A, 850},
    {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},   {0x11, 437},   {0x12, 850},
    {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},   {0x18, 437},   {0x19, 437},
    {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},
    {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},   {0x4D, 936},   {0x4E, 949},
    {0x4F, 950},   {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252},  {0x64, 852},   {0x65, 866},
    {0x66, 865},   {0x67, 861},   {0x68, 895},   {0x69, 620},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},
    {0x78, 950},   {0x79, 949},   {0x7A, 936},   {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},
    {0x86, 737},   {0x87, 852},   {0x88, 857},   {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250},
    {0xC9, 1251},  {0xCA, 1254},  {0xCB, 1253},  {0xCC, 1257},
};

// The code page of the header's language driver; raises kUnreadableCodePage for one that names
// no code page this system knows, or one it cannot read.
FileCodePage DeclaredCodePage(unsigned char driver) {
    if (driver == 0) return FileCodePage(0, "");
    char id[8];
    std::snprintf(id, sizeof id, "0x%02X", driver);
    for (const LanguageDriver& d : kLanguageDrivers)
        if (d.id == driver)
            return FileCodePage(d.page, "code page " + std::to_string(d.page) + " (language driver " + id + ")");
    UnreadableCodePage(std::string("The table's language driver ") + id + " names no code page this system knows.");
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool IsFoxPro(unsigned char version) { return version == 0x30 || version == 0x31 || version == 0xF5; }

uint32_t BigEndian(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The texts of a memo file by their block numbers.
class Memos {
public:
    Memos(const MemoFile& file, bool foxPro) : file_(file), foxPro_(foxPro) {
        if (!file.Bytes) Damaged("its memo file " + file.Name + " is missing");
        const std::string& b = *file.Bytes;
        if (b.size() < 512) Wrong("is shorter than its header");
        if (foxPro) block_ = (static_cast<size_t>(static_cast<unsigned char>(b[6])) << 8) | static_cast<unsigned char>(b[7]);
        else block_ = LittleEndian(b, 20, 2);
        if (block_ == 0) block_ = 512;
    }

    // The bytes of the text the field's raw block number names; "" for a blank one.
    std::string Text(const std::string& raw) const {
        uint64_t number = 0;
        if (raw.size() == 4 && foxPro_) {
            number = LittleEndian(raw, 0, 4);   // Visual FoxPro: a binary number
        } else {
            const std::string t = Trim(raw);
            if (t.empty()) return {};
            if (t.find_first_not_of("0123456789") != std::string::npos) Damaged("a memo field holds no block number");
            if (t.size() > 10) Wrong("lies beyond its end");
            number = std::stoull(t);
        }
        if (number == 0) return {};
        const std::string& b = *file_.Bytes;
        const size_t at = static_cast<size_t>(number) * block_;
        if (number >= b.size() / block_ + 1 || at >= b.size()) Wrong("lies beyond its end");
        if (foxPro_) return Stated(at + 8, BigEndian(b, at + 4), b.size() - at < 8);
        if (b.compare(at, 4, std::string_view("\xFF\xFF\x08\x00", 4)) == 0 && b.size() - at >= 8) {
            const uint32_t length = LittleEndian(b, at + 4, 4);
            if (length < 8) Wrong("states a text shorter than its own block header");
            return Stated(at + 8, length - 8, false);
        }
        const size_t end = b.find('\x1a', at);
        if (end == std::string::npos) Wrong("holds a text without its end mark");
        return b.substr(at, end - at);
    }

private:
    std::string Stated(size_t at, uint64_t length, bool cut) const {
        if (cut || at > file_.Bytes->size() || length > file_.Bytes->size() - at) Wrong("is cut short in a text");
        return file_.Bytes->substr(at, static_cast<size_t>(length));
    }
    [[noreturn]] void Wrong(const std::string& what) const { Damaged("a text of its memo file " + file_.Name + " " + what); }

    const MemoFile& file_;
    bool foxPro_;
    size_t block_ = 512;
};

Value Convert(const Field& f, const std::string& raw, const FileCodePage& codePage, const Memos* memos) {
    switch (f.type) {
        case 'N':
        case 'F': {
            const std::string t = Trim(raw);
            if (t.empty() || t.find_first_not_of('*') == std::string::npos) return std::nullopt;
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            if (end == t.c_str()) return std::nullopt;
            // A number beyond the double range keeps its text: never silently "INF".
            return std::isfinite(v) ? NumberText(v) : t;
        }
        case 'D': {
            const std::string t = Trim(raw);
            if (t.size() != 8) return std::nullopt;
            return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2);
        }
        case 'L':
            if (raw.empty()) return std::nullopt;
            if (std::string("TtYy").find(raw[0]) != std::string::npos) return std::string("True");
            if (std::string("FfNn").find(raw[0]) != std::string::npos) return std::string("False");
            return std::nullopt;
        case 'M': return codePage.Text(memos->Text(raw));
        default: {
            std::string t = raw;
            while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
            return codePage.Text(t);
        }
    }
}

}  // namespace

Recordset ReadDbf(const std::string& b, const MemoFile& memo) {
    if (b.size() < 33) Damaged("the file is shorter than a dBase header");
    const unsigned char version = static_cast<unsigned char>(b[0]);
    if ((version & 0x07) != 3 && (version & 0x07) != 4 && version != 0x30 && version != 0xF5)
        Damaged("not a dBase file");
    const uint32_t count = LittleEndian(b, 4, 4);
    const size_t headerLength = LittleEndian(b, 8, 2), recordLength = LittleEndian(b, 10, 2);
    if (headerLength < 33 || headerLength > b.size()) Damaged("the header length lies outside the file");
    const FileCodePage codePage = DeclaredCodePage(static_cast<unsigned char>(b[29]));
    std::vector<Field> fields;
    size_t width = 1;
    for (size_t at = 32; at < headerLength && b[at] != '\x0d'; at += 32) {
        if (at + 32 > headerLength) Damaged("a field descriptor runs past the header");
        Field f;
        f.name = b.substr(at, 11);
        f.name = codePage.Text(f.name.substr(0, f.name.find('\0')));
        f.type = b[at + 11];
        f.length = static_cast<unsigned char>(b[at + 16]);
        if (f.type == 'C') f.length += static_cast<size_t>(static_cast<unsigned char>(b[at + 17])) << 8;
        width += f.length;
        fields.push_back(f);
    }
    if (fields.empty()) Damaged("the file has no fields");
    if (width > recordLength) Damaged("the fields are longer than a record");
    const size_t available = (b.size() - headerLength) / std::max<size_t>(recordLength, 1);
    if (count > available) Damaged("the file holds fewer records than its header counts");

    std::optional<Memos> memos;
    if (std::any_of(fields.begin(), fields.end(), [](const Field& f) { return f.type == 'M'; }))
        memos.emplace(memo, IsFoxPro(version));

    Recordset rs;
    for (const Field& f : fields) rs.Fields.push_back(f.name);
    rs.Records.reserve(count);
    for (size_t r = 0; r < count; ++r) {
        const size_t start = headerLength + r * recordLength;
        if (b[start] == '*') continue;   // deleted
        std::vector<Value> record;
        size_t at = start + 1;
        for (const Field& f : fields) {
            record.push_back(Convert(f, b.substr(at, f.length), codePage, memos ? &*memos : nullptr));
            at += f.length;
        }
        rs.Records.push_back(std::move(record));
    }
    return rs;
}

namespace {

// The memo file beside a table: the file of its name with the extension of its kind (.fpt for
// FoxPro, else .dbt), found without regard to case.
MemoFile MemoBeside(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    const bool foxPro = !bytes.empty() && IsFoxPro(static_cast<unsigned char>(bytes[0]));
    const fs::path table(path);
    MemoFile memo{table.stem().string() + (foxPro ? ".fpt" : ".dbt"), std::nullopt};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(table.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == memo.Name.size() &&
            std::equal(name.begin(), name.end(), memo.Name.begin(),
                       [](unsigned char a, unsigned char c) { return std::tolower(a) == std::tolower(c); })) {
            memo.Name = name;
            memo.Bytes = ReadWholeFile(entry.path().string());
            break;
        }
    }
    return memo;
}

}  // namespace

std::unique_ptr<Database> OpenDbfFolder(const std::string& folder) {
    return OpenTableFolder(folder, ".dbf", [](const std::string& path) {
        const std::string bytes = ReadWholeFile(path);
        return ReadDbf(bytes, MemoBeside(path, bytes));
    });
}

}  // namespace dao
