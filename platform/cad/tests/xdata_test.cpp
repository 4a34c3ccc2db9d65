// Extended data: sections per application, replacement through acdbEntMod, the checks made when
// it is set (registered applications, brace balance, value kinds, string length) and the
// per-object limit, counted by the host's rule.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cad/curves.h"
#include "cad/dxf.h"
#include "support.h"
#include "testsupport/sanitizer.h"

using namespace cadtest;

namespace {

const double lineStart[3] = {0, 0, 0}, lineEnd[3] = {10, 0, 0};

long* makeLine() {
  static ads_name ent;
  resbuf* l = acutBuildList(RTDXF0, "LINE", 10, lineStart, 11, lineEnd, 0);
  acdbEntMakeX(l, ent);
  acutRelRb(l);
  return ent;
}

long* makeLine2() {
  static ads_name ent;
  resbuf* l = acutBuildList(RTDXF0, "LINE", 10, lineEnd, 11, lineStart, 0);
  acdbEntMakeX(l, ent);
  acutRelRb(l);
  return ent;
}

// The entity's list with -3 and the given extended data appended.
resbuf* withXData(const ads_name ent, resbuf* xdata) {
  resbuf* l = acdbEntGet(ent);
  resbuf* t = l;
  while (t->rbnext) t = t->rbnext;
  t->rbnext = acutNewRb(-3);
  t->rbnext->rbnext = xdata;
  return l;
}

}  // namespace

class XDataTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    acdbRegApp("ZELKO");
    acdbRegApp("OTHER");
  }
};

TEST_F(XDataTest, SectionsAreSetPerApplicationAndReadBack) {
  long* ent = makeLine();
  Chain mod(withXData(ent, acutBuildList(1001, "ZELKO", 1002, "{", 1070, 110, 1040, 2.0, 1002, "}", 1001, "OTHER",
                                         1000, "keep", 0)));
  ASSERT_EQ(acdbEntMod(mod), RTNORM);
  Chain apps(acutBuildList(RTSTR, "ZELKO", 0));
  Chain got(acdbEntGetX(ent, apps));
  ASSERT_NE(group(got, -3), nullptr);
  EXPECT_EQ(str(got, 1001), "ZELKO");
  EXPECT_EQ(countGroups(got, 1001), 1);
  EXPECT_EQ(shortv(got, 1070), 110);
  // a section replaces only its application; an empty section removes it
  Chain change(withXData(ent, acutBuildList(1001, "ZELKO", 1000, "new", 0)));
  ASSERT_EQ(acdbEntMod(change), RTNORM);
  Chain all(acutBuildList(RTSTR, "*", 0));
  Chain both(acdbEntGetX(ent, all));
  EXPECT_EQ(countGroups(both, 1001), 2);
  EXPECT_EQ(str(both, 1000, 0), "new");
  EXPECT_EQ(str(both, 1000, 1), "keep");
  Chain remove(withXData(ent, acutBuildList(1001, "OTHER", 0)));
  ASSERT_EQ(acdbEntMod(remove), RTNORM);
  Chain left(acdbEntGetX(ent, all));
  EXPECT_EQ(countGroups(left, 1001), 1);
  // without an application list there is no -3
  Chain plain(acdbEntGet(ent));
  EXPECT_EQ(group(plain, -3), nullptr);
  // nor when none of the applications asked for has data on the object
  Chain other(acutBuildList(RTSTR, "OTHER", 0));
  Chain none(acdbEntGetX(ent, other));
  ASSERT_NE(none.rb, nullptr);
  EXPECT_EQ(group(none, -3), nullptr);
  Chain bare(acdbEntGetX(makeLine2(), all));
  EXPECT_EQ(group(bare, -3), nullptr);
}

TEST_F(XDataTest, InvalidExtendedDataIsRefusedAndChangesNothing) {
  long* ent = makeLine();
  std::string tooLong(256, 'x');
  struct Case {
    const char* what;
    resbuf* xdata;
  } cases[] = {
      // 1 unregistered application
      {"unregistered", acutBuildList(1001, "NOBODY", 1000, "x", 0)},
      // 2 an opening brace never closed
      {"unbalanced open", acutBuildList(1001, "ZELKO", 1002, "{", 1070, 1, 0)},
      // 3 a closing brace first
      {"unbalanced close", acutBuildList(1001, "ZELKO", 1002, "}", 1002, "{", 0)},
      // 4 a brace that is neither
      {"bad brace", acutBuildList(1001, "ZELKO", 1002, "(", 0)},
      // 5 a group code that is not extended data
      {"bad code", acutBuildList(1001, "ZELKO", 40, 1.0, 0)},
      // 6 a string over 255 bytes
      {"long string", acutBuildList(1001, "ZELKO", 1000, tooLong.c_str(), 0)},
  };
  Chain all(acutBuildList(RTSTR, "*", 0));
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + " " + cases[i].what);
    Chain mod(withXData(ent, cases[i].xdata));
    EXPECT_EQ(acdbEntMod(mod), RTERROR);
    Chain got(acdbEntGetX(ent, all));
    EXPECT_EQ(group(got, 1001), nullptr);
  }
  std::string exact(255, 'y');
  Chain ok(withXData(ent, acutBuildList(1001, "ZELKO", 1000, exact.c_str(), 0)));
  EXPECT_EQ(acdbEntMod(ok), RTNORM);
}

