// System colours, pens, brushes, bitmaps and the device context of the headless model: texts
// recorded, and pixels drawn on the forms runtime's canvas when the context has a raster.
// The forms headers come first: the window macros (RGB) would change their names.
#include "forms/canvas.h"
#include "forms/error.h"
#include "forms/font.h"
#include "forms/picture.h"

#include "mfc/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "mfc/resources.h"
#include "win/paths.h"
#include "window_model.h"

namespace {

// Maps each live context's handle to its object for CDC::FromHandle. The pointers are not owned:
// the constructor adds an entry and the destructor removes it. The table is built on first use, so
// a context created during static initialisation finds it ready.
std::map<HDC, CDC*>& contexts() {
  static std::map<HDC, CDC*> table;
  return table;
}

// The same kind of table for bitmaps. An entry exists from a successful creation or load until
// DeleteObject, so a CBitmap without a handle is not listed.
std::map<HBITMAP, CBitmap*>& bitmaps() {
  static std::map<HBITMAP, CBitmap*> table;
  return table;
}

// Handles are plain counters that go up by 4 and are not reused, so a stale handle finds nothing.
// Contexts and bitmaps are looked up in separate tables, so equal values in the two ranges cannot
// be confused.
uintptr_t gNextDc = 0x70000;
uintptr_t gNextBitmap = 0x78000;

// A canvas over a raster in pixels, with a pen and a brush.
forms::Canvas canvasOn(const std::shared_ptr<forms::Picture>& raster, const CPen* pen, const CBrush* brush) {
  // The mask keeps the three colour bytes. A width of 0 is drawn as 1, and the style is clamped to
  // the range 0 to 5.
  forms::Canvas c;
  c.SetTarget(*raster);
  c.SetScaleMode(forms::vbPixels);
  if (pen) {
    c.SetForeColor(pen->m_color & 0xFFFFFF);
    c.SetDrawWidth(std::max(1, pen->m_width));
    c.SetDrawStyle(std::clamp(pen->m_style, 0, 5));
  }
  // With no brush, or a hollow one, the fill settings stay as the new canvas has them.
  if (brush && !brush->IsHollow()) {
    c.SetFillStyle(forms::vbFSSolid);
    c.SetFillColor(brush->GetColor() & 0xFFFFFF);
  }
  return c;
}

// Clips a segment to the rectangle (Liang-Barsky); false when nothing of it is inside. Lines
// are drawn only as far as they can touch the raster, so huge coordinates cost nothing.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin, double xmax, double ymax) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  // Each pair p, q stands for one side of the rectangle, in the order left, right, top, bottom. A
  // point at parameter t is inside that side while t * p <= q.
  const double p[] = {-dx, dx, -dy, dy}, q[] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side: it is either wholly outside, or the side sets no
    // limit. The test also keeps the division below from dividing by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the segment enters across this side, so it raises the start; a positive p
    // lowers the end. From (-10,5) to (10,5) with xmin 0, p is -20 and q is -10, so t0 becomes 0.5
    // and the clipped line starts at x = 0.
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The start is saved because x0 and y0 are overwritten before the new end is worked out from
  // them.
  const double sx = x0, sy = y0;
  x0 = sx + t0 * dx, y0 = sy + t0 * dy;
  x1 = sx + t1 * dx, y1 = sy + t1 * dy;
  return true;
}

