// The dBase file reader: the header (version, record count, header and record length), the
// field descriptors up to the 0x0D terminator, then fixed-length records whose first byte marks
// a deleted record. Character fields are trimmed on the right; numbers, dates and logical
// values are given in their text form; a blank number, date or logical value is Null. Texts
// are read in the code page of the header's language driver (byte 29), as Windows-1252 when it
// names none. Every length is checked against the file before it is used.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

Value Convert(const Field& f, const std::string& raw, const FileCodePage& codePage) {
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
        case 'M': return std::nullopt;   // the memo file is not read
        default: {
            std::string t = raw;
            while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
            return codePage.Text(t);
        }
    }
}

}  // namespace

Recordset ReadDbf(const std::string& b) {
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

    Recordset rs;
    for (const Field& f : fields) rs.Fields.push_back(f.name);
    rs.Records.reserve(count);
    for (size_t r = 0; r < count; ++r) {
        const size_t start = headerLength + r * recordLength;
        if (b[start] == '*') continue;   // deleted
        std::vector<Value> record;
        size_t at = start + 1;
        for (const Field& f : fields) {
            record.push_back(Convert(f, b.substr(at, f.length), codePage));
            at += f.length;
        }
        rs.Records.push_back(std::move(record));
    }
    return rs;
}

std::unique_ptr<Database> OpenDbfFolder(const std::string& folder) {
    return OpenTableFolder(folder, ".dbf", [](const std::string& path) { return ReadDbf(ReadWholeFile(path)); });
}

}  // namespace dao
