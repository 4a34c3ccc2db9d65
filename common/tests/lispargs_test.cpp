// CTQLispArgs: each getter takes the current argument only when its type fits and then moves on;
// a refused argument stays current for the next getter.
#include <gtest/gtest.h>

#include "common/lispargs.h"

TEST(LispArgs, GettersTakeArgumentsInOrder) {
  CTQLispArgs args(acutBuildList(RTSTR, "text", RTSHORT, 2, RTREAL, 3.5, RTNONE));
  const char* text = nullptr;
  int number = 0;
  double real = 0;
  EXPECT_EQ(args.getString(text), 1);
  EXPECT_STREQ(text, "text");
  EXPECT_EQ(args.getString(text), 0);   // the current argument is the integer 2: it stays
  EXPECT_EQ(args.getReal(real), 1);     // an integer is read as a real
  EXPECT_EQ(real, 2.0);
  EXPECT_EQ(args.getInt(number), 0);    // a real is no integer
  EXPECT_EQ(args.getReal(real), 1);
  EXPECT_EQ(real, 3.5);
  EXPECT_EQ(args.isEnd(), 1);
  for (int i = 0; i < 2; ++i) {   // nothing left: every getter answers 0
    int flag = -1;
    CString copy;
    ads_point p;
    ads_name n;
    CTQPoint3d q;
    EXPECT_EQ(args.getString(text) + args.getInt(number) + args.getReal(real) + args.getBool(flag) +
                  args.getCString(copy) + args.getPoint(p) + args.getPoint2(q) + args.getEntityName(n) +
                  args.getSelectionSet(n),
              0);
    EXPECT_EQ(flag, -1);
  }
  CTQLispArgs none(nullptr);
  EXPECT_EQ(none.getInt(number), 0);
}

TEST(LispArgs, PointsNamesAndFlags) {
  const double flat[3] = {1, 2, 99}, solid[3] = {4, 5, 6};
  const ads_name entity = {7, 8}, selection = {3, 9};
  CTQLispArgs args(acutBuildList(RTPOINT, flat, RT3DPOINT, solid, RTENAME, entity, RTPICKS, selection, RTSHORT, -4,
                                 RTNIL, RTT, RTSHORT, 0, RTSTR, "", RTNONE));
  ads_point p = {0, 0, 0};
  EXPECT_EQ(args.getPoint(p), 1);
  EXPECT_EQ(p[0], 1.0);
  EXPECT_EQ(p[1], 2.0);
  EXPECT_EQ(p[2], 0.0);   // a 2D point has z = 0
  CTQPoint3d q;
  EXPECT_EQ(args.getPoint2(q), 1);
  EXPECT_EQ(q.z, 6.0);
  ads_name name = {0, 0};
  EXPECT_EQ(args.getSelectionSet(name), 0);   // the current argument is an entity name
  EXPECT_EQ(args.getEntityName(name), 1);
  EXPECT_EQ(name[0], 7);
  EXPECT_EQ(args.getSelectionSet(name), 1);
  EXPECT_EQ(name[1], 9);
  int number = 0;
  EXPECT_EQ(args.getInt(number), 1);
  EXPECT_EQ(number, -4);
  struct Row { const char* what; int flag; } rows[] = {{"nil", 0}, {"T", 1}, {"0", 1}, {"\"\"", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    int flag = -1;
    EXPECT_EQ(args.getBool(flag), 1);
    EXPECT_EQ(flag, row.flag);
  }
  int flag = -1;
  EXPECT_EQ(args.getBool(flag), 0);   // no argument left
}

TEST(LispArgs, CopiesOfStringsOutliveTheList) {
  CString copy;
  {
    CTQLispArgs args(acutBuildList(RTSTR, "kept", RTNONE));
    EXPECT_EQ(args.getCString(copy), 1);
  }
  EXPECT_EQ(copy, "kept");
}
