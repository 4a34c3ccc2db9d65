// Writing a ZIP archive: an entry's local header, its data (from a file or from memory) deflated with zlib (raw deflate) or
// stored, the final sizes and CRC-32 written back into the local header, and at close the
// central directory and the end record.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "zip/zip_archive.h"
#include "zip_headers.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

// The name an entry is stored under: without the drive (and without the folder unless the full
// path is kept), "/" separators, no leading separator.
std::string storedName(const char* sourcePath, bool keepFullPath) {
  std::string path = sourcePath ? sourcePath : "";
  if (!keepFullPath) {
    path = win::fileNameOf(path);
  } else {
    // The drive goes first, so that the separator behind it is then a leading one: with the full
    // path kept, "C:\Db\a.cbf" becomes "\Db\a.cbf" and is stored as "Db/a.cbf". The loop takes off
    // every leading separator, so both of a "\\server" path go.
    if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);
    while (!path.empty() && (path[0] == '\\' || path[0] == '/')) path.erase(0, 1);
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool hasNonAscii(const std::vector<char>& bytes) {
  // The cast matters where char is signed: a byte such as 0xC3 would compare as negative and never
  // reach 0x80.
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// Releases a deflate stream however the entry ends.
struct Deflater {
  z_stream z{};
  // Set only once deflateInit2 has succeeded, so a stored entry or a failed start never reaches
  // deflateEnd.
  bool ready = false;
  ~Deflater() {
    if (ready) deflateEnd(&z);
  }
};

}  // namespace

void ZipArchive::writeLocalHeader(const ZipEntry& e) {
  // Written before the data is read, so the CRC-32 and sizes in it are not final yet; writeEntry
  // overwrites them later without changing the header's length.
  std::vector<char> h = zip::encode(zip::kLocalHeader, e);
  m_storage.write(h.data(), h.size());
}

bool ZipArchive::addNewFile(const char* sourcePath, int level, bool keepFullPath, int bufferSize) {
  if (!isOpen() || m_mode != create || m_state != idle || m_centralDir.m_entries.size() >= kMaxEntries) return false;
  std::optional<win::FileInfo> info = win::fileInfo(sourcePath ? sourcePath : "");
  DWORD attributes = GetFileAttributes(sourcePath);
  if (!info || attributes == INVALID_FILE_ATTRIBUTES) return false;

  ZipEntry e;
  std::string name = storedName(sourcePath, keepFullPath);
  // A path such as "C:\" with the full path kept leaves nothing to store; as the first entry it is
  // named "file0".
  if (name.empty()) name = "file" + std::to_string(m_centralDir.m_entries.size());
  // The trailing slash is how ZIP names a folder. It is added before the length check, because it
  // counts towards the 16-bit name length.
  if (info->isDirectory && name.back() != '/') name += '/';
  if (name.size() > 65535) throwZip(CZipException::tooLongField);
  e.name.assign(name.begin(), name.end());
  // An unknown level such as 12 falls back to -1, zlib's default, and is deflated; only level 0
  // asks for storing.
  if (level < -1 || level > 9) level = -1;
  e.method = (level == 0 || info->isDirectory) ? 0 : 8;
  e.flags = e.method == 8 ? levelFlags(level) : 0;
  if (hasNonAscii(e.name)) e.flags |= 0x800;   // the name is UTF-8
  dosDateTime(info->modified, e.modDate, e.modTime);
  e.externalAttributes = attributes;
  // Taken before writeEntry puts out anything, so it is where this entry's local header starts.
  // The central header has 32 bits for it.
  uint64_t offset = m_storage.position();
  if (offset > 0xFFFFFFFFu) throwZip(CZipException::tooBigFile);
  e.localHeaderOffset = static_cast<uint32_t>(offset);

  const size_t chunk = bufferSize > 0 ? static_cast<size_t>(bufferSize) : kDefaultBuffer;
  if (info->isDirectory) {
    writeEntry(e, level, chunk, [](char*, DWORD) -> DWORD { return 0; });
    return true;
  }
  CZipBigFile source;
  // Opened before writeEntry, so an exception here leaves no header without data in the archive.
  source.open(sourcePath, false);
  writeEntry(e, level, chunk, [&source](char* buffer, DWORD n) { return source.read(buffer, n); });
  return true;
}

bool ZipArchive::addNewBlock(const char* name, const void* data, size_t size, int level) {
  if (!isOpen() || m_mode != create || m_state != idle || m_centralDir.m_entries.size() >= kMaxEntries) return false;
  if (size > 0xFFFFFFFFu) throwZip(CZipException::tooBigFile);
  std::string stored = storedName(name, true);
  // A block needs a file name: a name that is empty once stripped, or that ends as a folder's
  // does, is refused before anything is written.
  if (stored.empty() || stored.back() == '/') return false;
  if (stored.size() > 65535) throwZip(CZipException::tooLongField);
  ZipEntry e;
  e.name.assign(stored.begin(), stored.end());
  if (level < -1 || level > 9) level = -1;
  e.method = level == 0 ? 0 : 8;
  e.flags = e.method == 8 ? levelFlags(level) : 0;
  if (hasNonAscii(e.name)) e.flags |= 0x800;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  dosDateTime(win::unixFromFileTime(now), e.modDate, e.modTime);
  e.externalAttributes = FILE_ATTRIBUTE_ARCHIVE;
  uint64_t offset = m_storage.position();
  if (offset > 0xFFFFFFFFu) throwZip(CZipException::tooBigFile);
  e.localHeaderOffset = static_cast<uint32_t>(offset);
  const char* at = static_cast<const char*>(data);
  size_t left = data ? size : 0;
  // Hands out the block piece by piece, and its 0 at the end tells writeEntry to finish: 100 bytes
  // asked for 40 at a time give 40, 40, 20, 0.
  writeEntry(e, level, kDefaultBuffer, [&at, &left](char* buffer, DWORD n) {
    const DWORD give = static_cast<DWORD>(std::min<size_t>(n, left));
    if (give) std::memcpy(buffer, at, give);
    at += give;
    left -= give;
    return give;
  });
  return true;
}

// Pulls the data through `read` until it answers 0. The caller must have set the name, method,
// flags and header offset; the CRC-32 and sizes are filled in here.
void ZipArchive::writeEntry(ZipEntry& e, int level, size_t chunk, const std::function<DWORD(char*, DWORD)>& read) {
  m_state = adding;
  m_currentIndex = static_cast<int>(m_centralDir.m_entries.size());
  writeLocalHeader(e);

  if (!e.isDirectory()) {
    std::vector<char> in(chunk), out(chunk);
    Deflater d;
    if (e.method == 8) {
      // Negative window bits select raw deflate, without zlib's own header and checksum, as ZIP
      // requires; the reader's inflateInit2 uses the same -15.
      if (deflateInit2(&d.z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throwZip(CZipException::zlibError);
      d.ready = true;
    }
    uint32_t crc = crc32(0L, Z_NULL, 0);
    uint64_t total = 0, packed = 0;
    for (;;) {
      DWORD got = read(in.data(), static_cast<DWORD>(chunk));
      total += got;
      crc = crc32(crc, reinterpret_cast<const Bytef*>(in.data()), got);
      if (e.method == 0) {
        m_storage.write(in.data(), got);
        packed += got;
        if (got == 0) break;
        continue;
      }
      d.z.next_in = reinterpret_cast<Bytef*>(in.data());
      d.z.avail_in = got;
      // The empty read is what finishes the stream, so a deflated entry takes one more turn after
      // its last data.
      int flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
      int status;
      // A full output buffer may mean that deflate holds more, so it is called again. With a
      // 100-byte buffer, 250 bytes come out as 100, 100 and 50, and the free space left ends the
      // loop. When finishing, only Z_STREAM_END ends it, or the tail would be lost.
      do {
        d.z.next_out = reinterpret_cast<Bytef*>(out.data());
        d.z.avail_out = static_cast<uInt>(out.size());
        status = deflate(&d.z, flush);
        if (status == Z_STREAM_ERROR) throwZip(CZipException::zlibError);
        size_t produced = out.size() - d.z.avail_out;
        m_storage.write(out.data(), produced);
        packed += produced;
      } while (d.z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
      if (got == 0) break;
    }
    // The totals are counted in 64 bits so that passing the 32-bit header fields shows here
    // instead of wrapping round.
    if (total > 0xFFFFFFFFu || packed > 0xFFFFFFFFu) throwZip(CZipException::tooBigFile);
    e.crc32 = crc;
    e.uncompressedSize = static_cast<uint32_t>(total);
    e.compressedSize = static_cast<uint32_t>(packed);
  }

  // The final sizes and CRC-32 go into the local header in place: no data descriptor.
  m_storage.flush();
  uint64_t end = m_storage.m_file.position();
  std::vector<char> sizes;
  zip::put32(sizes, e.crc32);
  zip::put32(sizes, e.compressedSize);
  zip::put32(sizes, e.uncompressedSize);
  // The three values are adjacent in the header, in the order put above, so one 12-byte write
  // covers them. In ZIP's layout they start at byte 14: for a header at 1000, bytes 1014 to 1025
  // are replaced.
  m_storage.m_file.seek(e.localHeaderOffset + zip::kLocalHeader.offsetOf(&ZipEntry::crc32));
  m_storage.m_file.write(sizes.data(), static_cast<DWORD>(sizes.size()));
  // Without this return the next entry would overwrite this one's data.
  m_storage.m_file.seek(end);

  // Added only now, with its final values, because writeCentralDirectory encodes the central
  // header from this copy.
  m_centralDir.m_entries.push_back(std::move(e));
  m_state = idle;
  m_currentIndex = -1;
}

void ZipArchive::writeCentralDirectory() {
  uint64_t start = m_storage.position();
  if (start > 0xFFFFFFFFu) throwZip(CZipException::tooBigFile);
  std::vector<char> h;
  for (const ZipEntry& e : m_centralDir.m_entries) {
    h = zip::encode(zip::kCentralHeader, e);
    m_storage.write(h.data(), h.size());
  }
  // Measured from the positions, so the names, extra fields and comments of varying length are
  // included.
  uint64_t size = m_storage.position() - start;
  if (size > 0xFFFFFFFFu) throwZip(CZipException::tooBigFile);
  const auto count = static_cast<uint16_t>(m_centralDir.m_entries.size());
  m_centralDir.m_entriesThisDisk = m_centralDir.m_entriesTotal = count;
  m_centralDir.m_offset = static_cast<uint32_t>(start);
  m_centralDir.m_size = static_cast<uint32_t>(size);
  h.clear();
  zip::put32(h, 0x06054b50);
  zip::put16(h, 0);   // this disk
  zip::put16(h, 0);   // disk of the central directory
  zip::put16(h, count);
  // The count on this disk and the total are equal in a one-disk archive; readCentralDirectory
  // refuses an archive where they differ.
  zip::put16(h, count);
  zip::put32(h, m_centralDir.m_size);
  zip::put32(h, m_centralDir.m_offset);
  zip::put16(h, static_cast<uint16_t>(m_centralDir.m_comment.size()));
  // The comment follows the 22 fixed bytes and ends the file, which is how the reader tells the
  // real end record from a signature inside a comment.
  h.insert(h.end(), m_centralDir.m_comment.begin(), m_centralDir.m_comment.end());
  m_storage.write(h.data(), h.size());
}
