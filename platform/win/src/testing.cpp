// Test support: a fresh temporary installation root made current for the process, and the reset
// of every process-wide state of the stand-in (recorder, answers, clocks, clipboard, registry).
#include "win/testing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "internal.h"
#include "win/clock.h"
#include "win/keyboard.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/registry.h"
#include "win/root.h"

namespace {

// Gives a test its own installation root and clears process-wide state around it. The TempRoot
// constructor makes the directory, sets it as root, lays out its folders, adds the marker and
// resets the state; the destructor resets again, unsets the root and deletes the tree unless
// TORQVANE_KEEP_ROOT is set. The other TempRoot methods take paths relative to that root. Deletion
// goes by lstat, so a symbolic link is removed itself and its target is left alone.
void removeTree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") removeTree(path + "/" + name);
      }
      closedir(dir);
    }
    chmod(path.c_str(), 0755);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// Uses stat, so a symbolic link is copied as the file or folder it points to. Files keep their
// permission bits; new folders get 0755.
bool copyTree(const std::string& from, const std::string& to) {
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    std::string data;
    return win::readFile(from, data) && win::writeFileAtomic(to, data) && chmod(to.c_str(), st.st_mode & 07777) == 0;
  }
  mkdir(to.c_str(), 0755);
  DIR* dir = opendir(from.c_str());
  if (!dir) return false;
  bool ok = true;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // The copy stands before "&& ok", so after one failure the remaining entries are still copied
    // and the result is still false.
    if (name != "." && name != "..") ok = copyTree(from + "/" + name, to + "/" + name) && ok;
  }
  closedir(dir);
  return ok;
}

// The marker of an installation in the root's bin/ (empty: only its presence counts), so that
// programs accept the root as theirs; a copy of the installation over the root replaces it.
void markAsInstallation(const std::string& root) {
  const std::string marker = root + "/bin/" + win::kRootMarker;
  // O_EXCL makes an existing marker an error. open creates no folders, so bin/ must exist by now.
  const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot make " + marker);
  close(fd);
}

}  // namespace

namespace win::test {

void resetState() {
  recorder().clear();
  recorder().keepLast(SIZE_MAX);
  recorder().setTranscript("");
  recorder().setListener({});
  answers().clear();
  answers().setFallback({});
  resetClock();
  detail::resetClipboard();
  resetRegistry();
  detail::resetCurrentDirectory();
  releaseAllKeys();
}

TempRoot::TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/torqvane-root-XXXXXX";
  // mkdtemp replaces the X's in place, so afterwards pattern holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary root: " + pattern);
  path_ = pattern;
  setRoot(path_);
  ensureRootLayout();
  markAsInstallation(path_);
  resetState();
}

TempRoot::~TempRoot() {
  resetState();
  setRoot("");
  if (!std::getenv("TORQVANE_KEEP_ROOT") && !path_.empty()) removeTree(path_);
}

// "/etc/a.ini" and "etc/a.ini" name the same file under the root; an empty path gives the root
// itself.
std::string TempRoot::native(std::string_view relative) const {
  std::string out = path_;
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  if (!relative.empty()) out += "/" + std::string(relative);
  return out;
}

bool TempRoot::write(std::string_view relative, std::string_view contents) const {
  std::string target = native(relative);
  size_t slash = target.find_last_of('/');
  makeDirectories(target.substr(0, slash));
  return writeFileAtomic(target, contents);
}

std::string TempRoot::read(std::string_view relative) const {
  std::string contents;
  readFile(native(relative), contents);
  return contents;
}

bool TempRoot::copyFromInstall(std::string_view relative) const {
  const char* install = std::getenv("TORQVANE_INSTALL");
  // Without TORQVANE_INSTALL there is nothing to copy from, and the caller gets false.
  if (!install || !*install) return false;
  return copyTree(std::string(install) + "/" + std::string(relative), native(relative));
}

}  // namespace win::test