// A line in device pixels on a raster with a pen, clipped to the raster and a margin of the
// pen's width. A solid one-pixel pen sets the pixels of the line (Bresenham, both ends) itself,
// exactly as the canvas would, without making one.
void rasterLine(forms::Picture& raster, const CPen& pen, CPoint from, CPoint to) {
  if (pen.m_style == PS_NULL) return;
  const double margin = std::max(1, pen.m_width) + 2.0;
  double x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  if (!clipSegment(x0, y0, x1, y1, -margin, -margin, raster.Width() + margin, raster.Height() + margin)) return;
  if (pen.m_style != PS_SOLID || pen.m_width > 1) {
    // canvasOn takes a shared pointer, but the raster is only borrowed here. The empty deleter
    // keeps this temporary pointer from freeing it.
    forms::Canvas c = canvasOn(std::shared_ptr<forms::Picture>(&raster, [](forms::Picture*) {}), &pen, nullptr);
    c.Line(std::round(x0), std::round(y0), std::round(x1), std::round(y1));
    return;
  }
  long ax = std::lround(x0), ay = std::lround(y0);
  const long bx = std::lround(x1), by = std::lround(y1);
  const long dx = std::labs(bx - ax), dy = -std::labs(by - ay);
  const long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  const long width = raster.Width(), height = raster.Height();
  const uint32_t colour = pen.m_color & 0xFFFFFF;
  uint32_t* pixels = raster.Data();
  // dy is held as a negative number, so one error term serves both axes and all directions. From
  // (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the pixels set are (0,0), (1,0), (2,1)
  // and (3,1).
  long err = dx + dy;
  for (;;) {
    // The ends may lie in the margin outside the raster, so every pixel is tested before it is
    // written.
    if (ax >= 0 && ay >= 0 && ax < width && ay < height) pixels[ay * width + ax] = colour;
    // The end is tested after the pixel is set, so a line of zero length still sets one pixel.
    if (ax == bx && ay == by) break;
    const long e2 = 2 * err;
    if (e2 >= dy) err += dy, ax += sx;
    if (e2 <= dx) err += dx, ay += sy;
  }
}

// A coordinate far outside any raster, kept in range: shapes reaching further are cut there.
int clampCoordinate(double v) { return static_cast<int>(std::clamp(v, -1.0e8, 1.0e8)); }

}  // namespace

// The default grey also answers for COLOR_BTNFACE, which is the background of loaded bitmaps and
// of new window pictures. CListCtrl::Print compares recorded text colours with COLOR_GRAYTEXT, so
// that value must stay distinct from the ordinary text colours.
COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    default: return RGB(192, 192, 192);
  }
}

// The values are stored even when the style is out of range and FALSE is returned.
BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  m_style = style;
  m_width = width;
  m_color = color;
  return style >= PS_SOLID && style <= PS_NULL;
}

// ---------------------------------------------------------------------------------------------
// CBitmap

CBitmap::CBitmap() = default;

// DeleteObject does nothing without a handle, so destroying a bitmap that was not created or was
// already deleted is harmless.
CBitmap::~CBitmap() { DeleteObject(); }

// A bitmap that already has a handle is refused, so DeleteObject must come before reuse. Each side
// must be from 1 to 16384 pixels.
BOOL CBitmap::CreateBitmap(int width, int height, COLORREF fill) {
  if (m_hBitmap || width <= 0 || height <= 0 || width > 16384 || height > 16384) return FALSE;
  m_picture = std::make_shared<forms::Picture>(width, height, fill & 0xFFFFFF);
  m_hBitmap = reinterpret_cast<HBITMAP>(gNextBitmap);
  gNextBitmap += 4;
  bitmaps()[m_hBitmap] = this;
  return TRUE;
}

// The context is ignored, and the new bitmap starts out white.
BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) { return CreateBitmap(width, height, RGB(255, 255, 255)); }

// Fails when no resource set is current, when the id is unknown, or when this object already holds
// a bitmap.
BOOL CBitmap::LoadBitmap(UINT id) {
  const mfc::ResourceSet* set = mfc::currentResources();
  const mfc::BitmapResource* b = set ? set->bitmap(static_cast<int>(id)) : nullptr;
  if (!b || m_hBitmap) return FALSE;
  if (b->size.cx > 0 && b->size.cy > 0) {
    if (!CreateBitmap(b->size.cx, b->size.cy, GetSysColor(COLOR_BTNFACE))) return FALSE;
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT) & 0xFFFFFF;
    // Rows and columns beyond the declared size are cut off. Where the rows are shorter than that
    // size, the button-face background stays.
    for (size_t y = 0; y < b->rows.size() && static_cast<int>(y) < b->size.cy; ++y)
      for (size_t x = 0; x < b->rows[y].size() && static_cast<int>(x) < b->size.cx; ++x)
        if (b->rows[y][x] == '#') m_picture->SetPixel(static_cast<int>(x), static_cast<int>(y), ink);
    return TRUE;
  }
  // A bitmap declared without a size: loaded, with no pixels.
  m_picture = std::make_shared<forms::Picture>();
  // It still gets a handle, so FromHandle finds it, but GetSize gives an empty size and selecting
  // it leaves a context without a raster.
  m_hBitmap = reinterpret_cast<HBITMAP>(gNextBitmap);
  gNextBitmap += 4;
  bitmaps()[m_hBitmap] = this;
  return TRUE;
}

