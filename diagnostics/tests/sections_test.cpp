// The report sections: the line formatters, the registry dump (long values skipped), the write
// probes, the CAD system describers on a prepared registry, the installation and knowledge-base
// sections on a fixture tree, the Windows-only sections, and the live sections of this machine.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "diagnostics/registry_key.h"
#include "diagnostics/sections.h"
#include "fixture.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/root.h"

namespace {

class SectionsTest : public DiagnosticsTest {
protected:
  // Runs a fill on a fresh top-level node and answers what it appended, two blanks per level.
  std::string fill(const std::function<void(DiagnosticsDialog&, HTREEITEM)>& section) {
    if (!dialog) open();
    HTREEITEM node = dialog->m_tree.InsertItem("section");
    section(*dialog, node);
    return children(node, 0);
  }
  std::string children(HTREEITEM node, int depth) {
    std::string out;
    for (HTREEITEM item = dialog->m_tree.GetChildItem(node); item; item = dialog->m_tree.GetNextSiblingItem(item)) {
      out += std::string(static_cast<size_t>(depth) * 2, ' ') + dialog->m_tree.GetItemText(item).str() + "\n";
      out += children(item, depth + 1);
    }
    return out;
  }
  void registry(HKEY hive, const std::string& text) { ASSERT_TRUE(win::registryHive(hive)->parse("REGEDIT4\n\n" + text)); }
  std::string at(const std::string& relative) { return win::windowsPath(root.native(relative)); }
};

TEST(SectionLines, SystemAdapterAndDriveLines) {
  EXPECT_EQ(systemLine({"Debian GNU/Linux 12 (bookworm)", "Linux", "6.1.0-18-amd64", "x86_64"}),
            "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64 x86_64)");
  EXPECT_EQ(systemLine({"", "Linux", "6.1.0", "aarch64"}), "Linux 6.1.0 aarch64");
  EXPECT_EQ(systemLine({}), "Unknown");

  // Windows's version information.
  struct Version {
    DWORD platform, major, minor, build;
    const char* pack;
    const char* line;
  };
  const Version versions[] = {
      {VER_PLATFORM_WIN32_WINDOWS, 4, 10, (4u << 24) | (10u << 16) | 2222, "A", "Windows 98 4.10 (Build: 2222 A)"},  // 0: 98 SE
      {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, "", "Windows 95 4.0 (Build: 950)"},                                     // 1
      {VER_PLATFORM_WIN32_WINDOWS, 4, 90, (4u << 24) | (90u << 16) | 3000, " ", "Windows Me 4.90 (Build: 3000)"},    // 2
      {VER_PLATFORM_WIN32_WINDOWS, 4, 3, 7, "", "Windows 4.3 4.3 (Build: 7)"},                                        // 3
      {VER_PLATFORM_WIN32_NT, 5, 1, 2600, "", "Windows XP (Build: 2600)"},                                            // 4
      {VER_PLATFORM_WIN32_NT, 5, 1, 2600, "Service Pack 2", "Windows XP (Build: 2600 Service Pack 2)"},              // 5
      {VER_PLATFORM_WIN32_NT, 5, 0, 2195, "Service Pack 4", "Windows 2000 (Build: 2195 Service Pack 4)"},            // 6
      {VER_PLATFORM_WIN32_NT, 5, 2, 3790, "", "Windows.NET Server (Build: 3790)"},                                    // 7
      {VER_PLATFORM_WIN32_NT, 5, 3, 4000, "", "Windows 5.3"},                                                         // 8: no parenthesis
      {VER_PLATFORM_WIN32_NT, 4, 0, 1381, "Service Pack 6", "Windows NT 4.0 (Build: 1381 Service Pack 6)"},          // 9
      {VER_PLATFORM_WIN32_NT, 6, 1, 7601, "Service Pack 1", "Windows 6.1"},                                           // 10
      {7, 1, 0, 0, "", "Unknown"},                                                                                    // 11
  };
  for (const Version& v : versions) {
    SCOPED_TRACE(v.line);
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = v.platform;
    info.dwMajorVersion = v.major;
    info.dwMinorVersion = v.minor;
    info.dwBuildNumber = v.build;
    std::strcpy(info.szCSDVersion, v.pack);
    EXPECT_EQ(windowsVersionLine(&info), v.line);
  }
  EXPECT_EQ(windowsVersionLine(nullptr), "Unknown");

  using Bytes = std::vector<BYTE>;
  EXPECT_EQ(adapterAddress(Bytes{0, 0x1b, 0x21, 0x3a, 0, 0x5f}), "00-1B-21-3A-00-5F");
  EXPECT_EQ(adapterAddress(Bytes{0, 0, 0, 0, 0, 0}), "");
  EXPECT_EQ(adapterAddress(Bytes{}), "");

  struct Row {
    win::HostMount mount;
    const char* line;
  };
  const Row rows[] = {
      {{"/", "ext4", DRIVE_FIXED, 4096 * 1024}, "Fixed / 4096 KB Free"},                      // 0
      {{"/media/usb", "vfat", DRIVE_REMOVABLE, 1024}, "Removable /media/usb"},                // 1: not accessed
      {{"/net/share", "nfs4", DRIVE_REMOTE, std::nullopt}, "Remote /net/share Drive Not Found!"},   // 2
      {{"/media/cdrom", "iso9660", DRIVE_CDROM, 0}, "CD-ROM /media/cdrom 0 KB Free"},         // 3
      {{"/run", "tmpfs", DRIVE_RAMDISK, 2048}, "Ramdisk /run 2 KB Free"},                      // 4
      {{"/x", "weird", DRIVE_UNKNOWN, 1}, ""},                                                // 5: not listed
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(driveLine(row.mount), row.line);
  }
}

// Every value is shown, of any type, one past the shown length cut with a notice; secrets are
// masked by the value's name (a default value by its key's) and by what its text holds.
TEST_F(SectionsTest, RegistryDumpListsSubkeysFirstAndShowsEveryValueWithItsSecretsMasked) {
  win::RegistryStore* hklm = win::registryHive(HKEY_LOCAL_MACHINE);
  const std::string key = "Software\\Dulmo";
  hklm->createKey(key + "\\Torqvane");
  hklm->createKey(key + "\\Password");
  win::regSetString(HKEY_LOCAL_MACHINE, key + "\\Torqvane", "Path", "C:\\Torqvane");
  win::regSetString(HKEY_LOCAL_MACHINE, key + "\\Password", "", "hunter1");
  win::regSetString(HKEY_LOCAL_MACHINE, key, "", "default text");
  win::regSetString(HKEY_LOCAL_MACHINE, key, "Long", std::string(3000, 'x'));   // past the shown length
  win::regSetString(HKEY_LOCAL_MACHINE, key, std::string(2100, 'n'), "long name");
  const std::string binary = "\x01\x02";
  hklm->setValue(key, "Binary", REG_BINARY, reinterpret_cast<const BYTE*>(binary.data()), binary.size());
  const std::string expand = "%ROOT%\\bin";
  hklm->setValue(key, "Expand", REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand.c_str()), expand.size() + 1);
  const std::string multi = std::string("a\0b\0\0", 5);
  hklm->setValue(key, "Multi", REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi.data()), multi.size());
  win::regSetDword(HKEY_LOCAL_MACHINE, key, "Minus", 0xFFFFFFFFu);
  win::regSetString(HKEY_LOCAL_MACHINE, key, "Language", "EN");
  // Values whose names say they are secrets are shown masked, and so are the secrets in values.
  win::regSetString(HKEY_LOCAL_MACHINE, key, "Password", "hunter2");
  win::regSetString(HKEY_LOCAL_MACHINE, key, "LicenseKey", "ABCD-1234");
  win::regSetDword(HKEY_LOCAL_MACHINE, key, "SessionToken", 77);
  for (const char* name : {"PWD", "Pass", "Credential", "Auth", "DbPass"})
    win::regSetString(HKEY_LOCAL_MACHINE, key, name, "hunter3");
  win::regSetString(HKEY_LOCAL_MACHINE, key, "Keyboard", "US");
  win::regSetString(HKEY_LOCAL_MACHINE, key, "Connection", "Server=db;Uid=sa;Pwd={a;b};Password=hunter4;Trusted=no");
  win::regSetString(HKEY_LOCAL_MACHINE, key, "Server", "https://user:hunter5@example.org/x?token=hunter6&y=1");
  std::string text = fill([](DiagnosticsDialog& d, HTREEITEM node) {
    RegistryKey k;
    ASSERT_TRUE(k.open(HKEY_LOCAL_MACHINE, "Software\\Dulmo"));
    dumpRegistryKey(d.m_tree, node, k, true);
  });
  EXPECT_EQ(text.find("hunter"), std::string::npos) << text;
  EXPECT_EQ(text,
            "Password\n"
            "  (default)=********\n"
            "Torqvane\n"
            "  Path=C:\\Torqvane\n"
            "(default)=default text\n"
            "Long=" + std::string(2047, 'x') + "... (cut: 3000 bytes in all)\n" +
            std::string(2047, 'n') + "... (cut: 2100 bytes in all)=long name\n"
            "Binary=hex:01,02\n"
            "Expand=%ROOT%\\bin\n"
            "Multi=a, b\n"
            "Minus=-1\n"
            "Language=EN\n"
            "Password=********\n"
            "LicenseKey=********\n"
            "SessionToken=********\n"
            "PWD=********\n"
            "Pass=********\n"
            "Credential=********\n"
            "Auth=********\n"
            "DbPass=********\n"
            "Keyboard=US\n"
            "Connection=Server=db;Uid=sa;Pwd=********;Password=********;Trusted=no\n"
            "Server=https://user:********@example.org/x?token=********&y=1\n");
}

