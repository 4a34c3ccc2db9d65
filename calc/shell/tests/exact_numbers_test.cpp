// Protocol numbers read strictly and written to read back: what counts as a finite number, and
// when the usual rounded text is kept or replaced by every digit the value needs.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/exact_numbers.h"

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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FiniteNumber(row.text), row.value);
    }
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
