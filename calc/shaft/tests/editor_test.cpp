// The geometry editor through the main window: what the controls store, what they show for the
// feature set and the element's place, the element commands with undo and redo as a user gives
// them, the insertion point, the window's texts by standard, the layout of the feature inputs
// and the program's hooks.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shaft/feature_parameters.h"
#include "shaft/shaft_picture.h"
#include "shaft/shaft_program.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "vbrt/numtext.h"
#include "win/recorder.h"

using namespace shafttest;

namespace {

class EditorTest : public ShaftShellTest {
protected:
    void SetUp() override {
        ShaftShellTest::SetUp();
        Start("ISO");
    }
    void Start(const std::string& standard) {
        program.reset();
        GlobalHridel::InitParameterTable(standard, {});
        program = std::make_unique<ShaftProgram>();
        form().PlaceParameterControls();
        form().SetCaptions(standard);
        program->model = MakeShaft({{20, 30}, {30, 40}, {40, 50}});
        for (int i = 1; i <= 3; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind}) program->model.Outer(i).at(n) = 1;
        program->model.CurrentElement = 2;
        form().Show();
        editor().RefillElementList();
        editor().ShowElementInControls();
    }
    void TearDown() override {
        program.reset();
        ShaftShellTest::TearDown();
    }
    // Adds program messages to the message file and loads it again.
    void AddMessages(const std::string& entries) {
        root.write("bin/rotacalc.lng", root.read("bin/rotacalc.lng") + entries);
        MultiMsg::ResetMessages();
        MultiMsg::LoadMessages();
    }
    frmMain& form() { return program->frmMain; }
    ShaftEditor& editor() { return program->editor; }
    ShaftModel& model() { return program->model; }
    ShaftElement& current() { return model().Outer(model().CurrentElement); }
    std::unique_ptr<ShaftProgram> program;
};

// Texts typed into the controls and the values they store.
TEST_F(EditorTest, ControlsStoreTheirNumbers) {
    struct Row {
        int type;
        const char* control;
        int index;
        const char* text;
        int value;
        double stored;
    } rows[] = {
        /* 1 */ {Plain, "Combo1", -1, "12,5", kDiameter, 12.5},
        /* 2 */ {Plain, "Combo60", -1, "12,5", kFeatureAngle, 12},
        /* 3 */ {Plain, "Combo2", -1, "abc", kLength, 0},
        /* 4 */ {Plain, "Combo6", -1, "30,5", kLeftEdgeAngle, 30.5},
        /* 5 */ {Keyway, "DCombo", 5, "3,5", 12, 3},
        /* 6 */ {Keyway, "DCombo", 8, "-2", 14, -2},
        /* 7 */ {LockNutThread, "DCombo", 70, "1.5", 15, 1.5},
        /* 8 */ {UndercutF, "DCombo", 34, "2.5", 17, 2.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.control) + " " + row.text);
        current().at(kFeatureType) = row.type;
        editor().ShowElementInControls();
        auto& combo = static_cast<forms::ComboBox&>(form().FindControl(row.control, row.index));
        combo.SetText(row.text);
        editor().StoreElementFromControls();
        EXPECT_EQ(current().at(row.value), row.stored);
        EXPECT_EQ(current().type(), row.type);
    }
    // The thread kind comes from its list; no parameter input writes it.
    current().at(kFeatureType) = LockNutThread;
    editor().ShowElementInControls();
    form().cboThreadChar.SetListIndex(1);
    editor().StoreElementFromControls();
    EXPECT_EQ(current().at(16), 1);
    // While an element is being shown nothing is stored and no undo level is saved.
    editor().ShowingElement = true;
    form().Combo1.SetText("77");
    editor().StoreElementFromControls();
    EXPECT_NE(current().d(), 77);
    editor().ShowingElement = false;
}

