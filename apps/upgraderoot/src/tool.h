// upgrade-root's rooms share the tool's state (what it checked, plans and has done) and a few
// helpers that read names, texts and owners through held descriptors. The rooms: main.cpp (the
// command line), layout.cpp (a root a group shares), restore.cpp (what a restore without owners
// leaves), upgrade.cpp (the check and the replacement of the shipped files).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/resolve.h"

namespace upgraderoot {

namespace rs = win::resolve;
using rs::Fd;

std::string said(int error);
std::string userName(uid_t uid);
std::string groupName(gid_t gid);
// "a folder", "a FIFO", ... by what an lstat found.
std::string kindOf(const struct stat& st);
std::string parentOf(const std::string& rel);
std::string baseOf(const std::string& rel);
// Whether a user belongs to a group (by their own group or the group's list).
bool userInGroup(uid_t uid, gid_t gid);
bool readAll(int fd, std::string& out);
bool writeAll(int fd, std::string_view data);
// A regular file's text, opened in a held folder without following a link and without waiting.
std::optional<std::string> readAt(int dirfd, const std::string& name);
// The names in a held folder, "." and ".." left out (none when it cannot be listed).
std::vector<std::string> namesIn(int dirfd);
// An installation's record of what it ships (bin/shipped.sha256, sha256sum's lines): path -> hash.
std::map<std::string, std::string> recordIn(int bin);
// The ACL entries (setfacl's) of a file, through its descriptor.
std::optional<std::string> aclOf(int fd);

// The folders more than one user of a root a group shares writes.
inline constexpr const char* kSharedFolders[] = {"protocols", "tmp",  "windows", "windows/system", "windows/system32",
                                                 "data",      "bin/Mat", "drive_c"};
// The settings and profiles: kept whatever they hold (protocols/, tmp/, users/ and outbox/ are
// never shipped).
bool isState(const std::string& rel);
// The folders the root's users write (docs/root.md makes them the group's).
bool isOffice(const std::string& rel);
// The profiles that name the programs the members run and where their mail goes: windows/'s own
// (win.ini's [MAIL] Sendmail, sysprobe.ini's support mailboxes), the administrator's alone to write.
bool namesPrograms(const std::string& rel);

std::string usage(const std::string& fresh);

// One run of the tool: the root and the installation, who runs it, and what it checked, plans
// and did. It checks the whole root first; what blocks is named and nothing is changed.
class Tool {
 public:
  int run(int argc, char** argv);

 private:
  // AsideFile and AsideFolder move what another user put under the name aside, then add the new
  // file or make the folder.
  enum class Action { MakeFolder, State, Same, Replace, Add, Changed, Beside, BesideUnfollowed, AsideFile, AsideFolder };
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

  rs::Trust trust() const { return {me_, admin_, rootDevice_, rootInode_}; }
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
  void layAdministrators(int node, const std::string& rel, const struct stat& st);
  void checkRestored();
  void mendRestored();
  // Every entry of the folders more than one user writes, depth first, no link followed; `visit`
  // answers whether to go into a folder.
  void walkShared(const std::function<bool(int dirfd, const std::string& rel, const struct stat& st)>& visit) const;
  void nameOutwardLinks();
  void giveBack(int dirfd, const std::string& rel, uid_t to, bool deep);
  void mendProducts();
  std::vector<std::pair<uid_t, std::string>> members() const;
  void check();
  int upgrade();
  void removeLeftovers();
  bool installFile(const std::string& rel, int parent, const std::string& name, bool replacing, std::string& why);
  bool writableFolder(const std::string& rel) const;
  // Whether what stands under a shipped name (lstat `st`) is another user's, put there in a folder
  // they write: moved aside rather than stopping the upgrade. Else the block that names it.
  bool plantedByAnother(const struct stat& st) const;
  std::string blockedBy(const std::string& rel, const struct stat& st, const char* shipped) const;
  bool moveAside(int folder, const std::string& rel, std::string& aside, std::string& why);
  bool mayFollowAt(int folderFd, const struct stat& link) const;

  std::string fresh_, root_, gname_, setupCommand_;
  Fd rootFd_, stageFd_;
  std::string stageName_;
  uid_t me_ = 0, admin_ = 0;
  dev_t rootDevice_ = 0;
  ino_t rootInode_ = 0;
  bool setup_ = false, layout_ = false;
  gid_t gid_ = 0;
  std::vector<std::string> blocks_, notdone_, laid_, replaced_, added_, kept_;
  std::vector<std::string> outward_;   // links in the group's folders that lead out of the root
  std::vector<Step> plan_;
  std::vector<LayStep> lay_;
  std::set<std::string> made_, skipped_;
  std::map<std::string, std::string> shippedOld_;   // the root's record: path -> hash
  std::set<std::string> shippedNew_;                // what the new installation ships in the users' folders
  int same_ = 0, serial_ = 0, leftovers_ = 0;
  std::vector<std::string> productGroups_;   // files whose group the administrator is no member of
};

}  // namespace upgraderoot
