// What the dimension-making commands hand the host: each family command's variable list, the
// extension arc of DIMRAD6/DIMDIAM6 for chord points beyond the end, before the start and on the
// arc, and DIMLFAC read as a factor.
#include <cmath>
#include <string>

#include "core/utilssrv_impl.h"
#include "creation.h"
#include "dimfixture.h"

namespace {

using dimtest::DimTest;

// The list as "NAME value NAME value ..." (texts in quotes).
std::string describe(const resbuf* list) {
  std::string out;
  bool name = true;
  for (const resbuf* item = list; item; item = item->rbnext, name = !name) {
    if (!out.empty()) out += ' ';
    if (name)
      out += item->resval.rstring;
    else if (item->restype == RTSTR)
      out += '"' + std::string(item->resval.rstring) + '"';
    else
      out += std::to_string(item->resval.rint);
  }
  return out;
}

std::string familyList(const char* command) {
  resbuf* list = tqDimFamilyVariables(command);
  const std::string text = describe(list);
  if (list) acutRelRb(list);
  return text;
}

}  // namespace

TEST(DimFamily, EachCommandAsksForItsVariables) {
  struct Row {
    const char* command;
    const char* list;
  };
  // clang-format off
  const Row rows[] = {
      /*  0 */ {"DIMLIN",    ""},
      /*  1 */ {"DIMALI",    ""},
      /*  2 */ {"DIMROT",    ""},
      /*  3 */ {"DIMRAD1",   "DIMPOST \"R<>\" DIMCEN 0 DIMUPT 1"},
      /*  4 */ {"DIMRAD2",   "DIMPOST \"R<>\" DIMCEN 0 DIMTMOVE 3 DIMTOFL 1 DIMTOH 0 DIMTIH 0 DIMUPT 1"},
      /*  5 */ {"DIMRAD3",   "DIMPOST \"R<>\" DIMCEN 0 DIMTMOVE 3 DIMTOFL 1 DIMTOH 1 DIMTIH 1 DIMTVP 0 DIMUPT 1"},
      /*  6 */ {"DIMRAD4",   "DIMPOST \"R<>\" DIMCEN 0 DIMATFIT 0 DIMTOFL 0 DIMTOH 0 DIMTIH 0 DIMUPT 1"},
      /*  7 */ {"DIMRAD5",   "DIMPOST \"R<>\" DIMCEN 0 DIMATFIT 0 DIMTOFL 0 DIMTOH 1 DIMTIH 0 DIMTVP 0 DIMUPT 1"},
      /*  8 */ {"DIMDIAM1",  "DIMPOST \"%%c<>\" DIMCEN 0 DIMUPT 1"},
      /*  9 */ {"DIMDIAM2",  "DIMPOST \"%%c<>\" DIMCEN 0 DIMATFIT 0 DIMUPT 1 DIMTOFL 1 DIMTIH 0 DIMTOH 0"},
      /* 10 */ {"DIMDIAM3",  "DIMPOST \"%%c<>\" DIMCEN 0 DIMATFIT 0 DIMUPT 1 DIMTOFL 1 DIMTIH 1 DIMTOH 1 DIMTVP 0"},
      /* 11 */ {"DIMDIAM4",  "DIMPOST \"%%c<>\" DIMCEN 0 DIMATFIT 0 DIMUPT 1 DIMTOFL 0 DIMTIH 0 DIMTOH 0"},
      /* 12 */ {"DIMDIAM5",  "DIMPOST \"%%c<>\" DIMCEN 0 DIMATFIT 0 DIMUPT 1 DIMTOFL 0 DIMTIH 0 DIMTOH 1"},
      /* 13 */ {"DIMANG",    ""},
      /* 14 */ {"DIMORD",    ""},
      /* 15 */ {"DIMORDX",   ""},
      /* 16 */ {"DIMORDY",   ""},
      /* 17 */ {"DIMORDORG", ""},
      /* 18 */ {"DIMHALF",   ""},   // not of the family
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    EXPECT_EQ(familyList(row.command), row.list);
  }
}

TEST(DimExtensionArc, RunsFromTheArcToBeyondTheChordPoint) {
  const double deg = M_PI / 180.0;
  struct Row {
    const char* what;
    double chord;      // angle of the chord point, degrees
    int made;
    double from, to;   // degrees
  };
  // An arc of radius 10 from 30 to 120 degrees; DIMEXO 1 and DIMEXE 2 give 0.1 and 0.2 radians.
  const double u = 0.1 / deg, v = 0.2 / deg;
  const Row rows[] = {
      /* 0 */ {"inside the sweep", 75, 0, 0, 0},
      /* 1 */ {"exactly at the start", 30, 0, 0, 0},
      /* 2 */ {"beyond the end", 150, 1, 120 + u, 150 + v},
      /* 3 */ {"before the start", 0, 1, 0 - v, 30 - u},
      /* 4 */ {"before the start, given as a negative angle", -20, 1, -20 - v, 30 - u},
      /* 5 */ {"just past the end, nearer the end", 250, 1, 120 + u, 250 + v},
      /* 6 */ {"past the half-way point of the gap, nearer the start", 260, 1, 260 - v, 30 - u},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    double from = 0, to = 0;
    ASSERT_EQ(tqExtensionArcAngles(30 * deg, 120 * deg, row.chord * deg, 10.0, 1.0, 2.0, from, to), row.made);
    if (!row.made) continue;
    // The same direction, whatever turn the angle is given in.
    EXPECT_NEAR(std::remainder(from / deg - row.from, 360.0), 0.0, 1e-9);
    EXPECT_NEAR(std::remainder(to / deg - row.to, 360.0), 0.0, 1e-9);
  }
  double from = 0, to = 0;
  EXPECT_EQ(tqExtensionArcAngles(0, 1, 2, 0.0, 1, 2, from, to), 0);   // no radius: no arc
}

TEST_F(DimTest, DimlfacIsReadAsAFactor) {
  new CTQUtilsSrv;   // owned by the registry
  struct Row {
    double dimlfac;
    int paper;
    double factor;
  };
  const Row rows[] = {
      /* 0 */ {2.5, 0, 2.5},
      /* 1 */ {-2, 1, 2},     // paper space: the absolute value
      /* 2 */ {-2, 0, 1},     // model space: not above 0 gives 1 (the host refuses DIMLFAC 0)
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dimlfac);
    setReal("DIMLFAC", row.dimlfac);
    setInt("TILEMODE", row.paper ? 0 : 1);
    if (row.paper) setInt("CVPORT", 1);
    EXPECT_EQ(tqGetDimLfac(), row.factor);
  }
}