// An edge angle outside 5 - 89 degrees is refused naming the box's limits, the stored angle shown
// again (as every box refuses what the calculation would not take); one within them is taken.
TEST_F(EditorTest, EdgeAnglesOutsideTheirLimitsAreRefused) {
    struct Row {
        int type;
        forms::ComboBox* box;
        int value;
        const char* text;
        double stored;
        bool said;
    } rows[] = {
        // type  box               value            typed  stored said
        /* 1 */ {Cone, &form().Combo6, kLeftEdgeAngle, "3", 30, true},
        /* 2 */ {Cone, &form().Combo6, kLeftEdgeAngle, "95", 30, true},
        /* 3 */ {Plain, &form().Combo7, kRightEdgeAngle, "4.9", 30, true},
        /* 4 */ {Plain, &form().Combo7, kRightEdgeAngle, "89.5", 30, true},
        /* 5 */ {Plain, &form().Combo6, kLeftEdgeAngle, "89", 89, false},
        /* 6 */ {Plain, &form().Combo6, kLeftEdgeAngle, "5", 5, false},
    };
    model().FaultCheck = false;  // the angles as typed, not capped by the element's radius
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box->Name() + " " + row.text);
        current().at(kFeatureType) = row.type;
        current().at(kLeftEdgeSize) = current().at(kRightEdgeSize) = 1;
        current().at(kLeftEdgeKind) = current().at(kRightEdgeKind) = 2;
        current().at(kLeftEdgeAngle) = current().at(kRightEdgeAngle) = 30;
        editor().ShowElementInControls();
        win::recorder().clear();
        row.box->SetText(row.text);
        row.box->OnLostFocus();
        EXPECT_DOUBLE_EQ(current().at(row.value), row.stored);
        std::vector<std::string> said;
        for (const win::Event& e : win::recorder().events("messagebox")) said.push_back(e.field("text"));
        if (!row.said) {
            EXPECT_TRUE(said.empty());
            continue;
        }
        EXPECT_EQ(row.box->Text(), "30");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(std::string("\"") + row.text + "\" is not taken: the box takes 5 - 89 degrees"),
                  std::string::npos)
            << said[0];
        EXPECT_TRUE(win::recorder().events("beep").empty());
    }
}

// A diameter or length below the 0.0001 the boxes show is refused naming the box's bound, the
// stored size shown again (it used to become 0.01 without a word); 0.0001 itself is taken.
TEST_F(EditorTest, SizesBelowWhatTheBoxesShowAreRefused) {
    const struct {
        forms::ComboBox* box;
        int value;
        const char* text;
        double taken;   // 0: refused
    } rows[] = {
        {&form().Combo1, kDiameter, "0.00005", 0},
        {&form().Combo2, kLength, "0.00009", 0},
        {&form().Combo1, kDiameter, "0.0001", 0.0001},
        {&form().Combo2, kLength, "0.0001", 0.0001},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box->Name() + " " + row.text);
        current().at(kFeatureType) = Plain;
        current().at(kDiameter) = 40;
        current().at(kLength) = 50;
        editor().ShowElementInControls();
        const std::string shown = row.box->Text();
        win::recorder().clear();
        row.box->SetText(row.text);
        row.box->OnLostFocus();
        std::vector<std::string> said;
        for (const win::Event& e : win::recorder().events("messagebox")) said.push_back(e.field("text"));
        if (row.taken > 0) {
            EXPECT_DOUBLE_EQ(current().at(row.value), row.taken);
            EXPECT_TRUE(said.empty()) << said[0];
            continue;
        }
        EXPECT_DOUBLE_EQ(current().at(row.value), row.value == kDiameter ? 40 : 50);
        EXPECT_EQ(row.box->Text(), shown);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(std::string("\"") + row.text + "\" is not taken: the box takes 0.0001 mm or more"),
                  std::string::npos)
            << said[0];
    }
}

// A feature input that loses the focus is validated before the element takes it; the
// corrected text stays on show.
TEST_F(EditorTest, FeatureInputIsValidatedBeforeItIsStored) {
    model().FaultCheck = true;
    current().at(kFeatureType) = Keyway;
    editor().ShowElementInControls();
    form().DCombo(6).SetText("20");  // deeper than the radius of 30 allows
    form().DCombo(6).OnLostFocus();
    EXPECT_EQ(form().DCombo(6).Text(), "14.98");
    EXPECT_DOUBLE_EQ(current().at(13), 14.98);
    form().DCombo(9).SetText("3 1/2");  // a count: the fraction read, then cut
    form().DCombo(9).OnLostFocus();
    EXPECT_EQ(form().DCombo(9).Text(), "3");
    form().DCombo(9).SetText("");
    form().DCombo(9).OnClick();
    EXPECT_EQ(current().at(16), 1);
    editor().UndoCommand();
    EXPECT_EQ(current().at(16), 3);
}

