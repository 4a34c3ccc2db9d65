// Tests of the list, array, sorting, padding and path routines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/strings_utils.h"

namespace {

// Count is asked first, so the bounds are read only from an array that has elements. The copy
// loses the index of the first element, so a test that cares about it checks LBound itself.
std::vector<std::string> Items(const TextArray& a) {
    std::vector<std::string> out;
    if (a.Count() == 0) return out;
    for (int i = a.LBound(); i <= a.UBound(); ++i) out.push_back(a(i));
    return out;
}

// The upper bound follows from the item count: three items from 1 give 1..3, one item from 0 gives
// 0..0. An empty list would put the upper bound below the lower one; no test here passes one.
TextArray Make(std::vector<std::string> items, int lower = 1) {
    TextArray a(lower, lower + static_cast<int>(items.size()) - 1);
    for (size_t i = 0; i < items.size(); ++i) a(lower + static_cast<int>(i)) = items[i];
    return a;
}

using Strings = std::vector<std::string>;

}  // namespace

// The NUL is joined as a char, because a literal containing it would end there on conversion to
// std::string. In the first buffer the outer blanks go first and the cut at the NUL then leaves
// "ab".
TEST(StringsUtils, TrimAtNulCutsAfterTrimming) {
    std::string buffer = std::string("  ab") + '\0' + "xyz   ";
    StringsUtils::TrimAtNul(buffer);
    EXPECT_EQ(buffer, "ab");
    std::string inner = std::string("ab  ") + '\0' + "  ";  // blanks before the NUL stay
    StringsUtils::TrimAtNul(inner);
    EXPECT_EQ(inner, "ab  ");
    EXPECT_EQ(StringsUtils::UpperTrim("  proto 1 "), "PROTO 1");
}

