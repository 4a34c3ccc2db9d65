// Detail views in this process: labels made and read back, the next block name, the parts'
// record with empty handles, the polygon selection's layer and type filters, rounding to
// LUPREC, and the cut of lines, construction lines, rays, arcs and circles along a circular and a
// rectangular boundary.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cad/entlist.h"
#include "common/blockdef.h"
#include "common/curves.h"
#include "common/polylines.h"
#include "common/texts.h"
#include "common/zelkoxdata.h"
#include "core/utilssrv_impl.h"
#include "detailclip.h"
#include "detailview.h"
#include "draftfixture.h"

namespace {

using drafttest::DraftTest;

constexpr double kPi = 3.14159265358979323846;

class DetailViewTest : public DraftTest {
 protected:
  void SetUp() override {
    DraftTest::SetUp();
    new CTQUtilsSrv;   // owned by the registry
  }
};

TEST_F(DetailViewTest, LabelsAndReadingThemBack) {
  struct Case {
    double scale;
    const char* userText;
    const char* label;
  };
  const Case cases[] = {
      {0.5, "", "A(2:1)"},      {2.0, "", "A(1:2)"},   {2.5, "", "A(2:5)"}, {1.0, "", "A(1:1)"},
      {0.2, "", "A(5:1)"},      {5.0, "", "A(1:5)"},   {0.5, "Detail", "Detail A(2:1)"},
  };
  for (const Case& c : cases) {
    DetailViewMaker maker;
    maker.userText = c.userText;
    const CString label = maker.formatLabel(c.scale, "A");
    EXPECT_STREQ(label, c.label) << c.scale;
    EXPECT_DOUBLE_EQ(DetailViewMaker::readLabelScale(label), c.scale) << c.label;
    EXPECT_STREQ(maker.readLabelName(label), "A") << c.label;
  }
  // Labels that give no scale read as 1.0.
  for (const char* bad : {"A(1:0)", "A(0:2)", "A", "A)1:2(", "A(2)", "A(x:y)"})
    EXPECT_DOUBLE_EQ(DetailViewMaker::readLabelScale(bad), 1.0) << bad;
  DetailViewMaker maker;
  maker.userText = "Detail";
  EXPECT_STREQ(maker.readLabelName("Detail B"), "B");
  EXPECT_STREQ(maker.readLabelName("Detail Two words(1:2)"), "Two words");
}

TEST_F(DetailViewTest, NextBlockNameIsTheFirstFree) {
  auto define = [](const char* name) {
    CTQBlockDef block;
    ASSERT_TRUE(block.begin(name, 0, {0, 0, 0}));
    CTQLine line;
    line.createFromPoints({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(block.end());
  };
  EXPECT_STREQ(DetailViewMaker::nextDetailBlockName(), "ZLQDET0");
  define("ZLQDET1");
  EXPECT_STREQ(DetailViewMaker::nextDetailBlockName(), "ZLQDET0");
  define("ZLQDET0");
  EXPECT_STREQ(DetailViewMaker::nextDetailBlockName(), "ZLQDET2");
}

TEST_F(DetailViewTest, RecordKeepsFiveHandlesEmptyOnesIncluded) {
  CTQLine line;
  line.createFromPoints({0, 0, 0}, {1, 0, 0});
  CTQText text;
  text.createText({0, 5, 0}, "A", nullptr, 3.5, 0.0);
  CTQLine reference;
  reference.createFromPoints({0, 9, 0}, {1, 9, 0});
  const CString handles[5] = {line.getHandle(), text.getHandle(), "", "", line.getHandle()};
  ASSERT_TRUE(tqWriteDetailRecord(reference.getEntityName(), handles));
  // Written again (a second detail made without leader): the old block is replaced, not added.
  const CString second[5] = {line.getHandle(), text.getHandle(), "", "", ""};
  ASSERT_TRUE(tqWriteDetailRecord(reference.getEntityName(), second));
  CTQZelkoXData xdata(reference.getEntityName());
  CString h[5];
  ASSERT_TRUE(xdata.getDetailHandles(h[0], h[1], h[2], h[3], h[4]));
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(h[i], second[i]) << i;
  // The parts read back: the texts of a detail made without leader and underline are found.
  CTQEname nameText, label;
  EXPECT_TRUE(readDetailParts(reference.getEntityName(), nameText, label));
  EXPECT_TRUE(nameText == text.getEntityName());
  EXPECT_TRUE(label.isNull());
  // No record at all.
  EXPECT_FALSE(readDetailParts(line.getEntityName(), nameText, label));
}

TEST_F(DetailViewTest, PolygonSelectionFiltersLayersAndTypes) {
  struct Made {
    std::string what;
    CTQEname name;
  };
  std::vector<Made> made;
  auto line = [&](const char* layer, double y) {
    CTQLine l;
    l.createFromPoints({-1, y, 0}, {1, y, 0});
    l.setLayer(layer);
    l.update();
    made.push_back({std::string("LINE ") + layer, l.getEntityName()});
  };
  line("DIMENSION", 0);
  line("VIEWPORT", 1);
  line("VISIBILITY", 2);
  line("TEXT", 3);
  line("CONTOUR", 4);
  CTQPointArray points;
  points.Add({0, -1, 0});
  points.Add({0, 6, 0});
  CTQPolyline polyline;
  polyline.create({0, 0, 0}, points, {0, 0, 1});
  made.push_back({"POLYLINE", polyline.getEntityName()});
  const double at[3] = {0, 2, 0};
  CTQEntity hatchLike;
  hatchLike.setNewList(acutBuildList(RTDXF0, "ACMWELDSYM", 100, "AcDbEntity", 10, at, RTNONE));
  ASSERT_TRUE(hatchLike.make());
  made.push_back({"ACMWELDSYM", hatchLike.getEntityName()});
  CTQPointArray square;
  for (const CTQPoint3d& p : {CTQPoint3d(-5, -5, 0), CTQPoint3d(5, -5, 0), CTQPoint3d(5, 10, 0), CTQPoint3d(-5, 10, 0)})
    square.Add(p);

  auto selected = [&](const DetailViewMaker& maker, int mode) {
    CTQSelectionSet names;
    maker.collectInPolygon(square, mode, names);
    std::string out;
    for (int i = 0; i < names.GetSize(); ++i)
      for (const Made& m : made)
        if (m.name == names[i]) out += m.what + ";";
    return out;
  };
  DetailViewMaker none;   // no Item6 here: no layer is excluded
  for (CString& p : none.layerPatterns) p.Empty();
  EXPECT_EQ(selected(none, 0), "LINE DIMENSION;LINE VIEWPORT;LINE VISIBILITY;LINE TEXT;LINE CONTOUR;POLYLINE;ACMWELDSYM;");
  DetailViewMaker filtered;
  const char* patterns[4] = {"*DIMENSION", "*VIEWPORT", "*VISIBILITY", "*TEXT"};
  for (int i = 0; i < 4; ++i) filtered.layerPatterns[i] = patterns[i];
  EXPECT_EQ(selected(filtered, 0), "LINE CONTOUR;POLYLINE;ACMWELDSYM;");
  EXPECT_EQ(selected(filtered, 1), "LINE CONTOUR;");
}

TEST_F(DetailViewTest, EveryExcludedTypeIsKeptOutInModeOne) {
  DetailViewMaker maker;
  for (const char* type : {"ATTDEF", "INSERT", "POLYLINE", "DIMENSION", "HATCH", "ACMPARTREF", "ACAMCOMPENTCLONE",
                           "ACMWELDSYM", "ACMSURFSYM", "ACMFCFRAME", "ACMDATUMID", "ACMDATUMTARGET", "ACMFEATID"}) {
    CTQEntity e;
    e.setNewList(acutBuildList(RTDXF0, type, 8, "0", RTNONE));
    EXPECT_TRUE(maker.isExcluded(e, 1)) << type;
    EXPECT_FALSE(maker.isExcluded(e, 0)) << type;
  }
  // A subclass marker counts like the type.
  CTQEntity marked;
  marked.setNewList(acutBuildList(RTDXF0, "CUSTOM", 100, "AcDbEntity", 100, "ACMFCFRAME", 8, "0", RTNONE));
  EXPECT_TRUE(maker.isExcluded(marked, 1));
  for (const char* type : {"LINE", "ARC", "CIRCLE", "TEXT", "LWPOLYLINE"}) {
    CTQEntity e;
    e.setNewList(acutBuildList(RTDXF0, type, 8, "0", RTNONE));
    EXPECT_FALSE(maker.isExcluded(e, 1)) << type;
  }
}

TEST_F(DetailViewTest, RoundingToLuprecGoesHalfAwayFromZero) {
  struct Case {
    int luprec;
    double x, rounded;
  };
  const Case cases[] = {{2, -2.0, -2.0},  {2, 2.0, 2.0},     {2, -0.124, -0.12}, {2, 0.125, 0.13},
                        {2, -0.125, -0.13}, {0, 2.5, 3.0},    {0, -2.5, -3.0},    {4, 0.33333, 0.3333}};
  for (const Case& c : cases) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(c.luprec);
    ASSERT_EQ(acedSetVar("LUPREC", &rb), RTNORM);
    EXPECT_DOUBLE_EQ(roundToLuprec(c.x), c.rounded) << c.luprec << " " << c.x;
  }
  // A mirrored detail of scale -2 gives the dimension factor 0.5.
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = 2;
  acedSetVar("LUPREC", &rb);
  EXPECT_DOUBLE_EQ(1.0 / std::fabs(roundToLuprec(-2.0)), 0.5);
}

// A circle of radius 10 about the origin as the host's ELLIPSE makes it (eight arcs), and the
// rectangle 0..20 x 0..10.
DetailBoundary circleBoundary() {
  std::vector<CTQPoint3d> vertices;
  std::vector<double> bulges;
  for (int k = 0; k < 8; ++k) {
    vertices.push_back({10 * std::cos(k * kPi / 4), 10 * std::sin(k * kPi / 4), 0});
    bulges.push_back(std::tan(kPi / 16));
  }
  DetailBoundary b;
  b.set(vertices, bulges);
  return b;
}

DetailBoundary rectangleBoundary() {
  DetailBoundary b;
  b.set({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}, {0, 0, 0, 0});
  return b;
}

std::string ranges(const std::vector<std::pair<double, double>>& pieces, double unit) {
  std::string out;
  char text[64];
  for (const auto& [a, b] : pieces) {
    std::snprintf(text, sizeof text, "%.4g..%.4g;", a / unit, b / unit);
    out += text;
  }
  return out;
}

TEST_F(DetailViewTest, CutOfLinesArcsAndCirclesAlongTheBoundary) {
  const DetailBoundary circle = circleBoundary(), rectangle = rectangleBoundary();
  const double deg = kPi / 180.0;
  // Lines as parameter ranges of [0, 1].
  EXPECT_EQ(ranges(circle.clipLine({-20, 0, 0}, {20, 0, 0}), 1.0), "0.25..0.75;");
  EXPECT_EQ(ranges(circle.clipLine({0, 0, 0}, {20, 0, 0}), 1.0), "0..0.5;");
  EXPECT_EQ(ranges(circle.clipLine({-3, 1, 0}, {3, 1, 0}), 1.0), "0..1;");
  EXPECT_EQ(ranges(circle.clipLine({-20, 12, 0}, {20, 12, 0}), 1.0), "");
  EXPECT_EQ(ranges(rectangle.clipLine({-10, 5, 0}, {30, 5, 0}), 1.0), "0.25..0.75;");
  EXPECT_EQ(ranges(rectangle.clipLine({10, -5, 0}, {10, 15, 0}), 1.0), "0.25..0.75;");
  // An arc of radius 10 about (10,0) from 90 to 270 degrees leaves the circle at 60 and 300...
  // inside the circle between 120 and 240 degrees of its own.
  EXPECT_EQ(ranges(circle.clipArc({10, 0, 0}, 10, 90 * deg, 270 * deg, false), deg), "120..240;");
  // The same arc against the rectangle: inside above y = 0 from 90 to 180 degrees.
  EXPECT_EQ(ranges(rectangle.clipArc({10, 0, 0}, 5, 0, kPi, false), deg), "0..180;");
  EXPECT_EQ(ranges(rectangle.clipArc({20, 5, 0}, 5, 0, 2 * kPi, true), deg), "90..270;");
  // A full circle crossing the boundary circle; the kept piece runs across its start angle.
  EXPECT_EQ(ranges(circle.clipArc({-10, 0, 0}, 10, 0, 2 * kPi, true), deg), "-60..60;");
  EXPECT_EQ(ranges(circle.clipArc({0, 0, 0}, 4, 0, 2 * kPi, true), deg), "0..360;");
  EXPECT_EQ(ranges(circle.clipArc({30, 0, 0}, 4, 0, 2 * kPi, true), deg), "");
  EXPECT_TRUE(circle.contains({9.9, 0, 0}) && !circle.contains({10.1, 0, 0}));
  EXPECT_TRUE(circle.contains({7.0, 7.0, 0}));   // inside the arc, outside the vertices' octagon
}

TEST_F(DetailViewTest, CutReplacesCrossingEntitiesByTheirInsidePieces) {
  const DetailBoundary rectangle = rectangleBoundary();
  CTQLine crossing;
  crossing.createFromPoints({-10, 5, 0}, {30, 5, 0});
  crossing.setLayer("CONTOUR");
  crossing.update();
  CTQLine inside;
  inside.createFromPoints({1, 1, 0}, {2, 2, 0});
  CTQCircle circle;
  circle.createFromCenter({20, 5, 0}, 5, {0, 0, 1});
  EXPECT_EQ(rectangle.clipEntity(crossing), 1);
  EXPECT_EQ(rectangle.clipEntity(inside), 1);
  EXPECT_EQ(rectangle.clipEntity(circle), 1);
  // The crossing line is now a piece from 0 to 20 on its layer; the inside line is untouched; the
  // circle became its left half.
  std::string seen;
  ads_name e = {0, 0};
  for (int rc = acdbEntNext(nullptr, e); rc == RTNORM; rc = acdbEntNext(e, e)) {
    CTQObject* o = CTQObject::createFromName(CTQEname(e));
    if (auto* l = dynamic_cast<CTQLine*>(o)) {
      char text[96];
      std::snprintf(text, sizeof text, "LINE %s %g,%g %g,%g;", l->getLayer().GetString(), l->getStartPoint().x,
                    l->getStartPoint().y, l->getEndPoint().x, l->getEndPoint().y);
      seen += text;
    } else if (auto* a = dynamic_cast<CTQArc*>(o)) {
      char text[96];
      std::snprintf(text, sizeof text, "ARC %g %g..%g;", a->getRadius(), a->getStartAngle() * 180 / kPi,
                    a->getEndAngle() * 180 / kPi);
      seen += text;
    } else if (o) {
      seen += o->getType() + ";";
    }
    delete o;
  }
  EXPECT_EQ(seen, "LINE 0 1,1 2,2;LINE CONTOUR 0,5 20,5;ARC 5 90..270;");
}

// Construction lines and rays are cut like lines: the pieces inside stay as lines with their
// properties, ending on the boundary (or at a ray's base inside it); nothing of them stays whole.
TEST_F(DetailViewTest, CutOfConstructionLinesAndRaysLeavesLines) {
  const DetailBoundary circle = circleBoundary(), rectangle = rectangleBoundary();
  const struct {
    const char* what;
    const DetailBoundary* boundary;
    bool ray;
    CTQPoint3d base, direction;
    const char* lines;
  } cases[] = {
      {"horizontal", &circle, false, {2, 8, 0}, {1, 0, 0}, "-6,8 6,8;"},
      {"vertical", &circle, false, {6, 50, 0}, {0, 1, 0}, "6,-8 6,8;"},
      {"missing", &circle, false, {0, 12, 0}, {1, 0, 0}, ""},
      {"ray from inside", &circle, true, {0, 0, 0}, {0.6, 0.8, 0}, "0,0 6,8;"},
      {"ray towards", &circle, true, {20, 0, 0}, {-1, 0, 0}, "10,0 -10,0;"},
      {"ray away", &circle, true, {20, 0, 0}, {1, 0, 0}, ""},
      {"horizontal", &rectangle, false, {62, 8, 0}, {1, 0, 0}, "0,8 20,8;"},
      {"vertical", &rectangle, false, {5, -100, 0}, {0, 2, 0}, "5,0 5,10;"},
      {"diagonal", &rectangle, false, {-20, -10, 0}, {2, 1, 0}, "0,0 20,10;"},
      {"ray from inside", &rectangle, true, {5, 5, 0}, {0, -1, 0}, "5,5 5,0;"},
  };
  auto num = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return std::string(text);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.boundary == &circle ? "circle, " : "rectangle, ") + c.what);
    std::unique_ptr<CTQXline> made(c.ray ? new CTQRay(c.base, c.direction) : new CTQXline(c.base, c.direction));
    ASSERT_TRUE(made->make());
    made->setLayer("CONSTRUCTION");
    made->update();
    EXPECT_EQ(c.boundary->clipEntity(*made), *c.lines ? 1 : 0);
    // Every entity of the drawing, each erased after it was seen.
    std::string lines, others;
    ads_name e = {0, 0};
    for (int rc = acdbEntNext(nullptr, e); rc == RTNORM; rc = acdbEntNext(e, e)) {
      std::unique_ptr<CTQObject> o(CTQObject::createFromName(CTQEname(e)));
      if (auto* l = dynamic_cast<CTQLine*>(o.get())) {
        EXPECT_STREQ(l->getLayer(), "CONSTRUCTION");
        lines += num(l->getStartPoint().x) + "," + num(l->getStartPoint().y) + " " + num(l->getEndPoint().x) + "," +
                 num(l->getEndPoint().y) + ";";
      } else if (o) {
        others += o->getType() + ";";
      }
      acdbEntDel(e);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(others, "");   // no construction line or ray left
  }
}

}  // namespace
