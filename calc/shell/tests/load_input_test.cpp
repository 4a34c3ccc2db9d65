// Tests of the load input dialog against a main window with load boxes and a load table: the
// key filter, typed numbers kept whole in every box, the running sums, OK in millimetre and
// inch units, OK writing the load it was opened for, Cancel and the close box, and OK without a
// current load.

#include <gtest/gtest.h>

#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "shell/common.h"
#include "shell/load_input.h"
#include "shell/multimsg.h"
#include "shell_fixture.h"

namespace {

using Box = LoadInputHost::Box;

// The main window's load boxes and frame, and its load table.
class MainLoads : public forms::Form, public LoadInputHost {
public:
    MainLoads() : forms::Form("frmLoads") {
        for (int i = 0; i < 3; ++i) TextF.Create(i), TextM.Create(i);
        for (int i = 0; i < 2; ++i) TextQ.Create(i);
        FrameZat.SetCaption("Load 3");
    }
    forms::TextBox& MainLoadBox(Box box, int index) override {
        return box == Box::F ? TextF(index) : box == Box::M ? TextM(index) : TextQ(index);
    }
    std::string LoadFrameCaption() override { return FrameZat.Caption(); }
    int LoadCount() override { return static_cast<int>(loads.size()); }
    int CurrentLoad() override { return current; }
    Load3D GetLoad(int index) override { return loads.at(static_cast<size_t>(index)); }
    void SetLoad(int index, const Load3D& load) override { loads.at(static_cast<size_t>(index)) = load; }

    forms::ControlArray<forms::TextBox> TextF{*this, "TextF"};
    forms::ControlArray<forms::TextBox> TextM{*this, "TextM"};
    forms::ControlArray<forms::TextBox> TextQ{*this, "TextQ"};
    forms::Frame FrameZat{*this, "FrameZat"};
    std::vector<Load3D> loads;
    int current = 0;
};

class LoadInputTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        root.write("bin/calcshell_tests.lng",
                   "[197]\r\nEN=\"OK\"\r\n[198]\r\nEN=\"Cancel\"\r\n[215]\r\nEN=\"F [N]\"\r\n[216]\r\nEN=\"M [Nm]\"\r\n"
                   "[217]\r\nEN=\"q [N/mm]\"\r\n[247]\r\nEN=\"F [lbf]\"\r\n[248]\r\nEN=\"M [lbf ft]\"\r\n"
                   "[249]\r\nEN=\"q [lbf/in]\"\r\n");
        MultiMsg::LoadMessages();
        Common::GlobalUnit = "mm";
        Load3D first, second;
        first.ZM[2] = 2000;
        first.ZQ[0] = 1.25;
        second.ZM[2] = 3000;
        second.ZQ[0] = 0.5;
        second.ZQ[1] = 2;
        main.loads = {first, second, Load3D{}};
        main.current = 2;
        main.Show();
    }
    MainLoads main;
    frm3D dialog{main};
};

TEST_F(LoadInputTest, CaptionsAndRunningSums) {
    main.TextM(2).SetText("1");
    main.TextQ(0).SetText("0.0625");
    dialog.ShowFromMainWindow();
    EXPECT_EQ(dialog.Caption(), "Load 3");
    EXPECT_EQ(dialog.cmdOK.Caption(), "OK");
    EXPECT_EQ(dialog.LabelM.Caption(), "M [Nm]");
    EXPECT_EQ(dialog.lblSumaM.Caption(), "6");         // 2 + 3 N·m before, 1 here
    EXPECT_EQ(dialog.lblSumaQ(0).Caption(), "1.81");   // 2 decimals on activation
    EXPECT_EQ(dialog.lblSumaQ(1).Caption(), "2");

    // Leaving a line-load box shows the sum with 3 decimals; the box keeps its number.
    dialog.TextQ(0).SetFocus();
    dialog.TextQ(1).SetFocus();
    EXPECT_EQ(dialog.TextQ(0).Text(), "0.0625");
    EXPECT_EQ(dialog.lblSumaQ(0).Caption(), "1.812");
}

