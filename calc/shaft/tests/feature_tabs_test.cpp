// The feature tabs and edge tabs of the main window as a user works them: the starting values of
// every feature type on a new choice (from the element's size and the shipped standard-part
// tables, in mm and inch), the undercut's side, the standard-size flag, the edge kinds and their
// inputs, the tabs each standard offers, the feature frames' sketches and their clicks; and the
// element's dimension inputs taking a list choice or a typed value (fractions, bad input).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "forms/keys.h"
#include "forms/uiscript.h"
#include "program_fixture.h"
#include "shaft/calculation.h"
#include "shaft/feature_pictures.h"
#include "shaft/picture_zoom.h"
#include "vbrt/numtext.h"
#include "win/recorder.h"

using namespace shafttest;

namespace {

class FeatureTabsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Prepare();
    }
    // The value lists of the unit, as the program fills them at start.
    void Prepare() {
        editor().FillValueLists();
        Centring();
    }
    // The centring buttons record what the element holds when the starting values press them
    // (their own handler belongs to the feature parameter controls).
    void Centring() {
        centred.clear();
        for (int i : {3, 8, 13, 14, 15})
            form().cmdCenter(i).OnClick = [this, i] { centred[i] = current().at(11); };
    }
    void Restart(const std::string& standard, const std::string& unit) {
        Start(standard, unit);
        Prepare();
    }
    // The tab of a feature type clicked and the mouse released over it.
    void Choose(int type) {
        forms::TabStrip& strip = form().TabStrip3;
        for (int k = 1; k <= strip.Count(); ++k)
            if (strip.Tabs(k).Tag == std::to_string(type)) return strip.UserSelectTab(k);
        FAIL() << "no tab for type " << type;
    }
    void Size(const std::string& d, const std::string& l) {
        editor().ShowingElement = true;
        form().Combo1.SetText(d);
        form().Combo2.SetText(l);
        editor().ShowingElement = false;
        editor().StoreElementFromControls();
    }
    std::string Text(int item) { return form().DCombo(item).Text(); }
    static size_t Beeps() { return win::recorder().events("beep").size(); }

    std::map<int, double> centred;  // button -> the element's value 11 when pressed
};

