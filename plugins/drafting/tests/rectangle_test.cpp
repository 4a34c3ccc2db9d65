// The rectangle without windows: outlines of every kind against vertex tables, the nine
// alignment points, the dialog's linked chamfer fields, radius texts, pick entries and OK
// checks, and the preview's hit map.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "rectanglemodel.h"

namespace {

// Stands in for the message table the model takes its words from. The OK tests also call it for
// the expected field names, so a message number and its name agree by construction, and "?" shows
// up where a number outside this list is looked up.
const char* texts(int number) {
  switch (number) {
    case 60: return "pick";
    case 63: return "Width";
    case 64: return "Height";
    case 66: return "Radius";
    case 68: return "Distance A";
    case 69: return "Distance B";
    case 70: return "Angle";
    default: return "?";
  }
}

// The untilted side directions: width runs along kX and height along kY, so expected points can be
// read as plain x,y.
const CTQPoint3d kX(1, 0, 0), kY(0, 1, 0);

// Joins the vertices as "x,y x,y" in outline order, so a wrong start point or direction fails as
// well as a wrong position. Only x and y are written: arcs between vertices are not compared here,
// just the kind beside them.
std::string pointsOf(const TQRectangleOutline& outline) {
  std::string out;
  char buffer[64];
  for (int i = 0; i < outline.points.GetSize(); ++i) {
    const CTQPoint3d& p = outline.points[i];
    // Rounding to six decimals first removes noise such as 1e-17, which %.7g alone would print in
    // full. A tiny negative rounds to -0, and adding 0.0 makes that a plain 0, so the text never
    // reads "-0".
    std::snprintf(buffer, sizeof buffer, "%s%.7g,%.7g", i ? " " : "", std::round(p.x * 1e6) / 1e6 + 0.0,
                  std::round(p.y * 1e6) / 1e6 + 0.0);
    out += buffer;
  }
  return out;
}

// Fills the type and the five sizes in the order width, height, A, B, radius. The angle keeps the
// default of the settings, so a test that depends on it sets it afterwards.
TQRectangleSettings sized(int type, double w, double h, double a, double b, double r) {
  TQRectangleSettings s;
  s.type = type;
  s.width = w;
  s.height = h;
  s.distA = a;
  s.distB = b;
  s.radius = r;
  return s;
}

}  // namespace

