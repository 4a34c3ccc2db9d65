// The system sections of the report: the operating system with its folders and settings, the
// hardware (processor, memory, display, network adapter, mounted file systems), the versions of
// the system folder's libraries, and the InstallShield and Windows Installer information, which
// only Windows has.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "diagnostics/dialog.h"
#include "diagnostics/listings.h"
#include "diagnostics/registry_key.h"
#include "diagnostics/report_file.h"
#include "win/clock.h"
#include "win/files.h"
#include "diagnostics/lookups.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/root.h"
#include "win/version.h"

SectionFills SectionFills::standard() {
  SectionFills f;
  f.operatingSystem = fillOperatingSystem;
  f.hardware = fillHardware;
  f.fileVersions = fillFileVersions;
  f.system = fillSystemFileVersions;
  f.system32 = fillSystem32FileVersions;
  f.installShield = fillInstallShield;
  f.installer = fillInstaller;
  f.localMachine = fillLocalMachine;
  f.currentUser = fillCurrentUser;
  f.classesRoot = fillClassesRoot;
  f.cadSystems = fillCadSystems;
  f.installations = fillInstallations;
  f.knowledgeBase = fillKnowledgeBase;
  return f;
}

namespace {

CString windowsFolder() {
  char folder[MAX_PATH * 4] = {};
  UINT n = GetWindowsDirectory(folder, sizeof folder);
  return n > 0 && n < sizeof folder ? CString(folder) : CString();
}

// The variable whole, however long.
CString environment(const char* name) {
  for (DWORD limit = 4096;; limit *= 2) {
    std::vector<char> buffer(limit + 1, 0);
    const DWORD n = GetEnvironmentVariable(name, buffer.data(), limit);
    if (n < limit) return n > 0 ? CString(buffer.data()) : CString();
  }
}

}  // namespace

CString systemLine(const win::HostSystem& system) {
  CString kernel(system.kernelName);
  if (!system.kernelRelease.empty()) kernel += " " + CString(system.kernelRelease);
  if (!system.machine.empty()) kernel += " " + CString(system.machine);
  kernel.Trim();
  if (system.name.empty()) return kernel.IsEmpty() ? CString("Unknown") : kernel;
  return kernel.IsEmpty() ? CString(system.name) : CString(system.name) + " (" + kernel + ")";
}

CString windowsVersionLine(const OSVERSIONINFO* v) {
  if (!v) return "Unknown";
  const int major = static_cast<int>(v->dwMajorVersion), minor = static_cast<int>(v->dwMinorVersion);
  const char* pack = v->szCSDVersion;
  CString line;
  if (v->dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    CString name;
    if (minor == 0) name = "Windows 95";
    else if (minor == 10) name = "Windows 98";
    else if (minor == 90) name = "Windows Me";
    else name.Format("Windows %d.%d", major, minor);
    // The build number of this family holds the version in its high 16 bits.
    line.Format("%s %d.%d (Build: %d %s", name.GetString(), major, minor, static_cast<int>(v->dwBuildNumber & 0xFFFF),
                pack);
  } else if (v->dwPlatformId == VER_PLATFORM_WIN32_NT) {
    const int build = static_cast<int>(v->dwBuildNumber);
    if (major == 5 && minor == 0) line.Format("Windows 2000 (Build: %d %s", build, pack);
    else if (major == 5 && minor == 1) line.Format("Windows XP (Build: %d %s", build, pack);
    else if (major == 5 && minor == 2) line.Format("Windows.NET Server (Build: %d %s", build, pack);
    else if (major <= 4) line.Format("Windows NT %d.%d (Build: %d %s", major, minor, build, pack);
    else line.Format("Windows %d.%d", major, minor);
  } else {
    return "Unknown";
  }
  line.TrimRight(' ');
  if (line.Find("(Build:") >= 0) line += ")";
  return line;
}

