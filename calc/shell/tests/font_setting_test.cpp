// Tests of the configured fonts: the factor and the fonts read from the settings, and a form
// given the fonts and scaled (parked controls, tags, single- and multi-line text boxes, lines,
// combo boxes, auto-sized labels, the form's own size).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "shell/common.h"
#include "shell/font_setting.h"
#include "shell/multimsg.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "shell_fixture.h"

namespace {

// A form designed for the standard font.
class DesignForm : public forms::Form {
public:
    // The controls are placed once, here, while the form's own size is set in the Load handler.
    // After Unload and a new load the form is back at 6090 by 4000, but the controls keep whatever
    // ApplyFonts gave them. The last part of FormsScaleByTheFactor depends on that difference.
    DesignForm() : forms::Form("frmDesign") {
        OnLoad = [this] { Move(600, 450, 6090, 4000); };
        txtOne.Move(120, 120, 1215, 285);
        txtLines.Move(120, 480, 2400, 900);
        txtLines.SetMultiLine(true);
        txtScroll.Move(120, 1500, 2400, 600);
        txtScroll.SetScrollBars(2);
        cboUnit.Move(2640, 120, 1215, 315);
        lblGreek.Move(2640, 480, 600, 255);
        // The tag, not the font set below, marks this label for the Greek font: the tests expect
        // "Symbol" afterwards, although it starts with "MS Sans Serif".
        lblGreek.SetTag("Greek");
        forms::Font greek("MS Sans Serif", 9.75);
        lblGreek.SetFont(greek);
        lblAuto.SetAutoSize(true);
        lblAuto.SetCaption("Value");
        lblAuto.Move(2640, 900);
        lblKeep.SetTag("!");
        lblKeep.Move(100, 2400, 1000, 255);
        lblKeep.SetFont(forms::Font("Arial", 8.25, true));
        // The two frames lie on either side of a limit. The one at -75000 must keep its left edge,
        // while the one at -57000 is scaled by its distance from -75000, which is 18000.
        fraParked.Move(-75000, 1000, 1000, 1000);
        fraNear.Move(-57000, 1000, 1000, 1000);
        Line1.SetX1(100);
        Line1.SetX2(3100);
        Line1.SetY1(2880);
        Line1.SetY2(2880);
    }
    // These members are initialized before the constructor's body runs, so the body can already
    // place them although they are declared below it.
    forms::TextBox txtOne{*this, "txtOne"};
    forms::TextBox txtLines{*this, "txtLines"};
    forms::TextBox txtScroll{*this, "txtScroll"};
    forms::ComboBox cboUnit{*this, "cboUnit"};
    forms::Label lblGreek{*this, "lblGreek"};
    forms::Label lblAuto{*this, "lblAuto"};
    forms::Label lblKeep{*this, "lblKeep"};
    forms::Frame fraParked{*this, "fraParked"};
    forms::Frame fraNear{*this, "fraNear"};
    forms::Line Line1{*this, "Line1"};
    forms::Menu mnuFile{*this, "mnuFile"};
};

// FontSetting, Common and MultiMsg are used through static calls, so fonts set up by one test
// could reach the next. The fixture therefore resets the fonts on both sides of a test.
class FontSettingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        FontSetting::ResetFonts();
        // English is the language in which unset fonts leave forms as designed. A test that wants
        // the adjusting path through the language alone must switch away from it.
        Language("EN");
    }
    void TearDown() override {
        FontSetting::ResetFonts();
        ShellTest::TearDown();
    }
    // The user-interface language of the next start.
    static void Language(const std::string& code) {
        // The value has to be in the registry before the two calls below, which bring the language
        // and the messages up to date with it.
        Registry::SetStringValue(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", code);
        Common::GetLanguage(true);
        MultiMsg::LoadMessages();
    }
    static void Font(const char* name, const char* value) { Settings::SaveCommonSetting(std::string("Font\\") + name, value); }
};