// The rights on the machine's hive are judged from its modes: the hive's file (the administrator's
// comments, the keys' spelling and order) stays as it was, byte for byte.
TEST_F(SectionsTest, LocalMachineSaysItsRightsAndWritesNothing) {
  const std::string hive = "REGEDIT4\n; the administrator's note\n[HKEY_LOCAL_MACHINE\\software\\SolidWorks\\2005]\n"
                           "\"Build\"=dword:00000010\n[HKEY_LOCAL_MACHINE\\Software\\Dulmo]\n\"Language\"=\"EN\"\n";
  ASSERT_TRUE(root.write("registry/HKLM.reg", hive));
  const win::FileStamp before = win::fileStamp(root.native("registry/HKLM.reg"));
  EXPECT_EQ(fill(fillLocalMachine),
            "Rights: WRITE\n"
            "Dulmo\n"
            "  Language=EN\n"
            "SolidWorks\n"
            "  2005\n"
            "    Build=16\n");
  EXPECT_EQ(root.read("registry/HKLM.reg"), hive);
  EXPECT_EQ(win::fileStamp(root.native("registry/HKLM.reg")), before);
  if (geteuid() != 0) {   // the administrator of the system may write anywhere
    ASSERT_EQ(::chmod(root.native("registry").c_str(), 0555), 0);
    EXPECT_EQ(fill(fillLocalMachine).substr(0, 18), "Rights: READONLY!\n");
    ::chmod(root.native("registry").c_str(), 0755);
  }
  EXPECT_EQ(fill(fillCurrentUser), "Dulmo\n  NOT FOUND!\n");
  EXPECT_EQ(fill(fillClassesRoot), "Installer\n  NOT FOUND!\n");
}

