// The six format pictures: texts in two pixel fonts (7 rows for the size and symbol, 5 rows for
// stacked deviations) placed in a run, centred above a dimension line between extension lines.
#include "tolformatpictures.h"

#include <algorithm>
#include <map>

#include "pictureraster.h"
#include "toleranceformat.h"

// A named namespace keeps these names apart from their neighbours in a unity batch.
namespace tolformatpictures {

constexpr int kWidth = 44, kHeight = 32;
constexpr int kBaseline = 18;        // bottom row of the texts
constexpr int kDimensionLine = 22;
constexpr int kStackGap = 1;         // rows between the two lines of a stack

using Glyphs = std::map<char, std::vector<std::string>>;

const Glyphs& largeFont() {
  static const Glyphs font = {
      {'0', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
      {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
      {'5', {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
      {'7', {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."}},
      {'8', {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
      {'H', {"#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
      {'.', {".", ".", ".", ".", ".", ".", "#"}},
  };
  return font;
}

const Glyphs& smallFont() {
  static const Glyphs font = {
      {'0', {"###", "#.#", "#.#", "#.#", "###"}},
      {'1', {".#", "##", ".#", ".#", ".#"}},
      {'2', {"##.", "..#", ".#.", "#..", "###"}},
      {'5', {"###", "#..", "##.", "..#", "##."}},
      {'8', {"###", "#.#", "###", "#.#", "###"}},
      {'+', {"...", ".#.", "###", ".#.", "..."}},
      {'-', {"...", "...", "###", "...", "..."}},
      {'.', {".", ".", ".", ".", "#"}},
      {' ', {"...", "...", "...", "...", "..."}},
  };
  return font;
}

int fontHeight(const Glyphs& font) { return static_cast<int>(font.begin()->second.size()); }

// Width of a text: its glyphs with one empty column between them.
int textWidth(const Glyphs& font, const std::string& text) {
  int width = 0;
  for (const char c : text) width += static_cast<int>(font.at(c)[0].size()) + 1;
  return width > 0 ? width - 1 : 0;
}

void drawText(TQPictureRaster& r, const Glyphs& font, const std::string& text, int x, int bottom) {
  const int top = bottom - fontHeight(font) + 1;
  for (const char c : text) {
    const std::vector<std::string>& glyph = font.at(c);
    for (size_t row = 0; row < glyph.size(); ++row)
      for (size_t col = 0; col < glyph[row].size(); ++col)
        if (glyph[row][col] == '#') r.dot(x + static_cast<int>(col), top + static_cast<int>(row));
    x += static_cast<int>(glyph[0].size()) + 1;
  }
}

// One piece of a run: a text, two texts stacked (the lower on the baseline), or a bracket as
// high as a stack of small texts.
struct Piece {
  enum Kind { kText, kStack, kOpen, kClose } kind;
  const Glyphs* font = nullptr;
  std::string upper, lower;   // a text's characters are in lower
  int gapBefore = 0;

  int width() const {
    switch (kind) {
      case kText: return textWidth(*font, lower);
      case kStack: return std::max(textWidth(*font, upper), textWidth(*font, lower));
      default: return 2;
    }
  }
};

Piece text(const std::string& s, int gap = 0) { return {Piece::kText, &largeFont(), "", s, gap}; }
Piece stack(const Glyphs& font, const std::string& upper, const std::string& lower, int gap = 1) {
  return {Piece::kStack, &font, upper, lower, gap};
}
Piece bracket(bool open, int gap) { return {open ? Piece::kOpen : Piece::kClose, nullptr, "", "", gap}; }

std::vector<std::string> draw(const std::vector<Piece>& run) {
  TQPictureRaster r(kWidth, kHeight);
  // The measured edge: extension lines and the dimension line with its arrowheads.
  r.line(1, kDimensionLine - 2, 1, kHeight - 2);
  r.line(kWidth - 2, kDimensionLine - 2, kWidth - 2, kHeight - 2);
  r.dimension(2, kDimensionLine, kWidth - 3, kDimensionLine, 4);
  int width = 0;
  for (const Piece& p : run) width += p.gapBefore + p.width();
  int x = (kWidth - width) / 2;
  const int small = fontHeight(smallFont());
  const int bracketTop = kBaseline - 2 * small - kStackGap + 1;
  for (const Piece& p : run) {
    x += p.gapBefore;
    switch (p.kind) {
      case Piece::kText: drawText(r, *p.font, p.lower, x, kBaseline); break;
      case Piece::kStack:
        drawText(r, *p.font, p.upper, x, kBaseline - fontHeight(*p.font) - kStackGap);
        drawText(r, *p.font, p.lower, x, kBaseline);
        break;
      case Piece::kOpen:
      case Piece::kClose: {
        const int inner = p.kind == Piece::kOpen ? x : x + 1, outer = p.kind == Piece::kOpen ? x + 1 : x;
        r.line(inner, bracketTop + 1, inner, kBaseline - 1);
        r.dot(outer, bracketTop);
        r.dot(outer, kBaseline);
        break;
      }
    }
    x += p.width();
  }
  return r.rows();
}

}  // namespace tolformatpictures

std::vector<std::string> tqToleranceFormatPicture(int id) {
  using namespace tolformatpictures;
  // An 8 mm hole H7: deviations +0.015 and 0, limit sizes 8.015 and 8.000.
  switch (id) {
    case IDB_TQ_TOLFORMAT_PLAIN: return draw({text("8")});
    case IDB_TQ_TOLFORMAT_SYMBOL: return draw({text("8H7")});
    case IDB_TQ_TOLFORMAT_DEVIATIONS: return draw({text("8"), stack(smallFont(), "+0.2", "-0.1", 2)});
    case IDB_TQ_TOLFORMAT_DEVIATIONSIN:
      return draw({text("8H7"), bracket(true, 1), stack(smallFont(), "+0.015", " 0"), bracket(false, 1)});
    case IDB_TQ_TOLFORMAT_LIMITSIN:
      return draw({text("8H7"), bracket(true, 1), stack(smallFont(), "8.015", "8.000"), bracket(false, 1)});
    case IDB_TQ_TOLFORMAT_LIMITS: return draw({stack(largeFont(), "8.015", "8.000", 0)});
    default: return {};
  }
}

void tqAddToleranceFormatPictures(mfc::ResourceSet& set) {
  using tolformatpictures::kHeight;
  using tolformatpictures::kWidth;
  for (int id = IDB_TQ_TOLFORMAT_LIMITSIN; id <= IDB_TQ_TOLFORMAT_LIMITS; ++id)
    set.addBitmap(mfc::BitmapResource{id, CSize(kWidth, kHeight), tqToleranceFormatPicture(id)});
}
