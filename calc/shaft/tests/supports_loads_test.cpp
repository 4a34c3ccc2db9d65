// Supports and loads: the drag grid and the free-position step, the free place of a new entry,
// the element under a position, the tables' order after a change, adding and removing within
// the limits, placing a dragged entry, and the calculation inputs' defaults.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shaft/supports_loads.h"
#include "shaft_fixture.h"

using namespace Module1;
using namespace shafttest;

TEST(SupportsLoads, DragGridSnapsDownAndStaysOnTheShaft) {
    struct Row {
        double L, x, snapped;
    } rows[] = {
        {1000, 123.7, 122},  {300, 123.7, 123.5}, {1000, 1234, 1000}, {300, 301, 300}, {1000, -5, 0},
        {4000, 1237, 1230}, {2000, 1237, 1235},  {500, 12.9, 12},    {100, 12.33, 12.2}, {50, 1.27, 1.2},
        {20, 1.27, 1.25},   {10, 1.27, 1.26},    {5, 1.277, 1.27},   {3, 1.2777, 1.275},
    };
    for (const Row& r : rows) {
        double s = SnapToDragGrid(r.x, r.L);
        EXPECT_NEAR(s, r.snapped, 1e-9) << "L " << r.L << " x " << r.x;
        double step = DragGridStep(r.L);
        EXPECT_LE(s, std::max(r.x, 0.0) + 1e-9);
        EXPECT_NEAR(std::round(s / step) * step, s, 1e-9);
    }
    // The step tables fall with the length at their thresholds.
    EXPECT_EQ(DragGridStep(3500), 10);
    EXPECT_EQ(DragGridStep(3499.9), 5);
    EXPECT_EQ(DragGridStep(3.49), 0.005);
    EXPECT_EQ(FreePositionStep(1400), 20);
    EXPECT_EQ(FreePositionStep(1399), 10);
    EXPECT_EQ(FreePositionStep(3.5), 0.05);
    EXPECT_EQ(FreePositionStep(3.4), 0.02);
}

TEST(SupportsLoads, ElementFromPositionClampsToTheShaft) {
    ShaftModel m = MakeShaft({{40, 100}, {50, 200}, {40, 100}});
    struct Row {
        double x;
        int element;
        double xrel;
    } rows[] = {{0, 1, 0}, {50, 1, 50}, {100, 1, 100}, {100.5, 2, 0.5}, {400, 3, 100}, {450, 3, 100}, {-3, 1, 0}};
    for (const Row& r : rows) {
        double xrel = -1;
        EXPECT_EQ(GetElementFromPos(m, r.x, xrel), r.element) << r.x;
        EXPECT_NEAR(xrel, r.xrel, 1e-9) << r.x;
    }
}

TEST(SupportsLoads, FreePositionScanStaysWithinTheShaft) {
    ShaftModel m = MakeShaft({{40, 300}, {40, 300}});  // L 600: step 5
    AddSupport(m, 595);
    AddSupport(m, 0);
    AddLoad(m, 0);
    AddLoad(m, 4);
    RecordingMessages messages;
    ASSERT_TRUE(Vypocet::ComputeLoadPositions(m, messages));
    m.Supports.push_back(SupportRecord{});  // the new one, not looked at
    EXPECT_DOUBLE_EQ(GetOptimalNearest(m, true, true, 600), 590);
    m.Loads.push_back(LoadRecord{});
    EXPECT_DOUBLE_EQ(GetOptimalNearest(m, false, false, 600), 10);
    // A very short shaft full of supports: no place free, the scan's first candidate, never
    // outside the shaft.
    ShaftModel s = MakeShaft({{2, 1}});  // L 1: step 0.02
    for (int i = 0; i <= 50; ++i) AddSupport(s, i * 0.02).position = i * 0.02;
    s.Supports.push_back(SupportRecord{});
    double x = GetOptimalNearest(s, true, true, 1);
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 1);
}

