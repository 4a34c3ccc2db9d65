// What the machine under the stand-in says about itself, for reports that describe the real
// system: the operating system (/etc/os-release, uname), the first processor (/proc/cpuinfo),
// the connected display (/sys/class/drm), network adapters (/sys/class/net) and the mounted
// file systems with their free space, classified as Windows drive types. Read on each call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/types.h"

namespace win {

struct HostSystem {
  std::string name;            // PRETTY_NAME of os-release ("" when unknown)
  std::string kernelName;      // uname: "Linux"
  std::string kernelRelease;   // "6.1.0-18-amd64"
  std::string machine;         // "x86_64"
};
// The operating system of an os-release file (its first kLargestOsRelease bytes) and uname.
constexpr size_t kLargestOsRelease = 16 << 10;
TQWIN HostSystem hostSystem(const std::string& osRelease = "/etc/os-release");

struct HostProcessor {
  std::string modelName;   // "model name" ("" when unknown)
  std::string vendor;      // "vendor_id"
  int family = 0;          // "cpu family" (0 when unknown)
  double mhz = 0;          // "cpu MHz" (0 when unknown)
};
TQWIN HostProcessor hostProcessor();

struct HostDisplay {
  std::string device;   // the graphics driver's name
  int width = 0, height = 0;
  int bitsPerPixel = 0;   // colour depth (0 when the system does not say)
  int refreshHz = 0;      // refresh rate of the preferred mode (0 when the system does not say)
};
// The first connected display output with a mode; nullopt when none can be read. The colour depth
// comes from the frame buffer (/sys/class/graphics/fb0), else from the monitor's EDID; the refresh
// rate from the EDID's preferred timing.
TQWIN std::optional<HostDisplay> hostDisplay();

// What a monitor's EDID block (128 bytes or more) says: the preferred mode's size and refresh
// rate, and the colour depth of a digital input that states it (3 x bits per primary colour).
// False when the block is not an EDID (header, checksum) or has no preferred timing.
struct EdidMode {
  int width = 0, height = 0, refreshHz = 0, bitsPerPixel = 0;
};
TQWIN bool parseEdid(const std::string& block, EdidMode& mode);

// The hardware address of the adapter that carries the default route (the one of least metric in
// the kernel's route table, its address under the interfaces' folder); empty when there is no
// default route or its adapter has no such address.
TQWIN std::vector<BYTE> hostRouteAdapterAddress(const std::string& routeTable = "/proc/net/route",
                                                const std::string& interfaces = "/sys/class/net");

struct HostMount {
  std::string mountPoint;
  std::string type;        // file system type ("ext4", "nfs4", ...)
  UINT driveType = 0;      // DRIVE_FIXED, DRIVE_REMOTE, DRIVE_REMOVABLE, DRIVE_CDROM, DRIVE_RAMDISK
  std::optional<uint64_t> freeBytes;   // free to the user; nullopt when it cannot be read
};
// Mounted file systems in mount order, each folder once (the file system seen there); kernel
// file systems without storage (proc, sysfs, cgroup, ...), mounts below /proc and /sys and files
// mounted over files are left out.
TQWIN std::vector<HostMount> hostMounts();

// The processor's time-stamp counter; false where the processor has none that can be read.
TQWIN bool readTimeStampCounter(uint64_t& counter);

}  // namespace win
