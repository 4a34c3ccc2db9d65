// The real machine: os-release and uname, /proc/cpuinfo, /sys/class/drm, /sys/class/net and the
// mount table with statvfs.
#include "win/hostsystem.h"

#include <dirent.h>
#include <limits.h>
#include <mntent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "internal.h"
#include "win/files.h"

namespace {

// Collects facts about the running machine from system files and calls, and returns them as plain
// values. What cannot be read leaves a default, an empty result or false instead of ending the
// query. The queries share no changing state and can be called in any order. The small helpers
// read one trimmed line, list a folder or classify a mount; hostDisplay also goes through
// parseEdid to refine the mode it found under /sys/class/drm.
std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return win::detail::trim(line);
}

std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    closedir(d);
  }
  // readdir gives no fixed order; sorting makes hostDisplay choose the same output on each run.
  std::sort(names.begin(), names.end());
  return names;
}

// Only a matching pair is removed: "Debian" in quotes loses them, while a lone quote or two
// different ones stay. Escapes inside are kept as written.
std::string unquoteValue(std::string value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

// Whether the block device of a mount is removable media (/sys/class/block/<name>/removable, or
// that of the disk holding the partition).
bool removableDevice(const std::string& device) {
  if (device.rfind("/dev/", 0) != 0) return false;
  char resolved[PATH_MAX];
  // The entry is a link into the device tree, where a partition's folder lies inside that of its
  // disk; the parent step below needs this resolved path.
  if (!realpath(("/sys/class/block/" + device.substr(5)).c_str(), resolved)) return false;
  std::string folder = resolved;
  // A partition has no flag of its own: for .../sdb/sdb1 the first round finds nothing and the
  // second reads .../sdb/removable.
  for (int level = 0; level < 2; ++level) {
    std::string flag = firstLine(folder + "/removable");
    if (!flag.empty()) return flag == "1";
    folder = folder.substr(0, folder.rfind('/'));
  }
  return false;
}

// The file system type decides before the device does, so an iso9660 disc in a removable drive is
// a CD-ROM. A type that matches nothing here counts as fixed.
UINT driveTypeOf(const std::string& type, const std::string& device) {
  static const std::set<std::string> remote = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
                                               "glusterfs", "fuse.sshfs", "sshfs", "davfs", "fuse.glusterfs"};
  if (remote.count(type)) return DRIVE_REMOTE;
  if (type == "tmpfs" || type == "ramfs") return DRIVE_RAMDISK;
  if (type == "iso9660" || type == "udf") return DRIVE_CDROM;
  if (removableDevice(device)) return DRIVE_REMOVABLE;
  return DRIVE_FIXED;
}

}  // namespace

namespace win {

HostSystem hostSystem(const std::string& osRelease) {
  HostSystem s;
  // A real os-release holds a few hundred bytes: what lies past the bound is not read.
  std::ifstream file(osRelease, std::ios::binary);
  std::string head(kLargestOsRelease, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Cut to what was really read, or the text would end in a run of NUL characters.
  head.resize(static_cast<size_t>(file.gcount()));
  std::istringstream in(head);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("PRETTY_NAME=", 0) == 0) s.name = unquoteValue(detail::trim(line.substr(12)));
  utsname u{};
  if (uname(&u) == 0) {
    s.kernelName = u.sysname;
    s.kernelRelease = u.release;
    s.machine = u.machine;
  }
  return s;
}

HostProcessor hostProcessor() {
  HostProcessor p;
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) break;   // the first processor only
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = detail::trim(line.substr(0, colon)), value = detail::trim(line.substr(colon + 1));
    if (key == "model name") p.modelName = value;
    else if (key == "vendor_id") p.vendor = value;
    else if (key == "cpu family") p.family = std::atoi(value.c_str());
    else if (key == "cpu MHz") p.mhz = std::atof(value.c_str());
  }
  return p;
}

// Answers for the first connected output, in name order, whose first listed mode reads as width x
// height; nullopt when there is none.
std::optional<HostDisplay> hostDisplay() {
  const std::string drm = "/sys/class/drm";
  for (const std::string& output : folderNames(drm)) {
    size_t dash = output.find('-');
    // Outputs are named like card0-HDMI-A-1; an entry without a dash is the card itself.
    if (output.rfind("card", 0) != 0 || dash == std::string::npos) continue;
    if (firstLine(drm + "/" + output + "/status") != "connected") continue;
    std::string mode = firstLine(drm + "/" + output + "/modes");
    HostDisplay d;
    if (std::sscanf(mode.c_str(), "%dx%d", &d.width, &d.height) != 2) continue;
    char driver[PATH_MAX];
    // The driver entry is a link, and the last part of its target is the driver's name.
    if (realpath((drm + "/" + output.substr(0, dash) + "/device/driver").c_str(), driver)) {
      std::string path = driver;
      d.device = path.substr(path.rfind('/') + 1);
    }
    EdidMode edid;
    std::string block;
    if (win::readFile(drm + "/" + output + "/edid", block) && parseEdid(block, edid)) {
      d.refreshHz = edid.refreshHz;
      d.bitsPerPixel = edid.bitsPerPixel;
    }
    // A positive depth of the frame buffer replaces the one from the EDID; a missing file reads as
    // 0 and changes nothing.
    if (int bits = std::atoi(firstLine("/sys/class/graphics/fb0/bits_per_pixel").c_str()); bits > 0)
      d.bitsPerPixel = bits;
    return d;
  }
  return std::nullopt;
}

