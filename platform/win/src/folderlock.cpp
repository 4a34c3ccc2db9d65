// The lock between processes on a folder: flock on the folder's own descriptor.
#include "win/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace win {

FolderLock::FolderLock(const std::string& nativeFolder, bool exclusive) {
  fd_ = ::open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
    if (errno == EINTR) continue;
    error_ = errno;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  const int saved = errno;   // a holder's caller may still look at the reason of its failure
  ::close(fd_);              // closing releases the lock
  errno = saved;
}

}  // namespace win
