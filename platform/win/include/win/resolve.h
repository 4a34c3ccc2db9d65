// The one resolver of paths below folders other users may write. Every part of a path is opened
// relative to the folder descriptor already held (openat2 with RESOLVE_NO_SYMLINKS where the kernel
// has it, else O_NOFOLLOW|O_DIRECTORY part by part), and a symbolic link, as a middle part too, is
// followed only where the rule of shared folders lets it: in a folder other users may write (the
// group's or everyone's write bit, or another user's folder) only this user's own link or the
// folder owner's, and in a folder its group or everybody may write the owner's only where that is
// root or the root's administrator. A link read is checked to be the one whose owner was looked at.
// Compiled into libtqwin and into the administrator's tool alike.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "win/types.h"

namespace win::resolve {

// A held descriptor, closed with its holder.
class TQWIN Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Who the rule trusts besides the running user: the root's administrator (uid -1 for none); and
// the installation root's folder (device and inode; 0 for none): a link in a folder of the root
// that its group or everybody may write never leads out of the root, whoever made it (a restore
// makes every link the restorer's).
struct Trust {
  uid_t self;
  uid_t administrator;
  dev_t rootDevice = 0;
  ino_t rootInode = 0;
};
// What the rule trusts for the running user in the installation root the programs run against
// (win/root.h): the user, the root's administrator and the root's folder.
TQWIN Trust rootTrust();

// Whether a link (lstat `link`) in a folder (stat `folder`) is followed under `trust`.
TQWIN bool mayFollowLink(const struct stat& folder, const struct stat& link, const Trust& trust);
// The refusal of such a link: "Permission denied (the link PATH is a's, in a folder ...)".
TQWIN std::string linkRefusal(const std::string& path, uid_t linkOwner, const Trust& trust);
TQWIN std::string userName(uid_t uid);
// What an lstat found, by its kind and owner: "a folder of b", "a link of b", "a file of b".
TQWIN std::string kindAndOwner(const struct stat& st);
// Whether an lstat found a folder of this process's user that no one else may enter: the only
// kind of folder a run's socket listens in.
TQWIN bool ownPrivateFolder(const struct stat& st);

// Whether the held folder is the root of `trust` or lies below it (false without a root).
TQWIN bool withinRoot(int dirfd, const Trust& trust);
// Where the link `name` in the held folder `dirfd` leads: the folder that holds what it names,
// after every link on the way (each by the rule), lies within the root of `trust` or out of it;
// within it, into what a user other than root or the root's administrator keeps to themselves
// (that folder, or what the link names there, one its group and others may not write: a member's
// users/NAME, a private protocol), that user given in `keeper`; or it leads nowhere that can be
// found (a folder on the way missing or refused: errno says).
enum class Leads { Within, Kept, Out, Nowhere };
TQWIN Leads whereLinkLeads(int dirfd, const std::string& name, const Trust& trust, std::string* target = nullptr,
                           std::string* refusal = nullptr, uid_t* keeper = nullptr);

// The target of the link `name` in the held folder `dirfd` (`path` names it for a refusal), when
// the rule lets this user follow it: false with errno EACCES and `refusal` set when it does not
// (also for a link in a folder of the root that others may write which leads out of the root, or,
// not the user's own, into what a user keeps to themselves there),
// EINVAL for no link, EAGAIN when the link was swapped while it was read.
TQWIN bool readLinkByRule(int dirfd, const std::string& name, const std::string& path, const Trust& trust,
                          std::string& target, std::string* refusal = nullptr);

// Opens the folder an absolute native path names, from "/", each part below the one held; a link
// on the way is followed by the rule. A folder descriptor (O_PATH); -1 with errno (EACCES with
// `refusal` set for a link the rule refuses, ENOTDIR, ENOENT, ELOOP). A relative path starts at the current folder.
TQWIN int openFolder(const std::string& native, const Trust& trust, std::string* refusal = nullptr);
// The folder that holds the last part of `native`, held, and that part's name ("" for "/").
TQWIN int openParent(const std::string& native, std::string& last, const Trust& trust,
                     std::string* refusal = nullptr);
// Opens `relative` below the held folder `dirfd`, never through a link and never above it (openat2
// RESOLVE_BENEATH|RESOLVE_NO_SYMLINKS, else a walk part by part): ELOOP for a link on the way,
// EXDEV for "..". `flags` as openat's (O_NOFOLLOW is added for the last part).
TQWIN int openBeneath(int dirfd, std::string_view relative, int flags, mode_t mode = 0);

// Six letters and digits from the kernel's random bytes: a name nobody can guess ahead (a
// temporary's, a run's folder's).
TQWIN std::string unpredictableSuffix();

// Changes through a descriptor (one opened O_PATH too): mode, owner and group.
TQWIN bool setMode(int fd, mode_t mode);
TQWIN bool setOwner(int fd, uid_t uid, gid_t gid);

}  // namespace win::resolve
