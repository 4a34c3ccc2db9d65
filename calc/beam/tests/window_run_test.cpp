// The beam program run by the calculation host with a user, played by a UI script: past the
// wizard to the main window, a two-element beam (a database material, a standard and an own
// section), supports and loads (one through the 3D load dialog), calculated and handed back. The
// protocol handed back is compared with a golden file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "beam_shell_fixture.h"
#include "testsupport/process.h"
#include "testsupport/window_layout.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/registry.h"

namespace beamtest {
namespace {

std::string Golden(const std::string& name) {
    std::ifstream in(std::string(std::getenv("TORQVANE_SOURCE")) + "/calc/beam/tests/golden/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A beam protocol as the host makes it, with the globals given ("" leaves one out); its name.
std::string MakeProtocol(std::string p, const std::string& unit = "mm", const std::string& language = "EN") {
    Protocol::EraseProtocol(p);
    Protocol::OpenProtocol(p);
    Protocol::PutDataFile(p, "RUDO");
    for (auto [key, value] : {std::pair{"Unit", unit}, {"Standard", std::string("ISO")}, {"Language", language}})
        if (!value.empty()) Protocol::PutGlobalData(p, key, value);
    Protocol::CloseProtocol(p);
    return p;
}

// The user past the wizard to the main window: the Engineer level, then Finish.
const std::string kPastTheWizard = "click frmWizard.OptionWiz(2)\nclick frmWizard.cmdNav(3)\n";

// Runs beam under the host on the protocol with a user playing `script` (`extra`: more arguments
// of the run, "--create" say); calchost's status, its output in `host`.
int RunWindow(const win::test::TempRoot& root, const std::string& name, const std::string& script, std::string& host,
              const std::vector<std::string>& extra = {}) {
    const std::string install = std::getenv("TORQVANE_INSTALL");
    root.write("tmp/user.ui", script);
    setenv("TORQVANE_UI_SCRIPT", root.native("tmp/user.ui").c_str(), 1);
    std::vector<std::string> command{install + "/bin/calchost", "--root", root.path(), "run", install + "/bin/beam", name};
    command.insert(command.end(), extra.begin(), extra.end());
    command.insert(command.end(), {"--timeout", "60"});
    const int status = testsupport::runProgram(command, "/dev/null", root.native("tmp/calchost.txt"));
    unsetenv("TORQVANE_UI_SCRIPT");
    host = root.read("tmp/calchost.txt");
    return status;
}

// RunWindow whose run ends well with the beam handed back (DDErrCode 1); a failed run is fatal.
void HandBack(const win::test::TempRoot& root, const std::string& name, const std::string& script, std::string& host,
              const std::vector<std::string>& extra = {}) {
    ASSERT_EQ(RunWindow(root, name, script, host, extra), 0) << host;
    EXPECT_NE(host.find("DDErrCode: 1\n"), std::string::npos) << host;
}

TEST_F(BeamShellTest, UserBuildsABeamInTheMainWindowAndHandsItBack) {
    const std::string install = std::getenv("TORQVANE_INSTALL");
    ShareTheDatabases(root);
    const std::string p = MakeProtocol("WINDOWRUN");

    const std::string script = std::string(std::getenv("TORQVANE_SOURCE")) + "/demo/beam-window.ui";
    setenv("TORQVANE_UI_SCRIPT", script.c_str(), 1);
    const std::string output = root.path() + "/tmp/calchost.txt";
    const int status = testsupport::runProgram(
        {install + "/bin/calchost", "--root", root.path(), "run", install + "/bin/beam", p, "--create", "--timeout", "60"},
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

// A user types numbers into the main window's boxes, leaves them with Tab and hands the beam back
// under the host: a box takes a number as a protocol's number is read ("1e4", "200 000",
// "200000,5"); an ambiguous or broken one is refused naming the box and the text, and the beam
// keeps its value. A box never takes another number than the one typed.
TEST_F(BeamShellTest, ABoxTakesTheNumberTypedOrSaysWhyNot) {
    ShareTheDatabases(root);
    const struct {
        const char* box;
        const char* typed;
        const char* key;       // the protocol's key
        const char* handed;    // its value handed back; "" when the box refused the text
    } cases[] = {
        /* 1 */ {"TextE", "200,000", "E_1", ""},
        /* 2 */ {"TextE", "20.000,5", "E_1", ""},
        /* 3 */ {"TextE", "2e5", "E_1", "200000"},
        /* 4 */ {"TextE", "200 000", "E_1", "200000"},
        /* 5 */ {"TextE", "200'000", "E_1", "200000"},
        /* 6 */ {"TextE", "+200000", "E_1", "200000"},
        /* 7 */ {"TextE", "200000,5", "E_1", "200000.5"},
        /* 8 */ {"TextRo", "7,850", "ro_1", ""},
        /* 9 */ {"TextRo", "7850,5", "ro_1", "7850.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        const std::string p = MakeProtocol("BOXES");
        std::string host;
        ASSERT_NO_FATAL_FAILURE(HandBack(root, p,
                                         kPastTheWizard + "set frmMain." + c.box + " " + c.typed + "\nkey frmMain." +
                                             c.box + " {TAB}\nclick frmMain.cmdDatabase\n",
                                         host, {"--create"}));
        EXPECT_NE(host.find("exit code: 0\nDDErrCode: 1\n"), std::string::npos) << host;
        const std::string said = std::string("\"") + c.typed + "\" is not taken: ";
        EXPECT_EQ(host.find(said) != std::string::npos, !*c.handed) << host;
        const std::string value = Get(p, c.key);
        if (*c.handed) EXPECT_EQ(value, c.handed) << host;
        else EXPECT_EQ(value, std::string(c.key) == "E_1" ? "210000" : "7850") << host;
        Protocol::EraseProtocol(p);
    }
}

// A user at the window types values outside the boxes' limits and blanks, then hands the beam
// back: each refusal is said naming the box's limits and the beam keeps its values (element 1 of
// 1000 mm, supports at 0 and 1000, the load at 500); a box whose key filter changed what the
// script typed is said as the script's warning, naming its line.
TEST_F(BeamShellTest, BoxesOutsideTheirLimitsAreSaidAndTheBeamKeepsItsValues) {
    ShareTheDatabases(root);
    const std::string p = MakeProtocol("LIMITS");
    std::string host;
    ASSERT_NO_FATAL_FAILURE(HandBack(root, p,
                                     kPastTheWizard +
                                         "set frmMain.ComboL 0\n"            // line 3
                                         "key frmMain.ComboL {TAB}\n"
                                         "set frmMain.TextRo \"\"\n"
                                         "key frmMain.TextRo {TAB}\n"
                                         "set frmMain.TextE -100\n"          // line 7
                                         "key frmMain.TextE {TAB}\n"
                                         "tab frmMain.TabStrip1 2\n"
                                         "select frmMain.ComboPID 1\n"
                                         "set frmMain.TextPx 1001\n"
                                         "key frmMain.TextPx {TAB}\n"
                                         "set frmMain.TextZx 1001\n"
                                         "key frmMain.TextZx {TAB}\n"
                                         "click frmMain.cmdDatabase\n",
                                     host, {"--create"}));
    const std::string said[] = {
        "\"0\" is not taken: the box takes numbers from 500 mm.",
        "\"1001\" is not taken: the box takes 0 - 1000 mm.",
        "UI script line 7: warning: frmMain.TextE holds \"100\", not \"-100\" as set",
    };
    for (const std::string& text : said) EXPECT_NE(host.find(text), std::string::npos) << text << "\n" << host;
    //                                              key        handed back
    const std::pair<const char*, const char*> kept[] = {{"L_1", "1000"},      {"ro_1", "7850"}, {"E_1", "100"},
                                                        {"PXrel_1", "1000"}, {"ZXrel_0", "500"}};
    for (const auto& [key, value] : kept) EXPECT_EQ(Get(p, key), value) << key << "\n" << host;
}

// The main window at its size: the element, material and section frames (own section and
// standard sections), the supports and loads frames and the graph page each keep every input
// with its label (the material's and the section type's frames name them) and its unit, none
// over another; the graph's read-out sits under the graph.
TEST_F(BeamShellTest, EveryInputOfTheMainWindowIsPlacedAndLabelled) {
    ShareTheDatabases(root);
    const std::string p = MakeProtocol("LAYOUT");
    // Each page at 800 x 600 and at 1600 x 1200 pixels.
    std::string script = kPastTheWizard;
    const std::pair<const char*, const char*> sizes[] = {{"800", "12000 9000"}, {"1600", "24000 18000"}};
    for (const auto& [size, twips] : sizes) {
        auto dump = [&, size = std::string(size)](const char* page) {
            return "dump frmMain " + root.native("tmp/" + std::string(page) + "-" + size + ".txt") + "\n";
        };
        script += std::string("resize frmMain ") + twips + "\n" + "tab frmMain.TabStrip1 1\n" +
                  "select frmMain.cboSections 0\n" + dump("own") + "select frmMain.cboSections IPE\n" +
                  dump("standard") + "tab frmMain.TabStrip1 2\n" + dump("input") + "tab frmMain.TabStrip1 5\n" +
                  dump("graph");
    }
    std::string host;
    ASSERT_EQ(RunWindow(root, p, script + "close frmMain\n", host, {"--create"}), 0) << host;

    const std::set<std::string> units = {
        "TextE",    "TextG",    "TextRo",   "ComboL",   "TextS",    "TextJ(0)", "TextJ(1)", "TextWo(0)", "TextWo(1)",
        "TextEm(0)", "TextEm(1)", "TextJk", "TextWk",   "TextPx",   "TextZx",   "TextPp(0)", "TextPp(1)", "TextV(0)",
        "TextV(1)", "TextF(0)", "TextF(1)", "TextF(2)", "TextM(0)", "TextM(1)", "TextM(2)", "TextQ(0)", "TextQ(1)",
        "TextGrafVal"};
    const std::set<std::string> named = {"txtMat", "cboSections"};
    const std::set<std::string> outOfSight = {"cmdProfiles", "cmdMeasure"};
    for (const char* size : {"800", "1600"}) {
        SCOPED_TRACE(size);
        auto read = [&](const char* page) { return root.read("tmp/" + std::string(page) + "-" + size + ".txt"); };
        for (const char* page : {"own", "standard"}) {
            SCOPED_TRACE(page);
            const std::string dump = read(page);
            EXPECT_TRUE(testsupport::FramesLaidOut(dump, {"FramePart", "FrameMat", "FrameProp"}, units, named, outOfSight))
                << dump;
        }
        const std::string own = read("own");
        EXPECT_TRUE(testsupport::FramesLaidOut(own, {"frmUserProfile"}, units)) << own;
        const std::string input = read("input");
        EXPECT_TRUE(testsupport::FramesLaidOut(input, {"FramePodpor", "FrameXP", "FrameZat", "FrameXZ"}, units)) << input;
        const std::string graph = read("graph");
        EXPECT_TRUE(testsupport::FramesLaidOut(graph, {"FrameGraf"}, units)) << graph;
        // Nothing is left on the window itself but its frames, bars and pictures.
        for (const testsupport::Dumped& c : testsupport::ReadDump(own))
            if (c.depth == 1) {
                EXPECT_NE(c.kind, "Label") << c.name;
            }
    }
}

// The user's language (LANGUAGE of the programs' registry key) chooses the material texts the
// database has: Czech in the database's spelling CS, a language it has no texts in English. The
// material chosen in the window reaches the beam either way.
TEST_F(BeamShellTest, TheMaterialWindowShowsTheDatabaseTextsOfTheUserLanguage) {
    ShareTheDatabases(root);
    const std::string script = kPastTheWizard +
                               "click frmMain.cmdSelMat\n"
                               "cell frmMatSelect.grdTable 3 1\n"
                               "key frmMatSelect.grdTable {ENTER}\n"
                               "expect frmMain.txtMat.Text S355J2\n"
                               "click frmMain.cmdDatabase\n";
    for (const char* language : {"CZ", "GR"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", language));
        const std::string p = MakeProtocol(std::string("LANGRUN") + language, "mm", "");   // a new protocol each time
        std::string host;
        ASSERT_NO_FATAL_FAILURE(HandBack(root, p, script, host, {"--create"}));
        EXPECT_NE(host.find("mat_1=S355J2\n"), std::string::npos) << host;
    }
}

// An inch beam's window labels its boxes in the inch units of its protocol and report, when it
// first shows and when the stored beam is opened again.
TEST_F(BeamShellTest, AnInchBeamsWindowLabelsItsBoxesInInchUnits) {
    ShareTheDatabases(root);
    MakeProtocol("INCH", "in", "EN");
    const std::string labels = "expect frmMain.lblUnit(0).Caption psi\n"
                               "expect frmMain.lblUnit(2).Caption lb/ft^3\n"
                               "expect frmMain.lblUnit(5).Caption lbf\n"
                               "expect frmMain.lblUnit(7).Caption lbf.ft\n"
                               "expect frmMain.lblUnit(10).Caption in\n"
                               "expect frmMain.lblUnit(17).Caption in^2\n";
    std::string host;
    ASSERT_NO_FATAL_FAILURE(HandBack(root, "INCH",
                                     kPastTheWizard + "click frmMain.cmdSelMat\ncell frmMatSelect.grdTable 1 1\n"
                                                      "key frmMatSelect.grdTable {ENTER}\n" +
                                         labels + "click frmMain.cmdDatabase\n",
                                     host));
    EXPECT_NE(host.find("E_1=30460000\n"), std::string::npos) << host;
    ASSERT_NO_FATAL_FAILURE(HandBack(root, "INCH", "tab frmMain.TabStrip1 3\n" + labels + "click frmMain.cmdDatabase\n", host));
}

// The section menu of every protocol language (and of none) falls back as the material tables
// do: a standard section is chosen, and a stored one comes back as the same standard section.
TEST_F(BeamShellTest, EveryLanguageHasTheStandardSections) {
    ShareTheDatabases(root);
    for (const char* language : {"EN", "CS", "CZ", "DE", ""}) {
        SCOPED_TRACE(language);
        MakeProtocol("LANGIPE", "mm", language);
        std::string host;
        ASSERT_NO_FATAL_FAILURE(HandBack(
            root, "LANGIPE",
            kPastTheWizard + "select frmMain.cboSections IPE\ncell frmMain.grd 7 0\nclick frmMain.cmdDatabase\n", host));
        EXPECT_EQ(host.find("Cannot set Standard files"), std::string::npos) << host;
        EXPECT_NE(host.find("CBFIdx_1=1\n"), std::string::npos) << host;
        EXPECT_NE(host.find("S_1=2848\n"), std::string::npos) << host;
        ASSERT_NO_FATAL_FAILURE(HandBack(root, "LANGIPE", "tab frmMain.TabStrip1 3\nclick frmMain.cmdDatabase\n", host));
        EXPECT_NE(host.find("CBFIdx_1=1\n"), std::string::npos) << host;
        EXPECT_EQ(host.find("own section"), std::string::npos) << host;
    }
}

// A question nobody answers changes nothing: the material window's "Take the selected
// material?" without an answer leaves the element's material, and the run says it took No.
TEST_F(BeamShellTest, AnUnansweredTakeQuestionLeavesTheMaterial) {
    ShareTheDatabases(root);
    MakeProtocol("NOANSWER", "mm", "EN");
    std::string host;
    ASSERT_NO_FATAL_FAILURE(HandBack(root, "NOANSWER",
                                     kPastTheWizard + "click frmMain.cmdSelMat\ncell frmMatSelect.grdTable 16 1\n"
                                                      "key frmMatSelect.grdTable {ESC}\nclick frmMain.cmdDatabase\n",
                                     host));
    EXPECT_NE(host.find("Take the selected material?\n(answered No)"), std::string::npos) << host;
    EXPECT_EQ(host.find("EN AW-6061"), std::string::npos) << host;
    EXPECT_NE(host.find("E_1=210000\n"), std::string::npos) << host;
}

// The [Data] keys and values of the protocol calchost printed after a run.
std::map<std::string, std::string> HandedBackData(const std::string& host) {
    std::map<std::string, std::string> data;
    std::istringstream in(host.substr(std::min(host.find("--- protocol"), host.size())));
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') section = line;
        else if (section == "[Data]" && line.find('=') != std::string::npos)
            data[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    }
    return data;
}

// The section values of element 1 with the power of the length in their unit.
const std::pair<const char*, int> kSectionKeys[] = {{"S_1", 2},  {"Wx_1", 3}, {"Wy_1", 3}, {"Jx_1", 4},
                                                    {"Jy_1", 4}, {"Wk_1", 3}, {"Jk_1", 4}};

// Element 1 of the golden beam (open in `p`) keeps its database section (IPE 160) with values
// that are not its table's: in millimetres an older edition's torsion constant, in inches the
// table's values converted to ten figures, as another program wrote them.
void SectionOffItsTable(const std::string& p, const std::string& unit) {
    if (unit == "mm") Protocol::PutDataParam(p, "Jk_1", "35990", "");
    if (unit != "in") return;
    for (const auto& [key, power] : kSectionKeys) {
        std::string mm;
        Protocol::GetDataParam(p, key, mm, "", "");
        char inches[32];
        std::snprintf(inches, sizeof inches, "%.10g", std::stod(mm) / std::pow(25.4, power));
        Protocol::PutDataParam(p, key, inches, "");
    }
}

// A stored beam opened in the main window, every element, support and load shown, calculated and
// handed back without an edit holds every key of a quiet run's hand-back, with the same value:
// a database section holding values other than its table's and an own one, lengths of many decimals with a support at an element's
// end, a clamp, compliant supports and given deflections, forces, moments, a torque and its
// counter-torque, line loads, material values of every digit, in millimetres and in inches.
// A beam the window cannot load is not replaced by the beam it shows instead.
TEST_F(BeamShellTest, ABeamOpenedInTheWindowIsHandedBackAsAQuietRunHandsItBack) {
    ShareTheDatabases(root);
    const std::string golden = Golden("window_protocol.txt");
    const size_t data = golden.find("[Data]");
    ASSERT_NE(data, std::string::npos);
    const std::string base = golden.substr(data, golden.find("\n[", data) - data);
    const std::pair<const char*, const char*> changes[] = {
        {"L_1", "2000.123456789"}, {"PXrel_1", "2000.123456789"}, {"E_1", "210000.00000001"}, {"E_2", "205123.456789"},
        {"G_2", "80123.456789012"}, {"ro_2", "7850.123456789"}, {"ndx", "700"},
        {"#xavnSupports", "4"}, {"fixed_0", "1"}, {"Ppy_2", "0.0003703701"}, {"Ppz_2", "0.0006172835"},
        {"PShaftID_3", "2"}, {"PXrel_3", "600.5"}, {"Ppy_3", "0"}, {"Ppz_3", "0"}, {"PVy_3", "0.123"},
        {"PVz_3", "-0.0456"}, {"axial_3", "0"}, {"fixed_3", "0"},
        {"#xavnForces", "4"}, {"ZM0_0", "12.345678"}, {"ZM1_0", "-6.789012"}, {"ZM2_0", "100.123456"},
        {"ZF2_1", "321.5"}, {"ZQ0_1", "1.5"}, {"ZQ1_1", "-0.75"},
        {"ZShaftID_2", "2"}, {"ZXrel_2", "700"}, {"ZF0_2", "0"}, {"ZF1_2", "0"}, {"ZF2_2", "0"}, {"ZM0_2", "0"},
        {"ZM1_2", "0"}, {"ZM2_2", "-100.123456"}, {"ZQ0_2", "-1.5"}, {"ZQ1_2", "0.75"},
        {"ZShaftID_3", "1"}, {"ZXrel_3", "1500.987654321"}, {"ZF0_3", "-1234.5678"}, {"ZF1_3", "345.678901"},
        {"ZF2_3", "0"}, {"ZM0_3", "0"}, {"ZM1_3", "0"}, {"ZM2_3", "0"}, {"ZQ0_3", "0"}, {"ZQ1_3", "0"}};
    for (const std::string unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        std::map<std::string, std::string> handed[2];
        for (const bool window : {false, true}) {
            std::string p = MakeProtocol(std::string("RT") + (unit == "in" ? "IN" : "MM") + (window ? "W" : "Q"), unit);
            Protocol::OpenProtocol(p);
            std::string whole = Protocol::GetWholeProtocol(p);
            Protocol::SetWholeProtocol(p, whole + "\r\n" + base);
            for (const auto& [key, value] : changes) Protocol::PutDataParam(p, key, value, "");
            SectionOffItsTable(p, unit);
            // Inches: steel in psi and lb/ft3.
            if (unit == "in")
                for (const auto& [key, value] : {std::pair{"E_1", "30450000.00000001"}, {"G_1", "11745000"},
                                                 {"ro_1", "490"}, {"E_2", "29012345.678"}, {"G_2", "11234567.89"},
                                                 {"ro_2", "490.123456"}})
                    Protocol::PutDataParam(p, key, value, "");
            Protocol::PutDataParam(p, "Ready", "0", "ND");
            Protocol::CloseProtocol(p);
            std::string host;
            if (window) {
                std::string script = "tab frmMain.TabStrip1 1\n";
                for (int n = 0; n < 2; ++n) script += "select frmMain.ComboID " + std::to_string(n) + "\n";
                script += "select frmMain.ComboID 1\ntab frmMain.TabStrip1 2\n";  // the stored current element
                for (int j = 0; j < 4; ++j) script += "select frmMain.ComboPID " + std::to_string(j) + "\n";
                for (int k = 0; k < 4; ++k) script += "select frmMain.ComboZID " + std::to_string(k) + "\n";
                ASSERT_NO_FATAL_FAILURE(HandBack(root, p, script + "click frmMain.cmdCalc(1)\nclick frmMain.cmdDatabase\n", host));
            } else {
                ASSERT_EQ(RunWindow(root, p, "", host, {"--quiet", "--send", "1010", "--send", "1003"}), 0) << host;
            }
            handed[window] = HandedBackData(host);
            EXPECT_EQ(handed[window]["E_1"], unit == "in" ? "30450000.00000001" : "210000.00000001") << host;
            EXPECT_EQ(handed[window]["Ppz_2"], "0.0006172835") << host;
        }
        for (const auto& [key, quiet] : handed[0]) {
            const auto shown = handed[1].find(key);
            EXPECT_TRUE(shown != handed[1].end() && shown->second == quiet)
                << key << ": quiet " << quiet << ", window " << (shown == handed[1].end() ? "(none)" : shown->second);
        }
        for (const auto& [key, value] : handed[1]) EXPECT_TRUE(handed[0].count(key)) << key << " only in the window's: " << value;
    }

    // Stored beams the window cannot load: the run fails naming why, and the protocol keeps them.
    for (const char* key : {"Jx_1", "L_1"}) {
        SCOPED_TRACE(key);
        std::string p = MakeProtocol("UNLOADABLE");
        Protocol::OpenProtocol(p);
        Protocol::SetWholeProtocol(p, Protocol::GetWholeProtocol(p) + "\r\n" + base);
        Protocol::PutDataParam(p, key, "", "");
        Protocol::CloseProtocol(p);
        std::string host;
        EXPECT_EQ(RunWindow(root, p, "click frmMain.cmdCalc(1)\nclick frmMain.cmdDatabase\n", host), 3) << host;
        EXPECT_NE(host.find("cannot be saved in the protocol UNLOADABLE, which keeps what it stores"), std::string::npos)
            << host;
        EXPECT_EQ(Get(p, "L_1"), std::string(key) == "L_1" ? "(none)" : "2000") << host;
        EXPECT_EQ(Get(p, "Jx_1"), std::string(key) == "Jx_1" ? "(none)" : "8693000") << host;
    }
}

// The same database section as the current element of a beam opened in the main window, or walked
// through the design wizard at the Designer and the Engineer level, and finished without a change:
// its type, row and values are handed back as stored, in millimetres and in inches; also where
// the protocol's data file is not the element's table (its row is then found again by its key
// values, as in a quiet run).
TEST_F(BeamShellTest, ACurrentDatabaseSectionKeepsItsTypeAndValues) {
    ShareTheDatabases(root);
    root.write("tools/Rundholm.CBase.ini", "[CBase]\r\nValidViews=FRONT\r\n");
    const std::string golden = Golden("window_protocol.txt");
    const size_t data = golden.find("[Data]");
    const std::string base = golden.substr(data, golden.find("\n[", data) - data);
    const struct {
        const char* dataFile;
        int level;
    } runs[] = {{"XavData|ipe.cbf", 0}, {"XavData|ipe.cbf", 1}, {"XavData|ipe.cbf", 2}, {"XavData|RUDO", 2}};
    for (const std::string unit : {"mm", "in"}) {
        for (const auto& [dataFile, level] : runs) {
            SCOPED_TRACE(unit + " level " + std::to_string(level) + " " + dataFile);
            std::string p = MakeProtocol("CURRENTSECTION", unit);
            Protocol::OpenProtocol(p);
            Protocol::SetWholeProtocol(p, Protocol::GetWholeProtocol(p) + "\r\n" + base);
            // As the program saves it, the current element's table is the data file.
            Protocol::PutDataFile(p, dataFile);
            Protocol::PutDataParam(p, "#xavAct", "1", "ND");
            Protocol::PutDataParam(p, "L", "2000", "");
            SectionOffItsTable(p, unit);
            if (unit == "in")
                for (const std::string n : {"_1", "_2"})
                    for (const auto& [key, value] : {std::pair{"E", "30450000"}, {"G", "11745000"}, {"ro", "490"}})
                        Protocol::PutDataParam(p, key + n, value, "");
            Protocol::PutKeyWord(p, "Calc", "WizardMode", std::to_string(level));
            std::map<std::string, std::string> stored{{"CBFIdx_1", "1"}};
            if (std::string(dataFile) != "XavData|RUDO") stored["PartIdx_1"] = "5";
            for (const auto& [key, power] : kSectionKeys) stored[key] = Get(p, key);
            Protocol::CloseProtocol(p);
            std::string script = "click frmMain.cmdCalc(1)\nclick frmMain.cmdDatabase\n";
            if (level != 2) {
                script = "click frmWizard.cmdNav(3)\nexpect frmWizard.optSectionType(1).Value True\n";
                for (int i = 1; i < 3 + level; ++i) script += "click frmWizard.cmdNav(3)\n";
                script += "click frmWizard.cmdNav(4)\n";
            }
            std::string host;
            ASSERT_NO_FATAL_FAILURE(HandBack(root, p, script, host));
            const std::map<std::string, std::string> handed = HandedBackData(host);
            for (const auto& [key, value] : stored) {
                const auto it = handed.find(key);
                EXPECT_TRUE(it != handed.end() && it->second == value)
                    << key << ": stored " << value << ", handed back " << (it == handed.end() ? "(none)" : it->second);
            }
        }
    }
}

}  // namespace
}  // namespace beamtest
