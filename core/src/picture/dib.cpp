// CDIB and CTQDibPalette: BMP reading and writing with the checks that keep a broken file from
// reaching memory it does not own, drawing, and the 8-bit pixel operations.
#include "core/dib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "mfc/app.h"
#include "mfc/filedialog.h"
#include "mfc/resources.h"

namespace {

// Holds an image as an owned info block with room for 256 colours plus a pixel buffer that is
// either owned or borrowed. create() and load() make owned pixels, attach() and loadResource()
// borrow them, and ownsBits decides whether freeing touches the buffer. The pixel operations
// address one byte per pixel and limit themselves by bitsSize, so a change of bits needs info,
// ownsBits and bitsSize changed along with it. The palette class builds a Windows palette from the
// image's colour table.
constexpr WORD kBmType = 0x4D42;   // "BM"
constexpr const char* kImageFilter = "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||";

// Together with a positive width this guarantees a non-zero row size, by which loadResource()
// divides.
bool knownBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// The owned info block: always room for 256 colours, zeroed.
BITMAPINFO* newInfo() {
  auto* block = new (std::nothrow) BYTE[CDIB::kInfoSize]();
  return reinterpret_cast<BITMAPINFO*>(block);
}

// The block was allocated as a BYTE array, so it must be freed as one; a plain delete of the
// BITMAPINFO pointer would not match.
void deleteInfo(BITMAPINFO* info) { delete[] reinterpret_cast<BYTE*>(info); }

struct InfoDeleter {
  void operator()(BITMAPINFO* info) const { deleteInfo(info); }
};

// Reads exactly `count` bytes.
bool readAll(CFile* file, void* buffer, size_t count) {
  return file->Read(buffer, static_cast<UINT>(count)) == count;
}

}  // namespace

// A 40-byte header with 8 bits gives 256 for biClrUsed 0 and 16 for biClrUsed 16; a 24-bit one
// with biClrUsed 0 gives 0.
int tqDibColorCount(const BITMAPINFOHEADER& header) {
  int count = 0;
  switch (header.biBitCount) {
    case 1: count = 2; break;
    case 4: count = 16; break;
    case 8: count = 256; break;
    default: count = 0;
  }
  // The result can exceed 256, so callers that copy colours must check it first. Huge values are
  // capped at the largest int, because a negative count would pass such a check.
  if (header.biSize == sizeof(BITMAPINFOHEADER) && header.biClrUsed != 0)
    count = header.biClrUsed > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(header.biClrUsed);
  return count;
}

