// File access of drawing files: whole texts read and written through the Windows stand-in (which
// maps Windows paths below the installation root); writing is atomic.
#include <sys/mman.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "cad/budgets.h"
#include "cad/dxf.h"
#include "win/files.h"

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22   // Linux 5.14; older kernels refuse it and fault pages in as read
#endif

namespace cad {

DrawingFileIn::~DrawingFileIn() {
  if (mData && mReleased < mSize) munmap(mData + mReleased, mSize - mReleased);
}

namespace {

// A stream (a pipe, a FIFO, a device) cannot be mapped: it is read to its end, as it comes, into
// anonymous memory that grows as needed, so that its pages are handed back as a file's are and
// the writer is never left waiting. Reading stops at a NUL byte, which no drawing's text holds
// (the reader refuses what came), and fails with EFBIG beyond budget::kStreamBytes. False (errno set)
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

// The file is mapped and read in place (a stream is read whole first). Pages handed back are
// unmapped, so that a view kept past them fails loudly instead of reading the file again.
bool DrawingFileIn::open(const std::string& path, bool streams) {
  win::removeLeftTemporaries(path);   // of saves of this drawing that were killed
  const int fd = win::openToRead(path, streams);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    ok = readStream(fd, mData, mSize);
  } else if (ok && st.st_size > 0) {
    size_t size = static_cast<size_t>(st.st_size);
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ok = p != MAP_FAILED;
    if (ok) {
      mData = static_cast<char*>(p);
      mSize = size;
      madvise(mData, mSize, MADV_SEQUENTIAL);
      mapAhead(0);
    }
  }
  const int error = errno;
  close(fd);
  errno = error;
  return ok;
}

namespace {
const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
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
