// The loop engine against shapely's polygonize on the fixtures of fixtures.txt, and the engine's
// own promises: loops that close, answers that do not depend on the order or direction of the
// pieces, far-off coordinates, island levels, bulges and flattening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "boundary/loops.h"
#include "testsupport/process.h"

namespace {

using boundary::Arrangement;
using boundary::Islands;
using boundary::Loop;
using boundary::Piece;
using boundary::Point;

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180; }

struct Fixture {
  std::string name;
  std::vector<Piece> pieces;
  std::vector<Point> picks;
};

std::string sourceDir() {
  const char* s = std::getenv("TORQVANE_SOURCE");
  return std::string(s ? s : ".") + "/platform/outside/boundary/tests/";
}

void addCircle(std::vector<Piece>& v, Point c, double r) {
  v.push_back(Piece::arcOf(c, r, 0, kPi));  // as the drafting plug-in feeds a circle
  v.push_back(Piece::arcOf(c, r, kPi, 0));
}

void addRect(std::vector<Piece>& v, double x0, double y0, double x1, double y1) {
  v.push_back(Piece::line({x0, y0}, {x1, y0}));
  v.push_back(Piece::line({x1, y0}, {x1, y1}));
  v.push_back(Piece::line({x1, y1}, {x0, y1}));
  v.push_back(Piece::line({x0, y1}, {x0, y0}));
}

std::vector<Fixture> readFixtures() {
  std::ifstream in(sourceDir() + "fixtures.txt");
  std::vector<Fixture> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    if (!(s >> kind) || kind[0] == '#') continue;
    if (kind == "fixture") {
      out.emplace_back();
      s >> out.back().name;
      continue;
    }
    std::vector<double> n;
    for (double d; s >> d;) n.push_back(d);
    auto& f = out.back();
    if (kind == "line") f.pieces.push_back(Piece::line({n[0], n[1]}, {n[2], n[3]}));
    else if (kind == "rect") addRect(f.pieces, n[0], n[1], n[2], n[3]);
    else if (kind == "arc") f.pieces.push_back(Piece::arcOf({n[0], n[1]}, n[2], rad(n[3]), rad(n[4])));
    else if (kind == "circle") addCircle(f.pieces, {n[0], n[1]}, n[2]);
    else if (kind == "pick") f.picks.push_back({n[0], n[1]});
  }
  return out;
}

// "outer hole hole ..." or "none": the engine's answer in the oracle's words.
std::vector<double> areasOf(const std::vector<Loop>& loops) {
  std::vector<double> a;
  for (const auto& l : loops) a.push_back(l.area);
  if (a.size() > 1) std::sort(a.begin() + 1, a.end());
  return a;
}

::testing::AssertionResult loopsClose(const std::vector<Loop>& loops) {
  for (size_t i = 0; i < loops.size(); ++i) {
    const auto& s = loops[i].segments;
    for (size_t k = 0; k < s.size(); ++k) {
      const auto& a = s[k];
      const auto& b = s[(k + 1) % s.size()];
      if (std::hypot(a.to.x - b.from.x, a.to.y - b.from.y) > 1e-9)
        return ::testing::AssertionFailure() << "loop " << i << " breaks after segment " << k;
      if (a.arc) {
        Point ps = a.ccw ? a.from : a.to, pe = a.ccw ? a.to : a.from;
        Point qs{a.centre.x + a.radius * std::cos(a.start), a.centre.y + a.radius * std::sin(a.start)};
        Point qe{a.centre.x + a.radius * std::cos(a.end), a.centre.y + a.radius * std::sin(a.end)};
        if (std::hypot(ps.x - qs.x, ps.y - qs.y) > 1e-4 || std::hypot(pe.x - qe.x, pe.y - qe.y) > 1e-4)
          return ::testing::AssertionFailure() << "loop " << i << " arc " << k << " does not meet its ends";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(LoopFixtures, AgreeWithShapelysPolygonize) {
  std::ifstream probe("/usr/bin/python3");
  if (!probe || testsupport::runProgram({"/usr/bin/python3", "-c", "import shapely"}) != 0)
    GTEST_SKIP() << "/usr/bin/python3 with shapely is not installed";
  std::string outFile = ::testing::TempDir() + "polygonize.out";
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", sourceDir() + "polygonize.py", sourceDir() + "fixtures.txt"},
                                    "/dev/null", outFile),
            0);
  // name x y -> areas
  std::map<std::string, std::vector<double>> oracle;
  std::ifstream in(outFile);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string name, x, y, w;
    s >> name >> x >> y;
    std::vector<double> areas;
    while (s >> w)
      if (w != "none") areas.push_back(std::stod(w));
    oracle[name + " " + std::to_string(std::stod(x)) + " " + std::to_string(std::stod(y))] = areas;
  }
  auto fixtures = readFixtures();
  ASSERT_GE(fixtures.size(), 10u);
  size_t picks = 0;
  for (const auto& f : fixtures) {
    Arrangement arr(f.pieces);
    for (Point p : f.picks) {
      std::string key = f.name + " " + std::to_string(p.x) + " " + std::to_string(p.y);
      SCOPED_TRACE(key);
      ASSERT_TRUE(oracle.count(key));
      auto loops = arr.find(p);
      EXPECT_TRUE(loopsClose(loops));
      auto got = areasOf(loops), want = oracle[key];
      ASSERT_EQ(got.size(), want.size());
      // The oracle's arcs are chords of a quarter degree: its areas are short by up to 5e-6.
      for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4 * want[i] + 1e-9) << "loop " << i;
      ++picks;
    }
  }
  EXPECT_EQ(picks, oracle.size());
}

