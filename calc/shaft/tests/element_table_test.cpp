// The element table and its undo history: edit sequences (store, insert, remove, undo, redo)
// against the table they must leave, the depth of the history, the table operations at their
// edges, and a long mixed sequence checked against a plain list kept beside it.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shaft/element_table.h"
#include "shaft/geometry.h"
#include "shaft/unit_system.h"
#include "shaft_fixture.h"

using namespace shafttest;
using namespace Module1;

namespace {

// The table as text: "current|d/l d/l ...".
std::string Table(const ShaftModel& m) {
    std::ostringstream out;
    out << m.CurrentElement << "|";
    for (int i = 1; i <= m.OuterCount; ++i) out << (i > 1 ? " " : "") << m.Outer(i).d() << "/" << m.Outer(i).l();
    return out.str();
}

// Runs one edit as the editor does: "d i v" stores diameter v into element i (undo levels saved
// before and after, the position back to 0), "insert p", "remove i", "undo", "redo".
struct Editing {
    // Every sequence starts from this table, so the rows that undo back to the oldest state all
    // expect "20/10 30/20 40/30".
    ShaftModel m = MakeShaft({{20, 10}, {30, 20}, {40, 30}});
    // Levels live outside the model, so anything that rescales the table has to rescale them
    // separately, as the unit switch test does.
    std::unique_ptr<UndoHistory> history = std::make_unique<UndoHistory>();

