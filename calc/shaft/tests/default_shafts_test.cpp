// The shaft the editor starts from: the built-in sets by unit and feature set (their features
// consistent with their elements), the default file of the unit, the program's start with an
// empty table; and the value lists of the dimension inputs in both units.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "shaft/default_shafts.h"
#include "shaft/geometry.h"
#include "shaft/shaft_storage.h"
#include "shaft/value_lists.h"
#include "shell/protocol.h"

using namespace shafttest;

namespace {

class DefaultShaftsTest : public ProgramTest {};

// Parts of a ring groove or lock-nut thread add up to their element's length.
void ExpectFeaturesFit(const ShaftModel& m) {
    for (int i = 1; i <= m.OuterCount; ++i) {
        const ShaftElement& e = m.Outer(i);
        if (e.type() == RingGroove) {
            EXPECT_NEAR(e.at(12) + e.at(11) + e.at(18), e.l(), 1e-9) << "groove " << i;
        }
        if (e.type() == LockNutThread) {
            EXPECT_NEAR(e.at(11) + e.at(18), e.l(), 1e-9) << "thread " << i;
        }
    }
}

TEST_F(DefaultShaftsTest, BuiltInSetsByUnitAndFeatureSet) {
    struct Row {
        const char* unit;
        int special;
        int count;
        double length;
        std::vector<int> types;
    } rows[] = {
        {"mm", 0, 8, 198, {3, 4, 1, 13, 1, 1, 3, 2}},
        {"", 4, 8, 198, {3, 4, 1, 13, 1, 1, 3, 2}},  // any unit but "in" is metric
        {"mm", 1, 6, 120.1, {3, 4, 1, 1, 3, 2}},
        {"mm", 3, 6, 120.1, {3, 4, 1, 1, 3, 2}},
        {"mm", 2, 6, 120.1, {1, 1, 1, 1, 1, 2}},
        {"in", 0, 8, 6.1, {3, 4, 1, 13, 1, 1, 3, 2}},
        {"in", 1, 6, 4.7, {3, 4, 1, 1, 3, 2}},
        {"in", 2, 6, 4.7, {1, 1, 1, 1, 1, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.unit) + " special " + std::to_string(r.special));
        ShaftModel m;
        m.Unit = r.unit;
        m.CurrentElement = 4;
        Module1::BuildDefaultShaft(m, r.special);
        ASSERT_EQ(m.OuterCount, r.count);
        EXPECT_NEAR(Module1::GetOuterLength(m), r.length, 1e-9);
        for (int i = 1; i <= r.count; ++i) {
            EXPECT_EQ(m.Outer(i).type(), r.types[static_cast<size_t>(i - 1)]) << "element " << i;
            EXPECT_EQ(m.Outer(i).at(kLeftEdgeAngle), 45);
            EXPECT_EQ(m.Outer(i).at(kRightEdgeAngle), 45);
        }
        EXPECT_EQ(m.CurrentElement, 4);  // left to the caller
        EXPECT_EQ(m.InnerCount, 0);
        ExpectFeaturesFit(m);
    }
    // Values of the full metric set: the first key seat, the thread and the groove.
    ShaftModel m;
    Module1::BuildDefaultShaft(m, 0);
    const ShaftElement& key = m.Outer(1);
    EXPECT_EQ(key.d(), 22);
    EXPECT_EQ(key.at(kLeftEdgeSize), 0.5);
    EXPECT_EQ(key.at(kLeftEdgeKind), 2);
    EXPECT_EQ(key.at(kFeatureSide), 1);
    EXPECT_EQ(key.at(kStandardSize), 1);
    EXPECT_EQ(key.at(11), 28);   // KEY_L
    EXPECT_EQ(key.at(13), 4.1);  // KEY_T
    EXPECT_EQ(m.Outer(8).at(14), 22.9);  // RR_d1
    // The small inch set's thread has no pitch.
    ShaftModel in;
    in.Unit = "in";
    Module1::BuildDefaultShaft(in, 1);
    EXPECT_EQ(in.Outer(2).at(15), 0);
    EXPECT_EQ(in.Outer(2).at(16), 0);
}

TEST_F(DefaultShaftsTest, DefaultFileOfTheUnit) {
    RecordingMessages messages;
    // No file: the built-in set with one stretch without bore along the whole shaft.
    ShaftModel m;
    m.CurrentElement = 5;
    Module1::LoadDefaultShaft(m, 0, messages);
    EXPECT_EQ(m.OuterCount, 8);
    EXPECT_EQ(m.CurrentElement, 1);
    ASSERT_EQ(m.InnerCount, 1);
    EXPECT_EQ(m.Inner(1).d(), 0);
    EXPECT_EQ(m.Inner(1).l(), 198);
    EXPECT_EQ(m.Inner(1).mark, 1);

    // A file with a saved shaft of two elements.
    ShaftModel saved = MakeShaft({{40, 60}, {30, 25}});
    for (int i = 1; i <= 2; ++i)
        for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) saved.Outer(i).at(n) = 1;
    saved.InnerCount = 1;
    saved.Inner(1).at(kDiameter) = 10, saved.Inner(1).at(kLength) = 85;
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    GlobalHridel::SaveShaftToProtocol(protocol, saved, {}, {}, 0);
    std::string text = Protocol::GetWholeProtocol(protocol);
    Protocol::EraseProtocol(protocol);
    ASSERT_TRUE(root.write("bin/Rotacalcmm.def", text));
    auto protocols = [&] {
        auto files = std::filesystem::directory_iterator(root.native("protocols"));
        return std::distance(begin(files), end(files));
    };
    auto before = protocols();
    ShaftModel fromFile;
    Module1::LoadDefaultShaft(fromFile, 0, messages);
    EXPECT_EQ(protocols(), before);  // the protocol the file was read through is gone
    ASSERT_EQ(fromFile.OuterCount, 2);
    EXPECT_EQ(fromFile.Outer(1).d(), 40);
    EXPECT_EQ(fromFile.Outer(2).l(), 25);
    EXPECT_EQ(fromFile.CurrentElement, 1);
    // The inch unit reads its own file, which is missing: the built-in inch set.
    ShaftModel inch;
    inch.Unit = "in";
    Module1::LoadDefaultShaft(inch, 0, messages);
    EXPECT_EQ(inch.OuterCount, 8);
    EXPECT_NEAR(inch.Inner(1).l(), 6.1, 1e-9);