// Every feature type chosen on element 2 of three (20 x 30, 30 x 40, 40 x 50: the next one is
// thicker) takes its starting values; the element stores the type and them.
TEST_F(FeatureTabsTest, StartingValuesOfEveryType) {
    struct Row {
        const char* unit;
        int type;
        std::vector<std::pair<int, const char*>> texts;  // parameter input -> text
        int centre;                                      // centring button pressed (0: none)
    };
    const std::vector<Row> rows = {
        // DIN 471 for d 30: groove n 2.1, m 1.6, d2 28.6.
        /* 1 */ {"mm", RingGroove, {{1, "2.1"}, {2, "1.6"}, {3, "28.6"}}, 0},
        // DIN 6885-1 for d 22..30: 8 x 7, t1 4; lengths 18..90: the longest below 40 is 36.
        /* 2 */ {"mm", Keyway, {{5, "8"}, {6, "4"}, {7, "36"}, {9, "1"}}, 3},
        // KM 6 / MB 6 on M30 x 1.5: pitch 1.5, tab slot 5 wide and 2.5 deep; the thread of
        // 6 x B = 42 kept inside the element of 40 (two smallest steps left).
        /* 3 */ {"mm", LockNutThread, {{70, "1.5"}, {10, "5"}, {11, "2.5"}, {13, "2.5"}, {12, "39.98"}, {14, "0.02"}, {15, "39.98"}}, 0},
        /* 4 */ {"mm", Cone, {{16, "40"}}, 0},
        /* 5 */ {"mm", UndercutA, {{21, "0"}}, 0},
        /* 6 */ {"mm", UndercutF, {{36, "0"}, {37, "30"}}, 0},
        /* 7 */ {"mm", UndercutG, {{41, "0"}, {42, "30"}}, 0},
        /* 8 */ {"mm", CrossHole, {{54, "4"}, {56, "0.3"}}, 13},
        // DIN 509 for d 30 (form D: width b 2.5), centred with that new width.
        /* 9 */ {"mm", UndercutD, {{27, "2.5"}, {30, "0"}}, 8},
        /* 10 */ {"mm", ReliefNotchA, {{58, "4"}, {59, "2"}, {63, "2"}}, 14},
        /* 11 */ {"mm", ReliefNotchB, {{61, "4"}, {62, "2"}, {64, "2"}}, 15},
        /* 12 */ {"mm", Prism, {{65, "4"}, {66, "21.2132"}, {68, "15"}}, 0},
        /* 13 */ {"mm", SpannerFlats, {{67, "22"}, {69, "20"}}, 0},
        // The same element in inches (1.1811 x 1.5748).
        /* 14 */ {"in", RingGroove, {{1, "0.0827"}, {2, "0.063"}, {3, "1.126"}}, 0},
        /* 15 */ {"in", Keyway, {{5, "0.315"}, {6, "0.1575"}, {7, "1.4173"}, {9, "1"}}, 3},
        /* 16 */ {"in", LockNutThread, {{70, "16.93"}, {10, "0.1969"}, {12, "1.5668"}}, 0},
        /* 17 */ {"in", Cone, {{16, "1.5748"}}, 0},
        /* 18 */ {"in", CrossHole, {{54, "0.1575"}, {56, "0.0118"}}, 13},
        /* 19 */ {"in", ReliefNotchA, {{58, "0.1575"}, {59, "0.0787"}, {63, "0.0787"}}, 14},
        /* 20 */ {"in", Prism, {{65, "4"}, {66, "0.8352"}, {68, "0.5906"}}, 0},
        /* 21 */ {"in", SpannerFlats, {{67, "0.8661"}, {69, "0.7874"}}, 0},
    };
    int line = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("row " + std::to_string(++line));
        Restart("ISO", row.unit);
        bool inch = std::string(row.unit) == "in";
        model().FaultCheck = true;
        if (inch) Size("1.1811", "1.5748");
        Choose(row.type);
        EXPECT_EQ(current().type(), row.type);
        for (const auto& [item, text] : row.texts) {
            EXPECT_EQ(Text(item), text) << "DCombo(" << item << ")";
            EXPECT_DOUBLE_EQ(current().at(GlobalHridel::ParameterRow(item).valueIndex), vbrt::Val(text)) << item;
        }
        EXPECT_EQ(current().at(kStandardSize), 0);  // the setting DefaultNormalizing is off
        if (row.centre) {
            // The button centres with the value 11 the new feature holds (the key's new length,
            // the undercut's new width).
            ASSERT_EQ(centred.count(row.centre), 1u);
            if (row.type == Keyway || row.type == UndercutD) {
                EXPECT_DOUBLE_EQ(centred[row.centre], vbrt::Val(Text(row.type == Keyway ? 7 : 27)));
            }
        } else {
            EXPECT_TRUE(centred.empty());
        }
    }
    Restart("ISO", "mm");
    Choose(LockNutThread);
    EXPECT_EQ(form().cboThreadChar.ListIndex(), 0);
    Restart("ISO", "in");
    Choose(LockNutThread);
    EXPECT_EQ(form().cboThreadChar.ListIndex(), 1);
    EXPECT_EQ(current().at(16), 1);
}

// Spanner flats: strict thresholds on the element's size in single precision, in mm and inch.
TEST_F(FeatureTabsTest, SpannerFlatsThresholds) {
    struct Row {
        const char* unit;
        const char* d;
        const char* l;
        const char* width;
        const char* length;
    } rows[] = {
        {"mm", "80", "84", "60", "60"},       {"mm", "80.01", "84.01", "80", "80"},
        {"mm", "5", "6", "5", "6"},           {"mm", "12.5", "14.5", "12", "10"},
        {"in", "3.1496", "3.307", "2.3622", "2.3622"},  // 80 and 84 mm: the next rows
        {"in", "3.15", "3.31", "3.1496", "3.1496"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.unit) + " " + row.d + " x " + row.l);
        Restart("ISO", row.unit);
        Size(row.d, row.l);
        Choose(SpannerFlats);
        EXPECT_EQ(Text(67), row.width);
        EXPECT_EQ(Text(69), row.length);
    }
}

// The undercut's side by the element's place; form D keeps its side; a ring groove on a shaft
// of one element ends on the left.
TEST_F(FeatureTabsTest, SideOfTheNewFeature) {
    struct Row {
        int count, current, type;
        double nextDiameter;  // of element current + 1
        double sideBefore, side;
    } rows[] = {
        /* 1 */ {3, 1, UndercutA, 30, 0, 1},     // first: right
        /* 2 */ {3, 3, UndercutB, 0, 1, 0},      // last: left
        /* 3 */ {3, 2, UndercutDinA, 41, 0, 1},  // the next one thicker: right
        /* 4 */ {3, 2, UndercutG, 30, 1, 0},     // equal: left
        /* 5 */ {1, 1, UndercutF, 0, 0, 1},      // one element: right
        /* 6 */ {3, 1, UndercutD, 30, 0, 0},     // form D: as it was
        /* 7 */ {3, 2, UndercutD, 40, 1, 1},
        /* 8 */ {1, 1, RingGroove, 0, 1, 0},     // one element: left last
        /* 9 */ {3, 3, RingGroove, 0, 0, 1},     // last: right
        /* 10 */ {3, 2, Keyway, 40, 1, 0},       // a key starts on the left
    };
    int line = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("row " + std::to_string(++line));
        Restart(row.type == UndercutDinA ? "DIN" : "ISO", "mm");
        model().OuterCount = static_cast<int16_t>(row.count);
        model().CurrentElement = static_cast<int16_t>(row.current);
        if (row.current < row.count) model().Outer(row.current + 1).at(kDiameter) = row.nextDiameter;
        current().at(kFeatureSide) = row.sideBefore;
        editor().ShowElementInControls();
        Choose(row.type);
        EXPECT_EQ(current().at(kFeatureSide), row.side);
        EXPECT_EQ(form().Option2.Value(), row.side == 1);
    }
}

