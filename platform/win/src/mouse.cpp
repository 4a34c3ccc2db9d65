// Cursors: the system's two, those read from cursor files, and the one shown.
#include "win/mouse.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"

namespace {

struct Cursors {
  std::mutex lock;
  // Every cursor by its handle: the name the recorder shows.
  std::map<HCURSOR, std::string> names;
  uintptr_t next = 0x20000;
  HCURSOR arrow = nullptr, cross = nullptr, shown = nullptr;
  HCURSOR make(std::string name) {
    HCURSOR cursor = reinterpret_cast<HCURSOR>(next);
    next += 0x10;
    names[cursor] = std::move(name);
    return cursor;
  }
  Cursors() {
    arrow = make("arrow");
    cross = make("cross");
    shown = arrow;
  }
};

Cursors& cursors() {
  static Cursors c;
  return c;
}

uint32_t dword(const std::string& data, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, data.data() + at, 4);
  return v;
}

uint16_t word(const std::string& data, size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, data.data() + at, 2);
  return v;
}

// How deep LIST chunks may nest in a cursor file; a real one holds a single list of frames.
constexpr int kMaxListNesting = 16;

// The chunks of a RIFF body from `at` to `end`, LIST chunks walked into: whether a header
// ("anih") with at least one frame and at least one frame ("icon") are there. False when lists
// nest deeper than kMaxListNesting (no cursor is built so).
bool walkChunks(const std::string& data, size_t at, size_t end, int nesting, bool& header, bool& frame) {
  while (at + 8 <= end) {
    const std::string tag = data.substr(at, 4);
    const size_t size = dword(data, at + 4);
    if (size > end - at - 8) return true;
    if (tag == "LIST" && size >= 4) {
      if (nesting == kMaxListNesting || !walkChunks(data, at + 12, at + 8 + size, nesting + 1, header, frame))
        return false;
    } else if (tag == "anih" && size >= 36) {
      header = header || dword(data, at + 8 + 4) > 0;
    } else if (tag == "icon" && size > 0) {
      frame = true;
    }
    at += 8 + size + (size & 1);
  }
  return true;
}

bool isAnimatedCursor(const std::string& data) {
  if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "ACON") != 0) return false;
  if (dword(data, 4) != data.size() - 8) return false;
  bool header = false, frame = false;
  return walkChunks(data, 12, data.size(), 0, header, frame) && header && frame;
}

bool isStaticCursor(const std::string& data) {
  if (data.size() < 6 || word(data, 0) != 0 || word(data, 2) != 2) return false;
  const size_t count = word(data, 4);
  return count > 0 && data.size() >= 6 + 16 * count;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (hInstance) return nullptr;
  Cursors& c = cursors();
  if (lpCursorName == IDC_ARROW) return c.arrow;
  if (lpCursorName == IDC_CROSS) return c.cross;
  return nullptr;
}

HCURSOR LoadCursorFromFileA(LPCSTR lpFileName) {
  if (!lpFileName || !*lpFileName) return nullptr;
  std::string data;
  if (!win::readFile(lpFileName, data) || !(isAnimatedCursor(data) || isStaticCursor(data))) return nullptr;
  Cursors& c = cursors();
  std::lock_guard guard(c.lock);
  return c.make(win::fileNameOf(lpFileName));
}

HCURSOR SetCursor(HCURSOR hCursor) {
  Cursors& c = cursors();
  std::string shown;
  HCURSOR before = nullptr;
  {
    std::lock_guard guard(c.lock);
    if (hCursor && !c.names.count(hCursor)) return c.shown;
    before = c.shown;
    if (before == hCursor) return before;
    c.shown = hCursor;
    shown = hCursor ? c.names[hCursor] : "none";
  }
  win::recorder().record("cursor", {{"shown", shown}});
  return before;
}

HCURSOR GetCursor() {
  Cursors& c = cursors();
  std::lock_guard guard(c.lock);
  return c.shown;
}

BOOL DestroyCursor(HCURSOR hCursor) {
  Cursors& c = cursors();
  std::lock_guard guard(c.lock);
  if (!hCursor || hCursor == c.arrow || hCursor == c.cross || hCursor == c.shown) return FALSE;
  return c.names.erase(hCursor) ? TRUE : FALSE;
}