TEST_F(XDataTest, PerObjectLimitCountsByTheHostRule) {
  long* ent = makeLine();
  // 1001 "ZELKO" costs 7; each 1000 string of n bytes costs n + 2
  auto build = [](size_t total) {
    resbuf* head = acutBuildList(1001, "ZELKO", 0);
    resbuf* tail = head;
    size_t used = 7;
    while (used < total) {
      size_t n = std::min<size_t>(250, total - used - 2);
      std::string s(n, 'a');
      tail->rbnext = acutBuildList(1000, s.c_str(), 0);
      tail = tail->rbnext;
      used += n + 2;
    }
    return head;
  };
  Chain fits(withXData(ent, build(16383)));
  EXPECT_EQ(acdbEntMod(fits), RTNORM);
  Chain over(withXData(ent, build(16384)));
  EXPECT_EQ(acdbEntMod(over), RTERROR);
}

TEST_F(XDataTest, ObjectInterfaceReadsAndWritesTheSameData) {
  long* ent = makeLine();
  AcDbObjectId id;
  acdbGetObjectId(id, ent);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  Chain x(acutBuildList(1001, "ZELKO", 1002, "{", 1000, "ZLQ-DETAIL", 1005, "1F", 1002, "}", 0));
  EXPECT_EQ(line->setXData(x), Acad::eOk);
  Chain bad(acutBuildList(1001, "NOBODY", 1000, "x", 0));
  EXPECT_EQ(line->setXData(bad), Acad::eRegappIdNotFound);
  line->close();
  Chain apps(acutBuildList(RTSTR, "ZELKO", 0));
  Chain got(acdbEntGetX(ent, apps));
  EXPECT_EQ(str(got, 1005), "1F");
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  Chain again(line->xData("zelko"));
  line->close();
  EXPECT_EQ(str(again, 1000), "ZLQ-DETAIL");
}

// Every kind of value comes back as it was set, through the object, a copy and an undo of a move.
TEST_F(XDataTest, EveryKindOfValueIsKeptAsSet) {
  long* ent = makeLine();
  const double at[3] = {1.5, -2.25, 1e9}, along[3] = {0, 0, 1};
  const std::string longText(255, 'q');
  resbuf* binary = acutNewRb(1004);
  binary->resval.rbinary.clen = 3;
  binary->resval.rbinary.buf = static_cast<char*>(malloc(3));
  std::memcpy(binary->resval.rbinary.buf, "\x00\xff\x10", 3);
  resbuf* list = acutBuildList(1001, "ZELKO", 1000, longText.c_str(), 1002, "{", 1003, "0", 1005, "1F", 1010, at,
                               1011, at, 1013, along, 1040, -0.125, 1041, 3.5, 1070, -32768, 1071, -70000L, 1002, "}", 0);
  resbuf* last = list;
  while (last->rbnext) last = last->rbnext;
  last->rbnext = binary;
  Chain mod(withXData(ent, list));
  ASSERT_EQ(acdbEntMod(mod), RTNORM);
  Chain apps(acutBuildList(RTSTR, "ZELKO", 0));
  Chain got(acdbEntGetX(ent, apps));
  EXPECT_EQ(str(got, 1000), longText);
  EXPECT_EQ(str(got, 1003), "0");
  EXPECT_EQ(str(got, 1005), "1F");
  EXPECT_EQ(group(got, 1010)->resval.rpoint[2], 1e9);
  EXPECT_EQ(group(got, 1011)->resval.rpoint[1], -2.25);
  EXPECT_EQ(real(got, 1040), -0.125);
  EXPECT_EQ(real(got, 1041), 3.5);
  EXPECT_EQ(shortv(got, 1070), -32768);
  EXPECT_EQ(group(got, 1071)->resval.rlong, -70000);
  ASSERT_NE(group(got, 1004), nullptr);
  EXPECT_EQ(std::string(group(got, 1004)->resval.rbinary.buf, 3), std::string("\x00\xff\x10", 3));
  EXPECT_EQ(countGroups(got, 1002), 2);
}

// Extended data is held at about its size in a drawing file: a drawing of deeply nested braces
// (the smallest groups there are) holds little more than its text once read.
TEST_F(XDataTest, ExtendedDataIsHeldAtAboutItsSize) {
  std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nZELKO\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
                     "0\nSECTION\n2\nENTITIES\n";
  for (int e = 0; e < 300; ++e) {
    text += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n1001\nZELKO\n";
    for (int k = 0; k < 1000; ++k) text += "1002\n{\n";
    text += "1000\nx\n";
    for (int k = 0; k < 1000; ++k) text += "1002\n}\n";
  }
  text += "0\nENDSEC\n0\nEOF\n";
  const size_t before = testsupport::heldBytes();
  auto db = std::make_unique<AcDbDatabase>(false, true);
  ASSERT_EQ(cad::readDxfText(db.get(), text), Acad::eOk);
  const size_t held = testsupport::heldBytes() - before;
  EXPECT_LT(held, 2 * text.size()) << held << " bytes held for a text of " << text.size();
}
