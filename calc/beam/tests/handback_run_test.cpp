// The beam program run by the calculation host with a user (a UI script) on calculations that
// must not go back as they are: a beam that cannot be calculated, a protocol of another program
// and a protocol store that cannot be written. Nothing is handed back, the user is told once per
// action, and the stored protocol keeps what it held.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "beam_shell_fixture.h"
#include "testsupport/faultydisk.h"
#include "testsupport/process.h"

namespace beamtest {
namespace {

class HandBackRunTest : public BeamShellTest {
protected:
    void SetUp() override {
        BeamShellTest::SetUp();
        ShareTheDatabases(root);
    }
    // A beam of 1000 mm (60 x 40 mm of steel) on `supports` simple supports with 1000 N in its
    // middle, stored at the Advanced level (the main window opens at once).
    void StoreBeam(const std::string& name, int supports) {
        std::string p = name;
        Protocol::EraseProtocol(p);
        Protocol::OpenProtocol(p);
        Protocol::PutDataFile(p, "RUDO");
        for (auto [key, value] : {std::pair{"Unit", "mm"}, {"Standard", "ISO"}, {"Language", "EN"}})
            Protocol::PutGlobalData(p, key, value);
        Protocol::PutKeyWord(p, "Calc", "WizardMode", "2");
        for (auto [key, value] : {std::pair{"Ready", "0"}, {"#xavCount", "1"}, {"L_1", "1000"}, {"E_1", "210000"},
                                  {"G_1", "81000"}, {"S_1", "2400"}, {"Wx_1", "24000"}, {"Wy_1", "16000"},
                                  {"Jx_1", "720000"}, {"Jy_1", "320000"}, {"PShaftID_0", "1"},
                                  {"axial_0", "1"}, {"PShaftID_1", "1"}, {"PXrel_1", "1000"}, {"#xavnForces", "1"},
                                  {"ZShaftID_0", "1"}, {"ZXrel_0", "500"}, {"ZF0_0", "1000"}})
            Protocol::PutDataParam(p, key, value, "");
        Protocol::PutDataParam(p, "#xavnSupports", std::to_string(supports), "");
        Protocol::CloseProtocol(p);
    }
    // Without a script (or quiet) the host sends 1010 and 1003.
    int Run(const std::string& name, const std::string& script, bool quiet = false) {
        root.write("tmp/user.ui", script);
        std::filesystem::remove(root.native("tmp/transcript.txt"));
        if (!quiet && !script.empty()) setenv("TORQVANE_UI_SCRIPT", root.native("tmp/user.ui").c_str(), 1);
        setenv("TORQVANE_TRANSCRIPT", root.native("tmp/transcript.txt").c_str(), 1);
        const std::string install = std::getenv("TORQVANE_INSTALL");
        std::vector<std::string> command{install + "/bin/calchost", "--root", root.path(), "run",
                                         install + "/bin/beam", name, "--create", "--timeout", "60"};
        if (quiet) command.push_back("--quiet");
        if (quiet || script.empty()) command.insert(command.end(), {"--send", "1010", "--send", "1003"});
        const int status = testsupport::runProgram(command, "/dev/null", root.native("tmp/output.txt"));
        unsetenv("TORQVANE_UI_SCRIPT");
        unsetenv("TORQVANE_TRANSCRIPT");
        return status;
    }
    // The stored protocol's data section (calchost clears the hand-back code, the program notes
    // its window).
    std::string Stored(const std::string& name) {
        const std::string text = root.read("protocols/" + name + ".txt");
        const size_t data = text.find("[Data]");
        if (data == std::string::npos) return "";
        return text.substr(data, text.find("\n[", data) - data);
    }
    // The message boxes holding `text` that the script's line `line` brought up (a negative line:
    // those of the whole run).
    int MessagesAt(int line, const std::string& text) {
        std::istringstream in(root.read("tmp/transcript.txt"));
        int n = 0, current = 0;
        for (std::string record; std::getline(in, record);) {
            if (record.rfind("ui line=\"", 0) == 0) current = std::atoi(record.c_str() + 9);
            n += (line < 0 || current == line) && record.rfind("messagebox ", 0) == 0 && record.find(text) != std::string::npos;
        }
        return n;
    }
};

// A beam on one simple support cannot be calculated: the load's calculation says so once, Calc
// and Database on that beam refuse without saying it again, and Database after an edit (a new
// modulus, still on one support) says it again; the run ends handing nothing back, and the
// protocol keeps what it stored.
TEST_F(HandBackRunTest, ABeamThatCannotBeCalculatedIsNeverHandedBack) {
    StoreBeam("ONESUPPORT", 1);
    const std::string before = Stored("ONESUPPORT");
    const int status = Run("ONESUPPORT", "click frmMain.cmdCalc(1)\nclick frmMain.cmdDatabase\nset frmMain.TextE 200000\n"
                                         "key frmMain.TextE {TAB}\nclick frmMain.cmdDatabase\nclose frmMain\n");
    const std::string output = root.read("tmp/output.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("DDErrCode: 0"), std::string::npos) << output;
    const char* const why = "needs at least two supports";
    EXPECT_EQ(MessagesAt(0, why), 1) << root.read("tmp/transcript.txt");
    EXPECT_EQ(MessagesAt(1, why), 0) << root.read("tmp/transcript.txt");
    EXPECT_EQ(MessagesAt(2, why), 0) << root.read("tmp/transcript.txt");
    EXPECT_EQ(MessagesAt(5, why), 1) << root.read("tmp/transcript.txt");
    EXPECT_EQ(Stored("ONESUPPORT"), before);
}

// A stored element without a value the calculation needs is refused naming the key in every
// mode, never calculated with a stand-in: a run the host told to calculate (quiet or with a
// window) fails saying why once and that its report was not written, leaving an earlier report
// as it was; a user is told in a message (and closes the window); the protocol keeps what it stored.
TEST_F(HandBackRunTest, AStoredElementMissingAValueIsRefusedInEveryMode) {
    const struct {
        const char* what;
        const char* script;
        bool quiet;
    } modes[] = {
        /* 1 */ {"quiet", "", true},
        /* 2 */ {"a window, told by the host", "", false},
        /* 3 */ {"a user at the window", "close frmMain\n", false},
    };
    for (const char* key : {"Jx_1", "L_1"})
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(key) + ", " + mode.what);
            StoreBeam("MISSING", 2);
            std::string p = "MISSING";
            Protocol::OpenProtocol(p);
            Protocol::PutDataParam(p, key, "", "");
            Protocol::CloseProtocol(p);
            const std::string before = Stored("MISSING");
            root.write("tmp/CalcProt.txt", "an earlier run's report\n");
            const int status = Run("MISSING", mode.script, mode.quiet);
            const std::string output = root.read("tmp/output.txt");
            const std::string refusal = std::string("[Data] ") + key + " = (missing) (expected the stored element's value)";
            if (!*mode.script) {
                const std::string said = "The calculation cannot be loaded from the protocol: " + refusal;
                const size_t first = output.find(said);
                EXPECT_NE(first, std::string::npos) << output;
                EXPECT_EQ(output.find(said, first + 1), std::string::npos) << output;  // once
                EXPECT_NE(output.find("beam failed: exit code 1"), std::string::npos) << output;
                EXPECT_EQ(status, 3) << output;
                // The window's report goes to tmp/ (a quiet run's to the protocol's ReportFile): it
                // is not written, which is said, and the earlier one stays as it was.
                if (!mode.quiet) {
                    EXPECT_EQ(root.read("tmp/CalcProt.txt"), "an earlier run's report\n");
                    EXPECT_NE(output.find("beam: the report " + root.native("tmp/CalcProt.txt") +
                                          " was not written: the calculation of MISSING was refused (the file there "
                                          "holds an earlier report, left as it was)"),
                              std::string::npos)
                        << output;
                }
            } else {
                EXPECT_EQ(status, 0) << output;
            }
            EXPECT_EQ(output.find("DDErrCode: 1"), std::string::npos) << output;
            if (*mode.script) EXPECT_EQ(MessagesAt(-1, refusal), 1) << root.read("tmp/transcript.txt");
            EXPECT_EQ(Stored("MISSING"), before);
        }
}

// A density the user chooses is stored as chosen, so the beam handed back reports the same mass
// when it is run again: by hand 7200.25 kg/m³ x 2400 mm² x 1000 mm = 17.2806 kg.
TEST_F(HandBackRunTest, AChosenDensityIsStoredAsChosen) {
    StoreBeam("DENSITY", 2);
    const double mass = 7200.25e-9 * 2400 * 1000;
    EXPECT_NEAR(mass, 17.281, 5e-4);
    ASSERT_EQ(Run("DENSITY", "set frmMain.TextRo 7200.25\nkey frmMain.TextRo {TAB}\nclick frmMain.cmdDatabase\n"), 0)
        << root.read("tmp/output.txt");
    for (bool again : {false, true}) {
        SCOPED_TRACE(again ? "run again" : "handed back");
        if (again) ASSERT_EQ(Run("DENSITY", "", true), 0) << root.read("tmp/output.txt");
        const std::string data = Stored("DENSITY");
        EXPECT_NE(data.find("\nro_1=7200.25\n"), std::string::npos) << data;
        EXPECT_NE(data.find("\nmass=17.281\n"), std::string::npos) << data;
    }
}

// A shaft protocol handed to the beam program is converted only when the user agrees: No ends
// the run handing nothing back; a question nobody answers (no script, no terminal) refuses it as
// a quiet run does, and the run fails. Either way the shaft stays a shaft, byte for byte apart
// from the hand-back code.
TEST_F(HandBackRunTest, AForeignProtocolIsNeverConvertedSilently) {
    const struct {
        const char* what;
        const char* script;
        bool quiet;
        bool fails;
        int asked;  // message boxes of the question
    } rows[] = {
        /* 1 */ {"No", "answer No\n", false, false, 1},
        /* 2 */ {"nobody answers", "", false, true, 1},
        /* 3 */ {"quiet", "", true, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string p = "SHAFT";
        Protocol::EraseProtocol(p);
        Protocol::OpenProtocol(p);
        Protocol::PutDataFile(p, "XavData|rotacalc.cbf");
        Protocol::PutKeyWord(p, "Object", "Object", "ROTACALC");
        Protocol::PutGlobalData(p, "Language", "EN");
        Protocol::PutDataParam(p, "Ready", "0", "ND");
        Protocol::PutDataParam(p, "d_1", "30", "mm");
        Protocol::PutDataParam(p, "mass", "1.264", "kg");
        Protocol::CloseProtocol(p);
        const std::string before = root.read("protocols/SHAFT.txt");
        const int status = Run("SHAFT", row.script, row.quiet);
        const std::string output = root.read("tmp/output.txt");
        EXPECT_NE(output.find("beam: SHAFT: the protocol holds another kind of calculation (ROTACALC; this program takes RUDO)"),
                  std::string::npos) << output;
        EXPECT_NE(output.find("DDErrCode: 0"), std::string::npos) << output;
        std::string after = root.read("protocols/SHAFT.txt");
        const size_t code = after.find("DDErrCode=0\n");
        if (code != std::string::npos) after.erase(code, 12);
        EXPECT_EQ(after, before);
        EXPECT_EQ(status != 0, row.fails) << output;
        EXPECT_EQ(MessagesAt(-1, "another kind of calculation"), row.asked) << root.read("tmp/transcript.txt");
    }
}

// With a protocol store that cannot be written, an edit is never lost silently: Database says
// why (in its window and on standard error), hands nothing back and the run fails; the stored
// protocol stays as it was.
TEST_F(HandBackRunTest, AnEditThatCannotBeStoredIsNeverLostSilently) {
    StoreBeam("LOCKED", 2);
    const std::string before = Stored("LOCKED");
    const int status = testsupport::withFaultyFolder(root.native("protocols"), testsupport::DiskFault::ReadOnly, [&] {
        return Run("LOCKED", "set frmMain.ComboL 1200\nkey frmMain.ComboL {TAB}\nclick frmMain.cmdDatabase\n");
    }, root.native("tmp/after"));
    if (status < 0) GTEST_SKIP() << "no private mount on this system";
    const std::string output = root.read("tmp/output.txt");
    EXPECT_NE(status, 0) << output;
    EXPECT_EQ(output.find("DDErrCode: 1"), std::string::npos) << output;
    EXPECT_EQ(MessagesAt(3, "cannot be saved in the protocol LOCKED"), 1) << root.read("tmp/transcript.txt");
    EXPECT_NE(output.find("beam: The calculation cannot be saved in the protocol LOCKED: Read-only file system."),
              std::string::npos) << output;
    EXPECT_EQ(Stored("LOCKED"), before);
}

}  // namespace
}  // namespace beamtest
