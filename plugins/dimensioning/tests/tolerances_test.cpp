// The tolerance of one dimension as the format dialog edits it, with the installed
// limits-and-fits library: loading a dimension's record and applying each of the six kinds,
// values typed as limit sizes, a symbol proposed from the deviations; the library wrapper's
// answers, also with a library that is missing or lacks its entry points.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "common/dimkinds.h"
#include "common/zelkoxdata.h"
#include "dimfixture.h"
#include "dudezurilib.h"
#include "testsupport/process.h"
#include "toleranceformat.h"

namespace {

using dimtest::DimTest;

std::string libraryPath() { return testsupport::env("TORQVANE_INSTALL") + "/Oxtrelle/DuDezUri.Dll"; }

class ToleranceFormatTest : public DimTest {
 protected:
  void SetUp() override {
    DimTest::SetUp();
    fits.setFileName(libraryPath().c_str());
    ASSERT_EQ(fits.load(), 1) << libraryPath();
  }
  // A horizontal dimension of the length, as a wrapper on the drawing's entity.
  std::unique_ptr<CTQRotatedDimension> dimension(double length, const char* text = "") {
    auto d = std::make_unique<CTQRotatedDimension>();
    d->create(CTQPoint3d(0, y_, 0), CTQPoint3d(length, y_, 0), CTQPoint3d(length / 2, y_ + 10, 0), 0.0, text);
    y_ += 50;
    return d;
  }
  static void generated(CTQDimension& d, int limits) {
    CTQZelkoXData xdata(d.getEntityName());
    xdata.setInts497(0, 1, 0);
    if (limits) xdata.setInt506(1);
    xdata.save();
  }
  static std::string keys(CTQDimension& d) {
    CTQZelkoXData xdata(d.getEntityName());
    int a = 0, b = 0, c = 0, flags = 0;
    std::string out;
    if (xdata.findIdBlock(497) && xdata.getInts497(a, b, c)) out += "497=" + std::to_string(b);
    if (xdata.getInt506(flags)) out += " 506=" + std::to_string(flags);
    return out;
  }
  CDUDezUriLib fits;

 private:
  double y_ = 0;
};

}  // namespace

// Each row: a dimension made so, the record loaded from it, and what applying that record in
// its kind to a plain dimension of the same size writes.
TEST_F(ToleranceFormatTest, LoadingAndApplyingEachKind) {
  struct Row {
    const char* text;
    int tol, lim, generatedLimits;   // generatedLimits -1: no key 497
    int kind;
    const char* symbol;
    double upper, lower;
    const char* applied;   // text tol lim tp tm keys
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"",       0, 0, -1, 0, "",   0.0,    0.0,    "'<>' 0 0 0 0 "},
      /* 1 */ {"<>H7",   0, 0, -1, 1, "H7", 0.021,  0.0,    "'<>H7' 0 0 0 0 "},
      /* 2 */ {"",       1, 0, -1, 2, "",   0.1,   -0.2,    "'<>' 1 0 0.1 0.2 "},
      /* 3 */ {"<>g6",   0, 0,  0, 3, "g6", -0.007, -0.02,  "'<>g6' 0 0 0 0 497=1"},
      /* 4 */ {"<>g6",   0, 0,  1, 4, "g6", -0.007, -0.02,  "'<>g6' 0 0 0 0 497=1 506=1"},
      /* 5 */ {"",       0, 1, -1, 5, "",   0.1,   -0.2,    "'<>' 0 1 0.1 0.2 "},
      /* 6 */ {"<>H7/g6", 0, 0, 0, 1, "H7/g6", 0.0,  0.0,   "'<>H7/g6' 0 0 0 0 "},  // a fit: kind 1
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    auto source = dimension(25.0, row.text);
    if (row.tol || row.lim) {
      source->setDimtol(row.tol);
      source->setDimlim(row.lim);
      source->setDimtp(0.1);
      source->setDimtm(0.2);
      source->update();
    }
    if (row.generatedLimits >= 0) generated(*source, row.generatedLimits);
    CTQToleranceFormat record;
    record.loadFrom(*source, &fits);
    EXPECT_EQ(record.kind, row.kind);
    EXPECT_EQ(record.symbol.str(), row.symbol);
    EXPECT_NEAR(record.nominal, 25.0, 1e-9);
    EXPECT_NEAR(record.upper, row.upper, 1e-9);
    EXPECT_NEAR(record.lower, row.lower, 1e-9);

    auto target = dimension(25.0);
    record.applyTo(*target);
    auto written = std::unique_ptr<CTQDimension>(tqCastDimension(CTQObject::createFromName(target->getEntityName())));
    ASSERT_TRUE(written);
    char line[160];
    std::snprintf(line, sizeof line, "'%s' %d %d %g %g ", written->getTextPattern().GetString(), written->getDimtol(),
                  written->getDimlim(), written->getDimtp(), written->getDimtm());
    EXPECT_EQ(std::string(line) + keys(*written), row.applied);
  }
}

