// Fonts: the font object, and measuring and drawing text with FreeType over the DejaVu faces.
#include "forms/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "forms/canvas.h"
#include "forms/error.h"
#include "forms/picture.h"
#include "win/codepage.h"

namespace forms {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Changes the ASCII letters and nothing else, whatever the locale, so the bytes of UTF-8 names
// pass through unharmed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A key may stand anywhere in the name and case does not matter: "Courier New" matches "courier".
bool FixedPitch(std::string_view name) {
  const std::string n = Lower(name);
  for (const char* key : {"courier", "fixedsys", "lucida console", "terminal", "mono", "gothic", "consolas"})
    if (n.find(key) != std::string::npos) return true;
  return false;
}

// Shared FreeType state: the library and one face per file; the pixel size is set per use.
class Faces {
 public:
  // The faces go before the library, since they belong to it and must be released while it exists.
  ~Faces() {
    for (auto& [file, face] : faces_) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
  }
  // The caller must hold the mutex until it is done with the face. Fonts that differ in size or
  // slant share one face, so the settings made here last until the next call.
  FT_Face Get(const Font& font) {
    if (!library_ && FT_Init_FreeType(&library_) != 0) Raise(kInvalidProcedureCall, "FreeType failed");
    const std::string file = FontFile(font);
    auto it = faces_.find(file);
    FT_Face face;
    if (it == faces_.end()) {
      if (FT_New_Face(library_, file.c_str(), 0, &face) != 0) Raise(kFileNotFound, "File not found: " + file);
      // Kept after it has opened, so a missing file is looked for again on the next use.
      faces_[file] = face;
    } else {
      face = it->second;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(PixelSize(font)));
    if (font.Italic()) {
      FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
      FT_Set_Transform(face, &shear, nullptr);
    } else {
      // Removes the slant that an earlier italic use may have left on the shared face.
      FT_Set_Transform(face, nullptr, nullptr);
    }
    return face;
  }
  static int PixelSize(const Font& font) {
    // Points to pixels at 96 per inch: 8.25 points are 11 pixels. Tiny sizes would round to 0, so
    // the result is at least 1.
    return std::max(1, static_cast<int>(std::lround(font.Size() * 96.0 / 72.0)));
  }
  std::mutex mutex;

