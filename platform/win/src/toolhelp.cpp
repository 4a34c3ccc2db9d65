// Process snapshots over /proc: one entry per numeric folder, with its program file, parent,
// thread count and priority, taken when the snapshot is made.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "internal.h"
#include "win/toolhelp.h"

namespace {

// Serves the Toolhelp process list from /proc. CreateToolhelp32Snapshot gathers the numeric folder
// names, sorts them and reads each process into an entry, so the list does not change afterwards.
// Process32First and Process32Next both run through copyNext and share the position kept in the
// snapshot.
constexpr DWORD kErrorBadLength = 24;   // ERROR_BAD_LENGTH

struct Snapshot : win::detail::HandleObject {
  std::vector<PROCESSENTRY32> entries;
  size_t next = 0;
};

std::string readFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The program's file name: the executable's name, else the command name.
std::string programName(const std::string& folder) {
  char target[4096];
  ssize_t n = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    std::string exe(target, static_cast<size_t>(n));
    // Linux appends this to the link's target once the program file is unlinked: "/opt/a/tool
    // (deleted)" must still give "tool".
    const std::string deleted = " (deleted)";
    if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
      exe.resize(exe.size() - deleted.size());
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? exe : exe.substr(slash + 1);
  }
  // The exe link cannot be read for kernel threads or, without the rights, for other users'
  // processes.
  return readFirstLine(folder + "/comm");
}

bool readEntry(DWORD pid, PROCESSENTRY32& e) {
  const std::string folder = "/proc/" + std::to_string(pid);
  // stat: pid (comm) state ppid ... field 18 priority ... field 20 num_threads
  std::string stat = readFirstLine(folder + "/stat");
  // The command name may itself hold blanks and parentheses, as in "12 (a) b) S 1", so the last
  // ')' is the one that ends it.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(stat.substr(close + 2));
  std::vector<std::string> fields;
  for (std::string f; rest >> f;) fields.push_back(f);
  // Field N of stat is fields[N - 3]: the parent (4) is at 1, the priority (18) at 15 and the
  // thread count (20) at 17, so 18 entries are needed.
  if (fields.size() < 18) return false;   // fields[0] is the state (field 3)
  std::memset(&e, 0, sizeof e);
  e.dwSize = sizeof e;
  e.th32ProcessID = pid;
  e.th32ParentProcessID = static_cast<DWORD>(std::strtoul(fields[1].c_str(), nullptr, 10));
  e.pcPriClassBase = static_cast<LONG>(std::strtol(fields[15].c_str(), nullptr, 10));
  e.cntThreads = static_cast<DWORD>(std::strtoul(fields[17].c_str(), nullptr, 10));
  std::string name = programName(folder);
  if (name.empty()) return false;
  // The entry was zeroed above, so a name cut at size - 1 still ends with a NUL.
  std::strncpy(e.szExeFile, name.c_str(), sizeof e.szExeFile - 1);
  return true;
}

BOOL copyNext(HANDLE hSnapshot, LPPROCESSENTRY32 lppe, bool first) {
  auto snapshot = win::detail::handleAs<Snapshot>(hSnapshot);
  if (!snapshot) return win::detail::fail(ERROR_INVALID_HANDLE);
  // The caller must set dwSize before the call, as Win32 demands.
  if (!lppe || lppe->dwSize != sizeof(PROCESSENTRY32)) return win::detail::fail(kErrorBadLength);
  if (first) snapshot->next = 0;
  // At the end the position stays put, so further calls keep failing until Process32First rewinds
  // it.
  if (snapshot->next >= snapshot->entries.size()) return win::detail::fail(ERROR_NO_MORE_FILES);
  *lppe = snapshot->entries[snapshot->next++];
  return TRUE;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD) {
  if (!(dwFlags & TH32CS_SNAPPROCESS)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<Snapshot>();
  DIR* proc = opendir("/proc");
  if (!proc) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<DWORD> pids;
  while (dirent* d = readdir(proc)) {
    char* end = nullptr;
    unsigned long pid = std::strtoul(d->d_name, &end, 10);
    // Keeps names that are a number to their last character; "self" is passed over.
    if (end != d->d_name && *end == '\0') pids.push_back(static_cast<DWORD>(pid));
  }
  closedir(proc);
  // readdir promises no order; sorting lists the processes by ascending id.
  std::sort(pids.begin(), pids.end());
  for (DWORD pid : pids) {
    PROCESSENTRY32 e;
    if (readEntry(pid, e)) snapshot->entries.push_back(e);   // a process that ended meanwhile is left out
  }
  return win::detail::addHandle(snapshot);
}

BOOL Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) { return copyNext(hSnapshot, lppe, true); }
BOOL Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) { return copyNext(hSnapshot, lppe, false); }
