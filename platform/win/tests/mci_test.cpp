// The media control stand-in: an AVI file's main header found through its lists, files that
// are missing or no AVI file refused with nothing opened, the commands of an open device, and
// commands on a device that is not open.
#include <gtest/gtest.h>

#include <string>

#include "win/mci.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/testing.h"
#include "win/windows.h"

namespace {

std::string Le(uint32_t v) {
  std::string s;
  // The lowest byte goes first, whatever the byte order of the machine running the test: Le(64)
  // gives 40 00 00 00.
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A chunk: its id, its size, its data (padded to an even size).
std::string Chunk(const std::string& id, const std::string& data) {
  // The size field counts the data alone, without the pad byte. "abc" is written as size 3, the
  // three bytes and one NUL, 12 bytes in all, so a reader that steps by the size alone lands one
  // byte short of the next chunk.
  return id + Le(static_cast<uint32_t>(data.size())) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}

std::string MainHeader(uint32_t width, uint32_t height) {
  // Ten 4-byte fields and 16 zero bytes make 56 bytes of data. The width lies at offset 32 and the
  // height at offset 36, and a reader has to find them there.
  return Chunk("avih", Le(40000) + Le(0) + Le(0) + Le(0) + Le(25) + Le(0) + Le(1) + Le(0) + Le(width) + Le(height) +
                           std::string(16, '\0'));
}

std::string Avi(const std::string& headerList) {
  // The "movi" list holds its type and no frames, so the tests below open a video on the strength
  // of its headers. The RIFF size covers everything from "AVI " on, but not the 8 bytes of the tag
  // and the size itself.
  const std::string body = "AVI " + headerList + Chunk("LIST", "movi");
  return "RIFF" + Le(static_cast<uint32_t>(body.size())) + body;
}

class MciTest : public win::test::RootTest {
 protected:
  MCIERROR Open(const std::string& name, MCIDEVICEID& device) {
    const std::string path = win::windowsPath(root.native(name));
    // Zeroed first, so that the device reads as 0 unless the open fills it in. The path and the
    // parameters are locals, which is enough for an open that is over when the call returns.
    MCI_ANIM_OPEN_PARMS p{};
    p.lpstrElementName = path.c_str();
    p.dwStyle = WS_CHILD;
    p.hWndParent = parent;
    const MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT,
                                      reinterpret_cast<DWORD_PTR>(&p));
    device = p.wDeviceID;
    return e;
  }
  // Made anew with each test's fixture. Within one test every open shares it, so a playback window
  // left behind by one open would show up in the checks after the next.
  HWND parent = win::createWindow(nullptr);
};

TEST_F(MciTest, FilesThatAreNoVideoAreRefused) {
  struct Row {
    const char* what;
    std::string bytes;   // empty: no file
    MCIERROR error;
  };
  // Shared by rows 0, 1 and 6. Row 6 keeps 40 bytes: 32 go to the tags, sizes and list types up to
  // the header's data, which leaves 8 of its 56 bytes, so the width and height are cut away.
  const std::string header = MainHeader(64, 48);
  const Row rows[] = {
      /* 0 */ {"the main header inside its list", Avi(Chunk("LIST", "hdrl" + header)), 0},
      /* 1 */ {"an odd chunk before the list", Avi(Chunk("JUNK", "abc") + Chunk("LIST", "hdrl" + header)), 0},
      /* 2 */ {"no file", "", MCIERR_FILE_NOT_FOUND},
      /* 3 */ {"a WAVE file", "RIFF" + Le(4) + "WAVE", MCIERR_INVALID_FILE},
      /* 4 */ {"no main header", Avi(Chunk("LIST", "hdrl")), MCIERR_INVALID_FILE},
      /* 5 */ {"a frame of no size", Avi(Chunk("LIST", "hdrl" + MainHeader(0, 48))), MCIERR_INVALID_FILE},
      /* 6 */ {"cut in the main header", Avi(Chunk("LIST", "hdrl" + header)).substr(0, 40), MCIERR_INVALID_FILE},
      /* 7 */ {"a chunk larger than the file", "RIFF" + Le(100) + "AVI " + "avih" + Le(0x7FFFFFF0), MCIERR_INVALID_FILE},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].what);
    const std::string name = "video" + std::to_string(i) + ".avi";
    // Row 2 has no bytes and writes no file, which is what makes its open a missing file and not
    // an empty one.
    if (!rows[i].bytes.empty()) {
      ASSERT_TRUE(root.write(name, rows[i].bytes));
    }
    MCIDEVICEID device = 0;
    ASSERT_EQ(Open(name, device), rows[i].error);
    MCI_GENERIC_PARMS close{};
    // The good rows close their device before the next row starts; the refused rows then find the
    // parent without a child.
    if (rows[i].error == 0) EXPECT_EQ(mciSendCommand(device, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&close)), 0u);
    else EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);   // no playback window was made
  }
}

TEST_F(MciTest, AnOpenVideoAnswersAndPlaysUntilClosed) {
  ASSERT_TRUE(root.write("clip.avi", Avi(Chunk("LIST", "hdrl" + MainHeader(64, 48)))));
  // Empties the recorder so that the list of commands compared at the end starts with this test's
  // own open.
  win::recorder().clear();
  MCIDEVICEID device = 0;
  ASSERT_EQ(Open("clip.avi", device), 0u);
  MCI_ANIM_WINDOW_PARMS window{};
  window.nCmdShow = SW_SHOW;
  EXPECT_EQ(mciSendCommand(device, MCI_WINDOW, MCI_ANIM_WINDOW_STATE, reinterpret_cast<DWORD_PTR>(&window)), 0u);
  MCI_STATUS_PARMS status{};
  status.dwItem = MCI_ANIM_STATUS_HWND;
  EXPECT_EQ(mciSendCommand(device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)), 0u);
  const HWND video = reinterpret_cast<HWND>(status.dwReturn);
  EXPECT_EQ(GetWindow(video, GW_OWNER), parent);   // a child of the given parent, shown
  EXPECT_TRUE(IsWindowVisible(video));
  MCI_ANIM_RECT_PARMS where{};
  EXPECT_EQ(mciSendCommand(device, MCI_WHERE, MCI_ANIM_WHERE_DESTINATION, reinterpret_cast<DWORD_PTR>(&where)), 0u);
  // The size is the one in the main header, 64 by 48; the file has no frame it could be taken
  // from.
  EXPECT_EQ(where.rc.right, 64);
  EXPECT_EQ(where.rc.bottom, 48);
  MCI_PLAY_PARMS play{};
  EXPECT_EQ(mciSendCommand(device, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play)), 0u);
  MCI_GENERIC_PARMS generic{};
  EXPECT_EQ(mciSendCommand(device, MCI_PAUSE, 0, reinterpret_cast<DWORD_PTR>(&generic)), 0u);
  EXPECT_EQ(mciSendCommand(device, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&generic)), 0u);
  // Closing destroys the playback window too, so a handle taken from the status is of no use
  // afterwards.
  EXPECT_FALSE(IsWindow(video));
  // Closed: the device is gone.
  EXPECT_EQ(mciSendCommand(device, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play)), MCIERR_INVALID_DEVICE_ID);
  std::vector<std::string> commands;
  for (const win::Event& e : win::recorder().events("mci")) commands.push_back(e.field("command"));
  // Play was sent twice but is listed once: the command refused after the close leaves no event.
  EXPECT_EQ(commands, (std::vector<std::string>{"open", "window", "status", "where", "play", "pause", "close"}));
}

}  // namespace
