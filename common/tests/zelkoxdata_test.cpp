// CTQZelkoXData: the layout of every key as written, accepted by the host and read back by its
// getter; the fallbacks and special rules of single keys.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/xavlink.h"
#include "common/zelkoxdata.h"
#include "support.h"

using commontest::describe;
using commontest::parse;

namespace {

// Gives a test five lines with their handles, because handles written into the data have to name
// real objects where a getter resolves them to entity names.
class ZelkoXDataTest : public commontest::DrawingTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, because makeLine and handleOf need the drawing it
    // prepares.
    DrawingTest::SetUp();
    for (int i = 0; i < 5; ++i) {
      lines.push_back(makeLine(10.0 * i));
      h.push_back(handleOf(lines.back()));
    }
  }

  // A new line whose "ZELKO" data is the given items (after the 1001 item).
  CTQEname lineWith(const std::string& items) {
    // The items go through a real save, so a test that builds a CTQZelkoXData on the returned line
    // reads stored data. The save is checked with EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    CTQEname line = makeLine(-1);
    CTQZelkoXData z(line);
    z.set(parse("1001 ZELKO | " + items));
    EXPECT_EQ(z.save(), 1);
    return line;
  }

  // Parallel to h: h[i] is the handle of lines[i], so a layout can be written with h and the
  // resolved name compared with lines at the same index.
  std::vector<CTQEname> lines;
  std::vector<std::string> h;
};

// A protocol buffer whose open state is fixed by the test. Its handle value has no effect here,
// since putItem and getItem both ignore their first argument.
class TestBuffer : public CTQProtocolBuffer {
 public:
  explicit TestBuffer(int open) : open_(open) {}
  int isOpen() const override { return open_; }
  int32_t getHandle() const override { return 3; }

 private:
  int open_;
};

// Global because the function table takes plain function pointers, which cannot carry state of
// their own. A test clears it before use.
std::vector<std::string> gPut;
// A nonzero flag is recorded as "<close>" and the text of that call is dropped, so the order of
// items and the closing call can be compared as one list.
int16_t putItem(int32_t, const char* text, int16_t flag) {
  gPut.push_back(flag ? "<close>" : text);
  return 1;
}
// Hands out the two items in turn and keeps its position between calls: the first call moves next
// to 1 and sets *last to 0, the second wraps next to 0 and sets *last to 1. After a complete read
// it starts again at "one".
int16_t getItem(int32_t, char* text, int16_t* last) {
  static const char* items[] = {"one", "two-HND:1F-x"};
  static int next = 0;
  std::strcpy(text, items[next]);
  next = (next + 1) % 2;
  *last = next == 0 ? 1 : 0;
  return 1;
}

}  // namespace