TEST(RectangleOutline, EachKindGivesItsVertices) {
  struct Row {
    TQRectangleSettings s;
    // The kind decides how the points read. A polyline lists its corners: with A 4 and B 2 the
    // lower-left corner 10,5 becomes 14,5 and 10,7, so A lies along the width and B along the
    // height. A circle lists two points, the centre 20,15 and the point 30,15 on its rim.
    int kind;
    const char* points;
  };
  // A 40 x 20 rectangle with its lower-left corner at 10,5.
  const Row rows[] = {
      /* 0 */ {sized(0, 40, 20, 1, 1, 1), kTQOutlinePolyline, "10,5 50,5 50,25 10,25"},
      /* 1 */ {sized(2, 40, 20, 4, 2, 1), kTQOutlinePolyline, "14,5 46,5 50,7 50,23 46,25 14,25 10,23 10,7"},
      /* 2 */ {sized(1, 40, 20, 1, 1, 3), kTQOutlineFilleted, "13,5 47,5 50,8 50,22 47,25 13,25 10,22 10,8"},
      /* 3 */ {sized(1, 40, 20, 1, 1, 10), kTQOutlineObround, "20,5 40,5 40,25 20,25"},
      /* 4 */ {sized(1, 20, 40, 1, 1, 10), kTQOutlineObround, "30,15 30,35 10,35 10,15"},
      /* 5 */ {sized(1, 20, 20, 1, 1, 10), kTQOutlineCircle, "20,15 30,15"},
      // Half a side within the tolerance still makes the rounded shapes.
      /* 6 */ {sized(1, 0.3, 0.1, 1, 1, 0.1 / 2 + 1e-12), kTQOutlineObround, "10.05,5 10.25,5 10.25,5.1 10.05,5.1"},
      /* 7 */ {sized(1, 0.1 * 3, 0.1 * 3, 1, 1, 0.15), kTQOutlineCircle, "10.15,5.15 10.3,5.15"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    TQRectangleOutline outline;
    // Asserted, since the kind and points of a refused outline would mean nothing to the checks
    // below.
    ASSERT_TRUE(tqRectangleOutline(rows[i].s, CTQPoint3d(10, 5, 0), kX, kY, outline));
    EXPECT_EQ(outline.kind, rows[i].kind);
    EXPECT_EQ(pointsOf(outline), rows[i].points);
  }
  TQRectangleOutline none;
  // Type 3 is past the three kinds used above (0 plain, 1 filleted, 2 chamfered) and must be
  // refused, not drawn as one of them.
  EXPECT_FALSE(tqRectangleOutline(sized(3, 40, 20, 1, 1, 1), CTQPoint3d(), kX, kY, none));
}

// Turned sides: the outline follows the UCS axes handed in.
TEST(RectangleOutline, FollowsTheAxesItIsGiven) {
  const double c = std::sqrt(0.5);
  TQRectangleOutline outline;
  // Each side is 2 long on axes turned by 45 degrees, so its end moves by 2 x 0.7071 = 1.414214 in
  // x and in y.
  ASSERT_TRUE(tqRectangleOutline(sized(0, 2, 2, 1, 1, 1), CTQPoint3d(), CTQPoint3d(c, c, 0), CTQPoint3d(-c, c, 0),
                                 outline));
  EXPECT_EQ(pointsOf(outline), "0,0 1.414214,1.414214 0,2.828427 -1.414214,1.414214");
}

TEST(RectangleOutline, AlignmentPointsAreNumberedAsThePreviewSquares) {
  // Corners come first, clockwise from the top left (0 to 3), then the side middles clockwise from
  // the top (4 to 7), then the centre (8). Numbers 9 and 10 are out of range and fall back to the
  // left middle, the same point as 7.
  const char* expected[] = {"0,20", "40,20", "40,0", "0,0", "20,20", "40,10", "20,0", "0,10", "20,10", "0,10", "0,10"};
  for (int align = 0; align < 11; ++align) {
    SCOPED_TRACE("alignment " + std::to_string(align));
    TQRectangleOutline one;
    // The single point is wrapped in an outline only so that pointsOf can format it.
    one.points.Add(tqRectangleAlignPoint(align, 40, 20, CTQPoint3d(), kX, kY));
    EXPECT_EQ(pointsOf(one), expected[align]);
  }
}

TEST(RectangleModel, DistancesAndAngleAreLinked) {
  struct Row {
    int field;
    const char* text;
    // The field whose text edit() rewrote to keep the triangle consistent, or -1 when it left the
    // others alone.
    int rewritten;
    const char* angle;
    const char* distB;
  };
  // The angle is atan(B / A), and B is A x tan(angle). Row 1 gives 5 x tan 30 = 2.887. Row 2 then
  // works from that rounded text, not from the exact value: atan(2.887 / 10) is 16.103, while the
  // unrounded B would give 16.102. A typed angle stays as typed ("30"); only rewritten fields get
  // three decimals.
  const Row rows[] = {
      /* 0 */ {kTQFieldDistA, "5", kTQFieldAngle, "45.000", "5.000"},
      /* 1 */ {kTQFieldAngle, "30", kTQFieldDistB, "30", "2.887"},
      /* 2 */ {kTQFieldDistA, "10", kTQFieldAngle, "16.103", "2.887"},
      /* 3 */ {kTQFieldAngle, "30", kTQFieldDistB, "30", "5.774"},
      /* 4 */ {kTQFieldAngle, "0", -1, "0", "5.774"},      // no angle: B stays
      /* 5 */ {kTQFieldDistB, "abc", -1, "0", "abc"},      // no number: the angle stays
      /* 6 */ {kTQFieldWidth, "7", -1, "0", "abc"},        // the width links nothing
  };
  CTQRectangleModel model(texts);
  TQRectangleSettings start;
  // Row 0 needs B at 5 so that typing A as 5 gives 45 degrees.
  start.distB = 5.0;
  model.setValues(start);
  // One model serves the whole table, so each row starts from the texts the row before left
  // behind; reordering rows changes the expected values.
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(model.edit(rows[i].field, rows[i].text), rows[i].rewritten);
    EXPECT_EQ(std::string(model.text(kTQFieldAngle)), rows[i].angle);
    EXPECT_EQ(std::string(model.text(kTQFieldDistB)), rows[i].distB);
  }
}

