// The exchange protocol object against a recording fake of the store's functions: buffer growth,
// the order record, ";" lists, refused closes and protocols opened from an exchange text.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/xavlink.h"
#include "fakestore.h"
#include "partslist/exchangeprotocol.h"
#include "win/windows.h"

namespace {

using bomtest::FakeStore;

// The store functions sit in one table shared by the whole process, so every test that uses the
// fake must put the real entries back or later tests would run against it.
class ExchangeProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy has to be taken before install() overwrites the entries; taken afterwards, TearDown
    // would put the fake's own pointers back.
    saved = tqXavFunctions();
    FakeStore::install();
  }
  void TearDown() override { tqXavFunctions() = saved; }

  CTQXavFunctions saved;
};

TEST_F(ExchangeProtocolTest, ValuesOfAnyLengthAreReadWhole) {
  CTQExchangeProtocol protocol;
  ASSERT_EQ(protocol.createNew(), 1);
  EXPECT_EQ(protocol.name, "P1");
  // The rooms are the blanks offered on each try, growing by 1024. 1022 characters are accepted at
  // the first try, while 1023 are asked for again with 2048, although the fake could still fit
  // them and their NUL into 1024. 3000 characters need a third try with 3072.
  const struct {
    int length;
    std::vector<int> rooms;
  } cases[] = {{1022, {1024}}, {1023, {1024, 2048}}, {3000, {1024, 2048, 3072}}, {0, {1024}}};
  for (const auto& c : cases) {
    const std::string value(static_cast<std::size_t>(c.length), 'v');
    protocol.putKeyWord("S", "K", value.c_str());
    // The fake adds one entry per answered read and never clears them itself, so without this each
    // case would also see the tries of the cases before it.
    FakeStore::rooms.clear();
    CString read;
    EXPECT_EQ(protocol.getKeyWord("S", "K", read), 1);
    EXPECT_EQ(std::string(read), value) << c.length;
    EXPECT_EQ(FakeStore::rooms, c.rooms) << c.length;
  }
  // The old text shows that a failed read empties the caller's string instead of leaving it alone.
  CString missing = "old";
  EXPECT_EQ(protocol.getGlobalData("nothing", missing), 0);
  EXPECT_TRUE(missing.IsEmpty());
}

TEST_F(ExchangeProtocolTest, OrderRecordGivesWritingOrderWhenItFits) {
  CTQExchangeProtocol protocol;
  ASSERT_EQ(protocol.createNew(), 1);
  // A successful close() empties the object's name, so a copy is kept to find the protocol's keys
  // in the fake and to open it again.
  const CString request = protocol.name;
  // The names are put out of alphabetical order on purpose, so that the order of writing can be
  // told from a sorted one.
  protocol.putSubProtocol("sub-b", "1");
  protocol.putSubProtocol("sub-a", "2");
  protocol.putSubProtocol("sub-c", "3");
  ASSERT_EQ(protocol.close(), 1);
  // The record is looked at after close() and has no ";" at its end, whereas the store's own list
  // does end with one.
  EXPECT_EQ(FakeStore::keys[std::string(request) + "|SuperProtocolOrder"]["Order"], "sub-b;sub-a;sub-c");

  // The store lists them in its own order; the record of the right length wins.
  FakeStore::subProtocols[std::string(request)] = "sub-a;sub-b;sub-c;";
  CString again = request;
  ASSERT_EQ(protocol.open(again), 1);
  CStringList list;
  // This entry must be gone afterwards: getSubProtocolList replaces the contents of the list,
  // while getKeyList appends to them.
  list.AddTail("stale");
  ASSERT_EQ(protocol.getSubProtocolList(list), 1);
  std::vector<std::string> names;
  for (POSITION at = list.GetHeadPosition(); at;) names.emplace_back(list.GetNext(at));
  EXPECT_EQ(names, (std::vector<std::string>{"sub-b", "sub-a", "sub-c"}));

  // A record of another length leaves the store's order.
  FakeStore::keys[std::string(request) + "|SuperProtocolOrder"]["Order"] = "sub-b;sub-a";
  ASSERT_EQ(protocol.getSubProtocolList(list), 1);
  names.clear();
  for (POSITION at = list.GetHeadPosition(); at;) names.emplace_back(list.GetNext(at));
  EXPECT_EQ(names, (std::vector<std::string>{"sub-a", "sub-b", "sub-c"}));
}

