// The shaft program run by the calculation host as its user drives it (a UI script): a shaft
// loaded from the host's protocol, an element edited, a key pasted from the parts program, an
// edit undone, the design wizard walked at its levels, the calculation handed back or
// cancelled, and the program started without a host; a measure answered by the host, a
// calculation saved, copied in one run and pasted in another, and opened in a third; and in
// quiet mode, where host message 1010 loads, calculates, writes the text report and hands the
// results back, and 1003 ends it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/picture.h"
#include "testsupport/window_layout.h"
#include "shaft/calculation.h"
#include "shaft/geometry.h"
#include "shaft/graphs.h"
#include "shaft/shaft_storage.h"
#include "shaft/shell_messages.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "testsupport/faultydisk.h"
#include "testsupport/process.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/registry.h"

using namespace shafttest;

namespace {

class RotacalcRunTest : public ShaftShellTest {
protected:
    // The runs hand the programs this test's root through TORQVANE_ROOT: the next test starts
    // with the value the program had.
    void SetUp() override {
        const char* before = std::getenv("TORQVANE_ROOT");
        rootBefore = before ? std::optional<std::string>(before) : std::nullopt;
        ShaftShellTest::SetUp();
    }
    void TearDown() override {
        if (rootBefore) setenv("TORQVANE_ROOT", rootBefore->c_str(), 1);
        else unsetenv("TORQVANE_ROOT");
        ShaftShellTest::TearDown();
    }
    std::optional<std::string> rootBefore;
    // The installation's material database as the programs' data folder holds it.
    void ShareTheMaterialDatabase() {
        namespace fs = std::filesystem;
        const std::string install = std::getenv("TORQVANE_INSTALL");
        fs::create_directories(root.native("data"));
        fs::copy(install + "/bin/Mat", root.native("data/Mat"), fs::copy_options::recursive);
        fs::copy_file(install + "/bin/matdb.lng", root.native("bin/matdb.lng"), fs::copy_options::overwrite_existing);
        const std::string ini = win::windowsPath(root.native("bin")) + "\\RUNDHOLM.INI";
        WritePrivateProfileStringA("DataBases", "XAVData", win::windowsPath(root.native("data")).c_str(), ini.c_str());
    }
    // A three-element shaft on two supports in the protocol `name`, stored at a wizard level.
    void StoreShaft(const std::string& name, int level = 2) {
        ShaftModel m = MakeShaft({{30, 40}, {40, 60}, {30, 40}});
        for (int i = 1; i <= 3; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) m.Outer(i).at(n) = 1;
        AddSupport(m, 10);
        AddSupport(m, 130);
        AddLoad(m, 70).ZF0 = 1000;
        std::string protocol = name;
        Protocol::OpenProtocol(protocol);
        Protocol::PutGlobalData(protocol, "Unit", "mm");
        GlobalHridel::SaveShaftToProtocol(protocol, m, ShaftResults{}, ShaftGraphs{}, 0);
        Protocol::PutKeyWord(protocol, "Calc", "WizardMode", std::to_string(level));
        Protocol::CloseProtocol(protocol);
    }
    // A stepped shaft on a fixed and a free support, with a force, a torque pair and an axial
    // force; the host wants its report in tmp/report.txt.
    void StoreQuietShaft(const std::string& name) {
        ShaftModel m = MakeShaft({{40, 60}, {50, 120}, {45, 80}});
        for (int i = 1; i <= 3; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) m.Outer(i).at(n) = 1;
        AddSupport(m, 20).axial = 1;
        AddSupport(m, 240);
        LoadRecord& force = AddLoad(m, 120);
        force.ZF0 = 3000, force.ZF1 = -800, force.ZM2 = 2e5, force.ZF2 = 500;
        AddLoad(m, 260).ZM2 = -2e5;
        std::string protocol = name;
        Protocol::OpenProtocol(protocol);
        Protocol::PutGlobalData(protocol, "Unit", "mm");
        GlobalHridel::SaveShaftToProtocol(protocol, m, ShaftResults{}, ShaftGraphs{}, 0);
        Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", root.native("tmp/report.txt"));
        Protocol::CloseProtocol(protocol);
    }
    // The parts program answers a paste with a key for element 2.
    void PartsProgramWithAKey() {
        std::string clip = "KEYCLIP";
        Protocol::OpenProtocol(clip);
        Protocol::PutKeyWord(clip, "Return", "UsedLinkage", "GRP_KEYS~GRP_SHAFTS~2");
        Protocol::PutDataParam(clip, "#xavType", "3", "ND");
        Protocol::PutDataParam(clip, "KEY_B", "12", "mm");
        Protocol::PutDataParam(clip, "KEY_L", "36", "mm");
        Protocol::PutDataParam(clip, "KEY_T", "5", "mm");
        root.write("tools/keyclip.txt", Protocol::GetWholeProtocol(clip));
        root.write("tools/Rundholm.CBase.ini", "[CopyFromClipboard]\nResult=1\nProtocol=keyclip.txt\n");
        std::string object = "XAVCLIP";
        Protocol::OpenProtocol(object);
        Protocol::PutKeyWord(object, "Object", "Object", "RUNDHOLM");
        Protocol::CloseProtocol(object);
    }
    // Without a script the program runs in quiet mode (unless `quiet` is off: then as the host
    // tells it) and gets the host messages `sends`.
    int Run(const std::string& name, const std::string& script, const std::vector<std::string>& sends = {},
            const std::vector<std::string>& hostOptions = {}, bool quiet = true) {
        root.write("tmp/user.script", script);
        setenv("TORQVANE_ROOT", root.path().c_str(), 1);
        if (!script.empty()) setenv("TORQVANE_UI_SCRIPT", root.native("tmp/user.script").c_str(), 1);
        setenv("TORQVANE_TRANSCRIPT", root.native("tmp/transcript.txt").c_str(), 1);
        std::string install = std::getenv("TORQVANE_INSTALL");
        std::vector<std::string> command{install + "/bin/calchost", "--root", root.path(), "run",
                                         install + "/bin/rotacalc", name, "--create", "--timeout", "60"};
        if (script.empty() && quiet) command.push_back("--quiet");
        for (const std::string& code : sends) command.insert(command.end(), {"--send", code});
        command.insert(command.end(), hostOptions.begin(), hostOptions.end());
        int status = testsupport::runProgram(command, "/dev/null", root.native("tmp/output.txt"));
        unsetenv("TORQVANE_UI_SCRIPT");
        unsetenv("TORQVANE_TRANSCRIPT");
        return status;
    }
    // The run ended with 0 and the program handed the calculation back; else what calchost said.
    ::testing::AssertionResult HandedBack(int status) {
        const std::string output = root.read("tmp/output.txt");
        if (status == 0 && output.find("DDErrCode=1") != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "exit status " << status << "\n" << output;
    }
    std::string Param(const std::string& name, const std::string& key) {
        std::string protocol = name, value;
        Protocol::OpenProtocol(protocol);
        Protocol::GetDataParam(protocol, key, value, "", "");
        return value;
    }
    std::string Keyword(const std::string& name, const std::string& section, const std::string& key) {
        std::string protocol = name, value;
        Protocol::OpenProtocol(protocol);
        Protocol::GetKeyWord(protocol, section, key, value);
        return value;
    }
};

// The picture of a calculation shows an arrow over every load of the protocol's shaft and a
// triangle under the axis at every support, and neither where there is none. The shaft's end
// lines just above the axis (the row of most magenta, the axis colour) give the scale.
::testing::AssertionResult SymbolsWhereTheyAre(const forms::Picture& shown, const std::string& protocolName) {
    ShaftModel m;
    RecordingMessages messages;
    std::string protocol = protocolName;
    Protocol::OpenProtocol(protocol);
    if (!GlobalHridel::LoadShaftFromProtocol(protocol, m, 0, messages)) return ::testing::AssertionFailure() << "no shaft";
    Vypocet::ComputeLoadPositions(m, messages);
    auto isDark = [&](int x, int y) {
        const forms::Color c = shown.Pixel(x, y) & 0xFFFFFF;
        return c == forms::vbBlue || c == forms::vbBlack;
    };
    int axis = 0, most = 0;
    for (int y = 0; y < shown.Height(); ++y) {
        int n = 0;
        for (int x = 0; x < shown.Width(); ++x) n += (shown.Pixel(x, y) & 0xFFFFFF) == forms::vbMagenta;
        if (n > most) most = n, axis = y;
    }
    int left = -1, right = -1;
    for (int x = 0; x < shown.Width(); ++x)
        if (isDark(x, axis - 3)) right = x, left = left < 0 ? x : left;
    const double L = Module1::GetOuterLength(m);
    if (most == 0 || right <= left) return ::testing::AssertionFailure() << "no shaft drawn";
    // Dark (blue or black) pixels of the column at x: above the axis (an arrow, or the
    // outline of an element: a pixel or two), or just under it (a triangle).
    auto dark = [&](double x, bool above) {
        const int px = static_cast<int>(left + x / L * (right - left) + 0.5);
        int n = 0;
        for (int y = above ? 0 : axis + 2; y < (above ? axis - 2 : axis + 8); ++y) n += isDark(px, y);
        return n;
    };
    for (const LoadRecord& z : m.Loads)
        if (dark(z.position, true) < 10) return ::testing::AssertionFailure() << "no arrow at " << z.position;
    for (const SupportRecord& p : m.Supports)
        if (dark(p.position, false) < 3) return ::testing::AssertionFailure() << "no triangle at " << p.position;
    for (double x = 0.05 * L; x < 0.95 * L; x += 0.05 * L) {
        bool boundary = false, load = false, support = false;
        double at = 0;
        for (int i = 1; i <= m.OuterCount; ++i) boundary = boundary || std::fabs((at += m.Outer(i).l()) - x) < 0.02 * L;
        if (boundary) continue;  // the element's end line
        for (const LoadRecord& z : m.Loads) load = load || std::fabs(z.position - x) < 0.03 * L;
        for (const SupportRecord& p : m.Supports) support = support || std::fabs(p.position - x) < 0.03 * L;
        if (!load && dark(x, true) > 3) return ::testing::AssertionFailure() << "an arrow at " << x;
        if (!support && dark(x, false) > 1) return ::testing::AssertionFailure() << "a triangle at " << x;
    }
    return ::testing::AssertionSuccess();
}

// From the wizard's introduction into the main window (level 2: the shape step).
const char* const kIntoMainWindow = "click frmWizard.cmdNav(3)\n";
// From the shape step at level 2 through the calculation step to Finish (no view to insert: the
// calculation step is the last).
const char* const kFinishFromShape =
    "click frmMain.cmdNav(3)\n"
    "click frmMain.cmdNav(4)\n";
// At the last step (no view to insert): Next is off and Finish on, and Finish hands back.
const char* const kFinishAtTheLastStep =
    "expect frmMain.cmdNav(3).Enabled False\n"
    "expect frmMain.cmdNav(4).Enabled True\n"
    "click frmMain.cmdNav(4)\n";
// The same where the data file has views: Next goes on to the step that offers them, and as
// none is valid for the calculation here (no parts program answers), that step is left out and
// the wizard ends as Finish would.
const char* const kFinishFromShapeWithViews =
    "click frmMain.cmdNav(3)\n"
    "expect frmMain.cmdNav(3).Enabled True\n"
    "click frmMain.cmdNav(3)\n";

// The default shaft (22 key, 28 lock-nut thread, 34, 36 hole, 34, 50, 30 key, 24 ring groove)
// edited at the advanced level until it holds every feature type of the ISO tabs and a bore,
// then calculated and handed back.
std::string ElementCommandScript() {
    return "click frmWizard.cmdNav(3)\n"
           "expect frmMain.Combo28.ListCount 8\n"
           // element 3: a new diameter, an element inserted before and after it, one removed
           "select frmMain.Combo28 2\n"
           "set frmMain.Combo1 35\n"
           "key frmMain.Combo1 {TAB}\n"
           "click frmMain.Command1\n"
           "expect frmMain.Combo1.Text 32\n"
           "click frmMain.Command2\n"
           "expect frmMain.Combo28.Text 4\n"
           "click frmMain.Command3\n"
           "expect frmMain.Combo28.ListCount 9\n"
           // element 6: joined to the diameter of element 5 (the plain 34 after the hole)
           "select frmMain.Combo28 5\n"
           "click frmMain.Command15\n"
           "expect frmMain.Combo1.Text 36\n"
           // the key of element 1: centred, then its standard sizes off and a width typed
           "select frmMain.Combo28 0\n"
           "click frmMain.cmdCenter(3)\n"
           "expect frmMain.DCombo(8).Text 3\n"
           "set frmMain.chkNormalizing(3) 0\n"
           "set frmMain.DCombo(5) 7\n"
           "key frmMain.DCombo(5) {TAB}\n"
           // the ring groove of the last element: standard sizes off, a groove width typed
           "select frmMain.Combo28 8\n"
           "set frmMain.chkNormalizing(2) 0\n"
           "set frmMain.DCombo(1) 1.3\n"
           "key frmMain.DCombo(1) {TAB}\n"
           // element 3 a cone joined at both ends, 4 an undercut A, the cross hole centred
           "select frmMain.Combo28 2\n"
           "tab frmMain.TabStrip3 5\n"
           "click frmMain.Command14\n"
           "expect frmMain.Combo1.Text 28\n"
           "expect frmMain.DCombo(16).Text 35\n"
           "select frmMain.Combo28 3\n"
           "tab frmMain.TabStrip3 6\n"
           "select frmMain.Combo28 4\n"
           "click frmMain.cmdCenter(13)\n"
           "expect frmMain.DCombo(55).Text 6\n"
           // element 7 a prism of six faces; new elements after it for the other features
           "select frmMain.Combo28 6\n"
           "tab frmMain.TabStrip3 14\n"
           "set frmMain.DCombo(65) 6\n"
           "key frmMain.DCombo(65) {TAB}\n"
           "click frmMain.Command2\n"
           "tab frmMain.TabStrip3 8\n"
           "click frmMain.cmdCenter(8)\n"
           "click frmMain.Command2\n"
           "tab frmMain.TabStrip3 9\n"
           "click frmMain.Command2\n"
           "tab frmMain.TabStrip3 10\n"
           "click frmMain.Command2\n"
           "tab frmMain.TabStrip3 12\n"
           "click frmMain.cmdCenter(14)\n"
           "click frmMain.Command2\n"
           "tab frmMain.TabStrip3 13\n"
           "click frmMain.Command2\n"
           "tab frmMain.TabStrip3 15\n"
           "click frmMain.Command2\n"
           "tab frmMain.TabStrip3 7\n"
           "expect frmMain.Combo28.ListCount 16\n"
           // a hole bored from the left end
           "button frmMain.Toolbar InnerShaftShoulder\n"
           "click frmMain.cmdInnerElAddLeft\n"
           "set frmMain.cboHoleDiameter 12\n"
           "key frmMain.cboHoleDiameter {TAB}\n"
           "set frmMain.cboHoleLength 20\n"
           "key frmMain.cboHoleLength {TAB}\n"
           "button frmMain.Toolbar OuterShaftShoulder\n" +
           std::string(kFinishFromShapeWithViews);
}

TEST_F(RotacalcRunTest, EditPasteUndoAndHandBack) {
    StoreShaft("SHAFTRUN");
    PartsProgramWithAKey();
    int status = Run("SHAFTRUN", std::string(kIntoMainWindow) +
                     "select frmMain.Combo28 0\n"
                     "set frmMain.Combo1 32\n"
                     "key frmMain.Combo1 {TAB}\n"
                     "select frmMain.Combo28 1\n"
                     "click frmMain.MNU_Paste\n"
                     "expect frmMain.DCombo(5).Text 12\n"
                     "select frmMain.Combo28 2\n"
                     "set frmMain.Combo2 55\n"
                     "key frmMain.Combo2 {TAB}\n"
                     "keys ^z\n" +
                     kFinishFromShape);
    ASSERT_TRUE(HandedBack(status));
    EXPECT_EQ(Param("SHAFTRUN", "d_1"), "32");
    EXPECT_EQ(Param("SHAFTRUN", "#xavType_2"), "3");  // the pasted key
    EXPECT_EQ(Param("SHAFTRUN", "KEY_B_2"), "12");
    EXPECT_EQ(Param("SHAFTRUN", "KEY_L_2"), "36");
    EXPECT_EQ(Param("SHAFTRUN", "KEY_X_2"), "3");     // 12 / 5 + 0.5 rounded
    EXPECT_EQ(Param("SHAFTRUN", "l_3"), "40");        // the length edit undone
}

// Run 1 measures the diameter of element 2 in the CAD host (calchost answers 47.6, rounded to 48),
// saves the calculation as a .cal file and copies it to the clipboard protocol. The parts
// program hands element 2 of the clipboard to run 2, which pastes it into its element 1. Run 3
// opens the saved file at the Advanced level: the main window at its editing step, the outer
// editor, the element list of the file.
TEST_F(RotacalcRunTest, MeasureCopyPasteAndOpenAcrossRuns) {
    StoreShaft("SHAFTA");
    const std::string saved = root.native("tmp/shaft-a.cal");
    int status = Run("SHAFTA", std::string(kIntoMainWindow) +
                     "select frmMain.Combo28 1\n"
                     "focus frmMain.Combo1\n"
                     "click frmMain.MNU_Odmer\n"
                     "wait host-message 5000 4102\n"
                     "expect frmMain.Combo1.Text 48\n"
                     "file " + saved + "\n"
                     "click frmMain.MNU_Save\n"
                     "click frmMain.MNU_Copy\n" +
                     kFinishFromShape,
                     {}, {"--answer-measure", "47.6"});
    std::string output = root.read("tmp/output.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("calchost: answered 4102"), std::string::npos) << output;
    EXPECT_EQ(Param("SHAFTA", "d_2"), "48");
    EXPECT_NE(root.read("tmp/shaft-a.cal").find("d_2=48"), std::string::npos);
    EXPECT_EQ(Keyword("XAVCLIP", "Object", "Object"), "ROTACALC");
    EXPECT_EQ(Keyword("XAVCLIP", "Object", "Description").rfind("Rotacalc", 0), 0u);
    EXPECT_EQ(Param("XAVCLIP", "d_2"), "48");

    // The parts program's answer to a paste: element 2 of the clipboard's shaft.
    std::string answer = "ELEMENTCLIP", keys;
    Protocol::OpenProtocol(answer);
    Protocol::PutKeyWord(answer, "Return", "UsedLinkage", "GRP_SHAFTS~GRP_SHAFTS~2");
    Protocol::GetKeyList("XAVCLIP", "Data", keys);
    for (size_t start = 0, end; (end = keys.find(';', start)) != std::string::npos; start = end + 1) {
        const std::string key = keys.substr(start, end - start);
        if (key.size() < 3 || key.compare(key.size() - 2, 2, "_2") != 0) continue;
        std::string value;
        Protocol::GetDataParam("XAVCLIP", key, value, "", "");
        Protocol::PutDataParam(answer, key.substr(0, key.size() - 2), value, "");
    }
    root.write("tools/elementclip.txt", Protocol::GetWholeProtocol(answer));
    root.write("tools/Rundholm.CBase.ini",
               "[CopyFromClipboard]\nResult=1\nProtocol=elementclip.txt\nDataFile=ROTACALC.DAT\n");
    StoreShaft("SHAFTB");
    status = Run("SHAFTB", std::string(kIntoMainWindow) +
                 "select frmMain.Combo28 0\n"
                 "click frmMain.MNU_Paste\n"
                 "expect frmMain.Combo1.Text 48\n" +
                 kFinishFromShape);
    output = root.read("tmp/output.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(Param("SHAFTB", "d_1"), "48");
    EXPECT_EQ(Param("SHAFTB", "l_1"), "60");
    EXPECT_EQ(Param("SHAFTB", "d_2"), "40");

    std::string opened = "SHAFTC";
    Protocol::OpenProtocol(opened);
    Protocol::PutGlobalData(opened, "Unit", "mm");
    Protocol::PutKeyWord(opened, "Calc", "WizardMode", "2");
    Protocol::PutDataParam(opened, "Ready", "0", "");  // a stored calculation: its own level
    Protocol::CloseProtocol(opened);
    status = Run("SHAFTC", std::string(kIntoMainWindow) +
                 "button frmMain.Toolbar InnerShaftShoulder\n"
                 "expect frmMain.cboHoleDiameter.Visible True\n"
                 "click frmMain.cmdNav(3)\n"  // the calculation step: Open goes back to editing
                 "file " + saved + "\n"
                 "click frmMain.MNU_Open\n"
                 "expect frmMain.fraDir.Visible True\n"
                 "expect frmMain.FrameCalc.Visible False\n"
                 "expect frmMain.Combo1.Visible True\n"
                 "expect frmMain.cboHoleDiameter.Visible False\n"
                 "expect frmMain.Combo28.ListCount 3\n" +
                 kFinishFromShape);
    output = root.read("tmp/output.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("DDErrCode=1"), std::string::npos) << output;
    EXPECT_EQ(Param("SHAFTC", "d_2"), "48");
}

TEST_F(RotacalcRunTest, PartsProgramMissingIsReportedAndChangesNothing) {
    StoreShaft("SHAFTRUN");
    root.write("tools/Rundholm.CBase.ini", "[CBase]\nAvailable=0\n");
    int status = Run("SHAFTRUN", std::string(kIntoMainWindow) + "click frmMain.MNU_Paste\n" + kFinishFromShape);
    std::string output = root.read("tmp/output.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(root.read("tmp/transcript.txt").find("ERROR in Paste Object"), std::string::npos) << output;
    EXPECT_EQ(Param("SHAFTRUN", "#xavType_2"), "1");
}

TEST_F(RotacalcRunTest, QuietReportAndResultsHandedBackWithoutAnyWindow) {
    StoreQuietShaft("QUIET1");
    int status = Run("QUIET1", "", {"1010", "1003"});
    std::string output = root.read("tmp/output.txt");
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("exit code: 0"), std::string::npos) << output;

    std::string report = root.read("tmp/report.txt");
    EXPECT_NE(report.find("Results of the shaft calculation"), std::string::npos) << report;
    EXPECT_NE(report.find("Largest reduced stress = " + Param("QUIET1", "SigmaMax") + " "), std::string::npos) << report;

    for (const char* key : {"SigmaMax", "MaxDeflection", "Twist", "mass", "PF0_0", "PF1_0", "PF2_0", "PF0_1", "YS_0", "RS_1",
                            "YF_0", "RF_1"})
        EXPECT_NE(Param("QUIET1", key), "") << key << "\n" << output;
    EXPECT_GT(std::stod(Param("QUIET1", "SigmaMax")), 0);
    EXPECT_GT(std::stod(Param("QUIET1", "Twist")), 0);
    EXPECT_EQ(Param("QUIET1", "PF2_0"), "500");
    EXPECT_EQ(Param("QUIET1", "Ready"), "0");
    EXPECT_NE(output.find("OutputVars=SigmaMax,MaxDeflection,Twist,mass,"), std::string::npos) << output;

    std::string transcript = root.read("tmp/transcript.txt");
    for (const char* shown : {"msgbox", "notepad", "show "})
        EXPECT_EQ(transcript.find(shown), std::string::npos) << shown << "\n" << transcript;
}

// A new protocol holds no shaft: the host's 1010 calculates the default shaft on the supports,
// load and steel the calculation page starts with, in quiet mode and without a UI script alike,
// and again on the saved protocol. No run hands back a calculation of zeros.
TEST_F(RotacalcRunTest, ANewProtocolCalculatesTheDefaultShaft) {
    const std::string install = std::getenv("TORQVANE_INSTALL");
    for (const bool quiet : {true, false}) {
        const std::string name = quiet ? "NEWQUIET" : "NEWHOST";
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(name + " run " + std::to_string(run));
            std::vector<std::string> command{install + "/bin/calchost", "--root", root.path(), "run",
                                             install + "/bin/rotacalc", name, "--create", "--send", "1010", "--send",
                                             "1003", "--timeout", "60"};
            if (quiet) command.push_back("--quiet");
            const int status = testsupport::runProgram(command, "/dev/null", root.native("tmp/output.txt"));
            const std::string output = root.read("tmp/output.txt");
            ASSERT_EQ(status, 0) << output;
            EXPECT_EQ(Param(name, "#xavCount"), "8");
            EXPECT_EQ(std::atoi(Param(name, "#xavnSupports").c_str()), 2) << output;
            EXPECT_EQ(Param(name, "mass"), "1.264") << output;
            EXPECT_GT(std::stod(Param(name, "SigmaMax")), 0) << output;
            EXPECT_GT(std::stod(Param(name, "PF0_0")), 0) << output;
        }
    }
    // Without a UI script the text report lands in the temporary folder.
    const std::string report = root.read("tmp/CalcProt.txt");
    EXPECT_NE(report.find("Mass = 1.264 kg"), std::string::npos) << report;
}

// The results still go back, and the run fails naming the report and why.
TEST_F(RotacalcRunTest, QuietReportFileThatCannotBeWrittenStillHandsBackTheResults) {
    StoreQuietShaft("QUIET2");
    std::string protocol = "QUIET2";
    Protocol::OpenProtocol(protocol);
    Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", root.native("tmp/no such folder/report.txt"));
    Protocol::CloseProtocol(protocol);
    int status = Run("QUIET2", "", {"1010", "1003"});
    std::string output = root.read("tmp/output.txt");
    EXPECT_EQ(status, 3) << output;
    EXPECT_NE(output.find("rotacalc: QUIET2: the report " + root.native("tmp/no such folder/report.txt") +
                          " (No such file or directory) could not be written"),
              std::string::npos)
        << output;
    EXPECT_NE(Param("QUIET2", "SigmaMax"), "");
    EXPECT_FALSE(std::filesystem::exists(root.native("tmp/no such folder/report.txt")));
}

// The data file offers no view to insert: the wizard leaves out its last step, and Finish ends
// the step before it (the shape at the Designer level, the calculation at the Advanced one).
TEST_F(RotacalcRunTest, DesignerWizardWalksTwoSteps) {
    StoreShaft("WIZ0", 0);
    int status = Run("WIZ0",
                     "expect frmWizard.Caption \"Rotacalc - shaft calculation : 1 - 1/2\"\n"
                     "expect frmWizard.cmdNav(2).Enabled False\n"
                     "expect frmWizard.cmdNav(4).Enabled False\n"
                     "click frmWizard.cmdNav(3)\n"
                     "expect frmWizard.Visible False\n"
                     "expect frmMain.Caption \"Rotacalc - shaft calculation : 1 - 2/2 - shape of the shaft\"\n"
                     "expect frmMain.Toolbar.Visible False\n"
                     "expect frmMain.fraHeader.Visible True\n"
                     "expect frmMain.lblStepDesc(0).Caption \"Shape of the shaft\"\n"
                     "expect frmMain.fraDir.Visible True\n"
                     "expect frmMain.cmdNav(5).Visible True\n"
                     "set frmMain.Combo2 45\n"
                     "key frmMain.Combo2 {TAB}\n" +
                         std::string(kFinishAtTheLastStep));
    ASSERT_TRUE(HandedBack(status));
    EXPECT_EQ(Param("WIZ0", "l_1"), "45");
    EXPECT_EQ(Keyword("WIZ0", "ACAD", "CalcSmartPart"), "0");
    EXPECT_EQ(Keyword("WIZ0", "Calc", "WizardMode"), "0");
}

TEST_F(RotacalcRunTest, AdvancedWizardGoesThroughTheCalculation) {
    StoreShaft("WIZ2", 2);
    int status = Run("WIZ2",
                     "expect frmWizard.Caption \"Rotacalc - shaft calculation : 1 - 1/3\"\n"
                     "click frmWizard.cmdNav(3)\n"
                     "expect frmMain.Caption \"Rotacalc - shaft calculation : 1 - 2/3 - shape of the shaft\"\n"
                     "expect frmMain.Toolbar.Visible True\n"
                     "expect frmMain.fraHeader.Visible False\n"
                     "expect frmMain.cmdNav(5).Visible False\n"
                     "click frmMain.cmdNav(3)\n"
                     "expect frmMain.Caption \"Rotacalc - shaft calculation : 1 - 3/3 - supports, loads and calculation\"\n"
                     "expect frmMain.FrameCalc.Visible True\n"
                     "expect frmMain.fraDir.Visible False\n"
                     "expect frmMain.cmdCalc.Visible True\n"
                     "click frmMain.cmdNav(2)\n"
                     "expect frmMain.fraDir.Visible True\n"
                     "expect frmMain.cmdCalc.Visible False\n"
                     "click frmMain.cmdNav(3)\n" +
                         std::string(kFinishAtTheLastStep));
    ASSERT_TRUE(HandedBack(status));
    EXPECT_FALSE(Param("WIZ2", "SigmaMax").empty());  // calculated at Finish
}

// A user types numbers into the calculation page's boxes and leaves them with Tab: a box takes a
// number as a protocol's number is read; an ambiguous or broken one is refused naming the box and
// the text, and the shaft keeps its value. A box never takes another number than the one typed.
TEST_F(RotacalcRunTest, ABoxTakesTheNumberTypedOrSaysWhyNot) {
    const struct {
        const char* box;
        const char* typed;
        const char* key;
        const char* handed;   // "" when the box refused the text
    } cases[] = {
        /* 1 */ {"TextE", "1,000", "E", ""},
        /* 2 */ {"TextE", "200.000,5", "E", ""},
        /* 3 */ {"TextE", "2e5", "E", "200000"},
        /* 4 */ {"TextE", "200 000", "E", "200000"},
        /* 5 */ {"TextE", "200000,5", "E", "200000.5"},
        /* 6 */ {"TextG", "81,000", "G", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        StoreShaft("BOXES", 2);
        const std::string stored = Param("BOXES", c.key);
        const int status = Run("BOXES", std::string("click frmWizard.cmdNav(3)\nclick frmMain.cmdNav(3)\nset frmMain.") + c.box +
                                            " " + c.typed + "\nkey frmMain." + c.box +
                                            " {TAB}\nclick frmMain.cmdNav(4)\n");
        ASSERT_TRUE(HandedBack(status));
        const std::string output = root.read("tmp/output.txt");
        EXPECT_EQ(output.find(std::string("\"") + c.typed + "\" is not taken: ") != std::string::npos, !*c.handed) << output;
        EXPECT_EQ(Param("BOXES", c.key), *c.handed ? std::string(c.handed) : stored) << output;
    }
}

TEST_F(RotacalcRunTest, EscapeAndTheCloseBoxCancel) {
    const std::pair<const char*, const char*> rows[] = {
        {"Esc in the main window", "click frmWizard.cmdNav(3)\nset frmMain.Combo2 45\nkeys {ESC}\n"},
        {"the wizard's close box", "close frmWizard\n"},
        {"Cancel of the wizard", "click frmWizard.cmdNav(1)\n"},
    };
    for (const auto& [what, script] : rows) {
        SCOPED_TRACE(what);
        StoreShaft("CANCEL", 2);
        int status = Run("CANCEL", script);
        std::string output = root.read("tmp/output.txt");
        ASSERT_EQ(status, 0) << output;
        EXPECT_NE(output.find("DDErrCode=0"), std::string::npos) << output;
        EXPECT_EQ(output.find("DDErrCode=1"), std::string::npos) << output;
        EXPECT_EQ(Param("CANCEL", "l_1"), "40");  // nothing handed back
    }
}

TEST_F(RotacalcRunTest, TheMainWindowAtAnySize) {
    StoreShaft("DUMP", 2);
    int status = Run("DUMP", std::string(kIntoMainWindow) +
                                 "resize frmMain 8000 6000\n"
                                 "dump frmMain " + root.native("tmp/small.txt") + "\n"
                                 "resize frmMain 16000 11000\n"
                                 "dump frmMain " + root.native("tmp/large.txt") + "\n"
                                 "keys {ESC}\n");
    ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
    // The small window sprang back to its minimum; the editor and the step buttons follow the
    // right and bottom edges.
    const std::string small = root.read("tmp/small.txt"), large = root.read("tmp/large.txt");
    EXPECT_NE(small.find(" 12000x8625"), std::string::npos) << small;
    EXPECT_NE(large.find(" 16000x11000"), std::string::npos) << large;
    EXPECT_NE(small.find("\n  fraDir Frame 30,"), std::string::npos) << small;
    EXPECT_NE(large.find("\n    TabStrip3 TabStrip "), std::string::npos) << large;
    EXPECT_NE(small, large);
}

TEST_F(RotacalcRunTest, HolesAreBoredFromTheRightEnd) {
    // Elements 30x40, 40x60, 30x40: a hole from the right end lies in the last element.
    StoreShaft("HOLES", 2);
    int status = Run("HOLES", std::string(kIntoMainWindow) +
                                  "button frmMain.Toolbar InnerShaftShoulder\n"
                                  "expect frmMain.cboHoleDiameter.Visible True\n"
                                  "expect frmMain.Combo1.Visible False\n"
                                  "click frmMain.cmdInnerElAddRight\n"
                                  "expect frmMain.cboInnerElements.Text 1\n"
                                  "set frmMain.cboHoleDiameter 12\n"
                                  "key frmMain.cboHoleDiameter {TAB}\n"
                                  "set frmMain.cboHoleLength 35\n"
                                  "key frmMain.cboHoleLength {TAB}\n"
                                  "set frmMain.cboHoleDiameter 30\n"  // as wide as the shaft there
                                  "key frmMain.cboHoleDiameter {TAB}\n"
                                  "expect frmMain.cboHoleDiameter.Text 12\n"
                                  "button frmMain.Toolbar OuterShaftShoulder\n"
                                  "expect frmMain.Combo1.Visible True\n" +
                                  kFinishFromShape);
    ASSERT_TRUE(HandedBack(status));
    EXPECT_EQ(Param("HOLES", "Holes"), "2");
    EXPECT_EQ(Param("HOLES", "HoleD_1"), "0");
    EXPECT_EQ(Param("HOLES", "HoleL_1"), "105");
    EXPECT_EQ(Param("HOLES", "HoleD_2"), "12");
    EXPECT_EQ(Param("HOLES", "HoleL_2"), "35");
    EXPECT_NE(root.read("tmp/transcript.txt").find("beep"), std::string::npos);  // the refused diameter
}

// A bore that stops short of the shaft's end (10 mm over the first 150 mm of 40 x 100, a cone
// 30 to 20 over 200, 30 x 100): the protocol lists bores from the left end and leaves the rest
// solid. Quiet, told by the host and at the window the bore stays, the figures agree and the
// mass is the bored shaft's (by hand 2.230 kg; solid 2.322 kg).
TEST_F(RotacalcRunTest, ABoreThatStopsShortIsKeptInEveryMode) {
    const std::string shaft =
        "[Globals]\nUnit=mm\n\n[Object]\nObject=ROTACALC\n\n[Data]\n\"#xavCount\"=3\n"
        "\"#xavType_1\"=1\nd_1=40\nl_1=100\n\"#xavType_2\"=5\nd_2=30\nl_2=200\nCONE_d1_2=20\n"
        "\"#xavType_3\"=1\nd_3=30\nl_3=100\nHoles=1\nHoleD_1=10\nHoleL_1=150\n"
        "E=210000\nG=81000\nro=7850\nBeta=1.188\nndx=990\nAlfa=HMH\nChkRo=1\nChkBeta=0\n"
        "\"#xavnSupports\"=2\nPShaftID_0=1\nPXrel_0=0\naxial_0=1\nPShaftID_1=3\nPXrel_1=50\n"
        "\"#xavnForces\"=2\nZShaftID_0=2\nZXrel_0=100\nZF0_0=800\nZF1_0=-300\nZShaftID_1=3\nZXrel_1=100\n"
        "ZF1_1=200\n";
    std::vector<std::string> deflections;
    for (const char* mode : {"quiet", "host", "window"}) {
        SCOPED_TRACE(mode);
        root.write("protocols/RW.txt", shaft);
        int status = 0;
        if (std::string(mode) == "quiet") {
            status = Run("RW", "", {"1010", "1003"});
            ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
        } else if (std::string(mode) == "host") {
            status = Run("RW", "", {"1010", "1003"}, {}, false);
            ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
        } else {
            status = Run("RW", "click frmWizard.OptionWiz(2)\n"
                               "click frmWizard.cmdNav(3)\n"
                               "click frmMain.cmdNav(3)\n"
                               "click frmMain.cmdCalc\n"
                               "click frmMain.cmdNav(4)\n");
            ASSERT_TRUE(HandedBack(status));
        }
        EXPECT_EQ(Param("RW", "mass"), "2.23");
        EXPECT_EQ(Param("RW", "HoleD_1"), "10");
        EXPECT_EQ(Param("RW", "HoleL_1"), "150");
        EXPECT_EQ(Param("RW", "HoleD_2"), "0");  // the solid rest, as the window holds it
        deflections.push_back(Param("RW", "MaxDeflection"));
    }
    EXPECT_EQ(deflections[1], deflections[0]);
    EXPECT_EQ(deflections[2], deflections[0]);
}

TEST_F(RotacalcRunTest, TakingAStoredShaftLocksTheInputsAndGoesBack) {
    StoreShaft("STORED", 2);
    Settings::SaveCommonSetting("ExtData", "1");
    int status = Run("STORED", std::string(kIntoMainWindow) +
                                   "click frmMain.cmdNav(3)\n"  // the calculation step
                                   "click frmMain.cmdNav(4)\n"  // the stored shafts first
                                   "expect frmExtDB.Visible True\n"
                                   "click frmExtDB.cmdNav(2)\n"
                                   "expect frmMain.fraDir.Visible True\n"
                                   "expect frmMain.Combo1.Locked True\n"
                                   "expect frmMain.Combo28.Locked False\n"
                                   "click frmMain.cmdNav(3)\n"
                                   "click frmMain.cmdNav(4)\n");  // offered once per run
    ASSERT_TRUE(HandedBack(status));
}

TEST_F(RotacalcRunTest, WithoutAHostTheDefaultShaftOpens) {
    root.write("tmp/alone.script", "click frmWizard.cmdNav(3)\nexpect frmMain.Combo28.ListCount 8\n"
                                   "expect frmMain.Combo1.Text 22\nkeys {ESC}\n");
    setenv("TORQVANE_ROOT", root.path().c_str(), 1);
    setenv("TORQVANE_UI_SCRIPT", root.native("tmp/alone.script").c_str(), 1);
    std::string install = std::getenv("TORQVANE_INSTALL");
    int status = testsupport::runProgram({install + "/bin/rotacalc"}, "/dev/null", root.native("tmp/output.txt"));
    unsetenv("TORQVANE_UI_SCRIPT");
    EXPECT_EQ(status, 0) << root.read("tmp/output.txt");
}

// On the picture: element 1 dragged to the right end; on the calculation page two supports and
// a load added, the load dragged along the shaft onto the grid, C45 from the material database,
// Calculate; the protocol holds the shaft, its supports, loads, material and results.
TEST_F(RotacalcRunTest, PictureAndInputPageSetUpTheCalculation) {
    namespace fs = std::filesystem;
    ShareTheMaterialDatabase();
    StoreShaft("PICT", 2);  // 30 x 40, 40 x 60, 30 x 40; supports at 10 and 130, 1000 N at 70
    const std::string picture = root.native("tmp/calculation.png");
    int status = Run("PICT",
                     "click frmWizard.cmdNav(3)\n"
                     "mouse frmMain.PictureShaft down 20 0 1\n"
                     "mouse frmMain.PictureShaft move 139.9 0 1\n"
                     "mouse frmMain.PictureShaft up 139.9 0 1\n"
                     "expect frmMain.Combo28.Text 3\n"  // the moved element is current
                     "expect frmMain.Combo1.Text 30\n"
                     "click frmMain.cmdNav(3)\n"
                     "expect frmMain.FrameCalc.Visible True\n"
                     "click frmMain.cmdAddP\n"
                     "click frmMain.cmdAddP\n"
                     "expect frmMain.ComboPID.ListCount 4\n"
                     "click frmMain.cmdAddZ\n"
                     "set frmMain.TextF(0) -500\n"
                     "key frmMain.TextF(0) {TAB}\n"
                     "mouse frmMain.PictureShaft down 0.2 5 1\n"
                     "mouse frmMain.PictureShaft move 30 5 1\n"
                     "mouse frmMain.PictureShaft move 50.3 5 1\n"
                     "mouse frmMain.PictureShaft up 50.3 5 1\n"
                     "expect frmMain.TextZx.Text 50\n"
                     "expect frmMain.ComboZID.Text 1\n"  // re-sorted: now the first load
                     "click frmMain.cmdSelMat\n"
                     "button frmMatSelect.Toolbar1 Find\n"
                     "select frmMatSelect.cboFind Material\n"
                     "set frmMatSelect.cboLook C45\n"
                     "key frmMatSelect.cboLook {F3}\n"
                     "key frmMatSelect.grdTable {ENTER}\n"
                     "expect frmMain.txtMat.Text C45\n"
                     "click frmMain.cmdCalc\n"
                     "save-picture frmMain.PictureShaft " + picture + "\n"
                     "click frmMain.cmdNav(4)\n");
    ASSERT_TRUE(HandedBack(status));
    EXPECT_EQ(Param("PICT", "d_1"), "40");  // element 1 went to the right end
    EXPECT_EQ(Param("PICT", "d_3"), "30");
    EXPECT_EQ(Param("PICT", "#xavnSupports"), "4");
    EXPECT_EQ(Param("PICT", "#xavnForces"), "2");
    EXPECT_EQ(Param("PICT", "ZShaftID_0"), "1");  // the dragged load first, at 50 on element 1
    EXPECT_EQ(Param("PICT", "ZXrel_0"), "50");
    EXPECT_EQ(Param("PICT", "ZF0_0"), "-500");
    EXPECT_EQ(Keyword("PICT", "Material", "Material"), "C45");
    EXPECT_FALSE(Param("PICT", "SigmaMax").empty());
    EXPECT_GT(std::stod(Param("PICT", "MaxDeflection")), 0);
    ASSERT_TRUE(fs::exists(picture));
    EXPECT_TRUE(SymbolsWhereTheyAre(forms::LoadPicture(picture), "PICT"));
    if (const char* build = std::getenv("TORQVANE_BUILD")) {
        fs::create_directories(fs::path(build) / "shaft-pictures");
        fs::copy_file(picture, fs::path(build) / "shaft-pictures/rotacalc_calculation.png", fs::copy_options::overwrite_existing);
    }
}

// The [Data] section of a protocol's whole text, and the set of its keys.
std::string DataSection(const std::string& text) {
    std::istringstream in(text);
    std::string line, section, data;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') section = line;
        else if (section == "[Data]" && !line.empty()) data += line + "\n";
    }
    return data;
}
std::set<std::string> KeysOf(const std::string& data) {
    std::set<std::string> keys;
    std::istringstream in(data);
    for (std::string line; std::getline(in, line);) keys.insert(line.substr(0, line.find('=')));
    return keys;
}

// From the default shaft, with the element commands, the feature tabs, the parameter inputs and
// the hole editor: the protocol then holds exactly the keys its writer writes for that shaft (no
// key of a removed element or of a feature the element no longer has), and the values of the
// golden file. The host names the data file, so the standard sizes come from its tables.
// A new calculation of the host in millimetres under `standard`, at the advanced level.
void NewMillimetreCalculation(const std::string& name, const std::string& standard) {
    std::string protocol = name;
    Protocol::OpenProtocol(protocol);
    Protocol::PutGlobalData(protocol, "Unit", "mm");
    Protocol::PutGlobalData(protocol, "Standard", standard);
    Protocol::PutDataFile(protocol, "rotacalc");
    Protocol::PutKeyWord(protocol, "Calc", "WizardMode", "2");
    Protocol::PutDataParam(protocol, "Ready", "0", "ND");
    Protocol::CloseProtocol(protocol);
}

TEST_F(RotacalcRunTest, ElementCommandsBuildAShaftFromTheDefaultOne) {
    ASSERT_TRUE(root.copyFromInstall("data"));  // the standard-part tables
    NewMillimetreCalculation("EDITS", "ISO");
    int status = Run("EDITS", ElementCommandScript());
    ASSERT_TRUE(HandedBack(status));

    std::string stored = "EDITS";
    Protocol::OpenProtocol(stored);
    const std::string data = DataSection(Protocol::GetWholeProtocol(stored));
    ShaftModel model;
    ShellCalcMessages messages;
    ASSERT_TRUE(GlobalHridel::LoadShaftFromProtocol(stored, model, 0, messages));
    Protocol::CloseProtocol(stored);
    std::string rewritten;
    Protocol::OpenProtocol(rewritten);
    GlobalHridel::SaveShaftToProtocol(rewritten, model, ShaftResults{}, ShaftGraphs{}, 0);
    EXPECT_EQ(KeysOf(data), KeysOf(DataSection(Protocol::GetWholeProtocol(rewritten))));
    Protocol::CloseProtocol(rewritten);

    if (std::getenv("SHAFT_WRITE_GOLDEN")) win::writeFileAtomic("/tmp/element_commands.txt", data);
    EXPECT_EQ(data, Golden("element_commands.txt"));
}

// The standard sizes come from the program's data file also for a protocol that names none (as
// `calchost protocol new`, `protocol import` and `run --create` make them): a keyway put on the
// default shaft's Ø22 element is 6 x 3.5 (DIN 6885) either way, and the protocol keeps naming
// what it named.
TEST_F(RotacalcRunTest, EveryProtocolFindsTheStandardTables) {
    ASSERT_TRUE(root.copyFromInstall("data"));
    for (const std::string dataFile : {"", "XavData|rotacalc.cbf"}) {
        SCOPED_TRACE("data file \"" + dataFile + "\"");
        const std::string name = dataFile.empty() ? "TABLESNEW" : "TABLESNAMED";
        std::string protocol = name;
        Protocol::OpenProtocol(protocol);
        if (!dataFile.empty()) Protocol::PutDataFile(protocol, dataFile);
        Protocol::CloseProtocol(protocol);
        const int status = Run(name, std::string(kIntoMainWindow) +
                                         "select frmMain.Combo28 0\n"
                                         "tab frmMain.TabStrip3 1\n"
                                         "tab frmMain.TabStrip3 3\n"
                                         "expect frmMain.DCombo(5).Text 6\n"
                                         "expect frmMain.DCombo(6).Text 3.5\n"
                                         "keys {ESC}\n");
        const std::string output = root.read("tmp/output.txt");
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("No standard sizes"), std::string::npos) << output;
        protocol = name;
        std::string stored;
        Protocol::OpenProtocol(protocol);
        Protocol::GetDataFile(protocol, stored);
        EXPECT_EQ(stored, dataFile);
    }
}

// The calculation's standard chooses the feature tabs: a DIN calculation offers the DIN
// undercuts A and B as tabs 6 and 7.
TEST_F(RotacalcRunTest, ADinCalculationOffersTheDinUndercuts) {
    ASSERT_TRUE(root.copyFromInstall("data"));
    NewMillimetreCalculation("DINRUN", "DIN");
    int status = Run("DINRUN", "click frmWizard.cmdNav(3)\n"
                               "select frmMain.Combo28 3\n"
                               "tab frmMain.TabStrip3 6\n"
                               "select frmMain.Combo28 5\n"
                               "tab frmMain.TabStrip3 7\n" +
                                   std::string(kFinishFromShapeWithViews));
    ASSERT_TRUE(HandedBack(status));
    EXPECT_EQ(Param("DINRUN", "#xavType_4"), "11");
    EXPECT_EQ(Param("DINRUN", "#xavType_6"), "12");
}

// How often the transcript shows a message box whose text holds `text`.
int MessagesShown(const std::string& transcript, const std::string& text) {
    int n = 0;
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);)
        n += line.rfind("messagebox ", 0) == 0 && line.find(text) != std::string::npos;
    return n;
}

// A calculation that fails is never handed back: Finish keeps the user with the calculation's
// one message; the protocol keeps what it stored.
TEST_F(RotacalcRunTest, AFailedCalculationIsNotHandedBack) {
    const struct {
        const char* what;
        const char* script;
        const char* message;
    } rows[] = {
        /* 1 */ {"a torque without its counter-torque",
                 "click frmMain.cmdNav(3)\n"
                 "select frmMain.ComboZID 0\n"
                 "set frmMain.TextM(2) 5000\n"
                 "key frmMain.TextM(2) {TAB}\n"
                 "click frmMain.cmdNav(4)\n"
                 "expect frmMain.Visible True\n"
                 "expect frmWizard.Visible False\n"
                 "expect frmMain.FrameCalc.Visible True\n"
                 "keys {ESC}\n",
                 "torques of the loads"},
        /* 2 */ {"both supports at one place",
                 "click frmMain.cmdNav(3)\n"
                 "select frmMain.ComboPID 1\n"
                 "select frmMain.ComboSIDP 0\n"
                 "set frmMain.TextPx 10\n"
                 "key frmMain.TextPx {TAB}\n"
                 "click frmMain.cmdNav(4)\n"
                 "expect frmWizard.Visible False\n"
                 "keys {ESC}\n",
                 "The supports cannot hold the shaft"},
        /* 3 */ {"an axial force no support takes",
                 "click frmMain.cmdNav(3)\n"
                 "select frmMain.ComboZID 0\n"
                 "set frmMain.TextF(2) 5000\n"
                 "key frmMain.TextF(2) {TAB}\n"
                 "click frmMain.cmdNav(4)\n"
                 "expect frmWizard.Visible False\n"
                 "keys {ESC}\n",
                 "No support takes the axial force"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        StoreShaft("FAILED", 2);
        std::filesystem::remove(root.native("tmp/transcript.txt"));
        std::string stored = "FAILED";
        Protocol::OpenProtocol(stored);
        const std::string before = DataSection(Protocol::GetWholeProtocol(stored));
        Protocol::CloseProtocol(stored);
        int status = Run("FAILED", std::string(kIntoMainWindow) + row.script);
        const std::string output = root.read("tmp/output.txt"), transcript = root.read("tmp/transcript.txt");
        ASSERT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("DDErrCode=1"), std::string::npos) << output;
        EXPECT_EQ(MessagesShown(transcript, row.message), 1) << transcript;
        Protocol::OpenProtocol(stored);
        EXPECT_EQ(DataSection(Protocol::GetWholeProtocol(stored)), before);
        Protocol::CloseProtocol(stored);
    }
}

// The diameter box takes what the calculation takes: 0 is refused with the calculation's
// message naming the element, a blank box keeps the stored diameter, a small one is taken as
// typed; Escape then cancels.
TEST_F(RotacalcRunTest, TheDiameterBoxTakesWhatTheCalculationTakes) {
    StoreShaft("DIAMETER", 2);
    const int status = Run("DIAMETER", std::string(kIntoMainWindow) +
                                           "set frmMain.Combo1 0\n"
                                           "key frmMain.Combo1 {TAB}\n"
                                           "expect frmMain.Combo1.Text 30\n"
                                           "set frmMain.Combo1 \"\"\n"
                                           "key frmMain.Combo1 {TAB}\n"
                                           "expect frmMain.Combo1.Text 30\n"
                                           "set frmMain.Combo1 0.5\n"
                                           "key frmMain.Combo1 {TAB}\n"
                                           "expect frmMain.Combo1.Text 0.5\n"
                                           "keys {ESC}\n");
    ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
    const std::string transcript = root.read("tmp/transcript.txt");
    EXPECT_EQ(MessagesShown(transcript, "An element needs a length and a diameter above zero"), 1) << transcript;
}

// With a protocol store that cannot be written, an edit is never lost silently: Save writes no
// calculation file, Finish hands nothing back, each says why, and the run fails; the stored
// protocol stays as it was and calchost does not report the earlier run's code as this one's.
TEST_F(RotacalcRunTest, AnEditThatCannotBeStoredIsNeverLostSilently) {
    const std::string saved = root.native("tmp/saved.cal");
    const struct {
        const char* what;
        std::string script;
        bool handBack;  // else the user cancels after the failed save
    } roads[] = {
        /* 1 */ {"Save", "file " + saved + "\nclick frmMain.MNU_Save\nkeys {ESC}\n", false},
        /* 2 */ {"Finish", kFinishFromShape, true},
    };
    const std::string folder = root.native("protocols");
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        StoreShaft("LOCKED", 2);
        Protocol::PutDDErrCode("LOCKED", 1);  // an earlier run's hand-back
        const std::string before = root.read("protocols/LOCKED.txt");
        std::filesystem::remove(saved);
        std::filesystem::remove(root.native("tmp/transcript.txt"));
        const int status = testsupport::withFaultyFolder(folder, testsupport::DiskFault::ReadOnly, [&] {
            return Run("LOCKED", std::string(kIntoMainWindow) + "set frmMain.Combo2 77\nkey frmMain.Combo2 {TAB}\n" +
                                     road.script);
        }, root.native("tmp/after"));
        if (status < 0) GTEST_SKIP() << "no private mount on this system";
        const std::string output = root.read("tmp/output.txt");
        EXPECT_EQ(status, road.handBack ? 3 : 0) << output;
        EXPECT_EQ(MessagesShown(root.read("tmp/transcript.txt"), "cannot be saved in the protocol LOCKED"), 1)
            << root.read("tmp/transcript.txt");
        EXPECT_EQ(output.find("DDErrCode: 1"), std::string::npos) << output;
        const std::string why = "rotacalc: The calculation cannot be saved in the protocol LOCKED: Read-only file system.";
        if (road.handBack) EXPECT_NE(output.find(why), std::string::npos) << output;  // the failed run says why
        EXPECT_FALSE(std::filesystem::exists(saved));
        EXPECT_EQ(root.read("protocols/LOCKED.txt"), before);
    }
}