// The sums follow the loads' places along the beam, not their numbers: a load numbered earlier
// but standing further on adds nothing; one numbered later but standing before adds its share.
TEST_F(LoadInputTest, RunningSumsFollowThePlaces) {
    main.loads[0].x = 800;  // beyond the current load
    main.loads[1].x = 100;
    main.loads[2].x = 500;
    Load3D before;
    before.x = 300;
    before.ZM[2] = -20000;
    before.ZQ[1] = -1;
    main.loads.push_back(before);
    main.TextM(2).SetText("0");
    main.TextQ(0).SetText("0");
    main.TextQ(1).SetText("0");
    dialog.ShowFromMainWindow();
    EXPECT_EQ(dialog.lblSumaM.Caption(), "-17");  // 3 - 20 N·m: load 1 stands beyond
    EXPECT_EQ(dialog.lblSumaQ(0).Caption(), "0.5");
    EXPECT_EQ(dialog.lblSumaQ(1).Caption(), "1");
    // At one place the numbers decide.
    main.loads[3].x = 500;
    dialog.Hide();
    dialog.ShowFromMainWindow();
    EXPECT_EQ(dialog.lblSumaM.Caption(), "3");
    main.current = 3;
    dialog.Hide();
    dialog.ShowFromMainWindow();
    EXPECT_EQ(dialog.lblSumaM.Caption(), "3");  // load 3 at 500 counts for load 4 at 500
}

TEST_F(LoadInputTest, KeysPassAsTypedAndLeavingUpdatesTheSum) {
    dialog.ShowFromMainWindow();
    dialog.TextF(1).SetFocus();
    dialog.TypeText("2.456x");  // not a number key: dropped
    dialog.TextM(2).SetFocus();
    EXPECT_EQ(dialog.TextF(1).Text(), "2.456");
    dialog.TypeText("4");
    dialog.TextM(0).SetFocus();
    EXPECT_EQ(dialog.lblSumaM.Caption(), "9");
}

// Every box keeps what was typed into it, however long or small, and OK takes that number whole
// into the load and the main window's box (moments in N·m in the box, N·mm in the load).
TEST_F(LoadInputTest, TypedNumbersAreKeptWholeInEveryBox) {
    const struct {
        const char* typed;
        double value;
    } inputs[] = {{"1.23456789", 1.23456789}, {"0.004", 0.004}, {"1e-7", 1e-7}, {"1,5", 1.5},
                  {"-2.5e3", -2500},          {"123456789.125", 123456789.125}};
    for (const auto& in : inputs) {
        for (Box box : {Box::F, Box::M, Box::Q}) {
            for (int i = 0; i < (box == Box::Q ? 2 : 3); ++i) {
                SCOPED_TRACE(std::string(in.typed) + " in box " + std::to_string(static_cast<int>(box)) + "(" +
                             std::to_string(i) + ")");
                main.loads[2] = Load3D{};
                dialog.ShowFromMainWindow();
                forms::TextBox& text = box == Box::F ? dialog.TextF(i) : box == Box::M ? dialog.TextM(i) : dialog.TextQ(i);
                text.SetFocus();
                text.SetSelStart(0);
                text.SetSelLength(static_cast<long>(text.Text().size()));
                dialog.TypeText(in.typed);
                dialog.cmdOK.SetFocus();  // the box is left
                EXPECT_EQ(text.Text(), in.typed);
                dialog.cmdOK.UserClick();
                ASSERT_FALSE(dialog.Visible());
                const Load3D& load = main.loads[2];
                const double stored = box == Box::F ? load.ZF[i] : box == Box::M ? load.ZM[i] : load.ZQ[i];
                EXPECT_EQ(stored, box == Box::M ? in.value * 1000 : in.value);
                EXPECT_EQ(main.MainLoadBox(box, i).Text(), in.typed);
            }
        }
    }
}

// A box emptied and left shows the value it had again, and OK keeps that value.
TEST_F(LoadInputTest, ABlankBoxKeepsTheValueItHad) {
    for (Box box : {Box::F, Box::M, Box::Q}) {
        SCOPED_TRACE(static_cast<int>(box));
        main.loads[2] = Load3D{};
        dialog.ShowFromMainWindow();
        forms::TextBox& text = box == Box::F ? dialog.TextF(0) : box == Box::M ? dialog.TextM(0) : dialog.TextQ(0);
        text.SetText("7.25");
        text.SetFocus();
        text.SetText("");
        dialog.cmdOK.SetFocus();  // the box is left
        EXPECT_EQ(text.Text(), "7.25");
        dialog.cmdOK.UserClick();
        ASSERT_FALSE(dialog.Visible());
        const Load3D& load = main.loads[2];
        const double stored = box == Box::F ? load.ZF[0] : box == Box::M ? load.ZM[0] : load.ZQ[0];
        EXPECT_EQ(stored, box == Box::M ? 7250 : 7.25);
    }
}

