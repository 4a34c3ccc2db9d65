// Picks and selection sets: filters of the "X" mode, windows, crossings and polygons, the
// user's selection with picks, handles, windows and removal, single picks, the pick-first set,
// entity picks and nested picks through rotated block references with their matrices; picks,
// areas and snaps in a nest of references; the cancel point of the session's long loops.
#include <signal.h>

#include <array>
#include <chrono>
#include <cmath>

#include "cad/dictionaries.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "editor_fixture.h"
#include "testsupport/sanitizer.h"
#include "win/keyboard.h"
#include "win/testing.h"

namespace {

using editortest::EditorTest;

class SelectionTest : public EditorTest {
 protected:
  AcDbObjectId onLayer(AcDbObjectId id, const char* layer, short color = 256) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    if (!table->has(layer)) {
      auto* rec = new AcDbLayerTableRecord;
      rec->setName(layer);
      table->add(rec);
      rec->close();
    }
    table->close();
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->setLayer(layer);
    e->setColorIndex(color);
    e->close();
    return id;
  }

  std::vector<AcDbObjectId> members(const ads_name ss) {
    AcDbObjectIdArray ids;
    cad::selectionIds(ss, ids);
    return std::vector<AcDbObjectId>(ids.begin(), ids.end());
  }

  AcDbObjectId defineBlock(const char* name, std::vector<AcDbEntity*> entities) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* btr = new AcDbBlockTableRecord;
    btr->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, btr), Acad::eOk);
    for (AcDbEntity* e : entities) {
      e->setDatabaseDefaults(db);
      btr->appendAcDbEntity(e);
      e->close();
    }
    btr->close();
    table->close();
    return id;
  }

  // A nest of 24 levels, each block inserting the one below twice, 10 apart: 2^24 lines of one
  // unit along y = 0, at 24 places (the last from 230 to 231). The reference to it.
  AcDbObjectId nestOf24Levels() {
    AcDbObjectId below = defineBlock("N0", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    for (int level = 1; level < 24; ++level)
      below = defineBlock(("N" + std::to_string(level)).c_str(), {new AcDbBlockReference(AcGePoint3d(0, 0, 0), below),
                                                                   new AcDbBlockReference(AcGePoint3d(10, 0, 0), below)});
    return append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), below));
  }
};

TEST_F(SelectionTest, FiltersOfTheWholeDrawing) {
  AcDbObjectId l1 = line(0, 0, 10, 0);
  AcDbObjectId l2 = onLayer(line(0, 5, 10, 5), "WALLS");
  AcDbObjectId c1 = onLayer(circle(30, 0, 5), "WALLS");
  AcDbObjectId c2 = onLayer(circle(60, 0, 20), "DOORS", 1);
  struct Row {
    const char* name;
    resbuf* filter;
    std::vector<AcDbObjectId> expected;
  } rows[] = {
      /*0*/ {"type", acutBuildList(RTDXF0, "LINE", RTNONE), {l1, l2}},
      /*1*/ {"types", acutBuildList(RTDXF0, "CIRCLE,LINE", RTNONE), {l1, l2, c1, c2}},
      /*2*/ {"layer wildcard without case", acutBuildList(8, "w*", RTNONE), {l2, c1}},
      /*3*/ {"or", acutBuildList(-4, "<OR", RTDXF0, "LINE", 62, 1, -4, "OR>", RTNONE), {l1, l2, c2}},
      /*4*/ {"relational", acutBuildList(RTDXF0, "CIRCLE", -4, ">", 40, 10.0, RTNONE), {c2}},
      /*5*/ {"not", acutBuildList(-4, "<NOT", 8, "WALLS", -4, "NOT>", RTNONE), {l1, c2}},
      /*6*/ {"absent colour is BYLAYER", acutBuildList(62, 256, RTNONE), {l1, l2, c1}},
      /*7*/ {"xor", acutBuildList(-4, "<XOR", RTDXF0, "LINE", 8, "WALLS", -4, "XOR>", RTNONE), {l1, c1}},
      /*8*/ {"point per component", acutBuildList(-4, ">,*,*", 10, std::array<double, 3>{20, 0, 0}.data(), RTNONE), {c1, c2}},
      /*9*/ {"nothing", acutBuildList(RTDXF0, "ARC", RTNONE), {}},
      /*10*/ {"unbalanced", acutBuildList(-4, "<AND", RTDXF0, "LINE", RTNONE), {}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    ads_name ss;
    int rc = acedSSGet("X", nullptr, nullptr, row.filter, ss);
    if (row.expected.empty()) {
      EXPECT_EQ(rc, RTERROR);
    } else {
      ASSERT_EQ(rc, RTNORM);
      EXPECT_EQ(members(ss), row.expected);
      acedSSFree(ss);
    }
    acutRelRb(row.filter);
  }
}

TEST_F(SelectionTest, WindowsCrossingsAndPolygons) {
  AcDbObjectId inside = line(10, 10, 20, 10);
  AcDbObjectId across = line(40, 10, 60, 10);
  AcDbObjectId around = circle(25, 25, 40);  // encloses the window without touching it
  AcDbObjectId small = circle(25, 25, 10);
  ads_point a = {0, 0, 0}, b = {50, 50, 0};
  ads_name ss;
  ASSERT_EQ(acedSSGet("W", a, b, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{inside, small}));
  ASSERT_EQ(acedSSGet("_C", a, b, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{inside, across, small}));
  resbuf* square = acutBuildList(RTPOINT, a, RTPOINT, std::array<double, 3>{50, 0, 0}.data(), RTPOINT, b, RTPOINT,
                                 std::array<double, 3>{0, 50, 0}.data(), RTNONE);
  ASSERT_EQ(acedSSGet("CP", square, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{inside, across, small}));
  ASSERT_EQ(acedSSGet("WP", square, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{inside, small}));
  acutRelRb(square);
  resbuf* fence = acutBuildList(RTPOINT, std::array<double, 3>{45, 0, 0}.data(), RTPOINT,
                                std::array<double, 3>{45, 20, 0}.data(), RTNONE);
  ASSERT_EQ(acedSSGet("F", fence, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{across}));
  acutRelRb(fence);
  ASSERT_EQ(acedSSGet("L", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{small}));
  (void)around;
}

// A filter pattern of many stars over a long text answers at once (trying every split of the text
// among the stars never ended), from C and from AutoLISP alike.
TEST_F(SelectionTest, AFilterPatternOfManyStarsAnswersAtOnce) {
  const std::string hundred(100, 'A');
  ASSERT_TRUE(cad::evalLisp("(entmake (list '(0 . \"TEXT\") '(10 0 0 0) '(40 . 1.0) (cons 1 \"" + hundred + "\")))"));
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId text;
  ASSERT_EQ(acdbGetObjectId(text, last), Acad::eOk);
  const auto start = std::chrono::steady_clock::now();
  const std::string stars = "*A*A*A*A*A*A*A*A*A*A*A";
  for (const std::string& pattern : {stars + "*B", stars}) {
    SCOPED_TRACE(pattern);
    resbuf* filter = acutBuildList(1, pattern.c_str(), RTNONE);
    ads_name ss;
    const int rc = acedSSGet("X", nullptr, nullptr, filter, ss);
    acutRelRb(filter);
    EXPECT_EQ(rc, pattern == stars ? RTNORM : RTERROR);
    if (rc == RTNORM) {
      EXPECT_EQ(members(ss), std::vector<AcDbObjectId>{text});
      acedSSFree(ss);
    }
  }
  std::string printed;
  ASSERT_TRUE(cad::evalLisp("(ssget \"X\" (list (cons 1 \"" + stars + "*B\")))", &printed));
  EXPECT_EQ(printed, "nil");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

TEST_F(SelectionTest, TheUsersSelection) {
  AcDbObjectId a = line(10, 10, 20, 10);
  AcDbObjectId b = line(40, 10, 60, 10);
  AcDbObjectId c = circle(25, 25, 40);
  AcDbObjectId d = circle(25, 25, 10);
  // A pick, a crossing, removal by handle, then Enter.
  script("15,10 C 0,0 50,50 R #" + handleOf(d) + "\n\n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{a, b}));
  EXPECT_NE(transcript().find("1 found"), std::string::npos);
  EXPECT_NE(transcript().find("1 removed, 2 total"), std::string::npos);

  // A pick in empty space starts a window; to the left it is a crossing.
  script("70,70 0,0\n\n");
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss).size(), 4u);

  // The filter applies to picks; an empty selection answers RTERROR, Escape RTCAN.
  resbuf* lines = acutBuildList(RTDXF0, "LINE", RTNONE);
  script("25,35 \n");
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, lines, ss), RTERROR);
  acutRelRb(lines);
  script("15,10 ^C\n");
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTCAN);

  // Single selection ends after the first pick; "P" is the previous selection.
  script("40,10\n");
  ASSERT_EQ(acedSSGet(":S", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{b}));
  ASSERT_EQ(acedSSGet("P", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{b}));
  (void)c;
}

