// The own cross-section dialog: the page of the stored shape at the first opening, the pages'
// dimensions kept when the tab changes, OK computing into the current element (invalid
// dimensions reported with the field to correct focused), and Cancel dropping what was typed.

#include <gtest/gtest.h>

#include "beam/frm_profile.h"
#include "beam_window_fixture.h"
#include "shell/strings_utils.h"

namespace beamtest {
namespace {

class ProfileDialogTest : public BeamWindowTest {
protected:
    frmProfile& dialog() { return *main().Profile; }
    void Open() { main().cmdCalcProfile.UserClick(); }
    void Fill(std::initializer_list<const char*> values) {
        int i = 0;
        for (const char* v : values) dialog().txtVar(i++).SetText(v);
    }
};

TEST_F(ProfileDialogTest, FirstOpeningShowsTheStoredShapeOrTheTube) {
    for (int stored : {0, 9}) {
        SCOPED_TRACE(stored);
        frmProfile fresh(model(), main());
        model().Section.P_Curr = static_cast<int16_t>(stored);
        fresh.ShowDialog();
        EXPECT_EQ(fresh.TabStrip2.SelectedIndex(), 1);
        EXPECT_EQ(model().Section.P_Curr, 1);
        EXPECT_EQ(fresh.lblVar(0).Caption(), "D");
        EXPECT_TRUE(fresh.txtVar(1).Visible());
        EXPECT_FALSE(fresh.txtVar(2).Visible());
        EXPECT_TRUE(fresh.ImageA(0).Visible());
        fresh.Hide();
    }
}

TEST_F(ProfileDialogTest, RectangleComputesIntoTheCurrentElement) {
    Open();
    frmProfile& d = dialog();
    ASSERT_TRUE(d.Visible());
    d.TabStrip2.UserSelectTab(3);
    EXPECT_EQ(d.lblmm(4).Caption(), "deg");
    EXPECT_EQ(d.lblmm(0).Caption(), "mm");
    Fill({"60", "40", "0", "0", "0"});
    d.cmdOk.UserClick();
    EXPECT_FALSE(d.Visible());
    const BeamElement& e = model().Element(1);
    EXPECT_DOUBLE_EQ(e.S, 2400);
    EXPECT_DOUBLE_EQ(e.J[0], 320000);
    EXPECT_DOUBLE_EQ(e.W[0], 16000);
    EXPECT_DOUBLE_EQ(e.J[1], 720000);
    EXPECT_DOUBLE_EQ(e.W[1], 24000);
    EXPECT_NEAR(e.Jk, 751903.69, 0.01);
    EXPECT_NEAR(e.Wk, 22086.94, 0.01);
    EXPECT_DOUBLE_EQ(e.Beta, 1.177);
    EXPECT_EQ(model().Section.P_Curr, 3);
    EXPECT_EQ(main().TextS.Text(), "2400");
    EXPECT_EQ(main().TextWk.Text(), "22086.94");
}

TEST_F(ProfileDialogTest, InvalidDimensionsAreReportedAtTheirField) {
    Open();
    frmProfile& d = dialog();
    d.TabStrip2.UserSelectTab(3);
    const BeamElement before = model().Element(1);
    Fill({"60", "0", "0", "0", "0"});
    win::answers().push("OK");
    d.cmdOk.UserClick();
    EXPECT_TRUE(d.Visible());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "The section's dimensions are not valid. Please correct them.");
    EXPECT_EQ(d.ActiveControl(), &d.txtVar(1));
    EXPECT_EQ(model().Element(1).S, before.S);
    EXPECT_EQ(model().Section.P3_H, 0);  // stored as typed
    EXPECT_NE(model().Section.P_Curr, 3);

