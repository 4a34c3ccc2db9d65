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

TEST(CodePage, UnknownCharsetIsRefused) {
  EXPECT_FALSE(win::encodeText("x", "no-such-charset"));
}

}  // namespace
