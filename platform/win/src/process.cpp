// Processes: command lines split and joined by the Windows quoting rules, programs found by
// Windows name, real processes started with posix_spawn and argument vectors (never a shell),
// process handles, waits and exit codes (every start recorded as kind "process"); also critical
// sections and thread ids.
#include <signal.h>
#include <sys/syscall.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "internal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/root.h"
#include "win/shell.h"
#include "win/sync.h"

// Starts programs named the Windows way as child processes and follows them to their end. WinExec,
// CreateProcess and startProcess lead to spawn, which finds the file, prepares folder, streams and
// environment, and enters the pid in the child table; the attempt is then recorded, failed or not.
// Waits and exit-code queries go through reap, which stores the collected status in that table for
// later questions. childMutex guards the table and is not recursive, so helpers that lock it must
// not be called while it is held. Critical sections and thread ids stand apart.
extern char** environ;

namespace {

// --- children ----------------------------------------------------------------------------------
struct Child {
  bool done = false;
  // The raw word from waitpid, to be read with the WIF macros; it means something only once `done`
  // is set.
  int status = 0;
  std::optional<DWORD> terminatedWith;   // exit code given to TerminateProcess
};

std::mutex& childMutex() {
  // Not freed, like the map below, so both remain usable during static destruction at exit.
  static auto* m = new std::mutex;
  return *m;
}

// Hold childMutex while using the map. Entries stay after a child has ended, which lets its exit
// code be asked for more than once.
std::map<int, Child>& children() {
  static auto* map = new std::map<int, Child>;
  return *map;
}

bool isChild(int pid) {
  std::lock_guard lock(childMutex());
  return children().count(pid) != 0;
}

// Collects a child's status; with `block`, waits for it. Answers whether it has ended.
bool reap(int pid, bool block) {
  {
    // The lock covers the look-up only. Holding it across the waitpid below would stall the other
    // users of the table for as long as one child runs. A pid not in the table counts as ended.
    std::lock_guard lock(childMutex());
    auto it = children().find(pid);
    if (it == children().end()) return true;
    if (it->second.done) return true;
  }
  int status = 0;
  pid_t rc;
  // A signal handler can interrupt the wait with EINTR, which says nothing about the child, so the
  // call is repeated.
  do {
    rc = waitpid(pid, &status, block ? 0 : WNOHANG);
  } while (rc < 0 && errno == EINTR);
  std::lock_guard lock(childMutex());
  Child& child = children()[pid];
  // With WNOHANG a result of 0 means still running; neither branch applies and `done` stays false.
  if (rc == pid) {
    child.done = true;
    child.status = status;
  } else if (rc < 0) {
    child.done = true;   // reaped elsewhere: the code is lost
    child.status = 0;
  }
  return child.done;
}

// Lets finished children go that nobody waits for; they would otherwise stay as zombies. The pids
// are copied first because reap takes the mutex itself.
void reapFinished() {
  std::vector<int> pids;
  {
    std::lock_guard lock(childMutex());
    for (auto& [pid, child] : children())
      if (!child.done) pids.push_back(pid);
  }
  for (int pid : pids) reap(pid, false);
}

// Call it after reap has answered true, and without holding childMutex. A code given to
// TerminateProcess comes first, then the normal exit status, then 128 plus the signal: a child
// ended by SIGKILL (9) gives 137.
DWORD exitCodeOf(int pid) {
  std::lock_guard lock(childMutex());
  const Child& child = children()[pid];
  if (child.terminatedWith) return *child.terminatedWith;
  if (WIFEXITED(child.status)) return static_cast<DWORD>(WEXITSTATUS(child.status));
  if (WIFSIGNALED(child.status)) return static_cast<DWORD>(128 + WTERMSIG(child.status));
  return 0;
}

// Holds just a pid, which OpenProcess may have taken from a process that is not our child; users
// therefore ask isChild before they reap.
struct ProcessObject : win::detail::HandleObject {
  int pid = 0;
};

// Carries no state. It gives CreateProcess a valid thread handle to return, and a wait on it
// succeeds at once.
struct ThreadObject : win::detail::HandleObject {};

// Signal 0 only tests for existence, and EPERM means the process is there but belongs to someone
// else. A child that ended but was not reaped still counts as alive, so children are tested with
// reap instead.
bool alive(int pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// --- program look-up ---------------------------------------------------------------------------
bool executable(const std::string& native) {
  struct stat st;
  // Folders usually carry the execute bit too, so access alone would accept them.
  return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(native.c_str(), X_OK) == 0;
}

// The name without a Windows program extension, or "" when it has none.
std::string withoutExtension(std::string_view name) {
  for (const char* ext : {".exe", ".com", ".bat"}) {
    size_t n = std::strlen(ext);
    // The name must be longer than the extension: "Setup.EXE" gives "Setup", but ".exe" alone has
    // nothing left to run.
    if (name.size() > n && win::equalsNoCase(name.substr(name.size() - n), ext))
      return std::string(name.substr(0, name.size() - n));
  }
  return {};
}

// Tries the name as written, then without its Windows extension, so "tools\pack.exe" also finds a
// native program called "pack".
std::optional<std::string> tryPath(const std::string& windowsPath) {
  std::string native = win::nativePath(windowsPath);
  if (executable(native)) return native;
  std::string stripped = withoutExtension(windowsPath);
  if (!stripped.empty()) {
    native = win::nativePath(stripped);
    if (executable(native)) return native;
  }
  return std::nullopt;
}

struct Spawned {
  win::ProcessResult result;
  std::string native;
};

// Starts `program` (found by findProgram) with `arguments`; stdio from fds (-1 = inherited).
Spawned spawn(const std::string& program, const std::vector<std::string>& arguments, std::string_view folder,
              const int stdio[3]) {
  Spawned out;
  reapFinished();
  // No `refused` text is asked for here, so a program that was refused ends with the same error as
  // one that was not found.
  std::optional<std::string> native = win::findProgram(program);
  bool hasFolder = program.find_first_of("\\/") != std::string::npos;
  if (!native) {
    // Only a name with a folder part can report a missing path; a bare name gives file-not-found.
    bool folderMissing = hasFolder && !win::isDirectory(win::folderOf(program));
    out.result.error = folderMissing ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    return out;
  }
  out.native = *native;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) {
    std::string dir = win::nativePath(folder);
    // Checked before the start, because a failed chdir in the child would come back as a plain
    // errno, indistinguishable from a missing program.
    if (!win::isDirectory(dir)) {
      posix_spawn_file_actions_destroy(&actions);
      out.result.error = ERROR_DIRECTORY;
      return out;
    }
    // Changes the folder in the child only; the caller's own working folder stays as it is.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  }
  for (int i = 0; i < 3; ++i)
    if (stdio && stdio[i] >= 0) posix_spawn_file_actions_adddup2(&actions, stdio[i], i);

  std::vector<char*> argv;
  // The pointers borrow the caller's strings, which must stay unchanged until posix_spawn returns.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  if (argv.empty()) argv.push_back(const_cast<char*>(program.c_str()));
  argv.push_back(nullptr);
  // The child works in the same installation root.
  std::vector<std::string> env;
  // An inherited value is left out before ours is added, so the child sees the variable once and
  // cannot pick up the old one.
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "TORQVANE_ROOT=", 14) != 0) env.emplace_back(*e);
  env.push_back("TORQVANE_ROOT=" + win::root());
  std::vector<char*> envp;
  // Pointers are taken only after `env` is complete, since a later push_back could move the
  // strings and leave them dangling.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A program starts with SIGPIPE at its default, also from a host that ignores it for its output.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The signal set given above has no effect without this flag.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, native->c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawn returns its error code instead of setting errno, so rc is translated directly.
    out.result.error = rc == ENOEXEC ? ERROR_BAD_FORMAT : win::detail::errorFromErrno(rc);
    return out;
  }
  {
    // From here on the pid counts as our child. Had it ended already, its status would still be
    // waiting in the kernel for reap.
    std::lock_guard lock(childMutex());
    children()[pid] = Child{};
  }
  out.result.started = true;
  out.result.pid = pid;
  return out;
}