TEST_F(SelectionTest, PickstyleBringsTheGroup) {
  AcDbObjectId a = line(0, 0, 10, 0);
  AcDbObjectId b = line(0, 50, 10, 50);
  AcDbObjectId c = line(0, 80, 10, 80);
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* g = new AcDbGroup("pair");
  AcDbObjectId gid;
  ASSERT_EQ(groups->setAt("PAIR", g, gid), Acad::eOk);
  g->append(a);
  g->append(b);
  g->close();
  groups->close();
  script("5,0 \n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{a, b}));
  resbuf zero;
  zero.restype = RTSHORT;
  zero.resval.rint = 0;
  ASSERT_EQ(acedSetVar("PICKSTYLE", &zero), RTNORM);
  ads_point at = {5, 0, 0};
  ASSERT_EQ(acedSSGet(nullptr, at, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{a}));
  (void)c;
}

TEST_F(SelectionTest, SetFunctionsAndPickFirst) {
  AcDbObjectId a = line(0, 0, 1, 0);
  AcDbObjectId b = line(0, 1, 1, 1);
  ads_name na, nb, ss, first;
  nameOf(a, na);
  nameOf(b, nb);
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  long len = -1;
  EXPECT_EQ(acedSSLength(ss, &len), RTNORM);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(acedSSAdd(na, ss, ss), RTNORM);
  EXPECT_EQ(acedSSAdd(nb, ss, ss), RTNORM);
  EXPECT_EQ(acedSSAdd(na, ss, ss), RTNORM);  // no duplicate
  EXPECT_EQ(acedSSLength(ss, &len), RTNORM);
  EXPECT_EQ(len, 2);
  ads_name e;
  EXPECT_EQ(acedSSName(ss, 1, e), RTNORM);
  EXPECT_EQ(idOf(e), b);
  EXPECT_EQ(acedSSName(ss, 2, e), RTERROR);
  EXPECT_EQ(acedSSMemb(na, ss), RTNORM);
  EXPECT_EQ(acedSSDel(na, ss), RTNORM);
  EXPECT_EQ(acedSSMemb(na, ss), RTERROR);

  EXPECT_EQ(acedSSGet("_I", nullptr, nullptr, nullptr, first), RTERROR);
  EXPECT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  ASSERT_EQ(acedSSGet("_I", nullptr, nullptr, nullptr, first), RTNORM);
  EXPECT_EQ(members(first), (std::vector<AcDbObjectId>{b}));
  EXPECT_EQ(acedSSFree(ss), RTNORM);
  EXPECT_EQ(acedSSFree(ss), RTERROR);
  EXPECT_EQ(acedSSLength(ss, &len), RTERROR);
}

// A set keeps its members in the order they came through removals at its ends and in its middle.
TEST_F(SelectionTest, ASetKeepsItsOrderThroughRemovals) {
  std::vector<AcDbObjectId> lines;
  for (int k = 0; k < 6; ++k) lines.push_back(line(k, 0, k, 1));
  ads_name ss, e;
  ASSERT_EQ(acedSSGet("X", nullptr, nullptr, nullptr, ss), RTNORM);
  for (int k : {0, 3, 5}) {
    nameOf(lines[k], e);
    EXPECT_EQ(acedSSDel(e, ss), RTNORM);
    EXPECT_EQ(acedSSDel(e, ss), RTERROR);  // no longer a member
  }
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{lines[1], lines[2], lines[4]}));
  nameOf(lines[3], e);
  EXPECT_EQ(acedSSAdd(e, ss, ss), RTNORM);  // comes again at the end
  nameOf(lines[2], e);
  EXPECT_EQ(acedSSDel(e, ss), RTNORM);
  EXPECT_EQ(acedSSMemb(e, ss), RTERROR);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{lines[1], lines[4], lines[3]}));
  long len = 0;
  EXPECT_EQ(acedSSLength(ss, &len), RTNORM);
  EXPECT_EQ(len, 3);
  // Emptied from its first member on, as AutoLISP loops do.
  while (acedSSName(ss, 0, e) == RTNORM) ASSERT_EQ(acedSSDel(e, ss), RTNORM);
  EXPECT_EQ(acedSSLength(ss, &len), RTNORM);
  EXPECT_EQ(len, 0);
  // The user's selection: all, then two removed by a window.
  script("ALL\nR\nW -0.5,-1 1.5,2\n\n");
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{lines[2], lines[3], lines[4], lines[5]}));
}