CString adapterAddress(const std::vector<BYTE>& a) {
  if (a.size() != 6 || std::all_of(a.begin(), a.end(), [](BYTE b) { return b == 0; })) return CString();
  CString text;
  text.Format("%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
  return text;
}

CString driveLine(const win::HostMount& mount) {
  const char* type = nullptr;
  switch (mount.driveType) {
    case DRIVE_REMOVABLE: type = "Removable"; break;
    case DRIVE_FIXED: type = "Fixed"; break;
    case DRIVE_REMOTE: type = "Remote"; break;
    case DRIVE_CDROM: type = "CD-ROM"; break;
    case DRIVE_RAMDISK: type = "Ramdisk"; break;
    default: return CString();
  }
  CString line;
  if (mount.driveType == DRIVE_REMOVABLE)
    line.Format("%s %s", type, mount.mountPoint.c_str());
  else if (!mount.freeBytes)
    line.Format("%s %s Drive Not Found!", type, mount.mountPoint.c_str());
  else
    line.Format("%s %s %llu KB Free", type, mount.mountPoint.c_str(),
                static_cast<unsigned long long>(*mount.freeBytes / 1024));
  return line;
}

int measureProcessorMHz() {
  uint64_t probe = 0;
  if (!win::readTimeStampCounter(probe)) return 0;
  HANDLE process = GetCurrentProcess(), thread = GetCurrentThread();
  DWORD oldClass = GetPriorityClass(process);
  if (oldClass) SetPriorityClass(process, REALTIME_PRIORITY_CLASS);
  int oldPriority = GetThreadPriority(thread);
  SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);

  uint64_t start = 0, stop = 0, overheadStart = 0, overheadStop = 0;
  LARGE_INTEGER frequency{}, now{}, begin{};
  win::readTimeStampCounter(start);
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
    QueryPerformanceCounter(&begin);
    const LONGLONG ticks = 50 * (frequency.QuadPart / 1000);
    do QueryPerformanceCounter(&now);
    while (now.QuadPart - begin.QuadPart < ticks);
  }
  win::readTimeStampCounter(stop);
  // The same timer set-up once more, without the wait: its cost.
  win::readTimeStampCounter(overheadStart);
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&begin);
  win::readTimeStampCounter(overheadStop);

  SetThreadPriority(thread, oldPriority);
  if (oldClass) SetPriorityClass(process, oldClass);
  int64_t measured = static_cast<int64_t>(stop - start) - static_cast<int64_t>(overheadStop - overheadStart);
  return static_cast<int>(measured / 50 / 1000);
}

void fillOperatingSystem(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  // The system this program runs on; Windows's own version information where nothing else is known.
  const win::HostSystem host = win::hostSystem();
  OSVERSIONINFO version{};
  version.dwOSVersionInfoSize = sizeof version;
  tree.InsertItem(!host.kernelName.empty() ? systemLine(host)
                                           : windowsVersionLine(GetVersionEx(&version) ? &version : nullptr),
                  node);
  RegistryKey key;
  CString value;
  if (key.open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ProductOptions")) {
    if (key.readString("ProductType", value) && !value.IsEmpty()) tree.InsertItem("ProductType: " + value, node);
    key.readString("ProductSuite", value);   // a multi-string: its first string
    if (!value.IsEmpty()) tree.InsertItem("ProductSuite: " + value, node);
  }
  tree.InsertItem("OS Folder: " + shownPath(windowsFolder()), node);
  if (key.open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion")) {
    key.readString("ProgramFilesDir", dialog.m_programFilesFolder);
    tree.InsertItem("Program Files Folder: " + shownPath(dialog.m_programFilesFolder), node);
    key.readString("CommonFilesDir", value);
    tree.InsertItem("Common Files Folder: " + shownPath(value), node);
  }
  tree.InsertItem("Temporary Files Folder: " + shownPath(temporaryFolder()), node);
  tree.InsertItem("PATH: " + environment("PATH"), node);
  // The computer's full name, not the short upper-case one Windows programs are given.
  char name[256] = {};
  const bool named = gethostname(name, sizeof name - 1) == 0 && *name;
  tree.InsertItem(named ? CString("Computer Name: ") + name : CString("Computer Name: UNKNOWN!"), node);
  char user[1024] = {};
  DWORD size = sizeof user - 1;
  tree.InsertItem(GetUserName(user, &size) ? CString("User Name: ") + user : CString("User Name: UNKNOWN!"), node);
  CString line;
  line.Format("Default language: 0x%x", static_cast<unsigned>(GetSystemDefaultLangID()));
  tree.InsertItem(line, node);
  char separator[8] = {};
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) == 0) std::strcpy(separator, ".");
  tree.InsertItem(CString("Local decimal separator: \"") + separator + "\"", node);
  if (key.open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer")) {
    CString version, customized;
    key.readString("Version", version);
    key.readString("CustomizedVersion", customized);
    tree.InsertItem("Internet Explorer: " + version + customized, node);
  }
  dialog.m_nodeInstallShield = dialog.appendFillable("InstallShield Installation Information", node);
  dialog.m_nodeInstaller = dialog.appendFillable("Microsoft Installer Information", node);
  dialog.m_nodeFileVersions = dialog.appendFillable("File Versions", node);
}