// The rows pin the limits as well as the plain cases. Size 20 is cut to 12 and size 5 raised to 6;
// 6 / 8.25 is about 0.73, yet the factor stops at 0.85. Resizing multiplies the size's own factor:
// in row 8, 10 / 8.25 * 2 is about 2.42. The Greek size is held between 7 and 14.
TEST_F(FontSettingTest, FactorAndFontsFromTheSettings) {
    struct Row {
        int line;
        const char* language;
        const char* size;      // Font\Size ("" not set)
        const char* resizing;  // Font\Resizing
        const char* greekSize;
        double mainSize, greekFontSize, factor;
        // This does not follow from the factor alone: rows 2 and 9 need adjusting with a factor of
        // 1, because the language or the Greek size differs.
        bool adjust;
    } rows[] = {
        /* 1 */ {1, "EN", "", "", "", 8.25, 9.75, 1, false},  // the standard: forms stay as designed
        /* 2 */ {2, "CZ", "", "", "", 8.25, 9.75, 1, true},   // any other language adjusts
        /* 3 */ {3, "EN", "8.75", "1", "", 8.75, 9.75, 1, false},
        /* 4 */ {4, "EN", "10", "", "", 10, 9.75, 10 / 8.25, true},
        /* 5 */ {5, "EN", "20", "", "", 12, 9.75, 12 / 8.25, true},
        /* 6 */ {6, "EN", "5", "", "", 6, 9.75, 0.85, true},
        /* 7 */ {7, "EN", "8.25", "0.5", "", 8.25, 9.75, 0.85, true},
        /* 8 */ {8, "EN", "10", "2", "20", 10, 14, 10 / 8.25 * 2, true},
        /* 9 */ {9, "EN", "", "", "3", 8.25, 7, 1, true},      // the Greek size rounds to 7, not 10
        /* 10 */ {10, "EN", "abc", "", "", 8.25, 9.75, 1, false},  // no number: the size stays
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        FontSetting::ResetFonts();
        Language(row.language);
        // All three settings are written for each row, empty ones included, so that no value of
        // the row before remains in force.
        Font("Size", row.size);
        Font("Resizing", row.resizing);
        Font("GreekSize", row.greekSize);
        FontSetting::InitFonts(false);
        EXPECT_DOUBLE_EQ(FontSetting::MainFont().Size(), row.mainSize);
        EXPECT_DOUBLE_EQ(FontSetting::GreekFont().Size(), row.greekFontSize);
        EXPECT_DOUBLE_EQ(FontSetting::GetFontScale(), row.factor);
        EXPECT_EQ(FontSetting::FormsNeedAdjusting(), row.adjust);
        EXPECT_EQ(FontSetting::MainFont().Name(), "MS Sans Serif");  // the icon-title font
    }
    // The standard size switch reads no Font\Size.
    FontSetting::ResetFonts();
    // The language and the other two settings are still those of row 10, English and empty, so the
    // size of 10 is what the switch has to ignore.
    Font("Size", "10");
    FontSetting::InitFonts(true);
    EXPECT_DOUBLE_EQ(FontSetting::MainFont().Size(), 8.25);
    EXPECT_DOUBLE_EQ(FontSetting::GetFontScale(), 1);
}

TEST_F(FontSettingTest, NamesTruthTextsCharsetsAndTheFixedFont) {
    Font("Name", "Tahoma");
    Font("Bold", "True");
    Font("Italic", "maybe");  // not a truth text: italic stays as it was
    Font("Charset", "238.5");  // rounded half to even
    Font("FixedBold", "1");
    Font("FixedCharset", "-1");
    FontSetting::InitFonts(false);
    EXPECT_EQ(FontSetting::MainFont().Name(), "Tahoma");
    EXPECT_TRUE(FontSetting::MainFont().Bold());
    EXPECT_FALSE(FontSetting::MainFont().Italic());
    // 238.5 is midway between two whole numbers, and the even one is taken; rounding halves up
    // would give 239.
    EXPECT_EQ(FontSetting::MainFont().Charset(), 238);
    EXPECT_EQ(FontSetting::GreekFont().Name(), "Symbol");
    EXPECT_TRUE(FontSetting::GreekFont().Bold());
    // Bold and charset were saved for the main font, and the Greek font takes them over while
    // keeping its own name.
    EXPECT_EQ(FontSetting::GreekFont().Charset(), 238);
    EXPECT_EQ(FontSetting::FixedFont().Name(), "Courier New");
    EXPECT_DOUBLE_EQ(FontSetting::FixedFont().Size(), 8.25);
    EXPECT_TRUE(FontSetting::FixedFont().Bold());
    // The saved -1 ends as charset 0, and the same holds for the main font's charset further down.
    EXPECT_EQ(FontSetting::FixedFont().Charset(), 0);
    // The language is English and no size was saved, so the other font settings are enough to make
    // forms need adjusting.
    EXPECT_TRUE(FontSetting::FormsNeedAdjusting());

    FontSetting::ResetFonts();
    Settings::SaveCommonSetting("Font\\Charset", "-1");
    Language("JP");
    FontSetting::InitFonts(false);
    EXPECT_EQ(FontSetting::FixedFont().Name(), "MS PGOTHIC");
    EXPECT_DOUBLE_EQ(FontSetting::FixedFont().Size(), 9);
    EXPECT_EQ(FontSetting::MainFont().Charset(), 0);

    forms::Form form("frmReport");
    forms::TextBox txtReport(form, "txtReport");
    FontSetting::ApplyFixedFont(txtReport);
    EXPECT_EQ(txtReport.GetFont().Name(), "MS PGOTHIC");
    EXPECT_DOUBLE_EQ(txtReport.GetFont().Size(), 9);
}

TEST_F(FontSettingTest, TheStandardConfigurationLeavesFormsAsDesigned) {
    DesignForm form;
    // No InitFonts call comes first, here or in the tests below: ApplyFonts has to work from the
    // settings after the fixture's reset.
    FontSetting::ApplyFonts(form, false);
    EXPECT_EQ(form.txtOne.Height(), 285);
    EXPECT_EQ(form.lblKeep.GetFont().Name(), "Arial");
    EXPECT_EQ(form.Width(), 6090);
}

