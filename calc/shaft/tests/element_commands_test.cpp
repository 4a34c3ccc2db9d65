// The element table commands and feature parameter controls of the main window: inserting
// (sizes between the neighbours, the copied record, the full table), removing, joining to a
// neighbour and a cone's ends, centring, the parameter inputs' keys, focus and timer, the
// standard sizes on and off, holes that the shaft must stay wider than, the load turned into the
// other plane, measuring both dimensions at once and the standard-part pages.

#include <gtest/gtest.h>

#include <functional>

#include "forms/app.h"
#include "forms/keys.h"
#include "forms/runtime.h"
#include "program_fixture.h"
#include "shell/input_controls.h"
#include "shell/measure.h"
#include "shell/protocol.h"
#include "vbrt/numtext.h"
#include "win/recorder.h"

using namespace shafttest;

namespace {

class ElementCommandsTest : public ProgramTest {
protected:
    // The table rebuilt from (d, l) pairs, plain elements with plain edges; `current` shown.
    void Shaft(const std::vector<std::pair<double, double>>& elements, int current) {
        std::string unit = model().Unit;
        model().OuterElements = MakeShaft(elements).OuterElements;
        model().OuterCount = static_cast<int16_t>(elements.size());
        model().Unit = unit;
        for (int i = 1; i <= model().OuterCount; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) model().Outer(i).at(n) = 1;
        Select(current);
    }
    void Select(int n) {
        model().CurrentElement = static_cast<int16_t>(n);
        editor().RefillElementList();
        editor().ShowElementInControls();
    }
    // A bore row: hole (d, l) from the left end or the right end, the solid middle taking the rest.
    void Hole(double d, double l, bool right) {
        model().InnerCount = 2;
        ShaftElement hole, middle;
        hole.at(kDiameter) = d;
        hole.at(kLength) = l;
        middle.mark = 1;
        model().Inner(right ? 2 : 1) = hole;
        model().Inner(right ? 1 : 2) = middle;
        model().CurrentInnerElement = right ? 2 : 1;
    }
    static size_t Beeps() { return win::recorder().events("beep").size(); }
    std::string Diameters() {
        std::string t;
        for (int i = 1; i <= model().OuterCount; ++i) t += (i > 1 ? " " : "") + vbrt::CStr(model().Outer(i).d());
        return t;
    }
};

TEST_F(ElementCommandsTest, InsertTakesSizesBetweenTheNeighbours) {
    struct Case {
        const char* what;
        std::string unit;
        std::vector<std::pair<double, double>> shaft;
        int current;
        bool after;
        double d, l;
        int newCurrent;
    } cases[] = {
        {"before the first", "mm", {{40, 30}}, 1, false, 20, 16, 1},
        {"between 20 and 31", "mm", {{20, 10}, {31, 10}}, 2, false, 26, 10, 2},
        {"inch, between 1.5 and 2", "in", {{1.5, 1}, {2, 1}}, 1, true, 2, 2, 2},
        {"a short first element", "mm", {{40, 0.4}}, 1, false, 20, 1, 1},
        {"inch, a thin first element", "in", {{0.5, 1}}, 1, false, 0.5, 0, 1},
        {"after the last", "mm", {{20, 30}, {30, 40}}, 2, true, 16, 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().Unit = c.unit;
        Shaft(c.shaft, c.current);
        (c.after ? form().Command2 : form().Command1).UserClick();
        ASSERT_EQ(model().OuterCount, static_cast<int>(c.shaft.size()) + 1);
        EXPECT_EQ(model().CurrentElement, c.newCurrent);
        const ShaftElement& e = model().Outer(c.newCurrent);
        EXPECT_EQ(e.d(), c.d);
        if (c.l > 0) {
            EXPECT_EQ(e.l(), c.l);
        }
        for (int n : {kLeftEdgeSize, kLeftEdgeKind, kRightEdgeSize, kRightEdgeKind, kFeatureType}) EXPECT_EQ(e.at(n), 1);
        EXPECT_EQ(form().Combo28.ListCount(), model().OuterCount);
        EXPECT_EQ(form().Combo28.Text(), std::to_string(c.newCurrent));
    }
    // Before the first: the old first element follows the new one.
    model().Unit = "mm";
    Shaft({{40, 30}}, 1);
    form().Command1.UserClick();
    EXPECT_EQ(Diameters(), "20 40");
}

TEST_F(ElementCommandsTest, InsertCopiesTheRightRecordAndGivesIds) {
    // A key on element 3 and a stale record beyond the table, as a removal leaves it.
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 2);
    model().Outer(3).at(kStandardSize) = 1;
    model().Outer(3).at(kFeatureParam1) = 7;
    model().Outer(4) = model().Outer(3);
    model().Outer(4).at(kFeatureType) = Keyway;
    model().Outer(4).id = 99;
    model().WriteID = true;
    model().LastID = 17;
    form().Command2.UserClick();  // after element 2: a copy of the next one
    ShaftElement& copy = model().Outer(3);
    EXPECT_EQ(copy.d(), 36);
    EXPECT_EQ(copy.l(), 46);
    EXPECT_EQ(copy.at(kFeatureParam1), 7);
    EXPECT_EQ(copy.id, 18);
    EXPECT_EQ(model().LastID, 18);
    EXPECT_EQ(Diameters(), "20 30 36 40");

    Shaft({{20, 30}, {30, 40}, {40, 50}}, 3);
    model().Outer(4).at(kFeatureParam1) = 9;
    model().Outer(4).id = 99;
    model().WriteID = false;
    form().Command2.UserClick();  // after the last: a fresh plain element
    const ShaftElement& fresh = model().Outer(4);
    EXPECT_EQ(fresh.d(), 20);  // (40 + 0) / 2 + 0.5 = 20.5, halves to even
    EXPECT_EQ(fresh.l(), 26);
    EXPECT_EQ(fresh.at(kFeatureParam1), 0);
    EXPECT_EQ(fresh.at(kStandardSize), 0);
    EXPECT_EQ(fresh.id, 0);
    EXPECT_EQ(fresh.at(kLeftEdgeAngle), 45);
}

TEST_F(ElementCommandsTest, TableLimitsAndRemoval) {
    Shaft({{20, 30}, {30, 40}, {40, 50}, {50, 10}, {60, 10}}, 5);
    form().Command3.UserClick();  // the last of five, current
    EXPECT_EQ(model().OuterCount, 4);
    EXPECT_EQ(model().CurrentElement, 4);
    EXPECT_EQ(form().Combo28.ListCount(), 4);
    // A full table: the command refuses with a beep and changes nothing.
    while (model().OuterCount < ShaftModel::kMaxOuterElements) form().Command1.UserClick();
    const ShaftModel full = model();
    const size_t beeps = Beeps();
    editor().AddElementNextTo(false);
    editor().AddElementNextTo(true);
    EXPECT_EQ(Beeps(), beeps + 2);
    EXPECT_EQ(model().OuterCount, ShaftModel::kMaxOuterElements);
    EXPECT_EQ(model().Outer(25).d(), full.Outer(25).d());
    // The only element stays.
    Shaft({{20, 30}}, 1);
    editor().RemoveCurrentElement();
    EXPECT_EQ(model().OuterCount, 1);
    EXPECT_FALSE(form().Command3.Enabled());
}

TEST_F(ElementCommandsTest, JoiningTakesTheDiameterAtTheJoint) {
    // From the left, when the previous element is a cone 30 -> 24.
    Shaft({{30, 40}, {40, 50}, {50, 20}}, 1);
    model().Outer(1).at(kFeatureType) = Cone;
    model().Outer(1).at(kFeatureParam1) = 24;
    model().Outer(1).at(kRightEdgeKind) = 2;
    model().Outer(2).at(kLeftEdgeKind) = 2;
    Select(2);
    form().Command15.UserClick();
    EXPECT_EQ(model().Outer(2).d(), 24);
    EXPECT_EQ(model().Outer(1).at(kRightEdgeKind), 1);
    EXPECT_EQ(model().Outer(2).at(kLeftEdgeKind), 1);
    EXPECT_EQ(form().Combo1.Text(), "24");
    // To the right from a cone: the next diameter is the cone's d1, not its d.
    Select(1);
    model().Outer(2).at(kLeftEdgeKind) = 2;
    form().Command16.UserClick();
    EXPECT_EQ(model().Outer(1).d(), 30);
    EXPECT_EQ(model().Outer(1).param1(), 24);
    EXPECT_EQ(model().Outer(2).at(kLeftEdgeKind), 1);
    // No neighbour on that side: nothing changes.
    const std::string before = Diameters();
    editor().TakeNeighbourDiameter(false);
    Select(3);
    editor().TakeNeighbourDiameter(true);
    EXPECT_EQ(Diameters(), before);
    // A cone between two elements takes both neighbours' diameters.
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 2);
    current().at(kFeatureType) = Cone;
    current().at(kFeatureParam1) = 25;
    editor().ShowElementInControls();
    form().Command14.UserClick();
    EXPECT_EQ(model().Outer(2).d(), 20);
    EXPECT_EQ(model().Outer(2).param1(), 40);
    EXPECT_EQ(form().DCombo(16).Text(), "40");
    // One undo level: Undo takes back the join and nothing before it.
    editor().UndoCommand();
    EXPECT_EQ(model().Outer(2).d(), 30);
    EXPECT_EQ(model().Outer(2).param1(), 25);
    EXPECT_EQ(model().Outer(2).type(), Cone);
}

