// CDIB: a device-independent bitmap in memory, loaded from and saved to Windows BMP files (a
// 40-byte or OS/2 12-byte info header, up to 256 colours), drawn on a device context, with the
// pixel operations of an 8-bit palette image; CTQDibPalette: the logical palette of its colours.
// Headers that do not describe the file they came from (more than 256 colours, pixel data that
// does not fit the file or the image, offsets outside the file) are refused, and every pixel
// access is checked against the image and its pixel memory.
#pragma once

#include <cstddef>

#include "mfc/archive.h"
#include "mfc/palette.h"

// Colours of a header: 2, 16 or 256 by the bit count (1, 4, 8; else 0), replaced by biClrUsed
// when that is not 0.
int tqDibColorCount(const BITMAPINFOHEADER& header);
// Bytes of one row of pixels: the bits of a row rounded up to a multiple of 32.
size_t tqDibRowBytes(int width, int bitCount);

class CDIB {
 public:
  // Size of the owned info block: the header and room for 256 colours.
  static constexpr size_t kInfoSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

  // A 16 x 16 black image with a grey palette.
  CDIB();
  virtual ~CDIB();
  CDIB(const CDIB&) = delete;
  CDIB& operator=(const CDIB&) = delete;

  virtual void Serialize(CArchive& archive);
  // The BMP file held by resource `id` of type "DIB" of the current resource module, used in
  // place (the pixels stay the resource's). 0, the image unchanged, when there is no such
  // resource or it holds no whole BMP file with a 40-byte header.
  virtual int loadResource(int id);
  // path null or empty: the Open dialog. 0 when nothing was loaded (no message).
  virtual int loadFile(const char* path);
  // From the file's current position; on failure the object is unchanged and 0 answered.
  virtual int load(CFile* file);
  virtual int save(CFile* file);
  // path null or empty: the Save dialog. Failures show "Failed to open file" or "Failed to save
  // file".
  virtual int saveFile(const char* path);
  virtual int stretchDraw(CDC* dc, int xDest, int yDest, int xSrc, int ySrc, int width, int height, int wholeSource);
  virtual int draw(CDC* dc, int x, int y);
  virtual int getWidth();
  virtual int getHeight();
  virtual int mapColorsToPalette(CPalette* palette);
  virtual CRect getRect();
  // Copies a block of pixels into dest, bottom row first; with transparent not -1 a source byte
  // of that value leaves the destination byte. 0 (nothing copied) when a block is not wholly
  // inside its image.
  virtual int copyBits(CDIB* dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc, int transparent);

  // A new 8-bit image, all pixels 0, grey palette. 0 when the size is not positive.
  int create(int width, int height);
  // Uses a header and pixel memory that belong to the caller (the header is copied). 0 for a
  // header with more than 256 colours or without a positive size.
  int attach(const BITMAPINFO* source, void* sourceBits);
  int getColorCount();
  // The byte of pixel (x, y), y = 0 the top row, counted in 8-bit rows; null outside the image
  // or the pixel memory.
  BYTE* getPixelAddress(int x, int y);

  BITMAPINFO* info = nullptr;
  BYTE* bits = nullptr;
  int ownsBits = 1;
  // Bytes of pixel memory behind `bits`.
  size_t bitsSize = 0;

 private:
  void freeAll();
  // Rows of the image and the byte size of 8-bit rows.
  int rows();
  size_t rowSize8();
};

class CTQDibPalette : public CPalette {
 public:
  // The palette of the DIB's colours; 0 when it has none.
  int create(CDIB* dib);
};
