#include "run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "win/root.h"

namespace calchost {

namespace {

win::resolve::Trust trust() { return {::geteuid(), win::rootOwner()}; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Where a held descriptor's file lies now, as the kernel names it; "" when it cannot say.
std::string whereNow(int fd) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof buffer) || buffer[0] != '/') return "";
  return std::string(buffer, static_cast<size_t>(n));
}

// The process number in a run folder's name PREFIX-PID-XXXXXX (PREFIX-PID of earlier versions),
// 0 for another name.
pid_t runOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.rfind(prefix, 0) != 0) return 0;
  const std::string number = name.substr(prefix.size(), name.find('-', prefix.size()) - prefix.size());
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(number));
}

}  // namespace

bool RunFolder::make(const std::string& tmp, const std::string& prefix, std::string* refusal) {
  tmp_ = tmp;
  name_ = prefix + win::resolve::unpredictableSuffix();
  tmpFolder_ = win::resolve::Fd(win::resolve::openFolder(tmp, trust(), refusal));
  if (!tmpFolder_) return false;
  for (int attempt = 1; ::mkdirat(tmpFolder_.get(), name_.c_str(), 0700) != 0; ++attempt) {
    if (errno != EEXIST || attempt == 16) return false;
    name_ = prefix + win::resolve::unpredictableSuffix();
  }
  folder_ = win::resolve::Fd(::openat(tmpFolder_.get(), name_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder_ && ::fstat(folder_.get(), &made_) == 0 && made_.st_uid == ::geteuid()) return true;
  // Another's folder under the name already: it is not this run's to use or remove.
  const int error = folder_ ? EACCES : errno;
  folder_ = win::resolve::Fd();
  errno = error;
  return false;
}

std::string RunFolder::nameNow() const {
  struct stat st {};
  auto ours = [&](const std::string& name) {
    return !name.empty() && ::fstatat(tmpFolder_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, made_);
  };
  if (ours(name_)) return name_;
  const std::string where = whereNow(folder_.get());
  const std::string last = where.substr(where.find_last_of('/') + 1);
  return ours(last) ? last : "";
}

std::string RunFolder::moved() const {
  if (!folder_) return "";
  struct stat held {};
  const std::string now = nameNow(), where = whereNow(folder_.get());
  if (now == name_) return "";
  std::string text = ::fstat(folder_.get(), &held) == 0 && held.st_nlink == 0 ? "removed"
                     : !now.empty()                                           ? "renamed to " + tmp_ + "/" + now
                     : !where.empty()                                         ? "moved to " + where
                                                                              : "moved away";
  text += " while the run lasted";
  struct stat folder {};
  if (::fstat(tmpFolder_.get(), &folder) == 0 && (folder.st_mode & 022) && !(folder.st_mode & S_ISVTX))
    text += " (" + tmp_ + " may be written by other users and is not sticky: they may rename what it holds)";
  return text;
}

std::string RunFolder::standingInstead() const {
  struct stat under {};
  if (!folder_ || ::fstatat(tmpFolder_.get(), name_.c_str(), &under, AT_SYMLINK_NOFOLLOW) != 0 || sameFile(under, made_))
    return "";
  return win::resolve::kindAndOwner(under);
}

void RunFolder::remove() {
  if (!folder_) return;
  // Only an empty folder is removed, and from a sticky tmp/ only one of the user's own: one put in
  // its place between the look and the removal loses nothing.
  if (const std::string now = nameNow(); !now.empty()) ::unlinkat(tmpFolder_.get(), now.c_str(), AT_REMOVEDIR);
  folder_ = win::resolve::Fd();
}

void RunFolder::removeLeftOver(const std::string& tmp, const std::string& prefix) {
  const win::resolve::Fd held(win::resolve::openFolder(tmp, trust()));
  if (!held) return;
  DIR* list = ::fdopendir(::openat(held.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!list) return;
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(list)) {
    const std::string name = entry->d_name;
    const pid_t pid = runOf(name, prefix);
    struct stat st {}, opened {};
    if (pid <= 0 || ::fstatat(held.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != self)
      continue;
    // Other users' are theirs alone to enter, and left to their runs; so are those of live runs.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    const win::resolve::Fd folder(::openat(held.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder || ::fstat(folder.get(), &opened) != 0 || !sameFile(opened, st)) continue;
    ::unlinkat(folder.get(), kSocketName, 0);
    ::unlinkat(held.get(), name.c_str(), AT_REMOVEDIR);
  }
  ::closedir(list);
}

}  // namespace calchost