TEST_F(ElementCommandsTest, CentringPutsTheFeatureInTheMiddle) {
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 3);
    current().at(kFeatureType) = Keyway;
    current().at(kFeatureParam1) = 20;  // key length
    editor().ShowElementInControls();
    form().cmdCenter(3).UserClick();
    EXPECT_EQ(form().DCombo(8).Text(), "15");
    EXPECT_EQ(current().at(14), 15);  // KEY_X
    current().at(kFeatureType) = CrossHole;
    current().at(kFeatureParam1) = 4;
    editor().ShowElementInControls();
    form().cmdCenter(13).UserClick();
    EXPECT_EQ(form().DCombo(55).Text(), "25");
}

TEST_F(ElementCommandsTest, ParameterInputsFilterKeysAndCheckOnLeaving) {
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 3);
    Feature(Keyway, false);
    struct Case {
        int item;
        char key;
        bool taken;
    } cases[] = {{5, 'x', false}, {5, '-', false}, {5, '7', true}, {5, '/', true}, {8, '-', true}, {8, 'x', false}};
    for (const Case& c : cases) {
        int key = c.key;
        Tools3::NoteEnteredText(form().DCombo(c.item));  // each key in a box entered anew
        form().DCombo(c.item).OnKeyPress(key);
        EXPECT_EQ(key != 0, c.taken) << c.item << " " << c.key;
    }
    // Enter moves on, and leaving checks and stores the typed value.
    form().DCombo(8).SetFocus();
    EXPECT_TRUE(form().Toolbar.Buttons("measure").Enabled);
    form().DCombo(8).SetText("1 1/2");
    form().PressKey(13);
    EXPECT_NE(form().ActiveControl(), &form().DCombo(8));
    EXPECT_EQ(form().DCombo(8).Text(), "1.5");
    EXPECT_EQ(current().at(14), 1.5);
    // An emptied box becomes a number the rule accepts; nothing is stored unchecked.
    Type(form().DCombo(5), "");
    EXPECT_FALSE(form().Toolbar.Buttons("measure").Enabled);
    EXPECT_FALSE(form().DCombo(5).Text().empty());
    EXPECT_EQ(current().at(12), vbrt::Val(form().DCombo(5).Text()));
    // A text that is no number (pasted, not typed) is refused in a warning: the box shows the
    // element's value again.
    const size_t boxes = win::recorder().events("messagebox").size();
    const double width = current().at(12);
    for (const char* text : {"4..5", "abc", "1 2"}) {
        Type(form().DCombo(5), text);
        EXPECT_EQ(vbrt::Val(form().DCombo(5).Text()), width) << text;
        EXPECT_EQ(current().at(12), width) << text;
    }
    EXPECT_EQ(win::recorder().events("messagebox").size(), boxes + 3);
    // The prism's hidden box shows its value, formatted, in the locked text box.
    form().DCombo(66).SetText("12.345678");
    EXPECT_EQ(form().txt66.Text(), "12.3457");
    // A disabled box leaves the measure key off.
    form().DCombo(5).SetEnabled(false);
    form().DCombo(5).OnGotFocus();
    EXPECT_FALSE(form().Toolbar.Buttons("measure").Enabled);
}

