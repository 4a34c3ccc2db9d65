// CFile over the stand-in's files and CArchive's values and counts.
#include "mfc/archive.h"

#include "win/files.h"

// A constructor can't answer FALSE, so the cause that Open reports is thrown, as a pointer:
// handlers must catch CFileException*.
CFile::CFile(LPCSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) throw new CFileException(error.m_cause);
}

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  // The old file is closed before the new one is tried, so a failed Open leaves the object without
  // a file.
  Close();
  const bool create = (openFlags & modeCreate) != 0;
  const UINT access = openFlags & 0x3;
  // With modeCreate the file is emptied or made, even for read access. Without it the file must
  // exist, and write access uses "r+b" so that its content survives.
  const char* mode = create ? (access == modeReadWrite ? "w+b" : "wb") : (access == modeRead ? "rb" : "r+b");
  m_file = fileName ? win::openFile(fileName, mode) : nullptr;
  if (!m_file) {
    // A file that exists but won't open counts as accessDenied; everything else, a null name
    // included, as fileNotFound.
    if (error) error->m_cause = fileName && win::fileExists(fileName) ? CFileException::accessDenied : CFileException::fileNotFound;
    return FALSE;
  }
  m_path = fileName;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  // A result below count means the end of the file or a read error; neither throws here.
  if (!m_file || count == 0) return 0;
  return static_cast<UINT>(std::fread(buffer, 1, count, m_file));
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (!m_file || std::fwrite(buffer, 1, count, m_file) != count) throw new CFileException(CFileException::accessDenied);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  if (!m_file || std::fseek(m_file, static_cast<long>(offset), whence) != 0)
    throw new CFileException(CFileException::badSeek);
  return GetPosition();
}

ULONGLONG CFile::GetPosition() const {
  const long at = m_file ? std::ftell(m_file) : -1;
  return at < 0 ? 0 : static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const {
  if (!m_file) return 0;
  // The length is measured by seeking to the end, so the position is saved first and put back for
  // the next Read or Write.
  const long at = std::ftell(m_file);
  std::fseek(m_file, 0, SEEK_END);
  const long length = std::ftell(m_file);
  std::fseek(m_file, at, SEEK_SET);
  return length < 0 ? 0 : static_cast<ULONGLONG>(length);
}

void CFile::Close() {
  if (m_file) std::fclose(m_file);
  // Clearing the pointer makes a repeated Close harmless; Open and the destructor both call it
  // unconditionally.
  m_file = nullptr;
}

CArchive& CArchive::put(const void* value, UINT size) {
  Write(value, size);
  return *this;
}

CArchive& CArchive::get(void* value, UINT size) {
  // A value that is only partly there counts as the end of the file, so callers never go on with
  // half-read data.
  if (Read(value, size) != size) throw new CArchiveException(CArchiveException::endOfFile);
  return *this;
}

void CArchive::WriteCount(DWORD_PTR count) {
  // 0xFFFF is reserved as the marker for a long count: 65534 is written as one WORD, 65535 as the
  // marker followed by a DWORD. ReadCount relies on the same limit.
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
  } else {
    *this << static_cast<WORD>(0xFFFF);
    *this << static_cast<DWORD>(count);
  }
}

DWORD_PTR CArchive::ReadCount() {
  WORD small = 0;
  *this >> small;
  if (small != 0xFFFF) return small;
  DWORD large = 0;
  *this >> large;
  return large;
}
