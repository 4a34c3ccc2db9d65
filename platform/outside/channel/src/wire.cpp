// Line framing, socket addresses, connections and the listener of the host channel.
#include "pylarn/wire.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "win/root.h"

namespace pylarn {

namespace {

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
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    switch (field[++i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: out += field[i];
    }
  }
  return out;
}

bool pollFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, timeoutMs);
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

std::vector<Message> decode(std::string& pending) {
  std::vector<Message> out;
  size_t start = 0;
  for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string_view line(pending.data() + start, end - start);
    Message m;
    size_t from = 0;
    for (;;) {
      size_t tab = line.find('\t', from);
      m.fields.push_back(unescape(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from)));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    out.push_back(std::move(m));
  }
  pending.erase(0, start);
  return out;
}

std::string socketPath() {
  if (const char* env = std::getenv(kSocketVariable); env && *env) return env;
  return win::rootPath("tmp/calchost.sock");
}

sockaddr_un socketAddress(const std::string& path, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() < sizeof(address.sun_path)) {
    std::memcpy(address.sun_path, path.data(), path.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return address;
  }
  // Abstract name: a NUL, then a name made from the path (FNV-1a).
  unsigned long long hash = 1469598103934665603ULL;
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ULL;
  char name[64];
  int n = std::snprintf(name, sizeof name, "torqvane-calchost-%016llx", hash);
  std::memcpy(address.sun_path + 1, name, static_cast<size_t>(n));
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(n));
  return address;
}

Connection::~Connection() { close(); }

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
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  socklen_t length = 0;
  sockaddr_un address = socketAddress(path, length);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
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
    ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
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
    // Read everything that is there now.
    char buffer[4096];
    for (;;) {
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        pending_.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) close();
      break;
    }
  }
  return decode(pending_);
}

Listener::~Listener() { close(); }

bool Listener::listen(const std::string& path) {
  close();
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  socklen_t length = 0;
  sockaddr_un address = socketAddress(path, length);
  if (address.sun_path[0] != '\0') {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    ::unlink(path.c_str());
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  fd_ = fd;
  path_ = address.sun_path[0] != '\0' ? path : std::string();
  return true;
}

std::optional<Connection> Listener::accept(int timeoutMs) {
  if (fd_ < 0 || !pollFor(fd_, POLLIN, timeoutMs)) return std::nullopt;
  int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return Connection(fd);
}

void Listener::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace pylarn
