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

DrawingFileOut::~DrawingFileOut() {
  if (!mFile) return;
  std::fclose(mFile);
  win::removeFile(mTemp);
}

bool DrawingFileOut::open(const std::string& path) {
  mPath = path;
  mTemp = path + ".~saving";
  mFile = win::openFile(mTemp, "wb");
  if (!mFile) mError = errno;
  return mFile != nullptr;
}

bool DrawingFileOut::write(std::string_view piece) {
  if (mOk && mFile && std::fwrite(piece.data(), 1, piece.size(), mFile) != piece.size()) {
    mOk = false;
    mError = errno;
  }
  return mOk;
}

bool DrawingFileOut::commit() {
  if (!mFile) return false;
  bool ok = std::fclose(mFile) == 0 && mOk;
  if (!ok && mError == 0) mError = errno;
  mFile = nullptr;
  if (ok) ok = ::MoveFileEx(mTemp.c_str(), mPath.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok && mError == 0) mError = errno;
  if (!ok) {
    win::removeFile(mTemp);
    errno = mError;
  }
  return ok;
}

}  // namespace cad
