// Writers of outside database files for tests: Paradox tables through pxlib, Excel workbooks as
// BIFF5 or BIFF8 records in a compound document (as Excel 5.0 and 97 save them) and Excel 3.0
// and 4.0 files (BIFF3 and BIFF4 streams), written here byte by byte so that the readers are
// checked against writers of their own.
#pragma once

// pxlib's header declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace daotest {

inline std::string Le(uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// One BIFF record.
inline std::string Record(int type, const std::string& data) { return Le(type, 2) + Le(data.size(), 2) + data; }

inline std::string Double(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Le(bits, 8);
}

// A cell of a sheet: a text, a number or a logical value at (row, column).
struct Cell {
    int row, column;
    std::string text;
    double number = 0;
    bool isNumber = false;
    bool isLogical = false;
};
inline Cell Text(int row, int column, const std::string& text) { return {row, column, text}; }
inline Cell Number(int row, int column, double number) { return {row, column, "", number, true}; }
inline Cell Logical(int row, int column, bool value) { return {row, column, "", value ? 1.0 : 0.0, false, true}; }

// A workbook stream of BIFF5 records (version 5, as Excel 5.0 writes them) or BIFF8 records
// (version 8, as Excel 97 and later write them): the globals (code page 1252, one sheet entry per
// sheet), then each sheet's used range and cells. A sheet's used range reaches as far as its
// cells, or claims the rows and columns `claims` gives for it.
using Sheets = std::vector<std::pair<std::string, std::vector<Cell>>>;
inline std::string BiffWorkbook(int version, const Sheets& sheets, const std::vector<std::pair<int, int>>& claims = {}) {
    const bool biff8 = version == 8;
    auto bof = [&](int kind) {
        return Record(0x0809, Le(biff8 ? 0x0600 : 0x0500, 2) + Le(kind, 2) + Le(0x0DBB, 2) + Le(0x07CC, 2) +
                                  (biff8 ? Le(0, 8) : ""));
    };
    // A text as BIFF8 keeps it: 8-bit characters, or 16-bit ones when one is beyond Latin-1
    // (given as UTF-8).
    auto text8 = [](const std::string& utf8, int countBytes) {
        std::u16string units;
        for (size_t i = 0; i < utf8.size();) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = length == 1 ? c : c & (0x7F >> length);
            for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            i += length;
            if (cp >= 0x10000) {
                units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                units += static_cast<char16_t>(cp);
            }
        }
        const bool wide = std::any_of(units.begin(), units.end(), [](char16_t u) { return u > 0xFF; });
        std::string out = Le(units.size(), countBytes) + Le(wide ? 1 : 0, 1);
        for (char16_t u : units) out += Le(u, wide ? 2 : 1);
        return out;
    };
    std::string globals = bof(0x0005) + Record(0x0042, Le(biff8 ? 1200 : 1252, 2));
    auto entry = [&](size_t offset, const std::string& name) {
        return Record(0x0085, Le(offset, 4) + Le(0, 2) + (biff8 ? text8(name, 1) : Le(name.size(), 1) + name));
    };
    size_t entries = 0;
    for (const auto& sheet : sheets) entries += entry(0, sheet.first).size();
    const std::string eof = Record(0x000A, "");
    size_t offset = globals.size() + entries + eof.size();
    std::string sheetEntries, bodies;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const auto& [name, cells] = sheets[i];
        // The used range, as Excel writes it before the cells (FreeXL needs it for a second sheet).
        int rows = 0, columns = 0;
        for (const Cell& c : cells) {
            rows = std::max(rows, c.row + 1);
            columns = std::max(columns, c.column + 1);
        }
        if (i < claims.size()) std::tie(rows, columns) = claims[i];
        std::string body = bof(0x0010) + Record(0x0200, Le(0, biff8 ? 4 : 2) + Le(rows, biff8 ? 4 : 2) + Le(0, 2) +
                                                            Le(columns, 2) + Le(0, 2));
        for (const Cell& c : cells) {
            const std::string at = Le(c.row, 2) + Le(c.column, 2) + Le(0, 2);
            body += c.isLogical  ? Record(0x0205, at + Le(c.number != 0 ? 1 : 0, 1) + Le(0, 1))
                    : c.isNumber ? Record(0x0203, at + Double(c.number))
                                 : Record(0x0204, at + (biff8 ? text8(c.text, 2) : Le(c.text.size(), 2) + c.text));
        }
        body += eof;
        sheetEntries += entry(offset + bodies.size(), name);
        bodies += body;
    }
    return globals + sheetEntries + eof + bodies;
}
inline std::string Biff5(const Sheets& sheets) { return BiffWorkbook(5, sheets); }