TEST_F(EditorTest, FeatureSetAndPlaceDecideTheControls) {
    struct Row {
        int special;
        bool stripsShown;
        double storedKind;
    } rows[] = {{0, true, 3}, {2, true, 1}, {1, false, 1}, {4, false, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.special);
        editor().Special = row.special;
        current().at(kLeftEdgeSize) = 1;  // an edge of no size is no edge whatever its tab
        editor().ShowElementInControls();
        EXPECT_EQ(form().TabStrip1.Visible(), row.stripsShown);
        form().TabStrip1.Select(3);
        editor().StoreElementFromControls();
        EXPECT_EQ(current().at(kLeftEdgeKind), row.storedKind);
        current().at(kLeftEdgeKind) = 1;
    }
    editor().Special = 0;
    // zleva/zprava by the element's place; the cone's join only between two elements.
    struct Place {
        int element;
        bool left, right, join;
    } places[] = {{1, false, true, false}, {2, true, true, true}, {3, true, false, false}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.element);
        model().CurrentElement = static_cast<int16_t>(p.element);
        current().at(kFeatureType) = Cone;
        editor().ShowElementInControls();
        EXPECT_EQ(form().Command15.Enabled(), p.left);
        EXPECT_EQ(form().Command16.Enabled(), p.right);
        EXPECT_EQ(form().Command14.Enabled(), p.join);
        EXPECT_FALSE(form().Combo3.Visible());
        current().at(kFeatureType) = Plain;
    }
    // Standard sizes lock the inputs the standard tables fill, not the key length.
    model().CurrentElement = 2;
    current().at(kFeatureType) = Keyway;
    current().at(kStandardSize) = 1;
    editor().ShowElementInControls();
    EXPECT_EQ(form().chkNormalizing(3).Value(), 1);
    for (auto [r, enabled] : {std::pair{5, false}, {6, false}, {7, true}, {8, true}, {9, true}})
        EXPECT_EQ(form().DCombo(r).Enabled(), enabled) << r;
    form().chkNormalizing(3).SetValue(0);
    EXPECT_EQ(current().at(kStandardSize), 0);
    EXPECT_TRUE(form().DCombo(5).Enabled());
}

TEST_F(EditorTest, UndercutSideFollowsTheElementsPlace) {
    struct Row {
        int count, current, side;
        bool leftEnabled, rightEnabled;
        int shownSide;
        bool shown;  // shown as stored, or set up for a feature the user chose
    } rows[] = {
        // A stored undercut keeps its side; the side the place rules out stays on while held.
        /* 1 */ {3, 1, 0, true, true, 0, true},
        /* 2 */ {3, 3, 1, true, true, 1, true},
        /* 3 */ {3, 2, 1, true, true, 1, true},
        /* 4 */ {3, 1, 1, false, true, 1, true},
        /* 5 */ {1, 1, 0, true, false, 0, true},
        // A feature the user puts on an end element goes to its inner side.
        /* 6 */ {3, 1, 0, false, true, 1, false},
        /* 7 */ {3, 3, 1, true, false, 0, false},
        /* 8 */ {3, 2, 1, true, true, 1, false},
        /* 9 */ {1, 1, 1, true, false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.count) + " " + std::to_string(row.current) + (row.shown ? " shown" : " chosen"));
        model().OuterCount = static_cast<int16_t>(row.count);
        model().CurrentElement = static_cast<int16_t>(row.current);
        current().at(kFeatureType) = UndercutA;
        current().at(kFeatureSide) = row.side;
        editor().ShowElementInControls();
        if (!row.shown) editor().UpdateFeatureSideOptions();
        EXPECT_EQ(form().Option1.Enabled(), row.leftEnabled);
        EXPECT_EQ(form().Option2.Enabled(), row.rightEnabled);
        EXPECT_EQ(current().at(kFeatureSide), row.shownSide);
        EXPECT_EQ(form().Option2.Value(), row.shownSide == 1);
        current().at(kFeatureType) = Plain;
    }
}

