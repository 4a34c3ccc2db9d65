// What the tool reads of a root: names, texts, owners and groups, each through a descriptor held.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tool.h"

namespace upgraderoot {

std::string said(int error) { return std::strerror(error); }

std::string userName(uid_t uid) { return rs::userName(uid); }

std::string groupName(gid_t gid) {
  group entry, *found = nullptr;
  char buffer[4096];
  if (getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->gr_name;
  return std::to_string(gid);
}

std::string kindOf(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode)) return "a device";
  return "a file";
}

std::string parentOf(const std::string& rel) {
  const size_t slash = rel.find_last_of('/');
  return slash == std::string::npos ? "" : rel.substr(0, slash);
}

std::string baseOf(const std::string& rel) { return rel.substr(rel.find_last_of('/') + 1); }

// Whether a user belongs to a group (by their own group or the group's list).
bool userInGroup(uid_t uid, gid_t gid) {
  if (uid == geteuid()) {
    if (getegid() == gid) return true;
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
  }
  passwd entry, *found = nullptr;
  char buffer[4096];
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return false;
  if (found->pw_gid == gid) return true;
  int count = 64;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<size_t>(count));
    getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count);
  }
  groups.resize(static_cast<size_t>(std::max(count, 0)));
  return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

bool readAll(int fd, std::string& out) {
  out.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buffer, static_cast<size_t>(n));
  }
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A regular file's text, opened in a held folder without following a link and without waiting.
std::optional<std::string> readAt(int dirfd, const std::string& name) {
  const Fd fd(openat(dirfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  std::string text;
  if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !readAll(fd.get(), text)) return std::nullopt;
  return text;
}

// The names in a held folder, "." and ".." left out (none when it cannot be listed).
std::vector<std::string> namesIn(int dirfd) {
  std::vector<std::string> names;
  const int listing = openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!dir) {
    if (listing >= 0) close(listing);
    return names;
  }
  while (dirent* e = readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(dir);
  return names;
}

// An installation's record of what it ships (bin/shipped.sha256, sha256sum's lines): path -> hash.
std::map<std::string, std::string> recordIn(int bin) {
  std::map<std::string, std::string> record;
  const auto text = bin >= 0 ? readAt(bin, "shipped.sha256") : std::nullopt;
  for (size_t at = 0; text && at < text->size();) {
    size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(at, end - at);
    at = end + 1;
    if (line.size() > 66 && line.find("  ") == 64) record[line.substr(66)] = line.substr(0, 64);
  }
  return record;
}

// The ACL entries (setfacl's) of a file, through its descriptor.
std::optional<std::string> aclOf(int fd) {
  char buffer[65536];
  const ssize_t n = getxattr(("/proc/self/fd/" + std::to_string(fd)).c_str(), "system.posix_acl_access", buffer, sizeof buffer);
  if (n <= 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(n));
}

// The settings and profiles: kept whatever they hold (protocols/, tmp/, users/ and outbox/ are
// never shipped).
bool isState(const std::string& rel) {
  auto starts = [&](const char* p) { return rel.rfind(p, 0) == 0; };
  auto ends = [&](const char* s) { return rel.size() >= std::strlen(s) && rel.compare(rel.size() - std::strlen(s), std::string::npos, s) == 0; };
  if (starts("registry/default/") || rel == "bin/Mat/README.txt") return false;
  const bool direct = [&](const char* folder) { return starts(folder) && rel.find('/', std::strlen(folder)) == std::string::npos; }("registry/");
  if (direct && ends(".reg")) return true;
  if (starts("windows/") && rel.find('/', 8) == std::string::npos && (ends(".ini") || ends(".INI"))) return true;
  return rel == "bin/torqvane.cfg" || starts("bin/Mat/");
}

// The folders the root's users write (docs/root.md makes them the group's).
bool isOffice(const std::string& rel) {
  for (const char* p : {"registry/", "windows/", "drive_c/", "data/", "bin/Mat/"})
    if (rel.rfind(p, 0) == 0) return true;
  return false;
}

bool namesPrograms(const std::string& rel) {
  return rel.rfind("windows/", 0) == 0 && rel.find('/', 8) == std::string::npos;
}

}  // namespace upgraderoot
