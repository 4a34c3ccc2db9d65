// Cursors: the system's, those read from files (animated and static, refused when the file is
// no cursor), the one shown with each change recorded, and the freeing of loaded ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/cursorfile.h"
#include "win/mouse.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

using testsupport::animatedCursor;

// Joins the "shown" field of the recorded cursor events in order, each after a space, so one
// string comparison checks the names, their order and their number.
std::string shownCursors() {
  std::string shown;
  for (const win::Event& e : win::recorder().events("cursor")) shown += " " + e.field("shown");
  return shown;
}

TEST(Cursors, FilesAreReadAsCursorsOrRefused) {
  win::test::TempRoot root;
  const std::string icon = testsupport::cursorFrame();
  const std::string good = animatedCursor(1, icon);
  std::string wrongSize = good;
  // Byte 4 is the low byte of the RIFF size, right after the four-letter tag, so the size stated
  // no longer agrees with the bytes present.
  wrongSize[4] = static_cast<char>(wrongSize[4] + 1);
  struct Row {
    const char* name;
    std::string contents;
    bool cursor;
  } rows[] = {
      {"a.ani", good, true},
      {"static.cur", testsupport::staticCursor(), true},
      {"icon.ico", std::string("\0\0\1\0\1\0", 6) + std::string(16, 'x'), false},
      {"noframes.ani", animatedCursor(1, ""), false},
      {"zeroframes.ani", animatedCursor(0, icon), false},
      {"size.ani", wrongSize, false},
      {"cut.ani", good.substr(0, good.size() - 4), false},
      {"text.ani", "lmflip", false},
      {"empty.ani", "", false},
      {"lists16.ani", animatedCursor(1, icon, 15), true},   // lists nested 16 deep
      {"lists17.ani", animatedCursor(1, icon, 16), false},
      {"lists100001.ani", animatedCursor(1, icon, 100000), false},   // 1.2 MB of list heads: no stack overflow
  };
  for (const Row& r : rows) {
    // A failed write must end the test: a missing file also loads as null, and the rows that
    // expect a refusal would pass without testing anything.
    ASSERT_TRUE(root.write(r.name, r.contents));
    EXPECT_EQ(LoadCursorFromFileA(root.native(r.name).c_str()) != nullptr, r.cursor) << r.name;
  }
  EXPECT_EQ(LoadCursorFromFileA(root.native("missing.ani").c_str()), nullptr);
  EXPECT_EQ(LoadCursorFromFileA(nullptr), nullptr);
}

TEST(Cursors, EachChangeOfTheShownCursorIsRecorded) {
  win::test::TempRoot root;
  ASSERT_TRUE(root.write("flip.cur", testsupport::staticCursor()));
  const HCURSOR flip = LoadCursorFromFileA(root.native("flip.cur").c_str());
  const HCURSOR cross = LoadCursor(nullptr, IDC_CROSS), arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_TRUE(flip && cross && arrow);
  EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<LPCSTR>(32513)), nullptr);
  // Sets a known starting cursor before the record is cleared, so this change stays out of the
  // list compared below.
  SetCursor(arrow);
  win::recorder().clear();
  EXPECT_EQ(SetCursor(cross), arrow);
  EXPECT_EQ(SetCursor(cross), cross);   // no change: nothing recorded
  EXPECT_EQ(SetCursor(flip), cross);
  EXPECT_EQ(GetCursor(), flip);
  EXPECT_FALSE(DestroyCursor(flip));   // shown
  // Getting flip back shows that the refused DestroyCursor left it in place; hiding it is what
  // lets the later DestroyCursor succeed.
  EXPECT_EQ(SetCursor(nullptr), flip);
  EXPECT_EQ(shownCursors(), " cross flip.cur none");
  // Not shown any more, yet still refused: cross is a system cursor, not one loaded from a file.
  EXPECT_FALSE(DestroyCursor(cross));
  EXPECT_TRUE(DestroyCursor(flip));
  EXPECT_FALSE(DestroyCursor(flip));
  // The null returned is the previous cursor, already none, so only the GetCursor check proves
  // that flip was not shown.
  EXPECT_EQ(SetCursor(flip), nullptr);   // freed: not shown
  EXPECT_EQ(GetCursor(), nullptr);
  SetCursor(arrow);
}

}  // namespace
