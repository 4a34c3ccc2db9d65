// The shell tests' fixture: root, runtime, test program, process end and helpers.

#include "shell_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "shell/calc_program.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/recorder.h"
#include "xavcomm/xavcomm.h"

namespace fs = std::filesystem;

void NewRunWithLibraries(const win::test::TempRoot& root) {
    Common::ResetRun();
    const char* install = std::getenv("TORQVANE_INSTALL");
    // A failed ASSERT returns from this helper only, so SetUp still carries on with its next
    // steps.
    ASSERT_NE(install, nullptr);
    fs::create_directories(root.native("tools"));
    // create_symlink throws when the name already exists, so a root can go through here only once.
    for (const char* name : {"xavcomm.dll", "XavCBF.dll", "XavLink.dll", "KDXHelp.dll"})
        fs::create_symlink(fs::path(install) / "tools" / name, root.native(std::string("tools/") + name));
}

void ShellTest::SetUp() {
    NewRunWithLibraries(root);
    Common::SetProgram(&program);
    Common::SetAssistant(nullptr);
    // Throwing unwinds the shell's own calls, so nothing after the process end runs; a test
    // catches ProgramEnded to read the exit code.
    Common::SetProcessEnd([](int code) { throw ProgramEnded{code}; });
    CopyFromInstall("bin/calc.lng");
    CopyFromInstall("bin/Report");
    root.write("bin/calcshell_tests.lng", "[0]\r\nEN=\"Shell tests\"\r\n");
}

// The program is a member of the fixture and a test's assistant may be a local of its body, so the
// shell's pointers to both are cleared before a later test could reach them.
void ShellTest::TearDown() {
    Common::SetProcessEnd({});
    Common::SetAssistant(nullptr);
    Common::SetProgram(nullptr);
    Common::ResetRun();
}

void ShellTest::CopyFromInstall(const std::string& relative) {
    const char* install = std::getenv("TORQVANE_INSTALL");
    ASSERT_NE(install, nullptr);
    fs::path from = fs::path(install) / relative, to = fs::path(root.path()) / relative;
    ASSERT_TRUE(fs::exists(from)) << from;
    // fs::copy does not create missing parent folders.
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void ShellTest::SetDatabaseFolder(const std::string& folder) {
    // An empty folder writes an empty value; only a null pointer would delete the key.
    WritePrivateProfileStringA("DataBases", "XAVData", folder.c_str(), (AppFolder() + "RUNDHOLM.INI").c_str());
}

std::string ShellTest::AppFolder() const { return win::windowsPath(root.native("bin")) + "\\"; }

// OpenProtocol fills the empty name through its reference; if the protocol library is missing,
// both name and GlobalProtocolName end up empty.
std::string ShellTest::NewCurrentProtocol() {
    std::string name;
    Protocol::OpenProtocol(name);
    Common::GlobalProtocolName = name;
    return name;
}

// The call's result is dropped, so a missing key and an empty value look alike.
std::string ShellTest::Key(const std::string& protocol, const std::string& section, const std::string& key) {
    std::string value;
    Protocol::GetKeyWord(protocol, section, key, value);
    return value;
}

std::string ShellTest::DataParam(const std::string& protocol, const std::string& name) {
    std::string value;
    Protocol::GetDataParam(protocol, name, value, "", "");
    return value;
}

bool ShellTest::ProtocolExists(const std::string& name) { return Com_IsProtocolExists(name.c_str()) == 1; }

// Counts since the recorder was last cleared, so clear it first to measure a single step.
size_t ShellTest::Count(const std::string& kind) { return win::recorder().events(kind).size(); }
