// Decoding toolbar pictures into a working bitmap and fitting it to its box: Windows bitmaps,
// slides drawn with the slide colour index, placeable Windows metafiles and enhanced metafiles.
// Every count and offset a file gives is checked against the bytes there are.
#include "picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mfc/metafile.h"
#include "mfc/palette.h"
#include "packagelib.h"
#include "win/sync.h"

namespace {

// Picture files store the low byte first. Putting the value together byte by byte also works at
// odd addresses: 34 12 in hex gives 0x1234.
uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const unsigned char* p) { return get16(p) | (static_cast<uint32_t>(get16(p + 2)) << 16); }
// The same two bytes as a signed number, so FF FF is -1; slide and metafile coordinates can be
// negative.
int16_t s16(const unsigned char* p) { return static_cast<int16_t>(get16(p)); }

// Pixel data of a bitmap file may not reach this size.
constexpr int64_t kLargestPixelData = 64ll << 20;

// The module's picture lock and background colour, made when the module is loaded.
struct PictureModule {
  // The background is read once, when the module's static objects are constructed, so a later
  // change of system colours is not followed.
  PictureModule() : background(GetSysColor(COLOR_BTNFACE)) { InitializeCriticalSection(&lock); }
  ~PictureModule() { DeleteCriticalSection(&lock); }
  // Held by tqLoadPicture across reading and decoding, so it also covers the picture bytes kept by
  // tqReadPictureBytes on that path.
  CRITICAL_SECTION lock;
  COLORREF background;
};
PictureModule gPictures;

// A working bitmap of a size filled with a colour, and a context drawing on it.
bool makeWorking(TQWorkingPicture& out, int width, int height, COLORREF fill) {
  auto bitmap = std::make_unique<CBitmap>();
  // A size that was scaled down to zero ends here as a failure. The result is filled in only after
  // the bitmap exists, so a failed call leaves it alone.
  if (width < 1 || height < 1 || !bitmap->CreateBitmap(width, height, fill)) return false;
  out.bitmap = std::move(bitmap);
  out.width = width;
  out.height = height;
  return true;
}

// Reads the slide's records in order; false when one runs past the bytes.
class SlideReader {
 public:
  // Reading starts behind the 31-byte header. The caller must have checked that there are at least
  // that many bytes, since the subtraction in has() would wrap around otherwise.
  SlideReader(const unsigned char* bytes, size_t size) : p_(bytes), size_(size), at_(31) {}
  // Compares with what is left instead of adding to the position, so a huge count cannot overflow
  // the sum.
  bool has(size_t n) const { return n <= size_ - at_; }
  bool word(int& value) {
    if (!has(2)) return false;
    value = s16(p_ + at_);
    at_ += 2;
    return true;
  }
  bool byte(int& value) {
    if (!has(1)) return false;
    // Offsets in the short records are signed: the byte 0xFE is -2.
    value = static_cast<int8_t>(p_[at_++]);
    return true;
  }
  bool skip(size_t n) {
    if (!has(n)) return false;
    at_ += n;
    return true;
  }
  bool atEnd() const { return at_ == size_; }

 private:
  const unsigned char* p_;
  size_t size_;
  size_t at_;
};

}  // namespace

COLORREF tqPictureBackground() { return gPictures.background; }