// Element commands and undo as the user gives them.
TEST_F(EditorTest, ElementCommandsWithUndoAndRedo) {
    auto table = [&] {
        std::string t = std::to_string(model().CurrentElement) + "|";
        for (int i = 1; i <= model().OuterCount; ++i) t += (i > 1 ? " " : "") + vbrt::CStr(model().Outer(i).d());
        return t;
    };
    form().Command2.UserClick();  // add after element 2: between 30 and 40
    EXPECT_EQ(table(), "3|20 30 36 40");
    EXPECT_EQ(form().Combo28.ListCount(), 4);
    form().Combo1.SetText("33");
    editor().StoreElementFromControls();
    EXPECT_EQ(table(), "3|20 30 33 40");
    form().mnu_Undo.RunShortcut();
    EXPECT_EQ(table(), "3|20 30 36 40");
    form().mnu_Undo.UserClick();
    EXPECT_EQ(table(), "2|20 30 40");
    EXPECT_EQ(form().Combo28.ListCount(), 3);
    form().mnu_Redo.RunShortcut();
    EXPECT_EQ(table(), "3|20 30 36 40");
    EXPECT_EQ(form().Combo28.ListCount(), 4);
    EXPECT_EQ(form().Combo28.ListIndex(), 2);
    form().Command3.UserClick();  // remove the current element
    EXPECT_EQ(table(), "3|20 30 40");
    form().Command15.UserClick();  // the diameter of the left neighbour
    EXPECT_EQ(table(), "3|20 30 30");
    form().mnu_Undo.RunShortcut();
    EXPECT_EQ(table(), "3|20 30 40");
    // In the calculation view the Edit menu offers neither.
    model().CalcRunning = true;
    form().mnu_Edit.UserClick();
    EXPECT_FALSE(form().mnu_Undo.Enabled());
    EXPECT_FALSE(form().mnu_Redo.Enabled());
    model().CalcRunning = false;
    // A loaded shaft starts a new history.
    editor().ShaftReplaced();
    form().mnu_Edit.UserClick();
    EXPECT_FALSE(form().mnu_Undo.Enabled());
    // Full and single tables.
    while (model().OuterCount < 25) form().Command1.UserClick();
    EXPECT_FALSE(form().Command1.Enabled());
    EXPECT_FALSE(form().Command2.Enabled());
    while (model().OuterCount > 1) form().Command3.UserClick();
    EXPECT_FALSE(form().Command3.Enabled());
}

// Ctrl+Z takes back an edit to the shaft exactly as it was before it, and a box left as it shows
// its element's value changes nothing: a ring groove stored with a rest that does not fit its
// element (11.7 on 100) keeps it, whichever box of its element the focus passes through.
TEST_F(EditorTest, UndoAndBoxesLeftUnchangedKeepTheShaftExactly) {
    model().FaultCheck = true;
    model().CurrentElement = 1;
    current().at(kLength) = 100;
    current().at(kFeatureType) = RingGroove;
    for (auto [value, size] : {std::pair{12, 4.5}, {11, 2.15}, {14, 18.0}, {18, 11.7}}) current().at(value) = size;
    // Every value of every element (the drawing's own figures aside).
    auto table = [&] {
        std::vector<std::array<double, ShaftElement::kValueCount + 1>> values;
        for (int i = 1; i <= model().OuterCount; ++i) values.push_back(model().Outer(i).values);
        return values;
    };
    const auto before = table();
    auto leaveEveryBox = [&] {
        for (forms::ComboBox* box : {&form().Combo1, &form().Combo2, &form().Combo3, &form().Combo4, &form().Combo6,
                                     &form().Combo7, &form().Combo60})
            box->OnLostFocus();
        for (int item = 1; item <= 4; ++item) form().DCombo(item).OnLostFocus();
    };
    editor().SelectElement(1);
    leaveEveryBox();
    EXPECT_EQ(table(), before);
    editor().SelectElement(2);
    form().Combo1.SetText("35");
    form().Combo1.OnLostFocus();
    ASSERT_EQ(model().Outer(2).d(), 35);
    form().mnu_Undo.RunShortcut();
    EXPECT_EQ(table(), before);
    editor().SelectElement(1);
    leaveEveryBox();
    EXPECT_EQ(table(), before);
}

