// Toolbar pictures of any bytes, shared by the four decoders' harnesses: the decoder answers
// within its limits (a picture part as large as its bitmap at most, never empty), and fitting it
// to two boxes stays inside each box.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "picture.h"

namespace picturefuzz {

using Decoder = bool (*)(const unsigned char*, size_t, int, int, COLORREF, TQWorkingPicture&);

inline void check(Decoder decode, const uint8_t* data, size_t size) {
  const int boxes[][2] = {{16, 15}, {64, 2000}};
  for (const auto& box : boxes) {
    TQWorkingPicture picture;
    if (!decode(data, size, box[0], box[1], RGB(192, 192, 192), picture)) {
      if (picture.bitmap) std::abort();   // a refusal leaves nothing
      continue;
    }
    const CSize made = picture.bitmap ? picture.bitmap->GetSize() : CSize();
    if (picture.width < 1 || picture.height < 1 || picture.width > made.cx || picture.height > made.cy) std::abort();
    std::unique_ptr<CBitmap> fitted;
    if (!tqFitPicture(picture, box[0], box[1], RGB(192, 192, 192), fitted)) continue;
    const CSize size = fitted->GetSize();
    if (size.cx < 1 || size.cy < 1 || size.cx > box[0] || size.cy > box[1]) std::abort();
  }
}

// The bitmap decoder takes no box.
inline bool decodeBmp(const unsigned char* bytes, size_t size, int, int, COLORREF, TQWorkingPicture& out) {
  return tqDecodeBmp(bytes, size, out);
}

}  // namespace picturefuzz