COLORREF tqAciToRgb(int index) {
  struct Fixed {
    int index;
    COLORREF colour;
  };
  static constexpr Fixed kFixed[] = {
      {0, RGB(255, 255, 255)}, {1, RGB(255, 0, 0)},     {2, RGB(255, 255, 0)},     {3, RGB(0, 255, 0)},
      {4, RGB(0, 255, 255)},   {5, RGB(0, 0, 255)},     {6, RGB(255, 0, 255)},     {7, RGB(0, 0, 0)},
      {8, RGB(128, 128, 128)}, {9, RGB(192, 192, 192)}, {250, RGB(51, 51, 51)},    {251, RGB(127, 63, 95)},
      {252, RGB(128, 128, 128)}, {253, RGB(160, 160, 164)}, {254, RGB(192, 220, 192)}, {255, RGB(255, 255, 255)},
  };
  // Indexes outside 10 to 249 come from the table. One that is not listed there, such as 256 or a
  // negative number, gives black.
  if (index < 10 || index > 249) {
    for (const Fixed& f : kFixed)
      if (f.index == index) return f.colour;
    return RGB(0, 0, 0);
  }
  // Hue in steps of 15 degrees per ten indexes; value by the pair within the ten; odd indexes
  // half saturated.
  static constexpr double kValue[] = {255, 204, 153, 127, 76};
  // The inner division drops the last digit, so 30 to 39 share a hue of 30 degrees. Index 34 has
  // value 153 and full saturation, which puts it halfway through sector 0 and gives RGB(153, 76,
  // 0). Index 11 has hue 0, value 255 and half saturation: RGB(255, 127, 127).
  const double hue = 15.0 * ((index - 10) / 10);
  const double value = kValue[(index % 10) / 2];
  const double saturation = index % 2 == 0 ? 1.0 : 0.5;
  const double sector = hue / 60.0;
  const int i = static_cast<int>(sector);
  const double f = sector - i;
  const double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (i) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    // Sector 5 is the last one possible, as index 249 has a hue of 345 degrees.
    default: r = value, g = p, b = q; break;
  }
  return RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