TEST_F(ElementCommandsTest, AListClickThatEmptiesTheBoxGetsItsTextBack) {
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 3);
    Feature(RingGroove, false);
    form().DCombo(1).SetText("1.5");
    form().DCombo(1).OnClick();  // raised by code: the timer is not armed
    EXPECT_EQ(form().ComboTimerWindow, 0);
    form().DCombo(1).SetFocus();
    form().DCombo(1).OnClick();
    EXPECT_EQ(form().ComboTimerWindow, form().DCombo(1).hWnd());
    form().DCombo(1).SetText("");
    forms::Runtime::Current().Advance(5);
    EXPECT_EQ(form().DCombo(1).Text(), "1.5");
    EXPECT_EQ(form().ComboTimerWindow, 0);
    // A box that is not empty at the tick keeps its text.
    form().DCombo(1).OnClick();
    form().DCombo(1).SetText("2");
    forms::Runtime::Current().Advance(5);
    EXPECT_EQ(form().DCombo(1).Text(), "2");
}

TEST_F(ElementCommandsTest, StandardSizesOnAndOff) {
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 3);
    Feature(Keyway, false);
    form().chkNormalizing(3).SetValue(1);
    EXPECT_EQ(current().at(kStandardSize), 1);
    EXPECT_FALSE(form().DCombo(5).Enabled());  // b
    EXPECT_FALSE(form().DCombo(6).Enabled());  // t1
    EXPECT_TRUE(form().DCombo(7).Enabled());   // L
    EXPECT_TRUE(form().DCombo(8).Enabled());   // position
    EXPECT_EQ(form().DCombo(5).Text(), "12");  // the key for a 40 shaft
    EXPECT_EQ(current().at(12), 12);
    form().chkNormalizing(3).SetValue(0);
    EXPECT_EQ(current().at(kStandardSize), 0);
    EXPECT_TRUE(form().DCombo(5).Enabled());
    EXPECT_TRUE(form().DCombo(6).Enabled());
    // The grooves switch redraws the shaft.
    int drawn = 0;
    editor().RedrawShaft = [&] { ++drawn; };
    form().chkShowGrooves.SetValue(form().chkShowGrooves.Value() == 1 ? 0 : 1);
    EXPECT_EQ(drawn, 1);
}