// Every feature tab gives the element a feature that fits it, whatever the inputs showed before
// (the ring groove of another element): the calculation takes it, and a ring groove's distance,
// width and rest add up to the element's length. Long and short elements, in mm and inch, with
// the autocontrol on and off.
TEST_F(FeatureTabsTest, EveryTabStoresAFeatureThatFitsItsElement) {
    const int types[] = {RingGroove, Keyway,   LockNutThread, Cone,         UndercutA,    UndercutB, UndercutD,
                         UndercutF,  UndercutG, CrossHole,    ReliefNotchA, ReliefNotchB, Prism,     SpannerFlats};
    const struct {
        const char *unit, *d, *l;
    } sizes[] = {{"mm", "30", "100"}, {"mm", "30", "3"}, {"in", "1.1811", "4"}, {"in", "1.1811", "0.12"}};
    for (const auto& [unit, d, length] : sizes) {
        for (const bool checked : {true, false}) {
            for (int type : types) {
                SCOPED_TRACE(std::string(unit) + ", length " + length + ", type " + std::to_string(type) +
                             (checked ? ", autocontrol" : ""));
                Restart("ISO", unit);
                for (int i : {3, 8, 13, 14, 15}) form().cmdCenter(i).OnClick = [this, i] { editor().CentreFeature(i); };
                model().FaultCheck = checked;
                // The first element's groove leaves its sizes in the inputs: a rest of 11.7.
                model().CurrentElement = 1;
                model().Outer(1).at(kLength) = 100;
                Feature(RingGroove, false);
                for (auto [item, text] : {std::pair{1, "4.5"}, {2, "2.15"}, {3, "18"}, {4, "11.7"}}) {
                    form().DCombo(item).SetText(text);
                    editor().StoreElementFromControls();
                }
                ASSERT_EQ(model().Outer(1).at(18), 11.7);
                editor().SelectElement(2);
                Size(d, length);
                Choose(type);
                const ShaftElement& e = current();
                std::string values;
                for (int n = 11; n <= 18; ++n) values += " " + vbrt::CStr(e.at(n));
                SCOPED_TRACE("values 11..18:" + values);
                EXPECT_EQ(e.type(), type);
                EXPECT_TRUE(InputRules::ElementSizes(e));
                const std::optional<InputRules::FeatureFault> fault = InputRules::FeatureOutOfRange(e, unit);
                EXPECT_FALSE(fault) << fault->Describe(2);
                if (type == RingGroove) EXPECT_NEAR(e.at(12) + e.at(11) + e.at(18), e.l(), 1e-9 * e.l());
            }
        }
    }
}