void fillHardware(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const win::HostProcessor processor = win::hostProcessor();
  CString line;
  line.Format("Processor: %u, Level: %d", static_cast<unsigned>(system.dwProcessorType),
              processor.family > 0 ? processor.family : static_cast<int>(system.wProcessorLevel));
  CString identifier = environment("PROCESSOR_IDENTIFIER");
  if (!identifier.IsEmpty()) line += " (" + identifier + ")";
  tree.InsertItem(line, node);
  tree.InsertItem("Processor Name: " + (processor.modelName.empty() ? CString("UNKNOWN!") : CString(processor.modelName)), node);
  tree.InsertItem("Processor Identifier: " + (processor.vendor.empty() ? CString("UNKNOWN!") : CString(processor.vendor)), node);
  int mhz = measureProcessorMHz();
  if (mhz <= 0) mhz = static_cast<int>(processor.mhz + 0.5);
  line.Format("Processor Frequency: %d MHz", mhz);
  tree.InsertItem(line, node);
  line.Format("Number of Processors: %u", static_cast<unsigned>(system.dwNumberOfProcessors));
  tree.InsertItem(line, node);
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  line.Format("Total Physical Memory: %llu KB", static_cast<unsigned long long>(memory.dwTotalPhys / 1024));
  tree.InsertItem(line, node);
  line.Format("Page File Space: %llu KB", static_cast<unsigned long long>(memory.dwTotalPageFile / 1024));
  tree.InsertItem(line, node);
  if (std::optional<win::HostDisplay> display = win::hostDisplay()) {
    tree.InsertItem("Graphics Chip: " + CString(display->device), node);
    line.Format("Screen Resolution: %dx%d", display->width, display->height);
    tree.InsertItem(line, node);
    if (display->bitsPerPixel > 0) {
      line.Format("Colors: %d bit", display->bitsPerPixel);
      tree.InsertItem(line, node);
    }
    if (display->refreshHz > 0) {
      line.Format("Frequency: %d Hz", display->refreshHz);
      tree.InsertItem(line, node);
    }
  }
  // The adapter this machine reaches other networks through.
  CString address = adapterAddress(win::hostRouteAdapterAddress());
  tree.InsertItem("Ethernet adapter physical address: " + (address.IsEmpty() ? CString("UNKNOWN!") : address), node);
  HTREEITEM drives = tree.InsertItem("Drives", node);
  for (const win::HostMount& mount : win::hostMounts()) {
    drainMessages();
    CString drive = driveLine(mount);
    if (!drive.IsEmpty()) tree.InsertItem(drive, drives);
  }
}

void fillFileVersions(DiagnosticsDialog& dialog, HTREEITEM node) {
  dialog.m_nodeSystem = dialog.appendFillable("System", node);
  dialog.m_nodeSystem32 = dialog.appendFillable("System32", node);
  const CString windows = windowsFolder();
  listFileVersions(dialog.m_tree, node, windows + "\\*.dll", nullptr, nullptr);
  listFileVersions(dialog.m_tree, node, windows + "\\*.ocx", nullptr, nullptr);
}