TEST(SupportsLoads, MoveKeepsTheTableOrdered) {
    // Supports on element 1 at 10, 20, 30 and on element 2 at 5; entry c gets a new place.
    struct Row {
        int current, element;
        double xrel;
        std::vector<double> order;  // element * 1000 + xrel
        int newCurrent;
    } rows[] = {
        {0, 2, 50, {1020, 1030, 2005, 2050}, 3},
        {3, 1, 0, {1000, 1010, 1020, 1030}, 0},
        {1, 1, 30, {1010, 1030, 1030, 2005}, 1},  // equal ones: in front of them
        {2, 1, 30, {1010, 1020, 1030, 2005}, 2},
        {0, 1, 25, {1020, 1025, 1030, 2005}, 1},
    };
    for (const Row& r : rows) {
        ShaftModel m = MakeShaft({{40, 100}, {40, 100}});
        for (double x : {10.0, 20.0, 30.0, 105.0}) AddSupport(m, x);
        m.CurrentSupport = static_cast<int16_t>(r.current);
        m.Supports[static_cast<size_t>(r.current)].PShaftID = static_cast<int16_t>(r.element);
        m.Supports[static_cast<size_t>(r.current)].PXrel = r.xrel;
        EXPECT_EQ(MoveP(m), r.newCurrent);
        std::vector<double> order;
        for (const SupportRecord& p : m.Supports) order.push_back(p.PShaftID * 1000 + p.PXrel);
        EXPECT_EQ(order, r.order) << "row " << r.current << " -> " << r.element << "/" << r.xrel;
    }
}

TEST(SupportsLoads, AddAndRemoveKeepTheLimits) {
    ShaftModel m = MakeShaft({{40, 300}, {60, 300}});
    InitCalcInputs(m);
    ASSERT_EQ(m.SupportCount(), 2);
    EXPECT_EQ(RemoveSupport(m), 187);
    EXPECT_EQ(RemoveLoad(m), 188);
    EXPECT_EQ(m.SupportCount(), 2);

    ASSERT_EQ(AddSupport(m), 0);  // from the right end: 595, on element 2
    const SupportRecord& p = m.Supports[static_cast<size_t>(m.CurrentSupport)];
    EXPECT_EQ(m.CurrentSupport, 2);
    EXPECT_EQ(p.PShaftID, 2);
    EXPECT_DOUBLE_EQ(p.PXrel, 295);
    EXPECT_DOUBLE_EQ(p.Pdd, 70);
    EXPECT_DOUBLE_EQ(p.Pb, 10);
    while (m.SupportCount() < 10) ASSERT_EQ(AddSupport(m), 0);
    EXPECT_EQ(AddSupport(m), 185);
    EXPECT_EQ(m.SupportCount(), 10);
    for (int i = 1; i < m.SupportCount(); ++i) {
        const SupportRecord &a = m.Supports[static_cast<size_t>(i - 1)], &b = m.Supports[static_cast<size_t>(i)];
        EXPECT_TRUE(a.PShaftID < b.PShaftID || (a.PShaftID == b.PShaftID && a.PXrel <= b.PXrel)) << i;
    }

    // Removing the axial support passes the flag on.
    m.CurrentSupport = 0;
    ASSERT_EQ(m.Supports[0].axial, 1);
    ASSERT_EQ(RemoveSupport(m), 0);
    int axial = 0;
    for (const SupportRecord& s : m.Supports) axial += s.axial;
    EXPECT_EQ(axial, 1);
    EXPECT_EQ(m.Supports[0].axial, 1);
    // Removing the last one makes the one before current.
    m.CurrentSupport = static_cast<int16_t>(m.SupportCount() - 1);
    ASSERT_EQ(RemoveSupport(m), 0);
    EXPECT_EQ(m.CurrentSupport, m.SupportCount() - 1);

    while (m.LoadCount() < 20) ASSERT_EQ(AddLoad(m), 0);
    EXPECT_EQ(AddLoad(m), 186);
    EXPECT_EQ(m.LoadCount(), 20);
    // Inch shafts get the inch margin.
    ShaftModel in = MakeShaft({{2, 10}});
    in.Unit = "in";
    InitCalcInputs(in);
    ASSERT_EQ(AddSupport(in), 0);
    EXPECT_DOUBLE_EQ(in.Supports[static_cast<size_t>(in.CurrentSupport)].Pdd, 2.3125);
}