// Selecting every entity and erasing them all cost about as much per entity in a large drawing
// as in a small one: at eight times the entities they take at most twice as much longer as
// a walk that opens each entity once (which measures what the machine's caches make of the size).
TEST_F(SelectionTest, SelectingAndErasingGrowLinearly) {
  struct Seconds {
    double walking, selecting, erasing;
  };
  auto timedAt = [&](long n) {
    cad::closeAllDocuments();
    doc = cad::newDocument("Large.dwg");
    db = doc->database();
    for (long k = 0; k < n; ++k) line(k % 100, k / 100, k % 100 + 0.5, k / 100 + 0.5);
    Seconds s{};
    s.walking = editortest::processorSeconds([&] {
      for (AcDbObjectId id : modelSpaceIds()) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) e->close();
      }
    });
    ads_name ss;
    long len = 0;
    s.selecting = editortest::processorSeconds([&] { acedSSGet("X", nullptr, nullptr, nullptr, ss); });
    EXPECT_EQ(acedSSLength(ss, &len), RTNORM);
    EXPECT_EQ(len, n);
    acedSSFree(ss);
    s.erasing = editortest::processorSeconds([&] { run("ERASE ALL \n"); });
    EXPECT_EQ(countEntities(), 0);
    run("U\n");
    EXPECT_EQ(countEntities(), n);
    return s;
  };
  // The best of three runs each: a busy machine only ever makes a run slower.
  auto bestAt = [&](long n) {
    Seconds best = timedAt(n);
    for (int run = 0; run < 2; ++run) {
      const Seconds s = timedAt(n);
      best = {std::min(best.walking, s.walking), std::min(best.selecting, s.selecting),
              std::min(best.erasing, s.erasing)};
    }
    return best;
  };
  timedAt(4000);  // warm up (first allocations, caches)
  const Seconds small = bestAt(4000), large = bestAt(32000);
  auto growth = [](double a, double b) { return b / std::max(a, 1e-6); };
  const double walk = growth(small.walking, large.walking);
  EXPECT_LT(growth(small.selecting, large.selecting) / walk, 2.0) << "walk x" << walk;
  EXPECT_LT(growth(small.erasing, large.erasing) / walk, 2.0) << "walk x" << walk;
}

// A fence or polygon of as many vertices as the drawing has entities costs about as the two
// together, not as their product: each entity is tested against the sides near it. At eight
// times both, a WP around a row of points and a fence along a row of short lines take them all
// in at most sixteen times as long (the product would be sixty-four).
TEST_F(SelectionTest, FenceAndPolygonSelectionsGrowLinearlyInTheirVertices) {
  struct Seconds {
    double polygon, fence;
  };
  auto timedAt = [&](long n) {
    cad::closeAllDocuments();
    doc = cad::newDocument("Row.dwg");
    db = doc->database();
    for (long k = 0; k < n; ++k) {
      append(new AcDbPoint(AcGePoint3d(k + 0.5, 0, 0)));
      line(k + 0.5, 2, k + 0.5, 3);
    }
    // a polygon with a zigzag bottom under the points; a fence through the lines' middles
    std::vector<resbuf> polygon(static_cast<size_t>(n) + 3), fence(static_cast<size_t>(n) + 1);
    for (long k = 0; k <= n; ++k) {
      resbuf& rb = polygon[static_cast<size_t>(k)];
      rb.restype = RTPOINT;
      rb.resval.rpoint[0] = static_cast<double>(k);
      rb.resval.rpoint[1] = k % 2 ? -1.0 : -1.5;
      resbuf& f = fence[static_cast<size_t>(k)];
      f.restype = RTPOINT;
      f.resval.rpoint[0] = static_cast<double>(k);
      f.resval.rpoint[1] = 2.5 + (k % 2 ? 0.1 : -0.1);
    }
    polygon[static_cast<size_t>(n) + 1].restype = RTPOINT;
    polygon[static_cast<size_t>(n) + 1].resval.rpoint[0] = static_cast<double>(n);
    polygon[static_cast<size_t>(n) + 1].resval.rpoint[1] = 1;
    polygon[static_cast<size_t>(n) + 2].restype = RTPOINT;
    polygon[static_cast<size_t>(n) + 2].resval.rpoint[0] = 0;
    polygon[static_cast<size_t>(n) + 2].resval.rpoint[1] = 1;
    for (auto* chain : {&polygon, &fence}) {
      for (size_t k = 0; k + 1 < chain->size(); ++k) (*chain)[k].rbnext = &(*chain)[k + 1];
      chain->back().rbnext = nullptr;
    }
    Seconds s{};
    ads_name ss;
    long len = 0;
    s.polygon = editortest::processorSeconds([&] { EXPECT_EQ(acedSSGet("WP", polygon.data(), nullptr, nullptr, ss), RTNORM); });
    EXPECT_EQ(acedSSLength(ss, &len), RTNORM);
    EXPECT_EQ(len, n);
    acedSSFree(ss);
    s.fence = editortest::processorSeconds([&] { EXPECT_EQ(acedSSGet("F", fence.data(), nullptr, nullptr, ss), RTNORM); });
    EXPECT_EQ(acedSSLength(ss, &len), RTNORM);
    EXPECT_EQ(len, n);
    acedSSFree(ss);
    return s;
  };
  // The best of three runs each: a busy machine only ever makes a run slower.
  auto bestAt = [&](long n) {
    Seconds best = timedAt(n);
    for (int run = 0; run < 2; ++run) {
      const Seconds s = timedAt(n);
      best = {std::min(best.polygon, s.polygon), std::min(best.fence, s.fence)};
    }
    return best;
  };
  timedAt(2000);  // warm up (first allocations, caches)
  const Seconds small = bestAt(2000), large = bestAt(16000);
  EXPECT_LT(large.polygon / std::max(small.polygon, 1e-6), 16.0);
  EXPECT_LT(large.fence / std::max(small.fence, 1e-6), 16.0);
}

