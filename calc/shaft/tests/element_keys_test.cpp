// Element keys in the protocol: round trips of every feature type in both unit systems, number
// forms, lock-nut pitch defaults, reading defaults and the keep flag, the name lists, clearing
// and the length kept consistent with the feature lengths.

#include <gtest/gtest.h>

#include "shaft/element_keys.h"
#include "shell/protocol.h"
#include "win/testing.h"

using namespace GlobalHridel;

namespace {

// Writes shaft elements into a protocol text as suffixed keys and checks either the key texts, the
// name lists built beside them or the element read back. Each test starts with a newly opened
// protocol, and its writes build up there, so the suffix (_1, _2 and so on) keeps elements apart
// and a suffix not yet written stands for missing keys. Sample supplies elements whose slots can
// be told apart, and Carried says which slots must survive a round trip for a type. The last test
// needs no protocol: it checks the arithmetic between an element's length and its feature's
// lengths.
class ElementKeysTest : public win::test::RootTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.copyFromInstall("tools"));  // the protocol library, loaded by name
        Protocol::OpenProtocol(protocol);
    }
    std::string Param(const std::string& key) const {
        // A key that was not written is expected to come back as empty text, the same as a cleared
        // key, so a comparison with "" covers both.
        std::string value;
        Protocol::GetDataParam(protocol, key, value, "", "");
        return value;
    }
    std::string protocol;
    // Passed to the writer and the reader for the unit and the WriteID switch; the tests set only
    // these two and leave the rest at its defaults.
    ShaftModel settings;
};

// An element of a type with a different value in every slot its keys use.
ShaftElement Sample(int type) {
    ShaftElement e;
    // Slot 1 becomes 11.25 and slot 17 becomes 27.25, so a value that lands in the wrong slot
    // shows up in the comparison. The assignments below must come after this loop, which fills
    // every slot, the type and the edge kinds included.
    for (int n = 1; n <= ShaftElement::kValueCount; ++n) e.at(n) = 10 + n + 0.25;
    e.at(kFeatureType) = type;
    e.at(kLeftEdgeKind) = 2;
    e.at(kRightEdgeKind) = 3;
    e.at(kFeatureSide) = 1;
    e.at(kStandardSize) = 1;
    e.at(kFeatureAngle) = 30;
    e.at(kLeftEdgeAngle) = 45;
    e.at(kRightEdgeAngle) = 30;
    // Slot 16 picks the kind of thread pitch, and 0 means metric, so slot 15 then holds a pitch of
    // 1.5. The generic 26.25 and 25.25 would not fit these meanings.
    e.at(16) = type == LockNutThread ? 0 : e.at(16);
    e.at(15) = type == LockNutThread ? 1.5 : e.at(15);
    if (type == Keyway) e.at(16) = 2;
    e.id = 77;
    return e;
}

// Values a type's keys carry (the common ones and the feature's).
std::vector<int> Carried(int type) {
    // These slots are compared for every type; the table below is indexed by the type number, so
    // its entries 0 and 1 are empty: there is no type 0, and a plain element has no feature
    // values. A new type needs its own entry at the matching index.
    std::vector<int> slots{1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 21};
    static const std::vector<std::vector<int>> feature = {
        {}, {}, {9, 11, 12, 18, 14}, {9, 11, 12, 13, 14, 16}, {9, 11, 12, 13, 14, 17, 18, 16, 15}, {11},
        {9, 11, 14, 13, 12, 18}, {9, 11, 14, 13, 18}, {9, 11, 14, 13, 12, 18}, {9, 11, 14, 13, 12, 15, 17, 18},
        {9, 11, 14, 13, 15, 18}, {9, 11, 14, 13, 17, 15, 18}, {9, 11, 14, 13, 12, 15, 17, 18}, {9, 11, 13, 12},
        {9, 11, 14, 13}, {9, 11, 14, 13}, {11, 13, 12}, {11, 14}};
    slots.insert(slots.end(), feature[type].begin(), feature[type].end());
    return slots;
}

