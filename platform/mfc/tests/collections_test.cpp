// Collections: list positions, map order and removal, array insertion and removal.
#include <gtest/gtest.h>

#include "mfc/collections.h"

namespace {

// Three separate tests run the collection classes through short sequences whose results can be
// worked out by hand. Each test builds on its own earlier edits, so a changed step shifts the
// expected values after it. The list and map walks rely on a position being null at the end, and
// on each step returning an entry while moving the position on.
TEST(CollectionsTest, StringListWalksAndEditsByPosition) {
  CStringList list;
  list.AddTail("b");
  list.AddHead("a");
  POSITION c = list.AddTail("c");
  list.InsertBefore(c, "b2");
  list.InsertAfter(c, "d");
  std::string walked;
  for (POSITION p = list.GetHeadPosition(); p;) walked += list.GetNext(p).str() + ",";
  EXPECT_EQ(walked, "a,b,b2,c,d,");
  EXPECT_EQ(list.GetCount(), 5);
  POSITION b2 = list.Find("b2");
  ASSERT_NE(b2, nullptr);
  list.RemoveAt(b2);
  EXPECT_EQ(list.Find("b2"), nullptr);
  EXPECT_EQ(list.Find("a", list.GetHeadPosition()), nullptr);   // search starts after
  EXPECT_STREQ(list.RemoveHead(), "a");
  EXPECT_STREQ(list.RemoveTail(), "d");
  walked.clear();
  // After b2, a and d are gone only b and c remain, so walking from the tail gives "cb", and index
  // 2 below is one past the end.
  for (POSITION p = list.GetTailPosition(); p;) walked += list.GetPrev(p).str();
  EXPECT_EQ(walked, "cb");
  EXPECT_STREQ(list.GetAt(list.FindIndex(1)), "c");
  EXPECT_EQ(list.FindIndex(2), nullptr);
}

TEST(CollectionsTest, MapsKeepInsertionOrderAndCaseOfKeys) {
  CMapStringToString map;
  map.SetAt("Zeta", "1");
  map.SetAt("alpha", "2");
  map.SetAt("Mid", "3");
  map.SetAt("zeta", "4");   // another key: keys compare with case
  map.SetAt("alpha", "5");  // replaces in place
  EXPECT_TRUE(map.RemoveKey("Mid"));
  EXPECT_FALSE(map.RemoveKey("Mid"));
  std::string walked;
  CString key, value;
  for (POSITION p = map.GetStartPosition(); p;) {
    map.GetNextAssoc(p, key, value);
    walked += key.str() + "=" + value.str() + ";";
  }
  // alpha keeps its second place with the new value 5, and zeta follows at once because removing
  // Mid leaves no gap.
  EXPECT_EQ(walked, "Zeta=1;alpha=5;zeta=4;");
  EXPECT_EQ(map.GetCount(), 3);
  CString found;
  EXPECT_TRUE(map.Lookup("zeta", found));
  EXPECT_STREQ(found, "4");
  EXPECT_FALSE(map.Lookup("ZETA", found));
  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CollectionsTest, ArraysInsertRemoveAndGrow) {
  CStringArray a;
  a.Add("x");
  a.Add("z");
  a.InsertAt(1, "y");
  // The array holds x, y and z here, so writing index 4 grows it to five and leaves index 3 as an
  // empty string.
  a.SetAtGrow(4, "w");
  ASSERT_EQ(a.GetSize(), 5);
  EXPECT_STREQ(a[1], "y");
  EXPECT_STREQ(a[3], "");
  a.RemoveAt(3);
  EXPECT_STREQ(a.GetAt(3), "w");
  CPtrArray p;
  int v = 0;
  p.Add(&v);
  EXPECT_EQ(p.GetAt(0), &v);
  CArray<int, int> n;
  n.SetSize(3);
  // Puts two sevens ahead of the three zeros, giving 7, 7, 0, 0, 0, so index 1 is the last new
  // value and index 2 the first old one.
  n.InsertAt(0, 7, 2);
  EXPECT_EQ(n.GetSize(), 5);
  EXPECT_EQ(n[1], 7);
  EXPECT_EQ(n[2], 0);
}

}  // namespace
