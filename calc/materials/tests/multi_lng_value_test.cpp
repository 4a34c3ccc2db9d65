// Tests of CMultiLngValue: exact keys, replacing and appending, clearing.

#include <gtest/gtest.h>

#include "materials/multi_lng_value.h"

TEST(CMultiLngValue, KeysAreExactAndUnique) {
    CMultiLngValue v;
    EXPECT_EQ(v.value("EN"), "");                 // new list is empty
    v.value("EN", "steel");
    v.value("en", "lower");                       // a second key, case counts
    EXPECT_EQ(v.value("EN"), "steel");
    EXPECT_EQ(v.value("en"), "lower");
    EXPECT_EQ(v.value("E"), "");                  // no prefix match
    EXPECT_TRUE(v.AddValue("ocel", "CS"));
    EXPECT_TRUE(v.AddValue("ocel 2", "CS", true));  // replaces, does not add a pair
    EXPECT_EQ(v.value("CS"), "ocel 2");
    v.value("EN", "");                            // an empty text is a stored value
    EXPECT_EQ(v.value("EN"), "");
    v.Clear();
    EXPECT_EQ(v.value("CS"), "");
    EXPECT_EQ(v.value("en"), "");
}
