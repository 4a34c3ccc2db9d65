// Version information of our own files (programs and shared libraries inside the installation
// root): one project version for all of them, with the product strings shown in About boxes.
// The Windows version-resource functions answer a block read with VerQueryValue, and
// GetVersionEx answers the Windows version the product sees (5.1).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

struct FileVersion {
  WORD major = 0, minor = 0, build = 0, revision = 0;
  std::string fileVersion;      // "1.0.0.0"
  std::string productVersion;
  std::string productName;
  std::string companyName;
  std::string legalCopyright;
  std::string fileDescription;  // the file's name
  std::string originalFilename;
};

// The project version (the same for every file of ours).
TQWIN FileVersion projectVersion();
// Version information of a file of ours: an existing program or shared library (ELF) inside the
// installation root. nullopt for other files.
TQWIN std::optional<FileVersion> fileVersion(std::string_view path);

}  // namespace win

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;         // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;     // major << 16 | minor
  DWORD dwFileVersionLS;     // build << 16 | revision
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// Sub-blocks: "\" (VS_FIXEDFILEINFO), "\VarFileInfo\Translation" (WORD language, WORD code
// page: 0x0409, 1200) and "\StringFileInfo\040904b0\<Name>" (CompanyName, FileDescription,
// FileVersion, InternalName, LegalCopyright, OriginalFilename, ProductName, ProductVersion).
TQWIN DWORD GetFileVersionInfoSize(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
TQWIN BOOL GetFileVersionInfo(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
TQWIN BOOL VerQueryValue(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);
inline DWORD GetFileVersionInfoSizeA(LPCSTR f, LPDWORD h) { return GetFileVersionInfoSize(f, h); }
inline BOOL GetFileVersionInfoA(LPCSTR f, DWORD h, DWORD l, LPVOID d) { return GetFileVersionInfo(f, h, l, d); }
inline BOOL VerQueryValueA(LPCVOID b, LPCSTR s, LPVOID* p, PUINT l) { return VerQueryValue(b, s, p, l); }

#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;   // 148
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
typedef OSVERSIONINFO OSVERSIONINFOA;
typedef OSVERSIONINFO* LPOSVERSIONINFO;
typedef OSVERSIONINFO* LPOSVERSIONINFOA;
TQWIN BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation);
inline BOOL GetVersionExA(LPOSVERSIONINFO v) { return GetVersionEx(v); }
