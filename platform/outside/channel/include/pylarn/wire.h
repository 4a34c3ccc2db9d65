// The message channel between a calculation program and the calculation host: a local stream
// socket and one line per message. A line is fields separated by TAB, each field with "\\",
// TAB, LF and CR escaped as \\ \t \n \r. Messages:
//   program -> host   LOGIN <kind> <program file name> <window> <protocol>
//                     SEND <code> <flag> <text>
//   host -> program   CALL <code> <text>
// The socket's path: $TORQVANE_CALCHOST when set (the host sets it for the programs it starts),
// else <root>/tmp/calchost.sock. A path too long for a socket address is used through Linux's
// abstract namespace under a name made from the path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>

namespace pylarn {

inline constexpr const char* kSocketVariable = "TORQVANE_CALCHOST";

struct Message {
  std::vector<std::string> fields;   // fields[0] is the verb

  const std::string& verb() const { return fields.front(); }
  std::string field(size_t i) const { return i < fields.size() ? fields[i] : std::string(); }
};

std::string encode(const Message& message);   // one line with its "\n"
// Takes the complete lines off the front of `pending` (bytes received so far).
std::vector<Message> decode(std::string& pending);

// The socket path programs use: $TORQVANE_CALCHOST, else <root>/tmp/calchost.sock.
std::string socketPath();
// The address of a socket path (see above); `length` is what bind/connect take.
sockaddr_un socketAddress(const std::string& path, socklen_t& length);

// A connected stream socket with line framing. Blocking sends, reads with a timeout.
class Connection {
 public:
  Connection() = default;
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects to the socket path; false when nobody listens there.
  bool connect(const std::string& path);
  bool connected() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  void close();

  bool send(const Message& message);
  // Reads what has arrived within `timeoutMs` (0: only what is there, -1: wait) and answers the
  // complete messages. The connection closes when the other side has gone.
  std::vector<Message> receive(int timeoutMs);
  // True when a message (or the end of the connection) is waiting, within `timeoutMs`.
  bool wait(int timeoutMs);

 private:
  int fd_ = -1;
  std::string pending_;
};

// The host's side: listens on a socket path and accepts program connections.
class Listener {
 public:
  Listener() = default;
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Listens on the path (an old socket file there is replaced). False when that fails, with
  // errno saying why.
  bool listen(const std::string& path);
  int descriptor() const { return fd_; }
  // A program that connected within `timeoutMs`, or nothing.
  std::optional<Connection> accept(int timeoutMs);
  void close();

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace pylarn
