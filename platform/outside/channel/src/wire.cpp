// Line framing, socket addresses, connections and the listener of the host channel.
#include "pylarn/wire.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "win/resolve.h"
#include "win/root.h"
#include "win/terminal_text.h"

namespace pylarn {

namespace {

// Escaping works byte by byte and leaves bytes above 0x7F as they are, so UTF-8 text passes
// through unchanged. No raw TAB or LF is left in the result, which is what lets decode() split on
// them.
std::string escape(std::string_view field) {
  std::string out;
  for (char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescape(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // A lone backslash at the end of a field has nothing to escape and is kept as it stands.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    switch (field[++i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      // Covers the escaped backslash; an unknown escape yields its second character.
      default: out += field[i];
    }
  }
  return out;
}

bool pollFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, timeoutMs);
    // A hang-up or socket error also counts as ready, so the caller's next read finds the end of
    // the connection.
    if (n >= 0) return n > 0;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::string encode(const Message& message) {
  std::string line;
  for (size_t i = 0; i < message.fields.size(); ++i) {
    if (i) line += '\t';
    line += escape(message.fields[i]);
  }
  line += '\n';
  return line;
}

// With "CALL\t10\nSE" pending, one message with the fields CALL and 10 comes out and "SE" stays
// for the next call. An empty line gives one empty field, so verb() has a field to return on every
// decoded message.
std::vector<Message> decode(std::string& pending) {
  std::vector<Message> out;
  size_t start = 0;
  for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string_view line(pending.data() + start, end - start);
    Message m;
    size_t from = 0;
    for (;;) {
      size_t tab = line.find('\t', from);
      // Splitting comes before unescaping: a TAB inside a field is still the two characters \t
      // here and cannot pass for a separator.
      m.fields.push_back(unescape(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from)));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    out.push_back(std::move(m));
  }
  // Erased only after the loop, because the line views point into `pending`; the fields are copies
  // by now.
  pending.erase(0, start);
  return out;
}

std::string shown(std::string_view field) { return win::shownText(field); }

std::string socketPath() {
  // A variable set to an empty text counts as not set.
  if (const char* env = std::getenv(kSocketVariable); env && *env) return env;
  return win::rootPath("tmp/calchost.sock");
}

sockaddr_un socketAddress(const std::string& path, socklen_t& length, int& folderFd) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  folderFd = -1;
  std::string name = path;
  // The address needs room for a closing zero: with Linux's 108 bytes, a path of 107 fits and one
  // of 108 goes through the folder.
  if (path.size() >= sizeof(address.sun_path)) {
    // Through the folder held open: /proc/self/fd/N/NAME.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A length of 0 is the sign of failure that atPath() looks for.
    if (folderFd < 0) return length = 0, address;
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    name = "/proc/self/fd/" + std::to_string(folderFd) + "/" + path.substr(slash + 1);
    if (name.size() >= sizeof(address.sun_path)) {
      ::close(folderFd);
      folderFd = -1;
      errno = ENAMETOOLONG;
      return length = 0, address;
    }
  }
  std::memcpy(address.sun_path, name.data(), name.size());
  // The added 1 counts the closing zero, already there because the address starts zeroed.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
  return address;
}

uid_t peerUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // This value differs from the effective user that both ends compare with, so unreadable
  // credentials lead to refusal.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return static_cast<uid_t>(-1);
  return credentials.uid;
}

namespace {

// Binds or connects `fd` to the socket path; answers as the call does, errno its reason.
template <class Call>
int atPath(const std::string& path, Call call) {
  int folderFd = -1;
  socklen_t length = 0;
  const sockaddr_un address = socketAddress(path, length, folderFd);
  if (length == 0) return -1;
  const int result = call(reinterpret_cast<const sockaddr*>(&address), length);
  // Kept because closing the folder may overwrite the errno of the call.
  const int error = errno;
  if (folderFd >= 0) ::close(folderFd);
  errno = error;
  return result;
}

std::string userText(uid_t uid) {
  const passwd* user = ::getpwuid(uid);
  return "uid " + std::to_string(uid) + (user ? " (" + std::string(user->pw_name) + ")" : "");
}

// Whether the held folder is this user's alone; EACCES (ENOTDIR for no folder) when not.
bool ownFolder(int folderFd) {
  struct stat st {};
  if (::fstat(folderFd, &st) != 0) return false;
  if (!win::resolve::ownPrivateFolder(st)) {
    errno = S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode) ? EACCES : ENOTDIR;
    return false;
  }
  return true;
}

}  // namespace

Connection::~Connection() { close(); }

// The source gives up its descriptor, or both destructors would close the same number.
Connection::Connection(Connection&& other) noexcept : fd_(other.fd_), pending_(std::move(other.pending_)) {
  other.fd_ = -1;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    pending_ = std::move(other.pending_);
    other.fd_ = -1;
  }
  return *this;
}

