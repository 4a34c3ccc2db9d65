// "VuVEV.dll": whole-file reads through plain files and picture packages (ZIP archives), the
// package maker and zlib's memory compression.
#include "vuvev/vuvev.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win/files.h"
#include "win/paths.h"
#include "zip/zip_archive.h"

namespace {

// Reads whole files into memory, builds ZIP packages and wraps zlib's compression behind C
// functions. VFS_GetWholeFile goes through readWhole, which picks readEntry or readPlain by the
// form of the path. A package is built through one handle: Maker_Create hands out a Maker, the add
// functions fill it, and Maker_Finish closes and frees it. The size limit here is inclusive and
// also covers files given to Maker_AddFile, but not blocks from memory.
constexpr size_t kLargestFile = 64u << 20;

// The entry of a package, or nothing when the package or the entry cannot be read.
std::optional<std::vector<char>> readEntry(const std::string& package, std::string entry) {
  // Brings the entry to one form before comparing: "/img/a.bmp" becomes "img\a.bmp".
  for (char& c : entry)
    if (c == '/') c = '\\';
  while (!entry.empty() && entry[0] == '\\') entry.erase(0, 1);
  if (entry.empty() || !win::fileExists(package) || win::isDirectory(package)) return std::nullopt;
  try {
    ZipArchive archive;
    archive.open(package.c_str(), ZipArchive::openReadOnly);
    for (int i = 0; i < archive.entryCount(); ++i) {
      const ZipEntry& e = archive.entry(i);
      if (e.isDirectory() || !win::equalsNoCase(e.fileName().str(), entry)) continue;
      // Checked before unpacking, so an oversized entry costs no memory. The first matching name
      // decides; a later duplicate is not tried.
      if (e.uncompressedSize > kLargestFile) return std::nullopt;
      std::vector<char> bytes;
      if (!archive.extractToMemory(i, bytes)) return std::nullopt;
      return bytes;
    }
  } catch (const ZipError&) {
  }
  // No match and a ZipError end alike, which lets readWhole go on to the next package.
  return std::nullopt;
}

// An empty file gives an empty vector, not nullopt, so callers can tell it from a file that could
// not be read.
std::optional<std::vector<char>> readPlain(const std::string& path) {
  std::optional<win::FileInfo> info = win::fileInfo(path);
  if (!info || info->isDirectory || info->size > kLargestFile) return std::nullopt;
  std::optional<std::string> text = win::readFile(path);
  if (!text) return std::nullopt;
  return std::vector<char>(text->begin(), text->end());
}

std::optional<std::vector<char>> readWhole(const std::string& path) {
  // The first bar splits the path, and with a bar there is no fallback to plain files or other
  // packages.
  const size_t bar = path.find('|');
  if (bar != std::string::npos) return readEntry(path.substr(0, bar), path.substr(bar + 1));
  if (std::optional<std::vector<char>> plain = readPlain(path)) return plain;
  const std::string name = win::fileNameOf(path);
  if (name.empty()) return std::nullopt;
  const std::string folder = win::folderOf(path);
  // A bare name has no folder, so "." is searched. Only the file name is looked up, so an entry
  // inside a package's subfolder does not match.
  for (const std::string& package : win::listFiles(win::joinPath(folder.empty() ? "." : folder, "*.pkg")))
    if (std::optional<std::vector<char>> bytes = readEntry(win::joinPath(folder.empty() ? "." : folder, package), name))
      return bytes;
  return std::nullopt;
}

// The failed flag is never reset: once an add has thrown, Maker_Finish answers 0 even if closing
// works.
struct Maker {
  ZipArchive archive;
  bool failed = false;
};

}  // namespace

int VFS_GetWholeFile(const char* path, void* buffer, unsigned long* size) {
  if (!path || !size) return 0;
  // The file is read in full even when only its size is asked for.
  std::optional<std::vector<char>> bytes = readWhole(path);
  if (!bytes) return 0;
  if (buffer) {
    // On this return *size keeps the caller's value and does not report the size needed.
    if (*size < bytes->size()) return 0;
    if (!bytes->empty()) std::memcpy(buffer, bytes->data(), bytes->size());
  }
  *size = static_cast<unsigned long>(bytes->size());
  return 1;
}

void* Maker_Create(const char* path) {
  auto maker = std::make_unique<Maker>();
  try {
    maker->archive.open(path ? path : "", ZipArchive::create);
  } catch (const ZipError&) {
    return nullptr;
  }
  // The caller owns the maker from here until Maker_Finish.
  return maker.release();
}

int Maker_AddMemBlock(void* handle, const char* entry, const void* data, unsigned long size) {
  auto* maker = static_cast<Maker*>(handle);
  // Null data is accepted with size 0, which adds an empty entry.
  if (!maker || !entry || !*entry || (!data && size)) return 0;
  try {
    if (maker->archive.addNewBlock(entry, data, size)) return 1;
  } catch (const ZipError&) {
    maker->failed = true;
  }
  return 0;
}

int Maker_AddFile(void* handle, const char* file, const char* entry) {
  if (!file) return 0;
  std::optional<std::vector<char>> bytes = readPlain(file);
  if (!bytes) return 0;
  // The default name drops the folder: "pics\a.bmp" is stored as "a.bmp".
  const std::string name = entry && *entry ? std::string(entry) : win::fileNameOf(file);
  return Maker_AddMemBlock(handle, name.c_str(), bytes->data(), static_cast<unsigned long>(bytes->size()));
}

int Maker_Finish(void* handle) {
  // Takes ownership back first, so every return frees the maker and the handle must not be used
  // again.
  std::unique_ptr<Maker> maker(static_cast<Maker*>(handle));
  if (!maker) return 0;
  try {
    maker->archive.close();
  } catch (const ZipError&) {
    maker->archive.close(true);
    return 0;
  }
  return maker->failed ? 0 : 1;
}

int MemCompress(const void* in, unsigned long inSize, void* out, unsigned long* outSize) {
  if (!outSize || (!in && inSize)) return 0;
  if (!out) {
    *outSize = compressBound(inSize);
    return 1;
  }
  // Goes in as the room of `out` and comes back as the bytes written; *outSize changes only on
  // success.
  uLongf written = *outSize;
  if (compress2(static_cast<Bytef*>(out), &written, static_cast<const Bytef*>(in), inSize, Z_DEFAULT_COMPRESSION) != Z_OK)
    return 0;
  *outSize = written;
  return 1;
}

int MemUncompress(const void* in, unsigned long inSize, void* out, unsigned long* outSize) {
  // There is no size query here: a zlib stream does not state its unpacked size, so the caller
  // must know it.
  if (!in || !out || !outSize) return 0;
  uLongf written = *outSize;
  if (uncompress(static_cast<Bytef*>(out), &written, static_cast<const Bytef*>(in), inSize) != Z_OK) return 0;
  *outSize = written;
  return 1;
}
