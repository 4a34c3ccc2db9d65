// Locale: the user's decimal and digit grouping symbols from HKCU "Control Panel\International",
// the defaults where the value is absent or unusable, and the buffer rules of GetLocaleInfo.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "win/registry.h"
#include "win/testing.h"
#include "win/version.h"

namespace {

using LocaleTest = win::test::RootTest;

std::string localeText(LCTYPE type) {
  char buf[16];
  std::memset(buf, '#', sizeof buf);
  int n = GetLocaleInfo(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
  if (n <= 0) return "(failed)";
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)) + 1);
  return buf;
}

TEST_F(LocaleTest, SymbolsFollowTheUsersRegionalSettings) {
  struct Row {
    std::optional<std::string> decimal, thousand;  // nullopt: the value is absent
    const char* wantDecimal;
    const char* wantThousand;
  };
  const Row rows[] = {
      /* 0 */ {std::nullopt, std::nullopt, ".", ","},
      /* 1 */ {",", ".", ",", "."},
      /* 2 */ {",", " ", ",", " "},
      /* 3 */ {"->.", std::nullopt, "->.", ","},        // three characters: the most Windows keeps
      /* 4 */ {"", "", ".", ","},                       // empty: the default
      /* 5 */ {"dot!", "comma", ".", ","},              // longer than Windows allows: the default
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& r = rows[i];
    const char* key = "Control Panel\\International";
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, key, &h), ERROR_SUCCESS);
    RegDeleteValue(h, "sDecimal");
    RegDeleteValue(h, "sThousand");
    RegCloseKey(h);
    if (r.decimal) {
      ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, key, "sDecimal", *r.decimal));
    }
    if (r.thousand) {
      ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, key, "sThousand", *r.thousand));
    }
    EXPECT_EQ(localeText(LOCALE_SDECIMAL), r.wantDecimal);
    EXPECT_EQ(localeText(LOCALE_STHOUSAND), r.wantThousand);
  }
}

// A root whose registry file says "," (as a test root or a user's preset does).
TEST_F(LocaleTest, CommaFromTheRootsRegistryFileInAFourCharacterBuffer) {
  root.write("registry/HKCU.reg",
             "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\International]\n\"sDecimal\"=\",\"\n"
             "\"sThousand\"=\".\"\n");
  win::resetRegistry();
  char sep[4] = "xxx";
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 4), 2);
  EXPECT_STREQ(sep, ",");
  EXPECT_EQ(localeText(LOCALE_STHOUSAND), ".");
}

TEST_F(LocaleTest, BufferSizes) {
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Control Panel\\International", "sDecimal", "->."));
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0), 4);  // the size needed
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 3), 0);  // one short
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buf[0], '#');  // nothing written
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 4), 4);  // fits exactly
  EXPECT_STREQ(buf, "->.");
  EXPECT_EQ(buf[4], '#');
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7777, buf, sizeof buf), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
