// The installation root: the small Windows world every program runs against.
// Root = $TORQVANE_ROOT, else the folder above the running program's bin/, else settable by tests.
// Layout: bin/ tools/ data/ protocols/ registry/ drive_<x>/ tmp/ windows/. Also the environment.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

// Native path of the installation root, without a trailing "/".
TQWIN std::string root();
// Overrides the root (tests, `--root`); an empty text returns to the automatic choice.
TQWIN void setRoot(const std::string& nativeDir);
// Native path of a folder or file below the root: rootPath("registry/HKCU.reg").
TQWIN std::string rootPath(std::string_view relative);
// Creates the root's standard folders when missing (bin tools data protocols registry drive_c
// tmp windows windows/system windows/system32). Answers false, creating nothing, when the root
// itself does not exist (only the build lays one out), or a folder cannot be created (so for a
// user other than the root's administrator and root, who makes no folder of the root's layout).
// A program whose TORQVANE_ROOT names no root stops at start with exit code 2 and says why.
TQWIN bool ensureRootLayout();
// The file of bin/ that makes a folder an installation root: the library every program of the
// installation loads from beside itself.
inline constexpr const char* kRootMarker = "libtqwin.so";
// Why a folder given as the root (`--root`, TORQVANE_ROOT) cannot be one: "no such folder", "not
// a folder", that it holds no bin/ folder, or that its bin/ holds no kRootMarker file; empty for
// an installation root.
TQWIN std::string whyNotARoot(const std::string& nativeDir);
// Native path of the running user's own file or folder of the kind Windows keeps per user (the
// HKEY_CURRENT_USER hive "registry/HKCU.reg", the temporary folder "tmp"): below the root for the
// root's administrator, as rootPath; below <root>/users/NAME (NAME the login name; a folder only
// the administrator's tool makes, writable by nobody else) for every other user of a shared root.
// Empty, said once on standard error with the administrator's command, when users/NAME is missing
// or not the user's own (another's, a link), or when users/ lets another user than the
// administrator remove or rename what it holds. A users/NAME of theirs others may write is made
// theirs alone.
TQWIN std::string userPath(std::string_view relative);
// Where userPath(relative) is or would be, made nowhere and checked not at all (for messages).
TQWIN std::string userPlace(std::string_view relative);
// Why userPath last answered empty: the folder and the reason ("ROOT/users/a: Permission denied").
TQWIN std::string whyNoUserPath();
// NAME of that folder: the login name, or uid-N without one or when it is no plain folder name
// (empty, "." or "..", or holding "/", "\" or a control character).
TQWIN std::string userFolderName(uid_t uid, const char* login);
// The root's administrator: the user who owns the root's folder (-1 when it cannot be read).
TQWIN uid_t rootOwner();
// The command by which the root's administrator lays the root out for the group it is shared
// with: "ROOT/bin/upgrade-root --setup GROUP ROOT" (paths quoted where they need it).
TQWIN std::string layoutCommand();
// Why a file or folder (native path) could be changed by a user other than the running one, the
// root's administrator and the system's: the first of it and the folders above it that such a user
// owns, or that everybody or its group may write ("\"/r/windows\" may be written by its group":
// a group holding such a user, or one unknown here), a folder with the sticky bit (/tmp) excepted.
// Empty when nobody else may change it.
TQWIN std::string othersMayChange(const std::string& native);
// Native path of the running program (/proc/self/exe) and the folder that holds it.
TQWIN std::string programPath();
TQWIN std::string programFolder();

}  // namespace win

// Windows folder queries. All answer Windows-form paths (see paths.h) and the length written
// without the NUL, or the size needed (with the NUL) when the buffer is too small.
// "<root>\tmp\" (trailing "\"), the user's own (userPath("tmp")) on a shared root.
TQWIN DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer);
TQWIN UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);    // "<root>\windows"
TQWIN UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize);     // "<root>\windows\system32"
inline DWORD GetTempPathA(DWORD n, LPSTR b) { return GetTempPath(n, b); }
inline UINT GetWindowsDirectoryA(LPSTR b, UINT n) { return GetWindowsDirectory(b, n); }
inline UINT GetSystemDirectoryA(LPSTR b, UINT n) { return GetSystemDirectory(b, n); }

// Environment of the process.
TQWIN DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
TQWIN BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue);  // null value removes
TQWIN BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize);
TQWIN BOOL GetUserName(LPSTR lpBuffer, LPDWORD pcbBuffer);
inline DWORD GetEnvironmentVariableA(LPCSTR n, LPSTR b, DWORD s) { return GetEnvironmentVariable(n, b, s); }
inline BOOL SetEnvironmentVariableA(LPCSTR n, LPCSTR v) { return SetEnvironmentVariable(n, v); }
inline BOOL GetComputerNameA(LPSTR b, LPDWORD n) { return GetComputerName(b, n); }
inline BOOL GetUserNameA(LPSTR b, LPDWORD n) { return GetUserName(b, n); }
#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256
