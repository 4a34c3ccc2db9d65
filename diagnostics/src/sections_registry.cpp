// The registry and CAD system sections of the report: copies of registry trees (the parent
// company's keys, the CAD systems' keys, the uninstall list, the installer's products) with the
// rights on the machine's hive, and a description of each CAD system found. The CAD systems are Windows
// programs: when none is registered, the section says so.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics/dialog.h"
#include "diagnostics/listings.h"
#include "diagnostics/lookups.h"
#include "diagnostics/registry_key.h"
#include "diagnostics/version_info.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/root.h"

namespace {

struct KeyRow {
  const char* key;
  const char* caption;
};
//                     key                                                       caption
const KeyRow kKeys[] = {{"Software\\Autodesk\\AutoCAD",                            "AutoCAD"},
                        {"Software\\Autodesk\\Autodesk Mechanical",                "Autodesk Mechanical"},
                        {"Software\\Autodesk\\AutoCAD LT",                         "AutoCAD LT"},
                        {"Software\\Autodesk\\Inventor",                           "Inventor"},
                        {"Software\\SolidWorks",                                   "SolidWorks"},
                        {"Software\\Unigraphics Solutions",                        "Unigraphics Solutions"},
                        {"Software\\think3\\thinkdesign",                          "thinkdesign"},
                        {"Software\\think3\\licence",                              "thinkdesign\\license"},
                        {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "Uninstall"}};
// The rows of CURRENT_USER end before "thinkdesign\license".
constexpr size_t kCurrentUserRows = 7;

// Whether changes of this user to a hive would be kept, judged from the modes of its file and
// folder (a change replaces the file there): a look writes no hive.
bool hiveWritable(HKEY hive) {
  win::RegistryStore* store = win::registryHive(hive);
  if (!store || store->file().empty()) return false;
  const std::string& file = store->file();
  if (!mayWriteIn(file.substr(0, file.find_last_of('/')))) return false;
  return !win::fileExists(file) || !win::isWriteProtected(file);
}

// The parent company's key: a node "Dulmo", "NOT FOUND!" under it when the key does not open.
void dumpDulmo(CTreeCtrl& tree, HTREEITEM node, HKEY root) {
  HTREEITEM dulmo = tree.InsertItem("Dulmo", node);
  RegistryKey key;
  if (!key.open(root, "Software\\Dulmo")) tree.InsertItem("NOT FOUND!", dulmo);
  dumpRegistryKey(tree, dulmo, key, true);
}

void dumpRow(CTreeCtrl& tree, HTREEITEM node, HKEY root, const char* path, const char* caption) {
  RegistryKey key;
  if (!key.open(root, path)) return;
  dumpRegistryKey(tree, tree.InsertItem(caption, node), key, true);
}

// Reads "CurVer" of a key under HKLM, falling back to the same key under HKCU.
CString currentVersion(const CString& path) {
  CString value;
  RegistryKey key;
  if (key.open(HKEY_LOCAL_MACHINE, path) && key.readString("CurVer", value)) return value;
  if (key.open(HKEY_CURRENT_USER, path)) key.readString("CurVer", value);
  return value;
}

bool describeAutoCad(CTreeCtrl& tree, HTREEITEM node, const char* path, const char* caption) {
  RegistryKey key;
  if (!key.open(HKEY_LOCAL_MACHINE, path)) return false;
  CString release = currentVersion(path);
  if (release.IsEmpty()) return false;
  CString product = currentVersion(CString(path) + "\\" + release);
  if (product.IsEmpty()) return false;
  RegistryKey productKey;
  if (!productKey.open(HKEY_LOCAL_MACHINE, CString(path) + "\\" + release + "\\" + product)) return false;
  HTREEITEM system = tree.InsertItem(CString(caption) + " " + release, node);
  CString value, location;
  const char* const rows[][2] = {{"Product: ", "ProductName"}, {"Release: ", "Release"}};
  for (const auto& row : rows) {
    productKey.readString(row[1], value);
    tree.InsertItem(CString(row[0]) + value, system);
  }
  if (!productKey.readString("AcadLocation", location)) productKey.readString("Location", location);
  tree.InsertItem("Location: " + location, system);
  const char* const more[][2] = {{"Language: ", "Language"},         {"Dealer: ", "Dealer"},
                                 {"Dealer Phone: ", "DealerPhone"},  {"First Name: ", "FirstName"},
                                 {"Last Name: ", "LastName"},        {"Organization: ", "Organization"}};
  for (const auto& row : more) {
    productKey.readString(row[1], value);
    tree.InsertItem(CString(row[0]) + value, system);
  }
  HTREEITEM files = tree.InsertItem("File Versions", system);
  listFileVersions(tree, files, location + "\\*.exe", nullptr, nullptr);
  listFileVersions(tree, files, location + "\\*.dll", nullptr, nullptr);
  return true;
}

bool describeInventor(CTreeCtrl& tree, HTREEITEM node, const char* path, const char* caption) {
  RegistryKey key;
  if (!key.open(HKEY_LOCAL_MACHINE, CString(path) + "\\Current Version")) return false;
  CString registryVersion, executable, language, version;
  key.readString("RegistryVersion", registryVersion);
  key.readString("Executable", executable);
  if (!key.open(HKEY_LOCAL_MACHINE, CString(path) + "\\" + registryVersion + "\\Language")) return false;
  HTREEITEM system = tree.InsertItem(caption, node);
  tree.InsertItem("Executable: " + executable, system);
  if (!getFileVersionString(executable, version)) version.Empty();
  tree.InsertItem("Version: " + version, system);
  key.readString("Language", language);
  tree.InsertItem("Language: " + language, system);
  return true;
}

// Whether a top-level window of the class exists. The window system here holds only this
// program's windows: another program's main window is never found.
bool topLevelWindowExists(const char*) { return false; }

bool describeSolidEdge(DiagnosticsDialog& dialog, HTREEITEM node, const CString& path, const CString& caption) {
  CTreeCtrl& tree = dialog.m_tree;
  RegistryKey key;
  if (!key.open(HKEY_LOCAL_MACHINE, path + "\\CurrentVersion")) return false;
  HTREEITEM system = tree.InsertItem(caption, node);
  CString value, installPath;
  key.readString("Build", value);
  tree.InsertItem("Version: " + value, system);
  DWORD process = findSolidEdgeProcess();
  dialog.m_solidEdgeProcessId = process;
  if (!process) {
    tree.InsertItem("Status: NOT RUNNING", system);
  } else if (topLevelWindowExists("EngineFrame")) {
    tree.InsertItem("Status: RUNNING", system);
  } else {
    dialog.m_solidEdgeStatusItem = tree.InsertItem("Status: NOT RESPONDING!", system);
  }
  key.readString("InstallPath", installPath);
  tree.InsertItem("Location: " + installPath, system);
  const char* const rows[][2] = {{"InstallMode: ", "Install Mode"},
                                 {"Release Date: ", "RelDate"},
                                 {"Measurement System: ", "Primary Measurement System"},
                                 {"Software Type: ", "Software Type"},
                                 {"Owner: ", "Owner"},
                                 {"Company: ", "Company"}};
  for (const auto& row : rows) {
    key.readString(row[1], value);
    tree.InsertItem(CString(row[0]) + value, system);
  }
  HTREEITEM addIns = tree.InsertItem("Add-Ins", system);
  RegistryKey addInKey;
  if (addInKey.open(HKEY_CURRENT_USER, path + "\\AddIns")) {
    CString classId;
    for (DWORD index = 0; addInKey.subkeyName(index, classId); ++index) {
      RegistryKey one;
      CString name;
      if (!one.open(HKEY_CURRENT_USER, addInKey.path() + "\\" + classId) || !one.readString("", name)) continue;
      HTREEITEM addIn = tree.InsertItem(name, addIns);
      tree.InsertItem("CLSID: " + classId, addIn);
      RegistryKey server;
      if (!server.open(HKEY_CLASSES_ROOT, "CLSID\\" + classId + "\\InprocServer32")) {
        tree.InsertItem("NOT FOUND!", addIn);
        continue;
      }
      CString file, version;
      server.readString("", file);
      if (!win::fileExists(file.str())) file = "NOT FOUND!";
      if (!getFileVersionString(file, version)) version.Empty();
      tree.InsertItem(file + " " + version, addIn);
    }
  }
  listTextFile(tree, system, installPath + "\\FolderMap.txt", "FolderMap.txt", false, nullptr);
  listTextFile(tree, system, installPath + "\\searchscope.txt", "searchscope.txt", false, nullptr);
  listTextFile(tree, system, installPath + "\\SElicense.dat", "SELicense.dat", true, nullptr);
  int slash = installPath.ReverseFind('\\');
  CString fylgar = (slash >= 0 ? installPath.Left(slash) : CString()) + "\\Fylgar\\" + kSolidEdgeEdition + "\\fylgar.dll";
  tree.InsertItem(win::fileExists(fylgar.str()) ? "Fylgar: INSTALLED" : "Fylgar: NOT INSTALLED", system);
  return true;
}

bool describeSolidWorks(CTreeCtrl& tree, HTREEITEM node) {
  RegistryKey key;
  CString classId, name, location, version;
  if (!key.open(HKEY_CLASSES_ROOT, "SldWorks.Application\\CLSID") || !key.readString("", classId) || classId.IsEmpty())
    return false;
  if (!key.open(HKEY_CLASSES_ROOT, "CLSID\\" + classId)) return false;
  key.readString("", name);
  if (name.IsEmpty()) name = "SldWorks Application";
  HTREEITEM system = tree.InsertItem("SolidWorks", node);
  tree.InsertItem("Name: " + name, system);
  if (key.open(HKEY_CLASSES_ROOT, "CLSID\\" + classId + "\\LocalServer32")) key.readString("", location);
  if (location.IsEmpty()) {
    tree.InsertItem("Location: UNKNOWN!", system);
    return true;
  }
  tree.InsertItem("Location: " + location, system);
  tree.InsertItem(getFileVersionString(location, version) ? "Version: " + version : CString("Version: UNKNOWN!"), system);
  return true;
}

CString environmentOr(const char* name, const char* otherwise) {
  char buffer[MAX_PATH + 1] = {};
  DWORD n = GetEnvironmentVariable(name, buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? CString(buffer) : CString(otherwise);
}

bool describeUnigraphics(CTreeCtrl& tree, HTREEITEM node) {
  CString base = environmentOr("UGII_BASE_DIR", "");
  if (base.IsEmpty()) return false;
  FileVersionInfo info;
  CString version = info.read(base + "\\ugii\\libsyss.dll") ? info.text("ProductVersion") : CString();
  if (version.IsEmpty()) version = "UNKNOWN";
  CString name = info.text("ProductName");
  HTREEITEM system = tree.InsertItem((name.IsEmpty() ? CString("Unigraphics") : name) + " " + version, node);
  tree.InsertItem("UGII_BASE_DIR: " + base, system);
  tree.InsertItem("UGII_LICENSE_FILE: " + environmentOr("UGII_LICENSE_FILE", "UNKNOWN"), system);
  CString rootDir = environmentOr("UGII_ROOT_DIR", "UNKNOWN");
  tree.InsertItem("UGII_ROOT_DIR: " + rootDir, system);
  listTextFile(tree, system, rootDir + "\\menus\\custom_dirs.dat", "custom_dirs.dat", true, "#");
  listFileByName(tree, system, rootDir + "\\ugii_env.dat", "ugii_env.dat", "another program's settings", true);
  return true;
}

}  // namespace

CString registryValueText(DWORD type, const BYTE* data, DWORD size) {
  const auto* text = reinterpret_cast<const char*>(data);
  if (type == REG_SZ || type == REG_EXPAND_SZ) return CString(std::string(text, strnlen(text, size)));
  if (type == REG_DWORD && size == 4) {
    const auto number = static_cast<int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24));
    return CString(std::to_string(number));
  }
  if (type == REG_MULTI_SZ) {
    std::string joined;
    for (size_t at = 0; at < size && text[at] != 0;) {
      const size_t length = strnlen(text + at, size - at);
      joined += (joined.empty() ? "" : ", ") + std::string(text + at, length);
      at += length + 1;
    }
    return CString(joined);
  }
  // Any other type as regedit writes it: hex:01,02 (hex(N): for a type other than binary).
  char prefix[24];
  if (type == REG_BINARY) std::snprintf(prefix, sizeof prefix, "hex:");
  else std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(type));
  std::string shown = prefix;
  for (DWORD i = 0; i < size; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
    shown += byte;
  }
  return CString(shown);
}

