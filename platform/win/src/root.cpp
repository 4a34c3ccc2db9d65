// The installation root and its folders, the Windows folder queries, and the environment.
// The root is chosen on every call: the override of tests and hosts, then $TORQVANE_ROOT, then
// the folder above the running program's folder.
#include "win/root.h"

#include <dirent.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "internal.h"
#include "win/paths.h"

namespace {

std::mutex rootMutex;
std::string rootOverride;

std::string stripTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string absolute(std::string path) {
  if (!path.empty() && path[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  return stripTrailingSlash(path);
}

// The Windows form of a path reads "\" as a separator: a root below a folder whose name holds
// one would be a different folder to every program.
std::string whyUnmappable(const std::string& nativeDir) {
  const size_t at = nativeDir.find('\\');
  if (at == std::string::npos) return {};
  const size_t start = nativeDir.rfind('/', at) + 1;
  const std::string folder = nativeDir.substr(start, nativeDir.find('/', at) - start);
  return "the folder \"" + folder + "\" in its path holds \"\\\", which Windows paths read as a folder separator";
}

std::string parentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

namespace win {

std::string root() {
  {
    std::lock_guard lock(rootMutex);
    if (!rootOverride.empty()) return rootOverride;
  }
  if (const char* env = std::getenv("TORQVANE_ROOT"); env && *env) return absolute(env);
  return parentOf(programFolder());
}

void setRoot(const std::string& nativeDir) {
  std::lock_guard lock(rootMutex);
  rootOverride = nativeDir.empty() ? std::string() : absolute(nativeDir);
}

std::string rootPath(std::string_view relative) {
  std::string out = root();
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  if (!relative.empty()) {
    if (out != "/") out += '/';
    out += relative;
  }
  return out;
}

bool ensureRootLayout() {
  static const char* const folders[] = {"bin", "tools", "data", "protocols", "registry", "drive_c",
                                        "tmp", "windows", "windows/system", "windows/system32"};
  // Only the build lays out a root: a root that is not there is a mistake, not a request.
  struct stat st {};
  if (stat(root().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  for (const char* folder : folders) {
    std::string path = rootPath(folder);
    // tmp/ and protocols/ are every user's to write: sticky, so that nobody removes or renames
    // another's name.
    const bool sticky = std::string_view(folder) == "tmp" || std::string_view(folder) == "protocols";
    if ((sticky ? detail::makeStickyFolder(path) : detail::makeFolder(path)) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string whyNotARoot(const std::string& nativeDir) {
  struct stat st {};
  if (stat(nativeDir.c_str(), &st) != 0) return "no such folder";
  if (!S_ISDIR(st.st_mode)) return "not a folder";
  if (const std::string why = whyUnmappable(absolute(nativeDir)); !why.empty()) return why;
  // A folder above the root (build for build/root), or any other folder, would be filled with a
  // root's folders: only one whose bin/ holds the installation's own library is a root.
  const std::string bin = stripTrailingSlash(nativeDir) + "/bin";
  if (stat(bin.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "it holds no bin/ folder of an installation";
  const std::string marker = bin + "/" + kRootMarker;
  if (stat(marker.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::string("its bin/ folder holds no ") + kRootMarker + " of an installation";
  return {};
}

namespace {

std::string& userFolderRefusal() {
  static std::string why;
  return why;
}

std::string ownerName(uid_t uid) {
  const passwd* owner = getpwuid(uid);
  return owner ? std::string(owner->pw_name) : "uid " + std::to_string(uid);
}

// A word of a shell command: quoted where it holds more than letters, digits and "/._-+:@,".
std::string shellWord(const std::string& text) {
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._-+:@,", c);
  });
  if (plain) return text;
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Whether `native` is a folder right in `folder` (by identity, whatever the path's spelling).
bool isRightIn(const std::string& native, const std::string& folder) {
  struct stat parent {}, wanted {};
  return stat(parentOf(native).c_str(), &parent) == 0 && stat(folder.c_str(), &wanted) == 0 &&
         parent.st_dev == wanted.st_dev && parent.st_ino == wanted.st_ino;
}

// Why users/ lets another user than the administrator remove, rename or lock what it holds.
std::string whyUsersFolderIsNotSafe(const std::string& users, uid_t self) {
  struct stat st {};
  if (lstat(users.c_str(), &st) != 0) return users + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return users + " is not a folder";
  if (st.st_uid != self && st.st_uid != 0 && st.st_uid != rootOwner())
    return users + " is " + ownerName(st.st_uid) + "'s, who may remove, rename or lock what it holds";
  if ((st.st_mode & 022) && !(st.st_mode & S_ISVTX))
    return users + " may be written by other users and is not sticky: they may remove or rename what it holds";
  return {};
}

// A folder of users/ that `self` owns under another name (their login before a rename).
std::string earlierFolderOf(const std::string& users, uid_t self) {
  DIR* dir = opendir(users.c_str());
  if (!dir) return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    const std::string path = users + "/" + entry->d_name;
    struct stat st {};
    if (entry->d_name[0] != '.' && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == self) {
      found = path;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Whether the running user belongs to a group.
bool inGroup(gid_t gid) {
  if (getegid() == gid) return true;
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  const int n = getgroups(static_cast<int>(groups.size()), groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(n, 0), gid) != groups.begin() + std::max(n, 0);
}

// The running user's folder of a shared root, which only the administrator's tool makes; empty,
// said once with the folder, the reason and the remedy, when it cannot be the user's alone.
std::string userFolder() {
  const uid_t self = geteuid();
  const passwd* account = getpwuid(self);
  const std::string name = userFolderName(self, account ? account->pw_name : nullptr);
  const std::string users = rootPath("users"), folder = users + "/" + name;
  std::string why = whyUsersFolderIsNotSafe(users, self), remedy = "the root's administrator lays it out: " + detail::layoutCommand();
  struct stat st {};
  // Root is trusted with every folder: its own is made here.
  if (why.empty() && self == 0 && lstat(folder.c_str(), &st) != 0 && errno == ENOENT) mkdir(folder.c_str(), 0700);
  if (!why.empty()) {
  } else if (lstat(folder.c_str(), &st) != 0) {
    why = folder + ": " + std::strerror(errno);
    struct stat top {};
    if (errno == ENOENT && stat(root().c_str(), &top) == 0 && !inGroup(top.st_gid) && self != 0) {
      why = folder + " does not exist: you are no member of the group the root is shared with, and the settings "
                     "of such a user are not kept";
      remedy.clear();
    } else if (const std::string earlier = errno == ENOENT ? earlierFolderOf(users, self) : ""; !earlier.empty()) {
      why += " (your folder under an earlier login name is " + earlier + ")";
      remedy = "the root's administrator, who alone knows it is yours, renames it (" + detail::layoutCommand() +
               " names the command)";
    } else if (errno == ENOENT) {
      remedy = "the root's administrator makes it: " + detail::layoutCommand();
    }
  } else if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
    why = folder + " is not your own folder (" + (S_ISLNK(st.st_mode) ? "a link" : "no folder") + " that " +
          ownerName(st.st_uid) + " made)";
    remedy = "the root's administrator replaces it: " + detail::layoutCommand();
  } else if (st.st_uid != self) {
    why = folder + " is not your own folder (" + ownerName(st.st_uid) + " made it)";
    if (st.st_uid == 0 || st.st_uid == rootOwner())
      remedy = "the root's administrator gives it to you: chown -R " +
               (account ? shellWord(account->pw_name) : std::to_string(self)) + " " + shellWord(folder);
    else
      remedy = "the root's administrator replaces it: " + detail::layoutCommand();
  } else {
    // The user's own folder that others may write is taken back, as their hive is.
    if ((st.st_mode & 022) && chmod(folder.c_str(), st.st_mode & 07755) != 0) {
      why = folder + " may be written by other users, and cannot be made yours alone: " + std::strerror(errno);
      remedy.clear();
    } else {
      return userFolderRefusal().clear(), folder;
    }
  }
  userFolderRefusal() = why;
  static std::once_flag said;
  std::call_once(said, [&] {
    std::fprintf(stderr, "%s: %s; your settings and temporary files cannot be kept there%s.\n",
                 program_invocation_short_name, why.c_str(), remedy.empty() ? "" : ("; " + remedy).c_str());
  });
  return {};
}

}  // namespace

std::string userFolderName(uid_t uid, const char* login) {
  const std::string_view name = login ? login : "";
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     std::none_of(name.begin(), name.end(), [](char c) {
                       return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
                     });
  return plain ? std::string(name) : "uid-" + std::to_string(uid);
}

namespace detail {

std::string layoutCommand() {
  struct stat st {};
  const group* shared = stat(root().c_str(), &st) == 0 ? getgrgid(st.st_gid) : nullptr;
  const std::string groupName = shared ? shared->gr_name : std::to_string(st.st_gid);
  return shellWord(rootPath("bin/upgrade-root")) + " --setup " + shellWord(groupName) + " " + shellWord(root());
}

bool mayLayOut(const std::string& native, std::string* refusal) {
  const uid_t self = geteuid();
  if (self == 0 || self == rootOwner()) return true;
  if (!isRightIn(native, root()) && !isRightIn(native, rootPath("users")) && !isRightIn(native, rootPath("windows")))
    return true;
  if (refusal)
    *refusal = "the folder " + native + " is missing: the root's folders are laid out by its administrator (" +
               ownerName(rootOwner()) + "), who runs: " + layoutCommand();
  return false;
}

bool isUsersOwn(const std::string& native) {
  if (geteuid() == rootOwner()) {
    const std::string tmp = rootPath("tmp") + "/";
    return native == rootPath("registry/HKCU.reg") || native.compare(0, tmp.size(), tmp) == 0;
  }
  const std::string own = userPlace("");
  return native.compare(0, own.size() + 1, own + "/") == 0;
}

}  // namespace detail

std::string userPlace(std::string_view relative) {
  if (geteuid() == rootOwner()) return rootPath(relative);
  const passwd* account = getpwuid(geteuid());
  const std::string own = rootPath("users/" + userFolderName(geteuid(), account ? account->pw_name : nullptr));
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return relative.empty() ? own : own + "/" + std::string(relative);
}

std::string whyNoUserPath() { return geteuid() == rootOwner() ? std::string() : userFolderRefusal(); }

std::string userPath(std::string_view relative) {
  if (geteuid() == rootOwner()) return rootPath(relative);
  std::string folder = userFolder();
  if (folder.empty()) return {};
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return relative.empty() ? folder : folder + "/" + std::string(relative);
}

std::string layoutCommand() { return detail::layoutCommand(); }

uid_t rootOwner() {
  struct stat st {};
  return stat(root().c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

namespace {

// Whether a group holds a user other than the trusted ones (the running user, the administrator,
// root): a member, or a user whose own group it is. An unknown group is taken to.
bool groupHoldsOthers(gid_t gid, const std::function<bool(uid_t)>& trusted) {
  const group* found = getgrgid(gid);
  if (!found) return true;
  for (char** member = found->gr_mem; member && *member; ++member) {
    const passwd* user = getpwnam(*member);
    if (!user || !trusted(user->pw_uid)) return true;
  }
  bool others = false;
  setpwent();
  while (const passwd* user = getpwent())
    if (user->pw_gid == gid && !trusted(user->pw_uid)) {
      others = true;
      break;
    }
  endpwent();
  return others;
}

}  // namespace

std::string othersMayChange(const std::string& native) {
  char resolved[PATH_MAX];
  if (!realpath(native.c_str(), resolved)) return "\"" + native + "\" cannot be checked: " + std::strerror(errno);
  const uid_t self = geteuid(), administrator = rootOwner();
  const auto trusted = [&](uid_t uid) { return uid == self || uid == 0 || uid == administrator; };
  for (std::string path = resolved;; path = parentOf(path)) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return "\"" + path + "\" cannot be checked: " + std::strerror(errno);
    if (!trusted(st.st_uid)) {
      const passwd* owner = getpwuid(st.st_uid);
      return "\"" + path + "\" belongs to another user (" +
             (owner ? std::string(owner->pw_name) : "uid " + std::to_string(st.st_uid)) + ")";
    }
    const bool sticky = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
    if (!sticky && (st.st_mode & S_IWOTH)) return "\"" + path + "\" may be written by every user";
    if (!sticky && (st.st_mode & S_IWGRP) && groupHoldsOthers(st.st_gid, trusted))
      return "\"" + path + "\" may be written by its group";
    if (path == "/") return {};
  }
}

std::string programPath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

std::string programFolder() { return parentOf(programPath()); }

namespace {

// A program started with TORQVANE_ROOT naming a folder that is no root (mistyped, or the folder
// above it) stops before it writes anything.
void refuseMissingRoot() {
  const char* env = std::getenv("TORQVANE_ROOT");
  if (!env || !*env) return;
  const std::string why = whyNotARoot(env);
  if (why.empty()) return;
  std::fprintf(stderr,
               "TORQVANE_ROOT is \"%s\", which is not an installation root (%s).\n"
               "Set it to the root the build lays out (build/root), or unset it to use the root the program "
               "is installed in.\n",
               env, why.c_str());
  std::_Exit(2);
}

// Nor does one installed where the root's path cannot be written as a Windows path.
void refuseUnmappableRoot() {
  const char* env = std::getenv("TORQVANE_ROOT");
  const std::string dir = env && *env ? absolute(env) : parentOf(programFolder());
  const std::string why = whyUnmappable(dir);
  if (why.empty()) return;
  std::fprintf(stderr, "%s: cannot run in the installation root \"%s\": %s.\n", program_invocation_short_name,
               dir.c_str(), why.c_str());
  std::_Exit(2);
}

// Every program and plug-in loads this library first: these checks come before its own start.
[[gnu::constructor]] void checkStart() {
  detail::guardStandardDescriptors(program_invocation_short_name);
  refuseUnmappableRoot();
  refuseMissingRoot();
}

}  // namespace

}  // namespace win

using win::detail::copyOrNeeded;

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer) {
  const std::string tmp = win::userPath("tmp");
  if (tmp.empty()) {
    win::detail::fail(ERROR_ACCESS_DENIED);
    return 0;
  }
  // A user's own folder keeps the user's modes; the root's tmp/ takes a sharing group's bits.
  if (tmp == win::rootPath("tmp")) win::detail::makeStickyFolder(tmp);
  else mkdir(tmp.c_str(), 0755);
  return copyOrNeeded(win::windowsPath(tmp) + "\\", lpBuffer, nBufferLength);
}

UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) {
  return copyOrNeeded(win::windowsPath(win::rootPath("windows")), lpBuffer, uSize);
}

UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize) {
  return copyOrNeeded(win::windowsPath(win::rootPath("windows/system32")), lpBuffer, uSize);
}

DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
  const char* value = lpName ? std::getenv(lpName) : nullptr;
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return copyOrNeeded(value, lpBuffer, nSize);
}

BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue) {
  if (!lpName || !*lpName || std::strchr(lpName, '=')) return win::detail::fail(ERROR_INVALID_PARAMETER);
  int rc = lpValue ? setenv(lpName, lpValue, 1) : unsetenv(lpName);
  return rc == 0 ? TRUE : win::detail::failErrno();
}

namespace {

// Copies a name for the GetComputerName/GetUserName rule: *size holds the buffer size on input,
// the length without NUL on success, the size needed (with NUL) when too small.
BOOL copyName(const std::string& name, LPSTR buffer, LPDWORD size) {
  if (!size) return win::detail::fail(ERROR_INVALID_PARAMETER);
  if (!buffer || *size <= name.size()) {
    *size = static_cast<DWORD>(name.size() + 1);
    return win::detail::fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

}  // namespace

BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize) {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "localhost");
  std::string name(host);
  if (size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return copyName(name, lpBuffer, nSize);
}

BOOL GetUserName(LPSTR lpBuffer, LPDWORD pcbBuffer) {
  // The user the process runs as (its real user id), whatever the environment says; a user id
  // without a name fails. The size counts the NUL on success too, as the Windows function does.
  const passwd* pw = getpwuid(getuid());
  if (!pw || !pw->pw_name || !*pw->pw_name) return win::detail::fail(ERROR_NONE_MAPPED);
  const std::string name = pw->pw_name;
  BOOL ok = copyName(name, lpBuffer, pcbBuffer);
  if (ok) *pcbBuffer = static_cast<DWORD>(name.size() + 1);
  return ok;
}
