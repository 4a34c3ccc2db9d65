// The message channel between a calculation program and the calculation host: a local stream
// socket and one line per message. A line is fields separated by TAB, each field with "\\",
// TAB, LF and CR escaped as \\ \t \n \r. Messages:
//   program -> host   LOGIN <kind> <program file name> <window> <protocol>
//                     SEND <code> <flag> <text>
//   host -> program   CALL <code> <text>
// The socket's path: $TORQVANE_CALCHOST when set (the host sets it for the programs it starts),
// else <root>/tmp/calchost.sock. The socket lies in a folder only the listening user may enter,
// and both ends take a connection only from a process of their own user (its credentials, read
// from the connection): no other user talks to a run. Both ends reach the socket through its
// folder, held open (a program's opened by the resolver's rule, and only when it is the user's
// alone), so a path too long for a socket address still works, and what another put under the
// folder's name is never reached.
// A line longer than kMaxLine bytes ends the connection.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>

namespace pylarn {

inline constexpr const char* kSocketVariable = "TORQVANE_CALCHOST";
// The longest message line (without its line end) a connection takes.
inline constexpr size_t kMaxLine = 65536;

struct Message {
  std::vector<std::string> fields;   // fields[0] is the verb

  const std::string& verb() const { return fields.front(); }
  std::string field(size_t i) const { return i < fields.size() ? fields[i] : std::string(); }
};

std::string encode(const Message& message);   // one line with its "\n"
// Takes the complete lines off the front of `pending` (bytes received so far).
std::vector<Message> decode(std::string& pending);
// A field as a terminal may show it: win::shownText (control characters C0, DEL and C1 as \xHH).
std::string shown(std::string_view field);

// The socket path programs use: $TORQVANE_CALCHOST, else <root>/tmp/calchost.sock.
std::string socketPath();
// The address of a socket path; `length` is what bind/connect take. A path too long for an
// address is named through `folderFd`, a descriptor of its folder the caller keeps open until
// bind/connect is done (-1 when the path fits, or the folder cannot be opened: errno).
sockaddr_un socketAddress(const std::string& path, socklen_t& length, int& folderFd);
// The user of the process at the other end of a connected socket (-1 when it cannot be read).
uid_t peerUser(int fd);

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

  // Connects to the socket path through its folder, held; false when nobody listens there, or
  // when the folder is not this user's alone (what another put under its name is not reached) or
  // the one listening is not a process of this user (errno EACCES).
  bool connect(const std::string& path);
  bool connected() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  void close();

  bool send(const Message& message);
  // Reads what has arrived within `timeoutMs` (0: only what is there, -1: wait; at most about
  // kMaxLine bytes a call) and answers the complete messages. The connection closes when the
  // other side has gone, or has sent a line longer than kMaxLine (overlong() then).
  std::vector<Message> receive(int timeoutMs);
  bool overlong() const { return overlong_; }
  // True when a message (or the end of the connection) is waiting, within `timeoutMs`.
  bool wait(int timeoutMs);

 private:
  int fd_ = -1;
  std::string pending_;
  bool overlong_ = false;
};

// The host's side: listens on a socket path and accepts program connections.
class Listener {
 public:
  Listener() = default;
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Listens on the path (an old socket file there is replaced). Its folder is made (mode 700)
  // when missing; one that is not this user's alone (another's, a link, or one others may enter)
  // is refused with EACCES. False when that fails, with errno saying why.
  bool listen(const std::string& path);
  // The same in the folder `folderFd` holds, which the listener keeps: the socket is made in it,
  // and removed from it when closed, wherever the folder lies by then and whatever stands under
  // its name.
  bool listen(int folderFd, const std::string& name);
  int descriptor() const { return fd_; }
  // A program of this user that connected within `timeoutMs`, or nothing. A connection of
  // another user's process is closed at once, and said by refused().
  std::optional<Connection> accept(int timeoutMs);
  // The connections of other users refused since the last call ("uid 47101 (alice)" each).
  std::vector<std::string> refused();
  void close();

 private:
  int fd_ = -1;
  int folder_ = -1;   // the socket's folder, held
  std::string name_;
  std::vector<std::string> refused_;
};

}  // namespace pylarn
