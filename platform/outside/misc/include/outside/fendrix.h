// The utility library "Fendrix.dll".
//  RegisterOleObject(path): registers a COM server file. There is no registration here: the
//    request is recorded (kind "register", field file) and answers 1 when the file exists, else 0.
//  SaveBitmapFromHandle(bitmap, file, mode): writes the bitmap as a picture file (PNG for a
//    ".png" name, else a 24-bit BMP); mode is not used. 1 when written, 0 otherwise.
#pragma once

#include <cstdint>

#include "win/types.h"

extern "C" {
__attribute__((visibility("default"))) int32_t RegisterOleObject(const char* path);
__attribute__((visibility("default"))) int32_t SaveBitmapFromHandle(HBITMAP bitmap, const char* file, int32_t mode);
}
