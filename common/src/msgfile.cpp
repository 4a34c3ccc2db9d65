// CTQMessageFile: reading a message file whole and parsing it in place (line ends, comments and
// header, numbered lines with quoted texts and their escapes).
#include "common/msgfile.h"

#include <cstdlib>
#include <cstring>

#include "win/files.h"
#include "win/shell.h"

namespace {

bool endsLine(char c) { return c == '\n' || c == '\x1a' || c == '\0'; }

// Replaces every backslash + `escape` by `replacement`, left to right, in place.
void replaceEscape(char* text, char escape, char replacement) {
  char* out = text;
  for (const char* in = text; *in;) {
    if (in[0] == '\\' && in[1] == escape) {
      *out++ = replacement;
      in += 2;
    } else {
      *out++ = *in++;
    }
  }
  *out = '\0';
}

// Cuts lines out of the buffer, zero-terminating each in place.
class LineReader {
 public:
  explicit LineReader(std::string& buffer) : m_data(buffer.data()), m_size(buffer.size()) {}
  // The next line, or null when the data ends or an empty line is reached.
  char* next() {
    if (m_pos >= m_size) return nullptr;
    size_t end = m_pos;
    while (!endsLine(m_data[end])) ++end;   // the buffer's terminating zero stops the walk
    char* line = m_data + m_pos;
    bool lf = m_data[end] == '\n';
    m_data[end] = '\0';
    size_t length = end - m_pos;
    if (lf && length > 0 && line[length - 1] == '\r') line[--length] = '\0';   // CR LF read as LF
    m_pos = end + 1;
    return length == 0 ? nullptr : line;
  }

 private:
  char* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

enum class LineKind { Ignored, Message, Malformed };

// A body line: its number and text (the text zero-terminated in place, escapes replaced).
LineKind parseBodyLine(char* line, long& number, char*& text) {
  char* end = nullptr;
  number = std::strtol(line, &end, 10);
  if (end == line || number == 0) return LineKind::Ignored;
  char* colon = std::strchr(line, ':');
  if (!colon) return LineKind::Malformed;
  char* open = colon + 1;
  while (*open == ' ' || *open == '\t') ++open;
  if (*open != '"') return LineKind::Malformed;
  char* close = open + std::strlen(open);
  while (close > open && (close[-1] == ' ' || close[-1] == '\t' || close[-1] == '\n')) --close;
  if (close - 1 <= open || close[-1] != '"') return LineKind::Malformed;
  close[-1] = '\0';
  text = open + 1;
  replaceEscape(text, 'n', '\n');
  replaceEscape(text, '"', '"');
  replaceEscape(text, 'r', '\r');
  replaceEscape(text, '\\', '\\');
  replaceEscape(text, 't', '\t');
  return LineKind::Message;
}

}  // namespace

int CTQMessageFile::load(const char* path) {
  std::string content;
  if (!path || !win::readFile(path, content)) {
    std::string text = std::string("Can't open message file ") + (path ? path : "");
    MessageBox(nullptr, text.c_str(), "Torqvane", MB_OK);
    return 0;
  }
  if (!parse(std::move(content))) return 0;
  m_path = path;
  return 1;
}

int CTQMessageFile::parse(std::string content) {
  discard();
  m_buffer = std::move(content);
  LineReader lines(m_buffer);
  char* line = nullptr;
  while ((line = lines.next()) != nullptr && (line[0] == '#' || line[0] == ';')) {
  }
  if (!line) {   // no header
    discard();
    return 0;
  }
  while ((line = lines.next()) != nullptr) {
    long number = 0;
    char* text = nullptr;
    switch (parseBodyLine(line, number, text)) {
      case LineKind::Ignored: break;
      case LineKind::Message: m_texts[static_cast<uint16_t>(number)] = text; break;
      case LineKind::Malformed: discard(); return 0;
    }
  }
  if (m_texts.empty()) {
    discard();
    return 0;
  }
  m_valid = true;
  return 1;
}

const char* CTQMessageFile::lookup(int number) const {
  auto it = m_texts.find(static_cast<uint16_t>(number));
  return it == m_texts.end() ? nullptr : it->second;
}

void CTQMessageFile::discard() {
  m_texts.clear();
  m_buffer.clear();
  m_buffer.shrink_to_fit();
  m_valid = false;
}
