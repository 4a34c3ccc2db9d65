// The resolver of paths below folders other users may write: descriptors held part by part, links
// followed only by the rule of shared folders.
#include "win/resolve.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

#include "win/root.h"

namespace win::resolve {

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

std::string userName(uid_t uid) {
  passwd entry, *found = nullptr;
  char buffer[1024];
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
  return "uid " + std::to_string(uid);
}

std::string kindAndOwner(const struct stat& st) {
  const char* kind = S_ISDIR(st.st_mode) ? "a folder" : S_ISLNK(st.st_mode) ? "a link" : "a file";
  return kind + (" of " + userName(st.st_uid));
}

bool ownPrivateFolder(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool mayFollowLink(const struct stat& folder, const struct stat& link, const Trust& trust) {
  if (link.st_uid == trust.self) return true;
  const bool shared = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  const bool othersWrite = shared || folder.st_uid != trust.self;
  const bool trustedOwner =
      !shared || folder.st_uid == 0 || (trust.administrator != static_cast<uid_t>(-1) && folder.st_uid == trust.administrator);
  return !othersWrite || (link.st_uid == folder.st_uid && trustedOwner);
}

std::string linkRefusal(const std::string& path, uid_t linkOwner, const Trust& trust) {
  return std::string(std::strerror(EACCES)) + " (the link " + path + " is " + userName(linkOwner) +
         "'s, in a folder other users may write: only a link of " + userName(trust.self) +
         " or of the folder's owner, where that is root or the root's administrator, is followed there)";
}

namespace {

long openat2Call(int dirfd, const char* path, int flags, mode_t mode, unsigned long long resolve) {
#ifdef SYS_openat2
  open_how how{};
  how.flags = static_cast<unsigned long long>(flags);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
  how.resolve = resolve;
  return ::syscall(SYS_openat2, dirfd, path, &how, sizeof how);
#else
  (void)dirfd, (void)path, (void)flags, (void)mode, (void)resolve;
  errno = ENOSYS;
  return -1;
#endif
}

std::deque<std::string> partsOf(std::string_view path) {
  std::deque<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    const size_t slash = path.find('/', at);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > at) parts.emplace_back(path.substr(at, end - at));
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return parts;
}

}  // namespace

namespace {

// Paths as the walk names them: "" is the current folder of a relative path.
std::string joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder == "/" ? "/" + name : folder + "/" + name;
}

std::string parentText(const std::string& path) {
  if (path.empty() || path == ".." || path.ends_with("/..")) return path.empty() ? ".." : path + "/..";
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int walk(Fd at, std::string path, std::deque<std::string> parts, const Trust& trust, std::string* refusal);

// The text of the link `name` in the held folder, checked to be the link an lstat found (`link`),
// not one swapped in meanwhile.
bool readLinkText(int dirfd, const std::string& name, const struct stat& link, std::string& target) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlinkat(dirfd, name.c_str(), buffer, sizeof buffer);
  if (n < 0) return false;
  if (n == 0 || static_cast<size_t>(n) == sizeof buffer) return errno = n == 0 ? ENOENT : ENAMETOOLONG, false;
  struct stat again {};
  if (::fstatat(dirfd, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 || again.st_ino != link.st_ino ||
      again.st_dev != link.st_dev || again.st_uid != link.st_uid)
    return errno = EAGAIN, false;
  target.assign(buffer, static_cast<size_t>(n));
  return true;
}

// Where a link's text leads from its held folder (`path` names that folder for a refusal): the
// folder that holds its last part, found as the walk finds it. A chain of links in shared folders
// is looked at link by link, each in turn, so the depth of this look is bounded.
thread_local int tLookDepth = 0;

bool sharedFolder(const struct stat& folder) { return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Whether a user other than root or the root's administrator keeps what an lstat found to
// themselves: neither its group nor others may write it.
bool keptToThemselves(const struct stat& st, const Trust& trust) {
  return st.st_uid != 0 && st.st_uid != trust.administrator && !sharedFolder(st);
}

Leads whereTextLeads(int dirfd, const std::string& path, const std::string& text, const Trust& trust,
                     std::string* refusal, uid_t* keeper = nullptr) {
  if (tLookDepth >= 8) return errno = ELOOP, Leads::Nowhere;
  struct Depth {
    Depth() { ++tLookDepth; }
    ~Depth() { --tLookDepth; }
  } depth;
  std::deque<std::string> parts = partsOf(text);
  // What the last part names is looked at where it is followed: here its folder, and what stands
  // under its name there.
  std::string last;
  if (!parts.empty() && parts.back() != "." && parts.back() != "..") {
    last = parts.back();
    parts.pop_back();
  }
  const bool absolute = text[0] == '/';
  Fd start(absolute ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : ::openat(dirfd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!start) return Leads::Nowhere;
  const Fd reached(walk(std::move(start), absolute ? "/" : path, std::move(parts), trust, refusal));
  if (!reached) return Leads::Nowhere;
  if (!withinRoot(reached.get(), trust)) return Leads::Out;
  struct stat folder {}, named {};
  if (::fstat(reached.get(), &folder) == 0 && keptToThemselves(folder, trust)) {
    if (keeper) *keeper = folder.st_uid;
    return Leads::Kept;
  }
  // A link there is looked at by the rule of its own folder where it is followed.
  if (!last.empty() && ::fstatat(reached.get(), last.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(named.st_mode) &&
      keptToThemselves(named, trust)) {
    if (keeper) *keeper = named.st_uid;
    return Leads::Kept;
  }
  return Leads::Within;
}

}  // namespace

Trust rootTrust() {
  struct stat st {};
  if (::stat(win::root().c_str(), &st) != 0) return {::geteuid(), static_cast<uid_t>(-1)};
  return {::geteuid(), st.st_uid, st.st_dev, st.st_ino};
}

bool withinRoot(int dirfd, const Trust& trust) {
  if (trust.rootInode == 0) return false;
  Fd at(::fcntl(dirfd, F_DUPFD_CLOEXEC, 0));
  for (int up = 0; at && up < 4096; ++up) {
    struct stat here {}, above {};
    if (::fstat(at.get(), &here) != 0) return false;
    if (here.st_dev == trust.rootDevice && here.st_ino == trust.rootInode) return true;
    Fd parent(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent || ::fstat(parent.get(), &above) != 0) return false;
    if (above.st_dev == here.st_dev && above.st_ino == here.st_ino) return false;   // "/"
    at = std::move(parent);
  }
  return false;
}

Leads whereLinkLeads(int dirfd, const std::string& name, const Trust& trust, std::string* target, std::string* refusal,
                     uid_t* keeper) {
  struct stat link {}, folder {};
  std::string text;
  if (::fstatat(dirfd, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(dirfd, &folder) != 0) return Leads::Nowhere;
  if (!S_ISLNK(link.st_mode)) return errno = EINVAL, Leads::Nowhere;
  if (!readLinkText(dirfd, name, link, text)) return Leads::Nowhere;
  if (target) *target = text;
  return whereTextLeads(dirfd, "", text, trust, refusal, keeper);
}

bool readLinkByRule(int dirfd, const std::string& name, const std::string& path, const Trust& trust,
                    std::string& target, std::string* refusal) {
  struct stat link {}, folder {};
  if (::fstatat(dirfd, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISLNK(link.st_mode)) return errno = EINVAL, false;
  if (::fstat(dirfd, &folder) != 0) return false;
  if (!mayFollowLink(folder, link, trust)) {
    if (refusal) *refusal = linkRefusal(path, link.st_uid, trust);
    return errno = EACCES, false;
  }
  std::string text;
  if (!readLinkText(dirfd, name, link, text)) return false;
  // In a folder of the root that others may write, whoever owns the link (a restore makes every
  // link the restorer's) it is followed only where it stays within the root; and one not the
  // user's own never into what a user keeps to themselves there (their users/NAME, a private file).
  if (sharedFolder(folder) && withinRoot(dirfd, trust)) {
    uid_t keeper = 0;
    const Leads leads = whereTextLeads(dirfd, parentText(path), text, trust, refusal, &keeper);
    if (leads == Leads::Nowhere) return false;
    if (leads == Leads::Out) {
      if (refusal)
        *refusal = std::string(std::strerror(EACCES)) + " (the link " + path + " (" + userName(link.st_uid) +
                   "'s) leads out of the installation root, to " + text +
                   ", from a folder other users may write: such a link is not followed, whoever made it)";
      return errno = EACCES, false;
    }
    if (leads == Leads::Kept && link.st_uid != trust.self) {
      if (refusal)
        *refusal = std::string(std::strerror(EACCES)) + " (the link " + path + " (" + userName(link.st_uid) + "'s) leads to " +
                   text + ", into what " + userName(keeper) +
                   " keeps to themselves, from a folder other users may write: only a link of " + userName(trust.self) +
                   "'s own is followed there)";
      return errno = EACCES, false;
    }
  }
  target = std::move(text);
  return true;
}

namespace {

// The walk: `parts` below the held folder `at` (whose path is `path`), every link on the way by
// the rule.
int walk(Fd at, std::string path, std::deque<std::string> parts, const Trust& trust, std::string* refusal) {
  int hops = 0;
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      Fd up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!up) return -1;
      at = std::move(up);
      path = parentText(path);
      continue;
    }
    Fd next(::openat(at.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next) {
      at = std::move(next);
      path = joined(path, part);
      continue;
    }
    if (errno != ENOTDIR && errno != ELOOP) return -1;
    struct stat link {};
    if (::fstatat(at.get(), part.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (!S_ISLNK(link.st_mode)) return errno = ENOTDIR, -1;
    if (++hops > 40) return errno = ELOOP, -1;
    std::string text;
    if (!readLinkByRule(at.get(), part, joined(path, part), trust, text, refusal)) return -1;
    std::deque<std::string> more = partsOf(text);
    parts.insert(parts.begin(), more.begin(), more.end());
    if (text[0] == '/') {
      Fd top(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!top) return -1;
      at = std::move(top);
      path = "/";
    }
  }
  return at.release();
}

}  // namespace

int openFolder(const std::string& native, const Trust& trust, std::string* refusal) {
  if (native.empty()) return errno = ENOENT, -1;
  // Where no link stands on the way, the kernel resolves the whole path at once.
  const long fd = openat2Call(AT_FDCWD, native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0, RESOLVE_NO_SYMLINKS);
  if (fd >= 0) return static_cast<int>(fd);
  if (errno != ELOOP && errno != ENOSYS && errno != EINVAL && errno != EPERM && errno != EAGAIN) return -1;
  const bool absolute = native[0] == '/';
  Fd top(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!top) return -1;
  return walk(std::move(top), absolute ? "/" : "", partsOf(native), trust, refusal);
}

int openParent(const std::string& native, std::string& last, const Trust& trust, std::string* refusal) {
  std::string path = native;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.find_last_of('/');
  last = slash == std::string::npos ? path : path.substr(slash + 1);
  return openFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash), trust, refusal);
}

int openBeneath(int dirfd, std::string_view relative, int flags, mode_t mode) {
  const std::string path(relative);
  const long fd = openat2Call(dirfd, path.c_str(), flags | O_CLOEXEC, mode, RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS);
  if (fd >= 0 || (errno != ENOSYS && errno != EINVAL && errno != EAGAIN)) return static_cast<int>(fd);
  // Without openat2: part by part, none a link, none "..".
  std::deque<std::string> parts = partsOf(path);
  if (parts.empty()) return ::openat(dirfd, ".", flags | O_CLOEXEC, mode);
  Fd at(::openat(dirfd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  while (at && parts.size() > 1) {
    const std::string part = parts.front();
    parts.pop_front();
    if (part == "..") return errno = EXDEV, -1;
    if (part == ".") continue;
    at = Fd(::openat(at.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  if (!at) return -1;
  if (parts.front() == "..") return errno = EXDEV, -1;
  return ::openat(at.get(), parts.front().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

std::string unpredictableSuffix() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
  return suffix;
}

bool setMode(int fd, mode_t mode) {
  if (::fchmod(fd, mode) == 0) return true;
  if (errno != EBADF) return false;
  // An O_PATH descriptor: its file through /proc, which names that very file.
  return ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), mode) == 0;
}

bool setOwner(int fd, uid_t uid, gid_t gid) { return ::fchownat(fd, "", uid, gid, AT_EMPTY_PATH) == 0; }

}  // namespace win::resolve
