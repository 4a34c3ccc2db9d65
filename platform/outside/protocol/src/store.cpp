// The protocol store: a folder of protocol text files under a folder lock, atomic replacement.
#include "xavcomm/store.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "holds.h"
#include "outside/budgets.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/resolve.h"
#include "win/root.h"

namespace xavcomm {

namespace {

constexpr std::string_view kSuffix = ".txt";

// Makes the store's folder when it is missing, never the folders above it: a root that was
// moved or removed while a program ran is not made anew at its old place. It is sticky, so that
// where others may write it nobody renames or removes another's protocol.
void makeStoreFolder(const std::string& folder) {
  if (!CreateDirectory(folder.c_str(), nullptr)) return;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0) ::fchmod(fd, (st.st_mode & 07777) | S_ISVTX);
  if (fd >= 0) ::close(fd);
}

// The folder's lock between processes (shared for reading, exclusive for a change); a change
// makes the folder first.
win::FolderLock lockFolder(const std::string& folder, bool exclusive) {
  if (exclusive) makeStoreFolder(folder);
  return win::FolderLock(folder, exclusive);
}

// A temporary file of an atomic replacement in the folder: "." + the file's name + "." and six
// characters, for a protocol ("NAME.txt"), the store's own file (".store") or the name counter
// of earlier stores (".counter").
bool isTemporaryName(const std::string& file) {
  if (file.size() < 9 || file.front() != '.') return false;
  const size_t dot = file.size() - 7;
  if (file[dot] != '.') return false;
  const std::string target = file.substr(1, dot - 1);
  if (target == ".counter" || target == detail::kStoreFileName) return true;
  return target.size() > kSuffix.size() && target.front() != '.' &&
         target.compare(target.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// The protocols last read or written, parsed, by the identity of their file. A change never
// rewrites a protocol's file: it replaces it by a new one, so a file whose identity (device,
// inode, size, change times) is as it was holds the text parsed then. Each remembered file is
// kept open, so that its inode cannot pass to a new file while it is remembered.
class ParsedFiles {
 public:
  ~ParsedFiles() {
    for (const Entry& e : entries_) ::close(e.fd);
  }

  // The protocol parsed from the file at `path` when the file is as it was then; else null.
  std::shared_ptr<const Protocol> known(const std::string& path) {
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* e = find(path);
    if (!e || !same(e->id, now)) return nullptr;
    e->used = ++clock_;
    return e->protocol;
  }

  // The protocol in the file at `path`; null when there is none or it does not parse.
  std::shared_ptr<const Protocol> read(const std::string& path) {
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) {
      forget(path);
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (Entry* e = find(path); e && same(e->id, now)) {
      e->used = ++clock_;
      return e->protocol;
    }
    const int fd = win::openToRead(path);   // no FIFO waited for, no other user's link followed
    if (fd < 0) return nullptr;
    struct stat id {};
    std::string text;
    // A file past the budget of a protocol text is no protocol: refused by its size, unread.
    if (::fstat(fd, &id) != 0 || static_cast<uint64_t>(id.st_size) > outside::budget::kProtocolTextBytes ||
        !readAll(fd, text)) {
      ::close(fd);
      return nullptr;
    }
    auto parsed = Protocol::fromText(text);
    if (!parsed) {
      ::close(fd);
      return nullptr;
    }
    auto protocol = std::make_shared<const Protocol>(std::move(*parsed));
    remember(path, fd, id, protocol);
    return protocol;
  }

  // The file at `path` was just written with `content` (under the folder's exclusive lock, so
  // no other change of the store can have replaced it since).
  void written(const std::string& path, const Protocol& content) {
    const int fd = win::openToRead(path);
    struct stat id {};
    if (fd < 0 || ::fstat(fd, &id) != 0) {
      if (fd >= 0) ::close(fd);
      forget(path);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    remember(path, fd, id, std::make_shared<const Protocol>(content));
  }

  void forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].path == path) {
        ::close(entries_[i].fd);
        entries_.erase(entries_.begin() + static_cast<long>(i));
        return;
      }
  }

 private:
  struct Entry {
    std::string path;
    struct stat id;
    int fd;
    std::shared_ptr<const Protocol> protocol;
    uint64_t used;
  };
  static constexpr size_t kRemembered = 16;

  static bool same(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  }

  // False past the budget too, should the file grow while it is read.
  static bool readAll(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (static_cast<uint64_t>(n) > outside::budget::kProtocolTextBytes - text.size()) return false;
      text.append(buffer, static_cast<size_t>(n));
    }
  }

