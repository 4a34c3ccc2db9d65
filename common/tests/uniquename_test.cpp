// Unique names: "ZELK" + infix + seven base-36 digits of the tick count and one of the volume
// serial; never the last name made, never a block of the drawing.
#include "cad/entlist.h"
#include "common/blockdef.h"
#include "common/uniquename.h"
#include "support.h"
#include "win/clock.h"

namespace {

class UniqueNameTest : public commontest::DrawingTest {};

}  // namespace

TEST_F(UniqueNameTest, NamesFollowTheClockAndAreFreeInTheDrawing) {
  win::setTickCount(36 * 36 + 35);
  win::setVolumeSerial(37);
  const CString first = tqMakeUniqueName("BT");
  EXPECT_EQ(first.str(), "ZELKBT000010Z1");
  // The clock has not moved: the next name is that of the next tick, never the same one.
  const CString second = tqMakeUniqueName("BT");
  EXPECT_EQ(second.str(), "ZELKBT00001101");
  // A name the drawing holds is skipped.
  win::setTickCount(0);
  CTQBlockDef taken;
  ASSERT_TRUE(taken.begin("ZELKBT00000001", 0, tqOrigin));
  const double from[3] = {0, 0, 0}, to[3] = {1, 0, 0};
  resbuf* line = acutBuildList(RTDXF0, "LINE", 10, from, 11, to, RTNONE);
  ASSERT_EQ(acdbEntMake(line), RTNORM);
  acutRelRb(line);
  ASSERT_TRUE(taken.end());
  EXPECT_EQ(tqMakeUniqueName("BT").str(), "ZELKBT00000011");
  EXPECT_EQ(tqMakeUniqueName("").GetLength(), 8);
  win::resetClock();
}
