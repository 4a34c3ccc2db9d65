// The dimension text model: splitting texts into prefix, symbol and suffix (and composing them
// back), deviations as the host writes them with DIMDSEP, the hole-first fit of two partner
// dimensions, and the default text with the underline's removal giving the module's DIMLFAC back.
#include <string>

#include "cad/entlist.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/records.h"
#include "common/zelkoxdata.h"
#include "core/kernelsrv_impl.h"
#include "core/utilssrv_impl.h"
#include "dimapp.h"
#include "dimfixture.h"
#include "textmodel.h"

namespace {

using dimtest::DimTest;

const char kStacked[] = "{\\H2x;(\\H0.5x;\\S+0.021^0;\\H2x;)}";

}  // namespace

TEST(DimTextModel, SplitsAndComposesBack) {
  struct Row {
    std::string text, prefix, symbol, suffix;
    std::string composed;   // "%s<>%s%s" of the parts
  };
  const std::string stacked = kStacked;
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"", "", "", "", "<>"},
      /* 1 */ {"<>", "", "", "", "<>"},
      /* 2 */ {"%%c<>", "%%c", "", "", "%%c<>"},
      /* 3 */ {"%%c<>H7" + stacked, "%%c", "H7", "", "%%c<>H7"},               // the stacked part is dropped
      /* 4 */ {"(%%c<>H7/g6)", "(%%c", "H7/g6", ")", "(%%c<>H7/g6)"},
      /* 5 */ {"(%%c<>H7" + stacked + ")", "(%%c", "H7", ")", "(%%c<>H7)"},
      /* 6 */ {"<>x45%%d", "", "x45%%d", "", "<>x45%%d"},
      /* 7 */ {"(R<>)x45%%d", "(R", "", ")x45%%d", "(R<>)x45%%d"},
      /* 8 */ {"{\\Fxavgdt;o}<>h6", "{\\Fxavgdt;o}", "h6", "", "{\\Fxavgdt;o}<>h6"},
      /* 9 */ {"free text", "", "free text", "", "<>free text"},           // no "<>": all is symbol
      /* 10 */ {"<>{\\Fxavgdt;0}", "", "", "{\\Fxavgdt;0}", "<>{\\Fxavgdt;0}"},   // braces without a stack stay
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i) + ": " + row.text);
    CString prefix = "x", symbol = "x", suffix = "x";
    EXPECT_EQ(CTQDimApp::splitDimensionText(row.text.c_str(), prefix, symbol, suffix), 1);
    EXPECT_EQ(prefix.str(), row.prefix);
    EXPECT_EQ(symbol.str(), row.symbol);
    EXPECT_EQ(suffix.str(), row.suffix);
    CString composed;
    composed.Format("%s<>%s%s", prefix.GetString(), symbol.GetString(), suffix.GetString());
    EXPECT_EQ(composed.str(), row.composed);
  }
}

TEST(DimTextModel, AFitNamesTheHoleFirst) {
  EXPECT_EQ(tqJoinedFit("H7", "g6").str(), "H7/g6");   // the partner is the shaft
  EXPECT_EQ(tqJoinedFit("g6", "H7").str(), "H7/g6");   // the partner is the hole
  EXPECT_EQ(tqJoinedFit("F8", "h7").str(), "F8/h7");
  EXPECT_EQ(tqJoinedFit("js6", "JS7").str(), "JS7/js6");
}

TEST_F(DimTest, DeviationsAreWrittenAsTheHostWritesThem) {
  struct Row {
    double value;
    int precision, sign, separator;   // separator: DIMDSEP's character code
    const char* text;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {0.0,      3, 1, '.', "0"},        // zero: never a sign, one way
      /* 1 */ {-4e-9,    3, 1, '.', "0"},
      /* 2 */ {0.021,    3, 1, '.', "+0.021"},
      /* 3 */ {0.021,    3, 0, '.', "0.021"},
      /* 4 */ {-0.007,   3, 1, '.', "-0.007"},
      /* 5 */ {0.1,      2, 1, '.', "+0.10"},
      /* 6 */ {0.021,    3, 1, ',', "+0,021"},
      /* 7 */ {-0.0205,  2, 1, ',', "-0,02"},
      /* 8 */ {1234.5,   1, 0, '.', "1234.5"},   // no scientific notation for ordinary sizes
      /* 9 */ {-0.0004,  3, 1, '.', "0"},        // what rounds to zero is zero
      /* 10 */ {0.00004, 4, 1, '.', "0"},
      /* 11 */ {-0.0,    3, 1, '.', "0"},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    setInt("DIMDSEP", row.separator);
    CString text;
    CTQDimApp::formatDeviation(row.value, text, row.precision, row.sign);
    EXPECT_EQ(text.str(), row.text);
  }
}

