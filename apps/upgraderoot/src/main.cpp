// upgrade-root: the administrator's tool of an installation root. It upgrades a root in use from
// the installation it belongs to (NEW/bin/upgrade-root ROOT), and lays out a root a group shares
// (--setup GROUP ROOT). Every path below the root is opened from a descriptor already held
// (win/resolve.h), a link followed only by the rule of shared folders; owners, groups and modes
// change through descriptors, and only on what the tool lays out: the shared folders themselves
// and what the product ships, never a member's own file or folder.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sha256.h"
#include "win/resolve.h"
#include "win/root.h"

namespace rs = win::resolve;
using rs::Fd;

namespace {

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

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The ACL entries (setfacl's) of a file, through its descriptor.
std::optional<std::string> aclOf(int fd) {
  char buffer[65536];
  const ssize_t n = getxattr(procPath(fd).c_str(), "system.posix_acl_access", buffer, sizeof buffer);
  if (n <= 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(n));
}

constexpr const char* kSharedFolders[] = {"protocols", "tmp", "windows", "windows/system", "windows/system32",
                                          "data", "bin/Mat", "drive_c"};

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

class Tool {
 public:
  int run(int argc, char** argv);

 private:
  enum class Action { MakeFolder, State, Same, Replace, Add, Changed, Beside, BesideUnfollowed };
  struct Step {
    Action action;
    std::string rel;
  };
  enum class Lay { Make, Mend, Own, Give, Aside, New, Rename };
  struct LayStep {
    Lay action;
    std::string folder;
    uid_t uid = 0;
    std::string other;
  };

  rs::Trust trust() const { return {me_, admin_}; }
  std::string name() const { return userName(me_); }
  Fd beneath(const std::string& rel, int flags = O_PATH | O_DIRECTORY) const {
    return Fd(rs::openBeneath(rootFd_.get(), rel.empty() ? "." : rel, flags));
  }
  bool statBeneath(const std::string& rel, struct stat& st) const {
    const Fd folder = beneath(parentOf(rel));
    return folder && fstatat(folder.get(), baseOf(rel).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  }
  // The folder of the root `rel` names, a link on the way followed by the rule (for the upgrade).
  Fd folderByRule(const std::string& rel, std::string* refusal) const {
    return Fd(rs::openFolder(rel.empty() ? root_ : root_ + "/" + rel, trust(), refusal));
  }

  void loadShipped();
  void layoutCheck();
  void layoutApply();
  void layFolder(const LayStep& step);
  void layStoreFile(int parent);
  void shareShipped(const std::string& folder);
  void giveBack(int dirfd, const std::string& rel, uid_t to, bool deep);
  void mendProducts();
  std::vector<std::pair<uid_t, std::string>> members() const;
  void check();
  int upgrade();
  void removeLeftovers();
  bool installFile(const std::string& rel, int parent, const std::string& name, bool replacing, std::string& why);
  bool writableFolder(const std::string& rel) const;
  bool mayFollowAt(int folderFd, const struct stat& link) const;

  std::string fresh_, root_, gname_, setupCommand_;
  Fd rootFd_, stageFd_;
  std::string stageName_;
  uid_t me_ = 0, admin_ = 0;
  bool setup_ = false, layout_ = false;
  gid_t gid_ = 0;
  std::vector<std::string> blocks_, notdone_, laid_, replaced_, added_, kept_;
  std::vector<Step> plan_;
  std::vector<LayStep> lay_;
  std::set<std::string> made_, skipped_;
  std::map<std::string, std::string> shippedOld_;   // the root's record: path -> hash
  std::set<std::string> shippedNew_;                // what the new installation ships in the users' folders
  int same_ = 0, serial_ = 0, leftovers_ = 0;
  std::vector<std::string> productGroups_;   // files whose group the administrator is no member of
};

std::string usage(const std::string& fresh) {
  return "Usage: upgrade-root ROOT\n"
         "       upgrade-root --setup GROUP ROOT\n"
         "       upgrade-root --help\n"
         "\n"
         "Upgrades the installation root ROOT from the installation this program belongs to:\n"
         "  " + fresh + "\n"
         "Run it as the root's administrator. The whole root is checked first: when something blocks (a\n"
         "file where the new installation has a folder, a folder that cannot be written), it is named and\n"
         "nothing is changed. Programs, libraries and shipped files are then replaced, each keeping the\n"
         "owner, group and modes of the file it replaces. The settings (registry/*.reg), the profiles\n"
         "(windows/*.ini), bin/torqvane.cfg and the material database are kept; a file of the folders the\n"
         "root's users write (registry/, windows/, drive_c/, data/, bin/Mat/) that differs from what the\n"
         "old installation shipped is kept too, the new one put beside it as NAME.new. A link another user\n"
         "put in a folder others may write is not followed. At the end it says what it replaced, added,\n"
         "kept and could not do.\n"
         "\n"
         "A root shared by a group (its folder setgid) is laid out as well, and --setup GROUP ROOT lays out\n"
         "ROOT for GROUP (ROOT may be this program's own installation; nothing is upgraded then): the\n"
         "folders more than one user writes (protocols, windows, the drive folders, data, bin/Mat) the\n"
         "group's to write, tmp and outbox too and sticky, users/ the administrator's with a folder of\n"
         "each member's own (users/NAME, NAME's alone), registry/ the administrator's alone, every one\n"
         "owned by the root's administrator. Only those folders and what the installation ships are\n"
         "changed, never a member's own file or folder. What root alone may do there (give a folder to\n"
         "its user, give the administrator back files root made) is named when another runs it, and\n"
         "nothing is changed.\n"
         "\n"
         "Exit codes: 0 upgraded; 1 nothing changed (something blocks) or something could not be done;\n"
         "2 a wrong command line or ROOT is no installation root.\n";
}

int Tool::run(int argc, char** argv) {
  std::error_code ec;
  fresh_ = std::filesystem::canonical("/proc/self/exe", ec).parent_path().parent_path().string();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string groupGiven;
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return std::cout << usage(fresh_), 0;
  if (!args.empty() && args[0] == "--setup") {
    if (args.size() != 3) return std::cerr << usage(fresh_), 2;
    setup_ = true;
    groupGiven = args[1];
    args.erase(args.begin(), args.begin() + 2);
  } else if (!args.empty() && args[0].rfind("-", 0) == 0) {
    return std::cerr << "upgrade-root: unknown option " << args[0] << "\n\n" << usage(fresh_), 2;
  }
  if (args.size() != 1) return std::cerr << usage(fresh_), 2;
  const std::filesystem::path given = std::filesystem::canonical(args[0], ec);
  if (ec || !std::filesystem::is_directory(given, ec)) return std::cerr << "upgrade-root: " << args[0] << ": no such folder\n", 2;
  root_ = given.string();
  rootFd_ = Fd(open(root_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat rootSt {}, marker {}, freshSt {};
  if (!rootFd_ || fstat(rootFd_.get(), &rootSt) != 0) return std::cerr << "upgrade-root: " << args[0] << ": no such folder\n", 2;
  if (!statBeneath("bin/libtqwin.so", marker) || !S_ISREG(marker.st_mode))
    return std::cerr << "upgrade-root: " << root_ << " is not an installation root (its bin/ folder holds no libtqwin.so)\n", 2;
  if (!setup_ && stat(fresh_.c_str(), &freshSt) == 0 && freshSt.st_ino == rootSt.st_ino && freshSt.st_dev == rootSt.st_dev)
    return std::cerr << "upgrade-root: " << root_ << " is the new installation itself\n", 2;

  me_ = geteuid();
  admin_ = rootSt.st_uid;
  if (me_ != 0 && me_ != admin_) {
    std::cerr << "upgrade-root: " << root_ << " is " << userName(admin_) << "'s: only the root's administrator ("
              << userName(admin_) << ") or root upgrades it or lays it out; nothing was changed\n";
    return 1;
  }
  loadShipped();

  if (setup_) {
    const bool number = !groupGiven.empty() && groupGiven.find_first_not_of("0123456789") == std::string::npos;
    if (number) {
      gid_ = static_cast<gid_t>(std::stoul(groupGiven));
    } else if (const group* g = getgrnam(groupGiven.c_str())) {
      gid_ = g->gr_gid;
    } else {
      return std::cerr << "upgrade-root: " << groupGiven << " is no group of this system\n", 2;
    }
    layout_ = true;
  } else if (rootSt.st_mode & S_ISGID) {
    gid_ = rootSt.st_gid;
    layout_ = true;
  }
  gname_ = groupName(gid_);
  setupCommand_ = root_ + "/bin/upgrade-root --setup " + gname_ + " " + root_;

  if (layout_) layoutCheck();
  if (!setup_) check();
  if (!blocks_.empty()) {
    std::cerr << "upgrade-root: " << root_ << (setup_ ? " is not laid out" : " is not upgraded") << " (nothing was changed):\n";
    for (const std::string& b : blocks_) std::cerr << "  " << b << "\n";
    return 1;
  }
  if (layout_) {
    layoutApply();
    for (const std::string& r : laid_) std::cout << "laid out: " << r << "\n";
  }
  if (setup_) {
    for (const std::string& r : notdone_) std::cout << "not done: " << r << "\n";
    const std::string summary = std::to_string(laid_.size()) + " folders made or mended for the group " + gname_;
    std::cout.flush();
    if (!notdone_.empty()) {
      std::cerr << "upgrade-root: " << root_ << " is not laid out whole: " << summary << "; " << notdone_.size()
                << " not done (above)\n";
      return 1;
    }
    std::cout << "upgrade-root: " << root_ << " laid out: " << summary << "\n";
    return 0;
  }
  return upgrade();
}

void Tool::loadShipped() {
  const Fd bin = beneath("bin");
  shippedOld_ = recordIn(bin.get());
  const Fd freshBin(open((fresh_ + "/bin").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (const auto& [path, hash] : recordIn(freshBin.get())) shippedNew_.insert(path);
}

std::vector<std::pair<uid_t, std::string>> Tool::members() const {
  std::set<std::pair<uid_t, std::string>> found;
  if (const group* g = getgrgid(gid_)) {
    std::vector<std::string> names;
    for (char** m = g->gr_mem; m && *m; ++m) names.push_back(*m);
    for (const std::string& n : names)
      if (const passwd* p = getpwnam(n.c_str())) found.insert({p->pw_uid, p->pw_name});
  }
  setpwent();
  while (const passwd* p = getpwent())
    if (p->pw_gid == gid_) found.insert({p->pw_uid, p->pw_name});
  endpwent();
  return {found.begin(), found.end()};
}

// What the layout wants of each folder; what blocks it is named.
void Tool::layoutCheck() {
  if (me_ != 0 && !userInGroup(me_, gid_))
    blocks_.push_back(root_ + " cannot be given to the group " + gname_ + ": " + name() + " is no member of it");
  std::vector<std::string> folders(std::begin(kSharedFolders), std::end(kSharedFolders));
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    if (letter == 'c') continue;
    struct stat st {};
    const std::string drive = std::string("drive_") + letter;
    if (fstatat(rootFd_.get(), drive.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) folders.push_back(drive);
  }
  folders.insert(folders.end(), {"users", "outbox", "registry"});
  for (const std::string& d : folders) {
    struct stat st {};
    if (!statBeneath(d, st)) {
      lay_.push_back({Lay::Make, d, 0, ""});
    } else if (S_ISLNK(st.st_mode)) {
      blocks_.push_back(d + " is a symbolic link where the layout has a folder of the administrator's");
    } else if (!S_ISDIR(st.st_mode)) {
      blocks_.push_back(d + " is " + kindOf(st) + " where the layout has a folder");
    } else {
      if (st.st_uid != admin_ && st.st_uid != 0 && me_ != 0)
        blocks_.push_back(d + " is " + userName(st.st_uid) + "'s, who may rename or lock what it holds: only root gives it to "
                          "the administrator; as root: " + setupCommand_);
      lay_.push_back({Lay::Mend, d, 0, ""});
    }
  }
  // Root's files in the administrator's folders (a restore by tar --no-same-owner): only root
  // gives them back.
  if (me_ != 0) {
    for (const char* d : {"tmp", "registry", "protocols"}) {
      const Fd folder = beneath(d);
      if (!folder) continue;
      int count = 0;
      std::string first;
      for (const std::string& n : namesIn(folder.get())) {
        struct stat st {};
        if (n.rfind("calchost-", 0) == 0) continue;
        if (fstatat(folder.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == 0 && !S_ISLNK(st.st_mode) &&
            !(std::string(d) == "protocols" && (st.st_mode & S_IWGRP) && userInGroup(admin_, st.st_gid))) {
          if (count++ == 0) first = std::string(d) + "/" + n;
        }
      }
      if (count > 0)
        blocks_.push_back(first + (count > 1 ? " and " + std::to_string(count - 1) + " more in " + d + "/" : "") +
                          " are root's (restored without owners?), where the administrator's programs write: only root "
                          "gives them to " + userName(admin_) + "; as root: " + setupCommand_);
    }
  }
  std::set<std::string> claimed;
  for (const auto& [uid, login] : members()) {
    if (uid == admin_) continue;
    const std::string folder = "users/" + win::userFolderName(uid, login.c_str());
    struct stat st {};
    const bool there = statBeneath(folder, st);
    if (there && S_ISDIR(st.st_mode) && st.st_uid == uid) {
      lay_.push_back({Lay::Own, folder, uid, ""});
      continue;
    }
    if (me_ != 0) {
      blocks_.push_back(folder + " cannot be made " + login + "'s: only root gives a folder to its user; as root: " + setupCommand_);
      continue;
    }
    if (there) {
      lay_.push_back({S_ISDIR(st.st_mode) && (st.st_uid == 0 || st.st_uid == admin_) ? Lay::Give : Lay::Aside, folder, uid, ""});
      continue;
    }
    // A folder of this uid under a name that is no login now: the member renamed, or a departed
    // member's uid given to a new login. Which it is the administrator decides.
    std::string other;
    const Fd users = beneath("users");
    for (const std::string& n : users ? namesIn(users.get()) : std::vector<std::string>{}) {
      struct stat o {};
      if (fstatat(users.get(), n.c_str(), &o, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(o.st_mode) && o.st_uid == uid &&
          !getpwnam(n.c_str())) {
        other = n;
        break;
      }
    }
    lay_.push_back({other.empty() ? Lay::New : Lay::Rename, folder, uid, other});
  }
}

// Gives a folder of the shared ones (and, at --setup, the shipped files and folders below it that
// are the administrator's or root's) the group and the group's bits. A member's own file or
// folder is never changed; nothing is reached through a link.
void Tool::shareShipped(const std::string& folder) {
  std::set<std::string> paths;
  for (const std::string& file : shippedNew_) {
    if (file.rfind(folder + "/", 0) != 0) continue;
    for (std::string p = file; p.size() > folder.size(); p = parentOf(p)) {
      if (p != file || setup_) paths.insert(p);
    }
  }
  for (const std::string& p : paths) {
    const Fd parent = beneath(parentOf(p));
    if (!parent) continue;
    const Fd node(openat(parent.get(), baseOf(p).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!node || fstat(node.get(), &st) != 0) continue;
    const bool dir = S_ISDIR(st.st_mode);
    if ((!dir && !S_ISREG(st.st_mode)) || (st.st_uid != admin_ && st.st_uid != 0)) continue;
    if (!dir && st.st_nlink != 1) continue;   // a hard link may be a file of elsewhere
    const mode_t want = (st.st_mode & 07777) | (dir ? (S_IRWXG | S_ISGID) : (S_IRGRP | S_IWGRP));
    if ((st.st_gid != gid_ && !rs::setOwner(node.get(), static_cast<uid_t>(-1), gid_)) ||
        ((st.st_mode & 07777) != want && !rs::setMode(node.get(), want)))
      notdone_.push_back(p + ": " + said(errno));
  }
}

// Gives what root made in a folder (a restore by tar --no-same-owner) to `to`; with `deep`, what
// it holds too. Nothing through a link, no file another name of which may lie elsewhere.
void Tool::giveBack(int dirfd, const std::string& rel, uid_t to, bool deep) {
  for (const std::string& n : namesIn(dirfd)) {
    if (rel == "tmp" && n.rfind("calchost-", 0) == 0) continue;   // a run's, of its own user
    const Fd node(openat(dirfd, n.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!node || fstat(node.get(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    if (st.st_uid != 0 && !(deep && st.st_uid == admin_)) continue;
    if (!S_ISDIR(st.st_mode) && (!S_ISREG(st.st_mode) || st.st_nlink != 1)) continue;
    if (!rs::setOwner(node.get(), to, static_cast<gid_t>(-1))) notdone_.push_back(rel + "/" + n + ": " + said(errno));
    if (deep && S_ISDIR(st.st_mode)) {
      const Fd inner(openat(dirfd, n.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (inner) giveBack(inner.get(), rel + "/" + n, to, true);
    }
  }
}

// The product's files (outside the folders the users write) whose group the administrator is no
// member of get the root's group, never its write bit: so the administrator's upgrade keeps them.
void Tool::mendProducts() {
  if (admin_ == 0) return;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(fresh_, ec); !ec && it != decltype(it)(); it.increment(ec)) {
    const std::string rel = std::filesystem::relative(it->path(), fresh_, ec).string();
    const std::string top = rel.substr(0, rel.find('/'));
    if (top == "protocols" || top == "tmp" || top == "users" || top == "outbox" || isOffice(rel + "/") || isOffice(rel)) {
      if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
      continue;
    }
    const Fd parent = beneath(parentOf(rel));
    const Fd node(parent ? openat(parent.get(), baseOf(rel).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1);
    struct stat st {};
    if (!node || fstat(node.get(), &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) continue;
    if ((st.st_uid != admin_ && st.st_uid != 0) || (me_ != 0 && st.st_uid != me_) || (S_ISREG(st.st_mode) && st.st_nlink != 1))
      continue;
    if (st.st_gid == gid_ || userInGroup(admin_, st.st_gid)) continue;
    const mode_t mode = st.st_mode & 07777 & ~static_cast<mode_t>(S_IWGRP);
    if (!rs::setOwner(node.get(), static_cast<uid_t>(-1), gid_) || !rs::setMode(node.get(), mode))
      notdone_.push_back(rel + ": " + said(errno));
    else if (S_ISREG(st.st_mode))
      productGroups_.push_back(rel);
  }
}

// The protocol store's own file (protocols/.store), on which every member holds protocols and
// counts names: the administrator's (or root's), which nobody else moves in the sticky folder,
// the group's to write. One another user put there (or a link, a FIFO) goes.
void Tool::layStoreFile(int parent) {
  const Fd folder(openat(parent, "protocols", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) return notdone_.push_back("protocols/.store: " + said(errno));
  struct stat st {};
  const bool there = fstatat(folder.get(), ".store", &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (there && S_ISREG(st.st_mode) && (st.st_uid == admin_ || st.st_uid == 0)) {
    const Fd file(openat(folder.get(), ".store", O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!file || (st.st_gid != gid_ && !rs::setOwner(file.get(), static_cast<uid_t>(-1), gid_)) ||
        ((st.st_mode & 0660) != 0660 && !rs::setMode(file.get(), (st.st_mode & 07777) | 0660)))
      notdone_.push_back("protocols/.store: " + said(errno));
    return;
  }
  if (there && (S_ISDIR(st.st_mode) || unlinkat(folder.get(), ".store", 0) != 0))
    return notdone_.push_back("protocols/.store is " + kindOf(st) + " of " + userName(st.st_uid) + ": " +
                              (S_ISDIR(st.st_mode) ? std::string("not removed") : said(errno)));
  const Fd made(openat(folder.get(), ".store", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!made || (me_ == 0 && !rs::setOwner(made.get(), admin_, gid_)) || (me_ != 0 && !rs::setOwner(made.get(), static_cast<uid_t>(-1), gid_)) ||
      !rs::setMode(made.get(), 0660))
    return notdone_.push_back("protocols/.store: " + said(errno));
  laid_.push_back(std::string("protocols/.store (") + (there ? kindOf(st) + " of " + userName(st.st_uid) + " replaced" : "made") +
                  ": the group holds protocols on it)");
}

void Tool::layFolder(const LayStep& step) {
  const std::string& d = step.folder;
  const Fd parent = beneath(parentOf(d));
  if (!parent) return notdone_.push_back(d + ": " + said(errno));
  struct stat before {};
  const bool existed = fstatat(parent.get(), baseOf(d).c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0;
  if (!existed && mkdirat(parent.get(), baseOf(d).c_str(), 0777) != 0) return notdone_.push_back(d + ": " + said(errno));
  const Fd node(openat(parent.get(), baseOf(d).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!node || fstat(node.get(), &st) != 0) return notdone_.push_back(d + ": " + said(errno));
  auto describe = [](const struct stat& s) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(s.st_mode & 07777));
    return userName(s.st_uid) + ":" + groupName(s.st_gid) + " " + mode;
  };
  const std::string was = existed ? describe(before) : "made";
  if (me_ == 0 && st.st_uid != admin_ && !rs::setOwner(node.get(), admin_, static_cast<gid_t>(-1)))
    notdone_.push_back(d + ": " + said(errno));
  if (st.st_gid != gid_ && !rs::setOwner(node.get(), static_cast<uid_t>(-1), gid_)) notdone_.push_back(d + ": " + said(errno));
  mode_t mode = st.st_mode & 07777;
  if (d == "users") mode = 02750;
  else if (d == "outbox") mode = 03770;
  else if (d == "registry") mode &= ~static_cast<mode_t>(S_IWGRP);
  else if (d == "tmp" || d == "protocols") mode |= S_IRWXG | S_ISGID | S_ISVTX;   // nobody removes or renames another's name there
  else mode |= S_IRWXG | S_ISGID;
  if (mode != (st.st_mode & 07777) && !rs::setMode(node.get(), mode)) notdone_.push_back(d + ": " + said(errno));
  if (d == "registry") {
    // The administrator's alone: the hives a member wrote there (the earlier recipe let them).
    const Fd listing(openat(node.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::function<void(int, const std::string&)> walk = [&](int at, const std::string& rel) {
      for (const std::string& n : namesIn(at)) {
        const Fd entry(openat(at, n.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat e {};
        if (!entry || fstat(entry.get(), &e) != 0) continue;
        if (!S_ISDIR(e.st_mode) && (!S_ISREG(e.st_mode) || e.st_nlink != 1)) continue;
        if (me_ == 0 && e.st_uid != admin_ && !rs::setOwner(entry.get(), admin_, static_cast<gid_t>(-1)))
          notdone_.push_back(rel + "/" + n + ": " + said(errno));
        if (e.st_uid != admin_ && me_ != 0) {
          notdone_.push_back(rel + "/" + n + " is " + userName(e.st_uid) + "'s: only root gives it to the administrator; as root: " +
                             setupCommand_);
          continue;
        }
        if ((e.st_gid != gid_ && !rs::setOwner(entry.get(), static_cast<uid_t>(-1), gid_)) ||
            ((e.st_mode & S_IWGRP) && !rs::setMode(entry.get(), e.st_mode & 07777 & ~static_cast<mode_t>(S_IWGRP))))
          notdone_.push_back(rel + "/" + n + ": " + said(errno));
        if (S_ISDIR(e.st_mode)) {
          const Fd inner(openat(at, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
          if (inner) walk(inner.get(), rel + "/" + n);
        }
      }
    };
    if (listing) walk(listing.get(), d);
  } else if (d != "users" && d != "outbox" && d != "tmp") {
    shareShipped(d);
  }
  if (d == "protocols") layStoreFile(parent.get());
  // What root made in the administrator's folders (a restore) is the administrator's again.
  if (me_ == 0 && admin_ != 0 && (d == "tmp" || d == "protocols")) {
    const Fd held(openat(parent.get(), baseOf(d).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (held) giveBack(held.get(), d, admin_, false);
  }
  struct stat after {};
  fstat(node.get(), &after);
  if (was != describe(after)) laid_.push_back(d + " (" + was + ": now " + describe(after) + ")");
}

void Tool::layoutApply() {
  // The root itself: the group's, closed to others, nobody but the administrator adds at its top.
  struct stat st {};
  fstat(rootFd_.get(), &st);
  if ((st.st_gid != gid_ && !rs::setOwner(rootFd_.get(), static_cast<uid_t>(-1), gid_)) ||
      !rs::setMode(rootFd_.get(), ((st.st_mode & 07777) | S_IRGRP | S_IXGRP | S_ISGID) & ~static_cast<mode_t>(S_IWGRP | S_IRWXO)))
    notdone_.push_back(root_ + ": " + said(errno));
  mendProducts();
  for (const LayStep& step : lay_) {
    const Fd users = step.action == Lay::Make || step.action == Lay::Mend ? Fd() : beneath("users");
    switch (step.action) {
      case Lay::Make:
      case Lay::Mend: layFolder(step); break;
      case Lay::Own: {
        const Fd node(users ? openat(users.get(), baseOf(step.folder).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1);
        struct stat own {};
        if (node && fstat(node.get(), &own) == 0 && own.st_uid == step.uid && (own.st_mode & 022) &&
            rs::setMode(node.get(), own.st_mode & 07777 & ~static_cast<mode_t>(022)))
          laid_.push_back(step.folder + " (writable by its user alone now)");
        break;
      }
      case Lay::Give: {
        const Fd node(users ? openat(users.get(), baseOf(step.folder).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1);
        struct stat own {};
        if (!node || fstat(node.get(), &own) != 0 || !rs::setOwner(node.get(), step.uid, static_cast<gid_t>(-1)) ||
            !rs::setMode(node.get(), own.st_mode & 07777 & ~static_cast<mode_t>(022))) {
          notdone_.push_back(step.folder + ": " + said(errno));
          break;
        }
        const Fd inner(openat(users.get(), baseOf(step.folder).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner) giveBack(inner.get(), step.folder, step.uid, true);
        laid_.push_back(step.folder + " (given to its user, uid " + std::to_string(step.uid) + ", with what it holds)");
        break;
      }
      case Lay::Aside:
      case Lay::New: {
        if (!users) {
          notdone_.push_back(step.folder + ": " + said(errno));
          break;
        }
        const std::string base = baseOf(step.folder);
        if (step.action == Lay::Aside) {
          // What another user put under a member's name is moved aside whole, never entered.
          struct stat planted {};
          fstatat(users.get(), base.c_str(), &planted, AT_SYMLINK_NOFOLLOW);
          std::string aside = base + ":planted";
          for (int n = 2; faccessat(users.get(), aside.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0; ++n)
            aside = base + ":planted-" + std::to_string(n);
          if (renameat2(users.get(), base.c_str(), users.get(), aside.c_str(), RENAME_NOREPLACE) != 0) {
            notdone_.push_back(step.folder + ": " + said(errno));
            break;
          }
          laid_.push_back(step.folder + " (what " + userName(planted.st_uid) + " put there is now users/" + aside + ")");
        }
        if (mkdirat(users.get(), base.c_str(), 0700) != 0) {
          notdone_.push_back(step.folder + ": " + said(errno));
          break;
        }
        const Fd made(openat(users.get(), base.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!made || !rs::setOwner(made.get(), step.uid, gid_) || !rs::setMode(made.get(), 0700)) {
          notdone_.push_back(step.folder + ": " + said(errno));
          break;
        }
        laid_.push_back(step.folder + " (made, its user's alone)");
        break;
      }
      case Lay::Rename: {
        // Whether the login is the departed one's renamed or a new person given the uid, only the
        // administrator knows: nothing of the old folder is given away meanwhile.
        const std::string login = userName(step.uid);
        notdone_.push_back(step.folder + ": uid " + std::to_string(step.uid) + " (" + login + ") owns users/" + step.other +
                           ", whose login " + step.other + " is gone: nothing was made or renamed. If " + login + " is " +
                           step.other + " renamed, as root: mv -T " + root_ + "/users/" + step.other + " " + root_ + "/" +
                           step.folder + "; if " + login + " is someone new, as root: mv -T " + root_ + "/users/" +
                           step.other + " " + root_ + "/users/" + step.other + ":departed; then: " + setupCommand_);
        break;
      }
    }
  }
}

bool Tool::mayFollowAt(int folderFd, const struct stat& link) const {
  struct stat folder {};
  return fstat(folderFd, &folder) == 0 && rs::mayFollowLink(folder, link, trust());
}

bool Tool::writableFolder(const std::string& rel) const {
  if (made_.count(rel)) return true;
  std::string refusal;
  const Fd folder = folderByRule(rel, &refusal);
  return folder && faccessat(folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// The check: every entry of the new installation against the root; what blocks is named.
void Tool::check() {
  std::vector<std::string> entries;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(fresh_, ec); !ec && it != decltype(it)(); it.increment(ec)) {
    const std::string rel = std::filesystem::relative(it->path(), fresh_, ec).string();
    const std::string top = rel.substr(0, rel.find('/')), base = baseOf(rel);
    const bool leftover = (base.size() > 16 && base[0] == '.' && base.compare(base.size() - 15, 9, ".upgrade-") == 0) ||
                          (rel.find('/') == std::string::npos && base.size() == 15 && base.rfind(".upgrade-", 0) == 0);
    if (top == "protocols" || top == "tmp" || top == "users" || top == "outbox" || top == "drawings" || top == "reports" ||
        leftover) {
      if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
      continue;
    }
    entries.push_back(rel);
  }
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> productBlocked;
  for (const std::string& rel : entries) {
    if (std::any_of(skipped_.begin(), skipped_.end(), [&](const std::string& s) { return rel.rfind(s + "/", 0) == 0; })) continue;
    const std::string parent = parentOf(rel), base = baseOf(rel), from = fresh_ + "/" + rel;
    struct stat entry {};
    lstat(from.c_str(), &entry);
    std::string refusal;
    const Fd folder = made_.count(parent) ? Fd() : folderByRule(parent, &refusal);
    struct stat target {};
    const bool there = folder && fstatat(folder.get(), base.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
    if (!folder && !made_.count(parent)) {
      if (!refusal.empty()) {
        skipped_.insert(parent);
        notdone_.push_back(parent + ": " + refusal);
      } else {
        blocks_.push_back(rel + " cannot be reached: " + parent + ": " + said(errno));
      }
      continue;
    }
    if (S_ISDIR(entry.st_mode)) {
      if (there && S_ISLNK(target.st_mode) && !mayFollowAt(folder.get(), target)) {
        skipped_.insert(rel);
        notdone_.push_back(rel + ": the link is " + userName(target.st_uid) +
                           "'s, in a folder other users may write: not followed, nothing below it upgraded");
      } else if (there && S_ISLNK(target.st_mode)) {
        std::string why;
        const Fd followed = folderByRule(rel, &why);
        if (!followed) {
          blocks_.push_back(rel + " is a symbolic link where the new installation has a folder");
          skipped_.insert(rel);
        }
      } else if (there && S_ISDIR(target.st_mode)) {
      } else if (there) {
        blocks_.push_back(rel + " is " + kindOf(target) + " where the new installation has a folder");
        skipped_.insert(rel);
      } else if (writableFolder(parent)) {
        made_.insert(rel);
        plan_.push_back({Action::MakeFolder, rel});
      } else {
        blocks_.push_back(rel + " cannot be made: " + parent + " may not be written by " + name());
        skipped_.insert(rel);
      }
      continue;
    }
    if (isState(rel) && there && (S_ISREG(target.st_mode) || S_ISLNK(target.st_mode))) {
      plan_.push_back({Action::State, rel});
      continue;
    }
    if (there && S_ISLNK(target.st_mode)) {
      // A link stays as it is: its file is never written through; the new one goes beside it.
      if (!writableFolder(parent)) blocks_.push_back(rel + ".new cannot be made: " + parent + " may not be written by " + name());
      else plan_.push_back({mayFollowAt(folder.get(), target) ? Action::Beside : Action::BesideUnfollowed, rel});
      continue;
    }
    if (there && !S_ISREG(target.st_mode)) {
      blocks_.push_back(rel + " is " + kindOf(target) + " where the new installation has a file");
      continue;
    }
    if (there) {
      if (isOffice(rel) && !S_ISLNK(entry.st_mode)) {
        const auto now = readAt(folder.get(), base);
        std::string newText;
        const Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
        if (now && in && readAll(in.get(), newText) && *now == newText) {
          plan_.push_back({Action::Same, rel});
          continue;
        }
        const auto old = shippedOld_.find(rel);
        if (!now || old == shippedOld_.end() || upgraderoot::sha256Hex(*now) != old->second) {
          if (!writableFolder(parent)) blocks_.push_back(rel + ".new cannot be made: " + parent + " may not be written by " + name());
          plan_.push_back({Action::Changed, rel});
          continue;
        }
      }
      if (!writableFolder(parent)) {
        blocks_.push_back(rel + " cannot be replaced: " + parent + " may not be written by " + name());
      } else if (me_ != 0 && !userInGroup(me_, target.st_gid) && !(layout_ && target.st_uid == me_ && S_ISREG(target.st_mode))) {
        productBlocked.push_back(rel + " cannot keep its group " + groupName(target.st_gid) + ": " + name() + " is no member of it");
      } else {
        plan_.push_back({Action::Replace, rel});
      }
    } else if (writableFolder(parent)) {
      plan_.push_back({Action::Add, rel});
    } else {
      blocks_.push_back(rel + " cannot be added: " + parent + " may not be written by " + name());
    }
  }
  // Files whose group the administrator is no member of: one line, with the command that mends them.
  if (!productBlocked.empty()) {
    std::string line = productBlocked.front();
    if (productBlocked.size() > 1) line += " (and " + std::to_string(productBlocked.size() - 1) + " files more the same way)";
    struct stat rootSt {};
    fstat(rootFd_.get(), &rootSt);
    line += layout_ ? "; root gives them the root's group: as root: " + setupCommand_
                    : "; root may give them a group of " + name() + "'s: as root: chgrp -R GROUP " + root_;
    blocks_.push_back(line);
  }
  if (faccessat(rootFd_.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
    blocks_.push_back(root_ + " may not be written by " + name() + ": the new files are staged there");
  // The space the new files take while staged: checked with the rest, before anything is replaced.
  unsigned long long need = 0;
  for (const Step& s : plan_) {
    if (s.action == Action::Replace || s.action == Action::Add || s.action == Action::Changed || s.action == Action::Beside ||
        s.action == Action::BesideUnfollowed) {
      struct stat st {};
      if (lstat((fresh_ + "/" + s.rel).c_str(), &st) == 0) need += static_cast<unsigned long long>(st.st_size);
    }
  }
  struct statvfs vfs {};
  if (fstatvfs(rootFd_.get(), &vfs) == 0) {
    const unsigned long long free = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
    if (need + 1048576 > free)
      blocks_.push_back(root_ + " has " + std::to_string(free) + " bytes free; the upgrade stages " + std::to_string(need) +
                        " bytes of new files there (and 1 MiB to spare)");
  }
}

void Tool::removeLeftovers() {
  // What earlier runs staged and left (killed on the way): the staging folders at the top, and
  // the staged files of older versions beside their files. Only the upgrader's own.
  int removed = 0;
  std::function<void(int)> removeTree = [&](int at) {
    for (const std::string& n : namesIn(at)) {
      struct stat st {};
      if (fstatat(at, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        const Fd inner(openat(at, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner) removeTree(inner.get());
        unlinkat(at, n.c_str(), AT_REMOVEDIR);
      } else {
        unlinkat(at, n.c_str(), 0);
      }
    }
  };
  auto isStage = [](const std::string& n) { return n.size() == 15 && n.rfind(".upgrade-", 0) == 0; };
  auto isStaged = [](const std::string& n) {
    return n.size() > 16 && n[0] == '.' && n.compare(n.size() - 15, 9, ".upgrade-") == 0;
  };
  std::set<std::string> folders{""};
  for (const Step& s : plan_) folders.insert(parentOf(s.rel));
  for (const std::string& f : folders) {
    const Fd folder = beneath(f);
    for (const std::string& n : folder ? namesIn(folder.get()) : std::vector<std::string>{}) {
      struct stat st {};
      if ((!(f.empty() && isStage(n)) && !isStaged(n)) || fstatat(folder.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          st.st_uid != me_)
        continue;
      if (S_ISDIR(st.st_mode) && f.empty() && isStage(n)) {
        const Fd inner(openat(folder.get(), n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (inner) removeTree(inner.get());
        if (unlinkat(folder.get(), n.c_str(), AT_REMOVEDIR) == 0) ++removed;
      } else if (S_ISREG(st.st_mode) && isStaged(n) && unlinkat(folder.get(), n.c_str(), 0) == 0) {
        ++removed;
      }
    }
  }
  leftovers_ = removed;
}

// Puts a copy of the new installation's file `rel` at `name` in the held folder `parent`: staged,
// given the owner, group, modes and ACL of the file it replaces (or, for a new file, the folder's
// sharing group), renamed there. Why it failed is kept in `why` (the disk may be full).
bool Tool::installFile(const std::string& rel, int parent, const std::string& name, bool replacing, std::string& why) {
  const std::string staged = std::to_string(++serial_);
  const std::string from = fresh_ + "/" + rel;
  struct stat src {};
  if (lstat(from.c_str(), &src) != 0) return why = said(errno), false;
  auto fail = [&](int error) {
    unlinkat(stageFd_.get(), staged.c_str(), 0);
    why = said(error);
    return false;
  };
  if (S_ISLNK(src.st_mode)) {
    char target[PATH_MAX];
    const ssize_t n = readlink(from.c_str(), target, sizeof target - 1);
    if (n < 0) return fail(errno);
    target[n] = 0;
    if (symlinkat(target, stageFd_.get(), staged.c_str()) != 0) return fail(errno);
  } else {
    const Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    if (!in || !readAll(in.get(), text)) return fail(errno);
    const Fd out(openat(stageFd_.get(), staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out || !writeAll(out.get(), text)) return fail(errno ? errno : EIO);
    const timespec times[2] = {src.st_atim, src.st_mtim};
    futimens(out.get(), times);
    mode_t mode = src.st_mode & 07777;
    if (replacing) {
      const Fd like(openat(parent, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      struct stat old {};
      if (!like || fstat(like.get(), &old) != 0 || !S_ISREG(old.st_mode)) return fail(like ? EINVAL : errno);
      if (fchown(out.get(), me_ == 0 ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) != 0) return fail(errno);
      if (fchmod(out.get(), old.st_mode & 07777) != 0) return fail(errno);
      if (const auto acl = aclOf(like.get()); acl && fsetxattr(out.get(), "system.posix_acl_access", acl->data(), acl->size(), 0) != 0)
        return fail(errno);
      mode = 0;
    } else {
      struct stat folder {};
      if (fstat(parent, &folder) == 0 && (folder.st_mode & S_ISGID)) {
        // A folder the group shares: a new file is the group's too.
        if (fchown(out.get(), static_cast<uid_t>(-1), folder.st_gid) != 0) return fail(errno);
        if (folder.st_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
      }
    }
    if (mode && fchmod(out.get(), mode) != 0) return fail(errno);
    if (fsync(out.get()) != 0) return fail(errno);
  }
  if (renameat(stageFd_.get(), staged.c_str(), parent, name.c_str()) != 0) return fail(errno);
  return true;
}

int Tool::upgrade() {
  removeLeftovers();
  for (int attempt = 0; attempt < 16 && !stageFd_; ++attempt) {
    stageName_ = ".upgrade-" + rs::unpredictableSuffix();
    if (mkdirat(rootFd_.get(), stageName_.c_str(), 0700) == 0)
      stageFd_ = Fd(openat(rootFd_.get(), stageName_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    else if (errno != EEXIST)
      break;
  }
  if (!stageFd_) return std::cerr << "upgrade-root: cannot stage in " << root_ << ": " << said(errno) << "\n", 1;
  for (const Step& s : plan_) {
    const std::string parent = parentOf(s.rel), base = baseOf(s.rel);
    std::string refusal, why;
    const Fd folder = folderByRule(parent, &refusal);
    if (!folder) {
      notdone_.push_back(s.rel + ": " + (refusal.empty() ? said(errno) : refusal));
      continue;
    }
    switch (s.action) {
      case Action::MakeFolder:
        if (mkdirat(folder.get(), base.c_str(), 0777) != 0) notdone_.push_back(s.rel + ": " + said(errno));
        break;
      case Action::State: kept_.push_back(s.rel + " (the office's settings)"); break;
      case Action::Same: ++same_; break;
      case Action::Replace: {
        struct stat old {};
        fstatat(folder.get(), base.c_str(), &old, AT_SYMLINK_NOFOLLOW);
        if (installFile(s.rel, folder.get(), base, true, why)) {
          replaced_.push_back(s.rel);
          if (me_ != 0 && old.st_uid != me_)
            notdone_.push_back(s.rel + ": its owner " + userName(old.st_uid) + " could not be kept (only root may give a file "
                               "away): it is " + name() + "'s now");
        } else {
          notdone_.push_back(s.rel + ": " + why);
        }
        break;
      }
      case Action::Add:
        if (installFile(s.rel, folder.get(), base, false, why)) added_.push_back(s.rel);
        else notdone_.push_back(s.rel + ": " + why);
        break;
      case Action::Changed:
      case Action::Beside:
      case Action::BesideUnfollowed: {
        // NAME.new is a new file: the folder's modes, not those of the file kept beside it.
        struct stat link {};
        fstatat(folder.get(), base.c_str(), &link, AT_SYMLINK_NOFOLLOW);
        if (!installFile(s.rel, folder.get(), base + ".new", false, why)) {
          notdone_.push_back(s.rel + ".new: " + why);
        } else if (s.action == Action::Changed) {
          kept_.push_back(s.rel + " (changed here; the new one is beside it: " + s.rel + ".new)");
        } else if (s.action == Action::Beside) {
          kept_.push_back(s.rel + " (a link, left as it is; the new one is beside it: " + s.rel + ".new)");
        } else {
          kept_.push_back(s.rel + " (a link of " + userName(link.st_uid) + "'s in a folder other users may write: not "
                          "followed, left as it is; the new one is beside it: " + s.rel + ".new)");
        }
        break;
      }
    }
  }
  unlinkat(rootFd_.get(), stageName_.c_str(), AT_REMOVEDIR);
  for (const std::string& r : replaced_) std::cout << "replaced: " << r << "\n";
  for (const std::string& r : added_) std::cout << "added: " << r << "\n";
  for (const std::string& r : kept_) std::cout << "kept: " << r << "\n";
  if (leftovers_) std::cout << "removed: " << leftovers_ << " leftovers of an earlier upgrade killed on the way\n";
  for (const std::string& r : notdone_) std::cout << "not done: " << r << "\n";
  std::cout.flush();
  const std::string summary = std::to_string(replaced_.size()) + " files replaced, " + std::to_string(added_.size()) +
                              " added, " + std::to_string(kept_.size()) + " kept, " + std::to_string(same_) + " the same already";
  if (!notdone_.empty()) {
    std::cerr << "upgrade-root: " << root_ << " upgraded from " << fresh_ << ": " << summary << "; " << notdone_.size()
              << " not done (above)\n";
    return 1;
  }
  std::cout << "upgrade-root: " << root_ << " upgraded from " << fresh_ << ": " << summary << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Tool tool;
  return tool.run(argc, argv);
}