TEST_F(ElementCommandsTest, TheShaftStaysWiderThanItsHoles) {
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 1);
    Hole(15, 20, false);
    size_t beeps = Beeps();
    Type(form().Combo1, "15");  // as wide as the hole: refused
    EXPECT_EQ(model().Outer(1).d(), 20);
    EXPECT_EQ(form().Combo1.Text(), "20");
    EXPECT_EQ(Beeps(), beeps + 1);
    Type(form().Combo1, "16");
    EXPECT_EQ(model().Outer(1).d(), 16);
    form().Command1.UserClick();  // a new first element of 8 over the hole: refused
    EXPECT_EQ(model().OuterCount, 3);
    EXPECT_EQ(Beeps(), beeps + 2);
    // Removing the last element moves a hole from the right end under the thinner one.
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 3);
    Hole(35, 40, true);
    form().Command3.UserClick();
    EXPECT_EQ(model().OuterCount, 3);
    EXPECT_EQ(Beeps(), beeps + 3);
    Select(2);
    form().Command3.UserClick();  // the 40 element stays over the hole
    EXPECT_EQ(Diameters(), "20 40");
}

TEST_F(ElementCommandsTest, RotateSwapsThePlanesOfTheCurrentLoad) {
    LoadRecord z;
    z.ZF0 = 1, z.ZF1 = 2, z.ZF2 = 3, z.ZM0 = 4, z.ZM1 = 5, z.ZM2 = 6, z.ZQ0 = 7, z.ZQ1 = 8;
    model().Loads = {LoadRecord{}, z};
    model().CurrentLoad = 1;
    int shown = 0;
    form().ShowCurrZ = [&] { ++shown; };
    form().cmdRotate.OnClick();
    const LoadRecord& r = model().Loads[1];
    EXPECT_EQ(std::vector<double>({r.ZF0, r.ZF1, r.ZF2, r.ZM0, r.ZM1, r.ZM2, r.ZQ0, r.ZQ1}),
              std::vector<double>({2, 1, 3, 5, 4, 6, 8, 7}));
    EXPECT_EQ(model().Loads[0].ZF0, 0);
    EXPECT_EQ(shown, 1);
}

