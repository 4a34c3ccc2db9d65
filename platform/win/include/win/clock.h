// Time: tick count, local and system time, sleeping, file-time conversions, performance counter,
// and the volume serial number. Real by default; tests fix them (win::setTickCount, setLocalTime,
// setVolumeSerial) and advance the fixed clock (win::advanceClock, also done by Sleep).
#pragma once

#include <cstdint>

#include "win/types.h"

namespace win {

// Fixes the tick count at `ticks` (the clock stops until advanced).
TQWIN void setTickCount(DWORD ticks);
// Fixes local time (UTC is taken equal to local time while fixed).
TQWIN void setLocalTime(const SYSTEMTIME& time);
// Moves a fixed clock forward: ticks and fixed time both advance. No effect on a real clock.
TQWIN void advanceClock(DWORD milliseconds);
// The volume serial number answered for every drive.
TQWIN void setVolumeSerial(DWORD serial);
// Back to the real clock and the real serial.
TQWIN void resetClock();
TQWIN bool clockFixed();

// Conversions (seconds since 1970 UTC).
TQWIN FILETIME fileTimeFromUnix(int64_t seconds, uint32_t nanoseconds = 0);
TQWIN int64_t unixFromFileTime(const FILETIME& time);
TQWIN SYSTEMTIME systemTimeFromUnix(int64_t seconds, bool local);

}  // namespace win

TQWIN DWORD GetTickCount();
TQWIN ULONGLONG GetTickCount64();
TQWIN void GetLocalTime(LPSYSTEMTIME lpSystemTime);
TQWIN void GetSystemTime(LPSYSTEMTIME lpSystemTime);
TQWIN void GetSystemTimeAsFileTime(LPFILETIME lpFileTime);
// Sleeps for real on the real clock; on a fixed clock it advances the clock (and yields 1 ms).
TQWIN void Sleep(DWORD dwMilliseconds);
TQWIN BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
TQWIN BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
TQWIN BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
TQWIN BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);   // real even when fixed (microseconds)
TQWIN BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
// Volume label "TORQVANE", file system "NTFS", component length 255; the serial as set or the
// real file system id of the root.
TQWIN BOOL GetVolumeInformation(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer, DWORD nVolumeNameSize,
                                LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength,
                                LPDWORD lpFileSystemFlags, LPSTR lpFileSystemNameBuffer,
                                DWORD nFileSystemNameSize);
inline BOOL GetVolumeInformationA(LPCSTR r, LPSTR v, DWORD vn, LPDWORD s, LPDWORD m, LPDWORD f, LPSTR fs,
                                  DWORD fsn) {
  return GetVolumeInformation(r, v, vn, s, m, f, fs, fsn);
}
