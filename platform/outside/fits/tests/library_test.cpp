// "DuDezUri.Dll" through its C entry points: the published values in mm, answers that are not
// found write nothing, text answers that fit their callers' buffers (and only those), lists, the
// standard, and the reverse look-up of every offered zone.
#include <cmath>
#include <string>
#include <vector>

#include "library.h"
#include "testsupport/buffer.h"

namespace {

using testsupport::Buffer;

// Loads the library through the base fixture for each test and calls it by way of fn, which turns
// a looked-up pointer into the entry point's declared type. Answers are checked by return code: 0
// for a result, 1 for nothing found, 2 for a null pointer where one is needed. On 1 and 2 the
// outputs must keep what the caller had in them, so the tests preset them with marker values. The
// current standard is state inside the library, which the base fixture puts back to ISO after each
// test.
class DuDezUri : public fitstest::Library {
 protected:
  // The list belongs to the library, so its texts are copied before FreeSymbols takes it back with
  // the same count. A failing call gives an empty vector.
  std::vector<std::string> symbols(double size, bool holes) {
    char** list = nullptr;
    int count = 0;
    std::vector<std::string> out;
    // One call can serve both sides because the two entry points have the same signature.
    if ((holes ? fn(GetHoleSymbols) : fn(GetShaftSymbols))(size, &list, &count) != 0) return out;
    for (int i = 0; i < count; ++i) out.push_back(list[i]);
    EXPECT_EQ(list[count], nullptr);
    fn(FreeSymbols)(list, count);
    return out;
  }
};

TEST_F(DuDezUri, DeviationsInMillimetres) {
  struct Row {
    const char* symbol;
    double size, upper, lower;
  } rows[] = {
      {"H7", 25, 0.021, 0},      {"g6", 25, -0.007, -0.020}, {"h6", 25, 0, -0.013}, {"f7", 25, -0.020, -0.041},
      {"H7", 30, 0.021, 0},      {"H7", 30.01, 0.025, 0},    {"k6", 40, 0.018, 0.002}, {" js6 ", 25, 0.0065, -0.0065},
      {"ZC11", 25, -0.218, -0.348}, {"H7", 3150, 0.210, 0},
  };
  // A limit size belongs to the step below it: H7 gives 0.021 at 30 but 0.025 at 30.01. Blanks
  // around a symbol are ignored, and " js6 " splits the grade's 0.013 evenly into +0.0065 and
  // -0.0065.
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.symbol) + " " + std::to_string(row.size));
    // Preset to 9 so that an expected 0, such as the lower deviation of H7, can't pass merely
    // because nothing was written.
    double upper = 9, lower = 9;
    ASSERT_EQ(fn(GetDeviations)(row.size, row.symbol, &upper, &lower), 0);
    EXPECT_NEAR(upper, row.upper, 1e-12);
    EXPECT_NEAR(lower, row.lower, 1e-12);
  }
  // The same values for every standard.
  for (const char* standard : {"DIN", "ANSI", "ISO"}) {
    // ISO is the standard at the start, so beginning with DIN makes each pass a real change.
    fn(SetCurrentStandard)(standard);
    EXPECT_STREQ(fn(CurrentStandard)(), standard);
    double upper = 0, lower = 0;
    ASSERT_EQ(fn(GetDeviations)(25, "g6", &upper, &lower), 0);
    EXPECT_NEAR(lower, -0.020, 1e-12);
  }
}

TEST_F(DuDezUri, WhatIsNotFoundWritesNothing) {
  struct Row {
    const char* what;
    const char* symbol;
    double size;
  } rows[] = {
      {"unknown symbol", "W7", 25},   {"size 0", "H7", 0},        {"negative size", "H7", -25},
      {"beyond the tables", "H7", 3150.5}, {"not a number", "H7", NAN}, {"a fit", "H7/g6", 25},
      {"malformed fit", "H7/", 25},    {"empty", "", 25},          {"grade too high", "H19", 25},
      {"no value there", "t6", 20},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    double upper = 7, lower = 7;
    // Both outputs must still hold 7: a failing look-up may not write one of the two either.
    EXPECT_EQ(fn(GetDeviations)(row.size, row.symbol, &upper, &lower), 1);
    EXPECT_EQ(upper, 7);
    EXPECT_EQ(lower, 7);
    Buffer b(5);
    // The reverse look-up has to fail for every row, also where the size is valid: 0.7 for both
    // limits leaves a zone of no width.
    EXPECT_EQ(fn(GetEqFitSymbol)(row.size, 0.7, 0.7, b.data()), 1);
    EXPECT_TRUE(b.blank());
    EXPECT_TRUE(b.untouchedAfter());
  }
  double upper = 7;
  // The one variable serves as both outputs, so the check for 7 below covers whichever of them a
  // call might have written.
  EXPECT_EQ(fn(GetDeviations)(25, nullptr, &upper, &upper), 2);
  EXPECT_EQ(fn(GetDeviations)(25, "H7", nullptr, &upper), 2);
  EXPECT_EQ(fn(GetEqFitSymbol)(25, 0.021, 0, nullptr), 2);
  EXPECT_EQ(upper, 7);
}