TEST(ExchangeProtocolList, SplitsAtSeparators) {
  // A separator only splits when something stands before it. In "a;;b" the rest after the first
  // piece is ";b", which starts with a separator and is taken whole; ";a;b" stays in one piece for
  // the same reason. A separator at the end adds no empty piece, and blanks are kept.
  const struct {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a;b;c", {"a", "b", "c"}},  {"a;b;", {"a", "b"}},    {"a;;b", {"a", ";b"}},
      {"", {}},                   {";a;b", {";a;b"}},      {"a b; c", {"a b", " c"}},
  };
  for (const auto& c : cases) {
    CStringList list;
    CTQExchangeProtocol::splitList(c.text, list);
    std::vector<std::string> pieces;
    for (POSITION at = list.GetHeadPosition(); at;) pieces.emplace_back(list.GetNext(at));
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

// A row's cells through "ColumnValues": "#" stays apart from the separator, and every value comes
// back as written; a text written without escapes (as the list editor writes one) reads as it is.
TEST(ExchangeProtocolCells, EveryValueComesBackAsWritten) {
  // "#" inside a cell is written as "\#". A backslash is doubled only before "#", before another
  // backslash or at the end of the cell, so "\P" stays as it is and the two backslashes in case 3
  // become three. In case 4 the cell "\#" becomes "\\\#", and the two "#" after it enclose the
  // empty cell. A single empty cell and the empty text stand for each other.
  const struct {
    std::vector<std::string> cells;
    const char* text;
  } cases[] = {
      /* 0 */ {{"1", "2", "Screw", "S-1"}, "1#2#Screw#S-1"},
      /* 1 */ {{"FLOAT#", "A#B", "#1"}, "FLOAT\\##A\\#B#\\#1"},
      /* 2 */ {{"#4-40 x 1/2", "4-40 x 1/2"}, "\\#4-40 x 1/2#4-40 x 1/2"},
      /* 3 */ {{"Cover \\P two", "C\\\\D-02", "a\\"}, "Cover \\P two#C\\\\\\D-02#a\\\\"},
      /* 4 */ {{"\\#", "", "| ; % ~ @ * / ' \" { }"}, "\\\\\\###| ; % ~ @ * / ' \" { }"},
      /* 5 */ {{""}, ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    CStringArray cells;
    for (const std::string& cell : cases[i].cells) cells.Add(cell.c_str());
    const CString text = CTQExchangeProtocol::joinCells(cells);
    EXPECT_EQ(std::string(text.GetString()), cases[i].text);
    CStringArray back;
    CTQExchangeProtocol::splitCells(text, back);
    std::vector<std::string> read;
    for (int k = 0; k < back.GetSize(); ++k) read.emplace_back(back[k].GetString());
    EXPECT_EQ(read, cases[i].cells);
  }
  CStringArray plain;
  // Backslashes before "P" and "x" escape nothing and stay, and the "#" after "x" still separates.
  CTQExchangeProtocol::splitCells("C:\\Parts\\x#y", plain);
  ASSERT_EQ(plain.GetSize(), 2);
  EXPECT_EQ(std::string(plain[0].GetString()), "C:\\Parts\\x");
}

TEST_F(ExchangeProtocolTest, RefusedCloseKeepsTheNameAndClosedObjectsAnswerNothing) {
  CTQExchangeProtocol protocol;
  EXPECT_EQ(protocol.close(), 0);
  EXPECT_EQ(protocol.putKeyWord("S", "K", "v"), 0);
  ASSERT_EQ(protocol.createNew(), 1);
  FakeStore::refuseClose = true;
  EXPECT_EQ(protocol.close(), 0);
  EXPECT_EQ(protocol.name, "P1");
  FakeStore::refuseClose = false;
  EXPECT_EQ(protocol.close(), 1);
  EXPECT_TRUE(protocol.name.IsEmpty());

  CTQExchangeProtocol kept;
  ASSERT_EQ(kept.createNew(), 1);
  // With keepOpen set, close() succeeds and empties the name without calling the store at all.
  kept.keepOpen = 1;
  // createNew() has already recorded its open call, which would hide whether close() makes one.
  FakeStore::calls.clear();
  EXPECT_EQ(kept.close(), 1);
  EXPECT_TRUE(kept.name.IsEmpty());
  EXPECT_TRUE(FakeStore::calls.empty());
}

TEST_F(ExchangeProtocolTest, KeyListsAppendAndSubProtocolKeysKeepOnFailure) {
  CTQExchangeProtocol protocol;
  ASSERT_EQ(protocol.createNew(), 1);
  protocol.putKeyWord("Rows", "12", "x");
  protocol.putKeyWord("Rows", "7", "x");
  CStringList list;
  // The entry already in the list is counted with the two keys, which gives 3; the failed read
  // after that must leave all three in place.
  list.AddTail("first");
  EXPECT_EQ(protocol.getKeyList("Rows", list), 1);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(protocol.getKeyList("None", list), 0);
  EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(ExchangeProtocolTest, ExchangeTextStoresElementsEndedByAMarker) {
  // Only elements ended by a marker count, so "three" is dropped. With alternative set only the
  // GMH markers are recognised, which is why the plain text in the last case is refused. The
  // buffer ends each element with a NUL and the list with one more: "one" and "two" take 4 + 4 + 1
  // = 9 bytes. The explicit lengths keep std::string from stopping at the first NUL.
  const struct {
    const char* text;
    int alternative;
    int result;
    std::string buffer;
  } cases[] = {
      {"REQ<@PID>one<@EL>two<@EL>three", 0, 1, std::string("one\0two\0\0", 9)},
      {"REQ<@GMHPID>a<@GMHEL>b<@GMHEL><@EL>", 1, 1, std::string("a\0b\0\0", 5)},
      {"REQ<@PID>", 0, 1, std::string("\0", 1)},
      {"REQ without marker", 0, 0, ""},
      {"REQ<@PID>a<@EL>", 1, 0, ""},
  };
  for (const auto& c : cases) {
    FakeStore::reset();
    CTQExchangeProtocol protocol;
    EXPECT_EQ(protocol.openFromText(c.text, 1, c.alternative), c.result) << c.text;
    EXPECT_EQ(FakeStore::buffer, c.buffer) << c.text;
    if (c.result) {
      EXPECT_EQ(protocol.name, "REQ");
      EXPECT_EQ(FakeStore::calls, (std::vector<std::string>{"open REQ", "version REQ", "buffer REQ"}));
    }
  }
}

TEST_F(ExchangeProtocolTest, ProtocolInUseWithALiveOldOwnerComesToTheFront) {
  HWND editor = win::createWindow(nullptr);
  FakeStore::existsAnswer = 3;
  // The window's handle is stored as a decimal number. With the store's answer 3 the test places
  // it under OldOwnerHWND, with the answer 1 under OwnerHWND.
  FakeStore::keys["REQ|Globals"]["OldOwnerHWND"] = std::to_string(reinterpret_cast<uintptr_t>(editor));

  CTQExchangeProtocol front;
  EXPECT_EQ(front.openFromText("REQ<@PID>a<@EL>", 1, 0), 0);
  EXPECT_EQ(front.broughtToFront, 1);
  EXPECT_EQ(GetForegroundWindow(), editor);
  EXPECT_TRUE(FakeStore::buffer.empty());

  CTQExchangeProtocol quiet;
  // With 0 as second argument the call succeeds although the owner lives, but it neither raises
  // the window nor stores the list.
  EXPECT_EQ(quiet.openFromText("REQ<@PID>a<@EL>", 0, 0), 1);
  EXPECT_EQ(quiet.broughtToFront, 0);
  EXPECT_TRUE(FakeStore::buffer.empty());

  // Once that window is gone the protocol is erased and made again with the list.
  win::destroyWindow(editor);
  FakeStore::calls.clear();
  CTQExchangeProtocol again;
  EXPECT_EQ(again.openFromText("REQ<@PID>a<@EL>", 1, 0), 1);
  EXPECT_EQ(FakeStore::calls, (std::vector<std::string>{"erase REQ", "open REQ", "version REQ", "buffer REQ"}));
  EXPECT_EQ(FakeStore::buffer, std::string("a\0\0", 3));
}

TEST_F(ExchangeProtocolTest, ExistingProtocolIsReplacedUnlessItsOwnerLives) {
  HWND owner = win::createWindow(nullptr);
  FakeStore::existsAnswer = 1;
  FakeStore::keys["REQ|Globals"]["OwnerHWND"] = std::to_string(reinterpret_cast<uintptr_t>(owner));
  CTQExchangeProtocol alive;
  EXPECT_EQ(alive.openFromText("REQ<@PID>a<@EL>", 1, 0), 0);
  EXPECT_EQ(GetForegroundWindow(), owner);
  win::destroyWindow(owner);

  // None of these texts names a window, so the protocol counts as having no owner and is replaced.
  // "12x" shows that digits followed by something else are not enough.
  for (const char* text : {"abc", "0", "", "12x"}) {
    FakeStore::calls.clear();
    FakeStore::keys["REQ|Globals"]["OwnerHWND"] = text;
    CTQExchangeProtocol stale;
    EXPECT_EQ(stale.openFromText("REQ<@PID>a<@EL>", 1, 0), 1) << text;
    // With the answer 1 the existing protocol is opened before it is erased; with the answer 3 in
    // the test above, erasing comes first.
    EXPECT_EQ(FakeStore::calls,
              (std::vector<std::string>{"open REQ", "erase REQ", "open REQ", "version REQ", "buffer REQ"}))
        << text;
  }
}

TEST(WindowFromText, OnlyAWholeNumberOfALiveWindow) {
  HWND live = win::createWindow(nullptr);
  // Both windows exist at the same time, so their handles differ; the destroyed one then gives a
  // well-formed number that no longer belongs to a window.
  HWND closed = win::createWindow(nullptr);
  win::destroyWindow(closed);
  const std::string liveText = std::to_string(reinterpret_cast<uintptr_t>(live));
  const std::string closedText = std::to_string(reinterpret_cast<uintptr_t>(closed));
  EXPECT_EQ(tqWindowFromText(liveText.c_str()), live);
  // strtoull would accept the leading blank and the minus sign, and the long row of digits exceeds
  // 64 bits; each must give null and not some other window.
  for (const std::string& text : {std::string("abc"), std::string("0"), std::string(""), closedText,
                                  liveText + "x", " " + liveText, "-" + liveText, std::string("99999999999999999999999")})
    EXPECT_EQ(tqWindowFromText(text.c_str()), nullptr) << text;
  EXPECT_EQ(tqWindowFromText(nullptr), nullptr);
  win::destroyWindow(live);
}

}  // namespace
