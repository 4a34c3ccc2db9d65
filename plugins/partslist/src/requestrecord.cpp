// The session's record of its requests in the user's temporary folder, and the records of ended
// sessions taken at the next start.
#include "requestrecord.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "win/files.h"
#include "win/paths.h"
#include "win/resolve.h"
#include "win/root.h"

namespace itemroll {

namespace {

constexpr const char* kStem = "TQBOMREQUESTS";
// A record longer than this is no record of the module's: it is left alone.
constexpr off_t kLongestRecord = off_t{64} << 20;

struct Record {
  int fd = -1;
  std::string path;
  std::vector<std::string> open;   // requests not done
};
Record gRecord;

// The user's temporary folder (native, without a trailing "/"); empty when the user has none.
std::string temporaryFolder() {
  char folder[MAX_PATH] = "";
  const DWORD length = GetTempPath(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return {};
  std::string native = win::nativePath(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return native;
}

bool isRecordName(const std::string& name) {
  const std::string prefix = std::string(kStem) + "-";
  return name.size() == prefix.size() + 6 + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - 4, 4, ".txt") == 0;
}

// The part names of `request` among the record's parts: "<request>-<number>".
bool isPartOf(const std::string& part, const std::string& request) {
  if (part.size() <= request.size() + 1 || part.compare(0, request.size(), request) != 0 || part[request.size()] != '-')
    return false;
  return part.find_first_not_of("0123456789", request.size() + 1) == std::string::npos;
}

// The whole text of a record through its descriptor; false for one too long to be a record.
bool readRecord(int fd, std::string& text) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size > kLongestRecord) return false;
  text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  text.resize(done);
  return true;
}

// The requests a record leaves open, in the order they were made, each with its parts.
std::vector<LeftRequest> openRequests(const std::string& text) {
  std::vector<LeftRequest> requests;
  std::vector<std::string> parts;
  std::set<std::string> done;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) break;   // a line cut by a kill names nothing whole
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || blank + 1 == line.size()) continue;
    const std::string kind = line.substr(0, blank), name = line.substr(blank + 1);
    if (kind == "request") requests.push_back(LeftRequest{name, {}});
    else if (kind == "part") parts.push_back(name);
    else if (kind == "done") done.insert(name);
  }
  std::vector<LeftRequest> left;
  for (LeftRequest& request : requests) {
    if (done.count(request.name)) continue;
    for (const std::string& part : parts)
      if (isPartOf(part, request.name)) request.parts.push_back(part);
    left.push_back(std::move(request));
  }
  return left;
}

bool makeRecord() {
  const std::string folder = temporaryFolder();
  if (folder.empty()) {
    errno = EACCES;
    return false;
  }
  const std::string path = win::makeUniqueFile(folder, kStem, "txt");
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(path.c_str());
    errno = error != 0 ? error : EIO;
    return false;
  }
  gRecord = Record{fd, path, {}};
  return true;
}

}  // namespace

bool recordLine(const std::string& kind, const std::string& name) {
  if (gRecord.fd < 0 && !makeRecord()) return false;
  const std::string line = kind + " " + name + "\n";
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(gRecord.fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<size_t>(n);
  }
  if (kind == "request") gRecord.open.push_back(name);
  return true;
}

std::vector<std::string> recordedParts(const std::string& request) {
  std::string text;
  if (gRecord.fd < 0 || !readRecord(gRecord.fd, text)) return {};
  std::vector<std::string> parts;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    if (text.compare(at, 5, "part ") == 0 && isPartOf(text.substr(at + 5, end - at - 5), request))
      parts.push_back(text.substr(at + 5, end - at - 5));
  return parts;
}

void recordDone(const std::string& request) {
  const auto found = std::find(gRecord.open.begin(), gRecord.open.end(), request);
  if (gRecord.fd < 0 || found == gRecord.open.end()) return;
  recordLine("done", request);
  gRecord.open.erase(found);
  if (!gRecord.open.empty()) return;
  // Nothing open: the record goes (the one this session made, not what another put there since).
  struct stat mine {}, named {};
  if (::fstat(gRecord.fd, &mine) == 0 && ::lstat(gRecord.path.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
      mine.st_dev == named.st_dev)
    ::unlink(gRecord.path.c_str());
  ::close(gRecord.fd);
  gRecord = Record{};
}

void takeEndedRecords(void (*remove)(const LeftRequest&)) {
  const std::string folder = temporaryFolder();
  if (folder.empty()) return;
  const win::resolve::Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return;
  std::vector<std::string> names;
  if (DIR* listing = ::fdopendir(::dup(dir.get()))) {
    while (const dirent* entry = ::readdir(listing))
      if (isRecordName(entry->d_name)) names.push_back(entry->d_name);
    ::closedir(listing);
  }
  const std::string own = gRecord.path.substr(gRecord.path.find_last_of('/') + 1);
  for (const std::string& name : names) {
    if (!gRecord.path.empty() && name == own) continue;
    // The user's own record only: nothing planted under such a name is opened or followed.
    const win::resolve::Fd fd(::openat(dir.get(), name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
      continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;   // a session that lives
    std::string text;
    if (!readRecord(fd.get(), text)) continue;
    for (const LeftRequest& request : openRequests(text)) remove(request);
    struct stat named {};
    if (::fstatat(dir.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
        named.st_dev == st.st_dev)
      ::unlinkat(dir.get(), name.c_str(), 0);
  }
}

}  // namespace itemroll
