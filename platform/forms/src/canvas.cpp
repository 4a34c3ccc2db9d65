// The drawing model of picture boxes: scale, pen state and the drawing methods, rasterised to
// pixel sets that are combined once per pixel with the pen by the DrawMode raster operation.
#include "forms/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/error.h"

namespace forms {

namespace {

// Turns drawing calls in user units into pixel changes on a target picture. A figure's coordinates
// pass through the scale and Round, its pixels gather in a PixelSetWriter, and Finish and then
// Apply combine them with the pen through RasterOp. Text goes to DrawText instead, while Cls and
// PaintPicture write pixels directly, without the draw mode. The current point is kept in user
// units; the drawing methods move it, except PaintPicture, and LineTo and Print start from it. In
// a user scale the target's pixel size decides how many pixels a unit covers.
constexpr double kPi = 3.14159265358979323846;

// Units of a standard ScaleMode per pixel (x and y).
double UnitsPerPixel(int mode, bool vertical) {
  // The factors assume 96 pixels to the inch: 1440 twips / 96 = 15 and 72 points / 96 = 0.75. A
  // character cell is 8 by 16 pixels, the one case where x and y differ. Callers handle vbUser
  // before they come here, since its units depend on the target.
  switch (mode) {
    case vbTwips: return 15;
    case vbPoints: return 0.75;
    case vbPixels: return 1;
    case vbCharacters: return vertical ? 1.0 / 16 : 1.0 / 8;
    case vbInches: return 1.0 / 96;
    case vbMillimeters: return 25.4 / 96;
    case vbCentimeters: return 2.54 / 96;
    case vbHimetric: return 2540.0 / 96;
    default: return 1;
  }
}

// Dash patterns of one-pixel lines (on, off, on, off, ...), in pixels.
const std::vector<int>& Pattern(int style) {
  // Static, so the returned reference stays valid. The solid pattern is empty: its period is 0,
  // which Segment takes as always on.
  static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
      dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case vbDash: return dash;
    case vbDot: return dot;
    case vbDashDot: return dashDot;
    case vbDashDotDot: return dashDotDot;
    default: return solid;
  }
}

// Halves go up, also below zero: 2.5 gives 3 and -0.5 gives 0. A plain cast would cut toward zero
// and crowd both sides of 0 onto one pixel.
long Round(double v) { return static_cast<long>(std::floor(v + 0.5)); }

}  // namespace

// d is the pixel already there, p the pen. Some operations undo themselves: with vbXorPen,
// 0x00FF00 and pen 0x0000FF give 0x00FFFF, and a second pass gives 0x00FF00 again. So a figure
// must not combine a pixel twice.
Color RasterOp(int mode, Color d, Color p) {
  d &= 0xFFFFFF;
  p &= 0xFFFFFF;
  Color r;
  switch (mode) {
    case vbBlackness: r = 0; break;
    case vbNotMergePen: r = ~(d | p); break;
    case vbMaskNotPen: r = d & ~p; break;
    case vbNotCopyPen: r = ~p; break;
    case vbMaskPenNot: r = p & ~d; break;
    case vbInvert: r = ~d; break;
    case vbXorPen: r = d ^ p; break;
    case vbNotMaskPen: r = ~(d & p); break;
    case vbMaskPen: r = d & p; break;
    case vbNotXorPen: r = ~(d ^ p); break;
    case vbNop: r = d; break;
    case vbMergeNotPen: r = d | ~p; break;
    case vbMergePenNot: r = p | ~d; break;
    case vbMergePen: r = d | p; break;
    case vbWhiteness: r = 0xFFFFFF; break;
    default: r = p; break;
  }
  // The complements above set the top byte, so it is cleared once more.
  return r & 0xFFFFFF;
}

// Collects the pixels of one figure, each once, then combines them with a colour.
class PixelSetWriter {
 public:
  explicit PixelSetWriter(const Picture& target) : w_(target.Width()), h_(target.Height()) {}

