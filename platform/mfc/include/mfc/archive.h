// Files and archives: CFile over a file of the Windows stand-in (paths mapped as everywhere),
// CArchive storing or loading values through it in the little-endian binary layout, and the
// exceptions both throw (CFileException when a file cannot be used, CArchiveException when an
// archive ends early).
#pragma once

#include <cstdio>

#include "mfc/cstring.h"
#include "mfc/types.h"

class TQMFC CException {
 public:
  virtual ~CException() = default;
  // Frees an exception that was thrown with new (as the class library throws them).
  void Delete() { delete this; }
};

class TQMFC CFileException : public CException {
 public:
  enum { none = 0, fileNotFound = 2, accessDenied = 5, badSeek = 12, endOfFile = 14 };
  explicit CFileException(int cause = none) : m_cause(cause) {}
  int m_cause;
};

class TQMFC CArchiveException : public CException {
 public:
  enum { none = 0, endOfFile = 3, badIndex = 4 };
  explicit CArchiveException(int cause = none) : m_cause(cause) {}
  int m_cause;
};

class TQMFC CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,
    typeBinary = 0x8000,
  };

  CFile() = default;
  // Opens as Open does; throws CFileException when it cannot.
  CFile(LPCSTR fileName, UINT openFlags);
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // modeCreate truncates (or makes) the file; without it the file must exist. FALSE when the file
  // cannot be opened (the exception, when given, tells why).
  BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // The bytes read (fewer at the end of the file).
  UINT Read(void* buffer, UINT count);
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
  // The new position; throws CFileException when the file cannot seek there.
  ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG GetPosition() const;
  ULONGLONG GetLength() const;
  // Throws CFileException when not all bytes could be written.
  void Write(const void* buffer, UINT count);
  void Close();
  CString GetFilePath() const { return m_path; }

 private:
  std::FILE* m_file = nullptr;
  CString m_path;
};

class TQMFC CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1 };

  CArchive(CFile* file, UINT mode) : m_file(file), m_mode(mode) {}
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsStoring() const { return m_mode == store; }
  BOOL IsLoading() const { return m_mode == load; }
  CFile* GetFile() const { return m_file; }

  void Write(const void* buffer, UINT count) { m_file->Write(buffer, count); }
  // The bytes read (fewer at the end of the file).
  UINT Read(void* buffer, UINT count) { return m_file->Read(buffer, count); }
  // Element counts: 16 bits, or 0xFFFF followed by 32 bits for 0xFFFF and more.
  void WriteCount(DWORD_PTR count);
  DWORD_PTR ReadCount();
  void Flush() {}
  void Close() { m_file = nullptr; }

  CArchive& operator<<(BYTE v) { return put(&v, sizeof v); }
  CArchive& operator<<(WORD v) { return put(&v, sizeof v); }
  CArchive& operator<<(LONG v) { return put(&v, sizeof v); }
  CArchive& operator<<(DWORD v) { return put(&v, sizeof v); }
  CArchive& operator<<(double v) { return put(&v, sizeof v); }
  CArchive& operator>>(BYTE& v) { return get(&v, sizeof v); }
  CArchive& operator>>(WORD& v) { return get(&v, sizeof v); }
  CArchive& operator>>(LONG& v) { return get(&v, sizeof v); }
  CArchive& operator>>(DWORD& v) { return get(&v, sizeof v); }
  CArchive& operator>>(double& v) { return get(&v, sizeof v); }

 private:
  CArchive& put(const void* value, UINT size);
  // Throws CArchiveException (endOfFile) when the archive ends before the value.
  CArchive& get(void* value, UINT size);

  CFile* m_file;
  UINT m_mode;
};