// Header, checksum and pixel clock are checked before mode is written, so on false the caller's
// values are untouched.
bool parseEdid(const std::string& block, EdidMode& mode) {
  static const unsigned char header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  if (block.size() < 128 || std::memcmp(block.data(), header, sizeof header) != 0) return false;
  const auto* e = reinterpret_cast<const unsigned char*>(block.data());
  unsigned sum = 0;
  // The checksum byte makes the 128 bytes of the block add up to a multiple of 256.
  for (size_t i = 0; i < 128; ++i) sum += e[i];
  if (sum % 256 != 0) return false;
  // The first detailed timing descriptor is the preferred mode; a zero pixel clock marks none.
  const unsigned char* t = e + 54;
  const unsigned clock = t[0] | (t[1] << 8);   // in 10 kHz
  if (clock == 0) return false;
  // Each size has its low eight bits in one byte and its high four in half of a shared one: t[2] =
  // 0x80 and t[4] = 0x70 give 0x780, that is 1920.
  const unsigned hActive = t[2] | ((t[4] & 0xF0) << 4), hBlank = t[3] | ((t[4] & 0x0F) << 8);
  const unsigned vActive = t[5] | ((t[7] & 0xF0) << 4), vBlank = t[6] | ((t[7] & 0x0F) << 8);
  const uint64_t total = static_cast<uint64_t>(hActive + hBlank) * (vActive + vBlank);
  mode = EdidMode{};
  mode.width = static_cast<int>(hActive);
  mode.height = static_cast<int>(vActive);
  // Clock over total pixels, rounded to the nearest by adding half the divisor: 14850 with 2200 x
  // 1125 gives 148500000 / 2475000 = 60 Hz.
  if (total > 0) mode.refreshHz = static_cast<int>((clock * 10000ull + total / 2) / total);
  // EDID 1.4, digital input: bits 6-4 of byte 20 give the bits per primary colour (6 to 16).
  const unsigned depth = (e[20] >> 4) & 7;
  // A depth field of 2 means 8 bits per colour, so 3 * (4 + 4) = 24 bits per pixel.
  if (e[18] == 1 && e[19] >= 4 && (e[20] & 0x80) && depth >= 1 && depth <= 6) mode.bitsPerPixel = 3 * (4 + 2 * static_cast<int>(depth));
  return true;
}

// Answers the six bytes of the hardware address, or an empty vector when no default route or no
// such address is found.
std::vector<BYTE> hostRouteAdapterAddress(const std::string& routeTable, const std::string& interfaces) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...: the default route goes to 0/0 and
  // is up (flag 1).
  std::ifstream in(routeTable);
  std::string line, adapter;
  long best = -1;
  std::getline(in, line);   // the heading
  while (std::getline(in, line)) {
    char name[64] = {};
    unsigned long destination = 1, mask = 1;
    unsigned flags = 0;
    long metric = 0;
    // The starred fields are skipped and not counted, so a complete row gives 5.
    if (std::sscanf(line.c_str(), "%63s %lx %*x %x %*d %*d %ld %lx", name, &destination, &flags, &metric, &mask) != 5)
      continue;
    // The lowest metric wins and the earlier row wins a tie; best stays -1 until a route is taken.
    if (destination != 0 || mask != 0 || !(flags & 1) || (best >= 0 && metric >= best)) continue;
    best = metric;
    adapter = name;
  }
  std::vector<BYTE> bytes;
  // The name becomes one part of a path, so it must not hold a slash.
  if (adapter.empty() || adapter.find('/') != std::string::npos) return bytes;
  const std::string text = firstLine(interfaces + "/" + adapter + "/address");
  unsigned v[6];
  char rest = 0;
  // The last %c matches only when something follows the sixth byte; the count is then 7 and a
  // longer address is rejected.
  if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &rest) == 6)
    for (unsigned b : v) bytes.push_back(static_cast<BYTE>(b));
  return bytes;
}

std::vector<HostMount> hostMounts() {
  static const std::set<std::string> noStorage = {
      "proc",     "sysfs",   "cgroup",  "cgroup2",    "devpts",   "mqueue",  "debugfs", "tracefs",   "securityfs",
      "pstore",   "bpf",     "configfs", "fusectl",   "hugetlbfs", "autofs", "binfmt_misc", "efivarfs", "nsfs",
      "rpc_pipefs", "selinuxfs", "devtmpfs"};
  std::vector<HostMount> mounts;
  std::FILE* table = setmntent("/proc/self/mounts", "r");
  if (!table) return mounts;
  while (mntent* m = getmntent(table)) {
    std::string type = m->mnt_type, point = m->mnt_dir;
    if (noStorage.count(type) || point.rfind("/proc/", 0) == 0 || point.rfind("/sys/", 0) == 0) continue;
    struct stat st;
    // A single file can be a mount point too; only folders are listed.
    if (stat(m->mnt_dir, &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    HostMount mount;
    mount.mountPoint = m->mnt_dir;
    mount.type = type;
    mount.driveType = driveTypeOf(type, m->mnt_fsname);
    struct statvfs vfs;
    if (statvfs(m->mnt_dir, &vfs) == 0) {
      if (vfs.f_blocks == 0) continue;   // nothing stored there
      // f_bavail counts the blocks an ordinary user may still fill, in units of f_frsize. If
      // statvfs fails the mount is listed all the same, with freeBytes at its default.
      mount.freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    }
    // A file system mounted again over the same folder hides the earlier one.
    std::erase_if(mounts, [&](const HostMount& earlier) { return earlier.mountPoint == mount.mountPoint; });
    mounts.push_back(mount);
  }
  endmntent(table);
  return mounts;
}

// Other processors than x86 get false and a counter of 0.
bool readTimeStampCounter(uint64_t& counter) {
#if defined(__x86_64__) || defined(__i386__)
  counter = __rdtsc();
  return true;
#else
  counter = 0;
  return false;
#endif
}

}  // namespace win
