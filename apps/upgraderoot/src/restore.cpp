// What a restore without owners (tar --no-same-owner by root) leaves in a root: root's files in
// the administrator's folders, which only root gives back.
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

// Root's files in the administrator's folders (a restore by tar --no-same-owner): only root
// gives them back; another who runs the tool is told root's command.
void Tool::checkRestored() {
  if (me_ == 0) return;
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
    if (top.find('/') != std::string::npos) continue;   // walked from its parent
    const Fd folder = beneath(top, O_RDONLY | O_DIRECTORY);
    if (folder) walk(folder.get(), top, 0);
  }
}

// A link in a folder the group writes that leads out of the root is never followed (the
// resolver's rule): whoever made it, it is named, as a restore makes every member's link the
// restorer's.
void Tool::nameOutwardLinks() {
  walkShared([&](int dirfd, const std::string& rel, const struct stat& st) {
    if (!S_ISLNK(st.st_mode)) return !(rel.rfind("tmp/calchost-", 0) == 0);
    struct stat folder {};
    std::string target;
    if (fstat(dirfd, &folder) != 0 || !(folder.st_mode & (S_IWGRP | S_IWOTH)) ||
        rs::whereLinkLeads(dirfd, baseOf(rel), trust(), &target) != rs::Leads::Out)
      return false;
    outward_.push_back(rel + ": a link of " + userName(st.st_uid) + "'s to " + target +
                       ", out of the root from a folder the group writes: no program follows it (rm " + root_ + "/" + rel +
                       " removes it)");
    return false;
  });
}

}  // namespace upgraderoot
