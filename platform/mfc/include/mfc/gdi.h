// The drawing subset of the headless model: system colours, solid brushes and a device context
// that draws nothing but records the texts it was asked to draw (with their rectangle and
// colour), so that owner-drawn controls can be printed. Text extents follow one fixed rule:
// 6 pixels per character (the dialog font's average width), 13 pixels high.
#pragma once

#include <string>
#include <vector>

#include "mfc/cstring.h"
#include "mfc/window.h"

// System colours
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_GRAYTEXT 17

// DrawText formats
#define DT_LEFT 0x0000u
#define DT_VCENTER 0x0004u
#define DT_SINGLELINE 0x0020u
#define DT_NOCLIP 0x0100u
#define DT_NOPREFIX 0x0800u

TQMFC COLORREF GetSysColor(int index);

namespace mfc {
constexpr int kCharWidth = 6;
constexpr int kCharHeight = 13;
}  // namespace mfc

class TQMFC CBrush {
public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) {
    m_color = color;
    return TRUE;
  }
  COLORREF GetColor() const { return m_color; }

private:
  COLORREF m_color = 0;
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
  void FillRect(const CRect* rect, CBrush* brush);
  // Records the text; answers the text height.
  int DrawText(LPCTSTR text, int count, CRect* rect, UINT format);
  // Records the icon as the text "<icon N>" (N its resource id) in a 13 x 13 rectangle at x, y.
  BOOL DrawIcon(int x, int y, HICON icon);
  CSize GetTextExtent(LPCTSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

  // What was drawn, in order.
  const std::vector<Text>& texts() const { return m_texts; }
  COLORREF lastFill() const { return m_lastFill; }

private:
  COLORREF m_textColor = 0;
  COLORREF m_lastFill = 0;
  std::vector<Text> m_texts;
};
