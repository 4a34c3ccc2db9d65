// The local and central header layouts of a ZIP entry and their encoding and decoding
// (little-endian fields).
#include "zip_headers.h"

namespace zip {

namespace {

using F = HeaderField;

//                          kind              16-bit member                   32-bit member                value
const HeaderField kLocalFields[] = {
    {F::signature,     nullptr,                     nullptr,                     0x04034b50},
    {F::u16,           &ZipEntry::versionNeeded,    nullptr,                     0},
    {F::u16,           &ZipEntry::flags,            nullptr,                     0},
    {F::u16,           &ZipEntry::method,           nullptr,                     0},
    {F::u16,           &ZipEntry::modTime,          nullptr,                     0},
    {F::u16,           &ZipEntry::modDate,          nullptr,                     0},
    {F::u32,           nullptr,                     &ZipEntry::crc32,            0},
    {F::u32,           nullptr,                     &ZipEntry::compressedSize,   0},
    {F::u32,           nullptr,                     &ZipEntry::uncompressedSize, 0},
    {F::nameLength,    nullptr,                     nullptr,                     0},
    {F::extraLength,   nullptr,                     nullptr,                     0},
};

// The rows stand in byte order, and encoding, decoding and offsets all follow them, so moving or
// adding a row changes the stored format. They add up to 46 bytes, against 30 for the local
// header, which has no maker version, comment length, disk number, attributes or header offset.
const HeaderField kCentralFields[] = {
    {F::signature,     nullptr,                     nullptr,                     0x02014b50},
    {F::u16,           &ZipEntry::versionMadeBy,    nullptr,                     0},
    {F::u16,           &ZipEntry::versionNeeded,    nullptr,                     0},
    {F::u16,           &ZipEntry::flags,            nullptr,                     0},
    {F::u16,           &ZipEntry::method,           nullptr,                     0},
    {F::u16,           &ZipEntry::modTime,          nullptr,                     0},
    {F::u16,           &ZipEntry::modDate,          nullptr,                     0},
    {F::u32,           nullptr,                     &ZipEntry::crc32,            0},
    {F::u32,           nullptr,                     &ZipEntry::compressedSize,   0},
    {F::u32,           nullptr,                     &ZipEntry::uncompressedSize, 0},
    {F::nameLength,    nullptr,                     nullptr,                     0},
    {F::extraLength,   nullptr,                     nullptr,                     0},
    {F::commentLength, nullptr,                     nullptr,                     0},
    {F::u16,           &ZipEntry::diskStart,        nullptr,                     0},
    {F::u16,           &ZipEntry::internalAttributes, nullptr,                   0},
    {F::u32,           nullptr,                     &ZipEntry::externalAttributes, 0},
    {F::u32,           nullptr,                     &ZipEntry::localHeaderOffset, 0},
};

}  // namespace

// The flag says whether comment bytes follow the name and extra field; a local header has none.
const HeaderLayout kLocalHeader{kLocalFields, false};
const HeaderLayout kCentralHeader{kCentralFields, true};

// The bytes must be unsigned: as signed chars, values from 0x80 up would turn negative and spill
// into the high bits. The bytes 34 12 give 0x1234.
uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t get32(const unsigned char* p) {
  // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of 0x80
  // or more would be shifted into the sign.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void put16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, uint32_t v) {
  // Lowest byte first: 0x04034b50 is written as 50 4b 03 04, the "PK" that starts a local header.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Bytes before the name, which is also where the variable part begins.
size_t HeaderLayout::fixedSize() const {
  size_t n = 0;
  for (const HeaderField& f : fields) n += f.width();
  return n;
}

// Adds up the widths of the fields ahead of the member, so crc32 is at 14 in the local header and
// at 16 in the central one. Only 32-bit members can be asked for; one that the layout lacks, such
// as localHeaderOffset in the local header, answers the full fixed size and no error.
size_t HeaderLayout::offsetOf(uint32_t ZipEntry::*member) const {
  size_t at = 0;
  for (const HeaderField& f : fields) {
    if (f.kind == HeaderField::u32 && f.word == member) return at;
    at += f.width();
  }
  return at;
}

// Builds the whole header, fixed fields first. The three lengths come from the vectors themselves
// and are cut to 16 bits, so name, extra field and comment must each be at most 65,535 bytes
// before the call, or the length would not match the bytes that follow.
std::vector<char> encode(const HeaderLayout& layout, const ZipEntry& entry) {
  std::vector<char> out;
  for (const HeaderField& f : layout.fields) {
    switch (f.kind) {
      case HeaderField::signature: put32(out, f.value); break;
      case HeaderField::u16: put16(out, entry.*f.half); break;
      case HeaderField::u32: put32(out, entry.*f.word); break;
      case HeaderField::nameLength: put16(out, static_cast<uint16_t>(entry.name.size())); break;
      case HeaderField::extraLength: put16(out, static_cast<uint16_t>(entry.extra.size())); break;
      case HeaderField::commentLength: put16(out, static_cast<uint16_t>(entry.comment.size())); break;
    }
  }
  // This order is part of the format: a reader finds each piece only by adding up the lengths
  // before it.
  out.insert(out.end(), entry.name.begin(), entry.name.end());
  out.insert(out.end(), entry.extra.begin(), entry.extra.end());
  if (layout.hasComment) out.insert(out.end(), entry.comment.begin(), entry.comment.end());
  return out;
}

// Needs fixedSize() readable bytes at p and checks no bounds itself. Name, extra field and comment
// are not copied; only their lengths are answered, for the caller to read the bytes that follow.
// With the local layout lengths.comment is left as it was passed in.
bool decodeFixed(const HeaderLayout& layout, const unsigned char* p, ZipEntry& entry, VariableLengths& lengths) {
  for (const HeaderField& f : layout.fields) {
    switch (f.kind) {
      case HeaderField::signature:
        // The signature is the first row of both layouts, so a mismatch returns before any field
        // of the entry has been changed.
        if (get32(p) != f.value) return false;
        break;
      case HeaderField::u16: entry.*f.half = get16(p); break;
      case HeaderField::u32: entry.*f.word = get32(p); break;
      case HeaderField::nameLength: lengths.name = get16(p); break;
      case HeaderField::extraLength: lengths.extra = get16(p); break;
      case HeaderField::commentLength: lengths.comment = get16(p); break;
    }
    // Moves by the field's width, which must equal the bytes that encode() writes for that kind;
    // otherwise all later fields would be read from the wrong place.
    p += f.width();
  }
  return true;
}

}  // namespace zip
