// Clocks and serials fixed for tests, time conversions, and the in-process clipboard.
#include <gtest/gtest.h>

#include <cstring>

#include "win/clipboard.h"
#include "win/clock.h"
#include "win/testing.h"

namespace {

using ClockTest = win::test::RootTest;

// Checks the controllable clock and the clipboard through the Windows calls that programs use. The
// first test is one sequence: it fixes ticks and local time, moves both with Sleep and
// advanceClock, converts file times, reads a set volume serial, and finally returns to the running
// clock. Each expected tick builds on the steps before it, so inserting a Sleep shifts the later
// values. The second takes the clipboard through open, fill, close and read, then through the
// helpers that need no open.
TEST_F(ClockTest, AFixedClockMovesOnlyWhenAdvanced) {
  win::setTickCount(1000);
  // The third field is the day of the week, left at 0 although the date was a Thursday; the 5
  // expected below therefore has to be computed from the date.
  SYSTEMTIME set{2024, 2, 0, 29, 23, 59, 59, 900};
  win::setLocalTime(set);
  EXPECT_EQ(GetTickCount(), 1000u);
  Sleep(250);   // no real sleep: the clock advances
  EXPECT_EQ(GetTickCount(), 1250u);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2024);
  EXPECT_EQ(now.wMonth, 3);   // 250 ms past 23:59:59.900 on 29 February
  EXPECT_EQ(now.wDay, 1);
  EXPECT_EQ(now.wHour, 0);
  EXPECT_EQ(now.wSecond, 0);
  EXPECT_EQ(now.wMilliseconds, 150);
  EXPECT_EQ(now.wDayOfWeek, 5);   // a Friday
  // Adds 4294966046 to 1250, which makes exactly 2^32 and so leaves 0 in 32 bits.
  win::advanceClock(0xFFFFFFFFu - 1250 + 1);
  EXPECT_EQ(GetTickCount(), 0u);   // wraps like the 32-bit tick count

  FILETIME ft{};
  ASSERT_TRUE(SystemTimeToFileTime(&set, &ft));
  SYSTEMTIME back{};
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  // Compares only the two bytes of the year. The whole structures would differ, as the conversion
  // back fills in the weekday that set leaves at 0.
  EXPECT_EQ(std::memcmp(&back.wYear, &set.wYear, 2), 0);
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wMilliseconds, 900);
  EXPECT_EQ(win::unixFromFileTime(win::fileTimeFromUnix(1700000000)), 1700000000);
  EXPECT_EQ(win::fileTimeFromUnix(0).dwHighDateTime, 0x019DB1DEu);   // 1970 in 1601-based time

  DWORD serial = 0, length = 0;
  char label[32], fs[32];
  win::setVolumeSerial(0x1234ABCD);
  ASSERT_TRUE(GetVolumeInformation("c:\\", label, sizeof label, &serial, &length, nullptr, fs, sizeof fs));
  EXPECT_EQ(serial, 0x1234ABCDu);
  EXPECT_STREQ(fs, "NTFS");
  EXPECT_EQ(length, 255u);

  win::resetClock();
  EXPECT_FALSE(win::clockFixed());
  DWORD t0 = GetTickCount();
  Sleep(20);
  // The margin below 20 allows for coarse ticks, and the unsigned difference holds even across a
  // wrap.
  EXPECT_GE(GetTickCount() - t0, 15u);
}

TEST_F(ClockTest, ClipboardHoldsTextAndRegisteredFormats) {
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // Five letters and the terminating zero, which GlobalSize reports again below.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(memory), "hello", 6);
  GlobalUnlock(memory);
  // On success the clipboard owns the memory, so the test does not free it.
  EXPECT_EQ(SetClipboardData(CF_TEXT, memory), memory);
  UINT format = RegisterClipboardFormat("Torqvane Parts");
  EXPECT_GE(format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("TORQVANE PARTS"), format);
  EXPECT_NE(RegisterClipboardFormat("Other"), format);
  EXPECT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // Registering a format only reserves its number; no data was set under it.
  EXPECT_FALSE(IsClipboardFormatAvailable(format));
  EXPECT_EQ(win::clipboardText().value_or(""), "hello");
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "hello");
  GlobalUnlock(data);
  EXPECT_EQ(GlobalSize(data), 6u);
  CloseClipboard();

  win::setClipboardText("replaced");
  EXPECT_FALSE(IsClipboardFormatAvailable(format));
  EXPECT_EQ(win::clipboardText().value_or(""), "replaced");
  win::clearClipboard();
  EXPECT_FALSE(win::clipboardText().has_value());
}

}  // namespace