 private:
  FT_Library library_ = nullptr;
  std::map<std::string, FT_Face> faces_;
};

Faces& TheFaces() {
  static Faces faces;
  return faces;
}

// Width of one line in 26.6 units.
long LineAdvance(FT_Face face, const std::u32string& line) {
  long pen = 0;
  for (char32_t cp : line) {
    // Hinting is off here as in DrawText, so that measured and drawn text advance alike. A glyph
    // that fails to load adds no width in either.
    if (FT_Load_Char(face, cp, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    pen += face->glyph->advance.x;
  }
  return pen;
}

std::vector<std::u32string> Lines(std::string_view text) {
  // There is one line from the start, so empty text still has the height of a line. "a\r\nb" gives
  // two lines, and a newline at the end adds an empty one.
  std::vector<std::u32string> lines(1);
  for (char32_t cp : win::utf8Decode(text)) {
    if (cp == '\r') continue;
    if (cp == '\n') lines.emplace_back();
    else lines.back() += cp;
  }
  return lines;
}

}  // namespace

Font::Font(std::string name, double size, bool bold, bool italic)
    : name_(std::move(name)), bold_(bold), italic_(italic) {
  SetSize(size);
}

void Font::SetSize(double points) {
  // Written as a negation so that NaN is refused too.
  if (!(points > 0) || points > 2160) RaiseInvalidProperty();
  // Kept to four decimals, so 10.123456 becomes 10.1235.
  size_ = std::round(points * 10000.0) / 10000.0;
}

void Font::SetCharset(int c) {
  if (c < 0 || c > 255) RaiseInvalidProperty();
  charset_ = c;
}

Font IconTitleFont() { return Font("MS Sans Serif", 8.25); }

// Picks one of four files by pitch and weight: bold "Courier New" gives DejaVuSansMono-Bold.ttf.
// Italic has no file of its own; Faces::Get slants the upright face.
std::string FontFile(const Font& font) {
  std::string file = kFontDir;
  file += FixedPitch(font.Name()) ? "DejaVuSansMono" : "DejaVuSans";
  if (font.Bold()) file += "-Bold";
  return file + ".ttf";
}

int LineHeight(const Font& font) {
  Faces& faces = TheFaces();
  std::lock_guard<std::mutex> lock(faces.mutex);
  FT_Face face = faces.Get(font);
  // FreeType counts in 64ths of a pixel; adding 32 before the shift rounds to the nearest. 830
  // gives 862 >> 6 = 13.
  return static_cast<int>((face->size->metrics.height + 32) >> 6);
}

TextExtent MeasureText(const Font& font, std::string_view text) {
  Faces& faces = TheFaces();
  std::lock_guard<std::mutex> lock(faces.mutex);
  FT_Face face = faces.Get(font);
  const int lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);
  TextExtent extent;
  std::vector<std::u32string> lines = Lines(text);
  // The width is that of the widest line, rounded once per line instead of per glyph, so the error
  // does not add up.
  for (const std::u32string& line : lines)
    extent.width = std::max(extent.width, static_cast<int>((LineAdvance(face, line) + 32) >> 6));
  extent.height = lineHeight * static_cast<int>(lines.size());
  return extent;
}

// Draws a single line: line breaks in the text are skipped. x and y are the top left corner in
// pixels, and the baseline lies one ascender below y.
void DrawText(Picture& target, const Font& font, std::string_view text, int x, int y, Color color,
              int drawMode) {
  Faces& faces = TheFaces();
  std::lock_guard<std::mutex> lock(faces.mutex);
  FT_Face face = faces.Get(font);
  const Color pen = ResolveColor(color);
  const int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  auto put = [&](int px, int py, int coverage) {
    // Pixels outside the picture are dropped here, so glyphs and rules may run over its edges.
    if (px < 0 || py < 0 || px >= target.Width() || py >= target.Height() || coverage <= 0) return;
    const Color dst = target.Pixel(px, py);
    // Copying blends by coverage: from 100 towards 200 at coverage 51 gives 120. The other raster
    // operations work on whole pixels, so a pixel counts from about half coverage on.
    if (drawMode == vbCopyPen) {
      auto mix = [&](int d, int p) { return d + ((p - d) * coverage + 127) / 255; };
      target.SetPixel(px, py, RGB(mix(RedOf(dst), RedOf(pen)), mix(GreenOf(dst), GreenOf(pen)),
                                  mix(BlueOf(dst), BlueOf(pen))));
    } else if (coverage >= 128) {
      target.SetPixel(px, py, RasterOp(drawMode, dst, pen));
    }
  };
  long penX = 0;
  const std::u32string line = win::utf8Decode(text);
  for (char32_t cp : line) {
    if (cp == '\r' || cp == '\n') continue;
    if (FT_Load_Char(face, cp, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    // The position is rounded for each glyph while penX keeps its fractions, so spacing does not
    // drift along the line.
    const int gx = x + static_cast<int>((penX + 32) >> 6) + g->bitmap_left;
    const int gy = y + ascender - g->bitmap_top;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col)
        put(gx + static_cast<int>(col), gy + static_cast<int>(row), bm.buffer[row * static_cast<unsigned>(bm.pitch) + col]);
    penX += g->advance.x;
  }
  const int width = static_cast<int>((penX + 32) >> 6);
  // Rules grow with the font: 11 pixels give the minimum of 1, and 28 pixels give 2.
  const int thickness = std::max(1, Faces::PixelSize(font) / 14);
  auto rule = [&](int top) {
    for (int t = 0; t < thickness; ++t)
      for (int i = 0; i < width; ++i) put(x + i, top + t, 255);
  };
  // The underline starts one pixel below the baseline. The strikethrough starts three tenths of
  // the pixel size above it, which is 3 pixels for a size of 11.
  if (font.Underline()) rule(y + ascender + 1);
  if (font.Strikethrough()) rule(y + ascender - Faces::PixelSize(font) * 3 / 10);
}

}  // namespace forms
