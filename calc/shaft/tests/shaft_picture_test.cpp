// The shaft picture: the primitives each element, edge and feature produces (tables), the
// scales of the whole shaft and of the detail view, the hit tests at the edges, and golden PNG
// pictures of whole shafts drawn on a real picture box.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/picture.h"
#include "forms/picturebox.h"
#include "forms/runtime.h"
#include "shaft/default_shafts.h"
#include "shaft/shaft_picture.h"
#include "shaft_fixture.h"

namespace fs = std::filesystem;
using namespace shafttest;
using namespace Module1;

namespace {

// Keeps every primitive as a line of text, coordinates with 4 decimals.
class RecordingCanvas : public ShaftCanvas {
public:
    RecordingCanvas(double widthTwips = 3000, double heightTwips = 1000) : w_(widthTwips), h_(heightTwips) {}
    // Clearing empties the record too, so after a drawing that calls Cls the checks see what was
    // drawn since then.
    void Cls() override { items.clear(); }
    // The height is signed: with y growing upwards, top is greater than bottom and ScaleHeight is
    // negative, which is why the scale tests negate it.
    void Scale(double left, double top, double right, double bottom) override {
        left_ = left, top_ = top, width_ = right - left, height_ = bottom - top;
    }
    double ScaleLeft() const override { return left_; }
    double ScaleTop() const override { return top_; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    double WidthTwips() const override { return w_; }
    double HeightTwips() const override { return h_; }
    void SetDrawWidth(int) override {}
    void SetDrawStyle(int style) override { style_ = style; }
    void SetForeColor(forms::Color color) override { fore_ = color; }
    forms::Color FillColor() const override { return forms::vbBlack; }
    // A line without a colour of its own is recorded in the current fore colour, so the text names
    // the colour it would really be drawn in.
    void Line(float x1, float y1, float x2, float y2, std::optional<forms::Color> color) override {
        items.push_back("line " + P(x1, y1) + " " + P(x2, y2) + " " + Colour(color.value_or(fore_)));
    }
    void FilledBox(float x1, float y1, float x2, float y2, forms::Color color) override {
        items.push_back("box " + P(x1, y1) + " " + P(x2, y2) + " " + Colour(color));
    }
    // A full circle has no start or end and is written as 0..0. The aspect is added to the text
    // just when one is passed, so a plain circle and an ellipse cannot be mistaken for each other.
    void Circle(float x, float y, float r, std::optional<forms::Color> color, std::optional<float> start,
                std::optional<float> end, std::optional<float> aspect) override {
        items.push_back("arc " + P(x, y) + " r" + N(r) + " " + N(start.value_or(0)) + ".." + N(end.value_or(0)) +
                        (aspect ? " a" + N(*aspect) : "") + " " + Colour(color.value_or(fore_)));
    }
    void Print(double, double, const std::string& text, forms::Color) override { items.push_back("text " + text); }
    // One unit per character and a height of 1 keep text layout independent of the fonts on the
    // machine.
    double TextWidth(const std::string& text) const override { return static_cast<double>(text.size()); }
    double TextHeight(const std::string&) const override { return 1; }

    // Four decimals hide float noise, and cutting the tail lets the tables say 12 instead of
    // 12.0000. The loop stops at the decimal point at the latest, because the format always writes
    // one. A tiny negative value shrinks from -0.0000 to -0, which is turned into 0 so that the
    // sign cannot break a comparison.
    static std::string N(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", v);
        std::string s = text;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s == "-0" ? "0" : s;
    }
    static std::string P(double x, double y) { return N(x) + "," + N(y); }
    // The names are what the expected texts use. A colour without a case becomes "other", which is
    // how the bores mode test recognises the outer contour.
    static std::string Colour(forms::Color c) {
        switch (c) {
            case forms::vbBlack: return "black";
            case forms::vbBlue: return "blue";
            case forms::vbRed: return "red";
            case Module1::kSeparatorGrey: return "sep";
            case Module1::kFeatureGrey: return "grey";
            case forms::RGB(255, 0, 255): return "magenta";
            case forms::RGB(0, 255, 0): return "green";
            default: return "other";
        }
    }
    // The whole text must match, so the direction of a line counts: a line drawn from its other
    // end is a different item.
    bool Has(const std::string& item) const {
        for (const std::string& i : items)
            if (i == item) return true;
        return false;
    }
    std::string All() const {
        std::string text;
        for (const std::string& i : items) text += i + "\n";
        return text;
    }

    std::vector<std::string> items;

private:
    double w_, h_, left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    int style_ = 0;
    forms::Color fore_ = forms::vbBlack;
};

// Sets both edge kinds as well as the type, which MakeShaft does not do. Call it before giving an
// element its feature or edges, since it overwrites them.
ShaftElement& PlainAt(ShaftModel& m, int i) {
    ShaftElement& e = m.Outer(i);
    e.at(kFeatureType) = 1;
    e.at(kLeftEdgeKind) = e.at(kRightEdgeKind) = 1;
    return e;
}

// The elements span 0 to 10, 10 to 30 and 30 to 40. With element 1 current, the other two are
// drawn in black rather than in the blue of the current element.
ShaftModel Three(double d1, double d2, double d3) {
    ShaftModel m = MakeShaft({{d1, 10}, {d2, 20}, {d3, 10}});
    for (int i = 1; i <= 3; ++i) PlainAt(m, i);
    m.CurrentElement = 1;
    return m;
}

// What one element draws: rows name the primitives that must (or must not) be among them.
TEST(ShaftPicture, ElementPrimitives) {
    // setUp changes the common shaft before drawing, index is the element drawn and x0 is the
    // position of its left end. Many rows pass 0 for x0 although element 2 starts at 10, so their
    // coordinates count from the element's own end.
    struct Row {
        const char* name;
        std::function<void(ShaftModel&)> setUp;
        int index;
        float x0;
        std::vector<const char*> present, absent;
    };
    const std::vector<Row> rows = {
        {"fillet does not fit a previous 23", [](ShaftModel& m) {
             // The fillet of 2 on a radius of 10 needs a shoulder of radius 12, but 23 / 2 is
             // 11.5, so face and arc turn red. The arc about 12,12 runs from 10,12 down to 12,10.
             m.Outer(1).at(kDiameter) = 23;
             ShaftElement& e = m.Outer(2);
             e.at(kLeftEdgeKind) = 5, e.at(kLeftEdgeSize) = 2;
         }, 2, 10, {"line 10,0 10,12 red", "arc 12,12 r2 3.1416..4.7124 red"}, {}},
        {"fillet fits a previous 24", [](ShaftModel& m) {
             // Here 24 / 2 = 12 equals 10 + 2, and an exact fit is accepted. The second line marks
             // x = 12, where the fillet ends and the cylinder begins.
             m.Outer(1).at(kDiameter) = 24;
             ShaftElement& e = m.Outer(2);
             e.at(kLeftEdgeKind) = 5, e.at(kLeftEdgeSize) = 2;
         }, 2, 10, {"line 10,0 10,12 black", "line 12,-10 12,10 black"}, {}},
        {"a previous cone counts by its right end", [](ShaftModel& m) {
             // The cone starts at 10, which would be too small for the fillet. Its end diameter of
             // 24, held in field 11, is what meets element 2.
             m.Outer(1).at(kFeatureType) = Cone, m.Outer(1).at(kDiameter) = 10, m.Outer(1).at(11) = 24;
             ShaftElement& e = m.Outer(2);
             e.at(kLeftEdgeKind) = 5, e.at(kLeftEdgeSize) = 2;
         }, 2, 10, {"line 10,0 10,12 black"}, {}},
        {"chamfer 1 x 45", [](ShaftModel& m) {
             // The face stops at 10 - 1 * tan 45 = 9, the slope climbs to 11,10, and the top line
             // has to start at 11 instead of 10.
             ShaftElement& e = m.Outer(2);
             e.at(kLeftEdgeKind) = 2, e.at(kLeftEdgeSize) = 1, e.at(kLeftEdgeAngle) = 45;
         }, 2, 10, {"line 10,0 10,9 black", "line 10,9 11,10 black", "line 11,10 30,10 black"}, {}},
        {"convex radius on the right", [](ShaftModel& m) {
             // The centre lies 2 inside both the end and the surface, at 30 - 2 = 28 and 10 - 2 =
             // 8. The quarter arc from 0 to 1.5708 joins 30,8 to 28,10.
             ShaftElement& e = m.Outer(2);
             e.at(kRightEdgeKind) = 4, e.at(kRightEdgeSize) = 2;
         }, 2, 10, {"arc 28,8 r2 0..1.5708 black", "line 28,10 28,-10 black"}, {}},
        {"a kind-1 edge ignores its size", [](ShaftModel& m) { m.Outer(2).at(kLeftEdgeSize) = 5; }, 2, 10,
         {"line 10,10 30,10 black"}, {"line 15,10 30,10 black"}},
        {"equal diameters: a separator", [](ShaftModel& m) { m.Outer(1).at(kDiameter) = 20; }, 2, 10,
         {"line 10,-10 10,10 sep"}, {}},
        {"equal diameters, current element: its own line", [](ShaftModel& m) {
             // The current element draws the shared boundary in its own blue, and the grey
             // separator must then be missing so that it does not cover that line.
             m.Outer(1).at(kDiameter) = 20;
             m.CurrentElement = 2;
         }, 2, 10, {"line 10,-10 10,10 blue"}, {"line 10,-10 10,10 sep"}},
        {"the last element's concave edge never fits", [](ShaftModel& m) {
             // The radius of 50 in this slot would easily hold the fillet, which needs 16 + 1 =
             // 17. The red result shows that OuterCount limits the search for a neighbour.
             m.Outer(4).at(kDiameter) = 100;  // a stale record beyond the count
             ShaftElement& e = m.Outer(3);
             e.at(kRightEdgeKind) = 5, e.at(kRightEdgeSize) = 1;
         }, 3, 30, {"line 40,0 40,17 red", "arc 39,17 r1 4.7124..6.2832 red"}, {}},
        {"cone: outline, no edges", [](ShaftModel& m) {
             // The outline rises from 20 / 2 = 10 to 30 / 2 = 15. The chamfer set here must leave
             // no trace, as a cone is drawn without edges.
             ShaftElement& e = m.Outer(2);
             e.at(kFeatureType) = Cone, e.at(11) = 30, e.at(kLeftEdgeKind) = 2, e.at(kLeftEdgeSize) = 1;
         }, 2, 10, {"line 10,10 30,15 black", "line 30,15 30,-15 black"}, {"line 10,0 10,9 black"}},
        {"ring groove on the right", [](ShaftModel& m) {
             // Side 1 measures from the right end: the near wall is at 20 - 2 = 18, the far one at
             // 18 - 1.1 = 16.9, and the bottom at 18 / 2 = 9. The top line is split so that it
             // does not close the groove.
             ShaftElement& e = m.Outer(2);
             e.at(kFeatureType) = RingGroove, e.at(11) = 1.1, e.at(12) = 2, e.at(14) = 18, e.at(kFeatureSide) = 1;
         }, 2, 0, {"line 16.9,10 16.9,-10 black", "line 18,10 18,-10 black", "line 16.9,9 18,9 black",
                   "line 0,10 16.9,10 black", "line 18,10 20,10 black"}, {"line 0,10 20,10 black"}},
        {"key seat beyond the left end", [](ShaftModel& m) {
             // The seat runs from -2 to 18 with a width of 8, so its round ends have their centres
             // at -2 + 4 = 2 and 18 - 4 = 14. The left arc would reach outside the element and is
             // left out.
             ShaftElement& e = m.Outer(2);
             e.at(kLength) = 30, e.at(kFeatureType) = Keyway, e.at(11) = 20, e.at(12) = 8, e.at(14) = -2;
         }, 2, 0, {"line 2,4 14,4 black", "arc 14,0 r4 4.7124..1.5708 black"}, {"arc 2,0 r4 1.5708..4.7124 black"}},
        {"lock-nut thread root lines in grey", [](ShaftModel& m) {
             // The root lines lie 2 below the surface, at 15 - 2 = 13. They run for the 15 held in
             // field 17 and then rise to the surface over the next 2 units.
             ShaftElement& e = m.Outer(2);
             e.at(kDiameter) = 30, e.at(kFeatureType) = LockNutThread, e.at(11) = 5, e.at(12) = 4, e.at(13) = 2,
             e.at(14) = 5, e.at(17) = 15;
         }, 2, 0, {"line 0,-2 0,2 black", "line 0,13 15,13 grey", "line 15,13 17,15 grey"}, {}},
        {"undercut A on the right", [](ShaftModel& m) {
             ShaftElement& e = m.Outer(2);
             e.at(kLength) = 40, e.at(kFeatureType) = UndercutA, e.at(12) = 3, e.at(kFeatureSide) = 1;
         }, 2, 0, {"line 37,10 37,-10 grey"}, {}},
        {"undercut D on the right", [](ShaftModel& m) {
             // The undercut keeps 2 from the right end and is 4 wide, which gives 20 - 2 = 18 and
             // 18 - 4 = 14.
             ShaftElement& e = m.Outer(2);
             e.at(kFeatureType) = UndercutD, e.at(11) = 4, e.at(12) = 2, e.at(kFeatureSide) = 1;
         }, 2, 0, {"line 14,10 14,-10 grey", "line 18,10 18,-10 grey"}, {}},
        {"relief notch A deeper than its radius", [](ShaftModel& m) {
             // With a depth of 3 and a radius of 2 the notch is as wide as its full circle, so the
             // lines stand at 10 - 2 and 10 + 2.
             ShaftElement& e = m.Outer(2);
             e.at(kFeatureType) = ReliefNotchA, e.at(11) = 10, e.at(13) = 3, e.at(14) = 2;
         }, 2, 0, {"line 8,10 8,-10 grey", "line 12,10 12,-10 grey"}, {}},
        {"relief notch B: an ellipse 6 by 12.49", [](ShaftModel& m) {
             // Cutting 1 deep with radius 5 leaves a half width of sqrt(25 - 16) = 3. On the shaft
             // of radius 20 the half height is sqrt(400 - 361) = 6.245. The circle call takes the
             // larger half axis as its radius and 6.245 / 3 = 2.0817 as the aspect.
             ShaftElement& e = m.Outer(2);
             e.at(kDiameter) = 40, e.at(kFeatureType) = ReliefNotchB, e.at(11) = 10, e.at(13) = 1, e.at(14) = 5;
         }, 2, 0, {"arc 10,0 r6.245 0..0 a2.0817 black"}, {}},
        {"cross hole with its chamfer", [](ShaftModel& m) {
             ShaftElement& e = m.Outer(2);
             e.at(kFeatureType) = CrossHole, e.at(11) = 6, e.at(12) = 5, e.at(13) = 0.5;
         }, 2, 0, {"arc 5,0 r3 0..0 black", "arc 5,0 r3.5 0..0 black"}, {}},
        {"prism of 4 faces", [](ShaftModel& m) {
             // Corners at every 90 degrees on the radius of 20 project to 20, 0 and -20. The end
             // is drawn face by face, so one line over the full height must not appear.
             ShaftElement& e = m.Outer(2);
             e.at(kDiameter) = 40, e.at(kFeatureType) = Prism, e.at(11) = 4;
         }, 2, 0, {"line 0,0 20,0 black", "line 0,20 20,20 black", "line 0,-20 20,-20 black", "line 0,20 0,0 black"},
         {"line 0,-20 0,20 black"}},
        {"prism of 3 faces", [](ShaftModel& m) {
             // The corners lie 120 degrees apart, so besides the one on the axis they project to
             // 20 * sin 120 = 17.3205 on either side.
             ShaftElement& e = m.Outer(2);
             e.at(kDiameter) = 40, e.at(kFeatureType) = Prism, e.at(11) = 3;
         }, 2, 0, {"line 0,0 20,0 black", "line 0,17.3205 20,17.3205 black", "line 0,-17.3205 20,-17.3205 black"}, {}},
        {"spanner flats over the whole length", [](ShaftModel& m) {
             // Flats 30 apart on a radius of 20 meet the surface at sqrt(400 - 225) = 13.2288. The
             // length of 20 in field 14 fills the element, and the grey diagonals mark the flat
             // face.
             ShaftElement& e = m.Outer(2);
             e.at(kDiameter) = 40, e.at(kFeatureType) = SpannerFlats, e.at(11) = 30, e.at(14) = 20;
         }, 2, 0, {"line 0,13.2288 20,13.2288 black", "line 0,13.2288 0,-13.2288 black", "line 0,13.2288 20,-13.2288 grey"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShaftModel m = Three(20, 20, 20);
        // Both neighbours are made larger than element 2, so that its ends are real steps. This
        // comes before setUp, which may replace these diameters.
        m.Outer(1).at(kDiameter) = 30;
        m.Outer(3).at(kDiameter) = 32;
        row.setUp(m);
        RecordingCanvas c;
        DrawElement(c, m, row.index, row.x0, ShaftView{});
        for (const char* item : row.present) EXPECT_TRUE(c.Has(item)) << item << "\n" << c.All();
        for (const char* item : row.absent) EXPECT_FALSE(c.Has(item)) << item << "\n" << c.All();
    }
}

TEST(ShaftPicture, BoresModeShowsStepsAndDotsOnlyWithGrooves) {
    ShaftModel m = Three(30, 20, 20);
    m.Outer(2).at(kLeftEdgeKind) = 2, m.Outer(2).at(kLeftEdgeSize) = 1, m.Outer(2).at(kLeftEdgeAngle) = 45;
    ShaftView bores;
    bores.outerMode = false;
    RecordingCanvas c;
    DrawElement(c, m, 2, 10, bores);
    // A step between equal diameters has no length, so it is recorded as a line from a point to
    // itself.
    EXPECT_TRUE(c.Has("line 30,10 30,10 other")) << c.All();  // the step to an equal diameter
    EXPECT_FALSE(c.Has("line 10,9 11,10 other"));             // no edge without "Show Grooves"
    bores.showGrooves = true;
    // Without this the second check could be met by items of the first drawing.
    c.items.clear();
    DrawElement(c, m, 2, 10, bores);
    EXPECT_TRUE(c.Has("line 10,9 11,10 other")) << c.All();
}

TEST(ShaftPicture, ScalesOfTheShaftAndTheDetailView) {
    struct Row {
        // The longer demand wins, with 5 percent to spare. For 500 by 50 the length gives 525, and
        // a third of that is 175, more than the 52.5 needed. For 100 by 80 the length would allow
        // a height of 35, so the diameter decides: 84 high and 252 wide.
        double L, D;
        double width, height;
    } rows[] = {{500, 50, 525, 175}, {100, 80, 252, 84}};
    for (const Row& row : rows) {
        ShaftModel m = MakeShaft({{row.D, row.L}});
        RecordingCanvas c(3000, 1000);
        SetShaftScale(c, m);
        EXPECT_NEAR(c.ScaleWidth(), row.width, 1e-3) << row.L;
        EXPECT_NEAR(-c.ScaleHeight(), row.height, 1e-3) << row.L;
        EXPECT_NEAR(c.ScaleLeft(), (row.L - row.width) / 2, 1e-3);
    }
    ShaftModel cone = MakeShaft({{20, 100}, {20, 10}});
    cone.Outer(2).at(kFeatureType) = Cone;
    cone.Outer(2).at(11) = 80;
    RecordingCanvas c(3000, 1000);
    SetShaftScale(c, cone);
    // The larger end of the cone counts: 80 * 1.05 = 84, where its start of 20 would give a far
    // smaller height.
    EXPECT_NEAR(-c.ScaleHeight(), 84, 1e-3);

    struct Detail {
        // The detail view allows 10 percent. For 100 by 20 the width is 110, the height 110 * 2775
        // / 11685 = 26.1232, and the top is half of that. For 10 by 40 the height of 44 decides,
        // the width becomes 185.2757, and centring gives (10 - 185.2757) / 2 = -87.6378.
        double L, D, left, top;
    } details[] = {{100, 20, -5, 13.0616}, {10, 40, -87.6378, 22}};
    for (const Detail& d : details) {
        ShaftModel m = MakeShaft({{d.D, d.L}});
        PlainAt(m, 1);
        RecordingCanvas v(11685, 2775);
        DrawCurrentElement(v, m, ShaftView{});
        EXPECT_NEAR(v.ScaleLeft(), d.left, 1e-3) << d.L;
        EXPECT_NEAR(v.ScaleTop(), d.top, 1e-3) << d.L;
        EXPECT_TRUE(v.Has("line " + RecordingCanvas::P(-0.03 * d.L, 0) + " " + RecordingCanvas::P(1.1 * d.L, 0) +
                          " magenta"))
            << v.All();
    }
}

TEST(ShaftPicture, HitTestsAtTheEdges) {
    ShaftModel m = Three(20, 30, 20);
    RecordingCanvas c(9000, 1000);
    DrawShaft(c, m, ShaftView{});  // scale width 31.5 x 9 = 283.5, so t = 283.5 / 90 = 3.15
    struct Point {
        float x, y;
        // A boundary number i stands for the left end of element i, and 1000 + i for the right
        // end, used here for the last element. No hit gives 0. At 10,15 the point is outside the
        // radius of element 1, so element 2 takes it; at 10,0 both reach it and the left one wins.
        int element, boundary;
    } points[] = {
        {30, 0, 2, 3},      // on the boundary of 2 and 3: the left element, the boundary before 3
        {10, 15, 2, 2},     // the boundary in front of element 2 within element 2's radius
        {10, 0, 1, 2},
        {39.8f, 5, 3, 1003},  // near the right end, inside the radius
        {39.8f, 11, 0, 0},    // above it
        {-0.3f, 0, 0, 1},
        {50, 0, 0, 0},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(GetElementAtPoint(m, p.x, p.y), p.element);
        EXPECT_EQ(GetElementBoundaryAtPoint(c, m, p.x, p.y), p.boundary);
    }
    EXPECT_EQ(FindElementAtPosition(m, false, 0), 1);
    EXPECT_EQ(FindElementAtPosition(m, false, 10), 1);
    EXPECT_EQ(FindElementAtPosition(m, false, 10.01f), 2);
    // A position past the shaft end gives the last element instead of 0.
    EXPECT_EQ(FindElementAtPosition(m, false, 99), 3);

    // Drops: t = 160 twips = 160 * 283.5 / 9000 = 5.04 units.
    struct Drop {
        float x;
        // Within 5.04 of a boundary the drop goes between elements, and position 4 means behind
        // the last one. At 20 both boundaries of element 2 are 10 away, so the drop lands on the
        // element itself; 45 is 5 past the end and still just counts.
        int position;
        bool between;
    } drops[] = {{-1, 1, true}, {9.5f, 2, true}, {10.5f, 2, true}, {20, 2, false}, {39.9f, 4, true}, {45, 4, true}};
    for (const Drop& d : drops) {
        bool between = false;
        EXPECT_EQ(GetDropPosition(c, m, d.x, between), d.position) << d.x;
        EXPECT_EQ(between, d.between) << d.x;
    }
}

TEST(ShaftPicture, BoundaryMarkerAxisAndBores) {
    ShaftModel m = Three(20, 30, 20);
    m.InnerCount = 3;
    m.Inner(1).at(kDiameter) = 8, m.Inner(1).at(kLength) = 15;
    // Bore 3 starts at 15 + 10 = 25, so the filler takes up length although it draws no line of
    // its own.
    m.Inner(2).mark = 1, m.Inner(2).at(kLength) = 10;  // the filler
    m.Inner(3).at(kDiameter) = 6, m.Inner(3).at(kLength) = 15;
    ShaftView view;
    view.outerMode = false;
    // 1002 is the right end of element 2, at 10 + 20 = 30.
    view.boundaryMarker = 1002;
    view.currentInner = 3;
    RecordingCanvas c(9000, 1000);
    DrawShaft(c, m, view);
    EXPECT_TRUE(c.Has("line -1.2,0 41.2,0 magenta")) << c.All();
    // Units per twip, 283.5 / 9000 = 0.0315. The marker reaches 1300 twips, or 40.95 units, to
    // each side of the axis and so beyond the picture's height.
    float k = static_cast<float>(c.ScaleWidth() / 9000);
    EXPECT_TRUE(c.Has("line 30," + RecordingCanvas::N(1300 * k) + " 30," + RecordingCanvas::N(-1300 * k) + " green"));
    EXPECT_TRUE(c.Has("line 0,4 0,-4 black"));       // the first bore's left end
    EXPECT_TRUE(c.Has("line 40,3 40,-3 blue"));      // the current bore, the last one
    EXPECT_FALSE(c.Has("line 15,0 25,0 black"));
    EXPECT_EQ(m.Inner(3).drawnStart, 25);
}

// The sizes are compared first, so that the loops read both pictures within their bounds. The mask
// drops the top byte and leaves the three colour bytes.
bool SamePixels(const forms::Picture& a, const forms::Picture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

// Whole shafts on a real picture box, against golden PNG files (exact pixels).
class PictureForm : public forms::Form {
public:
    PictureForm(double width, double height) : Form("frmPicture") {
        box.SetBorderStyle(0);
        box.Move(0, 0, width, height);
        box.SetAutoRedraw(true);
        box.SetBackColor(forms::vbWhite);
    }
    forms::PictureBox box{*this, "PictureShaft"};
};

// Every feature this picture draws and every edge kind: a lock-nut thread with a chamfer and a
// concave chamfer into the next step, a ring groove, a fillet, a key seat (the current element)
// behind a convex radius, a convex radius, a cone and a 30 degree chamfer.
ShaftModel FeatureShaft() {
    // The values are chosen so that concave edges fit their neighbours: the fillet of 2 on element
    // 3 needs a radius of 22, and element 4 offers 25.
    ShaftModel m = MakeShaft({{30, 30}, {40, 40}, {40, 25}, {50, 60}, {50, 20}, {36, 30}, {36, 35}});
    for (int i = 1; i <= m.OuterCount; ++i) PlainAt(m, i);
    m.Outer(1).at(kFeatureType) = LockNutThread;
    m.Outer(1).at(11) = 6, m.Outer(1).at(12) = 5, m.Outer(1).at(13) = 2.5, m.Outer(1).at(14) = 8, m.Outer(1).at(17) = 20;
    m.Outer(1).at(kLeftEdgeKind) = 2, m.Outer(1).at(kLeftEdgeSize) = 1.5, m.Outer(1).at(kLeftEdgeAngle) = 45;
    m.Outer(1).at(kRightEdgeKind) = 3, m.Outer(1).at(kRightEdgeSize) = 1, m.Outer(1).at(kRightEdgeAngle) = 45;
    m.Outer(2).at(kFeatureType) = RingGroove;
    m.Outer(2).at(11) = 1.85, m.Outer(2).at(12) = 3, m.Outer(2).at(14) = 37.5;
    m.Outer(3).at(kRightEdgeKind) = 5, m.Outer(3).at(kRightEdgeSize) = 2;
    m.Outer(4).at(kFeatureType) = Keyway;
    m.Outer(4).at(11) = 40, m.Outer(4).at(12) = 14, m.Outer(4).at(14) = 10;
    m.Outer(4).at(kLeftEdgeKind) = 4, m.Outer(4).at(kLeftEdgeSize) = 2;
    m.Outer(5).at(kRightEdgeKind) = 4, m.Outer(5).at(kRightEdgeSize) = 3;
    m.Outer(6).at(kFeatureType) = Cone;
    m.Outer(6).at(11) = 28;
    // Matches the end diameter of the cone before it, so the contour continues without a step.
    m.Outer(7).at(kDiameter) = 28;
    m.Outer(7).at(kRightEdgeKind) = 2, m.Outer(7).at(kRightEdgeSize) = 1, m.Outer(7).at(kRightEdgeAngle) = 30;
    // The detail picture draws the current element, so this choice is also what makes it show the
    // key seat.
    m.CurrentElement = 4;
    return m;
}

// The undercuts, cross hole, relief notches, prism and spanner flats.
ShaftModel SecondFeatureShaft() {
    ShaftModel m = MakeShaft({{24, 30}, {30, 30}, {36, 40}, {36, 30}, {30, 40}, {30, 30}, {24, 25}});
    for (int i = 1; i <= m.OuterCount; ++i) PlainAt(m, i);
    m.Outer(1).at(kFeatureType) = SpannerFlats;
    m.Outer(1).at(11) = 19, m.Outer(1).at(14) = 30;
    m.Outer(2).at(kFeatureType) = UndercutF;
    m.Outer(2).at(11) = 2.5, m.Outer(2).at(kFeatureSide) = 1;
    m.Outer(3).at(kFeatureType) = CrossHole;
    m.Outer(3).at(11) = 8, m.Outer(3).at(12) = 20, m.Outer(3).at(13) = 1;
    m.Outer(4).at(kFeatureType) = ReliefNotchB;
    m.Outer(4).at(11) = 15, m.Outer(4).at(13) = 2, m.Outer(4).at(14) = 6;
    m.Outer(5).at(kFeatureType) = Prism;
    m.Outer(5).at(11) = 6;
    m.Outer(6).at(kFeatureType) = ReliefNotchA;
    // The depth of 2 is less than the radius of 5, the case that the table of primitives does not
    // cover for this notch.
    m.Outer(6).at(11) = 15, m.Outer(6).at(13) = 2, m.Outer(6).at(14) = 5;
    m.Outer(7).at(kFeatureType) = UndercutD;
    m.Outer(7).at(11) = 3, m.Outer(7).at(12) = 5;
    m.CurrentElement = 3;
    return m;
}

TEST(ShaftPicture, GoldenPicturesOfWholeShafts) {
    forms::Runtime runtime;
    struct Row {
        const char* file;
        double width, height;  // twips
        bool detail;
    } rows[] = {
        {"shaft_features.png", 640 * 15, 160 * 15, false},
        {"shaft_features_small.png", 320 * 15, 120 * 15, false},
        {"shaft_detail_key.png", 400 * 15, 150 * 15, true},
        {"shaft_features2.png", 640 * 15, 160 * 15, false},
        {"shaft_default.png", 640 * 15, 160 * 15, false},
    };
    // Both environment variables must be set before the test runs, because their values go
    // straight into the paths.
    fs::path golden = fs::path(std::getenv("TORQVANE_SOURCE")) / "calc/shaft/tests/golden";
    fs::path out = fs::path(std::getenv("TORQVANE_BUILD")) / "shaft-pictures";
    fs::create_directories(out);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        PictureForm form(row.width, row.height);
        PictureShaftCanvas canvas(form.box);
        std::string file = row.file;
        ShaftModel m = file == "shaft_features2.png" ? SecondFeatureShaft() : FeatureShaft();
        if (file == "shaft_default.png") {
            // Starts again from an empty model, so nothing of the feature shaft remains under the
            // default one.
            m = ShaftModel{};
            BuildDefaultShaft(m, 0);
            m.CurrentElement = 1;
        }
        ShaftView view;
        view.mouseInPicture = false;
        if (row.detail) DrawCurrentElement(canvas, m, view);
        else DrawShaft(canvas, m, view);
        // Saved before the comparison, so the drawn picture is there to look at when the check
        // fails.
        forms::SavePng(form.box.GetImage(), (out / row.file).string());
        // Setting the variable to any value replaces the golden file with the picture just drawn.
        // The comparison below then reads that same picture back, so such a run does not test the
        // drawing.
        if (std::getenv("SHAFT_WRITE_GOLDEN")) forms::SavePng(form.box.GetImage(), (golden / row.file).string());
        // A missing golden file ends the whole test and the later rows are not drawn, whereas a
        // pixel difference is recorded and the loop goes on.
        ASSERT_TRUE(fs::exists(golden / row.file));
        EXPECT_TRUE(SamePixels(forms::LoadPicture((golden / row.file).string()), form.box.GetImage()));
    }
}

}  // namespace