// Rows are padded to whole 32-bit units: 17 pixels at 8 bits are 136 bits, (136 + 31) / 32 is 5
// units, thus 20 bytes. The 64-bit arithmetic keeps the product from overflowing an int.
size_t tqDibRowBytes(int width, int bitCount) {
  if (width <= 0 || bitCount <= 0) return 0;
  return static_cast<size_t>((static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32 * 4);
}

// ---------------------------------------------------------------------------------------------
// CDIB

CDIB::CDIB() { create(16, 16); }

CDIB::~CDIB() { freeAll(); }

void CDIB::freeAll() {
  deleteInfo(info);
  info = nullptr;
  // Borrowed pixels are only forgotten, not deleted. The null pointers make a second call
  // harmless.
  if (ownsBits) delete[] bits;
  bits = nullptr;
  bitsSize = 0;
}

// A negative biHeight marks an image stored top row first; the number of rows is its absolute
// value.
int CDIB::rows() {
  if (!info) return 0;
  const int32_t h = info->bmiHeader.biHeight;
  return h < 0 ? -h : h;
}

size_t CDIB::rowSize8() { return info ? tqDibRowBytes(info->bmiHeader.biWidth, 8) : 0; }

int CDIB::create(int width, int height) {
  // Bad sizes are refused before the old image is freed. After this point a failed allocation
  // leaves the object empty instead.
  if (width <= 0 || height <= 0) return 0;
  freeAll();
  const size_t size = tqDibRowBytes(width, 8) * static_cast<size_t>(height);
  info = newInfo();
  bits = info ? new (std::nothrow) BYTE[size]() : nullptr;
  ownsBits = 1;
  if (!info || !bits) {
    freeAll();
    return 0;
  }
  bitsSize = size;
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  for (int i = 0; i < 256; ++i) {
    const BYTE grey = static_cast<BYTE>(i);
    info->bmiColors[i] = RGBQUAD{grey, grey, grey, 0};
  }
  return 1;
}

// Copies the header and colours but borrows the pixels, so sourceBits must stay valid until this
// object is destroyed or given another image. The old image is released only once the new block is
// ready; a refused source leaves it unchanged.
int CDIB::attach(const BITMAPINFO* source, void* sourceBits) {
  if (!source || !sourceBits) return 0;
  const BITMAPINFOHEADER& header = source->bmiHeader;
  const int colors = tqDibColorCount(header);
  if (colors > 256 || header.biWidth <= 0 || header.biHeight == 0 || !knownBitCount(header.biBitCount)) return 0;
  BITMAPINFO* block = newInfo();
  if (!block) return 0;
  std::memcpy(block, source, sizeof(BITMAPINFOHEADER) + static_cast<size_t>(colors) * sizeof(RGBQUAD));
  deleteInfo(info);
  if (ownsBits) delete[] bits;
  info = block;
  bits = static_cast<BYTE*>(sourceBits);
  ownsBits = 0;
  const int32_t h = header.biHeight;
  // The caller passes no size, so the buffer must hold as many bytes as the header implies.
  bitsSize = tqDibRowBytes(header.biWidth, header.biBitCount) * static_cast<size_t>(h < 0 ? -int64_t(h) : h);
  return 1;
}

int CDIB::getColorCount() { return info ? tqDibColorCount(info->bmiHeader) : 0; }

int CDIB::getWidth() { return info ? info->bmiHeader.biWidth : 0; }

int CDIB::getHeight() { return info ? info->bmiHeader.biHeight : 0; }

CRect CDIB::getRect() { return CRect(0, 0, getWidth(), getHeight()); }

// y counts from the top. In a bottom-up 16 x 16 image, (3, 0) lies in stored row 16 - 0 - 1 = 15,
// at offset 15 * 16 + 3 = 243. Null stands for a point outside the image.
BYTE* CDIB::getPixelAddress(int x, int y) {
  if (!info || !bits || x < 0 || y < 0 || x >= getWidth() || y >= rows()) return nullptr;
  const bool bottomUp = info->bmiHeader.biHeight > 0;
  const size_t row = static_cast<size_t>(bottomUp ? rows() - y - 1 : y);
  const size_t offset = row * rowSize8() + static_cast<size_t>(x);
  // The buffer can be smaller than rows of one byte per pixel, as with 4-bit or compressed images,
  // so the offset is checked too.
  return offset < bitsSize ? bits + offset : nullptr;
}

int CDIB::load(CFile* file) {
  if (!file) return 0;
  // The bitmap may start in the middle of the file: the length and later the seek count from here.
  const ULONGLONG start = file->GetPosition();
  const ULONGLONG length = file->GetLength() > start ? file->GetLength() - start : 0;
  BITMAPFILEHEADER fileHeader{};
  if (!readAll(file, &fileHeader, sizeof fileHeader) || fileHeader.bfType != kBmType) return 0;
  // The header size comes first; an OS/2 core header is widened to the 40-byte header.
  BITMAPINFOHEADER header{};
  if (!readAll(file, &header.biSize, sizeof header.biSize)) return 0;
  // Kept apart because a core header's biSize is overwritten below, while the table position
  // depends on the size in the file.
  size_t headerBytes = header.biSize;
  if (header.biSize == sizeof(BITMAPINFOHEADER)) {
    if (!readAll(file, reinterpret_cast<BYTE*>(&header) + sizeof header.biSize, sizeof header - sizeof header.biSize))
      return 0;
  } else if (header.biSize == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core{};
    core.bcSize = header.biSize;
    if (!readAll(file, reinterpret_cast<BYTE*>(&core) + sizeof core.bcSize, sizeof core - sizeof core.bcSize)) return 0;
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = core.bcWidth;
    header.biHeight = core.bcHeight;
    header.biPlanes = core.bcPlanes;
    header.biBitCount = core.bcBitCount;
  } else {
    return 0;
  }
  // What the header claims must fit the colour table and the file.
  const int colors = tqDibColorCount(header);
  if (colors > 256 || header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN ||
      !knownBitCount(header.biBitCount))
    return 0;
  const size_t entryBytes = headerBytes == sizeof(BITMAPCOREHEADER) ? 3 : 4;
  // With 256 four-byte entries and the 40-byte header the table ends at 14 + 40 + 1024 = 1078; the
  // pixels may not begin before that.
  const uint64_t tableEnd = sizeof fileHeader + headerBytes + entryBytes * static_cast<uint64_t>(colors);
  if (fileHeader.bfOffBits < tableEnd || fileHeader.bfOffBits >= length) return 0;
  if (fileHeader.bfSize < fileHeader.bfOffBits || fileHeader.bfSize > length) return 0;
  const size_t pixelSize = fileHeader.bfSize - fileHeader.bfOffBits;
  const int32_t h = header.biHeight;
  const uint64_t imageBytes =
      static_cast<uint64_t>(tqDibRowBytes(header.biWidth, header.biBitCount)) * static_cast<uint64_t>(h < 0 ? -int64_t(h) : h);
  // Only uncompressed images have a size that follows from width and height; compressed ones are
  // accepted with the bytes they have.
  if (header.biCompression == BI_RGB && pixelSize < imageBytes) return 0;

  // The new parts live in locals until everything is read, so a failure frees them and keeps the
  // image held so far.
  std::unique_ptr<BITMAPINFO, InfoDeleter> block(newInfo());
  if (!block) return 0;
  block->bmiHeader = header;
  if (entryBytes == 3) {
    for (int i = 0; i < colors; ++i) {
      BYTE bgr[3];
      if (!readAll(file, bgr, sizeof bgr)) return 0;
      block->bmiColors[i] = RGBQUAD{bgr[0], bgr[1], bgr[2], 0};
    }
  } else if (colors > 0 && !readAll(file, block->bmiColors, sizeof(RGBQUAD) * static_cast<size_t>(colors))) {
    return 0;
  }
  std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[pixelSize]);
  if (!pixels) return 0;
  file->Seek(static_cast<LONGLONG>(start + fileHeader.bfOffBits), CFile::begin);
  if (!readAll(file, pixels.get(), pixelSize)) return 0;

  deleteInfo(info);
  if (ownsBits) delete[] bits;
  info = block.release();
  bits = pixels.release();
  bitsSize = pixelSize;
  ownsBits = 1;
  return 1;
}

int CDIB::save(CFile* file) {
  if (!file || !info || !bits) return 0;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // 8-bit images in the one layout of this class (all 256 colours, pixels at 1078); others with
  // their own colour table and row size, so that other programs read them.
  const bool eightBit = header.biBitCount == 8;
  // An 8-bit file gets 14 + 40 + 1024 = 1078 bytes before the pixels, a 4-bit one with 16 colours
  // 14 + 40 + 64 = 118.
  const size_t colors = eightBit ? 256 : static_cast<size_t>(std::min(getColorCount(), 256));
  const size_t infoBytes = sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD);
  size_t pixelBytes = eightBit ? rowSize8() * static_cast<size_t>(rows())
                               : tqDibRowBytes(header.biWidth, header.biBitCount) * static_cast<size_t>(rows());
  if (header.biCompression != BI_RGB) pixelBytes = bitsSize;
  if (pixelBytes > bitsSize) return 0;
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = kBmType;
  fileHeader.bfOffBits = static_cast<DWORD>(sizeof fileHeader + infoBytes);
  fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + pixelBytes);
  // CFile::Write reports failures by throwing; the MFC exception object must be released with
  // Delete(). Bytes already written stay in the file.
  try {
    file->Write(&fileHeader, sizeof fileHeader);
    file->Write(info, static_cast<UINT>(infoBytes));
    file->Write(bits, static_cast<UINT>(pixelBytes));
  } catch (CFileException* error) {
    error->Delete();
    return 0;
  }
  return 1;
}

int CDIB::loadFile(const char* path) {
  CString name = path ? path : "";
  if (name.IsEmpty()) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kImageFilter);
    if (dialog.DoModal() != IDOK) return 0;
    name = dialog.GetPathName();
  }
  CFile file;
  if (!file.Open(name, CFile::modeRead | CFile::shareDenyWrite)) return 0;
  const int result = load(&file);
  file.Close();
  return result;
}

int CDIB::saveFile(const char* path) {
  CString name = path ? path : "";
  if (name.IsEmpty()) {
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kImageFilter);
    if (dialog.DoModal() != IDOK) return 0;
    name = dialog.GetPathName();
  }
  CFile file;
  if (!file.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
    AfxMessageBox("Failed to open file");
    return 0;
  }
  const int result = save(&file);
  file.Close();
  if (!result) AfxMessageBox("Failed to save file");
  return result;
}

void CDIB::Serialize(CArchive& archive) {
  if (archive.IsLoading()) load(archive.GetFile());
  else save(archive.GetFile());
}

int CDIB::loadResource(int id) {
  const mfc::ResourceSet* resources = mfc::currentResources();
  const std::vector<BYTE>* bytes = resources ? resources->data("DIB", id) : nullptr;
  if (!bytes) return 0;
  const size_t size = bytes->size();
  BITMAPFILEHEADER fileHeader{};
  // Header and colours lie back to back as in a BITMAPINFO, which lets attach() read the block as
  // one; it copies the block, so a local is enough.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } block{};
  if (size < sizeof fileHeader + sizeof block.header) return 0;
  std::memcpy(&fileHeader, bytes->data(), sizeof fileHeader);
  std::memcpy(&block.header, bytes->data() + sizeof fileHeader, sizeof block.header);
  const BITMAPINFOHEADER& header = block.header;
  if (fileHeader.bfType != kBmType || header.biSize != sizeof(BITMAPINFOHEADER)) return 0;
  // The colours and the pixels the header claims must lie inside the resource.
  const int colors = tqDibColorCount(header);
  if (colors > 256 || header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN ||
      !knownBitCount(header.biBitCount))
    return 0;
  const size_t colorBytes = static_cast<size_t>(colors) * sizeof(RGBQUAD);
  const size_t rowBytes = tqDibRowBytes(header.biWidth, header.biBitCount);
  const size_t imageRows = static_cast<size_t>(header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight);
  // Dividing the remaining bytes by the row size avoids a product that could overflow.
  if (sizeof fileHeader + sizeof header + colorBytes > size ||
      fileHeader.bfOffBits < sizeof fileHeader + sizeof header + colorBytes || fileHeader.bfOffBits > size ||
      imageRows > (size - fileHeader.bfOffBits) / rowBytes)
    return 0;
  std::memcpy(block.colors, bytes->data() + sizeof fileHeader + sizeof header, colorBytes);
  // A locked resource is the module's memory; the pixels are used where they are.
  BYTE* pixels = const_cast<BYTE*>(bytes->data()) + fileHeader.bfOffBits;
  return attach(reinterpret_cast<const BITMAPINFO*>(&block), pixels);
}

int CDIB::stretchDraw(CDC* dc, int xDest, int yDest, int xSrc, int ySrc, int width, int height, int wholeSource) {
  if (!dc || !info) return 0;
  // With wholeSource the full image is scaled to width x height; otherwise a block of that size is
  // copied unscaled from xSrc, ySrc.
  const int sourceWidth = wholeSource ? getWidth() : width;
  const int sourceHeight = wholeSource ? rows() : height;
  return StretchDIBits(dc->m_hDC, xDest, yDest, width, height, wholeSource ? 0 : xSrc, wholeSource ? 0 : ySrc,
                       sourceWidth, sourceHeight, bits, info, DIB_RGB_COLORS, SRCCOPY);
}

int CDIB::draw(CDC* dc, int x, int y) { return stretchDraw(dc, x, y, 0, 0, getWidth(), rows(), 1); }

int CDIB::mapColorsToPalette(CPalette* palette) {
  if (!palette || !info || !bits) return 0;
  // Pixels are translated by way of the old colours, so the map must be built before the colour
  // table is overwritten.
  BYTE map[256];
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& c = info->bmiColors[i];
    map[i] = static_cast<BYTE>(palette->GetNearestPaletteIndex(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue)));
  }
  const size_t count = std::min(rowSize8() * static_cast<size_t>(rows()), bitsSize);
  for (size_t i = 0; i < count; ++i) bits[i] = map[bits[i]];
  // Zeroed first: a palette with fewer than 256 entries leaves the rest black.
  PALETTEENTRY entries[256] = {};
  palette->GetPaletteEntries(0, 256, entries);
  for (int i = 0; i < 256; ++i) {
    info->bmiColors[i].rgbRed = entries[i].peRed;
    info->bmiColors[i].rgbGreen = entries[i].peGreen;
    info->bmiColors[i].rgbBlue = entries[i].peBlue;
  }
  info->bmiHeader.biClrUsed = 256;
  return 1;
}

int CDIB::copyBits(CDIB* dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc, int transparent) {
  if (width == 0 || height == 0) return 1;
  if (!dest || width < 0 || height < 0) return 0;
  // Both blocks wholly inside their images: every row's first and last byte must exist.
  for (int r = 0; r < height; ++r) {
    if (!getPixelAddress(xSrc, ySrc + r) || !getPixelAddress(xSrc + width - 1, ySrc + r)) return 0;
    if (!dest->getPixelAddress(xDest, yDest + r) || !dest->getPixelAddress(xDest + width - 1, yDest + r)) return 0;
  }
  // -1 also masks to 255 here, so the copy loop tests transparent for -1 before it compares with
  // key; passing 255 skips pixels of value 255.
  const BYTE key = static_cast<BYTE>(transparent & 0xFF);
  for (int r = height - 1; r >= 0; --r) {
    const BYTE* from = getPixelAddress(xSrc, ySrc + r);
    BYTE* to = dest->getPixelAddress(xDest, yDest + r);
    for (int i = 0; i < width; ++i)
      if (transparent == -1 || from[i] != key) to[i] = from[i];
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CTQDibPalette

int CTQDibPalette::create(CDIB* dib) {
  const int n = dib ? dib->getColorCount() : 0;
  // Images without a colour table, such as 24-bit ones with biClrUsed 0, get no palette.
  if (n <= 0 || n > 256 || !dib->info) return 0;
  std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(n));
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(n);
  for (int i = 0; i < n; ++i) {
    const RGBQUAD& c = dib->info->bmiColors[i];
    palette->palPalEntry[i] = PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
  }
  return CreatePalette(palette);
}
