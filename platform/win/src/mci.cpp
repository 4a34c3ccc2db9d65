// The video devices of mciSendCommand: an AVI file's main header read on open, a playback
// window made as a child of the given parent, and the commands recorded as they come.

#include "win/mci.h"

#include <cstdint>
#include <map>
#include <string>

#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/windows.h"

namespace {

// Answers MCI video commands without decoding a frame here. mciSendCommand passes an open request
// to open(), which reads the file, takes size and timing from its AVI header, makes a window and
// stores a Video under a new device number. Every other command looks that number up first, so it
// works only between an open and its close. Commands that succeed are recorded, and so are opens
// whose file is missing or is not a video.
struct Video {
  std::string file;
  int width = 0, height = 0;
  uint32_t frames = 0;
  uint32_t microsecondsPerFrame = 0;
  HWND window = nullptr;
  bool playing = false;
};

struct Devices {
  std::map<MCIDEVICEID, Video> open;
  MCIDEVICEID next = 1;
};

Devices& devices() {
  static Devices d;
  return d;
}

// Each byte goes through unsigned char before it is widened, so a byte of 0x80 or more does not
// spread its sign into the higher bits. Bytes 38 01 00 00 (hex) give 0x138, or 312. The caller
// must make sure that four bytes exist from `at`.
uint32_t le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The main header ("avih") of a RIFF AVI file: searched through the chunks and lists of the
// header list, every size checked against the file.
bool readAviHeader(const std::string& b, Video& v) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "AVI ") != 0) return false;
  size_t at = 12;
  // The walk ends at the real file size or at the declared RIFF size plus 8, whichever is smaller,
  // so data after the RIFF body is ignored.
  const size_t end = std::min<size_t>(b.size(), 8 + static_cast<size_t>(le32(b, 4)));
  while (at + 8 <= end) {
    const std::string id = b.substr(at, 4);
    const size_t size = le32(b, at + 4);
    // The loop condition keeps end - at - 8 from dropping below zero.
    if (size > end - at - 8) return false;
    // The end of a list is not kept: the walk is flat, and runs on from a list's last chunk to
    // whatever follows the list.
    if (id == "LIST") {
      at += 12;   // into the list: its chunks follow its type
      continue;
    }
    if (id == "avih") {
      // The last field read is the height, 4 bytes at offset 36 of the chunk data, hence 40.
      if (size < 40) return false;
      v.microsecondsPerFrame = le32(b, at + 8);
      v.frames = le32(b, at + 8 + 16);
      v.width = static_cast<int>(le32(b, at + 8 + 32));
      v.height = static_cast<int>(le32(b, at + 8 + 36));
      // A value of 2^31 or more turns negative in the cast to int and is refused here along with
      // zero.
      return v.width > 0 && v.height > 0;
    }
    // Chunks are padded to an even length: 5 bytes of data move the walk on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return false;
}

void record(const char* command, MCIDEVICEID device, win::Recorder::Fields more = {}) {
  win::Recorder::Fields fields = {{"command", command}, {"device", std::to_string(device)}};
  for (auto& f : more) fields.push_back(std::move(f));
  win::recorder().record("mci", std::move(fields));
}

// The file is read and its header checked before a window is made or a number taken, so a failed
// open leaves neither behind.
MCIERROR open(DWORD_PTR flags, MCI_ANIM_OPEN_PARMS* p) {
  if (!p || !(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName) return MCIERR_MISSING_PARAMETER;
  const std::string file = p->lpstrElementName;
  std::string bytes;
  if (!win::readFile(win::nativePath(file), bytes)) {
    win::recorder().record("mci", {{"command", "open"}, {"file", file}, {"error", "file not found"}});
    return MCIERR_FILE_NOT_FOUND;
  }
  Video v;
  v.file = file;
  if (!readAviHeader(bytes, v)) {
    win::recorder().record("mci", {{"command", "open"}, {"file", file}, {"error", "not a video file"}});
    return MCIERR_INVALID_FILE;
  }
  const HWND parent = (flags & MCI_ANIM_OPEN_PARENT) ? p->hWndParent : nullptr;
  v.window = win::createWindow(parent, nullptr, (flags & MCI_ANIM_OPEN_WS) ? p->dwStyle : 0);
  Devices& d = devices();
  const MCIDEVICEID id = d.next++;
  p->wDeviceID = id;
  record("open", id,
         {{"file", file},
          {"size", std::to_string(v.width) + "x" + std::to_string(v.height)},
          {"frames", std::to_string(v.frames)},
          {"frame-ms", std::to_string(v.microsecondsPerFrame / 1000)}});
  d.open[id] = v;
  return 0;
}

}  // namespace

MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
  // An open has no device yet, so it must be handled before the look-up below.
  if (message == MCI_OPEN) return open(flags, reinterpret_cast<MCI_ANIM_OPEN_PARMS*>(parameters));
  Devices& d = devices();
  auto it = d.open.find(device);
  if (it == d.open.end()) return MCIERR_INVALID_DEVICE_ID;
  Video& v = it->second;
  switch (message) {
    case MCI_WINDOW: {
      auto* p = reinterpret_cast<MCI_ANIM_WINDOW_PARMS*>(parameters);
      if (!p || !(flags & MCI_ANIM_WINDOW_STATE)) return MCIERR_MISSING_PARAMETER;
      DWORD& style = win::styleWord(v.window);
      // Only WS_VISIBLE changes, through the reference into the window's style; any value but
      // SW_HIDE shows the window.
      style = p->nCmdShow == SW_HIDE ? (style & ~WS_VISIBLE) : (style | WS_VISIBLE);
      record("window", device, {{"show", std::to_string(p->nCmdShow)}});
      return 0;
    }
    case MCI_STATUS: {
      auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(parameters);
      // The window handle is the only item answered.
      if (!p || !(flags & MCI_STATUS_ITEM) || p->dwItem != MCI_ANIM_STATUS_HWND) return MCIERR_MISSING_PARAMETER;
      p->dwReturn = reinterpret_cast<DWORD_PTR>(v.window);
      record("status", device, {{"item", "window"}});
      return 0;
    }
    case MCI_WHERE: {
      auto* p = reinterpret_cast<MCI_ANIM_RECT_PARMS*>(parameters);
      if (!p || !(flags & MCI_ANIM_WHERE_DESTINATION)) return MCIERR_MISSING_PARAMETER;
      // The rectangle comes from the size in the file's header, not from the window.
      p->rc = MCI_RECT{0, 0, v.width, v.height};
      record("where", device, {{"destination", std::to_string(v.width) + "x" + std::to_string(v.height)}});
      return 0;
    }
    case MCI_PLAY:
      v.playing = true;
      record("play", device, {{"file", v.file}});
      return 0;
    case MCI_PAUSE:
      v.playing = false;
      record("pause", device);
      return 0;
    case MCI_CLOSE:
      if (v.window) win::destroyWindow(v.window);
      record("close", device);
      // The erase comes last because it ends the life of `v`, whose window is needed above.
      d.open.erase(it);
      return 0;
    default: return MCIERR_UNRECOGNIZED_COMMAND;
  }
}
