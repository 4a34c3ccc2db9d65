// The host channel: message lines, the socket, and the program's library with its callback that
// runs only when the program pumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "pylarn/pylarn.h"
#include "pylarn/wire.h"
#include "win/testing.h"

using pylarn::Message;

namespace {

std::vector<std::pair<int, std::string>> gCalls;

int32_t recordCall(int32_t code, const char* text) {
  gCalls.emplace_back(code, text);
  return 1;
}

class ChannelTest : public win::test::RootTest {
 protected:
  void SetUp() override {
    gCalls.clear();
    ::unsetenv(pylarn::kSocketVariable);
  }
  void TearDown() override { Pylarn_Logout(); }
};

}  // namespace

TEST(ChannelWire, FieldsSurviveEveryCharacter) {
  const std::vector<std::string> texts = {"", "PROTO1", "tab\there", "line\nend\r\n", "back\\slash\\t", "\xC3\xA9"};
  std::string stream;
  for (const auto& t : texts) stream += pylarn::encode(Message{{"CALL", "1005", t}});
  stream += "CALL\t10";   // an incomplete line stays pending
  auto messages = pylarn::decode(stream);
  ASSERT_EQ(messages.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i].fields, (std::vector<std::string>{"CALL", "1005", texts[i]}));
  }
  EXPECT_EQ(stream, "CALL\t10");
}

TEST_F(ChannelTest, SocketPathComesFromTheRootOrTheHost) {
  EXPECT_EQ(pylarn::socketPath(), root.native("tmp/calchost.sock"));
  ::setenv(pylarn::kSocketVariable, "/some/where.sock", 1);
  EXPECT_EQ(pylarn::socketPath(), "/some/where.sock");
}

TEST_F(ChannelTest, CallbackRunsOnlyWhenTheProgramPumps) {
  pylarn::Listener host;
  ASSERT_TRUE(host.listen(pylarn::socketPath()));
  char protocol[26] = "                         ";
  ASSERT_NE(LoginToCom2(recordCall, 5, nullptr, "PROBE.EXE", reinterpret_cast<HWND>(77), protocol), 0);
  auto program = host.accept(2000);
  ASSERT_TRUE(program);
  auto login = program->receive(2000);
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].fields, (std::vector<std::string>{"LOGIN", "5", "PROBE.EXE", "77", std::string(25, ' ')}));

  ASSERT_TRUE(program->send(Message{{"CALL", "1005", "SHAFT1"}}));
  ASSERT_TRUE(program->send(Message{{"CALL", "1003", ""}}));
  EXPECT_EQ(Pylarn_WaitMessage(2000), 1);
  EXPECT_TRUE(gCalls.empty());   // nothing runs before the program pumps
  // Both may not have arrived together; pump until both ran.
  for (int i = 0; i < 50 && gCalls.size() < 2; ++i) {
    Pylarn_PumpMessages();
    if (gCalls.size() < 2) Pylarn_WaitMessage(100);
  }
  EXPECT_EQ(gCalls, (std::vector<std::pair<int, std::string>>{{1005, "SHAFT1"}, {1003, ""}}));

  EXPECT_NE(SendModelessMessage2(4101, 1, "REQ 1"), 0);
  auto sent = program->receive(2000);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields, (std::vector<std::string>{"SEND", "4101", "1", "REQ 1"}));

  program->close();   // the host goes away
  EXPECT_EQ(Pylarn_WaitMessage(2000), -1);
  EXPECT_EQ(SendModelessMessage2(4101, 1, "late"), 0);
}

TEST_F(ChannelTest, LoginFailsQuietlyWithoutAHost) {
  char protocol[26] = "";
  EXPECT_EQ(Pylarn_Connect(), 0);
  EXPECT_EQ(LoginToCom2(recordCall, 5, nullptr, "PROBE.EXE", nullptr, protocol), 0);
  EXPECT_EQ(SendModelessMessage2(4101, 1, "x"), 0);
  EXPECT_EQ(Pylarn_WaitMessage(0), -1);
  EXPECT_EQ(Pylarn_PumpMessages(), 0);
}

// A program that checked for its host at the start logs in on that connection: the host sees one
// program, and its login only when the program logs in.
TEST_F(ChannelTest, TheLoginUsesTheConnectionMadeAtTheStart) {
  pylarn::Listener host;
  ASSERT_TRUE(host.listen(pylarn::socketPath()));
  ASSERT_NE(Pylarn_Connect(), 0);
  ASSERT_NE(Pylarn_Connect(), 0);   // connected already
  auto program = host.accept(2000);
  ASSERT_TRUE(program);
  EXPECT_TRUE(program->receive(100).empty());
  char protocol[4] = "";
  ASSERT_NE(LoginToCom2(recordCall, 5, nullptr, "P.EXE", nullptr, protocol), 0);
  auto login = program->receive(2000);
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].verb(), "LOGIN");
  EXPECT_FALSE(host.accept(100));
}

TEST_F(ChannelTest, AVeryLongRootStillConnects) {
  std::string longName(120, 'd');
  longName += "/calchost.sock";
  const std::string longPath = root.native(longName);
  ::setenv(pylarn::kSocketVariable, longPath.c_str(), 1);
  pylarn::Listener host;
  ASSERT_TRUE(host.listen(pylarn::socketPath()));
  char protocol[4] = "";
  ASSERT_NE(LoginToCom2(recordCall, 5, nullptr, "P.EXE", nullptr, protocol), 0);
  EXPECT_TRUE(host.accept(2000));
}
