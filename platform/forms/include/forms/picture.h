// Pictures: rasters of 0x00BBGGRR pixels shared by reference, as the runtime's picture objects
// are (assigning a picture shares it; a picture box's Image is its persistent raster).
// LoadPicture reads BMP (1/4/8/24/32 bit) and PNG; SavePicture writes a 24-bit BMP; SavePng a PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/color.h"

namespace forms {

class Picture {
 public:
  Picture() = default;  // the empty picture (Handle 0)
  Picture(int width, int height, Color fill = vbWhite);

  bool Empty() const { return !raster_; }
  long Handle() const;          // a unique number per raster, 0 when empty
  int Width() const;            // pixels
  int Height() const;
  long HimetricWidth() const;   // the runtime's Picture.Width (0.01 mm at 96 dpi)
  long HimetricHeight() const;

  Color Pixel(int x, int y) const;  // resolved colour; 0 outside
  void SetPixel(int x, int y, Color c);
  uint32_t* Data();
  const uint32_t* Data() const;

  // A new raster with the same pixels (pictures otherwise share).
  Picture Clone() const;
  // Same size and pixels.
  bool SamePixels(const Picture& other) const;
  // Resizes in place: kept pixels stay at the top left, new ones get `fill`.
  void Resize(int width, int height, Color fill);
  void Fill(Color c);

  bool operator==(const Picture& o) const { return raster_ == o.raster_; }

 private:
  struct Raster {
    long handle;
    int width, height;
    std::vector<uint32_t> pixels;
  };
  std::shared_ptr<Raster> raster_;
};

// Reads a BMP or PNG file (Windows or native path). "" gives the empty picture. A missing file
// raises File not found (53), an unreadable one Invalid picture (481).
Picture LoadPicture(std::string_view path);
// 24-bit bottom-up BMP. Raises Path/File access error (75) when the file cannot be written;
// Invalid property value for an empty picture.
void SavePicture(const Picture& picture, std::string_view path);
// 8-bit RGB PNG.
void SavePng(const Picture& picture, std::string_view path);
// By extension: ".png" (any case) writes PNG, anything else BMP.
void SaveImageFile(const Picture& picture, std::string_view path);

}  // namespace forms