TEST_F(DuDezUri, EqFitSymbolWritesAtMostFourCharactersAndANul) {
  struct Row {
    double size, upper, lower;
    size_t room;
    const char* expected;   // null: not found, nothing written
  } rows[] = {
      {25, 0.021, 0, 5, "H7"},           // 1 the callers' buffer
      {25, -0.007, -0.020, 5, "g6"},     // 2
      {25, -0.218, -0.348, 5, "ZC11"},   // 3 four characters and the NUL fill it
      {25, -0.218, -0.348, 4, "ZC11"},   // 4 the NUL takes the caller's own
      {25, -0.218, -0.348, 3, nullptr},  // 5 one short
      {25, 0.021, 0, 1, nullptr},        // 6
      {25, 0.021, 0, 40, "H7"},          // 7 a large buffer gets no more
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE("row " + std::to_string(++n));
    // The room decides, not the fixed length 5: ZC11 needs four characters, so room 4 is enough
    // and room 3 answers 1 with the blanks left as they were.
    Buffer b(row.room);
    const int rc = fn(GetEqFitSymbol)(row.size, row.upper, row.lower, b.data());
    EXPECT_TRUE(b.untouchedAfter());
    if (!row.expected) {
      EXPECT_EQ(rc, 1);
      EXPECT_TRUE(b.blank());
    } else {
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(b.text(), row.expected);
      // Starts right behind the NUL: for H7 in a room of 40, positions 3 to 39 must still be
      // blank.
      for (size_t i = std::string(row.expected).size() + 1; i < row.room; ++i)
        EXPECT_EQ(b.bytes[i], ' ') << "written after the NUL at " << i;
    }
  }
}

TEST_F(DuDezUri, EqFitSymbolInvertsGetDeviationsForEveryOfferedZone) {
  // The sizes run up to 3150, the largest the tables answer for; 3150.5 is not found.
  for (double size : {0.8, 3.0, 18.0, 25.0, 50.0, 180.0, 315.0, 630.0, 2000.0, 3150.0})
    for (bool holes : {true, false})
      for (const auto& z : symbols(size, holes)) {
        double upper = 0, lower = 0;
        ASSERT_EQ(fn(GetDeviations)(size, z.c_str(), &upper, &lower), 0) << z;
        // The symbol found may differ from z when two zones have the same limits, so its
        // deviations are looked up again and compared instead of the names.
        Buffer b(5);
        ASSERT_EQ(fn(GetEqFitSymbol)(size, upper, lower, b.data()), 0) << z << " at " << size;
        double u = 1, l = 1;
        ASSERT_EQ(fn(GetDeviations)(size, b.text().c_str(), &u, &l), 0);
        EXPECT_NEAR(u, upper, 1e-12) << z << " -> " << b.text();
        EXPECT_NEAR(l, lower, 1e-12) << z << " -> " << b.text();
      }
}