// The mouse released over the feature tab already chosen applies the starting values again; a
// tab chosen from code applies none; one change is one undo level.
TEST_F(FeatureTabsTest, WhenStartingValuesApply) {
    Choose(Keyway);
    for (auto [item, typed] : {std::pair{5, "9"}, {7, "20"}}) {
        form().DCombo(item).SetText(typed);
        form().DCombo(item).OnLostFocus();
    }
    ASSERT_EQ(current().at(12), 9);
    ASSERT_EQ(current().at(11), 20);
    form().TabStrip3.UserSelectTab(form().TabStrip3.SelectedIndex());
    EXPECT_EQ(Text(5), "8");
    EXPECT_EQ(current().at(12), 8);
    EXPECT_EQ(current().at(11), 36);
    // One undo restores the element as the user left it (no level with the key's length
    // alone changed), and redo the starting values.
    editor().UndoCommand();
    EXPECT_EQ(current().at(12), 9);
    EXPECT_EQ(current().at(11), 20);
    editor().RedoCommand();
    EXPECT_EQ(current().at(12), 8);
    EXPECT_EQ(current().at(11), 36);
    editor().ShowElementInControls();

    // From code: the frame is shown, the element keeps its type and sizes.
    form().TabStrip3.Select(5);
    EXPECT_TRUE(form().fra(5).Visible());
    EXPECT_FALSE(form().fra(3).Visible());
    EXPECT_EQ(current().type(), Keyway);
    EXPECT_EQ(current().at(12), 8);
    // The mouse released after it (a new element dropped on the picture) applies them.
    form().TabStrip3.OnMouseUp(forms::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(current().type(), Cone);
    EXPECT_EQ(Text(16), "40");

    editor().UndoCommand();
    EXPECT_EQ(current().type(), Keyway);
    EXPECT_EQ(current().at(12), 8);
    editor().UndoCommand();
    EXPECT_EQ(current().at(12), 9);
    EXPECT_EQ(current().at(11), 20);
}

// The standard-size flag after a change follows the setting; the new frame's switch and the
// inputs it locks show that flag (undercuts too, whose switch the change sets on its way).
TEST_F(FeatureTabsTest, StandardSizeFlagAfterAChange) {
    struct Row {
        bool defaultNormalizing;
        int type, input;
    } rows[] = {{false, RingGroove, 1}, {true, RingGroove, 1}, {false, UndercutA, 17},
                {true, UndercutA, 17},  {false, Keyway, 5},    {true, UndercutDinB, 48}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + (row.defaultNormalizing ? " on" : " off"));
        Restart(row.type == UndercutDinB ? "DIN" : "ISO", "mm");
        model().DefaultNormalizing = row.defaultNormalizing;
        Choose(row.type);
        EXPECT_EQ(current().at(kStandardSize), row.defaultNormalizing ? 1 : 0);
        EXPECT_EQ(form().chkNormalizing(row.type).Value(), row.defaultNormalizing ? 1 : 0);
        EXPECT_EQ(form().DCombo(row.input).Enabled(), !row.defaultNormalizing);
        // Shown again, nothing changes.
        editor().ShowElementInControls();
        EXPECT_EQ(form().chkNormalizing(row.type).Value(), row.defaultNormalizing ? 1 : 0);
    }
}

// Standard-table corner cases: a key on an element shorter than every standard length (18 for
// d 30) is as long as its element, which it fits; a thread above every lock nut takes the default
// pitch and half its element, whether or not the input check is on.
TEST_F(FeatureTabsTest, BeyondTheStandardTables) {
    Size("30", "10");
    Choose(Keyway);
    EXPECT_EQ(Text(7), "10");
    EXPECT_EQ(current().at(11), 10);

    Restart("ISO", "mm");
    model().FaultCheck = true;
    Size("250", "40");
    Choose(LockNutThread);
    EXPECT_EQ(Text(70), "18");
    EXPECT_EQ(Text(12), "20");
    EXPECT_EQ(Text(14), "20");

    Restart("ISO", "mm");
    Size("120", "150");
    Choose(LockNutThread);
    EXPECT_EQ(Text(12), "75");
    EXPECT_EQ(Text(14), "75");
}

// A feature whose standard table has no row for the diameter (the table missing, or ending
// below it) keeps the sizes the frame showed, another element's: the user is told so once, and
// the element does not claim to follow standard sizes, so its inputs stay open.
TEST_F(FeatureTabsTest, NoStandardRowForTheDiameter) {
    struct Row {
        const char* missingTable;  // removed from the data folder ("" none)
        const char* diameter;
        int type, input;
        bool warned;
    } rows[] = {
        /* 1 */ {"", "30", Keyway, 5, false},
        /* 2 */ {"keys.cbf", "35", Keyway, 5, true},
        /* 3 */ {"", "260", Keyway, 5, true},
        /* 4 */ {"retrings.cbf", "35", RingGroove, 1, true},
        /* 5 */ {"necks1.cbf", "35", UndercutA, 17, true},
        /* 6 */ {"", "23", RingGroove, 1, true},     // DIN 471 has 22 and 24
        /* 7 */ {"", "32", LockNutThread, 10, true},  // KM 6 is M30, KM 7 M35
        /* 8 */ {"", "35", LockNutThread, 10, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.missingTable) + " d " + row.diameter + " type " + std::to_string(row.type));
        ASSERT_TRUE(root.copyFromInstall("data"));
        if (*row.missingTable) std::filesystem::remove(root.native(std::string("data/") + row.missingTable));
        Restart("ISO", "mm");
        model().DefaultNormalizing = true;
        Size(row.diameter, "60");
        form().DCombo(row.input).SetText("8");
        win::recorder().clear();
        Choose(row.type);
        const std::vector<win::Event> shown = win::recorder().events("messagebox");
        if (!row.warned) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(current().at(kStandardSize), 1);
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].field("text").find(std::string("diameter ") + row.diameter), std::string::npos)
            << shown[0].field("text");
        EXPECT_EQ(current().at(kStandardSize), 0);
        EXPECT_EQ(form().chkNormalizing(row.type).Value(), 0);
        EXPECT_TRUE(form().DCombo(row.input).Enabled());
    }
}