    // A file whose protocol holds no shaft, and one that is no protocol at all.
    for (const char* content : {"[Data]\r\n#xavCount=0\r\n", "not a protocol"}) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(root.write("bin/Rotacalcmm.def", content));
        ShaftModel none;
        Module1::LoadDefaultShaft(none, 2, messages);
        EXPECT_EQ(none.OuterCount, 6);
        EXPECT_EQ(none.InnerCount, 1);
    }
    EXPECT_TRUE(messages.warnings.empty());
}

// A program whose table is empty starts with the default shaft, fitted to its features, and
// every dimension input offers its values.
TEST_F(DefaultShaftsTest, ProgramStartsWithTheDefaultShaft) {
    program = std::make_unique<ShaftProgram>();
    program->InitMainWindow();
    form().InitFrmMain();  // an empty shaft gets the default one
    ASSERT_EQ(model().OuterCount, 8);
    EXPECT_EQ(model().CurrentElement, 1);
    EXPECT_EQ(Module1::GetOuterLength(model()), 198);
    EXPECT_EQ(form().Combo1.ListCount(), 52);
    EXPECT_EQ(form().Combo1.List(0), "0.02");
    EXPECT_EQ(form().DCombo(7).List(32), "400");
    // The standard key seat of 28 on 22 lies within the lengths of its row (14 .. 70).
    EXPECT_EQ(model().Outer(1).at(kStandardSize), 1);
    EXPECT_FALSE(editor().ShowingElement);
    // A new calculation's protocol holds neither a shaft nor a returned part: the default shaft
    // stays as it is.
    std::string fresh;
    Protocol::OpenProtocol(fresh);
    program->LoadFromProtocol(fresh);
    Protocol::EraseProtocol(fresh);
    ASSERT_EQ(model().OuterCount, 8);
    EXPECT_EQ(model().Outer(1).d(), 22);
    EXPECT_EQ(model().Outer(1).type(), Keyway);
}

