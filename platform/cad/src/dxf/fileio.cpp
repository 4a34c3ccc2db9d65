// File access of drawing files: whole texts read and written through the Windows stand-in (which
// maps Windows paths below the installation root); writing is atomic.
#include <sys/mman.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "cad/dxf.h"
#include "win/files.h"

namespace cad {

DrawingFileIn::~DrawingFileIn() {
  if (mData && mReleased < mSize) munmap(mData + mReleased, mSize - mReleased);
}

// The file is mapped and read in place. Pages handed back are unmapped, so that a view kept
// past them fails loudly instead of reading the file again.
bool DrawingFileIn::open(const std::string& path) {
  win::removeLeftTemporaries(path);   // of saves of this drawing that were killed
  std::FILE* f = win::openFile(path, "rb");
  if (!f) return false;
  struct stat st {};
  bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  if (ok && st.st_size > 0) {
    size_t size = static_cast<size_t>(st.st_size);
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(f), 0);
    ok = p != MAP_FAILED;
    if (ok) {
      mData = static_cast<char*>(p);
      mSize = size;
      madvise(mData, mSize, MADV_SEQUENTIAL);
    }
  }
  std::fclose(f);
  return ok;
}

void DrawingFileIn::release(size_t upTo) {
  static const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t end = std::min(upTo, mSize) / kPage * kPage;
  if (!mData || end <= mReleased) return;
  munmap(mData + mReleased, end - mReleased);
  mReleased = end;
}

bool readDrawingFile(const std::string& path, std::string& text) { return win::readFile(path, text); }

bool writeDrawingFile(const std::string& path, const std::string& text) { return win::writeFileAtomic(path, text); }

}  // namespace cad
