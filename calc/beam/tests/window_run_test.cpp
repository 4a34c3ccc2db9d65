// The beam program run by the calculation host with a user, played by a UI script: past the
// wizard to the main window, a two-element beam (a database material, a standard and an own
// section), supports and loads (one through the 3D load dialog), calculated and handed back. The
// protocol handed back is compared with a golden file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "beam_shell_fixture.h"
#include "testsupport/process.h"
#include "win/paths.h"
#include "win/profile.h"

namespace beamtest {
namespace {

std::string Golden(const std::string& name) {
    std::ifstream in(std::string(std::getenv("TORQVANE_SOURCE")) + "/calc/beam/tests/golden/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(BeamShellTest, UserBuildsABeamInTheMainWindowAndHandsItBack) {
    namespace fs = std::filesystem;
    const std::string install = std::getenv("TORQVANE_INSTALL");
    // The material database and the report texts in the database folder, beside the sections.
    fs::copy(install + "/bin/Mat", root.native("data/Mat"), fs::copy_options::recursive);
    fs::copy(install + "/bin/Report", root.native("data/Report"), fs::copy_options::recursive);
    fs::copy_file(install + "/bin/matdb.lng", root.native("bin/matdb.lng"));
    const std::string ini = win::windowsPath(root.native("bin")) + "\\RUNDHOLM.INI";
    for (const char* database : {"XAVData", "UserData"})
        WritePrivateProfileStringA("DataBases", database, win::windowsPath(root.native("data")).c_str(), ini.c_str());
    std::string p = "WINDOWRUN";
    Protocol::OpenProtocol(p);
    Protocol::PutDataFile(p, "RUDO");
    for (auto [key, value] : {std::pair{"Unit", "mm"}, {"Standard", "ISO"}, {"Language", "EN"}})
        Protocol::PutGlobalData(p, key, value);
    Protocol::CloseProtocol(p);

    const std::string script = std::string(std::getenv("TORQVANE_SOURCE")) + "/demo/beam-window.ui";
    setenv("TORQVANE_UI_SCRIPT", script.c_str(), 1);
    const std::string output = root.path() + "/tmp/calchost.txt";
    const int status = testsupport::runProgram(
        {install + "/bin/calchost", "--root", root.path(), "run", install + "/bin/beam", p, "--timeout", "60"},
        "/dev/null", output);
    unsetenv("TORQVANE_UI_SCRIPT");
    const std::string host = root.read("tmp/calchost.txt");
    ASSERT_EQ(status, 0) << host;
    EXPECT_NE(host.find("exit code: 0\nDDErrCode: 1\n"), std::string::npos) << host;
    const size_t start = host.find("--- protocol");
    ASSERT_NE(start, std::string::npos) << host;
    const std::string handed = host.substr(start);
    if (std::getenv("BEAM_WRITE_GOLDEN")) std::ofstream("/tmp/window_protocol.txt", std::ios::binary) << handed;
    EXPECT_EQ(handed, Golden("window_protocol.txt"));
}

}  // namespace
}  // namespace beamtest