// A column of a shipped standard-parts table (data/data/NAME.cbf), as the numbers it holds.
std::set<double> TableColumn(const std::string& table, const std::string& column) {
    std::ifstream file(std::string(std::getenv("TORQVANE_SOURCE")) + "/data/data/" + table + ".cbf");
    std::string line;
    while (std::getline(file, line) && line.rfind("[Parts]", 0) != 0) {
    }
    std::getline(file, line);
    std::istringstream header(line);
    std::vector<std::string> names{std::istream_iterator<std::string>(header), {}};
    const size_t at = std::find(names.begin(), names.end(), column) - names.begin();
    std::set<double> values;
    while (std::getline(file, line) && !line.empty() && line[0] != '\r') {
        std::istringstream row(line);
        std::vector<std::string> cells{std::istream_iterator<std::string>(row), {}};
        if (at < cells.size()) values.insert(std::stod(cells[at]));
    }
    return values;
}

std::set<double> Numbers(const std::string& list) {
    std::set<double> values;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) values.insert(std::stod(item));
    return values;
}

// The keyway depth and the undercuts offer the sizes of their standards: every size the shipped
// tables hold, and nothing outside the standard's series (DIN 6885-1 shaft keyway depths t1;
// DIN 509 f, g, t1, t2 and r).
TEST_F(DefaultShaftsTest, KeywayAndUndercutListsOfferTheStandardsSizes) {
    const std::set<double> keywayDepths = {1.2, 1.8, 2.5, 3, 3.5, 4, 5, 5.5, 6, 7, 7.5, 9,
                                           10, 11, 12, 13, 15, 17, 20, 22, 25, 28, 31};
    const std::set<double> f = {1, 2, 2.5, 4, 5, 7}, t1 = {0.1, 0.2, 0.3, 0.4, 0.5}, t2 = {0.05, 0.1, 0.2, 0.3},
                           r = {0.2, 0.4, 0.6, 0.8, 1, 1.2, 1.6, 2.5, 4},
                           g = {0.9, 1.1, 1.4, 1.8, 2, 2.1, 2.3, 3.1, 3.2, 3.4, 4.8, 6.4};
    struct Row {
        std::vector<int> items;
        const char* table;
        const char* column;
        const std::set<double>* series;
    } rows[] = {
        {{6}, "keys", "t1", &keywayDepths},
        {{17, 22, 31, 38}, "necks3", "b", &f},       {{27}, "necks2", "b", &f},
        {{43, 48}, "necks1", "b", &f},              {{18, 32}, "necks3", "b1", &g},
        {{44, 49, 50}, "necks1", "b1", &g},         {{19, 23, 33, 39}, "necks3", "h", &t1},
        {{28}, "necks2", "h", &t1},                 {{45, 51}, "necks1", "h", &t1},
        {{34}, "necks3", "h1", &t2},                {{20, 24, 29, 35, 40, 46, 52}, "necks1", "R", &r},
    };
    for (const Row& row : rows) {
        const std::set<double> shipped = TableColumn(row.table, row.column);
        ASSERT_FALSE(shipped.empty()) << row.table << " " << row.column;
        for (int item : row.items) {
            SCOPED_TRACE("DCombo(" + std::to_string(item) + ")");
            const std::set<double> offered = Numbers(Database::ValueListOf("DCombo", item).metric);
            for (double value : shipped) EXPECT_EQ(offered.count(value), 1u) << value << " of " << row.table;
            for (double value : offered) EXPECT_EQ(row.series->count(value), 1u) << value;
        }
    }
}

