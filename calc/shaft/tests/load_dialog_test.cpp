// The 3D load dialog on the shaft's current load (the main window's load boxes in, its OK back
// into them and the load table; closed when another load becomes current, or one is added or
// removed), and the texts of the calculation page that come from the program's messages.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "forms/controls.h"
#include "shaft/load_dialog.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "program_fixture.h"

using namespace shafttest;

namespace {

class LoadDialogTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Common::GlobalUnit = "mm";
        program->InitMainWindow();
        program->results.CalcValid = true;
        form().SetRezim(0);
        ASSERT_TRUE(model().CalcRunning);
    }
    frm3D* Dialog() { return dynamic_cast<frm3D*>(runtime.FindForm("frm3D")); }
    void Type(forms::TextBox& box, const std::string& text) {
        box.SetFocus();
        box.SetText(text);
        form().TextE.SetFocus();
    }
};

TEST_F(LoadDialogTest, OkWritesTheCurrentLoad) {
    ASSERT_GE(model().LoadCount(), 1);
    Type(form().TextF(0), "-1200");
    Type(form().TextM(2), "15");  // N m
    form().cmdZat.UserClick();
    frm3D* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->BoundLoad(), model().CurrentLoad);
    EXPECT_EQ(dialog->TextF(0).Text(), "-1200");
    EXPECT_EQ(dialog->TextM(2).Text(), "15");
    EXPECT_EQ(dialog->cmdOK.Caption(), MultiMsg::GetProgramMessage(197));
    EXPECT_FALSE(dialog->cmdOK.Caption().empty());

    dialog->TextF(1).SetText("300");
    dialog->TextM(0).SetText("2.5");
    dialog->TextQ(1).SetText("4");
    dialog->cmdOK.UserClick();
    EXPECT_FALSE(dialog->Visible());
    const LoadRecord& z = model().Loads.at(static_cast<size_t>(model().CurrentLoad));
    EXPECT_DOUBLE_EQ(z.ZF0, -1200);
    EXPECT_DOUBLE_EQ(z.ZF1, 300);
    EXPECT_DOUBLE_EQ(z.ZM0, 2500);  // N mm
    EXPECT_DOUBLE_EQ(z.ZM2, 15000);
    EXPECT_DOUBLE_EQ(z.ZQ1, 4);
    EXPECT_EQ(form().TextF(1).Text(), "300");
    EXPECT_EQ(form().TextM(0).Text(), "2.5");
}

// The dialog's running sums are the torque and line loads the shaft carries at the load: those of
// the loads before it along the shaft (and its own), whatever their numbers, as a statics
// balance over the loads' places gives them.
TEST_F(LoadDialogTest, RunningSumsFollowThePlacesAlongTheShaft) {
    ShaftModel& m = model();
    ASSERT_GE(m.OuterCount, 2);
    const struct {
        int element;
        double part;     // of the element's length
        double torque;   // N m
        double line;     // N/mm, plane XY
    } placed[] = {{m.OuterCount, 0.5, 10, 1}, {1, 0.25, 20, 2}, {1, 0.75, -40, 4}, {2, 0.5, 80, 8}};
    const int count = static_cast<int>(std::size(placed));
    m.Loads.clear();
    for (const auto& p : placed) {
        LoadRecord z;
        z.ZShaftID = static_cast<int16_t>(p.element);
        z.ZXrel = p.part * m.Outer(p.element).l();
        z.ZM2 = p.torque * 1000;
        z.ZQ0 = p.line;
        m.Loads.push_back(z);
    }
    // The balance: what the shaft carries just beyond a load is the sum over the loads at places
    // up to its own.
    auto place = [&](int k) {
        double x = placed[k].part * m.Outer(placed[k].element).l();
        for (int i = 1; i < placed[k].element; ++i) x += m.Outer(i).l();
        return x;
    };
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE("load " + std::to_string(k));
        double torque = 0, line = 0;
        for (int j = 0; j < count; ++j)
            if (place(j) <= place(k)) torque += placed[j].torque, line += placed[j].line;
        m.CurrentLoad = static_cast<int16_t>(k);
        form().ShowCurrZ();  // as the load list shows it
        form().cmdZat.UserClick();
        ASSERT_TRUE(Dialog()->Visible());
        EXPECT_EQ(Dialog()->lblSumaM.Caption(), StringsUtils::FormatRounded(torque, 2));
        EXPECT_EQ(Dialog()->lblSumaQ(0).Caption(), StringsUtils::FormatRounded(line, 2));
        Dialog()->Hide();
    }
}

TEST_F(LoadDialogTest, ClosesWhenAnotherLoadIsCurrentOrOneIsRemoved) {
    form().cmdZat.UserClick();
    ASSERT_TRUE(Dialog()->Visible());
    form().cmdAddZ.UserClick();  // the new load is current, at the place of the one opened
    ASSERT_EQ(model().LoadCount(), 2);
    EXPECT_FALSE(Dialog()->Visible());
    // Another load chosen in the list.
    form().cmdZat.UserClick();
    ASSERT_TRUE(Dialog()->Visible());
    form().ComboZID.UserSelect(1 - model().CurrentLoad);
    EXPECT_FALSE(Dialog()->Visible());

    // Opened on a load that is then removed: the load now at its place is not written.
    form().cmdZat.UserClick();
    ASSERT_TRUE(Dialog()->Visible());
    Dialog()->TextF(0).SetText("999");
    form().cmdRemoveZ.UserClick();
    EXPECT_FALSE(Dialog()->Visible());
    for (const LoadRecord& z : model().Loads) EXPECT_NE(z.ZF0, 999);
}

// The page's labels, the bearing types and the refusals read from the program's messages.
TEST_F(LoadDialogTest, ThePageHasItsTexts) {
    for (int i = 0; i <= 21; ++i) EXPECT_FALSE(form().lblCalc(i).Caption().empty()) << "lblCalc " << i;
    ASSERT_EQ(form().ComboBear.ListCount(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(form().ComboBear.List(i).empty()) << "bearing " << i;
    for (int n : {185, 186, 187, 188, 220}) EXPECT_FALSE(MultiMsg::GetProgramMessage(n).empty()) << n;
}

}  // namespace
