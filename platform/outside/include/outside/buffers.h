// How the outside libraries answer into their callers' text buffers. A caller fills its buffer
// with blanks; the room is the length of that text (the caller's NUL follows it).
#pragma once

#include <cstring>
#include <string_view>

namespace outside {

// The room of a caller's buffer.
inline size_t roomOf(const char* buffer) { return std::strlen(buffer); }

// The text and a NUL when the text fits the room (the NUL may take the caller's own NUL right
// behind the room); otherwise the room filled and no NUL. (The protocol store's rule.)
inline void writeNulBehind(char* buffer, std::string_view text) {
  const size_t room = roomOf(buffer);
  const size_t n = text.size() <= room ? text.size() : room;
  std::memcpy(buffer, text.data(), n);
  if (text.size() <= room) buffer[n] = '\0';
}

// The text and a NUL inside the room when it fits; otherwise the room filled and no NUL.
// (The data and link libraries' rule: every text they write ends inside the buffer.)
inline void writeNulInside(char* buffer, std::string_view text) {
  const size_t room = roomOf(buffer);
  if (text.size() < room) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
  } else {
    std::memcpy(buffer, text.data(), room);
  }
}

}  // namespace outside