// A small polygon or window in a large drawing looks only at what its box reaches: once the
// drawing's boxes are known, a selection of the same few entities costs about the same in a
// drawing eight times as large; the first selection after a change grows no faster than a plain
// walk.
// A line moved into the area after a selection is found by the next.
TEST_F(SelectionTest, SmallAreasCostWhatTheyTouch) {
  struct Seconds {
    double walking, first, again;
  };
  const double octagon[8][2] = {{22, 20}, {28, 20}, {30, 22}, {30, 28}, {28, 30}, {22, 30}, {20, 28}, {20, 22}};
  resbuf* polygon = nullptr;
  for (int k = 7; k >= 0; --k) {
    resbuf* rb = acutBuildList(RTPOINT, std::array<double, 3>{octagon[k][0], octagon[k][1], 0}.data(), RTNONE);
    rb->rbnext = polygon;
    polygon = rb;
  }
  ads_point a = {20, 20, 0}, b = {30, 30, 0};
  auto selectAll = [&](long& crossing, long& window) {
    ads_name ss;
    crossing = window = -1;
    if (acedSSGet("CP", polygon, nullptr, nullptr, ss) == RTNORM) {
      acedSSLength(ss, &crossing);
      acedSSFree(ss);
    }
    if (acedSSGet("W", a, b, nullptr, ss) == RTNORM) {
      acedSSLength(ss, &window);
      acedSSFree(ss);
    }
  };
  auto timedAt = [&](long n) {
    cad::closeAllDocuments();
    doc = cad::newDocument("Large.dwg");
    db = doc->database();
    for (long k = 0; k < n; ++k)
      if (k % 10 == 9) circle(k % 100 + 0.5, k / 100 + 0.5, 0.4);
      else line(k % 100, k / 100, k % 100 + 0.5, k / 100 + 0.5);
    Seconds s{};
    s.walking = editortest::processorSeconds([&] {
      for (AcDbObjectId id : modelSpaceIds()) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) e->close();
      }
    });
    long crossing = 0, window = 0;
    s.first = editortest::processorSeconds([&] { selectAll(crossing, window); });
    EXPECT_EQ(crossing, 110);  // the 100 below but 4 at the cut corners, 7 each from the row and column beyond
    EXPECT_EQ(window, 100);    // 10 rows of 9 lines and a circle
    s.again = editortest::processorSeconds([&] {
      for (int k = 0; k < 5; ++k) selectAll(crossing, window);
    });
    EXPECT_EQ(crossing, 110);
    line(25, 25, 25.5, 25.5);  // after the boxes were taken
    selectAll(crossing, window);
    EXPECT_EQ(crossing, 111);
    EXPECT_EQ(window, 101);
    return s;
  };
  // The best of three runs each: a busy machine only ever makes a run slower.
  auto bestAt = [&](long n) {
    Seconds best = timedAt(n);
    for (int run = 0; run < 2; ++run) {
      const Seconds s = timedAt(n);
      best = {std::min(best.walking, s.walking), std::min(best.first, s.first),
              std::min(best.again, s.again)};
    }
    return best;
  };
  timedAt(4000);  // warm up (first allocations, caches)
  const Seconds small = bestAt(4000), large = bestAt(32000);
  acutRelRb(polygon);
  auto growth = [](double x, double y) { return y / std::max(x, 1e-6); };
  const double walk = growth(small.walking, large.walking);
  EXPECT_LT(growth(small.first, large.first) / walk, 2.0) << "walk x" << walk;
  EXPECT_LT(growth(small.again, large.again), 3.0) << "walk x" << walk;  // linear: near 8
}

// What the first pick keeps for the drawing is near the size of a box and an id per entity,
// however much each entity draws (a circle is drawn with 73 points), and the pick still finds
// the entity under it, a circle's outline included.
TEST_F(SelectionTest, ThePickIndexKeepsABoxPerEntity) {
  constexpr long kCount = 4000;
  std::vector<AcDbObjectId> ids;
  for (long k = 0; k < kCount; ++k)
    ids.push_back(k % 2 ? circle(k % 100 * 2.0 + 0.5, k / 100 * 2.0 + 0.5, 0.4)
                        : line(k % 100 * 2.0, k / 100 * 2.0, k % 100 * 2.0 + 0.5, k / 100 * 2.0 + 0.5));
  auto pickAt = [&](double x, double y) {
    ads_name e = {0, 0};
    ads_point p = {x, y, 0};
    ads_matrix m;
    return acedNEntSelP(nullptr, e, p, 1, m, nullptr) == RTNORM ? idOf(e) : AcDbObjectId();
  };
  const double before = static_cast<double>(testsupport::heldBytes());
  EXPECT_EQ(pickAt(20.25, 20.25), ids[1010]);
  const double kept = static_cast<double>(testsupport::heldBytes()) - before;
  EXPECT_LT(kept / kCount, 120.0) << kept / kCount << " bytes per entity";
  EXPECT_EQ(pickAt(22.9, 20.5), ids[1011]);  // on the circle's right
  EXPECT_EQ(pickAt(22.5, 20.5), AcDbObjectId());  // its centre: nothing drawn there
}

TEST_F(SelectionTest, EntityPicks) {
  AcDbObjectId a = line(0, 0, 10, 0);
  line(0, 0, 0, 10);
  AcDbObjectId newest = line(0, 0, 10, 10);
  script("5,0\n50,50\n\n#" + handleOf(a) + "@2,0\n0,0\n");
  ads_name e;
  ads_point p;
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTNORM);
  EXPECT_EQ(idOf(e), a);
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTERROR);  // nothing there
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTNONE);   // Enter
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTNORM);   // by handle with a pick point
  EXPECT_EQ(idOf(e), a);
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTNORM);   // three lines meet: the newest wins
  EXPECT_EQ(idOf(e), newest);
  EXPECT_NE(transcript().find("Select object: 5,0"), std::string::npos);
}

