// Code pages: UTF-8 texts written in the charsets that HTML pages declare.
#include <gtest/gtest.h>

#include "win/codepage.h"

namespace {

TEST(CodePage, EncodesIntoTheNamedCharset) {
  struct Row { const char* charset; const char* utf8; std::string expected; };
  const Row rows[] = {
      /* 1 */ {"iso-8859-1", "plain ASCII", "plain ASCII"},
      /* 2 */ {"iso-8859-1", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xFC\xDF" "e"},
      /* 3 */ {"windows-1250", "\xC5\x99\x65\xC5\xA1\x65n\xC3\xAD", "\xF8\x65\x9A\x65n\xED"},  // řešení
      /* 4 */ {"windows-1251", "\xD0\x92\xD0\xB0\xD0\xBB", "\xC2\xE0\xEB"},                    // Вал
      /* 5 */ {"iso-8859-1", "\xC5\x99" "x", "?x"},           // a character the charset lacks
      /* 6 */ {"windows-1250", "a\xFF" "b", "a?b"},          // not UTF-8
      /* 7 */ {"Shift_JIS", "\xE8\xBB\xB8", "\x8E\xB2"},       // 軸
      /* 8 */ {"utf-8", "\xC5\x99", "\xC5\x99"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.charset + std::string(" ") + r.utf8);
    auto text = win::encodeText(r.utf8, r.charset);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, r.expected);
  }
}

TEST(CodePage, DecodesFromTheNamedCharset) {
  struct Row { const char* charset; std::string bytes; const char* utf8; };
  const Row rows[] = {
      /* 1 */ {"CP437", "Gl\x81hen \xE1", "Gl\xC3\xBChen \xC3\x9F"},                                    // Glühen ß
      /* 2 */ {"CP1255", "\xF9\xEC\xE5\xED", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},                    // שלום, last letter held back
      /* 3 */ {"CP1258", "Vi\xEA\xF2", "Vi\xE1\xBB\x87"},                                          // Việ: letter and its mark
      /* 4 */ {"windows-1252", "a\x81" "b", "a\xEF\xBF\xBD" "b"},                                   // a byte the page leaves out
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.charset);
    auto text = win::decodeText(r.bytes, r.charset);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, r.utf8);
  }
}

TEST(CodePage, UnknownCharsetIsRefused) {
  EXPECT_FALSE(win::encodeText("x", "no-such-charset"));
  EXPECT_FALSE(win::decodeText("x", "no-such-charset"));
}

TEST(CodePage, Utf8CodePoints) {
  struct Row { const char* utf8; std::u32string points; };
  const Row rows[] = {
      /* 1 */ {"a\xC5\x99z", U"a\u0159z"},
      /* 2 */ {"\xF0\x9F\x94\xA9", U"\U0001F529"},
      /* 3 */ {"a\xFFz", U"a\u00FFz"},             // a stray byte stands for itself
      /* 4 */ {"a\xE2\x82z", U"a\u0082z"},         // a cut sequence ends at its last continuation
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.utf8);
    EXPECT_EQ(win::utf8Decode(r.utf8), r.points);
  }
  EXPECT_EQ(win::utf8Encode(U"a\u0159\U0001F529"), "a\xC5\x99\xF0\x9F\x94\xA9");
}

TEST(CodePage, OutsideBytesAsUtf8) {
  struct Row { const char* bytes; const char* utf8; };
  const Row rows[] = {
      /* 1 */ {"Stahl \xC5\xBE", "Stahl \xC5\xBE"},        // UTF-8 stays
      /* 2 */ {"Gu\xDF \xE9", "Gu\xC3\x9F \xC3\xA9"},     // Latin-1 letters
      /* 3 */ {"\x80 \x9E", "\xE2\x82\xAC \xC5\xBE"},      // the Windows-1252 range 0x80-0x9F
      /* 4 */ {"a\x81", "a\xEF\xBF\xBD"},                  // unassigned: U+FFFD
      /* 5 */ {"\xC5", "\xC3\x85"},                         // a sequence cut short is no UTF-8
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bytes);
    EXPECT_EQ(win::textAsUtf8(r.bytes), r.utf8);
    EXPECT_TRUE(win::isUtf8(win::textAsUtf8(r.bytes)));
  }
}

}  // namespace
