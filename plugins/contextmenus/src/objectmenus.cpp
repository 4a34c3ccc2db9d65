// Reading the object menu settings (INI file) and choosing the popup of a picked object.
#include "contextmenus/objectmenus.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "cad/convert.h"
#include "cad/input.h"
#include "cad/resbuf.h"
#include "common/tqstring.h"
#include "text.h"
#include "win/paths.h"
#include "win/profile.h"

namespace {

constexpr DWORD kListSize = 32767;   // section names, one section
constexpr DWORD kValueSize = 1023;   // one value

// A double-NUL list of Windows cut into its strings.
std::vector<std::string> splitNulList(const char* list) {
  std::vector<std::string> out;
  // Each step skips one string and its NUL; the empty string behind the last one ends the loop.
  // "A", NUL, "B", NUL, NUL gives A and B.
  for (const char* p = list; *p; p += out.back().size() + 1) out.emplace_back(p);
  return out;
}

// The product's split of a list (pieces trimmed of blanks; an empty last piece dropped).
std::vector<std::string> splitList(const std::string& text, char separator) {
  CStringList list;
  CTQString(text.c_str()).split(list, separator);
  std::vector<std::string> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.emplace_back(list.GetNext(pos).GetString());
  return out;
}

// A missing section or key reads as an empty string, the same as an empty value.
std::string iniString(const char* path, const char* section, const char* key) {
  char value[kValueSize + 1] = {};
  GetPrivateProfileString(section, key, "", value, kValueSize, path);
  return value;
}

// A number of the settings: decimal digits with an optional sign, nothing else (no hexadecimal
// form, no trailing text), within an int.
bool decimalNumber(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a minus but no plus, so a plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  int read = 0;
  const auto [end, error] = std::from_chars(first, last, read, 10);
  // All characters must be used up, so "12abc" fails, as does a number too large for an int. On
  // failure value is left untouched, which read() relies on.
  if (first == last || error != std::errc() || end != last) return false;
  value = read;
  return true;
}

// A layer pattern that starts like a number (a digit, or a sign and a digit) stands for a layer
// definition's number; other patterns are layer names.
bool looksLikeNumber(const std::string& text) {
  const size_t digit = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  return digit < text.size() && std::isdigit(static_cast<unsigned char>(text[digit]));
}

// Formats that use fewer than three numbers ignore the rest. Three values under "%f" take at most
// 953 characters with their commas, so the buffer holds them.
std::string format(const char* fmt, double a, double b = 0, double c = 0) {
  char text[1024];
  std::snprintf(text, sizeof text, fmt, a, b, c);
  return text;
}

// The value text of an item by its declared kind; an item whose storage does not hold that kind
// (a string declared for a number, or the reverse) is written by its own kind instead.
std::string valueText(const resbuf* rb, CTQObjectMenus::Kind declared) {
  using Kind = CTQObjectMenus::Kind;
  cad::RbKind stored = cad::groupValueKind(rb->restype);
  const bool storedString = stored == cad::RbKind::String;
  Kind kind = declared;
  // The stored kind takes over when exactly one side is a string, since reading a number as a
  // string pointer would be invalid. Names and binary data have no text form here and give an
  // empty text.
  if (storedString != (declared == Kind::String) || stored == cad::RbKind::Name || stored == cad::RbKind::Binary) {
    switch (stored) {
      case cad::RbKind::String: kind = Kind::String; break;
      case cad::RbKind::Point: kind = Kind::Point; break;
      case cad::RbKind::Real: kind = Kind::Real; break;
      case cad::RbKind::Short: kind = Kind::Integer; break;
      // A long not declared as a number is written in full, while one declared Integer is written
      // below by its low 16 bits: 70000 becomes 4464.
      case cad::RbKind::Long: return std::to_string(rb->resval.rlong);
      default: return std::string();
    }
  }
  switch (kind) {
    case Kind::String: return rb->resval.rstring ? rb->resval.rstring : "";
    case Kind::Integer:
      return stored == cad::RbKind::Long ? std::to_string(static_cast<short>(rb->resval.rlong))
                                          : std::to_string(rb->resval.rint);
    case Kind::Real: return format("%f", rb->resval.rreal);
    case Kind::Point: return format("%f,%f,%f", rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
  }
  return std::string();
}

}  // namespace

// The default printer writes to the command line; setPrinter may replace it, even with an empty
// one, so the reporting methods test m_print before calling it.
CTQObjectMenus::CTQObjectMenus() : m_print([](const std::string& text) { acutPrintf("%s", text.c_str()); }) {}

// The old model is cleared before the file is touched, so a failed read leaves no rules behind. A
// result of 1 means only that sections were found; refused rules and left-out codes are printed,
// not returned.
int CTQObjectMenus::read(const char* path, const LayerName& layerName) {
  m_kinds.clear();
  m_rules.clear();
  m_propertyCodes.clear();
  // The two extra NULs keep a list that fills the whole size properly ended for splitNulList.
  std::vector<char> buffer(kListSize + 2, '\0');
  if (!path || GetPrivateProfileSectionNames(buffer.data(), kListSize, path) == 0) return 0;
  const std::vector<std::string> sections = splitNulList(buffer.data());
  reportRepeats(path);
  const std::pair<const char*, Kind> kinds[] = {
      {"Strings", Kind::String}, {"Integers", Kind::Integer}, {"Points", Kind::Point}, {"Doubles", Kind::Real}};
  // Later kinds overwrite earlier ones: a code listed under both Strings and Doubles ends up as
  // Real.
  for (const auto& [key, kind] : kinds)
    for (int code : codeList(path, "GroupCodes", key)) m_kinds[code] = kind;
  m_propertyCodes = codeList(path, "General", "SetProp");
  m_defaultPopup = iniString(path, "General", "DefaultPopUp");
  for (const std::string& section : sections) {
    const std::string name = popsel::upper(section);
    if (name == "GROUPCODES" || name == "GENERAL") continue;
    CTQObjectMenuRuleArray& rules = m_rules[name];
    // Names are joined without regard to case, so a section listed twice arrives here twice.
    // Clearing keeps its rules from being stored double.
    rules.clear();
    std::fill(buffer.begin(), buffer.end(), '\0');
    // An empty section still leaves an empty rule list, which choosePopupName treats as a section
    // found.
    if (GetPrivateProfileSection(section.c_str(), buffer.data(), kListSize, path) == 0) continue;
    for (const std::string& line : splitNulList(buffer.data())) {
      // The conditions stand left of '=' and the popup right of it: "0:LINE;62:1=POPLINE" gives
      // the popup POPLINE with code 0 matching "LINE" and code 62 matching "1".
      std::vector<std::string> sides = splitList(line, '=');
      if (sides.size() != 2) continue;
      CTQObjectMenuRule rule;
      rule.popup = sides[1];
      bool refused = false;
      for (const std::string& condition : splitList(sides[0], ';')) {
        std::vector<std::string> parts = splitList(condition, ':');
        // A piece that is not "code:pattern" is passed over. A rule left without conditions, such
        // as "*=POP", matches every object of its section.
        if (parts.size() != 2) continue;
        int code = 0, number = 0;
        std::string pattern = parts[1];
        const bool layerNumber = looksLikeNumber(pattern);
        // The group code is tested first; only under code 8 must a pattern that looks like a
        // number also read as one.
        const char* unread = !decimalNumber(parts[0], code)                                ? "group code"
                             : code == 8 && layerNumber && !decimalNumber(pattern, number) ? "layer number"
                                                                                             : nullptr;
        // A rule with a number that does not read is refused whole: without the condition it
        // would match more than it says.
        if (unread) {
          // When the group code did not read, code is still 0, so the message quotes the code;
          // with code 8 the layer number is the part at fault.
          report(path, "[" + section + "] " + line + ": \"" + (code == 8 ? pattern : parts[0]) + "\" is no decimal " +
                           unread + "; the rule is not used");
          refused = true;
          break;
        }
        std::string layer;
        // A number for which no layer definition is found stays in the rule as its own text.
        if (code == 8 && layerNumber && layerName && layerName(number, layer)) pattern = layer;
        rule.conditions[code] = pattern;
      }
      // Rules keep the order of the file, which decides between several that match.
      if (!refused) rules.push_back(std::move(rule));
    }
  }
  return 1;
}

// The value is raised to capitals but the pattern is not, so patterns must be written in capitals:
// "Line" matches "LINE" but not "Line".
bool CTQObjectMenus::matchesPattern(const std::string& value, const std::string& pattern) {
  return acutWcMatch(popsel::upper(value).c_str(), pattern.c_str()) == RTNORM;
}

// The first item with the code counts. Presence is tested before the declaration, so an undeclared
// code is reported only for an object that has it. On 0 the text is left as it was.
int CTQObjectMenus::getObjectProperty(const CTQMenuObject& object, int code, std::string& text) const {
  const resbuf* rb = object.list;
  while (rb && rb->restype != code) rb = rb->rbnext;
  if (!rb) return 0;
  auto kind = m_kinds.find(code);
  if (kind == m_kinds.end()) {
    reportUndeclared(code);
    return 0;
  }
  text = valueText(rb, kind->second);
  return 1;
}

std::string CTQObjectMenus::choosePopupName(const CTQMenuObject* object) const {
  if (!object) return m_defaultPopup;
  auto section = m_rules.find(popsel::upper(object->className));
  // The type name is tried only when the class has no section at all. A class section whose rules
  // all fail leads to kNoRulePopup, not to the type's rules.
  if (section == m_rules.end()) section = m_rules.find(popsel::upper(object->typeName));
  if (section == m_rules.end()) return kNoRulePopup;
  // Each code's value is looked up once per choice; an undeclared code is reported every time a
  // rule meets it.
  struct Value {
    bool found;
    bool undeclared;
    std::string upperText;
  };
  std::map<int, Value> values;
  auto valueOf = [&](int code) -> const Value& {
    auto it = values.find(code);
    if (it == values.end()) {
      std::string text;
      // getObjectProperty prints the message for an undeclared code on this first lookup; later
      // meetings are answered from the map and print through reportUndeclared below.
      Value v{getObjectProperty(*object, code, text) == 1, false, popsel::upper(text)};
      // A result of 0 can mean absent or undeclared; hasCode tells them apart, so that a code the
      // object lacks is not reported.
      v.undeclared = !v.found && m_kinds.count(code) == 0 && hasCode(*object, code);
      return values.emplace(code, std::move(v)).first->second;
    }
    if (it->second.undeclared) reportUndeclared(code);
    return it->second;
  };
  for (const CTQObjectMenuRule& rule : section->second) {
    bool matches = true;
    // Conditions are tested in ascending order of code and the first failure ends the rule, so its
    // remaining codes are neither looked up nor reported.
    for (const auto& [code, pattern] : rule.conditions) {
      const Value& value = valueOf(code);
      if (!value.found || acutWcMatch(value.upperText.c_str(), pattern.c_str()) != RTNORM) {
        matches = false;
        break;
      }
    }
    if (matches) return rule.popup;
  }
  return kNoRulePopup;
}

bool CTQObjectMenus::hasCode(const CTQMenuObject& object, int code) {
  for (const resbuf* rb = object.list; rb; rb = rb->rbnext)
    if (rb->restype == code) return true;
  return false;
}

// Order and duplicates of the list are kept. One unreadable item costs only itself; the others
// remain in use.
std::vector<int> CTQObjectMenus::codeList(const char* path, const char* section, const char* key) const {
  std::vector<int> codes;
  for (const std::string& piece : splitList(iniString(path, section, key), ',')) {
    int code = 0;
    if (decimalNumber(piece, code))
      codes.push_back(code);
    else
      report(path, std::string("[") + section + "] " + key + ": \"" + piece + "\" is no decimal group code; it is left out");
  }
  return codes;
}

void CTQObjectMenus::report(const char* path, const std::string& what) const {
  if (m_print) m_print("\npopsel: " + (path && *path ? win::nativePath(path) : std::string()) + ": " + what + ".");
}

// Scans the file line by line because the profile functions do not show a repeat. It only prints
// and changes nothing in the model. A file that cannot be opened yields no lines and no messages.
void CTQObjectMenus::reportRepeats(const char* path) const {
  std::ifstream in(win::nativePath(path), std::ios::binary);
  std::map<std::string, int> sections, keys;
  std::string section;
  bool repeated = false;
  int number = 0;
  auto trim = [](const std::string& text) { return std::string(CString(text.c_str()).Trim().GetString()); };
  auto said = [&](int at, const std::string& what) {
    if (m_print) m_print("\npopsel: " + win::nativePath(path) + ", line " + std::to_string(at) + ": " + what);
  };
  for (std::string line; std::getline(in, line);) {
    ++number;
    // The file is read as binary, so this also removes the carriage return of a Windows line end;
    // otherwise it would become part of a key without '='.
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // For "[ABC]" the bracket is at 4, so 3 characters are taken. Without a closing bracket the
      // name runs to the end of the line.
      section = trim(line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1));
      // emplace keeps the first entry, so a third occurrence is still reported against the line of
      // the first.
      const auto made = sections.emplace(popsel::upper(section), number);
      repeated = !made.second;
      // Keys repeat only within one section, so the record starts afresh at each header.
      keys.clear();
      if (repeated)
        said(number, "the section [" + section + "] was given on line " + std::to_string(made.first->second) +
                         "; this one is not read.");
      continue;
    }
    // Keys inside a repeated section are not checked, as the section as a whole was already
    // reported.
    if (section.empty() || repeated) continue;
    const std::string key = trim(line.substr(0, line.find('=')));
    // A key of the settings is read without regard to case; a rule's conditions are patterns.
    const bool settings = popsel::upper(section) == "GENERAL" || popsel::upper(section) == "GROUPCODES";
    // In a rule section "0:line" and "0:LINE" are different keys, while "SetProp" and "SETPROP"
    // under General are the same one.
    const auto made = keys.emplace(settings ? popsel::upper(key) : key, number);
    if (!made.second)
      said(number, "[" + section + "] " + line + ": the key \"" + key + "\" was given on line " +
                       std::to_string(made.first->second) + "; this one is not used.");
  }
}

void CTQObjectMenus::reportUndeclared(int code) const {
  char message[80];
  std::snprintf(message, sizeof message, "\nObjProp: Undefined group code %d", code);
  if (m_print) m_print(message);
}