TEST_F(LoadInputTest, OkWritesTheBoxesAndTheCurrentLoad) {
    struct Row {
        const char* unit;
        double moment;  // ZM0 for TextM(0) = 2.5
        const char* legend;
    } rows[] = {{"mm", 2500, "F [N]"}, {"in", 30, "F [lbf]"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unit);
        Common::GlobalUnit = row.unit;
        frm3D fresh(main);
        fresh.ShowFromMainWindow();
        EXPECT_EQ(fresh.LabelF.Caption(), row.legend);
        fresh.TextF(2).SetText("12");
        fresh.TextM(0).SetText("2.5");
        // A box holding no number keeps the dialog open, saying so; nothing is written.
        const double before = main.loads[2].ZM[0];
        fresh.TextQ(1).SetText("1,000");
        fresh.cmdOK.UserClick();
        EXPECT_TRUE(fresh.Visible());
        EXPECT_NE(fresh.TextQ(1).Text(), "1,000");   // its value shown again
        EXPECT_NE(main.TextQ(1).Text(), "1,000");
        EXPECT_DOUBLE_EQ(main.loads[2].ZM[0], before);
        fresh.TextQ(1).SetText("");   // empty: 0, shown so when the box (with the focus) is left
        fresh.cmdOK.UserClick();
        EXPECT_FALSE(fresh.Visible());
        EXPECT_TRUE(fresh.IsLoaded());
        EXPECT_EQ(main.TextM(0).Text(), "2.5");
        EXPECT_EQ(main.TextQ(1).Text(), "0");
        EXPECT_DOUBLE_EQ(main.loads[2].ZF[2], 12);
        EXPECT_DOUBLE_EQ(main.loads[2].ZM[0], row.moment);
        EXPECT_DOUBLE_EQ(main.loads[2].ZQ[1], 0);
        EXPECT_DOUBLE_EQ(main.loads[1].ZM[2], 3000);  // other loads untouched
    }
}

TEST_F(LoadInputTest, CancelAndTheCloseBoxChangeNothing) {
    main.TextF(0).SetText("7");
    for (int close = 0; close < 2; ++close) {
        SCOPED_TRACE(close);
        dialog.ShowFromMainWindow();
        dialog.TextF(0).SetText("99");
        if (close) dialog.UserClose();
        else dialog.cmdCancel.UserClick();
        EXPECT_FALSE(dialog.Visible());
        EXPECT_TRUE(dialog.IsLoaded());  // hidden, not unloaded
        EXPECT_EQ(main.TextF(0).Text(), "7");
        EXPECT_DOUBLE_EQ(main.loads[2].ZF[0], 0);
    }
    EXPECT_TRUE(dialog.Unload());  // the program may unload it
}

TEST_F(LoadInputTest, OkWritesTheLoadTheDialogWasOpenedFor) {
    main.TextF(0).SetText("7");
    dialog.ShowFromMainWindow();
    EXPECT_EQ(dialog.BoundLoad(), 2);
    dialog.TextF(0).SetText("99");
    main.current = 1;  // the user picks another load in the main window meanwhile
    dialog.cmdOK.UserClick();
    EXPECT_DOUBLE_EQ(main.loads[2].ZF[0], 99);
    EXPECT_DOUBLE_EQ(main.loads[1].ZF[0], 0);
    EXPECT_DOUBLE_EQ(main.loads[1].ZM[2], 3000);
    EXPECT_EQ(main.TextF(0).Text(), "7");  // the boxes show load 1 now
}

TEST_F(LoadInputTest, OkWithoutACurrentLoadCopiesTheTextsOnly) {
    main.loads.clear();
    main.current = 0;
    dialog.ShowFromMainWindow();
    dialog.TextF(0).SetText("5");
    dialog.cmdOK.UserClick();
    EXPECT_EQ(main.TextF(0).Text(), "5");
    EXPECT_TRUE(main.loads.empty());
    EXPECT_FALSE(dialog.Visible());
}

}  // namespace