// The flags and the colour map are ignored; the bitmap is loaded with its usual colours.
BOOL CBitmap::LoadMappedBitmap(UINT id, UINT, void*, int) { return LoadBitmap(id); }

BOOL CBitmap::DeleteObject() {
  if (!m_hBitmap) return FALSE;
  // The handle is the key of the table, so the entry has to go before the handle is cleared.
  bitmaps().erase(m_hBitmap);
  m_hBitmap = nullptr;
  // Only this object's share of the picture is dropped. A context that has the bitmap selected
  // holds its own share, so its raster stays valid.
  m_picture.reset();
  return TRUE;
}

CSize CBitmap::GetSize() const {
  return m_picture && !m_picture->Empty() ? CSize(m_picture->Width(), m_picture->Height()) : CSize();
}

// CLR_INVALID answers for a missing picture as well as for a point outside it.
COLORREF CBitmap::GetPixel(int x, int y) const {
  if (!m_picture || m_picture->Empty() || x < 0 || y < 0 || x >= m_picture->Width() || y >= m_picture->Height()) return CLR_INVALID;
  return m_picture->Pixel(x, y);
}

// Only forms::Error is turned into FALSE; any other exception passes through to the caller.
BOOL CBitmap::SavePng(const std::string& path) const {
  if (!m_picture || m_picture->Empty()) return FALSE;
  try {
    forms::SavePng(*m_picture, path);
  } catch (const forms::Error&) {
    return FALSE;
  }
  return TRUE;
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
  auto it = bitmaps().find(bitmap);
  return it == bitmaps().end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// CDC

CDC::CDC() {
  // Every context gets its handle here, so it can be found through FromHandle even if it has no
  // raster.
  m_hDC = reinterpret_cast<HDC>(gNextDc);
  gNextDc += 4;
  contexts()[m_hDC] = this;
}

CDC::~CDC() { contexts().erase(m_hDC); }

CDC* CDC::FromHandle(HDC hdc) {
  auto it = contexts().find(hdc);
  return it == contexts().end() ? nullptr : it->second;
}

// Like the two setters below, this returns the previous value, so a caller can put it back
// afterwards.
COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }

COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_bkColor, color); }

int CDC::SetBkMode(int mode) { return std::exchange(m_bkMode, mode); }

// The brush colour is noted as the last fill even if the brush is hollow or the rectangle is null;
// pixels need both a rectangle and a solid brush.
void CDC::FillRect(const CRect* rect, CBrush* brush) {
  if (!brush) return;
  m_lastFill = brush->GetColor();
  if (rect && !brush->IsHollow()) FillSolidRect(rect, brush->GetColor());
}

void CDC::FillSolidRect(const CRect* rect, COLORREF color) {
  // Set before the raster test, so a context that only records still knows its last fill colour.
  m_lastFill = color;
  if (!m_raster || !rect) return;
  // Right and bottom are exclusive, and the loops are cut to the raster, so a rectangle partly or
  // wholly outside is allowed.
  for (int y = std::max(rect->top, 0); y < std::min(rect->bottom, m_raster->Height()); ++y)
    for (int x = std::max(rect->left, 0); x < std::min(rect->right, m_raster->Width()); ++x)
      m_raster->SetPixel(x, y, color & 0xFFFFFF);
}

void CDC::FrameRect(const CRect* rect, CBrush* brush) {
  if (!rect || !brush || rect->IsRectEmpty()) return;
  const COLORREF c = brush->GetColor();
  // Four strips one pixel thick, all inside the rectangle. For (0,0,10,5) the bottom strip covers
  // row 4 and the right strip column 9.
  const CRect sides[] = {{rect->left, rect->top, rect->right, rect->top + 1},
                         {rect->left, rect->bottom - 1, rect->right, rect->bottom},
                         {rect->left, rect->top, rect->left + 1, rect->bottom},
                         {rect->right - 1, rect->top, rect->right, rect->bottom}};
  for (const CRect& side : sides) FillSolidRect(&side, c);
}

