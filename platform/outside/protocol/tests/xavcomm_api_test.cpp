// The Com_ functions: blank buffers, NUL-terminated results, result codes, whole texts, items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testsupport/buffer.h"
#include "win/testing.h"
#include "xavcomm/store.h"
#include "xavcomm/xavcomm.h"

namespace {

using testsupport::Buffer;

// Calls the Com_ functions as an outside caller would. SetUp opens the protocol CALC1, and the
// tests then write with one function and read back with another, so most checks cover a pair of
// calls. A Buffer plays the caller's memory of a fixed room: it tells whether a NUL landed inside
// the room and whether the bytes after it changed. Where the C functions cannot show what is
// stored, a test looks through xavcomm::ProtocolStore or at the file under root.
class ComTest : public win::test::RootTest {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on CALC1
  // being open.
  void SetUp() override { ASSERT_EQ(Com_OpenProtocol(name), 1); }
  // A writable array, not a literal, because Com_OpenProtocol may write a new name into its
  // argument.
  char name[8] = "CALC1";
};

}  // namespace

TEST_F(ComTest, OpenWithBlankNameCreatesANewProtocol) {
  Buffer b(25);
  ASSERT_EQ(Com_OpenProtocol(b.data()), 1);
  EXPECT_TRUE(b.nulInsideRoom());
  EXPECT_TRUE(b.untouchedAfter());
  const std::string created = b.text();
  EXPECT_FALSE(created.empty());
  // The name has to be usable as it stands: no spaces in it, and the next check finds the new
  // protocol by exactly this text.
  EXPECT_EQ(created.find(' '), std::string::npos);
  EXPECT_EQ(Com_IsProtocolExists(created.c_str()), 1);
  Buffer small(5);   // the new name does not fit: nothing is created
  EXPECT_EQ(Com_OpenProtocol(small.data()), 0);
  // The two are CALC1 from SetUp and the one created in the 25-character buffer; a third would
  // mean the refused call had left a protocol behind.
  EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list().size(), 2u);
}

