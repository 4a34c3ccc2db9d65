// DXF tags: parsing the text into (code, value) pairs, typed items from tags, and writing items
// back as tags.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cad/database.h"
#include "dxf/tags.h"
#include "win/codepage.h"

namespace cad {

namespace {

bool isPointStart(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || (code >= 210 && code <= 213) ||
         (code >= 1010 && code <= 1013);
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

double toReal(const std::string& s) {
  std::string t = trim(s);
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  return v;
}

int64_t toInt(const std::string& s) {
  std::string t = trim(s);
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (end == t.c_str()) v = static_cast<long long>(std::strtod(t.c_str(), nullptr));
  return v;
}

std::string fromHex(const std::string& s) {
  std::string out;
  std::string t = trim(s);
  for (size_t i = 0; i + 1 < t.size(); i += 2) out += static_cast<char>(std::strtol(t.substr(i, 2).c_str(), nullptr, 16));
  return out;
}

}  // namespace

namespace {

// Decodes one UTF-8 sequence at s[i]; answers its length (0 when not valid UTF-8).
size_t utf8At(const std::string& s, size_t i, uint32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d >> 6) != 2) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  return n;
}

// Text of a drawing file that is not UTF-8 is taken as Windows-1252 (the code page AC1015 files
// name in $DWGCODEPAGE).
std::string toUtf8(const std::string& s) {
  bool ascii = true;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  if (ascii) return s;
  bool valid = true;
  for (size_t i = 0; i < s.size() && valid;) {
    uint32_t cp = 0;
    size_t n = utf8At(s, i, cp);
    if (n == 0) valid = false;
    i += n ? n : 1;
  }
  if (valid) return s;
  static const uint16_t k1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    win::utf8Append(out, c >= 0x80 && c < 0xA0 ? k1252[c - 0x80] : c);
  }
  return out;
}

}  // namespace

std::string encodeControl(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    uint32_t cp = 0;
    size_t n = utf8At(s, i, cp);
    if (static_cast<unsigned char>(c) >= 0x80) {  // non-ASCII as \U+XXXX
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\U+%04X", n ? cp : static_cast<unsigned char>(c));
      out += buf;
      i += n ? n : 1;
      continue;
    }
    if (c == '^') out += "^ ";
    else if (static_cast<unsigned char>(c) < 32) {
      out += '^';
      out += static_cast<char>(c + 64);
    } else {
      out += c;
    }
    ++i;
  }
  return out;
}

std::string decodeControl(const std::string& in) {
  std::string s = toUtf8(in);
  if (s.find('^') == std::string::npos && s.find("\\U+") == std::string::npos) return s;
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '^' && i + 1 < s.size()) {
      char n = s[i + 1];
      if (n == ' ') {
        out += '^';
        ++i;
        continue;
      }
      if (n >= '@' && n <= '_') {
        out += static_cast<char>(n - 64);
        ++i;
        continue;
      }
    }
    if (s.compare(i, 3, "\\U+") == 0 && i + 7 <= s.size()) {
      std::string hex = s.substr(i + 3, 4);
      char* end = nullptr;
      unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 4) {
        win::utf8Append(out, static_cast<uint32_t>(cp));
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool parseTags(const std::string& text, std::vector<RawTag>& tags) {
  tags.clear();
  size_t pos = 0;
  auto nextLine = [&](std::string& line) {
    if (pos >= text.size()) return false;
    size_t nl = text.find('\n', pos);
    line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  std::string codeLine, valueLine;
  while (nextLine(codeLine)) {
    std::string c = trim(codeLine);
    if (c.empty() && pos >= text.size()) break;
    if (!nextLine(valueLine)) return false;
    int code = 0;
    auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
    if (ec != std::errc() || p != c.data() + c.size()) return false;
    tags.push_back({code, valueLine});
  }
  return true;
}

ItemList itemsFromTags(const std::vector<RawTag>& tags, size_t from, size_t to, AcDbDatabase* db) {
  ItemList out;
  for (size_t i = from; i < to; ++i) {
    const RawTag& t = tags[i];
    int code = t.code;
    if (isPointStart(code)) {
      AcGePoint3d p(toReal(t.value), 0, 0);
      int dim = 1;
      if (i + 1 < to && tags[i + 1].code == code + 10) {
        p.y = toReal(tags[++i].value);
        dim = 2;
        if (i + 1 < to && tags[i + 1].code == code + 20) {
          p.z = toReal(tags[++i].value);
          dim = 3;
        }
      }
      out.emplace_back(code, DxfValue::ofPoint(p, dim < 3 ? 2 : 3));
      continue;
    }
    if (isPointerCode(code)) {
      AcDbObjectId id;
      std::string h = trim(t.value);
      if (db && !h.empty() && h != "0") db->getAcDbObjectId(id, true, AcDbHandle(h.c_str()));
      out.emplace_back(code, DxfValue::ofId(id));
      continue;
    }
    switch (valueTypeOfCode(code)) {
      case VT::Int: out.emplace_back(code, DxfValue::ofInt(toInt(t.value))); break;
      case VT::Real: out.emplace_back(code, DxfValue::ofReal(toReal(t.value))); break;
      case VT::Binary: out.emplace_back(code, DxfValue::ofBinary(fromHex(t.value))); break;
      case VT::String:
        out.emplace_back(code, DxfValue::ofString(code == 5 || code == 105 ? trim(t.value) : decodeControl(t.value)));
        break;
      default: out.emplace_back(code, DxfValue::ofString(t.value)); break;
    }
  }
  return out;
}

std::string TagWriter::real(double v) const {
  if (!std::isfinite(v)) v = 0;
  if (v == 0) return "0.0";
  char buf[64];
  if (mPrecision >= 16) {
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, p);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
  }
  std::snprintf(buf, sizeof buf, "%.*g", mPrecision, v);
  std::string s = buf;
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

void TagWriter::tag(int code, const std::string& value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d\n", code);
  mText += buf;
  mText += value;
  mText += '\n';
}

void TagWriter::item(const DxfItem& it) {
  switch (it.v.type) {
    case VT::None: tag(it.code, ""); break;
    case VT::Int: tag(it.code, std::to_string(it.v.i)); break;
    case VT::Real: tag(it.code, real(it.v.d)); break;
    case VT::Point:
      tag(it.code, real(it.v.p.x));
      tag(it.code + 10, real(it.v.p.y));
      if (it.v.dim == 3) tag(it.code + 20, real(it.v.p.z));
      break;
    case VT::String: tag(it.code, it.code == 5 || it.code == 105 ? it.v.s : encodeControl(it.v.s)); break;
    case VT::Id: {
      AcDbObjectId id = it.v.id;
      bool live = id.isValid() && !id.isErased();
      tag(it.code, live ? id.handle().ascii() : "0");
      break;
    }
    case VT::Binary: {
      static const char* hex = "0123456789ABCDEF";
      const std::string& b = it.v.s;
      size_t p = 0;
      do {
        std::string chunk;
        for (size_t k = p; k < b.size() && k < p + 127; ++k) {
          chunk += hex[(static_cast<unsigned char>(b[k]) >> 4) & 15];
          chunk += hex[static_cast<unsigned char>(b[k]) & 15];
        }
        tag(it.code, chunk);
        p += 127;
      } while (p < b.size());
      break;
    }
  }
}

}  // namespace cad
