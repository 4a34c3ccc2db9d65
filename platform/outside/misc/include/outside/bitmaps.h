// Bitmap handles of the outside picture libraries: an HBITMAP names a picture of the forms
// runtime held in one process-wide table (libtqbitmaps), so that a bitmap made by one library
// (KDXHelp LoadPicture) can be drawn or saved by another (Fendrix) and deleted by its owner.
#pragma once

#include "forms/picture.h"
#include "win/types.h"

#define TQBITMAPS __attribute__((visibility("default")))

namespace outside {

// Holds a picture under a new handle (never null for a picture that is not empty).
TQBITMAPS HBITMAP registerBitmap(const forms::Picture& picture);
// The picture of a handle; the empty picture for an unknown handle.
TQBITMAPS forms::Picture bitmapPicture(HBITMAP bitmap);
// Lets the handle go; false for an unknown handle.
TQBITMAPS bool deleteBitmap(HBITMAP bitmap);
// Number of handles held (tests look for leaks).
TQBITMAPS size_t bitmapCount();

}  // namespace outside
