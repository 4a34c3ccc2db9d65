// Files and folders by Windows path: CreateFile/ReadFile/WriteFile, copy, move, delete, folders,
// attributes, FindFirstFile listings (sorted without case, "*" and "?"), drives, and C++ helpers
// (read a whole file, write a file atomically, open a stdio stream) that other stand-ins reuse.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

// --- C++ helpers (paths are Windows-form or native absolute, see paths.h) ----------------------
namespace win {

struct FileInfo {
  bool isDirectory = false;
  bool isRegular = false;  // a plain file (not a folder, device or pipe)
  bool readOnly = false;
  uint64_t size = 0;
  int64_t modified = 0;    // seconds since 1970-01-01 UTC
  std::string nativePath;
};

TQWIN std::optional<FileInfo> fileInfo(std::string_view path);
// What tells one content of a file from another for a cache: its identity, size and change time
// (`exists` false and the rest 0 when nothing is there). A cache reads the file again when the
// stamp differs from the one it read under.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
TQWIN FileStamp fileStamp(std::string_view path);
TQWIN bool fileExists(std::string_view path);        // a file or a folder
TQWIN bool isDirectory(std::string_view path);
// A file that may not be replaced: no write permission for its owner (the read-only attribute,
// which binds everyone) or none for this user. False for folders and missing files.
TQWIN bool isWriteProtected(std::string_view path);
// Sets the last-write time (seconds since 1970-01-01 UTC); false when the file is not there.
TQWIN bool setFileModified(std::string_view path, int64_t seconds);
// The one way a file is opened to read (a native descriptor, close-on-exec), which never waits: a
// FIFO, a device, a socket or a folder under the name is refused (-1, errno ENXIO, EISDIR for a
// folder), unless `streams` admits a FIFO, pipe or device, whose reads may then answer EAGAIN until
// something comes (see endSignalNoted). A path naming an open descriptor of the program
// (/dev/stdin, /dev/fd/N) reads what that descriptor leads to. In a folder other users may write
// a link is followed as the writer below follows it (EACCES otherwise). In the root's tmp/ (see
// the writer) a link, FIFO or device under the name is never followed nor waited for: errno ELOOP
// for a link, ENXIO for the others.
TQWIN int openToRead(std::string_view path, bool streams = false);
// Why the last failing open, read or write of this thread failed, for a message: the system's
// text of `error`, or what the rules refused when they did ("Permission denied (the link
// /r/protocols/A.txt is a's, in a folder other users may write: ...)", "/r/x.dft is a FIFO, not
// a regular file: it is not read").
TQWIN std::string fileFailure(int error);
// Notes what a rule of a stand-in refused (errno `error`), for fileFailure to say: the file or
// folder and why ("/r/protocols/.store is b's, in a folder other users may write: ...").
TQWIN void noteFileRefusal(int error, std::string why);
// A user's login name ("uid N" for a number no login has).
TQWIN std::string userName(uid_t uid);
// Waits until a stream that openToRead admitted has something to read, or its end. False, errno
// EINTR, once a terminating signal is noted (endSignalNoted): the program ends instead of waiting.
TQWIN bool waitToRead(int fd);
// Whole-file read (binary) of what openToRead opens. Answers false when the file cannot be read,
// and (errno EFBIG) when it holds more than `limit` bytes: by its size, before anything is read,
// and by what came should it grow meanwhile.
TQWIN bool readFile(std::string_view path, std::string& contents, uint64_t limit = UINT64_MAX);
TQWIN std::optional<std::string> readFile(std::string_view path);
// A file that replaces its target whole or not at all: written to a temporary beside it
// (".NAME.XXXXXX", locked by its writer), synced, renamed over the target, the folder synced.
// A link is kept: the file it names (through a chain of links; made when missing) is the target,
// replaced in its own folder. In a folder that other users may write (the group's or everyone's
// write bit, or another user's folder) a link is followed only when it is this user's own or the
// folder owner's, as the kernel rules in shared sticky folders: another's is refused (EACCES,
// fileFailure names it and its owner). A new file takes the mode of its own folder (the umask,
// and the group bits of a folder a group shares), never the link's folder's. A FIFO or a device is written straight through, without a
// temporary (what was written before a failure has gone). A folder is refused (EISDIR), links
// that go round (ELOOP), a write-protected target (EACCES), each before anything is written.
// In a sticky folder other users may write (the protocols of a shared root), where no user
// replaces another's file, a temporary is renamed only over this user's own: another user's file
// that this user may write (a colleague's protocol the group shares) is written in place at the
// commit, through a descriptor held from the open on, and stays its owner's.
// In the root's tmp/, which every user of the root may write, a name is the program's own file,
// writable by its user alone: whatever stands there (another's file, a link, a FIFO, a device
// someone planted) is replaced, never followed nor written; where this user may not replace it,
// the commit is refused naming it and its owner.
// Temporaries left by writers that were killed are removed when the next replacement of that
// name begins. Not committed, the temporary is removed. A failure leaves errno (and the last
// error) at the system's reason of the first failing step.
class TQWIN AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();
  // `programsOwn`: a file of the program's own (a table of its database, not a path a user
  // named): a FIFO or device under the name is replaced like a file, never written through.
  bool open(std::string_view path, bool programsOwn = false);
  bool openNative(const std::string& nativePath, unsigned mode);
  // Appends, or writes over what was written before at `offset` (counted from the first byte
  // this file wrote; a pipe, a device that cannot seek or an output opened to append refuses
  // the latter with ESPIPE, and a write that would run past the bytes written so far with
  // EINVAL).
  bool write(std::string_view data);
  bool writeAt(uint64_t offset, std::string_view data);
  bool commit();
  int error() const { return mError; }

