// The loop engine of boundary.dll on arbitrary pieces: bytes become lines, arcs and circles on a
// coarse grid (so that ends meet, pieces overlap and arcs touch often) and a point to ask about.
// The engine must answer without fault, and every loop it answers must close.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "boundary/loops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t i = 0;
  auto next = [&]() -> int { return i < size ? data[i++] : 0; };
  auto coord = [&]() { return static_cast<int8_t>(next()) / 4.0; };
  std::vector<boundary::Piece> pieces;
  while (i + 7 < size && pieces.size() < 400) {
    int kind = next() % 3;
    if (kind == 0) {
      double x1 = coord(), y1 = coord(), x2 = coord(), y2 = coord();
      pieces.push_back(boundary::Piece::line({x1, y1}, {x2, y2}));
    } else {
      double cx = coord(), cy = coord(), r = next() / 8.0;
      double a = next() * 3.141592653589793 / 16, b = next() * 3.141592653589793 / 16;
      if (kind == 2) {
        a = 0;
        b = 3.141592653589793;
        pieces.push_back(boundary::Piece::arcOf({cx, cy}, r, b, a));
      }
      pieces.push_back(boundary::Piece::arcOf({cx, cy}, r, a, b));
    }
  }
  boundary::Arrangement arr(pieces);
  boundary::Point p{coord() + 0.13, coord() + 0.07};
  for (auto islands : {boundary::Islands::kNone, boundary::Islands::kDirect, boundary::Islands::kNested}) {
    for (const auto& loop : arr.find(p, islands)) {
      const auto& s = loop.segments;
      if (s.empty() || !(loop.area > 0)) std::abort();
      for (size_t k = 0; k < s.size(); ++k) {
        const auto& n = s[(k + 1) % s.size()];
        if (std::hypot(s[k].to.x - n.from.x, s[k].to.y - n.from.y) > 1e-9) std::abort();
      }
    }
  }
  return 0;
}
