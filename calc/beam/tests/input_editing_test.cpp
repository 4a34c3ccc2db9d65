// The Input tab: where new supports and loads go (never off the beam), the order of both tables,
// positions within their element, the axial flag and clamping, the load's boxes and units,
// fitting to the element table, and the 3D load dialog on its load.

#include <gtest/gtest.h>

#include "beam_window_fixture.h"
#include "shell/load_input.h"

namespace beamtest {
namespace {

class InputEditingTest : public BeamWindowTest {
protected:
    void SetUp() override {
        BeamWindowTest::SetUp();
        main().TabStrip1.UserSelectTab(frmBeamMain::kTabInput);
    }
    // Supports (or loads) of element 1 at these positions, the first one current.
    void PlaceSupports(std::initializer_list<double> positions) {
        model().Supports.clear();
        for (double x : positions) {
            BeamSupport s;
            s.PShaftID = 1;
            s.PXrel = s.PX = x;
            model().Supports.push_back(s);
        }
        model().Supports[0].axial = 1;
        model().CurrentSupport = 0;
        main().BeamLoaded();
    }
    void PlaceLoads(std::initializer_list<double> positions) {
        model().Loads.clear();
        for (double x : positions) {
            BeamLoad z;
            z.ZShaftID = 1;
            z.ZXrel = z.ZX = x;
            model().Loads.push_back(z);
        }
        model().CurrentLoad = 0;
        main().BeamLoaded();
    }
};

class InchInputTest : public InputEditingTest {
protected:
    std::string unit() const override { return "in"; }
};

TEST_F(InputEditingTest, NewItemsTakeTheFirstFreePlaceFromTheirEnd) {
    PlaceLoads({0, 20});
    main().cmdAddZ.UserClick();  // 10 is exactly one step (10 mm) from both
    ASSERT_EQ(model().LoadCount(), 3);
    EXPECT_EQ(model().Loads[1].ZXrel, 10);
    EXPECT_EQ(model().CurrentLoad, 1);
    EXPECT_EQ(main().ComboZID.ListIndex(), 1);
    EXPECT_EQ(main().TextZx.Text(), "10");

    PlaceSupports({0, 1000});
    main().cmdAddP.UserClick();
    ASSERT_EQ(model().SupportCount(), 3);
    EXPECT_EQ(model().Supports[1].PXrel, 990);
    EXPECT_EQ(model().CurrentSupport, 1);
    EXPECT_EQ(main().ComboPID.ListIndex(), 1);
    EXPECT_EQ(main().ActiveControl(), &main().ComboSIDP);

    // A position on an element boundary belongs to the left element, at its end.
    model().Element(1).L = 500;
    main().InsertElement(2);
    double xrel = -1;
    EXPECT_EQ(main().GetElementFromPos(500, xrel), 1);
    EXPECT_EQ(xrel, 500);
    EXPECT_EQ(main().GetElementFromPos(500.5, xrel), 2);
    EXPECT_DOUBLE_EQ(xrel, 0.5);
}

TEST_F(InputEditingTest, NoItemIsPlacedOffTheBeam) {
    // 0.05 mm long: the step is 0.02, and loads at 0, 0.02 and 0.04 leave no free place on it.
    model().Element(1).L = 0.05;
    PlaceLoads({0, 0.02, 0.04});
    PlaceSupports({0.01, 0.03, 0.05});
    main().cmdAddZ.UserClick();
    main().cmdAddP.UserClick();
    EXPECT_EQ(model().LoadCount(), 3);
    EXPECT_EQ(model().SupportCount(), 3);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], "There is no free place on the beam for another item.");
    for (const BeamLoad& z : model().Loads) EXPECT_GE(z.ZXrel, 0);

    // The limits of the tables.
    win::recorder().clear();
    model().Element(1).L = 1000;
    PlaceLoads({0});
    for (int i = 1; i < 20; ++i) main().cmdAddZ.UserClick();
    EXPECT_EQ(model().LoadCount(), 20);
    EXPECT_FALSE(main().cmdAddZ.Enabled());
    EXPECT_TRUE(Boxes().empty());
    main().AddLoad();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"A beam takes at most 20 loads."});
}

