// The design wizard run by the calculation host: a new calculation opens the wizard, a UI script
// chooses an own 60 x 40 rectangle and a view and finishes, saving each step as a picture; the
// protocol, the registry and the parts program show the hand-back.

#include <gtest/gtest.h>

#include <cstdlib>

#include "beam_shell_fixture.h"
#include "testsupport/process.h"

namespace beamtest {
namespace {

TEST_F(BeamShellTest, HostStartedWizardHandsBackTheDesign) {
    std::string p = "WIZRUN";
    Protocol::OpenProtocol(p);
    Protocol::PutDataFile(p, "RUDO");
    Protocol::PutGlobalData(p, "Unit", "mm");
    Protocol::PutGlobalData(p, "Standard", "ISO");
    Protocol::CloseProtocol(p);
    root.write("tools/Rundholm.CBase.ini", "[CBase]\r\nValidViews=MODEL_3,FRONT\r\n");
    const std::string pictures = root.path() + "/tmp/step";
    root.write("tmp/wizard.ui",
               "expect frmWizard.Caption Beam Calculation : 1 - 1/4\n"
               "save-form frmWizard " + pictures + "1.png\n"
               "click frmWizard.cmdNav(3)\n"
               "set frmWizard.CmbL 3000\n"
               "key frmWizard.CmbL {TAB}\n"
               "click frmWizard.optSectionType(0)\n"
               "save-form frmWizard " + pictures + "2.png\n"
               "click frmWizard.cmdNav(3)\n"
               "tab frmWizard.TabStrip2 3\n"
               "set frmWizard.txtVar(0) 60\n"
               "set frmWizard.txtVar(1) 40\n"
               "set frmWizard.txtVar(2) 0\n"
               "set frmWizard.txtVar(3) 0\n"
               "set frmWizard.txtVar(4) 0\n"
               "save-form frmWizard " + pictures + "3.png\n"
               "click frmWizard.cmdNav(3)\n"
               "expect frmWizard.Caption Beam Calculation : 1 - 4/4\n"
               "select frmWizard.ViewList Rectangle\n"
               "click frmWizard.optPartType(1)\n"
               "save-form frmWizard " + pictures + "4.png\n"
               "click frmWizard.cmdNav(4)\n");
    setenv("TORQVANE_UI_SCRIPT", root.native("tmp/wizard.ui").c_str(), 1);
    setenv("TORQVANE_TRANSCRIPT", root.native("tmp/transcript.txt").c_str(), 1);
    const std::string install = std::getenv("TORQVANE_INSTALL");
    const std::string output = root.path() + "/tmp/calchost.txt";
    const int status = testsupport::runProgram(
        {install + "/bin/calchost", "--root", root.path(), "run", install + "/bin/beam", p, "--create", "--timeout", "60"},
        "/dev/null", output);
    unsetenv("TORQVANE_UI_SCRIPT");
    unsetenv("TORQVANE_TRANSCRIPT");
    const std::string host = root.read("tmp/calchost.txt");
    EXPECT_EQ(status, 0) << host;
    EXPECT_NE(host.find("exit code: 0"), std::string::npos) << host;

    Protocol::OpenProtocol(p);
    // The rectangle's section values in element 1, the shape in the own-section block.
    EXPECT_EQ(Get(p, "S_1"), "2400");
    EXPECT_EQ(Get(p, "Jx_1"), "320000");
    EXPECT_EQ(Get(p, "Jy_1"), "720000");
    EXPECT_EQ(Get(p, "Beta_1"), "1.177");
    EXPECT_EQ(Get(p, "P_Curr"), "3");
    EXPECT_EQ(Get(p, "P3_B"), "60");
    // The length typed: the right support follows the beam's end.
    EXPECT_EQ(Get(p, "L_1"), "3000");
    EXPECT_EQ(Get(p, "PXrel_1"), "3000");
    std::string view;
    Protocol::GetViewKey(p, view);
    EXPECT_EQ(view, "MODEL_3");
    EXPECT_EQ(Keyword(p, "ACAD", "CalcSmartPart"), "0");  // the shared part
    EXPECT_EQ(Keyword(p, "Calc", "WizardMode"), "0");
    EXPECT_NE(host.find("DDErrCode=1"), std::string::npos) << host;

    const std::string registry = root.read("registry/HKCU.reg");
    for (const char* value : {"\"LaunchOnStartup\"=\"1\"", "\"WizMode\"=\"0\"", "\"WizLeft\"=\"0\"", "\"WizTop\"=\"0\""})
        EXPECT_NE(registry.find(value), std::string::npos) << value << "\n" << registry;

    // The parts program was asked which views fit the design, then shown the calculation.
    const std::string transcript = root.read("tmp/transcript.txt");
    const size_t valid = transcript.find("member=\"GetValidViewsFor\"");
    const size_t shown = transcript.find("member=\"ShowDialog\" arg1=\"WIZRUN\"");
    EXPECT_NE(valid, std::string::npos) << transcript;
    EXPECT_NE(shown, std::string::npos) << transcript;
    EXPECT_LT(valid, shown);

    // Each step saved as a picture (for people to look at: the texts are checked in the
    // wizard's own tests), each unlike the others.
    std::vector<std::string> saved;
    for (int step = 1; step <= 4; ++step) {
        saved.push_back(root.read("tmp/step" + std::to_string(step) + ".png"));
        EXPECT_EQ(saved.back().compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << step;
        for (int other = 1; other < step; ++other) EXPECT_NE(saved.back(), saved[static_cast<size_t>(other - 1)]) << step;
    }
}

}  // namespace
}  // namespace beamtest
