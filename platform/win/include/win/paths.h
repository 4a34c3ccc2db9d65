// Windows paths mapped onto the native file system below the installation root.
// "\" and "/" both separate; "X:" maps to <root>/drive_x/, or, when HKLM "SYSTEM\CurrentControl-
// Set\Control\Session Manager\DOS Devices" names the drive as `subst` does ("R:"="\??\bin"), to
// its target: a drive or "\" path as any other, else a folder of the root ("." the root itself),
// so that a root that is copied or moved keeps its meaning; existing names are found without case,
// component by component; "." and ".." fold; a path starting with "/" or a single "\" is native.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

// Maps a Windows path (or a native absolute one) to a native absolute path. Relative paths are
// taken against the current directory as the shell takes them ("../x" is beside the current
// folder, inside the root or out of it). Existing components are matched without case; the rest
// keeps its spelling. A trailing separator is dropped (except for "/").
TQWIN std::string nativePath(std::string_view windowsPath);
// The Windows form of a native path: below <root>/drive_x/ it becomes "X:\...", elsewhere the
// native path with "\" separators ("/work/r/tmp" -> "\work\r\tmp"), which nativePath maps back.
TQWIN std::string windowsPath(std::string_view nativePath);
// Current directory (Windows form) and changing it (also changes the process's directory).
TQWIN std::string currentDirectory();
TQWIN bool setCurrentDirectory(std::string_view windowsPath);

// Small helpers on Windows-form path texts (both separators accepted).
TQWIN std::string fileNameOf(std::string_view path);   // "C:\a\b.txt" -> "b.txt"
TQWIN std::string folderOf(std::string_view path);     // "C:\a\b.txt" -> "C:\a"
TQWIN std::string joinPath(std::string_view folder, std::string_view name);  // with one "\"
// Compares two names without case (ASCII), the rule for file, key and section names.
TQWIN bool equalsNoCase(std::string_view a, std::string_view b);
TQWIN int compareNoCase(std::string_view a, std::string_view b);
// Windows wildcard match without case: "*" any run, "?" one character; "*.*" matches all.
TQWIN bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace win

// Answers the full Windows-form path; lpFilePart (optional) points at the name inside the buffer.
TQWIN DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);
// There are no short names here: the long path is the short path (it must exist).
TQWIN DWORD GetShortPathName(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer);
TQWIN DWORD GetLongPathName(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer);
TQWIN DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer);
TQWIN BOOL SetCurrentDirectory(LPCSTR lpPathName);
inline DWORD GetFullPathNameA(LPCSTR f, DWORD n, LPSTR b, LPSTR* p) { return GetFullPathName(f, n, b, p); }
inline DWORD GetShortPathNameA(LPCSTR l, LPSTR s, DWORD n) { return GetShortPathName(l, s, n); }
inline DWORD GetLongPathNameA(LPCSTR s, LPSTR l, DWORD n) { return GetLongPathName(s, l, n); }
inline DWORD GetCurrentDirectoryA(DWORD n, LPSTR b) { return GetCurrentDirectory(n, b); }
inline BOOL SetCurrentDirectoryA(LPCSTR p) { return SetCurrentDirectory(p); }
