// Device-dependent bitmaps made from DIB rows: the pixel formats a BMP file holds without
// compression, each row padded to four bytes.
#include "forms/picture.h"

#include "mfc/palette.h"

#include <cstdint>
#include <cstdlib>

// Fills an empty bitmap from uncompressed rows. A bitmap that already has a handle is refused, and
// all checks on format and size come before anything is created.
BOOL CreateDIBitmap(CBitmap& bitmap, const BITMAPINFOHEADER& header, const RGBQUAD* colors, int colorCount,
                    const void* bits, size_t bitsSize) {
  const int depth = header.biBitCount;
  if (header.biCompression != BI_RGB || bitmap.GetSafeHandle() || !bits) return FALSE;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return FALSE;
  // Widened to 64 bits first, because the smallest 32-bit height has no positive counterpart in 32
  // bits.
  const int64_t width = header.biWidth, height = std::llabs(static_cast<int64_t>(header.biHeight));
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return FALSE;
  // Rounds the row's bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) /
  // 32 = 3 units, so 12 bytes.
  const size_t stride = static_cast<size_t>((width * depth + 31) / 32 * 4);
  // The reads below rely on this check that the data holds every full row.
  if (stride * static_cast<size_t>(height) > bitsSize) return FALSE;
  if (!bitmap.CreateBitmap(static_cast<int>(width), static_cast<int>(height), 0)) return FALSE;
  if (!colors) colorCount = 0;

  const bool topDown = header.biHeight < 0;
  const auto* data = static_cast<const unsigned char*>(bits);
  uint32_t* pixels = bitmap.m_picture->Data();
  const auto rgb = [](unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); };
  for (int64_t row = 0; row < height; ++row) {
    const unsigned char* line = data + stride * static_cast<size_t>(row);
    // With a positive height the bottom row is stored first: of 10 rows, row 0 goes to output row
    // 9.
    uint32_t* out = pixels + (topDown ? row : height - 1 - row) * width;
    if (depth == 24 || depth == 32) {   // the common deep pictures in a loop of their own
      const int step = depth / 8;
      // Bytes are stored as blue, green, red. At 32 bits the fourth byte is skipped.
      for (int64_t x = 0; x < width; ++x, line += step) out[x] = rgb(line[2], line[1], line[0]);
      continue;
    }
    for (int64_t x = 0; x < width; ++x) {
      uint32_t c = 0;
      switch (depth) {
        case 24:
        case 32: {
          const unsigned char* q = line + x * (depth / 8);
          c = rgb(q[2], q[1], q[0]);
          break;
        }
        case 16: {   // x rrrrr ggggg bbbbb, each 5 bits scaled to 0-255 (truncated)
          const unsigned v = line[x * 2] | (line[x * 2 + 1] << 8);
          const auto widen = [](unsigned five) { return five * 255 / 31; };
          c = rgb(widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
          break;
        }
        default: {
          const int perByte = 8 / depth;
          const unsigned byte = line[x / perByte];
          // The leftmost pixel sits in the highest bits: at depth 4, pixel 0 shifts by 4 and pixel
          // 1 by 0.
          const int shift = 8 - depth * (static_cast<int>(x % perByte) + 1);
          const unsigned index = (byte >> shift) & ((1u << depth) - 1);
          // An index beyond the colour table stays 0, which is black.
          if (static_cast<int>(index) < colorCount) c = rgb(colors[index].rgbRed, colors[index].rgbGreen, colors[index].rgbBlue);
          break;
        }
      }
      out[x] = c;
    }
  }
  return TRUE;
}