TEST_F(ComTest, ReadsFillTheCallersRoomAndNoMore) {
  // The room counts characters. Nine characters and the NUL fill a room of ten, while ten
  // characters leave no place for it, so nulInside is true just for values shorter than the room.
  const struct {
    const char* what;
    size_t room;
    std::string value;
    bool nulInside;
  } rows[] = {
      /* 1 */ {"short value", 10, "abc", true},
      /* 2 */ {"one shorter than the room", 10, "123456789", true},
      /* 3 */ {"exactly the room: NUL behind it", 10, "1234567890", false},
      /* 4 */ {"longer: the room full, no NUL", 10, "12345678901234", false},
      /* 5 */ {"empty value", 10, "", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ(Com_PutKeyWord(name, "Sec", "Key", row.value.c_str()), 1);
    Buffer b(row.room);
    // Written as Sec/Key and read as SEC/key, so the lookup must ignore case. Each row overwrites
    // the value of the row before.
    EXPECT_EQ(Com_GetKeyWord(name, "SEC", "key", b.data()), 1);
    EXPECT_EQ(b.nulInsideRoom(), row.nulInside);
    EXPECT_TRUE(b.untouchedAfter());
    // Row 4 stores 14 characters and gets the first ten back, still with result 1: the result code
    // does not report the cut, only the absent NUL hints at it.
    EXPECT_EQ(b.text(), row.value.substr(0, row.room));
  }
  Buffer missing(10);
  // For a missing key zero or a negative result will do, whereas the missing protocol below must
  // give exactly 0.
  EXPECT_LE(Com_GetKeyWord(name, "Sec", "Other", missing.data()), 0);
  EXPECT_TRUE(missing.blank());
  EXPECT_EQ(Com_GetKeyWord("NOSUCH", "Sec", "Key", missing.data()), 0);
}

TEST_F(ComTest, KeyListsEndEachNameWithSemicolon) {
  Buffer none(255);
  EXPECT_EQ(Com_GetKeyList(name, "LinksFrom", none.data()), 0);
  EXPECT_TRUE(none.blank());   // untouched: a section without keys

  // 51 keys of four characters: 255 characters of list, exactly the first room.
  for (int i = 0; i < 51; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%03d", i);
    ASSERT_EQ(Com_PutKeyWord(name, "Big", key, "x"), 1);
  }
  Buffer first(255);
  ASSERT_EQ(Com_GetKeyList(name, "big", first.data()), 1);
  // 51 names of five characters, semicolon included, fill the 255 exactly. The call still answers
  // 1, so the absent NUL is the caller's only sign that the list may go on.
  EXPECT_FALSE(first.nulInsideRoom());   // the caller asks again with 510
  Buffer second(510);
  ASSERT_EQ(Com_GetKeyList(name, "BIG", second.data()), 1);
  EXPECT_EQ(second.text().size(), 255u);
  EXPECT_EQ(second.text().substr(0, 10), "k000;k001;");
  EXPECT_EQ(second.text().back(), ';');

  int32_t count = 0;
  EXPECT_EQ(Com_GetKeyCount(name, "Big", &count), 1);
  EXPECT_EQ(count, 51);
  Buffer one(20);
  // Positions count from one: 2 gives the second key, k001, and 52 lies just past the 51 keys.
  EXPECT_EQ(Com_GetOneKey(name, "Big", 2, one.data()), 1);
  EXPECT_EQ(one.text(), "k001");
  EXPECT_EQ(Com_GetOneKey(name, "Big", 52, one.data()), 0);
}

TEST_F(ComTest, PutKeyWordWithoutValueRemovesTheKey) {
  ASSERT_EQ(Com_PutDataParam(name, "E", "210000", "MPa"), 1);
  // Null removes the key, while an empty string is a value that can be stored and read back with
  // result 1. The removal goes through the general function, yet it must also clear the unit kept
  // in the DataUnits section.
  ASSERT_EQ(Com_PutKeyWord(name, "Data", "E", nullptr), 1);
  Buffer v(20), u(8);
  EXPECT_EQ(Com_GetDataParam(name, "E", v.data(), u.data()), 0);
  EXPECT_EQ(Com_GetKeyWord(name, "DataUnits", "E", v.data()), 0);   // its unit went too
}

TEST_F(ComTest, DataParametersKeepValueAndUnit) {
  ASSERT_EQ(Com_PutDataParam(name, "d_1", "25.5", "mm"), 1);
  Buffer v(250), u(8);
  ASSERT_EQ(Com_GetDataParam(name, "D_1", v.data(), u.data()), 1);
  EXPECT_EQ(v.text(), "25.5");
  EXPECT_EQ(u.text(), "mm");                   // a blank unit buffer receives the stored unit
  char asked[] = "in";
  Buffer v2(250);
  // The unit buffer already holds "in", so it is left alone, although the stored unit is mm.
  ASSERT_EQ(Com_GetDataParam(name, "d_1", v2.data(), asked), 1);
  EXPECT_EQ(v2.text(), "25.5");                // no conversion: the value as stored
  EXPECT_STREQ(asked, "in");
  Buffer missing(250);
  EXPECT_EQ(Com_GetDataParam(name, "Ready", missing.data(), asked), 0);
  EXPECT_TRUE(missing.blank());
  int32_t count = 0;
  EXPECT_EQ(Com_GetDataCount(name, &count), 1);
  // The unit is stored under the same name in another section and must not count as a second
  // parameter.
  EXPECT_EQ(count, 1);
  Buffer list(50);
  EXPECT_EQ(Com_GetDataList(name, list.data()), 1);
  // Lookups ignore case, but the list gives the name as it was first written, d_1 and not D_1.
  EXPECT_EQ(list.text(), "d_1;");
}

TEST_F(ComTest, StoreItemsAreSectionsOfTheWholeText) {
  EXPECT_EQ(Com_PutDataFile(name, "XavData|shaft.cbf"), 1);
  EXPECT_EQ(Com_PutGlobalData(name, "Unit", "mm"), 1);
  EXPECT_EQ(Com_PutViewKey(name, "MODEL"), 1);
  EXPECT_EQ(Com_PutDDErrCode(name, 1), 1);
  Buffer g(50), f(200), k(50);
  EXPECT_EQ(Com_GetGlobalData(name, "UNIT", g.data()), 1);
  EXPECT_EQ(g.text(), "mm");
  EXPECT_EQ(Com_GetKeyWord(name, "globals", "unit", g.data()), 1);   // globals are [Globals] keys
  EXPECT_EQ(Com_GetDataFile(name, f.data()), 1);
  EXPECT_EQ(f.text(), "XavData|shaft.cbf");
  EXPECT_EQ(Com_GetViewKey(name, k.data()), 1);
  EXPECT_EQ(k.text(), "MODEL");
  // Sections stand in the order of their first write and keys in the order they were put. ViewKey
  // was written after Unit but still joins DataFile under [Main], and one blank line parts the
  // sections.
  EXPECT_EQ(xavcomm::ProtocolStore::atRoot().read(name)->toText(),
            "[Main]\nDataFile=XavData|shaft.cbf\nViewKey=MODEL\nDDErrCode=1\n\n[Globals]\nUnit=mm\n");
  EXPECT_EQ(Com_PutGlobalData("MISSING", "Unit", "mm"), 0);   // changes need a protocol
  EXPECT_EQ(Com_IsProtocolExists("MISSING"), 0);
}

TEST_F(ComTest, WholeTextRoundTripsThroughACalFile) {
  // The tilde, the line break, the backslashes and the outer spaces below are characters a
  // line-based text could lose or misread, so they put the round trip to the test.
  ASSERT_EQ(Com_PutKeyWord(name, "LOGS", "1", "a~b\r\nc"), 1);
  ASSERT_EQ(Com_PutKeyWord(name, "Calc", "Path", " C:\\x\\y "), 1);
  int32_t length = 0;
  // A null buffer only asks for the length, which includes the closing NUL; hence the length - 1
  // when the string is trimmed below.
  ASSERT_EQ(Com_GetWholeProtocol(name, nullptr, &length), 1);
  std::string text(static_cast<size_t>(length), '\0');
  ASSERT_EQ(Com_GetWholeProtocol(name, text.data(), &length), 1);
  text.resize(static_cast<size_t>(length - 1));
  // Equal lengths prove that the text holds no NUL of its own and that the reported length counts
  // exactly one.
  EXPECT_EQ(text.size(), std::strlen(text.c_str()));

  char other[] = "OTHER";
  ASSERT_EQ(Com_OpenProtocol(other), 1);
  const std::string calFile = text + "\r\n";   // a .cal file ends with a line end
  ASSERT_EQ(Com_SetWholeProtocol(other, calFile.c_str()), 1);
  int32_t length2 = 0;
  ASSERT_EQ(Com_GetWholeProtocol(other, nullptr, &length2), 1);
  std::string text2(static_cast<size_t>(length2), '\0');
  ASSERT_EQ(Com_GetWholeProtocol(other, text2.data(), &length2), 1);
  text2.resize(static_cast<size_t>(length2 - 1));
  EXPECT_EQ(text2, text);

  int32_t tooShort = 5;
  char small[5];
  // With room for five, four characters and a NUL are written. The length then receives the full
  // size needed, so the caller can allocate and ask again.
  EXPECT_EQ(Com_GetWholeProtocol(name, small, &tooShort), 0);   // cut to fit, and said so
  EXPECT_EQ(std::strlen(small), 4u);
  EXPECT_EQ(tooShort, length);

  EXPECT_EQ(Com_SetWholeProtocol(other, "not a protocol"), 0);   // refused, content kept
  Buffer v(20);
  // The LOGS key from the earlier text is still there, so the refused text was rejected before
  // anything was replaced.
  EXPECT_EQ(Com_GetKeyWord(other, "LOGS", "1", v.data()), 1);
}

TEST_F(ComTest, CopyEraseAndClose) {
  ASSERT_EQ(Com_PutKeyWord(name, "Acad", "Drawn", "1"), 1);
  Buffer copy(25);
  // The blank target receives a newly made name, which the later calls use to reach the copy.
  ASSERT_EQ(Com_CopyProtocol(name, copy.data()), 1);
  Buffer v(10);
  EXPECT_EQ(Com_GetKeyWord(copy.text().c_str(), "ACAD", "drawn", v.data()), 1);
  EXPECT_EQ(Com_CloseProtocol(name), 1);
  EXPECT_EQ(Com_IsProtocolExists(name), 1);   // closing leaves it for others
  EXPECT_EQ(Com_EraseProtocol(name), 1);
  EXPECT_EQ(Com_IsProtocolExists(name), 0);
  EXPECT_EQ(Com_CloseProtocol(""), 0);
  // The source is already erased here, so the copy must have its own content.
  EXPECT_EQ(Com_EraseSection(copy.text().c_str(), "Acad"), 1);
  EXPECT_EQ(Com_GetKeyWord(copy.text().c_str(), "Acad", "Drawn", v.data()), 0);
}

// A protocol whose file was cut outside the library (inside a key) says why it does not read: the
// line and what was expected; reads find nothing in it, a change leaves it as it is. A readable
// protocol and a missing one have no reason.
TEST_F(ComTest, AProtocolThatDoesNotReadSaysWhy) {
  // The text stops on its third line inside a key name, before any "=", which is what the reason
  // below reports.
  const std::string cut = "[Data]\nd_1=50\nl_";
  ASSERT_TRUE(root.write("protocols/CUT.txt", cut));
  char opened[] = "cut";
  // Opening succeeds although the content cannot be read; only Com_GetReadError tells the caller
  // so.
  EXPECT_EQ(Com_OpenProtocol(opened), 1);
  Buffer why(100);
  EXPECT_EQ(Com_GetReadError("CUT", why.data()), 1);
  EXPECT_EQ(why.text(), "line 3: \"=\" expected");
  EXPECT_TRUE(why.untouchedAfter());
  Buffer value(10);
  // The line d_1=50 is complete and stands before the cut, but it is not found either: a text that
  // fails anywhere yields nothing.
  EXPECT_EQ(Com_GetDataParam("CUT", "d_1", value.data(), Buffer(8).data()), 0);
  EXPECT_EQ(Com_PutDDErrCode("CUT", 0), 0);
  EXPECT_EQ(root.read("protocols/CUT.txt"), cut);
  // Both give 0, so this result alone does not tell a readable protocol from one that does not
  // exist.
  for (const char* readable : {"CALC1", "NONE"}) {
    Buffer none(10);
    EXPECT_EQ(Com_GetReadError(readable, none.data()), 0) << readable;
    EXPECT_TRUE(none.blank()) << readable;
  }
}

TEST_F(ComTest, SubProtocolsKeepTheirIdentifiersAndOrder) {
  char b[] = "ROW_B", a[] = "ROW_A";
  ASSERT_EQ(Com_OpenProtocol(b), 1);
  ASSERT_EQ(Com_OpenProtocol(a), 1);
  EXPECT_EQ(Com_IsSuperProtocol(name), 0);
  // ROW_B goes in before ROW_A, so the list below shows insertion order and not name order. It
  // also shows the protocol's own spelling, not the "row_b" passed here.
  EXPECT_EQ(Com_PutProtocol(name, "row_b", "KEY2"), 1);
  EXPECT_EQ(Com_PutProtocol(name, "ROW_A", "KEY1"), 1);
  // Only an existing protocol can be attached.
  EXPECT_EQ(Com_PutProtocol(name, "NOT_THERE", "KEY3"), 0);
  Buffer list(100), id(20);
  ASSERT_EQ(Com_GetProtocolList(name, list.data()), 1);
  EXPECT_EQ(list.text(), "ROW_B;ROW_A;");
  EXPECT_EQ(Com_GetProtocol(name, "row_a", id.data()), 1);
  EXPECT_EQ(id.text(), "KEY1");
  EXPECT_EQ(Com_IsSuperProtocol(name), 1);
  EXPECT_EQ(Com_RemoveProtocol(name, "ROW_B"), 1);
  int32_t count = 0;
  EXPECT_EQ(Com_GetProtocolCount(name, &count), 1);
  EXPECT_EQ(count, 1);
  // Removing undoes the link only; the protocol itself stays.
  EXPECT_EQ(Com_IsProtocolExists("ROW_B"), 1);
}

TEST_F(ComTest, BufferItemsWrittenAndReadInSequence) {
  int32_t handle = 0;
  ASSERT_EQ(Com_GetBuffer(name, &handle), 1);
  Buffer item(16384);
  int16_t last = 0;
  EXPECT_EQ(Com_GetBuffItem(handle, item.data(), &last), 0);   // empty: no item, last set
  EXPECT_EQ(last, 1);
  const std::string longItem(5000, 'L');
  EXPECT_EQ(Com_PutBuffItem(handle, "A-HND:1F-B", 0), 1);
  EXPECT_EQ(Com_PutBuffItem(handle, longItem.c_str(), 0), 1);
  EXPECT_EQ(Com_PutBuffItem(handle, "", 0), 1);
  // Four puts come back as three items: the two empty puts together read as one empty item marked
  // last.
  EXPECT_EQ(Com_PutBuffItem(handle, "", 1), 1);
  // Deleting releases the handle, not the stored items: the next Com_GetBuffer reads them from the
  // first one on.
  ASSERT_EQ(Com_DeleteBuffer(handle), 1);

  ASSERT_EQ(Com_GetBuffer(name, &handle), 1);
  std::vector<std::string> read;
  std::vector<int16_t> lasts;
  // The guard ends the loop after ten rounds should the end never be reported.
  for (int guard = 0; guard < 10; ++guard) {
    Buffer b(16384);
    last = 0;
    if (Com_GetBuffItem(handle, b.data(), &last) != 1) break;
    read.push_back(b.text());
    lasts.push_back(last);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"A-HND:1F-B", longItem, ""}));
  EXPECT_EQ(lasts, (std::vector<int16_t>{0, 0, 1}));
  EXPECT_EQ(Com_DeleteBuffer(handle), 1);
  EXPECT_EQ(Com_DeleteBuffer(handle), 0);

  // No length is passed. The written NUL after "two" and the literal's own make two in a row at
  // the end. The new content replaces the earlier items, so reading starts at "one".
  ASSERT_EQ(Com_PutBuffer(name, "one\0two\0"), 1);
  ASSERT_EQ(Com_GetBuffer(name, &handle), 1);
  Buffer b1(10);
  EXPECT_EQ(Com_GetBuffItem(handle, b1.data(), &last), 1);
  EXPECT_EQ(b1.text(), "one");
  EXPECT_EQ(last, 0);
  Com_DeleteBuffer(handle);
}