    bool Run(const std::string& op) {
        std::istringstream in(op);
        std::string verb;
        // A verb without numbers leaves both at 0, and "insert" and "remove" use only a.
        double a = 0, b = 0;
        in >> verb >> a >> b;
        // Undo and redo return before the PushUndo below, so stepping through the history saves no
        // level. Their result tells whether a step was made, and the counting loops stop on it.
        if (verb == "undo") return history->Undo(m);
        if (verb == "redo") return history->Redo(m);
        // The state before the edit has to be in the history for undo to return to it. After a run
        // of edits it equals the level saved last, and 120 edits still cost one undo each, so an
        // unchanged table adds no step.
        history->PushUndo(m);
        bool done = true;
        if (verb == "d") {
            // The store also moves the current element, which is not a change by itself: "d 2 30"
            // on a table that already has 30 there leaves 2 current and nothing to undo.
            m.CurrentElement = static_cast<int16_t>(a);
            m.Outer(static_cast<int>(a)).at(kDiameter) = b;
        } else if (verb == "insert") {
            // The new element is a copy of the current one with diameter 99, so only its length
            // shows where it came from: "insert 4" with element 1 current appends 99/10.
            ShaftElement e = m.Outer(m.CurrentElement);
            e.at(kDiameter) = 99;
            done = InsertElement(m, e, static_cast<int>(a));
        } else if (verb == "remove") {
            // An index outside the table changes nothing here, and done stays true because no
            // result is taken from this call.
            RemoveElement(m.OuterElements, m.OuterCount, m.CurrentElement, static_cast<int16_t>(a));
        }
        history->PushUndo(m);
        // The next undo has to start from the state just saved, wherever earlier undos had left
        // the position.
        history->ResetPosition();
        return done;
    }
};

TEST(ElementTable, EditSequencesLeaveTheirTables) {
    // The table text and both flags describe the state after the whole sequence, not after each
    // step.
    struct Row {
        const char* name;
        std::vector<const char*> ops;
        const char* table;
        bool canUndo, canRedo;
    } rows[] = {
        /* 1 */ {"one store, undo", {"d 2 35", "undo"}, "1|20/10 30/20 40/30", false, true},
        /* 2 */ {"undo, redo", {"d 2 35", "undo", "redo"}, "2|20/10 35/20 40/30", true, false},
        /* 3 */ {"a store that changes nothing saves nothing", {"d 2 30", "undo"}, "2|20/10 30/20 40/30", false, false},
        /* 4 */ {"remove the last, undo", {"remove 3", "undo"}, "1|20/10 30/20 40/30", false, true},
        /* 5 */ {"remove the last", {"remove 3"}, "2|20/10 30/20", true, false},
        /* 6 */ {"remove a middle one", {"d 2 30", "remove 2"}, "2|20/10 40/30", true, false},
        /* 7 */ {"insert then undo", {"insert 2", "undo"}, "1|20/10 30/20 40/30", false, true},
        /* 8 */ {"insert appends at count + 1", {"insert 4"}, "4|20/10 30/20 40/30 99/10", true, false},
        /* 9 */ {"three undos then an edit drops the undone steps: undo again and again",
                 {"d 1 21", "d 1 22", "d 1 23", "undo", "undo", "undo", "d 3 41", "undo", "undo"},
                 "1|20/10 30/20 40/30", false, true},
        /* 9b */ {"an edit after one undo: its undo, then the step before the undone one",
                  {"d 1 21", "d 1 22", "undo", "d 3 41", "undo"}, "1|21/10 30/20 40/30", true, true},
        /* 10 */ {"and further back to the oldest",
                  {"d 1 21", "d 1 22", "d 1 23", "undo", "undo", "undo", "d 3 41", "undo", "undo", "undo", "undo",
                   "undo", "undo", "undo"},
                  "1|20/10 30/20 40/30", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Editing e;
        // Results are ignored on purpose: row 10 asks for seven undos although only the first has
        // a step to take, and the surplus ones must leave the table alone.
        for (const char* op : row.ops) e.Run(op);
        EXPECT_EQ(Table(e.m), row.table);
        EXPECT_EQ(e.history->CanUndo(), row.canUndo);
        EXPECT_EQ(e.history->CanRedo(), row.canRedo);
    }
}

TEST(ElementTable, HistoryReaches99StepsBack) {
    Editing e;
    // Diameters run from 101 to 220, so the value in the table tells which edit it belongs to.
    for (int k = 1; k <= 120; ++k) e.Run("d 1 " + std::to_string(100 + k));
    int steps = 0;
    while (e.Run("undo")) ++steps;
    // The 120 edits could give 120 steps, but only 99 are kept. Undoing them all therefore stops
    // at 220 - 99 = 121, not at the initial 20.
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(e.history->Position(), 99);
    EXPECT_EQ(e.m.Outer(1).d(), 220 - 99);
    while (e.Run("redo")) --steps;
    // Each redo takes one off the count, so reaching 0 means that exactly as many steps lead
    // forward as led back.
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(e.m.Outer(1).d(), 220);
    // Suppressed, nothing is saved.
    e.history->SuppressUndo = true;
    EXPECT_FALSE(e.history->PushUndo(e.m));
}

// The table operations at their edges.
TEST(ElementTable, OperationsAtTheEdges) {
    struct Row {
        const char* name;
        int count;
        const char* op;
        int at;
        bool done;
        // An empty text stands for "unchanged" and saves writing out 25 elements.
        const char* table;
    } rows[] = {
        /* 1 */ {"remove the only element", 1, "remove", 1, true, "1|1/1"},
        /* 2 */ {"remove 3 of 3", 3, "remove", 3, true, "2|1/1 2/2"},
        /* 3 */ {"remove 2 of 5", 5, "remove", 2, true, "2|1/1 3/3 4/4 5/5"},
        /* 4 */ {"remove outside", 3, "remove", 4, true, "1|1/1 2/2 3/3"},
        /* 5 */ {"room at count + 1", 3, "room", 4, true, "1|1/1 2/2 3/3 0/0"},
        /* 6 */ {"room at 2", 3, "room", 2, true, "1|1/1 2/2 2/2 3/3"},
        /* 7 */ {"room in a full table", 25, "room", 3, false, ""},
        /* 8 */ {"insert in a full table", 25, "insert", 3, false, ""},
        /* 9 */ {"insert at 0", 3, "insert", 0, false, "1|1/1 2/2 3/3"},
        /* 10 */ {"insert at count + 2", 3, "insert", 5, false, "1|1/1 2/2 3/3"},
        /* 11 */ {"insert at 1", 2, "insert", 1, true, "1|7/7 1/1 2/2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<double, double>> sizes;
        // Element i measures i/i, so the text shows which elements moved: 1/1 3/3 means that the
        // second is gone.
        for (int i = 1; i <= row.count; ++i) sizes.emplace_back(i, i);
        ShaftModel m = MakeShaft(sizes);
        m.CurrentElement = 1;
        std::string before = Table(m);
        bool done = true;
        std::string op = row.op;
        // The current element becomes the removed position, limited to the new count: removing 2
        // of 5 gives 2, removing 3 of 3 gives 2. The only element cannot be removed.
        if (op == "remove") RemoveElement(m.OuterElements, m.OuterCount, m.CurrentElement, static_cast<int16_t>(row.at));
        // Only the table and its count are passed, so the current element stays. The gap keeps the
        // old values, as in 1/1 2/2 2/2 3/3, until the caller overwrites it.
        if (op == "room") done = MakeRoomForElement(m.OuterElements, m.OuterCount, static_cast<int16_t>(row.at));
        if (op == "insert") {
            ShaftElement e;
            e.at(kDiameter) = e.at(kLength) = 7;
            done = InsertElement(m, e, row.at);
        }
        EXPECT_EQ(done, row.done);
        EXPECT_EQ(Table(m), *row.table ? row.table : before.c_str());
    }
    // The bore table keeps its own size.
    ShaftModel m;
    // Six bores are already a full table, while the outer one takes 25.
    m.InnerCount = 6;
    EXPECT_FALSE(MakeRoomForElement(m.InnerElements, m.InnerCount, 1));
    EXPECT_EQ(m.InnerCount, 6);
    int16_t current = 6;
    RemoveElement(m.InnerElements, m.InnerCount, current, 6);
    EXPECT_EQ(m.InnerCount, 5);
    EXPECT_EQ(current, 5);
}

TEST(ElementTable, AddElementAppendsItsValues) {
    ShaftModel m;
    std::array<double, 20> v{};
    // Each value equals its place counted from 1, so a value that lands in the wrong field shows
    // up. The first 18 keep their place, and the last two go to the edge angles.
    for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>(k + 1);
    for (int k = 0; k < 25; ++k) EXPECT_TRUE(AddElement(m, v));
    EXPECT_FALSE(AddElement(m, v));
    EXPECT_EQ(m.OuterCount, 25);
    const ShaftElement& e = m.Outer(25);
    EXPECT_EQ(e.d(), 1);
    EXPECT_EQ(e.at(18), 18);
    EXPECT_EQ(e.at(19), 0);  // not one of the values
    EXPECT_EQ(e.at(kLeftEdgeAngle), 19);
    EXPECT_EQ(e.at(kRightEdgeAngle), 20);
}

// A long mixed sequence against a plain list: the table and the shaft length stay exact.
TEST(ElementTable, LongSequenceMatchesAPlainList) {
    Editing e;
    std::vector<std::pair<double, double>> list = {{20, 10}, {30, 20}, {40, 30}};
    // A fixed seed makes the sequence repeat, so the step printed by a failed check can be reached
    // again.
    unsigned seed = 7;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods.
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        int count = e.m.OuterCount;
        unsigned kind = next(3);
        // An insert into a full table or a removal from a single element falls through to a store,
        // so the count stays within 1 to 25.
        if (kind == 0 && count < 25) {
            int at = static_cast<int>(next(static_cast<unsigned>(count + 1))) + 1;
            // Position count + 1 is a valid place to insert but not an element to copy, so the
            // last element is the source there.
            e.m.CurrentElement = static_cast<int16_t>(std::min(at, count));
            // Read before the insert, which shifts the elements and moves the current one.
            double l = e.m.Outer(e.m.CurrentElement).l();
            ASSERT_TRUE(e.Run("insert " + std::to_string(at)));
            list.insert(list.begin() + at - 1, {99, l});
        } else if (kind == 1 && count > 1) {
            int at = static_cast<int>(next(static_cast<unsigned>(count))) + 1;
            e.Run("remove " + std::to_string(at));
            list.erase(list.begin() + at - 1);
        } else {
            int at = static_cast<int>(next(static_cast<unsigned>(count))) + 1;
            double d = 0.1 * static_cast<double>(next(1000));
            e.Run("d " + std::to_string(at) + " " + std::to_string(d));
            // The diameter went through text with six decimals: 0.1 * 3 is slightly above 0.3 but
            // is read back as 0.3. Taking the stored value keeps the exact comparison below valid.
            list[static_cast<size_t>(at) - 1].first = e.m.Outer(at).d();
        }
        ASSERT_EQ(e.m.OuterCount, static_cast<int>(list.size())) << step;
        double total = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(e.m.Outer(static_cast<int>(i) + 1).d(), list[i].first) << step;
            ASSERT_EQ(e.m.Outer(static_cast<int>(i) + 1).l(), list[i].second) << step;
            total += list[i].second;
        }
        // Inserts copy lengths, so all of them stay 10, 20 or 30. Sums of whole numbers this small
        // are exact in any order, and no tolerance is needed.
        ASSERT_EQ(GetOuterLength(e.m), total);
    }
}

// Saved levels follow a unit switch, so that Undo after it restores sizes in the new unit.
TEST(ElementTable, UndoLevelsFollowTheUnitSwitch) {
    Editing e;
    // Set directly on the model before the first Run, so the level saved ahead of the store
    // already holds the keyway.
    e.m.Outer(2).at(kFeatureType) = Keyway;
    e.m.Outer(2).at(12) = 8;   // key width, a length
    e.m.Outer(2).at(16) = 2;   // key count, not a length
    e.Run("d 2 35");
    GlobalHridel::ConvertShaftUnits(e.m, "in");
    // Without this the undo would bring back 30 as a size in inches instead of 30 / 25.4, about
    // 1.181.
    e.history->ConvertUnits("mm", "in");
    ASSERT_TRUE(e.Run("undo"));
    EXPECT_NEAR(e.m.Outer(2).d(), 30 / 25.4, 1e-12);
    EXPECT_NEAR(e.m.Outer(2).at(12), 8 / 25.4, 1e-12);
    EXPECT_EQ(e.m.Outer(2).at(16), 2);
    e.history->Clear();
    EXPECT_FALSE(e.history->CanUndo());
}

}  // namespace
