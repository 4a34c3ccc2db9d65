// The object menu settings: which popup belongs to a picked object (rules per class or DXF type
// name with group-code patterns), how group-code values become text, and which group codes are
// offered to command texts as property variables "TQCURPROP<code>". Read from an INI file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct resbuf;

// A picked object as the rules see it: class name (the last subclass marker, else the type), DXF
// type name and the DXF list (borrowed).
struct CTQMenuObject {
  std::string className;
  std::string typeName;
  const resbuf* list = nullptr;
};

// Group code -> wildcard pattern; at most one pattern per code.
using CTQConditionMap = std::map<int, std::string>;

struct CTQObjectMenuRule {
  std::string popup;
  CTQConditionMap conditions;
};
using CTQObjectMenuRuleArray = std::vector<CTQObjectMenuRule>;

class CTQObjectMenus {
 public:
  enum class Kind { String, Integer, Point, Real };
  // The name of a layer definition by its number; false when there is none.
  using LayerName = std::function<bool(int number, std::string& name)>;
  // Where messages go (the host's command line by default).
  using Printer = std::function<void(const std::string& text)>;

  static constexpr const char* kNoRulePopup = "CMDOBJECT";

  CTQObjectMenus();

  // Rebuilds the model from the file; 0 when no section can be read (the model is then empty,
  // the default popup name keeps its value).
  int read(const char* iniPath, const LayerName& layerName);
  // The popup name of an object (null: no object picked, the default popup name).
  std::string choosePopupName(const CTQMenuObject* object) const;
  // 1 with the value text when the object has the group code and the settings declare its kind;
  // 0 when it has not. An undeclared code prints "ObjProp: Undefined group code" and counts as
  // absent.
  int getObjectProperty(const CTQMenuObject& object, int code, std::string& text) const;
  static bool matchesPattern(const std::string& value, const std::string& pattern);

  // The declared kind of a group code; false when the settings do not declare it.
  bool kindOf(int code, Kind& kind) const {
    auto it = m_kinds.find(code);
    if (it == m_kinds.end()) return false;
    kind = it->second;
    return true;
  }
  const std::vector<int>& propertyCodes() const { return m_propertyCodes; }
  const std::string& defaultPopup() const { return m_defaultPopup; }
  const std::map<std::string, CTQObjectMenuRuleArray>& rules() const { return m_rules; }

  void setPrinter(Printer printer) { m_print = std::move(printer); }

 private:
  static bool hasCode(const CTQMenuObject& object, int code);
  // The group codes of a list of the settings; an item that is no decimal number is named.
  std::vector<int> codeList(const char* path, const char* section, const char* key) const;
  // "popsel: FILE: WHAT." on the printer.
  void report(const char* path, const std::string& what) const;
  // "popsel: FILE, line N: ..." for each section, and each key of a section, given again: the
  // profile functions read the first, so the later one is never used.
  void reportRepeats(const char* path) const;
  void reportUndeclared(int code) const;

  std::map<int, Kind> m_kinds;
  std::vector<int> m_propertyCodes;
  std::string m_defaultPopup;
  std::map<std::string, CTQObjectMenuRuleArray> m_rules;
  Printer m_print;
};
