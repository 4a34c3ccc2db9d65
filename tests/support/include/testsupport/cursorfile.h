// Cursor files made in a test: a static cursor, RIFF chunks, and an animated cursor ("ACON")
// with its header and its list of frames, optionally buried in more LIST chunks.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A chunk: tag, size, body and the pad byte of an odd size.
inline std::string riffChunk(const std::string& tag, const std::string& body) {
  return tag + le32(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// A static cursor (".cur"): an icon directory of type 2 with one entry.
inline std::string staticCursor() { return std::string("\0\0\2\0\1\0", 6) + std::string(16, 'x'); }
// A frame of an animated cursor: a static cursor in an "icon" chunk.
inline std::string cursorFrame() { return riffChunk("icon", staticCursor()); }

// An animated cursor: its header (36 bytes, `frames` frames) and the frames' list, which sits
// inside `extraLists` more LIST chunks.
inline std::string animatedCursor(uint32_t frames, const std::string& frameChunks, size_t extraLists = 0) {
  const std::string header = le32(36) + le32(frames) + le32(frames) + std::string(16, '\0') + le32(8) + le32(1);
  const std::string list = riffChunk("LIST", "fram" + frameChunks);
  std::string body = "ACON" + riffChunk("anih", header);
  for (size_t level = extraLists; level > 0; --level)   // outermost first: each head adds 12 bytes
    body += "LIST" + le32(static_cast<uint32_t>(list.size() + 12 * level - 8)) + "deep";
  body += list;
  return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

}  // namespace testsupport