    // An opening as wide as the rectangle: the inner dimension is the one to correct.
    Fill({"60", "40", "60", "20", "0"});
    win::answers().push("OK");
    d.cmdOk.UserClick();
    EXPECT_EQ(d.ActiveControl(), &d.txtVar(2));
    d.cmdCancel.UserClick();
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(model().Element(1).S, before.S);
}

TEST_F(ProfileDialogTest, PagesKeepWhatWasTypedOnThem) {
    Open();
    frmProfile& d = dialog();
    d.TabStrip2.UserSelectTab(3);
    Fill({"60.123456", "40", "1/2"});
    d.txtVar(2).SetFocus();
    d.txtVar(0).SetFocus();  // leaving the fraction turns it into a decimal
    EXPECT_EQ(d.txtVar(2).Text(), "0.5");
    d.TabStrip2.UserSelectTab(6);
    EXPECT_EQ(d.lblmm(4).Caption(), "mm");
    EXPECT_TRUE(d.txtVar(5).Visible());
    d.TabStrip2.UserSelectTab(3);
    EXPECT_EQ(d.txtVar(0).Text(), "60.1235");
    EXPECT_EQ(d.txtVar(2).Text(), "0.5");
    d.TabStrip2.UserSelectTab(2);
    EXPECT_TRUE(d.ComboN.Visible());
    EXPECT_FALSE(d.txtVar(1).Visible());
    EXPECT_EQ(d.lblVar(1).Caption(), "Sides");
    d.TabStrip2.UserSelectTab(4);
    EXPECT_FALSE(d.ComboN.Visible());
}

// A dimension box reads its number as every number box does: a decimal comma is the point, a
// comma that may group thousands is refused with the reason, the stored value shown again and
// the focus kept, whether the box is left or OK is clicked without leaving it.
TEST_F(ProfileDialogTest, DimensionsAreReadAsEveryNumberBoxReadsThem) {
    Open();
    frmProfile& d = dialog();
    d.TabStrip2.UserSelectTab(3);
    Fill({"60", "40", "0", "0", "0"});
    d.txtVar(0).SetFocus();
    d.txtVar(0).SetText("2,5");
    d.txtVar(1).SetFocus();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_DOUBLE_EQ(model().Section.P3_B, 2.5);

    d.txtVar(1).SetText("1,000");
    win::answers().push("OK");
    d.txtVar(0).SetFocus();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("1,000"), std::string::npos) << Boxes()[0];
    EXPECT_NE(Boxes()[0].find("may group thousands"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(d.txtVar(1).Text(), StringsUtils::FormatRounded(model().Section.P3_H, 4));
    EXPECT_EQ(d.ActiveControl(), &d.txtVar(1));

    // Typed and confirmed without leaving the box: the same reading.
    win::recorder().clear();
    Fill({"60,5", "40", "0", "0", "0"});
    d.cmdOk.UserClick();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(d.Visible());
    EXPECT_DOUBLE_EQ(model().Element(1).S, 2420);

    Open();
    d.TabStrip2.UserSelectTab(3);
    const double stored = model().Element(1).S;
    d.txtVar(2).SetFocus();
    Fill({"1,000", "40", "0", "0", "0"});
    win::answers().push("OK");
    d.cmdOk.UserClick();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.ActiveControl(), &d.txtVar(0));
    EXPECT_DOUBLE_EQ(model().Element(1).S, stored);
    d.txtVar(2).SetFocus();
    d.txtVar(0).SetText("1,000");
    win::answers().push("OK");
    d.TabStrip2.UserSelectTab(4);  // a refused field keeps its page
    EXPECT_EQ(d.TabStrip2.SelectedIndex(), 3);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(d.ActiveControl(), &d.txtVar(0));
    d.cmdCancel.UserClick();
}

// Cancel and the close box drop what was typed: the dialog reopens on the stored shape with the
// stored dimensions, a later Cancel stores nothing of it, and OK takes the stored section.
TEST_F(ProfileDialogTest, CancelDropsWhatWasTyped) {
    const UserSection stored = model().Section;
    ASSERT_NE(stored.P_Curr, 6);
    ASSERT_NE(stored.P6_B, 500);
    const BeamElement element = model().Element(1);
    frmProfile& d = dialog();
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        Open();
        d.TabStrip2.UserSelectTab(6);
        d.txtVar(0).SetText("500");
        d.TabStrip2.UserSelectTab(3);  // leaving the page stores its fields for the dialog
        if (closeBox) d.UserClose();
        else d.cmdCancel.UserClick();
        EXPECT_FALSE(d.Visible());
        EXPECT_EQ(model().Section.P6_B, stored.P6_B);

        Open();
        EXPECT_EQ(d.TabStrip2.SelectedIndex(), stored.P_Curr);
        d.TabStrip2.UserSelectTab(6);
        EXPECT_EQ(d.txtVar(0).Text(), StringsUtils::FormatRounded(stored.P6_B, 4));
        d.TabStrip2.UserSelectTab(1);
        d.cmdCancel.UserClick();
        EXPECT_EQ(model().Section.P6_B, stored.P6_B);
    }
    Open();
    d.cmdOk.UserClick();
    EXPECT_EQ(model().Section.P_Curr, stored.P_Curr);
    EXPECT_EQ(model().Section.P6_B, stored.P6_B);
    EXPECT_DOUBLE_EQ(model().Element(1).S, element.S);
}

}  // namespace
}  // namespace beamtest
