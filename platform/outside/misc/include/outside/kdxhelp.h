// The picture library "KDXHelp.dll": LoadPicture gives a bitmap of a picture file (BMP or PNG)
// fitted into a given size. The picture keeps its proportions and is made as large as fits
// (larger or smaller than the file); the bitmap has the fitted size, painted on the background
// colour (0x00BBGGRR) first, and width and height are set to that size. Null, with width and
// height unchanged, when the file cannot be read or the size is not positive. The caller lets
// the bitmap go (outside::deleteBitmap).
#pragma once

#include <cstdint>

#include "win/types.h"

extern "C" {
__attribute__((visibility("default"))) HBITMAP LoadPicture(const char* file, int32_t* width, int32_t* height,
                                                         int32_t reserved, uint32_t background);
}
