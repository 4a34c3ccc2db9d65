// The store's own file (name counter, record locks) and the holds of protocols on it.
#include "holds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "win/end_by_signal.h"
#include "win/folderlock.h"
#include "win/resolve.h"
#include "win/root.h"

namespace xavcomm::detail {

namespace {

// The store files this process keeps open, each with the holds it took on it.
struct Count {
  bool run = false;
  int changes = 0;
};
struct OpenFile {
  dev_t device;
  ino_t inode;
  int fd;
  std::map<off_t, Count> holds;
};

std::mutex gMutex;
std::vector<OpenFile> gFiles;
pid_t gOwner = 0;

// A forked child holds none of its parent's record locks: it starts afresh (under gMutex).
void forgetParentsFiles() {
  if (gOwner == ::getpid()) return;
  for (const OpenFile& file : gFiles) ::close(file.fd);
  gFiles.clear();
  gOwner = ::getpid();
}

OpenFile* fileOf(dev_t device, ino_t inode) {
  for (OpenFile& file : gFiles)
    if (file.device == device && file.inode == inode) return &file;
  return nullptr;
}

OpenFile* fileOf(int fd) {
  for (OpenFile& file : gFiles)
    if (file.fd == fd) return &file;
  return nullptr;
}

// The errors of a disk that takes nothing: where no store file can be made, nothing is held.
bool diskRefuses(int error) { return error == EROFS || error == ENOSPC || error == EDQUOT; }

// Who may make the store file of a folder, and whose file it may be: the folder's owner or root.
std::string makers(const struct stat& folder) {
  return "the folder's owner (" + win::resolve::userName(folder.st_uid) + ") or root";
}

// The command that lays the root's store out, for the root's own protocols/.
std::string remedy(const std::string& folder) {
  return folder == win::rootPath("protocols") ? ", who runs: " + win::layoutCommand() : std::string();
}

// The offset of a protocol's holds: its stored name's hash, far beyond the counter's record.
off_t offsetOf(const std::string& normal) {
  uint64_t hash = 1469598103934665603ULL;   // FNV-1a
  for (const unsigned char c : normal) hash = (hash ^ c) * 1099511628211ULL;
  return static_cast<off_t>((hash & ((uint64_t{1} << 60) - 1)) | (uint64_t{1} << 20));
}

bool lockRange(int fd, short type, off_t offset) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = offset;
  range.l_len = 1;
  return ::fcntl(fd, F_SETLK, &range) == 0;
}

// The process whose lock keeps `type` from the range (0 when the system does not show it), and
// whether that is a write lock.
long holderOf(int fd, off_t offset, bool& writes) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = offset;
  range.l_len = 1;
  if (::fcntl(fd, F_GETLK, &range) != 0 || range.l_type == F_UNLCK) return writes = false, 0;
  writes = range.l_type == F_WRLCK;
  return range.l_pid > 0 ? range.l_pid : 0;
}

// Makes the store file in the held folder `dir`, new under a name of its own, and puts it in
// place where nothing stands: its descriptor, or -1 with errno (EEXIST: another made it meanwhile).
int makeStoreFile(int dir, const struct stat& folder) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // A folder a group shares gives the group its bits whatever the umask: every member holds
  // protocols on the file and counts names in it.
  const bool shared = (folder.st_mode & S_ISGID) && (folder.st_mode & S_IWGRP);
  const mode_t mode = (0666 & ~mask) | (shared ? (folder.st_mode & (S_IRGRP | S_IWGRP)) : 0);
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Named as the store's temporaries are (".NAME.XXXXXX"): one a killed maker left goes with them.
    const std::string temp = "." + std::string(kStoreFileName) + "." + win::resolve::unpredictableSuffix();
    const int fd = ::openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    const bool placed = ::fchmod(fd, mode) == 0 && ::linkat(dir, temp.c_str(), dir, kStoreFileName, 0) == 0;
    const int error = errno;
    ::unlinkat(dir, temp.c_str(), 0);
    if (placed) return fd;
    ::close(fd);
    errno = error;
    return -1;
  }
  errno = EEXIST;
  return -1;
}

