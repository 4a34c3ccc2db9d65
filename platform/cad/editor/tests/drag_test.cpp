// Dragging with a sampler, acedGrRead events from the script, and the screen model of the
// temporary graphics (XOR ink draws and erases; a closed drawing leaves nothing behind).
#include "cad/documents.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

std::vector<std::string> gSamples;
int gSamplerResult = RTNORM;

int sampler(ads_point pt, ads_matrix m) {
  gSamples.push_back(std::to_string(static_cast<int>(pt[0])) + "," + std::to_string(static_cast<int>(pt[1])));
  pt[1] = 0;  // a sampler may change the point (an axis snap)
  m[0][3] = pt[0];
  return gSamplerResult;
}

class DragTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    gSamples.clear();
    gSamplerResult = RTNORM;
    ads_name e;
    nameOf(line(0, 0, 1, 0), e);
    acedSSAdd(e, nullptr, ss);
  }
  ads_name ss;
};

TEST_F(DragTest, TheSamplerSeesEveryCursorPositionAndTheFinalPoint) {
  script("~1,1 ~2,2 5,5\n");
  ads_point p;
  ASSERT_EQ(acedDragGen(ss, "\nDrag: ", 0, sampler, p), RTNORM);
  EXPECT_EQ(gSamples, (std::vector<std::string>{"1,1", "2,2", "5,5"}));
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(p[1], 0);  // as the sampler left it
  // Cursor positions are not echoed; the accepted point is.
  EXPECT_EQ(transcript(), "\nDrag: 5,5");
}

TEST_F(DragTest, KeywordsTextEnterEscapeAndAFailingSampler) {
  ads_point p;
  script("b\n");
  acedInitGet(0, "Base");
  EXPECT_EQ(acedDragGen(ss, "\nDrag: ", 0, sampler, p), RTKWORD);
  char buf[133];
  acedGetInput(buf);
  EXPECT_STREQ(buf, "Base");

  script("90\n");
  acedInitGet(RSG_OTHER, nullptr);
  EXPECT_EQ(acedDragGen(ss, "\nDrag: ", 0, sampler, p), RTSTR);
  acedGetInput(buf);
  EXPECT_STREQ(buf, "90");

  script("\n^C\n");
  EXPECT_EQ(acedDragGen(ss, "\nDrag: ", 0, sampler, p), RTNONE);
  EXPECT_EQ(acedDragGen(ss, "\nDrag: ", 0, sampler, p), RTCAN);

  gSamplerResult = RTERROR;
  script("~1,1\n");
  EXPECT_EQ(acedDragGen(ss, "\nDrag: ", 0, sampler, p), RTERROR);
}

TEST_F(DragTest, GrReadEvents) {
  script("~3,4 12,5 !ab &11:1001  ~9,9 ^C\n");
  int type = 0;
  resbuf rb;
  struct Row {
    int type;
    int value;  // character or button; -1 for a point
  } rows[] = {{5, -1}, {3, -1}, {2, 'a'}, {2, 'b'}, {2, 13}, {11, 1001}, {2, 13}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    ASSERT_EQ(acedGrRead(1, &type, &rb), RTNORM);
    EXPECT_EQ(type, rows[i].type);
    if (rows[i].value >= 0) {
      EXPECT_EQ(rb.restype, RTSHORT);
      EXPECT_EQ(rb.resval.rint, rows[i].value);
    } else {
      EXPECT_EQ(rb.restype, RT3DPOINT);
    }
  }
  // Without tracking, cursor positions are not reported; Escape ends.
  EXPECT_EQ(acedGrRead(0, &type, &rb), RTCAN);
}

TEST_F(DragTest, XorInkErasesWhatItDrew) {
  ads_point a = {0, 0, 0}, b = {10, 0, 0}, c = {0, 10, 0};
  acedGrDraw(a, b, -1, 0);
  EXPECT_EQ(cad::screenVectorCount(), 1);
  acedGrDraw(b, a, -1, 0);  // the same vector, the other way round
  EXPECT_EQ(cad::screenVectorCount(), 0);
  resbuf* vecs = acutBuildList(RTSHORT, 256, RT3DPOINT, a, RT3DPOINT, b, RTSHORT, 3, RT3DPOINT, a, RT3DPOINT, c, RTNONE);
  acedGrVecs(vecs, nullptr);
  EXPECT_EQ(cad::screenVectorCount(), 2);
  ads_matrix shift = {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  acedGrVecs(vecs, shift);  // shifted: new vectors
  EXPECT_EQ(cad::screenVectorCount(), 4);
  acutRelRb(vecs);
  acedRedraw(nullptr, 1);
  EXPECT_EQ(cad::screenVectorCount(), 0);

  ads_name e;
  acedSSName(ss, 0, e);
  EXPECT_EQ(acedRedraw(e, 3), RTNORM);
  EXPECT_EQ(cad::redrawState(e), 3);
  EXPECT_EQ(acedRedraw(e, 9), RTERROR);
}

TEST_F(DragTest, AClosedDrawingLeavesNothingOnTheScreen) {
  ads_name kept, gone;
  acedSSName(ss, 0, kept);
  acedRedraw(kept, 3);
  AcApDocument* other = cad::newDocument("Other.dwg");
  AcDbDatabase* first = db;
  db = other->database();
  nameOf(line(0, 0, 5, 5), gone);
  db = first;
  acedRedraw(gone, 3);
  ads_point a = {0, 0, 0}, b = {10, 0, 0};
  acedGrDraw(a, b, 1, 0);
  cad::closeDocument(other);
  EXPECT_EQ(cad::screenVectorCount(), 0);
  EXPECT_TRUE(cad::graphicsLog().empty());
  EXPECT_EQ(cad::redrawState(gone), 0);
  EXPECT_EQ(cad::redrawState(kept), 3);  // the open drawing's entity keeps its highlight
}

}  // namespace
