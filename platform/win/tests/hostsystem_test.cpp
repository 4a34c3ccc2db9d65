// The real machine as the stand-in reports it, checked against uname, df and the mount table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "win/files.h"
#include "win/hostsystem.h"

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

TEST(HostSystem, OperatingSystemProcessorAndMountsMatchTheSystemsOwnTools) {
  win::HostSystem s = win::hostSystem();
  EXPECT_EQ(s.kernelName, command("uname -s"));
  EXPECT_EQ(s.kernelRelease, command("uname -r"));
  EXPECT_EQ(s.machine, command("uname -m"));
  EXPECT_FALSE(s.name.empty());

  win::HostProcessor p = win::hostProcessor();
  EXPECT_EQ(p.modelName, command("sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1"));

  bool root = false;
  for (const win::HostMount& m : win::hostMounts()) {
    EXPECT_NE(m.type, "proc");
    EXPECT_NE(m.type, "sysfs");
    if (m.mountPoint != "/") continue;
    root = true;
    ASSERT_TRUE(m.freeBytes.has_value());
    // df counts 1K blocks available to the user; both read the same moment closely enough.
    double df = std::stod(command("df -P -k / | tail -n 1 | awk '{print $4}'")) * 1024;
    EXPECT_NEAR(static_cast<double>(*m.freeBytes), df, 64.0 * 1024 * 1024);
  }
  EXPECT_TRUE(root);
  for (const auto& address : win::hostAdapterAddresses()) EXPECT_EQ(address.size(), 6u);
}

}  // namespace
