// The real machine as the stand-in reports it, checked against uname, df and the mount table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "win/files.h"
#include "win/hostsystem.h"
#include "win/testing.h"

namespace {

std::string command(const std::string& line) {
  std::string out;
  if (std::FILE* p = popen(line.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// os-release is read only as far as a real one goes: a huge file is neither read whole nor
// shown whole.
TEST(HostSystem, AnOsReleaseIsReadWithinItsBound) {
  const std::string folder = command("mktemp -d");
  ASSERT_FALSE(folder.empty());
  const std::string late = folder + "/late", long_ = folder + "/long";
  auto write = [](const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
  write(late, std::string(1 << 20, '#') + "\nPRETTY_NAME=\"Beyond\"\n");
  write(long_, "PRETTY_NAME=\"" + std::string(8 << 20, 'x') + "\"\n");
  EXPECT_EQ(win::hostSystem(late).name, "");
  EXPECT_LT(win::hostSystem(long_).name.size(), win::kLargestOsRelease);
  write(late, "NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  EXPECT_EQ(win::hostSystem(late).name, "Debian GNU/Linux 12 (bookworm)");
  command("rm -rf '" + folder + "'");
}

TEST(HostSystem, OperatingSystemProcessorAndMountsMatchTheSystemsOwnTools) {
  win::HostSystem s = win::hostSystem();
  EXPECT_EQ(s.kernelName, command("uname -s"));
  EXPECT_EQ(s.kernelRelease, command("uname -r"));
  EXPECT_EQ(s.machine, command("uname -m"));
  EXPECT_FALSE(s.name.empty());

  win::HostProcessor p = win::hostProcessor();
  EXPECT_EQ(p.modelName, command("sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1"));

  // df counts 1K blocks available to the user. Other processes write meanwhile, so the mounts'
  // figure must lie between df's before and after (with a margin for what happens in between).
  auto dfFree = [] { return std::stod(command("df -P -k / | tail -n 1 | awk '{print $4}'")) * 1024; };
  double before = dfFree();
  std::vector<win::HostMount> mounts = win::hostMounts();
  double after = dfFree();
  bool root = false;
  for (const win::HostMount& m : mounts) {
    EXPECT_NE(m.type, "proc");
    EXPECT_NE(m.type, "sysfs");
    if (m.mountPoint != "/") continue;
    root = true;
    ASSERT_TRUE(m.freeBytes.has_value());
    double margin = 64.0 * 1024 * 1024;
    EXPECT_GE(static_cast<double>(*m.freeBytes), std::min(before, after) - margin);
    EXPECT_LE(static_cast<double>(*m.freeBytes), std::max(before, after) + margin);
  }
  EXPECT_TRUE(root);
  const std::vector<BYTE> address = win::hostRouteAdapterAddress();
  EXPECT_TRUE(address.empty() || address.size() == 6u);
}

// The adapter's address is the one of the interface that carries the default route (of least
// metric), not the first by name (a bridge's made-up address beside eth0); without a default
// route, or with its adapter gone, none.
using HostSystemTest = win::test::RootTest;

TEST_F(HostSystemTest, TheAdapterAddressIsTheDefaultRoutes) {
  const std::string heading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  ASSERT_TRUE(root.write("net/br0/address", "02:42:ac:11:00:01\n"));
  ASSERT_TRUE(root.write("net/eth0/address", "00:1b:21:3a:00:5f\n"));
  ASSERT_TRUE(root.write("net/wlan0/address", "00:1b:21:3a:00:77\n"));
  const struct {
    const char* routes;
    std::vector<BYTE> address;
  } rows[] = {
      {"br0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n"
       "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
       "wlan0\t00000000\t010200C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
       {0x00, 0x1b, 0x21, 0x3a, 0x00, 0x5f}},
      {"eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", {}},     // not up
      {"br0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n", {}},      // no default route
      {"tun9\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", {}},     // no such adapter
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.routes);
    ASSERT_TRUE(root.write("route", heading + row.routes));
    EXPECT_EQ(win::hostRouteAdapterAddress(root.native("route"), root.native("net")), row.address);
  }
}

// An EDID block with one preferred timing (clock in 10 kHz, active and blanking sizes), the
// version 1.<revision> and input byte, and a correct checksum unless told otherwise.
std::string edid(unsigned clock, unsigned hActive, unsigned hBlank, unsigned vActive, unsigned vBlank, int revision,
                 unsigned char input, bool goodSum = true) {
  std::string e(128, '\0');
  const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  for (int i = 0; i < 8; ++i) e[i] = static_cast<char>(header[i]);
  e[18] = 1;
  e[19] = static_cast<char>(revision);
  e[20] = static_cast<char>(input);
  const unsigned char t[8] = {static_cast<unsigned char>(clock & 0xFF), static_cast<unsigned char>(clock >> 8),
                              static_cast<unsigned char>(hActive & 0xFF), static_cast<unsigned char>(hBlank & 0xFF),
                              static_cast<unsigned char>(((hActive >> 8) << 4) | (hBlank >> 8)),
                              static_cast<unsigned char>(vActive & 0xFF), static_cast<unsigned char>(vBlank & 0xFF),
                              static_cast<unsigned char>(((vActive >> 8) << 4) | (vBlank >> 8))};
  for (int i = 0; i < 8; ++i) e[54 + i] = static_cast<char>(t[i]);
  unsigned sum = 0;
  for (int i = 0; i < 127; ++i) sum += static_cast<unsigned char>(e[i]);
  e[127] = static_cast<char>((256 - sum % 256) % 256 + (goodSum ? 0 : 1));
  return e;
}

TEST(HostSystem, TheMonitorsEdidGivesThePreferredModeRefreshRateAndColourDepth) {
  struct Row {
    std::string block;
    bool ok;
    int width, height, hz, bits;
  };
  const Row rows[] = {
      {edid(14850, 1920, 280, 1080, 45, 4, 0xA0), true, 1920, 1080, 60, 24},   // 0: 1080p60, 8 bits a colour
      {edid(13500, 1280, 408, 1024, 42, 4, 0xB0), true, 1280, 1024, 75, 30},   // 1: 1280x1024 at 75 Hz, 10 bits
      {edid(13500, 1280, 408, 1024, 42, 3, 0x80), true, 1280, 1024, 75, 0},    // 2: EDID 1.3 states no depth
      {edid(13500, 1280, 408, 1024, 42, 4, 0x00), true, 1280, 1024, 75, 0},    // 3: an analog input
      {edid(14850, 1920, 280, 1080, 45, 4, 0xA0, false), false, 0, 0, 0, 0},   // 4: a wrong checksum
      {edid(0, 1920, 280, 1080, 45, 4, 0xA0), false, 0, 0, 0, 0},              // 5: no preferred timing
      {edid(14850, 1920, 280, 1080, 45, 4, 0xA0).substr(0, 100), false, 0, 0, 0, 0},   // 6: cut short
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    win::EdidMode mode;
    EXPECT_EQ(win::parseEdid(rows[i].block, mode), rows[i].ok);
    if (!rows[i].ok) continue;
    EXPECT_EQ(mode.width, rows[i].width);
    EXPECT_EQ(mode.height, rows[i].height);
    EXPECT_EQ(mode.refreshHz, rows[i].hz);
    EXPECT_EQ(mode.bitsPerPixel, rows[i].bits);
  }
}

}  // namespace