// A pick anywhere inside the box of a text, a multiline text or a dimension's text selects it
// (the dimension for its text: above its line, and on it with DIMTAD 0 where the line is broken
// for the text); a pick just beside a box, or inside an invisible attribute's, selects nothing.
TEST_F(SelectionTest, PicksInsideTextBoxes) {
  const double kPi = 3.14159265358979323846, c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  // 11 characters of 0.6 x 2.5: a box 16.5 by 2.5 turned by 30 degrees
  AcDbObjectId text = append(new AcDbText(AcGePoint3d(100, 0, 0), "Slanted box", AcDbObjectId::kNull, 2.5, kPi / 6));
  auto* m = new AcDbMText;
  m->setLocation(AcGePoint3d(100, 50, 0));  // top left; two lines: 6 wide, 2 + 10/3 tall
  m->setTextHeight(2);
  m->setContents("Two\\Plines");
  AcDbObjectId mtext = append(m);
  // a reference whose invisible attribute's box (6 characters: 9 by 2.5) lies over 200..209, 0..2.5
  AcDbObjectId mark = defineBlock("MARK", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0))});
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, append(new AcDbBlockReference(AcGePoint3d(199, 0, 0), mark)), AcDb::kForWrite),
            Acad::eOk);
  auto* hidden = new AcDbAttribute(AcGePoint3d(200, 0, 0), "hidden", "TAG");
  hidden->setHeight(2.5);
  hidden->setInvisible(true);
  ref->appendAttribute(hidden);
  hidden->close();
  ref->close();
  // numbers 3.5 high, a gap of 1: "20.0000" is a box 14.7 wide from 11 to 14.5 above its line
  run("(setvar \"DIMTXT\" 3.5)\n(setvar \"DIMGAP\" 1)\n(setvar \"DIMTAD\" 1)\nDIMLINEAR 0,0 20,0 10,10\n"
      "(setvar \"DIMTAD\" 0)\nDIMLINEAR 0,50 20,50 10,60\n");
  std::vector<AcDbObjectId> all = modelSpaceIds();
  ASSERT_EQ(all.size(), 5u);
  const AcDbObjectId above = all[3], centred = all[4];
  const AcDbObjectId none;
  struct Case {
    const char* what;
    double x, y;
    AcDbObjectId expected;
  };
  const Case cases[] = {
      {"middle of a dimension's number", 10, 12.75, above},
      {"corner of a dimension's number", 17, 14.2, above},
      {"beside a dimension's number", 18.5, 14.2, none},
      {"number on its dimension line", 16, 61.5, centred},
      {"near the end of a turned text", 100 + 15 * c - 1.25 * s, 15 * s + 1.25 * c, text},
      {"just above a turned text", 100 + 8 * c - 3.5 * s, 8 * s + 3.5 * c, none},
      {"second line of a multiline text", 102, 45.5, mtext},
      {"right of a multiline text", 107, 47, none},
      {"inside an invisible attribute", 205, 1.2, none},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    script(std::to_string(k.x) + "," + std::to_string(k.y) + "\n");
    ads_name e;
    ads_point p;
    int rc = acedEntSel(nullptr, e, p);
    if (k.expected.isNull()) {
      EXPECT_EQ(rc, RTERROR);
    } else {
      ASSERT_EQ(rc, RTNORM);
      EXPECT_EQ(idOf(e), k.expected);
    }
  }
}

// Picks in a drawing of many entities follow every change of it: the newest of two equal lines,
// a construction line from far away, a line moved off, an erased one, a block reference added.
// A short linear dimension puts its arrows (and its number) outside and draws no line between its
// extension lines: a pick there, on its dimension line, selects it all the same, whatever its
// direction; a pick beside that line selects nothing.
TEST_F(SelectionTest, AShortDimensionIsPickedOnItsDimensionLine) {
  run("(setvar \"DIMASZ\" 2.5)\n(setvar \"DIMTXT\" 3.5)\nDIMLINEAR 0,0 1,0 0.5,5\nDIMLINEAR 0,20 3,20 1.5,25\n"
      "DIMLINEAR 0,40 3.5,40 1.75,45\nDIMLINEAR 30,0 30,3 25,1.5\nDIMALIGNED 30,20 32,22 30,24\n"
      "DIMLINEAR 60,0 63,3 _r 30 60,6\n");
  std::vector<AcDbObjectId> all = modelSpaceIds();
  ASSERT_EQ(all.size(), 6u);
  struct Case {
    const char* what;
    double x, y;
    int expected;   // index in the drawing, -1 none
  };
  // the aligned one's line runs from (29,25) to (31,27); the rotated one's through 60,6 at 30 degrees
  const double kPi = 3.14159265358979323846, c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  const double along = (3 * c + 3 * s) / 2;   // its middle, from the first extension line's foot
  const double footX = 60 - 6 * s * c, footY = 6 * c * c;   // the foot of 60,0 on the line through 60,6
  const Case cases[] = {
      {"1 mm", 0.5, 5, 0},
      {"3 mm", 1.5, 25, 1},
      {"3.5 mm", 1.75, 45, 2},
      {"3 mm vertical", 25, 1.5, 3},
      {"aligned", 30, 26, 4},
      {"rotated", footX + along * c, footY + along * s, 5},
      {"beside the 3 mm one's line", 1.5, 28, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    script(std::to_string(k.x) + "," + std::to_string(k.y) + "\n");
    ads_name e;
    ads_point p;
    const int rc = acedEntSel(nullptr, e, p);
    if (k.expected < 0) {
      EXPECT_EQ(rc, RTERROR);
    } else {
      ASSERT_EQ(rc, RTNORM);
      EXPECT_EQ(idOf(e), all[static_cast<size_t>(k.expected)]);
    }
  }
}

TEST_F(SelectionTest, PicksFollowTheDrawing) {
  std::vector<AcDbObjectId> grid;  // 40 x 40 lines 1.5 long on a grid of 2
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < 40; ++col) grid.push_back(line(col * 2, row * 2, col * 2 + 1.5, row * 2));
  const AcDbObjectId target = grid[10 * 40 + 10];  // from 20,20 to 21.5,20
  auto pickAt = [&](double x, double y) {
    ads_name e;
    ads_point at = {x, y, 0};
    ads_matrix m;
    resbuf* containers = nullptr;
    AcDbObjectId id;  // the top-level entity: the outermost container, if any
    if (acedNEntSelP(nullptr, e, at, 1, m, &containers) == RTNORM) id = idOf(e);
    for (const resbuf* rb = containers; rb; rb = rb->rbnext) id = idOf(rb->resval.rlname);
    acutRelRb(containers);
    return id;
  };
  EXPECT_EQ(pickAt(21, 20), target);
  EXPECT_EQ(pickAt(23.5, 21), AcDbObjectId());  // between the rows and beyond the ends

  AcDbObjectId twin = line(20, 20, 21.5, 20);
  EXPECT_EQ(pickAt(21, 20), twin);  // equally near: the newest
  auto* xline = new AcDbXline;
  xline->setBasePoint(AcGePoint3d(1021, 1021, 0));
  xline->setUnitDir(AcGeVector3d(1, 1, 0).normal());
  AcDbObjectId far = append(xline);
  EXPECT_EQ(pickAt(23, 23), far);

  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, twin, AcDb::kForWrite), Acad::eOk);
  e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 500, 0)));
  e->close();
  EXPECT_EQ(pickAt(21, 20), target);
  EXPECT_EQ(pickAt(21, 520), twin);
  ASSERT_EQ(acdbOpenObject(e, target, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  EXPECT_EQ(pickAt(21, 20), AcDbObjectId());

  AcDbObjectId block = defineBlock("MARK", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 4, 0))});
  AcDbObjectId ref = append(new AcDbBlockReference(AcGePoint3d(21, 18, 0), block));
  EXPECT_EQ(pickAt(21, 20), ref);  // through its block's line
}

