// The default beam of both unit systems and the unit captions' messages.

#include <gtest/gtest.h>

#include "beam/beam_model.h"

namespace {

// Checks the beam that NewBeam sets up for each unit system, the reading of the sample count from
// its text, and the pairs of message numbers behind the unit captions. NewBeam takes the unit from
// the model, so Unit has to be set before the call.
TEST(NewBeam, MetricAndInchDefaults) {
    struct Row {
        std::string unit;
        double L, ro, E;
    };
    const Row rows[] = {
        {"mm", 1000, 7850 / 1e9, 210000},         // 0
        {"in", 50, 0.28356481481481, 30450000},   // 1
        {"", 1000, 7850 / 1e9, 210000},           // 2 anything but "in" is metric
        {"cm", 1000, 7850 / 1e9, 210000},         // 3
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        BeamModel m;
        m.Unit = rows[i].unit;
        // Three elements are there beforehand, so the count of 1 below shows that NewBeam replaces
        // them instead of adding to them.
        m.Elements.resize(3);
        BeamGlb::NewBeam(m, "Steel");
        ASSERT_EQ(m.ElementCount(), 1);
        const BeamElement& e = m.Element(1);
        EXPECT_DOUBLE_EQ(e.L, rows[i].L);
        EXPECT_NEAR(e.ro, rows[i].ro, 1e-12);
        EXPECT_DOUBLE_EQ(e.E, rows[i].E);
        EXPECT_EQ(e.Material, "Steel");
        EXPECT_TRUE(e.MatID.empty());
        EXPECT_EQ(e.CBFIdx, 0);
        ASSERT_EQ(m.SupportCount(), 2);
        EXPECT_EQ(m.Supports[0].axial, 1);
        EXPECT_EQ(m.Supports[1].axial, 0);
        EXPECT_DOUBLE_EQ(m.Supports[1].PXrel, rows[i].L);
        ASSERT_EQ(m.LoadCount(), 1);
        // The load stands at midspan: 500 for the metric length of 1000, 25 for the inch length of
        // 50.
        EXPECT_DOUBLE_EQ(m.Loads[0].ZXrel, rows[i].L / 2);
    }
}

TEST(NewBeam, SampleCountIsTheWholePartOfTheBox) {
    BeamModel m;
    // The fraction is cut, not rounded, text without a number gives 0, and 1e9 is held at 32767,
    // the largest 16-bit signed value.
    for (auto [text, ndx] : std::vector<std::pair<std::string, int>>{{"600", 600}, {"99.9", 99}, {"", 0}, {"abc", 0}, {"1e9", 32767}}) {
        m.NdxText = text;
        EXPECT_EQ(m.ndx(), ndx) << text;
    }
}

TEST(UnitLabels, MetricAndInchMessages) {
    EXPECT_EQ(BeamGlb::UnitLabelMessages(0), (std::array<int, 2>{68, 241}));
    EXPECT_EQ(BeamGlb::UnitLabelMessages(4), (std::array<int, 2>{71, 243}));
    EXPECT_EQ(BeamGlb::UnitLabelMessages(13), (std::array<int, 2>{65, 238}));
    EXPECT_EQ(BeamGlb::UnitLabelMessages(18), (std::array<int, 2>{78, 254}));
    // An index without a caption gives a pair of zeros.
    EXPECT_EQ(BeamGlb::UnitLabelMessages(19), (std::array<int, 2>{0, 0}));
}

}  // namespace