TEST_F(SectionsTest, CadSystemsAreDescribedFromTheirKeysOrReportedAsWindowsOnly) {
  EXPECT_EQ(fill(fillCadSystems), "Windows CAD systems: not available on this system\n");

  ASSERT_TRUE(root.write("acad/acad.exe", "x"));
  ASSERT_TRUE(root.write("se/Program/SElicense.dat", "# licence\nSERVER here\n"));
  ASSERT_TRUE(root.write("se/Fylgar/TQSE/fylgar.dll", "x"));
  const std::string acad = at("acad"), se = at("se/Program");
  auto escape = [](std::string s) {
    for (size_t i = 0; (i = s.find('\\', i)) != std::string::npos; i += 2) s.insert(i, "\\");
    return s;
  };
  // AutoCAD's release is only in the current user's hive; two Solid Edge versions.
  registry(HKEY_LOCAL_MACHINE,
           "[HKEY_LOCAL_MACHINE\\Software\\Autodesk\\AutoCAD]\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Autodesk\\AutoCAD\\R16.0]\n\"CurVer\"=\"ACAD-201:409\"\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409]\n"
           "\"ProductName\"=\"AutoCAD 2004\"\n\"AcadLocation\"=\"" + escape(acad) + "\"\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Unigraphics Solutions\\Solid Edge\\Version 14\\CurrentVersion]\n"
           "\"Build\"=\"14.00.00.70\"\n\"InstallPath\"=\"" + escape(se) + "\"\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Unigraphics Solutions\\Solid Edge\\Version 15\\CurrentVersion]\n"
           "\"Build\"=\"15.00\"\n");
  registry(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD]\n\"CurVer\"=\"R16.0\"\n"
                              "[HKEY_CURRENT_USER\\Software\\Unigraphics Solutions\\Solid Edge\\Version 14\\AddIns\\{A1}]\n"
                              "@=\"Fylgar add-in\"\n");
  registry(HKEY_CLASSES_ROOT, "[HKEY_CLASSES_ROOT\\CLSID\\{A1}\\InprocServer32]\n@=\"C:\\\\gone\\\\fylgar.dll\"\n");
  unsetenv("UGII_BASE_DIR");
  setenv("UGII_ROOT_DIR", "C:\\ug", 1);   // without the base folder no Unigraphics node
  EXPECT_EQ(fill(fillCadSystems),
            "AutoCAD R16.0\n"
            "  Product: AutoCAD 2004\n"
            "  Release: \n"
            "  Location: " + acad + "\n"
            "  Language: \n  Dealer: \n  Dealer Phone: \n  First Name: \n  Last Name: \n  Organization: \n"
            "  File Versions\n"
            "    acad.exe 1 \n"
            "Solid Edge 14\n"
            "  Version: 14.00.00.70\n"
            "  Status: NOT RUNNING\n"
            "  Location: " + se + "\n"
            "  InstallMode: \n  Release Date: \n  Measurement System: \n  Software Type: \n  Owner: \n  Company: \n"
            "  Add-Ins\n"
            "    Fylgar add-in\n"
            "      CLSID: {A1}\n"
            "      NOT FOUND! \n"
            "  SELicense.dat\n"
            "    # licence\n"
            "    SERVER here\n"
            "  Fylgar: INSTALLED\n"
            "Solid Edge 15\n"
            "  Version: 15.00\n"
            "  Status: NOT RUNNING\n"
            "  Location: \n"
            "  InstallMode: \n  Release Date: \n  Measurement System: \n  Software Type: \n  Owner: \n  Company: \n"
            "  Add-Ins\n"
            "  SELicense.dat NOT FOUND\n"
            "  Fylgar: NOT INSTALLED\n");
  unsetenv("UGII_ROOT_DIR");
}