TEST(RectangleModel, ListsPickEntriesAndRadiusTexts) {
  CTQRectangleModel model(texts);
  CStringList lengths, distances, angles;
  lengths.AddTail("10");
  distances.AddTail("0.5");
  angles.AddTail("45");
  model.setStandardLists(lengths, distances, distances, angles);
  CStringList radius;
  radius.AddTail(model.list(kTQFieldRadius));
  // Three fixed entries, the pick entry and the two halves, plus the one standard value handed in.
  ASSERT_EQ(radius.GetCount(), 4);
  EXPECT_EQ(std::string(radius.GetHead()), "<pick>");
  EXPECT_EQ(std::string(radius.GetAt(radius.FindIndex(1))), "Height/2.0");
  EXPECT_EQ(std::string(radius.GetAt(radius.FindIndex(2))), "Width/2.0");
  CStringList angleList;
  angleList.AddTail(model.list(kTQFieldAngle));
  EXPECT_EQ(std::string(angleList.GetTail()), "45");

  TQRectangleSettings values;
  values.width = 30;
  values.height = 20;
  model.setValues(values);
  struct Row {
    const char* text;
    double radius;
  };
  // The halves are worked out from the current sizes, 20 / 2 = 10 and 30 / 2 = 15, and their names
  // match in either case. A plain number is taken as it is.
  const Row rows[] = {{"Height/2.0", 10}, {"HEIGHT/2.0", 10}, {"height/2.0", 10}, {"wIdTh/2.0", 15}, {"2.5", 2.5}};
  model.setKind(kTQRectFillet);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    model.edit(kTQFieldRadius, row.text);
    model.store();
    EXPECT_DOUBLE_EQ(model.values().radius, row.radius);
  }

  // Each pick entry ends with its code and keeps the values typed before; a chosen number does not.
  const int codes[kTQFieldCount] = {5000, 5001, 5005, 5003, 5004, 5002};
  for (int field = 0; field < kTQFieldCount; ++field) {
    SCOPED_TRACE("field " + std::to_string(field));
    model.edit(kTQFieldWidth, "12.5");
    // No store() comes before this, so finding 12.5 in the values shows that choose() itself takes
    // over what was typed.
    EXPECT_EQ(model.choose(field, "<pick>"), codes[field]);
    EXPECT_DOUBLE_EQ(model.values().width, 12.5);
  }
  // Picking distance A leaves the angle as it was; choosing a number relinks it.
  model.edit(kTQFieldAngle, "60");
  model.choose(kTQFieldDistA, "<pick>");
  EXPECT_EQ(std::string(model.text(kTQFieldAngle)), "60");
  int rewritten = -1;
  // A number returns 0, meaning nothing to pick, and reports the relinked field through the
  // pointer, which starts at -1 so that a missing write would show.
  EXPECT_EQ(model.choose(kTQFieldDistA, "0.5", &rewritten), 0);
  EXPECT_EQ(rewritten, kTQFieldAngle);
}

TEST(RectangleModel, OkChecksEveryFieldInOrder) {
  struct Row {
    TQRectangleSettings s;
    double angle;
    int message;   // 0: accepted
  };
  // Limits are half a side, and the limit itself is accepted: with 10 x 5 the radius and B may be
  // 2.5 and A may be 5, while 2.6 and 5.1 are refused. In row 15 A, B and the angle all fail, and
  // A (68) is the one reported.
  const Row rows[] = {
      /*  0 */ {sized(0, 10, 5, 1, 1, 1), 45, 0},
      /*  1 */ {sized(0, 0, 5, 1, 1, 1), 45, 63},
      /*  2 */ {sized(0, 10, -1, 1, 1, 1), 45, 64},
      /*  3 */ {sized(0, 10, 5, 99, 99, 99), 45, 0},      // plain ignores the corner sizes
      /*  4 */ {sized(1, 10, 5, 1, 1, 0), 45, 66},
      /*  5 */ {sized(1, 0, 5, 1, 1, 1), 45, 63},         // a filleted outline needs a width
      /*  6 */ {sized(1, 10, 5, 1, 1, 2.5), 45, 0},      // half the height: an obround
      /*  7 */ {sized(1, 10, 5, 1, 1, 2.6), 45, 66},     // more would cross itself
      /*  8 */ {sized(2, 10, 5, 0, 1, 1), 45, 68},
      /*  9 */ {sized(2, 10, 5, 1, -2, 1), 45, 69},
      /* 10 */ {sized(2, 10, 5, 1, 1, 1), 0, 70},
      /* 11 */ {sized(2, 10, 0, 1, 1, 1), 45, 64},
      /* 12 */ {sized(2, 10, 5, 5, 2.5, 1), 45, 0},
      /* 13 */ {sized(2, 10, 5, 5.1, 1, 1), 45, 68},
      /* 14 */ {sized(2, 10, 5, 1, 2.6, 1), 45, 69},
      /* 15 */ {sized(2, 10, 5, 0, 0, 1), 0, 68},        // the first failing field is named
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    // A fresh model for each row keeps a refused value from one row out of the next.
    CTQRectangleModel model(texts);
    TQRectangleSettings s = rows[i].s;
    s.angle = rows[i].angle;
    model.setValues(s);
    model.setKind(s.type);
    model.store();
    CString field;
    EXPECT_EQ(model.check(&field), rows[i].message);
    if (rows[i].message) {
      EXPECT_EQ(std::string(field), texts(rows[i].message));
    }
  }
}