void CDC::rasterText(const std::string& text, int x, int y) {
  if (!m_raster) return;
  // Static, so the font is made once, at the first text drawn on a raster.
  static const forms::Font font("MS Sans Serif", 8);
  int cell = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;   // one UTF-8 character
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    // Each character gets a cell of fixed width whatever its glyph, so the drawn text takes the
    // width that GetTextExtent reports.
    const int left = x + cell * mfc::kCharWidth;
    if (m_bkMode == OPAQUE) {
      CRect back(left, y, left + mfc::kCharWidth, y + mfc::kCharHeight);
      // FillSolidRect changes m_lastFill. It is restored so that painting behind text does not
      // count as a fill.
      const COLORREF fill = m_lastFill;
      FillSolidRect(&back, m_bkColor);
      m_lastFill = fill;
    }
    forms::DrawText(*m_raster, font, text.substr(i, n), left, y, m_textColor & 0xFFFFFF);
    i += n;
    ++cell;
  }
}

// Records the text first, then draws it if there is both a raster and a rectangle. It is one line
// without wrapping or clipping to the rectangle, and the result is the height of that line.
int CDC::DrawText(LPCTSTR text, int count, CRect* rect, UINT format) {
  std::string s = text ? text : "";
  // The count is in bytes; a negative one means the whole text.
  if (count >= 0 && static_cast<size_t>(count) < s.size()) s.resize(static_cast<size_t>(count));
  // The recorded text keeps its "&" marks; they are removed only for drawing.
  m_texts.push_back({s, rect ? *rect : CRect(), m_textColor});
  if (m_raster && rect) {
    std::string shown;
    for (size_t i = 0; i < s.size(); ++i) {   // "&x" underlines x; the "&" is not drawn
      // "S&ave" is drawn as "Save" and "&&" as a single "&", because the character after the mark
      // is copied unchecked. A lone "&" at the end has nothing to mark and is drawn.
      if (s[i] == '&' && !(format & DT_NOPREFIX) && i + 1 < s.size()) ++i;
      shown += s[i];
    }
    const int width = GetTextExtent(shown.c_str(), -1).cx;
    int x = rect->left, y = rect->top;
    // A text 40 wide in a rectangle 100 wide starts 30 from the left. The offset is negative if
    // the text is wider, so it then sticks out on both sides.
    if (format & DT_CENTER) x = rect->left + (rect->Width() - width) / 2;
    if (format & DT_VCENTER) y = rect->top + (rect->Height() - mfc::kCharHeight) / 2;
    rasterText(shown, x, y);
  }
  return mfc::kCharHeight;
}

// Unlike DrawText, this gives "&" no special meaning. The text is recorded with or without a
// raster.
BOOL CDC::TextOut(int x, int y, const CString& text) {
  m_texts.push_back({text.str(), CRect(x, y, x + GetTextExtent(text).cx, y + mfc::kCharHeight), m_textColor});
  rasterText(text.str(), x, y);
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  if (!icon) return FALSE;
  // The resource id is the handle's offset from this base: 0x7F000080 is recorded as "<icon 128>".
  // No pixels are drawn.
  const auto id = reinterpret_cast<uintptr_t>(icon) - 0x7F000000u;
  m_texts.push_back({"<icon " + std::to_string(id) + ">", CRect(x, y, x + 13, y + 13), m_textColor});
  return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  std::string s = text ? text : "";
  if (count >= 0 && static_cast<size_t>(count) < s.size()) s.resize(static_cast<size_t>(count));
  int characters = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++characters;   // UTF-8: continuation bytes add no character
  return CSize(characters * mfc::kCharWidth, mfc::kCharHeight);
}

// Nothing is left to do, as the constructor has already given the context its handle. It draws
// pixels only once a bitmap with pixels is selected.
BOOL CDC::CreateCompatibleDC(CDC*) { return TRUE; }

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* old = m_bitmap;
  m_bitmap = bitmap;
  // The raster is the bitmap's own picture, not a copy, so drawing here changes the bitmap.
  // Selecting null or a bitmap without pixels turns the context back into one that only records.
  m_raster = bitmap && bitmap->m_picture && !bitmap->m_picture->Empty() ? bitmap->m_picture : nullptr;
  return old;
}