 private:
  bool fail();
  void abandon();
  bool commitInPlace();
  std::string mTarget, mTemp;
  std::string mName, mTempName;   // in the held folder mDir
  int mDir = -1;
  int mFd = -1;
  int mInPlace = -1;   // another user's file, written in place at the commit
  int64_t mStart = 0;   // where the first byte went in the descriptor; -1: no writing back
  uint64_t mWritten = 0;   // bytes appended so far
  uint64_t mFlushed = 0;   // bytes whose writing to the disk has been started
  unsigned mMode = 0644;
  int mError = 0;
  bool mOwn = false;
};
// The file `path` names through symbolic links (native): a chain is followed, a relative target
// taken in its link's folder; a target that does not exist is the answer too (a write through
// the link makes it). The path itself when it is no link; empty for links that go round and
// for a link the writer's rule refuses (another user's in a folder others may write).
TQWIN std::string linkedFile(std::string_view path);
// Removes the temporaries of replacements of `path` (of the file a link there names) whose
// writers are gone (killed).
TQWIN void removeLeftTemporaries(std::string_view path);
// The whole contents written through an AtomicFile.
TQWIN bool writeFileAtomic(std::string_view path, std::string_view contents, bool programsOwn = false);
// A new empty file with a name no other run has: "STEM-XXXXXX.EXT" in `folder` (Windows-form or
// native), made with O_EXCL so that nothing planted there (a link, a file) is ever opened. Answers
// the native path; empty when it cannot be made, errno (and the last error) at the reason.
TQWIN std::string makeUniqueFile(std::string_view folder, std::string_view stem,
                                 std::string_view extension);
// A temporary file of this process (native path, such as one makeUniqueFile made) that a
// terminating signal ending the process through endBySignal removes, as it removes the temporaries
// of unfinished replacements, until it is forgotten (removed or kept by the process itself).
TQWIN void noteTemporaryFile(const std::string& nativePath);
TQWIN void forgetTemporaryFile(const std::string& nativePath);
// A file or folder just made (native path) in a folder that a group shares (setgid and
// group-writable) gets that group's read and write bits (and search, for a folder) whatever the
// maker's umask, so that every member may change it. Folders the helpers here make, and new
// files the AtomicFile writes, take them on their own.
TQWIN void shareWithGroup(const std::string& nativePath);
// Makes a new folder (native path; EEXIST where anything stands) with the modes of what the
// programs make there: in the user's own places (their temporary folder, and the administrator's,
// the root's tmp/) writable by that user alone whatever the umask, elsewhere with a sharing
// group's bits (shareWithGroup). 0, or -1 with errno.
TQWIN int makeNewFolder(const std::string& nativePath);
// fopen over a Windows path (mode as fopen). Null on failure. A read opens as openToRead does; a
// write follows links by the writer's rule, and a file it makes takes a sharing group's bits
// (shareWithGroup). A write or append in the root's tmp/ never opens a link, FIFO or device planted
// under the name: it is removed and the file made anew.
TQWIN std::FILE* openFile(std::string_view path, const char* mode);
TQWIN bool removeFile(std::string_view path);
TQWIN bool makeDirectories(std::string_view path);   // like mkdir -p
// Names in a folder matching a wildcard pattern ("C:\Db\*.cbf"), sorted without case; "." and
// ".." are never listed. Folders are included when `withDirectories`. errno is 0 after a listing,
// else the reason the folder cannot be listed (no names then).
TQWIN std::vector<std::string> listFiles(std::string_view pattern, bool withDirectories = false);

}  // namespace win

