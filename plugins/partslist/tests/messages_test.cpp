// Every message number the module's sources look up has a text in the module's message file.
#include <filesystem>
#include <fstream>
#include <cctype>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "core/registry.h"
#include "core/xavstring_impl.h"
#include "testsupport/process.h"

namespace {

// The number right after `at` (blanks and one "=" skipped); -1 when none.
int numberAfter(const std::string& s, size_t at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '=')) ++at;
  if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at]))) return -1;
  return std::stoi(s.substr(at, 9));
}

// Numbers after each appearance of the word (a call's "(" or a constant's name and its "=").
void collect(const std::string& s, const std::string& word, bool identifier, std::set<int>& numbers) {
  for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) {
    size_t end = at + word.size();
    if (identifier)
      while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) ++end;
    if (const int n = numberAfter(s, end); n >= 0) numbers.insert(n);
  }
}

}  // namespace

TEST(BomMessagesTest, EveryNumberUsedHasAText) {
  const std::string source = testsupport::env("TORQVANE_SOURCE");
  // tqBomMessage(40), getMessage(40), or a named number "kMsg... = 40" passed to them
  std::set<int> numbers;
  for (const auto& file : std::filesystem::recursive_directory_iterator(source + "/plugins/partslist/src")) {
    if (file.path().extension() != ".cpp" && file.path().extension() != ".h") continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    collect(s, "tqBomMessage(", false, numbers);
    collect(s, "getMessage(", false, numbers);
    collect(s, "kMsg", true, numbers);
  }
  ASSERT_FALSE(numbers.empty());
  tqAddSrvToList = TQAddSrvToList;
  tqGetSrv = TQGetSrv;
  auto* messages = new CTQXavString;
  const int handle = messages->loadMessageFile((source + "/data/bin/itemroll.msg").c_str());
  for (int n : numbers) {
    const char* text = nullptr;
    ASSERT_TRUE(messages->getMessage(handle, n, &text)) << n;
    EXPECT_NE(std::string(text).rfind("Msg no.", 0), 0u) << "message " << n << " has no text";
    EXPECT_NE(std::string(text).rfind("MsgFile is not valid", 0), 0u);
  }
  tqSweepServiceRegistry();
  tqAddSrvToList = nullptr;
  tqGetSrv = nullptr;
}
