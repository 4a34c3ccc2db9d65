// The protocol model: ordered sections of ordered keys, names matched without case.
#include "xavcomm/protocol.h"

#include <algorithm>

namespace xavcomm {

namespace {
// Folds only A to Z, whatever the locale; bytes above 127 stay as they are, so names differing in
// the case of a non-ASCII letter are different names.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = lowerAscii(c);
  return out;
}
}  // namespace

// Folding never changes a length, so names of unequal size are told apart before any character is
// read.
bool namesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // From the end: generated names ("XAV00000123") share their beginnings.
  for (size_t i = a.size(); i-- > 0;)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// The result points into entries_ itself: use it before a put or remove changes that list.
const std::string* Section::find(std::string_view key) const {
  auto at = index_.find(lowerName(key));
  return at == index_.end() ? nullptr : &entries_[at->second].second;
}

std::string* Section::find(std::string_view key) {
  auto at = index_.find(lowerName(key));
  return at == index_.end() ? nullptr : &entries_[at->second].second;
}

void Section::put(std::string_view key, std::string_view value) {
  // The size taken here is the place the new entry gets just below. For a key already indexed
  // emplace changes nothing, so the entry keeps its place and the spelling it was first put with;
  // only its value is replaced.
  auto [at, added] = index_.emplace(lowerName(key), entries_.size());
  if (added) entries_.emplace_back(std::string(key), std::string(value));
  else entries_[at->second].second.assign(value);
}

bool Section::remove(std::string_view key) {
  auto at = index_.find(lowerName(key));
  if (at == index_.end()) return false;
  const size_t place = at->second;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(place));
  index_.erase(at);
  // Entries behind the removed one have moved up by one, and their indexes must follow. With a, b,
  // c at 0, 1, 2, removing b leaves a at 0 and turns c's 2 into 1.
  for (auto& [name, i] : index_)
    if (i > place) --i;
  return true;
}

const Section* Protocol::findSection(std::string_view name) const {
  auto at = index_.find(lowerName(name));
  return at == index_.end() ? nullptr : &sections_[at->second];
}

// Creates the section at the end when the name is new. The reference points into sections_, so use
// it before another section is added or erased.
Section& Protocol::section(std::string_view name) {
  auto [at, added] = index_.emplace(lowerName(name), sections_.size());
  if (added) sections_.emplace_back(std::string(name));
  return sections_[at->second];
}

const std::string* Protocol::get(std::string_view section, std::string_view key) const {
  const Section* s = findSection(section);
  return s ? s->find(key) : nullptr;
}

// A missing key and an empty value both give an empty string; get tells them apart by its null.
std::string Protocol::value(std::string_view section, std::string_view key) const {
  const std::string* v = get(section, key);
  return v ? *v : std::string();
}

void Protocol::put(std::string_view sectionName, std::string_view key, std::string_view value) {
  section(sectionName).put(key, value);
}

bool Protocol::remove(std::string_view sectionName, std::string_view key) {
  // Looked up directly because section() would create a missing section. A section that loses its
  // last key stays, empty.
  auto at = index_.find(lowerName(sectionName));
  if (at == index_.end()) return false;
  return sections_[at->second].remove(key);
}

bool Protocol::eraseSection(std::string_view name) {
  auto at = index_.find(lowerName(name));
  if (at == index_.end()) return false;
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(at->second));
  // Places behind the erased section have shifted, so the index is rebuilt from the names the
  // sections carry.
  index_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) index_.emplace(lowerName(sections_[i].name), i);
  return true;
}

std::vector<std::string> Protocol::keys(std::string_view sectionName) const {
  std::vector<std::string> out;
  if (const Section* s = findSection(sectionName))
    for (const auto& e : s->entries()) out.push_back(e.first);
  return out;
}

// Stricter than the lookups: order and the case of names count here, so "Main" and "MAIN" make two
// protocols unequal.
bool operator==(const Protocol& a, const Protocol& b) {
  if (a.sections_.size() != b.sections_.size()) return false;
  for (size_t i = 0; i < a.sections_.size(); ++i) {
    if (a.sections_[i].name != b.sections_[i].name) return false;
    if (a.sections_[i].entries() != b.sections_[i].entries()) return false;
  }
  return true;
}

}  // namespace xavcomm
