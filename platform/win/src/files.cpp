// Files and folders by Windows path: handles over descriptors, copy/move/delete, folders,
// attributes, sorted wildcard listings (FindFirstFile), drives, and the C++ file helpers
// (whole-file read, atomic write, stdio streams) used by the other stand-ins.
#include "win/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "internal.h"
#include "win/clock.h"
#include "win/end_by_signal.h"
#include "win/paths.h"
#include "win/resolve.h"
#include "win/root.h"

using win::detail::fail;
using win::detail::failErrno;
using win::userName;

namespace win::detail {
FileObject::~FileObject() {
  if (fd >= 0) close(fd);
}

namespace {

// The temporaries of replacements under way, in a table a signal handler may read: a slot is
// taken (1), filled, then published (2); only published names are removed.
constexpr int kUnfinishedSlots = 32;
struct Unfinished {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
Unfinished gUnfinished[kUnfinishedSlots];

// A full table or a name too long leaves the temporary to the next replacement of its file.
void noteUnfinished(const std::string& temp) {
  if (temp.size() >= PATH_MAX) return;
  for (Unfinished& u : gUnfinished) {
    int free = 0;
    if (!u.state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(u.path, temp.c_str(), temp.size() + 1);
    u.state.store(2);
    return;
  }
}

void forgetUnfinished(const std::string& temp) {
  for (Unfinished& u : gUnfinished)
    if (u.state.load() == 2 && temp == u.path) {
      u.state.store(0);
      return;
    }
}

}  // namespace

}  // namespace win::detail

namespace win {

void noteTemporaryFile(const std::string& nativePath) { detail::noteUnfinished(nativePath); }
void forgetTemporaryFile(const std::string& nativePath) { detail::forgetUnfinished(nativePath); }

}  // namespace win

namespace win::detail {

void removeUnfinishedTemporaries() {
  for (Unfinished& u : gUnfinished)
    if (u.state.load() == 2) unlink(u.path);
}

}  // namespace win::detail

namespace {

struct FindObject : win::detail::HandleObject {
  std::string folder;                // native
  std::vector<std::string> names;
  size_t next = 0;
};

DWORD attributesOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  if (!(st.st_mode & S_IWUSR)) return FILE_ATTRIBUTE_READONLY;
  return FILE_ATTRIBUTE_NORMAL;
}

std::string parentFolder(const std::string& native) {
  size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

// What the rules of the reader and the writer refused last in this thread, said as fileFailure
// says it.
thread_local int tRefusedError = 0;
thread_local std::string tRefusal;

void clearRefusal() {
  tRefusedError = 0;
  tRefusal.clear();
}

bool refuse(int error, std::string why) {
  tRefusedError = error;
  tRefusal = std::move(why);
  errno = error;
  return false;
}

}  // namespace

namespace win {

std::string userName(uid_t uid) { return resolve::userName(uid); }

}  // namespace win

namespace win::detail {

void noteRefusal(int error, std::string why) { refuse(error, std::move(why)); }

}  // namespace win::detail

namespace {

win::resolve::Trust trust() { return win::resolve::rootTrust(); }

// The file that `native` names through links: a chain is followed, a relative target taken in
// its link's folder, and a target that does not exist is the answer as well (a write makes it).
// Every part is resolved by the resolver of shared folders, the folders on the way too: a link
// another user put in a folder others may write is not followed (EACCES, the refusal names it),
// nor are links that go round (ELOOP). A missing folder on the way leaves the path as it is.
bool followLinks(std::string& native) {
  for (int hop = 0; hop < 40; ++hop) {
    std::string last, refusal;
    const win::resolve::Fd folder(win::resolve::openParent(native, last, trust(), &refusal));
    if (!folder) {
      if (errno == EACCES && !refusal.empty()) return refuse(EACCES, refusal);
      return errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EINVAL;
    }
    struct stat st;
    if (last.empty() || last == "." || last == ".." || fstatat(folder.get(), last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(st.st_mode))
      return true;
    std::string next;
    if (!win::resolve::readLinkByRule(folder.get(), last, native, trust(), next, &refusal))
      return errno == EACCES && !refusal.empty() ? refuse(EACCES, refusal) : false;
    native = next[0] == '/' ? next : parentFolder(native) + "/" + next;
  }
  errno = ELOOP;
  return false;
}

// The folder that holds `native` (already followed by followLinks), held, and its last part.
int heldParent(const std::string& native, std::string& last) {
  std::string refusal;
  const int fd = win::resolve::openParent(native, last, trust(), &refusal);
  if (fd < 0 && errno == EACCES && !refusal.empty()) refuse(EACCES, refusal);
  return fd;
}

const char* kindOf(const struct stat& st) {
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "no regular file";
}

// Opens a file (already followed by followLinks) in its folder as the resolver holds it, never
// through a link put there since. For writing, a FIFO or device of another user in a folder
// others may write (a member's FIFO under a name a colleague writes to) takes none of this user's
// text and keeps no writer waiting: refused by the rule links there are followed by, looked at
// and opened through one descriptor, so nothing swapped in meanwhile is opened instead.
int openHeld(const std::string& file, int flags, mode_t mode) {
  std::string last;
  const win::resolve::Fd folder(heldParent(file, last));
  if (!folder) return -1;
  if (flags & (O_WRONLY | O_RDWR)) {
    const win::resolve::Fd node(openat(folder.get(), last.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st, dir;
    if (node && fstat(node.get(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
      const win::resolve::Trust who = trust();
      if (fstat(folder.get(), &dir) != 0) return -1;
      if (!win::resolve::mayFollowLink(dir, st, who))
        return refuse(EACCES, std::string(std::strerror(EACCES)) + " (" + file + " is " + kindOf(st) + " of " +
                                  win::resolve::userName(st.st_uid) + "'s, in a folder other users may write: only one of " +
                                  win::resolve::userName(who.self) + " or of the folder's owner, where that is root or "
                                  "the root's administrator, is written to there)"),
             -1;
      // A restore makes a member's FIFO in the root the restorer's: in a folder of the root others
      // may write, only the user's own is written to, whoever made it.
      if (st.st_uid != who.self && (dir.st_mode & (S_IWGRP | S_IWOTH)) && win::resolve::withinRoot(folder.get(), who))
        return refuse(EACCES, std::string(std::strerror(EACCES)) + " (" + file + " is " + kindOf(st) + " of " +
                                  win::resolve::userName(st.st_uid) + "'s, in a folder of the installation root other "
                                  "users may write: only one of " + win::resolve::userName(who.self) +
                                  "'s own is written to there, whoever made it)"),
             -1;
      return open(("/proc/self/fd/" + std::to_string(node.get())).c_str(), (flags & ~(O_CREAT | O_EXCL)) | O_CLOEXEC);
    }
  }
  return openat(folder.get(), last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

// The open descriptor a path names through links ("/dev/stdout", "/dev/fd/N", "/proc/self/fd/N"),
// or -1. Such a path is the descriptor itself, with its offset and append mode, not a file to
// replace: a temporary renamed over what it names would drop what was written to it before.
int descriptorNamed(std::string native) {
  const std::string self = "/proc/" + std::to_string(getpid()) + "/fd/";
  for (int hop = 0; hop < 40; ++hop) {
    for (const std::string& prefix : {std::string("/proc/self/fd/"), std::string("/dev/fd/"), self}) {
      if (native.size() <= prefix.size() || native.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string digits = native.substr(prefix.size());
      if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      return std::stoi(digits);
    }
    struct stat st;
    if (lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
    char target[PATH_MAX];
    const ssize_t n = readlink(native.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) == sizeof target) return -1;
    const std::string next(target, static_cast<size_t>(n));
    native = next[0] == '/' ? next : parentFolder(native) + "/" + next;
  }
  return -1;
}

// ERROR_PATH_NOT_FOUND when the folder of a missing file (or of the missing file a link names)
// is missing too.
DWORD missingError(std::string native) {
  followLinks(native);
  struct stat st;
  return stat(parentFolder(native).c_str(), &st) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

std::string baseOf(const std::string& native) { return native.substr(native.find_last_of('/') + 1); }

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool writeProtected(const std::string& native) {
  struct stat st;
  if (stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // A read-only file system is the folder's fault, not the file's (access answers EROFS).
  return !(st.st_mode & S_IWUSR) || (access(native.c_str(), W_OK) != 0 && errno == EACCES);
}

// The root's tmp/ is shared by every user of the root: a name there is the program's own file,
// never a link, FIFO or device someone planted under it.
bool inRootTemp(const std::string& native) {
  struct stat folder, temp;
  return stat(parentFolder(native).c_str(), &folder) == 0 && stat(win::rootPath("tmp").c_str(), &temp) == 0 &&
         folder.st_dev == temp.st_dev && folder.st_ino == temp.st_ino;
}

// A sticky folder other users may write (the protocols of a shared root, /tmp): nobody but a
// file's owner and the folder's renames or removes it there.
bool stickyShared(int dir) {
  struct stat st;
  return fstat(dir, &st) == 0 && (st.st_mode & S_ISVTX) && (st.st_mode & (S_IWGRP | S_IWOTH));
}

// The refusal of a rename over another user's file in a sticky folder: the file and its owner.
void refuseReplacing(int dir, const std::string& name, const std::string& path) {
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid == geteuid()) return;
  refuse(EACCES, std::string(std::strerror(EACCES)) + " (" + path + " is " + win::resolve::kindAndOwner(st) +
                     ", in a folder other users may write: only its owner replaces it there)");
}

// A temporary is ".NAME.XXXXXX" beside the target, locked (flock) by its writer from the moment
// it is made: one that can be locked belongs to a writer that is gone.
void removeTemporariesOf(const std::string& target) {
  const std::string prefix = "." + baseOf(target) + ".";
  std::string last;
  const win::resolve::Fd folder(heldParent(target, last));
  const int listed = folder ? openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
  if (!dir) {
    if (listed >= 0) close(listed);
    return;
  }
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    // Only a regular file is a writer's temporary: a FIFO or device planted under such a name is
    // never opened (an open would wait), nor is a link followed.
    const int fd = openat(folder.get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat named;
      if (fstatat(folder.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
          named.st_dev == st.st_dev)
        unlinkat(folder.get(), name.c_str(), 0);
    }
    close(fd);
  }
  closedir(dir);
}

// Writes `data` to a temporary file beside `target` and renames it over the target.
bool atomicWrite(const std::string& target, std::string_view data, mode_t mode) {
  win::AtomicFile file;
  return file.openNative(target, mode) && file.write(data) && file.commit();
}

// The mode of a new file in `folder`: what the umask leaves, and a sharing group's bits.
mode_t newFileMode(const std::string& folder) {
  mode_t mask = umask(022);
  umask(mask);
  return (0666 & ~mask) | (win::detail::sharedGroupBits(folder) & 0060);
}

// The mode of the file a replacement of `target` leaves: the file's own, or a new file's in the
// folder of the file a link there names (never the link's folder's group bits).
mode_t modeFor(const std::string& target) {
  std::string file = target;
  followLinks(file);
  struct stat st;
  const mode_t mode = stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : newFileMode(parentFolder(file));
  // A user's own settings and reports are writable by that user alone.
  return win::detail::isUsersOwn(file) ? mode & ~static_cast<mode_t>(022) : mode;
}

bool copyNative(const std::string& from, const std::string& to) {
  int in = win::openToRead(from);
  if (in < 0) return false;
  struct stat st;
  fstat(in, &st);
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(in);
      return false;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  close(in);
  if (!atomicWrite(to, data, win::detail::isUsersOwn(to) ? st.st_mode & 07755 : st.st_mode & 07777)) return false;
  timespec times[2] = {st.st_atim, st.st_mtim};   // CopyFile keeps the last write time
  utimensat(AT_FDCWD, to.c_str(), times, 0);
  return true;
}

// Names of `folder` matching `pattern`, sorted without case (exact order breaks ties).
std::vector<std::string> matchingNames(const std::string& folder, std::string_view pattern, bool withDirectories) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !win::wildcardMatch(pattern, name)) continue;
    if (!withDirectories) {
      struct stat st;
      if (stat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    }
    names.push_back(name);
  }
  closedir(dir);
  errno = 0;   // listed (a name that vanished meanwhile is no failure of the listing)
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int c = win::compareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

bool fillFindData(const std::string& folder, const std::string& name, LPWIN32_FIND_DATA data) {
  struct stat st;
  if (stat((folder + "/" + name).c_str(), &st) != 0) return false;
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = attributesOf(st);
  data->ftCreationTime = win::fileTimeFromUnix(st.st_ctim.tv_sec, static_cast<uint32_t>(st.st_ctim.tv_nsec));
  data->ftLastAccessTime = win::fileTimeFromUnix(st.st_atim.tv_sec, static_cast<uint32_t>(st.st_atim.tv_nsec));
  data->ftLastWriteTime = win::fileTimeFromUnix(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec));
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  win::detail::copyTruncated(name, data->cFileName, MAX_PATH);
  return true;
}

// Splits a search pattern into its native folder and its last component.
void splitPattern(std::string_view pattern, std::string& folder, std::string& name) {
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string_view::npos) {
    if (pattern.size() >= 2 && pattern[1] == ':') {
      folder = win::nativePath(pattern.substr(0, 2));
      name = std::string(pattern.substr(2));
    } else {
      folder = win::nativePath(".");
      name = std::string(pattern);
    }
    return;
  }
  std::string head(pattern.substr(0, cut + 1));
  folder = win::nativePath(head);
  name = std::string(pattern.substr(cut + 1));
}

}  // namespace

namespace win {

std::optional<FileInfo> fileInfo(std::string_view path) {
  FileInfo info;
  info.nativePath = nativePath(path);
  struct stat st;
  if (stat(info.nativePath.c_str(), &st) != 0) return std::nullopt;
  info.isDirectory = S_ISDIR(st.st_mode);
  info.isRegular = S_ISREG(st.st_mode);
  info.readOnly = !(st.st_mode & S_IWUSR);
  info.size = info.isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
  info.modified = st.st_mtim.tv_sec;
  return info;
}

FileStamp fileStamp(std::string_view path) {
  FileStamp stamp;
  struct stat st;
  if (stat(nativePath(path).c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

bool fileExists(std::string_view path) { return fileInfo(path).has_value(); }

bool isWriteProtected(std::string_view path) { return writeProtected(nativePath(path)); }

bool isDirectory(std::string_view path) {
  auto info = fileInfo(path);
  return info && info->isDirectory;
}

bool setFileModified(std::string_view path, int64_t seconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  return utimensat(AT_FDCWD, nativePath(path).c_str(), times, 0) == 0;
}

int openToRead(std::string_view path, bool streams) {
  clearRefusal();
  const std::string native = nativePath(path);
  // In the root's tmp/ a name is the program's own file: what another user planted under it (a
  // link, a FIFO, a device) is not read, nor waited for.
  const bool shared = inRootTemp(native);
  const bool descriptor = !shared && descriptorNamed(native) >= 0;   // /dev/stdin, /dev/fd/N
  std::string file = native;
  if (!shared && !descriptor && !followLinks(file)) return -1;
  // Without O_NONBLOCK the open of a FIFO would wait for a writer. The file is opened in its
  // folder as the resolver holds it: no link on the way is followed but by the rule.
  constexpr int kRead = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = -1;
  if (descriptor) {
    fd = open(file.c_str(), kRead);
  } else {
    fd = openHeld(file, kRead, 0);
  }
  if (fd < 0) return -1;
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) error = errno;
  else if (S_ISDIR(st.st_mode)) error = EISDIR;
  else if (!S_ISREG(st.st_mode) && (shared || !streams))
    error = (refuse(ENXIO, native + " is " + kindOf(st) + ", not a regular file: it is not read"), ENXIO);
  else if (shared && st.st_uid != geteuid())
    error = (refuse(ENOENT, native + " is " + win::resolve::userName(st.st_uid) + "'s, in a folder every user of the root "
                    "writes: not " + win::resolve::userName(geteuid()) + "'s own file, it is not read"), ENOENT);
  if (error == 0) return fd;
  close(fd);
  errno = error;
  return -1;
}

bool waitToRead(int fd) {
  // The terminating signals are let in only inside ppoll, so that none comes between the look at
  // the note and the wait.
  sigset_t blocked, before;
  sigemptyset(&blocked);
  for (const int signal : kTerminatingSignals) sigaddset(&blocked, signal);
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  int answer = 0;
  while (answer == 0) {
    if (endSignalNoted() != 0) {
      answer = EINTR;
      break;
    }
    pollfd ready{fd, POLLIN, 0};
    const int n = ppoll(&ready, 1, nullptr, &before);
    if (n > 0) break;
    if (n < 0 && errno != EINTR) answer = errno;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = answer;
  return answer == 0;
}

void noteFileRefusal(int error, std::string why) { refuse(error, std::move(why)); }

std::string fileFailure(int error) {
  return error == tRefusedError && !tRefusal.empty() ? tRefusal : std::strerror(error);
}

bool readFile(std::string_view path, std::string& contents, uint64_t limit) {
  contents.clear();
  const int fd = openToRead(path);
  if (fd < 0) {
    const int error = errno;
    if (error == EISDIR) fail(ERROR_ACCESS_DENIED);
    else failErrno();
    errno = error;
    return false;
  }
  auto tooLarge = [&] {
    close(fd);
    contents.clear();
    contents.shrink_to_fit();
    errno = EFBIG;
    return failErrno();
  };
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    if (static_cast<uint64_t>(st.st_size) > limit) return tooLarge();
    contents.reserve(static_cast<size_t>(st.st_size));  // one allocation
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return failErrno();
    }
    if (n == 0) break;
    if (static_cast<uint64_t>(n) > limit - contents.size()) return tooLarge();
    contents.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

std::optional<std::string> readFile(std::string_view path) {
  std::string contents;
  if (!readFile(path, contents)) return std::nullopt;
  return contents;
}

std::string linkedFile(std::string_view path) {
  std::string native = nativePath(path);
  return followLinks(native) ? native : std::string();
}

void removeLeftTemporaries(std::string_view path) {
  std::string native = nativePath(path);
  if (followLinks(native)) removeTemporariesOf(native);
}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::abandon() {
  if (mInPlace >= 0) close(mInPlace);
  mInPlace = -1;
  if (mFd < 0) {
    if (mDir >= 0) close(mDir);
    mDir = -1;
    return;
  }
  if (!mTemp.empty()) {
    if (mDir >= 0) unlinkat(mDir, mTempName.c_str(), 0);
    else unlink(mTemp.c_str());
  }
  detail::forgetUnfinished(mTemp);
  close(mFd);
  mFd = -1;
  if (mDir >= 0) close(mDir);
  mDir = -1;
}

bool AtomicFile::fail() {
  if (mError == 0) mError = errno != 0 ? errno : EIO;
  abandon();
  detail::fail(detail::errorFromErrno(mError));
  errno = mError;
  return false;
}

bool AtomicFile::open(std::string_view path, bool programsOwn) {
  mOwn = programsOwn;
  const std::string native = nativePath(path);
  if (openNative(native, modeFor(native))) return true;
  // A missing folder is named as a missing path, as other file calls name it.
  if (errno != ENOENT) return false;   // the last error is set
  const int saved = errno;   // callers may look at errno as well
  detail::fail(missingError(native));
  errno = saved;
  return false;
}

bool AtomicFile::openNative(const std::string& native, unsigned mode) {
  abandon();
  clearRefusal();
  mTarget = native;
  mTemp.clear();
  mMode = mode;
  mError = 0;
  mStart = 0;
  mWritten = 0;
  mFlushed = 0;
  struct stat st;
  bool planted = false;   // a link, FIFO or device under a name in the root's tmp/
  const bool rootTemp = inRootTemp(native);
  if (rootTemp) {
    // Whatever stands under the name in the root's tmp/ is replaced, not written through.
    if (lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return fail();
    }
    // So is another user's file there: nobody else's file stands for this user's own, nor gives
    // it its modes. What a program writes there is its user's alone.
    planted = lstat(native.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_uid != geteuid());
    if (planted) mMode = newFileMode(parentFolder(native));
    mMode &= ~static_cast<unsigned>(022);
  } else {
    // A link that the rule refuses is refused before anything is opened through it.
    clearRefusal();
    std::string file = native;
    if (!followLinks(file) && errno == EACCES) return fail();
    if (const int fd = descriptorNamed(native); fd >= 0) {
      mFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (mFd < 0) return fail();
      mStart = (fcntl(mFd, F_GETFL) & O_APPEND) ? -1 : lseek(mFd, 0, SEEK_CUR);
      return true;
    }
    if (stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && mOwn) {
      // The program's own file is never written through a FIFO or device put in its place: the
      // new file takes the name.
      planted = true;
      mMode = newFileMode(parentFolder(native));
    } else if (stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return fail();
      }
      // A FIFO or a device takes the text as it comes: there is no file to replace (another
      // user's in a folder others may write takes none: openHeld).
      mFd = openHeld(file, O_WRONLY | O_NOCTTY, 0);
      if (mFd < 0) return fail();
      mStart = lseek(mFd, 0, SEEK_CUR);
      return true;
    }
    // A link stays: the file it names is replaced, in that file's own folder.
    if (!followLinks(mTarget)) return fail();
  }
  // The rename would replace what the folder allows, whatever the file's own permissions say.
  if (!planted && writeProtected(mTarget)) {
    errno = EACCES;
    return fail();
  }
  removeTemporariesOf(mTarget);
  // The temporary is made, and later renamed, in the target's folder as the resolver holds it: a
  // folder swapped in on the way meanwhile takes nothing.
  mDir = heldParent(mTarget, mName);
  if (mDir < 0) {
    if (errno == ENOENT) {
      // A missing folder of the root's layout is its administrator's to make: said with the command.
      std::string folder = parentFolder(mTarget), refusal;
      for (struct stat st; lstat(parentFolder(folder).c_str(), &st) != 0 && folder != "/";) folder = parentFolder(folder);
      if (!detail::mayLayOut(folder, &refusal)) refuse(ENOENT, std::string(std::strerror(ENOENT)) + " (" + refusal + ")");
      errno = ENOENT;
    }
    return fail();
  }
  // Another user's file in a sticky folder others write is not replaced but written in place:
  // held from now on, so that what is written is what was checked.
  if (!rootTemp && stickyShared(mDir)) {
    struct stat named;
    if (fstatat(mDir, mName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(named.st_mode) &&
        named.st_uid != geteuid()) {
      mInPlace = openat(mDir, mName.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
      struct stat held;
      if (mInPlace < 0) return fail();
      if (fstat(mInPlace, &held) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        errno = EAGAIN;
        return fail();
      }
    }
  }
  // A cleaner may take a temporary between its making and its lock: then it is made again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    mTempName = "." + mName + "." + win::resolve::unpredictableSuffix();
    mTemp = parentFolder(mTarget) + "/" + mTempName;
    mFd = openat(mDir, mTempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mFd < 0 && errno == EEXIST) continue;
    if (mFd < 0) return fail();
    struct stat mine {}, named {};
    if (flock(mFd, LOCK_EX) == 0 && fstat(mFd, &mine) == 0 &&
        fstatat(mDir, mTempName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && mine.st_ino == named.st_ino &&
        mine.st_dev == named.st_dev) {
      detail::noteUnfinished(mTemp);
      return true;
    }
    close(mFd);
    mFd = -1;
  }
  errno = EAGAIN;
  return fail();
}

bool AtomicFile::write(std::string_view data) {
  if (mFd < 0) return false;
  if (!writeAll(mFd, data.data(), data.size())) return fail();
  mWritten += data.size();
  // A replacement's bytes start on their way to the disk as they come, so that the sync at the
  // commit has less to wait for (a hint: the sync still covers every byte).
  constexpr uint64_t kFlushStep = uint64_t{1} << 20;
  if (!mTemp.empty() && mStart >= 0 && mWritten - mFlushed >= kFlushStep) {
    (void)sync_file_range(mFd, static_cast<off_t>(static_cast<uint64_t>(mStart) + mFlushed),
                          static_cast<off_t>(mWritten - mFlushed), SYNC_FILE_RANGE_WRITE);
    mFlushed = mWritten;
  }
  return true;
}

bool AtomicFile::writeAt(uint64_t offset, std::string_view data) {
  if (mFd < 0) return false;
  if (mStart < 0) {
    errno = ESPIPE;
    return fail();
  }
  if (offset > mWritten || data.size() > mWritten - offset) {   // the next append would land on it
    errno = EINVAL;
    return fail();
  }
  for (size_t done = 0; done < data.size();) {
    const ssize_t n = pwrite(mFd, data.data() + done, data.size() - done,
                             static_cast<off_t>(static_cast<uint64_t>(mStart) + offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail();
    done += static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFile::commit() {
  if (mFd < 0) return false;
  if (mTemp.empty()) {   // written straight through
    const int fd = mFd;
    mFd = -1;
    if (close(fd) != 0) return fail();
    return true;
  }
  if (mInPlace >= 0) return commitInPlace();
  if (fchmod(mFd, mMode) != 0 || fsync(mFd) != 0) return fail();
  if (renameat(mDir, mTempName.c_str(), mDir, mName.c_str()) != 0) {
    const int error = errno;
    if (error == EPERM || error == EACCES) refuseReplacing(mDir, mName, mTarget);
    errno = error == EPERM ? EACCES : error;
    return fail();
  }
  detail::forgetUnfinished(mTemp);
  close(mFd);   // the lock goes with it
  mFd = -1;
  if (const int folder = openat(mDir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
    (void)fsync(folder);   // some file systems do not sync folders
    close(folder);
  }
  close(mDir);
  mDir = -1;
  return true;
}

bool AtomicFile::commitInPlace() {
  // The whole text is in the temporary: it goes over the file's own bytes, then the file is cut
  // to its length, so that no reader under the folder's lock finds it empty on the way.
  char buffer[65536];
  for (uint64_t done = 0; done < mWritten;) {
    const ssize_t n = pread(mFd, buffer, static_cast<size_t>(std::min<uint64_t>(sizeof buffer, mWritten - done)),
                            static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 ? (errno = EIO, fail()) : fail();
    for (ssize_t put = 0; put < n;) {
      const ssize_t m = pwrite(mInPlace, buffer + put, static_cast<size_t>(n - put), static_cast<off_t>(done) + put);
      if (m < 0 && errno == EINTR) continue;
      if (m < 0) return fail();
      put += m;
    }
    done += static_cast<uint64_t>(n);
  }
  if (ftruncate(mInPlace, static_cast<off_t>(mWritten)) != 0 || fsync(mInPlace) != 0) return fail();
  abandon();   // the temporary goes
  return true;
}

bool writeFileAtomic(std::string_view path, std::string_view contents, bool programsOwn) {
  std::string native = nativePath(path);
  AtomicFile file;
  if (file.open(native, programsOwn) && file.write(contents) && file.commit()) return true;
  if (errno != ENOENT) return false;   // the last error is set
  const int saved = errno;   // callers may look at errno as well
  detail::fail(missingError(native));
  errno = saved;
  return false;
}

std::string makeUniqueFile(std::string_view folder, std::string_view stem, std::string_view extension) {
  std::string name = nativePath(folder);
  if (name.empty() || name.back() != '/') name += '/';
  name.append(stem).append("-XXXXXX");
  const int suffix = static_cast<int>(extension.size()) + (extension.empty() ? 0 : 1);
  if (!extension.empty()) name.append(".").append(extension);
  const int fd = mkostemps(name.data(), suffix, O_CLOEXEC);
  if (fd < 0) {
    failErrno();
    return {};
  }
  close(fd);
  return name;
}

std::FILE* openFile(std::string_view path, const char* mode) {
  const std::string native = nativePath(path);
  const std::string_view how(mode);
  const bool writes = how.find_first_of("wa+") != std::string_view::npos;
  if (!writes) {
    const int fd = openToRead(path);
    std::FILE* file = fd >= 0 ? fdopen(fd, mode) : nullptr;
    if (!file) {
      const int error = errno;
      if (fd >= 0) close(fd);
      errno = error;
      failErrno();
    }
    return file;
  }
  if (!inRootTemp(native)) {
    // A link is followed by the writer's rule; a new file takes the sharing group's bits.
    clearRefusal();
    std::string target = native;
    struct stat st;
    const bool made = followLinks(target) && lstat(target.c_str(), &st) != 0;
    const bool update = how.find('+') != std::string_view::npos;
    int flags = update ? O_RDWR : O_WRONLY;
    if (how[0] == 'w') flags |= O_CREAT | O_TRUNC;
    if (how[0] == 'a') flags |= O_CREAT | O_APPEND;
    if (how[0] == 'r') flags = O_RDWR;
    const int fd = tRefusedError == 0 ? openHeld(target, flags, 0666) : -1;
    std::FILE* file = fd >= 0 ? fdopen(fd, mode) : nullptr;
    if (!file) {
      const int error = errno;
      if (fd >= 0) close(fd);
      errno = error;
      failErrno();
      return nullptr;
    }
    if (made) shareWithGroup(target);
    return file;
  }
  // A name in the root's tmp/ is the program's own file, writable by its user alone: this user's
  // own file there is appended to (or updated); anything else under the name (another user's
  // file, a link, a FIFO, a device) is never opened, and a new file, made under a name of its
  // own, takes its place ("w" always makes one). Where this user may not replace what stands
  // there, the open is refused naming it and its owner.
  clearRefusal();
  std::string last;
  const win::resolve::Fd folder(heldParent(native, last));
  if (!folder) {
    failErrno();
    return nullptr;
  }
  const int access = how.find('+') != std::string_view::npos ? O_RDWR : O_WRONLY;
  int fd = -1;
  struct stat named;
  const bool exists = fstatat(folder.get(), last.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISDIR(named.st_mode)) errno = EISDIR;
  else if (!exists && how[0] == 'r') errno = ENOENT;
  else if (exists && how[0] != 'w' && S_ISREG(named.st_mode) && named.st_uid == geteuid() && named.st_nlink == 1)
    fd = openat(folder.get(), last.c_str(), access | (how[0] == 'a' ? O_APPEND : 0) | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  else
    fd = -2;   // a new file takes the name
  if (fd >= 0) {
    struct stat held;
    if (fstat(fd, &held) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
      close(fd);
      fd = -2;   // replaced meanwhile: a new file takes the name
    }
  }
  if (fd == -2) {
    const mode_t mask = umask(022);
    umask(mask);
    fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
      const std::string temp = "." + last + "." + win::resolve::unpredictableSuffix();
      fd = openat(folder.get(), temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) break;
      if (fchmod(fd, 0666 & ~mask & ~022) != 0 || renameat(folder.get(), temp.c_str(), folder.get(), last.c_str()) != 0) {
        const int error = errno;
        unlinkat(folder.get(), temp.c_str(), 0);
        close(fd);
        fd = -1;
        if (error == EPERM || error == EACCES) refuseReplacing(folder.get(), last, native);
        errno = error == EPERM ? EACCES : error;
        break;
      }
    }
  }
  std::FILE* file = fd >= 0 ? fdopen(fd, mode) : nullptr;
  if (!file) {
    const int error = errno;
    if (fd >= 0) close(fd);
    errno = error;
    failErrno();
  }
  return file;
}

namespace detail {

mode_t sharedGroupBits(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !(st.st_mode & S_ISGID) || !(st.st_mode & S_IWGRP)) return 0;
  return st.st_mode & S_IRWXG;
}

namespace {

// A folder of the root's layout is made by its administrator only (mayLayOut).
bool mayMake(const std::string& native) {
  struct stat st;
  if (lstat(native.c_str(), &st) == 0) return errno = EEXIST, false;
  std::string refusal;
  if (mayLayOut(native, &refusal)) return true;
  // Missing it stays: every use of it then fails with this reason.
  return refuse(ENOENT, std::string(std::strerror(ENOENT)) + " (" + refusal + ")");
}

}  // namespace

int makeFolder(const std::string& native) {
  if (!mayMake(native) || mkdir(native.c_str(), 0777) != 0) return -1;
  shareWithGroup(native);
  return 0;
}

int makeStickyFolder(const std::string& native) {
  // Sticky from its making on: another program meeting it at once finds it so.
  if (!mayMake(native) || mkdir(native.c_str(), 01777) != 0) return -1;
  shareWithGroup(native);
  return 0;
}

}  // namespace detail

void shareWithGroup(const std::string& nativePath) {
  mode_t group = detail::sharedGroupBits(parentFolder(nativePath));
  struct stat st;
  if (group == 0 || lstat(nativePath.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
  if (!S_ISDIR(st.st_mode)) group &= S_IRGRP | S_IWGRP;
  if ((st.st_mode & group) != group) chmod(nativePath.c_str(), (st.st_mode & 07777) | group);
}

int makeNewFolder(const std::string& nativePath) {
  if (mkdir(nativePath.c_str(), 0777) != 0) return -1;
  if (!detail::isUsersOwn(nativePath)) {
    shareWithGroup(nativePath);
    return 0;
  }
  const int fd = open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && fstat(fd, &st) == 0 && (st.st_mode & 022) != 0) fchmod(fd, st.st_mode & 07777 & ~static_cast<mode_t>(022));
  if (fd >= 0) close(fd);
  return 0;
}

bool removeFile(std::string_view path) {
  if (unlink(nativePath(path).c_str()) != 0) return failErrno();
  return true;
}

bool makeDirectories(std::string_view path) {
  std::string native = nativePath(path);
  for (size_t i = 1; i <= native.size(); ++i) {
    if (i == native.size() || native[i] == '/') {
      std::string part = native.substr(0, i);
      if (detail::makeFolder(part) != 0 && errno != EEXIST) return failErrno();
    }
  }
  return isDirectory(native);
}

std::vector<std::string> listFiles(std::string_view pattern, bool withDirectories) {
  std::string folder, name;
  splitPattern(pattern, folder, name);
  return matchingNames(folder, name, withDirectories);
}

}  // namespace win

HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                  DWORD dwCreationDisposition, DWORD, HANDLE) {
  if (!lpFileName) {
    fail(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string native = win::nativePath(lpFileName);
  int flags = O_CLOEXEC;
  bool canRead = dwDesiredAccess & (GENERIC_READ | GENERIC_ALL);
  bool canWrite = dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL);
  flags |= (canRead && canWrite) ? O_RDWR : canWrite ? O_WRONLY : O_RDONLY;
  struct stat st;
  bool existed = stat(native.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    fail(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: fail(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  if ((flags & O_TRUNC) && !canWrite) flags = (flags & ~O_RDONLY) | O_WRONLY;
  int fd = -1;
  if (flags == (O_CLOEXEC | O_RDONLY)) {
    fd = win::openToRead(native);   // a FIFO or device is not waited for, nor read
  } else {
    std::string file = native;   // another user's link in a shared folder is not written through
    if (descriptorNamed(native) >= 0) fd = open(native.c_str(), flags, 0666);   // /dev/stdout, /dev/fd/N
    else fd = followLinks(file) || errno != EACCES ? openHeld(file, flags, 0666) : -1;
  }
  if (fd < 0) {
    if (errno == ENOENT) fail(missingError(native));
    else if (errno == EEXIST) fail(ERROR_FILE_EXISTS);
    else if (errno == EISDIR) fail(ERROR_ACCESS_DENIED);
    else failErrno();
    return INVALID_HANDLE_VALUE;
  }
  if (!existed && (flags & O_CREAT)) win::shareWithGroup(native);
  auto object = std::make_shared<win::detail::FileObject>();
  object->fd = fd;
  SetLastError(existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return win::detail::addHandle(object);
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead, void*) {
  auto file = win::detail::handleAs<win::detail::FileObject>(hFile);
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  if (!file) return fail(ERROR_INVALID_HANDLE);
  DWORD total = 0;
  auto* out = static_cast<char*>(lpBuffer);
  while (total < nNumberOfBytesToRead) {
    ssize_t n = read(file->fd, out + total, nNumberOfBytesToRead - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failErrno();
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten, void*) {
  auto file = win::detail::handleAs<win::detail::FileObject>(hFile);
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  if (!file) return fail(ERROR_INVALID_HANDLE);
  if (!writeAll(file->fd, static_cast<const char*>(lpBuffer), nNumberOfBytesToWrite)) return failErrno();
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = nNumberOfBytesToWrite;
  return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  auto file = win::detail::handleAs<win::detail::FileObject>(hFile);
  if (!file) {
    fail(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t distance = lpDistanceToMoveHigh
                         ? (static_cast<int64_t>(*lpDistanceToMoveHigh) << 32) | static_cast<uint32_t>(lDistanceToMove)
                         : lDistanceToMove;
  int whence = dwMoveMethod == FILE_CURRENT ? SEEK_CUR : dwMoveMethod == FILE_END ? SEEK_END : SEEK_SET;
  off_t at = lseek(file->fd, distance, whence);
  if (at < 0) {
    failErrno();
    return INVALID_SET_FILE_POINTER;
  }
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(at) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(static_cast<uint64_t>(at) & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE hFile) {
  auto file = win::detail::handleAs<win::detail::FileObject>(hFile);
  if (!file) return fail(ERROR_INVALID_HANDLE);
  off_t at = lseek(file->fd, 0, SEEK_CUR);
  return at >= 0 && ftruncate(file->fd, at) == 0 ? TRUE : failErrno();
}

BOOL FlushFileBuffers(HANDLE hFile) {
  auto file = win::detail::handleAs<win::detail::FileObject>(hFile);
  if (!file) return fail(ERROR_INVALID_HANDLE);
  return fsync(file->fd) == 0 ? TRUE : failErrno();
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  auto file = win::detail::handleAs<win::detail::FileObject>(hFile);
  struct stat st;
  if (!file || fstat(file->fd, &st) != 0) {
    fail(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  auto file = win::detail::handleAs<win::detail::FileObject>(hFile);
  struct stat st;
  if (!file || fstat(file->fd, &st) != 0) return fail(ERROR_INVALID_HANDLE);
  if (lpCreationTime) *lpCreationTime = win::fileTimeFromUnix(st.st_ctim.tv_sec, static_cast<uint32_t>(st.st_ctim.tv_nsec));
  if (lpLastAccessTime) *lpLastAccessTime = win::fileTimeFromUnix(st.st_atim.tv_sec, static_cast<uint32_t>(st.st_atim.tv_nsec));
  if (lpLastWriteTime) *lpLastWriteTime = win::fileTimeFromUnix(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec));
  return TRUE;
}

BOOL CloseHandle(HANDLE hObject) {
  return win::detail::removeHandle(hObject) ? TRUE : fail(ERROR_INVALID_HANDLE);
}

BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  if (!lpExistingFileName || !lpNewFileName) return fail(ERROR_INVALID_PARAMETER);
  std::string from = win::nativePath(lpExistingFileName);
  std::string to = win::nativePath(lpNewFileName);
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return fail(errno == ENOENT ? missingError(from) : win::detail::errorFromErrno(errno));
  if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
  struct stat dst;
  if (stat(to.c_str(), &dst) == 0) {
    if (bFailIfExists) return fail(ERROR_FILE_EXISTS);
    if (S_ISDIR(dst.st_mode) || !(dst.st_mode & S_IWUSR)) return fail(ERROR_ACCESS_DENIED);
    if (dst.st_dev == st.st_dev && dst.st_ino == st.st_ino) return fail(ERROR_SHARING_VIOLATION);
  }
  if (!copyNative(from, to)) return errno == ENOENT ? fail(ERROR_PATH_NOT_FOUND) : failErrno();
  return TRUE;
}

BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (!lpExistingFileName) return fail(ERROR_INVALID_PARAMETER);
  std::string from = win::nativePath(lpExistingFileName);
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return fail(errno == ENOENT ? missingError(from) : win::detail::errorFromErrno(errno));
  if (!lpNewFileName) {   // delete (at reboot on Windows; now here)
    return (S_ISDIR(st.st_mode) ? rmdir(from.c_str()) : unlink(from.c_str())) == 0 ? TRUE : failErrno();
  }
  std::string to = win::nativePath(lpNewFileName);
  struct stat dst;
  if (lstat(to.c_str(), &dst) == 0) {
    bool same = dst.st_dev == st.st_dev && dst.st_ino == st.st_ino;   // a change of case only
    if (!same && (!(dwFlags & MOVEFILE_REPLACE_EXISTING) || S_ISDIR(dst.st_mode) || S_ISDIR(st.st_mode)))
      return fail(ERROR_ALREADY_EXISTS);
  }
  if (rename(from.c_str(), to.c_str()) == 0) return TRUE;
  if (errno == EXDEV && !S_ISDIR(st.st_mode) && (dwFlags & MOVEFILE_COPY_ALLOWED)) {
    if (!copyNative(from, to)) return failErrno();
    unlink(from.c_str());
    return TRUE;
  }
  return errno == ENOENT ? fail(ERROR_PATH_NOT_FOUND) : failErrno();
}

BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  if (!lpNewFileName) return fail(ERROR_INVALID_PARAMETER);
  return MoveFileEx(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL DeleteFile(LPCSTR lpFileName) {
  if (!lpFileName) return fail(ERROR_INVALID_PARAMETER);
  std::string native = win::nativePath(lpFileName);
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return fail(errno == ENOENT ? missingError(native) : win::detail::errorFromErrno(errno));
  if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) return fail(ERROR_ACCESS_DENIED);
  return unlink(native.c_str()) == 0 ? TRUE : failErrno();
}

BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  if (!lpPathName) return fail(ERROR_INVALID_PARAMETER);
  std::string native = win::nativePath(lpPathName);
  if (win::detail::makeFolder(native) == 0) return TRUE;
  return errno == ENOENT ? fail(ERROR_PATH_NOT_FOUND) : failErrno();
}

BOOL RemoveDirectory(LPCSTR lpPathName) {
  if (!lpPathName) return fail(ERROR_INVALID_PARAMETER);
  std::string native = win::nativePath(lpPathName);
  if (rmdir(native.c_str()) == 0) return TRUE;
  return errno == ENOTDIR ? fail(ERROR_DIRECTORY) : failErrno();
}

DWORD GetFileAttributes(LPCSTR lpFileName) {
  if (!lpFileName) {
    fail(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string native = win::nativePath(lpFileName);
  struct stat st;
  if (stat(native.c_str(), &st) != 0) {
    fail(errno == ENOENT ? missingError(native) : win::detail::errorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return attributesOf(st);
}

BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes) {
  if (!lpFileName) return fail(ERROR_INVALID_PARAMETER);
  std::string native = win::nativePath(lpFileName);
  struct stat st;
  if (stat(native.c_str(), &st) != 0) return failErrno();
  mode_t mode = st.st_mode & 07777;
  if (dwFileAttributes & FILE_ATTRIBUTE_READONLY) mode &= ~static_cast<mode_t>(0222);
  else mode |= S_IWUSR;
  return chmod(native.c_str(), mode) == 0 ? TRUE : failErrno();
}

HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData) {
  if (!lpFileName || !lpFindFileData) {
    fail(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto find = std::make_shared<FindObject>();
  std::string pattern;
  splitPattern(lpFileName, find->folder, pattern);
  struct stat st;
  if (stat(find->folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    fail(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (pattern.empty()) {   // "C:\Db\": Windows finds nothing
    fail(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  find->names = matchingNames(find->folder, pattern, true);
  while (find->next < find->names.size()) {
    if (fillFindData(find->folder, find->names[find->next++], lpFindFileData)) {
      SetLastError(ERROR_SUCCESS);
      return win::detail::addHandle(find);
    }
  }
  fail(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData) {
  auto find = win::detail::handleAs<FindObject>(hFindFile);
  if (!find || !lpFindFileData) return fail(ERROR_INVALID_HANDLE);
  while (find->next < find->names.size())
    if (fillFindData(find->folder, find->names[find->next++], lpFindFileData)) return TRUE;
  return fail(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE hFindFile) {
  if (!win::detail::handleAs<FindObject>(hFindFile)) return fail(ERROR_INVALID_HANDLE);
  win::detail::removeHandle(hFindFile);
  return TRUE;
}

DWORD GetLogicalDrives() {
  DWORD mask = 1u << 2;   // C:
  std::string rootDir = win::root();
  for (int letter = 0; letter < 26; ++letter) {
    struct stat st;
    std::string drive = rootDir + "/drive_" + static_cast<char>('a' + letter);
    if (stat(drive.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) mask |= 1u << letter;
  }
  return mask;
}

UINT GetDriveType(LPCSTR lpRootPathName) {
  std::string path = lpRootPathName ? lpRootPathName : "C:\\";
  if (path.size() < 2 || path[1] != ':') return DRIVE_NO_ROOT_DIR;
  int letter = std::tolower(static_cast<unsigned char>(path[0])) - 'a';
  if (letter < 0 || letter >= 26) return DRIVE_NO_ROOT_DIR;
  return (GetLogicalDrives() & (1u << letter)) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

BOOL GetDiskFreeSpace(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                      LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters) {
  std::string native = win::nativePath(lpRootPathName ? lpRootPathName : "C:\\");
  struct statvfs vfs;
  if (statvfs(native.c_str(), &vfs) != 0) return failErrno();
  const uint64_t cluster = 4096;
  auto clusters = [&](uint64_t blocks) {
    uint64_t n = blocks * vfs.f_frsize / cluster;
    return static_cast<DWORD>(std::min<uint64_t>(n, 0xFFFFFFFFu));
  };
  if (lpSectorsPerCluster) *lpSectorsPerCluster = 8;
  if (lpBytesPerSector) *lpBytesPerSector = 512;
  if (lpNumberOfFreeClusters) *lpNumberOfFreeClusters = clusters(vfs.f_bavail);
  if (lpTotalNumberOfClusters) *lpTotalNumberOfClusters = clusters(vfs.f_blocks);
  return TRUE;
}