// The open store file of `folder` (under gMutex).
int openStoreFile(const std::string& folder, std::string& refusal) {
  refusal.clear();
  const win::resolve::Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat where {};
  if (!dir || ::fstat(dir.get(), &where) != 0) return -1;
  const std::string path = folder + "/" + kStoreFileName;
  const uid_t self = ::geteuid();
  const bool maker = self == where.st_uid || self == 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    struct stat st {};
    if (::fstatat(dir.get(), kStoreFileName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      const bool trusted = S_ISREG(st.st_mode) && (st.st_uid == where.st_uid || st.st_uid == 0);
      if (trusted) {
        if (const OpenFile* known = fileOf(st.st_dev, st.st_ino)) return known->fd;
        const int fd = ::openat(dir.get(), kStoreFileName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
          if (errno == ENOENT) continue;
          if (!diskRefuses(errno))
            refusal = path + ": " + std::strerror(errno) + " (every user of the store holds protocols on it and counts "
                      "names in it; " + makers(where) + " lets them write it)";
          return -1;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino) {
          gFiles.push_back(OpenFile{st.st_dev, st.st_ino, fd, {}});
          return fd;
        }
        ::close(fd);
        continue;
      }
      if (!maker) {
        refusal = path + " is " + win::resolve::kindAndOwner(st) + ", in a folder other users may write: only a file of " +
                  makers(where) + " holds the store's runs and changes, and only they replace it" + remedy(folder);
        errno = EACCES;
        return -1;
      }
      // Another user's file, a link or a FIFO there is taken away; the folder's owner may.
      if (::unlinkat(dir.get(), kStoreFileName, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT) {
        refusal = path + " is " + win::resolve::kindAndOwner(st) + ": it cannot be replaced (" + std::strerror(errno) + ")";
        return -1;
      }
    } else if (errno != ENOENT) {
      return -1;
    } else if (!maker) {
      refusal = path + " is missing: the file that holds the store's runs and changes is made by " + makers(where) + remedy(folder);
      errno = ENOENT;
      return -1;
    }
    const int fd = makeStoreFile(dir.get(), where);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      if (!diskRefuses(errno)) refusal = path + " cannot be made: " + std::strerror(errno);
      return -1;
    }
    struct stat made {};
    ::fstat(fd, &made);
    gFiles.push_back(OpenFile{made.st_dev, made.st_ino, fd, {}});
    return fd;
  }
  refusal = path + " keeps being replaced: it cannot be held";
  errno = EAGAIN;
  return -1;
}

}  // namespace

int storeFile(const std::string& folder, std::string& refusal) {
  const std::lock_guard<std::mutex> lock(gMutex);
  forgetParentsFiles();
  return openStoreFile(folder, refusal);
}

bool readCounter(int storeFd, unsigned long& next) {
  char record[17] = {};
  if (::pread(storeFd, record, 16, 0) < 9 || record[8] != '\n') return false;
  char* end = nullptr;
  next = std::strtoul(record, &end, 10);
  return end == record + 8;
}

bool writeCounter(int storeFd, unsigned long next) {
  char record[16];
  const int length = std::snprintf(record, sizeof record, "%08lu\n", next);
  return ::pwrite(storeFd, record, static_cast<size_t>(length), 0) == length;
}

Hold takeHold(const std::string& folder, const std::string& normal, bool run) {
  Hold hold;
  hold.run = run;
  const auto until = std::chrono::steady_clock::now() + win::lockWait();
  for (;;) {
    {
      const std::lock_guard<std::mutex> lock(gMutex);
      forgetParentsFiles();
      const int fd = openStoreFile(folder, hold.refusal);
      if (fd < 0) {
        hold.error = errno;
        // Where no store file can be made, nobody holds anything: the use goes on unheld.
        hold.granted = hold.refusal.empty();
        return hold;
      }
      OpenFile& file = *fileOf(fd);
      const off_t offset = offsetOf(normal);
      Count& count = file.holds[offset];
      const bool ours = count.run || count.changes > 0;
      if (!count.run && !(run && count.changes > 0)) {
        if (ours || lockRange(fd, run ? F_WRLCK : F_RDLCK, offset)) {
          if (run) count.run = true;
          else ++count.changes;
          hold.granted = true;
          hold.device = file.device;
          hold.inode = file.inode;
          hold.offset = offset;
          return hold;
        }
        if (errno != EAGAIN && errno != EACCES) {
          hold.error = errno;
          hold.refusal = folder + "/" + kStoreFileName + ": " + std::strerror(errno);
          if (!ours) file.holds.erase(offset);
          return hold;
        }
        hold.holder = holderOf(fd, offset, hold.byRun);
      } else {
        hold.byRun = count.run;
        hold.holder = ::getpid();
      }
      if (!ours) file.holds.erase(offset);
    }
    // A change gives way to a run at once; a run waits for the changes under way.
    if (!run || hold.byRun || std::chrono::steady_clock::now() >= until || win::endSignalNoted() != 0) return hold;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void releaseHold(const Hold& hold) {
  if (!hold.granted || hold.offset < 0) return;
  const std::lock_guard<std::mutex> lock(gMutex);
  if (gOwner != ::getpid()) return;   // a forked child's copy of its parent's hold
  OpenFile* file = fileOf(hold.device, hold.inode);
  if (!file) return;
  const auto found = file->holds.find(hold.offset);
  if (found == file->holds.end()) return;
  Count& count = found->second;
  if (hold.run) count.run = false;
  else if (count.changes > 0) --count.changes;
  if (count.run || count.changes > 0) return;
  lockRange(file->fd, F_UNLCK, hold.offset);
  file->holds.erase(found);
}

}  // namespace xavcomm::detail
