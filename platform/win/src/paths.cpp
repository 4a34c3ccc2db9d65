// Windows paths onto native ones: separators, drive letters (X: -> <root>/drive_x), "." and "..",
// names found without case component by component (inside the installation root and on drives;
// native paths outside the root are used as given), and the Windows path functions. Also the
// private text helpers, handle table and error translation shared by the other files.
#include "win/paths.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "internal.h"
#include "win/registry.h"
#include "win/root.h"

namespace win::detail {

// Maps Windows paths to native ones and back, over small text, error and handle helpers. A path is
// cut into components; a drive letter, the root or the current folder gives the base, and the
// components are folded below it and, inside the installation root, matched against names on disk.
// The Windows functions at the end wrap this and add last-error codes and the buffer-size
// convention. Shared state is the locked handle table, the start folder taken at load, and the
// working folder of the whole process, on which relative paths depend.
std::string toLower(std::string_view text) {
  std::string out(text);
  // tolower is defined only for unsigned char values and EOF, so a byte above 127 must lose its
  // sign first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips blanks and tabs only; line breaks stay. Text made of blanks gives an empty string.
std::string trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(begin, end - begin));
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Returns the length without the closing zero on success, else the size needed including it.
// "C:\a" has 4 characters: a size of 5 copies and returns 4, a size of 4 leaves the buffer
// untouched and returns 5. A result above the size passed therefore means nothing was copied.
DWORD copyOrNeeded(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Cuts instead of refusing: "hello" into a size of 4 gives "hel" and returns 3. A size of 0 must
// leave early, because size - 1 would wrap round.
DWORD copyTruncated(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// ENOENT gives file-not-found even when a folder on the way is missing, as errno does not tell the
// two apart. Codes not listed end as ERROR_INVALID_FUNCTION.
DWORD errorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case ENOSPC: return 112;   // ERROR_DISK_FULL
    default: return ERROR_INVALID_FUNCTION;
  }
}

// Reads errno, so it has to follow the failed call directly, before another call can overwrite it.
BOOL failErrno() {
  SetLastError(errorFromErrno(errno));
  return FALSE;
}

BOOL fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

namespace {
// Handles are numbers looked up here, not pointers, so a stale one is simply not found. Both other
// fields are used only with `mutex` held.
struct HandleTable {
  std::mutex mutex;
  std::map<uintptr_t, std::shared_ptr<HandleObject>> objects;
  // Goes 0x100, 0x104 and so on, and is not wound back on removal, so a closed handle does not
  // come to mean a newer object. Multiples of 4 also keep clear of the -1 that GetCurrentProcess
  // returns.
  uintptr_t next = 0x100;
};
HandleTable& handles() {
  // Allocated and not freed, so handles still work in code that runs while statics are destroyed
  // at exit.
  static HandleTable* table = new HandleTable;
  return *table;
}
}  // namespace

HANDLE addHandle(std::shared_ptr<HandleObject> object) {
  HandleTable& t = handles();
  std::lock_guard lock(t.mutex);
  uintptr_t value = t.next;
  t.next += 4;
  t.objects[value] = std::move(object);
  return reinterpret_cast<HANDLE>(value);
}

// The caller gets shared ownership: the object outlives a removeHandle on another thread until the
// caller lets go.
std::shared_ptr<HandleObject> findHandle(HANDLE handle) {
  HandleTable& t = handles();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool removeHandle(HANDLE handle) {
  std::shared_ptr<HandleObject> object;   // destroyed outside the lock
  HandleTable& t = handles();
  // Locals die in reverse order, so this lock, declared after `object`, is released first.
  // Swapping the two would run the object's destructor with the table locked.
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return false;
  object = std::move(it->second);
  t.objects.erase(it);
  return true;
}

namespace {
std::string startDirectory() {
  // Computed on the first call and kept, so a later chdir does not change the answer.
  static const std::string start = [] {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
  }();
  return start;
}
// Makes that first call during static initialisation. Without it the folder remembered would be
// the one current when resetCurrentDirectory is first called.
[[maybe_unused]] const bool startRemembered = (startDirectory(), true);   // at library load
}  // namespace

void resetCurrentDirectory() {
  if (chdir(startDirectory().c_str()) != 0) {
    // The start folder vanished; stay where we are.
  }
}

}  // namespace win::detail

namespace {

using win::detail::isSeparator;

std::string nativeCwd() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as an existing name.
  return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` that equals `name` without case: the exact name when it exists, else the
// first match in sorted order; "" when none.
std::string matchEntry(const std::string& folder, const std::string& name) {
  std::string exact = folder == "/" ? "/" + name : folder + "/" + name;
  // Trying the exact name first saves a scan and keeps "Readme" and "README" apart when both
  // exist.
  if (exists(exact)) return name;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    // readdir has no fixed order; taking the smallest spelling makes the choice repeatable. For
    // "readme" with "Readme" and "README" present, "README" wins.
    if (win::equalsNoCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(dir);
  return best;
}

// Joins `components` below `base`, folding "." and ".." (never above `base`), and matching
// existing names without case when `fold` is set.
std::string resolve(const std::string& base, const std::vector<std::string>& components, bool fold) {
  std::vector<std::string> parts;
  for (const std::string& c : components) {
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      // A ".." with nothing left to remove is dropped: "..", "..", "x" below "/r/drive_c" gives
      // "/r/drive_c/x".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(c);
  }
  std::string out = base;
  bool searching = fold;
  for (const std::string& part : parts) {
    std::string name = part;
    if (searching) {
      std::string match = matchEntry(out, part);
      if (match.empty()) {
        // Nothing can be matched below a missing component, so the rest keeps the caller's
        // spelling. This is how a file about to be created gets the name asked for.
        searching = false;
      } else {
        name = match;
      }
    }
    if (out != "/") out += '/';
    out += name;
  }
  return out;
}

// Keeps empty pieces: "\a\\b" gives "", "a", "", "b". resolve skips them, which folds doubled and
// trailing separators.
std::vector<std::string> splitComponents(std::string_view path) {
  std::vector<std::string> out;
  std::string current;
  for (char c : path) {
    if (isSeparator(c)) {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  out.push_back(current);
  return out;
}

// The character after the prefix must be a slash, or "/opt/app2" would count as lying below
// "/opt/app".
bool underRoot(const std::string& path, const std::string& rootDir) {
  return path == rootDir || (path.size() > rootDir.size() && path.compare(0, rootDir.size(), rootDir) == 0 &&
                             path[rootDir.size()] == '/');
}

}  // namespace

namespace win {

bool equalsNoCase(std::string_view a, std::string_view b) { return compareNoCase(a, b) == 0; }

// When one text is the start of the other, the shorter sorts first: "ab" before "ABC".
int compareNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  // "*.*" needs its own case: the loop below would demand a dot in the name.
  if (pattern == "*.*" || pattern == "*") return true;
  // "name.*" also matches "name" (a name without extension).
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos && wildcardMatch(pattern.substr(0, pattern.size() - 2), name))
    return true;
  // starP is the last '*' seen and starN the end of the text it has swallowed. On a mismatch the
  // star takes one more character and matching resumes after it. "a*b" on "axbxb" first pairs b
  // with the third character, finds text left over, and goes back until b meets the last one.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

// The folder a substituted drive stands for (HKLM "DOS Devices", as `subst` keeps it): the value
// "X:" holds "\??\" and a target; a target with a drive or a leading separator is mapped as any
// path, else it is a folder below the installation root ("." is the root). "" when X: is plain.
std::string substitutedDrive(char letter, const std::string& rootDir) {
  // The value name is the upper-case letter with a colon, so "c" looks up "C:".
  const char name[] = {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), ':', '\0'};
  std::optional<std::string> target =
      regGetString(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\DOS Devices", name);
  if (!target) return {};
  std::string_view to = *target;
  if (to.substr(0, 4) == "\\??\\") to.remove_prefix(4);
  // For a target of blanks only, find_last_not_of gives npos; adding 1 wraps to 0 and leaves the
  // text empty.
  to = std::string_view(to).substr(0, to.find_last_not_of(" \t") + 1);
  if (to.empty()) return {};
  const bool driveForm = to.size() >= 2 && std::isalpha(static_cast<unsigned char>(to[0])) && to[1] == ':';
  if (driveForm && std::tolower(static_cast<unsigned char>(to[0])) == std::tolower(static_cast<unsigned char>(letter)))
    return {};   // a drive substituted by itself stays plain
  if (driveForm || isSeparator(to[0])) {
    thread_local int depth = 0;   // drives substituted by each other in a ring stay plain
    // The depth grows because nativePath calls back into this function for the target's drive. The
    // empty answer makes it use that drive's own folder, which ends the recursion.
    if (depth > 8) return {};
    ++depth;
    std::string folder = nativePath(to);
    --depth;
    return folder;
  }
  // resolve does not climb above its base, so ".." in such a target stays within the installation
  // root.
  return resolve(rootDir, splitComponents(to), true);
}

}  // namespace

// Turns a path in Windows or native spelling into a native one; the path itself need not exist. An
// empty path gives the current folder. "C:\Foo" becomes <root>/drive_c/Foo, with Foo respelled as
// on disk, and "C:foo" also starts at the top of the drive, as no current folder is kept per
// drive.
std::string nativePath(std::string_view windowsPath) {
  const std::string rootDir = root();
  std::string path(windowsPath);
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    if (std::string folder = substitutedDrive(path[0], rootDir); !folder.empty())
      return resolve(folder, splitComponents(path.substr(2)), true);
    std::string drive = rootDir + "/drive_" + static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    // A drive's folder appears on first use, but only below a root that already exists, so a mere
    // look-up does not create the root.
    if (!exists(drive) && exists(rootDir)) detail::makeFolder(drive);
    return resolve(drive, splitComponents(path.substr(2)), true);
  }
  if (!path.empty() && isSeparator(path[0])) {
    std::vector<std::string> parts = splitComponents(path);
    // Find names without case only inside the installation root.
    std::string plain = resolve("/", parts, false);
    if (!underRoot(plain, rootDir)) return plain;
    // Resolved a second time from the root, so that the root's own spelling is kept and only the
    // names below it are matched.
    return resolve(rootDir, splitComponents(plain.substr(rootDir.size())), true);
  }
  // A relative path means what it means to the shell: ".." climbs above the current folder too.
  std::vector<std::string> parts = splitComponents(nativeCwd());
  for (std::string& c : splitComponents(path)) parts.push_back(std::move(c));
  std::string plain = resolve("/", parts, false);
  if (!underRoot(plain, rootDir)) return plain;   // outside the root names keep their spelling
  return resolve(rootDir, splitComponents(plain.substr(rootDir.size())), true);
}

// <root>/drive_c/a/b becomes "C:\a\b" and <root>/drive_c alone "C:\". Other paths only have their
// slashes turned, a form nativePath reads back as a rooted path.
std::string windowsPath(std::string_view nativePath) {
  std::string path(nativePath);
  const std::string drives = root() + "/drive_";
  if (path.size() >= drives.size() + 1 && path.compare(0, drives.size(), drives) == 0 &&
      std::isalpha(static_cast<unsigned char>(path[drives.size()])) &&
      (path.size() == drives.size() + 1 || path[drives.size() + 1] == '/')) {
    std::string out;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(path[drives.size()])));
    out += ":\\";
    // The min covers a path that ends at the drive letter, where skipping letter and slash would
    // start past the end and make substr throw.
    std::string rest = path.substr(std::min(path.size(), drives.size() + 2));
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return out + rest;
  }
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string currentDirectory() { return windowsPath(nativeCwd()); }

// chdir acts on the whole process, so relative paths change their meaning on other threads too.
bool setCurrentDirectory(std::string_view windowsPath) {
  std::string native = nativePath(windowsPath);
  if (chdir(native.c_str()) != 0) return win::detail::failErrno();
  return true;
}

// "C:foo" gives "foo"; a path ending in a separator gives "".
std::string fileNameOf(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(2));
    return std::string(path);
  }
  return std::string(path.substr(cut + 1));
}

std::string folderOf(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos) return path.size() >= 2 && path[1] == ':' ? std::string(path.substr(0, 2)) : "";
  if (cut == 0) return std::string(path.substr(0, 1));
  // The root of a drive keeps its separator: "C:\x" gives "C:\", while "C:\a\x" gives "C:\a".
  if (cut == 2 && path[1] == ':') return std::string(path.substr(0, 3));
  return std::string(path.substr(0, cut));
}

// Leaves one separator at the seam: "C:\a\" and "\b" give "C:\a\b". With an empty folder the name
// comes back without its leading separators.
std::string joinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  while (!name.empty() && isSeparator(name.front())) name.remove_prefix(1);
  if (!out.empty() && !isSeparator(out.back())) out += '\\';
  out += name;
  return out;
}

}  // namespace win

using win::detail::copyOrNeeded;

// Works on the text and does not ask whether the file exists. A buffer that is too small gives the
// needed size without setting an error.
DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full = win::windowsPath(win::nativePath(lpFileName));
  // Keep a trailing separator the caller gave (a folder).
  if (win::detail::isSeparator(std::string_view(lpFileName).back()) && full.back() != '\\') full += '\\';
  DWORD n = copyOrNeeded(full, lpBuffer, nBufferLength);
  // With a null buffer n is the needed size and may still be below nBufferLength, so the buffer is
  // tested as well.
  if (lpFilePart && n < nBufferLength && lpBuffer) {
    char* slash = std::strrchr(lpBuffer, '\\');
    *lpFilePart = (slash && slash[1]) ? slash + 1 : nullptr;
  }
  return n;
}

// No separate short names are kept: the path comes back as given, if it exists.
DWORD GetShortPathName(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
  return GetLongPathName(lpszLongPath, lpszShortPath, cchBuffer);
}

// Checks that the path exists, then returns the caller's own text, without correcting its case.
DWORD GetLongPathName(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer) {
  if (!lpszShortPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  struct stat st;
  if (stat(win::nativePath(lpszShortPath).c_str(), &st) != 0) {
    win::detail::failErrno();
    return 0;
  }
  return copyOrNeeded(lpszShortPath, lpszLongPath, cchBuffer);
}

DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer) {
  return copyOrNeeded(win::currentDirectory(), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectory(LPCSTR lpPathName) {
  if (!lpPathName) return win::detail::fail(ERROR_INVALID_PARAMETER);
  return win::setCurrentDirectory(lpPathName) ? TRUE : FALSE;
}
