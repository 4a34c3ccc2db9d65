// The section lookups over a data file held in memory: key matching, lengths skipped, the first
// of equal parts, unknown names.

#include <gtest/gtest.h>

#include <map>

#include "beam/section_lookup.h"

namespace {

// Variables h, b, L (a length) and t; key variables h, L, b; parts by row.
class TableData : public SectionData {
public:
    // Slot 0 is a filler, so variable indices start at 1 and 0 can mean "not found".
    std::vector<std::string> vars{"", "h", "b", "L", "t"};
    std::vector<std::string> types{"", "N", "N", "L", "N"};
    // Indices into vars, slot 0 unused: 1, 3, 2 puts the length L between the two plain keys h and
    // b.
    std::vector<int> keyVars{0, 1, 3, 2};
    // The empty first row makes part numbers start at 1. Parts 2 and 3 share h and b and differ
    // only in L and t.
    std::vector<std::vector<std::string>> rows{{}, {"80", "46", "6000", "3.8"}, {"100", "55", "6000", "4.1"},
                                               {"100", "55", "12000", "4.5"}, {"120", "64", "6000", "4.4"}};
    int current = 1;
    // Counts the calls of SetCurrentPart, so a test can tell whether a lookup moved through the
    // parts.
    int sets = 0;

    int VarIndex(const std::string& name) override {
        for (size_t i = 1; i < vars.size(); ++i)
            if (vars[i] == name) return static_cast<int>(i);
        return 0;
    }
    // Rows have no filler column, hence index - 1; index must be at least 1, as 0 would wrap to a
    // huge subscript.
    std::string VarValue(int index) override { return rows[static_cast<size_t>(current)][static_cast<size_t>(index - 1)]; }
    std::string VarType(int index) override { return index > 0 ? types[static_cast<size_t>(index)] : ""; }
    int KeyVarCount() override { return static_cast<int>(keyVars.size()) - 1; }
    std::string KeyVarName(int i) override { return vars[static_cast<size_t>(keyVars[static_cast<size_t>(i)])]; }
    // Reads the current part, so the values of another part need SetCurrentPart first.
    std::string KeyVarValue(int i) override { return VarValue(keyVars[static_cast<size_t>(i)]); }
    int PartCount() override { return static_cast<int>(rows.size()) - 1; }
    void SetCurrentPart(int row) override { current = row, ++sets; }
};

TEST(SectionLookup, FindsThePartByItsKeyValues) {
    struct Row {
        std::map<std::string, double> protocol;
        int part;
    };
    const Row rows[] = {
        {{{"h", 100}, {"b", 55}, {"L", 6000}}, 2},   // 0 exact
        {{{"h", 100}, {"b", 55}, {"L", 2500}}, 2},   // 1 another length: the first equal part
        {{{"h", 120}, {"b", 64}, {"L", 1}}, 4},      // 2
        {{{"h", 100}, {"b", 56}, {"L", 6000}}, 0},   // 3 b differs
        {{{"h", 0}, {"b", 0}}, 0},                   // 4 nothing stored
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        TableData data;
        // A name the row leaves out reads as 0, as L does in the last row.
        auto value = [&](const std::string& name) {
            auto it = rows[i].protocol.find(name);
            return it == rows[i].protocol.end() ? 0.0 : it->second;
        };
        EXPECT_EQ(Database::FindPartByKeyValues(data, value), rows[i].part);
    }
}

TEST(SectionLookup, TheFirstKeyIsComparedEvenWhenItIsALength) {
    TableData data;
    // The key h = 100 fits parts 2 and 3 alike; only comparing L = 12000 leads to 3, while
    // skipping it would give 2.
    data.keyVars = {0, 3, 1};  // L first, then h
    auto value = [](const std::string& name) { return name == "L" ? 12000.0 : 100.0; };
    EXPECT_EQ(Database::FindPartByKeyValues(data, value), 3);
}

TEST(SectionLookup, WithoutKeyVariablesNoPartIsTouched) {
    TableData data;
    // With just the filler left, KeyVarCount returns 0.
    data.keyVars = {0};
    EXPECT_EQ(Database::FindPartByKeyValues(data, [](const std::string&) { return 0.0; }), 0);
    EXPECT_EQ(data.sets, 0);
}

TEST(SectionLookup, VariablesByName) {
    TableData data;
    data.current = 2;
    std::string value = "kept";
    // A failed lookup must leave the caller's string as it was.
    EXPECT_FALSE(Database::TryGetVarValue(data, "Wx", value));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(Database::TryGetVarValue(data, "t", value));
    EXPECT_EQ(value, "4.1");
    EXPECT_TRUE(Database::HasVariable(data, "b"));
    EXPECT_FALSE(Database::HasVariable(data, "Jx"));
    std::vector<int> indices;
    // Names count from 1 like the variables; the unknown Wx yields 0 and keeps its place, so t and
    // h stay at positions 1 and 3.
    Database::GetVarIndices(data, 3, {"", "t", "Wx", "h"}, indices);
    EXPECT_EQ(indices, (std::vector<int>{0, 4, 0, 1}));
}

}  // namespace
