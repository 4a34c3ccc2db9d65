// Reading standard-part data files: key = value sections, parts tables and value lists.
#include "xavcbf/datafile.h"

#include "win/paths.h"

namespace cbf {

namespace {

// Reads a data file in two passes: parse first sorts the trimmed lines into sections, then splits
// the lines of each parts table into cells, its first line giving the columns. Every later query
// goes through find, which compares section names without case. Tables, variables and lists of a
// standard are then looked up by composed names such as "Parts." plus the standard. A missing
// section yields nullptr, nullopt or an empty vector rather than an error.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The result is a view into the caller's text, so it lives no longer than that text. Carriage
// returns count as blanks, which lets files with Windows line ends be split at "\n" alone.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// "[ Parts ]" and "Parts" both give "Parts", so callers may pass a section either way. The size
// test comes first because front() and back() need a non-empty view.
std::string_view bare(std::string_view section) {
  section = trim(section);
  if (section.size() >= 2 && section.front() == '[' && section.back() == ']')
    section = trim(section.substr(1, section.size() - 2));
  return section;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && win::equalsNoCase(s.substr(0, prefix.size()), prefix);
}

// Lines of these sections are kept whole, since table rows and list values need not contain "=";
// in other sections parse rejects a line without one.
bool isRawSection(std::string_view name) {
  return win::equalsNoCase(name, "Parts") || startsWithNoCase(name, "Parts.") || startsWithNoCase(name, "List.");
}

// Cells of a table line: separated by blanks; "..." groups blanks, "" inside is one quote.
bool splitCells(std::string_view line, std::vector<std::string>& cells) {
  cells.clear();
  size_t i = 0;
  while (true) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size()) return true;
    std::string cell;
    // A quote opens a group only at the start of a cell, so 5" stays as it is. A cell written ""
    // gives an empty cell, the way to leave a gap in the middle of a row.
    if (line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return false;
        if (line[i] == '"') {
          // Must be tested before the closing quote: "a ""b""" gives a "b", while a single quote
          // ends the cell.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += line[i++];
      }
      // Text stuck to a closing quote, as in "M 10"x, makes the whole line invalid instead of
      // starting another cell.
      if (i < line.size() && !isBlank(line[i])) return false;
    } else {
      while (i < line.size() && !isBlank(line[i])) cell += line[i++];
    }
    cells.push_back(std::move(cell));
  }
}

}  // namespace

bool Variable::isKey() const { return flags.find_first_of("Kk") != std::string::npos; }
bool Variable::hasCellLists() const { return flags.find_first_of("Mm") != std::string::npos; }

int Table::column(std::string_view name) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (win::equalsNoCase(columns[i], name)) return static_cast<int>(i);
  return -1;
}

// Splits at the first n - 1 commas only, so the last field keeps its commas: "a, b, c, d" with n =
// 3 gives "a", "b" and "c, d". Missing fields come back empty, so callers can index all n without
// a check.
std::vector<std::string> splitFields(std::string_view text, size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < n; ++i) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) break;
    out.emplace_back(trim(text.substr(0, comma)));
    text.remove_prefix(comma + 1);
  }
  out.emplace_back(trim(text));
  out.resize(n);
  return out;
}

// A blank cell has no items, but an empty place between or after bars counts as one: "8|10|" gives
// "8", "10" and "". A ">" mark stays on its item.
std::vector<std::string> cellItems(std::string_view cell) {
  std::vector<std::string> out;
  if (trim(cell).empty()) return out;
  size_t from = 0;
  for (;;) {
    size_t bar = cell.find('|', from);
    out.emplace_back(trim(cell.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from)));
    if (bar == std::string_view::npos) return out;
    from = bar + 1;
  }
}