// Every feature and edge tab shows a picture of its own: tabs of different pictures look
// different, and none is blank.
TEST_F(FeatureTabsTest, EveryTabShowsItsPicture) {
    for (const char* standard : {"ISO", "DIN"}) {
        SCOPED_TRACE(standard);
        Restart(standard, "mm");
        frmMain& f = form();
        std::map<std::string, forms::Picture> seen;
        for (forms::TabStrip* strip : {&f.TabStrip1, &f.TabStrip2, &f.TabStrip3}) {
            ASSERT_EQ(strip->GetImageList(), &f.ImageList1);
            for (int k = 1; k <= strip->Count(); ++k) {
                const std::string image = strip->Tabs(k).Image;
                SCOPED_TRACE(strip->Name() + " tab " + std::to_string(k) + " picture " + image);
                const forms::Picture& p = f.ImageList1.Item(std::stoi(image)).picture;
                ASSERT_FALSE(p.Empty());
                int inked = 0;
                for (int y = 0; y < p.Height(); ++y)
                    for (int x = 0; x < p.Width(); ++x) inked += p.Pixel(x, y) != forms::vbWhite;
                EXPECT_GT(inked, 20);
                for (const auto& [other, picture] : seen) {
                    if (other == image) continue;
                    EXPECT_FALSE(p.SamePixels(picture)) << "same as picture " << other;
                }
                seen[image] = p;
            }
        }
    }
}

// The toolbar's pictures under their sixteen keys (16 x 16) and the eleven drag cursors
// (32 x 32): each inked on its background and unlike every other of its list; every toolbar
// button that is no separator shows the picture of its key.
TEST_F(FeatureTabsTest, ToolbarPicturesAndDragCursorsAreDrawn) {
    frmMain& f = form();
    struct List {
        forms::ImageList* list;
        int count, size;
        forms::Color background;
    };
    for (const List& l : {List{&f.ImageList3, 16, 16, 0xC0C0C0}, List{&f.ImageList2, 11, 32, forms::vbWhite}}) {
        SCOPED_TRACE(l.list->Name());
        ASSERT_EQ(l.list->Count(), l.count);
        for (int i = 1; i <= l.count; ++i) {
            const forms::Picture& p = l.list->Item(i).picture;
            SCOPED_TRACE("picture " + std::to_string(i) + " " + l.list->Item(i).Key);
            ASSERT_EQ(p.Width(), l.size);
            ASSERT_EQ(p.Height(), l.size);
            int inked = 0;
            for (int y = 0; y < p.Height(); ++y)
                for (int x = 0; x < p.Width(); ++x) inked += p.Pixel(x, y) != l.background;
            EXPECT_GT(inked, l.size * 2);
            for (int j = 1; j < i; ++j) EXPECT_FALSE(p.SamePixels(l.list->Item(j).picture)) << "same as " << j;
        }
    }
    for (const char* key : {"open", "save", "copy", "paste", "measure", "record", "help", "scn", "wizard", "HTMLrecord",
                            "OuterShaftShoulderx", "InnerShaftShoulderx", "OuterShaftShoulder", "InnerShaftShoulder",
                            "InfoWnd", "lt"})
        EXPECT_NO_THROW(f.ImageList3.Item(key)) << key;
    for (int i = 1; i <= f.Toolbar.Count(); ++i) {
        const forms::ToolbarButton& b = f.Toolbar.Buttons(i);
        if (b.Style == forms::tbrSeparator) continue;
        EXPECT_EQ(b.Image, b.Key);
        EXPECT_NO_THROW(f.ImageList3.Item(b.Image)) << b.Key;
    }
}

