// The link library: links kept in the protocol, read as the calculation programs read them.
#include <gtest/gtest.h>

#include <string>

#include "win/testing.h"
#include "xavcomm/store.h"
#include "xavcomm/xavcomm.h"
#include "xavlink/xavlink.h"

namespace {

// Drives the link functions against a protocol named SHAFT1 that is opened before each test. The
// tests set links, then read them back by index, by name, as lists of calculations, and once as
// raw text from the store. Out-buffers are strings of blanks, since the library takes the room
// from the length of the text it finds there.
class LinkTest : public win::test::RootTest {
 protected:
  void SetUp() override { ASSERT_EQ(Com_OpenProtocol(shaft), 1); }
  // The shell's list of linked variables: entries n down to 1, names cut at the NUL, "," after each.
  std::string linkedFromList() {
    std::string out;
    for (int i = Link_GetLinksFromCount(shaft); i >= 1; --i) {
      // The string's own terminator ends the room at 55 and 255 characters; c_str() below then
      // cuts the name at the NUL the library wrote.
      std::string name(55, ' '), text(255, ' ');
      int32_t level = 0;
      double value = 0;
      if (Link_GetLinkFrom(shaft, static_cast<int16_t>(i), name.data(), text.data(), &level, &value))
        out += std::string(name.c_str()) + ",";
    }
    return out;
  }
  char shaft[8] = "SHAFT1";
};

}  // namespace

TEST_F(LinkTest, LinksFromAreReadLastFirstAndStoredInTheProtocol) {
  EXPECT_EQ(Link_GetLinksFromCount(shaft), 0);
  EXPECT_EQ(Link_ExistTorqvaneGetLinks(shaft), 0);
  ASSERT_EQ(Link_SetLinkFrom(shaft, "d_1", "GEAR7|d_a", 0, 25.5), 1);
  // The semicolon inside the source checks that only the first three separate fields, so the text
  // comes back whole.
  ASSERT_EQ(Link_SetLinkFrom(shaft, "E", "MAT2|E;x", 1, 210000), 1);
  ASSERT_EQ(Link_SetLinkFrom(shaft, "l_3", "GEAR7|b", 2, 40), 1);
  EXPECT_EQ(Link_GetLinksFromCount(shaft), 3);
  EXPECT_EQ(linkedFromList(), "l_3,E,d_1,");
  EXPECT_NE(Link_ExistTorqvaneGetLinks(shaft), 0);

  std::string text(255, ' ');
  int32_t level = -1;
  double value = 0;
  // Lower-case "e" has to find the link stored as "E".
  ASSERT_EQ(Link_GetLinkFrom2(shaft, "e", text.data(), &level, &value), 1);
  EXPECT_STREQ(text.c_str(), "MAT2|E;x");
  EXPECT_EQ(level, 1);
  EXPECT_EQ(value, 210000);
  // One past the three links. Name and text can share a buffer because a failing look-up writes
  // nothing.
  EXPECT_EQ(Link_GetLinkFrom(shaft, 4, text.data(), text.data(), &level, &value), 0);

  auto p = xavcomm::ProtocolStore::atRoot().read(shaft);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->value("LinksFrom", "d_1"), "1;0;25.5;GEAR7|d_a");
  // Opening a calculation file drops the file's links with the section.
  ASSERT_EQ(Com_EraseSection(shaft, "LinksFrom"), 1);
  EXPECT_EQ(Link_GetLinksFromCount(shaft), 0);
}

TEST_F(LinkTest, EnableLevelDeleteParentsAndTranslate) {
  ASSERT_EQ(Link_SetLinkFrom(shaft, "d_1", "GEAR7|d_a", 0, 25), 1);
  ASSERT_EQ(Link_SetLinkFrom(shaft, "E", "MAT2|E", 0, 1), 1);
  ASSERT_EQ(Link_SetLinkTo(shaft, "l", "HUB4|b", 0, 60), 1);
  // A disabled link keeps its entry: MAT2 stays in the full list below and is missing only from
  // the list of enabled links.
  ASSERT_EQ(Link_EnableLinkFrom(shaft, "E", 0), 1);
  EXPECT_EQ(Link_EnableLinkFrom(shaft, "nothing", 0), 0);
  ASSERT_EQ(Link_SetLevelLinkFrom(shaft, "D_1", 5), 1);

  std::string all(100, ' '), enabled(100, ' '), every(100, ' ');
  ASSERT_EQ(Link_GetLinkFromParentList(shaft, all.data()), 1);
  EXPECT_STREQ(all.c_str(), "GEAR7;MAT2;");
  ASSERT_EQ(Link_GetLinkFromParentList2(shaft, enabled.data()), 1);
  EXPECT_STREQ(enabled.c_str(), "GEAR7;");
  ASSERT_EQ(Link_GetParentsList(shaft, every.data()), 1);
  EXPECT_STREQ(every.c_str(), "GEAR7;MAT2;HUB4;");

  // Only d_1 names GEAR7, so one link changes, although the case of the name differs.
  EXPECT_EQ(Link_Translate(shaft, "gear7", "GEAR9"), 1);
  std::string text(255, ' '), name(55, ' ');
  int32_t level = 0;
  double value = 0;
  ASSERT_EQ(Link_GetLinkFrom(shaft, 1, name.data(), text.data(), &level, &value), 1);
  // Neither the new level nor the renaming moved the entry from place 1, and setting the level as
  // "D_1" left its name spelled "d_1".
  EXPECT_STREQ(name.c_str(), "d_1");
  EXPECT_STREQ(text.c_str(), "GEAR9|d_a");
  EXPECT_EQ(level, 5);

  EXPECT_EQ(Link_GetLinksToCount(shaft), 1);
  ASSERT_EQ(Link_DeleteLinkTo(shaft, "L"), 1);
  EXPECT_EQ(Link_GetLinksToCount(shaft), 0);
  ASSERT_EQ(Link_DeleteLinkFrom(shaft, "d_1"), 1);
  EXPECT_EQ(Link_DeleteLinkFrom(shaft, "d_1"), 0);
  EXPECT_EQ(Link_ExistTorqvaneGetLinks(shaft), 0);   // the one left is disabled
}

TEST_F(LinkTest, UniqueIdsAndNarrowBuffers) {
  std::string a(30, ' '), again(30, ' ');
  ASSERT_EQ(Link_CreateUniquePID(shaft, a.data()), 1);
  ASSERT_EQ(Link_CreateUniquePID(shaft, again.data()), 1);
  EXPECT_STREQ(a.c_str(), again.c_str());   // made once, kept
  char other[8] = "SHAFT2";
  ASSERT_EQ(Com_OpenProtocol(other), 1);
  std::string b(30, ' ');
  ASSERT_EQ(Link_CreateUniquePID(other, b.data()), 1);
  EXPECT_STRNE(a.c_str(), b.c_str());
  // Asking for an id doesn't create the protocol; a missing one answers 0.
  EXPECT_EQ(Link_CreateUniquePID("MISSING", b.data()), 0);

  // Five characters more than the name buffer has room for. The call still answers 1, and the
  // first 55 come back, ended by the string's own terminator.
  const std::string longName(60, 'v');
  ASSERT_EQ(Link_SetLinkFrom(shaft, longName.c_str(), "X|y", 0, 0), 1);
  std::string name(55, ' '), text(255, ' ');
  int32_t level = 0;
  double value = 0;
  ASSERT_EQ(Link_GetLinkFrom(shaft, 1, name.data(), text.data(), &level, &value), 1);
  EXPECT_EQ(std::string(name.c_str()), std::string(55, 'v'));   // the room filled, no NUL inside
}