// Notes the name as the caller gave it, not the native file found, and keeps failed starts with
// their error number.
void recordStart(const std::vector<std::string>& arguments, std::string_view folder, const Spawned& s) {
  win::recorder().record("process", {{"program", arguments.empty() ? std::string() : arguments[0]},
                                     {"command", win::joinCommandLine(arguments)},
                                     {"folder", std::string(folder)},
                                     {"result", s.result.started ? "started" : "error " + std::to_string(s.result.error)}});
}

}  // namespace

namespace win {

// The first word follows simpler rules than the rest: backslashes in it are plain characters, so
// "C:\My Tools\" in quotes ends at its closing quote. A blank line gives an empty list.
std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0, n = line.size();
  auto blank = [&](size_t at) { return line[at] == ' ' || line[at] == '\t'; };
  while (i < n && blank(i)) ++i;
  if (i >= n) return args;
  // The program: up to the closing quote or a blank, no escapes.
  std::string program;
  bool quoted = false;
  while (i < n && (quoted || !blank(i))) {
    if (line[i] == '"' && quoted && i + 1 < n && line[i + 1] == '"') {
      program += '"';   // a quote of the name, doubled inside its quotes
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else {
      program += line[i];
    }
    ++i;
  }
  args.push_back(program);
  for (;;) {
    while (i < n && blank(i)) ++i;
    if (i >= n) break;
    std::string arg;
    bool inQuotes = false;
    // The loop begins on a non-blank character, so a pair of quotes with nothing inside still
    // yields an empty argument. An unclosed quote runs to the end of the line.
    while (i < n && (inQuotes || !blank(i))) {
      char c = line[i];
      if (c == '\\') {
        size_t count = 0;
        while (i < n && line[i] == '\\') ++count, ++i;
        // Backslashes matter only before a quote, where each pair gives one. Three and a quote
        // give one backslash and a literal quote; two and a quote give one backslash, and the
        // quote, left unread, opens or closes quoting in the next round.
        if (i < n && line[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(count, '\\');
        }
      } else if (c == '"') {
        // Inside quotes a doubled quote stands for one and quoting goes on: "a""b" reads as a"b.
        if (inQuotes && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          inQuotes = !inQuotes;
          ++i;
        }
      } else {
        arg += c;
        ++i;
      }
    }
    args.push_back(arg);
  }
  return args;
}

// The counterpart of splitCommandLine: splitting the result gives the same arguments back. The
// first one doubles its quotes instead of escaping them, because the program name is read without
// backslash escapes.
std::string joinCommandLine(const std::vector<std::string>& arguments) {
  std::string out;
  for (size_t k = 0; k < arguments.size(); ++k) {
    const std::string& a = arguments[k];
    if (k) out += ' ';
    // An empty argument needs quotes or it would vanish between two blanks. Backslashes alone need
    // none, as they are literal unless a quote follows.
    bool needsQuotes = a.empty() || a.find_first_of(" \t\"") != std::string::npos;
    if (k == 0 && needsQuotes) {
      out += '"';
      for (char c : a) out += c == '"' ? std::string(2, '"') : std::string(1, c);
      out += '"';
      continue;
    }
    if (!needsQuotes) {
      out += a;
      continue;
    }
    out += '"';
    size_t backslashes = 0;
    for (char c : a) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Each pending backslash is doubled and one more added for the quote: one backslash and a
      // quote become three and a quote, which splits back to the original.
      if (c == '"') out.append(backslashes * 2 + 1, '\\');
      else out.append(backslashes, '\\');
      backslashes = 0;
      out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
  }
  return out;
}

// Returns the native path of the first acceptable match. `refused` may hold a text even on
// success, when an earlier folder's program was passed over, so test the result first.
std::optional<std::string> findProgram(std::string_view program, std::string* refused) {
  if (refused) refused->clear();
  if (program.empty()) return std::nullopt;
  std::string name(program);
  // "x:tool" has no separator but names a drive, so it is treated as a path and not searched for.
  bool bare = name.find_first_of("\\/") == std::string::npos && !(name.size() >= 2 && name[1] == ':');
  // Never the current folder, nor a program that other users may change (the file or a folder
  // above it): what it holds would run as this user. So for a program named by its path too.
  if (!bare) {
    const auto found = tryPath(name);
    const std::string why = found ? othersMayChange(*found) : std::string();
    if (found && why.empty()) return found;
    if (found && refused) *refused = *found + " is not run: " + why;
    return std::nullopt;
  }
  // The search order: the program's own folder, then bin and tools of the installation root, then
  // PATH.
  std::vector<std::string> folders{programFolder(), rootPath("bin"), rootPath("tools")};
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    for (size_t at = 0; at <= all.size();) {
      size_t colon = all.find(':', at);
      std::string dir = all.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
      // Empty and relative entries are skipped, since they would bring the current folder back
      // into the search.
      if (!dir.empty() && dir[0] == '/') folders.push_back(dir);
      if (colon == std::string::npos) break;
      at = colon + 1;
    }
  }
  for (const std::string& folder : folders) {
    const auto found = tryPath(windowsPath(folder) + "\\" + name);
    if (!found) continue;
    const std::string why = othersMayChange(*found);
    if (why.empty()) return found;
    // A refused match does not end the search. Only the first reason is kept, the one for the
    // program that would otherwise have been chosen.
    if (refused && refused->empty()) *refused = *found + " is not run: " + why;
  }
  return std::nullopt;
}

ProcessResult startProcess(const std::vector<std::string>& arguments, std::string_view folder) {
  Spawned s = spawn(arguments.empty() ? std::string() : arguments[0], arguments, folder, nullptr);
  recordStart(arguments, folder, s);
  // Set after recording, so that nothing done while recording can replace the error the caller
  // will read.
  if (!s.result.started) SetLastError(s.result.error);
  return s.result;
}

// Blocks until the child ends. -1 means the pid was not started here; asking again after the end
// returns the stored code at once.
int waitProcess(int pid) {
  if (!isChild(pid)) return -1;
  reap(pid, true);
  return static_cast<int>(exitCodeOf(pid));
}

int runProcess(const std::vector<std::string>& arguments, std::string_view folder) {
  ProcessResult started = startProcess(arguments, folder);
  return started.started ? waitProcess(started.pid) : -1;
}

}  // namespace win