// "Create HTML Record" on a full temporary folder (where the host keeps its socket, so it cannot
// be read-only): the pictures and the page are written whole or not at all, the old report
// stays, and the script's run fails saying why.
TEST_F(RotacalcRunTest, AnHtmlRecordThatCannotBeWrittenKeepsTheOldOneAndFails) {
    const std::string install = std::getenv("TORQVANE_INSTALL");
    ShareTheMaterialDatabase();
    std::filesystem::copy(install + "/bin/Report", root.native("data/Report"), std::filesystem::copy_options::recursive);
    root.write("script/record.ui", std::string(kIntoMainWindow) + "click frmMain.mnuToolsHTMLRecord\nkeys {ESC}\n");
    for (const auto& fault : {testsupport::kDiskFaults[0]}) {
        StoreShaft("RECORD", 2);
        root.write("tmp/CalcProt.htm", "the old report");
        std::filesystem::remove_all(root.native("after"));
        const int status = testsupport::withFaultyFolder(root.native("tmp"), fault.fault, [&] {
            setenv("TORQVANE_ROOT", root.path().c_str(), 1);
            setenv("TORQVANE_UI_SCRIPT", root.native("script/record.ui").c_str(), 1);
            return testsupport::runProgram({install + "/bin/calchost", "--root", root.path(), "run",
                                            install + "/bin/rotacalc", "RECORD", "--timeout", "60"},
                                           "/dev/null", root.native("script/output.txt"));
        }, root.native("after"));
        unsetenv("TORQVANE_UI_SCRIPT");
        if (status < 0) GTEST_SKIP() << "no private mount on this system";
        const std::string output = root.read("script/output.txt");
        EXPECT_NE(status, 0) << output;
        EXPECT_NE(output.find("The HTML report was not written"), std::string::npos) << output;
        EXPECT_NE(output.find(fault.reason), std::string::npos) << output;
        EXPECT_EQ(root.read("after/CalcProt.htm"), "the old report");
    }
}

