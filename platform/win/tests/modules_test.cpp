// Modules and version information: a small shared library of ours loaded under Windows .dll
// names (search folders, case, Windows paths), looked up by base name, registered by a host;
// the mail library loaded by name; the version block of our own files and the system's facts.
#include <dlfcn.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstring>

#include "win/files.h"
#include "win/mapi.h"
#include "win/recorder.h"
#include "win/shell.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/root.h"
#include "win/testing.h"
#include "win/version.h"

namespace {

using ModulesTest = win::test::RootTest;

// A text as the transcript writes it inside quotes ("\" doubled).
std::string escaped(const std::string& text) {
  // Needed where a whole transcript line is compared: a path C:\tmp stands there as C:\\tmp.
  std::string out;
  for (char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Copies the one test library into the root under the wanted name, and answers false if it can't
// be read or written. Each copy is a file of its own, so two installed names load as two modules
// with different handles, though their code is the same.
bool install(win::test::TempRoot& root, const std::string& relative) {
  auto bytes = win::readFile(WIN_TEST_MODULE);
  return bytes && root.write(relative, *bytes);
}

TEST_F(ModulesTest, LoadLibraryFindsOurLibrariesByWindowsName) {
  ASSERT_TRUE(install(root, "tools/XavComm.dll"));
  ASSERT_TRUE(install(root, "drive_c/Prog/VuVEV.dll"));
  // Lying in a search folder is not enough: a module has a handle only once it has been loaded.
  EXPECT_EQ(GetModuleHandle("xavcomm.dll"), nullptr);

  HMODULE xav = LoadLibrary("xavcomm.dll");   // bare name: program folder, tools, bin
  ASSERT_NE(xav, nullptr);
  EXPECT_EQ(LoadLibrary("XAVCOMM"), xav);     // ".dll" added; the same module, counted twice
  EXPECT_EQ(GetModuleHandle("XavComm.DLL"), xav);
  EXPECT_EQ(GetModuleHandle("C:\\elsewhere\\xavcomm.dll"), xav);   // the base name decides
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(xav, "tqTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(xav, "Com_Missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  char name[MAX_PATH];
  DWORD n = GetModuleFileName(xav, name, MAX_PATH);
  // The answer is the length without the NUL, so it bounds the text exactly. The name comes back
  // as a Windows path and keeps the case of the file on disk, not that of the name it was loaded
  // by.
  EXPECT_EQ(win::nativePath(std::string(name, n)), root.native("tools/XavComm.dll"));
  auto self = reinterpret_cast<HMODULE (*)()>(GetProcAddress(xav, "tqTestSelf"));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self(), xav);   // a module finds its own handle
  // Cut names: nSize characters written with the NUL, nSize answered.
  char small[8];
  // The buffer takes 7 characters and the NUL. The answer 8 equals the buffer size, and that is
  // how a caller tells a cut name from a whole one.
  EXPECT_EQ(GetModuleFileName(xav, small, sizeof small), 8u);
  EXPECT_EQ(std::strlen(small), 7u);

  // The drive letter stands for drive_c in the root, and both the folder and the file are found
  // though their case differs from Prog/VuVEV.dll.
  HMODULE vuv = LoadLibrary("c:\\PROG\\vuvev.DLL");
  ASSERT_NE(vuv, nullptr);
  EXPECT_NE(vuv, xav);
  EXPECT_TRUE(FreeLibrary(vuv));
  // Loaded once, so a single free is enough to make the name unknown again.
  EXPECT_EQ(GetModuleHandle("vuvev.dll"), nullptr);

  // Two loads need two frees. The lookups by GetModuleHandle in between added nothing to the
  // count, or the module would outlive the second free.
  EXPECT_TRUE(FreeLibrary(xav));
  EXPECT_EQ(GetModuleHandle("xavcomm.dll"), xav);   // still loaded once
  EXPECT_TRUE(FreeLibrary(xav));
  EXPECT_EQ(GetModuleHandle("xavcomm.dll"), nullptr);

  EXPECT_EQ(LoadLibrary("QyvSFWnd.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // A file that is found but can't be loaded gives another error than a name found nowhere, so a
  // caller can tell a damaged library from a missing one.
  ASSERT_TRUE(root.write("tools/broken.dll", "not a library"));
  EXPECT_EQ(LoadLibrary("broken.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
}

TEST_F(ModulesTest, HostRegisteredModulesAndTheProgram) {
  ASSERT_TRUE(install(root, "bin/torqvane.arx"));
  void* dl = dlopen(root.native("bin/torqvane.arx").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(dl, nullptr);
  // The host has opened the library itself and only makes it known here. The module keeps the very
  // handle dlopen gave, and lookups by name and by function then work as for a loaded library.
  HMODULE core = win::registerModule(root.native("bin/torqvane.arx"), dl);
  EXPECT_EQ(GetModuleHandle("TORQVANE.ARX"), core);
  EXPECT_EQ(win::moduleDlHandle(core), dl);
  EXPECT_NE(GetProcAddress(core, "tqTestAnswer"), nullptr);
  EXPECT_EQ(GetModuleHandle("aclt.exe"), nullptr);
  // Unregistered before dlclose, so that no lookup can hand out a module whose library is already
  // closed. The dlopen handle stays the host's to close.
  win::unregisterModule(core);
  EXPECT_EQ(GetModuleHandle("torqvane.arx"), nullptr);
  dlclose(dl);

  HMODULE program = GetModuleHandle(nullptr);
  ASSERT_NE(program, nullptr);
  // The program answers to its name with ".exe", though its file on disk is plain "win_tests", as
  // the name check below shows.
  EXPECT_EQ(GetModuleHandle("win_tests.exe"), program);
  char name[MAX_PATH];
  ASSERT_GT(GetModuleFileName(nullptr, name, MAX_PATH), 0u);
  EXPECT_EQ(win::fileNameOf(name), "win_tests");
  EXPECT_EQ(win::nativePath(name), win::programPath());
}

TEST_F(ModulesTest, OurFilesCarryTheProjectVersion) {
  ASSERT_TRUE(install(root, "bin/draftkit.arx"));
  ASSERT_TRUE(root.write("bin/readme.txt", "text"));
  const std::string file = win::windowsPath(root.native("bin/draftkit.arx"));
  // Starts at 1 so that the 0 expected below proves the call wrote it.
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSize(file.c_str(), &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  // VerQueryValue hands out pointers into this block and copies nothing, so the block has to
  // outlive fixed, translation and product.
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfo(file.c_str(), 0, size, block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValue(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(sizeof(VS_FIXEDFILEINFO), 52u);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  win::FileVersion project = win::projectVersion();
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(project.fileVersion, text);
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  // The strings sit under a key made of the language and the code page, four hex digits each:
  // 0x0409 and 0x04b0 give 040904b0, the key written out in the queries below.
  std::snprintf(text, sizeof text, "\\StringFileInfo\\%04x%04x\\ProductName", translation[0], translation[1]);
  char* product = nullptr;
  ASSERT_TRUE(VerQueryValue(block.data(), text, reinterpret_cast<void**>(&product), &length));
  EXPECT_STREQ(product, "Torqvane");
  ASSERT_TRUE(VerQueryValue(block.data(), "\\StringFileInfo\\040904b0\\OriginalFilename",
                            reinterpret_cast<void**>(&product), &length));
  // The file is the shared test library copied under this name, and the name it was installed
  // under is the one expected.
  EXPECT_STREQ(product, "draftkit.arx");
  // A string the block lacks makes the query fail; it does not answer with an empty text.
  EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\040904b0\\Comments", reinterpret_cast<void**>(&product),
                             &length));

  EXPECT_EQ(GetFileVersionInfoSize(win::windowsPath(root.native("bin/readme.txt")).c_str(), &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(GetFileVersionInfoSize(WIN_TEST_MODULE, &handle), 0u);   // outside the installation
  EXPECT_EQ(GetFileVersionInfoSize("C:\\none.dll", &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Each file says its own version: a program of the system copied into the root has none, one
  // built as another version says that one (its mark across a read's boundary too).
  auto system = win::readFile("/bin/true");
  ASSERT_TRUE(system && root.write("bin/true", *system));
  // Having no version of its own gives no value at all; the project's version is not put in its
  // place.
  EXPECT_FALSE(win::fileVersion(root.native("bin/true")).has_value());
  // 7 bytes of ELF start and 65524 zeros put the mark at offset 65531, so "TQVER" lies before the
  // 65536 boundary and "SION:" after it. The first literal is split after \x7f because the E that
  // follows would be read as another hex digit, and the length 7 is given outright.
  std::string older = std::string("\x7f" "ELF\2\1\1", 7) + std::string((1 << 16) - 12, '\0') + "TQVERSION:";
  // The mark across the boundary is followed by "junk", which is no version, so the search has to
  // go on to the second mark. The NULs are added as strings of one character because a NUL inside
  // a literal would end the text there.
  older += "junk" + std::string(1, '\0') + "TQVERSION:0.9.2.17" + std::string(1, '\0') + "tail";
  ASSERT_TRUE(root.write("bin/older.dll", older));
  const auto version = win::fileVersion(root.native("bin/older.dll"));
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(version->fileVersion, "0.9.2.17");
  EXPECT_EQ(version->revision, 17);

  OSVERSIONINFO os{};
  os.dwOSVersionInfoSize = sizeof os;
  ASSERT_TRUE(GetVersionEx(&os));
  // Five 4-byte fields and a text of 128 characters make 148. The caller states this size before
  // the call, so the structure's layout must not grow.
  EXPECT_EQ(sizeof os, 148u);
  EXPECT_EQ(os.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

TEST_F(ModulesTest, MailGoesThroughTheMapiLibraryLoadedByName) {
  auto bytes = win::readFile(WIN_TEST_MAPI);
  ASSERT_TRUE(bytes && root.write("bin/MAPI32.DLL", *bytes));
  HMODULE mapi = LoadLibrary("mapi32.dll");
  ASSERT_NE(mapi, nullptr);
  auto logon = reinterpret_cast<LPMAPILOGON>(GetProcAddress(mapi, "MAPILogon"));
  auto logoff = reinterpret_cast<LPMAPILOGOFF>(GetProcAddress(mapi, "MAPILogoff"));
  auto send = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(mapi, "MAPISendMail"));
  auto resolve = reinterpret_cast<LPMAPIRESOLVENAME>(GetProcAddress(mapi, "MAPIResolveName"));
  auto release = reinterpret_cast<LPMAPIFREEBUFFER>(GetProcAddress(mapi, "MAPIFreeBuffer"));
  // All five functions are checked before the first is called, as a missing export would otherwise
  // be a call through null.
  ASSERT_TRUE(logon && logoff && send && resolve && release);

  LHANDLE session = 0;
  ASSERT_EQ(logon(0, nullptr, nullptr, MAPI_NEW_SESSION, 0, &session), static_cast<ULONG>(SUCCESS_SUCCESS));
  MapiRecipDesc* resolved = nullptr;
  char address[] = "support@dulmo.example";
  ASSERT_EQ(resolve(session, 0, address, 0, 0, &resolved), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_STREQ(resolved->lpszName, "support@dulmo.example");
  // The description was allocated by the library and goes back through the library's own function;
  // resolved must not be read after this.
  release(resolved);

  ASSERT_TRUE(root.write("tmp/report.zip", "PK"));
  std::string path = win::windowsPath(root.native("tmp/report.zip"));
  char to[] = "support@dulmo.example", cc[] = "me@here", subject[] = "Diagnostics", body[] = "Describe the problem";
  char shown[] = "Report.zip";
  // Both recipients have a name and no address, so the name has to serve as the address. The class
  // in the second field decides whether it lands under to or cc.
  MapiRecipDesc recips[2] = {{0, MAPI_TO, to, nullptr, 0, nullptr}, {0, MAPI_CC, cc, nullptr, 0, nullptr}};
  // The structures only borrow their texts, so path, shown and the other arrays have to live until
  // the last send. The mail lists the attachment as "Report.zip", the name given here, and not as
  // report.zip from the path.
  MapiFileDesc file{0, 0, static_cast<ULONG>(-1), path.data(), shown, nullptr};
  MapiMessage message{};
  message.lpszSubject = subject;
  message.lpszNoteText = body;
  message.nRecipCount = 2;
  message.lpRecips = recips;
  message.nFileCount = 1;
  message.lpFiles = &file;
  // A mail program that takes the mail.
  ASSERT_TRUE(root.write("tools/sendmail", "#!/bin/sh\ncat > /dev/null\n"));
  ASSERT_EQ(chmod(root.native("tools/sendmail").c_str(), 0755), 0);
  // Set before the first send, because the program is looked up in the profile when a mail is
  // handed over.
  ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native("tools/sendmail").c_str()));
  EXPECT_EQ(send(session, 0, &message, MAPI_DIALOG, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
  // The answer is queued before the call that opens the mail window. The send above had no answer
  // waiting and went through.
  win::answers().push("Cancel");
  EXPECT_EQ(send(session, 0, &message, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_USER_ABORT));
  auto mails = win::recorder().events("mail");
  ASSERT_EQ(mails.size(), 2u);
  // Compares the whole line, which also fixes the order of the fields, the empty bcc and the
  // doubled backslashes. The attachment is shown by its Windows path, while the outbox file and
  // the program are native paths.
  EXPECT_EQ(mails[0].line(), "mail subject=\"Diagnostics\" text=\"Describe the problem\" to=\"support@dulmo.example\" "
                             "cc=\"me@here\" bcc=\"\" attachments=\"Report.zip (" + escaped(path) + ")\" file=\"" +
                             escaped(root.native("outbox/mail-0001.eml")) + "\" program=\"" +
                             escaped(root.native("tools/sendmail")) + "\" exit=\"0\" result=\"sent\"");
  EXPECT_EQ(mails[1].field("result"), "cancelled");
  std::string missing = "C:\\none.zip";
  // Only the path changes; recipients and texts are those of the mail that was sent, so the error
  // can come from the attachment alone.
  file.lpszPathName = missing.data();
  EXPECT_EQ(send(session, 0, &message, 0, 0), static_cast<ULONG>(MAPI_E_ATTACHMENT_NOT_FOUND));
  EXPECT_EQ(logoff(session, 0, 0, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
  // The first logoff ended the session, so the same number is refused the second time.
  EXPECT_EQ(logoff(session, 0, 0, 0), static_cast<ULONG>(MAPI_E_INVALID_SESSION));
  EXPECT_TRUE(FreeLibrary(mapi));
}

TEST(SystemFacts, ProcessorsMemoryAndLocale) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
  EXPECT_GT(info.dwPageSize, 0u);
  MEMORYSTATUS memory{};
  GlobalMemoryStatus(&memory);
  EXPECT_GT(memory.dwTotalPhys, 0u);
  EXPECT_LE(memory.dwAvailPhys, memory.dwTotalPhys);
  char text[8];
  // A size of 0 asks how much room is needed and writes nothing: "." and its NUL make 2, the same
  // count the real call answers next.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0), 2);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof text), 2);
  EXPECT_STREQ(text, ".");
  // Three characters are too few for the language's name. The call answers 0 and sets an error,
  // unlike GetModuleFileName, which cuts the name to fit.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, text, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
  EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS));
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
  // The priority class belongs to the whole process, so it is put back for the tests that run
  // after this one.
  SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
}

}  // namespace
