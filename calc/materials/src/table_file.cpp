// The table file's text: the parser with line numbers and the writer's layout.

#include "table_file.h"

#include <cerrno>
#include <optional>

#include "shell/common.h"
#include "vbrt/strings.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"

namespace tablefile {

namespace {

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Changes ASCII letters only, so the bytes of other UTF-8 characters stay intact. Parse and
// Document::Find must both use it, or index keys and lookups would not agree.
std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Splits at LF and drops one CR before it. A line end at the end of the text adds no empty line:
// "a\r\nb\r\n" gives two lines, and an empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

const Entry* Section::Find(const std::string& key) const {
    for (const Entry& entry : entries)
        if (win::equalsNoCase(entry.key, key)) return &entry;
    return nullptr;
}

const Section* Document::Find(const std::string& name) const {
    auto at = index.find(Upper(name));
    return at == index.end() ? nullptr : &sections[at->second];
}

std::string FileText(const std::string& bytes) {
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    return win::textAsUtf8(bom ? std::string_view(bytes).substr(3) : std::string_view(bytes));
}

// Stops at the first malformed line; the document then holds what was read so far and an empty
// index. A short header is not reported here, but the caller can tell it from lineCount or the
// header's size.
Problem Parse(const std::string& text, Document& document) {
    document = Document{};
    std::vector<std::string> lines = SplitLines(text);
    document.lineCount = static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // Header lines are kept as they stand, untrimmed, and are not checked for INI syntax.
        if (number <= kHeaderLines) {
            document.header.push_back(lines[i]);
            continue;
        }
        std::string line = Trim(lines[i]);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Whatever follows the first closing bracket is ignored, so "[1] x" opens section "1".
            size_t close = line.find(']');
            if (close == std::string::npos) return {number, kNotAnEntry, ""};
            document.sections.push_back({Trim(line.substr(1, close - 1)), number, {}});
            continue;
        }
        // The first equals sign divides the line, so "a=b=c" has the key "a" and the value "b=c".
        // An entry before the first section has nowhere to go and is a problem too.
        size_t equals = line.find('=');
        if (equals == std::string::npos || document.sections.empty()) return {number, kNotAnEntry, ""};
        Entry entry;
        entry.key = Trim(line.substr(0, equals));
        entry.value = Trim(line.substr(equals + 1));
        entry.line = number;
        // The length test keeps a lone quote from counting as both opening and closing. Blanks
        // inside the quotes survive because trimming came first. A missing closing quote only sets
        // a flag, and parsing goes on.
        if (entry.value.size() >= 2 && entry.value.front() == '"' && entry.value.back() == '"')
            entry.value = entry.value.substr(1, entry.value.size() - 2);
        else if (!entry.value.empty() && entry.value.front() == '"')
            entry.openQuote = true;
        document.sections.back().entries.push_back(std::move(entry));
    }
    // emplace keeps an existing key, so the first of several sections with one name is the one
    // found. Positions are stored, since pointers would not survive a copy of the document.
    for (size_t i = 0; i < document.sections.size(); ++i) document.index.emplace(Upper(document.sections[i].name), i);
    return {};
}

bool ReadBytes(const std::string& path, std::string& bytes, std::string& why) {
    bytes.clear();
    // Cleared first so that an error left by an earlier call is not reported as the reason of this
    // one.
    errno = 0;
    if (win::readFile(path, bytes, kMaxFileBytes)) return true;
    if (errno == EFBIG) {
        const std::optional<win::FileInfo> info = win::fileInfo(path);
        why = win::nativePath(path) + ": the file holds " +
              (info ? std::to_string(info->size) : std::string("more")) +
              " bytes, more than a material table may (" + std::to_string(kMaxFileBytes) + "); it is not read";
        return false;
    }
    // A FIFO or device under a table's name is said to be one, as every reader says it.
    why = win::nativePath(path) + ": " + win::fileFailure(errno ? errno : EIO);
    return false;
}

// Accepts a null section, so the result of Document::Find can be passed on unchecked.
std::string Value(const Section* section, const std::string& key) {
    const Entry* entry = section ? section->Find(key) : nullptr;
    if (!entry) return {};
    std::string value = entry->value;
    // A NUL ends the text for the languages of double-byte code pages, else it reads as "#"; a
    // "#" the user typed is kept whole in every language.
    std::string language = vbrt::UCase(Common::GetLanguage(false));
    // The cut must come before NULs turn into "#". "A", NUL, "B" reads as "A" in these languages
    // and as "A#B" in others; without a NUL the whole text stays.
    if (language == "TC" || language == "SC" || language == "JP") value = value.substr(0, value.find('\0'));
    for (char& c : value)
        if (c == '\0') c = '#';
    return value;
}

void AppendLine(std::string& text, const std::string& line) {
    text += line;
    text += "\r\n";
}

// Quotes inside a value are not escaped. Parse removes just the outer pair, so a quoted value that
// itself begins and ends with quotes reads back unchanged.
void AppendSection(std::string& text, const std::string& name, const std::vector<Line>& lines) {
    AppendLine(text, "");
    AppendLine(text, "[" + name + "]");
    for (const Line& line : lines) AppendLine(text, line.key + "=" + (line.quoted ? "\"" + line.value + "\"" : line.value));
}

}  // namespace tablefile
