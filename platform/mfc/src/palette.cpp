// CPalette of the headless model: the entries of a logical palette and the nearest-colour search.
#include "mfc/palette.h"

#include <algorithm>

// Holds a copy of a logical palette's colours and answers lookups on it; StretchDIBits below only
// checks its arguments and reports a line count.
BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0) return FALSE;
  m_entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  m_created = true;
  return TRUE;
}

BOOL CPalette::DeleteObject() {
  // Remembered before the reset so that a second call returns FALSE.
  const bool was = m_created;
  m_entries.clear();
  m_created = false;
  return was ? TRUE : FALSE;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
  if (!entries || start >= m_entries.size()) return 0;
  // Cuts the request at the end of the palette: 5 entries from index 14 of 16 give 2. The start
  // test above keeps the subtraction from wrapping.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(m_entries.size()) - start);
  std::copy_n(m_entries.begin() + start, n, entries);
  return n;
}

UINT CPalette::GetNearestPaletteIndex(COLORREF color) const {
  UINT best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const long dr = long(m_entries[i].peRed) - GetRValue(color);
    const long dg = long(m_entries[i].peGreen) - GetGValue(color);
    const long db = long(m_entries[i].peBlue) - GetBValue(color);
    const long d = dr * dr + dg * dg + db * db;
    // A negative distance means nothing has been compared yet. The strict comparison keeps the
    // lowest index on a tie, and an empty palette gives 0.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}

int StretchDIBits(HDC hdc, int, int, int, int, int, int, int, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT, DWORD) {
  if (!CDC::FromHandle(hdc) || !bits || !info) return 0;
  // A negative height counts the same lines: -48 gives 48.
  return srcHeight < 0 ? -srcHeight : srcHeight;
}
