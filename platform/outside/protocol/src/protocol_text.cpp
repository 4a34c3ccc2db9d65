// The whole text of a protocol. Grammar (one item per line, LF or CR LF line ends):
//   [Section]            a section; the name in double quotes when it needs quoting
//   Key=Value            an entry of the section above; key and value quoted when needed
//   ; comment, # comment, blank lines: ignored on reading, never written
// Raw names and values are trimmed; quoted ones keep every byte (\\ \" \n \r \t \xHH escapes).
#include <cstdio>

#include "xavcomm/protocol.h"

namespace xavcomm {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
// A C1 control as UTF-8 encodes it (C2 80 to C2 9F) starts at s[i].
bool isC1At(std::string_view s, size_t i) {
  return static_cast<unsigned char>(s[i]) == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(s[i + 1]) <= 0x9F;
}

bool needsQuotes(std::string_view s, std::string_view badAnywhere, std::string_view badFirst) {
  if (s.empty()) return false;
  if (s.front() == ' ' || s.back() == ' ' || s.front() == '"') return true;
  if (badFirst.find(s.front()) != std::string_view::npos) return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (isControl(static_cast<unsigned char>(s[i])) || isC1At(s, i)) return true;
    if (badAnywhere.find(s[i]) != std::string_view::npos) return true;
  }
  return false;
}

// Controls (C0, DEL, and a C1 one by both its UTF-8 bytes) as \xHH: none stands raw in the text.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const auto u = static_cast<unsigned char>(c);
    if (isC1At(s, i)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\x%02X\\x%02X", u, static_cast<unsigned char>(s[++i]));
      out += hex;
      continue;
    }
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (isControl(u)) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", u);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at line[pos] == '"'. On success pos is behind the closing quote.
bool readQuoted(std::string_view line, size_t& pos, std::string& out) {
  out.clear();
  ++pos;
  while (pos < line.size()) {
    char c = line[pos++];
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos >= line.size()) return false;
    char e = line[pos++];
    switch (e) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        if (pos + 2 > line.size()) return false;
        int hi = hexDigit(line[pos]), lo = hexDigit(line[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        pos += 2;
        break;
      }
      default: return false;
    }
  }
  return false;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool onlyBlanks(std::string_view s, size_t from) {
  for (size_t i = from; i < s.size(); ++i)
    if (!isBlank(s[i])) return false;
  return true;
}

// A name or value: quoted when it starts with a quote, else raw and trimmed.
bool readItem(std::string_view text, std::string& out) {
  text = trim(text);
  if (!text.empty() && text.front() == '"') {
    size_t pos = 0;
    return readQuoted(text, pos, out) && onlyBlanks(text, pos);
  }
  out.assign(text);
  return true;
}

}  // namespace

std::string quoteValue(std::string_view value) {
  return needsQuotes(value, "", "") ? quoted(value) : std::string(value);
}

std::string quoteKey(std::string_view key) {
  return needsQuotes(key, "=", "[;#") ? quoted(key) : std::string(key);
}

std::string quoteSection(std::string_view name) {
  return needsQuotes(name, "]", "") ? quoted(name) : std::string(name);
}

std::string Protocol::toText() const {
  std::string out;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) out += '\n';
    out += '[';
    out += quoteSection(sections_[i].name);
    out += "]\n";
    for (const auto& [key, value] : sections_[i].entries()) {
      out += quoteKey(key);
      out += '=';
      out += quoteValue(value);
      out += '\n';
    }
  }
  return out;
}

std::optional<Protocol> Protocol::fromText(std::string_view text, std::string* error) {
  Protocol protocol;
  Section* current = nullptr;
  size_t lineNo = 0;
  auto fail = [&](const char* reason) -> std::optional<Protocol> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + reason;
    return std::nullopt;
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view body = trim(line);
    if (body.empty() || body.front() == ';' || body.front() == '#') continue;

    if (body.front() == '[') {
      if (body.back() != ']' || body.size() < 2) return fail("a section line must end with \"]\"");
      std::string name;
      if (!readItem(body.substr(1, body.size() - 2), name)) return fail("bad section name");
      // A repeated header continues the section already read.
      current = &protocol.section(name);
      continue;
    }
    if (!current) return fail("an entry before the first section");

    std::string key, value;
    size_t pos = 0;
    if (body.front() == '"') {
      if (!readQuoted(body, pos, key)) return fail("bad quoted key");
      while (pos < body.size() && isBlank(body[pos])) ++pos;
      if (pos >= body.size() || body[pos] != '=') return fail("\"=\" expected after the key");
    } else {
      pos = body.find('=');
      if (pos == std::string_view::npos) return fail("\"=\" expected");
      key.assign(trim(body.substr(0, pos)));
    }
    if (!readItem(body.substr(pos + 1), value)) return fail("bad quoted value");
    current->put(key, value);   // a repeated key takes the later value in the first one's place
  }
  return protocol;
}

}  // namespace xavcomm
