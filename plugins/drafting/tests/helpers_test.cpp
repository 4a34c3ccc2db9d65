// The drafting module's helpers on a drawing of the host: the layer off-list (layers that were
// off stay off after a restore), one layer switched by its entity name, and the pick of a
// straight line or polyline segment from the segment descriptions the interaction service gives.
#include <array>
#include <string>

#include "common/curves.h"
#include "common/polylines.h"
#include "common/records.h"
#include "draftfixture.h"
#include "helpers.h"

namespace {

using drafttest::DraftTest;

int isOff(const char* name) {
  CTQLayer layer;
  return layer.open(name) ? layer.isOff() : -1;
}

CTQEname makeLine() {
  CTQLine line;
  line.createFromPoints({0, 0, 0}, {10, 0, 0});
  return line.getEntityName();
}

CTQEname makeLightPolyline() {
  const double a[3] = {0, 10, 0}, b[3] = {20, 10, 0}, c[3] = {20, 20, 0};
  CTQLWPolyline polyline;
  polyline.setNewList(acutBuildList(RTDXF0, "LWPOLYLINE", 100, "AcDbEntity", 100, "AcDbPolyline", 90, 3, 70, 0, 10,
                                    a, 10, b, 10, c, RTNONE));
  polyline.update();
  return polyline.getEntityName();
}

CTQEname makePolyline() {
  CTQPointArray points;
  points.Add({0, 30, 0});
  points.Add({40, 30, 0});
  points.Add({40, 50, 0});
  CTQPolyline polyline;
  polyline.create({0, 0, 0}, points, {0, 0, 1});
  return polyline.getEntityName();
}

// A segment description as the interaction service makes it: type, pick (18), points, the
// nesting flag (70), the layer and the picked entity (-1). Null type: nothing was picked.
resbuf* segment(const char* type, bool withPick, int nested, const CTQEname& owner) {
  const double pick[3] = {5, 0, 0}, start[3] = {0, 0, 0}, end[3] = {10, 0, 0};
  resbuf* list = acutBuildList(RTDXF0, type, 10, start, 11, end, 70, static_cast<short>(nested), 8, "0", -1,
                               owner.adsName(), RTNONE);
  if (withPick) {
    resbuf* pickItem = acutBuildList(18, pick, RTNONE);
    pickItem->rbnext = list->rbnext;
    list->rbnext = pickItem;
  }
  return list;
}

}  // namespace

TEST_F(DraftTest, LayersOffBeforeStayOffAfterTheRestore) {
  CTQLayerOffList only0;
  ASSERT_EQ(only0.build(), 1);
  EXPECT_EQ(only0.count(), 1);   // a new drawing has layer "0" only
  // Layers in table order, some off already.
  const std::array<std::pair<const char*, int>, 4> made = {{{"CONTOUR", 0}, {"HIDDEN", 1}, {"AXIS", 0}, {"OLD", 1}}};
  for (const auto& [name, off] : made) {
    CTQLayer layer;
    ASSERT_EQ(layer.create(name, "", 3, off, 0, 0, 0, 1, -3), 1) << name;
  }
  CTQLayerOffList list;
  ASSERT_EQ(list.build(), 1);
  ASSERT_EQ(list.count(), 5);
  CStringList names;
  list.names(names);
  std::string joined;
  for (POSITION pos = names.GetHeadPosition(); pos;) joined += std::string(names.GetNext(pos).GetString()) + " ";
  EXPECT_EQ(joined, "0 CONTOUR HIDDEN AXIS OLD ");
  EXPECT_EQ(list.at(2).off, 1);
  EXPECT_EQ(list.at(1).off, 0);

  list.switchAll(1);
  for (const char* name : {"0", "CONTOUR", "HIDDEN", "AXIS", "OLD"}) EXPECT_EQ(isOff(name), 1) << name;
  // A layer made after the list was built is not in it.
  CTQLayer later;
  ASSERT_EQ(later.create("LATER", "", 5, 0, 0, 0, 0, 1, -3), 1);
  list.restore();
  for (const char* name : {"0", "CONTOUR", "AXIS", "LATER"}) EXPECT_EQ(isOff(name), 0) << name;
  for (const char* name : {"HIDDEN", "OLD"}) EXPECT_EQ(isOff(name), 1) << name;
  // The colours keep their numbers through off and on.
  CTQLayer contour;
  ASSERT_TRUE(contour.open("CONTOUR"));
  EXPECT_EQ(contour.getColor(), 3);
}

TEST_F(DraftTest, OnlyLayersAreSwitchedByName) {
  EXPECT_EQ(tqSetLayerOff(makeLine(), 1), 0);
  EXPECT_EQ(tqSetLayerOff(CTQEname(), 1), 0);
  CTQLayerOffList list;
  ASSERT_EQ(list.build(), 1);
  EXPECT_EQ(tqSetLayerOff(list.at(0).name, 1), 1);
  EXPECT_EQ(isOff("0"), 1);
  EXPECT_EQ(tqSetLayerOff(list.at(0).name, 0), 1);
  EXPECT_EQ(isOff("0"), 0);
}

TEST_F(DraftTest, OnlyStraightSegmentsOutsideReferencesArePicked) {
  const CTQEname line = makeLine(), light = makeLightPolyline(), old = makePolyline();
  struct Row {
    const char* what;
    const char* type;   // null: nothing picked
    bool withPick;
    int nested;
    CTQEname owner;
    int result, isPolyline;
  };
  const Row rows[] = {
      /* 0 */ {"a line", "LINE", true, 0, line, 1, 0},
      /* 1 */ {"a straight segment of a lightweight polyline", "LINE", true, 0, light, 1, 1},
      /* 2 */ {"a straight segment of an old-style polyline", "LINE", true, 0, old, 1, 1},
      /* 3 */ {"a line inside a block reference", "LINE", true, 1, line, 0, -1},
      /* 4 */ {"an arc segment (10, 11 and 18 as well)", "ARC", true, 0, light, 0, -1},
      /* 5 */ {"a circle", "CIRCLE", true, 0, line, 0, -1},
      /* 6 */ {"a description without its pick point", "LINE", false, 0, line, 0, -1},
      /* 7 */ {"nothing picked", nullptr, true, 0, line, 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.type) picks->lists.push_back(segment(row.type, row.withPick, row.nested, row.owner));
    CTQResbufList list;
    CTQPoint3d pick(-1, -1, -1);
    int isPolyline = -1;
    EXPECT_EQ(tqPickPolylineLineSegment("\nSegment: ", list, pick, isPolyline), row.result);
    EXPECT_EQ(isPolyline, row.isPolyline);
    if (row.result) {
      EXPECT_EQ(pick, CTQPoint3d(5, 0, 0));
    }
  }
}