TEST_F(ComTest, VersionAndKeyVariables) {
  int32_t major = 0, minor = 0;
  EXPECT_EQ(Com_GetVersion(name, &major, &minor), 1);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(Com_SetVersion(name, 2, 3), 1);
  EXPECT_EQ(Com_GetVersion(name, &major, &minor), 1);
  // Folds both numbers into one check: 2 * 10 + 3 = 23.
  EXPECT_EQ(major * 10 + minor, 23);
  EXPECT_EQ(Com_IsCompatible(name), 0);
  EXPECT_EQ(Com_PutKeyVariable(name, "h", "100"), 1);
  Buffer v(10);
  EXPECT_EQ(Com_GetKeyVariable(name, "H", v.data()), 1);
  EXPECT_EQ(v.text(), "100");
  EXPECT_EQ(Com_PutMainBuffer(name, "main text"), 1);
  Buffer m(20);
  EXPECT_EQ(Com_GetMainBuffer(name, m.data()), 1);
  EXPECT_EQ(m.text(), "main text");
}

// A batch: the process sees its changes at once, the file (what other processes read) only at
// the end, in one replacement that keeps what others changed meanwhile.
TEST_F(ComTest, BatchWritesItsChangesAtItsEndInOneReplacement) {
  xavcomm::ProtocolStore other = xavcomm::ProtocolStore::atRoot();   // another process's view
  // Reads through the second store at every call, so it shows what is in the file, while the Com_
  // calls also see the open batch.
  auto stored = [&](const char* section, const char* key) { return other.read(name)->value(section, key); };
  ASSERT_EQ(Com_PutKeyWord(name, "Calc", "Old", "1"), 1);
  EXPECT_EQ(Com_BeginChanges("nope"), 0);   // no such protocol
  ASSERT_EQ(Com_BeginChanges(name), 1);
  ASSERT_EQ(Com_BeginChanges(name), 1);     // nested
  EXPECT_EQ(Com_PutDataParam(name, "d_1", "40", "mm"), 1);
  EXPECT_EQ(Com_PutKeyWord(name, "Calc", "Old", nullptr), 1);
  EXPECT_EQ(Com_PutGlobalData(name, "Unit", "mm"), 1);
  Buffer d(10), unit(5), old(5);
  EXPECT_EQ(Com_GetDataParam(name, "D_1", d.data(), unit.data()), 1);
  EXPECT_EQ(d.text(), "40");
  EXPECT_EQ(unit.text(), "mm");
  EXPECT_EQ(Com_GetKeyWord(name, "Calc", "Old", old.data()), 0);
  EXPECT_EQ(stored("Calc", "Old"), "1");    // the file as it was
  EXPECT_EQ(stored("Data", "d_1"), "");
  // This change reaches the file while the batch is open. It must survive the end of the batch, so
  // the batch has to be applied to the file's current content, not to a copy taken at the start.
  other.update(name, [](xavcomm::Protocol& p) {
    p.put("Host", "Mark", "set meanwhile");
    return true;
  });
  EXPECT_EQ(Com_EndChanges(name), 1);       // the inner end writes nothing
  EXPECT_EQ(stored("Data", "d_1"), "");
  EXPECT_EQ(Com_EndChanges(name), 1);
  EXPECT_EQ(stored("Data", "d_1"), "40");
  EXPECT_EQ(stored("DataUnits", "d_1"), "mm");
  EXPECT_EQ(stored("Globals", "Unit"), "mm");
  // value() gives an empty string for an absent key, so only get() returning null proves that Old
  // was removed.
  EXPECT_EQ(other.read(name)->get("Calc", "Old"), nullptr);
  EXPECT_EQ(stored("Host", "Mark"), "set meanwhile");
  EXPECT_EQ(Com_EndChanges(name), 0);       // no batch left

  // After the batch every change is written at once again.
  EXPECT_EQ(Com_PutKeyWord(name, "Calc", "After", "1"), 1);
  EXPECT_EQ(stored("Calc", "After"), "1");
}

