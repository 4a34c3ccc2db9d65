// Stub (being built): every function records "stub: Name" and answers its failure value.
#include "win/clock.h"
#include "win/recorder.h"

namespace win {

void setTickCount(DWORD ticks) {
  win::recordStub("setTickCount");
}

void setLocalTime(const SYSTEMTIME& time) {
  win::recordStub("setLocalTime");
}

void advanceClock(DWORD milliseconds) {
  win::recordStub("advanceClock");
}

void setVolumeSerial(DWORD serial) {
  win::recordStub("setVolumeSerial");
}

void resetClock() {
  win::recordStub("resetClock");
}

bool clockFixed() {
  win::recordStub("clockFixed");
  return false;
}

FILETIME fileTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
  win::recordStub("fileTimeFromUnix");
  return {};
}

int64_t unixFromFileTime(const FILETIME& time) {
  win::recordStub("unixFromFileTime");
  return {};
}

SYSTEMTIME systemTimeFromUnix(int64_t seconds, bool local) {
  win::recordStub("systemTimeFromUnix");
  return {};
}

}  // namespace win

DWORD GetTickCount() {
  win::recordStub("GetTickCount");
  return 0;
}

ULONGLONG GetTickCount64() {
  win::recordStub("GetTickCount64");
  return 0;
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  win::recordStub("GetLocalTime");
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  win::recordStub("GetSystemTime");
}

void GetSystemTimeAsFileTime(LPFILETIME lpFileTime) {
  win::recordStub("GetSystemTimeAsFileTime");
}

void Sleep(DWORD dwMilliseconds) {
  win::recordStub("Sleep");
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  win::recordStub("FileTimeToSystemTime");
  return FALSE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  win::recordStub("SystemTimeToFileTime");
  return FALSE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  win::recordStub("FileTimeToLocalFileTime");
  return FALSE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  win::recordStub("QueryPerformanceCounter");
  return FALSE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  win::recordStub("QueryPerformanceFrequency");
  return FALSE;
}

BOOL GetVolumeInformation(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer, DWORD nVolumeNameSize, LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength, LPDWORD lpFileSystemFlags, LPSTR lpFileSystemNameBuffer, DWORD nFileSystemNameSize) {
  win::recordStub("GetVolumeInformation");
  return FALSE;
}
