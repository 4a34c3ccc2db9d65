// The core module's folder and the files beside it.
#include "common/corefiles.h"

#include <string>

#include "win/files.h"
#include "win/modules.h"

namespace {

// The core module's Windows path; empty when it is not loaded.
std::string corePath() {
  HMODULE core = GetModuleHandleA("torqvane.arx");
  if (!core) return {};
  char path[1024] = {};
  const DWORD length = GetModuleFileNameA(core, path, sizeof path);
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

CString existing(const std::string& path) { return !path.empty() && win::fileExists(path) ? CString(path) : CString(); }

}  // namespace

CString tqCoreLinetypeFile() {
  std::string path = corePath();
  const size_t dot = path.rfind('.');
  if (path.empty() || dot == std::string::npos) return {};
  return existing(path.substr(0, dot) + ".lin");
}

CString tqFindCoreFile(const char* relativePath) {
  std::string path = corePath();
  const size_t slash = path.find_last_of("\\/");
  if (path.empty() || slash == std::string::npos || !relativePath) return {};
  return existing(path.substr(0, slash + 1) + relativePath);
}
