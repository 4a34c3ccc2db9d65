// Pictures: shared rasters, BMP reading and writing, PNG through libpng.
#include "forms/picture.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "forms/error.h"
#include "win/files.h"
#include "win/paths.h"

namespace forms {

namespace {

// Atomic, so pictures created on several threads get different handles. It starts above 0 because
// Handle() returns 0 for a picture without a raster.
std::atomic<long> gNextHandle{0x2A0000};

uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Puts the value together byte by byte, lowest first, so neither the alignment of p nor the
// machine's byte order matters. The casts keep the top byte from being shifted into a sign bit.
uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
// Lowest byte first, matching Get32: 54 is written as 54, 0, 0, 0.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

[[noreturn]] void BadPicture() { Raise(kInvalidPicture, "Invalid picture"); }

// Reads uncompressed 1, 4, 8, 24 and 32 bit bitmaps into a new raster. Anything else ends in
// BadPicture, so the caller gets a complete picture or an error.
Picture ReadBmp(const std::string& data) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  // 54 bytes are the 14 of the file header and the 40 of the smallest info header accepted here;
  // the fixed-offset reads below depend on them.
  if (data.size() < 54 || p[0] != 'B' || p[1] != 'M') BadPicture();
  const uint32_t offset = Get32(p + 10);
  const uint32_t headerSize = Get32(p + 14);
  if (headerSize < 40) BadPicture();
  const int32_t width = static_cast<int32_t>(Get32(p + 18));
  const int32_t rawHeight = static_cast<int32_t>(Get32(p + 22));
  const int bits = Get16(p + 28);
  const uint32_t compression = Get32(p + 30);
  uint32_t colorsUsed = Get32(p + 46);
  // The lower bound on the height also keeps std::abs away from the smallest int, which has no
  // positive counterpart.
  if (width <= 0 || rawHeight == 0 || width > 30000 || rawHeight > 30000 || rawHeight < -30000) BadPicture();
  if (compression != 0 && !(compression == 3 && bits == 32)) BadPicture();
  // A negative height marks a bitmap whose first stored row is the top one.
  const bool topDown = rawHeight < 0;
  const int height = std::abs(rawHeight);
  std::vector<Color> palette;
  if (bits == 1 || bits == 4 || bits == 8) {
    // A count of 0 means a full palette, for example 16 entries at 4 bits.
    if (colorsUsed == 0) colorsUsed = 1u << bits;
    const size_t at = 14 + headerSize;
    if (at + colorsUsed * 4 > data.size()) BadPicture();
    for (uint32_t i = 0; i < colorsUsed; ++i) {
      const unsigned char* q = p + at + i * 4;
      // Palette entries and pixels are stored blue, green, red, so the bytes are swapped for RGB.
      // The fourth palette byte is not used.
      palette.push_back(RGB(q[2], q[1], q[0]));
    }
  } else if (bits != 24 && bits != 32) {
    BadPicture();
  }
  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  // Covers all rows at once, because the loops below read the pixel data without further checks.
  if (offset + stride * static_cast<size_t>(height) > data.size()) BadPicture();
  Picture pic(width, height);
  for (int row = 0; row < height; ++row) {
    const unsigned char* line = p + offset + stride * static_cast<size_t>(row);
    // With the usual bottom-up order and a height of 3, file row 0 goes to y = 2.
    const int y = topDown ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      Color c;
      if (bits == 24 || bits == 32) {
        const unsigned char* q = line + x * (bits / 8);
        c = RGB(q[2], q[1], q[0]);
      } else {
        const int perByte = 8 / bits;
        const unsigned char byte = line[x / perByte];
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 is shifted by 4 and x = 1
        // by 0.
        const int shift = 8 - bits * (x % perByte + 1);
        const unsigned index = (byte >> shift) & ((1u << bits) - 1);
        // A file may store fewer colours than its bits can address; an index past the palette
        // becomes black.
        c = index < palette.size() ? palette[index] : 0;
      }
      pic.SetPixel(x, y, c);
    }
  }
  return pic;
}

Picture ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) BadPicture();
  // Has to be set between the two read calls: the first fills in the file's own format, and both
  // PNG_IMAGE_SIZE and the second go by this field. RGB makes three bytes a pixel and has no
  // alpha.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> buffer(PNG_IMAGE_SIZE(image));
  // Transparent parts are blended onto white, since the raster keeps no alpha.
  png_color background{255, 255, 255};
  if (!png_image_finish_read(&image, &background, buffer.data(), 0, nullptr)) {
    // BadPicture does not return, so what libpng holds is released first.
    png_image_free(&image);
    BadPicture();
  }
  Picture pic(static_cast<int>(image.width), static_cast<int>(image.height));
  uint32_t* d = pic.Data();
  for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i)
    d[i] = RGB(buffer[i * 3], buffer[i * 3 + 1], buffer[i * 3 + 2]);
  return pic;
}

// Only s is lowered, so tail has to be given in lower case. ASCII letters alone are folded.
bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char a = s[s.size() - tail.size() + i], b = tail[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

Picture::Picture(int width, int height, Color fill) {
  // Comes before the size calculation, where a negative number would turn into a huge size_t. Zero
  // is allowed and gives a raster without pixels.
  if (width < 0 || height < 0) RaiseInvalidProperty();
  raster_ = std::make_shared<Raster>();
  raster_->handle = gNextHandle.fetch_add(4);
  raster_->width = width;
  raster_->height = height;
  // The fill is resolved here, so the raster holds plain colours and no system colour codes.
  raster_->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), ResolveColor(fill));
}