TEST(SupportsLoads, DraggedEntryFindsItsElement) {
    ShaftModel m = MakeShaft({{40, 100.125}, {40, 200}});
    InitCalcInputs(m);
    // While dragging: position in the element rounded to 2 decimals (half to even), absolute
    // position untouched; on the drop: exact, absolute position set, table re-sorted.
    m.CurrentLoad = 0;
    double before = m.Loads[0].position;
    PlaceLoadAt(m, 100.25, false);
    EXPECT_EQ(m.Loads[0].ZShaftID, 2);
    EXPECT_DOUBLE_EQ(m.Loads[0].ZXrel, 0.12);
    EXPECT_DOUBLE_EQ(m.Loads[0].position, before);
    PlaceLoadAt(m, 100.25, true);
    EXPECT_DOUBLE_EQ(m.Loads[0].ZXrel, 0.125);
    EXPECT_DOUBLE_EQ(m.Loads[0].position, 100.25);

    m.CurrentSupport = 0;  // dragged past support 1, which sits in the middle of element 2
    PlaceSupportAt(m, 290, true);
    EXPECT_EQ(m.CurrentSupport, 1);
    EXPECT_EQ(m.Supports[1].PShaftID, 2);
    EXPECT_NEAR(m.Supports[1].PXrel, 189.875, 1e-9);
    EXPECT_EQ(m.Supports[1].axial, 1);
}

TEST(SupportsLoads, DefaultNdxAndHypothesis) {
    struct Row {
        double L;
        int ndx;
    } rows[] = {{600, 600}, {250, 500}, {3000, 600}, {150, 750}, {1000, 1000}, {0, 600}, {-5, 600}, {NAN, 600}};
    for (const Row& r : rows) EXPECT_EQ(DefaultNdx(r.L), r.ndx) << r.L;
    // The list position decides, whatever the entry's translated text.
    EXPECT_EQ(AlfaForHypothesis(0), 3.0);
    EXPECT_EQ(AlfaForHypothesis(1), 4.0);
}

TEST(SupportsLoads, InitCalcSetsTheModelAsTheInputsShow) {
    ShaftModel m = MakeShaft({{30, 40}, {50, 100}, {36, 60}});
    m.E = m.G = 0;
    m.SelfWeight = true;
    InitCalcInputs(m);
    ASSERT_EQ(m.SupportCount(), 2);
    EXPECT_EQ(m.Supports[0].PShaftID, 1);
    EXPECT_DOUBLE_EQ(m.Supports[0].PXrel, 20);
    EXPECT_DOUBLE_EQ(m.Supports[0].Pdd, 40);
    EXPECT_EQ(m.Supports[0].axial, 1);
    EXPECT_EQ(m.Supports[1].PShaftID, 3);
    EXPECT_DOUBLE_EQ(m.Supports[1].PXrel, 30);
    EXPECT_DOUBLE_EQ(m.Supports[1].Pdd, 46);
    EXPECT_EQ(m.Supports[1].axial, 0);
    ASSERT_EQ(m.LoadCount(), 1);
    // The load in the middle of the shaft, where its element and place say it is.
    EXPECT_EQ(m.Loads[0].ZShaftID, 2);
    EXPECT_DOUBLE_EQ(m.Loads[0].ZXrel, 60);
    EXPECT_DOUBLE_EQ(m.Loads[0].position, 100);
    EXPECT_DOUBLE_EQ(m.E, 210000);
    EXPECT_DOUBLE_EQ(m.G, 81000);
    EXPECT_DOUBLE_EQ(m.ro, 7.85e-6);
    EXPECT_DOUBLE_EQ(m.Alfa, 3.0);
    EXPECT_EQ(m.ndx, 400);  // L 200: step 0.5
    ShaftModel in = MakeShaft({{2, 10}});
    in.Unit = "in";
    in.SelfWeight = true;
    InitCalcInputs(in);
    EXPECT_DOUBLE_EQ(in.E, 30450000);
    EXPECT_DOUBLE_EQ(in.ro, 490.0 / 1728);
    EXPECT_DOUBLE_EQ(in.Supports[0].Pb, 0.4);
}
