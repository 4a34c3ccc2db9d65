// File access of drawing files: whole texts read and written through the Windows stand-in (which
// maps Windows paths below the installation root); writing is atomic. A drawing file is read
// through a mapping whose pages, should another program shorten the file, turn to zeros instead of
// faulting: the read is then refused as changed.
#include <signal.h>
#include <sys/mman.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "cad/budgets.h"
#include "cad/dxf.h"
#include "win/files.h"

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22   // Linux 5.14; older kernels refuse it and fault pages in as read
#endif

namespace cad {

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// Mappings of drawing files being read. A page of one whose part of the file another program took
// away faults (SIGBUS) in whichever thread reads it: the handler puts zeroed memory in its place,
// from that page to the mapping's end, and marks the mapping, so that the reading runs on to an
// end (no drawing reads from zeros) and the file is refused as changed.
}  // namespace

struct GuardedMapping {
  std::atomic<bool> taken{false};
  std::atomic<uintptr_t> begin{0}, end{0};  // begin 0: not in use
  std::atomic<bool> vanished{false};
};

namespace {

constexpr size_t kGuarded = 32;
GuardedMapping gGuarded[kGuarded];
struct sigaction gBefore {};  // the handler before, for faults elsewhere

void onBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (GuardedMapping& m : gGuarded) {
    const uintptr_t begin = m.begin.load(std::memory_order_acquire), end = m.end.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= end) continue;
    const int error = errno;
    const uintptr_t page = at / kPage * kPage;
    void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    errno = error;
    if (zeros == MAP_FAILED) break;  // the fault is the system's to handle
    m.vanished.store(true, std::memory_order_release);
    return;
  }
  if (gBefore.sa_flags & SA_SIGINFO) {
    if (gBefore.sa_sigaction) return gBefore.sa_sigaction(signal, info, context);
  } else if (gBefore.sa_handler != SIG_DFL && gBefore.sa_handler != SIG_IGN) {
    return gBefore.sa_handler(signal);
  }
  // the system's own action: the instruction faults again
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGBUS, &fallback, nullptr);
}

// A slot for a mapping of [begin, begin + size), the handler installed once; null when none is
// had (the file is then read into memory of the process's own).
GuardedMapping* guard(char* begin, size_t size) {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    return sigaction(SIGBUS, &action, &gBefore) == 0;
  }();
  if (!installed) return nullptr;
  for (GuardedMapping& m : gGuarded) {
    if (m.taken.exchange(true, std::memory_order_acquire)) continue;
    m.vanished.store(false, std::memory_order_relaxed);
    m.end.store(reinterpret_cast<uintptr_t>(begin + size), std::memory_order_release);
    m.begin.store(reinterpret_cast<uintptr_t>(begin), std::memory_order_release);
    return &m;
  }
  return nullptr;
}

void unguard(GuardedMapping* m) {
  if (!m) return;
  m->begin.store(0, std::memory_order_release);
  m->end.store(0, std::memory_order_release);
  m->taken.store(false, std::memory_order_release);
}

}  // namespace

DrawingFileIn::~DrawingFileIn() {
  unguard(mGuard);
  if (mData && mReleased < mSize) munmap(mData + mReleased, mSize - mReleased);
  if (mFd >= 0) close(mFd);
}

