// Standard sections: the shipped tables agree with their sections' geometry, the grid of a data
// file, its column widths and row selection, the section-type entry of a data file, and a part
// taken into an element ("IPE 200" gives the published values).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "beam/sections.h"
#include "beam_fixture.h"
#include "beam_shell_fixture.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/grid.h"

namespace beamtest {
namespace {

// Checks the shipped section tables against geometry worked out in the test, then the code that
// shows a table in a grid and copies a part into a beam element. The geometry tests build a
// profile from signed pieces, combine them into area, centroid and second moments, and compare
// these with the current part's values. The other tests fill the fixture's grid from a data file,
// pick a row and take that part into an element. They share the fixture's section library, whose
// data file has to be set before a part is selected, and the part selected before its values are
// read.
constexpr double kPi = 3.14159265358979;

// Gives the tests a form with a grid and a combo box beside the section library. The form is
// declared before its two controls because members are constructed in declaration order and both
// controls are built on it.
class SectionsTest : public BeamShellTest {
protected:
    SectionsTest() : form("frmMain"), grd(form, "grd"), cboSections(form, "cboSections") {
        grd.Move(0, 0, 9000, 3000);
    }
    // The values of every variable of the current part, by name.
    std::map<std::string, double> Part(const std::vector<std::string>& names) {
        std::map<std::string, double> v;
        // The leading "0" turns an empty text into 0 instead of letting std::stod throw, and
        // leaves a positive number unchanged ("05.6" is 5.6). A negative text would read as 0,
        // since parsing stops at the minus sign.
        for (const std::string& n : names) v[n] = std::stod("0" + sections.VarValueByName(n));
        return v;
    }
    forms::Form form;
    forms::Grid grd;
    forms::ComboBox cboSections;
};

::testing::AssertionResult Close(const char* what, double got, double want, double tolerance) {
    // The tolerance is relative: 2848 against 2850 differs by 0.0007 and passes at 0.005. Zero,
    // negative, infinite and NaN values fail before the ratio counts.
    if (got > 0 && std::isfinite(got) && std::abs(got / want - 1) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " = " << got << ", the section's geometry gives " << want;
}

// The tables whose values are calculated from the nominal dimensions hold them rounded to 3
// significant digits: the geometry of pieces (rectangles, with corner spandrels, a square less a
// quarter circle, added or taken away) gives them again.
struct Piece {
    // Second moments are about the piece's own centroid; Combine moves them to the centroid of the
    // whole.
    double A, x, y, Ix, Iy;  // area, centroid, own second moments
};
// (x0, y0) is the lower left corner. A leg 6 wide and 60 high from the origin has area 360,
// centroid (3, 30), Ix = 6·60³/12 = 108000 and Iy = 60·6³/12 = 1080.
Piece Rectangle(double x0, double y0, double w, double h) { return {w * h, x0 + w / 2, y0 + h / 2, w * h * h * h / 12, h * w * w * w / 12}; }
// The spandrel at a corner: the square of side r reaching from it by (sx, sy) less the quarter
// circle centred at its far corner.
std::vector<std::pair<double, Piece>> Spandrel(double cx, double cy, double r, double sx, double sy) {
    // The centroid of a quarter circle lies o from both of its straight edges. Ic is its moment
    // about such an edge, πr⁴/16, less area times o², which leaves about 0.0549 r⁴.
    const double o = 4 * r / (3 * kPi), Ic = (kPi / 16 - 4 / (9 * kPi)) * std::pow(r, 4);
    // The minimum finds the square's lower left corner whichever way the spandrel points: from cx
    // = 10 with r = 2 and sx = -1 it starts at 8. Square less quarter circle leaves r²(1 - π/4),
    // or 21.46 for r = 10.
    return {{1, Rectangle(std::min(cx, cx + sx * r), std::min(cy, cy + sy * r), r, r)},
            {-1, {kPi * r * r / 4, cx + sx * r - sx * o, cy + sy * r - sy * o, Ic, Ic}}};
}
struct Moments {
    double A, x, y, Ix, Iy;
};
// Works in two passes because the parallel axis terms need the final centroid. Two 2 by 2 squares
// centred at y = 1 and y = 5 give A = 8, y = 3 and Ix = 2·(16/12 + 4·2²) = 34.67.
Moments Combine(const std::vector<std::pair<double, Piece>>& pieces) {
    // The braces zero the sums. Until the division below, x and y hold first moments, not
    // coordinates.
    Moments m{};
    for (const auto& [sign, p] : pieces) {
        m.A += sign * p.A;
        m.x += sign * p.A * p.x;
        m.y += sign * p.A * p.y;
    }
    // The net area must not be zero, so the pieces taken away may not cancel those added.
    m.x /= m.A;
    m.y /= m.A;
    for (const auto& [sign, p] : pieces) {
        // A removed piece loses its own moment and its parallel axis term alike, so the sign
        // covers the whole bracket.
        m.Ix += sign * (p.Ix + p.A * std::pow(p.y - m.y, 2));
        m.Iy += sign * (p.Iy + p.A * std::pow(p.x - m.x, 2));
    }
    return m;
}
// Multiplying the signs lets a composite shape be taken away: a spandrel's square (1) and quarter
// circle (-1) become -1 and 1. The source must not be the target itself, as push_back may move the
// elements being walked over.
void Add(std::vector<std::pair<double, Piece>>& to, const std::vector<std::pair<double, Piece>>& pieces, double sign) {
    for (const auto& [s, p] : pieces) to.push_back({s * sign, p});
}
// The unit is the place value of the third digit: 2848 has its leading digit in the thousands, so
// the unit is 10 and the result 2850. Zero has no leading digit and would give NaN.
double ThreeDigits(double x) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::abs(x))) - 2);
    return std::round(x / unit) * unit;
}
::testing::AssertionResult Rounded(const char* what, double got, double exact) {
    // The margin only absorbs floating-point noise from the rounding, so a table value that
    // differs in its third digit fails.
    if (std::abs(got - ThreeDigits(exact)) <= 1e-9 * std::abs(exact)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " = " << got << ", the nominal dimensions give " << exact << " ("
                                         << ThreeDigits(exact) << ")";
}

TEST_F(SectionsTest, CalculatedTablesHoldTheirNominalValuesToThreeDigits) {
    sections.SetDataFile("XavData|angle_uneq.cbf");
    // Parts are numbered from 1, so the last one is PartCount() itself.
    for (int p = 1; p <= sections.PartCount(); ++p) {
        sections.SetCurrentPart(p);
        SCOPED_TRACE(sections.VarValueByName("Name"));
        std::map<std::string, double> v = Part({"a", "b", "t", "r", "S", "ey", "ez", "Jx", "Wx", "Jy", "Wy"});
        // The toes are rounded with half the root radius.
        const double a = v["a"], b = v["b"], t = v["t"], r1 = v["r"], r2 = r1 / 2;
        // The origin is the outer corner of the heel, with leg a along y and leg b along x. The
        // second rectangle starts at x = t so that the corner square is not counted twice.
        std::vector<std::pair<double, Piece>> pieces = {{1, Rectangle(0, 0, t, a)}, {1, Rectangle(t, 0, b - t, t)}};
        // The root fillet fills the inner corner (t, t) outwards along both legs, so it is added;
        // the toe roundings cut into the leg ends and are subtracted.
        Add(pieces, Spandrel(t, t, r1, 1, 1), 1);    // the root
        Add(pieces, Spandrel(t, a, r2, -1, -1), -1);  // the toes
        Add(pieces, Spandrel(b, t, r2, -1, -1), -1);
        const Moments m = Combine(pieces);
        EXPECT_TRUE(Rounded("S", v["S"], m.A));
        EXPECT_TRUE(Rounded("ey", v["ey"], m.y));
        EXPECT_TRUE(Rounded("ez", v["ez"], m.x));
        EXPECT_TRUE(Rounded("Jx", v["Jx"], m.Ix));
        // The modulus belongs to the farthest fibre. The centroid is measured from the heel, so
        // that fibre is the tip of the leg, a - y away.
        EXPECT_TRUE(Rounded("Wx", v["Wx"], m.Ix / (a - m.y)));
        EXPECT_TRUE(Rounded("Jy", v["Jy"], m.Iy));
        EXPECT_TRUE(Rounded("Wy", v["Wy"], m.Iy / (b - m.x)));
    }
    sections.SetDataFile("XavData|rhs.cbf");
    for (int p = 1; p <= sections.PartCount(); ++p) {
        sections.SetCurrentPart(p);
        SCOPED_TRACE(sections.VarValueByName("Name"));
        std::map<std::string, double> v = Part({"h", "b", "T", "S", "Jx", "Wx", "Jy", "Wy", "Jk", "Wk"});
        const double h = v["h"], b = v["b"], T = v["T"];
        // Hot finished: corner radii 1.5 T outside, T inside.
        auto rounded = [](double w, double ht, double r) {
            // The rectangle is centred on the origin, and the spandrels at its four corners point
            // inwards, hence the reversed signs. Outline and hollow therefore share one centroid.
            std::vector<std::pair<double, Piece>> pieces = {{1, Rectangle(-w / 2, -ht / 2, w, ht)}};
            for (double sx : {1.0, -1.0})
                for (double sy : {1.0, -1.0}) Add(pieces, Spandrel(sx * w / 2, sy * ht / 2, r, -sx, -sy), -1);
            return pieces;
        };
        std::vector<std::pair<double, Piece>> pieces = rounded(b, h, 1.5 * T);
        // Subtracting the hollow also flips its corner spandrels, which come back as material: the
        // inner corners are filled, not cut.
        Add(pieces, rounded(b - 2 * T, h - 2 * T, T), -1);
        const Moments m = Combine(pieces);
        // The torsion constant and modulus of the standard's annex (Rc the mean corner radius).
        const double Rc = 1.25 * T, perimeter = 2 * (b - T + h - T) - 2 * Rc * (4 - kPi);
        // Ah is the area inside the middle line: the rectangle less four corner losses of Rc²(1 -
        // π/4). With the same dimensions it is 9216 - 21.46 = 9194.54.
        const double Ah = (b - T) * (h - T) - Rc * Rc * (4 - kPi), K = 2 * Ah * T / perimeter;
        // The first term is the torsion stiffness of the wall as an open strip, the second that of
        // the closed cell, 4 Ah² T / perimeter written through K.
        const double It = T * T * T * perimeter / 3 + 2 * K * Ah;
        EXPECT_TRUE(Rounded("S", v["S"], m.A));
        EXPECT_TRUE(Rounded("Jx", v["Jx"], m.Ix));
        EXPECT_TRUE(Rounded("Wx", v["Wx"], 2 * m.Ix / h));
        EXPECT_TRUE(Rounded("Jy", v["Jy"], m.Iy));
        EXPECT_TRUE(Rounded("Wy", v["Wy"], 2 * m.Iy / b));
        EXPECT_TRUE(Rounded("Jk", v["Jk"], It));
        EXPECT_TRUE(Rounded("Wk", v["Wk"], It / (T + K / T)));
    }
}

TEST_F(SectionsTest, ShippedTablesAgreeWithTheirSectionsGeometry) {
    // Each table's own dimensions give its area and moduli again: a wrong digit shows here.
    using Check = std::function<void(std::map<std::string, double>&)>;
    const Check rolledI = [](std::map<std::string, double>& v) {
        const double h = v["h"], b = v["b"], s = v["tw"], t = v["tf"], r = v["r"];
        // Two flanges, the web between them and four root fillets. For IPE 200 this is 1700 +
        // 1024.8 + 123.6 = 2848.4 against 2848 in the table.
        EXPECT_TRUE(Close("S", v["S"], 2 * b * t + (h - 2 * t) * s + (4 - kPi) * r * r, 0.005));
        EXPECT_TRUE(Close("Wx", v["Wx"], 2 * v["Jx"] / h, 0.005));
        EXPECT_TRUE(Close("Wy", v["Wy"], 2 * v["Jy"] / b, 0.005));
        // Wk and Beta are compared with ratios of other table values, not with idealised geometry,
        // so only numerical noise is allowed.
        EXPECT_TRUE(Close("Wk", v["Wk"], v["Jk"] / t, 1e-9));
        // The divisor is the shear area along the web: for IPE 200, 2848 - 1700 + 29.6·8.5 =
        // 1399.6, which gives Beta = 2.035.
        EXPECT_TRUE(Close("Beta", v["Beta"], v["S"] / (v["S"] - 2 * b * t + (s + 2 * r) * t), 1e-9));
    };
    const Check channel = [](std::map<std::string, double>& v) {
        const double h = v["h"], b = v["b"], s = v["tw"], t = v["tf"];
        // The formula takes the flanges as plain rectangles of thickness tf and leaves out the
        // radii, hence the wider tolerance.
        EXPECT_TRUE(Close("S", v["S"], 2 * b * t + (h - 2 * t) * s, 0.03));  // tapered flanges
        EXPECT_TRUE(Close("Wx", v["Wx"], 2 * v["Jx"] / h, 0.005));
    };
    const Check equalAngle = [](std::map<std::string, double>& v) {
        const double a = v["a"], t = v["t"], r = v["r"];
        // The legs overlap in one t by t square, so t is taken off once. The root fillet adds r²
        // and the two toes of radius r/2 remove 2·r²/4, each times 1 - π/4; for r = 8 that adds
        // 6.87.
        EXPECT_TRUE(Close("S", v["S"], t * (2 * a - t) + (4 - kPi) / 4 * (r * r - 2 * r * r / 4), 0.005));
        EXPECT_TRUE(Close("Wx", v["Wx"], v["Jx"] / (a - v["e"]), 0.01));
        EXPECT_EQ(v["Jy"], v["Jx"]);
    };
    const Check unequalAngle = [](std::map<std::string, double>& v) {
        const double a = v["a"], b = v["b"], t = v["t"], r = v["r"];
        EXPECT_TRUE(Close("S", v["S"], t * (a + b - t) + (4 - kPi) / 4 * (r * r - 2 * r * r / 4), 0.005));
        EXPECT_TRUE(Close("Wx", v["Wx"], v["Jx"] / (a - v["ey"]), 0.01));
        EXPECT_TRUE(Close("Wy", v["Wy"], v["Jy"] / (b - v["ez"]), 0.01));
    };
    const Check tube = [](std::map<std::string, double>& v) {
        const double D = v["D"], d = D - 2 * v["T"];
        EXPECT_TRUE(Close("S", v["S"], kPi / 4 * (D * D - d * d), 0.005));
        EXPECT_TRUE(Close("Jx", v["Jx"], kPi / 64 * (std::pow(D, 4) - std::pow(d, 4)), 0.005));
        // For a circular section the torsion constant is the polar moment, the sum of two equal
        // bending moments; the same factor of 2 holds for the moduli.
        EXPECT_TRUE(Close("Jk", v["Jk"], 2 * v["Jx"], 0.005));
        EXPECT_TRUE(Close("Wk", v["Wk"], 2 * v["Wx"], 0.005));
    };
    const Check box = [](std::map<std::string, double>& v) {
        const double h = v["h"], b = v["b"], T = v["T"];
        // The outer corners of radius 1.5 T lose (4 - π)·2.25 T² together, and the inner ones of
        // radius T give (4 - π)·T² back. For T = 4 the net loss is 17.17.
        EXPECT_TRUE(Close("S", v["S"], 2 * T * (b + h - 2 * T) - (4 - kPi) * (2.25 * T * T - T * T), 0.005));
        EXPECT_TRUE(Close("Wx", v["Wx"], 2 * v["Jx"] / h, 0.005));
        EXPECT_TRUE(Close("Wy", v["Wy"], 2 * v["Jy"] / b, 0.005));
    };
    struct Table {
        const char* file;
        int parts;
        std::vector<std::string> names;
        Check check;
    };
    const std::vector<std::string> values = {"S", "Jx", "Wx", "Jy", "Wy", "Jk", "Wk", "Beta", "G"};
    // The list is taken by value, so each table gets its own dimensions followed by the common
    // values.
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.end(), values.begin(), values.end());
        return more;
    };
    const std::vector<Table> tables = {
        {"ipe.cbf", 11, with({"h", "b", "tw", "tf", "r"}), rolledI},
        {"hea.cbf", 11, with({"h", "b", "tw", "tf", "r"}), rolledI},
        {"heb.cbf", 11, with({"h", "b", "tw", "tf", "r"}), rolledI},
        {"upn.cbf", 7, with({"h", "b", "tw", "tf", "r"}), channel},
        {"angle_eq.cbf", 7, with({"a", "t", "r", "e"}), equalAngle},
        {"angle_uneq.cbf", 4, with({"a", "b", "t", "r", "ey", "ez"}), unequalAngle},
        {"chs.cbf", 9, with({"D", "T"}), tube},
        {"rhs.cbf", 12, with({"h", "b", "T"}), box},
    };
    for (const Table& t : tables) {
        sections.SetDataFile(std::string("XavData|") + t.file);
        // A wrong count ends the test here, before a part number beyond the table could be
        // selected.
        ASSERT_EQ(sections.PartCount(), t.parts) << t.file;
        for (int p = 1; p <= t.parts; ++p) {
            sections.SetCurrentPart(p);
            SCOPED_TRACE(testing::Message() << t.file << " part " << p << " " << sections.VarValueByName("Name"));
            std::map<std::string, double> v = Part(t.names);
            // A name missing from the map would be inserted as 0 by the lookup and so fail here
            // too.
            for (const char* n : {"S", "Jx", "Wx", "Jy", "Wy", "Jk", "Wk", "Beta", "G"})
                EXPECT_TRUE(v[n] > 0 && std::isfinite(v[n])) << n;
            // 7850 kg/m³ times an area in mm² times 1e-6 gives kg/m: 2848 mm² makes 22.36.
            EXPECT_TRUE(Close("mass per metre", v["G"], v["S"] * 7850e-6, 0.012));
            t.check(v);
        }
    }
}