// Here the factor is 1 but the forms are still adjusted, so the fonts change while positions and
// sizes must come through without any rounding drift.
TEST_F(FontSettingTest, AnotherLanguageSetsFontsAndKeepsWholeTwips) {
    Language("GR");
    DesignForm form;
    FontSetting::ApplyFonts(form, false);
    EXPECT_EQ(form.txtOne.Height(), 285);  // a single line of text keeps its height
    EXPECT_EQ(form.txtLines.Height(), 900);
    EXPECT_EQ(form.txtOne.Left(), 120);
    EXPECT_EQ(form.lblKeep.GetFont().Name(), "Arial");
    EXPECT_EQ(form.lblGreek.GetFont().Name(), "Symbol");
    EXPECT_EQ(form.Width(), 6090);
    EXPECT_EQ(form.Height(), 4000);
}

TEST_F(FontSettingTest, FormsScaleByTheFactor) {
    Font("Size", "10");  // factor 10 / 8.25
    Font("GreekSize", "20");  // 14 points
    DesignForm form;
    const double f = 10 / 8.25;
    // Rounds to the nearest whole twip, as the form is expected to: 120 * 1.2121 is 145.45 and
    // gives 145, 1215 gives 1472.7 and so 1473.
    auto scaled = [f](double v) { return std::floor(v * f + 0.5); };
    // Both heights are taken before ApplyFonts changes them. The part outside the client area is
    // not scaled and is added back unchanged in the check of the height.
    const double outside = form.Height() - form.ScaleHeight();
    const double client = form.ScaleHeight();
    FontSetting::ApplyFonts(form, false);

    struct Row {
        const char* name;
        // A reference, so the checks in the loop read the control as it is after scaling, while
        // the numbers beside it are worked out from the design values.
        forms::Control& control;
        double left, top, width, height;
    } rows[] = {
        {"txtOne", form.txtOne, scaled(120), scaled(120), scaled(1215), scaled(285)},  // one line
        {"txtLines", form.txtLines, scaled(120), scaled(480), scaled(2400), scaled(900)},  // several lines
        {"txtScroll", form.txtScroll, scaled(120), scaled(1500), scaled(2400), scaled(600)},
        {"cboUnit", form.cboUnit, scaled(2640), scaled(120), scaled(1215), 315},  // height left alone
        {"lblKeep", form.lblKeep, scaled(100), scaled(2400), scaled(1000), scaled(255)},
        {"fraParked", form.fraParked, -75000, scaled(1000), scaled(1000), scaled(1000)},
        {"fraNear", form.fraNear, scaled(18000) - 75000, scaled(1000), scaled(1000), scaled(1000)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control.Left(), row.left);
        EXPECT_EQ(row.control.Top(), row.top);
        EXPECT_EQ(row.control.Width(), row.width);
        EXPECT_EQ(row.control.Height(), row.height);
    }
    EXPECT_EQ(form.lblAuto.Left(), scaled(2640));  // an auto-sized label is moved, its size follows its text
    EXPECT_EQ(form.Line1.X2(), scaled(3100));
    EXPECT_EQ(form.Line1.Y1(), scaled(2880));
    EXPECT_EQ(form.txtOne.GetFont().Size(), 10);
    EXPECT_EQ(form.lblGreek.GetFont().Name(), "Symbol");
    // The label takes the configured Greek size, 20 cut to 14. Scaling its design size by the
    // factor would give about 11.8 instead.
    EXPECT_DOUBLE_EQ(form.lblGreek.GetFont().Size(), 14);  // designed at 9.75
    EXPECT_EQ(form.lblKeep.GetFont().Name(), "Arial");     // "!" keeps its font
    EXPECT_DOUBLE_EQ(form.lblKeep.GetFont().Size(), 8.25);
    EXPECT_EQ(form.GetFont().Size(), 10);
    // 90 twips of the width stay unscaled: 6000 * 1.2121 rounds to 7273, and the form ends at
    // 7363.
    EXPECT_EQ(form.Width(), scaled(6090 - 90) + 90);
    EXPECT_EQ(form.Height(), scaled(client) + outside);

    // A form loaded again (its Load event gives it its design size) grows once, not again.
    form.Unload();
    FontSetting::ApplyFonts(form, false);
    // 900 becomes 1091 the first time. Scaling the control again would give 1322, so the second
    // call must leave controls alone and still scale the form, which is back at its design size.
    EXPECT_EQ(form.txtLines.Height(), scaled(900));
    EXPECT_EQ(form.lblKeep.Left(), scaled(100));
    EXPECT_DOUBLE_EQ(form.lblGreek.GetFont().Size(), 14);
    EXPECT_EQ(form.Line1.X2(), scaled(3100));
    EXPECT_EQ(form.Width(), scaled(6090 - 90) + 90);
}

}  // namespace