  Entry* find(const std::string& path) {
    for (Entry& e : entries_)
      if (e.path == path) return &e;
    return nullptr;
  }

  void remember(const std::string& path, int fd, const struct stat& id, std::shared_ptr<const Protocol> protocol) {
    Entry* e = find(path);
    if (!e && entries_.size() >= kRemembered) {
      e = &*std::min_element(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.used < b.used; });
      e->path = path;
    }
    if (e) {
      ::close(e->fd);
    } else {
      entries_.push_back(Entry{path, {}, -1, nullptr, 0});
      e = &entries_.back();
    }
    e->id = id;
    e->fd = fd;
    e->protocol = std::move(protocol);
    e->used = ++clock_;
  }

  std::mutex mutex_;
  std::vector<Entry> entries_;
  uint64_t clock_ = 0;
};

ParsedFiles& parsedFiles() {
  static ParsedFiles files;
  return files;
}

// A FIFO, device, socket or folder under a protocol's name is no protocol: ENXIO (EISDIR for a
// folder), its text for win::fileFailure named as every reader names it; 0 for a regular file.
int refuseNonRegular(const std::string& path) {
  const int fd = win::openToRead(path);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Replaces the file at `path` by one holding `text`, through a locked temporary beside it named as
// the store's temporaries are, without waiting for the disk: a crash may leave the file as it was.
bool replaceUnflushed(const std::string& path, const std::string& text, mode_t mode) {
  const size_t slash = path.rfind('/');
  std::string temp = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = ::flock(fd, LOCK_EX) == 0 && ::fchmod(fd, mode) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  const int error = errno;
  if (!ok) ::unlink(temp.c_str());
  ::close(fd);
  if (!ok) errno = error != 0 ? error : EIO;
  return ok;
}

bool folderExists(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec);
}

bool isFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A letter in the upper case of its lower case, by the Unicode tables of the C.UTF-8 locale
// (glibc's, whatever the process's locale); the lower case first makes "ß" and "ẞ", "σ" and
// "ς" one. Without that locale only A-Z are folded.
char32_t foldCase(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (!utf8) return c;
  return static_cast<char32_t>(::towupper_l(::towlower_l(static_cast<wint_t>(c), utf8), utf8));
}

// The login of a process's user and its program's name, as the system shows them ("" unknown).
void describeProcess(long pid, std::string& user, std::string& program) {
  struct stat st {};
  const std::string folder = "/proc/" + std::to_string(pid);
  if (pid <= 0 || ::stat(folder.c_str(), &st) != 0) return;
  user = win::userName(st.st_uid);
  std::FILE* comm = std::fopen((folder + "/comm").c_str(), "re");
  if (!comm) return;
  char name[64] = {};
  if (std::fgets(name, sizeof name, comm)) program = name;
  std::fclose(comm);
  if (!program.empty() && program.back() == '\n') program.pop_back();
}

}  // namespace

struct ProtocolUse::Held {
  detail::Hold hold;
};

ProtocolUse::ProtocolUse(ProtocolUse&& other) noexcept
    : held_(std::move(other.held_)), granted_(other.granted_), inRun_(other.inRun_),
      holderProcess_(other.holderProcess_), holderUser_(std::move(other.holderUser_)),
      holderProgram_(std::move(other.holderProgram_)), refusal_(std::move(other.refusal_)) {}

ProtocolUse::~ProtocolUse() {
  if (!held_) return;
  const int saved = errno;
  detail::releaseHold(held_->hold);
  errno = saved;
}