TEST_F(ElementKeysTest, EveryFeatureTypeRoundTripsInBothUnits) {
    for (const char* unit : {"mm", "in"}) {
        settings.Unit = unit;
        settings.WriteID = true;
        // All types are written under the same suffix, so keys of earlier types are still in the
        // protocol when a later one is read. The type key must decide which of them count.
        for (int type = 1; type <= 17; ++type) {
            SCOPED_TRACE(std::string(unit) + " type " + std::to_string(type));
            ShaftElement e = Sample(type);
            ElementLists lists;
            ASSERT_TRUE(WriteElement(protocol, "_3", e, settings, lists));
            // A fresh element, so a slot that the reader misses keeps its initial value and cannot
            // pass with what was written.
            ShaftElement back;
            ASSERT_TRUE(ReadElement(protocol, "_3", back, false, settings));
            EXPECT_EQ(back.id, 77);
            for (int slot : Carried(type)) {
                // Angles travel as radians with six decimals, so they come back slightly off: 30
                // degrees is written as 0.523599, and half a unit in the last place is about
                // 0.00003 degrees. Slot 15 is an angle only for types 9 to 12. Other values must
                // match almost exactly.
                bool angle = slot == 3 || slot == 20 || slot == 21 || (slot == 15 && type >= 9 && type <= 12);
                EXPECT_NEAR(back.at(slot), e.at(slot), angle ? 1e-4 : 1e-12) << "value " << slot;
            }
        }
    }
    // The DIN form A widths: NDA_b2 carries value 17, PNDA_add value 18.
    settings.Unit = "mm";
    // By the Sample rule slot 17 holds 27.25 and slot 18 holds 28.25, which shows that the two
    // widths are not swapped.
    ShaftElement din = Sample(UndercutDinA);
    ElementLists lists;
    WriteElement(protocol, "_1", din, settings, lists);
    EXPECT_EQ(Param("NDA_b2_1"), "27.25");
    EXPECT_EQ(Param("PNDA_add_1"), "28.25");
}

TEST_F(ElementKeysTest, NumberFormsAndAngles) {
    struct Row {
        double angle;
        const char* nt;
    };
    // Whole turns are dropped before the change to radians: 370 becomes 10 degrees, or 0.174533,
    // and 359.6 becomes -0.4 degrees, or -0.006981. Keep 30 as the last row, because the read
    // after the loop expects the angle written last.
    const Row rows[] = {{370, "0.174533"}, {-370, "-0.174533"}, {359.6, "-0.006981"}, {-10, "-0.174533"}, {30, "0.523599"}};
    ShaftElement e = Sample(Plain);
    ElementLists lists;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        e.at(kFeatureAngle) = row.angle;
        WriteElement(protocol, "", e, settings, lists);
        EXPECT_EQ(Param("Nt"), row.nt);
    }
    // The left edge angle of 45 degrees from Sample, in radians.
    EXPECT_EQ(Param("s1r"), "0.785398");
    EXPECT_EQ(Param("#xavType"), "1");
    EXPECT_EQ(Param("#xav1Add"), "2");
    EXPECT_EQ(Param("d"), "11.25");
    EXPECT_EQ(Param("ID"), "");  // element IDs off
    ShaftElement back;
    ReadElement(protocol, "", back, false, settings);
    EXPECT_NEAR(back.at(kFeatureAngle), 30, 1e-4);  // the reduced angle
}

TEST_F(ElementKeysTest, LockNutPitchDefaults) {
    struct Row {
        const char* unit;
        double kind;  // value 16: 0 metric pitch, else threads per inch
        const char* tpi;
        const char* tp;
    };
    // A metric thread defaults to 1 mm, which is 1 / 25.4 = 0.0394 in. An inch thread defaults to
    // 18 threads per inch, which gives 25.4 / 18 = 1.4111 mm or 1 / 18 = 0.0556 in.
    const Row rows[] = {{"mm", 0, "", "1"}, {"in", 0, "", "0.0394"}, {"mm", 1, "18", "1.4111"}, {"in", 1, "18", "0.0556"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.unit) + (row.kind ? " inch thread" : " metric"));
        // The rows share one protocol and suffix, so the thread count is emptied first; otherwise
        // a count from an earlier row could pass for this row's result.
        Protocol::PutDataParam(protocol, "LW_TPI_1", "", "");
        settings.Unit = row.unit;
        ShaftElement e = Sample(LockNutThread);
        // A pitch of 0 is what makes the writer fall back on its defaults.
        e.at(15) = 0;
        e.at(16) = row.kind;
        ElementLists lists;
        WriteElement(protocol, "_1", e, settings, lists);
        EXPECT_EQ(Param("LW_TPI_1"), row.tpi);
        EXPECT_EQ(Param("LW_TP_1"), row.tp);
        // The default goes into the protocol only; the element keeps its 0.
        EXPECT_EQ(e.at(15), 0);
    }
    // 0.0394 in read back as a metric pitch: 1.00076 mm rounds to 1.
    settings.Unit = "in";
    // Sample sets the pitch to 1.5, so a result of 1 can only come from the key.
    ShaftElement e = Sample(LockNutThread);
    Protocol::PutDataParam(protocol, "#xavType_2", "4", "ND");
    Protocol::PutDataParam(protocol, "LW_TT_2", "0", "ND");
    Protocol::PutDataParam(protocol, "LW_TP_2", "0.0394", "in");
    ReadElement(protocol, "_2", e, false, settings);
    EXPECT_EQ(e.at(15), 1);
}

