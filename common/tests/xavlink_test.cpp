// The shared-tools folder look-up and the loader of the protocol and link libraries, with the
// stand-in libraries present (in the tools folder or the Rundholm folder), absent, and already
// loaded by someone else.
#include <string>

#include <gtest/gtest.h>

#include "common/rundholm.h"
#include "common/xavlink.h"
#include "libraries.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/registry.h"
#include "win/testing.h"

namespace {

const std::string kServerKey = std::string("SOFTWARE\\Classes\\CLSID\\") + kRundholmClassId + "\\LocalServer32";

class XavLinkTest : public win::test::RootTest {
 protected:
  void TearDown() override { CTQXavLink::unload(); }

  // Windows form of a path below the temporary root.
  std::string winPath(const std::string& relative) const { return win::windowsPath(root.native(relative)); }

  void install(const char* library, const std::string& folder) const {
    commontest::installLibrary(root, library, folder);
  }

  // Registers the Rundholm program's server in the given folder of the root.
  void registerServer(const std::string& folder) const {
    ASSERT_TRUE(win::regSetString(HKEY_LOCAL_MACHINE, kServerKey, "", winPath(folder) + "\\Rundholm.exe /automation"));
  }

  std::vector<win::Event> boxes() const { return win::recorder().events("messagebox"); }
};

}  // namespace

TEST_F(XavLinkTest, RundholmFolderBesideAboveOrRegistered) {
  const std::string module = winPath("Dulmo/Torqvane/torqvane.arx");
  // Neither folder holds the program and nothing is registered.
  EXPECT_EQ(tqFindRundholmExe(module.c_str()), CString(""));
  // Registered: the server command up to its last backslash.
  registerServer("Servers/Oxtrelle");
  EXPECT_EQ(tqFindRundholmExe(module.c_str()), CString(winPath("Servers/Oxtrelle")));
  ASSERT_TRUE(win::regSetString(HKEY_LOCAL_MACHINE, kServerKey, "", "rundholm.exe"));
  EXPECT_EQ(tqFindRundholmExe(module.c_str()), CString("rundholm.exe"));
  // Two levels above the module: <root>\Oxtrelle.
  ASSERT_TRUE(root.write("Oxtrelle/Rundholm.exe", ""));
  EXPECT_EQ(tqFindRundholmExe(module.c_str()), CString(winPath("Oxtrelle")));
  // Beside the module's folder wins: <root>\Dulmo\Oxtrelle.
  ASSERT_TRUE(root.write("Dulmo/Oxtrelle/Rundholm.exe", ""));
  EXPECT_EQ(tqFindRundholmExe(module.c_str()), CString(winPath("Dulmo") + "\\Oxtrelle"));
  // A folder without the program does not count.
  EXPECT_EQ(tqFindRundholmExe(winPath("A/B/C/x.arx").c_str()), CString("rundholm.exe"));
}