// The two routines differ in what they make of a separator at the end or none at all. For "a,b,"
// GetArrayFromList counts a third, empty item and SplitToArray stops at two; text without the
// separator is one item for the first and none for the second. Empty items in the middle are kept
// by both.
TEST(StringsUtils, GetArrayFromListAndSplitToArray) {
    struct Row {
        int line;
        bool split;  // SplitToArray instead of GetArrayFromList
        std::string text, sep;
        int count;
        Strings items;
    } rows[] = {
        {1, false, "a, b,,c", ",", 4, {"a", "b", "", "c"}},
        {2, false, "a,b,", ",", 3, {"a", "b", ""}},
        {3, false, "   ", ",", 0, {"untouched"}},
        {4, false, " x ", ",", 1, {"x"}},
        {5, false, std::string("k1") + '\0' + "k2" + '\0', std::string(1, '\0'), 3, {"k1", "k2", ""}},
        {6, true, "a,b,", ",", 2, {"a", "b"}},
        {7, true, "a,b", " ", 0, {"untouched"}},
        {8, true, "a,,b", ",", 3, {"a", "", "b"}},
        {9, true, "", ",", 0, {"untouched"}},
        {10, false, "1;2;3;4;5;6;7;8;9;10;11;12", ";", 12,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        // The array starts with one known item, so a count of 0 can be told to leave the array as
        // it was, not emptied.
        TextArray a = Make({"untouched"});
        int n = r.split ? StringsUtils::SplitToArray(r.text, r.sep, a) : StringsUtils::GetArrayFromList(r.text, a, r.sep);
        EXPECT_EQ(n, r.count);
        EXPECT_EQ(Items(a), r.items);
        // With a count of 0 the bound would be the one Make gave, which says nothing about the
        // routine.
        if (n > 0) {
            EXPECT_EQ(a.LBound(), 1);
        }
    }
}

// The list is built from element 1 up to the upper bound, so an element 0 is neither joined nor
// counted. When nothing is joined, the text passed in keeps its content.
TEST(StringsUtils, GetListFromArrayAndBounds) {
    std::string text = "keep";
    EXPECT_EQ(StringsUtils::GetListFromArray(Make({"a", "b", "c"}), text, ";"), 3);
    EXPECT_EQ(text, "a;b;c");
    text = "keep";
    EXPECT_EQ(StringsUtils::GetListFromArray(TextArray(), text, ";"), 0);  // no dimensions
    EXPECT_EQ(StringsUtils::GetListFromArray(Make({"z"}, 0), text, ";"), 0);  // upper bound 0
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(StringsUtils::GetListFromArray(Make({"z", "a"}, 0), text, ","), 1);  // from item 1
    EXPECT_EQ(text, "a");

    // 99 is neither of the expected bounds, so 3 and 4 can come only from the call.
    int lower = 99, upper = 99;
    EXPECT_EQ(StringsUtils::GetArrayBounds(TextArray(), lower, upper), 0);
    EXPECT_EQ(StringsUtils::GetArrayBounds(Make({"a", "b"}, 3), lower, upper), 2);
    EXPECT_EQ(lower, 3);
    EXPECT_EQ(upper, 4);

    // Unlike the list routine, the copy counts element 0 and keeps the lower bound. A source
    // without dimensions leaves the target's items in place.
    TextArray copy;
    EXPECT_EQ(StringsUtils::CopyArray(Make({"p", "q"}, 0), copy), 2);
    EXPECT_EQ(copy.LBound(), 0);
    EXPECT_EQ(Items(copy), (Strings{"p", "q"}));
    TextArray target = Make({"kept"});
    EXPECT_EQ(StringsUtils::CopyArray(TextArray(), target), 0);
    EXPECT_EQ(Items(target), Strings{"kept"});
}

// Element 0 keeps its place even where it would sort elsewhere, as "z" does in row 1. In numeric
// order "x" comes below 9, and "2a", "2b" and "2" count as equal; in text order capitals come
// before small letters, so "B" precedes "a".
TEST(StringsUtils, SortArrayIsStableAndLeavesElementZero) {
    struct Row {
        int line;
        bool ascending, numeric;
        Strings in, out;  // elements 0..n
    } rows[] = {
        {1, true, true, {"z", "10", "9", "x"}, {"z", "x", "9", "10"}},
        {2, false, true, {"", "10", "9", "x"}, {"", "10", "9", "x"}},
        {3, true, false, {"", "b", "B", "a"}, {"", "B", "a", "b"}},
        {4, true, true, {"", "2a", "1", "2b", "2"}, {"", "1", "2a", "2b", "2"}},  // equal keep order
        {5, false, false, {"", "a"}, {"", "a"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        TextArray a = Make(r.in, 0);
        StringsUtils::SortArray(r.ascending, a, "", r.numeric);
        EXPECT_EQ(Items(a), r.out);
    }
}

// The number in a mark picks the value, so marks may stand in any order. A mark with no value,
// such as %3 with two values, stays in the text.
TEST(StringsUtils, FillPlacesFillsEachNumberedMarkOnce) {
    EXPECT_EQ(StringsUtils::FillPlaces("%2: \"%1\" (%3)", {"1,000", "E"}), "E: \"1,000\" (%3)");
    EXPECT_EQ(StringsUtils::FillPlaces("%1 and %1", {"a"}), "a and %1");   // the first mark only
    EXPECT_EQ(StringsUtils::FillPlaces("", {"a"}), "");
}

TEST(StringsUtils, PadLeftAndPathPieces) {
    std::string t = "7";
    EXPECT_TRUE(StringsUtils::PadLeft(t, 3, "0"));
    EXPECT_EQ(t, "007");
    t = "1234";
    EXPECT_FALSE(StringsUtils::PadLeft(t, 3, "0"));
    EXPECT_EQ(t, "1234");
    t = "5";
    EXPECT_TRUE(StringsUtils::PadLeft(t, 2, "xy"));  // the first character of fill
    EXPECT_EQ(t, "x5");

    struct Row {
        std::string path, folder, name, noExt, beforeBar;
    } rows[] = {
        {"C:\\Db\\shaft.cbf", "C:\\Db\\", "shaft.cbf", "C:\\Db\\shaft", "C:\\Db\\shaft.cbf"},
        {"shaft", "", "shaft", "shaft", "shaft"},
        {"C:\\v1.2\\file", "C:\\v1.2\\", "file", "C:\\v1", "C:\\v1.2\\file"},
        {"MatDb.lng|29|x", "", "MatDb.lng|29|x", "MatDb", "MatDb.lng|29"},
    };
    // RemoveExtension cuts at the last dot wherever it stands, so a dot in a folder name shortens
    // "C:\v1.2\file" to "C:\v1". CutAtLastBar drops just the part from the last bar on, and text
    // without a bar comes back whole.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(StringsUtils::GetFolderOfPath(r.path), r.folder);
        EXPECT_EQ(StringsUtils::GetFileNameOfPath(r.path), r.name);
        EXPECT_EQ(StringsUtils::RemoveExtension(r.path), r.noExt);
        EXPECT_EQ(StringsUtils::CutAtLastBar(r.path), r.beforeBar);
    }
}
