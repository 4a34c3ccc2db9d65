// File access of drawing files: whole texts read and written through the Windows stand-in (which
// maps Windows paths below the installation root); writing is atomic.
#include "cad/dxf.h"
#include "win/files.h"

namespace cad {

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
  return mFile != nullptr;
}

bool DrawingFileOut::write(std::string_view piece) {
  if (mOk && mFile && std::fwrite(piece.data(), 1, piece.size(), mFile) != piece.size()) mOk = false;
  return mOk;
}

bool DrawingFileOut::commit() {
  if (!mFile) return false;
  bool ok = std::fclose(mFile) == 0 && mOk;
  mFile = nullptr;
  if (ok) ok = ::MoveFileEx(mTemp.c_str(), mPath.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok) win::removeFile(mTemp);
  return ok;
}

}  // namespace cad