TEST_F(SelectionTest, NestedPickThroughRotatedBlocks) {
  AcDbObjectId inner = defineBlock("INNER", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))});
  auto* innerRef = new AcDbBlockReference(AcGePoint3d(5, 0, 0), inner);
  innerRef->setRotation(3.14159265358979323846 / 2);
  AcDbObjectId outer = defineBlock("OUTER", {innerRef});
  AcDbObjectId ref = append(new AcDbBlockReference(AcGePoint3d(100, 100, 0), outer));

  script("105,105\n105,105\n");
  ads_name e;
  ads_point p;
  ads_matrix m;
  resbuf* containers = nullptr;
  ASSERT_EQ(acedNEntSelP(nullptr, e, p, 0, m, &containers), RTNORM);
  // The line of INNER, the matrix from its coordinates to WCS.
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(acdbOpenObject(ent, idOf(e), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(AcDbLine::cast(ent) != nullptr);
  EXPECT_NE(ent->blockId(), db->modelSpaceId());
  ent->close();
  double end[3] = {10, 0, 0};
  double x = m[0][0] * end[0] + m[0][1] * end[1] + m[0][2] * end[2] + m[0][3];
  double y = m[1][0] * end[0] + m[1][1] * end[1] + m[1][2] * end[2] + m[1][3];
  EXPECT_NEAR(x, 105, 1e-9);
  EXPECT_NEAR(y, 110, 1e-9);
  // Containers: innermost first, the outermost last.
  ASSERT_NE(containers, nullptr);
  ASSERT_NE(containers->rbnext, nullptr);
  EXPECT_EQ(containers->rbnext->rbnext, nullptr);
  EXPECT_EQ(idOf(containers->rbnext->resval.rlname), ref);
  AcDbEntity* first = nullptr;
  ASSERT_EQ(acdbOpenObject(first, idOf(containers->resval.rlname), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(AcDbBlockReference::cast(first) != nullptr);
  EXPECT_NE(first->blockId(), db->modelSpaceId());
  first->close();
  acutRelRb(containers);

  // A pick at a given point without a prompt (pick flag 1).
  ads_point at = {105, 102, 0};
  ASSERT_EQ(acedNEntSelP(nullptr, e, at, 1, m, &containers), RTNORM);
  EXPECT_EQ(at[1], 102);
  acutRelRb(containers);

  // acedEntSel gives the block reference of the drawing.
  ASSERT_EQ(acedEntSel(nullptr, e, p), RTNORM);
  EXPECT_EQ(idOf(e), ref);

  // A pick of a plain entity: identity and no containers.
  AcDbObjectId plain = line(0, 0, 10, 0);
  script("5,0\n");
  ASSERT_EQ(acedNEntSelP(nullptr, e, p, 0, m, &containers), RTNORM);
  EXPECT_EQ(idOf(e), plain);
  EXPECT_EQ(containers, nullptr);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m[r][c], r == c ? 1.0 : 0.0);
}

TEST_F(SelectionTest, HiddenEntitiesAreNotPickedButSelectedByX) {
  AcDbObjectId a = onLayer(line(0, 0, 10, 0), "OFFLAYER");
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId layerId;
  ASSERT_EQ(table->getAt("OFFLAYER", layerId), Acad::eOk);
  table->close();
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, layerId, AcDb::kForWrite), Acad::eOk);
  rec->setIsOff(true);
  rec->close();
  script("5,0\n");
  ads_name e, ss;
  ads_point p;
  EXPECT_EQ(acedEntSel(nullptr, e, p), RTERROR);
  ASSERT_EQ(acedSSGet("X", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), (std::vector<AcDbObjectId>{a}));
}

TEST_F(SelectionTest, TransformingASet) {
  AcDbObjectId a = line(0, 0, 10, 0);
  ads_name na, ss;
  nameOf(a, na);
  acedSSAdd(na, nullptr, ss);
  ads_matrix m = {{1, 0, 0, 5}, {0, 1, 0, 7}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(acedXformSS(ss, m), RTNORM);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, a, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->startPoint(), AcGePoint3d(5, 7, 0));
  l->close();
}

