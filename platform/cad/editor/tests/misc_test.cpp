// acedTrans over WCS, UCS, DCS and OCS (also what the host commands make in a rotated UCS), the
// progress meter, "%" lines for dialogs and message boxes, object context menus and the pick
// record of acedSSNameX.
#include <cmath>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "editor_fixture.h"
#include "win/menus.h"
#include "win/recorder.h"

namespace {

using editortest::EditorTest;

// Each test drives one host service through the call a plug-in would make, or through scripted
// input, then checks the returned values or what the recorder, the sink or a callback object
// collected. The coordinate test first calls rotatedUcs, which changes header variables of the
// fixture's drawing; the others leave the UCS alone. The recorder, message box answers and dialog
// sink are reached through global accessors, so tests using them clear them before feeding input.
class MiscTest : public EditorTest {
 protected:
  // A UCS at 10,0,0 turned a quarter turn about Z.
  void rotatedUcs() {
    // With X along world +Y and Y along world -X, UCS (x, y) lands at WCS (10 - y, x), so (5, 0)
    // becomes (10, 5).
    ASSERT_EQ(db->setHeaderVar("UCSORG", cad::HeaderValue::point3(AcGePoint3d(10, 0, 0))), Acad::eOk);
    ASSERT_EQ(db->setHeaderVar("UCSXDIR", cad::HeaderValue::point3(AcGePoint3d(0, 1, 0))), Acad::eOk);
    ASSERT_EQ(db->setHeaderVar("UCSYDIR", cad::HeaderValue::point3(AcGePoint3d(-1, 0, 0))), Acad::eOk);
  }
};

resbuf system(int code) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(code);
  return rb;
}

TEST_F(MiscTest, TransBetweenCoordinateSystems) {
  rotatedUcs();
  resbuf wcs = system(0), ucs = system(1), dcs = system(2);
  resbuf ocs;
  ocs.rbnext = nullptr;
  // A point instead of a short names an object system by its extrusion direction. For (0,0,-1) the
  // arbitrary axis rule gives X = (-1,0,0) and Y = (0,1,0), hence (1,2,3) becomes (-1,2,-3).
  ocs.restype = RT3DPOINT;
  ocs.resval.rpoint[0] = 0;
  ocs.resval.rpoint[1] = 0;
  ocs.resval.rpoint[2] = -1;
  // A nonzero disp converts a vector, so the origin is not added: (1,0,0) gives (0,1,0), not
  // (10,1,0). The last row passes through WCS (1,2,3), which is (-9,2,3) from the UCS origin and
  // so reads (2,9,3).
  struct Row {
    const char* name;
    double in[3];
    const resbuf* from;
    const resbuf* to;
    int disp;
    double out[3];
  } rows[] = {
      /*0*/ {"WCS to UCS", {10, 5, 0}, &wcs, &ucs, 0, {5, 0, 0}},
      /*1*/ {"UCS to WCS", {5, 0, 2}, &ucs, &wcs, 0, {10, 5, 2}},
      /*2*/ {"displacement", {1, 0, 0}, &ucs, &wcs, 1, {0, 1, 0}},
      /*3*/ {"WCS to DCS (plan view)", {1, 2, 3}, &wcs, &dcs, 0, {1, 2, 3}},
      /*4*/ {"WCS to OCS of -Z", {1, 2, 3}, &wcs, &ocs, 0, {-1, 2, -3}},
      /*5*/ {"OCS of -Z to UCS", {-1, 2, -3}, &ocs, &ucs, 0, {2, 9, 3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ads_point out;
    ASSERT_EQ(acedTrans(r.in, r.from, r.to, r.disp, out), RTNORM);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], r.out[k], 1e-12);
  }
  // 7 names no coordinate system, so the call must fail rather than fall back to one.
  resbuf bad = system(7);
  ads_point out;
  EXPECT_EQ(acedTrans(rows[0].in, &bad, &wcs, 0, out), RTERROR);

  // Points typed in the UCS become WCS points of the entities.
  run("LINE 0,0 1,0 \n");
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // The newest entity comes last in model space, so this is the line just drawn.
  AcDbObjectId id = btr->entityIds().back();
  btr->close();
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(l->startPoint().isEqualTo(AcGePoint3d(10, 0, 0)));
  EXPECT_TRUE(l->endPoint().isEqualTo(AcGePoint3d(10, 1, 0)));
  l->close();
}

