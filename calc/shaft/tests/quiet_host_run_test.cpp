// The shaft program run by the calculation host in quiet mode: host message 1010 loads the shaft,
// calculates it, writes the text report to the host's report file and hands the results back in
// the protocol; 1003 ends the program with code 0. Nothing is shown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shaft/graphs.h"
#include "shaft/shaft_storage.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/protocol.h"
#include "testsupport/process.h"

using namespace shafttest;

namespace {

// Runs the installed shaft program as a separate process under the calculation host and judges it
// by what it leaves behind. StoreShaft writes a sound shaft and a report path into a named
// protocol, Run starts the host on that name and returns its exit status, and Param reads values
// back from the same protocol. The protocol name and the root folder link test and program, so
// StoreShaft has to come before Run, and results can be read only after it.
class QuietHostRunTest : public ShaftShellTest {
protected:
    // A stepped shaft on a fixed and a free support, with a force, a torque pair and an axial
    // force; the host wants its report in tmp/report.txt.
    void StoreShaft(const std::string& name) {
        // The elements are 60, 120 and 80 long, 260 in all, so the supports at 20 and 240 and the
        // loads at 120 and 260 lie on the shaft, the last one at its very end.
        ShaftModel m = MakeShaft({{40, 60}, {50, 120}, {45, 80}});
        for (int i = 1; i <= 3; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) m.Outer(i).at(n) = 1;
        AddSupport(m, 20).axial = 1;
        AddSupport(m, 240);
        LoadRecord& force = AddLoad(m, 120);
        // ZM2 = 2e5 here and -2e5 on the next load cancel, and the support at 20 is axial to take
        // ZF2; without either the calculation would refuse the shaft.
        force.ZF0 = 3000, force.ZF1 = -800, force.ZM2 = 2e5, force.ZF2 = 500;
        AddLoad(m, 260).ZM2 = -2e5;
        std::string protocol = name;
        Protocol::OpenProtocol(protocol);
        Protocol::PutGlobalData(protocol, "Unit", "mm");
        // Results and graphs go in default-constructed, as nothing is calculated yet; the figures
        // the tests look for have to come from the run.
        GlobalHridel::SaveShaftToProtocol(protocol, m, ShaftResults{}, ShaftGraphs{}, 0);
        Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", root.native("tmp/report.txt"));
        Protocol::CloseProtocol(protocol);
    }
    int Run(const std::string& name, std::vector<std::string> sends) {
        setenv("TORQVANE_ROOT", root.path().c_str(), 1);
        setenv("TORQVANE_TRANSCRIPT", root.native("tmp/transcript.txt").c_str(), 1);
        std::string install = std::getenv("TORQVANE_INSTALL");
        std::vector<std::string> command{install + "/bin/calchost", "--root", root.path(), "run", install + "/bin/rotacalc",
                                         name, "--quiet", "--timeout", "60"};
        // Each code becomes its own pair, in the order given: 1010 and 1003 add "--send 1010
        // --send 1003".
        for (const std::string& code : sends) command.insert(command.end(), {"--send", code});
        int status = testsupport::runProgram(command, "/dev/null", root.native("tmp/output.txt"));
        unsetenv("TORQVANE_TRANSCRIPT");
        return status;
    }
    std::string Param(const std::string& name, const std::string& key) {
        std::string protocol = name, value;
        Protocol::OpenProtocol(protocol);
        Protocol::GetDataParam(protocol, key, value, "", "");
        return value;
    }
};

TEST_F(QuietHostRunTest, ReportAndResultsHandedBackWithoutAnyWindow) {
    StoreShaft("QUIET1");
    int status = Run("QUIET1", {"1010", "1003"});
    std::string output = root.read("tmp/output.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("exit code: 0"), std::string::npos) << output;

    std::string report = root.read("tmp/report.txt");
    EXPECT_NE(report.find("Results of the shaft calculation"), std::string::npos) << report;
    // The trailing space makes the whole number match: a stored 22.9 would not pass for a reported
    // 22.95.
    EXPECT_NE(report.find("Largest reduced stress = " + Param("QUIET1", "SigmaMax") + " "), std::string::npos) << report;

    for (const char* key : {"SigmaMax", "MaxDeflection", "Twist", "mass", "PF0_0", "PF1_0", "PF2_0", "PF0_1", "YS_0", "RS_1",
                            "YF_0", "RF_1"})
        EXPECT_NE(Param("QUIET1", key), "") << key << "\n" << output;
    EXPECT_GT(std::stod(Param("QUIET1", "SigmaMax")), 0);
    EXPECT_GT(std::stod(Param("QUIET1", "Twist")), 0);
    // The first support is the only axial one, so its reaction is the whole ZF2 of 500.
    EXPECT_EQ(Param("QUIET1", "PF2_0"), "500");
    EXPECT_EQ(Param("QUIET1", "Ready"), "0");
    EXPECT_NE(output.find("OutputVars=SigmaMax,MaxDeflection,Twist,mass,"), std::string::npos) << output;

    std::string transcript = root.read("tmp/transcript.txt");
    for (const char* shown : {"msgbox", "notepad", "show "})
        EXPECT_EQ(transcript.find(shown), std::string::npos) << shown << "\n" << transcript;
}

TEST_F(QuietHostRunTest, ReportFileThatCannotBeWrittenStillHandsBackTheResults) {
    StoreShaft("QUIET2");
    std::string protocol = "QUIET2";
    Protocol::OpenProtocol(protocol);
    // Replaces the path StoreShaft wrote with one in a folder that does not exist.
    Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", root.native("tmp/no such folder/report.txt"));
    Protocol::CloseProtocol(protocol);
    int status = Run("QUIET2", {"1010", "1003"});
    std::string output = root.read("tmp/output.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(Param("QUIET2", "SigmaMax"), "");  // the results still go back
    EXPECT_FALSE(std::filesystem::exists(root.native("tmp/no such folder/report.txt")));
}

}  // namespace