// A transformation no drawing can hold changes nothing: the circle keeps its centre, radius
// and normal (never a zero normal or a value that is no number).
TEST_F(SelectionTest, XformThatFlattensOrOverflowsIsRefused) {
  const double nan = std::nan("");
  struct Row {
    const char* what;
    double scale, move;
  } rows[] = {
      /* 0 */ {"a scale of 0", 0.0, 0.0},
      /* 1 */ {"a scale beyond a drawing", 1e200, 0.0},
      /* 2 */ {"a move beyond a drawing", 1.0, 1e300},
      /* 3 */ {"no number", nan, 0.0},
      /* 4 */ {"a move by no number", 1.0, nan},
  };
  AcDbObjectId c = circle(50, 25, 10);
  ads_name nc, ss;
  nameOf(c, nc);
  acedSSAdd(nc, nullptr, ss);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ads_matrix m = {{row.scale, 0, 0, row.move}, {0, row.scale, 0, 0}, {0, 0, row.scale, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(acedXformSS(ss, m), RTERROR);
    AcDbCircle* circle = nullptr;
    ASSERT_EQ(acdbOpenObject(circle, c, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(circle->center(), AcGePoint3d(50, 25, 0));
    EXPECT_EQ(circle->radius(), 10.0);
    EXPECT_EQ(circle->normal(), AcGeVector3d(0, 0, 1));
    circle->close();
  }
  acedSSFree(ss);
}

}  // namespace

namespace {

// A nest of 24 levels, each block inserting the one below twice, 10 apart, draws 2^24 lines (in
// groups along y = 0): a pick in empty space and a pick on the first line answer at once from the
// blocks' boxes (building the 16 million copies ran out of memory).
TEST_F(SelectionTest, PicksInANestOfReferencesLookOnlyWhereTheBoxesReach) {
  const AcDbObjectId top = nestOf24Levels();
  const struct {
    double x, y;
    AcDbObjectId picked;
  } picks[] = {{5, 0, AcDbObjectId()}, {5, 3, AcDbObjectId()}, {0.5, 0, top}};
  for (const auto& p : picks) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    ads_point at = {p.x, p.y, 0};
    ads_name ss;
    const int rc = acedSSGet(nullptr, at, nullptr, nullptr, ss);
    if (p.picked.isNull()) {
      EXPECT_NE(rc, RTNORM);
      continue;
    }
    ASSERT_EQ(rc, RTNORM);
    EXPECT_EQ(members(ss), std::vector<AcDbObjectId>{p.picked});
    acedSSFree(ss);
  }
}

}  // namespace

namespace {

// A pick on a line takes the line, not a newer block reference whose attribute (visible or not)
// or a newer text whose box covers the spot; inside a box away from the line the text is picked.
TEST_F(SelectionTest, APickOnDrawnGeometryTakesItBeforeATextBoxOverIt) {
  const AcDbObjectId underneath = line(0, 0, 40, 0);
  const AcDbObjectId mark = defineBlock("MARK", {new AcDbLine(AcGePoint3d(100, 100, 0), AcGePoint3d(101, 100, 0))});
  std::vector<AcDbObjectId> refs;
  for (const bool invisible : {false, true}) {
    AcDbBlockReference* ref = nullptr;
    refs.push_back(append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), mark)));
    ASSERT_EQ(acdbOpenObject(ref, refs.back(), AcDb::kForWrite), Acad::eOk);
    auto* a = new AcDbAttribute(AcGePoint3d(invisible ? 18 : 8, -1, 0), "over the line", "TAG");
    a->setHeight(2.5);
    a->setInvisible(invisible);
    ref->appendAttribute(a);
    a->close();
    ref->close();
  }
  const AcDbObjectId text = append(new AcDbText(AcGePoint3d(28, -1, 0), "over it", AcDbObjectId::kNull, 2.5, 0));
  const struct {
    double x, y;
    AcDbObjectId picked;
  } picks[] = {{10, 0, underneath}, {20, 0, underneath}, {30, 0, underneath}, {10, 1, refs[0]}, {30, 1, text}};
  for (const auto& p : picks) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    ads_point at = {p.x, p.y, 0};
    ads_name ss;
    ASSERT_EQ(acedSSGet(nullptr, at, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(members(ss), std::vector<AcDbObjectId>{p.picked});
    acedSSFree(ss);
  }
}

}  // namespace

namespace {

// In the nest of 24 levels (2^24 lines, 24 places along y = 0, the last line from 230 to 231)
// windows, crossings, polygons and fences take the nest or leave it by the boxes of its blocks,
// looking into a reference only where its box crosses their edge, and a snap looks only into
// the references whose boxes reach the aperture. Walks of the copies stopped after the first
// 100 000 of them, which never reach the last line, so each answer below about it was wrong.
TEST_F(SelectionTest, AreasAndSnapsInANestOfReferencesLookOnlyAcrossTheirEdges) {
  const AcDbObjectId top = nestOf24Levels();
  using Points = std::vector<std::array<double, 2>>;
  const struct {
    const char* mode;
    Points points;
    bool takes;
  } areas[] = {
      {"W", {{-1, -1}, {232, 1}}, true},                            // holds the nest's box
      {"W", {{-1, -1}, {230.5, 1}}, false},                         // the last line reaches out
      {"C", {{231.5, 1}, {230.5, -1}}, true},                       // crosses the last line only
      {"C", {{5, 1}, {6, -1}}, false},                              // between the lines
      {"WP", {{-1, -1}, {232, -1}, {232, 1}, {-1, 1}}, true},
      {"WP", {{-1, -1}, {230.5, -1}, {230.5, 1}, {-1, 1}}, false},
      {"CP", {{230.5, -1}, {232, -1}, {230.5, 1}}, true},
      {"CP", {{5, -1}, {6, -1}, {5, 1}}, false},
      {"F", {{230.5, 1}, {230.5, -1}}, true},
      {"F", {{5, 1}, {5, -1}}, false},
  };
  for (const auto& a : areas) {
    SCOPED_TRACE(std::string(a.mode) + " to " + std::to_string(a.points[1][0]));
    std::vector<resbuf*> chain;
    for (const auto& p : a.points) {
      chain.push_back(acutNewRb(RTPOINT));
      chain.back()->resval.rpoint[0] = p[0];
      chain.back()->resval.rpoint[1] = p[1];
      if (chain.size() > 1) chain[chain.size() - 2]->rbnext = chain.back();
    }
    ads_point p1 = {a.points[0][0], a.points[0][1], 0}, p2 = {a.points[1][0], a.points[1][1], 0};
    const bool rect = std::string(a.mode).size() == 1 && a.mode[0] != 'F';
    ads_name ss;
    const int rc = rect ? acedSSGet(a.mode, p1, p2, nullptr, ss) : acedSSGet(a.mode, chain.front(), nullptr, nullptr, ss);
    acutRelRb(chain.front());
    EXPECT_EQ(rc == RTNORM, a.takes);
    if (rc != RTNORM) continue;
    EXPECT_EQ(members(ss), std::vector<AcDbObjectId>{top});
    acedSSFree(ss);
  }
  ads_point pick = {230.95, 0.02, 0}, snapped;
  ASSERT_EQ(acedOsnap(pick, "_end", snapped), RTNORM);
  EXPECT_NEAR(snapped[0], 231, 1e-9);
  EXPECT_NEAR(snapped[1], 0, 1e-9);
  EXPECT_EQ(transcript().find("only the first of them"), std::string::npos) << transcript();
}

}  // namespace

