// Toolbar pictures: a reference's bytes read through the picture package library, decoded from
// a Windows bitmap, a slide, a placeable Windows metafile or an enhanced metafile into a working
// bitmap, then fitted to a box with the aspect kept, on the button face, light grey transparent.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "mfc/gdi.h"

// Light grey: the pixels of this colour show the background.
inline constexpr COLORREF kTqPictureTransparent = RGB(192, 192, 192);
// The background of every picture: the button face, taken when the module is loaded.
COLORREF tqPictureBackground();

// The colour of a slide's colour index 0-255 (an index outside draws black).
COLORREF tqAciToRgb(int index);

// A decoded picture: the working bitmap and the part of it, from its top left, that is the picture.
struct TQWorkingPicture {
  std::unique_ptr<CBitmap> bitmap;
  int width = 0;
  int height = 0;
};

// The decoders. Each answers false, leaving `out` empty, for bytes it refuses.
bool tqDecodeBmp(const unsigned char* bytes, size_t size, TQWorkingPicture& out);
bool tqDecodeSlide(const unsigned char* bytes, size_t size, int boxWidth, int boxHeight, COLORREF background,
                   TQWorkingPicture& out);
bool tqDecodeWmf(const unsigned char* bytes, size_t size, int boxWidth, int boxHeight, COLORREF background,
                 TQWorkingPicture& out);
bool tqDecodeEmf(const unsigned char* bytes, size_t size, int boxWidth, int boxHeight, COLORREF background,
                 TQWorkingPicture& out);

// The picture stretched by the largest factor that keeps it in the box (small ones grow), on
// `background` with the transparent colour left out. False when the result would be empty.
bool tqFitPicture(const TQWorkingPicture& picture, int boxWidth, int boxHeight, COLORREF background,
                  std::unique_ptr<CBitmap>& fitted);

// Decodes bytes of the kind that a reference's ending names (".bmp", ".sld", ".wmf", ".emf", any
// case) and fits them to the box; false for another ending or refused bytes.
bool tqDecodePicture(const std::string& reference, const unsigned char* bytes, size_t size, int boxWidth,
                     int boxHeight, COLORREF background, std::unique_ptr<CBitmap>& fitted);

// Loads a picture for a box of width x height pixels: on success 1, a new bitmap owned by the
// caller, and its size in width and height; otherwise 0 and nothing changed. `mode` (1 for
// picture buttons, 0 for the toolbar's picture) changes nothing. Loads are serialised.
int tqLoadPicture(const std::string& reference, CBitmap*& bitmap, int& width, int& height, int mode);