// Runs each row through the same path: set on a new line, compare the list in memory, save,
// compare what the host stored, then load into a second object and call the getter.
TEST_F(ZelkoXDataTest, EveryKeyWrittenAcceptedAndReadBack) {
  using Setter = std::function<int(CTQZelkoXData&)>;
  using Check = std::function<void(CTQZelkoXData&)>;
  // These variables are captured by reference in the checks and shared between rows, so they have
  // to outlive the table, and a value may be left over from an earlier row.
  CString s;
  // The row for 497 reads its three integers into these and folds them into one number: 3 * 100 +
  // (-1) * 10 + 7 = 297.
  int a = 0, b = 0, c = 0;
  double r = 0;
  CTQEname e[5];
  CTQEnameArray names;
  CTQPointArray points;
  CTQEnameArray three, two;
  for (int i = 0; i < 3; ++i) three.Add(lines[i]);
  for (int i = 0; i < 2; ++i) two.Add(lines[i]);
  CTQPointArray twoPoints;
  twoPoints.Add({1, 2, 0});
  twoPoints.Add({3, 4, 0.5});
  auto text = [](const CString& value) { return std::string(value.GetString()); };

  // The layout leaves out the 1001 item, which the loop puts in front. The key serves only to
  // label a failure.
  struct Row { const char* key; Setter set; std::string layout; Check check; };
  const std::vector<Row> rows = {
      {"1", [](auto& z) { return z.setString1("KEY-1"); }, "1002 { | 1070 1 | 1000 KEY-1 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getString1(s), 1); EXPECT_EQ(text(s), "KEY-1"); }},
      {"110", [](auto& z) { return z.setLevel(2.5); }, "1002 { | 1070 110 | 1040 2.5 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getLevel(r), 1); EXPECT_EQ(r, 2.5); }},
      {"200", [&](auto& z) { return z.setHandle200(h[0].c_str()); }, "1002 { | 1070 200 | 1005 " + h[0] + " | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getHandle200(s), 1); EXPECT_EQ(text(s), h[0]); }},
      {"201", [&](auto& z) { return z.setHandle201(h[1].c_str()); }, "1002 { | 1070 201 | 1005 " + h[1] + " | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getHandle201(s), 1); EXPECT_EQ(text(s), h[1]); }},
      {"250", [](auto& z) { return z.setInt250(256); }, "1002 { | 1070 250 | 1070 256 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getInt250(a), 1); EXPECT_EQ(a, 256); }},
      {"300", [&](auto& z) { return z.setLinkText(("<@PID>A<@EL>B-HND:" + h[2] + "-C<@EL>").c_str()); },
       "1002 { | 1070 300 | 1000 A | 1000 B-HND: | 1005 " + h[2] + " | 1000 -C | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getLinkText(s), 1); EXPECT_EQ(text(s), "A<@EL>B-HND:" + h[2] + "-C<@EL>"); }},
      {"302", [](auto& z) { return z.setString302("t302"); }, "1002 { | 1070 302 | 1000 t302 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getString302(s), 1); EXPECT_EQ(text(s), "t302"); }},
      {"303", [](auto& z) { return z.setInt303(-9); }, "1002 { | 1070 303 | 1070 -9 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getInt303(a), 1); EXPECT_EQ(a, -9); }},
      {"304", [](auto& z) { return z.setString304("t304"); }, "1002 { | 1070 304 | 1000 t304 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getString304(s), 1); EXPECT_EQ(text(s), "t304"); }},
      {"305", [](auto& z) { return z.setInt305(1); }, "1002 { | 1070 305 | 1070 1 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getInt305(a), 1); EXPECT_EQ(a, 1); }},
      {"497", [](auto& z) { return z.setInts497(3, -1, 7); }, "1002 { | 1070 497 | 1070 3 | 1070 -1 | 1070 7 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getInts497(a, b, c), 1); EXPECT_EQ(a * 100 + b * 10 + c, 297); }},
      {"498", [&](auto& z) { return z.setHandle498(h[3].c_str()); }, "1002 { | 1070 498 | 1005 " + h[3] + " | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getHandle498(s), 1); EXPECT_EQ(text(s), h[3]); }},
      {"500", [&](auto& z) { return z.setHandle500(h[0].c_str()); }, "1002 { | 1070 500 | 1005 " + h[0] + " | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getHandle500(s), 1); EXPECT_EQ(text(s), h[0]); }},
      {"501", [&](auto& z) { return z.setHandle501(h[1].c_str()); }, "1002 { | 1070 501 | 1005 " + h[1] + " | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getHandle501(s), 1); EXPECT_EQ(text(s), h[1]); }},
      {"502", [&](auto& z) { return z.setHandle502(h[2].c_str()); }, "1002 { | 1070 502 | 1005 " + h[2] + " | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getHandle502(s), 1); EXPECT_EQ(text(s), h[2]); }},
      {"503", [&](auto& z) { return z.setHandle503(h[3].c_str()); }, "1002 { | 1070 503 | 1005 " + h[3] + " | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getHandle503(s), 1); EXPECT_EQ(text(s), h[3]); }},
      {"505", [&](auto& z) { return z.setHandle505(h[4].c_str()); }, "1002 { | 1070 505 | 1005 " + h[4] + " | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getHandle505(s), 1); EXPECT_EQ(text(s), h[4]); }},
      {"506", [](auto& z) { return z.setInt506(12); }, "1002 { | 1070 506 | 1070 12 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getInt506(a), 1); EXPECT_EQ(a, 12); }},
      {"507", [](auto& z) { return z.setList507(parse("1000 a | 1040 2 | 1071 70000")); },
       "1002 { | 1070 507 | 1000 a | 1040 2 | 1071 70000 | 1002 }",
       [&](auto& z) { EXPECT_TRUE(describe(z.getList507()).starts_with("1000 a | 1040 2 | 1071 70000 | 1002 }")); }},
      {"600", [&](auto& z) { return z.setEntities600(two); }, "1002 { | 1070 600 | 1005 " + h[0] + " | 1005 " + h[1] + " | 1002 }",
       [&](auto& z) {
         // The ZLQ_ORIGIN row uses the same array, so it is emptied first to make the size below
         // count this read alone.
         names.RemoveAll();
         EXPECT_EQ(z.getEntities600(names), 1);
         // Guards the index on the next line. A failing ASSERT in a lambda leaves just the lambda,
         // so the loop still goes on to the next row.
         ASSERT_EQ(names.GetSize(), 2);
         EXPECT_TRUE(names[1].isEqual(lines[1]));
       }},
      {"700", [&](auto& z) { return z.setHandle700(h[4].c_str()); }, "1002 { | 1070 700 | 1005 " + h[4] + " | 1002 }",
       [&](auto& z) {
         // Key 700 is read both ways, resolved to an entity name and as the plain handle.
         EXPECT_EQ(z.getEname700(e[0]), 1);
         EXPECT_TRUE(e[0].isEqual(lines[4]));
         EXPECT_EQ(z.getHandle700(s), 1);
       }},
      {"701", [](auto& z) { return z.setReal701(0.25); }, "1002 { | 1070 701 | 1040 0.25 | 1002 }",
       [&](auto& z) { EXPECT_EQ(z.getReal701(r), 1); EXPECT_EQ(r, 0.25); }},
      {"points 13", [&](auto& z) { return z.setPoints(13, twoPoints); }, "1002 { | 1070 13 | 1010 1,2,0 | 1010 3,4,0.5 | 1002 }",
       [&](auto& z) {
         EXPECT_EQ(z.getPoints(13, points), 1);
         ASSERT_EQ(points.GetSize(), 2);
         EXPECT_EQ(points[1].z, 0.5);
       }},
      {"ZLQ-DETAIL",
       [&](auto& z) { return z.setDetailHandles(h[0].c_str(), h[1].c_str(), h[2].c_str(), h[3].c_str(), h[4].c_str()); },
       "1002 { | 1000 ZLQ-DETAIL | 1005 " + h[0] + " | 1005 " + h[1] + " | 1005 " + h[2] + " | 1005 " + h[3] +
           " | 1005 " + h[4] + " | 1002 }",
       [&](auto& z) {
         EXPECT_EQ(z.getDetailEntities(e[0], e[1], e[2], e[3], e[4]), 1);
         // The outputs follow the order of the setter's arguments, so position i must resolve to
         // lines[i].
         for (int i = 0; i < 5; ++i) EXPECT_TRUE(e[i].isEqual(lines[i])) << i;
       }},
      {"ZLQ_MARKER", [&](auto& z) { return z.setMarkerHandle(h[3].c_str()); },
       "1002 { | 1000 ZLQ_MARKER | 1005 " + h[3] + " | 1002 }",
       [&](auto& z) {
         EXPECT_EQ(z.getMarkerEname(e[0]), 1);
         EXPECT_TRUE(e[0].isEqual(lines[3]));
         EXPECT_EQ(z.getMarkerHandle(s), 1);
       }},
      {"ZLQ_ORIGIN", [&](auto& z) { return z.setOriginEntities(three); },
       "1002 { | 1000 ZLQ_ORIGIN | 1005 " + h[0] + " | 1005 " + h[1] + " | 1005 " + h[2] + " | 1070 0 | 1002 }",
       [&](auto& z) {
         names.RemoveAll();
         EXPECT_EQ(z.getOriginEntities(names), 1);
         // The layout ends in an integer after the three handles; it must not be counted as a
         // name.
         ASSERT_EQ(names.GetSize(), 3);
         EXPECT_TRUE(names[2].isEqual(lines[2]));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("key ") + row.key);
    // A new line for each row keeps the blocks of earlier rows out of the exact comparison below.
    CTQEname line = makeLine(-5);
    CTQZelkoXData z(line);
    ASSERT_EQ(row.set(z), 1);
    // Compared before the save, because a successful save hands the list over to the object, as
    // the CTQXData tests show.
    EXPECT_EQ(describe(z.getList()), "1001 ZELKO | " + row.layout);
    ASSERT_EQ(z.save(), 1);
    EXPECT_EQ(xdataOf(line, "ZELKO"), "1001 ZELKO | " + row.layout);
    // A separate object built on the line sees what was stored, not what z held in memory.
    CTQZelkoXData back(line);
    row.check(back);
  }
}

TEST_F(ZelkoXDataTest, SingleKeyRules) {
  int value = -1;
  // 305 falls back to an integer 304; a string 304 is no integer.
  EXPECT_EQ(CTQZelkoXData(lineWith("1002 { | 1070 304 | 1070 6 | 1002 }")).getInt305(value), 1);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(CTQZelkoXData(lineWith("1002 { | 1070 304 | 1000 6 | 1002 }")).getInt305(value), 0);
  // With neither 305 nor 304 present there is nothing to fall back to.
  EXPECT_EQ(CTQZelkoXData(lineWith("1002 { | 1070 110 | 1040 1 | 1002 }")).getInt305(value), 0);

  // An empty handle removes 505.
  CTQZelkoXData z(lineWith("1002 { | 1070 505 | 1005 " + h[0] + " | 1002 } | 1002 { | 1070 1 | 1000 k | 1002 }"));
  EXPECT_EQ(z.setHandle505(""), 1);
  EXPECT_EQ(describe(z.getList()), "1001 ZELKO | 1002 { | 1070 1 | 1000 k | 1002 }");
  // The block is already gone, so the same call now answers 0: the result tells whether something
  // was removed.
  EXPECT_EQ(z.setHandle505(""), 0);

  // Three integers of 497: two present give 0 with those two written.
  int a = -1, b = -1, c = -1;
  EXPECT_EQ(CTQZelkoXData(lineWith("1002 { | 1070 497 | 1070 1 | 1070 2 | 1002 }")).getInts497(a, b, c), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  // The missing third integer is set to 0 rather than left at its starting -1, so a caller cannot
  // rely on a default put in beforehand when the answer is 0.
  EXPECT_EQ(c, 0);

  // Points: an empty array removes the block; an empty block reads as no points.
  CTQZelkoXData p(lineWith("1002 { | 1070 13 | 1010 1,1,1 | 1002 } | 1002 { | 1070 14 | 1002 }"));
  CTQPointArray points;
  // A point put in beforehand shows that reading an empty block clears the array instead of
  // leaving old points in it.
  points.Add({9, 9, 9});
  EXPECT_EQ(p.getPoints(14, points), 1);
  EXPECT_EQ(points.GetSize(), 0);
  // A missing block answers 0, while the empty block 14 above answers 1 with no points; the return
  // value is what tells the two apart.
  EXPECT_EQ(p.getPoints(15, points), 0);
  EXPECT_EQ(p.setPoints(13, CTQPointArray()), 1);
  EXPECT_EQ(describe(p.getList()), "1001 ZELKO | 1002 { | 1070 14 | 1002 }");

  // 500 and 501 go together.
  CTQZelkoXData pair(lineWith("1002 { | 1070 500 | 1005 A | 1002 } | 1002 { | 1070 501 | 1005 B | 1002 }"));
  EXPECT_EQ(pair.removeHandles500(), 1);
  EXPECT_EQ(describe(pair.getList()), "1001 ZELKO");
  // Removing a key that is not there answers 0.
  EXPECT_EQ(pair.removeInt250(), 0);

  // Two handles of 200.
  CTQZelkoXData two(lineWith("1002 { | 1070 200 | 1005 " + h[1] + " | 1005 " + h[2] + " | 1002 }"));
  CTQEname e1, e2;
  EXPECT_EQ(two.getEntities200(e1, e2), 1);
  EXPECT_TRUE(e2.isEqual(lines[2]));
  CString first, second;
  // With one handle of the two present the answer is 0, yet the first output is already filled.
  EXPECT_EQ(CTQZelkoXData(lineWith("1002 { | 1070 200 | 1005 " + h[1] + " | 1002 }")).getHandles200(first, second), 0);
  EXPECT_EQ(first, CString(h[1]));
}

TEST_F(ZelkoXDataTest, OriginCountAndNamesWithoutObjects) {
  // The closing integer is the number of names minus 3: one name gives -2, three give 0, five give
  // 2. An empty array is the exception and gives 0, not -3.
  struct Row { int count; const char* number; } rows[] = {{0, "0"}, {1, "-2"}, {3, "0"}, {5, "2"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    CTQEnameArray names;
    std::string handles;
    for (int i = 0; i < row.count; ++i) {
      names.Add(lines[i]);
      handles += "1005 " + h[i] + " | ";
    }
    // No line is attached, as the setter is checked on the list in memory and nothing is saved.
    CTQZelkoXData z;
    EXPECT_EQ(z.setOriginEntities(names), 1);
    EXPECT_EQ(describe(z.getList()), "1001 ZELKO | 1002 { | 1000 ZLQ_ORIGIN | " + handles + "1070 " + row.number + " | 1002 }");
  }
  // A name without an object changes nothing.
  CTQZelkoXData z(lineWith("1002 { | 1000 ZLQ_ORIGIN | 1005 " + h[0] + " | 1070 -2 | 1002 }"));
  const std::string before = describe(z.getList());
  CTQEnameArray bad;
  // The valid name comes first, so a setter that wrote names as it went would already have changed
  // the block before meeting the bad one.
  bad.Add(lines[1]);
  bad.Add(CTQEname());
  EXPECT_EQ(z.setOriginEntities(bad), 0);
  EXPECT_EQ(z.setEntities600(bad), 0);
  // Covers both refusals: the old ZLQ_ORIGIN block is intact and no partial 600 block was added.
  EXPECT_EQ(describe(z.getList()), before);
  // Differs from setPoints, where an empty array removes the block.
  EXPECT_EQ(z.setEntities600(CTQEnameArray()), 1);   // an empty block
  EXPECT_TRUE(describe(z.getList()).ends_with("1002 { | 1070 600 | 1002 }"));
  // A handle that names no object stops the reading; the names before it stay.
  CTQZelkoXData stale(lineWith("1002 { | 1070 600 | 1005 " + h[0] + " | 1005 FFFFF | 1005 " + h[1] + " | 1002 }"));
  CTQEnameArray read;
  // An answer of 0 does not mean an empty array here: the first name was added before FFFFF
  // failed, and the valid handle after it is not reached.
  EXPECT_EQ(stale.getEntities600(read), 0);
  EXPECT_EQ(read.GetSize(), 1);
}

TEST_F(ZelkoXDataTest, LinkItemsFromAndIntoProtocolBuffers) {
  // The function table is shared, so it is copied here and put back at the end; otherwise later
  // tests would call the fakes. The checks in between use EXPECT, which does not leave the test
  // early, so the restore is reached.
  CTQXavFunctions saved = tqXavFunctions();
  tqXavFunctions().Com_PutBuffItem = &putItem;
  tqXavFunctions().Com_GetBuffItem = &getItem;
  gPut.clear();

  CTQZelkoXData fresh;
  // Text without the "<@EL>" mark is refused, and no empty block is left behind.
  EXPECT_EQ(fresh.setLinkText("no element"), 0);
  EXPECT_EQ(fresh.isEmpty(), 1);
  EXPECT_EQ(fresh.setLinkItems(TestBuffer(0)), 0);
  // One call takes both items. The second is split behind "-HND:" so that 1F becomes a 1005 handle
  // item, with "-x" following as a string. The closed buffer before it must not consume an item,
  // or the block would not begin with "one".
  EXPECT_EQ(fresh.setLinkItems(TestBuffer(1)), 1);
  EXPECT_EQ(describe(fresh.getList()),
            "1001 ZELKO | 1002 { | 1070 300 | 1000 one | 1000 two-HND: | 1005 1F | 1000 -x | 1002 }");
  EXPECT_EQ(fresh.putLinkItems(TestBuffer(0)), 0);
  EXPECT_EQ(fresh.putLinkItems(TestBuffer(1)), 1);
  // The pieces "two-HND:", 1F and "-x" are joined into one item again, matching what getItem
  // supplied, and a closing call follows the last item. The closed buffer added nothing.
  EXPECT_EQ(gPut, (std::vector<std::string>{"one", "two-HND:1F-x", "<close>"}));
  // setLinkText replaces the block.
  EXPECT_EQ(fresh.setLinkText("Z<@EL>"), 1);
  EXPECT_EQ(describe(fresh.getList()), "1001 ZELKO | 1002 { | 1070 300 | 1000 Z | 1002 }");
  CTQZelkoXData empty;
  CString text;
  EXPECT_EQ(empty.getLinkText(text), 0);
  // Without a 300 block the answer is 0 even though the buffer is open.
  EXPECT_EQ(empty.putLinkItems(TestBuffer(1)), 0);
  tqXavFunctions() = saved;
}
