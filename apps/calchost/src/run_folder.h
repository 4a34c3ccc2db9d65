// A run's socket folder in the root's tmp/: tmp/calchost-PID-XXXXXX, its user's alone (mode 700),
// made new under a name nobody can take ahead of the run, and held open while the run lasts. The
// socket is made in it through the descriptor; the run notices when the name no longer leads to
// it (tmp/'s owner, or in a tmp/ without the sticky bit any user who writes it, may rename it and
// put something else there); and it is removed where it then lies, never what stands under its
// name instead.
#pragma once

#include <sys/stat.h>

#include <string>

#include "win/resolve.h"

namespace calchost {

// The socket's name in its run folder.
inline constexpr const char* kSocketName = "calchost.sock";

class RunFolder {
 public:
  RunFolder() = default;
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Makes it in `tmp` (a native path, opened part by part from "/") as PREFIX-XXXXXX; false with
  // errno (and `refusal` for a link on the way to tmp/) when it cannot be made, nothing left.
  bool make(const std::string& tmp, const std::string& prefix, std::string* refusal);
  // The name it was made under, in tmp/.
  std::string path() const { return tmp_ + "/" + name_; }
  const std::string& name() const { return name_; }
  int descriptor() const { return folder_.get(); }

  // "" while its name in tmp/ leads to it; else what became of it, said after "was": "renamed to
  // TMP/NEW while the run lasted".
  std::string moved() const;
  // What stands under its name once it has moved ("a folder of b"), "" for nothing.
  std::string standingInstead() const;
  // Removes it, empty by then, where it now lies in tmp/; what stands under its name is left.
  void remove();

  // Removes the socket folders this user's runs killed outright left in tmp/ (those whose
  // process is gone), each opened from tmp/ held, never through a link.
  static void removeLeftOver(const std::string& tmp, const std::string& prefix);

 private:
  // The name under which the folder now lies in tmp/, "" when it lies elsewhere or is gone.
  std::string nameNow() const;

  std::string tmp_, name_;
  win::resolve::Fd tmpFolder_, folder_;
  struct stat made_ {};
};

}  // namespace calchost