// Takes no box: the bitmap is decoded at its own size and tqFitPicture scales it later.
bool tqDecodeBmp(const unsigned char* bytes, size_t size, TQWorkingPicture& out) {
  if (!bytes || size < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  // The header's file size less its pixel offset: 1334 and 1078 leave 256 bytes. Done in 64 bits
  // so that an offset beyond the size comes out negative and is refused, not as a huge positive
  // number.
  const int64_t pixelSize = static_cast<int64_t>(get32(bytes + 2)) - get32(bytes + 10);
  if (pixelSize <= 0 || pixelSize >= kLargestPixelData) return false;
  BITMAPINFOHEADER header;
  // Copied because the header starts at offset 14, which is not aligned for direct access through
  // a structure pointer.
  std::memcpy(&header, bytes + 14, sizeof header);
  // Longer headers are accepted up to 124 bytes; their extra fields are not read, but they do push
  // the palette back.
  if (header.biSize < 40 || header.biSize > 124) return false;
  uint32_t colours = header.biClrUsed & 0xFFFF;
  // A count of zero means the full palette for the depth: 8 bits give 256 entries, while 16 bits
  // and more give none.
  if (colours == 0) colours = header.biBitCount < 16 ? (1u << header.biBitCount) & 0xFFFF : 0;
  if (header.biBitCount == 32) colours = 0;
  // The palette follows the information header, the pixels follow the palette.
  const size_t paletteAt = 14 + header.biSize;
  const size_t pixelsAt = paletteAt + 4 * static_cast<size_t>(colours);
  // The first test has to come first: it guarantees that the subtraction in the second cannot
  // wrap.
  if (pixelsAt > size || static_cast<uint64_t>(pixelSize) > size - pixelsAt) return false;
  std::vector<RGBQUAD> palette(colours);
  if (colours) std::memcpy(palette.data(), bytes + paletteAt, 4 * static_cast<size_t>(colours));
  auto bitmap = std::make_unique<CBitmap>();
  if (!CreateDIBitmap(*bitmap, header, palette.data(), static_cast<int>(colours), bytes + pixelsAt,
                      static_cast<size_t>(pixelSize)))
    return false;
  // The size is taken from the finished bitmap, since the height in a header may be negative for
  // rows stored top down.
  const CSize made = bitmap->GetSize();
  out.bitmap = std::move(bitmap);
  out.width = made.cx;
  out.height = made.cy;
  return true;
}

bool tqDecodeSlide(const unsigned char* bytes, size_t size, int boxWidth, int boxHeight, COLORREF background,
                   TQWorkingPicture& out) {
  if (!bytes || size < 31 || boxWidth < 1 || boxHeight < 1) return false;
  const int highX = get16(bytes + 19), highY = get16(bytes + 21);
  // Both extents are divisors in the scale.
  if (highX == 0 || highY == 0) return false;
  // The smaller ratio makes both sides fit: a 1024 x 512 slide in a 64 x 64 box is scaled by
  // 0.0625 and drawn 64 x 32.
  const double scale = std::min(static_cast<double>(boxHeight) / highY, static_cast<double>(boxWidth) / highX);
  TQWorkingPicture picture;
  // Drawn into a local picture, so a slide that breaks off halfway leaves the caller's result
  // unchanged.
  if (!makeWorking(picture, static_cast<int>(scale * highX), static_cast<int>(scale * highY), background)) return false;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(picture.bitmap.get());
  const auto at = [&](int x, int y) {
    // Slide y grows upwards and bitmap y downwards. With a height of 512 and a scale of 0.0625, y
    // = 512 is row 0 and y = 256 is row 16.
    return CPoint(static_cast<int>(scale * x), static_cast<int>(scale * (highY - y)));
  };
  COLORREF colour = tqAciToRgb(7);   // before the first colour record
  const auto line = [&](int x0, int y0, int x1, int y1) {
    // A new pen for each line, as a colour record may have come in between. The old pen is
    // selected back before this one is destroyed.
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc.SelectObject(&pen);
    const CPoint from = at(x0, y0), to = at(x1, y1);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
    dc.SelectObject(old);
  };

  SlideReader r(bytes, size);
  // The reference point for the short records. Each vector record updates it, so records must be
  // handled strictly in file order.
  int lastX = 0, lastY = 0;
  while (!r.atEnd()) {
    int word = 0;
    if (!r.word(word)) return false;
    // The high byte tells the record kind. The low byte is read as signed because the two short
    // vector kinds use it as their first x offset.
    const int kind = (word >> 8) & 0xFF, low = static_cast<int8_t>(word & 0xFF);
    if (kind <= 0x7F) {   // vector: from-x is the word itself
      int fromY, toX, toY;
      if (!r.word(fromY) || !r.word(toX) || !r.word(toY)) return false;
      line(word, fromY, toX, toY);
      // The starting point is remembered here, not the end point.
      lastX = word, lastY = fromY;
    } else if (kind == 0xFB) {   // offset vector
      int dy0, dx1, dy1;
      if (!r.byte(dy0) || !r.byte(dx1) || !r.byte(dy1)) return false;
      // Both ends are relative to the old reference point, so it is moved only after drawing. From
      // (100, 50) with offsets 5, -2 and 10, 0 the line joins (110, 50) and (105, 48), and the new
      // reference is (105, 48).
      line(lastX + dx1, lastY + dy1, lastX + low, lastY + dy0);
      lastX += low, lastY += dy0;
    } else if (kind == 0xFC) {   // end of the slide
      break;
    } else if (kind == 0xFD) {   // solid fill: the vertex count checked against the bytes left
      int count;
      // Adds up what the branch consumes: 4 skipped bytes, 4 for the first vertex, 6 for each
      // further one and 6 for the closing record. Four vertices need 32 bytes. Having checked
      // this, the reads below need no tests of their own.
      if (!r.word(count) || count < 1 || !r.has(4 + 4 + 6 * static_cast<size_t>(count - 1) + 6)) return false;
      std::vector<CPoint> points;
      int x = 0, y = 0;
      // Passes the unused third word of this record and the leading word of the next one, so that
      // the first vertex follows.
      r.skip(4);
      r.word(x), r.word(y);
      points.push_back(at(x, y));
      for (int i = 1; i < count; ++i) {
        r.skip(2);
        r.word(x), r.word(y);
        points.push_back(at(x, y));
      }
      r.skip(6);
      // A single vertex has no area; its bytes are consumed but nothing is drawn.
      if (points.size() >= 2) {
        CPen pen(PS_SOLID, 1, colour);
        CBrush brush(colour);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.Polygon(points.data(), static_cast<int>(points.size()));
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
      }
    } else if (kind == 0xFE) {   // common-endpoint vector
      int dy;
      if (!r.byte(dy)) return false;
      // This kind starts at the reference point and moves it to the line's end, so consecutive
      // records form a connected line.
      line(lastX, lastY, lastX + low, lastY + dy);
      lastX += low, lastY += dy;
    } else if (kind == 0xFF) {   // colour
      // The index is taken unsigned from the word, because the signed low byte would turn 200 into
      // -56. The colour holds until the next colour record.
      colour = tqAciToRgb(word & 0xFF);
    }
  }
  out = std::move(picture);
  return true;
}

bool tqDecodeWmf(const unsigned char* bytes, size_t size, int boxWidth, int boxHeight, COLORREF background,
                 TQWorkingPicture& out) {
  constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
  // 22 bytes of placeable header and 18 of the standard metafile header must be present before any
  // field is read.
  if (!bytes || size < 22 + 18 || boxWidth < 1 || boxHeight < 1 || get32(bytes) != kPlaceableKey) return false;
  const int left = s16(bytes + 6), top = s16(bytes + 8), right = s16(bytes + 10), bottom = s16(bytes + 12);
  const int width = right - left, height = bottom - top;
  if (width <= 1 || height <= 1) return false;
  // The standard header gives its size in 16-bit words. Doubling in 64 bits keeps a large count
  // from wrapping to a small one that would pass the next test.
  const uint64_t bits = 2ull * get32(bytes + 22 + 6);
  if (bits > size - 22) return false;
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bits), bytes + 22);
  if (!metafile) return false;
  // Metafile units per pixel, the opposite direction from the slide's scale, so the larger ratio
  // is the one that fits: 1000 x 500 in a 100 x 100 box gives 10 and a bitmap of 100 x 50.
  const double scale = std::max(static_cast<double>(width) / boxWidth, static_cast<double>(height) / boxHeight);
  TQWorkingPicture picture;
  const bool made = makeWorking(picture, static_cast<int>(width / scale), static_cast<int>(height / scale), background);
  if (made) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(picture.bitmap.get());
    // The mapping mode comes first because the extents have no effect in the default mode.
    // Together they lay the metafile's own rectangle exactly over the working bitmap.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(left, top);
    dc.SetWindowExt(width, height);
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(picture.width, picture.height);
    PlayMetaFile(dc.m_hDC, metafile);
    out = std::move(picture);
  }
  // Reached whether or not the bitmap could be made, so the handle is released either way.
  DeleteMetaFile(metafile);
  return made;
}

