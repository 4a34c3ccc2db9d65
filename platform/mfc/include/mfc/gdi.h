// The drawing subset of the headless model: system colours, pens, solid brushes, bitmaps and a
// device context. Every context records the texts it was asked to draw (with their rectangle and
// colour), so that owner-drawn controls can be printed. A context with a raster (a memory context
// with a bitmap selected, or a window's paint context, which draws on the window's own picture)
// also draws pixels, on the forms runtime's canvas: lines with the pen's style and width,
// rectangles, ellipses and polygons outlined by the pen and filled by the brush, text, pixels,
// BitBlt and StretchBlt; the raster saves as a PNG file. Text extents follow one fixed rule:
// 6 pixels per character (the dialog font's average width), 13 pixels high; raster text puts each
// character in its 6-pixel cell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mfc/cstring.h"
#include "mfc/window.h"
#include "mfc/wnd.h"

// System colours
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE 15
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18

// DrawText formats
#define DT_LEFT 0x0000u
#define DT_CENTER 0x0001u
#define DT_VCENTER 0x0004u
#define DT_SINGLELINE 0x0020u
#define DT_NOCLIP 0x0100u
#define DT_NOPREFIX 0x0800u

// Pen styles (a styled pen draws its pattern when one pixel wide, as GDI does)
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
// Background modes and raster operations of BitBlt
#define TRANSPARENT 1
#define OPAQUE 2
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
// Mapping modes (logical units to device pixels)
#define MM_TEXT 1
#define MM_ANISOTROPIC 8

TQMFC COLORREF GetSysColor(int index);

namespace forms {
class Picture;
}

namespace mfc {
constexpr int kCharWidth = 6;
constexpr int kCharHeight = 13;
}  // namespace mfc

class TQMFC CPen {
public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  int m_style = PS_SOLID;
  int m_width = 1;
  COLORREF m_color = 0;
};

class TQMFC CBrush {
public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) {
    m_color = color;
    m_null = false;
    return TRUE;
  }
  // A brush that fills nothing (the hollow brush).
  BOOL CreateHollowBrush() {
    m_null = true;
    return TRUE;
  }
  COLORREF GetColor() const { return m_color; }
  bool IsHollow() const { return m_null; }

private:
  COLORREF m_color = 0;
  bool m_null = false;
};

class CDC;

// A raster of 0x00BBGGRR pixels; a bitmap loaded from the resources (LoadBitmap,
// LoadMappedBitmap) is a raster of its declared size in the button-face colour.
class TQMFC CBitmap {
public:
  CBitmap();
  ~CBitmap();
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);   // white
  BOOL CreateBitmap(int width, int height, COLORREF fill);
  BOOL LoadBitmap(UINT id);
  BOOL LoadMappedBitmap(UINT id, UINT flags = 0, void* colorMap = nullptr, int mapSize = 0);
  BOOL DeleteObject();
  HBITMAP GetSafeHandle() const { return m_hBitmap; }
  operator HBITMAP() const { return m_hBitmap; }
  CSize GetSize() const;
  bool IsLoaded() const { return m_picture != nullptr; }
  COLORREF GetPixel(int x, int y) const;
  // Writes the raster as an 8-bit RGB PNG (native or Windows path); FALSE when it cannot.
  BOOL SavePng(const std::string& path) const;
  static CBitmap* FromHandle(HBITMAP bitmap);

  HBITMAP m_hBitmap = nullptr;
  std::shared_ptr<forms::Picture> m_picture;
};

class TQMFC CDC {
public:
  struct Text {
    std::string text;
    CRect rect;
    COLORREF color;
  };

  CDC();
  ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  // The context behind a handle (null when it is not one of this process's contexts).
  static CDC* FromHandle(HDC hdc);

  COLORREF SetTextColor(COLORREF color);   // answers the previous colour
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);
  void FillRect(const CRect* rect, CBrush* brush);
  void FillSolidRect(const CRect* rect, COLORREF color);
  void FrameRect(const CRect* rect, CBrush* brush);
  // Records the text (and draws it on a raster: left, centred or in the vertical middle as the
  // format says); answers the text height.
  int DrawText(LPCTSTR text, int count, CRect* rect, UINT format);
  int DrawText(const CString& text, CRect* rect, UINT format) { return DrawText(text, text.GetLength(), rect, format); }
  BOOL TextOut(int x, int y, const CString& text);

  // A memory context (draws once a bitmap is selected).
  BOOL CreateCompatibleDC(CDC* dc);
  // Selecting answers the object selected before (null for the context's own default).
  CBitmap* SelectObject(CBitmap* bitmap);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const CRect* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(const CRect* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  // Filled with the brush (alternate rule), outlined with the pen.
  BOOL Polygon(const CPoint* points, int count);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;   // CLR_INVALID outside the raster or without one
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                  int sourceHeight, DWORD rop);
  // Copies the source stretched as StretchBlt does, leaving out the source pixels of the
  // transparent colour (they form the mask; the destination shows through).
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                      int sourceHeight, COLORREF transparent);
  // The mapping of the drawing calls (MoveTo, LineTo, Rectangle, Ellipse, Polygon): logical
  // units are device pixels (MM_TEXT) until MM_ANISOTROPIC maps the window's origin and extent
  // onto the viewport's. Each setter answers the previous value.
  int SetMapMode(int mode);
  CPoint SetWindowOrg(int x, int y);
  CSize SetWindowExt(int cx, int cy);
  CPoint SetViewportOrg(int x, int y);
  CSize SetViewportExt(int cx, int cy);
  CPoint LPtoDP(CPoint logical) const;
  bool HasRaster() const { return m_raster != nullptr; }
  // The raster drawn on (a selected bitmap's, a window's), null when none.
  const std::shared_ptr<forms::Picture>& raster() const { return m_raster; }
  // Records the icon as the text "<icon N>" (N its resource id) in a 13 x 13 rectangle at x, y.
  BOOL DrawIcon(int x, int y, HICON icon);
  CSize GetTextExtent(LPCTSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

  // What was drawn, in order.
  const std::vector<Text>& texts() const { return m_texts; }
  COLORREF lastFill() const { return m_lastFill; }

protected:
  std::shared_ptr<forms::Picture> m_raster;

private:
  void rasterText(const std::string& text, int x, int y);
  COLORREF m_textColor = 0;
  COLORREF m_bkColor = RGB(255, 255, 255);
  int m_bkMode = OPAQUE;
  COLORREF m_lastFill = 0;
  std::vector<Text> m_texts;
  CBitmap* m_bitmap = nullptr;
  CPen m_defaultPen;
  CBrush m_defaultBrush{RGB(255, 255, 255)};
  CPen* m_pen = &m_defaultPen;
  CBrush* m_brush = &m_defaultBrush;
  CPoint m_position;
  int m_mapMode = MM_TEXT;
  CPoint m_windowOrg, m_viewportOrg;
  CSize m_windowExt{1, 1}, m_viewportExt{1, 1};
};

#define CLR_INVALID 0xFFFFFFFFu

// The paint context of a window: draws on the window's own picture (its client size, button
// face at first), which savePicturePng writes.
class TQMFC CPaintDC : public CDC {
public:
  explicit CPaintDC(CWnd* wnd);
};
using CClientDC = CPaintDC;

namespace mfc {
// Writes a window's picture (what its paint contexts drew) as a PNG file; FALSE when the window
// never painted or the file cannot be written.
TQMFC bool savePicturePng(CWnd& wnd, const std::string& path);
}  // namespace mfc