TEST_F(ElementKeysTest, ReadingDefaultsAndTheKeepFlag) {
    for (int type : {RingGroove, Keyway, LockNutThread, CrossHole}) {
        SCOPED_TRACE(type);
        ShaftElement e = Sample(type);
        // Nothing was written under _9, yet reading succeeds and replaces the Sample values with
        // defaults, such as the 11.25 diameter with 10.
        ASSERT_TRUE(ReadElement(protocol, "_9", e, false, settings));
        EXPECT_EQ(e.at(kDiameter), 10);
        EXPECT_EQ(e.at(kLength), 10);
        EXPECT_EQ(e.at(kLeftEdgeKind), 1);
        EXPECT_EQ(e.at(kRightEdgeSize), 0);
        EXPECT_EQ(e.at(kLeftEdgeAngle), 45);
        EXPECT_EQ(e.at(kFeatureAngle), 0);
        EXPECT_EQ(e.at(kStandardSize), 0);
        EXPECT_EQ(e.type(), type);                                     // no type key: unchanged
        EXPECT_EQ(e.at(kFeatureSide), type == CrossHole ? 1 : 0);      // types 2-4 default to 0
        ShaftElement kept = Sample(type);
        // With the keep flag set, a missing key leaves the element's own value in place, so the
        // diameter stays 11.25 instead of becoming 10.
        ReadElement(protocol, "_9", kept, true, settings);
        EXPECT_EQ(kept.at(kDiameter), 11.25);
        EXPECT_EQ(kept.at(kFeatureSide), 1);
    }
    // A type key of 0 or below leaves the type.
    for (const char* text : {"0", "-3"}) {
        Protocol::PutDataParam(protocol, "#xavType_5", text, "ND");
        ShaftElement e = Sample(Cone);
        ReadElement(protocol, "_5", e, false, settings);
        EXPECT_EQ(e.type(), Cone) << text;
    }
    // With keep, the side keys of hole and notches are not read; undercut sides always are.
    Protocol::PutDataParam(protocol, "HOLE_LR_6", "0", "ND");
    Protocol::PutDataParam(protocol, "NA_LR_7", "0", "ND");
    // Both elements start with side 1 and both keys say 0, so the side that ends as 0 is the one
    // whose key was read.
    ShaftElement hole = Sample(CrossHole), undercut = Sample(UndercutA);
    ReadElement(protocol, "_6", hole, true, settings);
    ReadElement(protocol, "_7", undercut, true, settings);
    EXPECT_EQ(hole.at(kFeatureSide), 1);
    EXPECT_EQ(undercut.at(kFeatureSide), 0);
}

