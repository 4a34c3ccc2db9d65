// Result buffers: value kinds by group code and RT code, building lists, copies and freeing.
#include "cad/resbuf.h"
#include "support.h"

using namespace cadtest;

// Kind depends on the range a code falls in, not on its neighbour: 18 is a point but 38 a real,
// 280 a short but 300 a string. Negative codes follow no range, so -1 to -4 are listed one by one;
// -3 and the RTLB and RTNONE markers carry no value.
TEST(ResbufTest, ValueKindsFollowTheGroupCodeRanges) {
  using cad::RbKind;
  struct Row {
    int code;
    RbKind kind;
  } rows[] = {
      // 1-9 strings, points, reals, shorts, longs, names, binary, extended data, RT codes
      {0, RbKind::String},    {1, RbKind::String},   {5, RbKind::String},   {10, RbKind::Point},
      {18, RbKind::Point},    {38, RbKind::Real},    {50, RbKind::Real},    {62, RbKind::Short},
      {70, RbKind::Short},    {90, RbKind::Long},    {100, RbKind::String}, {102, RbKind::String},
      {105, RbKind::String},  {140, RbKind::Real},   {170, RbKind::Short},  {210, RbKind::Point},
      {211, RbKind::Point},   {280, RbKind::Short},  {290, RbKind::Short},  {300, RbKind::String},
      {310, RbKind::Binary},  {320, RbKind::String}, {330, RbKind::Name},   {340, RbKind::Name},
      {360, RbKind::Name},    {370, RbKind::Short},  {390, RbKind::Name},   {410, RbKind::String},
      {999, RbKind::String},  {1000, RbKind::String}, {1002, RbKind::String}, {1004, RbKind::Binary},
      {1005, RbKind::String}, {1010, RbKind::Point}, {1040, RbKind::Real},  {1070, RbKind::Short},
      {1071, RbKind::Long},   {-1, RbKind::Name},    {-2, RbKind::Name},    {-3, RbKind::None},
      {-4, RbKind::String},   {RTREAL, RbKind::Real}, {RTSTR, RbKind::String}, {RTSHORT, RbKind::Short},
      {RTLONG, RbKind::Long}, {RTENAME, RbKind::Name}, {RTPOINT, RbKind::Point}, {RT3DPOINT, RbKind::Point},
      {RTLB, RbKind::None},   {RTNONE, RbKind::None},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    // Rows are counted from 1 in the trace, and the code is printed beside the number so that a
    // failure points at its entry.
    SCOPED_TRACE("row " + std::to_string(i + 1) + " code " + std::to_string(rows[i].code));
    EXPECT_EQ(cad::groupValueKind(rows[i].code), rows[i].kind);
  }
}

TEST(ResbufTest, BuildListCopyAndFree) {
  const double p[3] = {1, 2, 3};
  const long name[2] = {42, 7};
  char bytes[3] = {1, 2, 3};
  ads_binary bin{3, bytes};
  // The argument after each code must have the type that code's kind reads: a string, a pointer to
  // three doubles, a double, an int or long, an address for names and binary data. The -3 takes no
  // argument, so 1001 follows it directly, and RTNONE ends the list.
  Chain l(acutBuildList(RTDXF0, "LINE", 8, "0", 10, p, RTPOINT, p, 40, 2.5, 70, 3, 90, 100000L, -1, name, -3,
                        1001, "APP", 1004, &bin, RTNONE));
  ASSERT_NE(l.rb, nullptr);
  EXPECT_EQ(l.rb->restype, 0);  // RTDXF0 stands for group 0
  EXPECT_EQ(str(l, 0), "LINE");
  EXPECT_DOUBLE_EQ(group(l, 10)->resval.rpoint[2], 3);
  EXPECT_DOUBLE_EQ(group(l, RTPOINT)->resval.rpoint[2], 0);  // a 2D point
  EXPECT_DOUBLE_EQ(real(l, 40), 2.5);
  EXPECT_EQ(shortv(l, 70), 3);
  EXPECT_EQ(group(l, 90)->resval.rlong, 100000);
  // 32-bit values keep their sign whether given as int or as long
  volatile int minusFive = -5;
  // An int passed through variable arguments need not have its upper half filled with the sign.
  // Read as a 64-bit long, -5 could come out as 4294967291.
  Chain longs(acutBuildList(1071, static_cast<int>(minusFive), RTLONG, -7, 91, -100000L, RTNONE));
  EXPECT_EQ(group(longs, 1071)->resval.rlong, -5);
  EXPECT_EQ(group(longs, RTLONG)->resval.rlong, -7);
  EXPECT_EQ(group(longs, 91)->resval.rlong, -100000);
  EXPECT_EQ(group(l, -1)->resval.rlname[0], 42);
  EXPECT_NE(group(l, -3), nullptr);
  EXPECT_EQ(group(l, 1004)->resval.rbinary.clen, 3);
  EXPECT_EQ(countGroups(l, 1001), 1);
  // Both chains are freed separately, so they may share no string; hence the pointers are compared
  // as well as the text.
  Chain copy(cad::duplicateChain(l));
  EXPECT_NE(group(copy, 8)->resval.rstring, group(l, 8)->resval.rstring);  // strings copied
  EXPECT_EQ(str(copy, 8), "0");
  EXPECT_EQ(acutRelRb(nullptr), RTNORM);
  // A fresh buffer has a null string and no successor, so it can be released before it is filled.
  resbuf* single = acutNewRb(RTSTR);
  EXPECT_EQ(single->resval.rstring, nullptr);
  EXPECT_EQ(single->rbnext, nullptr);
  acutRelRb(single);
}