long Picture::Handle() const { return raster_ ? raster_->handle : 0; }
int Picture::Width() const { return raster_ ? raster_->width : 0; }
int Picture::Height() const { return raster_ ? raster_->height : 0; }
// 2540 units make an inch, taken as 96 pixels. The division truncates: 100 pixels give 254000 / 96
// = 2645.
long Picture::HimetricWidth() const { return static_cast<long>(Width() * 2540L / 96); }
long Picture::HimetricHeight() const { return static_cast<long>(Height() * 2540L / 96); }

Color Picture::Pixel(int x, int y) const {
  if (!raster_ || x < 0 || y < 0 || x >= raster_->width || y >= raster_->height) return 0;
  return raster_->pixels[static_cast<size_t>(y) * static_cast<size_t>(raster_->width) + static_cast<size_t>(x)];
}

// Points outside the raster are ignored, so drawing code may run over the edges without clipping.
void Picture::SetPixel(int x, int y, Color c) {
  if (!raster_ || x < 0 || y < 0 || x >= raster_->width || y >= raster_->height) return;
  raster_->pixels[static_cast<size_t>(y) * static_cast<size_t>(raster_->width) + static_cast<size_t>(x)] =
      ResolveColor(c);
}

uint32_t* Picture::Data() { return raster_ ? raster_->pixels.data() : nullptr; }
const uint32_t* Picture::Data() const { return raster_ ? raster_->pixels.data() : nullptr; }

// Gives the copy a raster and handle of its own, so drawing on one does not show in the other.
Picture Picture::Clone() const {
  if (!raster_) return {};
  Picture copy(raster_->width, raster_->height);
  copy.raster_->pixels = raster_->pixels;
  return copy;
}

bool Picture::SamePixels(const Picture& other) const {
  if (Width() != other.Width() || Height() != other.Height()) return false;
  // The sizes are equal here, so a picture without a raster can only meet another without pixels,
  // and the two count as the same.
  if (!raster_ || !other.raster_) return true;
  return raster_->pixels == other.raster_->pixels;
}

// Keeps the overlapping top-left part and fills the rest. The raster object and its handle stay,
// so whoever shares it sees the new size, but pointers obtained from Data() before the change no
// longer hold.
void Picture::Resize(int width, int height, Color fill) {
  if (!raster_) {
    *this = Picture(width, height, fill);
    return;
  }
  if (width == raster_->width && height == raster_->height) return;
  // A second buffer is needed because a new width moves the start of every row but the first.
  std::vector<uint32_t> next(static_cast<size_t>(width) * static_cast<size_t>(height), ResolveColor(fill));
  for (int y = 0; y < std::min(height, raster_->height); ++y)
    for (int x = 0; x < std::min(width, raster_->width); ++x)
      next[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          raster_->pixels[static_cast<size_t>(y) * static_cast<size_t>(raster_->width) + static_cast<size_t>(x)];
  raster_->pixels = std::move(next);
  raster_->width = width;
  raster_->height = height;
}

void Picture::Fill(Color c) {
  if (raster_) std::fill(raster_->pixels.begin(), raster_->pixels.end(), ResolveColor(c));
}

Picture LoadPicture(std::string_view path) {
  if (path.empty()) return {};
  const std::string native = win::nativePath(path);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) Raise(kFileNotFound, "File not found");
  std::ifstream in(native, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The content decides the format, not the file name: a PNG signature goes to libpng, anything
  // else has to be a bitmap.
  if (data.size() >= 8 && static_cast<unsigned char>(data[0]) == 0x89 && data.compare(1, 3, "PNG") == 0)
    return ReadPng(native);
  return ReadBmp(data);
}

// Writes a 24 bit uncompressed bitmap in the layout ReadBmp reads: 54 header bytes, then the
// padded rows.
void SavePicture(const Picture& picture, std::string_view path) {
  if (picture.Empty()) RaiseInvalidProperty();
  const int w = picture.Width(), h = picture.Height();
  const size_t stride = ((static_cast<size_t>(w) * 3 + 3) / 4) * 4;
  const uint32_t imageSize = static_cast<uint32_t>(stride * static_cast<size_t>(h));
  std::string out;
  out.reserve(54 + imageSize);
  out += "BM";
  Put32(out, 54 + imageSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, 3780);  // 96 dpi
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  // The height is written as a positive number, which means bottom row first.
  for (int y = h - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      Color c = picture.Pixel(x, y);
      out += static_cast<char>(BlueOf(c));
      out += static_cast<char>(GreenOf(c));
      out += static_cast<char>(RedOf(c));
    }
    // Fills the row up to the stride: 5 pixels take 15 bytes and get 1 more.
    out.append(stride - (out.size() - start), '\0');
  }
  WriteWholeFile(path, out);
}

void SavePng(const Picture& picture, std::string_view path) {
  if (picture.Empty()) RaiseInvalidProperty();
  const int w = picture.Width(), h = picture.Height();
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  const uint32_t* d = picture.Data();
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
    rgb[i * 3] = static_cast<unsigned char>(RedOf(d[i]));
    rgb[i * 3 + 1] = static_cast<unsigned char>(GreenOf(d[i]));
    rgb[i * 3 + 2] = static_cast<unsigned char>(BlueOf(d[i]));
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // This is a libpng macro that takes the variables by name. It only measures, so the buffer can
  // be allocated before the real write.
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) RaiseInvalidProperty();
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) RaiseInvalidProperty();
  // The second call sets size to the bytes really written, so any excess is cut off.
  bytes.resize(size);
  WriteWholeFile(path, bytes);
}

// Here the name alone decides: ".png" in any case writes PNG, every other name a bitmap.
void SaveImageFile(const Picture& picture, std::string_view path) {
  if (EndsWithNoCase(path, ".png")) SavePng(picture, path);
  else SavePicture(picture, path);
}

}  // namespace forms
