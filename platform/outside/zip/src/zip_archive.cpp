// The parts of the ZIP archive shared by writing and reading: the file over the platform's
// handles with its write buffer, the error texts, entries and the sorted find table, MS-DOS
// times, and opening and closing an archive.
#include "zip/zip_archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "win/clock.h"
#include "win/files.h"
#include "win/paths.h"

namespace {
constexpr DWORD kErrorDiskFull = 112;   // what a write answers on a full disk
}

CString ZipFileException::message() const {
  // Only these codes have a text of their own. The default also serves ERROR_INVALID_FUNCTION,
  // which fail() puts in when the system gave no error code.
  switch (m_lOsError) {
    case ERROR_FILE_NOT_FOUND: return m_strFileName + " was not found.";
    case ERROR_PATH_NOT_FOUND: return "All or part of the path " + m_strFileName + " was invalid.";
    case ERROR_ACCESS_DENIED: return m_strFileName + " could not be accessed.";
    case ERROR_SHARING_VIOLATION: return "A sharing violation occurred while accessing " + m_strFileName + ".";
    case kErrorDiskFull: return "The disk is full while accessing " + m_strFileName + ".";
    case ERROR_HANDLE_EOF: return "An attempt was made to access " + m_strFileName + " past its end.";
    default: return "An unspecified error occurred while accessing " + m_strFileName + ".";
  }
}

// --- CZipBigFile ------------------------------------------------------------------------------

void CZipBigFile::fail() {
  // Both error values belong to the call that just failed, so they are taken before anything else
  // can change them. A last error of 0 is replaced, so the exception never carries the code for
  // success.
  const int reason = errno;
  DWORD error = GetLastError();
  throw ZipFileException(error ? error : ERROR_INVALID_FUNCTION, m_path, reason);
}

void CZipBigFile::open(const char* path, bool create) {
  close();
  // Set before the file is opened, because fail() puts this path into the exception. A null path
  // becomes an empty one.
  m_path = path ? path : "";
  if (create) {
    // Held in a local until it has opened: after a failure m_whole is still null and isOpen()
    // answers false.
    auto whole = std::make_unique<win::AtomicFile>();
    if (!whole->open(m_path.str())) fail();
    m_whole = std::move(whole);
    m_at = m_end = 0;
    return;
  }
  HANDLE h = CreateFile(m_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail();
  m_handle = h;
}

void CZipBigFile::commit() {
  // Does nothing for a file opened for reading. For a created file, m_whole is gone afterwards
  // whether the commit worked or not, so isOpen() is false and a later close() finds nothing to
  // drop.
  if (!m_whole) return;
  const bool committed = m_whole->commit();
  m_whole.reset();
  if (!committed) fail();
}

void CZipBigFile::close() {
  m_whole.reset();
  if (!m_handle) return;
  CloseHandle(m_handle);
  m_handle = nullptr;
}

DWORD CZipBigFile::read(void* buffer, DWORD n) {
  DWORD got = 0;
  if (m_whole) {   // a file being created is only written
    // No system call has failed here, so both error values are set by hand for fail() to pick up.
    SetLastError(ERROR_ACCESS_DENIED);
    errno = EBADF;
    fail();
  }
  if (!ReadFile(m_handle, buffer, n, &got, nullptr)) fail();
  return got;
}

// Goes on after short reads until n bytes are there. Reaching the end first is reported as a
// damaged archive and not as a file error, since the headers promised more bytes than the file
// has.
void CZipBigFile::readExactly(void* buffer, DWORD n) {
  DWORD done = 0;
  while (done < n) {
    DWORD got = read(static_cast<char*>(buffer) + done, n - done);
    if (got == 0) throw CZipException(CZipException::badZipFile, m_path);
    done += got;
  }
}

void CZipBigFile::write(const void* buffer, DWORD n) {
  if (m_whole) {
    const std::string_view data(static_cast<const char*>(buffer), n);
    // At the end the data is appended; anywhere else it goes to the given position. With m_end at
    // 100, a seek to 14 and a write of 12 bytes leave m_at at 26 and m_end at 100, so the caller
    // must seek back to 100 before appending again.
    if (!(m_at == m_end ? m_whole->write(data) : m_whole->writeAt(m_at, data))) fail();
    m_at += n;
    m_end = std::max(m_end, m_at);
    return;
  }
  DWORD written = 0;
  if (!WriteFile(m_handle, buffer, n, &written, nullptr) || written != n) fail();
}

uint64_t CZipBigFile::seek(uint64_t position) {
  // For a created file only the number changes; the next write uses it.
  if (m_whole) return m_at = position;
  LONG high = static_cast<LONG>(position >> 32);
  DWORD low = SetFilePointer(m_handle, static_cast<LONG>(position & 0xFFFFFFFFu), &high, FILE_BEGIN);
  // INVALID_SET_FILE_POINTER is also a valid low half of a position, 0xFFFFFFFF, so only the last
  // error tells a failure from a position just below a multiple of 4 GiB. The same test serves
  // position() and, with its own constant, size().
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) fail();
  return (static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low;
}

uint64_t CZipBigFile::position() {
  if (m_whole) return m_at;
  LONG high = 0;
  DWORD low = SetFilePointer(m_handle, 0, &high, FILE_CURRENT);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) fail();
  return (static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low;
}

uint64_t CZipBigFile::size() {
  if (m_whole) return m_end;
  DWORD high = 0;
  DWORD low = GetFileSize(m_handle, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) fail();
  return (static_cast<uint64_t>(high) << 32) | low;
}

// --- ZipStorage -------------------------------------------------------------------------------

void ZipStorage::write(const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    size_t room = m_buffer.size() - m_used;
    if (room == 0) {
      flush();
      continue;
    }
    size_t take = std::min(room, n);
    std::memcpy(m_buffer.data() + m_used, p, take);
    m_used += take;
    p += take;
    n -= take;
  }
}

