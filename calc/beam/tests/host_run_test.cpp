// The beam program run by the calculation host without a user: host message 1010 loads the beam
// of the protocol, calculates it, writes the text report and the results into the protocol;
// 1003 ends the program with exit code 0.

#include <gtest/gtest.h>

#include <cstdlib>

#include "beam_shell_fixture.h"
#include "shell/strings_utils.h"
#include "testsupport/process.h"

namespace beamtest {
namespace {

// Stores a complete beam calculation in a protocol, runs calchost on it as a separate process,
// then reads the protocol back and compares the results with values worked out by hand. The input
// reaches the program through the protocol, so it must be closed before the run and opened again
// afterwards. The text report is checked last.
TEST_F(BeamShellTest, QuietHostRunCalculatesReportsAndSaves) {
    // A simply supported beam of the default section, 1000 N at mid-span.
    std::string p = "HOSTRUN";
    Protocol::OpenProtocol(p);
    Protocol::PutDataFile(p, "RUDO");
    Protocol::PutGlobalData(p, "Unit", "mm");
    for (auto [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"#xavCount", "1"}, {"L_1", "1000"}, {"E_1", "210000"}, {"G_1", "81000"}, {"ro_1", "7850"},
             {"S_1", "2400"}, {"Wx_1", "24000"}, {"Wy_1", "16000"}, {"Jx_1", "720000"}, {"Jy_1", "320000"},
             {"Wk_1", "22100"}, {"Jk_1", "752000"}, {"Beta_1", "1.177"}, {"ChkRo", "0"}, {"L", "1000"},
             {"#xavnSupports", "2"}, {"PShaftID_0", "1"}, {"axial_0", "1"}, {"PShaftID_1", "1"}, {"PXrel_1", "1000"},
             {"#xavnForces", "1"}, {"ZShaftID_0", "1"}, {"ZXrel_0", "500"}, {"ZF0_0", "1000"}, {"ndx", "600"}})
        Protocol::PutDataParam(p, key, value, "");
    Protocol::CloseProtocol(p);

    const std::string install = std::getenv("TORQVANE_INSTALL");
    const std::string output = root.path() + "/tmp/calchost.txt";
    // The order of the messages matters: 1003 ends the program, so 1010 has to come first for
    // there to be results to read.
    const int status = testsupport::runProgram({install + "/bin/calchost", "--root", root.path(), "run",
                                                install + "/bin/beam", p, "--send", "1010", "--send", "1003",
                                                "--timeout", "60"},
                                               "/dev/null", output);
    EXPECT_EQ(status, 0) << root.read("tmp/calchost.txt");
    EXPECT_NE(root.read("tmp/calchost.txt").find("exit code: 0"), std::string::npos) << root.read("tmp/calchost.txt");

    Protocol::OpenProtocol(p);
    EXPECT_EQ(Get(p, "PF0_0"), "500");
    EXPECT_EQ(Get(p, "PF0_1"), "500");
    // The moment at mid-span is 1000 x 1000 / 4 = 250000, and over Wx = 24000 that is 10.4.
    EXPECT_EQ(Get(p, "SigmaMax"), "10.4");
    // 7850 kg/m³ x 2400 mm² x 1000 mm = 18.84 kg.
    EXPECT_EQ(Get(p, "mass"), "18.84");
    // Bending gives F L³ / (48 E Jx) = 0.1378 mm and shear Beta F L / (4 G S) = 0.0015 mm,
    // together 0.1393 mm. MaxDeflection is stored a thousand times larger, while YF0_0 below is in
    // mm and negative.
    EXPECT_NEAR(std::stod(Get(p, "MaxDeflection")), 139.3, 0.1);
    EXPECT_NEAR(std::stod(Get(p, "YF0_0")), -0.1393, 1e-4);
    EXPECT_EQ(Get(p, "Ready"), "0");
    std::string outputs;
    Protocol::GetGlobalData(p, "OutputVars", outputs);
    EXPECT_EQ(outputs, "SigmaMax,Twist,TkMax,mass,PFr_0,PFr_1,YS0_0,YS1_0,RS0_0,RS1_0,YS0_1,YS1_1,RS0_1,RS1_1,YF0_0,"
                       "YF1_0,RF0_0,RF1_0");
    EXPECT_EQ(Keyword(p, "Object", "Object"), "RUDO");
    const std::string report = root.read("tmp/CalcProt.txt");
    EXPECT_NE(report.find("Largest bending stress = 10.4 MPa\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("     500.0,       0.0,      0.00,      0.00,      0.0\r\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace beamtest
