// The dBase file reader: the header (version, record count, header and record length), the
// field descriptors up to the 0x0D terminator, then fixed-length records whose first byte marks
// a deleted record. Character fields are trimmed on the right; numbers, dates and logical
// values are given in their text form; a blank number, date or logical value is Null. Texts
// that are not UTF-8 are taken as Windows-1252 (the code page of the files' language drivers
// for Western languages). Every length is checked against the file before it is used.

#include <algorithm>
#include <cmath>
#include <cstdint>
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

std::string Text(const std::string& s) { return DriverText(s); }

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

Value Convert(const Field& f, const std::string& raw) {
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
            return Text(t);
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
    std::vector<Field> fields;
    size_t width = 1;
    for (size_t at = 32; at < headerLength && b[at] != '\x0d'; at += 32) {
        if (at + 32 > headerLength) Damaged("a field descriptor runs past the header");
        Field f;
        f.name = b.substr(at, 11);
        f.name = Text(f.name.substr(0, f.name.find('\0')));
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
            record.push_back(Convert(f, b.substr(at, f.length)));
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
