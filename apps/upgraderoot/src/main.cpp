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

#include "tool.h"
#include "win/root.h"

namespace upgraderoot {

// Drives one run of the tool from command line to exit code. main hands its arguments to a single
// Tool, whose run() settles which root is meant, who administers it and which group shares it, and
// keeps the answers in members the later steps read. Checks come next and leave what they find in
// blocks_; one entry there ends the run before layoutApply() or upgrade() is called. A layout,
// when due, comes before the upgrade, and --setup stops after the layout.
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
  // Two steps up from the resolved program: /opt/new/bin/upgrade-root gives /opt/new, the
  // installation to upgrade from.
  fresh_ = std::filesystem::canonical("/proc/self/exe", ec).parent_path().parent_path().string();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string groupGiven;
  // The comma operator prints first and then yields the exit code, here 0; the error returns below
  // work the same way with 2.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return std::cout << usage(fresh_), 0;
  if (!args.empty() && args[0] == "--setup") {
    if (args.size() != 3) return std::cerr << usage(fresh_), 2;
    setup_ = true;
    groupGiven = args[1];
    // With the option and the group taken off, ROOT alone is left, so both forms meet the same
    // size check below.
    args.erase(args.begin(), args.begin() + 2);
  } else if (!args.empty() && args[0].rfind("-", 0) == 0) {
    return std::cerr << "upgrade-root: unknown option " << args[0] << "\n\n" << usage(fresh_), 2;
  }
  if (args.size() != 1) return std::cerr << usage(fresh_), 2;
  const std::filesystem::path given = std::filesystem::canonical(args[0], ec);
  if (ec || !std::filesystem::is_directory(given, ec)) return std::cerr << "upgrade-root: " << args[0] << ": no such folder\n", 2;
  root_ = given.string();
  // The path was resolved just above, so a link found in its last place now was put there since,
  // and the open fails instead of following it.
  rootFd_ = Fd(open(root_.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat rootSt {}, marker {}, freshSt {};
  if (!rootFd_ || fstat(rootFd_.get(), &rootSt) != 0) return std::cerr << "upgrade-root: " << args[0] << ": no such folder\n", 2;
  if (!statBeneath("bin/libtqwin.so", marker) || !S_ISREG(marker.st_mode))
    return std::cerr << "upgrade-root: " << root_ << " is not an installation root (its bin/ folder holds no libtqwin.so)\n", 2;
  // Device and inode are compared because one folder can be reached by different paths, and an
  // inode number is unique only within its device. --setup is exempt, as it copies nothing from
  // the new installation.
  if (!setup_ && stat(fresh_.c_str(), &freshSt) == 0 && freshSt.st_ino == rootSt.st_ino && freshSt.st_dev == rootSt.st_dev)
    return std::cerr << "upgrade-root: " << root_ << " is the new installation itself\n", 2;

  me_ = geteuid();
  // Whoever owns the root folder is its administrator. If uid 1000 owns it, 1000 and 0 get past
  // the test below, while 1001 is refused with 1.
  admin_ = rootSt.st_uid;
  rootDevice_ = rootSt.st_dev;
  rootInode_ = rootSt.st_ino;
  if (me_ != 0 && me_ != admin_) {
    std::cerr << "upgrade-root: " << root_ << " is " << userName(admin_) << "'s: only the root's administrator ("
              << userName(admin_) << ") or root upgrades it or lays it out; nothing was changed\n";
    return 1;
  }
  // Has to come before the checks: checkRestored() and mendRestored() look paths up in
  // shippedNew_, and with that set empty a shipped file owned by root would be taken for a
  // restored one.
  loadShipped();

  if (setup_) {
    // Digits alone are taken as the gid itself, with no lookup, so "100" means gid 100 even if
    // some group is named that; an empty argument goes to the lookup by name.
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
    // Without --setup, the setgid bit on the root folder marks a shared root, and the folder's own
    // group is the one it is laid out for.
    gid_ = rootSt.st_gid;
    layout_ = true;
  }
  gname_ = groupName(gid_);
  // checkRestored() quotes this in its messages, so it must be complete before the checks. For the
  // group lab and /srv/r it reads "/srv/r/bin/upgrade-root --setup lab /srv/r".
  setupCommand_ = root_ + "/bin/upgrade-root --setup " + gname_ + " " + root_;

  if (layout_) layoutCheck();
  if (!setup_) check();
  // Looked at only after both checks, so one run names the blocks of both.
  if (!blocks_.empty()) {
    std::cerr << "upgrade-root: " << root_ << (setup_ ? " is not laid out" : " is not upgraded") << " (nothing was changed):\n";
    for (const std::string& b : blocks_) std::cerr << "  " << b << "\n";
    return 1;
  }
  if (layout_) {
    layoutApply();
    // Runs after the layout because it judges by owners and by the folders' write bits, which the
    // layout may just have changed.
    nameOutwardLinks();
    for (const std::string& r : laid_) std::cout << "laid out: " << r << "\n";
    for (const std::string& r : outward_) std::cout << "not followed: " << r << "\n";
  }
  if (setup_) {
    for (const std::string& r : notdone_) std::cout << "not done: " << r << "\n";
    const std::string summary = std::to_string(laid_.size()) + " folders made or mended for the group " + gname_;
    // Puts the lists out before the error line, whose "(above)" refers to them when both streams
    // share a terminal.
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

// The old record is kept whole, with its hashes; of the new one only the paths are kept, enough to
// tell whether a path is shipped.
void Tool::loadShipped() {
  const Fd bin = beneath("bin");
  shippedOld_ = recordIn(bin.get());
  const Fd freshBin(open((fresh_ + "/bin").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (const auto& [path, hash] : recordIn(freshBin.get())) shippedNew_.insert(path);
}

}  // namespace upgraderoot

// A Tool serves one run: blocks_, laid_ and notdone_ gather entries, and run() does not empty
// them.
int main(int argc, char** argv) {
  upgraderoot::Tool tool;
  return tool.run(argc, argv);
}
