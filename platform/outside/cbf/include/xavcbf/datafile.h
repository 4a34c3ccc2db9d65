// A standard-part data file (".cbf"): a text of INI-like sections (grammar in FORMAT.md).
//   [Variables] name = unit, type, flags, symbol, description   (flags: K key variable,
//               M list values in every cell); [Variables.<STD>] replaces it for a standard
//   [Parts]     a table: a header line of variable names, then one line per part;
//               [Parts.<STD>] replaces it for a standard
//   [Alias] alias = variable     [Formulas] variable = expression     [List.<name>] one value a line
//   [Views] KEY = name, text, picture     [Calcs] n = program, text     [Tables] NAME = data file
//   [Keywords] key = value       [Descriptions.<LANG>] variable = text   [Views.<LANG>] ...
// Names of sections, keys, variables and columns match without case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cbf {

struct Variable {
  std::string name;
  std::string unit;
  std::string type;          // "L" length, "N" number, "I" whole number, "T" text ...
  std::string flags;         // "K" key variable, "M" list values in the cells
  std::string symbol;
  std::string description;

  bool isKey() const;
  bool hasCellLists() const;
};

struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;   // every row has one cell per column

  int column(std::string_view name) const;      // -1 when missing
};

struct View {
  std::string key, name, text, picture;
};

class DataFile {
 public:
  // Reads a data file; nullopt (with the line and the reason in `error`) when it is not one.
  static std::optional<DataFile> parse(std::string_view text, std::string* error = nullptr);

  // A key = value item; the section may be given with its brackets ("[Alias]").
  std::optional<std::string> item(std::string_view section, std::string_view key) const;
  // The items of a key = value section in file order (empty when missing).
  std::vector<std::pair<std::string, std::string>> items(std::string_view section) const;
  bool hasSection(std::string_view section) const;

  // The parts table of a standard: [Parts.<standard>], else [Parts]; null when neither exists.
  const Table* table(std::string_view standard) const;
  bool hasParts() const;   // any parts table, for any standard
  // The variables of a standard: the declared ones in order ([Variables.<standard>], else
  // [Variables]), then table columns and formulas that are not declared (unit "", type "N").
  std::vector<Variable> variables(std::string_view standard) const;
  // Values of [List.<name>] (empty when missing).
  std::vector<std::string> list(std::string_view name) const;

 private:
  struct Section {
    std::string name;
    bool raw = false;                                   // Parts and List sections: lines
    std::vector<std::pair<std::string, std::string>> items;
    std::vector<std::string> lines;
    Table table;
  };
  const Section* find(std::string_view name) const;

  std::vector<Section> sections_;
};

// Splits a text at its first n-1 commas into n trimmed fields (missing ones empty).
std::vector<std::string> splitFields(std::string_view text, size_t n);
// The items of a list cell ("6|8|>10"): split at "|", trimmed.
std::vector<std::string> cellItems(std::string_view cell);

}  // namespace cbf
