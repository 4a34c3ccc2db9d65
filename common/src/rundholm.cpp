// The look-up of the shared-tools folder (the Rundholm program's folder).
#include "common/rundholm.h"

#include <optional>
#include <string>

#include "win/files.h"
#include "win/modules.h"
#include "win/registry.h"

namespace {

// The text before the last backslash ("" when there is none).
CString upToLastBackslash(const CString& path) {
  int slash = path.ReverseFind('\\');
  return slash >= 0 ? path.Left(slash) : CString();
}

// The full file name of the module that holds this code (the program when it is no module).
CString ownModuleFile() {
  static const int anchor = 0;
  char buffer[4096];
  DWORD length = GetModuleFileNameA(win::moduleFromAddress(&anchor), buffer, sizeof buffer);
  return length > 0 && length < sizeof buffer ? CString(buffer) : CString();
}

}  // namespace

CString tqFindRundholmExe(const char* moduleFile) {
  CString module = moduleFile ? CString(moduleFile) : ownModuleFile();
  CString above = upToLastBackslash(upToLastBackslash(module));
  for (int level = 0; level < 2; ++level) {
    CString folder = above + "\\Oxtrelle";
    if (win::fileExists((folder + "\\Rundholm.exe").str())) return folder;
    above = upToLastBackslash(above);
  }
  std::string key = std::string("SOFTWARE\\Classes\\CLSID\\") + kRundholmClassId + "\\LocalServer32";
  std::optional<std::string> server = win::regGetString(HKEY_LOCAL_MACHINE, key, "");
  if (!server) return CString();
  CString command(*server);
  int slash = command.ReverseFind('\\');
  return slash >= 0 ? command.Left(slash) : command;
}
