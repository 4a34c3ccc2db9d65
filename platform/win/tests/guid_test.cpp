// CoCreateGuid: random version-4 GUIDs that differ, and the replaceable source.
#include <gtest/gtest.h>

#include <cstring>

#include "win/guid.h"

namespace {

TEST(Guid, NewGuidsAreVersionFourAndDiffer) {
  GUID a{}, b{};
  ASSERT_EQ(CoCreateGuid(&a), S_OK);
  ASSERT_EQ(CoCreateGuid(&b), S_OK);
  EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
  // The version sits in the top four bits of Data3: 0x4A1F >> 12 gives 4.
  EXPECT_EQ(a.Data3 >> 12, 4);
  // The variant is the top two bits, binary 10, so 0x80 to 0xBF pass.
  EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
  EXPECT_EQ(CoCreateGuid(nullptr), E_FAIL);
}

TEST(Guid, ReplacedSourceAnswersUntilReset) {
  win::setGuidSource([](GUID* g) {
    *g = GUID{0x0A1B2C3D, 4, 5, {6, 7, 8, 9, 10, 11, 12, 13}};
    return S_OK;
  });
  GUID g{};
  EXPECT_EQ(CoCreateGuid(&g), S_OK);
  EXPECT_EQ(g.Data1, 0x0A1B2C3Du);
  win::setGuidSource([](GUID*) { return E_FAIL; });
  EXPECT_EQ(CoCreateGuid(&g), E_FAIL);
  // An empty function drops the failing source, which would otherwise answer the next call.
  win::setGuidSource({});
  EXPECT_EQ(CoCreateGuid(&g), S_OK);
  EXPECT_NE(g.Data1, 0x0A1B2C3Du);
}

}  // namespace