ProtocolUse ProtocolStore::use(std::string_view name, bool run) const {
  ProtocolUse use;
  const auto normal = normalName(name);
  // A name the store refuses names no protocol to hold.
  if (!normal) {
    use.granted_ = true;
    return use;
  }
  makeStoreFolder(folder_);
  detail::Hold hold = detail::takeHold(folder_, *normal, run);
  use.granted_ = hold.granted;
  if (hold.granted) {
    use.held_ = std::make_unique<ProtocolUse::Held>(ProtocolUse::Held{hold});
    return use;
  }
  use.refusal_ = hold.refusal;
  use.inRun_ = hold.byRun;
  use.holderProcess_ = hold.holder;
  describeProcess(hold.holder, use.holderUser_, use.holderProgram_);
  return use;
}

ProtocolUse ProtocolStore::useForRun(std::string_view name) const { return use(name, true); }

ProtocolUse ProtocolStore::useForChange(std::string_view name) const { return use(name, false); }

ProtocolStore::ProtocolStore(std::string folder) : folder_(std::move(folder)) {}

ProtocolStore ProtocolStore::atRoot() { return ProtocolStore(win::rootPath("protocols")); }

std::optional<std::string> ProtocolStore::normalName(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return std::nullopt;
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const size_t start = i;
    const char32_t c = win::utf8Next(name, i);
    // Bytes that are no UTF-8 character (all of them 0x80 or above) stay as they are.
    std::string written;
    win::utf8Append(written, c);
    if (written != name.substr(start, i - start)) {
      out.append(name.substr(start, i - start));
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return std::nullopt;
    win::utf8Append(out, foldCase(c));
  }
  if (out.size() > kMaxNameLength) return std::nullopt;
  return out;
}

std::string ProtocolStore::filePath(std::string_view name) const {
  auto normal = normalName(name);
  if (!normal) return folder_ + "/" + std::string(name) + std::string(kSuffix);
  const std::string path = folder_ + "/" + *normal + std::string(kSuffix);
  // A store made when only A-Z were folded named "ä-x" "ä-X.txt": a name beyond ASCII whose
  // file is missing takes such a file of its name (the first one, should there be several).
  const bool ascii = std::all_of(normal->begin(), normal->end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii || isFile(path)) return path;
  std::string found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= kSuffix.size() || file.front() == '.') continue;
    if (file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) continue;
    if (normalName(file.substr(0, file.size() - kSuffix.size())) != normal) continue;
    if ((found.empty() || file < found) && isFile(folder_ + "/" + file)) found = file;
  }
  return found.empty() ? path : folder_ + "/" + found;
}

std::optional<Protocol> ProtocolStore::readUnlocked(const std::string& normal) const {
  // A file that does not read as a protocol (spoilt by hand) reads as nothing; changes then
  // fail and leave the file as it is, so nothing in it is lost silently.
  auto protocol = parsedFiles().read(filePath(normal));
  if (!protocol) return std::nullopt;
  return *protocol;
}

bool ProtocolStore::createEmptyUnlocked(const std::string& normal) const {
  // An empty protocol is an empty file of its user's own, whole from its making on; nothing
  // another user put under the name is opened.
  const std::string path = filePath(normal);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 || ::close(fd) != 0) return noted(false, true);
  win::shareWithGroup(path);
  parsedFiles().written(path, Protocol{});
  return true;
}

bool ProtocolStore::writeUnlocked(const std::string& normal, const Protocol& content) const {
  const std::string path = filePath(normal);
  removeStaleTemporaries();
  // A protocol of this user's own that holds nothing (new, or emptied) has nothing a crash could
  // take: its first content goes without waiting for the disk. Exchange protocols made by the
  // thousand (one per part of a bill) would else wait for it each. A link, a write-protected file
  // or another user's protocol goes the one writer's way, which follows, refuses or keeps it.
  struct stat st {};
  const bool holdsNothing = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
                            st.st_uid == ::geteuid() && !win::isWriteProtected(path);
  // A text past the budget would be refused by every read: it is not written.
  const std::string text = content.toText();
  if (text.size() > outside::budget::kProtocolTextBytes) {
    errno = EFBIG;
    return noted(false, true);
  }
  const bool written = holdsNothing ? replaceUnflushed(path, text, st.st_mode & 07777) : win::writeFileAtomic(path, text);
  if (!written) {
    const int error = errno;
    parsedFiles().forget(path);
    errno = error;
    return noted(false, true);
  }
  parsedFiles().written(path, content);
  return true;
}