TEST_F(SectionsTest, WindowsOnlyInstallerSectionsSayNotAvailableAndDescribeAFolderWhenThereIsOne) {
  open();
  dialog->m_programFilesFolder = at("pf").c_str();
  EXPECT_EQ(fill(fillInstallShield), "InstallShield: not available on this system\n");
  EXPECT_EQ(fill(fillInstaller), "Windows Installer: not available on this system\n");

  ASSERT_TRUE(root.write("pf/InstallShield Installation Information/{ABC}/setup.ini", "[Startup]\nAppName=Torqvane\n"));
  ASSERT_TRUE(root.write("pf/InstallShield Installation Information/other/setup.ini", "[Startup]\nAppName=x\n"));
  ASSERT_TRUE(root.write("windows/Installer/tq.msi", "...TORQVANE..."));
  ASSERT_TRUE(root.write("windows/Installer/other.msp", "nothing"));
  registry(HKEY_LOCAL_MACHINE,
           "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1\\Products\\P1"
           "\\InstallProperties]\n\"DisplayName\"=\"Torqvane\"\n\"Publisher\"=\"Dulmo\"\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1\\Components\\C1]\n");
  EXPECT_EQ(fill(fillInstallShield),
            "Folder: " + at("pf") + "\\InstallShield Installation Information\\\n"
            "{ABC}\n"
            "  AppName: Torqvane\n");
  EXPECT_EQ(fill(fillInstaller),
            "Folder: " + at("windows") + "\\Installer\\\n"
            "UserData\n"
            "  S-1\n"
            "    Components\n"
            "    Products\n"
            "      P1\n"
            "        InstallProperties\n"
            "          DisplayName: Torqvane\n"
            "          Publisher: Dulmo\n"
            "tq.msi 14 (Torqvane Installation)\n"
            "other.msp 7 \n");
}