TEST_F(ElementKeysTest, NameLists) {
    // A ring groove whose first edge has kind 2 and second edge kind 1.
    ShaftElement e = Sample(RingGroove);
    // Kind 1 is a plain edge, so the variables list leaves out s2 and s2r while the first edge, of
    // kind 2, brings in s1 and s1r. The driver list names both edges whatever their kind.
    e.at(kRightEdgeKind) = 1;
    ElementLists lists;
    WriteElement(protocol, "_1", e, settings, lists);
    // The groove has five keys of its own, and #xavType_1 repeated four times fills the places
    // after them, before the three angle keys.
    EXPECT_EQ(lists.driver,
              "d_1,l_1,s1_1,s2_1,#xav1Add_1,#xav2Add_1,#xavType_1,RR_LR_1,RR_M_1,RR_N_1,RR_LF_1,RR_d1_1,"
              "#xavType_1,#xavType_1,#xavType_1,#xavType_1,Nt_1,s1r_1,s2r_1,");
    EXPECT_EQ(lists.variables, "2.wmf,d_1,l_1,s1_1,s1r_1,Nt_1,RR_LR_1,RR_M_1,RR_N_1,RR_LF_1,RR_d1_1");
    EXPECT_EQ(lists.pictures, "2.wmf,d_1,l_1");
    EXPECT_EQ(lists.copy, lists.variables);

    struct Row {
        int type;
        int leftKind, rightKind;
        const char* variables;
    };
    // Two edges of kind 1 add no edge names. The cone puts its second diameter between d and l,
    // while the notch and the prism put their own names after Nt.
    const Row rows[] = {
        {Plain, 1, 1, "1.wmf,d_2,l_2,Nt_2"},
        {Cone, 2, 1, "5.wmf,d_2,CONE_d1_2,l_2,s1_2,s1r_2,Nt_2"},
        {ReliefNotchB, 1, 1, "15.wmf,d_2,l_2,Nt_2,RNb_LR_2,RNb_L_2,RNb_H_2"},
        {Prism, 1, 1, "16.wmf,d_2,l_2,Nt_2,Pr_n_2,Pr_X_2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ShaftElement x = Sample(row.type);
        x.at(kLeftEdgeKind) = row.leftKind;
        x.at(kRightEdgeKind) = row.rightKind;
        // The same lists object serves every row, and the exact comparison shows that the writer
        // replaces the variables list instead of adding to it.
        WriteElement(protocol, "_2", x, settings, lists);
        EXPECT_EQ(lists.variables, row.variables);
    }
    // An inch thread lists its threads per inch.
    ShaftElement thread = Sample(LockNutThread);
    thread.at(16) = 1;
    WriteElement(protocol, "_2", thread, settings, lists);
    EXPECT_NE(lists.variables.find("LW_R_2,LW_TPI_2,LW_LZ_2"), std::string::npos);
    // A type outside 1..17: common keys, ten driver entries, no picture, lists as passed.
    ShaftElement odd = Sample(Plain);
    odd.at(kFeatureType) = 18;
    // A marker text: for a type it does not know, the writer must leave these two lists alone,
    // though it still rebuilds the driver and picture lists.
    lists.variables = lists.copy = "kept";
    WriteElement(protocol, "_4", odd, settings, lists);
    EXPECT_EQ(lists.driver, "d_4,l_4,s1_4,s2_4,#xav1Add_4,#xav2Add_4,#xavType_4,Nt_4,s1r_4,s2r_4,");
    EXPECT_EQ(lists.pictures, ",d_4,l_4");
    EXPECT_EQ(lists.variables, "kept");
    EXPECT_EQ(lists.copy, "kept");
    EXPECT_EQ(FeaturePictureName(0), "");
    EXPECT_EQ(FeaturePictureName(17), "17.wmf");
}

TEST_F(ElementKeysTest, ClearingEmptiesEveryKeyTheWriterWrites) {
    settings.WriteID = true;
    ElementLists lists;
    for (int type = 1; type <= 17; ++type) WriteElement(protocol, "_2", Sample(type), settings, lists);
    ShaftElement thread = Sample(LockNutThread);
    // Sample gives a metric thread, so this extra write as an inch thread is needed to put a
    // thread count into LW_TPI_2 before the clearing.
    thread.at(16) = 1;
    WriteElement(protocol, "_2", thread, settings, lists);
    ClearElementKeys(protocol, "_2");
    std::string text = Protocol::GetWholeProtocol(protocol);
    for (const char* key : {"ID_2", "#xavType_2", "NA_LR_2", "NB_LR_2", "Ng_LR_2", "NDA_LR_2", "NDB_LR_2", "NF_LR_2",
                            "LW_TPI_2", "LW_TP_2", "LW_TT_2", "WO_L_2", "Pr_n_2", "Nt_2"})
        EXPECT_EQ(Param(key), "") << key;
}

TEST_F(ElementKeysTest, LengthKeptConsistentWithTheFeature) {
    struct Row {
        const char* name;
        int type;
        double length, f18;  // length and value 18 before
        // Comma-separated names of the keys just edited. They decide which value gives way, and
        // they match whatever their case or surrounding blanks, but only with the full element
        // number: L_12 does not touch element 1.
        const char* changed;
        double wantLength, want18;
    };
    // Ring groove RR_M 2 (value 11), RR_N 3 (value 12); lock nut LW_L 2 (value 11).
    const Row rows[] = {
        {"groove RR_LF changed", RingGroove, 10, 6, "RR_LF_1", 11, 6},
        {"groove length changed", RingGroove, 12, 5, "l_1", 12, 7},
        {"groove too short", RingGroove, 4, 5, "L_1", 5, 0},
        {"both: RR_LF wins", RingGroove, 12, 6, "L_1,RR_LF_1", 11, 6},
        {"length of element 12 only", RingGroove, 12, 5, "L_12", 12, 5},
        {"RR_LF of element 10 only", RingGroove, 10, 6, "rr_lf_10", 10, 6},
        {"nut LW_LF changed", LockNutThread, 10, 9, "LW_LF_1", 11, 9},
        {"nut length changed", LockNutThread, 15, 9, " l_1 ", 15, 13},
        {"plain element", Plain, 10, 6, "L_1", 10, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShaftModel m;
        m.OuterCount = 1;
        ShaftElement& e = m.Outer(1);
        e.at(kFeatureType) = row.type;
        e.at(kLength) = row.length;
        e.at(11) = 2;
        e.at(12) = 3;
        e.at(18) = row.f18;
        ReconcileElementLength(m, 1, row.changed);
        EXPECT_EQ(e.at(kLength), row.wantLength);
        EXPECT_EQ(e.at(18), row.want18);
    }
}

}  // namespace