// The default pen is reported as null, and null selects it again. Passing the returned pointer
// back therefore restores the former state in either case, and m_pen is not null after a call. The
// brush version works the same way.
CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = m_pen == &m_defaultPen ? nullptr : m_pen;
  m_pen = pen ? pen : &m_defaultPen;
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = m_brush == &m_defaultBrush ? nullptr : m_brush;
  m_brush = brush ? brush : &m_defaultBrush;
  return old;
}

// Any mode other than MM_ANISOTROPIC is stored as MM_TEXT, so LPtoDP has just two cases.
int CDC::SetMapMode(int mode) { return std::exchange(m_mapMode, mode == MM_ANISOTROPIC ? MM_ANISOTROPIC : MM_TEXT); }
CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_windowOrg, CPoint(x, y)); }
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_viewportOrg, CPoint(x, y)); }
// An extent of 0 would map everything to one line: it is refused (the old one stays).
CSize CDC::SetWindowExt(int cx, int cy) { return cx && cy ? std::exchange(m_windowExt, CSize(cx, cy)) : m_windowExt; }
CSize CDC::SetViewportExt(int cx, int cy) {
  return cx && cy ? std::exchange(m_viewportExt, CSize(cx, cy)) : m_viewportExt;
}

// Origins and extents count only in MM_ANISOTROPIC. With window extent 100, viewport extent 200,
// window origin 0 and viewport origin 10, logical 25 becomes 10 + 25 * 200 / 100 = 60. Extents of
// opposite sign flip the axis.
CPoint CDC::LPtoDP(CPoint p) const {
  if (m_mapMode != MM_ANISOTROPIC) return p;
  const auto map = [](int v, int windowOrg, int windowExt, int viewportOrg, int viewportExt) {
    return clampCoordinate(viewportOrg +
                           std::round((static_cast<double>(v) - windowOrg) * viewportExt / windowExt));
  };
  return CPoint(map(p.x, m_windowOrg.x, m_windowExt.cx, m_viewportOrg.x, m_viewportExt.cx),
                map(p.y, m_windowOrg.y, m_windowExt.cy, m_viewportOrg.y, m_viewportExt.cy));
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_position, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y) {
  // The current position is kept in logical units and mapped only when drawing, so a change of
  // mapping between MoveTo and LineTo affects both ends.
  if (m_raster && m_pen->m_style != PS_NULL) {
    rasterLine(*m_raster, *m_pen, LPtoDP(m_position), LPtoDP(CPoint(x, y)));
  }
  // The position moves even when nothing is drawn.
  m_position = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  if (!m_raster) return TRUE;
  if (m_mapMode == MM_ANISOTROPIC) {
    const CPoint a = LPtoDP(CPoint(left, top)), b = LPtoDP(CPoint(right, bottom));
    // A flipped axis swaps the mapped corners, so they are sorted before the size test.
    left = std::min(a.x, b.x), right = std::max(a.x, b.x), top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  }
  if (right - left < 1 || bottom - top < 1) return FALSE;
  // Sides beyond the raster and the pen's reach are moved in: what shows is the same.
  const int reach = std::max(1, m_pen->m_width) + 2;
  left = std::max(left, -reach), top = std::max(top, -reach);
  right = std::min(right, m_raster->Width() + reach), bottom = std::min(bottom, m_raster->Height() + reach);
  // Empty only after the sides were moved in: the rectangle lies wholly out of view, which counts
  // as success.
  if (right - left < 1 || bottom - top < 1) return TRUE;
  forms::Canvas c = canvasOn(m_raster, m_pen, m_brush);
  // Right and bottom are exclusive, while the box includes its second corner: (0,0,10,5) is drawn
  // to (9,4).
  c.Line(left, top, right - 1, bottom - 1, {}, forms::LineBox::B);
  return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  if (!m_raster) return TRUE;
  if (m_mapMode == MM_ANISOTROPIC) {
    const CPoint a = LPtoDP(CPoint(left, top)), b = LPtoDP(CPoint(right, bottom));
    left = std::min(a.x, b.x), right = std::max(a.x, b.x), top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  }
  // Computed in double, as the difference of two far apart int values could overflow.
  const double width = static_cast<double>(right) - left - 1, height = static_cast<double>(bottom) - top - 1;
  if (width < 1 || height < 1) return FALSE;
  // An ellipse far larger than the raster is not drawn (its drawing would cost its whole size).
  const double largest = 4.0 * std::max(m_raster->Width(), m_raster->Height()) + 64;
  // The sides cannot be moved in as Rectangle does, because that would change the curve. For a
  // raster of 100 by 50 the limit is 464 pixels.
  if (width > largest || height > largest) return FALSE;
  forms::Canvas c = canvasOn(m_raster, m_pen, m_brush);
  const double aspect = height / width;
  // The radius is the longer half axis and the aspect is height over width. A width of 20 and a
  // height of 10 give radius 10 and aspect 0.5, so the curve reaches 5 up and down.
  c.Circle(left + width / 2, top + height / 2, aspect > 1 ? height / 2 : width / 2, {}, {}, {}, aspect);
  return TRUE;
}