// Every feature frame holds a sketch of its feature at the picture's own size: outlines, the
// feature's edges in red and dimensions in blue; no two alike (the undercuts F and G name the
// slope's angle only for the standards that ask for it); a plain element has nothing to show.
TEST_F(FeatureTabsTest, EveryFeatureFrameShowsItsSketch) {
    frmMain& f = form();
    const std::vector<std::pair<const char*, forms::Image*>> images = {
        {"Image1", &f.Image1},         {"Image2", &f.Image2},         {"Image3", &f.Image3},
        {"Image4", &f.Image4},         {"Image5", &f.Image5},         {"Image6", &f.Image6},
        {"Image7", &f.Image7},         {"Image8", &f.Image8},         {"image9(0)", &f.image9(0)},
        {"image9(1)", &f.image9(1)},   {"Image10(0)", &f.Image10(0)}, {"Image10(1)", &f.Image10(1)},
        {"Image11", &f.Image11},       {"Image12", &f.Image12},       {"Image13", &f.Image13},
        {"Image14", &f.Image14},       {"Image15", &f.Image15},       {"Image16", &f.Image16},
    };
    std::map<std::string, const forms::Picture*> seen;
    for (const auto& [name, image] : images) {
        SCOPED_TRACE(name);
        const forms::Picture& p = image->GetPicture();
        ASSERT_FALSE(p.Empty());
        EXPECT_EQ(p.Width(), static_cast<int>(std::lround(image->Width() / 15)));
        EXPECT_EQ(p.Height(), static_cast<int>(std::lround(image->Height() / 15)));
        int outline = 0, feature = 0, dimension = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                const forms::Color c = p.Pixel(x, y);
                outline += c == forms::vbBlack;
                feature += forms::RedOf(c) >= 180 && forms::GreenOf(c) < 80 && forms::BlueOf(c) < 80;
                dimension += forms::BlueOf(c) >= 150 && forms::RedOf(c) < 80;
            }
        EXPECT_GT(outline, 150);
        EXPECT_GT(feature, 40);
        EXPECT_GT(dimension, 60);
        for (const auto& [other, picture] : seen) EXPECT_FALSE(p.SamePixels(*picture)) << "same as " << other;
        seen[name] = &p;
    }
    const forms::Picture plain = FeaturePictures::Draw(1, false, 40, 30);
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) ASSERT_EQ(plain.Pixel(x, y), forms::vbWhite);
}

// The undercut's edge on its side: leaving edge kind 1 starts at the sixth listed size and 45
// degrees, raised to the table's least size (DIN 509 r 0.6 for d 30).
TEST_F(FeatureTabsTest, UndercutSetsItsEdge) {
    Choose(UndercutA);
    EXPECT_EQ(form().TabStrip2.SelectedIndex(), 3);
    EXPECT_EQ(current().at(kRightEdgeKind), 3);
    EXPECT_EQ(form().Combo4.Text(), "0.6");
    EXPECT_EQ(form().Combo7.Text(), "45");
    EXPECT_EQ(current().at(kRightEdgeAngle), 45);
    EXPECT_EQ(form().TabStrip1.SelectedIndex(), 1);
    EXPECT_FALSE(form().Combo3.Visible());
}

// The edge tabs: leaving kind 1 starts a small edge at 45 degrees; the inputs each kind shows;
// the kind is stored when the mouse is released.
TEST_F(FeatureTabsTest, EdgeKinds) {
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        Restart("ISO", unit);
        frmMain& f = form();
        f.Combo3.SetText("2");
        f.Combo6.SetText("30");
        f.TabStrip1.UserSelectTab(2);
        EXPECT_EQ(f.Combo3.Text(), std::string(unit) == "in" ? "0.05" : "0.5");
        EXPECT_EQ(f.Combo6.Text(), "45");
        EXPECT_EQ(current().at(kLeftEdgeKind), 2);
        EXPECT_DOUBLE_EQ(current().at(kLeftEdgeSize), std::string(unit) == "in" ? 0.05 : 0.5);
    }
    frmMain& f = form();
    // From a kind other than 1 the size and angle stay.
    f.Combo3.SetText("1");
    f.Combo6.SetText("30");
    f.Combo3.OnLostFocus();
    f.TabStrip1.UserSelectTab(3);
    EXPECT_EQ(f.Combo3.Text(), "1");
    EXPECT_EQ(f.Combo6.Text(), "30");
    struct Row {
        int kind;
        bool size, angle;
    } rows[] = {{1, false, false}, {2, true, true}, {3, true, true}, {4, true, false}, {5, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        f.TabStrip2.UserSelectTab(row.kind);
        EXPECT_EQ(current().at(kRightEdgeKind), row.kind);
        EXPECT_EQ(f.Combo4.Visible(), row.size);
        EXPECT_EQ(f.FindControl("Label19", 1).Visible(), row.size);
        EXPECT_EQ(f.Combo7.Visible(), row.angle);
        EXPECT_EQ(f.FindControl("Label21", 1).Visible(), row.angle);
        // Another element of the same kind shows the same inputs.
        model().CurrentElement = 3;
        current().at(kRightEdgeKind) = row.kind;
        editor().ShowElementInControls();
        EXPECT_EQ(f.Combo7.Visible(), row.angle);
        model().CurrentElement = 2;
        editor().ShowElementInControls();
    }
    // A tab chosen from code stores nothing.
    f.TabStrip2.Select(3);
    EXPECT_EQ(current().at(kRightEdgeKind), 5);
}