TEST_F(InputEditingTest, PositionsStayOnTheirElementAndInOrder) {
    PlaceLoads({100, 500});
    frmBeamMain& w = main();
    Type(w.TextZx, "1000");  // exactly the element's length
    EXPECT_EQ(model().Loads[1].ZXrel, 1000);
    EXPECT_EQ(model().Loads[0].ZXrel, 500);  // the edited load moved behind the other
    EXPECT_EQ(model().CurrentLoad, 1);
    Type(w.TextZx, "1000.001");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("the box takes 0 - 1000 mm"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(model().Loads[1].ZXrel, 1000);
    EXPECT_EQ(w.TextZx.Text(), "1000");
    // Equal positions: the moved item goes before the other.
    Type(w.TextZx, "500");
    EXPECT_EQ(model().CurrentLoad, 0);
    EXPECT_EQ(model().Loads[0].ZXrel, 500);
    // The position box shows one decimal after an edit; passing through keeps the stored value.
    Type(w.TextZx, "250.1234");
    EXPECT_EQ(w.TextZx.Text(), "250.1");
    PassThrough(w.TextZx);
    EXPECT_EQ(model().Loads[0].ZXrel, 250.1234);
}

TEST_F(InchInputTest, FractionsAndMomentUnits) {
    frmBeamMain& w = main();
    Type(w.TextPx, "3/4");
    EXPECT_EQ(model().Supports[0].PXrel, 0.75);
    Type(w.TextM(0), "2.5");
    EXPECT_EQ(model().Loads[0].ZM[0], 30);  // lbf·ft to lbf·in
    Type(w.TextPp(1), "5");
    EXPECT_DOUBLE_EQ(model().Supports[0].Pp[1], 5e-6);
}

TEST_F(InputEditingTest, LoadBoxesUnitsAndRotation) {
    frmBeamMain& w = main();
    Type(w.TextM(2), "2.5");
    Type(w.TextF(0), "100");
    Type(w.TextQ(1), "-1.5");
    BeamLoad& z = model().Loads[0];
    EXPECT_EQ(z.ZM[2], 2500);
    EXPECT_EQ(z.ZQ[1], -1.5);
    w.cmdRotateZ.UserClick();
    EXPECT_EQ(z.ZF[0], 0);
    EXPECT_EQ(z.ZF[1], 100);
    EXPECT_EQ(z.ZQ[0], -1.5);
    EXPECT_EQ(z.ZM[2], 2500);
    EXPECT_EQ(w.TextF(1).Text(), "100");
}

TEST_F(InputEditingTest, AxialFlagAndClamping) {
    PlaceSupports({0, 400, 1000});
    frmBeamMain& w = main();
    // Removing support 0, the axial one: the former support 1 (now 0) takes the flag.
    w.cmdRemoveP.UserClick();
    EXPECT_EQ(model().Supports[0].PXrel, 400);
    EXPECT_EQ(model().Supports[0].axial, 1);
    // The axial support's box is disabled in the picture's redraw; clearing it from code is
    // refused. Checking it on another support moves the flag.
    EXPECT_FALSE(w.CheckAx.Enabled());
    w.CheckAx.SetValue(0);
    EXPECT_EQ(w.CheckAx.Value(), 1);
    EXPECT_EQ(Beeps(), 1u);
    w.ComboPID.UserSelect(1);
    w.CheckAx.UserClick();
    EXPECT_EQ(model().Supports[0].axial, 0);
    EXPECT_EQ(model().Supports[1].axial, 1);
    // Removing the last support when it is the axial one: support 0 takes it.
    w.cmdRemoveP.UserClick();
    EXPECT_EQ(model().Supports[0].axial, 1);
    EXPECT_FALSE(w.cmdRemoveP.Enabled());
    w.RemoveSupport();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The beam needs at least two supports, or one clamped support."});

    Type(w.TextPp(0), "5");
    EXPECT_DOUBLE_EQ(model().Supports[0].Pp[0], 0.005);
    Type(w.TextPp(0), "-1");
    EXPECT_DOUBLE_EQ(model().Supports[0].Pp[0], 0.005);
    w.CheckFix.UserClick();
    EXPECT_EQ(model().Supports[0].fixed, 1);
    EXPECT_EQ(model().Supports[0].Pp[0], 0);
    EXPECT_EQ(w.TextPp(0).Text(), "0");
    EXPECT_TRUE(w.TextPp(0).Locked());
    w.CheckFix.UserClick();
    EXPECT_FALSE(w.TextPp(1).Locked());
    EXPECT_EQ(w.TextPp(1).Text(), "0");
}

TEST_F(InputEditingTest, LeavingTheBeamTabFitsItemsToTheElements) {
    main().TabStrip1.UserSelectTab(frmBeamMain::kTabBeam);
    model().Element(1).L = 300;
    main().cmdAdd2.UserClick();  // two elements of 300
    model().Supports[1].PShaftID = 3;   // beyond the element count
    model().Loads[0].ZXrel = 400;       // beyond its element
    main().TabStrip1.UserSelectTab(frmBeamMain::kTabInput);
    EXPECT_EQ(model().Supports[1].PShaftID, 2);
    EXPECT_EQ(model().Supports[1].PXrel, 300);
    EXPECT_EQ(model().Loads[0].ZXrel, 300);
    EXPECT_EQ(main().ComboSIDP.ListCount(), 2);
    EXPECT_EQ(main().ComboSIDZ.ListCount(), 2);
}

TEST_F(InputEditingTest, LoadDialogWorksOnTheLoadItWasOpenedFor) {
    PlaceLoads({100, 200, 300});
    model().Loads[0].ZQ[0] = 2;
    model().Loads[1].ZQ[0] = 3;
    model().Loads[2].ZQ[0] = 1;
    frmBeamMain& w = main();
    w.ComboZID.UserSelect(2);
    w.cmdZat.UserClick();
    frm3D& dialog = *w.Load3DDialog;
    ASSERT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.cmdOK.Caption(), "OK");
    EXPECT_EQ(dialog.LabelF.Caption(), "F [N]");
    EXPECT_EQ(dialog.lblSumaQ(0).Caption(), "6");
    dialog.TextQ(0).SetFocus();
    dialog.TextQ(0).SetText("1.5");
    dialog.TextM(2).SetFocus();
    EXPECT_EQ(dialog.lblSumaQ(0).Caption(), "6.5");
    dialog.TextM(2).SetText("2.5");
    dialog.cmdOK.UserClick();
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(model().Loads[2].ZQ[0], 1.5);
    EXPECT_EQ(model().Loads[2].ZM[2], 2500);
    EXPECT_EQ(w.TextM(2).Text(), "2.5");

    // Picking another load closes the dialog: its values were those of the first load.
    w.cmdZat.UserClick();
    dialog.TextF(0).SetText("99");
    w.ComboZID.UserSelect(0);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(model().Loads[0].ZF[0], 0);
    EXPECT_EQ(model().Loads[2].ZF[0], 0);
}

}  // namespace
}  // namespace beamtest
