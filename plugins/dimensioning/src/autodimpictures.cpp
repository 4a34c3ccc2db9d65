// A small one-bit raster with lines, arrowheads and circles, and the eleven pictures drawn with
// it. Coordinates are pixels, y downwards.
#include "autodimpictures.h"

#include <cmath>
#include <cstdlib>

namespace {

class Raster {
 public:
  Raster(int width, int height) : rows_(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')) {}

  void dot(int x, int y) {
    if (y >= 0 && y < static_cast<int>(rows_.size()) && x >= 0 && x < static_cast<int>(rows_[0].size()))
      rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
  }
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
  std::vector<std::string> rows() const { return rows_; }

 private:
  std::vector<std::string> rows_;
};

// The upper half of a stepped shaft on the axis y = 50: faces at x 10, 34, 58, 80 with the
// radii 18, 26, 14 (pixels), and its axis.
constexpr int kAxis = 50;
constexpr int kSteps[4] = {10, 34, 58, 80};
constexpr int kHeights[3] = {18, 26, 14};

void halfShaft(Raster& r, bool mirrored) {
  for (int s = 0; s < 3; ++s) {
    const int top = kAxis - kHeights[s];
    r.line(kSteps[s], top, kSteps[s + 1], top);
    if (mirrored) r.line(kSteps[s], 2 * kAxis - top, kSteps[s + 1], 2 * kAxis - top);
  }
  for (int f = 0; f < 4; ++f) {
    const int left = f > 0 ? kHeights[f - 1] : 0, right = f < 3 ? kHeights[f] : 0;
    const int high = left > right ? left : right, low = left > right ? right : left;
    r.line(kSteps[f], kAxis - high, kSteps[f], mirrored ? kAxis + high : kAxis - low);
  }
  r.line(4, kAxis, 86, kAxis, 4);
}

// Extension lines from the shaft's upper corners up to the row y.
void extensions(Raster& r, int y) {
  for (int f = 0; f < 4; ++f) {
    const int left = f > 0 ? kHeights[f - 1] : 0, right = f < 3 ? kHeights[f] : 0;
    const int top = kAxis - (left > right ? left : right);
    r.line(kSteps[f], top - 2, kSteps[f], y - 2);
  }
}

std::vector<std::string> chained() {
  Raster r(90, 60);
  halfShaft(r, false);
  extensions(r, 12);
  for (int f = 0; f < 3; ++f) r.dimension(kSteps[f], 14, kSteps[f + 1], 14);
  return r.rows();
}

std::vector<std::string> baseline() {
  Raster r(90, 60);
  halfShaft(r, false);
  extensions(r, 4);
  for (int f = 1; f < 4; ++f) r.dimension(kSteps[0], 20 - 6 * f + 6, kSteps[f], 20 - 6 * f + 6);
  return r.rows();
}

std::vector<std::string> ordinate() {
  Raster r(90, 60);
  halfShaft(r, false);
  for (int f = 0; f < 4; ++f) {
    r.line(kSteps[f], 20, kSteps[f], 6);
    r.line(kSteps[f] - 1, 4, kSteps[f] + 1, 4);
  }
  r.circle(kSteps[0], kAxis, 2);
  return r.rows();
}

// Diameters stacked to the right of the full shaft, innermost first.
std::vector<std::string> symmetric() {
  Raster r(90, 60);
  // A full shaft about y = 30.
  const int steps[4] = {4, 22, 40, 56};
  const int radii[3] = {10, 22, 14};
  for (int s = 0; s < 3; ++s) {
    r.line(steps[s], 30 - radii[s], steps[s + 1], 30 - radii[s]);
    r.line(steps[s], 30 + radii[s], steps[s + 1], 30 + radii[s]);
  }
  r.line(steps[0], 30 - radii[0], steps[0], 30 + radii[0]);
  r.line(steps[1], 30 - radii[1], steps[1], 30 + radii[1]);
  r.line(steps[2], 30 - radii[1], steps[2], 30 + radii[1]);
  r.line(steps[3], 30 - radii[2], steps[3], 30 + radii[2]);
  r.line(1, 30, 88, 30, 4);
  const int order[3] = {0, 2, 1};
  for (int k = 0; k < 3; ++k) {
    const int x = 64 + 8 * k, radius = radii[order[k]];
    r.dimension(x, 30 - radius, x, 30 + radius, 3);
    r.line(steps[order[k] + 1] + 2, 30 - radius, x + 2, 30 - radius, 0);
    r.line(steps[order[k] + 1] + 2, 30 + radius, x + 2, 30 + radius, 0);
  }
  return r.rows();
}

// Half diameters from the axis, stacked to the right of the upper half with extension lines
// from the steps; the half arrow stands at the axis.
std::vector<std::string> half() {
  Raster r(90, 60);
  halfShaft(r, false);
  const int order[3] = {2, 0, 1};
  for (int k = 0; k < 3; ++k) {
    const int x = 82 + 3 * k, top = kAxis - kHeights[order[k]];
    r.line(kSteps[order[k] + 1] + 2, top, x + 1, top);
    r.line(x, kAxis - 1, x, top);
    r.arrow(x, top, 0, -1, 3);
  }
  return r.rows();
}

// A diameter in the middle of each step of the full shaft.
std::vector<std::string> steps() {
  Raster r(90, 60);
  const int steps[4] = {6, 34, 60, 84};
  const int radii[3] = {14, 24, 10};
  for (int s = 0; s < 3; ++s) {
    r.line(steps[s], 30 - radii[s], steps[s + 1], 30 - radii[s]);
    r.line(steps[s], 30 + radii[s], steps[s + 1], 30 + radii[s]);
    const int x = (steps[s] + steps[s + 1]) / 2;
    r.dimension(x, 30 - radii[s] + 1, x, 30 + radii[s] - 1, 3);
  }
  r.line(steps[0], 30 - radii[0], steps[0], 30 + radii[0]);
  r.line(steps[1], 30 - radii[1], steps[1], 30 + radii[1]);
  r.line(steps[2], 30 - radii[1], steps[2], 30 + radii[1]);
  r.line(steps[3], 30 - radii[2], steps[3], 30 + radii[2]);
  r.line(1, 30, 88, 30, 4);
  return r.rows();
}

// A fillet between a vertical and a horizontal edge; its radius reached from the concave side.
std::vector<std::string> filletConcave() {
  Raster r(32, 32);
  r.line(4, 2, 4, 16);
  r.line(16, 28, 30, 28);
  r.circle(16, 16, 12, 3.14159, 4.71239);
  r.line(28, 4, 8, 24);
  r.arrow(8, 24, -1, 1, 4);
  return r.rows();
}

// The radius reached from the convex side, with the centre marked.
std::vector<std::string> filletConvex() {
  Raster r(32, 32);
  r.line(4, 2, 4, 16);
  r.line(16, 28, 30, 28);
  r.circle(16, 16, 12, 3.14159, 4.71239);
  r.line(14, 16, 18, 16);
  r.line(16, 14, 16, 18);
  r.line(16, 16, 8, 24);
  r.arrow(8, 24, -1, 1, 4);
  return r.rows();
}

std::vector<std::string> circleAcross() {
  Raster r(32, 32);
  r.circle(16, 16, 11);
  r.dimension(8, 24, 24, 8);
  r.line(24, 8, 29, 3);
  return r.rows();
}

std::vector<std::string> circleHorizontal() {
  Raster r(32, 32);
  r.circle(16, 19, 10);
  r.line(6, 18, 6, 3);
  r.line(26, 18, 26, 3);
  r.dimension(6, 5, 26, 5);
  return r.rows();
}

std::vector<std::string> circleVertical() {
  Raster r(32, 32);
  r.circle(13, 16, 10);
  r.line(14, 6, 29, 6);
  r.line(14, 26, 29, 26);
  r.dimension(27, 6, 27, 26);
  return r.rows();
}

struct Picture {
  int id;
  int width, height;
  std::vector<std::string> (*draw)();
};

// clang-format off
constexpr Picture kPictures[] = {
    {154, 90, 60, chained},      {155, 90, 60, ordinate},       {156, 90, 60, baseline},
    {157, 90, 60, symmetric},    {158, 32, 32, circleHorizontal}, {159, 32, 32, circleVertical},
    {160, 32, 32, circleAcross}, {161, 32, 32, filletConcave},  {162, 32, 32, filletConvex},
    {163, 90, 60, half},         {164, 90, 60, steps},
};
// clang-format on

}  // namespace

std::vector<std::string> tqAutoDimPicture(int id) {
  for (const Picture& p : kPictures)
    if (p.id == id) return p.draw();
  return {};
}

void tqAddAutoDimPictures(mfc::ResourceSet& set) {
  for (const Picture& p : kPictures) set.addBitmap(mfc::BitmapResource{p.id, CSize(p.width, p.height), p.draw()});
}
