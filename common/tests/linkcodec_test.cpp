// The link item codec: link text split into items (249/250-character pieces, the handle
// triple), items joined back into text, and the protocol buffer written and read through
// recording stand-ins of the two buffer functions and through the real protocol library.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/linkcodec.h"
#include "common/resbuflist.h"
#include "common/xavlink.h"
#include "libraries.h"
#include "support.h"

using commontest::describe;
using commontest::parse;

namespace {

// A protocol buffer answering a fixed handle.
class CodecBuffer : public CTQProtocolBuffer {
 public:
  explicit CodecBuffer(int32_t handle, int open = 1) : handle_(handle), open_(open) {}
  int isOpen() const override { return open_; }
  int32_t getHandle() const override { return handle_; }

 private:
  int32_t handle_;
  int open_;
};

// Recording stand-ins of Com_PutBuffItem and Com_GetBuffItem.
struct FakeBuffer {
  static inline std::vector<std::string> written;   // items; "<close>" for the closing call
  static inline int failAt = -1;                     // the put that fails (0-based), -1 none
  static inline std::vector<std::string> toRead;
  static inline size_t readAt = 0;
  static inline bool neverLast = false;
  static inline int getCalls = 0;

  static int16_t put(int32_t handle, const char* text, int16_t flag) {
    if (handle != 7) return 0;
    if (flag == 1) {
      written.push_back("<close>");
      return 1;
    }
    int index = static_cast<int>(written.size());
    written.push_back(text);
    return index == failAt ? 0 : 1;
  }
  static int16_t get(int32_t handle, char* text, int16_t* last) {
    ++getCalls;
    if (handle != 7) return 0;
    *last = 1;
    if (neverLast) {
      std::strcpy(text, "again");
      *last = 0;
      return 1;
    }
    if (readAt >= toRead.size()) return 0;
    std::string item = toRead[readAt++];
    std::copy(item.begin(), item.end(), text);
    text[item.size()] = '\0';
    *last = readAt >= toRead.size() ? 1 : 0;
    return 1;
  }
};

class LinkCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = tqXavFunctions();
    tqXavFunctions().Com_PutBuffItem = &FakeBuffer::put;
    tqXavFunctions().Com_GetBuffItem = &FakeBuffer::get;
    FakeBuffer::written.clear();
    FakeBuffer::failAt = -1;
    FakeBuffer::toRead.clear();
    FakeBuffer::readAt = 0;
    FakeBuffer::neverLast = false;
    FakeBuffer::getCalls = 0;
  }
  void TearDown() override { tqXavFunctions() = saved; }
  CTQXavFunctions saved;
};

std::string repeat(char c, size_t n) { return std::string(n, c); }

// "1000 +" followed by n copies of c.
std::string piece(char c, size_t n) { return "1000 +" + repeat(c, n); }

}  // namespace

