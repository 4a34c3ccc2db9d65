// Pictures generated for the benchmarks, as their writers lay them out: a 24-bit Windows bitmap,
// a slide of vectors, a placeable Windows metafile and an enhanced metafile of line segments.
#pragma once

#include <cstdint>
#include <string>

namespace picturegen {

inline void u16(std::string& s, uint32_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>((v >> 8) & 0xFF); }
inline void u32(std::string& s, uint32_t v) { u16(s, v & 0xFFFF), u16(s, v >> 16); }

// A bottom-up 24-bit bitmap of width x height pixels of a pattern.
inline std::string bitmap(int width, int height) {
  std::string b;
  const uint32_t stride = static_cast<uint32_t>((width * 3 + 3) / 4 * 4), data = stride * static_cast<uint32_t>(height);
  b += "BM";
  u32(b, 54 + data), u32(b, 0), u32(b, 54), u32(b, 40), u32(b, static_cast<uint32_t>(width)), u32(b, static_cast<uint32_t>(height));
  u16(b, 1), u16(b, 24), u32(b, 0), u32(b, data), u32(b, 2835), u32(b, 2835), u32(b, 0), u32(b, 0);
  for (int y = 0; y < height; ++y)
    for (uint32_t x = 0; x < stride; ++x) b += static_cast<char>((x * 7 + static_cast<uint32_t>(y) * 13) & 0xFF);
  return b;
}

// A slide of 4000 x 3000 with `vectors` vectors, a colour every thousand.
inline std::string slide(int vectors) {
  std::string s = "Picture slides\r\n\x1a";
  s += '\x56', s += '\x02';
  u16(s, 4000), u16(s, 3000), u16(s, 0), u16(s, 0), u16(s, 0), u16(s, 0x1234);
  for (int i = 0; i < vectors; ++i) {
    if (i % 1000 == 0) u16(s, 0xFF00 | (i / 1000) % 256);
    u16(s, (i * 37) % 4000), u16(s, (i * 91) % 3000), u16(s, (i * 53) % 4000), u16(s, (i * 17) % 3000);
  }
  u16(s, 0xFC00);
  return s;
}

// A placeable metafile of 160 x 150 units drawing `segments` MoveTo/LineTo pairs.
inline std::string wmf(int segments) {
  std::string s;
  u32(s, 0x9AC6CDD7), u16(s, 0), u16(s, 0), u16(s, 0), u16(s, 160), u16(s, 150), u16(s, 1440), u32(s, 0);
  uint16_t sum = 0;
  for (size_t k = 0; k < s.size(); k += 2) sum ^= static_cast<uint16_t>(static_cast<uint8_t>(s[k]) | static_cast<uint8_t>(s[k + 1]) << 8);
  u16(s, sum);
  const uint32_t words = 9 + 5 + 5 + 10 * static_cast<uint32_t>(segments) + 3;
  u16(s, 1), u16(s, 9), u16(s, 0x0300), u32(s, words), u16(s, 0), u32(s, 5), u16(s, 0);
  u32(s, 5), u16(s, 0x020B), u16(s, 0), u16(s, 0);      // SetWindowOrg
  u32(s, 5), u16(s, 0x020C), u16(s, 150), u16(s, 160);  // SetWindowExt
  for (int i = 0; i < segments; ++i) {
    u32(s, 5), u16(s, 0x0214), u16(s, static_cast<uint32_t>(i * 7 % 150)), u16(s, static_cast<uint32_t>(i * 3 % 160));
    u32(s, 5), u16(s, 0x0213), u16(s, static_cast<uint32_t>(i * 11 % 150)), u16(s, static_cast<uint32_t>(i * 13 % 160));
  }
  u32(s, 3), u16(s, 0);
  return s;
}

// An enhanced metafile of 1000 x 1000 logical units drawing `segments` MoveToEx/LineTo pairs.
inline std::string emf(int segments) {
  const uint32_t records = 2 + 2 * static_cast<uint32_t>(segments), bytes = 88 + 32 * static_cast<uint32_t>(segments) + 20;
  std::string s;
  u32(s, 1), u32(s, 88);
  u32(s, 0), u32(s, 0), u32(s, 999), u32(s, 999);           // bounds
  u32(s, 0), u32(s, 0), u32(s, 25000), u32(s, 25000);       // frame, 0.01 mm
  u32(s, 0x464D4520), u32(s, 0x10000), u32(s, bytes), u32(s, records);
  u16(s, 1), u16(s, 0), u32(s, 0), u32(s, 0), u32(s, 0);
  u32(s, 1000), u32(s, 1000), u32(s, 250), u32(s, 250);     // device pixels and millimetres
  for (int i = 0; i < segments; ++i) {
    u32(s, 27), u32(s, 16), u32(s, static_cast<uint32_t>(i * 7 % 1000)), u32(s, static_cast<uint32_t>(i * 3 % 1000));
    u32(s, 54), u32(s, 16), u32(s, static_cast<uint32_t>(i * 11 % 1000)), u32(s, static_cast<uint32_t>(i * 13 % 1000));
  }
  u32(s, 14), u32(s, 20), u32(s, 0), u32(s, 16), u32(s, 20);
  return s;
}

}  // namespace picturegen
