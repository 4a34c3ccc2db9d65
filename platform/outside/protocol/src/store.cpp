// The protocol store: a folder of protocol text files under a folder lock, atomic replacement.
#include "xavcomm/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "win/files.h"
#include "win/root.h"

namespace xavcomm {

namespace {

constexpr std::string_view kSuffix = ".txt";

// flock on <folder>/.lock for the lifetime of the object. Locks of separate opens exclude each
// other also inside one process, so threads are serialised as well as processes.
class FolderLock {
 public:
  FolderLock(const std::string& folder, bool exclusive) {
    if (exclusive) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
    }
    fd_ = ::open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);   // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

bool folderExists(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec);
}

}  // namespace

ProtocolStore::ProtocolStore(std::string folder) : folder_(std::move(folder)) {}

ProtocolStore ProtocolStore::atRoot() { return ProtocolStore(win::rootPath("protocols")); }

std::optional<std::string> ProtocolStore::normalName(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return std::nullopt;
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\') return std::nullopt;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

std::string ProtocolStore::filePath(std::string_view name) const {
  auto normal = normalName(name);
  return folder_ + "/" + (normal ? *normal : std::string(name)) + std::string(kSuffix);
}

std::optional<Protocol> ProtocolStore::readUnlocked(const std::string& normal) const {
  std::string text;
  if (!win::readFile(filePath(normal), text)) return std::nullopt;
  // A file that does not read as a protocol (spoilt by hand) reads as nothing; changes then
  // fail and leave the file as it is, so nothing in it is lost silently.
  return Protocol::fromText(text);
}

bool ProtocolStore::writeUnlocked(const std::string& normal, const Protocol& content) const {
  return win::writeFileAtomic(filePath(normal), content.toText());
}

std::optional<std::string> ProtocolStore::newNameUnlocked() const {
  const std::string counterFile = folder_ + "/.counter";
  unsigned long next = 0;
  if (std::FILE* f = std::fopen(counterFile.c_str(), "r")) {
    if (std::fscanf(f, "%lu", &next) != 1) next = 0;
    std::fclose(f);
  }
  std::string name;
  std::error_code ec;
  for (int tries = 0; tries < 1000000; ++tries) {
    next = next % 99999999UL + 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "XAV%08lu", next);
    name = buf;
    if (!std::filesystem::exists(filePath(name), ec)) break;
  }
  if (!win::writeFileAtomic(counterFile, std::to_string(next) + "\n")) return std::nullopt;
  return name;
}

bool ProtocolStore::exists(std::string_view name) const {
  auto normal = normalName(name);
  if (!normal || !folderExists(folder_)) return false;
  FolderLock lock(folder_, false);
  std::error_code ec;
  return std::filesystem::is_regular_file(filePath(*normal), ec);
}

std::optional<Protocol> ProtocolStore::read(std::string_view name) const {
  auto normal = normalName(name);
  if (!normal || !folderExists(folder_)) return std::nullopt;
  FolderLock lock(folder_, false);
  return readUnlocked(*normal);
}

std::vector<std::string> ProtocolStore::list() const {
  std::vector<std::string> names;
  if (!folderExists(folder_)) return names;
  FolderLock lock(folder_, false);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= kSuffix.size() || file.front() == '.') continue;
    if (file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) continue;
    if (!entry.is_regular_file(ec)) continue;
    names.push_back(file.substr(0, file.size() - kSuffix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> ProtocolStore::create(const Protocol& content) {
  FolderLock lock(folder_, true);
  if (!lock.held()) return std::nullopt;
  auto name = newNameUnlocked();
  if (!name || !writeUnlocked(*name, content)) return std::nullopt;
  return name;
}

std::optional<std::string> ProtocolStore::reserveName() {
  FolderLock lock(folder_, true);
  if (!lock.held()) return std::nullopt;
  return newNameUnlocked();
}

bool ProtocolStore::open(std::string_view name) {
  auto normal = normalName(name);
  if (!normal) return false;
  FolderLock lock(folder_, true);
  if (!lock.held()) return false;
  std::error_code ec;
  if (std::filesystem::is_regular_file(filePath(*normal), ec)) return true;
  return writeUnlocked(*normal, Protocol{});
}

bool ProtocolStore::write(std::string_view name, const Protocol& content) {
  auto normal = normalName(name);
  if (!normal) return false;
  FolderLock lock(folder_, true);
  return lock.held() && writeUnlocked(*normal, content);
}

bool ProtocolStore::erase(std::string_view name) {
  auto normal = normalName(name);
  if (!normal || !folderExists(folder_)) return false;
  FolderLock lock(folder_, true);
  std::error_code ec;
  return lock.held() && std::filesystem::remove(filePath(*normal), ec);
}

bool ProtocolStore::update(std::string_view name, const std::function<bool(Protocol&)>& change, bool create) {
  auto normal = normalName(name);
  if (!normal) return false;
  if (!create && !folderExists(folder_)) return false;
  FolderLock lock(folder_, true);
  if (!lock.held()) return false;
  std::error_code ec;
  const bool present = std::filesystem::is_regular_file(filePath(*normal), ec);
  if (!present && !create) return false;
  Protocol protocol;
  if (present) {
    auto current = readUnlocked(*normal);
    if (!current) return false;   // unreadable file: left as it is
    protocol = std::move(*current);
  }
  if (!change(protocol)) return false;
  return writeUnlocked(*normal, protocol);
}

}  // namespace xavcomm