// Pieces in another order, lines and arcs given the other way round, the whole moved far off:
// the same areas.
TEST(LoopFixtures, AnswerDoesNotDependOnOrderDirectionOrPlace) {
  std::mt19937 rng(58);
  for (const auto& f : readFixtures()) {
    SCOPED_TRACE(f.name);
    Arrangement base(f.pieces);
    for (int round = 0; round < 3; ++round) {
      std::vector<Piece> pieces = f.pieces;
      std::shuffle(pieces.begin(), pieces.end(), rng);
      const double off = round == 2 ? 1e6 : 0;
      for (auto& p : pieces) {
        if (!p.arc && (rng() & 1)) std::swap(p.a, p.b);
        p.a = {p.a.x + off, p.a.y + off};
        p.b = {p.b.x + off, p.b.y + off};
        p.centre = {p.centre.x + off, p.centre.y + off};
        if (p.arc && (rng() & 1)) {
          p.start += 2 * kPi;
          p.end -= 2 * kPi;
        }
      }
      Arrangement moved(pieces);
      for (Point p : f.picks) {
        auto want = areasOf(base.find(p)), got = areasOf(moved.find({p.x + off, p.y + off}));
        ASSERT_EQ(got.size(), want.size()) << p.x << "," << p.y << " round " << round;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6 * want[i] + (off ? 1e-3 : 1e-9));
      }
    }
  }
}

TEST(Loops, IslandLevels) {
  std::vector<Piece> rings;
  for (double r : {50, 40, 30, 20}) addCircle(rings, {0, 0}, r);
  addRect(rings, -5, -5, 5, 5);  // inside the smallest ring
  Arrangement arr(rings);
  EXPECT_EQ(arr.find({45, 0}, Islands::kNone).size(), 1u);
  EXPECT_EQ(arr.find({45, 0}, Islands::kDirect).size(), 2u);
  auto nested = arr.find({45, 0}, Islands::kNested);
  ASSERT_EQ(nested.size(), 5u);
  EXPECT_NEAR(nested.back().area, 100, 1e-9);
  EXPECT_TRUE(loopsClose(nested));
}

// Two circles touching each other, and a circle touching the outline from inside: the touching
// pair is one island; the circle on the outline is part of the loop.
TEST(Loops, TangentCirclesAndTouchingLoops) {
  std::vector<Piece> v;
  addRect(v, 0, 0, 100, 50);
  addCircle(v, {30, 25}, 10);
  addCircle(v, {50, 25}, 10);
  addCircle(v, {90, 25}, 10);  // touches the right side at (100, 25)
  Arrangement arr(v);
  auto loops = arr.find({10, 10});
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_NEAR(loops[0].area, 5000 - 100 * kPi, 1e-6);
  EXPECT_NEAR(loops[1].area, 200 * kPi, 1e-6);
  EXPECT_TRUE(loopsClose(loops));
  ASSERT_EQ(arr.find({30, 25}).size(), 1u);
  EXPECT_NEAR(arr.find({30, 25})[0].area, 100 * kPi, 1e-6);
  EXPECT_TRUE(arr.find({40, 25}).empty());  // the touching point is on a boundary
}