TEST_F(ElementCommandsTest, MeasuringBothDimensionsStoresThemOnArrival) {
    auto answer = [](const std::string& x, const std::string& y) {
        std::string p;
        Protocol::OpenProtocol(p);
        Protocol::PutKeyWord(p, "PylarnCallParam", "MeasureType", "2");
        Protocol::PutKeyWord(p, "PylarnCallParam", "X", x);
        Protocol::PutKeyWord(p, "PylarnCallParam", "Y", y);
        Protocol::CloseProtocol(p);
        Measure::ReceiveMeasure(p);
    };
    Shaft({{20, 30}, {30, 40}, {40, 50}}, 2);
    form().chkRoundValue.SetValue(1);
    form().cmdMeaER.OnClick();  // a radius, doubled
    EXPECT_EQ(model().Outer(2).d(), 30);
    answer("41.3", "12.4");
    EXPECT_EQ(model().Outer(2).l(), 41);
    EXPECT_EQ(model().Outer(2).d(), 25);
    form().chkRoundValue.SetValue(0);
    form().cmdMeaED.OnClick();
    answer("42.26", "33.5");
    EXPECT_EQ(model().Outer(2).l(), 42.3);  // the default rounding to one decimal
    EXPECT_EQ(model().Outer(2).d(), 33.5);
    // The diameter's own button measures into the diameter, wherever the focus was.
    form().Combo2.SetFocus();
    form().cmdMeaD.UserClick();
    std::string p;
    Protocol::OpenProtocol(p);
    Protocol::PutKeyWord(p, "PylarnCallParam", "MeasureType", "0");
    Protocol::PutKeyWord(p, "PylarnCallParam", "MeasuredValue", "31.25");
    Protocol::CloseProtocol(p);
    Measure::ReceiveMeasure(p);
    EXPECT_EQ(model().Outer(2).d(), 31.25);
    EXPECT_EQ(model().Outer(2).l(), 42.3);
}

TEST_F(ElementCommandsTest, StandardPartPagesOpenInThePartsProgram) {
    const std::pair<forms::CommandButton*, std::string> pages[] = {
        {&form().Command9, "#XavData|ROOT#XavData|FLAT_KEYS"},
        {&form().Command10, "#XavData|ROOT#XavData|RETAINING_RINGS"},
        {&form().Command11, "#XavData|ROOT#XavData|LOCK_NUTS"},
    };
    for (const auto& [button, page] : pages) {
        button->OnClick();
        auto calls = win::recorder().events("automation");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().field("member"), "ShowPage");
        EXPECT_EQ(calls.back().field("arg1"), page);
    }
    // Without the parts program the button does nothing, and says nothing.
    root.write("tools/Rundholm.CBase.ini", "[CBase]\nAvailable = 0\n");
    const size_t calls = win::recorder().events("automation").size();
    EXPECT_NO_THROW(form().Command9.OnClick());
    EXPECT_EQ(win::recorder().events("automation").size(), calls);
    EXPECT_TRUE(win::recorder().events("messagebox").empty());
}

}  // namespace

