// A small one-bit raster for the module's dialog pictures: dots, lines, filled arrowheads,
// dimension lines and circles, drawn as rows of '#' (drawn) and '.' (empty). Coordinates are
// pixels, y downwards; whatever falls outside the raster is dropped.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

class TQPictureRaster {
 public:
  TQPictureRaster(int width, int height)
      : rows_(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')) {}

  int width() const { return rows_.empty() ? 0 : static_cast<int>(rows_[0].size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  void dot(int x, int y) {
    if (y >= 0 && y < height() && x >= 0 && x < width()) rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
  }
  // A line of dots; with dash > 0, dash dots drawn and dash left out in turn.
  void line(int x0, int y0, int x1, int y1, int dash = 0) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy, step = 0;
    for (;;) {
      if (dash == 0 || (step / dash) % 2 == 0) dot(x0, y0);
      ++step;
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * error;
      if (e2 >= dy) error += dy, x0 += sx;
      if (e2 <= dx) error += dx, y0 += sy;
    }
  }
  // A filled arrowhead with its tip at (x, y), pointing along (dx, dy).
  void arrow(int x, int y, double dx, double dy, int size = 4) {
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    for (int i = 0; i <= size; ++i) {
      const double bx = x - ux * i, by = y - uy * i;
      const double half = i * 0.4;
      line(static_cast<int>(std::lround(bx - uy * half)), static_cast<int>(std::lround(by + ux * half)),
           static_cast<int>(std::lround(bx + uy * half)), static_cast<int>(std::lround(by - ux * half)));
    }
  }
  // A dimension line between two points with arrowheads at both ends.
  void dimension(int x0, int y0, int x1, int y1, int size = 4) {
    line(x0, y0, x1, y1);
    arrow(x0, y0, x0 - x1, y0 - y1, size);
    arrow(x1, y1, x1 - x0, y1 - y0, size);
  }
  void circle(double cx, double cy, double r, double from = 0.0, double to = 6.283185307179586) {
    const int steps = static_cast<int>(r * 8) + 16;
    for (int i = 0; i <= steps; ++i) {
      const double a = from + (to - from) * i / steps;
      dot(static_cast<int>(std::lround(cx + r * std::cos(a))), static_cast<int>(std::lround(cy - r * std::sin(a))));
    }
  }
  const std::vector<std::string>& rows() const { return rows_; }

 private:
  std::vector<std::string> rows_;
};
