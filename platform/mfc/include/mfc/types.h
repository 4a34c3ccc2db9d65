// Geometry value types of the MFC subset: CPoint, CSize and CRect (pixels, y down).
// A CRect holds left/top/right/bottom with right and bottom exclusive, as the Windows RECT does.
#pragma once

#include <algorithm>

#include "win/types.h"

// Every class of the subset is exported from libtqmfc, also into modules built with hidden visibility.
#define TQMFC __attribute__((visibility("default")))

class CPoint {
public:
  int x = 0;
  int y = 0;
  constexpr CPoint() = default;
  constexpr CPoint(int x_, int y_) : x(x_), y(y_) {}
  constexpr bool operator==(const CPoint&) const = default;
};

class CSize {
public:
  int cx = 0;
  int cy = 0;
  constexpr CSize() = default;
  constexpr CSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
  constexpr bool operator==(const CSize&) const = default;
  constexpr CSize operator+(CSize o) const { return {cx + o.cx, cy + o.cy}; }
};

class CRect {
public:
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr CRect() = default;
  constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr CRect(CPoint topLeft, CSize size)
      : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  constexpr void DeflateRect(int dx, int dy) { left += dx; right -= dx; top += dy; bottom -= dy; }
  constexpr void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
  constexpr bool operator==(const CRect&) const = default;
};
