// ZipArchive: ZIP archives (PKWARE format: local headers, central directory, end
// record), written with zlib's raw deflate and read back with its inflate. One volume, no
// password: the program's archives are never split or encrypted. Errors raise CZipException
// (archive errors, empty message) or ZipFileException (file access, the platform's text).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mfc/cstring.h"
#include "win/files.h"
#include "win/types.h"

// What the archive classes raise; message() is what the user is shown after the caption.
class ZipError : public std::exception {
public:
  const char* what() const noexcept override { return m_what.c_str(); }
  virtual CString message() const = 0;

protected:
  std::string m_what;   // for logs: the kind, the code and the file
};

class CZipException : public ZipError {
public:
  enum Cause {
    generic = 1,
    badZipFile,           // not an archive, or headers that disagree
    badCrc,
    cdirNotFound,         // no end record
    unsupportedMethod,
    badPassword,          // encrypted entries are not read
    tooLongField,         // name, extra field or comment over 65,535 bytes, or too many entries
    tooBigFile,           // sizes or offsets past 4 GiB (no ZIP64)
    unsafePath,           // a stored path leaving the target folder
    zlibError,
  };
  CZipException(Cause cause, const CString& fileName) : m_iCause(cause), m_szFileName(fileName) {
    m_what = "ZIP archive error " + std::to_string(cause) + ": " + fileName.str();
  }
  CString message() const override { return CString(); }

  Cause m_iCause;
  CString m_szFileName;
};

class ZipFileException : public ZipError {
public:
  ZipFileException(DWORD osError, const CString& fileName, int reason = 0)
      : m_lOsError(osError), m_strFileName(fileName), m_errno(reason) {
    m_what = "file error " + std::to_string(osError) + ": " + fileName.str();
  }
  CString message() const override;

  DWORD m_lOsError;   // the Windows error code
  CString m_strFileName;
  int m_errno;        // the system's reason (errno); 0 when unknown
};

// A file of any size over the platform's file handles; every failure raises ZipFileException.
class CZipBigFile {
public:
  CZipBigFile() = default;
  ~CZipBigFile() { close(); }
  CZipBigFile(const CZipBigFile&) = delete;
  CZipBigFile& operator=(const CZipBigFile&) = delete;

  // create: a new file that replaces the one at `path` whole when committed, through
  // win::AtomicFile (a link kept, a folder or a write-protected file refused here); otherwise an
  // existing file for reading.
  void open(const char* path, bool create);
  bool isOpen() const { return m_handle != nullptr || m_whole != nullptr; }
  // A created file takes its name.
  void commit();
  // A created file not committed is dropped: the file at its path stays as it was.
  void close();
  // Reads up to n bytes; answers the count (0 at the end).
  DWORD read(void* buffer, DWORD n);
  void readExactly(void* buffer, DWORD n);   // fewer bytes: CZipException(badZipFile)
  void write(const void* buffer, DWORD n);
  uint64_t seek(uint64_t position);
  uint64_t position();
  uint64_t size();
  const CString& path() const { return m_path; }

private:
  [[noreturn]] void fail();
  HANDLE m_handle = nullptr;
  std::unique_ptr<win::AtomicFile> m_whole;   // a file being created
  uint64_t m_at = 0, m_end = 0;               // its position and size
  CString m_path;
};

// The archive file with the write buffer that collects small header writes.
class ZipStorage {
public:
  explicit ZipStorage(DWORD bufferSize = 65535) : m_buffer(bufferSize ? bufferSize : 1) {}
  CZipBigFile m_file;

  void write(const void* data, size_t n);
  void flush();
  // Position of the next byte written.
  uint64_t position() { return m_file.position() + m_used; }

private:
  std::vector<char> m_buffer;
  size_t m_used = 0;
};

// One entry: the fields of its central header (their layout: zip_headers.cpp).
struct ZipEntry {
  uint16_t versionMadeBy = 20;
  uint16_t versionNeeded = 20;
  uint16_t flags = 0;
  uint16_t method = 8;        // 0 stored, 8 deflated
  uint16_t modTime = 0;       // MS-DOS time and date
  uint16_t modDate = 0;
  uint32_t crc32 = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint16_t diskStart = 0;
  uint16_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  uint32_t localHeaderOffset = 0;
  std::vector<char> name;     // as stored: "/" separators
  std::vector<char> extra;
  std::vector<char> comment;

