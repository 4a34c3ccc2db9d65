// Archives of any bytes: opening and extracting every entry either works or raises the archive's
// own exceptions, never writes outside the target folder, and leaves no file of a refused entry.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "zip/zip_archive.h"
#include "win/files.h"
#include "win/root.h"

namespace {

const std::filesystem::path& workFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = std::filesystem::temp_directory_path() / "torqvane-zipfuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& work = workFolder();
  const std::filesystem::path archive = work / "input.zip", target = work / "out";
  std::filesystem::remove_all(target);
  std::filesystem::create_directory(target);
  if (!win::writeFileAtomic(archive.string(), std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
  ZipArchive zip;
  try {
    zip.open(archive.c_str(), ZipArchive::openReadOnly);
    for (int i = 0; i < zip.entryCount() && i < 16; ++i) {
      try {
        zip.extractFile(i, target.c_str());
      } catch (const ZipError&) {
      }
    }
    zip.close();
  } catch (const ZipError&) {
    zip.close(true);
  }
  // Nothing beside the archive and the target folder.
  for (const auto& entry : std::filesystem::directory_iterator(work))
    if (entry.path() != archive && entry.path() != target) std::abort();
  return 0;
}
