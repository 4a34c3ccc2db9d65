// CTQResbufList: the cursor stays consistent (previous is the predecessor of current) through
// moves, removals and insertions; set versus put; the extended-data size of every group family.
#include <string>

#include <gtest/gtest.h>

#include "common/resbufchain.h"
#include "common/resbuflist.h"
#include "support.h"

using commontest::describe;
using commontest::parse;

namespace {

// previous is null with current at the head, else the item whose successor is current.
::testing::AssertionResult cursorConsistent(CTQResbufList& list) {
  resbuf* current = list.getCurrent();
  resbuf* previous = list.getPrevious();
  if (!previous) {
    if (current == list.getHead()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "previous is null but current is not the head";
  }
  if (previous->rbnext != current) return ::testing::AssertionFailure() << "previous does not lead to current";
  for (resbuf* item = list.getHead(); item; item = item->rbnext)
    if (item == previous) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "previous is not in the list";
}

std::string currentText(CTQResbufList& list) {
  return list.getCurrent() ? commontest::describeItem(list.getCurrent()) : "<end>";
}

}  // namespace

TEST(ResbufList, EmptyList) {
  CTQResbufList list;
  EXPECT_EQ(list.getType(nullptr), RTNONE);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.last(), nullptr);
  EXPECT_EQ(list.isEmpty(), 1);
  EXPECT_EQ(list.first(), 0);
  EXPECT_EQ(list.next(), 0);
  EXPECT_EQ(list.isEnd(), 1);
  EXPECT_EQ(list.removeFirst(), 0);
  EXPECT_EQ(list.removeCurrent(), 0);
  EXPECT_EQ(list.getXDataSize(), 0);
}

TEST(ResbufList, FindAndFindNextCompareTheGroupCode) {
  CTQResbufList list(parse("0 LINE | 8 A | 10 1,2,3 | 8 B | 62 3"));
  EXPECT_EQ(list.find(999), nullptr);
  EXPECT_EQ(list.isEnd(), 1);
  EXPECT_TRUE(cursorConsistent(list));   // past the end: previous is the last item
  EXPECT_EQ(list.getPrevious()->restype, 62);
  EXPECT_EQ(list.findNext(8), nullptr);
  ASSERT_NE(list.find(8), nullptr);
  EXPECT_STREQ(list.getString(), "A");
  EXPECT_NE(list.findNext(8), nullptr);   // the current item itself
  EXPECT_STREQ(list.getString(), "A");
  list.next();
  ASSERT_NE(list.findNext(8), nullptr);
  EXPECT_STREQ(list.getString(), "B");
  CTQPoint3d p;
  list.find(10);
  EXPECT_EQ(list.getPoint(p).z, 3.0);
  EXPECT_EQ(list.count(), 5);
  EXPECT_EQ(list.isEnd(), 1);
  EXPECT_EQ(list.gotoIndex(2)->restype, 10);
  EXPECT_EQ(list.gotoIndex(9), nullptr);
  EXPECT_EQ(list.last()->restype, 62);
  EXPECT_EQ(list.isLast(), 1);
}

TEST(ResbufList, SetChangesOnlyPresentGroupsPutAppends) {
  CTQResbufList list(parse("0 LINE | 8 A"));
  EXPECT_EQ(list.setInt(70, 5), 0);
  EXPECT_EQ(describe(list.getList()), "0 LINE | 8 A");
  EXPECT_EQ(list.putInt(70, 5), 1);
  EXPECT_EQ(list.putString(8, "WALLS"), 1);
  EXPECT_EQ(list.putReal(40, 2.5), 1);
  EXPECT_EQ(list.putPointXYZ(10, 1, 2, 3), 1);
  EXPECT_EQ(list.putInt(90, 70000), 1);   // a 32-bit group keeps the whole value
  EXPECT_EQ(describe(list.getList()), "0 LINE | 8 WALLS | 70 5 | 40 2.5 | 10 1,2,3 | 90 70000");
  EXPECT_EQ(list.setReal(40, -1.0), 1);
  EXPECT_EQ(list.setPoint(10, CTQPoint3d(4, 5, 6)), 1);
  EXPECT_EQ(list.setString(8, "0"), 1);
  EXPECT_EQ(list.putInt(90, 5), 1);
  EXPECT_EQ(list.putInt(70, -2), 1);
  EXPECT_EQ(describe(list.getList()), "0 LINE | 8 0 | 70 -2 | 40 -1 | 10 4,5,6 | 90 5");
  EXPECT_EQ(list.putInt(90, 70000), 1);
  EXPECT_EQ(list.setInt(90, -3), 1);   // the whole 32-bit value, not only its low half
  EXPECT_EQ(describe(list.getList()), "0 LINE | 8 0 | 70 -2 | 40 -1 | 10 4,5,6 | 90 -3");
  list.find(70);
  EXPECT_EQ(list.getInt(), -2);   // sign-extended
  ads_name name = {0x1234, 0x5678};
  CTQEname ename(name);
  EXPECT_EQ(list.setEname(-1, ename), 0);
  EXPECT_EQ(list.putEname(-1, ename), 1);
  CTQEname back;
  list.find(-1);
  EXPECT_TRUE(list.getEname(back).isEqual(ename));
}

