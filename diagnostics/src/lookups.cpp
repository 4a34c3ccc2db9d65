// COM class lookup, process lookup (a tool help snapshot) and folder searches over the registry
// and files of the Windows stand-in.
#include "diagnostics/lookups.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "diagnostics/registry_key.h"
#include "mfc/app.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/toolhelp.h"

namespace {

// The folder part of a path: up to (not including) its last backslash; "" without one.
CString dropLast(const CString& path) {
  int slash = path.ReverseFind('\\');
  return slash >= 0 ? path.Left(slash) : CString();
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
  // A snapshot of the running processes through the tool help functions.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
    if (processNameMatches(entry.szExeFile, baseName)) found = entry.th32ProcessID;
  CloseHandle(snapshot);
  return found;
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

bool mayWriteIn(const std::string& nativeFolder) {
  return !nativeFolder.empty() && faccessat(AT_FDCWD, nativeFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

CString shownPath(const CString& windowsPath) {
  if (windowsPath.IsEmpty()) return windowsPath;
  std::string native = win::nativePath(windowsPath.str());
  const char last = windowsPath[windowsPath.GetLength() - 1];
  if ((last == '\\' || last == '/') && (native.empty() || native.back() != '/')) native += '/';
  return CString(native.c_str());
}
