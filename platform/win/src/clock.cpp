// Time for the stand-in: tick count, local/system time, Sleep, file-time conversions, the
// performance counter and the volume serial number. Real by default; a fixed clock (set by tests
// and scripts) stops time until it is advanced, so results that depend on time are reproducible.
#include "win/clock.h"

#include <sys/statvfs.h>
#include <time.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "internal.h"
#include "win/paths.h"
#include "win/root.h"

namespace {

// A FILETIME counts 100 ns units from 1601, Unix time from 1970; the conversions below add or
// subtract this.
constexpr int64_t kEpochDifference = 116444736000000000LL;   // 1601 -> 1970 in 100 ns

struct ClockState {
  // Not recursive: a function holding it must not call another that locks, such as clockFixed or
  // advanceClock.
  std::mutex mutex;
  // Ticks and time are fixed independently; setting one leaves the other real. Kept in 64 bits so
  // that advancing beyond the DWORD range does not wrap here.
  std::optional<uint64_t> ticks;        // fixed tick count (ms)
  std::optional<int64_t> timeMs;        // fixed time, ms since 1970 (local = UTC)
  std::optional<DWORD> serial;
};

// Not deleted, so the clock can still be read while static objects are destroyed at exit.
ClockState& state() {
  static ClockState* s = new ClockState;
  return *s;
}

// The monotonic clock does not jump when the system's date is set, so tick differences remain
// usable as durations.
uint64_t realTicks() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
  // 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  // Rounds down for negative years too, so that yoe stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year from 1 March, starting at 0. The 153 / 5 step reproduces the pattern of 31 and
  // 30 day months, five of which from March make 153 days.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years; 719468 is the distance from 0000-03-01 to
  // 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

SYSTEMTIME fromTm(const tm& t, int ms) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(t.tm_year + 1900);
  st.wMonth = static_cast<WORD>(t.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  st.wDay = static_cast<WORD>(t.tm_mday);
  st.wHour = static_cast<WORD>(t.tm_hour);
  st.wMinute = static_cast<WORD>(t.tm_min);
  st.wSecond = static_cast<WORD>(t.tm_sec);
  st.wMilliseconds = static_cast<WORD>(ms);
  return st;
}

SYSTEMTIME fromUnixMs(int64_t ms, bool local) {
  // Rounds down so that the rest is 0 to 999 before 1970 as well: -1 ms gives second -1 and rest
  // 999, that is 23:59:59.999 on 31 December 1969.
  time_t seconds = static_cast<time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  int rest = static_cast<int>(ms - static_cast<int64_t>(seconds) * 1000);
  tm t{};
  if (local) localtime_r(&seconds, &t);
  else gmtime_r(&seconds, &t);
  return fromTm(t, rest);
}

// Does no range checks and ignores wDayOfWeek. The fields are read as UTC.
int64_t unixMsFrom(const SYSTEMTIME& st) {
  int64_t days = daysFromCivil(st.wYear, st.wMonth, st.wDay);
  return ((days * 24 + st.wHour) * 60 + st.wMinute) * 60000 + st.wSecond * 1000LL + st.wMilliseconds;
}

int64_t realUnixMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

namespace win {

void setTickCount(DWORD ticks) {
  std::lock_guard lock(state().mutex);
  state().ticks = ticks;
}

// No time zone is applied: while the time is fixed, GetLocalTime and GetSystemTime both answer
// this value, with the day of the week worked out from the date.
void setLocalTime(const SYSTEMTIME& time) {
  std::lock_guard lock(state().mutex);
  state().timeMs = unixMsFrom(time);
}

// Moves only what is fixed; with a real clock it does nothing.
void advanceClock(DWORD milliseconds) {
  std::lock_guard lock(state().mutex);
  if (state().ticks) *state().ticks += milliseconds;
  if (state().timeMs) *state().timeMs += milliseconds;
}

void setVolumeSerial(DWORD serial) {
  std::lock_guard lock(state().mutex);
  state().serial = serial;
}

void resetClock() {
  std::lock_guard lock(state().mutex);
  state().ticks.reset();
  state().timeMs.reset();
  state().serial.reset();
}

// True when either value is fixed, so the other one may still be real.
bool clockFixed() {
  std::lock_guard lock(state().mutex);
  return state().ticks.has_value() || state().timeMs.has_value();
}

FILETIME fileTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
  // One second and 500 ns after 1970 becomes 10000000 + 5 units plus the epoch difference; the
  // result is then split into two 32-bit halves.
  uint64_t value = static_cast<uint64_t>(seconds * 10000000LL + nanoseconds / 100 + kEpochDifference);
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

int64_t unixFromFileTime(const FILETIME& time) {
  int64_t value = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  int64_t rel = value - kEpochDifference;
  // Rounds down, as plain division would turn times just before 1970 into second 0: a rel of -1
  // gives -1.
  return rel >= 0 ? rel / 10000000 : (rel - 9999999) / 10000000;
}

SYSTEMTIME systemTimeFromUnix(int64_t seconds, bool local) { return fromUnixMs(seconds * 1000, local); }

}  // namespace win

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64() & 0xFFFFFFFFu); }

ULONGLONG GetTickCount64() {
  {
    std::lock_guard lock(state().mutex);
    if (state().ticks) return *state().ticks;
  }
  return realTicks();
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) return;
  {
    std::lock_guard lock(state().mutex);
    // Converted as UTC on purpose: the fixed time already holds the local reading, and applying
    // the zone would shift it.
    if (state().timeMs) {
      *lpSystemTime = fromUnixMs(*state().timeMs, false);
      return;
    }
  }
  *lpSystemTime = fromUnixMs(realUnixMs(), true);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) return;
  {
    std::lock_guard lock(state().mutex);
    if (state().timeMs) {
      *lpSystemTime = fromUnixMs(*state().timeMs, false);
      return;
    }
  }
  *lpSystemTime = fromUnixMs(realUnixMs(), false);
}