// The feature tabs each standard offers, in order, with their pictures.
TEST_F(FeatureTabsTest, TabsOfEachStandard) {
    struct Row {
        const char* standard;
        std::vector<int> types, pictures;
    } rows[] = {
        {"ISO", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17}, {1, 13, 14, 15, 2, 16, 17, 18, 16, 17, 22, 21, 20, 23, 24}},
        {"DIN", {1, 2, 3, 4, 5, 11, 12, 7, 6, 10, 9, 13, 14, 15, 16, 17},
         {1, 13, 14, 15, 2, 17, 16, 17, 16, 17, 16, 22, 21, 20, 23, 24}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.standard);
        Restart(row.standard, "mm");
        forms::TabStrip& strip = form().TabStrip3;
        ASSERT_EQ(strip.Count(), static_cast<int>(row.types.size()));
        for (int k = 1; k <= strip.Count(); ++k) {
            EXPECT_EQ(strip.Tabs(k).Tag, std::to_string(row.types[k - 1])) << k;
            EXPECT_EQ(strip.Tabs(k).Image, std::to_string(row.pictures[k - 1])) << k;
        }
        // Forms F and G show the picture of the standard.
        bool din = std::string(row.standard) == "DIN";
        EXPECT_EQ(form().image9(0).Visible(), !din);
        EXPECT_EQ(form().image9(1).Visible(), din);
        EXPECT_EQ(form().Image10(1).Visible(), din);
        // Every tab shows its own frame alone.
        for (int k = 1; k <= strip.Count(); ++k) {
            strip.Select(k);
            for (int n = 1; n <= 17; ++n) EXPECT_EQ(form().fra(n).Visible(), n == row.types[k - 1]) << k << " " << n;
        }
    }
}

// The edge tabs show the pictures of their kinds.
TEST_F(FeatureTabsTest, EdgeTabPictures) {
    const char* const left[] = {"1", "11", "10", "9", "12"};
    const char* const right[] = {"4", "7", "6", "5", "8"};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(form().TabStrip1.Tabs(k).Image, left[k - 1]) << k;
        EXPECT_EQ(form().TabStrip2.Tabs(k).Image, right[k - 1]) << k;
    }
    EXPECT_EQ(form().TabStrip1.GetImageList(), &form().ImageList1);
}

// The pictures open enlarged; the strip's pointer is the arrow unless an element is dragged.
TEST_F(FeatureTabsTest, PicturesAndPointer) {
    frmMain& f = form();
    EXPECT_EQ(f.Image2.Container(), &f.fra(3));
    EXPECT_EQ(f.Image15.Container(), &f.fra(15));
    EXPECT_TRUE(f.Image2.Stretch());
    // A click opens the zoom window on the picture clicked, titled with its feature's frame.
    f.Image2.SetPicture(forms::Picture(20, 10, forms::vbWhite));
    f.Image2.OnClick();
    auto* zoom = dynamic_cast<frmPicZoom*>(runtime.FindForm("frmPicZoom"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->Visible());
    EXPECT_EQ(zoom->pic1.GetPicture().Width(), 20);

    bool dragging = true;
    f.ElementDragging = [&] { return dragging; };
    f.TabStrip3.SetMousePointer(forms::vbCrosshair);
    f.TabStrip3.OnMouseMove(0, 0, 10, 10);
    EXPECT_EQ(f.TabStrip3.MousePointer(), forms::vbCrosshair);
    dragging = false;
    f.TabStrip3.OnMouseMove(0, 0, 10, 10);
    EXPECT_EQ(f.TabStrip3.MousePointer(), forms::vbArrow);
}

// Typed values in the dimension inputs, taken when the input is left: fractions and edge
// limits corrected, an empty text the least size, a number read as a protocol's ("4e1"); what
// is no number is refused in a warning, the input showing the element's value again.
TEST_F(FeatureTabsTest, TypedDimensions) {
    struct Row {
        const char* control;
        const char* text;
        const char* shown;
        int value;
        double stored;
        bool refused;
    } rows[] = {
        /* 1 */ {"Combo1", "2 3/4", "2.75", kDiameter, 2.75, false},
        /* 2 */ {"Combo1", "", "30", kDiameter, 30, false},  // a blank box keeps the stored value
        /* 3 */ {"Combo1", "abc", "30", kDiameter, 30, true},
        /* 4 */ {"Combo1", "1 2", "30", kDiameter, 30, true},
        /* 5 */ {"Combo2", ".5", "0.5", kLength, 0.5, false},
        /* 6 */ {"Combo2", "4e1", "40", kLength, 40, false},
        /* 7 */ {"Combo3", "1/2", "0.5", kLeftEdgeSize, 0.5, false},
        /* 8 */ {"Combo6", "3", "0", kLeftEdgeAngle, 0, true},  // outside 5 - 89 degrees
        /* 9 */ {"Combo6", "95", "0", kLeftEdgeAngle, 0, true},
        /* 10 */ {"Combo7", "4..5", "0", kRightEdgeAngle, 0, true},
        /* 11 */ {"Combo60", "22,5", "22.5", kFeatureAngle, 22.5, false},
        /* 12 */ {"Combo60", "x", "0", kFeatureAngle, 0, true},
        /* 13 */ {"Combo2", "1'000", "1000", kLength, 1000, false},
        /* 14 */ {"Combo1", "1'200", "1200", kDiameter, 1200, false},
    };
    int line = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("row " + std::to_string(++line));
        Restart("ISO", "mm");
        current().at(kLeftEdgeKind) = 2;
        current().at(kRightEdgeKind) = 2;
        editor().ShowElementInControls();
        auto& box = static_cast<forms::ComboBox&>(form().FindControl(row.control));
        const size_t boxes = win::recorder().events("messagebox").size();
        bool undo = editor().History().CanUndo();
        box.SetFocus();
        box.SetText(row.text);  // as pasted: the key filter lets no letter in
        form().Combo28.SetFocus();
        EXPECT_EQ(box.Text(), row.shown);
        EXPECT_DOUBLE_EQ(current().at(row.value), row.stored);
        EXPECT_EQ(win::recorder().events("messagebox").size() - boxes, row.refused ? 1u : 0u);
        EXPECT_EQ(form().ActiveControl() == &box, row.refused);
        if (row.refused) {
            EXPECT_EQ(editor().History().CanUndo(), undo);
        }
    }
    // A blank length in inches keeps the stored one too.
    Restart("ISO", "in");
    const std::string shown = form().Combo2.Text();
    const double length = current().l();
    form().Combo2.SetText("");
    form().Combo2.OnLostFocus();
    EXPECT_EQ(form().Combo2.Text(), shown);
    EXPECT_DOUBLE_EQ(current().l(), length);
}