void ZipStorage::flush() {
  if (m_used == 0) return;
  size_t n = m_used;
  m_used = 0;   // a failed write leaves nothing to write again
  m_file.write(m_buffer.data(), static_cast<DWORD>(n));
}

// --- Entries and the find table ---------------------------------------------------------------

CString ZipEntry::fileName() const {
  // The stored name has no terminating zero, so its length is passed along.
  CString s(name.data(), static_cast<int>(name.size()));
  s.Replace('/', '\\');
  return s;
}

bool ZipEntry::isDirectory() const {
  // A trailing separator marks a folder whatever system made the archive. The attribute bit counts
  // only when the high byte of versionMadeBy is 0, the MS-DOS host, because other hosts give the
  // external attributes another meaning.
  return (!name.empty() && (name.back() == '/' || name.back() == '\\')) ||
         ((versionMadeBy >> 8) == 0 && (externalAttributes & FILE_ATTRIBUTE_DIRECTORY));
}

void ZipCentralDirectory::clear() {
  m_entries.clear();
  m_thisDisk = m_directoryDisk = m_entriesThisDisk = m_entriesTotal = 0;
  m_size = m_offset = 0;
  m_comment.clear();
  // The tables must go with the entries: find() compares only the counts, so the next archive with
  // equally many entries would be searched in the old order.
  m_sortedNoCase.clear();
  m_sortedCase.clear();
}

int ZipCentralDirectory::find(const char* name, bool caseSensitive) {
  CString wanted(name ? name : "");
  wanted.Replace('/', '\\');
  auto compare = [caseSensitive](const CString& a, const CString& b) {
    return caseSensitive ? a.Compare(b) : a.CompareNoCase(b);
  };
  std::vector<int>& table = caseSensitive ? m_sortedCase : m_sortedNoCase;
  // A table is rebuilt only when its length differs from the entry count. Adding entries is
  // noticed; renaming or reordering them in place is not. Sorting and searching share one
  // comparison, on names with "\" separators, which the binary search depends on.
  if (table.size() != m_entries.size()) {
    table.resize(m_entries.size());
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<int>(i);
    std::stable_sort(table.begin(), table.end(), [&](int a, int b) {
      return compare(m_entries[static_cast<size_t>(a)].fileName(), m_entries[static_cast<size_t>(b)].fileName()) < 0;
    });
  }
  size_t low = 0, high = table.size();
  while (low < high) {
    size_t mid = (low + high) / 2;
    int c = compare(m_entries[static_cast<size_t>(table[mid])].fileName(), wanted);
    // Among entries with equal names, the one the halving meets first is answered, not necessarily
    // the first in the archive.
    if (c == 0) return table[mid];
    if (c < 0) low = mid + 1;
    else high = mid;
  }
  return -1;
}