TEST_F(DuDezUri, ListsOfGradesAndSymbols) {
  // Joins the grades with commas so that one comparison checks content, order and count together;
  // "none" stands for any non-zero return code.
  auto grades = [&](double size, const char* letters) {
    char** list = nullptr;
    int count = 0;
    std::string out;
    if (fn(GetValidGrades)(size, letters, &list, &count) != 0) return std::string("none");
    for (int i = 0; i < count; ++i) out += std::string(i ? "," : "") + list[i];
    fn(FreeGrades)(list, count);
    return out;
  };
  // Null and empty letters both ask for all grades of the size. The size alone already narrows the
  // list: 14 to 18 are missing at 1 mm, 01 and 0 at 600 mm. Letters narrow it further and their
  // case counts: at 25 mm j has 5 to 7, J has 6 to 8.
  EXPECT_EQ(grades(25, nullptr), "01,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18");
  EXPECT_EQ(grades(1, ""), "01,0,1,2,3,4,5,6,7,8,9,10,11,12,13");
  EXPECT_EQ(grades(600, ""), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18");
  EXPECT_EQ(grades(25, "j"), "5,6,7");
  EXPECT_EQ(grades(2, "j"), "5,6,7,8");
  EXPECT_EQ(grades(25, "J"), "6,7,8");
  EXPECT_EQ(grades(25, "q"), "none");
  EXPECT_EQ(grades(0, nullptr), "none");

  auto holes = symbols(25, true), shafts = symbols(25, false);
  EXPECT_NE(std::find(holes.begin(), holes.end(), "H7"), holes.end());
  EXPECT_NE(std::find(shafts.begin(), shafts.end(), "g6"), shafts.end());
  EXPECT_EQ(std::find(shafts.begin(), shafts.end(), "H7"), shafts.end());
  // A marker address that is only compared, never followed: it shows that a failing call leaves
  // the caller's pointer and count alone.
  char** untouched = reinterpret_cast<char**>(0x1);
  int count = -5;
  EXPECT_EQ(fn(GetHoleSymbols)(0, &untouched, &count), 1);
  EXPECT_EQ(untouched, reinterpret_cast<char**>(0x1));
  EXPECT_EQ(count, -5);
  EXPECT_EQ(fn(GetShaftSymbols)(25, nullptr, &count), 2);

  double it = 0;
  // A grade is accepted with or without "IT". The last call fails, so the variable still holds the
  // 0.013 of grade 6.
  EXPECT_EQ(fn(GetGradeSize)(25, "IT7", &it), 0);
  EXPECT_NEAR(it, 0.021, 1e-12);
  EXPECT_EQ(fn(GetGradeSize)(25, "6", &it), 0);
  EXPECT_NEAR(it, 0.013, 1e-12);
  EXPECT_EQ(fn(GetGradeSize)(25, "19", &it), 1);
  EXPECT_NEAR(it, 0.013, 1e-12);
}

TEST_F(DuDezUri, UsualListsFitTheirBuffersOrAreNotWritten) {
  Buffer usual(250);
  ASSERT_EQ(fn(GetUsualDeviations)(usual.data()), 0);
  EXPECT_EQ(usual.text(), "C11,D9,F8,G7,H7,H8,H9,H11,K7,N7,P7,S7,U7,c11,d9,f7,g6,h6,h7,h9,h11,k6,n6,p6,s6,u6");
  EXPECT_TRUE(usual.untouchedAfter());
  Buffer hole(250), shaft(250);
  ASSERT_EQ(fn(GetUsualFitBaseHole)(hole.data()), 0);
  ASSERT_EQ(fn(GetUsualFitBaseShaft)(shaft.data()), 0);
  EXPECT_EQ(hole.text(), "H11/c11,H9/d9,H8/f7,H7/g6,H7/h6,H7/k6,H7/n6,H7/p6,H7/s6,H7/u6");
  EXPECT_EQ(shaft.text(), "C11/h11,D9/h9,F8/h7,G7/h6,H7/h6,K7/h6,N7/h6,P7/h6,S7/h6,U7/h6");
  // The whole list takes 81 characters. In a room of 20 it is refused outright rather than cut, so
  // a caller never sees half a symbol.
  Buffer small(20);
  EXPECT_EQ(fn(GetUsualDeviations)(small.data()), 1);
  EXPECT_TRUE(small.blank());
  EXPECT_TRUE(small.untouchedAfter());
  EXPECT_EQ(fn(GetUsualFitBaseHole)(nullptr), 2);
}

TEST_F(DuDezUri, StandardUnitAndGeneralTolerances) {
  EXPECT_STREQ(fn(CurrentStandard)(), "ISO");
  // Names match without case, and the answer comes back in capitals.
  fn(SetCurrentStandard)("din");
  EXPECT_STREQ(fn(CurrentStandard)(), "DIN");
  fn(SetCurrentStandard)("JIS");   // unknown: the standard stays
  fn(SetCurrentStandard)(nullptr);
  EXPECT_STREQ(fn(CurrentStandard)(), "DIN");
  EXPECT_EQ(fn(GetCurrUnit)(), 0);

  double upper = 0, lower = 0;
  ASSERT_EQ(fn(GetDimDevUntoler)(25, "m", &upper, &lower), 0);
  EXPECT_DOUBLE_EQ(upper, 0.2);
  EXPECT_DOUBLE_EQ(lower, -0.2);
  ASSERT_EQ(fn(GetAngDevUntoler)(10, "m", &upper, &lower), 0);
  EXPECT_DOUBLE_EQ(upper, 1.0);
  EXPECT_DOUBLE_EQ(lower, -1.0);
  EXPECT_EQ(fn(GetDimDevUntoler)(0.3, "m", &upper, &lower), 1);
  EXPECT_EQ(fn(GetDimDevUntoler)(25, nullptr, &upper, &lower), 2);
  // Still the 1.0 of the angle call, so neither failing call above wrote to it.
  EXPECT_DOUBLE_EQ(upper, 1.0);

  char** list = nullptr;
  int count = 0;
  ASSERT_EQ(fn(GetValidAngleGrades)(&list, &count), 0);
  ASSERT_EQ(count, 12);
  EXPECT_STREQ(list[5], "AT6");
  // Angle grades are released through FreeGrades too, with the count that came with the list.
  fn(FreeGrades)(list, count);
  ASSERT_EQ(fn(GetAngleDeviation)("AT6", 50, &upper, &lower), 0);
  // The answer is in degrees and is half the tolerance to each side: 200 urad gives 100 urad,
  // about 0.00573 degrees, which this line turns back into urad.
  EXPECT_NEAR(upper * 3.14159265358979323846 / 180 * 1e6, 100, 1e-9);   // AT6 at 40-63 mm: 200 urad
  EXPECT_DOUBLE_EQ(lower, -upper);
  EXPECT_EQ(fn(GetAngleDeviation)("AT6", 700, &upper, &lower), 1);
}

}  // namespace
