// Dimensions: the anonymous "*Dn" block built when a dimension is made or changed (lines, arrow
// heads, the text as MTEXT, definition points), the measurement with the style and per-dimension
// overrides ("ACAD" "DSTYLE" extended data), each kind's measurement, explode, undo.
#include <array>
#include <cmath>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "support.h"

using namespace cadtest;

class DimensionTest : public DbTest {
 protected:
  AcDbObjectId add(AcDbEntity* e) {
    AcDbBlockTableRecord* btr = nullptr;
    acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(btr->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    btr->close();
    return id;
  }
  // Types of the entities in a dimension's block, and its text.
  std::vector<std::string> blockContents(AcDbObjectId dimId, std::string* text = nullptr) {
    std::vector<std::string> out;
    AcDbDimension* d = nullptr;
    if (acdbOpenObject(d, dimId, AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, d->dimBlockId(), AcDb::kForRead) == Acad::eOk) {
      for (auto id : btr->entityIds()) {
        if (id.isErased()) continue;
        out.push_back(id.objectClass()->name());
        AcDbMText* m = nullptr;
        if (text && acdbOpenObject(m, id, AcDb::kForRead) == Acad::eOk) {
          *text = m->contentsConst();
          m->close();
        }
      }
      btr->close();
    }
    d->close();
    return out;
  }
};

TEST_F(DimensionTest, MadeDimensionGetsItsBlockAndMeasurement) {
  AcDbObjectId id = add(new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(25, 10, 0), AcGePoint3d(0, -5, 0)));
  std::string text;
  auto kinds = blockContents(id, &text);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "AcDbLine"), 4);   // two extension lines, the dimension line
                                                                       // in two parts around the text
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "AcDbSolid"), 2);  // the arrow heads
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "AcDbMText"), 1);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "AcDbPoint"), 3);  // definition points
  EXPECT_EQ(text, "25.0000");
  ads_name name;
  acdbGetAdsName(name, id);
  Chain l(acdbEntGet(name));
  EXPECT_DOUBLE_EQ(real(l, 42), 25.0);
  EXPECT_EQ(str(l, 2).rfind("*D", 0), 0u);
  EXPECT_EQ(str(l, 3), "STANDARD");
  EXPECT_EQ(str(l, 100, 2), "AcDbAlignedDimension");
  EXPECT_EQ(str(l, 100, 3), "AcDbRotatedDimension");
  // the block's point layer exists and the block record is anonymous
  EXPECT_FALSE(layerId(db, "DEFPOINTS").isNull());
}

TEST_F(DimensionTest, OverridesAndTextChangeTheBlock) {
  AcDbObjectId id = add(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0), AcGePoint3d(-1, 1, 0)));
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId before = d->dimBlockId();
  EXPECT_EQ(d->setDimpost("R<> mm"), Acad::eOk);
  EXPECT_EQ(d->setDimdec(1), Acad::eOk);
  EXPECT_EQ(d->setDimlfac(2.0), Acad::eOk);
  EXPECT_EQ(d->setDimblk("_DOT"), Acad::eOk);
  d->close();
  std::string text;
  auto kinds = blockContents(id, &text);
  EXPECT_EQ(text, "R10.0 mm");
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "AcDbBlockReference"), 2);  // arrow blocks now
  ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(d->dimBlockId(), before);  // its own block is built again, not a new one
  EXPECT_DOUBLE_EQ(d->dimlfac(), 2.0);
  EXPECT_EQ(d->dimdec(), 1);
  EXPECT_DOUBLE_EQ(d->dimscale(), 1.0);  // not overridden: the style's
  d->close();
  // the overrides are the "ACAD" extended data, readable through lists
  ads_name name;
  acdbGetAdsName(name, id);
  Chain apps(acutBuildList(RTSTR, "ACAD", 0));
  Chain l(acdbEntGetX(name, apps));
  EXPECT_EQ(str(l, 1000, 0), "DSTYLE");
  EXPECT_EQ(str(l, 1002, 0), "{");
  EXPECT_EQ(shortv(l, 1070, 0), 3);
  EXPECT_EQ(str(l, 1000, 1), "R<> mm");
  // a text override through a list: "<>" is the measurement
  db->undoJournal().newStep();
  Chain g(acdbEntGet(name));
  for (resbuf* rb = g.rb; rb; rb = rb->rbnext)
    if (rb->restype == 1) {
      acutDelString(rb->resval.rstring);
      acutNewString("%%c<>", rb->resval.rstring);
    }
  ASSERT_EQ(acdbEntMod(g), RTNORM);
  blockContents(id, &text);
  EXPECT_EQ(text, "%%cR10.0 mm");
  // undo brings the earlier block contents back
  db->undoJournal().undoSteps(1);
  text.clear();
  blockContents(id, &text);
  EXPECT_EQ(text, "R10.0 mm");
}

