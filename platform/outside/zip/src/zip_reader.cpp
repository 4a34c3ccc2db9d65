// Reading a ZIP archive: the end record searched from the end of the file (past an archive
// comment of up to 65,535 bytes), the central directory, and extraction of an entry (to a file
// or into memory) with its local header checked, inflated with zlib (raw inflate) or copied, and
// its CRC-32 checked.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "zip/zip_archive.h"
#include "zip_headers.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

using zip::get16;
using zip::get32;

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kSearchStep = 32 * 1024;

// Whether a stored path stays below the folder it is extracted to: no drive, no root, no "..".
bool safeStoredPath(const CString& path) {
  if (path.IsEmpty() || path[0] == '\\' || path.Find(':') >= 0) return false;
  int start = 0;
  while (start <= path.GetLength()) {
    int end = path.Find('\\', start);
    if (end < 0) end = path.GetLength();
    if (path.Mid(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

struct Inflater {
  z_stream z{};
  bool ready = false;
  ~Inflater() {
    if (ready) inflateEnd(&z);
  }
};

}  // namespace

void ZipArchive::readCentralDirectory() {
  CZipBigFile& file = m_storage.m_file;
  const uint64_t fileSize = file.size();
  if (fileSize < kEndRecordSize) throwZip(CZipException::cdirNotFound);
  // The end record lies in the last 65,557 bytes (record + longest comment); the tail is read in
  // steps from the end, each overlapping the one after it by 3 bytes.
  const uint64_t searched = std::min<uint64_t>(fileSize, kEndRecordSize + 65535);
  std::vector<unsigned char> tail(static_cast<size_t>(searched));
  uint64_t done = 0;
  while (done < searched) {
    uint64_t step = std::min<uint64_t>(kSearchStep, searched - done);
    uint64_t at = searched - done - step;
    file.seek(fileSize - searched + at);
    file.readExactly(tail.data() + at, static_cast<DWORD>(step));
    done += step;
  }
  // From the highest position down; a signature inside the comment is passed over: the record
  // whose comment ends the file wins, else the highest whose comment fits.
  size_t best = tail.size();
  for (size_t i = tail.size() - kEndRecordSize + 1; i-- > 0;) {
    if (get32(&tail[i]) != kEndSignature) continue;
    size_t end = i + kEndRecordSize + get16(&tail[i + 20]);
    if (end > tail.size()) continue;
    if (best == tail.size()) best = i;
    if (end == tail.size()) {
      best = i;
      break;
    }
  }
  const bool found = best != tail.size();
  const uint64_t endAt = fileSize - searched + best;
  if (!found) throwZip(CZipException::cdirNotFound);
  const unsigned char* r = &tail[static_cast<size_t>(endAt - (fileSize - searched))];
  ZipCentralDirectory& cd = m_centralDir;
  cd.m_thisDisk = get16(r + 4);
  cd.m_directoryDisk = get16(r + 6);
  cd.m_entriesThisDisk = get16(r + 8);
  cd.m_entriesTotal = get16(r + 10);
  cd.m_size = get32(r + 12);
  cd.m_offset = get32(r + 16);
  cd.m_comment.assign(r + 22, r + 22 + get16(r + 20));
  const bool empty = cd.m_entriesTotal == 0;
  if (cd.m_thisDisk != 0 || cd.m_directoryDisk != 0 || cd.m_entriesThisDisk != cd.m_entriesTotal ||
      static_cast<uint64_t>(cd.m_offset) + cd.m_size > endAt || (empty && cd.m_size != 0) ||
      cd.m_size < 46u * cd.m_entriesTotal)
    throwZip(CZipException::badZipFile);

  std::vector<unsigned char> dir(cd.m_size);
  file.seek(cd.m_offset);
  if (!dir.empty()) file.readExactly(dir.data(), static_cast<DWORD>(dir.size()));
  size_t at = 0;
  const size_t fixed = zip::kCentralHeader.fixedSize();
  for (uint16_t n = 0; n < cd.m_entriesTotal; ++n) {
    ZipEntry e;
    zip::VariableLengths lengths;
    if (at + fixed > dir.size() || !zip::decodeFixed(zip::kCentralHeader, &dir[at], e, lengths))
      throwZip(CZipException::badZipFile);
    at += fixed;
    if (at + lengths.total() > dir.size()) throwZip(CZipException::badZipFile);
    e.name.assign(&dir[at], &dir[at] + lengths.name);
    at += lengths.name;
    e.extra.assign(&dir[at], &dir[at] + lengths.extra);
    at += lengths.extra;
    e.comment.assign(&dir[at], &dir[at] + lengths.comment);
    at += lengths.comment;
    cd.m_entries.push_back(std::move(e));
  }
}

void ZipArchive::checkLocalHeader(const ZipEntry& e, uint64_t& dataOffset) {
  CZipBigFile& file = m_storage.m_file;
  std::vector<unsigned char> fixed(zip::kLocalHeader.fixedSize());
  file.seek(e.localHeaderOffset);
  file.readExactly(fixed.data(), static_cast<DWORD>(fixed.size()));
  ZipEntry local;
  zip::VariableLengths lengths;
  const bool signature = zip::decodeFixed(zip::kLocalHeader, fixed.data(), local, lengths);
  local.name.resize(lengths.name);
  if (lengths.name) file.readExactly(local.name.data(), static_cast<DWORD>(lengths.name));
  // Streaming writers leave CRC and sizes to a data descriptor (flag bit 3): the central header
  // holds them then.
  const bool descriptor = (e.flags & 8) != 0;
  if (!signature || local.method != e.method || local.name != e.name ||
      (!descriptor && (local.crc32 != e.crc32 || local.compressedSize != e.compressedSize ||
                       local.uncompressedSize != e.uncompressedSize)))
    throwZip(CZipException::badZipFile);
  dataOffset = static_cast<uint64_t>(e.localHeaderOffset) + fixed.size() + lengths.name + lengths.extra;
}

bool ZipArchive::extractFile(int index, const char* targetFolder, bool keepFullPath, const char* newName,
                             int bufferSize) {
  if (!isOpen() || m_state != idle || index < 0 || index >= entryCount()) return false;
  const ZipEntry& e = m_centralDir.m_entries[static_cast<size_t>(index)];
  CString stored = e.fileName();
  stored.TrimRight('\\');
  if (!safeStoredPath(stored)) throwZip(CZipException::unsafePath);
  CString relative = newName && *newName ? CString(newName) : keepFullPath ? stored : CString(win::fileNameOf(stored.str()));
  CString folder(targetFolder ? targetFolder : "");
  folder.TrimRight('\\');
  CString target = folder + "\\" + relative;

  if (e.isDirectory()) {
    if (!win::makeDirectories(target.str())) return false;
    return true;
  }
  if (e.flags & 1) throwZip(CZipException::badPassword);
  if (e.method != 0 && e.method != 8) throwZip(CZipException::unsupportedMethod);
  if (e.method == 0 && e.compressedSize != e.uncompressedSize) throwZip(CZipException::badZipFile);
  CString parent = win::folderOf(target.str());
  if (!parent.IsEmpty() && !win::isDirectory(parent.str()) && !win::makeDirectories(parent.str())) return false;

  // The file appears whole or not at all.
  CZipBigFile out;
  out.open(target, true);
  const size_t chunk = bufferSize > 0 ? static_cast<size_t>(bufferSize) : kDefaultBuffer;
  if (!readEntry(e, chunk, [&out](const char* data, size_t n) { out.write(data, static_cast<DWORD>(n)); }))
    throwZip(CZipException::badCrc);
  out.commit();
  // The entry's time and read-only attribute go to the file.
  const bool timeSet = win::setFileModified(target.str(), unixFromDosDateTime(e.modDate, e.modTime));
  if ((e.versionMadeBy >> 8) == 0 && (e.externalAttributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributes(target, FILE_ATTRIBUTE_READONLY);
  return timeSet;
}

bool ZipArchive::extractToMemory(int index, std::vector<char>& bytes) {
  if (!isOpen() || m_state != idle || index < 0 || index >= entryCount()) return false;
  const ZipEntry& e = m_centralDir.m_entries[static_cast<size_t>(index)];
  if (e.isDirectory()) return false;
  std::vector<char> data;
  data.reserve(std::min<size_t>(e.uncompressedSize, 64u << 20));
  if (!readEntry(e, kDefaultBuffer, [&data](const char* p, size_t n) { data.insert(data.end(), p, p + n); }))
    throwZip(CZipException::badCrc);
  bytes = std::move(data);
  return true;
}

bool ZipArchive::readEntry(const ZipEntry& e, size_t chunk, const std::function<void(const char*, size_t)>& sink) {
  if (e.flags & 1) throwZip(CZipException::badPassword);
  if (e.method != 0 && e.method != 8) throwZip(CZipException::unsupportedMethod);
  if (e.method == 0 && e.compressedSize != e.uncompressedSize) throwZip(CZipException::badZipFile);
  m_state = extracting;
  m_currentIndex = static_cast<int>(&e - m_centralDir.m_entries.data());
  uint32_t crc = crc32(0L, Z_NULL, 0);
  uint64_t written = 0;
  try {
    uint64_t dataOffset = 0;
    checkLocalHeader(e, dataOffset);
    CZipBigFile& file = m_storage.m_file;
    file.seek(dataOffset);
    std::vector<char> in(chunk), buffer(chunk);
    uint64_t left = e.compressedSize;
    Inflater inf;
    if (e.method == 8) {
      if (inflateInit2(&inf.z, -15) != Z_OK) throwZip(CZipException::zlibError);
      inf.ready = true;
    }
    bool ended = false;
    while (!ended) {
      DWORD want = static_cast<DWORD>(std::min<uint64_t>(chunk, left));
      DWORD got = want ? file.read(in.data(), want) : 0;
      if (want && got == 0) throwZip(CZipException::badZipFile);   // the archive ends inside the data
      left -= got;
      if (e.method == 0) {
        sink(in.data(), got);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(in.data()), got);
        written += got;
        ended = left == 0;
        continue;
      }
      inf.z.next_in = reinterpret_cast<Bytef*>(in.data());
      inf.z.avail_in = got;
      do {
        inf.z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        inf.z.avail_out = static_cast<uInt>(buffer.size());
        int status = inflate(&inf.z, Z_NO_FLUSH);
        if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_NEED_DICT || status == Z_STREAM_ERROR)
          throwZip(CZipException::zlibError);
        size_t produced = buffer.size() - inf.z.avail_out;
        // Never more than the entry declares: an entry that inflates past its size is refused
        // before the surplus reaches the sink.
        if (written + produced > e.uncompressedSize) throwZip(CZipException::badZipFile);
        sink(buffer.data(), produced);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(produced));
        written += produced;
        if (status == Z_STREAM_END) ended = true;
        else if (status == Z_BUF_ERROR && got == 0) throwZip(CZipException::badZipFile);   // data cut short
      } while (!ended && inf.z.avail_out == 0);
    }
  } catch (...) {
    m_state = idle;
    throw;
  }
  m_state = idle;
  m_currentIndex = -1;
  return written == e.uncompressedSize && crc == e.crc32;
}
