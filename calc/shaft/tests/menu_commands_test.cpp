// The main window's menus beyond their switches: the measuring controls shown by availability
// and the Rundholm.ini settings, Measure enabled by the focused input, the measuring key on the
// feature sizes, the Edit menu in calculation mode, the units, and the measuring buttons.

#include <gtest/gtest.h>

#include "program_fixture.h"
#include "shell/measure.h"
#include "shell/protocol.h"

using namespace shafttest;

namespace {

using MenuControlsTest = ProgramTest;

// An empty optional lets availability decide on the element's buttons, while an explicit value
// overrides it: the last row shows them although measuring is unavailable, yet Measure stays
// hidden. MeasureRectangle and MeasurePolyline only add controls to visible buttons, so the third
// row hides both extras in spite of its settings. A missing key counts as off, and
// MeasurePolyline=2 counts as on.
TEST_F(MenuControlsTest, MeasuringControlsFollowAvailabilityAndSettings) {
    struct Case {
        const char* ini;  // Rundholm.ini in the program folder
        bool available;
        std::optional<bool> visible;
        bool buttons, both, polyline, measure;
    } cases[] = {
        {"", true, std::nullopt, true, false, false, true},
        {"[CALC]\r\nMeasureRectangle=1\r\nMeasurePolyline=1\r\n", true, std::nullopt, true, true, true, true},
        // The hole editor hides the element's buttons but keeps Measure while it is available.
        {"[CALC]\r\nMeasureRectangle=1\r\nMeasurePolyline=1\r\n", true, false, false, false, false, true},
        {"[CALC]\r\nMeasureRectangle=0\r\nMeasurePolyline=2\r\n", true, true, true, false, true, true},
        {"[CALC]\r\nMeasureRectangle=1\r\n", false, std::nullopt, false, false, false, false},
        {"[CALC]\r\nMeasureRectangle=1\r\n", false, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        // The settings and the availability have to be in place before SetMeasureControls, which
        // works out the visibility from them. All rows share one form, so each call must also undo
        // what the row before it showed.
        root.write("bin/Rundholm.ini", c.ini);
        form().MeasureAvailable = c.available;
        form().SetMeasureControls(c.visible);
        SCOPED_TRACE(std::string(c.ini) + (c.available ? " available" : " not available"));
        EXPECT_EQ(form().cmdMeaD.Visible(), c.buttons);
        EXPECT_EQ(form().cmdMeaL.Visible(), c.buttons);
        EXPECT_EQ(form().chkRoundValue.Visible(), c.buttons);
        EXPECT_EQ(form().cmdMeaED.Visible(), c.both);
        EXPECT_EQ(form().cmdMeaER.Visible(), c.both);
        EXPECT_EQ(form().mnuToolsMesurePoly.Visible(), c.polyline);
        EXPECT_EQ(form().MNU_Odmer.Visible(), c.measure);
        EXPECT_EQ(form().Toolbar.Buttons("measure").Visible, c.measure);
        EXPECT_EQ(form().Toolbar.Buttons("sepmea").Visible, c.measure);
    }
}

// Rows run in order on one form. TextE leaves Measure disabled, so the enabled state expected for
// TextZx must come from its own row; unlike Combo1, it gets Measure even while measuring is
// unavailable.
TEST_F(MenuControlsTest, MeasureEnabledByTheFocusedInput) {
    struct Case {
        forms::Control* focused;
        bool available, enabled;
    } cases[] = {
        {&form().Combo1, true, true}, {&form().Combo60, true, false}, {&form().DCombo(65), true, false},
        {&form().Combo1, false, false}, {&form().TextPx, true, true}, {&form().TextE, true, false},
        {&form().TextZx, false, true},
    };
    Feature(Prism, false);
    for (const Case& c : cases) {
        // The switch is made once, at the TextPx row, and holds for the TextE and TextZx rows
        // after it, so rows for the element's inputs belong before it.
        if (c.focused == &form().TextPx) form().SetRezim(0);  // the calculation page's inputs
        form().MeasureAvailable = c.available;
        c.focused->SetFocus();
        // The enabled state is read after the Tools menu's click handler has run with the new
        // focus in place.
        form().MNU_Tools.OnClick();
        EXPECT_EQ(form().MNU_Odmer.Enabled(), c.enabled) << c.focused->Name() << (c.available ? "" : " unavailable");
    }
}

TEST_F(MenuControlsTest, FeatureSizesSwitchTheMeasuringKeyByTheirOwnState) {
    Feature(Keyway, false);
    forms::ToolbarButton& key = form().Toolbar.Buttons("measure");
    form().DCombo(5).SetFocus();
    EXPECT_TRUE(key.Enabled);
    form().Combo28.SetFocus();  // the size's LostFocus switches the key off
    EXPECT_FALSE(key.Enabled);
    form().DCombo(5).SetEnabled(false);
    // The handler is called directly on the disabled input. The key is already off here, so this
    // checks that gaining focus does not switch it on again.
    form().DCombo(5).OnGotFocus();
    EXPECT_FALSE(key.Enabled);
    EXPECT_EQ(form().MeasureTarget, &form().Combo28);  // a feature size is never the target
}

// The element count tells which commands took effect: the shaft starts with 3 elements, adding
// makes 4, undo returns to 3 and redo gives 4 again.
TEST_F(MenuControlsTest, EditMenuInCalculationModeAndUndoByAvailability) {
    editor().AddElementNextTo(true);
    form().mnu_Edit.OnClick();
    EXPECT_TRUE(form().mnu_Undo.Enabled());
    EXPECT_FALSE(form().mnu_Redo.Enabled());
    form().mnu_Undo.OnClick();
    EXPECT_EQ(model().OuterCount, 3);
    form().mnu_Edit.OnClick();
    EXPECT_TRUE(form().mnu_Redo.Enabled());
    // A redo level is pending at this point, so Redo can only be disabled by the calculation mode.
    // The refused click must not use that level up, because the redo after the mode ends still has
    // to restore the fourth element.
    model().CalcRunning = true;
    form().mnu_Edit.OnClick();
    EXPECT_FALSE(form().mnu_Undo.Enabled());
    EXPECT_FALSE(form().mnu_Redo.Enabled());
    form().mnu_Redo.OnClick();  // nothing in calculation mode
    EXPECT_EQ(model().OuterCount, 3);
    model().CalcRunning = false;
    form().mnu_Redo.OnClick();
    EXPECT_EQ(model().OuterCount, 4);
    form().mnu_Edit.OnClick();
    EXPECT_FALSE(form().mnu_Redo.Enabled());
}

TEST_F(MenuControlsTest, UnitsConvertTheWholeShaftOnce) {
    model().Outer(1).at(kLength) = 100;
    model().Outer(2).at(kLength) = 40;
    // The second element is current so that Combo2 shows its length, which lets the test compare
    // the full value in the model with the four decimals on display.
    model().CurrentElement = 2;
    form().mnu_english.OnClick();
    EXPECT_EQ(model().Unit, "in");
    EXPECT_DOUBLE_EQ(model().Outer(1).l(), 100 * 0.03937007874015748);
    EXPECT_NEAR(model().Outer(2).l(), 1.5748031496064, 1e-12);
    EXPECT_FLOAT_EQ(model().MinDimensionStep, 0.004f);
    EXPECT_TRUE(form().mnu_english.Checked());
    EXPECT_FALSE(form().mnu_metric.Checked());
    EXPECT_EQ(model().CurrentElement, 2);
    EXPECT_EQ(form().Combo2.Text(), "1.5748");
    // A second conversion would shrink the length from 1.5748 to about 0.062.
    form().mnu_english.OnClick();  // already inch: nothing changes
    EXPECT_NEAR(model().Outer(2).l(), 1.5748031496064, 1e-12);
    form().mnu_metric.OnClick();
    EXPECT_EQ(model().Unit, "mm");
    // The way back multiplies rounded binary values, so the lengths are compared with a tolerance.
    EXPECT_NEAR(model().Outer(1).l(), 100, 1e-9);
    EXPECT_NEAR(model().Outer(2).l(), 40, 1e-9);
    EXPECT_TRUE(form().mnu_metric.Checked());
}

TEST_F(MenuControlsTest, MeasuringButtonsTargetTheirInputs) {
    // Plays the host's part: it builds a complete answer and hands it to the receiver. Type 0
    // carries one MeasuredValue, type 2 an X and Y pair. The button must be clicked first, since
    // the click chooses the inputs that the answer fills.
    auto answer = [](const char* type, std::vector<std::pair<const char*, const char*>> values) {
        std::string p;
        Protocol::OpenProtocol(p);
        Protocol::PutKeyWord(p, "PylarnCallParam", "MeasureType", type);
        for (auto [key, value] : values) Protocol::PutKeyWord(p, "PylarnCallParam", key, value);
        Protocol::CloseProtocol(p);
        Measure::ReceiveMeasure(p);
    };
    form().chkRoundValue.SetValue(1);
    // Focus is put on the element list first, so the length can only become the target through the
    // button itself.
    form().Combo28.SetFocus();
    form().cmdMeaL.OnClick();  // the length, whatever had the focus
    answer("0", {{"MeasuredValue", "44.6"}});
    EXPECT_EQ(form().Combo2.Text(), "45");
    EXPECT_DOUBLE_EQ(current().l(), 45);
    EXPECT_EQ(form().MeasureTarget, &form().Combo2);

    // Rounding comes after doubling: 2 x 16.3 = 32.6 gives 33, whereas rounding 16.3 first would
    // give 32.
    form().cmdMeaER.OnClick();  // a radius into the diameter, doubled, and the length
    answer("2", {{"X", "50.4"}, {"Y", "16.3"}});
    EXPECT_DOUBLE_EQ(current().l(), 50);
    EXPECT_DOUBLE_EQ(current().d(), 33);  // 2 x 16.3 rounded

    form().chkRoundValue.SetValue(0);
    // This button takes Y as the diameter itself, so 31.5 is stored without doubling.
    form().cmdMeaED.OnClick();
    answer("2", {{"X", "52.34"}, {"Y", "31.5"}});
    EXPECT_DOUBLE_EQ(current().l(), 52.3);  // the host's rounding: 1 decimal in mm
    EXPECT_DOUBLE_EQ(current().d(), 31.5);
}

}  // namespace