// Kinds 4 and 5 show limit sizes: 30.1 typed on a 30 dimension is an upper deviation of 0.1.
// A kind asking for a symbol proposes the zone of the present deviations while there is none.
TEST_F(ToleranceFormatTest, LimitSizesTypedAndASymbolProposed) {
  CTQToleranceFormat record;
  record.nominal = 30.0;
  record.chooseKind(5, &fits);
  record.typeUpper("30.1");
  record.typeLower("29.95");
  EXPECT_NEAR(record.upper, 0.1, 1e-12);
  EXPECT_NEAR(record.lower, -0.05, 1e-12);
  EXPECT_NEAR(record.shownUpper(), 30.1, 1e-12);
  record.chooseKind(2, &fits);
  EXPECT_NEAR(record.shownUpper(), 0.1, 1e-12);

  CTQToleranceFormat proposed;
  proposed.nominal = 25.0;
  proposed.upper = 0.021;
  proposed.chooseKind(1, &fits);
  EXPECT_EQ(proposed.symbol.str(), "H7");
  proposed.upper = 0.5;   // a symbol that is there stays
  proposed.chooseKind(1, &fits);
  EXPECT_EQ(proposed.symbol.str(), "H7");

  CTQToleranceFormat none;
  none.nominal = 25.0;
  none.upper = 0.0123;   // no zone has these deviations
  none.chooseKind(3, &fits);
  EXPECT_EQ(none.symbol.str(), "");
  EXPECT_EQ(none.kind, 3);
}

// The wrapper's answers: deviations, the zone of a pair into a buffer of five, the usual zones;
// every call answers 3 when the library is missing or lacks one of its entry points.
TEST_F(ToleranceFormatTest, TheLibraryWrapper) {
  double upper = 0, lower = 0;
  EXPECT_EQ(fits.setCurrentStandard("ISO"), 0);
  EXPECT_EQ(fits.getDeviations(25.0, "g6", upper, lower), 0);
  EXPECT_NEAR(upper, -0.007, 1e-12);
  EXPECT_NEAR(lower, -0.020, 1e-12);
  EXPECT_NE(fits.getDeviations(25.0, "Q5", upper, lower), 0);
  EXPECT_NEAR(upper, -0.007, 1e-12);   // unchanged
  CString symbol;
  EXPECT_EQ(fits.getEqFitSymbol(40.0, 0.018, 0.002, symbol), 0);
  EXPECT_EQ(symbol.str(), "k6");
  CStringList usual;
  EXPECT_EQ(fits.getUsualDeviations(usual), 0);
  EXPECT_GT(usual.GetCount(), 10);
  EXPECT_EQ(usual.GetHead().str(), "C11");

  struct Broken {
    const char* why;
    std::string path;
  };
  const Broken broken[] = {{"missing", testsupport::env("TORQVANE_INSTALL") + "/Oxtrelle/NoSuch.Dll"},
                           {"without the entry points", testsupport::env("TORQVANE_INSTALL") + "/bin/libtqwin.so"}};
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.why);
    CDUDezUriLib lib;
    lib.setFileName(b.path.c_str());
    EXPECT_EQ(lib.load(), 0);
    double u = 1, l = 2;
    EXPECT_EQ(lib.getDeviations(25.0, "H7", u, l), CDUDezUriLib::kUnavailable);
    EXPECT_EQ(u, 1);
    CString s = "x";
    EXPECT_EQ(lib.getEqFitSymbol(25.0, 0.021, 0.0, s), CDUDezUriLib::kUnavailable);
    EXPECT_EQ(s.str(), "x");
    CStringList none;
    EXPECT_EQ(lib.getUsualDeviations(none), CDUDezUriLib::kUnavailable);
    EXPECT_EQ(none.GetCount(), 0);
    double size = 25;
    EXPECT_EQ(lib.showFitDialog(size, s), CDUDezUriLib::kUnavailable);
  }
}