std::optional<std::string> ProtocolStore::newNameUnlocked() const {
  std::string refusal;
  const int storeFd = detail::storeFile(folder_, refusal);
  if (storeFd < 0) {
    const int error = errno != 0 ? errno : EIO;
    if (!refusal.empty()) win::noteFileRefusal(error, refusal);
    errno = error;
    noted(false, true);
    return std::nullopt;
  }
  unsigned long next = 0;
  struct stat counted {};
  if (!detail::readCounter(storeFd, next) && ::fstat(storeFd, &counted) == 0 && counted.st_size == 0) {
    // A store of an earlier version counted in a file of its own; a record torn by a crash
    // counts from the first free name.
    std::string counter;
    if (win::readFile(folder_ + "/.counter", counter)) next = std::strtoul(counter.c_str(), nullptr, 10);
  }
  removeStaleTemporaries();
  std::string name;
  for (int tries = 0; tries < 1000000; ++tries) {
    next = next % 99999999UL + 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "XAV%08lu", next);
    name = buf;
    struct stat st {};
    if (::lstat(filePath(name).c_str(), &st) != 0 && errno == ENOENT) break;
  }
  if (!detail::writeCounter(storeFd, next)) {
    noted(false, true);
    return std::nullopt;
  }
  return name;
}

void ProtocolStore::removeStaleTemporaries() const {
  // Every change writes under the exclusive lock, so a temporary seen under it is left over.
  static std::mutex mutex;
  static std::vector<std::string> cleaned;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (std::find(cleaned.begin(), cleaned.end(), folder_) != cleaned.end()) return;
    cleaned.push_back(folder_);
  }
  const int saved = errno;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    std::error_code ignored;
    if (isTemporaryName(entry.path().filename().string()) && entry.is_regular_file(ignored))
      std::filesystem::remove(entry.path(), ignored);
  }
  errno = saved;
}

bool ProtocolStore::noted(bool ok, bool fileStep) const {
  lastError_ = ok || !fileStep ? 0 : (errno != 0 ? errno : EIO);
  return ok;
}

bool ProtocolStore::exists(std::string_view name) const {
  lastError_ = 0;
  auto normal = normalName(name);
  if (!normal || !folderExists(folder_)) return false;
  const win::FolderLock lock = lockFolder(folder_, false);
  if (!lock.held() && lock.error() != ENOENT) {
    lastError_ = lock.error();
    return false;
  }
  struct stat st {};
  if (::stat(filePath(*normal).c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) lastError_ = refuseNonRegular(filePath(*normal));
    return S_ISREG(st.st_mode);
  }
  // A folder this user may not search hides whether the protocol is there.
  if (errno != ENOENT && errno != ENOTDIR) lastError_ = errno;
  return false;
}

std::optional<Protocol> ProtocolStore::read(std::string_view name) const {
  auto protocol = readShared(name);
  if (!protocol) return std::nullopt;
  return *protocol;
}

std::shared_ptr<const Protocol> ProtocolStore::readShared(std::string_view name) const {
  auto normal = normalName(name);
  if (!normal) return nullptr;
  const std::string path = filePath(*normal);
  if (auto known = parsedFiles().known(path)) return known;
  // A colleague's protocol is written in place under the folder's lock: a file read anew is read
  // under it, shared, so that no half-written text is taken. A lock someone keeps past the wait
  // leaves the read to take the file as it is.
  const win::FolderLock lock(folder_, false);
  return parsedFiles().read(path);
}