// Goes through GetSystemTime, so a fixed clock applies here too, and the result has only
// millisecond resolution.
void GetSystemTimeAsFileTime(LPFILETIME lpFileTime) {
  if (!lpFileTime) return;
  SYSTEMTIME st;
  GetSystemTime(&st);
  SystemTimeToFileTime(&st, lpFileTime);
}

void Sleep(DWORD dwMilliseconds) {
  // clockFixed releases the mutex before it returns, which lets advanceClock take it in turn.
  if (win::clockFixed()) {
    // Time moves by the amount asked; a real millisecond lets other processes and threads run,
    // so that polling loops still make progress.
    win::advanceClock(dwMilliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds ? 1 : 0));
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  if (!lpFileTime || !lpSystemTime) return win::detail::fail(ERROR_INVALID_PARAMETER);
  int64_t value = static_cast<int64_t>((static_cast<uint64_t>(lpFileTime->dwHighDateTime) << 32) |
                                       lpFileTime->dwLowDateTime);
  // One millisecond is 10000 units; anything finer is dropped.
  int64_t ms = (value - kEpochDifference) / 10000;
  *lpSystemTime = fromUnixMs(ms, false);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  if (!lpSystemTime || !lpFileTime) return win::detail::fail(ERROR_INVALID_PARAMETER);
  const SYSTEMTIME& st = *lpSystemTime;
  // unixMsFrom trusts its input, so fields out of range are refused here, before the output is
  // written.
  if (st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > 31 || st.wHour > 23 || st.wMinute > 59 ||
      st.wSecond > 59 || st.wMilliseconds > 999)
    return win::detail::fail(ERROR_INVALID_PARAMETER);
  uint64_t value = static_cast<uint64_t>(unixMsFrom(st) * 10000 + kEpochDifference);
  *lpFileTime = FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  if (!lpFileTime || !lpLocalFileTime) return win::detail::fail(ERROR_INVALID_PARAMETER);
  // Stays 0 under a fixed clock, where local time equals UTC.
  int64_t offset = 0;
  if (!win::clockFixed()) {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC at the present moment, not at the date being converted. One hour east
    // gives 3600, which adds 36000000000 units.
    offset = local.tm_gmtoff;
  }
  int64_t value = static_cast<int64_t>((static_cast<uint64_t>(lpFileTime->dwHighDateTime) << 32) |
                                       lpFileTime->dwLowDateTime) + offset * 10000000;
  *lpLocalFileTime = FILETIME{static_cast<DWORD>(static_cast<uint64_t>(value) & 0xFFFFFFFFu),
                              static_cast<DWORD>(static_cast<uint64_t>(value) >> 32)};
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  // Always real: code busy-waits on it (processor speed measurement).
  if (!lpPerformanceCount) return win::detail::fail(ERROR_INVALID_PARAMETER);
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Counts microseconds, so it must change together with the frequency answered by
  // QueryPerformanceFrequency.
  lpPerformanceCount->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (!lpFrequency) return win::detail::fail(ERROR_INVALID_PARAMETER);
  lpFrequency->QuadPart = 1000000;   // microseconds
  return TRUE;
}

BOOL GetVolumeInformation(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer, DWORD nVolumeNameSize,
                          LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength, LPDWORD lpFileSystemFlags,
                          LPSTR lpFileSystemNameBuffer, DWORD nFileSystemNameSize) {
  std::string native = win::nativePath(lpRootPathName ? lpRootPathName : "C:\\");
  struct statvfs vfs;
  // The root must exist on the host's file system, even when the serial number is fixed.
  if (statvfs(native.c_str(), &vfs) != 0) return win::detail::fail(ERROR_PATH_NOT_FOUND);
  DWORD serial;
  {
    std::lock_guard lock(state().mutex);
    if (state().serial) {
      serial = *state().serial;
    } else {
      uint64_t fsid = vfs.f_fsid;
      // Folds the 64-bit id into 32 bits so that both halves count: 0x0000000100000003 gives 3 ^ 1
      // = 2.
      serial = static_cast<DWORD>((fsid ^ (fsid >> 32)) & 0xFFFFFFFFu);
    }
  }
  const std::string label = "TORQVANE", fileSystem = "NTFS";
  // Both sizes are checked before anything is written, so a failed call leaves the outputs
  // untouched. The comparison reserves room for the NUL: the eight-character label needs a buffer
  // of nine.
  if (lpVolumeNameBuffer && nVolumeNameSize <= label.size()) return win::detail::fail(ERROR_MORE_DATA);
  if (lpFileSystemNameBuffer && nFileSystemNameSize <= fileSystem.size()) return win::detail::fail(ERROR_MORE_DATA);
  if (lpVolumeNameBuffer) win::detail::copyTruncated(label, lpVolumeNameBuffer, nVolumeNameSize);
  if (lpFileSystemNameBuffer) win::detail::copyTruncated(fileSystem, lpFileSystemNameBuffer, nFileSystemNameSize);
  if (lpVolumeSerialNumber) *lpVolumeSerialNumber = serial;
  if (lpMaximumComponentLength) *lpMaximumComponentLength = 255;
  if (lpFileSystemFlags) *lpFileSystemFlags = 0x00000006;   // case-preserved names, Unicode on disk
  return TRUE;
}