TEST_F(MiscTest, ProgressMeterIsRecorded) {
  win::recorder().clear();
  acedSetStatusBarProgressMeter("", 0, 100);
  acedSetStatusBarProgressMeterPos(40);
  acedSetStatusBarProgressMeterPos(100);
  acedRestoreStatusBar();
  auto events = win::recorder().events("progress");
  // Position 40 leaves no event of its own: the first event carries the limit, the second the last
  // position reached.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].field("max"), "100");
  EXPECT_EQ(events[1].field("last"), "100");
  EXPECT_EQ(acedSetStatusBarProgressMeterPos(5), -1);  // no meter shown
}

TEST_F(MiscTest, PercentLinesGoToDialogsAndMessageBoxes) {
  std::vector<std::string> lines;
  cad::commandLine().setDialogSink([&](const std::string& l) { lines.push_back(l); });
  win::answers().clear();
  // "%answer" goes to the message box queue, the other "%" lines to the sink, and the ";" line to
  // neither. OK and Cancel arrive as their Windows ids, 1 and 2.
  script("%answer Yes\n5,5\n%press OK\n%set 1014=new text\n; a comment\n%check 1020 1\n%press Cancel\n7,7\n");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), RTNORM);
  // The lines after the answer's line end are taken at once, up to the next answer.
  EXPECT_EQ(lines, (std::vector<std::string>{"click 1", "set 1014 new text", "check 1020 1", "click 2"}));
  EXPECT_EQ(win::answers().pop(), std::optional<std::string>("Yes"));
  ASSERT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), RTNORM);
  EXPECT_EQ(p[0], 7);
  // The sink refers to the local vector, so it has to be removed before that goes out of scope.
  cad::commandLine().setDialogSink({});
}

TEST_F(MiscTest, ObjectContextMenus) {
  struct Menu : AcEdUIContext {
    int asked = 0;
    Adesk::UInt32 chosen = 0;
    HMENU shown = CreatePopupMenu();
    Menu() { AppendMenu(shown, MF_STRING, 5001, "Erase"); }
    ~Menu() override { DestroyMenu(shown); }
    // The result is the address of the menu handle, not the handle itself; null declines, here for
    // anything but a single object.
    void* getMenuContext(const AcRxClass*, const AcDbObjectIdArray& ids) override {
      ++asked;
      return ids.length() == 1 ? &shown : nullptr;
    }
    void onCommand(Adesk::UInt32 id) override { chosen = id; }
  } menu;
  ASSERT_TRUE(acedAddObjectContextMenu(AcDbEntity::desc(), &menu, nullptr));
  AcDbObjectIdArray one, two;
  one.append(line(0, 0, 1, 0));
  two.append(one[0]);
  two.append(circle(5, 5, 1));
  std::string refused;
  EXPECT_TRUE(cad::openObjectContextMenu(one, 5001, refused));
  EXPECT_EQ(menu.chosen, 5001u);
  EXPECT_EQ(refused, "");
  EXPECT_FALSE(cad::openObjectContextMenu(two, 5002, refused));  // the host shows its own menu
  EXPECT_EQ(menu.chosen, 5001u);
  EXPECT_TRUE(acedRemoveObjectContextMenu(AcDbEntity::desc(), &menu));
  EXPECT_FALSE(cad::openObjectContextMenu(one, 5003, refused));
  // Asked for one object and for two; the call after removal no longer reaches the menu.
  EXPECT_EQ(menu.asked, 2);
}

TEST_F(MiscTest, SelectionRecordsHowMembersWereSelected) {
  line(0, 0, 10, 0);
  circle(50, 50, 1);
  // The point picks the line, the window encloses the circle (49 to 51 each way), and the blank
  // ends the selection.
  script("5,0 W 40,40 60,60 \n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  resbuf* rb = nullptr;
  ASSERT_EQ(acedSSNameX(&rb, ss, 0), RTNORM);
  // ((1 <ename> 0 (0 (5 0 0))))
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->restype, RTLB);
  EXPECT_EQ(rb->rbnext->resval.rint, 1);
  // Nested lists are flattened into one chain, so the pick point is found by type instead of by
  // counting nodes.
  const resbuf* pt = rb;
  while (pt && pt->restype != RT3DPOINT) pt = pt->rbnext;
  ASSERT_NE(pt, nullptr);
  EXPECT_EQ(pt->resval.rpoint[0], 5);
  // The caller owns the chain and must release it before rb is reused for the next member.
  acutRelRb(rb);
  ASSERT_EQ(acedSSNameX(&rb, ss, 1), RTNORM);
  EXPECT_EQ(rb->rbnext->resval.rint, 2);  // by window
  acutRelRb(rb);
}

}  // namespace
