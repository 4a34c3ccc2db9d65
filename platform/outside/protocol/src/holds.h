// The store's own file and the holds of its protocols between processes.
//
// ".store" in the store's folder keeps the name counter (a record at its start) and carries the
// record locks by which a run holds a protocol alone (a write lock) and changes share it (read
// locks), each at an offset the protocol's name gives. A hold is a lock on a descriptor, not a
// name anyone could move: the file is the folder owner's or root's, which in a sticky folder no
// other user may rename or remove, and only they make it (or replace one another user put
// there). The system shows which process holds a lock; it also drops every record lock a process
// holds on a file when that process closes any descriptor of it, and never sets one process's
// locks against each other: so each process keeps one descriptor of the file open for good and
// counts its own holds.
#pragma once

#include <sys/types.h>

#include <string>

namespace xavcomm::detail {

inline constexpr const char* kStoreFileName = ".store";

// The store file of `folder` (native), made when this user owns the folder or is root: a
// descriptor the process keeps (never to be closed), or -1. With -1, `refusal` says why when the
// file is missing or another user's (the file, its owner and who makes it), and is empty when
// none can be made or written (a missing folder, a read-only or full disk: nobody holds or
// changes anything there); errno is the reason.
int storeFile(const std::string& folder, std::string& refusal);

// The name counter kept at the start of the store file; false when it holds none (a new file, or
// a record torn by a crash).
bool readCounter(int storeFd, unsigned long& next);
bool writeCounter(int storeFd, unsigned long next);

// One hold of a protocol.
struct Hold {
  bool granted = false;
  // Refused: a run holds the protocol (else changes kept it past the wait), and the holding
  // process (0 when the system does not show it).
  bool byRun = false;
  long holder = 0;
  // Refused without a holder: why no hold could be taken ("" when it was refused by a holder).
  std::string refusal;
  int error = 0;
  // What a granted hold holds (offset -1: nothing, where no store file can be made).
  dev_t device = 0;
  ino_t inode = 0;
  off_t offset = -1;
  bool run = false;
};

// Holds the protocol of the stored name `normal` in `folder`: for a run alone, refused at once
// while another run holds it and after waiting for changes under way (win::lockWait at most, or
// until a terminating signal is noted); for a change shared with other changes, refused at once
// while a run holds it. Granted without a hold where no store file can be made.
Hold takeHold(const std::string& folder, const std::string& normal, bool run);
void releaseHold(const Hold& hold);

}  // namespace xavcomm::detail