TEST(Loops, PointsOutsideOnOrAmongNothing) {
  std::vector<Piece> v;
  addRect(v, 0, 0, 10, 10);
  Arrangement arr(v);
  struct Row {
    Point p;
    const char* why;
  } rows[] = {
      {{-1, 5}, "left of everything"},   // 1
      {{5, 11}, "above everything"},     // 2
      {{0, 5}, "on the left side"},      // 3
      {{10, 10}, "on a corner"},         // 4
      {{5, 1e-7}, "within the snap"},    // 5
      {{NAN, 5}, "not a number"},        // 6
  };
  for (const auto& r : rows) EXPECT_TRUE(arr.find(r.p).empty()) << r.why;
  EXPECT_TRUE(Arrangement({}).find({0, 0}).empty());
  EXPECT_TRUE(Arrangement({Piece::line({0, 0}, {0, 0}), Piece::arcOf({1, 1}, -1, 0, 1)}).find({0, 0}).empty());
}

// Pieces taken from a larger drawing meet as in the whole: a square of 10 whose last side stops
// 0.002 short closes within the snap of a drawing 10 000 wide, not within its own.
TEST(Loops, AnExtentGivenMakesEndsMeetAsInTheWholeDrawing) {
  const std::vector<Piece> square = {Piece::line({0, 0}, {10, 0}), Piece::line({10, 0}, {10, 10}),
                                     Piece::line({10, 10}, {0, 10}), Piece::line({0, 10}, {0, 0.002})};
  EXPECT_TRUE(Arrangement(square).find({5, 5}).empty());
  const Arrangement inWhole(square, {}, 10000);
  EXPECT_DOUBLE_EQ(inWhole.snap(), 0.01);
  ASSERT_EQ(inWhole.find({5, 5}).size(), 1u);
  EXPECT_NEAR(inWhole.find({5, 5}).front().area, 100, 0.1);
}

TEST(Loops, BulgesMakeTheArcsOfPolylines) {
  // A quarter turn counter-clockwise from (1,0) to (0,1) about the origin, and the same the other
  // way round; a half circle; and a three-quarter turn.
  struct Row {
    Point a, b;
    double bulge;
    Point centre;
    double radius;
  } rows[] = {
      {{1, 0}, {0, 1}, std::tan(kPi / 8), {0, 0}, 1},          // 1
      {{0, 1}, {1, 0}, -std::tan(kPi / 8), {0, 0}, 1},         // 2
      {{-1, 0}, {1, 0}, 1, {0, 0}, 1},                         // 3
      {{1, 0}, {0, -1}, std::tan(3 * kPi / 8), {0, 0}, 1},     // 4
  };
  for (int i = 0; i < 4; ++i) {
    const auto& r = rows[i];
    Piece p = boundary::bulgePiece(r.a, r.b, r.bulge);
    SCOPED_TRACE(i + 1);
    ASSERT_TRUE(p.arc);
    EXPECT_NEAR(p.centre.x, r.centre.x, 1e-12);
    EXPECT_NEAR(p.centre.y, r.centre.y, 1e-12);
    EXPECT_NEAR(p.radius, r.radius, 1e-12);
    // The arc's counter-clockwise start is a for a positive bulge, b for a negative one.
    Point s = r.bulge > 0 ? r.a : r.b;
    EXPECT_NEAR(std::cos(p.start), s.x, 1e-12);
    EXPECT_NEAR(std::sin(p.start), s.y, 1e-12);
  }
  EXPECT_FALSE(boundary::bulgePiece({0, 0}, {1, 0}, 0).arc);
}

TEST(Loops, FlatteningKeepsWithinTheChordTolerance) {
  const double a = 40, b = 10;
  auto ellipse = [&](double t) { return Point{a * std::cos(t), b * std::sin(t)}; };
  for (double chord : {1.0, 0.01, 1e-4}) {
    auto pts = boundary::flatten(ellipse, 0, 2 * kPi, chord);
    ASSERT_GE(pts.size(), 5u);
    EXPECT_NEAR(pts.back().x, a, 1e-9);
    // Every chord's middle stays within the tolerance of the curve (distance to the ellipse by
    // its implicit function, first order).
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      Point m{(pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2};
      double f = m.x * m.x / (a * a) + m.y * m.y / (b * b) - 1;
      double g = std::hypot(2 * m.x / (a * a), 2 * m.y / (b * b));
      EXPECT_LE(std::fabs(f) / g, chord * 1.05) << "chord " << chord << " piece " << i;
    }
  }
  EXPECT_LE(boundary::flatten(ellipse, 0, 2 * kPi, 1e-12, 100).size(), 100u);
}

}  // namespace