namespace {

class CancelPointTest : public SelectionTest {
 protected:
  win::test::TempRoot root;

  // A new drawing of 5 000 references, 2 apart in rows of 100, to a block of one line or each to
  // a block of its own (B0, B1, ...).
  void manyReferences(bool blocks) {
    cad::closeAllDocuments();
    if (blocks) {  // read: a block made at a time costs as many as there are
      std::string file = "0\nSECTION\n2\nBLOCKS\n", refs;
      for (int i = 0; i < 5000; ++i) {
        const std::string name = "B" + std::to_string(i);
        file += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n" +
                "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n8\n0\n";
        refs += "0\nINSERT\n8\n0\n2\n" + name + "\n10\n" + std::to_string((i % 100) * 2) + "\n20\n" +
                std::to_string((i / 100) * 2) + "\n30\n0\n";
      }
      ASSERT_TRUE(root.write("blocks.dxf", file + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + refs + "0\nENDSEC\n0\nEOF\n"));
      doc = cad::openDocument(root.native("blocks.dxf").c_str());
      ASSERT_NE(doc, nullptr);
      db = doc->database();
      return;
    }
    doc = cad::newDocument("Test.dwg");
    db = doc->database();
    const AcDbObjectId block = defineBlock("B0", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    for (int i = 0; i < 5000; ++i) append(new AcDbBlockReference(AcGePoint3d((i % 100) * 2, (i / 100) * 2, 0), block));
  }
};

// Escape held down (or Ctrl-C pressed) stops each long loop of the session at its cancel point:
// the command is cancelled, "*Cancel*" said once, and the drawing and the view stay as they
// were; the open of a drawing is refused with the reason. Each road runs on a drawing big enough
// to reach the point.
TEST_F(CancelPointTest, EscapeOrCtrlCStopsEveryLongLoop) {
  std::string file = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 5000; ++i) file += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n11\n" + std::to_string(i) + "\n21\n1\n";
  file += "0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(root.write("big.dxf", file));
  const struct {
    const char* road;
    std::string lines;
    const char* said;     // once
    bool blocks = false;  // each reference to a block of its own
    bool ctrlC = false;   // Ctrl-C pressed instead of Escape held
  } roads[] = {
      {"reading", "OPEN " + root.native("big.dxf") + "\n", "the reading was cancelled"},
      {"a window", "ERASE W -1,-1 300,300 \n", "*Cancel*"},
      {"a crossing", "ERASE C 300,300 -1,-1 \n", "*Cancel*"},
      {"a polygon", "ERASE CP -1,-1 300,-1 300,300 \n \n", "*Cancel*"},
      {"a fence", "ERASE F 0.5,-1 0.5,300 \n \n", "*Cancel*"},
      {"a pick", "ERASE 0.5,0 \n", "*Cancel*"},
      {"an AutoLISP window", "(ssget \"W\" '(-1 -1) '(300 300))\n", "Function cancelled"},
      {"a snap", "LINE _end 0.9,0 5,5 \n", "*Cancel*"},
      {"a tangent's pick", "(setvar \"OSMODE\" 0)\nCIRCLE 3P _tan 0.5,0 5,5 7,3\n", "*Cancel*"},
      {"the extents", "ZOOM E\n", "*Cancel*"},
      {"exploding", "EXPLODE ALL \n", "*Cancel*"},
      {"a boundary set", "-BOUNDARY 0.5,0.5 \n", "*Cancel*"},
      {"the blocks a new block would hold", "BLOCK B0 Y 0,0 ALL \n", "*Cancel*", true},
      {"a window, Ctrl-C pressed", "ERASE W -1,-1 300,300 \n", "*Cancel*", false, true},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    manyReferences(r.blocks);
    const int documents = acDocManagerPtr()->documentCount();
    const double viewsize = cad::getSysVarReal("VIEWSIZE", 0);
    cad::commandLine().clearTranscript();
    if (r.ctrlC) {
      cad::catchInterrupts();  // a press is taken, not the end of the process
      ASSERT_EQ(::raise(SIGINT), 0);
      run(r.lines);
      EXPECT_FALSE(cad::takeInterrupt());  // taken by the cancel point
    } else {
      run("%hold Escape\n" + r.lines + "%release Escape\n");
    }
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    const std::string said = transcript();
    const size_t at = said.find(r.said);
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(at, said.rfind(r.said)) << said;
    if (std::string(r.said) != "*Cancel*") EXPECT_EQ(said.find("*Cancel*"), std::string::npos) << said;
    EXPECT_EQ(acDocManagerPtr()->documentCount(), documents);
    EXPECT_EQ(countEntities(), 5000);
    EXPECT_EQ(cad::getSysVarReal("VIEWSIZE", 0), viewsize);
    EXPECT_FALSE(cad::loopCancelled());  // taken: the loops look at the keys again
  }
  cad::commandLine().clearTranscript();
  run("(sslength (ssget \"W\" '(-1 -1) '(300 300)))\n");
  EXPECT_NE(transcript().find("5000"), std::string::npos) << transcript();
}

}  // namespace