BOOL CDC::Polygon(const CPoint* logical, int count) {
  if (!logical || count < 2) return FALSE;
  if (!m_raster) return TRUE;
  std::vector<CPoint> mapped;
  if (m_mapMode == MM_ANISOTROPIC) {
    for (int i = 0; i < count; ++i) mapped.push_back(LPtoDP(logical[i]));
    // From here on the points live in mapped, which is declared outside the block so that they
    // last until the outline is drawn.
    logical = mapped.data();
  }
  const CPoint* points = logical;
  if (!m_brush->IsHollow() && count >= 3) {
    // Alternate fill: pixel centres inside an odd number of edges.
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
      top = std::min(top, points[i].y);
      bottom = std::max(bottom, points[i].y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, m_raster->Height() - 1);
    for (int y = top; y <= bottom; ++y) {
      const double cy = y + 0.5;
      std::vector<double> crossings;
      for (int i = 0; i < count; ++i) {
        const CPoint a = points[i], b = points[(i + 1) % count];
        // Only edges with ends on different sides of the row's centre cross it. Points are whole
        // numbers and cy ends in .5, so no corner lies on the line and a closed shape gives an
        // even number of crossings.
        if ((a.y <= cy) == (b.y <= cy)) continue;
        crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
      }
      std::sort(crossings.begin(), crossings.end());
      // Crossings are taken in pairs, and a pixel is filled if its centre is between the two.
      // Crossings at 2.0 and 5.0 fill columns 2, 3 and 4.
      for (size_t k = 0; k + 1 < crossings.size(); k += 2)
        for (int x = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5)));
             x < std::min(m_raster->Width(), static_cast<int>(std::ceil(crossings[k + 1] - 0.5))); ++x)
          m_raster->SetPixel(x, y, m_brush->GetColor() & 0xFFFFFF);
    }
  }
  if (m_pen->m_style != PS_NULL) {
    // The modulo joins the last point to the first. The outline comes after the fill, so it lies
    // on top.
    for (int i = 0; i < count; ++i) rasterLine(*m_raster, *m_pen, points[i], points[(i + 1) % count]);
  }
  return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  if (!m_raster || x < 0 || y < 0 || x >= m_raster->Width() || y >= m_raster->Height()) return CLR_INVALID;
  m_raster->SetPixel(x, y, color & 0xFFFFFF);
  return color & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const {
  if (!m_raster || x < 0 || y < 0 || x >= m_raster->Width() || y >= m_raster->Height()) return CLR_INVALID;
  return m_raster->Pixel(x, y);
}