std::optional<std::string> ProtocolStore::readError(std::string_view name) const {
  auto normal = normalName(name);
  if (!normal) return std::nullopt;
  const std::string path = filePath(*normal);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || readShared(*normal)) return std::nullopt;
  std::string text, why;
  if (!win::readFile(path, text, outside::budget::kProtocolTextBytes)) {
    const int error = errno;
    if (error != EFBIG) return "the file cannot be read: " + win::fileFailure(error);
    const std::optional<win::FileInfo> info = win::fileInfo(path);
    return "the file holds " + (info ? std::to_string(info->size) : std::string("more")) +
           " bytes, more than a protocol text may (" + std::to_string(outside::budget::kProtocolTextBytes) +
           "): it is not read";
  }
  if (Protocol::fromText(text, &why)) return std::nullopt;   // replaced by a readable one meanwhile
  return why;
}

std::vector<std::string> ProtocolStore::list() const {
  lastError_ = 0;
  std::vector<std::string> names;
  if (!folderExists(folder_)) return names;
  const win::FolderLock lock = lockFolder(folder_, false);
  if (!lock.held() && lock.error() != ENOENT) {
    lastError_ = lock.error();
    return names;
  }
  std::error_code ec;
  std::filesystem::directory_iterator entries(folder_, ec);
  if (ec) lastError_ = ec.value();
  for (const auto& entry : entries) {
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
  const win::FolderLock lock = lockFolder(folder_, true);
  lastError_ = lock.error();
  if (!lock.held()) return std::nullopt;
  auto name = newNameUnlocked();
  if (!name) return std::nullopt;
  if (!(content.empty() ? createEmptyUnlocked(*name) : writeUnlocked(*name, content))) return std::nullopt;
  return name;
}

std::optional<std::string> ProtocolStore::reserveName() {
  const win::FolderLock lock = lockFolder(folder_, true);
  lastError_ = lock.error();
  if (!lock.held()) return std::nullopt;
  return newNameUnlocked();
}

bool ProtocolStore::open(std::string_view name) {
  auto normal = normalName(name);
  lastError_ = 0;
  if (!normal) return false;
  const win::FolderLock lock = lockFolder(folder_, true);
  lastError_ = lock.error();
  if (!lock.held()) return false;
  removeStaleTemporaries();
  struct stat st {};
  if (::stat(filePath(*normal).c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return true;
    lastError_ = refuseNonRegular(filePath(*normal));
    return false;
  }
  return createEmptyUnlocked(*normal);
}

bool ProtocolStore::write(std::string_view name, const Protocol& content) {
  auto normal = normalName(name);
  lastError_ = 0;
  if (!normal) return false;
  const win::FolderLock lock = lockFolder(folder_, true);
  lastError_ = lock.error();
  return lock.held() && writeUnlocked(*normal, content);
}

bool ProtocolStore::erase(std::string_view name) {
  auto normal = normalName(name);
  lastError_ = 0;
  if (!normal || !folderExists(folder_)) return false;
  const win::FolderLock lock = lockFolder(folder_, true);
  lastError_ = lock.error();
  if (!lock.held()) return false;
  removeStaleTemporaries();
  // Only the user who made a protocol removes it: not a colleague, not the folder's owner nor
  // root acting for a record another wrote.
  const std::string path = filePath(*normal);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) lastError_ = errno;
    return false;
  }
  if (st.st_uid != ::geteuid() || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
    win::noteFileRefusal(EPERM, std::string(std::strerror(EPERM)) + " (" + path + " is " +
                                    win::resolve::kindAndOwner(st) + ": only the user who made a protocol removes it)");
    lastError_ = EPERM;
    return false;
  }
  if (::unlink(path.c_str()) != 0) {
    lastError_ = errno;
    return false;
  }
  parsedFiles().forget(path);
  return true;
}

bool ProtocolStore::update(std::string_view name, const std::function<bool(Protocol&)>& change, bool create) {
  auto normal = normalName(name);
  lastError_ = 0;
  if (!normal) return false;
  if (!create && !folderExists(folder_)) return false;
  const win::FolderLock lock = lockFolder(folder_, true);
  lastError_ = lock.error();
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