// A protocol of another program (a beam calculation) handed to the shaft program is converted
// only when the user agrees; No ends the run handing nothing back, and a quiet run refuses it.
// The first answer takes the warning about the missing database settings.
TEST_F(RotacalcRunTest, AForeignProtocolIsNeverConvertedSilently) {
    const struct {
        const char* what;
        const char* script;  // empty: a quiet run with 1010 and 1003
        int status;
        const char* object;  // after the run
    } rows[] = {
        /* 1 */ {"No", "answer OK\nanswer No\n", 0, "BEAM"},
        /* 2 */ {"quiet", "", 3, "BEAM"},
        /* 3 */ {"Yes", "answer OK\nanswer Yes\nclick frmWizard.cmdNav(3)\nclick frmMain.cmdNav(3)\n"
                        "click frmMain.cmdNav(4)\n", 0, "ROTACALC"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string beam = "FOREIGN";
        Protocol::EraseProtocol(beam);
        Protocol::OpenProtocol(beam);
        Protocol::PutKeyWord(beam, "Object", "Object", "BEAM");
        Protocol::PutDataParam(beam, "Ready", "0", "ND");
        Protocol::PutDataParam(beam, "L", "3000", "mm");
        Protocol::CloseProtocol(beam);
        std::filesystem::remove(root.native("tmp/transcript.txt"));
        const int status = Run("FOREIGN", row.script, *row.script ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{"1010", "1003"});
        const std::string output = root.read("tmp/output.txt");
        EXPECT_EQ(status, row.status) << output;
        EXPECT_EQ(Keyword("FOREIGN", "Object", "Object"), row.object) << output;
        if (std::string(row.object) == "BEAM") {
            EXPECT_NE(output.find("rotacalc: FOREIGN: the protocol holds another kind of calculation (BEAM; this program takes ROTACALC)"),
                      std::string::npos) << output;
            EXPECT_EQ(Param("FOREIGN", "L"), "3000");
            EXPECT_EQ(Param("FOREIGN", "#xavCount"), "");
            EXPECT_NE(output.find("DDErrCode: 0"), std::string::npos) << output;
        }
        if (*row.script) {
            EXPECT_EQ(MessagesShown(root.read("tmp/transcript.txt"), "another kind of calculation"), 1);
        }
    }
}

::testing::AssertionResult CalcPageLaidOut(const std::string& dump) {
    return testsupport::FramesLaidOut(dump, {"FrameGlob", "FramePodpor", "FrameZat", "FrameXP", "FrameXZ"},
                         {"TextE", "TextG", "TextRo", "TextPx", "TextZx", "TextD", "TextB", "TextPp", "TextF(1)",
                          "TextM(1)", "TextQ(1)", "TextF(2)", "TextM(2)"},
                         {"TextF(1)", "TextM(1)", "TextQ(1)"});
}

// The calculation page at 800 x 600 and 1600 x 1200 pixels: every control of the constants,
// supports and loads frames placed and labelled.
TEST_F(RotacalcRunTest, TheCalculationPageIsLaidOutAndLabelled) {
    StoreShaft("LAYOUT", 2);
    int status = Run("LAYOUT", std::string(kIntoMainWindow) + "click frmMain.cmdNav(3)\n"
                               "resize frmMain 12000 9000\n"
                               "dump frmMain " + root.native("tmp/calc-800.txt") + "\n"
                               "resize frmMain 24000 18000\n"
                               "dump frmMain " + root.native("tmp/calc-1600.txt") + "\n"
                               "keys {ESC}\n");
    ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
    for (const char* size : {"800", "1600"}) {
        SCOPED_TRACE(size);
        const std::string dump = root.read(std::string("tmp/calc-") + size + ".txt");
        EXPECT_TRUE(CalcPageLaidOut(dump)) << dump;
    }
}

// The element editor at 800 x 600 and 1600 x 1200 pixels: the current element's frame and every
// feature frame (ISO and DIN) with each input labelled, each length with its unit, the switches
// and buttons placed apart.
TEST_F(RotacalcRunTest, TheFeatureFramesAreLaidOutAndLabelled) {
    std::vector<std::string> frames = {"Frame2"};
    for (int n = 1; n <= 17; ++n) frames.push_back("fra(" + std::to_string(n) + ")");
    std::set<std::string> withUnit = {"Combo1", "Combo2", "Combo60", "txt66"};
    for (int r = 1; r <= 69; ++r)
        if (r != 9 && r != 65) withUnit.insert("DCombo(" + std::to_string(r) + ")");
    for (const char* standard : {"ISO", "DIN"}) {
        SCOPED_TRACE(standard);
        StoreShaft("FRAMES", 2);
        std::string protocol = "FRAMES";
        Protocol::OpenProtocol(protocol);
        Protocol::PutGlobalData(protocol, "Standard", standard);
        Protocol::CloseProtocol(protocol);
        int status = Run("FRAMES", std::string(kIntoMainWindow) +
                                       "resize frmMain 12000 9000\n"
                                       "dump frmMain " + root.native("tmp/frames-800.txt") + "\n"
                                       "resize frmMain 24000 18000\n"
                                       "dump frmMain " + root.native("tmp/frames-1600.txt") + "\n"
                                       "keys {ESC}\n");
        ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
        for (const char* size : {"800", "1600"}) {
            SCOPED_TRACE(size);
            const std::string dump = root.read(std::string("tmp/frames-") + size + ".txt");
            EXPECT_TRUE(testsupport::FramesLaidOut(dump, frames, withUnit, {"Combo28"})) << dump;
            EXPECT_NE(dump.find("lblmm(2) Label 3450,2640 420x255 Caption=\"mm\""), std::string::npos);
            // The side of the feature is named.
            for (const auto& [option, side] : {std::pair{"Option1", "Left"}, {"Option2", "Right"}}) {
                const size_t line = dump.find(std::string(option) + " OptionButton");
                ASSERT_NE(line, std::string::npos);
                EXPECT_NE(dump.substr(line, dump.find('\n', line) - line).find(std::string("Caption=\"") + side + "\""),
                          std::string::npos);
            }
        }
    }
}

// The graph and report pages at 800 x 600 and 1600 x 1200 pixels: the plane options above the
// graph (the plane drawn marked), the cursor's place and value with its unit below it, the report
// above its button; then another plane chosen is the one marked.
TEST_F(RotacalcRunTest, TheGraphAndReportPagesAreLaidOut) {
    StoreShaft("GRAPHS", 2);
    int status = Run("GRAPHS", std::string(kIntoMainWindow) + "click frmMain.cmdNav(3)\n"
                               "resize frmMain 12000 9000\n"
                               "tab frmMain.CalcTab 2\n"
                               "dump frmMain " + root.native("tmp/report-800.txt") + "\n"
                               "tab frmMain.CalcTab 4\n"
                               "dump frmMain " + root.native("tmp/graph-800.txt") + "\n"
                               "resize frmMain 24000 18000\n"
                               "dump frmMain " + root.native("tmp/graph-1600.txt") + "\n"
                               "click frmMain.OptionRovina(1)\n"
                               "tab frmMain.CalcTab 5\n"
                               "dump frmMain " + root.native("tmp/graph-xz.txt") + "\n"
                               "keys {ESC}\n");
    ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
    const std::string report = root.read("tmp/report-800.txt");
    EXPECT_TRUE(testsupport::FramesLaidOut(report, {"FrameOutput"}, {}, {"txtReport"})) << report;
    for (const char* size : {"800", "1600"}) {
        SCOPED_TRACE(size);
        const std::string dump = root.read(std::string("tmp/graph-") + size + ".txt");
        EXPECT_TRUE(testsupport::FramesLaidOut(dump, {"FrameGraf"}, {"TextGrafVal"})) << dump;
        EXPECT_NE(dump.find("OptionRovina(0) OptionButton 120,60 1560x255 Caption=\"XY plane\" Value=\"True\""),
                  std::string::npos);
    }
    const std::string xz = root.read("tmp/graph-xz.txt");
    EXPECT_NE(xz.find("Caption=\"XZ plane\" Value=\"True\""), std::string::npos) << xz;
    EXPECT_NE(xz.find("Caption=\"XY plane\" Value=\"False\""), std::string::npos) << xz;
}

// Every menu item a person can reach says what it does: none without a caption, none showing a
// unit text (the units menu's items are not the report's unit names).
TEST_F(RotacalcRunTest, EveryMenuItemHasItsCaption) {
    StoreShaft("MENUS", 2);
    int status = Run("MENUS", std::string(kIntoMainWindow) + "dump frmMain " + root.native("tmp/menus.txt") + "\n"
                                                              "keys {ESC}\n");
    ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
    std::istringstream dump(root.read("tmp/menus.txt"));
    int menus = 0;
    for (std::string line; std::getline(dump, line);) {
        if (line.find(" Menu") == std::string::npos) continue;
        ++menus;
        SCOPED_TRACE(line);
        const size_t caption = line.find("Caption=\"");
        if (line.find(" hidden") == std::string::npos) {
            EXPECT_NE(caption, std::string::npos);
        }
        if (caption == std::string::npos) continue;
        const std::string text = line.substr(caption + 9, line.find('"', caption + 9) - caption - 9);
        EXPECT_FALSE(text.empty());
        for (const char* unit : {"mm", "^", "\u00b2", "\u00b3"}) EXPECT_EQ(text.find(unit), std::string::npos);
    }
    EXPECT_GT(menus, 25);
}

// A new calculation of a host working in inches asks its unit question once, and the user's
// answer from the script is the one taken (the question no longer comes before the script can
// answer it); either answer goes on to a calculation handed back.
TEST_F(RotacalcRunTest, TheUnitQuestionOfANewInchCalculationTakesTheUsersAnswer) {
    for (const char* answer : {"Yes", "No"}) {
        SCOPED_TRACE(answer);
        std::string p = "NEWINCH";
        Protocol::EraseProtocol(p);
        Protocol::OpenProtocol(p);
        Protocol::PutGlobalData(p, "Unit", "in");
        Protocol::CloseProtocol(p);
        std::filesystem::remove(root.native("tmp/transcript.txt"));
        // A new calculation starts at the Designer level: shape, then Finish.
        const int status = Run("NEWINCH", std::string("answer OK\nanswer ") + answer + "\n" + kIntoMainWindow +
                                              "click frmMain.cmdNav(4)\n");
        EXPECT_TRUE(HandedBack(status));
        const std::string transcript = root.read("tmp/transcript.txt");
        EXPECT_EQ(MessagesShown(transcript, "saved in the unit system in"), 1) << transcript;
        EXPECT_NE(transcript.find(std::string("answer=\"") + answer + "\" from=\"answer\""), std::string::npos)
            << transcript;
    }
}

// The mouse over the shaft picture adds the shaft's total length, with its label and unit, at the
// bottom right: far more than the bare number.
TEST_F(RotacalcRunTest, TheHoverLabelSaysTheTotalLengthWithItsUnit) {
    StoreShaft("HOVER", 2);
    int status = Run("HOVER", std::string(kIntoMainWindow) +
                                  "save-picture frmMain.PictureShaft " + root.native("tmp/plain.png") + "\n"
                                  "mouse frmMain.PictureShaft move 70 0\n"
                                  "save-picture frmMain.PictureShaft " + root.native("tmp/hover.png") + "\n"
                                  "keys {ESC}\n");
    ASSERT_EQ(status, 0) << root.read("tmp/output.txt");
    const forms::Picture plain = forms::LoadPicture(root.native("tmp/plain.png"));
    const forms::Picture hover = forms::LoadPicture(root.native("tmp/hover.png"));
    ASSERT_EQ(plain.Width(), hover.Width());
    int left = hover.Width(), right = -1, top = hover.Height();
    for (int y = 0; y < hover.Height(); ++y)
        for (int x = 0; x < hover.Width(); ++x)
            if (plain.Pixel(x, y) != hover.Pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
    ASSERT_GE(right, 0) << "nothing drawn on the hover";
    EXPECT_GT(top, hover.Height() / 2);      // at the bottom
    EXPECT_GT(left, hover.Width() / 2);      // at the right
    EXPECT_GT(right - left, 90);             // "Total length: 140 mm", not "140 " alone
}

// The user's language (LANGUAGE of the programs' registry key) chooses the material texts the
// database has: Czech in the database's spelling CS, a language it has no texts in English. The
// material chosen in the window reaches the shaft either way.
TEST_F(RotacalcRunTest, TheMaterialWindowShowsTheDatabaseTextsOfTheUserLanguage) {
    ShareTheMaterialDatabase();
    for (const char* language : {"CZ", "GR"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", language));
        StoreShaft("LANG");
        const int status = Run("LANG",
                               "click frmWizard.cmdNav(3)\n"
                               "click frmMain.cmdNav(3)\n"
                               "click frmMain.cmdSelMat\n"
                               "cell frmMatSelect.grdTable 3 1\n"
                               "key frmMatSelect.grdTable {ENTER}\n"
                               "expect frmMain.txtMat.Text S355J2\n"
                               "click frmMain.cmdCalc\n"
                               "click frmMain.cmdNav(4)\n");
        ASSERT_TRUE(HandedBack(status));
        EXPECT_EQ(Keyword("LANG", "Material", "Material"), "S355J2");
    }
}

}  // namespace

// A stored shaft opened in the main window, every element, support and load shown, calculated
// and finished without an edit, is handed back as a quiet run hands it back: every key of its
// data and material the same. The shaft holds every feature type (the DIN undercuts under ISO:
// their question goes unanswered), every support kind (rigid with no bearing sizes stored, at an
// element's end; compliant; bearings 1 - 8), every load kind, sizes of more than four decimals,
// in millimetres under Tresca and in inches under HMH.
TEST_F(RotacalcRunTest, AShaftOpenedInTheWindowIsHandedBackAsAQuietRunHandsItBack) {
    struct Key {
        const char* key;
        const char* value;
    };
    // Elements 17 and 18 follow the golden shaft's 16 (544 long, a bore of 12 x 20 at its left).
    const std::vector<Key> elements = {
        {"l_6", "30.123456789"}, {"d_6", "36.98765432"}, {"HoleL_2", "574.246913578"}, {"#xavCount", "18"},
        {"#xavType_17", "11"}, {"d_17", "40"}, {"l_17", "20.123456789"}, {"#xav1Add_17", "2"}, {"#xav2Add_17", "3"},
        {"s1_17", "1.25"}, {"s2_17", "2"}, {"s1r_17", "0.785398"}, {"s2r_17", "0.523599"}, {"NDA_LR_17", "0"},
        {"NDA_b_17", "2.5"}, {"NDA_h_17", "0.3"}, {"NDA_R_17", "0.6"}, {"NDA_b2_17", "2"}, {"NDA_a_17", "0.261799"},
        {"PNDA_add_17", "0.2"},
        {"#xavType_18", "12"}, {"d_18", "30"}, {"l_18", "30"}, {"NDB_LR_18", "0"}, {"NDB_b_18", "2.5"},
        {"NDB_h_18", "0.2"}, {"NDB_R_18", "0.6"}, {"NDB_b1_18", "2.1"}, {"NDB_a_18", "0.261799"}, {"NDB_b2_18", "1.9"},
        {"NDB_add_18", "0.1"}, {"ndx", "700"}};
    // Supports ordered by element and place: rigid and axial; a bearing of each type; rigid at
    // the end of element 6 without bearing sizes; compliant.
    std::vector<Key> supports = {{"#xavnSupports", "12"}};
    struct Support {
        int element;
        const char* x;
        int type;
        const char* D;  // none: not stored
        const char* B;
        const char* compliance;
    } table[] = {
        {1, "17", 0, "32", "10", "0"}, {3, "9", 1, "48.5", "12.25", "0"}, {6, "30.123456789", 0, nullptr, nullptr, "0"},
        {7, "10", 0, "0", nullptr, "0.0123456789"}, {8, "18", 2, "60.5", "18", "0"}, {9, "20", 3, "56.25", "18", "0"},
        {10, "20", 4, "54.5", "18", "0"}, {11, "20", 5, "52.5", "18", "0"}, {12, "20", 6, "52.5", "18.375", "0"},
        {13, "20", 7, "52.5", "18", "0"}, {14, "20", 8, "52.5", "18", "0"}, {16, "8", 0, "34", "10", "0"}};
    std::vector<std::string> texts;  // owns the key names
    auto key = [&](const std::string& name) { return texts.emplace_back(name).c_str(); };
    texts.reserve(400);
    for (int j = 0; j < 12; ++j) {
        const Support& s = table[j];
        const std::string x = "_" + std::to_string(j);
        supports.push_back({key("PShaftID" + x), key(std::to_string(s.element))});
        supports.push_back({key("PXrel" + x), s.x});
        supports.push_back({key("TypID" + x), key(std::to_string(s.type))});
        supports.push_back({key("Pdd" + x), s.D ? s.D : ""});
        supports.push_back({key("Pb" + x), s.B ? s.B : ""});
        supports.push_back({key("Pp" + x), s.compliance});
        supports.push_back({key("axial" + x), j == 0 ? "1" : "0"});
    }
    // Forces, moments and an axial force; a torque and its counter-torque; line loads.
    const std::vector<Key> loads = {
        {"#xavnForces", "4"},
        {"ZShaftID_0", "4"}, {"ZXrel_0", "8.123456789"}, {"ZF0_0", "1234.5678"}, {"ZF1_0", "-345.678901"},
        {"ZF2_0", "500"}, {"ZM0_0", "12.345678"}, {"ZM1_0", "-6.789012"}, {"ZM2_0", "0"}, {"ZQ0_0", "0"}, {"ZQ1_0", "0"},
        {"ZShaftID_1", "10"}, {"ZXrel_1", "42"}, {"ZF0_1", "0"}, {"ZF1_1", "0"}, {"ZF2_1", "0"}, {"ZM0_1", "0"},
        {"ZM1_1", "0"}, {"ZM2_1", "100.123456"}, {"ZQ0_1", "0"}, {"ZQ1_1", "0"},
        {"ZShaftID_2", "15"}, {"ZXrel_2", "25"}, {"ZF0_2", "0"}, {"ZF1_2", "0"}, {"ZF2_2", "0"}, {"ZM0_2", "0"},
        {"ZM1_2", "0"}, {"ZM2_2", "-100.123456"}, {"ZQ0_2", "3.21"}, {"ZQ1_2", "-1.234567"},
        {"ZShaftID_3", "18"}, {"ZXrel_3", "15"}, {"ZF0_3", "0"}, {"ZF1_3", "0"}, {"ZF2_3", "0"}, {"ZM0_3", "0"},
        {"ZM1_3", "0"}, {"ZM2_3", "0"}, {"ZQ0_3", "-3.21"}, {"ZQ1_3", "1.234567"}};

    const std::string golden = Golden("element_commands.txt");
    for (const bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "in" : "mm");
        std::map<std::string, std::string> handedBack[2];
        for (const bool window : {false, true}) {
            const std::string name = std::string(inch ? "RTIN" : "RTMM") + (window ? "W" : "Q");
            std::string protocol = name;
            Protocol::OpenProtocol(protocol);
            Protocol::SetWholeProtocol(protocol, "[Globals]\r\nUnit=" + std::string(inch ? "in" : "mm") +
                                                     "\r\nStandard=ISO\r\n[Calc]\r\nWizardMode=2\r\n[Data]\r\n" + golden);
            const std::string unit = inch ? "in" : "mm";
            for (const std::vector<Key>* list : {&elements, static_cast<const std::vector<Key>*>(&supports), &loads})
                for (const Key& k : *list) Protocol::PutDataParam(protocol, k.key, k.value, "");
            Protocol::PutDataParam(protocol, "Alfa", inch ? "HMH" : "Tresca", "ND");
            Protocol::PutDataParam(protocol, "E", inch ? "29012345.678" : "210123.456789", "");
            Protocol::PutDataParam(protocol, "G", inch ? "11234567.89" : "80987.654321", "");
            Protocol::PutDataParam(protocol, "ro", inch ? "490.123456" : "7851.234567", "");
            Protocol::CloseProtocol(protocol);

            int status = 0;
            if (window) {
                std::string script = std::string(kIntoMainWindow);
                for (int n = 0; n < 18; ++n) script += "select frmMain.Combo28 " + std::to_string(n) + "\n";
                script += "select frmMain.Combo28 13\n";  // the stored current element again
                script += "click frmMain.cmdNav(3)\n";
                for (int j = 0; j < 12; ++j) script += "select frmMain.ComboPID " + std::to_string(j) + "\n";
                for (int k = 0; k < 4; ++k) script += "select frmMain.ComboZID " + std::to_string(k) + "\n";
                script += "click frmMain.cmdCalc\nclick frmMain.cmdNav(4)\n";
                status = Run(name, script);
            } else {
                status = Run(name, "", {"1010", "1003"});
            }
            const std::string output = root.read("tmp/output.txt");
            ASSERT_EQ(status, 0) << output;
            std::string stored = name;
            Protocol::OpenProtocol(stored);
            const std::string whole = Protocol::GetWholeProtocol(stored);
            Protocol::CloseProtocol(stored);
            std::istringstream in(whole);
            std::string line, section;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!line.empty() && line[0] == '[') section = line;
                else if ((section == "[Data]" || section == "[Material]") && line.find('=') != std::string::npos)
                    handedBack[window][section + " " + line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
            }
            EXPECT_EQ(handedBack[window]["[Data] PXrel_2"], "30.123456789") << output;
        }
        for (const auto& [k, quiet] : handedBack[0]) {
            const auto shown = handedBack[1].find(k);
            EXPECT_TRUE(shown != handedBack[1].end() && shown->second == quiet)
                << k << ": quiet " << quiet << ", window " << (shown == handedBack[1].end() ? "(none)" : shown->second);
        }
        for (const auto& [k, value] : handedBack[1])
            EXPECT_TRUE(handedBack[0].count(k)) << k << " only in the window's: " << value;
        EXPECT_EQ(handedBack[0]["[Data] Alfa"], inch ? "HMH" : "Tresca");
        EXPECT_EQ(handedBack[0]["[Data] \"#xavType_17\""], "11");
        EXPECT_EQ(handedBack[0]["[Data] Pdd_2"], "0");
        EXPECT_EQ(handedBack[0]["[Data] Pb_2"], inch ? "0.4" : "10");
    }
}

