// COM class lookup, process lookup and folder searches over the registry and files of the
// Windows stand-in.
#include "diagnostics/lookups.h"

#include <algorithm>
#include <vector>

#include "diagnostics/registry_key.h"
#include "mfc/app.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/recorder.h"
#include "win/version.h"

namespace {

// The folder part of a path: up to (not including) its last backslash; "" without one.
CString dropLast(const CString& path) {
  int slash = path.ReverseFind('\\');
  return slash >= 0 ? path.Left(slash) : CString();
}

bool isNtPlatform(OSVERSIONINFO& v) {
  v = OSVERSIONINFO{};
  v.dwOSVersionInfoSize = sizeof v;
  return GetVersionEx(&v) && v.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The index of an English counter name: "Counters" of Perflib\009 holds index and name pairs.
bool counterIndex(const std::vector<std::string>& pairs, const char* name, DWORD& index) {
  for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i + 1] == name) {
      index = static_cast<DWORD>(std::strtoul(pairs[i].c_str(), nullptr, 10));
      return true;
    }
  return false;
}

}  // namespace

bool processNameMatches(const char* programFile, const char* baseName) {
  CString name(programFile ? programFile : "");
  int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  name = name.Mid(slash + 1);
  int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  return name.CompareNoCase(baseName ? baseName : "") == 0;
}

bool getComClassInfo(const char* classId, ComClassInfo& info) {
  info = ComClassInfo{};
  CString base = CString("CLSID\\") + classId;
  RegistryKey key;
  if (!key.open(HKEY_CLASSES_ROOT, base + "\\InprocServer32") || !key.readString("", info.server)) return false;
  info.server.Trim();
  if (info.server.IsEmpty()) return false;
  if (key.open(HKEY_CLASSES_ROOT, base + "\\ProgID")) key.readString("", info.progId);
  if (key.open(HKEY_CLASSES_ROOT, base + "\\VERSION")) key.readString("", info.version);
  if (key.open(HKEY_CLASSES_ROOT, base + "\\TypeLib")) key.readString("", info.typeLib);
  if (key.open(HKEY_CLASSES_ROOT, base)) key.readString("", info.className);
  return true;
}

DWORD findProcessId(const char* baseName) {
  OSVERSIONINFO v;
  if (!isNtPlatform(v)) {
    // A process snapshot through the tool help functions of kernel32, bound at run time.
    struct ProcessEntry {
      DWORD dwSize, cntUsage, th32ProcessID;
      ULONG_PTR th32DefaultHeapID;
      DWORD th32ModuleID, cntThreads, th32ParentProcessID;
      LONG pcPriClassBase;
      DWORD dwFlags;
      CHAR szExeFile[MAX_PATH];
    };
    using Snapshot = HANDLE (*)(DWORD, DWORD);
    using Walk = BOOL (*)(HANDLE, ProcessEntry*);
    HMODULE kernel = GetModuleHandle("kernel32.dll");
    FARPROC bound[3] = {};
    const char* names[] = {"CreateToolhelp32Snapshot", "Process32First", "Process32Next"};
    for (int i = 0; i < 3; ++i)
      if (!kernel || !(bound[i] = GetProcAddress(kernel, names[i]))) {
        AfxMessageBox("Wrong version of system", MB_OK);
        return 0;
      }
    const DWORD kSnapProcess = 0x2;
    HANDLE snapshot = reinterpret_cast<Snapshot>(bound[0])(kSnapProcess, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    ProcessEntry entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = reinterpret_cast<Walk>(bound[1])(snapshot, &entry); more && !found;
         more = reinterpret_cast<Walk>(bound[2])(snapshot, &entry))
      if (processNameMatches(entry.szExeFile, baseName)) found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
  }
  if (v.dwMajorVersion == 3 && v.dwMinorVersion == 51) ShellExecute(nullptr, "open", "Zindel.exe", nullptr, nullptr, SW_SHOWNORMAL);
  // The English counter names give the indexes of the object "Process" and its "ID Process".
  HKEY perflib = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Perflib\\009", 0, KEY_READ,
                   &perflib) != ERROR_SUCCESS)
    return 0;
  DWORD size = 0, type = 0;
  std::vector<std::string> pairs;
  if (RegQueryValueEx(perflib, "Counters", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    std::vector<BYTE> data(size + 2, 0);
    if (RegQueryValueEx(perflib, "Counters", nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
      const char* p = reinterpret_cast<const char*>(data.data());
      const char* end = p + size;
      while (p < end && *p) {
        pairs.emplace_back(p);
        p += pairs.back().size() + 1;
      }
    }
  }
  RegCloseKey(perflib);
  DWORD processIndex = 0, idIndex = 0;
  if (!counterIndex(pairs, "Process", processIndex) || !counterIndex(pairs, "ID Process", idIndex)) return 0;
  // The performance data of the stand-in's registry cannot be opened: no process is found.
  HKEY data = nullptr;
  if (RegOpenKeyEx(HKEY_PERFORMANCE_DATA, nullptr, 0, KEY_READ, &data) != ERROR_SUCCESS) return 0;
  RegCloseKey(data);
  win::recordStub("findProcessId performance data");
  return 0;
}

DWORD findSolidEdgeProcess() {
  for (const char* name : {"assembl", "part", "draft", "smetal", "weldment", "edge"})
    if (DWORD id = findProcessId(name)) return id;
  return 0;
}

CString commonFilesFolder() {
  RegistryKey key;
  CString folder;
  if (key.open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion")) {
    key.readString("CommonFilesDir", folder);
    if (folder.GetLength() > MAX_PATH) folder = folder.Left(MAX_PATH);
  }
  folder.TrimRight('\\');
  return folder + "\\Dulmo";
}

CString knowledgeBaseFolder(const char* programPath) {
  CString candidate = dropLast(dropLast(programPath)) + "\\Oxtrelle";
  if (win::fileExists(candidate + "\\Rundholm.exe")) return candidate;
  candidate = dropLast(dropLast(candidate)) + "\\Oxtrelle";
  if (win::fileExists(candidate + "\\Rundholm.exe")) return candidate;
  RegistryKey key;
  CString server;
  if (key.open(HKEY_LOCAL_MACHINE, CString("SOFTWARE\\Classes\\CLSID\\") + kRundholmClassId + "\\LocalServer32"))
    key.readString("", server);
  if (server.GetLength() > MAX_PATH) server = server.Left(MAX_PATH);
  int slash = server.ReverseFind('\\');
  return slash >= 0 ? server.Left(slash) : server;
}