// A box left as it shows its value is no edit, but one a check hands over is checked: a cross
// hole made wider moves its centre, unchanged in its own box, away from the element's far end.
TEST_F(EditorTest, AnInputACheckHandsOverIsCheckedUnchanged) {
    model().FaultCheck = true;
    current().at(kFeatureType) = CrossHole;
    for (auto [value, size] : {std::pair{11, 4.0}, {12, 37.0}, {13, 0.0}}) current().at(value) = size;
    editor().ShowElementInControls();
    form().DCombo(54).SetText("10");
    form().DCombo(54).OnLostFocus();
    EXPECT_DOUBLE_EQ(current().at(11), 10);
    EXPECT_LE(current().at(12), 35);  // the centre at least a radius from the end of 40
}

// A number typed with more digits than a box shows (four decimals) is stored as typed, the box
// showing it to four decimals; a feature's place too, whose check writes it in that form.
TEST_F(EditorTest, ATypedNumberIsStoredWhole) {
    model().FaultCheck = true;
    current().at(kLength) = 200;
    current().at(kFeatureType) = Keyway;
    for (auto [value, size] : {std::pair{11, 40.0}, {12, 8.0}, {13, 4.0}, {14, 10.0}, {16, 1.0}}) current().at(value) = size;
    editor().ShowElementInControls();
    const struct {
        forms::ComboBox* box;
        int value;
        const char* typed;
        double stored;
        const char* shown;
    } rows[] = {
        /* 1 */ {&form().Combo2, kLength, "123.456789", 123.456789, "123.4568"},
        /* 2 */ {&form().Combo1, kDiameter, "30.123456789", 30.123456789, "30.1235"},
        /* 3 */ {&form().DCombo(8), 14, "3.123456", 3.123456, "3.1235"},
        /* 4 */ {&form().DCombo(7), 11, "40.00001", 40.00001, "40.00001"},  // no check rewrites it
    };
    int line = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("row " + std::to_string(++line));
        row.box->SetText(row.typed);
        row.box->OnLostFocus();
        EXPECT_DOUBLE_EQ(current().at(row.value), row.stored);
        EXPECT_EQ(row.box->Text(), row.shown);
        // Left again as it shows, the box keeps the whole number.
        row.box->OnLostFocus();
        EXPECT_DOUBLE_EQ(current().at(row.value), row.stored);
    }
}

TEST_F(EditorTest, InsertionPointIsOnlyWhereItIsDrawn) {
    PictureShaftCanvas picture(form().PictureShaft);
    picture.Scale(-10, 50, 130, -50);  // 100 high: the mark is 2 each way
    form().mnu_InsPt.SetChecked(true);
    model().InsPtElement = 2;
    editor().DrawInsertionMark(picture);
    EXPECT_EQ(model().InsPtX, 30);
    EXPECT_TRUE(editor().IsPointOnInsertionMark(32, 2));    // on its edge
    EXPECT_TRUE(editor().IsPointOnInsertionMark(28, -2));
    EXPECT_FALSE(editor().IsPointOnInsertionMark(32.1, 0));
    form().mnu_InsPt.SetChecked(false);
    editor().DrawInsertionMark(picture);
    EXPECT_FALSE(editor().IsPointOnInsertionMark(30, 0));  // hidden: nothing to drag
    struct Row {
        int index, corrected;
        double x;
    } rows[] = {{0, 1, 0}, {9, 4, 120}, {4, 4, 120}};
    form().mnu_InsPt.SetChecked(true);
    for (const Row& row : rows) {
        model().InsPtElement = static_cast<int16_t>(row.index);
        editor().DrawInsertionMark(picture);
        EXPECT_EQ(model().InsPtElement, row.corrected) << row.index;
        EXPECT_EQ(model().InsPtX, row.x) << row.index;
    }
}