void fillSystemFileVersions(DiagnosticsDialog& dialog, HTREEITEM node) {
  const CString windows = windowsFolder();
  listFileVersions(dialog.m_tree, node, windows + "\\System\\*.dll", nullptr, nullptr);
  listFileVersions(dialog.m_tree, node, windows + "\\System\\*.ocx", nullptr, nullptr);
}

void fillSystem32FileVersions(DiagnosticsDialog& dialog, HTREEITEM node) {
  const CString windows = windowsFolder();
  listFileVersions(dialog.m_tree, node, windows + "\\System32\\*.dll", nullptr, nullptr);
  listFileVersions(dialog.m_tree, node, windows + "\\System32\\*.ocx", nullptr, nullptr);
}

void fillInstallShield(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  const CString folder = dialog.m_programFilesFolder + "\\InstallShield Installation Information\\";
  if (dialog.m_programFilesFolder.IsEmpty() || !win::isDirectory(folder.str())) {
    tree.InsertItem(CString("InstallShield: ") + kNotAvailable, node);
    return;
  }
  tree.InsertItem("Folder: " + folder, node);
  for (const std::string& name : win::listFiles((folder + "*.*").str(), true)) {
    drainMessages();
    if (name.empty() || name[0] != '{') continue;
    HTREEITEM entry = tree.InsertItem(name.c_str(), node);
    char appName[512] = {};
    GetPrivateProfileString("Startup", "AppName", "UNKNOWN!", appName, sizeof appName,
                            folder + name.c_str() + "\\setup.ini");
    tree.InsertItem(CString("AppName: ") + appName, entry);
  }
}

namespace {

void walkInstallerUserData(CTreeCtrl& tree, HTREEITEM parent, const RegistryKey& key) {
  CString name;
  for (DWORD index = 0; key.subkeyName(index, name); ++index) {
    drainMessages();
    RegistryKey sub;
    if (!sub.open(key.root(), key.path() + "\\" + name)) continue;
    HTREEITEM node = tree.InsertItem(name, parent);
    if (name == "InstallProperties") {
      const char* const values[][2] = {{"DisplayName", "DisplayName: "},         {"Publisher", "Publisher: "},
                                       {"DisplayVersion", "DisplayVersion: "},   {"InstallDate", "InstallDate: "},
                                       {"InstallSource", "InstallSource: "},     {"InstallLocation", "InstallLocation: "},
                                       {"LocalPackage", "LocalPackage: "}};
      CString value;
      for (const auto& v : values)
        if (sub.readString(v[0], value)) tree.InsertItem(CString(v[1]) + value, node);
    } else if (name.CompareNoCase("Components") != 0 && name.CompareNoCase("Features") != 0 &&
               name.CompareNoCase("Usage") != 0) {
      walkInstallerUserData(tree, node, sub);
    }
  }
}

}  // namespace

void fillInstaller(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  const CString folder = windowsFolder() + "\\Installer\\";
  if (!win::isDirectory(folder.str())) {
    tree.InsertItem(CString("Windows Installer: ") + kNotAvailable, node);
    return;
  }
  tree.InsertItem("Folder: " + folder, node);
  RegistryKey userData;
  if (userData.open(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData"))
    walkInstallerUserData(tree, tree.InsertItem("UserData", node), userData);
  for (const std::string& name : win::listFiles((folder + "*.*").str(), true)) {
    drainMessages();
    if (name.empty() || name[0] != '{') continue;
    HTREEITEM entry = tree.InsertItem(name.c_str(), node);
    listFileVersions(tree, entry, folder + name.c_str() + "\\*.*", nullptr, nullptr);
  }
  listFileVersions(tree, node, folder + "*.msi", "Torqvane", "(Torqvane Installation)");
  listFileVersions(tree, node, folder + "*.msp", "Torqvane", "(Torqvane Service Pack)");
}