// Keys in the dimension inputs, typed as a user does: Enter moves on and stores, a refused key
// beeps and stays out with the keys after it (never gluing the digits around it), a blank goes
// into the diameter but not into an edge size.
TEST_F(FeatureTabsTest, KeysInTheDimensionInputs) {
    current().at(kLeftEdgeKind) = 2;
    editor().ShowElementInControls();
    forms::UiScript script(runtime);
    script.Load(
        "set frmMain.Combo1 4a5\n"
        "key frmMain.Combo1 {ENTER}\n");
    size_t beeps = Beeps();
    script.Run();
    EXPECT_EQ(current().d(), 4);
    EXPECT_EQ(Beeps() - beeps, 2u);
    EXPECT_NE(form().ActiveControl(), &form().Combo1);

    script.Load(
        "set frmMain.Combo1 \"1 1/2\"\n"
        "key frmMain.Combo1 {TAB}\n"
        "set frmMain.Combo3 \"1 5\"\n"
        "key frmMain.Combo3 {TAB}\n");
    script.Run();
    EXPECT_EQ(form().Combo1.Text(), "1.5");
    EXPECT_EQ(current().d(), 1.5);
    EXPECT_EQ(form().Combo3.Text(), "15");
}

// A person's list choice in a dimension input is handled at once and hands its text to the
// combo timer, which restores it should the list leave the input empty; a Click raised by code
// hands nothing over.
TEST_F(FeatureTabsTest, ListChoiceWritesBackLater) {
    frmMain& f = form();
    current().at(kRightEdgeKind) = 2;
    editor().ShowElementInControls();
    f.Combo1.AddItem("1 1/2");
    f.Combo1.UserSelect(f.Combo1.ListCount() - 1);
    EXPECT_EQ(f.Combo1.Text(), "1.5");
    EXPECT_EQ(current().d(), 1.5);
    EXPECT_EQ(f.ComboTimerWindow, f.Combo1.hWnd());
    EXPECT_EQ(f.tmrCombo.Tag(), "1.5");
    EXPECT_EQ(f.tmrCombo.Interval(), 1);
    for (forms::ComboBox* box : {&f.Combo2, &f.Combo4}) {
        SCOPED_TRACE(box->Name());
        box->UserSelect(3);
        EXPECT_EQ(f.ComboTimerWindow, box->hWnd());
        EXPECT_EQ(f.tmrCombo.Tag(), box->List(3));
    }
    EXPECT_DOUBLE_EQ(current().at(kRightEdgeSize), vbrt::Val(f.Combo4.List(3)));
    f.ComboTimerWindow = 0;
    f.Combo1.SetFocus();
    f.Combo2.SetListIndex(4);
    EXPECT_EQ(f.ComboTimerWindow, 0);
    EXPECT_DOUBLE_EQ(current().l(), vbrt::Val(f.Combo2.List(4)));
}

}  // namespace