TEST(ResbufList, ExtendedDataSizeCountsTwoPerCodePlusTheValue) {
  CTQResbufList list(parse("1001 ZELKO | 1002 { | 1070 110 | 1040 2 | 1002 }"));
  list.gotoIndex(2);
  EXPECT_EQ(list.getXDataSize(), 7 + 3 + 4 + 10 + 3);
  EXPECT_EQ(list.getCurrent()->restype, 1070);   // the cursor is where it was
  EXPECT_TRUE(cursorConsistent(list));

  struct Row { const char* item; int size; } rows[] = {
      /*  0 */ {"1 abc", 5},        {"8 ", 2},           {"100 AcDbLine", 10}, {"105 2F", 4},
      /*  4 */ {"300 ab", 4},       {"329 x", 3},        {"1003 0", 3},        {"1005 1A2", 5},
      /*  8 */ {"102 {ACAD", 2},    {"0 LINE", 2},       {"9 $X", 2},          {"310 ff", 2},
      /* 12 */ {"10 1,2,3", 26},    {"18 0,0,0", 26},    {"210 0,0,1", 26},    {"1013 1,1,1", 26},
      /* 16 */ {"40 1.5", 10},      {"58 1", 10},        {"1042 2", 10},       {"1040 3", 10},
      /* 20 */ {"62 1", 4},         {"78 0", 4},         {"1070 7", 4},        {"60 1", 2},
      /* 24 */ {"90 1", 6},         {"1071 9", 6},       {"280 1", 3},         {"290 1", 2},
      /* 28 */ {"-3", 2},           {"5005 text", 6},    {"5003 1", 4},        {"5010 1", 6},
      /* 32 */ {"5001 1", 10},      {"5009 1,2,3", 26},  {"1004 ff", 2},       {"370 0", 2},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(std::string("row ") + std::to_string(i) + ": " + rows[i].item);
    CTQResbufList one(parse(rows[i].item));
    EXPECT_EQ(one.getXDataSize(), rows[i].size);
  }
}

TEST(ResbufList, RemovalsKeepTheCursorConsistent) {
  {
    CTQResbufList list(parse("1 a"));
    EXPECT_EQ(list.removeAt(0), 1);
    EXPECT_EQ(list.isEmpty(), 1);
    EXPECT_EQ(list.getCurrent(), nullptr);
  }
  {
    CTQResbufList list(parse("1 a | 2 b | 3 c"));
    list.first();
    EXPECT_EQ(list.removeCurrent(), 1);
    EXPECT_EQ(list.getHead()->restype, 2);
    EXPECT_EQ(list.getCurrent(), list.getHead());
    EXPECT_TRUE(cursorConsistent(list));
  }
  {
    // first, next, first: the cursor is back on the first item with no previous.
    CTQResbufList list(parse("1 a | 2 b | 3 c"));
    list.first();
    list.next();
    list.first();
    EXPECT_EQ(list.removeCurrent(), 1);
    EXPECT_EQ(list.getPrevious(), nullptr);
    EXPECT_EQ(describe(list.getList()), "2 b | 3 c");
  }
  {
    // Removing the last item leaves the cursor past the end behind the new last item.
    CTQResbufList list(parse("1 a | 2 b | 3 c"));
    list.last();
    EXPECT_EQ(list.removeCurrent(), 1);
    EXPECT_EQ(list.isEnd(), 1);
    EXPECT_TRUE(cursorConsistent(list));
    EXPECT_EQ(list.getPrevious()->restype, 2);
    EXPECT_EQ(list.removeAt(5), 0);
    EXPECT_EQ(list.removeAt(1), 1);
    EXPECT_EQ(describe(list.getList()), "1 a");
  }
  {
    // removeFirst of the previous item: previous becomes null and current the head.
    CTQResbufList list(parse("1 a | 2 b | 3 c"));
    list.gotoIndex(1);
    EXPECT_EQ(list.removeFirst(), 1);
    EXPECT_EQ(list.getPrevious(), nullptr);
    EXPECT_EQ(list.getCurrent()->restype, 2);
    EXPECT_TRUE(cursorConsistent(list));
  }
}

