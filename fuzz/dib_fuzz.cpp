// BMP files of any bytes: loading never reads or writes outside what it allocated, a refused
// file leaves the image as it was, and every pixel of a loaded image is reachable or null.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "core/dib.h"
#include "win/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One file per process: fuzzers may run side by side.
  static const std::string path = "/tmp/dib_fuzz_" + std::to_string(std::random_device()()) + ".bmp";
  if (!win::writeFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size))) return 0;
  CDIB dib;
  if (!dib.loadFile(path.c_str())) {
    if (dib.getWidth() != 16 || dib.getHeight() != 16) std::abort();
    return 0;
  }
  const int width = dib.getWidth(), height = dib.getHeight() < 0 ? -dib.getHeight() : dib.getHeight();
  for (int y : {0, height / 2, height - 1, height})
    for (int x : {0, width / 2, width - 1, width}) {
      BYTE* p = dib.getPixelAddress(x, y);
      if (p) *p = static_cast<BYTE>(*p + 1);
      else if (x < width && y < height && dib.info->bmiHeader.biBitCount == 8 && dib.info->bmiHeader.biCompression == 0)
        std::abort();   // an uncompressed 8-bit image holds all its pixels
    }
  CDIB copy;
  dib.copyBits(&copy, 0, 0, 4, 4, 0, 0, 0);
  CTQDibPalette palette;
  palette.create(&dib);
  return 0;
}
