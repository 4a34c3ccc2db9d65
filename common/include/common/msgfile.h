// CTQMessageFile: one loaded message file (of the core's message service and of the host message
// service), a table from message number (modulo 65536) to text, kept inside the file's own buffer.
//
// Format: lines end at LF (a CR before it is dropped), ^Z or a zero byte; an empty line ends the
// reading. Comment lines ("#", ";") come first, then one header line, then body lines
// `<number> ... : "text"` with the escapes \n \" \r \\ \t. Number 0 or no number: ignored; a
// numbered line that is not of this form makes the whole file invalid.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

class CTQMessageFile {
 public:
  // Reads the file. One that cannot be opened shows a message box and stays invalid; one that
  // cannot be parsed or holds no message stays invalid. Answers whether it is valid now.
  int load(const char* path);
  // Parses file content as `load` does (the content is taken over).
  int parse(std::string content);

  int isValid() const { return m_valid ? 1 : 0; }
  // The path it was loaded from; empty unless the load succeeded.
  const std::string& path() const { return m_path; }
  // The text of a message number (modulo 65536); null when the file has none.
  const char* lookup(int number) const;

 private:
  void discard();

  std::unordered_map<uint16_t, const char*> m_texts;
  std::string m_buffer;   // every text, zero-terminated in place
  bool m_valid = false;
  std::string m_path;
};