// Excel 3.0 and 4.0 files as those versions save them: record streams on their own. The cell
// records carry the row, the column and format 0; version is 3 or 4.
inline std::string Bof34(int version, int kind) {
    return Record(version == 3 ? 0x0209 : 0x0409, Le(0, 2) + Le(kind, 2) + Le(0, 2));
}
inline std::string At34(int row, int column) { return Le(row, 2) + Le(column, 2) + Le(0, 2); }
inline std::string Number34(int row, int column, double v) { return Record(0x0203, At34(row, column) + Double(v)); }
inline std::string Label34(int row, int column, const std::string& text) {
    return Record(0x0204, At34(row, column) + Le(text.size(), 2) + text);
}
inline std::string Rk34(int row, int column, uint32_t rk) { return Record(0x027E, At34(row, column) + Le(rk, 4)); }
inline std::string Bool34(int row, int column, int value, bool error) {
    return Record(0x0205, At34(row, column) + Le(value, 1) + Le(error ? 1 : 0, 1));
}
// A formula (the tokens of "=1") with its cached result: 8 bytes, a double or a typed result
// ending in FF FF; a text result follows in a STRING record.
inline std::string Formula34(int version, int row, int column, const std::string& result) {
    return Record(version == 3 ? 0x0206 : 0x0406, At34(row, column) + result + Le(0, 2) + Le(3, 2) + "\x1E" + Le(1, 2));
}
inline std::string TypedResult34(int type, int value) {
    return Le(type, 1) + Le(0, 1) + Le(value, 1) + Le(0, 3) + Le(0xFFFF, 2);
}
inline std::string String34(const std::string& text) { return Record(0x0207, Le(text.size(), 2) + text); }
// A worksheet: BOF, code page 1252, the used range (rows and columns counted from 0), the cell
// records, EOF.
inline std::string Worksheet34(int version, int rows, int columns, const std::string& cells) {
    return Bof34(version, 0x0010) + Record(0x0042, Le(1252, 2)) +
           Record(0x0200, Le(0, 2) + Le(rows, 2) + Le(0, 2) + Le(columns, 2) + Le(0, 2)) + cells + Record(0x000A, "");
}
// An Excel 4.0 workbook: its globals, then each sheet's substream after a SHEETHDR record that
// gives its size and name.
inline std::string Workbook4(const std::vector<std::pair<std::string, std::string>>& sheets) {
    std::string book = Bof34(4, 0x0100) + Record(0x0042, Le(1252, 2));
    book += Record(0x008E, Le(book.size() + 12, 4)) + Record(0x000A, "");
    for (const auto& [name, stream] : sheets)
        book += Record(0x008F, Le(stream.size(), 4) + Le(name.size(), 1) + name) + stream;
    return book;
}

// A compound document of 512-byte sectors holding one stream, "Book" (as Excel 5.0 names it) or
// another name ("Workbook" as Excel 97 does): the header, the FAT sectors, one directory sector,
// then the stream (at least 4096 bytes, so no mini stream).
inline std::string CompoundFile(std::string stream, const std::string& name = "Book") {
    const uint32_t end = 0xFFFFFFFE, free = 0xFFFFFFFF;
    const size_t size = std::max<size_t>(stream.size(), 4096);
    stream.resize((size + 511) / 512 * 512, '\0');
    const uint32_t sectors = static_cast<uint32_t>(stream.size() / 512);
    // Each FAT sector maps 128 sectors: its own, the directory's and the stream's.
    uint32_t fats = 1;
    while (fats * 128 < fats + 1 + sectors) ++fats;
    std::string header = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0');
    header += Le(0x3E, 2) + Le(3, 2) + Le(0xFFFE, 2) + Le(9, 2) + Le(6, 2) + std::string(6, '\0');
    header += Le(0, 4) + Le(fats, 4) + Le(fats, 4) + Le(0, 4) + Le(4096, 4) + Le(end, 4) + Le(0, 4) + Le(end, 4) + Le(0, 4);
    for (uint32_t i = 0; i < 109; ++i) header += Le(i < fats ? i : free, 4);   // the FAT sectors come first
    std::string fat;
    for (uint32_t i = 0; i < fats; ++i) fat += Le(0xFFFFFFFD, 4);
    fat += Le(end, 4);   // the directory
    for (uint32_t i = 0; i < sectors; ++i) fat += Le(i + 1 < sectors ? fats + 2 + i : end, 4);
    while (fat.size() < fats * 512) fat += Le(free, 4);
    auto entry = [&](const std::string& name, int type, uint32_t child, uint32_t start, uint64_t length) {
        std::string utf16;
        for (char c : name) utf16 += std::string(1, c) + '\0';
        utf16 += std::string(2, '\0');
        std::string e = utf16 + std::string(64 - utf16.size(), '\0');
        e += Le(utf16.size(), 2) + Le(type, 1) + Le(1, 1) + Le(free, 4) + Le(free, 4) + Le(child, 4);
        e += std::string(16 + 4 + 16, '\0') + Le(start, 4) + Le(length, 8);
        return e;
    };
    std::string directory = entry("Root Entry", 5, 1, end, 0) + entry(name, 2, free, fats + 1, size);
    directory.resize(512, '\0');
    return header + fat + directory + stream;
}

