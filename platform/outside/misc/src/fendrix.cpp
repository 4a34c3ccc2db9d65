// "Fendrix.dll": registering servers (recorded) and saving bitmaps as picture files.
#include "outside/fendrix.h"

#include "outside/bitmaps.h"
#include "win/files.h"
#include "win/recorder.h"

// Answers each request with 1 or 0 and catches every exception, so that none crosses the C
// boundary.
extern "C" int32_t RegisterOleObject(const char* path) {
  try {
    const std::string file = path ? path : "";
    // Recorded before the check, so a request for a missing file is kept too.
    win::recorder().record("register", {{"file", file}});
    return !file.empty() && win::fileExists(file) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

extern "C" int32_t SaveBitmapFromHandle(HBITMAP bitmap, const char* file, int32_t) {
  try {
    const forms::Picture picture = outside::bitmapPicture(bitmap);
    // A deleted handle gives an empty picture and ends here, before a file is written.
    if (picture.Empty() || !file || !*file) return 0;
    forms::SaveImageFile(picture, file);
    return 1;
  } catch (...) {
    return 0;
  }
}