// --- Times and flags --------------------------------------------------------------------------

void dosDateTime(int64_t unixSeconds, uint16_t& date, uint16_t& time) {
  SYSTEMTIME t = win::systemTimeFromUnix(unixSeconds, true);
  int year = t.wYear > 1980 ? t.wYear - 1980 : 0;
  // Day in bits 0 to 4, month in 5 to 8, years since 1980 from bit 9. 15 March 2024 gives 15 + 3 *
  // 32 + 44 * 512 = 22639.
  date = static_cast<uint16_t>(t.wDay + t.wMonth * 32 + year * 512);
  // Seconds are kept in steps of two: 13:45:31 gives 26624 + 1440 + 15 = 28079, which reads back
  // as 13:45:30.
  time = static_cast<uint16_t>(t.wHour * 2048 + t.wMinute * 32 + t.wSecond / 2);
}

int64_t unixFromDosDateTime(uint16_t date, uint16_t time) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, hence the 80 and the - 1. The -1 in tm_isdst lets
  // mktime work out whether summer time applied on that date.
  tm.tm_year = 80 + (date >> 9);
  tm.tm_mon = ((date >> 5) & 15) - 1;
  tm.tm_mday = date & 31;
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 63;
  tm.tm_sec = (time & 31) * 2;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

uint16_t levelFlags(int level) {
  switch (level) {
    // 6 sets both bits, 4 only bit 2 and 2 only bit 1. The other levels, -1 for the default among
    // them, leave both clear.
    case 1: return 6;
    case 2: return 4;
    case 8:
    case 9: return 2;
    default: return 0;
  }
}

// --- ZipArchive: open and close ---------------------------------------------------------------

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive() {
  // A destructor never writes: an archive not closed is only released.
  m_storage.m_file.close();
}

void ZipArchive::throwZip(CZipException::Cause cause) { throw CZipException(cause, m_storage.m_file.path()); }

void ZipArchive::open(const char* path, Mode mode, int volumeSize) {
  // An archive still open is abandoned, not finished: a created one that was never closed is
  // dropped here.
  if (isOpen()) close(true);
  if (volumeSize != 0) throw CZipException(CZipException::generic, path ? path : "");
  m_centralDir.clear();
  m_state = idle;
  m_currentIndex = -1;
  m_mode = mode;
  m_storage.m_file.open(path, mode == create);
  if (mode == openReadOnly) {
    try {
      readCentralDirectory();
    } catch (...) {
      // Without this, a file whose directory can't be read would stay open and isOpen() would
      // answer true after the exception.
      m_storage.m_file.close();
      throw;
    }
  }
}

void ZipArchive::close(bool afterException) {
  if (!isOpen()) return;
  if (!afterException && m_mode == create) {
    try {
      // The order matters: the directory goes through the write buffer, flush() moves the rest of
      // it into the file, and only then may commit() give the file its name. If any step throws,
      // the file is closed uncommitted and what stood at the path remains.
      writeCentralDirectory();
      m_storage.flush();
      m_storage.m_file.commit();
    } catch (...) {
      m_storage.m_file.close();
      m_state = idle;
      throw;
    }
  }
  m_storage.m_file.close();
  m_state = idle;
  m_currentIndex = -1;
}

void ZipArchive::setComment(const char* comment) {
  // Call this between open() and close(): open() clears the comment with the rest of the
  // directory. The limit is the largest value its 16-bit length field can hold.
  size_t n = comment ? std::strlen(comment) : 0;
  if (n > 65535) throwZip(CZipException::tooLongField);
  m_centralDir.m_comment.assign(comment, comment + n);
}

int ZipArchive::findFile(const char* name, bool caseSensitive) {
  // Closing leaves the entries in m_centralDir until the next open(), so this check keeps a closed
  // archive from answering an index.
  if (!isOpen()) return -1;
  return m_centralDir.find(name, caseSensitive);
}
