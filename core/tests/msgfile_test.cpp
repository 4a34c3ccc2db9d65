// Message files and the message service: the parser (comments, header, numbered lines, escapes,
// line ends, the empty line that ends the file, malformed lines), and the handles of XavString
// (the same path twice, letter case, files that cannot be read, unloaded slots).
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/xavstring_impl.h"
#include "common/msgfile.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

struct ParseRow {
  const char* content;
  bool valid;
  int number;            // looked up when valid
  const char* expected;  // null: the number is absent
};

// clang-format off
const ParseRow kParseRows[] = {
    /*  0 */ {"H\n12: \"a\\tb\"\n",                      true,  12,    "a\tb"},
    /*  1 */ {"# c\n; c\nHeader\n1: \"x\"",               true,  1,     "x"},      // no line end at the end
    /*  2 */ {"Header\n",                                 false, 0,     nullptr},  // a header and nothing else
    /*  3 */ {"# only a comment\n",                       false, 0,     nullptr},
    /*  4 */ {"H\n0: garbage without quotes\n1: \"a\"\n", true,  1,     "a"},      // number 0: ignored
    /*  5 */ {"H\n5 no quotes\n1: \"a\"\n",               false, 0,     nullptr},  // malformed: the whole file
    /*  6 */ {"H\n5: \"a\"\n\n6: \"b\"\n",                true,  6,     nullptr},  // an empty line ends the file
    /*  7 */ {"H\n5: \"a\"\n\n6: \"b\"\n",                true,  5,     "a"},
    /*  8 */ {"H\n70000: \"big\"\n",                      true,  4464,  "big"},    // numbers modulo 65536
    /*  9 */ {"H\nabc: \"x\"\n1: \"y\"\n",                true,  1,     "y"},      // no number: ignored
    /* 10 */ {"H\n1: \"a\"\n1: \"b\"\n",                  true,  1,     "b"},      // the later line wins
    /* 11 */ {"H\r\n1: \"a\"\r\n2: \"b\"\r\n",            true,  2,     "b"},      // CR LF read as LF
    /* 12 */ {"H\n1 \"a\"\n",                             false, 0,     nullptr},  // no colon
    /* 13 */ {"H\n1:   \t\"sp\"  \t\n",                   true,  1,     "sp"},
    /* 14 */ {"H\n1: \"a\" x\n",                          false, 0,     nullptr},  // text after the quote
    /* 15 */ {"H\n1: \"q\\\"x\\\\y\\nz\\r\"\n",           true,  1,     "q\"x\\y\nz\r"},
    /* 16 */ {"H\n1: \"\"\n",                             true,  1,     ""},
    /* 17 */ {"H\n  -3 : \"neg\"\n",                      true,  -3,    "neg"},
    /* 18 */ {"H\n1: \"a\"\x1a",                          true,  1,     "a"},      // ^Z ends a line
    /* 19 */ {"H\n1: \"a\n",                              false, 0,     nullptr},  // one quote only
    /* 20 */ {"H\n0: \"x\"\n; note\n",                    false, 0,     nullptr},  // no message at all
    /* 21 */ {"H\n7: \"a:b\" \n",                         true,  7,     "a:b"},    // the first colon starts the text
    /* 22 */ {"\nH\n1: \"a\"\n",                          false, 0,     nullptr},  // empty first line: no header
};
// clang-format on

}  // namespace

TEST(MessageFile, ParsesTheFormat) {
  for (size_t i = 0; i < std::size(kParseRows); ++i) {
    const ParseRow& row = kParseRows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    CTQMessageFile file;
    EXPECT_EQ(file.parse(row.content), row.valid ? 1 : 0);
    EXPECT_EQ(file.isValid(), row.valid ? 1 : 0);
    if (!row.valid) continue;
    const char* text = file.lookup(row.number);
    if (!row.expected)
      EXPECT_EQ(text, nullptr);
    else
      EXPECT_STREQ(text, row.expected);
  }
}

namespace {

class XavStringTest : public win::test::RootTest {
 protected:
  // The texts of a handle ("" when the service answers 0).
  std::optional<std::string> message(int handle, int number) {
    const char* text = nullptr;
    if (!service.getMessage(handle, number, &text)) return std::nullopt;
    return std::string(text);
  }

  CTQXavString service;   // registers nowhere: the registry is not bound here
};

}  // namespace

TEST_F(XavStringTest, HandlesOfLoadedFiles) {
  ASSERT_TRUE(root.write("drive_c/msg/core.msg", "Core\n2: \"two\"\n91: \"Torqvane\"\n"));
  int core = service.loadMessageFile("C:\\msg\\core.msg");
  EXPECT_EQ(core, 0);
  EXPECT_EQ(service.loadMessageFile("C:\\msg\\core.msg"), core);   // not read again
  int other = service.loadMessageFile("C:\\MSG\\CORE.MSG");         // another spelling: another slot
  EXPECT_EQ(other, 1);
  EXPECT_EQ(message(core, 91), "Torqvane");
  EXPECT_EQ(message(other, 2), "two");
  EXPECT_EQ(message(core, 5), "Msg no. 5 not found");
  EXPECT_EQ(message(core, -2147483647 - 1), "Msg no. -2147483648 not found");

  EXPECT_EQ(service.unloadMessageFile(other), 1);
  EXPECT_EQ(message(other, 2), std::nullopt);   // the handle stays taken, without a file
  EXPECT_EQ(service.unloadMessageFile(other), 1);
  EXPECT_EQ(service.loadMessageFile("C:\\MSG\\CORE.MSG"), 2);
  for (int handle : {-1, 3, 100}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(message(handle, 2), std::nullopt);
    EXPECT_EQ(service.unloadMessageFile(handle), 0);
  }
}

TEST_F(XavStringTest, FilesThatCannotBeReadStillGetAHandle) {
  int missing = service.loadMessageFile("C:\\msg\\missing.msg");
  EXPECT_EQ(missing, 0);
  ASSERT_EQ(win::recorder().events().size(), 1u);
  EXPECT_EQ(win::recorder().events()[0].field("text"), "Can't open message file C:\\msg\\missing.msg");
  EXPECT_EQ(message(missing, 1), "MsgFile is not valid ");
  EXPECT_EQ(service.loadMessageFile("C:\\msg\\missing.msg"), 1);   // the path was not recorded

  ASSERT_TRUE(root.write("drive_c/msg/bad.msg", "H\n1: \"good\"\n2 bad\n"));
  int bad = service.loadMessageFile("C:\\msg\\bad.msg");
  EXPECT_EQ(message(bad, 1), "MsgFile is not valid ");
  EXPECT_NE(service.loadMessageFile("C:\\msg\\bad.msg"), bad);
}