namespace {

// Works bit by bit on the colours: SRCAND with white and SRCPAINT with black leave the destination
// unchanged. Any code not listed is a plain copy.
COLORREF combine(DWORD rop, COLORREF dest, COLORREF source) {
  switch (rop) {
    case SRCPAINT: return dest | source;
    case SRCAND: return dest & source;
    case SRCINVERT: return dest ^ source;
    default: return source;
  }
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
  // With equal sizes the scaling in StretchBlt maps each pixel to exactly one pixel.
  return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                     int sourceHeight, DWORD rop) {
  if (!source || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  if (!m_raster || !source->m_raster) return m_raster == nullptr;   // a recording context draws nothing
  // Copy first when the source is this context's own raster.
  forms::Picture copy;
  // Without the copy, overlapping areas would read pixels that this call has already written.
  if (source->m_raster == m_raster) copy = source->m_raster->Clone();
  const forms::Picture& from = source->m_raster == m_raster ? copy : *source->m_raster;
  const uint32_t* in = from.Data();
  uint32_t* out = m_raster->Data();
  const int64_t inWidth = from.Width(), outWidth = m_raster->Width();
  for (int j = 0; j < height; ++j) {
    // Nearest-row scaling: 2 source rows stretched to 4 are read as 0, 0, 1, 1. The product is
    // formed in 64 bits because it may not fit an int.
    const int ty = y + j, sy = ySource + static_cast<int>(static_cast<int64_t>(j) * sourceHeight / height);
    // Rows outside either raster are skipped, and so are columns below, so a partly visible copy
    // still succeeds.
    if (ty < 0 || ty >= m_raster->Height() || sy < 0 || sy >= from.Height()) continue;
    for (int i = 0; i < width; ++i) {
      const int tx = x + i, sx = xSource + static_cast<int>(static_cast<int64_t>(i) * sourceWidth / width);
      if (tx < 0 || tx >= outWidth || sx < 0 || sx >= inWidth) continue;
      uint32_t& target = out[ty * outWidth + tx];
      target = combine(rop, target & 0xFFFFFF, in[sy * inWidth + sx] & 0xFFFFFF) & 0xFFFFFF;
    }
  }
  return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                         int sourceHeight, COLORREF transparent) {
  if (!source || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  if (!m_raster || !source->m_raster) return m_raster == nullptr;
  forms::Picture copy;
  if (source->m_raster == m_raster) copy = source->m_raster->Clone();
  const forms::Picture& from = source->m_raster == m_raster ? copy : *source->m_raster;
  const uint32_t* in = from.Data();
  uint32_t* out = m_raster->Data();
  const int64_t inWidth = from.Width(), outWidth = m_raster->Width();
  // Masked like the pixels it is compared with; otherwise a value in the top byte would prevent
  // any match.
  transparent &= 0xFFFFFF;
  for (int j = 0; j < height; ++j) {
    const int ty = y + j, sy = ySource + static_cast<int>(static_cast<int64_t>(j) * sourceHeight / height);
    if (ty < 0 || ty >= m_raster->Height() || sy < 0 || sy >= from.Height()) continue;
    for (int i = 0; i < width; ++i) {
      const int tx = x + i, sx = xSource + static_cast<int>(static_cast<int64_t>(i) * sourceWidth / width);
      if (tx < 0 || tx >= outWidth || sx < 0 || sx >= inWidth) continue;
      const uint32_t pixel = in[sy * inWidth + sx] & 0xFFFFFF;
      // The comparison uses the source pixel, and a match leaves the destination as it was.
      if (pixel != transparent) out[ty * outWidth + tx] = pixel;
    }
  }
  return TRUE;
}

CPaintDC::CPaintDC(CWnd* wnd) {
  mfc::Window* w = wnd ? wnd->record() : nullptr;
  // Without a window record, or with an empty client area, the context has no raster but still
  // records texts.
  if (!w) return;
  CRect client;
  wnd->GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // The picture belongs to the window record and outlives this context, so later paints continue
  // on it and savePicturePng can write it.
  if (!w->picture) w->picture = std::make_shared<forms::Picture>(client.Width(), client.Height(), GetSysColor(COLOR_BTNFACE));
  else if (w->picture->Width() != client.Width() || w->picture->Height() != client.Height())
    w->picture->Resize(client.Width(), client.Height(), GetSysColor(COLOR_BTNFACE));
  m_raster = w->picture;
}

bool mfc::savePicturePng(CWnd& wnd, const std::string& path) {
  mfc::Window* w = wnd.record();
  // A window gets its picture when a CPaintDC is first made for it, so one not yet painted may
  // have nothing to save.
  if (!w || !w->picture) return false;
  try {
    forms::SavePng(*w->picture, path);
  } catch (const forms::Error&) {
    return false;
  }
  return true;
}
