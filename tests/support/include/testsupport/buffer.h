// A caller's character buffer as the C-style library functions get it: `room` blanks, a NUL,
// then a fill pattern that shows any write past room + 1.
#pragma once

#include <cstring>
#include <string>

namespace testsupport {

struct Buffer {
  explicit Buffer(size_t room) : room(room), bytes(room + 8, '#') {
    std::memset(bytes.data(), ' ', room);
    bytes[room] = '\0';
  }
  char* data() { return bytes.data(); }
  // The text up to the first NUL (or the whole room when there is none inside it).
  std::string text() const { return std::string(bytes.c_str()); }
  bool nulInsideRoom() const { return std::memchr(bytes.data(), '\0', room) != nullptr; }
  bool untouchedAfter() const { return bytes.compare(room + 1, 7, "#######") == 0; }
  bool blank() const { return bytes.compare(0, room, std::string(room, ' ')) == 0; }
  size_t room;
  std::string bytes;
};

}  // namespace testsupport