bool tqDecodeEmf(const unsigned char* bytes, size_t size, int boxWidth, int boxHeight, COLORREF background,
                 TQWorkingPicture& out) {
  // A box side of 1 is refused because the scale divides by the side less one. The size limit
  // keeps the cast to UINT from cutting it short.
  if (!bytes || boxWidth <= 1 || boxHeight <= 1 || size > 0xFFFFFFFFu) return false;
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(size), bytes);
  if (!metafile) return false;
  ENHMETAHEADER header;
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  // Widened before subtracting, as the difference of two 32-bit bounds may not fit into 32 bits.
  const int64_t boundsWidth = static_cast<int64_t>(header.rclBounds.right) - header.rclBounds.left;
  const int64_t boundsHeight = static_cast<int64_t>(header.rclBounds.bottom) - header.rclBounds.top;
  bool made = false;
  if (boundsWidth > 0 && boundsHeight > 0) {
    // One pixel of each side is kept back for the last row and column. Bounds of 200 x 100 in a
    // 101 x 101 box give a scale of 2, a picture of 100 x 50 and a working bitmap of 101 x 51.
    const double scale = std::max(static_cast<double>(boundsWidth) / (boxWidth - 1),
                                  static_cast<double>(boundsHeight) / (boxHeight - 1));
    const int width = static_cast<int>(boundsWidth / scale), height = static_cast<int>(boundsHeight / scale);
    // The box, but no larger than the picture and its last pixel (a tall box stays the
    // picture's height).
    const int usedWidth = std::min(boxWidth, width + 1), usedHeight = std::min(boxHeight, height + 1);
    TQWorkingPicture picture;
    made = makeWorking(picture, usedWidth, usedHeight, background);
    if (made) {
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      dc.SelectObject(picture.bitmap.get());
      const int left = (usedWidth - 1 - width) / 2, top = (usedHeight - 1 - height) / 2;
      const CRect rect(left, top, left + width, top + height);
      PlayEnhMetaFile(dc.m_hDC, metafile, &rect);
      out = std::move(picture);
    }
  }
  DeleteEnhMetaFile(metafile);
  return made;
}

