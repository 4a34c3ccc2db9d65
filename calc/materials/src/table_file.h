// The text of a material table file: seven header lines, then an INI part of sections and
// "key=value" lines. Parsing keeps line numbers so that a malformed file is reported by line;
// writing produces the one layout the programs write (CR LF, a blank line before each section).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tablefile {

inline constexpr const char* kHeaderText = "Torqvane Material Database Table";
inline constexpr const char* kFormatVersion = "2.0";
inline constexpr int kHeaderLines = 7;
// The most rows a table holds: the reader reads row sections 1 to kMaxRows, and the writer
// refuses a table with more before it writes anything.
inline constexpr long kMaxRows = 32000;

// Reasons of a malformed file: numbers of the material database message table.
enum Reason {
    kShortHeader = 146,      // fewer than seven header lines
    kFewerSymbols = 147,     // line 6 names fewer columns than line 7
    kShortCaptions = 148,    // a caption list shorter than the columns
    kTooManyValues = 149,    // a row with more values than columns
    kIncomplete = 150,       // a section without a key the table needs
    kOpenQuote = 151,        // a quoted text without its closing quote
    kNotAnEntry = 152,       // a line that is neither a section, a key nor a comment
    kRowAfterGap = 153,      // a row section after a missing number, or repeated
    kBadIdentifier = 154,    // a material identifier that is not 32 hexadecimal digits
    kNoCaptions = 155,       // no section 0
    kTooManyRows = 162,      // a row section beyond kMaxRows
    kNoRowNumber = 190,      // a section numbered as no row is (a sign, a leading zero)
};

struct Problem {
    int line = 0;        // 1-based line of the file
    int reason = 0;      // 0: no problem
    std::string language;
    std::string section;   // the section a reason names
    explicit operator bool() const { return reason != 0; }
};

struct Entry {
    std::string key;
    std::string value;   // trimmed, one pair of enclosing quotes removed
    int line = 0;
    bool openQuote = false;
};

struct Section {
    std::string name;
    int line = 0;
    std::vector<Entry> entries;
    // The first entry of the key (compared without case), or null.
    const Entry* Find(const std::string& key) const;
};

struct Document {
    std::vector<std::string> header;  // the first seven lines (fewer when the file is short)
    std::vector<Section> sections;
    int lineCount = 0;
    // The first section of the name (without case), or null; a lookup in the index Parse builds.
    const Section* Find(const std::string& name) const;

    std::unordered_map<std::string, size_t> index;   // upper-case name -> first section
};

// The most bytes a table file may hold: far more than kMaxRows rows in several languages take,
// so that a stray large file in the database folder is named, never read whole.
inline constexpr uint64_t kMaxFileBytes = 64ull << 20;

// Reads a table file whole within kMaxFileBytes. False with `why` (the file and the reason, as
// a message names it) when it cannot be read or is larger.
bool ReadBytes(const std::string& path, std::string& bytes, std::string& why);

// The bytes of a table file as UTF-8 text: a byte-order mark dropped, a file that is not UTF-8
// (an older 8-bit file) read as Windows-1252.
std::string FileText(const std::string& bytes);

// Reads the text; a line of the INI part that is neither blank, a comment, a section nor an
// entry is a problem.
Problem Parse(const std::string& text, Document& document);

// A value as the profile read gives it: "" when the entry is missing; a NUL reads as "#", and
// with the user-interface language TC, SC or JP the text ends before it.
std::string Value(const Section* section, const std::string& key);

// Appends "line CR LF".
void AppendLine(std::string& text, const std::string& line);
// Appends a blank line, "[name]" and, per key, key="value" (quoted) or, for plain keys, key=value.
struct Line {
    std::string key;
    std::string value;
    bool quoted = true;
};
void AppendSection(std::string& text, const std::string& name, const std::vector<Line>& lines);

}  // namespace tablefile