  void Add(long x, long y) {
    // Clipping happens here, so figures may run past the edges. The index counts row by row with
    // the width taken in the constructor, so Apply needs a target of that same size.
    if (x >= 0 && y >= 0 && x < w_ && y < h_) idx_.push_back(y * w_ + x);
  }
  // A round pen of `width` pixels centred on (x, y).
  void Stamp(long x, long y, int width) {
    if (width <= 1) {
      Add(x, y);
      return;
    }
    // Pixels whose centre lies within the radius are kept. Width 4: c = 1.5 and r2 = 4, so a
    // corner (4.5) drops out and 12 of 16 pixels stay, from x - 2 to x + 1; an even pen reaches
    // one pixel further left and up.
    const double c = (width - 1) / 2.0, r2 = (width / 2.0) * (width / 2.0);
    const long base = width / 2;
    for (int j = 0; j < width; ++j)
      for (int i = 0; i < width; ++i)
        if ((i - c) * (i - c) + (j - c) * (j - c) <= r2) Add(x - base + i, y - base + j);
  }
  // A line of pixels (Bresenham), both ends included, with a dash pattern for one-pixel pens.
  void Segment(long x0, long y0, long x1, long y1, int width, int style) {
    const std::vector<int>& pattern = width <= 1 ? Pattern(style) : Pattern(vbSolid);
    long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
    const long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // err weighs the x steps against the y steps. From (0,0) to (3,1) it starts at 3 - 1 = 2 and
    // the loop visits (0,0), (1,0), (2,1) and (3,1). Both tests below must use the same e2, since
    // one pass may step in x and y.
    long err = dx + dy;
    long step = 0;
    long period = 0;
    for (int p : pattern) period += p;
    for (;;) {
      bool on = true;
      if (period > 0) {
        // Even entries of the pattern draw and odd ones skip. With {3, 3}, steps 0 to 2 are on, 3
        // to 5 off, and step 6 starts over. The count begins at 0 in each call, so the dashes
        // restart at each side of a box.
        long at = step % period, k = 0;
        for (size_t i = 0; i < pattern.size(); ++i) {
          if (at < k + pattern[i]) { on = (i % 2) == 0; break; }
          k += pattern[i];
        }
      }
      if (on) Stamp(x0, y0, width);
      ++step;
      if (x0 == x1 && y0 == y1) break;
      const long e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  }
  void Rect(long x0, long y0, long x1, long y1) {
    for (long y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      for (long x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Add(x, y);
  }
  // Must run before Contains, Remove and Apply: the first two need sorted indexes, and Apply would
  // combine a repeated pixel twice.
  void Finish() {
    std::sort(idx_.begin(), idx_.end());
    idx_.erase(std::unique(idx_.begin(), idx_.end()), idx_.end());
  }
  bool Contains(long i) const { return std::binary_search(idx_.begin(), idx_.end(), i); }
  // Drops the pixels that `other` holds (both finished).
  void Remove(const PixelSetWriter& other) {
    std::vector<long> keep;
    std::set_difference(idx_.begin(), idx_.end(), other.idx_.begin(), other.idx_.end(), std::back_inserter(keep));
    idx_ = std::move(keep);
  }
  void Apply(Picture& target, int mode, Color color) const {
    uint32_t* d = target.Data();
    if (!d) return;
    const Color pen = ResolveColor(color);
    for (long i : idx_) d[i] = RasterOp(mode, d[i], pen);
  }

 private:
  long w_, h_;
  std::vector<long> idx_;
};

Canvas::Canvas() = default;

// Scale and current point stay as they are. A standard mode's width and height follow the new
// picture's size; a user scale keeps its span, so its units stretch or shrink.
void Canvas::SetTarget(Picture target) { target_ = std::move(target); }

// --- Scale -------------------------------------------------------------------------------------

void Canvas::SetScaleMode(int mode) {
  if (mode < vbUser || mode > vbHimetric) RaiseInvalidProperty();
  if (mode == vbUser) {
    // Entering the user scale freezes the values in force, so the picture's coordinates do not
    // jump. They are read while scaleMode_ still holds the old mode; setting it first would return
    // the stale user values.
    if (scaleMode_ != vbUser) {
      scaleLeft_ = ScaleLeft();
      scaleTop_ = ScaleTop();
      scaleWidth_ = ScaleWidth();
      scaleHeight_ = ScaleHeight();
    }
    scaleMode_ = vbUser;
    return;
  }
  scaleMode_ = mode;
  currentX_ = currentY_ = 0;
}

void Canvas::standardScale() {
  // The setters call this before they store their value, for the switch overwrites all four scale
  // fields. Changing one thus keeps the other three as they were.
  if (scaleMode_ != vbUser) SetScaleMode(vbUser);
}

double Canvas::ScaleLeft() const { return scaleMode_ == vbUser ? scaleLeft_ : 0; }
double Canvas::ScaleTop() const { return scaleMode_ == vbUser ? scaleTop_ : 0; }
double Canvas::ScaleWidth() const {
  return scaleMode_ == vbUser ? scaleWidth_ : PixelWidth() * UnitsPerPixel(scaleMode_, false);
}
double Canvas::ScaleHeight() const {
  return scaleMode_ == vbUser ? scaleHeight_ : PixelHeight() * UnitsPerPixel(scaleMode_, true);
}
void Canvas::SetScaleLeft(double v) { standardScale(); scaleLeft_ = v; }
void Canvas::SetScaleTop(double v) { standardScale(); scaleTop_ = v; }
void Canvas::SetScaleWidth(double v) {
  // A zero span would leave no pixels per unit. A negative one is allowed and turns the axis
  // round.
  if (v == 0) RaiseInvalidProperty();
  standardScale();
  scaleWidth_ = v;
}
void Canvas::SetScaleHeight(double v) {
  if (v == 0) RaiseInvalidProperty();
  standardScale();
  scaleHeight_ = v;
}

// The corners may be given in any order. Scale(0, 10, 10, 0) on a target 100 pixels high gives top
// 10 and height -10, so y = 10 lands on pixel 0 and y = 0 on pixel 100: y grows upward.
void Canvas::Scale(double x1, double y1, double x2, double y2) {
  if (x2 == x1 || y2 == y1) RaiseInvalidCall();
  scaleMode_ = vbUser;
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleWidth_ = x2 - x1;
  scaleHeight_ = y2 - y1;
}

void Canvas::Scale() { SetScaleMode(vbTwips); }

double Canvas::pxPerUnitX() const {
  const double sw = ScaleWidth();
  // The span is 0 when a standard mode meets a target without pixels. The 0 returned then makes
  // FromPixelX answer the left edge instead of dividing by it.
  return sw == 0 ? 0 : PixelWidth() / sw;
}
double Canvas::pxPerUnitY() const {
  const double sh = ScaleHeight();
  return sh == 0 ? 0 : PixelHeight() / sh;
}

double Canvas::ToPixelX(double x) const { return (x - ScaleLeft()) * pxPerUnitX(); }
double Canvas::ToPixelY(double y) const { return (y - ScaleTop()) * pxPerUnitY(); }
double Canvas::FromPixelX(double px) const {
  const double k = pxPerUnitX();
  return k == 0 ? ScaleLeft() : ScaleLeft() + px / k;
}
double Canvas::FromPixelY(double py) const {
  const double k = pxPerUnitY();
  return k == 0 ? ScaleTop() : ScaleTop() + py / k;
}

// Converts a length, not a position, by way of pixels, so the scale's origin plays no part: 1440
// twips / 15 = 96 pixels, times 1 / 96 = 1 inch. A negative `to` means the current mode.
double Canvas::ScaleX(double width, int from, int to) const {
  if (to < 0) to = scaleMode_;
  auto perPixel = [&](int mode) {
    if (mode == vbUser) return PixelWidth() == 0 ? 0.0 : ScaleWidth() / PixelWidth();
    return UnitsPerPixel(mode, false);
  };
  const double f = perPixel(from);
  if (f == 0) return 0;
  return width / f * perPixel(to);
}

double Canvas::ScaleY(double height, int from, int to) const {
  if (to < 0) to = scaleMode_;
  auto perPixel = [&](int mode) {
    if (mode == vbUser) return PixelHeight() == 0 ? 0.0 : ScaleHeight() / PixelHeight();
    return UnitsPerPixel(mode, true);
  };
  const double f = perPixel(from);
  if (f == 0) return 0;
  return height / f * perPixel(to);
}

// --- State ---------------------------------------------------------------------------------------

void Canvas::SetFillStyle(int s) {
  if (s < 0 || s > 7) RaiseInvalidProperty();
  fillStyle_ = s;
}
void Canvas::SetDrawWidth(int w) {
  if (w < 1 || w > 32767) RaiseInvalidProperty();
  drawWidth_ = w;
}
void Canvas::SetDrawStyle(int s) {
  if (s < 0 || s > 6) RaiseInvalidProperty();
  drawStyle_ = s;
}
void Canvas::SetDrawMode(int m) {
  if (m < 1 || m > 16) RaiseInvalidProperty();
  drawMode_ = m;
}

// --- Drawing -------------------------------------------------------------------------------------

void Canvas::Cls() {
  target_.Fill(backColor_);
  if (!background_.Empty()) {
    for (int y = 0; y < std::min(background_.Height(), target_.Height()); ++y)
      for (int x = 0; x < std::min(background_.Width(), target_.Width()); ++x)
        target_.SetPixel(x, y, background_.Pixel(x, y));
  }
  currentX_ = currentY_ = 0;
}

void Canvas::Line(double x1, double y1, double x2, double y2, std::optional<Color> color, LineBox box) {
  const Color pen = color ? *color : foreColor_;
  const long px1 = Round(ToPixelX(x1)), py1 = Round(ToPixelY(y1));
  const long px2 = Round(ToPixelX(x2)), py2 = Round(ToPixelY(y2));
  // Set before the early return, so an invisible line still moves the current point for a
  // following LineTo.
  currentX_ = x2;
  currentY_ = y2;
  if (drawStyle_ == vbInvisible && box != LineBox::BF) return;
  PixelSetWriter outline(target_);
  if (box == LineBox::BF) {
    outline.Rect(px1, py1, px2, py2);
    outline.Finish();
    outline.Apply(target_, drawMode_, pen);
    return;
  }
  if (box == LineBox::B) {
    // Neighbouring sides share their corner pixels. One set for all four sides keeps a corner from
    // being combined twice, which under vbInvert would restore it.
    outline.Segment(px1, py1, px2, py1, drawWidth_, drawStyle_);
    outline.Segment(px2, py1, px2, py2, drawWidth_, drawStyle_);
    outline.Segment(px2, py2, px1, py2, drawWidth_, drawStyle_);
    outline.Segment(px1, py2, px1, py1, drawWidth_, drawStyle_);
    outline.Finish();
    if (fillStyle_ == vbFSSolid) {
      PixelSetWriter fill(target_);
      fill.Rect(px1, py1, px2, py2);
      fill.Finish();
      // The fill gives up the outline's pixels, so neither colour is combined on top of the other.
      fill.Remove(outline);
      fill.Apply(target_, drawMode_, fillColor_);
    }
    if (drawStyle_ != vbInvisible) outline.Apply(target_, drawMode_, pen);
    return;
  }
  outline.Segment(px1, py1, px2, py2, drawWidth_, drawStyle_);
  outline.Finish();
  outline.Apply(target_, drawMode_, pen);
}

void Canvas::LineTo(double x2, double y2, std::optional<Color> color, LineBox box) {
  Line(currentX_, currentY_, x2, y2, color, box);
}

void Canvas::PSet(double x, double y, std::optional<Color> color) {
  PixelSetWriter set(target_);
  set.Stamp(Round(ToPixelX(x)), Round(ToPixelY(y)), drawWidth_);
  set.Finish();
  set.Apply(target_, drawMode_, color ? *color : foreColor_);
  currentX_ = x;
  currentY_ = y;
}

long Canvas::Point(double x, double y) const {
  const long px = Round(ToPixelX(x)), py = Round(ToPixelY(y));
  // Checked before the pixel is read; -1 cannot be mistaken for a colour.
  if (px < 0 || py < 0 || px >= PixelWidth() || py >= PixelHeight()) return -1;
  return static_cast<long>(target_.Pixel(static_cast<int>(px), static_cast<int>(py)));
}

void Canvas::Circle(double x, double y, double radius, std::optional<Color> color, std::optional<double> start,
                    std::optional<double> end, std::optional<double> aspect) {
  if (radius < 0) RaiseInvalidCall();
  double a = aspect ? std::fabs(*aspect) : 1.0;
  if (a == 0 || !std::isfinite(a)) RaiseInvalidCall();
  // All arguments are checked before the current point moves, so a failing call changes nothing.
  // The small margin admits a full turn that was rounded up slightly.
  for (const std::optional<double>& angle : {start, end})
    if (angle && (std::fabs(*angle) > 2 * kPi + 1e-6 || !std::isfinite(*angle))) RaiseInvalidCall();
  const Color pen = color ? *color : foreColor_;
  currentX_ = x;
  currentY_ = y;
  // The radius is measured in horizontal units on both axes, so a circle stays round in pixels
  // even when x and y are scaled differently.
  const double rpx = radius * std::fabs(pxPerUnitX());
  // The radius becomes the longer half-axis. With 100 pixels, aspect 0.5 gives 100 by 50 and
  // aspect 2 gives 50 by 100.
  const double rx = a < 1 ? rpx : rpx / a;
  const double ry = a < 1 ? rpx * a : rpx;
  const double cx = ToPixelX(x), cy = ToPixelY(y);
  const bool full = !start && !end;
  double s = start ? std::fabs(*start) : 0.0;
  double e = end ? std::fabs(*end) : 2 * kPi;
  const bool pieStart = start && *start < 0, pieEnd = end && *end < 0;
  if (!full) {
    // The arc runs from start up to end, past zero if need be: start 3π/2 and end π/2 make the end
    // 5π/2, a span of π.
    if (e <= s) e += 2 * kPi;
    if (e - s > 2 * kPi) e = s + 2 * kPi;
  }
  auto at = [&](double t, long& px, long& py) {
    px = Round(cx + rx * std::cos(t));
    // Pixel rows count downward, so the minus makes angles run anticlockwise.
    py = Round(cy - ry * std::sin(t));
  };
  PixelSetWriter outline(target_);
  const double span = full ? 2 * kPi : e - s;
  // Enough steps to keep each chord under a pixel: half-axes of 10 and a full turn give 20 * 6.283
  // * 1.5, rounded up to 189. At least 8 are taken, however small the figure.
  const int steps = std::max(8, static_cast<int>(std::ceil((rx + ry) * span * 1.5)));
  long lx, ly;
  at(s, lx, ly);
  for (int i = 1; i <= steps; ++i) {
    long nx, ny;
    at(s + span * i / steps, nx, ny);
    outline.Segment(lx, ly, nx, ny, drawWidth_, vbSolid);
    lx = nx;
    ly = ny;
  }
  const long pcx = Round(cx), pcy = Round(cy);
  // A negative angle asks for a line from the centre to that end of the arc; its absolute value is
  // the angle itself.
  if (pieStart) {
    at(s, lx, ly);
    outline.Segment(pcx, pcy, lx, ly, drawWidth_, vbSolid);
  }
  if (pieEnd) {
    at(e, lx, ly);
    outline.Segment(pcx, pcy, lx, ly, drawWidth_, vbSolid);
  }
  outline.Finish();
  if (full && fillStyle_ == vbFSSolid && ry > 0 && rx > 0) {
    PixelSetWriter fill(target_);
    for (long py = static_cast<long>(std::ceil(cy - ry)); py <= static_cast<long>(std::floor(cy + ry)); ++py) {
      const double dy = (py - cy) / ry;
      // Keeps the root below from a negative argument if rounding puts a row just outside the
      // ellipse.
      if (std::fabs(dy) > 1) continue;
      const double half = rx * std::sqrt(1 - dy * dy);
      for (long px = static_cast<long>(std::ceil(cx - half)); px <= static_cast<long>(std::floor(cx + half)); ++px)
        fill.Add(px, py);
    }
    fill.Finish();
    fill.Remove(outline);
    fill.Apply(target_, drawMode_, fillColor_);
  }
  if (drawStyle_ != vbInvisible) outline.Apply(target_, drawMode_, pen);
}

void Canvas::Print(std::string_view text, bool newline) {
  long px = Round(ToPixelX(currentX_)), py = Round(ToPixelY(currentY_));
  const int lineHeight = LineHeight(font_);
  std::string_view rest = text;
  long lastWidth = 0;
  for (;;) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    // The text is split at the line feed, so a carriage return before it is still at the end of
    // the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!fontTransparent_) {
      PixelSetWriter back(target_);
      TextExtent ext = MeasureText(font_, line);
      back.Rect(px, py, px + ext.width - 1, py + lineHeight - 1);
      back.Finish();
      // The background replaces what lay there whatever the draw mode; that mode is applied to the
      // letters only.
      back.Apply(target_, vbCopyPen, backColor_);
    }
    DrawText(target_, font_, line, static_cast<int>(px), static_cast<int>(py), foreColor_, drawMode_);
    lastWidth = MeasureText(font_, line).width;
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
    py += lineHeight;
  }
  if (newline) {
    // The next line starts at the scale's left edge, not where this text began. Without a newline
    // the point stays on the last line, just behind its text.
    currentX_ = ScaleLeft();
    currentY_ = FromPixelY(static_cast<double>(py + lineHeight));
  } else {
    currentX_ = FromPixelX(static_cast<double>(px + lastWidth));
    currentY_ = FromPixelY(static_cast<double>(py));
  }
}

double Canvas::TextWidth(std::string_view text) const {
  // vbUser stands for the scale in force here, also in a standard mode, because ScaleX then
  // divides ScaleWidth by the pixel width. The absolute value covers a scale with a negative span.
  return std::fabs(ScaleX(MeasureText(font_, text).width, vbPixels, vbUser));
}

double Canvas::TextHeight(std::string_view text) const {
  return std::fabs(ScaleY(MeasureText(font_, text).height, vbPixels, vbUser));
}

void Canvas::PaintPicture(const Picture& picture, double x, double y, std::optional<double> width,
                          std::optional<double> height) {
  if (picture.Empty()) RaiseInvalidCall();
  const double px0 = ToPixelX(x), py0 = ToPixelY(y);
  // Without a size the picture keeps its own pixels, one to one. A size whose sign differs from
  // the scale's comes out negative and mirrors the picture; the left and top edges below are then
  // the smaller coordinates.
  const double pw = width ? *width * pxPerUnitX() : picture.Width();
  const double ph = height ? *height * pxPerUnitY() : picture.Height();
  const long w = std::labs(Round(pw)), h = std::labs(Round(ph));
  if (w == 0 || h == 0) return;
  const long left = Round(std::min(px0, px0 + pw)), top = Round(std::min(py0, py0 + ph));
  const bool flipX = pw < 0, flipY = ph < 0;
  for (long j = 0; j < h; ++j)
    for (long i = 0; i < w; ++i) {
      // Takes the nearest source pixel at or before the place: a picture 2 wide drawn 4 wide reads
      // columns 0, 0, 1, 1, or 1, 1, 0, 0 when flipped. As i stays below w, sx stays inside the
      // picture.
      long sx = i * picture.Width() / w, sy = j * picture.Height() / h;
      if (flipX) sx = picture.Width() - 1 - sx;
      if (flipY) sy = picture.Height() - 1 - sy;
      target_.SetPixel(static_cast<int>(left + i), static_cast<int>(top + j),
                       picture.Pixel(static_cast<int>(sx), static_cast<int>(sy)));
    }
}

}  // namespace forms