void dumpRegistryKey(CTreeCtrl& tree, HTREEITEM parent, const RegistryKey& key, bool recurse) {
  if (!key.isOpen()) return;
  CString name;
  if (recurse)
    for (DWORD index = 0; key.subkeyName(index, name); ++index) {
      RegistryKey sub;
      if (!sub.open(key.root(), key.path() + "\\" + name)) continue;
      dumpRegistryKey(tree, tree.InsertItem(name, parent), sub, true);
    }
  // Buffers that take the longest name and value of the key: every value is shown.
  DWORD longestName = 0, longestData = 0;
  if (RegQueryInfoKey(key.handle(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longestName,
                      &longestData, nullptr, nullptr) != ERROR_SUCCESS)
    return;
  // The default value is judged by its key's name (the default of a key "Password").
  const CString keyName = key.path().Mid(key.path().ReverseFind('\\') + 1);
  std::vector<char> nameBuffer(longestName + 1);
  std::vector<BYTE> data(longestData + 1);
  for (DWORD index = 0;; ++index) {
    drainMessages();
    DWORD type = REG_NONE, size = longestData, nameLength = longestName + 1;
    LSTATUS status = RegEnumValue(key.handle(), index, nameBuffer.data(), &nameLength, nullptr, &type, data.data(), &size);
    if (status != ERROR_SUCCESS) break;
    name = CString(nameBuffer.data(), static_cast<int>(nameLength));
    tree.InsertItem((name.IsEmpty() ? CString("(default)") : shownCut(name)) + "=" +
                        shownCut(shownValue(name.IsEmpty() ? keyName : name, registryValueText(type, data.data(), size))),
                    parent);
  }
}

void fillLocalMachine(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  tree.LockWindowUpdate();
  tree.InsertItem(hiveWritable(HKEY_LOCAL_MACHINE) ? "Rights: WRITE" : "Rights: READONLY!", node);
  dumpDulmo(tree, node, HKEY_LOCAL_MACHINE);
  for (const KeyRow& row : kKeys) dumpRow(tree, node, HKEY_LOCAL_MACHINE, row.key, row.caption);
  tree.UnlockWindowUpdate();
}

void fillCurrentUser(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  dumpDulmo(tree, node, HKEY_CURRENT_USER);
  for (size_t i = 0; i < kCurrentUserRows; ++i) dumpRow(tree, node, HKEY_CURRENT_USER, kKeys[i].key, kKeys[i].caption);
  dumpRow(tree, node, HKEY_CURRENT_USER, "\\Software\\MMBPlayer", "Multi Media Builder Player");
}

void fillClassesRoot(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  HTREEITEM installer = tree.InsertItem("Installer", node);
  RegistryKey key;
  if (!key.open(HKEY_CLASSES_ROOT, "Installer\\Products")) tree.InsertItem("NOT FOUND!", installer);
  dumpRegistryKey(tree, installer, key, true);
}

void fillCadSystems(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  bool any = describeAutoCad(tree, node, "Software\\Autodesk\\Autocad", "AutoCAD");
  any = describeAutoCad(tree, node, "Software\\Autodesk\\Autocad LT", "AutoCAD LT") || any;
  any = describeInventor(tree, node, "Software\\Autodesk\\Inventor", "Inventor") || any;
  for (int version : {7, 8, 9, 10, 11, 12, 14, 15}) {
    CString number;
    number.Format("%d", version);
    any = describeSolidEdge(dialog, node, "Software\\Unigraphics Solutions\\Solid Edge\\Version " + number,
                            "Solid Edge " + number) ||
          any;
  }
  any = describeSolidWorks(tree, node) || any;
  any = describeUnigraphics(tree, node) || any;
  if (!any) tree.InsertItem(CString("Windows CAD systems: ") + kNotAvailable, node);
}
