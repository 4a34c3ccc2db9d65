// Tables of inputs a reader must refuse: each row names what is wrong (`what`) and holds the
// input (`text`); the reader answers nothing and says why.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testsupport {

// `read(text, &error)` must answer false (or an empty result) for every row and fill `error`;
// where `mention` is given, the error must contain it (a line number, say).
template <class Rows, class Read>
void expectRefused(const Rows& rows, Read read, std::string_view mention = {}) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string error;
    EXPECT_FALSE(read(row.text, &error));
    EXPECT_FALSE(error.empty());
    if (!mention.empty()) {
      EXPECT_NE(error.find(mention), std::string::npos) << error;
    }
  }
}

}  // namespace testsupport