namespace {

// The whole shaft as text: every outer element's diameter, length and edge kinds, then the bore
// row's records (diameter, length, the solid middle marked).
std::string WholeShaft(const ShaftModel& m) {
    std::string t;
    for (int i = 1; i <= m.OuterCount; ++i)
        t += vbrt::CStr(m.Outer(i).d()) + "x" + vbrt::CStr(m.Outer(i).l()) + "/" + vbrt::CStr(m.Outer(i).at(kLeftEdgeKind)) +
             vbrt::CStr(m.Outer(i).at(kRightEdgeKind)) + " ";
    t += "|";
    for (int k = 1; k <= m.InnerCount; ++k)
        t += " " + vbrt::CStr(m.Inner(k).d()) + "x" + vbrt::CStr(m.Inner(k).l()) + (m.Inner(k).mark ? "*" : "");
    return t;
}

}  // namespace

// Each command is one undo step holding the whole shaft: Undo after Undo gives back the shaft as
// it was before each command (the bores and the solid rest with the outer elements, the
// neighbour's edge with the diameter taken from it), and a new edit after an Undo drops what
// was undone.
TEST_F(ElementCommandsTest, EachCommandIsOneUndoStepOfTheWholeShaft) {
    model().Outer(2).at(kRightEdgeKind) = 2;
    model().Outer(3).at(kLeftEdgeKind) = 2;
    Select(1);
    std::vector<std::string> states{WholeShaft(model())};
    auto step = [&](const std::function<void()>& command) {
        command();
        states.push_back(WholeShaft(model()));
        ASSERT_NE(states.back(), states[states.size() - 2]) << "the command changed nothing";
    };
    step([&] { Type(form().Combo1, "60"); });
    step([&] { Type(form().Combo2, "60"); });
    step([&] {
        form().Toolbar.UserButtonClick("InnerShaftShoulder");
        form().cmdInnerElAddLeft.UserClick();
    });
    step([&] { Type(form().cboHoleDiameter, "40"); });
    step([&] { Type(form().cboHoleLength, "50"); });
    step([&] {
        form().Toolbar.UserButtonClick("OuterShaftShoulder");
        Select(3);
        form().Command15.UserClick();
    });
    for (size_t k = states.size() - 1; k-- > 0;) {
        form().mnu_Undo.UserClick();
        EXPECT_EQ(WholeShaft(model()), states[k]) << "undo to state " << k;
    }
    EXPECT_FALSE(editor().History().CanUndo());
    form().mnu_Redo.UserClick();
    EXPECT_EQ(WholeShaft(model()), states[1]);

    // Diameter 25, diameter 35, Undo, length 45: the undos give 25 x 30, then the shaft before.
    Select(1);
    const std::string before = WholeShaft(model());
    Type(form().Combo1, "25");
    const std::string d25 = WholeShaft(model());
    Type(form().Combo1, "35");
    form().mnu_Undo.UserClick();
    EXPECT_EQ(WholeShaft(model()), d25);
    Type(form().Combo2, "45");
    form().mnu_Undo.UserClick();
    EXPECT_EQ(WholeShaft(model()), d25);
    form().mnu_Undo.UserClick();
    EXPECT_EQ(WholeShaft(model()), before);
    form().mnu_Undo.UserClick();
    EXPECT_EQ(WholeShaft(model()), states[0]);
    EXPECT_FALSE(editor().History().CanUndo());
}