TEST(ResbufList, InsertionsKeepTheCursorConsistent) {
  struct Row { int index; const char* chain; const char* expected; const char* current; } rows[] = {
      /* 0 */ {5, "9 x", "1 a | 2 b | 3 c | 9 x", "9 x"},
      /* 1 */ {0, "9 x", "9 x | 1 a | 2 b | 3 c", "9 x"},
      /* 2 */ {0, "8 y | 9 x", "8 y | 9 x | 1 a | 2 b | 3 c", "8 y"},   // a whole chain in front
      /* 3 */ {1, "8 y | 9 x", "1 a | 8 y | 9 x | 2 b | 3 c", "8 y"},
      /* 4 */ {3, "9 x", "1 a | 2 b | 3 c | 9 x", "9 x"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQResbufList list(parse("1 a | 2 b | 3 c"));
    EXPECT_EQ(list.insertAt(rows[i].index, parse(rows[i].chain)), 1);
    EXPECT_EQ(describe(list.getList()), rows[i].expected);
    EXPECT_EQ(currentText(list), rows[i].current);
    EXPECT_TRUE(cursorConsistent(list));
  }
  // insert past the end appends; into an empty list it becomes the list.
  CTQResbufList list(parse("1 a"));
  list.last();
  list.next();
  EXPECT_EQ(list.insert(parse("2 b")), 1);
  EXPECT_EQ(describe(list.getList()), "1 a | 2 b");
  EXPECT_TRUE(cursorConsistent(list));
  CTQResbufList empty;
  EXPECT_EQ(empty.insert(parse("1 a")), 1);
  EXPECT_EQ(describe(empty.getList()), "1 a");
  EXPECT_EQ(empty.append(parse("2 b | 3 c")), 1);
  EXPECT_EQ(currentText(empty), "2 b");
  EXPECT_TRUE(cursorConsistent(empty));
  EXPECT_EQ(empty.append(nullptr), 0);
}

TEST(ResbufList, DuplicatesAndDetach) {
  CTQResbufList list(parse("1000 text | 1040 2.5"));
  list.first();
  resbuf* copy = list.duplicateCurrent();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->rbnext, nullptr);
  EXPECT_NE(copy->resval.rstring, list.getString());   // its own string
  EXPECT_EQ(describe(copy), "1000 text");
  acutRelRb(copy);
  resbuf* chain = list.getList();
  list.detach();
  EXPECT_EQ(list.isEmpty(), 1);
  EXPECT_EQ(describe(chain), "1000 text | 1040 2.5");
  list.set(chain);
  EXPECT_EQ(list.count(), 2);
  list.attach(list.getList());   // its own chain again: kept, the cursor on the first item
  EXPECT_EQ(describe(list.getList()), "1000 text | 1040 2.5");
  EXPECT_EQ(list.getCurrent(), list.getHead());
}

// The chain holder: attach counts the items, finds the last and puts the cursor on the head;
// attaching none keeps (and counts again) the chain it holds; the holder frees it.
TEST(ResbufChainTest, AttachCountsAndLeavesTheCursorOnTheHead) {
  CTQResbufChain chain;
  chain.attach(nullptr);
  EXPECT_EQ(chain.count, 0);
  EXPECT_EQ(chain.current, nullptr);
  resbuf* list = commontest::parse("1 a | 2 b | 3 c");
  chain.attach(list);
  EXPECT_EQ(chain.count, 3);
  EXPECT_EQ(chain.head, list);
  EXPECT_EQ(chain.current, list);
  EXPECT_EQ(chain.last, list->rbnext->rbnext);
  EXPECT_EQ(chain.index, 0);
  chain.gotoLast(nullptr);
  EXPECT_EQ(chain.current, chain.last);
  EXPECT_EQ(chain.previous, list->rbnext);
  chain.attach(nullptr);
  EXPECT_EQ(chain.head, list);
  EXPECT_EQ(chain.count, 3);
  EXPECT_EQ(chain.current, list);
}
