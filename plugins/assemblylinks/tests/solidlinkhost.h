// The host sessions of solidlink's tests: an installation root with the core, svcadapt, the pin
// enabler, solidlink and the test module linktest.arx, and helpers that read the transcript.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/cadhost.h"

namespace solidlinktest {

using testsupport::CadhostRoot;

inline const std::vector<std::string> kModuleFiles = {"svcadapt.arx",  "svcadapt.msg", "solidlink.arx",
                                                      "solidlink.msg", "solidlink.mnu", "zelkpin.dbx"};

// Lines of `text` from the first that holds `from` to the next command prompt.
inline std::string after(const std::string& text, const std::string& from) {
  const size_t at = text.find(from);
  if (at == std::string::npos) return "";
  const size_t end = text.find("\nCommand:", at + from.size());
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Whether the texts appear in `text` in this order.
inline ::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "missing after " << at << ": " << part;
    at = found + part.size();
  }
  return ::testing::AssertionSuccess();
}

class SolidlinkHost : public ::testing::Test {
 protected:
  void SetUp() override { layOut(kModuleFiles); }
  void layOut(const std::vector<std::string>& files) {
    std::string missing;
    ASSERT_TRUE(root.layOut(files, missing)) << missing;
    const std::string module = testsupport::readText(testsupport::env("TORQVANE_BUILD") + "/tests-bin/linktest.arx");
    ASSERT_TRUE(root.root.write("bin/linktest.arx", module));
  }
  int run(const std::string& script, std::string& transcript, const std::string& save = "",
          const std::string& open = "") {
    return root.session({"torqvane.arx", "linktest.arx"}, script, transcript, save, open);
  }
  void setConfig(const std::string& key, const std::string& value) {
    std::string cfg = testsupport::readText(root.root.native("bin/torqvane.cfg"));
    const size_t at = cfg.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = cfg.find('\n', at + 1);
    cfg.replace(at + 1, end - at - 1, key + "=" + value);
    ASSERT_TRUE(root.root.write("bin/torqvane.cfg", cfg));
  }
  CadhostRoot root;
};

}  // namespace solidlinktest