TEST_F(SectionsTest, EditionsAndTheKnowledgeBaseOnAnInstalledTree) {
  // The knowledge base in <root>\Oxtrelle, editions beside it.
  ASSERT_TRUE(root.write("Oxtrelle/rundholm.exe", "x"));
  ASSERT_TRUE(root.write("Oxtrelle/rundholm.ini", "[General]\nUTType=2\nDbPassword = s3cret\npassword: s4cret\n"
                                                 "Source=Driver=x;PWD=s5cret\n"));
  ASSERT_TRUE(root.write("Oxtrelle/tqccopy.log", "copied\n"));
  ASSERT_TRUE(root.write("bin/spinfo.txt", "Service Pack 2\r\nsecond line\r\n"));
  ASSERT_TRUE(root.write("bin/readme.txt", "Readme\n  Torqvane 2D  \n\n\n  Version 5.1 \n"));
  ASSERT_TRUE(root.write("data/spinfo.txt", ""));
  ASSERT_TRUE(root.write("data/readme.htm", "<b><TQAPPNAME>Data files</tqappname>\n<b tqappver>\n5.1</b>\n"));
  ASSERT_TRUE(root.write("TQSE/fylgar.dll", "x"));
  app.m_knowledgeBaseFolder = at("Oxtrelle").c_str();
  app.m_programFolder = at("bin").c_str();
  registry(HKEY_LOCAL_MACHINE, "[HKEY_LOCAL_MACHINE\\Software\\Dulmo]\n\"Language\"=\"EN\"\n");
  registry(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\Software\\Dulmo\\Oxtrelle]\n\"LastStandard\"=\"ISO\"\n");
  EXPECT_EQ(fill(fillInstallations),
            "Language: EN\n"
            "Programs (Service Pack 2)\n"
            "  Name: Torqvane 2D\n"
            "  Version 5.1\n"
            "  libtqwin.so 0 \n"   // the mark of an installation root
            "  readme.txt 40 \n"
            "  spinfo.txt 29 \n"
            "Data files\n"
            "  Name: Data files\n"
            "  readme.htm 58 \n"
            "  spinfo.txt 0 \n"
            "TQSE\n"
            "  fylgar.dll 1 \n"
            "  fylgar.dll \n"
            "  Rundholm installation type: 2\n");
  EXPECT_EQ(dialog->m_addinDllPath, CString(at("TQSE") + "\\fylgar.dll"));
  EXPECT_EQ(dialog->m_tree.GetItemText(dialog->m_addinVersionItem), "fylgar.dll ");

  EXPECT_EQ(fill(fillKnowledgeBase),
            "Location: " + root.native("Oxtrelle") + "\n"
            "Folder Permission: WRITE\n"
            "OLE Location: \n"
            "Veldaris: Rundholm.exe \n"
            "Standard: ISO\n"
            "System Rundholm.ini NOT FOUND\n"
            "rundholm.ini\n"
            "  [General]\n"
            "    UTType=2\n"
            "    DbPassword =********\n"
            "    password: ********\n"
            "    Source=Driver=x;PWD=********\n"
            "File Versions\n"
            "  rundholm.exe 1 \n"
            "tqccopy.log: 7 bytes, not shown (a log)\n"
            "Common Files\\Dulmo: NOT FOUND\n"
            "Components\n"
            "  xavhead.ocx\n"
            "    Server: COMPONENT IS NOT REGISTERED!\n"
            "  xavview.ocx\n"
            "    Server: COMPONENT IS NOT REGISTERED!\n"
            "  xavtable.ocx\n"
            "    Server: COMPONENT IS NOT REGISTERED!\n");
  EXPECT_FALSE(win::fileExists(root.native("Oxtrelle/tqrights.tmp")));
  // The folder's rights are judged from its modes: a link or a user's file of any name there is
  // left as it was.
  ASSERT_TRUE(root.write("victim.txt", "kept"));
  ASSERT_EQ(::symlink(root.native("victim.txt").c_str(), root.native("Oxtrelle/tqrights.tmp").c_str()), 0);
  EXPECT_NE(fill(fillKnowledgeBase).find("Folder Permission: WRITE\n"), std::string::npos);
  EXPECT_EQ(root.read("victim.txt"), "kept");
  EXPECT_EQ(root.read("Oxtrelle/tqrights.tmp"), "kept");   // the link is still there
  ASSERT_EQ(::unlink(root.native("Oxtrelle/tqrights.tmp").c_str()), 0);
  ASSERT_TRUE(root.write("Oxtrelle/tqrights.tmp", "mine"));
  fill(fillKnowledgeBase);
  EXPECT_EQ(root.read("Oxtrelle/tqrights.tmp"), "mine");

  // Without the knowledge base: the common files and the components are still listed.
  app.m_knowledgeBaseFolder.Empty();
  ASSERT_TRUE(root.write("drive_c/Program Files/Common Files/Dulmo/shared.dll", "12"));
  registry(HKEY_LOCAL_MACHINE, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n"
                               "\"CommonFilesDir\"=\"C:\\\\Program Files\\\\Common Files\"\n");
  EXPECT_EQ(fill(fillKnowledgeBase),
            "Location: NOT DETECTED!\n"
            "Common Files\\Dulmo\n"
            "  shared.dll 2 \n"
            "Components\n"
            "  xavhead.ocx\n"
            "    Server: COMPONENT IS NOT REGISTERED!\n"
            "  xavview.ocx\n"
            "    Server: COMPONENT IS NOT REGISTERED!\n"
            "  xavtable.ocx\n"
            "    Server: COMPONENT IS NOT REGISTERED!\n");
}