// Operations on the whole protocol see the batch's changes first; closing hands them over.
TEST_F(ComTest, WholeProtocolOperationsTakeThePendingChanges) {
  xavcomm::ProtocolStore other = xavcomm::ProtocolStore::atRoot();
  ASSERT_EQ(Com_BeginChanges(name), 1);
  EXPECT_EQ(Com_PutKeyWord(name, "S", "a", "1"), 1);
  char copy[8] = "COPY1";
  EXPECT_EQ(Com_CopyProtocol(name, copy), 1);
  // The batch is still open, yet the copy is already in the file and holds the pending a=1.
  EXPECT_EQ(other.read("COPY1")->value("S", "a"), "1");
  EXPECT_EQ(Com_SetWholeProtocol(name, "[S]\nb=2\n"), 1);
  Buffer b(5);
  EXPECT_EQ(Com_GetKeyWord(name, "S", "b", b.data()), 1);
  EXPECT_EQ(Com_PutKeyWord(name, "S", "c", "3"), 1);
  EXPECT_EQ(Com_CloseProtocol(name), 1);
  // Closing writes the pending c although Com_EndChanges has not been called.
  EXPECT_EQ(other.read(name)->value("S", "c"), "3");
  EXPECT_EQ(other.read(name)->get("S", "a"), nullptr);
  EXPECT_EQ(Com_PutKeyWord(name, "S", "d", "4"), 1);
  EXPECT_EQ(Com_EraseProtocol(name), 1);    // the pending change goes with the protocol
  // The batch is still counted after closing and erasing, so its end succeeds, but it must not
  // bring the erased protocol back.
  EXPECT_EQ(Com_EndChanges(name), 1);
  EXPECT_EQ(Com_IsProtocolExists(name), 0);
}
