// Version information of our own files: every program and shared library inside the installation
// root carries the version its build wrote into it (version_mark.cpp.in) and the product's names;
// the version-resource functions hand out a block of ours that VerQueryValue reads. Also
// the system the product sees: Windows version, processors, memory, language, locale, priorities.
#include "win/version.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "internal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"

#ifndef TORQVANE_VERSION_TEXT
// Answers Win32 queries about file versions and the system. fileVersion finds the build's mark in
// ELF files under the installation root; GetFileVersionInfoSize and GetFileVersionInfo both build
// a block from its result, and VerQueryValue walks that block, so buildBlock and VerQueryValue
// must agree on the layout. The system queries mix fixed values, such as the Windows version and
// language, with processor and memory figures of the host. Priorities are merely stored and read
// back.
#define TORQVANE_VERSION_TEXT "1.0.0.0"
#endif

namespace {

// VerQueryValue compares these eight bytes first and refuses a block that does not begin with
// them.
constexpr char kMagic[8] = {'T', 'Q', 'V', 'E', 'R', 'S', '1', '\0'};
// With kCodePage this makes the "040904b0" that callers put into string queries after reading the
// Translation pair.
constexpr WORD kLanguage = 0x0409;
constexpr WORD kCodePage = 0x04B0;

// Block layout: magic, VS_FIXEDFILEINFO, translation (two WORDs), then "Name\0Value\0" pairs and
// a final NUL.
struct BlockHead {
  char magic[8];
  VS_FIXEDFILEINFO fixed;
  WORD translation[2];
};

std::vector<std::pair<std::string, std::string>> stringsOf(const win::FileVersion& v) {
  return {{"CompanyName", v.companyName},
          {"FileDescription", v.fileDescription},
          {"FileVersion", v.fileVersion},
          {"InternalName", v.fileDescription.substr(0, v.fileDescription.find('.'))},
          {"LegalCopyright", v.legalCopyright},
          {"OriginalFilename", v.originalFilename},
          {"ProductName", v.productName},
          {"ProductVersion", v.productVersion}};
}

std::vector<char> buildBlock(const win::FileVersion& v) {
  BlockHead head{};
  std::memcpy(head.magic, kMagic, sizeof kMagic);
  head.fixed.dwSignature = 0xFEEF04BD;
  head.fixed.dwStrucVersion = 0x00010000;
  head.fixed.dwFileVersionMS = static_cast<DWORD>(v.major) << 16 | v.minor;
  head.fixed.dwFileVersionLS = static_cast<DWORD>(v.build) << 16 | v.revision;
  head.fixed.dwProductVersionMS = head.fixed.dwFileVersionMS;
  head.fixed.dwProductVersionLS = head.fixed.dwFileVersionLS;
  head.fixed.dwFileFlagsMask = 0x3F;
  head.fixed.dwFileOS = 0x00040004;   // VOS_NT_WINDOWS32
  head.fixed.dwFileType = 1;          // VFT_APP
  head.translation[0] = kLanguage;
  head.translation[1] = kCodePage;
  std::vector<char> block(sizeof head);
  std::memcpy(block.data(), &head, sizeof head);
  for (const auto& [name, value] : stringsOf(v)) {
    block.insert(block.end(), name.begin(), name.end());
    block.push_back('\0');
    block.insert(block.end(), value.begin(), value.end());
    block.push_back('\0');
  }
  // An empty name ends the list. An empty value also leaves two NULs in a row, but the reader
  // steps over name and value as a pair and so does not stop there.
  block.push_back('\0');
  return block;
}

std::optional<std::vector<char>> blockFor(LPCSTR file) {
  if (!file) return std::nullopt;
  auto version = win::fileVersion(file);
  if (!version) return std::nullopt;
  return buildBlock(*version);
}

}  // namespace

