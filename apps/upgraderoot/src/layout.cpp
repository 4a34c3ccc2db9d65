// The layout of a root a group shares (--setup, and every upgrade of such a root): the shared
// folders the group's, users/ with a folder of each member's own, registry/ the administrator's
// alone; only those folders and what the installation ships are changed, through descriptors.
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
#include "win/root.h"

namespace upgraderoot {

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
  checkRestored();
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

// At --setup, gives the shipped files and folders below a folder of the shared ones that are the
// administrator's or root's the group and the group's bits; the profiles that name programs stay
// the administrator's alone to write. A member's own file or folder is never changed; nothing is
// reached through a link.
void Tool::shareShipped(const std::string& folder) {
  std::set<std::string> paths;
  for (const std::string& file : shippedNew_) {
    if (file.rfind(folder + "/", 0) != 0) continue;
    for (std::string p = file; p.size() > folder.size(); p = parentOf(p)) paths.insert(p);
  }
  for (const std::string& p : paths) {
    const Fd parent = beneath(parentOf(p));
    if (!parent) continue;
    const Fd node(openat(parent.get(), baseOf(p).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!node || fstat(node.get(), &st) != 0) continue;
    const bool dir = S_ISDIR(st.st_mode);
    if (!dir && namesPrograms(p)) {
      layAdministrators(node.get(), p, st);
      continue;
    }
    if ((!dir && !S_ISREG(st.st_mode)) || (st.st_uid != admin_ && st.st_uid != 0)) continue;
    if (!dir && st.st_nlink != 1) continue;   // a hard link may be a file of elsewhere
    const mode_t want = (st.st_mode & 07777) | (dir ? (S_IRWXG | S_ISGID) : (S_IRGRP | S_IWGRP));
    if ((st.st_gid != gid_ && !rs::setOwner(node.get(), static_cast<uid_t>(-1), gid_)) ||
        ((st.st_mode & 07777) != want && !rs::setMode(node.get(), want)))
      notdone_.push_back(p + ": " + said(errno));
  }
}

// A profile that names programs (namesPrograms): the group's to read, nobody's but the
// administrator's to write. One another user made is named with the command that mends it.
void Tool::layAdministrators(int node, const std::string& rel, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || (st.st_uid != admin_ && st.st_uid != 0)) {
    notdone_.push_back(rel + " is " + kindOf(st) + " of " + userName(st.st_uid) + "'s: it names the programs every member "
                       "runs, so the administrator's alone writes it; look at what it names, then as root: chown " +
                       userName(admin_) + " " + root_ + "/" + rel + " && chmod go-w " + root_ + "/" + rel);
    return;
  }
  const mode_t want = ((st.st_mode & 07777) | S_IRGRP) & ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
  if ((st.st_gid != gid_ && !rs::setOwner(node, static_cast<uid_t>(-1), gid_)) ||
      ((st.st_mode & 07777) != want && !rs::setMode(node, want)))
    notdone_.push_back(rel + ": " + said(errno));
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
  // The group's bits are given at --setup and to a folder made now; an upgrade keeps the modes the
  // administrator chose (`chmod -R g-w windows`) and only narrows what would let a member act as
  // another.
  const bool widen = setup_ || !existed;
  mode_t mode = st.st_mode & 07777;
  if (d == "users") mode = 02750;
  else if (d == "outbox") mode = 03770;   // nobody removes or renames another's name there
  else if (d == "tmp") mode = widen ? 03770 : mode | S_ISVTX;
  else if (d == "registry") mode &= ~static_cast<mode_t>(S_IWGRP);
  // Nobody but the administrator replaces or renames the profiles in windows/ that name the
  // programs the members run and where their mail goes (win.ini, sysprobe.ini).
  else if (widen) mode |= S_IRWXG | S_ISGID | (d == "windows" ? S_ISVTX : 0);
  // Nobody removes or renames another's protocol.
  if (d == "protocols") mode |= S_ISVTX;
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
  } else if (d != "users" && d != "outbox" && d != "tmp" && setup_) {
    shareShipped(d);
  }
  if (d == "protocols") layStoreFile(parent.get());
  // What root made in the administrator's temporary folder (a restore) is the administrator's again.
  if (me_ == 0 && admin_ != 0 && d == "tmp") {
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
  mendRestored();
}

}  // namespace upgraderoot
