// The eleven pictures of the quick dimensioning settings dialog, drawn on a one-bit raster.
// Coordinates are pixels, y downwards.
#include "autodimpictures.h"

#include "pictureraster.h"

namespace {

using Raster = TQPictureRaster;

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