TEST_F(DimensionTest, EachKindMeasuresItsOwnWay) {
  const double pi = 3.14159265358979323846;
  struct Case {
    const char* kind;
    AcDbDimension* dim;
    double value;
    const char* text;
  } cases[] = {
      // 1 rotated: the projection on its direction
      {"rotated", new AcDbRotatedDimension(pi / 2, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 6, 0), AcGePoint3d(-3, 0, 0)), 6, "6.0000"},
      // 2 aligned: the distance
      {"aligned", new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(6, 8, 0), AcGePoint3d(0, 2, 0)), 10, "10.0000"},
      // 3 radius
      {"radial", new AcDbRadialDimension(AcGePoint3d(5, 5, 0), AcGePoint3d(8, 9, 0), 2), 5, "R5.0000"},
      // 4 diameter
      {"diametric", new AcDbDiametricDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 12, 0), 2), 12, "%%c12.0000"},
      // 5 three points: the angle that holds the arc point
      {"3point", new AcDb3PointAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0), AcGePoint3d(-5, -5, 0)), 1.5 * pi, "270%%d"},
      // 6 two lines
      {"2line", new AcDb2LineAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0), AcGePoint3d(8, 3, 0)), pi / 4, "45%%d"},
      // 7 ordinate along X
      {"ordinate", new AcDbOrdinateDimension(true, AcGePoint3d(7, 3, 0), AcGePoint3d(7, -4, 0)), 7, "7.0000"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + " " + cases[i].kind);
    AcDbObjectId id = add(cases[i].dim);
    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForRead), Acad::eOk);
    double v = 0;
    d->measurement(v);
    EXPECT_NEAR(v, cases[i].value, 1e-9);
    d->close();
    std::string text;
    blockContents(id, &text);
    EXPECT_EQ(text, cases[i].text);
  }
}

TEST_F(DimensionTest, MadeThroughAListAndExploded) {
  const double a[3] = {0, 0, 0}, b[3] = {40, 0, 0}, c[3] = {0, 8, 0};
  Chain l(acutBuildList(RTDXF0, "DIMENSION", 100, "AcDbEntity", 100, "AcDbDimension", 10, c, 70, 0, 1, "", 100,
                        "AcDbAlignedDimension", 13, a, 14, b, 50, 0.0, 100, "AcDbRotatedDimension", 0));
  ads_name name;
  ASSERT_EQ(acdbEntMakeX(l, name), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, name);
  EXPECT_EQ(id.objectClass(), AcDbRotatedDimension::desc());
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  EXPECT_TRUE(ads_name_equal(last, name));  // the block's entities are not main entities
  AcDbDimension* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForRead), Acad::eOk);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(d->explode(parts), Acad::eOk);
  d->close();
  int mtexts = 0;
  for (void* p : parts) {
    auto* e = static_cast<AcDbEntity*>(p);
    if (AcDbMText::cast(e)) {
      ++mtexts;
      EXPECT_STREQ(AcDbMText::cast(e)->contentsConst(), "40.0000");
      EXPECT_GT(AcDbMText::cast(e)->actualWidth(), 0);
    }
    delete e;
  }
  EXPECT_EQ(mtexts, 1);
}

TEST_F(DimensionTest, LeaderOverridesAndExplode) {
  auto* leader = new AcDbLeader;
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(10, 10, 0));
  AcDbObjectId id = add(leader);
  AcDbLeader* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(l->setDimscale(2.0), Acad::eOk);
  EXPECT_EQ(l->setDimldrblk("_DOT"), Acad::eOk);
  EXPECT_DOUBLE_EQ(l->dimscale(), 2.0);
  EXPECT_FALSE(l->dimldrblk().isNull());
  AcDbVoidPtrArray parts;
  l->explode(parts);
  l->close();
  EXPECT_EQ(parts.length(), 2);  // the segment and the arrow head
  for (void* p : parts) delete static_cast<AcDbEntity*>(p);
}