TEST_F(DimTest, AFitIsJoinedFromEitherPartner) {
  CTQRotatedDimension hole, shaft;
  ASSERT_EQ(hole.create({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, 0.0, "%%c<>H7"), 1);
  ASSERT_EQ(shaft.create({0, 20, 0}, {10, 20, 0}, {5, 25, 0}, 0.0, (std::string("%%c<>g6") + kStacked).c_str()), 1);
  CString symbol = "H7";
  EXPECT_EQ(tqJoinFitSymbol(hole, symbol), 0);   // no partner key yet
  EXPECT_EQ(symbol.str(), "H7");
  {
    CTQZelkoXData a(hole.getEntityName()), b(shaft.getEntityName());
    a.setHandle505(shaft.getHandle());
    b.setHandle505(hole.getHandle());
    ASSERT_TRUE(a.save() && b.save());
  }
  EXPECT_EQ(tqJoinFitSymbol(hole, symbol), 1);
  EXPECT_EQ(symbol.str(), "H7/g6");
  symbol = CString("g6") + kStacked;   // the stacked part is cut before joining
  EXPECT_EQ(tqJoinFitSymbol(shaft, symbol), 1);
  EXPECT_EQ(symbol.str(), "H7/g6");
  shaft.erase();
  symbol = "H7";
  EXPECT_EQ(tqJoinFitSymbol(hole, symbol), 0);   // the partner is gone
  EXPECT_EQ(symbol.str(), "H7");
}

// The default text of each kind, tolerances off, the generated-values flag cleared, and the
// underline erased with DIMLFAC back to the module's factor (drawing factor over scale), not 1.0.
TEST_F(DimTest, ResetGivesTheDefaultTextAndTheModulesFactor) {
  new CTQUtilsSrv;    // owned by the registry
  new CTQKernelSrv;
  setReal("DIMSCALE", 2.0);
  setReal("DIMLFAC", 0.25);   // a detail's factor: 0.5 over the scale 2
  CTQDiametricDimension diameter;
  ASSERT_EQ(diameter.create({0, 0, 0}, {10, 0, 0}, "%%c<>H7"), 1);
  diameter.setDimtol(1);
  diameter.setDimlfac(3.0);   // a changed value
  diameter.setDimclrt(1);
  ASSERT_EQ(diameter.update(), 1);
  CTQLine underline;
  ASSERT_EQ(underline.createFromPoints({0, -1, 0}, {4, -1, 0}), 1);
  {
    CTQZelkoXData xdata(diameter.getEntityName());
    xdata.setInts497(1, 1, 1);
    xdata.setHandle498(underline.getHandle());
    ASSERT_TRUE(xdata.save());
  }
  CTQObject* reopened = CTQObject::createFromName(diameter.getEntityName());
  CTQDimension* dimension = tqCastDimension(reopened);
  ASSERT_NE(dimension, nullptr);
  tqResetDimensionText(*dimension);
  const CTQEname name = dimension->getEntityName();
  delete reopened;   // writes the dimension

  CTQRotatedDimension check;
  ASSERT_EQ(check.open(name), 1);
  EXPECT_EQ(check.getTextPattern().str(), "%%c<>");
  EXPECT_EQ(check.getDimtol(), 0);
  EXPECT_EQ(check.getDimlim(), 0);
  EXPECT_DOUBLE_EQ(check.getDimlfac(), 0.25);
  int clrt = -1;
  EXPECT_EQ(check.overrides().getDimClrt(clrt), 1);
  EXPECT_EQ(clrt, CTQDimstyle(check.getDimstyleName()).getDimclrt());
  CTQZelkoXData xdata(name);
  int a = -1, b = -1, c = -1;
  EXPECT_EQ(xdata.getInts497(a, b, c), 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(xdata.findIdBlock(498));
  ads_name gone;
  EXPECT_NE(acdbHandEnt(underline.getHandle(), gone), RTNORM);

  CTQRadialDimension radius;
  ASSERT_EQ(radius.create({0, 0, 0}, {0, 5, 0}, "<>"), 1);
  tqResetDimensionText(radius);
  EXPECT_EQ(radius.getTextPattern().str(), "R<>");
  CTQRotatedDimension linear;
  ASSERT_EQ(linear.create({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, 0.0, "<>h6"), 1);
  tqResetDimensionText(linear);
  EXPECT_EQ(linear.getTextPattern().str(), "<>");   // the plain measured value
}
