// Fonts: the runtime's font object (name, size in points kept to four decimals, bold, italic,
// underline, strikethrough, character set) and text measuring/drawing with FreeType. Every face
// name maps to a DejaVu face from the Debian fonts: fixed-pitch names ("Courier New", "Courier",
// "Fixedsys", "Lucida Console", "Terminal", names with "Mono" or "Gothic") to DejaVu Sans Mono,
// all others to DejaVu Sans; bold uses the bold face, italic a fixed slant. Pixel size =
// round(points * 96 / 72); text is rendered unhinted, so results are the same on every run.
#pragma once

#include <string>
#include <string_view>

#include "forms/color.h"

namespace forms {

class Picture;

class Font {
 public:
  Font() = default;
  Font(std::string name, double size, bool bold = false, bool italic = false);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  double Size() const { return size_; }
  void SetSize(double points);   // kept to four decimals; must be > 0 and <= 2160
  bool Bold() const { return bold_; }
  void SetBold(bool b) { bold_ = b; }
  bool Italic() const { return italic_; }
  void SetItalic(bool b) { italic_ = b; }
  bool Underline() const { return underline_; }
  void SetUnderline(bool b) { underline_ = b; }
  bool Strikethrough() const { return strike_; }
  void SetStrikethrough(bool b) { strike_ = b; }
  int Charset() const { return charset_; }
  void SetCharset(int c);        // 0..255
  int Weight() const { return bold_ ? 700 : 400; }

  bool operator==(const Font&) const = default;

 private:
  std::string name_ = "MS Sans Serif";
  double size_ = 8.25;
  bool bold_ = false, italic_ = false, underline_ = false, strike_ = false;
  int charset_ = 0;
};

// The system's icon-title font (the titles of desktop icons, the face that forms fall back on):
// MS Sans Serif 8.25 on this system.
Font IconTitleFont();

// Size of a text in pixels: the widest line and the lines' total height (a "\n" or "\r\n"
// starts a new line; an empty text is one line high).
struct TextExtent {
  int width = 0;
  int height = 0;
};
TextExtent MeasureText(const Font& font, std::string_view text);
// Height of one line in pixels.
int LineHeight(const Font& font);
// The face file a font uses.
std::string FontFile(const Font& font);

// Draws one line of text with its top left at (x, y) in pixels. In copy mode the glyph
// coverage is blended with the pixels; with any other raster operation (see canvas.h) the
// pixels covered by at least half are combined once with `color`.
void DrawText(Picture& target, const Font& font, std::string_view text, int x, int y, Color color,
              int drawMode = 13);

}  // namespace forms