TEST_F(SectionsTest, ChoosingIPE200FillsTheElementWithThePublishedValues) {
    BeamModel m = MakeBeam();
    sections::FillSectionGrid("XavData|ipe.cbf", m, sections, grd);
    EXPECT_EQ(m.DataFile, "XavData|ipe.cbf");
    // One heading row and the table's 11 parts.
    ASSERT_EQ(grd.Rows(), 12);
    // Name, h, b, s, t, S, Jx, Wx, Jy, Wy, Jk, Wk, G: L, mass and Beta between commas are left out.
    ASSERT_EQ(grd.Cols(), 13);
    EXPECT_EQ(grd.FixedRows(), 1);
    EXPECT_EQ(grd.TextMatrix(0, 7), "Wx  [mm^3]");
    EXPECT_EQ(grd.TextMatrix(0, 12), "G  [kg/m]");
    EXPECT_EQ(sections::ColumnDescriptions()[7], "Section modulus, strong axis");
    // Stays 0, the heading row, if the name is not found, and the assertion then stops the test.
    // With one heading row, a grid row number is also the part number, which is why it can be
    // passed on as the part.
    int row = 0;
    for (int r = 1; r < grd.Rows(); ++r)
        if (grd.TextMatrix(r, 0) == "IPE 200") row = r;
    ASSERT_EQ(row, 7);

    BeamElement& e = m.Element(1);
    std::string refusal;
    EXPECT_TRUE(sections::TakePartValues(sections, row, e, "mm", refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(e.PartIdx, 7);
    EXPECT_DOUBLE_EQ(e.S, 2848);
    EXPECT_DOUBLE_EQ(e.J[0], 19430000);
    EXPECT_DOUBLE_EQ(e.W[0], 194300);
    EXPECT_DOUBLE_EQ(e.J[1], 1424000);
    EXPECT_DOUBLE_EQ(e.W[1], 28470);
    EXPECT_DOUBLE_EQ(e.Jk, 69800);
    EXPECT_NEAR(e.Wk, 69800 / 8.5, 0.01);
    EXPECT_NEAR(e.Beta, 2848 / (2848 - 2 * 100 * 8.5 + (5.6 + 24) * 8.5), 1e-6);  // S / Avz

    // Another file refills the grid to its own parts.
    sections::FillSectionGrid("XavData|upn.cbf", m, sections, grd);
    EXPECT_EQ(grd.Rows(), 8);
    EXPECT_EQ(grd.TextMatrix(1, 0), "UPN 80");
    // An empty key leaves everything as it was.
    sections::FillSectionGrid("", m, sections, grd);
    EXPECT_EQ(m.DataFile, "XavData|upn.cbf");
    EXPECT_EQ(grd.Rows(), 8);
}

// An inch calculation takes a mm table's part in inches (IPE 120: A = 2.05 in^2, Ix = 7.64 in^4;
// CHS 48.3x3.2: A = 0.4537 in^2); a table whose unit is no length to the value's power is refused
// with the reason, the element kept.
TEST_F(SectionsTest, APartIsTakenInTheCalculationsUnit) {
    BeamModel m = MakeBeam();
    m.Unit = "in";
    sections::FillSectionGrid("XavData|ipe.cbf", m, sections, grd);
    // A copy, so the conversions below leave the model's own element alone.
    BeamElement e = m.Element(1);
    std::string refusal;
    EXPECT_TRUE(sections::TakePartValues(sections, 3, e, "in", refusal));  // IPE 120
    EXPECT_EQ(refusal, "");
    // One factor for each power of length: 1321 mm² / 645.16 is 2.048 in².
    const double in2 = 25.4 * 25.4, in3 = in2 * 25.4, in4 = in3 * 25.4;
    EXPECT_NEAR(e.S, 1321 / in2, 1e-9);
    EXPECT_NEAR(e.S, 2.05, 0.01);
    EXPECT_NEAR(e.J[0], 3178000 / in4, 1e-9);
    EXPECT_NEAR(e.J[0], 7.64, 0.01);
    EXPECT_NEAR(e.W[0], 52960 / in3, 1e-9);
    EXPECT_NEAR(e.J[1], 276700 / in4, 1e-9);
    EXPECT_NEAR(e.W[1], 8650 / in3, 1e-9);
    EXPECT_NEAR(e.Jk, 17400 / in4, 1e-9);
    EXPECT_NEAR(e.Wk, 17400 / 6.3 / in3, 1e-9);
    EXPECT_NEAR(e.Beta, 1321 / (1321 - 2 * 64 * 6.3 + (4.4 + 14) * 6.3), 1e-9);  // no unit: as it is

    sections::FillSectionGrid("XavData|chs.cbf", m, sections, grd);
    EXPECT_TRUE(sections::TakePartValues(sections, 1, e, "in", refusal));
    // Converting back must give the table's own number, which shows that the area was divided by
    // the factor exactly once.
    EXPECT_NEAR(e.S * in2, std::stod(sections.VarValueByName("S")), 1e-6);

    // The expected factor converts the unit to millimetres of the given power: cm^4 gives 10⁴. An
    // empty unit counts as 1, while 0 marks a unit that is no length or has another power than
    // asked for, such as mm^3 for power 4.
    const struct {
        const char* unit;
        int power;
        double factor;
    } units[] = {{"mm^4", 4, 1}, {"cm^4", 4, 1e4}, {"cm3", 3, 1e3}, {"in^2", 2, 25.4 * 25.4}, {"", 3, 1},
                 {"mm^3", 4, 0}, {"kg", 2, 0}, {"mm^x", 2, 0}};
    for (const auto& u : units) EXPECT_DOUBLE_EQ(sections::LengthUnitFactor(u.unit, u.power), u.factor) << u.unit;

    // S and W have usable units and only J does not, so the unchanged S afterwards shows that a
    // refused part is not taken halfway.
    root.write("data/odd.cbf", "[Variables]\nS = mm^2\nW = mm^3\nJ = kg\n[Parts]\nS W J\n500 900 45000\n");
    sections.SetDataFile("XavData|odd.cbf");
    const BeamElement before = e;
    EXPECT_FALSE(sections::TakePartValues(sections, 1, e, "in", refusal));
    EXPECT_EQ(refusal, "The section's J is given in \"kg\", which cannot be converted to in^4: the section is not taken.");
    EXPECT_EQ(e.S, before.S);
    EXPECT_EQ(e.PartIdx, before.PartIdx);
}

TEST_F(SectionsTest, DesignationColumnKeepsItsMeasuredWidthAndTakesTheRest) {
    BeamModel m = MakeBeam();
    grd.SetWidth(15000);
    sections::FillSectionGrid("XavData|chs.cbf", m, sections, grd);
    const double pixel = 15;
    double widest = 0;
    // The heading row is measured too, since it shares the column with the designations.
    for (int r = 0; r < grd.Rows(); ++r) widest = std::max(widest, form.TextWidth(grd.TextMatrix(r, 0)));
    double sum = 0;
    for (int c = 0; c < grd.Cols(); ++c) sum += grd.ColWidth(c);
    // The margin is ten pixels, 150 units. The column may be wider than that, because it also
    // receives the width the others leave over.
    EXPECT_GE(grd.ColWidth(0), std::round(widest + 10 * pixel));
    // 17 pixels of 15 units and 10 more make 265, so the columns should fill 14735 of the 15000;
    // the tolerance leaves room for rounding.
    EXPECT_NEAR(sum, 15000 - (17 * pixel + 10), 1);  // the whole width less a scroll bar
    // A grid too narrow for its columns keeps the measured widths.
    grd.SetWidth(600);
    sections::SetColumnWidths(grd);
    EXPECT_DOUBLE_EQ(grd.ColWidth(0), std::round(widest + 10 * pixel));
}

TEST_F(SectionsTest, SelectingRowsAndTheSectionTypeEntry) {
    BeamModel m = MakeBeam();
    sections::FillSectionGrid("XavData|ipe.cbf", m, sections, grd);
    const int first = grd.Row();
    sections::SelectGridRow(grd, 0);  // nothing
    EXPECT_EQ(grd.Row(), first);
    sections::SelectGridRow(grd, 5);
    EXPECT_EQ(grd.Row(), 5);
    EXPECT_EQ(grd.RowSel(), 5);
    EXPECT_EQ(grd.Col(), 0);
    EXPECT_EQ(grd.ColSel(), 12);
    // Narrows the selection first, so that the next call can be seen to widen it again although
    // its row is out of range.
    grd.SetColSel(3);
    sections::SelectGridRow(grd, grd.Rows());  // beyond the rows: the row stays, the whole width is selected
    EXPECT_EQ(grd.Row(), 5);
    EXPECT_EQ(grd.ColSel(), 12);
    sections::SelectGridRow(grd, grd.Rows() - 1);
    EXPECT_EQ(grd.Row(), 11);
    EXPECT_TRUE(grd.RowIsVisible(11));

    // The first entry has no key, so key i of the zero-based list belongs to entry i + 1: the
    // third key selects entry 3, and a file without a match falls back to entry 0.
    for (const char* item : {"Own section", "IPE", "IPE (user)", "HEA"}) cboSections.AddItem(item);
    const std::vector<std::string> keys = {"XavData|ipe.cbf", "UserData|IPE.CBF", "XavData|hea.cbf"};
    EXPECT_EQ(sections::SelectSectionInCombo(cboSections, keys, "Third|ipe.cbf"), 1);  // the file part; the first wins
    EXPECT_EQ(cboSections.ListIndex(), 1);
    EXPECT_EQ(sections::SelectSectionInCombo(cboSections, keys, "XavData|hea.cbf"), 3);
    EXPECT_EQ(sections::SelectSectionInCombo(cboSections, keys, "XavData|rudo"), 0);
    EXPECT_EQ(cboSections.ListIndex(), 0);
    EXPECT_EQ(cboSections.Tag(), "");
    // Only the first bar separates; later ones stay in the result, and a text without a bar comes
    // back whole.
    EXPECT_EQ(sections::KeyAfterBar("A|b|c"), "b|c");
    EXPECT_EQ(sections::KeyAfterBar("plain"), "plain");
}

TEST_F(SectionsTest, GridVariableListLeavesOutWhatTheGridDoesNotShow) {
    // MASS and beta go although their case differs from the tables' spelling, so the match ignores
    // case.
    EXPECT_EQ(sections::GridVariableList("Name,L,S,MASS,Jx,beta,Pr,Q,Wx"), "Name,S,Jx,Wx");
    EXPECT_EQ(sections::GridVariableList("L,S,mass"), "L,S,mass");  // no comma on both sides: kept
}

TEST_F(SectionsTest, MissingVariablesLeaveTheirFieldsAndAPartWithoutTorsionBeeps) {
    // A file with one modulus and one moment for both planes, and neither Wk nor Beta.
    root.write("data/plain.cbf",
               "[Variables]\nS = mm^2\nW = mm^3\nJ = mm^4\nJk = mm^4\n[Parts]\nS W J Jk\n500 900 45000 0\n");
    sections.SetDataFile("XavData|plain.cbf");
    // Copied out of a temporary beam, so the element outlives it.
    BeamElement e = MakeBeam().Element(1);
    const BeamElement before = e;
    std::string refusal;
    // False with an empty refusal differs from a refused part: the values that could be read are
    // already in the element, as the checks below show.
    EXPECT_FALSE(sections::TakePartValues(sections, 1, e, "mm", refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(e.S, 500);
    EXPECT_EQ(e.W[0], 900);
    EXPECT_EQ(e.W[1], 900);
    EXPECT_EQ(e.J[0], 45000);
    EXPECT_EQ(e.J[1], 45000);
    EXPECT_EQ(e.Wk, before.Wk);      // missing: kept, never the value read before it
    EXPECT_EQ(e.Jk, before.Jk);      // not positive: kept
    EXPECT_EQ(e.Beta, before.Beta);  // missing: kept
}

TEST_F(SectionsTest, ChangingTheDataFileErasesTheOldFilesVariablesFromTheProtocol) {
    BeamModel m = MakeBeam();
    std::string p = "SECTIONS";
    Protocol::OpenProtocol(p);
    m.ProtocolName = p;
    m.DataFile = "XavData|ipe.cbf";
    // The library must hold the old file at this point, because its variables decide what is
    // erased: Jx is one of them and goes, Other is not and stays.
    sections.SetDataFile(m.DataFile);
    Protocol::PutDataParam(p, "Jx", "19430000", "mm^4");
    Protocol::PutDataParam(p, "Other", "1", "");
    BeamGlb::SetSectionDataFile(m, sections, "XavData|ipe.cbf");  // the same key: nothing erased
    EXPECT_EQ(Get(p, "Jx"), "19430000");
    BeamGlb::SetSectionDataFile(m, sections, "XavData|hea.cbf");
    EXPECT_EQ(Get(p, "Jx"), "(none)");
    EXPECT_EQ(Get(p, "Other"), "1");
    EXPECT_EQ(m.DataFile, "XavData|hea.cbf");
    Protocol::CloseProtocol(p);
}

}  // namespace
}  // namespace beamtest