TEST_F(XavLinkTest, LoadsFromTheRundholmFolderAndBindsEveryName) {
  install("xavcomm.dll", "Oxtrelle");
  install("XavLink.dll", "Oxtrelle");
  registerServer("Oxtrelle");
  ASSERT_EQ(CTQXavLink::load(), 1);
  EXPECT_TRUE(boxes().empty());
  char file[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(CTQXavLink::xavcommHandle(), file, sizeof file), 0u);
  EXPECT_TRUE(win::equalsNoCase(file, winPath("Oxtrelle/xavcomm.dll"))) << file;
  ASSERT_GT(GetModuleFileNameA(CTQXavLink::xavlinkHandle(), file, sizeof file), 0u);
  EXPECT_TRUE(win::equalsNoCase(file, winPath("Oxtrelle/XavLink.dll"))) << file;

  const CTQXavFunctions& t = tqXavFunctions();
  EXPECT_NE(t.Com_OpenProtocol, nullptr);
  EXPECT_EQ(t.Com_OpenProtocolAgain, t.Com_OpenProtocol);
  EXPECT_NE(t.Com_GetBuffItem, nullptr);
  EXPECT_NE(t.Com_PutBuffItem, nullptr);
  EXPECT_NE(t.Com_CopyProtocol, nullptr);
  EXPECT_NE(t.Link_CreateUniquePID, nullptr);
  EXPECT_NE(t.Link_Translate, nullptr);
  EXPECT_EQ(reinterpret_cast<FARPROC>(t.Com_PutBuffItem),
            GetProcAddress(CTQXavLink::xavcommHandle(), "Com_PutBuffItem"));

  // A second load answers 1 and loads nothing more: one unload releases both.
  EXPECT_EQ(CTQXavLink::load(), 1);
  CTQXavLink::unload();
  EXPECT_EQ(CTQXavLink::xavcommHandle(), nullptr);
  EXPECT_EQ(GetModuleHandleA("XavComm.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleA("XavLink.dll"), nullptr);
}

TEST_F(XavLinkTest, LoadsByPlainNameFromTheToolsFolder) {
  install("xavcomm.dll", "tools");
  install("XavLink.dll", "tools");
  ASSERT_EQ(CTQXavLink::load(), 1);
  char file[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(CTQXavLink::xavcommHandle(), file, sizeof file), 0u);
  EXPECT_TRUE(win::equalsNoCase(file, winPath("tools/xavcomm.dll"))) << file;
}

TEST_F(XavLinkTest, MissingProtocolLibraryIsReportedAndXavlinkUntouched) {
  install("XavLink.dll", "tools");
  registerServer("Shared/Oxtrelle");
  EXPECT_EQ(CTQXavLink::load(), 0);
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].field("text"), "Can't load library XavComm.dll\n\nGetLastError returned: 126, 126\n"
                                    "_GetDulmoOxtrellePath = " + winPath("Shared/Oxtrelle"));
  EXPECT_EQ(shown[0].field("buttons"), "OK");
  EXPECT_EQ(CTQXavLink::xavcommHandle(), nullptr);
  EXPECT_EQ(CTQXavLink::xavlinkHandle(), nullptr);
  EXPECT_EQ(GetModuleHandleA("XavLink.dll"), nullptr);
}

TEST_F(XavLinkTest, MissingLinkLibraryIsReportedAndCompletedByTheNextLoad) {
  install("xavcomm.dll", "tools");
  EXPECT_EQ(CTQXavLink::load(), 0);
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].field("text"), "Can't load library XavLink.dll");
  EXPECT_NE(CTQXavLink::xavcommHandle(), nullptr);   // xavcomm stays loaded
  // Not reported as loaded while xavlink is missing; once it is there, the next load binds it.
  install("XavLink.dll", "tools");
  EXPECT_EQ(CTQXavLink::load(), 1);
  EXPECT_NE(tqXavFunctions().Link_SetLinkTo, nullptr);
  EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(XavLinkTest, LibrariesLoadedByAnotherModuleAreUsedAndKept) {
  install("xavcomm.dll", "tools");
  install("XavLink.dll", "tools");
  HMODULE comm = LoadLibraryA("xavcomm.dll");
  HMODULE link = LoadLibraryA("XavLink.dll");
  ASSERT_NE(comm, nullptr);
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(CTQXavLink::load(), 1);
  EXPECT_EQ(CTQXavLink::xavcommHandle(), comm);
  EXPECT_EQ(CTQXavLink::xavlinkHandle(), link);
  CTQXavLink::unload();
  EXPECT_EQ(GetModuleHandleA("XavComm.dll"), comm);
  EXPECT_EQ(GetModuleHandleA("XavLink.dll"), link);
  EXPECT_TRUE(FreeLibrary(comm));
  EXPECT_TRUE(FreeLibrary(link));
  EXPECT_EQ(GetModuleHandleA("XavComm.dll"), nullptr);
}

// The module that loaded the libraries first may let them go before this one (the core unloaded
// while the parts list module stays): this module's references keep them, and its table, until
// its own unload.
TEST_F(XavLinkTest, LibrariesOutliveTheModuleThatLoadedThemFirst) {
  install("xavcomm.dll", "tools");
  install("XavLink.dll", "tools");
  HMODULE comm = LoadLibraryA("xavcomm.dll");
  HMODULE link = LoadLibraryA("XavLink.dll");
  ASSERT_NE(comm, nullptr);
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(CTQXavLink::load(), 1);
  EXPECT_TRUE(FreeLibrary(comm));
  EXPECT_TRUE(FreeLibrary(link));
  EXPECT_EQ(GetModuleHandleA("XavComm.dll"), comm);
  EXPECT_EQ(GetModuleHandleA("XavLink.dll"), link);
  EXPECT_EQ(reinterpret_cast<FARPROC>(tqXavFunctions().Link_CreateUniquePID),
            GetProcAddress(link, "Link_CreateUniquePID"));
  CTQXavLink::unload();
  EXPECT_EQ(GetModuleHandleA("XavComm.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleA("XavLink.dll"), nullptr);
}
