// The lock between processes on a folder: flock on the folder's own descriptor, waited for within
// a bound, its holder found in the kernel's table of locks.
#include "win/folderlock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "internal.h"
#include "win/end_by_signal.h"

namespace win {

std::chrono::milliseconds lockWait() {
  double seconds = kFolderLockWaitSeconds;
  if (const char* given = std::getenv("TORQVANE_LOCK_WAIT"); given && *given) {
    char* end = nullptr;
    const double shorter = std::strtod(given, &end);
    if (end && *end == '\0' && shorter >= 0) seconds = std::min(seconds, shorter);
  }
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

namespace {

// A process as the system shows it: "bob (process 4711)", "process 4711" when its user is not shown.
std::string processOf(long pid) {
  struct stat process {};
  return ::stat(("/proc/" + std::to_string(pid)).c_str(), &process) == 0
             ? userName(process.st_uid) + " (process " + std::to_string(pid) + ")"
             : "process " + std::to_string(pid);
}

// A lock line of the kernel ("1: FLOCK ADVISORY WRITE PID MAJOR:MINOR:INODE 0 EOF"): its process and
// where it lies; false for a waiter's ("->") or another line.
bool lockLine(const std::string& line, long& pid, std::string& where) {
  if (line.find("->") != std::string::npos) return false;
  std::istringstream fields(line);
  std::string number, kind, mode, access;
  return static_cast<bool>(fields >> number >> kind >> mode >> access >> pid >> where);
}

// The processes that hold a lock an ended process took: it stays with the open file, which the
// process handed on to those it started. Found in the descriptors of every process the system
// lets this user look into (its own, all for root).
std::vector<long> heirsOf(long ended, const std::string& where) {
  std::vector<long> heirs;
  DIR* processes = ::opendir("/proc");
  if (!processes) return heirs;
  while (const dirent* entry = ::readdir(processes)) {
    const std::string pid = entry->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    DIR* descriptors = ::opendir(("/proc/" + pid + "/fdinfo").c_str());
    if (!descriptors) continue;
    bool holds = false;
    while (const dirent* fd = ::readdir(descriptors)) {
      if (holds || fd->d_name[0] == '.') continue;
      std::ifstream info("/proc/" + pid + "/fdinfo/" + fd->d_name);
      std::string line;
      while (std::getline(info, line)) {
        long locker = 0;
        std::string at;
        if (line.rfind("lock:", 0) == 0 && lockLine(line.substr(5), locker, at) && locker == ended && at == where) holds = true;
      }
    }
    ::closedir(descriptors);
    if (holds) heirs.push_back(std::stol(pid));
  }
  ::closedir(processes);
  std::sort(heirs.begin(), heirs.end());
  return heirs;
}

// The processes that hold a lock on the file of `st`, from /proc/locks, said as "bob (process
// 4711)". A lock whose taker has ended is said by the processes it was handed on to; where the
// system shows them not, by the ended one. A holder the system does not show at all (another PID
// namespace) is "another process".
std::string holdersOf(const struct stat& st) {
  std::ifstream locks("/proc/locks");
  std::string line, holders;
  auto add = [&](const std::string& who) {
    if (holders.find(who) == std::string::npos) holders += (holders.empty() ? "" : ", ") + who;
  };
  while (std::getline(locks, line)) {
    long pid = 0;
    std::string where;
    if (!lockLine(line, pid, where)) continue;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (inode != st.st_ino || major != ::major(st.st_dev) || minor != ::minor(st.st_dev)) continue;
    if (pid <= 0 || pid == ::getpid()) continue;
    struct stat process {};
    if (::stat(("/proc/" + std::to_string(pid)).c_str(), &process) == 0) {
      add(processOf(pid));
      continue;
    }
    const std::vector<long> heirs = heirsOf(pid, where);
    for (const long heir : heirs) add(processOf(heir));
    if (heirs.empty())
      add("a process that process " + std::to_string(pid) + " (ended) handed the lock on to, which the system shows "
          "only to its user and root");
  }
  return holders.empty() ? "another process" : holders;
}

// The time this process has waited in vain for each folder's lock (by device and inode) since it
// last held it, and when it last gave up: a program's later locks of a folder still held are
// waited for only what is left of the bound, so that its many writes do not each wait it whole.
// A refusal older than the bound starts afresh.
struct VainWait {
  std::chrono::steady_clock::duration spent{};
  std::chrono::steady_clock::time_point last;
};
std::mutex& vainWaitsMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::map<std::pair<dev_t, ino_t>, VainWait>& vainWaits() {
  static auto* waits = new std::map<std::pair<dev_t, ino_t>, VainWait>;
  return *waits;
}

}  // namespace

FolderLock::FolderLock(const std::string& nativeFolder, bool exclusive) {
  fd_ = ::open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  const int operation = exclusive ? LOCK_EX : LOCK_SH;
  const auto start = std::chrono::steady_clock::now();
  const auto wait = lockWait();
  struct stat st {};
  const bool known = ::fstat(fd_, &st) == 0;
  const auto folderKey = std::make_pair(st.st_dev, st.st_ino);
  std::chrono::steady_clock::duration left = wait;
  if (known) {
    const std::lock_guard<std::mutex> guard(vainWaitsMutex());
    const auto found = vainWaits().find(folderKey);
    if (found != vainWaits().end() && start - found->second.last < wait)
      left = std::max(wait - found->second.spent, std::chrono::steady_clock::duration::zero());
    else if (found != vainWaits().end())
      vainWaits().erase(found);
  }
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd_, operation | LOCK_NB) == 0) {
      const std::lock_guard<std::mutex> guard(vainWaitsMutex());
      if (known) vainWaits().erase(folderKey);
      return;
    }
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || endSignalNoted() != 0 || std::chrono::steady_clock::now() - start >= left) {
      error_ = error != EWOULDBLOCK ? error : endSignalNoted() != 0 ? EINTR : EWOULDBLOCK;
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  if (known && error_ == EWOULDBLOCK) {
    const std::lock_guard<std::mutex> guard(vainWaitsMutex());
    VainWait& vain = vainWaits()[folderKey];
    const auto now = std::chrono::steady_clock::now();
    vain.spent += now - start;
    vain.last = now;
  }
  std::string folder = nativeFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (error_ == EWOULDBLOCK) {
    const std::string holders = known ? holdersOf(st) : "another process";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(wait.count()) / 1000);
    detail::noteRefusal(EWOULDBLOCK, "the folder " + folder + " is locked by " + holders +
                                         ", who did not release it within " + seconds + " s");
  } else if (error_ == EINTR) {
    detail::noteRefusal(EINTR, "the wait for the lock of the folder " + folder + " was ended by " +
                                   signalName(endSignalNoted()));
  }
  ::close(fd_);
  fd_ = -1;
  errno = error_;
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  const int saved = errno;   // a holder's caller may still look at the reason of its failure
  ::close(fd_);              // closing releases the lock
  errno = saved;
}

}  // namespace win