TEST_F(LinkCodecTest, LinkTextToItems) {
  const std::string a249 = repeat('a', 249), b250 = repeat('b', 250), c498 = repeat('c', 498);
  struct Row { std::string text; std::string items; } rows[] = {
      /*  0 */ {"<@PID>", ""},
      /*  1 */ {"A", ""},
      /*  2 */ {"A<@EL>B", "1000 A"},
      /*  3 */ {"word<@PID>A<@EL>B<@EL>", "1000 A | 1000 B"},
      /*  4 */ {"x<@PID>y<@PID>A<@EL>", "1000 y<@PID>A"},   // only up to the first <@PID>
      /*  5 */ {a249 + "<@EL>", "1000 " + a249},
      /*  6 */ {b250 + "<@EL>", piece('b', 249) + " | " + piece('b', 1)},
      /*  7 */ {c498 + "<@EL>", piece('c', 249) + " | " + piece('c', 249)},
      /*  8 */ {"X-HND:2F-Y<@EL>", "1000 X-HND: | 1005 2F | 1000 -Y"},
      /*  9 */ {"-HND:A0-<@EL>", "1000 -HND: | 1005 A0 | 1000 -"},
      /* 10 */ {"X-HND:2F<@EL>", "1000 X-HND: | 1005 2F | 1000 "},   // no "-" after the handle
      /* 11 */ {"<@EL>A<@EL>", "1000  | 1000 A"},
      /* 12 */ {"P-HND:1-" + repeat('q', 242) + "<@EL>", "1000 +P-HND:1-" + repeat('q', 241) + " | 1000 +q"},
      // A short element led by "+" is stored as a piece, so that its "+" survives.
      /* 13 */ {"+x<@EL>", "1000 ++x"},
      /* 14 */ {"+x-HND:1F-y<@EL>", "1000 +x-HND: | 1005 1F | 1000 -y"},
      // Two long elements in a row: the first ends with a full piece, a bare "+" closes it.
      /* 15 */ {c498 + "<@EL>" + b250 + "<@EL>",
                piece('c', 249) + " | " + piece('c', 249) + " | 1000 + | " + piece('b', 249) + " | " + piece('b', 1)},
      /* 16 */ {c498 + "<@EL>A<@EL>", piece('c', 249) + " | " + piece('c', 249) + " | 1000 A"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    resbuf* items = tqLinkStringToList(rows[i].text.c_str());
    EXPECT_EQ(describe(items), rows[i].items);
    if (rows[i].items.empty()) {
      EXPECT_EQ(items, nullptr);
    }
    acutRelRb(items);
  }
  EXPECT_EQ(tqLinkStringToList(nullptr), nullptr);
}

TEST_F(LinkCodecTest, ItemsToLinkText) {
  struct Row { std::string items; std::string text; int result; } rows[] = {
      /* 0 */ {"1000 A | 1000 B", "A<@EL>B<@EL>", 1},
      /* 1 */ {"1000 X-HND: | 1005 2F | 1000 -Y | 1000 Z", "X-HND:2F-Y<@EL>Z<@EL>", 1},
      /* 2 */ {"1000 A | 1002 } | 1000 B", "A<@EL>", 1},                // stops at the block's "}"
      /* 3 */ {"1000  | 1000 A", "<@EL>A<@EL>", 1},                     // an empty first element
      /* 4 */ {"1000 +ab | 1000 +c", "ab<@EL>c<@EL>", 1},                // a short last piece ends an element
      /* 5 */ {"1070 3 | 1000 A | 1040 1", "A<@EL>", 1},                // other groups skipped
      /* 6 */ {"1002 }", "", 0},
      /* 7 */ {"1000 X-HND: | 1005 2F | 1002 } | 1000 after", "X-HND:2F<@EL>", 1},
      /* 8 */ {"1000 +P-HND:1-qq | 1000 +q | 1000 B", "P-HND:1-qq<@EL>q<@EL>B<@EL>", 1},   // a piece holds no handle triple
      /* 9 */ {"1000 +" + std::string(249, 'a') + " | 1000 +b | 1000 c", std::string(249, 'a') + "b<@EL>c<@EL>", 1},
      /* 10 */ {"1000 +x-HND: | 1005 1F | 1000 -y", "+x-HND:1F-y<@EL>", 1},
      /* 11 */ {"1000 + | 1000 A", "<@EL>A<@EL>", 1},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    resbuf* items = parse(rows[i].items);
    CString text("untouched");
    EXPECT_EQ(tqLinkListToString(items, text), rows[i].result);
    EXPECT_EQ(std::string(text.GetString()), rows[i].text);
    acutRelRb(items);
  }
  CString text;
  EXPECT_EQ(tqLinkListToString(nullptr, text), 0);
}

TEST_F(LinkCodecTest, BufferWriterJoinsPiecesAndHandleTriples) {
  const std::string long1 = repeat('L', 300), long2 = repeat('M', 498);
  const std::string link = "A<@EL>" + long1 + "<@EL>X-HND:2F-Y<@EL>" + long2 + "<@EL>";
  resbuf* items = tqLinkStringToList(link.c_str());
  EXPECT_EQ(tqPutLinkItems(CodecBuffer(7), items), 1);
  EXPECT_EQ(FakeBuffer::written, (std::vector<std::string>{"A", long1, "X-HND:2F-Y", long2, "<close>"}));
  acutRelRb(items);

  // A failed write is answered and the sequence is not closed.
  FakeBuffer::written.clear();
  FakeBuffer::failAt = 1;
  items = parse("1000 A | 1000 B | 1000 C");
  EXPECT_EQ(tqPutLinkItems(CodecBuffer(7), items), 1);   // the last write succeeded
  FakeBuffer::written.clear();
  FakeBuffer::failAt = 2;
  EXPECT_EQ(tqPutLinkItems(CodecBuffer(7), items), 0);
  EXPECT_EQ(FakeBuffer::written, (std::vector<std::string>{"A", "B", "C"}));
  acutRelRb(items);
  EXPECT_EQ(tqPutLinkItems(CodecBuffer(7), nullptr), 0);
  tqXavFunctions().Com_PutBuffItem = nullptr;   // the library is not bound
  items = parse("1000 A");
  EXPECT_EQ(tqPutLinkItems(CodecBuffer(7), items), 0);
  acutRelRb(items);
}

TEST_F(LinkCodecTest, BufferReaderConvertsEachItem) {
  FakeBuffer::toRead = {"A", repeat('b', 250), "X-HND:2F-Y"};
  resbuf* items = tqGetLinkItems(CodecBuffer(7));
  EXPECT_EQ(describe(items), "1000 A | " + piece('b', 249) + " | " + piece('b', 1) + " | 1000 X-HND: | 1005 2F | 1000 -Y");
  acutRelRb(items);
  // An item as long as the whole text buffer arrives whole.
  FakeBuffer::toRead = {repeat('z', 16384)};
  FakeBuffer::readAt = 0;
  items = tqGetLinkItems(CodecBuffer(7));
  CTQResbufList list(items);
  EXPECT_EQ(list.count(), 66);   // 65 pieces of 249 and one of 199
  // Nothing to read, or a failing call: no chain, one call.
  FakeBuffer::toRead.clear();
  FakeBuffer::readAt = 0;
  FakeBuffer::getCalls = 0;
  EXPECT_EQ(tqGetLinkItems(CodecBuffer(7)), nullptr);
  EXPECT_EQ(FakeBuffer::getCalls, 1);
  FakeBuffer::getCalls = 0;
  EXPECT_EQ(tqGetLinkItems(CodecBuffer(8)), nullptr);
  EXPECT_EQ(FakeBuffer::getCalls, 1);
}

TEST_F(LinkCodecTest, BufferReaderStopsWhenTheLibraryNeverMarksTheLast) {
  FakeBuffer::neverLast = true;
  CTQResbufList list(tqGetLinkItems(CodecBuffer(7)));
  EXPECT_EQ(FakeBuffer::getCalls, kMaxLinkBufferItems);
  EXPECT_EQ(list.count(), kMaxLinkBufferItems);
}

TEST_F(LinkCodecTest, LongAndPlusLedElementsKeepTheirBoundsThroughTheBuffer) {
  const std::string a300 = repeat('a', 300), b300 = repeat('b', 300), c498 = repeat('c', 498);
  const std::string link = a300 + "<@EL>" + b300 + "<@EL>+x<@EL>+x-HND:1F-y<@EL>" + c498 + "<@EL>+<@EL>";
  resbuf* items = tqLinkStringToList(link.c_str());
  EXPECT_EQ(tqPutLinkItems(CodecBuffer(7), items), 1);
  EXPECT_EQ(FakeBuffer::written, (std::vector<std::string>{a300, b300, "+x", "+x-HND:1F-y", c498, "+", "<close>"}));
  acutRelRb(items);
}

namespace {

// A link text of random elements: empty, short, exactly 249/250/498 long, long, led by "+",
// holding "-HND:" references (with and without the closing "-") and bare "+" and "-".
std::vector<std::string> randomElements(std::mt19937& random) {
  static const char* const kBits[] = {"a", "Z", "+", "-", "-HND:", "-HND:2F-", "HND", ":", " ", "<@PID>", "@", "<"};
  static const size_t kLengths[] = {0, 1, 5, 248, 249, 250, 251, 497, 498, 499, 747, 1200};
  std::vector<std::string> elements(random() % 6);
  for (std::string& element : elements) {
    const size_t target = random() % 3 == 0 ? kLengths[random() % std::size(kLengths)] : random() % 40;
    if (random() % 4 == 0) element = "+";
    while (element.size() < target) element += kBits[random() % std::size(kBits)];
    if (random() % 3 == 0) element = element.substr(0, target);
    // "<@EL>" cannot be part of an element.
    for (size_t at; (at = element.find("<@EL>")) != std::string::npos;) element.erase(at, 1);
  }
  return elements;
}

}  // namespace

TEST_F(LinkCodecTest, EveryTextGivesItsElementsBack) {
  std::mt19937 random(17);
  for (int round = 0; round < 3000; ++round) {
    const std::vector<std::string> elements = randomElements(random);
    std::string link = "head<@PID>", expected;
    for (const std::string& element : elements) expected += element + "<@EL>";
    link += expected;
    SCOPED_TRACE("round " + std::to_string(round) + ": " + link);
    resbuf* items = tqLinkStringToList(link.c_str());
    for (const resbuf* item = items; item; item = item->rbnext) ASSERT_LE(std::strlen(item->resval.rstring), 250u);
    CString text("untouched");
    EXPECT_EQ(tqLinkListToString(items, text), elements.empty() ? 0 : 1);
    EXPECT_EQ(std::string(text.GetString()), expected);

    // Through the protocol buffer: one buffer item per element, and read back the same items.
    FakeBuffer::written.clear();
    tqPutLinkItems(CodecBuffer(7), items);
    std::vector<std::string> written = elements;
    if (!elements.empty()) written.push_back("<close>");
    EXPECT_EQ(FakeBuffer::written, written);
    FakeBuffer::toRead = elements;
    FakeBuffer::readAt = 0;
    resbuf* back = tqGetLinkItems(CodecBuffer(7));
    EXPECT_EQ(describe(back), describe(items));
    acutRelRb(back);
    acutRelRb(items);
  }
}

// Written into a protocol's buffer by the real protocol library and read back.
class LinkCodecProtocolTest : public win::test::RootTest {
 protected:
  void TearDown() override { CTQXavLink::unload(); }
};

TEST_F(LinkCodecProtocolTest, RoundTripThroughTheProtocolLibrary) {
  commontest::installLibrary(root, "xavcomm.dll", "tools");
  commontest::installLibrary(root, "XavLink.dll", "tools");
  ASSERT_EQ(CTQXavLink::load(), 1);
  const CTQXavFunctions& xav = tqXavFunctions();
  char name[] = "           ";
  ASSERT_EQ(xav.Com_OpenProtocol(name), 1);
  int32_t handle = 0;
  ASSERT_EQ(xav.Com_GetBuffer(name, &handle), 1);

  const std::string link = "A<@EL>" + repeat('L', 600) + "<@EL>Part-HND:3C-7<@EL><@EL>last<@EL>";
  resbuf* items = tqLinkStringToList(link.c_str());
  EXPECT_EQ(tqPutLinkItems(CodecBuffer(handle), items), 1);
  ASSERT_EQ(xav.Com_DeleteBuffer(handle), 1);

  ASSERT_EQ(xav.Com_GetBuffer(name, &handle), 1);
  resbuf* back = tqGetLinkItems(CodecBuffer(handle));
  EXPECT_EQ(describe(back), describe(items));
  xav.Com_DeleteBuffer(handle);
  xav.Com_EraseProtocol(name);
  acutRelRb(items);
  acutRelRb(back);
}