namespace {

// A stream (a pipe, a FIFO, a device) cannot be mapped: it is read to its end, as it comes, into
// anonymous memory that grows as needed, so that its pages are handed back as a file's are and
// the writer is never left waiting. Reading stops at a NUL byte, which no drawing's text holds
// (the reader refuses the text by the NUL's line, as
// it refuses a file's), and fails with EFBIG beyond budget::kStreamBytes. False (errno set)
// when a read fails, EINTR when a terminating signal came while it waited.
bool readStream(int fd, char*& data, size_t& size) {
  size_t capacity = size_t(1) << 20, used = 0;
  void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  ssize_t n = 0;
  do {
    if (used == capacity) {
      void* grown = capacity < budget::kStreamBytes ? mremap(p, capacity, capacity * 2, MREMAP_MAYMOVE) : MAP_FAILED;
      if (grown == MAP_FAILED) {
        if (capacity >= budget::kStreamBytes) errno = EFBIG;
        break;
      }
      p = grown;
      capacity *= 2;
    }
    // The wait comes first: a FIFO no writer has opened yet reads as ended. A terminating signal
    // ends it (EINTR).
    if (!win::waitToRead(fd)) {
      n = -1;
      break;
    }
    char* into = static_cast<char*>(p) + used;
    n = read(fd, into, capacity - used);
    if (n > 0) {
      used += static_cast<size_t>(n);
      if (std::memchr(into, '\0', static_cast<size_t>(n))) n = 0;
    }
  } while (n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN)));
  // The unused end goes (the whole mapping when nothing came); the text is read only.
  void* kept = n == 0 && used > 0 ? mremap(p, capacity, used, 0) : MAP_FAILED;
  if (kept == MAP_FAILED) {
    const int error = errno;
    munmap(p, capacity);
    errno = error;
    return n == 0 && used == 0;
  }
  mprotect(kept, used, PROT_READ);
  data = static_cast<char*>(kept);
  size = used;
  return true;
}

}  // namespace

// The file is mapped and read in place (a stream is read whole first), its descriptor held to
// tell at the end whether it changed. Pages handed back are unmapped, so that a view kept past
// them fails loudly instead of reading the file again.
bool DrawingFileIn::open(const std::string& path, bool streams) {
  win::removeLeftTemporaries(path);   // of saves of this drawing that were killed
  const int fd = win::openToRead(path, streams);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    ok = readStream(fd, mData, mSize);
  } else if (ok) {
    mFd = fd;
    mStampSize = st.st_size;
    mStampChanged = st.st_mtim;
    const size_t size = static_cast<size_t>(st.st_size);
    void* p = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    if (p != MAP_FAILED) mGuard = guard(static_cast<char*>(p), size);
    if (mGuard) {
      mData = static_cast<char*>(p);
      mSize = size;
      madvise(mData, mSize, MADV_SEQUENTIAL);
      mapAhead(0);
      return true;
    }
    if (p != MAP_FAILED) munmap(p, size);
    return size == 0 || readWhole(size);
  }
  const int error = errno;
  close(fd);
  errno = error;
  return ok;
}

// The file's bytes into memory of the process's own: `size` of them as its size was when the open
// began, and no more (a file shorter or longer by then has changed: errno 0).
bool DrawingFileIn::readWhole(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  mData = static_cast<char*>(p);
  mSize = size;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(mFd, mData + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  char more = 0;
  if (done < size || pread(mFd, &more, 1, static_cast<off_t>(size)) != 0) {
    mChanged = true;
    errno = 0;
    return false;
  }
  mprotect(mData, mSize, PROT_READ);
  return true;
}

bool DrawingFileIn::changed() const {
  return mChanged || (mGuard && mGuard->vanished.load(std::memory_order_acquire));
}

bool DrawingFileIn::unchanged() const {
  if (mFd < 0) return true;   // a stream is what came
  struct stat st {};
  return !changed() && fstat(mFd, &st) == 0 && st.st_size == mStampSize &&
         st.st_mtim.tv_sec == mStampChanged.tv_sec && st.st_mtim.tv_nsec == mStampChanged.tv_nsec;
}

namespace {
constexpr size_t kMappedAhead = size_t{1} << 20;
}  // namespace

void DrawingFileIn::release(size_t upTo, bool mapNext) {
  size_t end = std::min(upTo, mSize) / kPage * kPage;
  if (!mData || end <= mReleased) return;
  munmap(mData + mReleased, end - mReleased);
  mReleased = end;
  if (mapNext) mapAhead(end);
}

void DrawingFileIn::mapAhead(size_t from) {
  if (from >= mSize) return;
  madvise(mData + from, std::min(kMappedAhead, mSize - from), MADV_POPULATE_READ);
}

bool readDrawingFile(const std::string& path, std::string& text) { return win::readFile(path, text); }

bool writeDrawingFile(const std::string& path, const std::string& text) { return win::writeFileAtomic(path, text); }

}  // namespace cad
