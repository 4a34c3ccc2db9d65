// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/files.h"
#include "win/recorder.h"

namespace win {

std::optional<FileInfo> fileInfo(std::string_view path) {
  win::recordStub("fileInfo");
  return std::nullopt;
}

bool fileExists(std::string_view path) {
  win::recordStub("fileExists");
  return false;
}

bool isDirectory(std::string_view path) {
  win::recordStub("isDirectory");
  return false;
}

bool readFile(std::string_view path, std::string& contents) {
  win::recordStub("readFile");
  return false;
}

std::optional<std::string> readFile(std::string_view path) {
  win::recordStub("readFile");
  return std::nullopt;
}

bool writeFileAtomic(std::string_view path, std::string_view contents) {
  win::recordStub("writeFileAtomic");
  return false;
}

std::FILE* openFile(std::string_view path, const char* mode) {
  win::recordStub("openFile");
  return {};
}

bool removeFile(std::string_view path) {
  win::recordStub("removeFile");
  return false;
}

bool makeDirectories(std::string_view path) {
  win::recordStub("makeDirectories");
  return false;
}

std::vector<std::string> listFiles(std::string_view pattern, bool withDirectories) {
  win::recordStub("listFiles");
  return {};
}

}  // namespace win

HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  win::recordStub("CreateFile");
  return INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead, void* lpOverlapped) {
  win::recordStub("ReadFile");
  return FALSE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten, void* lpOverlapped) {
  win::recordStub("WriteFile");
  return FALSE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  win::recordStub("SetFilePointer");
  return 0;
}

BOOL SetEndOfFile(HANDLE hFile) {
  win::recordStub("SetEndOfFile");
  return FALSE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  win::recordStub("FlushFileBuffers");
  return FALSE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  win::recordStub("GetFileSize");
  return 0;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  win::recordStub("GetFileTime");
  return FALSE;
}

BOOL CloseHandle(HANDLE hObject) {
  win::recordStub("CloseHandle");
  return FALSE;
}

BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  win::recordStub("CopyFile");
  return FALSE;
}

BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  win::recordStub("MoveFile");
  return FALSE;
}

BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  win::recordStub("MoveFileEx");
  return FALSE;
}

BOOL DeleteFile(LPCSTR lpFileName) {
  win::recordStub("DeleteFile");
  return FALSE;
}

BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
  win::recordStub("CreateDirectory");
  return FALSE;
}

BOOL RemoveDirectory(LPCSTR lpPathName) {
  win::recordStub("RemoveDirectory");
  return FALSE;
}

DWORD GetFileAttributes(LPCSTR lpFileName) {
  win::recordStub("GetFileAttributes");
  return INVALID_FILE_ATTRIBUTES;
}

BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes) {
  win::recordStub("SetFileAttributes");
  return FALSE;
}

HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData) {
  win::recordStub("FindFirstFile");
  return INVALID_HANDLE_VALUE;
}

BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData) {
  win::recordStub("FindNextFile");
  return FALSE;
}

BOOL FindClose(HANDLE hFindFile) {
  win::recordStub("FindClose");
  return FALSE;
}

DWORD GetLogicalDrives() {
  win::recordStub("GetLogicalDrives");
  return 0;
}

UINT GetDriveType(LPCSTR lpRootPathName) {
  win::recordStub("GetDriveType");
  return 0;
}

BOOL GetDiskFreeSpace(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters) {
  win::recordStub("GetDiskFreeSpace");
  return FALSE;
}
