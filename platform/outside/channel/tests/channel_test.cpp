// The host channel: message lines, the socket, and the program's library with its callback that
// runs only when the program pumps.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "pylarn/pylarn.h"
#include "pylarn/wire.h"
#include "testsupport/users.h"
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
    // As a run has it: the socket in a folder of its own.
    ::setenv(pylarn::kSocketVariable, root.native("tmp/host/calchost.sock").c_str(), 1);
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
  ::unsetenv(pylarn::kSocketVariable);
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

// However long the root's path, the socket is a file in a folder of the host's user alone,
// never a name of the abstract namespace that every process may reach.
TEST_F(ChannelTest, AVeryLongRootStillConnectsThroughAPrivateFolder) {
  for (size_t length : {std::size_t{20}, std::size_t{120}, std::size_t{200}}) {
    SCOPED_TRACE(length);
    const std::string folder = root.native(std::string(length, 'd'));
    const std::string path = folder + "/calchost.sock";
    ::setenv(pylarn::kSocketVariable, path.c_str(), 1);
    pylarn::Listener host;
    ASSERT_TRUE(host.listen(pylarn::socketPath())) << std::strerror(errno);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    pylarn::Connection program;
    ASSERT_TRUE(program.connect(path)) << std::strerror(errno);
    EXPECT_TRUE(host.accept(2000));
    host.close();
    EXPECT_NE(::lstat(path.c_str(), &st), 0);
  }
  // A folder others may enter, or another user's, is not taken for the socket.
  const std::string open = root.native("open");
  ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
  pylarn::Listener host;
  EXPECT_FALSE(host.listen(open + "/calchost.sock"));
  EXPECT_EQ(errno, EACCES);
}

// Another user's process gets nothing of a run even where it reaches the socket (a folder opened
// by hand): the host closes its connection and names it; a program does not talk to a host of
// another user.
TEST_F(ChannelTest, OnlyTheRunsOwnUserTalksOnTheChannel) {
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  const std::string folder = root.native("tmp/host"), path = folder + "/calchost.sock";
  pylarn::Listener host;
  ASSERT_TRUE(host.listen(path));
  ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(root.native("tmp").c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  if (const std::string why = testsupport::whyUnreachable(testsupport::kMemberA, folder); !why.empty())
    GTEST_SKIP() << why;
  const pid_t member = ::fork();
  if (member == 0) {
    ::_exit(testsupport::inChildAs(testsupport::kMemberA, 022, [&] {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      int folderFd = -1;
      socklen_t length = 0;
      const sockaddr_un address = pylarn::socketAddress(path, length, folderFd);
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) return false;
      const std::string login = pylarn::encode(Message{{"LOGIN", "5", "OTHER.EXE", "0", ""}});
      ::send(fd, login.data(), login.size(), MSG_NOSIGNAL);   // the host may have closed it already
      char byte;
      return ::read(fd, &byte, 1) <= 0;   // closed without a word
    }));
  }
  EXPECT_FALSE(host.accept(2000));
  int status = -1;
  ASSERT_EQ(::waitpid(member, &status, 0), member);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(host.refused(), (std::vector<std::string>{"uid 47101"}));
  EXPECT_TRUE(host.refused().empty());
  host.close();

  // Another user's folder under the name, with their socket listening in it: the program does
  // not connect, so the one listening there learns nothing of it.
  ASSERT_EQ(::chown(folder.c_str(), testsupport::kMemberA.uid, testsupport::kMemberA.gid), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  int ready[2], tried[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(tried), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    ::_exit(testsupport::inChildAs(testsupport::kMemberA, 022, [&] {
      pylarn::Listener planted;
      if (!planted.listen(path)) return false;
      ::write(ready[1], "x", 1);
      char done;
      if (::read(tried[0], &done, 1) != 1) return false;
      return !planted.accept(200) && planted.refused().empty();   // nobody came
    }));
  }
  ::close(ready[1]);
  ::close(tried[0]);
  char byte = 0;
  const bool listening = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  pylarn::Connection program;
  const bool connected = listening && program.connect(path);
  const int error = errno;
  ::write(tried[1], "x", 1);
  ::close(tried[1]);
  int reached = -1;
  ASSERT_EQ(::waitpid(other, &reached, 0), other);
  ASSERT_TRUE(listening);
  EXPECT_FALSE(connected);
  EXPECT_EQ(error, EACCES);
  EXPECT_TRUE(WIFEXITED(reached) && WEXITSTATUS(reached) == 0) << "the planted socket was reached: " << reached;
}

// A line is bounded: one without an end, or longer than kMaxLine, closes the connection rather
// than growing the reader; shorter lines before it still arrive.
TEST_F(ChannelTest, AnOverlongLineEndsTheConnection) {
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended);
    pylarn::Listener host;
    ASSERT_TRUE(host.listen(pylarn::socketPath()));
    pylarn::Connection program;
    ASSERT_TRUE(program.connect(pylarn::socketPath()));
    auto served = host.accept(2000);
    ASSERT_TRUE(served);
    ASSERT_TRUE(program.send(Message{{"SEND", "1", "0", "short"}}));
    const std::string big = std::string(pylarn::kMaxLine + 10, 'x') + (ended ? "\n" : "");
    const pid_t writer = ::fork();
    if (writer == 0) {
      ::send(program.descriptor(), big.data(), big.size(), MSG_NOSIGNAL);
      ::_exit(0);
    }
    std::vector<Message> got;
    for (int i = 0; i < 100 && served->connected(); ++i)
      for (auto& m : served->receive(50)) got.push_back(std::move(m));
    ::waitpid(writer, nullptr, 0);
    EXPECT_TRUE(served->overlong());
    EXPECT_FALSE(served->connected());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].field(3), "short");
  }
}

TEST(ChannelWire, ShownTextEscapesControlCharacters) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"P.EXE", "P.EXE"},
      {"\x1b[2J\x1b]0;t\x07", "\\x1B[2J\\x1B]0;t\\x07"},
      {"a\tb\rc\x7f", "a\\x09b\\x0Dc\\x7F"},
      {"\xC2\x9B" "31m \xC3\xA9", "\\x9B" "31m \xC3\xA9"},   // C1 CSI escaped, é kept
  };
  for (const auto& c : cases) EXPECT_EQ(pylarn::shown(c.text), c.shown) << c.text;
}
