// Output variables, element IDs and the feature set.

#include <gtest/gtest.h>

#include "shaft/output_vars.h"
#include "shaft_fixture.h"

using namespace GlobalHridel;
using namespace shafttest;

namespace {

// The same model is changed step by step, so each expected list builds on the flags, supports and
// loads set before it.
TEST(OutputVars, ResultsStandardSizesSupportsAndLoads) {
    ShaftModel m = UniformShaft(50, 100, 3);
    EXPECT_EQ(GetOutputVarList(m), "SigmaMax,MaxDeflection,Twist,mass");  // no trailing entry
    // A standard-size key seat as element 2 adds its sizes; without the flag, or as a cone, not.
    m.Outer(2).at(kFeatureType) = Keyway;
    m.Outer(2).at(kStandardSize) = 1;
    m.Outer(1).at(kFeatureType) = Keyway;
    m.Outer(3).at(kFeatureType) = Cone;
    m.Outer(3).at(kStandardSize) = 1;
    EXPECT_EQ(GetOutputVarList(m), "SigmaMax,MaxDeflection,Twist,mass,KEY_B_2,KEY_T_2");
    // Support and load suffixes count from 0, while element suffixes such as KEY_B_2 count from 1.
    AddSupport(m, 0);
    AddLoad(m, 50);
    AddLoad(m, 150);
    EXPECT_EQ(GetOutputVarList(m),
              "SigmaMax,MaxDeflection,Twist,mass,KEY_B_2,KEY_T_2,YS_0,RS_0,PF0_0,PF1_0,PFr_0,PF2_0,YF_0,RF_0,YF_1,RF_1");
    m.Outer(1).at(kFeatureType) = UndercutDinB;
    m.Outer(1).at(kStandardSize) = 1;
    // Element 1 now comes ahead of element 2's key seat; the 81 characters compared stop within
    // KEY_B_2, just before its suffix.
    EXPECT_EQ(GetOutputVarList(m).substr(0, 81),
              "SigmaMax,MaxDeflection,Twist,mass,NDB_b_1,NDB_h_1,NDB_R_1,NDB_b1_1,NDB_b2_1,KEY_B");
}

TEST(OutputVars, MissingElementIdsFollowTheLastOne) {
    ShaftModel m = UniformShaft(50, 100, 3);
    // The counter is set above the highest ID in use, 5, so numbering on from that ID would give 6
    // and fail.
    m.LastID = 7;
    m.Outer(2).id = 5;
    AssignMissingElementIDs(m);
    EXPECT_EQ(m.Outer(1).id, 0);  // IDs off
    m.WriteID = true;
    AssignMissingElementIDs(m);
    EXPECT_EQ(m.Outer(1).id, 8);
    EXPECT_EQ(m.Outer(2).id, 5);
    // Element 2 keeps its 5 and uses up no number, so element 3 gets 9 straight after element 1's
    // 8.
    EXPECT_EQ(m.Outer(3).id, 9);
    EXPECT_EQ(m.LastID, 9);
}

TEST(OutputVars, FullElementSet) {
    const std::pair<int, bool> rows[] = {{0, true}, {1, false}, {2, false}, {3, true}, {4, false}, {5, true}};
    for (auto [special, full] : rows) EXPECT_EQ(IsFullElementSet(special), full) << special;
}

}  // namespace