// --- Win32 file functions ---------------------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_SHARE_READ 0x1
#define FILE_SHARE_WRITE 0x2
#define FILE_SHARE_DELETE 0x4
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_ATTRIBUTE_READONLY 0x1
#define FILE_ATTRIBUTE_HIDDEN 0x2
#define FILE_ATTRIBUTE_SYSTEM 0x4
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_ARCHIVE 0x20
#define FILE_ATTRIBUTE_NORMAL 0x80
#define FILE_ATTRIBUTE_TEMPORARY 0x100
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u

#define MOVEFILE_REPLACE_EXISTING 0x1
#define MOVEFILE_COPY_ALLOWED 0x2

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATA WIN32_FIND_DATAA;
typedef WIN32_FIND_DATA* LPWIN32_FIND_DATA;
typedef WIN32_FIND_DATA* LPWIN32_FIND_DATAA;

// File handles: real descriptors behind a handle table. CloseHandle closes any handle of the
// stand-in (files, find handles, processes).
TQWIN HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                        LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                        DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
TQWIN BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                    LPDWORD lpNumberOfBytesRead, void* lpOverlapped);
TQWIN BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                     LPDWORD lpNumberOfBytesWritten, void* lpOverlapped);
TQWIN DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                           DWORD dwMoveMethod);
TQWIN BOOL SetEndOfFile(HANDLE hFile);
TQWIN BOOL FlushFileBuffers(HANDLE hFile);
TQWIN DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
TQWIN BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                       LPFILETIME lpLastWriteTime);
TQWIN BOOL CloseHandle(HANDLE hObject);

TQWIN BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
TQWIN BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
TQWIN BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
TQWIN BOOL DeleteFile(LPCSTR lpFileName);
TQWIN BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
TQWIN BOOL RemoveDirectory(LPCSTR lpPathName);
TQWIN DWORD GetFileAttributes(LPCSTR lpFileName);
TQWIN BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes);  // READONLY only

TQWIN HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData);
TQWIN BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData);
TQWIN BOOL FindClose(HANDLE hFindFile);

// Drives are the drive_<x> folders of the root; C: always exists.
TQWIN DWORD GetLogicalDrives();
TQWIN UINT GetDriveType(LPCSTR lpRootPathName);
TQWIN BOOL GetDiskFreeSpace(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                            LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                            LPDWORD lpTotalNumberOfClusters);

inline HANDLE CreateFileA(LPCSTR f, DWORD a, DWORD s, LPSECURITY_ATTRIBUTES sa, DWORD c, DWORD fl, HANDLE t) {
  return CreateFile(f, a, s, sa, c, fl, t);
}
inline BOOL CopyFileA(LPCSTR a, LPCSTR b, BOOL f) { return CopyFile(a, b, f); }
inline BOOL MoveFileA(LPCSTR a, LPCSTR b) { return MoveFile(a, b); }
inline BOOL MoveFileExA(LPCSTR a, LPCSTR b, DWORD f) { return MoveFileEx(a, b, f); }
inline BOOL DeleteFileA(LPCSTR f) { return DeleteFile(f); }
inline BOOL CreateDirectoryA(LPCSTR p, LPSECURITY_ATTRIBUTES s) { return CreateDirectory(p, s); }
inline BOOL RemoveDirectoryA(LPCSTR p) { return RemoveDirectory(p); }
inline DWORD GetFileAttributesA(LPCSTR f) { return GetFileAttributes(f); }
inline BOOL SetFileAttributesA(LPCSTR f, DWORD a) { return SetFileAttributes(f, a); }
inline HANDLE FindFirstFileA(LPCSTR f, LPWIN32_FIND_DATA d) { return FindFirstFile(f, d); }
inline BOOL FindNextFileA(HANDLE h, LPWIN32_FIND_DATA d) { return FindNextFile(h, d); }
inline UINT GetDriveTypeA(LPCSTR r) { return GetDriveType(r); }
inline BOOL GetDiskFreeSpaceA(LPCSTR r, LPDWORD a, LPDWORD b, LPDWORD c, LPDWORD d) {
  return GetDiskFreeSpace(r, a, b, c, d);
}