TEST_F(EditorTest, TextsFollowTheStandard) {
    AddMessages(
        "[53]\nEN=\"Undercut D\"\n[64]\nEN=\"Undercut A\"\n[180]\nEN=\"&XY && plane\"\n"
        "[227]\nEN=\"Plain\"\n[235]\nEN=\"Tapered\"\n[236]\nEN=\"Other\"\n[130]\nEN=\"\"\n");
    struct Row {
        const char* standard;
        int tabs, tab6, tab8;
        bool frame8Tab, angleShown;
    } rows[] = {{"DIN", 16, 11, 7, false, false}, {"ISO", 15, 6, 8, true, true}, {"din", 15, 6, 8, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.standard);
        Start(row.standard);
        frmMain& f = form();
        EXPECT_EQ(f.TabStrip3.Count(), row.tabs);
        EXPECT_EQ(f.TabStrip3.Tabs(6).Tag, std::to_string(row.tab6));
        EXPECT_EQ(f.TabStrip3.Tabs(8).Tag, std::to_string(row.tab8));
        bool frame8 = false;
        for (int k = 1; k <= f.TabStrip3.Count(); ++k) frame8 = frame8 || f.TabStrip3.Tabs(k).Tag == "8";
        EXPECT_EQ(frame8, row.frame8Tab);
        EXPECT_EQ(f.TabStrip3.Tabs(6).ToolTipText, "Undercut A");  // the frame's caption
        EXPECT_EQ(f.TabStrip3.Tabs(6).ToolTipText, f.fra(row.tab6).Caption());
        EXPECT_EQ(f.TabStrip3.Tabs(1).ToolTipText, "");
        EXPECT_EQ(f.DCombo(37).Visible(), row.angleShown);
        EXPECT_EQ(f.FindControl("Label71").Visible(), row.angleShown);
        EXPECT_TRUE(f.image9(row.angleShown ? 0 : 1).Visible());
    }
    frmMain& f = form();
    EXPECT_EQ(f.lblPlaneY.Caption(), "XY && plane");  // the first "&" only
    EXPECT_EQ(f.FrameXP.Caption(), "");                // an empty message empties both
    EXPECT_EQ(f.FrameXZ.Caption(), "");
    ASSERT_EQ(f.ComboBear.ListCount(), 9);
    EXPECT_EQ(f.ComboBear.List(0), "Plain");
    EXPECT_EQ(f.ComboBear.List(8), "Tapered");
    EXPECT_EQ(f.CalcTab.Count(), 12);
    // A second run adds nothing.
    f.SetCaptions("ISO");
    EXPECT_EQ(f.TabStrip3.Count(), 15);
}

TEST_F(EditorTest, FeatureInputsArePlacedOnTheirFrames) {
    frmMain& f = form();
    ASSERT_TRUE(f.DCombo.Exists(70));
    EXPECT_EQ(f.DCombo(70).Container(), &f.fra(4));
    EXPECT_EQ(f.DCombo(70).Left(), 5450);
    EXPECT_EQ(f.DCombo(70).Top(), 4020);
    EXPECT_EQ(f.DCombo(70).Width(), 800);
    for (int r : {58, 61, 66}) EXPECT_FALSE(f.DCombo(r).Visible()) << r;
    EXPECT_EQ(f.txt66.Left(), 2250);
    EXPECT_EQ(f.txt66.Top(), 2940);
    EXPECT_EQ(f.txt66.Container(), &f.fra(16));
    EXPECT_EQ(f.DCombo(31).Container(), &f.fra(9));
    EXPECT_EQ(f.DCombo(31).Top(), 1860);
    f.DCombo(66).SetText("17.3205");
    EXPECT_EQ(f.txt66.Text(), "17.3205");
}

TEST_F(EditorTest, ProgramHooks) {
    struct Row {
        const char* view;
        int count;
        bool beyond;
    } rows[] = {{"CUT2", 1, true},  {"CUT1", 1, false}, {"CUT0", 1, false}, {"XCUT9", 1, false},
                {"CUT2.5", 2, true}, {"cut7", 4, true},  {"CUTA", 1, false}, {"CUT", 1, false}};
    for (const Row& row : rows) EXPECT_EQ(Module1::IsCutBeyondShaft(row.view, row.count), row.beyond) << row.view;
    EXPECT_EQ(program->ProgramKey(), "ROTACALC");
    EXPECT_EQ(program->GetProgramName(), "rotacalc");
    EXPECT_EQ(program->GetDefaultWizardMode(), 0);
    int32_t level = 2;
    EXPECT_TRUE(program->CanChangeWizardMode(level));
    form().SetCaption("Rotacalc : 1");
    EXPECT_EQ(Module1::GetMainFormCaption(form()), "Rotacalc : 1");
    forms::Control* control = nullptr;
    forms::Control* container = nullptr;
    EXPECT_FALSE(Module1::GetMessageControlContainer(control, container));
    EXPECT_EQ(Module1::GetMaterialToolTipSuffix(3), "");
    std::string cell = "x";
    EXPECT_FALSE(Module1::HandleMaterialCellDblClick(1, cell));
    EXPECT_EQ(cell, "x");
}

}  // namespace
