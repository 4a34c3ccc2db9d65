// Sessions of the standard-part data library: finding and reading data files, parts, variables,
// values, lists, views and items; the process and handle registry.
#include "xavcbf/library.h"

#include <cerrno>
#include <charconv>
#include <filesystem>

#include "outside/budgets.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/types.h"

namespace cbf {

namespace {

// Connects each handle to a Session that holds one parsed data file and answers from it.
// setDataFile resolves the name, reads and parses the file, and refresh then derives the table,
// the variables and the current part from the file and the standard. Values are worked out on
// demand for the current part, so a formula follows values set on the session. The raw table
// pointer refers into the shared file, which is why refresh has to run whenever the file or the
// standard changes.
constexpr int kMaxHandle = 32767;
// Stops formulas that refer to each other in a circle: with A = B and B = A, valueAt gives up at
// depth 17 and the failure passes back up to the caller. The nesting bound of the parser can't
// catch this, since each formula starts a new parser.
constexpr int kMaxFormulaDepth = 16;

std::string_view trimName(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A file in a folder, its name matched without case.
std::string findInFolder(const std::string& folder, std::string_view name) {
  std::error_code ec;
  // A folder that can't be opened gives an empty iteration here, so the result is "" and no
  // exception is thrown for it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (win::equalsNoCase(file, name) && entry.is_regular_file(ec)) return entry.path().string();
  }
  return {};
}

// The name as given wins over the one with the extension. A name that already has a dot is not
// extended: "screws" also tries "screws.cbf", "screws.v2" does not.
std::string findWithExtension(const std::string& folder, std::string_view name) {
  std::string found = findInFolder(folder, name);
  if (found.empty() && win::fileNameOf(name).find('.') == std::string::npos)
    found = findInFolder(folder, std::string(name) + ".cbf");
  return found;
}

// Only the start of the text has to be a number, so "12 mm" gives 12 while "M10" and an empty text
// give nullopt. Trimming is needed because from_chars does not skip blanks.
std::optional<double> toNumber(std::string_view text) {
  text = trimName(text);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

std::string formatNumber(double value) {
  char buffer[64];
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 becomes "0.3" and not
  // "0.30000000000000004". A formula that uses another one reads this rounded text.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// The default item of a list cell: the one marked ">", else the first.
std::string defaultItem(const std::vector<std::string>& items) {
  for (const auto& i : items)
    if (!i.empty() && i.front() == '>') return std::string(trimName(std::string_view(i).substr(1)));
  return items.empty() ? std::string() : items.front();
}

}  // namespace

std::string resolveDataFile(std::string_view file) {
  file = trimName(file);
  if (file.empty()) return {};
  const std::string dataFolder = win::rootPath("data");
  const size_t bar = file.find('|');
  // Tested before the path characters, so a text with a bar is always taken as a name in the data
  // folder. In "DB|screws" only "screws" is used for the search.
  if (bar != std::string_view::npos && bar > 0) return findWithExtension(dataFolder, trimName(file.substr(bar + 1)));
  if (file.find_first_of("\\/:") != std::string_view::npos) {
    const std::string native = win::nativePath(file);
    std::error_code ec;
    // The exact path is tried first; only then is its folder searched for the last component,
    // without case and with the added extension.
    if (std::filesystem::is_regular_file(native, ec)) return native;
    const std::string folder = std::filesystem::path(native).parent_path().string();
    return findWithExtension(folder, std::filesystem::path(native).filename().string());
  }
  return findWithExtension(dataFolder, file);
}

bool Session::setDataFile(std::string_view file) {
  const std::string path = resolveDataFile(file);
  std::string text;
  if (path.empty()) return false;
  if (!win::readFile(path, text, outside::budget::kDataFileBytes)) {
    // errno has to be read straight after the failed read, before another call can change it.
    if (errno == EFBIG) SetLastError(ERROR_FILE_TOO_LARGE);
    return false;
  }
  auto parsed = DataFile::parse(text);
  if (!parsed) return false;
  // Reached only after a successful parse, so a failed call leaves the earlier file and its values
  // in use. From here until refresh the table pointer still refers to the old file.
  file_ = std::make_shared<const DataFile>(std::move(*parsed));
  // Set values are stored by part and variable number, which mean nothing in another file.
  setValues_.clear();
  refresh();
  return true;
}

void Session::refresh() {
  table_ = file_ ? file_->table(standard_) : nullptr;
  variables_ = file_ ? file_->variables(standard_) : std::vector<Variable>{};
  // partCount reads table_, so the table must be set before. A current part that still exists is
  // kept; with part 5 current and only 3 parts now, it becomes 1, and with none 0.
  const int parts = partCount();
  if (current_ < 1 || current_ > parts) current_ = parts > 0 ? 1 : 0;
}

bool Session::setStandard(std::string_view standard) {
  // The standard is kept even when the result is false, so one set before the data file takes
  // effect when setDataFile calls refresh.
  standard_ = trimName(standard);
  refresh();
  // A file without any parts table suits every standard, since its variables and formulas can
  // still be used.
  return file_ && (table_ || !file_->hasParts());
}

int Session::partCount() const { return table_ ? static_cast<int>(table_->rows.size()) : 0; }

bool Session::setCurrentPart(int index) {
  if (index < 1 || index > partCount()) return false;
  current_ = index;
  return true;
}

// Built from value(), so values set on the current part change its key. A value that fails leaves
// its place empty, which keeps the others in position: "M10;;50".
std::string Session::currentPartKey() const {
  if (current_ < 1) return {};
  std::string key;
  const auto keys = keyVariables();
  if (keys.empty()) return std::to_string(current_);
  for (size_t i = 0; i < keys.size(); ++i) key += (i ? ";" : "") + value(keys[i]).value_or("");
  return key;
}

// currentPartKey works on the current part, so each part is made current in turn and the old one
// is restored when none matches. With equal keys the lowest part number wins.
bool Session::setCurrentPartKey(std::string_view key) {
  const int keep = current_;
  for (int part = 1; part <= partCount(); ++part) {
    current_ = part;
    if (win::equalsNoCase(currentPartKey(), trimName(key))) return true;
  }
  current_ = keep;
  return false;
}

int Session::variableIndex(std::string_view name) const {
  name = trimName(name);
  for (size_t i = 0; i < variables_.size(); ++i)
    if (win::equalsNoCase(variables_[i].name, name)) return static_cast<int>(i) + 1;
  // Names come before aliases, and an alias is followed one step only: its target must be a
  // variable, not another alias.
  if (file_)
    if (auto target = file_->item("Alias", name); target && !win::equalsNoCase(*target, name))
      for (size_t i = 0; i < variables_.size(); ++i)
        if (win::equalsNoCase(variables_[i].name, *target)) return static_cast<int>(i) + 1;
  return 0;
}

const Variable* Session::variable(int index) const {
  if (index < 1 || index > variableCount()) return nullptr;
  return &variables_[static_cast<size_t>(index) - 1];
}

// An item in the language section is used even when it is empty; the fallback serves only when the
// item is missing.
std::string Session::localised(std::string_view section, std::string_view key, std::string fallback) const {
  if (file_ && !language_.empty())
    if (auto text = file_->item(std::string(section) + "." + language_, key)) return *text;
  return fallback;
}

std::string Session::description(int index) const {
  const Variable* v = variable(index);
  return v ? localised("Descriptions", v->name, v->description) : std::string();
}

std::optional<std::string> Session::valueAt(int index, int depth) const {
  const Variable* v = variable(index);
  if (!v || depth > kMaxFormulaDepth) return std::nullopt;
  // The order decides which source wins: a set value hides a formula, and a formula hides a table
  // column of the same name.
  if (auto set = setValues_.find({current_, index}); set != setValues_.end()) return set->second;
  if (auto formula = file_->item("Formulas", v->name)) {
    // With L = 2*D and the cell of D holding "8", the lookup reads D one level deeper as 8 and the
    // result is "16".
    auto result = evaluate(*formula, [&](std::string_view name) -> std::optional<double> {
      const int other = variableIndex(name);
      return other ? number(other, depth + 1) : std::nullopt;
    });
    if (!result) return std::nullopt;
    return formatNumber(*result);
  }
  if (!table_ || current_ < 1) return std::string();
  const int column = table_->column(v->name);
  // A variable without a column is empty, not an error. Used in a formula, though, the empty text
  // is no number and makes that formula fail.
  if (column < 0) return std::string();
  const std::string& cell = table_->rows[static_cast<size_t>(current_) - 1][static_cast<size_t>(column)];
  return v->hasCellLists() ? defaultItem(cellItems(cell)) : cell;
}

std::optional<double> Session::number(int index, int depth) const {
  auto text = valueAt(index, depth);
  return text ? toNumber(*text) : std::nullopt;
}

std::optional<std::string> Session::value(int index) const { return valueAt(index, 0); }

// The value belongs to the current part: it disappears from view when another part is chosen and
// returns with this one. Without parts it is stored under part 0, so files with only variables and
// formulas work too.
bool Session::setValue(int index, std::string_view value) {
  if (!variable(index)) return false;
  setValues_[{current_, index}] = std::string(value);
  return true;
}

std::vector<std::string> Session::listValues(int index) const {
  const Variable* v = variable(index);
  if (!v) return {};
  if (v->hasCellLists() && table_ && current_ >= 1) {
    const int column = table_->column(v->name);
    // An empty cell gives an empty list here; [List.<name>] serves only when there is no such
    // cell.
    if (column >= 0) return cellItems(table_->rows[static_cast<size_t>(current_) - 1][static_cast<size_t>(column)]);
  }
  // file_ is set here, because without a file there are no variables and the function has already
  // returned.
  return file_->list(v->name);
}

std::vector<int> Session::keyVariables() const {
  std::vector<int> out;
  for (size_t i = 0; i < variables_.size(); ++i)
    if (variables_[i].isKey()) out.push_back(static_cast<int>(i) + 1);
  return out;
}

std::vector<View> Session::views() const {
  std::vector<View> out;
  if (!file_) return out;
  for (const auto& [key, spec] : file_->items("Views")) {
    // The translated item replaces the whole line, picture included, while the keys and their
    // order come from [Views].
    const std::string text = localised("Views", key, spec);
    // name, text, picture: the text is what lies between the first and the last comma.
    const size_t first = text.find(','), last = text.rfind(',');
    View v{key, text, "", ""};
    if (first != std::string::npos) {
      v.name = std::string(trimName(std::string_view(text).substr(0, first)));
      v.picture = std::string(trimName(std::string_view(text).substr(last + 1)));
      // With a single comma there is no text between, and the length would wrap around and take in
      // the picture. "Side, from left, above, s.bmp" gives the text "from left, above".
      if (last > first) v.text = std::string(trimName(std::string_view(text).substr(first + 1, last - first - 1)));
    }
    out.push_back(std::move(v));
  }
  return out;
}

std::optional<std::pair<std::string, std::string>> Session::calc(int index) const {
  if (!file_) return std::nullopt;
  // The number is looked up as a key, so calculations may have gaps in their numbers and stand in
  // any order.
  auto spec = file_->item("Calcs", std::to_string(index));
  if (!spec) return std::nullopt;
  auto f = splitFields(*spec, 2);
  return std::make_pair(f[0], f[1]);
}

std::optional<std::string> Session::table(std::string_view name) const {
  return file_ ? file_->item("Tables", trimName(name)) : std::nullopt;
}

std::optional<std::string> Session::keyword(std::string_view key, int index) const {
  auto value = anyItem("Keywords", key);
  // An index of 0 or below asks for the whole value, commas included.
  if (!value || index <= 0) return value;
  std::vector<std::string> items;
  size_t from = 0;
  for (;;) {
    size_t comma = value->find(',', from);
    items.emplace_back(trimName(std::string_view(*value).substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // Past the last item the result is nullopt, whereas an empty item counts: for "a,,c" index 2
  // gives "" and index 4 nothing.
  if (static_cast<size_t>(index) > items.size()) return std::nullopt;
  return items[static_cast<size_t>(index) - 1];
}

std::optional<std::string> Session::anyItem(std::string_view section, std::string_view key) const {
  if (!file_) return std::nullopt;
  std::string bareSection(trimName(section));
  // Brackets must go before the language is added: "[Keywords].DE" no longer ends in a bracket, so
  // DataFile would not strip them.
  if (bareSection.size() >= 2 && bareSection.front() == '[' && bareSection.back() == ']')
    bareSection = bareSection.substr(1, bareSection.size() - 2);
  if (!language_.empty())
    if (auto v = file_->item(bareSection + "." + language_, key)) return v;
  return file_->item(bareSection, key);
}

int32_t Library::openProcess() {
  const int32_t id = nextProcess_++;
  processes_[id] = true;
  return id;
}

// Process 0 is never registered, so its handles can't be closed this way and need closeData.
// Pointers obtained from session() for the closed handles become invalid.
bool Library::closeProcess(int32_t process) {
  if (!processes_.erase(process)) return false;
  for (auto it = sessions_.begin(); it != sessions_.end();)
    it = it->second->process() == process ? sessions_.erase(it) : std::next(it);
  return true;
}

std::optional<int32_t> Library::initData(int32_t process) {
  if (process != 0 && !processes_.count(process)) return std::nullopt;
  for (int tries = 0; tries < kMaxHandle; ++tries) {
    const int32_t handle = nextHandle_;
    // Runs from 1 to 32767 and then back to 1, so a handle just closed is not given out again at
    // once. The loop tries each number once and fails only when all are taken.
    nextHandle_ = nextHandle_ % kMaxHandle + 1;
    if (!sessions_.count(handle)) {
      sessions_[handle] = std::make_unique<Session>(process);
      return handle;
    }
  }
  return std::nullopt;
}

bool Library::closeData(int32_t handle) { return sessions_.erase(handle) > 0; }

// The library keeps ownership; the pointer holds until the handle or its process is closed, and
// opening other handles does not move the session.
Session* Library::session(int32_t handle) {
  auto it = sessions_.find(handle);
  return it == sessions_.end() ? nullptr : it->second.get();
}

Library& library() {
  static Library instance;
  return instance;
}

}  // namespace cbf