// A Paradox table of the test's fields and records, written by pxlib. Each record is a list
// of setters, one per field, writing into the field's bytes. codePage: the code page the header
// declares (-1: pxlib's own, 1252). A table with memo fields gets its .mb file beside it. A BCD
// field's length is its number of decimals (17 bytes in a record).
using FieldSetter = std::function<void(pxdoc_t*, char*, int)>;
inline bool WriteParadox(const std::string& path, std::vector<std::pair<std::string, std::pair<char, int>>> fields,
                  const std::vector<std::vector<FieldSetter>>& records, int codePage = -1) {
    pxdoc_t* doc = PX_new();
    // pxlib takes the field array and frees it with the document.
    auto* defs = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * fields.size(), "test fields"));
    int length = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        defs[i].px_fname = static_cast<char*>(doc->malloc(doc, fields[i].first.size() + 1, "test name"));
        std::strcpy(defs[i].px_fname, fields[i].first.c_str());
        defs[i].px_ftype = fields[i].second.first;
        const bool bcd = fields[i].second.first == pxfBCD;
        defs[i].px_flen = bcd ? 17 : fields[i].second.second;
        defs[i].px_fdc = bcd ? fields[i].second.second : 0;
        length += fields[i].second.first == pxfBCD ? 17 : defs[i].px_flen;
    }
    if (PX_create_file(doc, defs, static_cast<int>(fields.size()), path.c_str(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        return false;
    }
    if (codePage >= 0) PX_set_value(doc, "codepage", static_cast<float>(codePage));
    if (std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f.second.first == pxfMemoBLOb; }))
        PX_set_blob_file(doc, (path.substr(0, path.rfind('.')) + ".mb").c_str());
    std::vector<char> data(static_cast<size_t>(length));
    for (const auto& record : records) {
        std::fill(data.begin(), data.end(), '\0');
        char* at = data.data();
        for (size_t i = 0; i < fields.size(); ++i) {
            const int bytes = fields[i].second.first == pxfBCD ? 17 : fields[i].second.second;
            if (i < record.size() && record[i]) record[i](doc, at, fields[i].second.second);
            at += bytes;
        }
        PX_put_record(doc, data.data());
    }
    PX_close(doc);
    PX_delete(doc);
    return true;
}

inline FieldSetter Alpha(const char* text) {
    return [text](pxdoc_t* d, char* at, int n) { PX_put_data_alpha(d, at, n, const_cast<char*>(text)); };
}
inline FieldSetter Real(double v) { return [v](pxdoc_t* d, char* at, int n) { PX_put_data_double(d, at, n, v); }; }
inline FieldSetter Short(short v) { return [v](pxdoc_t* d, char* at, int n) { PX_put_data_short(d, at, n, v); }; }
inline FieldSetter Date(int year, int month, int day) {
    return [=](pxdoc_t* d, char* at, int n) { PX_put_data_long(d, at, n, PX_GregorianToSdn(year, month, day) - 1721425); };
}
// A BCD number given as its decimal text; n is the field's number of decimals.
inline FieldSetter Bcd(const char* text) {
    return [text](pxdoc_t* d, char* at, int n) { PX_put_data_bcd(d, at, n, const_cast<char*>(text)); };
}
inline FieldSetter Time(int hour, int minute, int second) {
    return [=](pxdoc_t* d, char* at, int n) { PX_put_data_long(d, at, n, ((hour * 60 + minute) * 60 + second) * 1000); };
}
inline FieldSetter Timestamp(int year, int month, int day, int hour, int minute, int second) {
    return [=](pxdoc_t* d, char* at, int n) {
        pxval_t* v = PX_make_timestamp(d, year, month, day, hour, minute, second);
        PX_put_data_double(d, at, n, v->value.dval);
        d->free(d, v);
    };
}
// A memo's text: in the record's leader when it fits there, else in the .mb file.
inline FieldSetter Memo(std::string text) {
    return [text](pxdoc_t* d, char* at, int n) { PX_put_data_blob(d, at, n, const_cast<char*>(text.data()), static_cast<int>(text.size())); };
}
inline FieldSetter Bytes(const char* bytes) {
    return [bytes](pxdoc_t* d, char* at, int n) { PX_put_data_bytes(d, at, n, const_cast<char*>(bytes)); };
}
inline FieldSetter Logical(bool v) { return [v](pxdoc_t* d, char* at, int n) { PX_put_data_byte(d, at, n, v ? 1 : 0); }; }

}  // namespace daotest
