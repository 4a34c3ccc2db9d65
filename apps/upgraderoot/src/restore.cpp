// What a restore leaves in a root: without owners (tar --no-same-owner by root), root's files in
// the administrator's folders and in those the group shares, which only root gives back or names;
// by anyone, the links of the group's folders as the restorer's, named where they lead out.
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

#include "tool.h"

namespace upgraderoot {

namespace {

// How a file root owns after a restore is laid out: the group's work (the group's write bit) or
// its owner's alone, whom nothing here names.
bool groupsWork(const struct stat& st) { return (st.st_mode & S_IWGRP) != 0; }

// "protocols/P.txt" or "protocols/P.txt and 3 more in protocols/".
std::string firstAndMore(const std::string& first, int count, const std::string& top) {
  return first + (count > 1 ? " and " + std::to_string(count - 1) + " more in " + top + "/" : "");
}

}  // namespace

// Root's files in the administrator's folders and in the group's (a restore by tar
// --no-same-owner): only root gives them back; another who runs the tool is told root's command.
void Tool::checkRestored() {
  if (me_ == 0) return;
  std::map<std::string, std::pair<std::string, int>> found;   // top folder -> first, count
  walkShared([&](int, const std::string& rel, const struct stat& st) {
    const std::string top = rel.substr(0, rel.find('/'));
    if (top == "tmp" || S_ISLNK(st.st_mode)) return false;
    const bool dir = S_ISDIR(st.st_mode);
    if (st.st_uid == 0 && !shippedNew_.count(rel) && (dir || S_ISREG(st.st_mode)) &&
        !(groupsWork(st) && userInGroup(admin_, st.st_gid))) {
      auto& [first, count] = found[top];
      if (count++ == 0) first = rel;
      return false;
    }
    return dir && (st.st_uid == 0 || st.st_uid == admin_);
  });
  for (const auto& [top, first] : found)
    blocks_.push_back(firstAndMore(first.first, first.second, top) +
                      " are root's (restored without owners?), in a folder the group shares: only root gives them back "
                      "or names whose they are; as root: " + setupCommand_);
  for (const char* d : {"tmp", "registry"}) {
    const Fd folder = beneath(d);
    if (!folder) continue;
    int count = 0;
    std::string first;
    for (const std::string& n : namesIn(folder.get())) {
      struct stat st {};
      if (n.rfind("calchost-", 0) == 0) continue;
      if (fstatat(folder.get(), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == 0 && !S_ISLNK(st.st_mode) &&
          count++ == 0)
        first = std::string(d) + "/" + n;
    }
    if (count > 0)
      blocks_.push_back(firstAndMore(first, count, d) +
                        " are root's (restored without owners?), where the administrator's programs write: only root "
                        "gives them to " + userName(admin_) + "; as root: " + setupCommand_);
  }
}

// What root owns in the folders the group shares (the shipped files aside, which the layout lays
// out), as a restore without owners leaves the members' and the administrator's files there: a
// file or folder of the group's work (the group's write bit) is given to the administrator with
// the root's group, so the members work with it again; one its owner kept to themselves is
// nobody's to guess: it stays as it is, named with root's command.
void Tool::mendRestored() {
  if (me_ != 0 || admin_ == 0) return;
  std::map<std::string, std::pair<std::string, int>> unknown;   // top folder -> first, count
  int given = 0;
  walkShared([&](int dirfd, const std::string& rel, const struct stat& st) {
    const std::string top = rel.substr(0, rel.find('/'));
    if (top == "tmp" || S_ISLNK(st.st_mode)) return false;
    const bool dir = S_ISDIR(st.st_mode);
    if (st.st_uid != 0 || shippedNew_.count(rel)) return dir && (st.st_uid == 0 || st.st_uid == admin_);
    if (!dir && (!S_ISREG(st.st_mode) || st.st_nlink != 1)) return false;   // a hard link may be a file of elsewhere
    if (!groupsWork(st)) {
      auto& [first, count] = unknown[top];
      if (count++ == 0) first = rel;
      return false;
    }
    const Fd node(openat(dirfd, baseOf(rel).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (!node || fstat(node.get(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) return false;
    if (!rs::setOwner(node.get(), admin_, gid_)) {
      notdone_.push_back(rel + ": " + said(errno));
      return false;
    }
    ++given;
    return dir;
  });
  if (given > 0)
    laid_.push_back(std::to_string(given) + " files and folders of the group's work that root owned in the folders the "
                    "group shares (as a restore without owners leaves them): now " + userName(admin_) + "'s, of the group " +
                    gname_);
  for (const auto& [top, first] : unknown)
    notdone_.push_back(firstAndMore(first.first, first.second, top) +
                       ": root's, and writable by their owner alone, as a restore without owners (tar --no-same-owner) "
                       "leaves what a member or the administrator kept to themselves: whose they are is not known here, "
                       "so none was given to anyone; as root, give each to its owner (chown USER " + root_ + "/" +
                       first.first + "), or restore the root with its owners (docs/root.md)");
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

void Tool::walkShared(const std::function<bool(int dirfd, const std::string& rel, const struct stat& st)>& visit) const {
  std::vector<std::string> tops(std::begin(kSharedFolders), std::end(kSharedFolders));
  tops.push_back("outbox");
  for (char letter = 'a'; letter <= 'z'; ++letter)
    if (letter != 'c') tops.push_back(std::string("drive_") + letter);
  std::function<void(int, const std::string&, int)> walk = [&](int at, const std::string& rel, int depth) {
    for (const std::string& n : namesIn(at)) {
      struct stat st {};
      if (fstatat(at, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (!visit(at, rel + "/" + n, st) || !S_ISDIR(st.st_mode) || depth >= 64) continue;
      const Fd inner(openat(at, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (inner) walk(inner.get(), rel + "/" + n, depth + 1);
    }
  };
  for (const std::string& top : tops) {
    if (std::any_of(tops.begin(), tops.end(), [&](const std::string& t) { return top.rfind(t + "/", 0) == 0; }))
      continue;   // walked from its parent
    const Fd folder = beneath(top, O_RDONLY | O_DIRECTORY);
    if (folder) walk(folder.get(), top, 0);
  }
}

// A link in a folder the group writes that leads out of the root is never followed (the
// resolver's rule): whoever made it, it is named, as a restore makes every member's link the
// restorer's; and so is one that leads into what another user keeps to themselves in the root,
// which only that user's own link leads into.
void Tool::nameOutwardLinks() {
  walkShared([&](int dirfd, const std::string& rel, const struct stat& st) {
    // A FIFO or device of root's or the administrator's there is one a restore may have made theirs:
    // no program of another user writes to it.
    if ((S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) && (st.st_uid == 0 || st.st_uid == admin_)) {
      struct stat folder {};
      if (fstat(dirfd, &folder) == 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)))
        outward_.push_back(rel + ": " + (S_ISFIFO(st.st_mode) ? "a FIFO" : "a device") + " of " + userName(st.st_uid) +
                           "'s in a folder the group writes, as a restore leaves a member's: no program of another user "
                           "writes to it (rm " + root_ + "/" + rel + " removes it)");
      return false;
    }
    if (!S_ISLNK(st.st_mode)) return !(rel.rfind("tmp/calchost-", 0) == 0);
    struct stat folder {};
    std::string target;
    uid_t keeper = 0;
    if (fstat(dirfd, &folder) != 0 || !(folder.st_mode & (S_IWGRP | S_IWOTH))) return false;
    const rs::Leads leads = rs::whereLinkLeads(dirfd, baseOf(rel), trust(), &target, nullptr, &keeper);
    if (leads == rs::Leads::Out)
      outward_.push_back(rel + ": a link of " + userName(st.st_uid) + "'s to " + target +
                         ", out of the root from a folder the group writes: no program follows it (rm " + root_ + "/" +
                         rel + " removes it)");
    else if (leads == rs::Leads::Kept && keeper != st.st_uid)
      outward_.push_back(rel + ": a link of " + userName(st.st_uid) + "'s to " + target + ", into what " +
                         userName(keeper) + " keeps to themselves, from a folder the group writes: only a link of " +
                         userName(keeper) + "'s own is followed there (rm " + root_ + "/" + rel + " removes it)");
    return false;
  });
}

}  // namespace upgraderoot