  // The stored name with "\" separators, as the program sees it.
  CString fileName() const;
  bool isDirectory() const;
};

class ZipCentralDirectory {
public:
  std::vector<ZipEntry> m_entries;   // archive order
  uint16_t m_thisDisk = 0, m_directoryDisk = 0;
  uint16_t m_entriesThisDisk = 0, m_entriesTotal = 0;
  uint32_t m_size = 0, m_offset = 0;
  std::vector<char> m_comment;

  // Index of a name, or -1; the sorted table is built on first use.
  int find(const char* name, bool caseSensitive);
  void clear();

private:
  std::vector<int> m_sortedNoCase, m_sortedCase;
};

// MS-DOS time and date of seconds since 1970 (local time); the year part is 0 up to 1980.
void dosDateTime(int64_t unixSeconds, uint16_t& date, uint16_t& time);
// Seconds since 1970 of a local MS-DOS time and date.
int64_t unixFromDosDateTime(uint16_t date, uint16_t time);
// The deflate flag bits of a compression level (bits 1 and 2).
uint16_t levelFlags(int level);

class ZipArchive {
public:
  enum Mode { openReadOnly = 1, create = 2 };
  enum State { idle, adding, extracting };
  static constexpr int kDefaultBuffer = 65535;
  static constexpr size_t kMaxEntries = 65535;

  ZipArchive();
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Opens a file; read-only reads the central directory at once. volumeSize must be 0.
  void open(const char* path, Mode mode, int volumeSize = 0);
  bool isOpen() const { return m_storage.m_file.isOpen(); }
  // Writes the central directory and the end record of a created archive, which then replaces
  // the file at its path whole. After an exception, only releases the file: a created archive
  // is dropped, the file at its path untouched.
  void close(bool afterException = false);

  int findFile(const char* name, bool caseSensitive);
  // Adds a file: its bare name, or with keepFullPath its path without the drive.
  bool addNewFile(const char* sourcePath, int level = -1, bool keepFullPath = true, int bufferSize = kDefaultBuffer);
  // Extracts an entry below a folder: its stored path, or with keepFullPath off only its name
  // (or newName when given).
  bool extractFile(int index, const char* targetFolder, bool keepFullPath = true, const char* newName = nullptr,
                   int bufferSize = kDefaultBuffer);

  // An entry from bytes in memory, stored under `name` ("\\" becomes "/"), dated now.
  bool addNewBlock(const char* name, const void* data, size_t size, int level = -1);
  // An entry's bytes into memory (the same checks as extracting it to a file).
  bool extractToMemory(int index, std::vector<char>& bytes);

  int entryCount() const { return static_cast<int>(m_centralDir.m_entries.size()); }
  const ZipEntry& entry(int index) const { return m_centralDir.m_entries.at(static_cast<size_t>(index)); }
  // The archive comment written at close (created archives).
  void setComment(const char* comment);

  ZipCentralDirectory m_centralDir;

private:
  [[noreturn]] void throwZip(CZipException::Cause cause);
  void readCentralDirectory();
  void writeCentralDirectory();
  void writeLocalHeader(const ZipEntry& e);
  void checkLocalHeader(const ZipEntry& e, uint64_t& dataOffset);
  // Writes the local header, the data that `read` delivers (a count of 0 ends it), and the final
  // sizes and CRC-32; then adds the entry to the central directory.
  void writeEntry(ZipEntry& e, int level, size_t chunk, const std::function<DWORD(char*, DWORD)>& read);
  // Inflates or copies an entry's data to `sink`; answers whether its size and CRC-32 agree.
  bool readEntry(const ZipEntry& e, size_t chunk, const std::function<void(const char*, size_t)>& sink);

  ZipStorage m_storage;
  Mode m_mode = openReadOnly;
  State m_state = idle;
  int m_currentIndex = -1;
};
