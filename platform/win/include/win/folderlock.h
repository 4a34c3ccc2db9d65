// A lock between processes on a folder: writers that read a file of the folder, change it and
// replace it hold it for the whole read-change-replace, so that no process's change is lost to
// another's. Shared holders (readers of several files at once) exclude only exclusive ones.
#pragma once

#include <chrono>
#include <string>

#include "win/types.h"

namespace win {

// flock on the folder itself, held while the object lives; nothing is made in the folder, so a
// read-only folder locks too. Holders in one process exclude each other as holders in two do
// (threads are serialised as well). A lock is not re-entrant: a holder takes it once.
// A lock another process holds is waited for at most kFolderLockWaitSeconds (less where
// TORQVANE_LOCK_WAIT gives fewer seconds), in all, by the locks a process takes of a folder one
// after another until it holds it again (within that time of its last refusal): a program's
// many writes to a folder another keeps locked wait the bound once. Past that, or once a
// terminating signal is noted (endSignalNoted), the lock is not held, and fileFailure(error())
// says why: the folder and the holder as the system knows it (the user a holding process runs
// as, and its number), never what a file says.
class TQWIN FolderLock {
 public:
  FolderLock(const std::string& nativeFolder, bool exclusive = true);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // errno of the failed open or lock (ENOENT: no such folder; EWOULDBLOCK: held by another past
  // the wait; EINTR: a terminating signal ended the wait).
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

inline constexpr int kFolderLockWaitSeconds = 30;
// How long a lock another process holds is waited for: kFolderLockWaitSeconds, or fewer where
// TORQVANE_LOCK_WAIT gives fewer (other locks between processes wait as long).
TQWIN std::chrono::milliseconds lockWait();

}  // namespace win