namespace win {

namespace {

// The version information of ours for a version of four parts.
FileVersion versionOf(const unsigned (&parts)[4]) {
  // The parts are narrowed to WORD here while the text prints them in full, so the two agree just
  // for parts up to 0xFFFF; fileVersion checks that before calling.
  FileVersion v;
  v.major = static_cast<WORD>(parts[0]);
  v.minor = static_cast<WORD>(parts[1]);
  v.build = static_cast<WORD>(parts[2]);
  v.revision = static_cast<WORD>(parts[3]);
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
  v.fileVersion = text;
  v.productVersion = text;
  v.productName = "Torqvane";
  v.companyName = "Dulmo";
  v.legalCopyright = "Copyright (C) Dulmo";
  return v;
}

}  // namespace

FileVersion projectVersion() {
  unsigned parts[4] = {0, 0, 0, 0};
  // Parts the text does not give stay 0: "1.2" becomes 1.2.0.0.
  std::sscanf(TORQVANE_VERSION_TEXT, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
  return versionOf(parts);
}

std::optional<FileVersion> fileVersion(std::string_view path) {
  std::string native = nativePath(path);
  // The closing slash keeps a sibling out: with root "/opt/app", the file "/opt/app2/x" does not
  // match.
  std::string rootDir = root() + "/";
  if (native.compare(0, rootDir.size(), rootDir) != 0) return std::nullopt;
  auto info = fileInfo(native);
  if (!info || info->isDirectory) return std::nullopt;
  std::FILE* file = openFile(native, "rb");   // a FIFO under a program's name is not waited for
  if (!file) return std::nullopt;
  char magic[4] = {};
  const bool elf = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
  // The version the build wrote into the file (version_mark.cpp.in): a copied program of the
  // system has none.
  unsigned parts[4] = {};
  bool marked = false;
  if (elf) {
    const std::string mark = std::string("TQVER") + "SION:";   // not the mark itself in this file
    // Holds the tail of the earlier chunks followed by the new one, so a mark split between two
    // reads is still found.
    std::string window;
    std::vector<char> chunk(1 << 16);
    for (size_t n; !marked && (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
      window.append(chunk.data(), n);
      // The bare mark text may occur without a version behind it, so the search goes on after a
      // candidate that does not parse.
      for (size_t at = window.find(mark); at != std::string::npos; at = window.find(mark, at + 1)) {
        const size_t end = window.find('\0', at);
        if (end == std::string::npos) break;   // the rest comes with the next chunk
        char rest = 0;
        const std::string text = window.substr(at + mark.size(), end - at - mark.size());
        if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &rest) == 4 &&
            std::all_of(std::begin(parts), std::end(parts), [](unsigned p) { return p <= 0xFFFF; })) {
          marked = true;
          break;
        }
      }
      // 64 bytes are enough for a mark cut off by the chunk's end: ten characters of mark, at most
      // 23 for "65535.65535.65535.65535" and the NUL make 34. A larger mark or longer version text
      // would need this number raised.
      if (window.size() > 64) window.erase(0, window.size() - 64);
    }
  }
  std::fclose(file);
  if (!marked) return std::nullopt;
  FileVersion v = versionOf(parts);
  // Both names come from the path, so a renamed program reports its new name.
  v.fileDescription = fileNameOf(native);
  v.originalFilename = v.fileDescription;
  return v;
}

}  // namespace win

DWORD GetFileVersionInfoSize(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle) *lpdwHandle = 0;
  auto block = blockFor(lptstrFilename);
  if (!block) {
    // Tells a file that exists but carries no version from one that is not there.
    SetLastError(win::fileExists(lptstrFilename ? lptstrFilename : "") ? ERROR_RESOURCE_TYPE_NOT_FOUND
                                                                       : ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(block->size());
}

BOOL GetFileVersionInfo(LPCSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  auto block = blockFor(lptstrFilename);
  if (!block) return win::detail::fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
  // The block is built anew here, so dwLen is checked against its present size; a buffer too small
  // is left untouched.
  if (!lpData || dwLen < block->size()) return win::detail::fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(lpData, block->data(), block->size());
  return TRUE;
}

// The results point into the caller's block and nothing is copied, so the block must outlive their
// use. puLen may be null.
BOOL VerQueryValue(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  if (!pBlock || !lpSubBlock || !lplpBuffer) return FALSE;
  const auto* head = static_cast<const BlockHead*>(pBlock);
  if (std::memcmp(head->magic, kMagic, sizeof kMagic) != 0) return FALSE;
  std::string sub = lpSubBlock;
  // Either slash is accepted, so the comparisons below need to know just the backslash form.
  for (char& c : sub)
    if (c == '/') c = '\\';
  if (sub.empty() || sub == "\\") {
    *lplpBuffer = const_cast<VS_FIXEDFILEINFO*>(&head->fixed);
    if (puLen) *puLen = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
  }
  if (win::equalsNoCase(sub, "\\VarFileInfo\\Translation")) {
    *lplpBuffer = const_cast<WORD*>(head->translation);
    if (puLen) *puLen = sizeof head->translation;
    return TRUE;
  }
  const std::string prefix = "\\StringFileInfo\\";
  // Past the prefix there must be eight characters, a backslash and at least one letter of a name,
  // so ten or more. This also keeps the substr calls within the string.
  if (sub.size() <= prefix.size() + 9 || !win::equalsNoCase(sub.substr(0, prefix.size()), prefix)) return FALSE;
  std::string rest = sub.substr(prefix.size());   // "040904b0\Name"
  size_t slash = rest.find('\\');
  // The eight characters before this backslash are not compared with kLanguage and kCodePage, so
  // another language's key finds the same strings.
  if (slash != 8) return FALSE;
  std::string name = rest.substr(slash + 1);
  const char* at = static_cast<const char*>(pBlock) + sizeof(BlockHead);
  while (*at) {
    const char* value = at + std::strlen(at) + 1;
    if (win::equalsNoCase(at, name)) {
      if (!*value) return FALSE;   // absent texts are not found
      *lplpBuffer = const_cast<char*>(value);
      if (puLen) *puLen = static_cast<UINT>(std::strlen(value) + 1);
      return TRUE;
    }
    at = value + std::strlen(value) + 1;
  }
  return FALSE;
}

BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation) {
  // The caller sets the size beforehand. A larger structure is accepted, but only the fields of
  // the basic one are filled.
  if (!lpVersionInformation || lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFO))
    return win::detail::fail(ERROR_INSUFFICIENT_BUFFER);
  // 5.1 build 2600 is Windows XP, reported whatever the host is.
  lpVersionInformation->dwMajorVersion = 5;
  lpVersionInformation->dwMinorVersion = 1;
  lpVersionInformation->dwBuildNumber = 2600;
  lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
  return TRUE;
}

