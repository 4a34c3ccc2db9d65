// The tag layer of drawing files: (group code, text) pairs read from and written to DXF text, and
// their conversion to typed items (points from their x/y/z tags, handles to ids, hexadecimal
// binary chunks, "^J"-style control characters). It knows no entities.
#pragma once

#include <string>
#include <vector>

#include "db/values.h"

namespace cad {

struct RawTag {
  int code;
  std::string value;
};

// All tags of a DXF text (LF or CR LF; group codes with blanks). False on a malformed code.
bool parseTags(const std::string& text, std::vector<RawTag>& tags);
// Typed items from tags [from, to) of one record (File mode; ids through the database).
ItemList itemsFromTags(const std::vector<RawTag>& tags, size_t from, size_t to, AcDbDatabase* db);

class TagWriter {
 public:
  explicit TagWriter(int precision = 16) : mPrecision(precision) {}
  void tag(int code, const std::string& value);
  void item(const DxfItem& it);
  void items(const ItemList& list) {
    for (const auto& it : list) item(it);
  }
  std::string real(double v) const;
  std::string& text() { return mText; }
 private:
  int mPrecision;
  std::string mText;
};

std::string encodeControl(const std::string& s);
std::string decodeControl(const std::string& s);

}  // namespace cad
