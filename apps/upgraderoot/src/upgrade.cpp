// The upgrade of a root from the installation this tool belongs to: every entry checked first,
// then what is left of an earlier upgrade removed and each shipped file staged and renamed into
// place, keeping the owner, group, modes and ACL of the file it replaces.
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
#include "tool.h"

namespace upgraderoot {

// The rule weighs the link together with the folder that holds it, so that folder is read through
// its descriptor first. When it cannot be read the answer is no, and the callers treat the link as
// one not to follow.
bool Tool::mayFollowAt(int folderFd, const struct stat& link) const {
  struct stat folder {};
  return fstat(folderFd, &folder) == 0 && rs::mayFollowLink(folder, link, trust());
}

// Another user here means neither the one running the tool, nor the administrator, nor root. A
// symbolic link never counts: check() handles links in branches of their own, and moveAside()
// refuses to move one.
bool Tool::plantedByAnother(const struct stat& st) const {
  return !S_ISLNK(st.st_mode) && st.st_uid != me_ && st.st_uid != admin_ && st.st_uid != 0;
}

// Builds the text of a block and moves nothing itself; the mv command in it is for the reader to
// run.
std::string Tool::blockedBy(const std::string& rel, const struct stat& st, const char* shipped) const {
  const std::string path = root_ + "/" + rel;
  return rel + " is " + kindOf(st) + " where the new installation has " + shipped + " (" + userName(st.st_uid) +
         " made it): move it away (mv -T " + path + " " + path + ":aside) and upgrade again";
}

// Renames what another user put under `rel`'s name in the held folder to NAME:planted (or
// NAME:planted-2, ...), never over anything, and only while it is still theirs.
bool Tool::moveAside(int folder, const std::string& rel, std::string& aside, std::string& why) {
  const std::string base = baseOf(rel);
  struct stat st {};
  // The entry is looked at again because time has passed since check() planned the move. If it is
  // gone, has become a link or now belongs to someone trusted, the move is refused and `why` says
  // so.
  if (fstatat(folder, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return why = said(errno), false;
  if (!plantedByAnother(st)) return why = "it is " + kindOf(st) + " of " + userName(st.st_uid) + "'s now", false;
  std::string name = base + ":planted";
  // For win.ini the names tried are win.ini:planted, win.ini:planted-2 and so on up to
  // win.ini:planted-999. Links are not followed in the probe, so a dangling link also counts as a
  // name taken.
  for (int n = 2; faccessat(folder, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0 && n < 1000; ++n)
    name = base + ":planted-" + std::to_string(n);
  // The probe above only picks a likely name. RENAME_NOREPLACE makes the kernel refuse if
  // something took that name in the meantime, so nothing is overwritten.
  if (renameat2(folder, base.c_str(), folder, name.c_str(), RENAME_NOREPLACE) != 0) return why = said(errno), false;
  aside = (parentOf(rel).empty() ? "" : parentOf(rel) + "/") + name;
  return true;
}

bool Tool::writableFolder(const std::string& rel) const {
  // A folder in made_ is only planned and cannot be probed yet. It counts as writable because this
  // run will create it.
  if (made_.count(rel)) return true;
  std::string refusal;
  const Fd folder = folderByRule(rel, &refusal);
  // Adding or renaming an entry needs both write and search permission on the folder. AT_EACCESS
  // asks for the effective user, the one the later calls run as.
  return folder && faccessat(folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// The check: every entry of the new installation against the root; what blocks is named.
void Tool::check() {
  std::vector<std::string> entries;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(fresh_, ec); !ec && it != decltype(it)(); it.increment(ec)) {
    const std::string rel = std::filesystem::relative(it->path(), fresh_, ec).string();
    const std::string top = rel.substr(0, rel.find('/')), base = baseOf(rel);
    // Two shapes of staging names are recognised, both ending in ".upgrade-" (9 characters) and a
    // 6-character suffix, 15 in all. ".win.ini.upgrade-a1b2c3" has 23 characters, so the marker is
    // looked for at 23 - 15 = 8. The bare ".upgrade-a1b2c3" counts only at the top of the
    // installation.
    const bool leftover = (base.size() > 16 && base[0] == '.' && base.compare(base.size() - 15, 9, ".upgrade-") == 0) ||
                          (rel.find('/') == std::string::npos && base.size() == 15 && base.rfind(".upgrade-", 0) == 0);
    if (top == "protocols" || top == "tmp" || top == "users" || top == "outbox" || top == "drawings" || top == "reports" ||
        leftover) {
      // Without this the walk would go into a leftover staging folder, and a file in it such as
      // ".upgrade-a1b2c3/1" matches neither shape above, so it would be taken for a shipped file.
      if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
      continue;
    }
    entries.push_back(rel);
  }
  // Sorting puts a folder before its contents, as "data" sorts before "data/x". The loop below
  // needs this to have made_ and skipped_ filled before it reaches the children, and upgrade()
  // needs it to create folders before the files in them.
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> productBlocked;
  for (const std::string& rel : entries) {
    // The added slash keeps a skipped "data" from also skipping "database".
    if (std::any_of(skipped_.begin(), skipped_.end(), [&](const std::string& s) { return rel.rfind(s + "/", 0) == 0; })) continue;
    const std::string parent = parentOf(rel), base = baseOf(rel), from = fresh_ + "/" + rel;
    struct stat entry {};
    lstat(from.c_str(), &entry);
    std::string refusal;
    // A parent in made_ is not a folder in the root yet, so it is not opened. `there` then stays
    // false and the entry is planned as new.
    const Fd folder = made_.count(parent) ? Fd() : folderByRule(parent, &refusal);
    struct stat target {};
    const bool there = folder && fstatat(folder.get(), base.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
    if (!folder && !made_.count(parent)) {
      // A refusal by the link rule leaves out this part of the tree and is reported as not done,
      // while any other failure to open the parent is a block.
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
        // mayFollowAt() accepted the link itself, but where it leads is judged only by opening it.
        // A filled `why` means the rule refused the place; an empty one means the open failed
        // otherwise, for instance because the link dangles or leads to a file.
        std::string why;
        const Fd followed = folderByRule(rel, &why);
        if (!followed && !why.empty()) {
          // Out of the root from a folder the group writes, whoever made it: nothing written there.
          skipped_.insert(rel);
          notdone_.push_back(rel + ": " + why + ": nothing below it upgraded");
        } else if (!followed) {
          blocks_.push_back(rel + " is a symbolic link where the new installation has a folder");
          skipped_.insert(rel);
        }
      } else if (there && S_ISDIR(target.st_mode)) {
      } else if (there && plantedByAnother(target) && writableFolder(parent)) {
        // Something that is no folder still stands here, yet its children can be planned as new,
        // because the AsideFolder step comes before theirs in plan_.
        made_.insert(rel);
        plan_.push_back({Action::AsideFolder, rel});
      } else if (there) {
        blocks_.push_back(blockedBy(rel, target, "a folder"));
        // With the folder skipped, its contents do not each add a block of their own.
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
    // This comes before the link test, so settings reached through a link are kept without a .new
    // beside them. Settings that are missing fall through and are added like any other file.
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
    // Links are dealt with by now, so what is left here is a folder, FIFO, socket or device under
    // the name of a shipped file.
    if (there && !S_ISREG(target.st_mode)) {
      if (plantedByAnother(target) && writableFolder(parent)) plan_.push_back({Action::AsideFile, rel});
      else blocks_.push_back(blockedBy(rel, target, "a file"));
      continue;
    }
    if (there) {
      // Contents are compared only in the folders the users write. Elsewhere a shipped file is
      // replaced whatever it holds.
      if (isOffice(rel) && !S_ISLNK(entry.st_mode)) {
        const auto now = readAt(folder.get(), base);
        std::string newText;
        const Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
        // Equality with the new file is tested before the old record, so a file that already
        // matches counts as the same even when the record does not list it.
        if (now && in && readAll(in.get(), newText) && *now == newText) {
          plan_.push_back({Action::Same, rel});
          continue;
        }
        const auto old = shippedOld_.find(rel);
        // Suppose the record has hash A and the new file hash B. A file still at A falls through
        // to be replaced, while one at C is the office's own work and gets a .new beside it. A
        // file that cannot be read or has no record counts as changed too.
        if (!now || old == shippedOld_.end() || upgraderoot::sha256Hex(*now) != old->second) {
          if (!writableFolder(parent)) blocks_.push_back(rel + ".new cannot be made: " + parent + " may not be written by " + name());
          plan_.push_back({Action::Changed, rel});
          continue;
        }
      }
      if (!writableFolder(parent)) {
        blocks_.push_back(rel + " cannot be replaced: " + parent + " may not be written by " + name());
      } else if (me_ != 0 && !userInGroup(me_, target.st_gid) && !(layout_ && target.st_uid == me_ && S_ISREG(target.st_mode))) {
        // installFile() gives the copy the old file's group, which a user other than root can do
        // only for a group they belong to. It is caught here so that the replacement does not fail
        // halfway through the upgrade.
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
    // With three such files the line names the first and adds "(and 2 files more the same way)".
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
  // Steps that stage no file are left out. A replacement counts in full, with nothing taken off
  // for the old file, so the sum leans to the high side.
  for (const Step& s : plan_) {
    if (s.action == Action::Replace || s.action == Action::Add || s.action == Action::Changed || s.action == Action::Beside ||
        s.action == Action::BesideUnfollowed || s.action == Action::AsideFile) {
      struct stat st {};
      if (lstat((fresh_ + "/" + s.rel).c_str(), &st) == 0) need += static_cast<unsigned long long>(st.st_size);
    }
  }
  struct statvfs vfs {};
  if (fstatvfs(rootFd_.get(), &vfs) == 0) {
    // f_bavail is the number of blocks open to ordinary users, counted in units of f_frsize: 1000
    // blocks of 4096 give 4096000 bytes. New files of 3100000 bytes plus the spare 1048576 make
    // 4148576, which is too much and blocks.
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
  // Empties a folder from the bottom up, since a folder can be removed only once nothing is in it.
  // Links are unlinked and not entered. Failures are passed over here; the caller's own removal
  // then fails and is not counted.
  std::function<void(int)> removeTree = [&](int at) {
    for (const std::string& n : namesIn(at)) {
      struct stat st {};
      if (fstatat(at, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        // O_NOFOLLOW covers the moment between the look and the open: a folder swapped for a link
        // in between is not entered.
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
  // The sweep covers the top of the root, where staging folders are made, and the parents of the
  // planned entries. A parent that does not exist yet cannot be opened and yields no names.
  std::set<std::string> folders{""};
  for (const Step& s : plan_) folders.insert(parentOf(s.rel));
  for (const std::string& f : folders) {
    const Fd folder = beneath(f);
    for (const std::string& n : folder ? namesIn(folder.get()) : std::vector<std::string>{}) {
      struct stat st {};
      // The name alone is not enough: an entry goes only if it also belongs to the user running
      // the tool. Staging folders are accepted at the top only, staged files in all the folders
      // swept.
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
  // The serial number is unique within the run, and the staging folder is new, so plain numbers
  // serve as names.
  const std::string staged = std::to_string(++serial_);
  const std::string from = fresh_ + "/" + rel;
  struct stat src {};
  if (lstat(from.c_str(), &src) != 0) return why = said(errno), false;
  // The error is passed in by value before unlinkat() can overwrite errno. Removing the staged
  // file also lets the staging folder be removed at the end.
  auto fail = [&](int error) {
    unlinkat(stageFd_.get(), staged.c_str(), 0);
    why = said(error);
    return false;
  };
  if (S_ISLNK(src.st_mode)) {
    char target[PATH_MAX];
    // readlink() adds no terminating zero, so one byte is held back for it. The link is copied as
    // a link and takes no owner, mode or ACL from what it replaces.
    const ssize_t n = readlink(from.c_str(), target, sizeof target - 1);
    if (n < 0) return fail(errno);
    target[n] = 0;
    if (symlinkat(target, stageFd_.get(), staged.c_str()) != 0) return fail(errno);
  } else {
    const Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    if (!in || !readAll(in.get(), text)) return fail(errno);
    // Mode 0600 keeps the copy closed to others until its final owner, group and modes are set
    // below.
    const Fd out(openat(stageFd_.get(), staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out || !writeAll(out.get(), text)) return fail(errno ? errno : EIO);
    const timespec times[2] = {src.st_atim, src.st_mtim};
    futimens(out.get(), times);
    mode_t mode = src.st_mode & 07777;
    if (replacing) {
      // O_PATH lets the old file be examined even if it may not be read. With O_NOFOLLOW a link
      // put there since the check is opened as itself, and the test for a regular file then
      // rejects it.
      const Fd like(openat(parent, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      struct stat old {};
      if (!like || fstat(like.get(), &old) != 0 || !S_ISREG(old.st_mode)) return fail(like ? EINVAL : errno);
      // An owner of -1 leaves the owner as it is, since only root may give a file away; upgrade()
      // reports that case. The modes come after this call because changing the owner or group can
      // clear the set-user-ID and set-group-ID bits.
      if (fchown(out.get(), me_ == 0 ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) != 0) return fail(errno);
      if (fchmod(out.get(), old.st_mode & 07777) != 0) return fail(errno);
      if (const auto acl = aclOf(like.get()); acl && fsetxattr(out.get(), "system.posix_acl_access", acl->data(), acl->size(), 0) != 0)
        return fail(errno);
      // Zero skips the fchmod() further down. That call would put the shipped modes over the ones
      // just copied, turning an old 0664 back into 0644, say.
      mode = 0;
    } else {
      struct stat folder {};
      // A file takes its group from the set-group-ID folder it is created in, and this one was
      // created in the staging folder. Renaming does not change the group, so it is set by hand.
      if (fstat(parent, &folder) == 0 && (folder.st_mode & S_ISGID)) {
        // A folder the group shares: a new file is the group's too.
        if (fchown(out.get(), static_cast<uid_t>(-1), folder.st_gid) != 0) return fail(errno);
        // In a folder of mode 2775 a shipped 0644 becomes 0664 and a shipped 0755 becomes 0775.
        if (folder.st_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
      }
    }
    if (mode && fchmod(out.get(), mode) != 0) return fail(errno);
    // The contents are flushed to disk before the rename, so that a crash does not leave the final
    // name on a file whose data was never written.
    if (fsync(out.get()) != 0) return fail(errno);
  }
  // The rename swaps the file in one step: a reader opens either the old one or the complete new
  // one. It also replaces a NAME.new that an earlier run left.
  if (renameat(stageFd_.get(), staged.c_str(), parent, name.c_str()) != 0) return fail(errno);
  return true;
}

int Tool::upgrade() {
  // This has to run before the staging folder is made, whose name and owner fit what it removes.
  removeLeftovers();
  // Only a name already taken leads to another try after a failed mkdirat(); other errors, such as
  // a full disk, end the loop at once.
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
    // The parent is opened again by the same rule as in check(), since it may have changed since
    // then. A failure costs this one step and the others go on.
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
        // The old owner has to be read before installFile() renames the new file over the old one.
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
      case Action::AsideFile:
      case Action::AsideFolder: {
        struct stat planted {};
        // Read before the move, while the entry still stands under this name, for the report
        // below.
        fstatat(folder.get(), base.c_str(), &planted, AT_SYMLINK_NOFOLLOW);
        std::string aside;
        if (!moveAside(folder.get(), s.rel, aside, why)) {
          notdone_.push_back(s.rel + ": " + why);
          break;
        }
        const std::string moved = " (what " + userName(planted.st_uid) + " put under its name, " + kindOf(planted) +
                                  ", is now " + aside + ")";
        if (s.action == Action::AsideFolder) {
          if (mkdirat(folder.get(), base.c_str(), 0777) != 0) notdone_.push_back(s.rel + ": " + said(errno));
          else added_.push_back(s.rel + moved);
        } else if (installFile(s.rel, folder.get(), base, false, why)) {
          added_.push_back(s.rel + moved);
        } else {
          // The move aside has already happened at this point, so the message tells where the
          // entry went even though the new file could not be installed.
          notdone_.push_back(s.rel + moved + ": " + why);
        }
        break;
      }
      case Action::Changed:
      case Action::Beside:
      case Action::BesideUnfollowed: {
        // NAME.new is a new file: the folder's modes, not those of the file kept beside it.
        struct stat link {};
        // The owner is needed only for the text about a link that was not followed.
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
  // This removes an empty folder only, which it should be by now: installFile() either renames its
  // staged file away or unlinks it.
  unlinkat(rootFd_.get(), stageName_.c_str(), AT_REMOVEDIR);
  for (const std::string& r : replaced_) std::cout << "replaced: " << r << "\n";
  for (const std::string& r : added_) std::cout << "added: " << r << "\n";
  for (const std::string& r : kept_) std::cout << "kept: " << r << "\n";
  if (leftovers_) std::cout << "removed: " << leftovers_ << " leftovers of an earlier upgrade killed on the way\n";
  for (const std::string& r : notdone_) std::cout << "not done: " << r << "\n";
  // Standard output is flushed first so that the list comes out before the summary on standard
  // error, which refers to it as "above".
  std::cout.flush();
  const std::string summary = std::to_string(replaced_.size()) + " files replaced, " + std::to_string(added_.size()) +
                              " added, " + std::to_string(kept_.size()) + " kept, " + std::to_string(same_) + " the same already";
  // A file that was replaced but lost its owner is in both replaced_ and notdone_, so it counts as
  // replaced and still makes the result 1.
  if (!notdone_.empty()) {
    std::cerr << "upgrade-root: " << root_ << " upgraded from " << fresh_ << ": " << summary << "; " << notdone_.size()
              << " not done (above)\n";
    return 1;
  }
  std::cout << "upgrade-root: " << root_ << " upgraded from " << fresh_ << ": " << summary << "\n";
  return 0;
}

}  // namespace upgraderoot