void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
  if (!lpSystemInfo) return;
  SYSTEM_INFO& info = *lpSystemInfo;
  std::memset(&info, 0, sizeof info);
  long pageSize = sysconf(_SC_PAGESIZE);
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  info.wProcessorArchitecture = sizeof(void*) == 8 ? PROCESSOR_ARCHITECTURE_AMD64 : PROCESSOR_ARCHITECTURE_INTEL;
  // sysconf gives -1 on failure; a page of 4096 bytes and, below, one processor stand in then.
  info.dwPageSize = static_cast<DWORD>(pageSize > 0 ? pageSize : 4096);
  info.lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x10000));
  info.lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x7FFEFFFF));
  info.dwNumberOfProcessors = static_cast<DWORD>(processors > 0 ? processors : 1);
  // One bit for each processor: 4 give (1 << 4) - 1 = 0xF. Shifting by the full width of the type
  // is undefined, so from 64 processors on, in a 64-bit build, the mask is all ones.
  info.dwActiveProcessorMask = info.dwNumberOfProcessors >= 8 * sizeof(DWORD_PTR)
                                   ? ~static_cast<DWORD_PTR>(0)
                                   : (static_cast<DWORD_PTR>(1) << info.dwNumberOfProcessors) - 1;
  info.dwProcessorType = sizeof(void*) == 8 ? PROCESSOR_AMD_X8664 : PROCESSOR_INTEL_PENTIUM;
  info.dwAllocationGranularity = 65536;
  info.wProcessorLevel = 6;
}

void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer) {
  if (!lpBuffer) return;
  // Zeroed first, so if sysinfo fails the physical and swap figures come out as 0.
  struct sysinfo si{};
  sysinfo(&si);
  // sysinfo counts in units of mem_unit bytes, so the figures below are multiplied by it, in 64
  // bits, to give bytes.
  const uint64_t unit = si.mem_unit ? si.mem_unit : 1;
  lpBuffer->dwLength = sizeof(MEMORYSTATUS);
  lpBuffer->dwTotalPhys = static_cast<SIZE_T>(si.totalram * unit);
  lpBuffer->dwAvailPhys = static_cast<SIZE_T>(si.freeram * unit);
  lpBuffer->dwTotalPageFile = static_cast<SIZE_T>(si.totalswap * unit);
  lpBuffer->dwAvailPageFile = static_cast<SIZE_T>(si.freeswap * unit);
  // The share not free, in percent: 2000 free of 8000 gives 100 - 25 = 75. The unit cancels out,
  // and a total of 0 is caught before the division.
  lpBuffer->dwMemoryLoad =
      si.totalram ? static_cast<DWORD>(100 - (100 * static_cast<uint64_t>(si.freeram)) / si.totalram) : 0;
  lpBuffer->dwTotalVirtual = static_cast<SIZE_T>(0x7FFE0000);
  lpBuffer->dwAvailVirtual = static_cast<SIZE_T>(0x7FFE0000);
}

// The same language as kLanguage in the version blocks.
LANGID GetSystemDefaultLangID() { return 0x0409; }
LANGID GetUserDefaultLangID() { return 0x0409; }

namespace {
// One value for the process, atomic because any thread may set it. The handle is ignored and the
// host's scheduling is not touched.
std::atomic<DWORD> priorityClass{NORMAL_PRIORITY_CLASS};
// Kept by thread: SetThreadPriority and GetThreadPriority ignore their handle and act on the
// calling thread, so a priority set for another thread through its handle lands on the caller.
thread_local int threadPriority = THREAD_PRIORITY_NORMAL;
}  // namespace

DWORD GetPriorityClass(HANDLE) { return priorityClass.load(); }

BOOL SetPriorityClass(HANDLE, DWORD dwPriorityClass) {
  priorityClass.store(dwPriorityClass);
  return TRUE;
}

// The constant pseudo-handle Windows uses for the calling thread; it is not registered with
// addHandle.
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }

int GetThreadPriority(HANDLE) { return threadPriority; }

BOOL SetThreadPriority(HANDLE, int nPriority) {
  threadPriority = nPriority;
  return TRUE;
}
