// Binding the picture package library and reading a picture reference's bytes through it.
#include "packagelib.h"

#include <unordered_map>

#include "common/rundholm.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

// A read kept with the stamps of everything the library could have read it from: the plain
// file, the packages of its folder, and the folder (a file or package added or removed).
struct KeptPicture {
  // False is a kept result too: a picture known to be missing is not looked for again while its
  // sources stay the same.
  bool found = false;
  std::vector<unsigned char> bytes;
  std::vector<std::pair<std::string, win::FileStamp>> sources;
};
// Keyed by the resolved path, so two references that lead to the same file share one entry.
std::unordered_map<std::string, KeptPicture> gKept;
unsigned long gReads = 0;

// One differing stamp is enough to discard the entry; that includes a file that has appeared
// since, as its stamp was taken while it was missing.
bool stillValid(const KeptPicture& kept) {
  for (const auto& [path, stamp] : kept.sources)
    if (win::fileStamp(path) != stamp) return false;
  return true;
}

}  // namespace

HMODULE CTQPackageLib::s_module = nullptr;
// True only when this class loaded the library itself; release frees it on that condition alone.
bool CTQPackageLib::s_owned = false;
vuvev::MemCompressFn CTQPackageLib::s_memCompress = nullptr;
vuvev::MemUncompressFn CTQPackageLib::s_memUncompress = nullptr;
vuvev::MakerCreateFn CTQPackageLib::s_makerCreate = nullptr;
vuvev::MakerAddFileFn CTQPackageLib::s_makerAddFile = nullptr;
vuvev::MakerAddMemBlockFn CTQPackageLib::s_makerAddMemBlock = nullptr;
vuvev::MakerFinishFn CTQPackageLib::s_makerFinish = nullptr;
// bound() tests this pointer, so it has to be cleared whenever the library is let go.
vuvev::GetWholeFileFn CTQPackageLib::s_getWholeFile = nullptr;

namespace {

constexpr const char* kLibraryName = "VuVEV.dll";
// Pictures are small; a file past this size is not read.
constexpr unsigned long kLargestPicture = 64ul << 20;

// Stores the looked-up address even when it is null, so no pointer from an earlier binding
// survives. The bool result lets bind count the successes.
template <class F>
bool entry(HMODULE module, const char* name, F& function) {
  function = reinterpret_cast<F>(GetProcAddress(module, name));
  return function != nullptr;
}

}  // namespace

bool CTQPackageLib::bind() {
  if (bound()) return true;
  // GetModuleHandleA adds no reference to a library that is already loaded, which is why it is
  // marked as not owned.
  s_module = GetModuleHandleA(kLibraryName);
  s_owned = false;
  if (!s_module) {
    const CString folder = tqFindRundholmExe();
    s_module = LoadLibraryA((folder + "\\" + kLibraryName).GetString());
    if (!s_module) s_module = LoadLibraryA(kLibraryName);
    s_owned = s_module != nullptr;
  }
  if (!s_module) return false;
  // Every name is looked up, so that each pointer is set or cleared.
  const int found = entry(s_module, "MemCompress", s_memCompress) + entry(s_module, "MemUncompress", s_memUncompress) +
                    entry(s_module, "Maker_Create", s_makerCreate) + entry(s_module, "Maker_AddFile", s_makerAddFile) +
                    entry(s_module, "Maker_AddMemBlock", s_makerAddMemBlock) +
                    entry(s_module, "Maker_Finish", s_makerFinish) + entry(s_module, "VFS_GetWholeFile", s_getWholeFile);
  // Adding the results evaluates each lookup, where && would stop at the first failure. With fewer
  // than seven, release undoes the binding and the next call starts afresh.
  const bool all = found == 7;
  if (!all) release();
  return all;
}

void CTQPackageLib::release() {
  if (s_module && s_owned) FreeLibrary(s_module);
  s_module = nullptr;
  s_owned = false;
  s_memCompress = s_memUncompress = nullptr;
  s_makerCreate = nullptr;
  s_makerAddFile = nullptr;
  s_makerAddMemBlock = nullptr;
  s_makerFinish = nullptr;
  s_getWholeFile = nullptr;
  gKept.clear();
}

bool CTQPackageLib::readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
  if (!bind()) return false;
  unsigned long size = 0;
  // The first call passes no buffer and just asks for the size, which is checked before any memory
  // is reserved.
  if (!s_getWholeFile(path.c_str(), nullptr, &size) || size > kLargestPicture) return false;
  std::vector<unsigned char> buffer(size);
  unsigned long room = size;
  // A size that differs from the first answer counts as failure. The caller's bytes are replaced
  // only after a complete read.
  if (!s_getWholeFile(path.c_str(), buffer.data(), &room) || room != size) return false;
  bytes = std::move(buffer);
  return true;
}

std::string tqPicturePackagePath(const std::string& reference) {
  const size_t bar = reference.find('|');
  if (bar == std::string::npos) return reference;
  const std::string package = reference.substr(0, bar), file = reference.substr(bar + 1);
  const size_t slash = package.rfind('\\');
  // A package directly under a leading backslash does not count as having a folder:
  // "\icons.pkg|a.bmp" reads "a.bmp", while "C:\bars\icons.pkg|a.bmp" reads "C:\bars\a.bmp".
  if (slash != std::string::npos && slash > 0) return package.substr(0, slash + 1) + file;
  return file;
}

bool tqReadPictureBytes(const std::string& reference, std::vector<unsigned char>& bytes) {
  if (!CTQPackageLib::bind()) return false;
  const std::string path = tqPicturePackagePath(reference);
  auto kept = gKept.find(path);
  if (kept != gKept.end() && stillValid(kept->second)) {
    if (kept->second.found) bytes = kept->second.bytes;
    return kept->second.found;
  }
  KeptPicture now;
  const std::string folder = win::folderOf(path), searched = folder.empty() ? "." : folder;
  // Stamps are taken before the read, so a file changed in between makes the entry stale next time
  // instead of passing unnoticed.
  now.sources.emplace_back(path, win::fileStamp(path));
  now.sources.emplace_back(searched, win::fileStamp(searched));
  // Packages are stamped only while the plain file is missing. When it exists, a change inside a
  // package does not discard the entry.
  if (!now.sources.front().second.exists)
    for (const std::string& package : win::listFiles(win::joinPath(searched, "*.pkg"))) {
      const std::string packagePath = win::joinPath(searched, package);
      now.sources.emplace_back(packagePath, win::fileStamp(packagePath));
    }
  ++gReads;
  now.found = CTQPackageLib::readWholeFile(path, now.bytes);
  if (now.found) bytes = now.bytes;
  // Copied out first, because the entry is moved into the map on the next line.
  const bool found = now.found;
  gKept[path] = std::move(now);
  return found;
}

unsigned long tqPictureReads() { return gReads; }