// A text the host's prompts would not take as a number is refused naming its field, and the
// field keeps the value it had: nothing of it reaches the outline or the registry. A corner
// size the kind does not use is not asked for.
TEST(RectangleModel, OkRefusesTextThatIsNoNumber) {
  struct Row {
    int kind, field;
    const char* text;
    int message;  // 0: accepted
  };
  // Several of these would pass a plain strtod: "nan" and "inf" are read as values, "2,5" stops at
  // 2, and 1e308 is even finite. "Height/2" fails because the entry is spelled "Height/2.0". The
  // last two rows are accepted: a radius the plain kind ignores, and an ordinary number.
  const Row rows[] = {
      {kTQRectPlain, kTQFieldWidth, "nan", 63},       {kTQRectPlain, kTQFieldWidth, "inf", 63},
      {kTQRectPlain, kTQFieldHeight, "1e308", 64},    {kTQRectPlain, kTQFieldWidth, "2,5", 63},
      {kTQRectPlain, kTQFieldHeight, "abc", 64},      {kTQRectPlain, kTQFieldWidth, "", 63},
      {kTQRectFillet, kTQFieldRadius, "Height/2", 66}, {kTQRectFillet, kTQFieldRadius, "-nan", 66},
      {kTQRectChamfer, kTQFieldDistA, "1e400", 68},   {kTQRectChamfer, kTQFieldAngle, "nan", 70},
      {kTQRectPlain, kTQFieldRadius, "nan", 0},       {kTQRectPlain, kTQFieldWidth, "2.5", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.field) + " " + row.text);
    CTQRectangleModel model(texts);
    // Every starting size is valid for its kind, so only the edited text can cause a refusal.
    model.setValues(sized(row.kind, 10, 5, 1, 1, 1));
    model.setKind(row.kind);
    model.edit(row.field, row.text);
    model.store();
    CString field, reason;
    EXPECT_EQ(model.check(&field, &reason), row.message);
    if (!row.message) continue;
    EXPECT_EQ(std::string(field), texts(row.message));
    EXPECT_FALSE(reason.IsEmpty());
    const TQRectangleSettings& v = model.values();
    for (double value : {v.width, v.height, v.radius, v.distA, v.distB, v.angle}) EXPECT_TRUE(std::isfinite(value));
    EXPECT_DOUBLE_EQ(v.width, 10);
    EXPECT_DOUBLE_EQ(v.height, 5);
  }
}

TEST(RectanglePreview, HitMapHasNineSquaresAndFourArms) {
  CTQRectPreviewLayout layout;
  layout.layout(CRect(0, 0, 112, 72));   // inset: 6,6 to 106,66; centre 56,36
  struct Row {
    int x, y;
    // Square -1 and arm 0 mean no hit. Arms count right 1, left 2, up 3, down 4, and where a
    // square is hit no arm is reported.
    int square, arm;
  };
  // Rows 14 to 16 fix the edges of a square. It starts 6 pixels left of its centre (0 hits the
  // square at 6) but ends 5 to the right: 61 is still the centre square, 62 already the right arm.
  const Row rows[] = {
      /*  0 */ {6, 6, 0, 0},     /*  1 */ {106, 6, 1, 0},   /*  2 */ {106, 66, 2, 0},
      /*  3 */ {6, 66, 3, 0},    /*  4 */ {56, 6, 4, 0},    /*  5 */ {106, 36, 5, 0},
      /*  6 */ {56, 66, 6, 0},   /*  7 */ {6, 36, 7, 0},    /*  8 */ {56, 36, 8, 0},
      /*  9 */ {80, 36, -1, 1},  /* 10 */ {30, 36, -1, 2},  /* 11 */ {56, 20, -1, 3},
      /* 12 */ {56, 52, -1, 4},  /* 13 */ {30, 20, -1, 0},  /* 14 */ {61, 36, 8, 0},
      /* 15 */ {62, 36, -1, 1},  /* 16 */ {0, 0, 0, 0},     /* 17 */ {3, 50, -1, 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(layout.squareAt(CPoint(rows[i].x, rows[i].y)), rows[i].square);
    EXPECT_EQ(layout.armAt(CPoint(rows[i].x, rows[i].y)), rows[i].arm);
  }
  // An arm ends at the middle of its side on the inset frame, not at the window edge: 106 of 112,
  // and 6 from the top.
  EXPECT_EQ(layout.armEnd(1).x, 106);
  EXPECT_EQ(layout.armEnd(3).y, 6);
}