// A shaft opened in the window and finished without an edit keeps its current element.
TEST_F(RotacalcRunTest, TheCurrentElementStaysWithoutAnEdit) {
    StoreShaft("CURRENT");
    std::string protocol = "CURRENT";
    Protocol::OpenProtocol(protocol);
    Protocol::PutDataParam(protocol, "#xavAct", "3", "ND");
    Protocol::CloseProtocol(protocol);
    const int status = Run("CURRENT", std::string(kIntoMainWindow) + "expect frmMain.Combo28.Text 3\n" + kFinishFromShape);
    ASSERT_TRUE(HandedBack(status));
    EXPECT_EQ(Param("CURRENT", "#xavAct"), "3");
}

// A ring groove stored without its sizes is refused in the window as in a quiet run, naming the
// key; the window goes on with the default shaft, and Finish saves nothing over the protocol but
// says why, failing the run.
TEST_F(RotacalcRunTest, AFeatureStoredWithoutItsSizesIsRefusedNamingItsKey) {
    StoreShaft("NOSIZES");
    std::string protocol = "NOSIZES";
    Protocol::OpenProtocol(protocol);
    Protocol::PutDataParam(protocol, "#xavType_3", "2", "ND");
    Protocol::CloseProtocol(protocol);
    const std::string key = "[Data] RR_M_3 = (missing) (expected the sizes of element 3's feature, which #xavType_3 = 2 names)";
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "quiet");
        const int status = window ? Run("NOSIZES", std::string(kIntoMainWindow) + "click frmMain.cmdNav(3)\nclick frmMain.cmdCalc\n" +
                                                               kFinishAtTheLastStep)
                                  : Run("NOSIZES", "", {"1010", "1003"});
        const std::string output = root.read("tmp/output.txt");
        EXPECT_EQ(status, 3) << output;
        EXPECT_NE(output.find(key), std::string::npos) << output;
        if (window) EXPECT_NE(output.find("cannot be saved in the protocol NOSIZES, which keeps what it stores"), std::string::npos) << output;
        EXPECT_EQ(Param("NOSIZES", "#xavType_3"), "2");
        EXPECT_EQ(Param("NOSIZES", "RR_M_3"), "");
        EXPECT_EQ(Param("NOSIZES", "#xavCount"), "3");
    }
}