std::optional<DataFile> DataFile::parse(std::string_view text, std::string* error) {
  DataFile file;
  Section* current = nullptr;
  size_t lineNo = 0, start = 0;
  auto fail = [&](const std::string& why) -> std::optional<DataFile> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;   // a UTF-8 byte order mark
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNo;
    // Applies to table rows and list lines too, so a row whose first cell begins with one of these
    // characters needs quotes around that cell.
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail("a section line must end with \"]\"");
      std::string name(bare(line));
      // find ignores case, so [parts] after [Parts] is refused as well. Without this test the
      // second section could never be reached, as find returns the first match.
      if (file.find(name)) return fail("section [" + name + "] appears twice");
      file.sections_.push_back(Section{name, isRawSection(name), {}, {}, {}});
      current = &file.sections_.back();
      continue;
    }
    if (!current) return fail("text before the first section");
    if (current->raw) {
      current->lines.emplace_back(line);
      continue;
    }
    // Only the first "=" separates, so a value may contain more of them: "A = b=c" gives the key
    // "A" and the value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail("\"=\" expected");
    current->items.emplace_back(std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))));
  }
  // Tables: the first line names the columns.
  for (Section& s : file.sections_) {
    if (!s.raw || startsWithNoCase(s.name, "List.")) continue;
    std::vector<std::string> cells;
    // Row 0 is the line with the column names, so the row number in an error message is also the
    // number of the data row, counted from 1.
    for (size_t i = 0; i < s.lines.size(); ++i) {
      if (!splitCells(s.lines[i], cells)) {
        if (error) *error = "[" + s.name + "] row " + std::to_string(i) + ": unclosed quote";
        return std::nullopt;
      }
      if (i == 0) {
        s.table.columns = cells;
        continue;
      }
      if (cells.size() > s.table.columns.size()) {
        if (error) *error = "[" + s.name + "] row " + std::to_string(i) + ": more cells than columns";
        return std::nullopt;
      }
      // Short rows are filled with empty cells. Every row thus has as many cells as there are
      // columns, which Session relies on when it indexes a row by a column number.
      cells.resize(s.table.columns.size());
      s.table.rows.push_back(cells);
    }
  }
  return file;
}

const DataFile::Section* DataFile::find(std::string_view name) const {
  name = bare(name);
  for (const Section& s : sections_)
    if (win::equalsNoCase(s.name, name)) return &s;
  return nullptr;
}

bool DataFile::hasSection(std::string_view section) const { return find(section) != nullptr; }

// With a repeated key the first one wins. An item with nothing after "=" gives an empty string,
// which differs from nullopt for a missing item.
std::optional<std::string> DataFile::item(std::string_view section, std::string_view key) const {
  if (const Section* s = find(section))
    for (const auto& [k, v] : s->items)
      if (win::equalsNoCase(k, key)) return v;
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> DataFile::items(std::string_view section) const {
  const Section* s = find(section);
  return s ? s->items : std::vector<std::pair<std::string, std::string>>{};
}

// Falls back from [Parts.<standard>] to the plain [Parts]. The pointer refers into this object, so
// it must not outlive it.
const Table* DataFile::table(std::string_view standard) const {
  if (!standard.empty())
    if (const Section* s = find("Parts." + std::string(standard))) return &s->table;
  const Section* s = find("Parts");
  return s ? &s->table : nullptr;
}

// Tells a file with no parts table at all from one that merely lacks a table for the chosen
// standard.
bool DataFile::hasParts() const {
  for (const Section& s : sections_)
    if (s.raw && !startsWithNoCase(s.name, "List.")) return true;
  return false;
}

// The order here fixes the variable numbers that callers use: declared variables, then undeclared
// columns, then undeclared formulas. With D and L declared, columns L and P and a formula V, the
// result is D, L, P, V, numbered 1 to 4.
std::vector<Variable> DataFile::variables(std::string_view standard) const {
  const Section* declared = standard.empty() ? nullptr : find("Variables." + std::string(standard));
  if (!declared) declared = find("Variables");
  std::vector<Variable> out;
  auto known = [&](std::string_view name) {
    for (const auto& v : out)
      if (win::equalsNoCase(v.name, name)) return true;
    return false;
  };
  if (declared)
    for (const auto& [name, spec] : declared->items) {
      auto f = splitFields(spec, 5);
      out.push_back(Variable{name, f[0], f[1].empty() ? "N" : f[1], f[2], f[3], f[4]});
    }
  if (const Table* t = table(standard))
    for (const auto& c : t->columns)
      if (!known(c)) out.push_back(Variable{c, "", "N", "", "", ""});
  for (const auto& [name, expression] : items("Formulas"))
    if (!known(name)) out.push_back(Variable{name, "", "N", "", "", ""});
  return out;
}

std::vector<std::string> DataFile::list(std::string_view name) const {
  const Section* s = find("List." + std::string(name));
  return s ? s->lines : std::vector<std::string>{};
}

}  // namespace cbf
