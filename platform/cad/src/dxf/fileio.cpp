// File access of drawing files: whole texts read and written through the Windows stand-in (which
// maps Windows paths below the installation root); writing is atomic.
#include "cad/dxf.h"
#include "win/files.h"

namespace cad {

bool readDrawingFile(const std::string& path, std::string& text) { return win::readFile(path, text); }

bool writeDrawingFile(const std::string& path, const std::string& text) { return win::writeFileAtomic(path, text); }

}  // namespace cad