UINT WinExec(LPCSTR lpCmdLine, UINT) {
  if (!lpCmdLine) return ERROR_FILE_NOT_FOUND;
  std::vector<std::string> arguments = win::splitCommandLine(lpCmdLine);
  if (arguments.empty()) return ERROR_FILE_NOT_FOUND;
  win::ProcessResult started = win::startProcess(arguments);
  // Callers of WinExec take a value above 31 as success, so any such number would do.
  if (started.started) return 33;
  DWORD e = started.error;
  // Failures must stay below 32. Missing path (3) and bad format (11) pass through; the rest
  // become file-not-found (2).
  return e == ERROR_PATH_NOT_FOUND || e == ERROR_BAD_FORMAT ? e : ERROR_FILE_NOT_FOUND;
}

BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                   BOOL, DWORD, LPVOID, LPCSTR lpCurrentDirectory, LPSTARTUPINFO lpStartupInfo,
                   LPPROCESS_INFORMATION lpProcessInformation) {
  std::vector<std::string> arguments;
  if (lpCommandLine) arguments = win::splitCommandLine(lpCommandLine);
  // The application name, when given, decides which file runs, while the command line still
  // supplies the arguments, so the child's argv[0] may name something else.
  std::string program = lpApplicationName ? std::string(lpApplicationName)
                                          : (arguments.empty() ? std::string() : arguments[0]);
  if (program.empty()) return win::detail::fail(ERROR_INVALID_PARAMETER);
  if (arguments.empty()) arguments.push_back(program);
  int stdio[3] = {-1, -1, -1};
  if (lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_USESTDHANDLES)) {
    HANDLE handles[3] = {lpStartupInfo->hStdInput, lpStartupInfo->hStdOutput, lpStartupInfo->hStdError};
    // A handle that is not an open file leaves -1 in its place, and the child inherits that
    // stream.
    for (int i = 0; i < 3; ++i)
      if (auto file = win::detail::handleAs<win::detail::FileObject>(handles[i])) stdio[i] = file->fd;
  }
  std::string folder = lpCurrentDirectory ? lpCurrentDirectory : "";
  Spawned s = spawn(program, arguments, folder, stdio);
  recordStart(arguments, folder, s);
  if (!s.result.started) return win::detail::fail(s.result.error);
  if (lpProcessInformation) {
    auto process = std::make_shared<ProcessObject>();
    process->pid = s.result.pid;
    lpProcessInformation->hProcess = win::detail::addHandle(process);
    lpProcessInformation->hThread = win::detail::addHandle(std::make_shared<ThreadObject>());
    lpProcessInformation->dwProcessId = static_cast<DWORD>(s.result.pid);
    // On Linux the first thread of a process has the pid as its thread id.
    lpProcessInformation->dwThreadId = static_cast<DWORD>(s.result.pid);
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  auto object = win::detail::findHandle(hHandle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  auto process = std::dynamic_pointer_cast<ProcessObject>(object);
  // Objects other than processes count as signalled, so waiting on a file or thread handle returns
  // at once.
  if (!process) return WAIT_OBJECT_0;
  int pid = process->pid;
  bool child = isChild(pid);
  if (child && dwMilliseconds == INFINITE) {
    reap(pid, true);
    return WAIT_OBJECT_0;
  }
  // Waits with a limit, and waits on processes that are not our children, poll every 2 ms, since
  // waitpid has no timeout and refuses foreign pids. A limit of 0 tests once and returns.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
  for (;;) {
    bool ended = child ? reap(pid, false) : !alive(pid);
    if (ended) return WAIT_OBJECT_0;
    if (dwMilliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

namespace win {

// Tells a crash from an ordinary end: gives the signal that ended our child, or 0 if it still
// runs, exited by itself or is not ours. TerminateProcess also uses a signal, so children ended
// that way are left out.
int endSignalOf(HANDLE hProcess) {
  auto process = detail::handleAs<ProcessObject>(hProcess);
  if (!process || !isChild(process->pid) || !reap(process->pid, false)) return 0;
  std::lock_guard lock(childMutex());
  const Child& child = children()[process->pid];
  return !child.terminatedWith && WIFSIGNALED(child.status) ? WTERMSIG(child.status) : 0;
}

}  // namespace win

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  if (!lpExitCode) return win::detail::fail(ERROR_INVALID_PARAMETER);
  // The pseudo-handle is not in the handle table, so it must be caught before the look-up.
  if (hProcess == GetCurrentProcess()) {
    *lpExitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto process = win::detail::handleAs<ProcessObject>(hProcess);
  if (!process) return win::detail::fail(ERROR_INVALID_HANDLE);
  // Only a parent can collect an exit status. For other processes the answer is whether they still
  // run, with 0 once they are gone.
  if (!isChild(process->pid)) {
    *lpExitCode = alive(process->pid) ? STILL_ACTIVE : 0;
    return TRUE;
  }
  *lpExitCode = reap(process->pid, false) ? exitCodeOf(process->pid) : STILL_ACTIVE;
  return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId) {
  int pid = static_cast<int>(dwProcessId);
  // kill treats 0 and negative numbers as process groups, so they are turned away before `alive`
  // is asked. Ids above the int range become negative and end here too.
  if (pid <= 0 || !alive(pid)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto process = std::make_shared<ProcessObject>();
  process->pid = pid;
  return win::detail::addHandle(process);
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  auto process = win::detail::handleAs<ProcessObject>(hProcess);
  if (!process) return win::detail::fail(ERROR_INVALID_HANDLE);
  // Collects a child that has already ended first, so its own exit code is not replaced and no
  // signal goes to a pid that is no longer its.
  if (isChild(process->pid) && reap(process->pid, false)) return win::detail::fail(ERROR_ACCESS_DENIED);
  if (kill(process->pid, SIGKILL) != 0) return win::detail::failErrno();
  if (isChild(process->pid)) {
    reap(process->pid, true);
    std::lock_guard lock(childMutex());
    // Stored because the status itself only says SIGKILL, which exitCodeOf would report as 137
    // instead of the caller's code. For a process that is not our child the code is not kept.
    children()[process->pid].terminatedWith = uExitCode;
  }
  return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

LPCSTR GetCommandLine() {
  // Built once and kept, so the returned pointer stays valid for later calls.
  static const std::string line = [] {
    std::string raw;
    win::readFile("/proc/self/cmdline", raw);
    std::vector<std::string> args;
    // The kernel separates arguments with zero bytes. Each piece is taken whole, so an empty
    // argument survives and one with blanks is quoted again by joinCommandLine.
    for (size_t at = 0; at < raw.size();) {
      size_t end = raw.find('\0', at);
      if (end == std::string::npos) end = raw.size();
      args.push_back(raw.substr(at, end - at));
      at = end + 1;
    }
    return win::joinCommandLine(args);
  }();
  return line.c_str();
}

void ExitProcess(UINT uExitCode) {
  std::fflush(nullptr);
  // std::exit runs atexit handlers and static destructors. A parent sees only the low 8 bits of
  // the code, so 256 arrives as 0.
  std::exit(static_cast<int>(uExitCode));
}

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  // Recursive, because a Windows critical section may be entered again by the thread that already
  // holds it.
  if (lpCriticalSection) lpCriticalSection->impl = new std::recursive_mutex;
}

// Needs a section that has been initialized and not yet deleted; the same holds for trying and
// leaving.
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  static_cast<std::recursive_mutex*>(lpCriticalSection->impl)->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  return static_cast<std::recursive_mutex*>(lpCriticalSection->impl)->try_lock() ? TRUE : FALSE;
}

// Must run on the thread that entered, once for each successful enter, before another thread can
// get in.
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  static_cast<std::recursive_mutex*>(lpCriticalSection->impl)->unlock();
}

// No thread may hold the section at this point. Clearing the pointer makes a second delete
// harmless and lets the section be initialized again.
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  if (!lpCriticalSection) return;
  delete static_cast<std::recursive_mutex*>(lpCriticalSection->impl);
  lpCriticalSection->impl = nullptr;
}

// The kernel's thread id, the same kind of number CreateProcess reports in dwThreadId.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }
