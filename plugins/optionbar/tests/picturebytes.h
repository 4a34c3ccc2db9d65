// Picture files made byte by byte for the tests: slides, placeable Windows metafiles, enhanced
// metafiles and small bitmaps, each built from the records a test names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picturetest {

// Collects bytes in one string, on which the picture formats below are built. Each metafile
// constructor writes a full header with zeros where the totals belong; the record methods append
// behind it and return the object, so calls chain. The finishing call comes last: it appends the
// closing record, then patches the totals into the header through put32. Numbers of several bytes
// go low byte first whatever the host's order. Values are not checked, so a test can also build
// odd or damaged pictures.
class Bytes {
 public:
  Bytes& u8(int v) {
    data.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  Bytes& u16(int v) { return u8(v).u8(v >> 8); }
  Bytes& u32(uint32_t v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16)); }
  // Overwrites and does not append, so the four bytes from at on must already exist.
  void put32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  // The pointer holds only until the next append, which may move the string's storage.
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(data.data()); }
  std::string data;
};

// A slide of high x and y dots: header, then records; end() adds the end record.
class Slide : public Bytes {
 public:
  Slide(int highX, int highY) {
    for (char c : std::string("Picture slides\r\n\x1a")) u8(c);   // 17 bytes of identification
    u8(0x56).u8(2).u16(highX).u16(highY).u32(0).u16(0).u16(0x1234);
  }
  // This record has no code: x0 stands where the others carry theirs in the high byte. An x0 of -1
  // would write FF FF, the same bytes as colour(255).
  Slide& vector(int x0, int y0, int x1, int y1) {
    u16(x0).u16(y0).u16(x1).u16(y1);
    return *this;
  }
  // Offsets keep only their low byte, so -3 is stored as FD and signed values must lie in -128 to
  // 127.
  Slide& offsetVector(int dx0, int dy0, int dx1, int dy1) {
    u8(dx0).u8(0xFB).u8(dy0).u8(dx1).u8(dy1);
    return *this;
  }
  Slide& commonEndpoint(int dx, int dy) {
    u8(dx).u8(0xFE).u8(dy);
    return *this;
  }
  Slide& colour(int index) {
    u8(index).u8(0xFF);
    return *this;
  }
  Slide& fill(const std::vector<std::pair<int, int>>& points) {
    u16(0xFD00).u16(static_cast<int>(points.size())).u16(0).u16(0);
    for (size_t i = 0; i < points.size(); ++i) {
      if (i) u16(0xFD00);
      u16(points[i].first).u16(points[i].second);
    }
    u16(0xFD00).u16(0).u16(0);
    return *this;
  }
  Slide& end() {
    u16(0xFC00);
    return *this;
  }
};

// A placeable Windows metafile with the box left, top, right, bottom; finish() sets the sizes.
class Wmf : public Bytes {
 public:
  Wmf(int left, int top, int right, int bottom) {
    u32(0x9AC6CDD7u).u16(0).u16(left).u16(top).u16(right).u16(bottom).u16(1440).u32(0).u16(0);
    u16(1).u16(9).u16(0x0300).u32(0).u16(8).u32(0).u16(0);
  }
  // The size counts 16-bit words, three of them for the size itself and the function: lineTo has
  // two parameters and gives 5.
  Wmf& record(int function, const std::vector<int>& params) {
    u32(static_cast<uint32_t>(3 + params.size())).u16(function);
    for (int p : params) u16(p);
    maxRecord = std::max<uint32_t>(maxRecord, static_cast<uint32_t>(3 + params.size()));
    return *this;
  }
  // The colour is split low word first, which leaves the same bytes as a u32: 0x00FF8040 gives
  // 0x8040, then 0x00FF.
  Wmf& pen(int style, int width, uint32_t colour) {
    return record(0x02FA, {style, width, 0, static_cast<int>(colour & 0xFFFF), static_cast<int>(colour >> 16)});
  }
  Wmf& brush(int style, uint32_t colour) {
    return record(0x02FC, {style, static_cast<int>(colour & 0xFFFF), static_cast<int>(colour >> 16), 0});
  }
  // Create records carry no number; a player puts each new object into the lowest free slot, so
  // the first pen or brush made is 0.
  Wmf& select(int object) { return record(0x012D, {object}); }
  // Windows metafiles store call arguments last to first; only the point lists in polygon run
  // forward.
  Wmf& rectangle(int l, int t, int r, int b) { return record(0x041B, {b, r, t, l}); }
  Wmf& ellipse(int l, int t, int r, int b) { return record(0x0418, {b, r, t, l}); }
  Wmf& moveTo(int x, int y) { return record(0x0214, {y, x}); }
  Wmf& lineTo(int x, int y) { return record(0x0213, {y, x}); }
  Wmf& polygon(const std::vector<std::pair<int, int>>& points, bool closed = true) {
    std::vector<int> params = {static_cast<int>(points.size())};
    for (auto [x, y] : points) params.push_back(x), params.push_back(y);
    return record(closed ? 0x0324 : 0x0325, params);
  }
  Wmf& windowOrg(int x, int y) { return record(0x020B, {y, x}); }
  Wmf& windowExt(int cx, int cy) { return record(0x020C, {cy, cx}); }
  Wmf& finish() {
    record(0x0000, {});
    // Words after the 22-byte placeable header, counted once the end record is in: an empty
    // picture has 46 bytes, (46 - 22) / 2 = 12.
    put32(22 + 6, static_cast<uint32_t>((data.size() - 22) / 2));
    put32(22 + 12, maxRecord);
    return *this;
  }
  uint32_t maxRecord = 3;
};

// An enhanced metafile whose bounds (device pixels) are left, top, right, bottom, at 1 pixel =
// 1 mm on the reference device; finish() sets the sizes and counts.
class Emf : public Bytes {
 public:
  Emf(int left, int top, int right, int bottom) {
    u32(1).u32(88).u32(left).u32(top).u32(right).u32(bottom);
    // The frame is in hundredths of a millimetre, hence 100 for each 1 mm pixel.
    u32(left * 100).u32(top * 100).u32(right * 100).u32(bottom * 100);
    u32(0x464D4520u).u32(0x10000).u32(0).u32(0).u16(8).u16(0).u32(0).u32(0).u32(0);
    u32(1000).u32(1000).u32(1000).u32(1000);
  }
  // Unlike in Wmf, the size is in bytes and includes the 8 bytes of type and size: lineTo gives
  // 16.
  Emf& record(uint32_t type, const std::vector<int32_t>& params) {
    u32(type).u32(static_cast<uint32_t>(8 + 4 * params.size()));
    for (int32_t p : params) u32(static_cast<uint32_t>(p));
    ++records;
    return *this;
  }
  // Handles are named by the caller; 0 stands for the metafile itself, so usable ones start at 1.
  Emf& pen(int handle, int style, int width, uint32_t colour) {
    return record(38, {handle, style, width, 0, static_cast<int32_t>(colour)});
  }
  Emf& brush(int handle, int style, uint32_t colour) {
    return record(39, {handle, style, static_cast<int32_t>(colour), 0});
  }
  Emf& select(uint32_t handle) { return record(37, {static_cast<int32_t>(handle)}); }
  Emf& rectangle(int l, int t, int r, int b) { return record(43, {l, t, r, b}); }
  Emf& ellipse(int l, int t, int r, int b) { return record(42, {l, t, r, b}); }
  Emf& moveTo(int x, int y) { return record(27, {x, y}); }
  Emf& lineTo(int x, int y) { return record(54, {x, y}); }
  // Written without record(), which would widen each coordinate to 32 bits, so it must count
  // itself. A triangle takes 8 + 16 + 4 + 12 = 40 bytes.
  Emf& polygon16(const std::vector<std::pair<int, int>>& points) {
    u32(86).u32(static_cast<uint32_t>(8 + 16 + 4 + 4 * points.size())).u32(0).u32(0).u32(0).u32(0);
    u32(static_cast<uint32_t>(points.size()));
    for (auto [x, y] : points) u16(x).u16(y);
    ++records;
    return *this;
  }
  Emf& finish() {
    record(14, {0, 16, 20});
    put32(48, static_cast<uint32_t>(data.size()));
    // The header counts as a record too, but records leaves it out; the end record is already in
    // it.
    put32(52, records + 1);
    return *this;
  }
  uint32_t records = 0;
};

// A bitmap file of 24-bit pixels (rows top first, 0xRRGGBB), optionally with its fields changed.
inline Bytes bitmap24(const std::vector<std::vector<uint32_t>>& rows) {
  // Needs at least one row, and all rows as long as the first, since the sizes come from that one.
  const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
  // Rows are padded to a multiple of four bytes: 2 pixels are 6 bytes and take 8, while 4 pixels
  // fill 12 exactly.
  const int stride = (width * 3 + 3) / 4 * 4;
  Bytes b;
  b.u8('B').u8('M').u32(static_cast<uint32_t>(54 + stride * height)).u32(0).u32(54);
  b.u32(40).u32(static_cast<uint32_t>(width)).u32(static_cast<uint32_t>(height)).u16(1).u16(24).u32(0);
  b.u32(static_cast<uint32_t>(stride * height)).u32(2835).u32(2835).u32(0).u32(0);
  // A positive height in the header means bottom row first, so the rows are written in reverse.
  for (int y = height - 1; y >= 0; --y) {
    for (uint32_t c : rows[static_cast<size_t>(y)]) b.u8(static_cast<int>(c & 0xFF)).u8(static_cast<int>(c >> 8)).u8(static_cast<int>(c >> 16));
    for (int pad = width * 3; pad < stride; ++pad) b.u8(0);
  }
  return b;
}

}  // namespace picturetest
