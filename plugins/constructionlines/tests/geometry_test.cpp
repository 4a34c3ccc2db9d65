// The geometry of the tangent, circle, grid, length and outline commands against an independent
// computation: each case of geometry_cases.txt computed here with the module's functions and by
// geometry_expected.py with numpy, compared as text with 4 decimals.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "auxcircles.h"
#include "auxgeom_inprocess.h"
#include "auxgeom_session.h"
#include "auxlayer.h"
#include "auxtangents.h"
#include "testsupport/process.h"
#include "testsupport/probe.h"

namespace {

using namespace auxgeomtest;
using testsupport::env;
using testsupport::readText;

std::string xy(const CTQPoint3d& p) { return num(p.x) + "," + num(p.y); }

CTQPoint3d point(const std::string& text) {
  return CTQPoint3d(std::stod(text), std::stod(text.substr(text.find(',') + 1)), 0.0);
}

// A line as its foot from the origin and its unit direction turned to point right (or up).
std::string show(const TQAuxLine& line) {
  CTQPoint3d d = line.direction.normal();
  if (d.x < -1e-9 || (std::fabs(d.x) <= 1e-9 && d.y < 0)) d.negate();
  const CTQPoint3d foot = line.base - d * line.base.dotProduct(d);
  return xy(foot) + " " + xy(d);
}

std::string show(const TQAuxLine* lines, int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(show(lines[i]));
  std::sort(items.begin(), items.end());
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : "; ") + item;
  return out.empty() ? "none" : out;
}

// The module's answer to one case.
std::string compute(const std::vector<std::string>& w) {
  const std::string& kind = w[0];
  auto p = [&](size_t i) { return point(w[i]); };
  auto d = [&](size_t i) { return std::stod(w[i]); };
  if (kind == "ALONG" || kind == "NEAREST") {
    const CTQPoint3d along = (p(5) - p(4)).normal();
    const CTQPoint3d direction = w[1] == "across" ? along.arbitraryAxis() : along;
    TQAuxLine lines[3];
    if (kind == "ALONG") return tqAuxTangentsAlong(direction, p(2), d(3), lines) ? show(lines, 3) : "none";
    return tqAuxTangentAlongNearest(direction, p(2), d(3), p(6), lines[0]) ? show(lines, 1) : "none";
  }
  if (kind == "FROM") {
    TQAuxLine lines[2];
    return show(lines, tqAuxTangentsFromPoint(p(1), p(2), d(3), lines));
  }
  if (kind == "COMMON") {
    TQAuxLine line;
    return tqAuxCommonTangent(p(1), d(2), p(3), p(4), d(5), p(6), line) ? show(&line, 1) : "none";
  }
  CTQPoint3d centre;
  if (kind == "CIRCLE3")
    return tqAuxCircleCentre(p(1), p(2), p(3), centre) ? xy(centre) + " " + num(centre.distanceTo(p(1))) : "none";
  if (kind == "TANRAD") return tqAuxTwoTangentsCentre(p(1), p(2), p(3), p(4), p(5), p(6), d(7), centre) ? xy(centre) : "none";
  if (kind == "TANDIAM") return tqAuxTangentDiameterCentre(p(1), p(2), p(3), d(4), p(5), centre) ? xy(centre) : "none";
  if (kind == "GRID") {
    std::string out;
    for (double x : tqAuxGridPositions(d(1), d(2), d(3), d(4))) out += (out.empty() ? "" : " ") + num(x);
    return out.empty() ? "none" : out;
  }
  if (kind == "LENGTH") {
    CTQPoint3d start, end;
    tqAuxCentredLength(p(1), p(2), d(3), start, end);
    return xy(start) + " " + xy(end);
  }
  if (kind == "ARC") {
    double radius = 0, from = 0, to = 0;
    if (!tqAuxArcThrough(p(1), p(2), p(3), centre, radius, from, to)) return "none";
    auto degrees = [](double a) {
      const std::string text = num(std::fmod(a * 180 / M_PI + 360.0, 360.0));
      return text == "360" ? std::string("0") : text;
    };
    return xy(centre) + " " + num(radius) + " " + degrees(from) + " " + degrees(to);
  }
  return "unknown case " + kind;
}

// Every case of geometry_cases.txt: the module's result equals numpy's.
TEST(AuxgeomGeometry, AgreesWithAnIndependentComputation) {
  if (!testsupport::havePython("numpy"))
    GTEST_SKIP() << "python3-numpy is not installed (scripts/deps.sh installs it)";
  const std::string expectedFile = env("TORQVANE_BUILD") + "/auxgeom_geometry_expected.txt";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + source("geometry_expected.py") + " " + source("geometry_cases.txt") +
                         " > " + expectedFile).c_str()),
            0);
  std::istringstream expected(readText(expectedFile));
  std::ifstream cases(source("geometry_cases.txt"));
  int row = 0;
  for (std::string line; std::getline(cases, line);) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty() || words[0][0] == '#') continue;
    SCOPED_TRACE("row " + std::to_string(row++) + ": " + line);
    std::string want;
    std::getline(expected, want);
    EXPECT_EQ(compute(words), want);
  }
  EXPECT_EQ(row, 49);
}

// The state words of XLLOCK and XLSWITCH replace the whole word: the bit alone when it was
// clear, nothing when it was set.
TEST(AuxgeomGeometry, LockAndSwitchReplaceTheStateWord) {
  struct Row {
    int state, bit, expected;
  };
  const Row rows[] = {
      /* 0 */ {0, 2, 2},  /* 1 */ {2, 2, 0},  /* 2 */ {4 | 1, 2, 2},  /* 3 */ {2 | 4 | 16, 2, 0},
      /* 4 */ {0, 4, 4},  /* 5 */ {4, 4, 0},  /* 6 */ {2, 4, 4},      /* 7 */ {4 | 2, 4, 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(tqAuxToggledState(rows[i].state, rows[i].bit), rows[i].expected);
  }
}

// A grid step too small to move the position (beside a large base) gives the base once in each
// row instead of repeating it without end.
TEST(AuxgeomGeometry, AStepThatNoLongerMovesEndsTheGridRow) {
  const std::vector<double> positions = tqAuxGridPositions(1e6, 0, 2e6, 1e-12);
  EXPECT_EQ(positions, std::vector<double>{1e6});
}

// A row longer than the limit stops one position past it, whatever the step would give.
TEST(AuxgeomGeometry, AGridRowStopsPastItsLimit) {
  EXPECT_EQ(tqAuxGridPositions(0, -1e5, 1e5, 1e-3, 10).size(), 11u);
  EXPECT_EQ(tqAuxGridPositions(0, -1, 1, 0.5, 10).size(), 3u);
}

}  // namespace
