// System colours and the recording device context of the headless model.
#include "mfc/gdi.h"

#include <map>

namespace {

std::map<HDC, CDC*>& contexts() {
  static std::map<HDC, CDC*> table;
  return table;
}

uintptr_t gNextDc = 0x70000;

}  // namespace

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    default: return RGB(192, 192, 192);
  }
}

CDC::CDC() {
  m_hDC = reinterpret_cast<HDC>(gNextDc);
  gNextDc += 4;
  contexts()[m_hDC] = this;
}

CDC::~CDC() { contexts().erase(m_hDC); }

CDC* CDC::FromHandle(HDC hdc) {
  auto it = contexts().find(hdc);
  return it == contexts().end() ? nullptr : it->second;
}

COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF old = m_textColor;
  m_textColor = color;
  return old;
}

void CDC::FillRect(const CRect*, CBrush* brush) {
  if (brush) m_lastFill = brush->GetColor();
}

int CDC::DrawText(LPCTSTR text, int count, CRect* rect, UINT) {
  std::string s = text ? text : "";
  if (count >= 0 && static_cast<size_t>(count) < s.size()) s.resize(static_cast<size_t>(count));
  m_texts.push_back({s, rect ? *rect : CRect(), m_textColor});
  return mfc::kCharHeight;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  if (!icon) return FALSE;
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
