// Private helpers shared by the stand-in's source files: text helpers, Windows buffer copies,
// errno translation, and the table behind HANDLE values (files, finds, processes).
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace win::detail {

std::string toLower(std::string_view text);
std::string trim(std::string_view text);   // blanks and tabs at both ends
bool isSeparator(char c);                  // "\" or "/"
// What a rule of this library refused last in this thread (errno `error`), said by fileFailure.
void noteRefusal(int error, std::string why);

// The UTF-8 byte order mark many editors write at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Drops a byte order mark from the start of a file's text; true when there was one.
inline bool takeByteOrderMark(std::string_view& text) {
  if (text.substr(0, kByteOrderMark.size()) != kByteOrderMark) return false;
  text.remove_prefix(kByteOrderMark.size());
  return true;
}

// Copies a text into a caller's buffer the way the folder and path queries do: answers the length
// without the NUL when it fits, else the size needed with the NUL (buffer untouched).
DWORD copyOrNeeded(const std::string& text, LPSTR buffer, DWORD size);
// Copies as much as fits, always NUL-terminated when size > 0; answers the characters copied.
DWORD copyTruncated(const std::string& text, LPSTR buffer, DWORD size);

// Windows error code for an errno value (ERROR_FILE_NOT_FOUND for ENOENT, ...).
DWORD errorFromErrno(int err);
// Sets the last error from errno and answers FALSE (for one-line failure returns).
BOOL failErrno();
BOOL fail(DWORD code);

// Objects behind HANDLE values.
struct HandleObject {
  virtual ~HandleObject() = default;
};
HANDLE addHandle(std::shared_ptr<HandleObject> object);
std::shared_ptr<HandleObject> findHandle(HANDLE handle);
bool removeHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> handleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(findHandle(handle));
}

// File handle objects (files.cpp) expose their descriptor for process start-up.
struct FileObject : HandleObject {
  int fd = -1;
  ~FileObject() override;
};

// A folder a group shares (setgid, group-writable): its group's bits, which what is made in it
// takes whatever the maker's umask, so that every member may write there; 0 for any other folder.
mode_t sharedGroupBits(const std::string& folder);
// mkdir(native) with the shared group's bits of its parent; 0, or -1 with errno as mkdir leaves it.
int makeFolder(const std::string& native);
// The same, sticky: a folder where each user keeps their own (users/, outbox/), whose entries
// nobody but their owner and the folder's may remove or rename.
int makeStickyFolder(const std::string& native);
// The root's own folders (those right in it, and those right in users/ and windows/) are laid out
// by its administrator's tool: a program run by another user than the administrator and root never
// makes one, so that no member owns a folder every member relies on. Whether this run may make
// `native`; when not, the refusal names the folder and the administrator's command.
bool mayLayOut(const std::string& native, std::string* refusal = nullptr);
// The command that lays out the root for the group it is shared with:
// "ROOT/bin/upgrade-root --setup GROUP ROOT" (paths quoted where they need it).
std::string layoutCommand();
// Whether a file (native path) is the running user's own state: their settings hive or a file of
// their temporary folder (at any depth), which is made writable by them alone whatever the umask.
bool isUsersOwn(const std::string& native);

// At start: a program whose standard output is closed says so and ends with status 1; closed
// standard descriptors are taken by /dev/null so that no file the program opens gets 0, 1 or 2.
void guardStandardDescriptors(std::string_view program);

// Resets kept by testing.cpp.
void resetCurrentDirectory();
void resetClipboard();
// A profile file was written other than by the profile functions (profileWriteCount moves).
void countProfileWrite();

}  // namespace win::detail