TEST_F(SectionsTest, TheLanguageAndTheInstallationAreFoundWithoutARegisteredKnowledgeBase) {
  struct Row {
    const char* machine;   // "Language" under HKLM\Software\Dulmo (null: no key)
    const char* user;      // the same under HKCU
    const char* line;
  };
  const Row rows[] = {
      {"DE", "CZ", "Language: DE"},                 // 0: the machine's setting first
      {nullptr, "CZ", "Language: CZ"},              // 1: then the user's
      {"", "", "Language: EN (default)"},           // 2: keys without a value
      {nullptr, nullptr, "Language: EN (default)"}, // 3: no keys at all
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    win::test::resetState();
    if (row.machine) registry(HKEY_LOCAL_MACHINE, std::string("[HKEY_LOCAL_MACHINE\\Software\\Dulmo]\n\"Language\"=\"") + row.machine + "\"\n");
    if (row.user) registry(HKEY_CURRENT_USER, std::string("[HKEY_CURRENT_USER\\Software\\Dulmo]\n\"Language\"=\"") + row.user + "\"\n");
    std::string lines = fill(fillInstallations);
    EXPECT_EQ(lines.substr(0, lines.find('\n')), row.line);
  }
  // The installation root's program folder is the installation described.
  EXPECT_EQ(app.m_knowledgeBaseFolder, CString(at("bin")));
  EXPECT_EQ(fill(fillKnowledgeBase).substr(0, 10 + root.native("bin").size() + 1), "Location: " + root.native("bin") + "\n");
}

TEST_F(SectionsTest, LiveSectionsDescribeThisMachine) {
  open();
  // The user the program runs as, whatever $USER says; the computer's full name as it is.
  const char* saved = std::getenv("USER");
  const std::string user = saved ? saved : "";
  setenv("USER", "somebody-else", 1);
  std::string os = fill(fillOperatingSystem);
  if (saved) setenv("USER", user.c_str(), 1);
  else unsetenv("USER");
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  EXPECT_NE(os.find(std::string("\nUser Name: ") + me->pw_name + "\n"), std::string::npos) << os;
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_NE(os.find(std::string("\nComputer Name: ") + host + "\n"), std::string::npos) << os;
  EXPECT_EQ(os.substr(0, os.find('\n')), systemLine(win::hostSystem()).str());
  EXPECT_NE(os.find("Temporary Files Folder: " + root.native("tmp") + "/\n"), std::string::npos) << os;
  EXPECT_NE(os.find("Local decimal separator: \".\"\n"), std::string::npos);
  EXPECT_NE(os.find("InstallShield Installation Information\n  Refreshing information...\n"), std::string::npos);
  EXPECT_NE(dialog->m_nodeFileVersions, nullptr);

  std::string hardware = fill(fillHardware);
  EXPECT_NE(hardware.find("Number of Processors: " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + "\n"),
            std::string::npos) << hardware;
  EXPECT_NE(hardware.find("Drives\n"), std::string::npos);
  EXPECT_NE(hardware.find("\n  Fixed / "), std::string::npos) << hardware;
  size_t mhz = hardware.find("Processor Frequency: ");
  ASSERT_NE(mhz, std::string::npos);
  EXPECT_GT(std::atoi(hardware.c_str() + mhz + 21), 0);
}

}  // namespace
