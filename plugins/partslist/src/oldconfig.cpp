// The older installation's configuration file: found through the current user's registry, offered
// once at start, and merged into the active configuration (BOM variables, keys, value lists,
// print set, layout, parts-list blocks) with one list format file per list structure.
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "cad/input.h"
#include "common/kernelsrv.h"
#include "filing.h"
#include "mfc/app.h"
#include "partslist/formatfile.h"
#include "partslist/module.h"
#include "partslist/oldlists.h"
#include "partslist/settings.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/registry.h"

namespace {

constexpr int kMsgConvertOldConfig = 105;
constexpr int kMsgStructurePrefix = 106;
constexpr int kMsgConfigNotConverted = 139;

// clang-format off
// The registry keys searched, in order, with their value and whether the value must name the
// previous product line.
struct RegistryPlace { const char* key; const char* value; const char* mustContain; };
// findOldConfiguration tries these in this order. An entry whose key does not open, or whose value
// is absent, is passed over. A null third field accepts whatever string is stored.
const RegistryPlace kCfgPlaces[] = {
    {"Software\\Dulmo\\Torqvane", "CfgName", "Zelko"},
    {"Software\\Dulmo\\Zelko6.3", "CfgName", nullptr},
    {"Software\\Dulmo\\ZelkoMD3", "CfgName", nullptr},
};
// The oldest installations: the first of these keys that opens names the file (or none).
const char* const kLocalCfgKeys[] = {
    "Software\\Dulmo\\ZelkoMD2",
    "Software\\Dulmo\\Zelko6.2",
    "Software\\Dulmo\\Zelko6.14",
};
// clang-format on

// The key's string value read whole, whatever its length; nullopt when the value is missing.
std::optional<std::string> readRegistryValue(HKEY key, const char* name) {
  // The first query passes no buffer and so yields just the type and the size in bytes. A value of
  // another type than string counts as missing, and REG_EXPAND_SZ text comes back with its
  // variables unexpanded.
  DWORD type = 0, size = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  // A registry string may be stored without its closing NUL. The extra zeroed byte ends the text
  // in that case, so the string built below cannot run past the buffer.
  std::vector<BYTE> data(size + 1, 0);
  // If the value has grown since the size was asked, this second query fails and the value counts
  // as missing.
  if (RegQueryValueEx(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(data.data()));
}

// nullopt when the key cannot be opened for reading; else the value (nullopt inside when absent).
std::optional<std::optional<std::string>> readRegistryKeyValue(const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<std::string> value = readRegistryValue(key, name);
  RegCloseKey(key);
  return value;
}

TQKernelSrv* configKernel() { return tqKernelSrv(); }

// GetNext hands out the item and moves pos on; pos becomes null after the last one, and an empty
// list starts with null.
std::vector<CString> listItems(const CStringList& list) {
  std::vector<CString> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
  return out;
}

// The active items, then every other item not among them, joined by ",".
CString joinActiveFirst(const std::vector<CString>& active, const std::vector<CString>& other) {
  // Active items A, B with other items B, C give "A,B,C". Compare heeds upper and lower case, so
  // "tag" and "TAG" both stay.
  CString joined;
  std::vector<CString> all = active;
  for (const CString& item : other) {
    bool found = false;
    for (const CString& a : active) found = found || a.Compare(item) == 0;
    if (!found) all.push_back(item);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    if (i) joined += ",";
    joined += all[i];
  }
  return joined;
}

// An empty result stands for a missing kernel, a failed read and an empty section alike. Callers
// can therefore use configKernel() unchecked inside a loop over these keys. A null file means the
// active configuration.
std::vector<CString> keysOfSection(const char* section, const char* file) {
  CStringList keys;
  if (!configKernel() || !configKernel()->getSectionKeys(section, &keys, file)) return {};
  return listItems(keys);
}

// On failure out keeps what the caller put there.
bool readConfigList(const char* section, const char* key, const char* file, std::vector<CString>& out) {
  CStringList list;
  if (!configKernel() || !configKernel()->getProfileList(section, key, &list, file)) return false;
  out = listItems(list);
  return true;
}

bool readConfigString(const char* section, const char* key, const char* file, CString& value) {
  return configKernel() && configKernel()->getProfileString(section, key, value, file) != 0;
}

}  // namespace

// The two tables follow different rules. In the first, a missing value leads on to the next place;
// in the second, the first key that opens decides, even when it has no localCfg value. A result of
// 1 says only that a path was found; tqCheckIniConversion tests whether it names a file.
int CTQBomConverter::findOldConfiguration() {
  m_oldConfigFile.Empty();
  for (const RegistryPlace& place : kCfgPlaces) {
    const auto value = readRegistryKeyValue(place.key, place.value);
    if (!value || !*value) continue;
    if (place.mustContain && (*value)->find(place.mustContain) == std::string::npos) continue;
    m_oldConfigFile = (*value)->c_str();
    return 1;
  }
  for (const char* path : kLocalCfgKeys) {
    const auto value = readRegistryKeyValue(path, "localCfg");
    if (!value) continue;
    if (!*value) return 0;
    m_oldConfigFile = (*value)->c_str();
    return 1;
  }
  return 0;
}

// The old keys are renumbered by position: the third key of the old section is written as BOM3,
// whatever it was called there. Its tags are joined to those of the active configuration, the
// active ones first.
void CTQBomConverter::mergeBomAttribs() {
  const char* old = m_oldConfigFile;
  int number = 0;
  for (const CString& key : keysOfSection("BomAttribs", old)) {
    ++number;
    std::vector<CString> oldTags;
    // A key whose list cannot be read stands for itself as its single tag.
    if (!readConfigList("BomAttribs", key, old, oldTags)) oldTags = {key};
    CString prompt;
    readConfigString("BomAttribsPrompt", key, old, prompt);
    std::vector<CString> activeTags;
    readConfigList("BomAttribs", key, nullptr, activeTags);
    CString name;
    name.Format("BOM%i", number);
    configKernel()->writeProfileString("BomAttribs", name, joinActiveFirst(activeTags, oldTags), nullptr);
    configKernel()->writeProfileString("BomAttribsPrompt", name, prompt, nullptr);
  }
}

// The old values are collected before the active section is touched. Reading stops at the first
// gap: with Key1, Key2 and Key4 in the old file, two values are taken.
void CTQBomConverter::copyBomKeys() {
  std::vector<CString> values;
  for (int i = 1;; ++i) {
    CString key, value;
    key.Format("Key%i", i);
    if (!readConfigString("BomKey", key, m_oldConfigFile, value)) break;
    values.push_back(value);
  }
  // An old file without keys leaves the active ones as they are.
  if (values.empty() || !configKernel()) return;
  const CString active = configKernel()->getCfgFile();
  // A null value deletes the key. Without this step an active list of five keys would keep Key3 to
  // Key5 behind two copied ones.
  for (const CString& key : keysOfSection("BomKey", nullptr))
    WritePrivateProfileString("BomKey", key, nullptr, active);
  for (size_t i = 0; i < values.size(); ++i) {
    CString key;
    key.Format("Key%i", static_cast<int>(i + 1));
    configKernel()->writeProfileString("BomKey", key, values[i], nullptr);
  }
}

// A key found in both configurations gets the joined list, active items first. One found only in
// the old file is copied as a plain string.
void CTQBomConverter::mergeBomAttribsDef() {
  const char* old = m_oldConfigFile;
  for (const CString& key : keysOfSection("BomAttribsDef", old)) {
    CString activeValue;
    if (readConfigString("BomAttribsDef", key, nullptr, activeValue)) {
      std::vector<CString> oldItems, activeItems;
      // When the old list cannot be read, the active value stays unchanged.
      if (!readConfigList("BomAttribsDef", key, old, oldItems)) continue;
      readConfigList("BomAttribsDef", key, nullptr, activeItems);
      configKernel()->writeProfileString("BomAttribsDef", key, joinActiveFirst(activeItems, oldItems), nullptr);
      continue;
    }
    CString oldValue;
    if (readConfigString("BomAttribsDef", key, old, oldValue))
      configKernel()->writeProfileString("BomAttribsDef", key, oldValue, nullptr);
  }
}

// A key of the same name in the active section is overwritten; active keys the old file lacks
// stay.
void CTQBomConverter::copyPartListBlocks(const char* standard) {
  CString section;
  section.Format("PartListBlock.%s", standard);
  for (const CString& key : keysOfSection(section, m_oldConfigFile)) {
    CString value;
    if (readConfigString(section, key, m_oldConfigFile, value)) configKernel()->writeProfileString(section, key, value, nullptr);
  }
}

// The common settings are merged once, then every structure of each active standard gets its
// format file. False means there was no kernel or a format file was not saved. Structures skipped
// for want of a folder do not make the result false.
bool CTQBomConverter::convertOldConfiguration() {
  if (!configKernel()) return false;
  tqStartNoFormatFolderRun();
  std::vector<CString> standards;
  readConfigList("General", "Standards", nullptr, standards);
  const bool haveFolder = tqGetListFormatFolder(m_formatFolder) != 0;
  mergeBomAttribs();
  copyBomKeys();
  mergeBomAttribsDef();
  copyBomVariables();
  readPrintSet();
  readLayout();
  const CString prefix = tqBomMessage(kMsgStructurePrefix);
  bool structuresSkipped = false, complete = true;
  for (const CString& standard : standards) {
    if (standard.IsEmpty()) continue;
    CString namesSection;
    namesSection.Format("BomStructName.%s", standard.GetString());
    for (const CString& structure : keysOfSection(namesSection, m_oldConfigFile)) {
      // Without a folder only the format files are left out; the merges above and the block copy
      // below still take place.
      if (!haveFolder) {
        structuresSkipped = true;
        continue;
      }
      CString description;
      readConfigString(namesSection, structure, m_oldConfigFile, description);
      CString section, convert;
      // Structure "S1" under standard "ISO" gives the section "S1.ISO" and the convert string
      // "Convert_S1.ISO".
      section.Format("%s.%s", structure.GetString(), standard.GetString());
      convert = "Convert_" + section;
      findOrCreateFormatFile(convert);
      // A convert string already in the file is kept, while the description is written anew on
      // each run.
      const std::optional<std::string> stored = m_format.get("General", "ConvertString");
      if (!stored || stored->empty()) m_format.set("General", "ConvertString", convert.str());
      m_format.set("General", "Description", (prefix + description).str());
      writeStructureColumns(section);
      writeGeneral(standard);
      writeLayout();
      writePrintSet();
      // errno is handed over straight after the failed save, before another call can change it.
      // The loop goes on, so one failed file does not hold up the others.
      if (!saveFormatFile()) {
        tqSayFormatFileNotWritten(m_formatPath, errno);
        complete = false;
      }
    }
    copyPartListBlocks(standard);
  }
  if (structuresSkipped) tqSayNoFormatFolder();
  if (!complete) acutPrintf("%s", tqBomMessage(kMsgConfigNotConverted));
  return complete;
}

// A non-empty CONVINIFILE in the active configuration ends the matter at once. If no old
// configuration is found, or its path names no file, the function returns without setting that
// mark, and the next call searches again.
void tqCheckIniConversion() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  CString offered;
  kernel->getProfileString("BomVariables", "CONVINIFILE", offered, nullptr);
  if (!offered.IsEmpty()) return;
  CTQBomConverter converter;
  if (!converter.findOldConfiguration()) return;
  const DWORD attributes = GetFileAttributes(converter.m_oldConfigFile);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  CString question;
  question.Format(tqBomMessage(kMsgConvertOldConfig), converter.m_oldConfigFile.GetString());
  // Asked once, unless a format file could not be written: then it is offered again.
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDNO && !converter.convertOldConfiguration()) return;
  // Reached after a No as well as after a complete conversion.
  kernel->writeProfileString("BomVariables", "CONVINIFILE", "1", nullptr);
}