bool Connection::connect(const std::string& path) {
  close();
  // Through the socket's folder, opened by the resolver's rule and held: a host listens only in
  // a folder of its user alone, so nothing another put under that folder's name is reached.
  std::string name;
  const win::resolve::Fd folder(win::resolve::openParent(path, name, win::resolve::rootTrust()));
  if (!folder || !ownFolder(folder.get())) return false;
  // Short whatever the folder's own path: with descriptor 7, "/proc/self/fd/7/calchost.sock" is 29
  // characters. It is valid only while `folder` stays open.
  const std::string held = "/proc/self/fd/" + std::to_string(folder.get()) + "/" + name;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (atPath(held, [&](const sockaddr* a, socklen_t n) { return ::connect(fd, a, n); }) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  // Only a host of this user: another's socket planted under the name gets nothing.
  if (peerUser(fd) != ::geteuid()) {
    ::close(fd);
    errno = EACCES;
    return false;
  }
  fd_ = fd;
  // Half a line left from an earlier connection would otherwise run into the first line of this
  // one.
  pending_.clear();
  overlong_ = false;
  return true;
}

void Connection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Connection::send(const Message& message) {
  if (fd_ < 0) return false;
  const std::string line = encode(message);
  size_t sent = 0;
  while (sent < line.size()) {
    // The kernel may take only part of the line, hence the loop. MSG_NOSIGNAL turns a vanished
    // peer into an error return instead of a SIGPIPE that would end the process.
    ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Part of the line may be out already, and a further message would be glued to it.
      close();
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool Connection::wait(int timeoutMs) {
  if (fd_ < 0) return false;
  if (pending_.find('\n') != std::string::npos) return true;
  return pollFor(fd_, POLLIN, timeoutMs);
}

std::vector<Message> Connection::receive(int timeoutMs) {
  if (fd_ >= 0 && pending_.find('\n') == std::string::npos && pollFor(fd_, POLLIN, timeoutMs)) {
    // Read what is there now, up to about one longest line.
    char buffer[4096];
    // Checked before each read, so one call takes at most 65536 + 4096 = 69632 bytes even from a
    // peer that never pauses.
    for (size_t taken = 0; taken <= kMaxLine;) {
      // The socket itself blocks; without MSG_DONTWAIT the read after the last byte would hang.
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        pending_.append(buffer, static_cast<size_t>(n));
        taken += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // EAGAIN only means the socket is drained. On a real end the bytes in pending_ remain, so
      // lines that came before it are still answered below.
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) close();
      break;
    }
  }
  // The whole lines up to the first one longer than a line may be, which ends the talk (as does
  // a start of a line that is longer already).
  size_t start = 0, end = 0;
  while ((end = pending_.find('\n', start)) != std::string::npos && end - start <= kMaxLine) start = end + 1;
  std::string lines = pending_.substr(0, start);
  pending_.erase(0, start);
  if (end != std::string::npos || pending_.size() > kMaxLine) {
    overlong_ = true;
    pending_.clear();
    close();
  }
  return decode(lines);
}

Listener::~Listener() { close(); }

bool Listener::listen(const std::string& path) {
  close();
  // The socket's folder: made for this user alone when missing, else taken only when it is.
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  // Makes only the last folder of the path; its parents must exist. An existing one goes on to the
  // ownership check in the other listen().
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // O_PATH with O_NOFOLLOW opens a link itself rather than its target, so ownFolder() sees the
  // link and refuses it.
  const int fd = ::open(folder.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool listening = listen(fd, slash == std::string::npos ? path : path.substr(slash + 1));
  const int error = errno;
  ::close(fd);
  errno = error;
  return listening;
}

bool Listener::listen(int folderFd, const std::string& name) {
  close();
  if (!ownFolder(folderFd)) return false;
  // A duplicate of its own, so the caller may close theirs; numbers from 3 up keep clear of the
  // standard streams.
  const int folder = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 3);
  if (folder < 0) return false;
  // Bound through the held folder, never through its name.
  const std::string path = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ::unlinkat(folder, name.c_str(), 0);
  // The order matters: bind makes the socket file, its mode is narrowed to 0600, and only then
  // does listen let connections in.
  if (fd < 0 || atPath(path, [&](const sockaddr* a, socklen_t n) { return ::bind(fd, a, n); }) != 0 ||
      ::fchmodat(folder, name.c_str(), 0600, 0) != 0 || ::listen(fd, 8) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::close(folder);
    errno = error;
    return false;
  }
  fd_ = fd;
  folder_ = folder;
  name_ = name;
  return true;
}

// Nothing comes back for a timeout, a failed accept and a refused user alike; refused() tells the
// last apart.
std::optional<Connection> Listener::accept(int timeoutMs) {
  if (fd_ < 0 || !pollFor(fd_, POLLIN, timeoutMs)) return std::nullopt;
  int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return std::nullopt;
  if (const uid_t peer = peerUser(fd); peer != ::geteuid()) {
    ::close(fd);
    refused_.push_back(userText(peer));
    return std::nullopt;
  }
  return Connection(fd);
}

// Hands the list over and leaves an empty one, so each refusal is reported once.
std::vector<std::string> Listener::refused() { return std::exchange(refused_, {}); }

// May be called repeatedly: the members are reset, and a second call finds nothing to close or
// remove.
void Listener::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (folder_ >= 0) {
    ::unlinkat(folder_, name_.c_str(), 0);
    ::close(folder_);
  }
  folder_ = -1;
  name_.clear();
}

}  // namespace pylarn
