// The layouts of a ZIP entry's local header and central header, declared once: each row is one
// fixed field in file order, bound to its ZipEntry member (or a constant signature, or the length
// of a variable part). The writer encodes and the reader decodes through the same rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zip/zip_archive.h"

namespace zip {

struct HeaderField {
  enum Kind { signature, u16, u32, nameLength, extraLength, commentLength };
  Kind kind;
  uint16_t ZipEntry::*half = nullptr;   // u16
  uint32_t ZipEntry::*word = nullptr;   // u32
  uint32_t value = 0;                   // signature
  size_t width() const { return kind == signature || kind == u32 ? 4 : 2; }
};

struct HeaderLayout {
  std::span<const HeaderField> fields;
  bool hasComment;   // the central header's variable parts end with the entry comment
  size_t fixedSize() const;
  // Offset of the first field bound to `member` (the CRC-32 and sizes rewritten in place).
  size_t offsetOf(uint32_t ZipEntry::*member) const;
};

extern const HeaderLayout kLocalHeader;
extern const HeaderLayout kCentralHeader;

// The header of an entry: the fixed fields, then name, extra field (and comment).
std::vector<char> encode(const HeaderLayout& layout, const ZipEntry& entry);

// The lengths of the variable parts that follow a decoded fixed part.
struct VariableLengths {
  size_t name = 0, extra = 0, comment = 0;
  size_t total() const { return name + extra + comment; }
};
// Reads the fixed part (fixedSize() bytes at `p`) into `entry`; false when the signature is not
// the layout's.
bool decodeFixed(const HeaderLayout& layout, const unsigned char* p, ZipEntry& entry, VariableLengths& lengths);

uint16_t get16(const unsigned char* p);
uint32_t get32(const unsigned char* p);
void put16(std::vector<char>& out, uint16_t v);
void put32(std::vector<char>& out, uint32_t v);

}  // namespace zip
