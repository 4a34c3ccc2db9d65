// One protocol in memory: ordered sections of ordered keys with text values, names matched
// without case (ASCII), and its whole text: a readable INI-like text that reads back to the same
// protocol, whatever bytes a name or value holds (see protocol_text.cpp for the grammar).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace xavcomm {

// Sections with a fixed meaning for the store's own items (all ordinary sections of the text).
inline constexpr std::string_view kMainSection = "Main";          // DataFile, ViewKey, DDErrCode...
inline constexpr std::string_view kGlobalsSection = "Globals";    // global items
inline constexpr std::string_view kDataSection = "Data";          // data parameters: values
inline constexpr std::string_view kDataUnitsSection = "DataUnits";  // data parameters: units
inline constexpr std::string_view kKeyVariablesSection = "KeyVariables";
inline constexpr std::string_view kSubProtocolsSection = "SubProtocols";  // sub-protocol = identifier
inline constexpr std::string_view kBufferSection = "Buffer";      // buffer items "1", "2", ...

// Names of the items of section "Main".
inline constexpr std::string_view kDataFileKey = "DataFile";
inline constexpr std::string_view kViewKeyKey = "ViewKey";
inline constexpr std::string_view kViewNameKey = "ViewName";
inline constexpr std::string_view kModelIdKey = "ModelID";
inline constexpr std::string_view kPartKeyKey = "PartKey";
inline constexpr std::string_view kStandardKey = "Standard";
inline constexpr std::string_view kDDErrCodeKey = "DDErrCode";
inline constexpr std::string_view kVersionKey = "Version";
inline constexpr std::string_view kMainBufferKey = "MainBuffer";

// ASCII comparison without case: the rule for protocol, section, key and item names.
bool namesEqual(std::string_view a, std::string_view b);

class Section {
 public:
  Section() = default;
  explicit Section(std::string sectionName) : name(std::move(sectionName)) {}

  std::string name;
  // key, value; in writing order
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  const std::string* find(std::string_view key) const;
  std::string* find(std::string_view key);
  // Creates the key when missing (last); an existing key keeps its spelling and place.
  void put(std::string_view key, std::string_view value);
  // False when the key was not there.
  bool remove(std::string_view key);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  // Keys in lower case -> their place, so that a section of many keys answers a look-up without
  // walking them all.
  std::unordered_map<std::string, size_t> index_;
};

class Protocol {
 public:
  // The value of [section] key; null when either is missing.
  const std::string* get(std::string_view section, std::string_view key) const;
  std::string value(std::string_view section, std::string_view key) const;  // "" when missing
  // Creates section and key when missing; an existing key keeps its spelling and place.
  void put(std::string_view section, std::string_view key, std::string_view value);
  // Removes a key; an emptied section stays. False when the key was not there.
  bool remove(std::string_view section, std::string_view key);
  // Removes a section with all its keys. False when it was not there.
  bool eraseSection(std::string_view section);
  // Adds an empty section when missing (the text may hold sections without keys).
  Section& section(std::string_view name);
  const Section* findSection(std::string_view name) const;
  std::vector<std::string> keys(std::string_view section) const;
  const std::vector<Section>& sections() const { return sections_; }
  bool empty() const { return sections_.empty(); }
  void clear() {
    sections_.clear();
    index_.clear();
  }

  // The whole text. Reading it back with fromText gives an equal protocol, and writing that
  // gives the same text again.
  std::string toText() const;
  // Reads a whole text; trailing blanks and line ends, CR LF line ends, blank lines and comment
  // lines (";" or "#" first) are accepted. nullopt (with a line number and reason in `error`)
  // when a line is neither a section, an entry, a comment nor blank, or an entry has no section.
  static std::optional<Protocol> fromText(std::string_view text, std::string* error = nullptr);

  friend bool operator==(const Protocol& a, const Protocol& b);

 private:
  std::vector<Section> sections_;
  // Section names in lower case -> their place, so that a protocol of many sections answers a
  // look-up without walking them all.
  std::unordered_map<std::string, size_t> index_;
};

// Quoting used by the text: a name or value is written as it is unless it would not read back
// so (blanks at either end, control characters, a leading quote, and for keys "=" or a leading
// "[", ";" or "#"); then it is written in double quotes with \\ \" \n \r \t \xHH escapes.
std::string quoteValue(std::string_view value);
std::string quoteKey(std::string_view key);
std::string quoteSection(std::string_view name);

}  // namespace xavcomm
