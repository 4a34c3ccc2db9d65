// Device-independent bitmaps and palettes of the headless model: the BMP file and info headers
// as Windows lays them out (little-endian, packed), the colour entries, CPalette (a logical
// palette with the nearest-colour search) and the DIB drawing call of a device context, which
// records what was drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "mfc/gdi.h"

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  int32_t biWidth;
  int32_t biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
#pragma pack(pop)

static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(BITMAPINFOHEADER) == 40 && sizeof(BITMAPCOREHEADER) == 12,
              "the BMP headers are packed as in the file");

#define BI_RGB 0u
#define DIB_RGB_COLORS 0u
#define SRCCOPY 0x00CC0020u

#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

class TQMFC CPalette {
public:
  CPalette() = default;
  virtual ~CPalette() = default;
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;

  // Copies the entries of the logical palette; FALSE for none.
  BOOL CreatePalette(const LOGPALETTE* palette);
  BOOL DeleteObject();
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  // The entries from `start`; answers how many were copied.
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
  // The entry nearest to the colour (least squared distance, the first of equals).
  UINT GetNearestPaletteIndex(COLORREF color) const;
  bool IsCreated() const { return m_created; }

private:
  std::vector<PALETTEENTRY> m_entries;
  bool m_created = false;
};

// Copies a DIB to the device context (headless: nothing is drawn); answers the number of scan
// lines copied, 0 for an unknown context or missing bits.
TQMFC int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                        int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                        DWORD rop);

// Makes `bitmap` from a DIB, as CreateDIBitmap makes a device-dependent bitmap: uncompressed
// pictures of 1, 4, 8, 16 (5-5-5), 24 and 32 bits, bottom-up or top-down. `colors` holds
// `colorCount` entries (an index past them draws black); the rows are read from `bits`, which
// holds `bitsSize` bytes. FALSE, the bitmap untouched, for another format, rows that do not fit
// in the bytes, or a size past the raster's limits.
TQMFC BOOL CreateDIBitmap(CBitmap& bitmap, const BITMAPINFOHEADER& header, const RGBQUAD* colors, int colorCount,
                          const void* bits, size_t bitsSize);
