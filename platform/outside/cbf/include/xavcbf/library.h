// The standard-part data library behind the Cbf_ functions: processes, data handles and the
// session of each handle (its data file, standard, language, current part and values set on it).
// Texts are given whole here; the Cbf_ adapters fit them into the callers' buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xavcbf/datafile.h"

namespace cbf {

// Where a data file given to SetDataFile is looked for (native path, "" when not found):
//  - "KEY|name" (a "|" after the first character): the database KEY; every database is the
//    installation's data folder <root>/data;
//  - a path (with "\", "/" or ":"): that file (Windows paths mapped as everywhere);
//  - a bare name: <root>/data/<name>.
// Names are found without case; a name without extension is also tried with ".cbf".
std::string resolveDataFile(std::string_view file);

class Session {
 public:
  explicit Session(int32_t process) : process_(process) {}
  int32_t process() const { return process_; }

  // False when not found, not a data file, or larger than the budget of a data file (read no
  // further; the last error then ERROR_FILE_TOO_LARGE).
  bool setDataFile(std::string_view file);
  bool hasFile() const { return file_ != nullptr; }
  // The standard picks the parts table and variables; false when the file has no table for it.
  bool setStandard(std::string_view standard);
  void setLanguage(std::string_view language) { language_ = language; }

  int partCount() const;
  int currentPart() const { return current_; }   // 1-based; 0 when there are no parts
  bool setCurrentPart(int index);
  std::string currentPartKey() const;             // key variable values joined by ";"
  bool setCurrentPartKey(std::string_view key);

  int variableCount() const { return static_cast<int>(variables_.size()); }
  // 1-based index of a variable by its name or an alias of it; 0 when unknown.
  int variableIndex(std::string_view name) const;
  const Variable* variable(int index) const;
  std::string description(int index) const;       // in the language when the file has it
  // The value in the current part: a value set on the session, a formula, the table's cell
  // (the default item of a list cell). nullopt for a bad index or a formula that fails.
  std::optional<std::string> value(int index) const;
  bool setValue(int index, std::string_view value);
  std::vector<std::string> listValues(int index) const;   // list of the current part, else [List]

  std::vector<int> keyVariables() const;          // indexes of the key variables in order

  std::vector<View> views() const;
  std::optional<std::pair<std::string, std::string>> calc(int index) const;   // program, text
  std::optional<std::string> table(std::string_view name) const;
  // A keyword; with index > 0 the index-th comma item of its value.
  std::optional<std::string> keyword(std::string_view key, int index) const;
  // Any key = value item, in the language's section "<section>.<LANG>" first.
  std::optional<std::string> anyItem(std::string_view section, std::string_view key) const;

 private:
  std::optional<double> number(int index, int depth) const;
  std::optional<std::string> valueAt(int index, int depth) const;
  std::string localised(std::string_view section, std::string_view key, std::string fallback) const;
  void refresh();   // variables and table for the standard

  int32_t process_;
  std::shared_ptr<const DataFile> file_;
  std::string standard_, language_;
  const Table* table_ = nullptr;
  std::vector<Variable> variables_;
  int current_ = 0;
  std::map<std::pair<int, int>, std::string> setValues_;   // (part, variable) -> value
};

// Processes and their data handles (1 to 32767, so that 16-bit callers can keep them).
class Library {
 public:
  int32_t openProcess();
  bool closeProcess(int32_t process);   // closes its handles too
  std::optional<int32_t> initData(int32_t process);
  bool closeData(int32_t handle);
  Session* session(int32_t handle);

 private:
  int32_t nextProcess_ = 1;
  int32_t nextHandle_ = 1;
  std::map<int32_t, bool> processes_;
  std::map<int32_t, std::unique_ptr<Session>> sessions_;
};

// The library of this process (the Cbf_ functions use it).
Library& library();

// Deepest nesting of parentheses, signs and powers a formula may have.
inline constexpr int kMaxFormulaNesting = 200;

// Evaluates an arithmetic expression (numbers, names, + - * / ^, parentheses, unary minus);
// `lookup` gives the value of a name. nullopt on a syntax error, an unknown name, a division by
// zero or a nesting deeper than kMaxFormulaNesting (*error says which of the last and the rest).
std::optional<double> evaluate(std::string_view expression,
                               const std::function<std::optional<double>(std::string_view)>& lookup,
                               std::string* error = nullptr);

}  // namespace cbf