TEST_F(DefaultShaftsTest, ValueListsOfBothUnits) {
    struct Row {
        const char* control;
        int index;
        int metric, inch;  // item counts
        const char *metricFirst, *metricLast, *inchFirst, *inchLast;
    } rows[] = {
        {"Combo1", -1, 52, 46, "0.02", "200", "1/64", "10"},
        {"Combo2", -1, 52, 23, "0.03", "200", "0.004", "8"},
        {"Combo3", -1, 29, 38, "0", "20", "0", "8"},
        {"Combo60", -1, 10, 10, "0", "359", "0", "359"},
        {"DCombo", 1, 33, 17, "1", "60", "0.05", "2.5"},
        {"DCombo", 2, 24, 35, "1.1", "20", "0.004", "0.8"},
        {"DCombo", 3, 41, 22, "1", "200", "0.125", "8"},
        {"DCombo", 4, 40, 32, "1", "500", "0.05", "20"},
        {"DCombo", 7, 33, 32, "8", "400", "0.05", "20"},
        {"DCombo", 8, 30, 33, "0", "60", "0", "20"},
        {"DCombo", 10, 26, 22, "1", "30", "0.125", "8"},
        {"DCombo", 11, 18, 22, "1", "12", "0.125", "8"},
        {"DCombo", 13, 38, 32, "2", "200", "0.05", "20"},
        {"DCombo", 15, 18, 31, "2", "200", "0.1", "20"},
        {"DCombo", 21, 13, 13, "0", "1", "0", "0.04"},
        {"DCombo", 54, 22, 46, "0", "20", "1/64", "10"},
        {"DCombo", 58, 21, 11, "0.1", "20", "0.006", "0.04"},
        {"DCombo", 59, 21, 12, "0.1", "20", "0.004", "0.04"},
        {"DCombo", 65, 21, 21, "3", "100", "3", "100"},
        {"DCombo", 66, 15, 15, "1", "20", "0.04", "0.8"},
        {"DCombo", 67, 32, 33, "5.5", "80", "0.2165", "3.3464"},
        {"DCombo", 69, 51, 22, "1", "200", "0.125", "8"},
    };
    for (const char* unit : {"mm", "in"}) {
        bool inch = std::string(unit) == "in";
        Database::FillValueLists(form(), unit);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(unit) + " " + r.control + " " + std::to_string(r.index));
            auto& box = static_cast<forms::ComboBox&>(form().FindControl(r.control, r.index));
            ASSERT_EQ(box.ListCount(), inch ? r.inch : r.metric);
            EXPECT_EQ(box.List(0), inch ? r.inchFirst : r.metricFirst);
            EXPECT_EQ(box.List(box.ListCount() - 1), inch ? r.inchLast : r.metricLast);
        }
    }
    // The inch fractions, 11/16 between 5/8 and 3/4, mixed numbers by the quarter and the half.
    std::string fractions = Database::ValueListOf("Combo1", -1).inch;
    EXPECT_NE(fractions.find("5/8,11/16,3/4,7/8,1,1 1/4,1 1/2,1 3/4,2,2 1/4"), std::string::npos);
    EXPECT_NE(fractions.find("5 3/4,6,6 1/2,7,7 1/2"), std::string::npos);
    // Metric list 1: 25, 35 and 45 among the even sizes, 150 among the twenties.
    EXPECT_NE(Database::ValueListOf("Combo1", -1).metric.find(",22,24,25,26,"), std::string::npos);
    EXPECT_NE(Database::ValueListOf("Combo1", -1).metric.find(",140,150,160,"), std::string::npos);

    // One list text: blanks around items go, an empty item stays, blanks only change nothing.
    forms::ComboBox& box = form().DCombo(9);
    Database::SetComboList(box, "", " 1 , 2,,3 ", "mm");
    ASSERT_EQ(box.ListCount(), 4);
    EXPECT_EQ(box.List(1), "2");
    EXPECT_EQ(box.List(2), "");
    EXPECT_EQ(box.List(3), "3");
    Database::SetComboList(box, "   ", "9", "in");
    EXPECT_EQ(box.ListCount(), 4);

    // The unit switch gives every input its inch list, also those of features not shown, and
    // the element is shown and stored again.
    Feature(Plain, false);
    editor().SwitchUnits("in");
    EXPECT_EQ(form().DCombo(17).List(0), "0.04");
    EXPECT_EQ(form().Combo1.List(0), "1/64");
    EXPECT_EQ(form().Combo1.Text(), "1.1811");
    EXPECT_FALSE(editor().ShowingElement);
    form().Combo2.SetText("2");
    form().Combo2.OnLostFocus();
    EXPECT_EQ(current().l(), 2);
}

}  // namespace
