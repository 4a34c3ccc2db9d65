// Version information of our own files (programs and shared libraries inside the installation
// root): one project version for all of them, with the product strings shown in About boxes.
// The Windows version-resource functions answer a block read with VerQueryValue. Also the system
// the product sees: GetVersionEx (Windows 5.1), processors, memory, language and locale, and
// process and thread priorities.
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

// The project version of this build.
TQWIN FileVersion projectVersion();
// Version information of a file of ours: a program or shared library (ELF) inside the installation
// root that carries the version its build wrote into it, that version. nullopt for other files (a
// program of the system copied there has none).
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

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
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

// --- The system ----------------------------------------------------------------------------------
#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_AMD_X8664 8664

struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;
TQWIN void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo);

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;     // percent in use
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile; // swap
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;
TQWIN void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);

// Languages and locale: English (United States, 0x0409). The user's decimal symbol and digit
// grouping symbol come from HKCU "Control Panel\International" sDecimal and sThousand (at most
// three characters each, as Windows keeps them); "." and "," when absent or unusable.
typedef WORD LANGID;
typedef DWORD LCID;
typedef DWORD LCTYPE;
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_ILANGUAGE 0x0001
#define LOCALE_SLANGUAGE 0x0002
#define LOCALE_SENGLANGUAGE 0x1001
#define LOCALE_SABBREVLANGNAME 0x0003
#define LOCALE_SCOUNTRY 0x0006
#define LOCALE_SENGCOUNTRY 0x1002
#define LOCALE_SLIST 0x000C
#define LOCALE_SDECIMAL 0x000E
#define LOCALE_STHOUSAND 0x000F
TQWIN LANGID GetSystemDefaultLangID();
TQWIN LANGID GetUserDefaultLangID();
// The text of a locale item; the length with the NUL, 0 for an unknown item or a short buffer
// (with a zero size: the size needed). Every locale id answers the user's settings.
TQWIN int GetLocaleInfo(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);
inline int GetLocaleInfoA(LCID l, LCTYPE t, LPSTR d, int n) { return GetLocaleInfo(l, t, d, n); }

// Priorities are kept, not applied.
#define IDLE_PRIORITY_CLASS 0x00000040
#define HIGH_PRIORITY_CLASS 0x00000080
#define REALTIME_PRIORITY_CLASS 0x00000100
#ifndef NORMAL_PRIORITY_CLASS
#define NORMAL_PRIORITY_CLASS 0x00000020
#endif
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
TQWIN DWORD GetPriorityClass(HANDLE hProcess);
TQWIN BOOL SetPriorityClass(HANDLE hProcess, DWORD dwPriorityClass);
TQWIN HANDLE GetCurrentThread();
TQWIN int GetThreadPriority(HANDLE hThread);
TQWIN BOOL SetThreadPriority(HANDLE hThread, int nPriority);
