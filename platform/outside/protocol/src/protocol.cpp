// The protocol model: ordered sections of ordered keys, names matched without case.
#include "xavcomm/protocol.h"

#include <algorithm>

namespace xavcomm {

namespace {
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = lowerAscii(c);
  return out;
}
}  // namespace

bool namesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // From the end: generated names ("XAV00000123") share their beginnings.
  for (size_t i = a.size(); i-- > 0;)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

const std::string* Section::find(std::string_view key) const {
  for (const auto& [k, v] : entries)
    if (namesEqual(k, key)) return &v;
  return nullptr;
}

std::string* Section::find(std::string_view key) {
  for (auto& [k, v] : entries)
    if (namesEqual(k, key)) return &v;
  return nullptr;
}

const Section* Protocol::findSection(std::string_view name) const {
  auto at = index_.find(lowerName(name));
  return at == index_.end() ? nullptr : &sections_[at->second];
}

Section& Protocol::section(std::string_view name) {
  auto [at, added] = index_.emplace(lowerName(name), sections_.size());
  if (added) sections_.push_back(Section{std::string(name), {}});
  return sections_[at->second];
}

const std::string* Protocol::get(std::string_view section, std::string_view key) const {
  const Section* s = findSection(section);
  return s ? s->find(key) : nullptr;
}

std::string Protocol::value(std::string_view section, std::string_view key) const {
  const std::string* v = get(section, key);
  return v ? *v : std::string();
}

void Protocol::put(std::string_view sectionName, std::string_view key, std::string_view value) {
  Section& s = section(sectionName);
  if (std::string* v = s.find(key)) {
    v->assign(value);
    return;
  }
  s.entries.emplace_back(std::string(key), std::string(value));
}

bool Protocol::remove(std::string_view sectionName, std::string_view key) {
  auto at = index_.find(lowerName(sectionName));
  if (at == index_.end()) return false;
  Section& s = sections_[at->second];
  auto it = std::find_if(s.entries.begin(), s.entries.end(), [&](const auto& e) { return namesEqual(e.first, key); });
  if (it == s.entries.end()) return false;
  s.entries.erase(it);
  return true;
}

bool Protocol::eraseSection(std::string_view name) {
  auto at = index_.find(lowerName(name));
  if (at == index_.end()) return false;
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(at->second));
  index_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) index_.emplace(lowerName(sections_[i].name), i);
  return true;
}

std::vector<std::string> Protocol::keys(std::string_view sectionName) const {
  std::vector<std::string> out;
  if (const Section* s = findSection(sectionName))
    for (const auto& e : s->entries) out.push_back(e.first);
  return out;
}

bool operator==(const Protocol& a, const Protocol& b) {
  if (a.sections_.size() != b.sections_.size()) return false;
  for (size_t i = 0; i < a.sections_.size(); ++i) {
    if (a.sections_[i].name != b.sections_[i].name) return false;
    if (a.sections_[i].entries != b.sections_[i].entries) return false;
  }
  return true;
}

}  // namespace xavcomm