bool tqFitPicture(const TQWorkingPicture& picture, int boxWidth, int boxHeight, COLORREF background,
                  std::unique_ptr<CBitmap>& fitted) {
  if (!picture.bitmap || picture.width < 1 || picture.height < 1 || boxWidth < 1 || boxHeight < 1) return false;
  // Small pictures are enlarged as well: 8 x 8 in a 16 x 15 box has a factor of 1.875 and becomes
  // 15 x 15. The proportions are kept, so the result may be narrower or lower than the box.
  const double factor = std::min(static_cast<double>(boxHeight) / picture.height,
                                 static_cast<double>(boxWidth) / picture.width);
  const int width = static_cast<int>(factor * picture.width), height = static_cast<int>(factor * picture.height);
  CBitmap stretched;
  auto result = std::make_unique<CBitmap>();
  // Both bitmaps begin filled with the background; in the result it stays visible wherever the
  // transparent copy below leaves pixels out.
  if (width < 1 || height < 1 || !stretched.CreateBitmap(width, height, background) ||
      !result->CreateBitmap(width, height, background))
    return false;
  CDC source, target;
  source.CreateCompatibleDC(nullptr);
  target.CreateCompatibleDC(nullptr);
  source.SelectObject(picture.bitmap.get());
  target.SelectObject(&stretched);
  target.StretchBlt(0, 0, width, height, &source, 0, 0, picture.width, picture.height, SRCCOPY);
  source.SelectObject(&stretched);
  target.SelectObject(result.get());
  // Pixels of the colour kTqPictureTransparent are not copied. That is why scaling goes through a
  // separate bitmap first and the result is composed in a second step.
  target.TransparentBlt(0, 0, width, height, &source, 0, 0, width, height, kTqPictureTransparent);
  target.SelectObject(static_cast<CBitmap*>(nullptr));
  fitted = std::move(result);
  return true;
}

bool tqDecodePicture(const std::string& reference, const unsigned char* bytes, size_t size, int boxWidth,
                     int boxHeight, COLORREF background, std::unique_ptr<CBitmap>& fitted) {
  if (reference.size() < 4) return false;
  std::string kind = reference.substr(reference.size() - 4);
  // The cast to unsigned char matters: toupper is undefined for negative values, which accented
  // characters in a path can have.
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  TQWorkingPicture picture;
  bool decoded = false;
  // The ending alone chooses the decoder, and an unknown one leaves decoded false. The vector
  // formats are given the box so that they are drawn near their final size instead of being
  // stretched afterwards.
  if (kind == ".BMP") decoded = tqDecodeBmp(bytes, size, picture);
  else if (kind == ".SLD") decoded = tqDecodeSlide(bytes, size, boxWidth, boxHeight, background, picture);
  else if (kind == ".WMF") decoded = tqDecodeWmf(bytes, size, boxWidth, boxHeight, background, picture);
  else if (kind == ".EMF") decoded = tqDecodeEmf(bytes, size, boxWidth, boxHeight, background, picture);
  return decoded && tqFitPicture(picture, boxWidth, boxHeight, background, fitted);
}

// Width and height are the box on entry and the picture's size on success. When 0 is returned,
// they and the bitmap pointer are as the caller left them.
int tqLoadPicture(const std::string& reference, CBitmap*& bitmap, int& width, int& height, int mode) {
  (void)mode;
  EnterCriticalSection(&gPictures.lock);
  std::vector<unsigned char> bytes;
  std::unique_ptr<CBitmap> fitted;
  // The ending is taken from the reference as written; white space around it does not count.
  std::string name = reference;
  // A reference of nothing but white space becomes empty here, and tqDecodePicture refuses it as
  // too short.
  name.erase(0, name.find_first_not_of(" \t\r\n"));
  name.erase(name.find_last_not_of(" \t\r\n") + 1);
  const bool loaded = tqReadPictureBytes(reference, bytes) &&
                      tqDecodePicture(name, bytes.data(), bytes.size(), width, height, gPictures.background, fitted);
  // Released before the result is examined, so the early return below cannot leave the lock held.
  LeaveCriticalSection(&gPictures.lock);
  if (!loaded) return 0;
  const CSize size = fitted->GetSize();
  width = size.cx;
  height = size.cy;
  // Ownership passes to the caller, who has to delete the bitmap.
  bitmap = fitted.release();
  return 1;
}
