// "KDXHelp.dll": picture files fitted into a size, as bitmap handles.
#include "outside/kdxhelp.h"

#include <algorithm>
#include <cmath>

#include "outside/bitmaps.h"

// Resamples a picture file to the fitted size and returns its handle from the shared bitmap table.
extern "C" HBITMAP LoadPicture(const char* file, int32_t* width, int32_t* height, int32_t, uint32_t background) {
  try {
    if (!file || !width || !height || *width <= 0 || *height <= 0) return nullptr;
    const forms::Picture source = forms::LoadPicture(file);
    if (source.Empty() || source.Width() <= 0 || source.Height() <= 0) return nullptr;
    // The smaller ratio fits both sides: 40 x 20 into 100 x 30 gives min(2.5, 1.5) = 1.5, so 60 x
    // 30.
    const double scale = std::min(static_cast<double>(*width) / source.Width(),
                                  static_cast<double>(*height) / source.Height());
    // A very thin picture could round to 0 here; one pixel is kept.
    const int w = std::max(1, static_cast<int>(std::lround(source.Width() * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(source.Height() * scale)));
    forms::Picture fitted(w, h, background & 0xFFFFFF);
    // Pixel centres are mapped back and held inside the source: width 3 at scale 0.5 rounds to 2,
    // and x = 1 gives 1.5 / 0.5 = 3, held at 2.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)   // nearest source pixel
        fitted.SetPixel(x, y, source.Pixel(std::min(source.Width() - 1, static_cast<int>((x + 0.5) / scale)),
                                           std::min(source.Height() - 1, static_cast<int>((y + 0.5) / scale))));
    *width = w;
    *height = h;
    return outside::registerBitmap(fitted);
  } catch (...) {
    return nullptr;
  }
}
