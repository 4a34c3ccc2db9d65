// The core module's folder and the files beside it.
#include "common/corefiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "win/files.h"
#include "win/modules.h"

namespace {

// The core module's Windows path; empty when it is not loaded.
std::string corePath() {
  // GetModuleHandleA finds only a module already loaded into this process and takes no reference,
  // so nothing has to be released here.
  HMODULE core = GetModuleHandleA("torqvane.arx");
  if (!core) return {};
  char path[1024] = {};
  const DWORD length = GetModuleFileNameA(core, path, sizeof path);
  // A path that does not fit comes back cut, with the buffer size as its length. That case counts
  // as no path at all.
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

CString existing(const std::string& path) { return !path.empty() && win::fileExists(path) ? CString(path) : CString(); }

}  // namespace

// Swaps the module's extension, so "C:\cad\torqvane.arx" leads to "C:\cad\torqvane.lin". The
// result is empty unless that file exists.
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

// Returns a phrase meant to follow the file's name in a message. An empty string means the file
// can be read and holds more than white space.
std::string tqTextFileProblem(const std::string& path) {
  if (path.empty() || !win::fileExists(path)) return "is missing";
  std::FILE* file = win::openFile(path, "rb");
  if (!file) return std::string("cannot be read (") + std::strerror(errno) + ")";
  bool blank = true, binary = false;
  char buffer[4096];
  size_t got = 0;
  while (!binary && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    for (size_t i = 0; i < got; ++i) {
      if (buffer[i] == '\0') binary = true;
      if (!std::strchr(" \t\r\n", buffer[i])) blank = false;
    }
  }
  const bool failed = std::ferror(file) != 0;
  // Taken before fclose, which may itself change errno.
  const int error = errno;
  std::fclose(file);
  if (failed) return std::string("cannot be read (") + std::strerror(error) + ")";
  if (binary) return "is no text file (it holds a NUL byte)";
  return blank ? "is empty" : std::string();
}
