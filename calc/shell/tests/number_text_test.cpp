// Tests of number texts: rounding, formatting with at most n decimals, the comma conversion of
// both programs, inch fractions and the file search.

#include <gtest/gtest.h>

#include <string>

#include "shell/common_functions.h"
#include "shell/program_rules.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "win/testing.h"

namespace {

// Restores the shaft program's rules after a test that switched to the beam program's.
struct RulesGuard {
    ~RulesGuard() { ProgramRules::SetRules(ProgramRules::Rules::Shaft); }
};

}  // namespace

TEST(NumberText, FormatRounded) {
    struct Row {
        int line;
        double value;
        int decimals;
        const char* text;
    } rows[] = {
        {1, 2.5, 0, "2"},             // halves to even
        {2, 3.5, 0, "4"},
        {3, 0.125, 2, "0.12"},
        {4, 3, 4, "3"},               // no trailing zeros
        {5, -1.5, 0, "-2"},
        {6, 1234567.891, 2, "1234567.89"},
        {7, 0.1 + 0.2, 4, "0.3"},
        {8, 1.0 / 3.0, 4, "0.3333"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        EXPECT_EQ(StringsUtils::FormatRounded(r.value, r.decimals), r.text);
    }
}

TEST(NumberText, FormatNumberAndCommaToDot) {
    struct Row {
        int line;
        std::string text;
        int decimals;
        const char* formatted;
    } rows[] = {
        {1, "2,50", 4, "2.5"},
        {2, "1.23456", 4, "1.2346"},
        {3, "7,", 4, "7"},             // the last comma is removed, no "." is left behind
        {4, "abc", 4, "0"},            // no number reads as 0
        {5, "2", 4, "2"},              // "2", not "2."
        {6, "1.123456789", 9, "1.1234568"},  // at most 7 decimals
        {7, "12.6", 0, "13"},
        {8, " 1 000,5", 2, "1000.5"},  // blanks inside are skipped by the leading number
        {9, "1e3", 2, "1000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        EXPECT_EQ(CommonFunctions::FormatNumber(r.text, r.decimals), r.formatted);
    }
    EXPECT_EQ(CommonFunctions::FormatNumber("3.14159"), "3.1416");  // 4 decimals by default

    struct CommaRow {
        std::string text, shaft, beam;
    } commas[] = {
        {"1,5", "1.5", "1.5"},
        {"15,", "15", "15"},
        {"1,5,6", "1.5,6", "1.5,6"},
        {"5.", "5.", "5"},
        {"1,5.", "1.5.", "1.5"},
        {"", "", ""},
    };
    RulesGuard guard;
    for (const CommaRow& r : commas) {
        SCOPED_TRACE(r.text);
        std::string shaft = r.text, beam = r.text;
        ProgramRules::SetRules(ProgramRules::Rules::Shaft);
        CommonFunctions::CommaToDot(shaft);
        ProgramRules::SetRules(ProgramRules::Rules::Beam);
        CommonFunctions::CommaToDot(beam);
        EXPECT_EQ(shaft, r.shaft);
        EXPECT_EQ(beam, r.beam);
    }
}

TEST(NumberText, ToDoubleChangesTheCallersText) {
    std::string text = "2,75 mm";
    EXPECT_DOUBLE_EQ(CommonFunctions::ToDouble(text), 2.75);
    EXPECT_EQ(text, "2.75 mm");
    text = "1.000,5";  // only "." is a decimal separator: the first comma became a "."
    EXPECT_DOUBLE_EQ(CommonFunctions::ToDouble(text), 1.0);
}

TEST(NumberText, ParseFraction) {
    struct Row {
        const char* text;
        const char* value;
    } rows[] = {
        {"1 1/2", "1.5"},
        {"3/4", "0.75"},
        {"1/3", "0.3333"},
        {"2 5/0", "2"},        // zero denominator: the whole part
        {"12.5", "12.5"},      // no "/": unchanged
        {"", ""},
        {"-1 1/2", "-0.5"},    // the parts are added as they are read
        {"1 3.5/2", "3"},      // numerator and denominator rounded half to even: 4/2
        {" 1 1/2 ", "1.5"},    // blanks around the text
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(Tools0::ParseFraction(r.text), r.value);
    }
}

TEST(NumberText, FileFound) {
    win::test::TempRoot root;
    ASSERT_TRUE(root.write("drive_c/Db/shaft.cbf", "x"));
    struct Row {
        const char* path;
        bool found;
    } rows[] = {
        {"C:\\Db\\shaft.cbf", true},
        {"C:\\DB\\SHAFT.CBF", true},  // names without case
        {"C:\\Db", true},             // a folder
        {"C:\\Db\\*.cbf", true},      // wildcards
        {"C:\\Db\\*.lng", false},
        {"C:\\Db\\beam.cbf", false},
        {"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(CommonFunctions::FileFound(r.path), r.found);
    }
}
