// Protocol numbers read strictly and written to read back: what counts as a finite number, and
// when the usual rounded text is kept or replaced by every digit the value needs.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/exact_numbers.h"
#include "shell/refusal.h"

namespace {

using ExactNumbers::FiniteNumber;
using ExactNumbers::KeepExact;

TEST(ExactNumbers, FiniteNumbersOnly) {
    struct Row {
        const char* text;
        std::optional<double> value;
    };
    const Row rows[] = {
        /* 0 */ {"2", 2.0},
        /* 1 */ {" 2", 2.0},          // the runtime's Str form
        /* 2 */ {"-0.5", -0.5},
        /* 3 */ {"1,5", 1.5},         // a comma reads as the point
        /* 4 */ {"1e3", 1000.0},
        /* 5 */ {"+7", 7.0},
        /* 6 */ {"", std::nullopt},
        /* 7 */ {"   ", std::nullopt},
        /* 8 */ {"steel", std::nullopt},
        /* 9 */ {"12mm", std::nullopt},   // a leading number is not the whole text
        /* 10 */ {"nan", std::nullopt},
        /* 11 */ {"inf", std::nullopt},
        /* 12 */ {"-infinity", std::nullopt},
        /* 13 */ {"1e999", std::nullopt}, // overflows
        /* 14 */ {"0x10", std::nullopt},
        /* 15 */ {"1.2.3", std::nullopt},
        /* 16 */ {"+-1", std::nullopt},   // one sign only
        /* 17 */ {"-+5", std::nullopt},
        /* 18 */ {"++1", std::nullopt},
        /* 19 */ {"--3", std::nullopt},
        /* 20 */ {"1e5e5", std::nullopt},
        /* 21 */ {"+", std::nullopt},
        /* 22 */ {"1e+5", 1e5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FiniteNumber(row.text), row.value);
    }
}

// The installation groups thousands with ",": a comma that may group them makes the number
// ambiguous and is refused, with a reason that says so; a decimal comma that cannot group stays.
TEST(ExactNumbers, ACommaThatMayGroupThousandsIsRefused) {
    struct Row {
        const char* text;
        std::optional<double> value;
        bool grouping;  // the refusal names the comma
    };
    const Row rows[] = {
        /* 0 */ {"1,000", std::nullopt, true},
        /* 1 */ {" -1,000 ", std::nullopt, true},
        /* 2 */ {"12,500.5", std::nullopt, true},   // more than one separator
        /* 3 */ {"1.000,5", std::nullopt, true},
        /* 4 */ {"1,000,000", std::nullopt, true},
        /* 5 */ {"999,999", std::nullopt, true},
        /* 6 */ {"1,500e3", std::nullopt, true},
        /* 7 */ {"1000,5", 1000.5, false},          // four digits before it: no group
        /* 8 */ {"0,25", 0.25, false},
        /* 9 */ {"0,250", 0.25, false},             // a group never starts with 0
        /* 10 */ {"1000,500", 1000.5, false},
        /* 11 */ {"1,0005", 1.0005, false},
        /* 12 */ {"1,00", 1.0, false},
        /* 13 */ {"2,5e3", 2500.0, false},
        /* 14 */ {"1.000", 1.0, false},             // the protocols' own point
        /* 15 */ {"1.2.3", std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FiniteNumber(row.text), row.value);
        EXPECT_EQ(ExactNumbers::MayGroupThousands(row.text), row.grouping);
    }
    Common::LoadFault fault;
    fault.Note("Data", "ZF0_0", "1,000", "");
    EXPECT_EQ(fault.Describe(),
              "[Data] ZF0_0 = 1,000 (\",\" may group thousands here: write the number with \".\" as the decimal point)");
    // A protocol's control characters are shown, never passed on raw.
    Common::LoadFault coloured;
    coloured.Note("Data", "E", "\x1b[31m5\x7f", "");
    EXPECT_EQ(coloured.Describe().substr(0, 25), "[Data] E = \\x1B[31m5\\x7F ");
}

TEST(ExactNumbers, RoundedTextKeptWhereItReadsBack) {
    EXPECT_EQ(KeepExact("500", 500), "500");
    EXPECT_EQ(KeepExact("40.4", 40.0 + 2 * 0.2), "40.4");  // noise in the last bits keeps the form
    const double third = 1000.0 / 3;
    const std::string text = KeepExact("333.3333", third);
    EXPECT_EQ(FiniteNumber(text), third) << text;
    // Written divided by a factor and read back multiplied by it.
    const double torque = 1e5 / 3;
    const std::string scaled = KeepExact("33.3333", torque, 1000);
    ASSERT_TRUE(FiniteNumber(scaled));
    EXPECT_NEAR(*FiniteNumber(scaled) * 1000, torque, 1e-13 * torque) << scaled;
    for (double sixth : {1.0 / 6, -1.0 / 6}) EXPECT_EQ(FiniteNumber(KeepExact("0.1667", sixth)), sixth);
}

}  // namespace
