// Protocols a host hands to the shaft program without a user: a sound shaft is calculated and
// saved (its data file kept over repeated saves); a protocol the strict load refuses, or input
// the calculation cannot take, ends the run with exit code 1, DDErrCode 0 and the reason on
// standard error, and leaves every stored value as it was; the window refuses each of them too;
// a protocol file that does not read as a protocol fails quiet and visible runs alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "shaft_shell_fixture.h"
#include "testsupport/host_run.h"

namespace shafttest {
namespace {

// Two elements of 500 mm on supports at both ends, 1000 N in the middle; old results stored.
const char* const kShaft =
    "[Globals]\nUnit=mm\nStandard=ISO\nLanguage=EN\n\n"
    "[Main]\nDataFile=ROTACALC|shaft.cbf\n\n"
    "[Data]\n\"#xavCount\"=2\n\"#xavAct\"=1\n"
    "\"#xavType_1\"=1\nd_1=50\nl_1=500\n\"#xav1Add_1\"=1\n\"#xav2Add_1\"=1\n"
    "\"#xavType_2\"=1\nd_2=50\nl_2=500\n\"#xav1Add_2\"=1\n\"#xav2Add_2\"=1\n"
    "Holes=0\nE=210000\nG=81000\nro=7850\nBeta=1.188\nndx=100\nAlfa=HMH\nChkRo=0\nChkBeta=0\n"
    "\"#xavnSupports\"=2\nPShaftID_0=1\nPXrel_0=0\nPShaftID_1=2\nPXrel_1=500\n"
    "\"#xavnForces\"=1\nZShaftID_0=2\nZXrel_0=0\nZF0_0=1000\n"
    "SigmaMax=77\nPF0_0=123\n";

std::string Edited(const std::vector<std::string>& edits) { return testsupport::editedProtocol(kShaft, edits); }

struct Refusal {
    const char* name;
    std::vector<std::string> edits;
    const char* reason;  // part of the line on standard error
};

// clang-format off
const std::vector<Refusal> kRefusals = {
    // The calculation refuses the input.
    {"NegativeDiameter",       {"d_1=-50"},                               "element 1"},
    {"ZeroDiameter",           {"d_2=0"},                                 "element 2"},
    {"KeyLongerThanItsElement",{"\"#xavType_1\"=3", "KEY_L_1=1000", "KEY_B_1=14", "KEY_T_1=5", "KEY_n_1=1"}, "A feature does not fit its element: element 1: KEY_L = 1000 mm (expected at most 500 mm, the element's length)"},
    // A feature's size out of its range is refused naming the element and the feature's key.
    {"KeyOfWidthZero",         {"\"#xavType_1\"=3", "KEY_L_1=40", "KEY_B_1=0", "KEY_T_1=5", "KEY_n_1=1"}, "range: element 1: KEY_B = 0 mm (expected"},
    {"GrooveOfSizeZero",       {"\"#xavType_2\"=2", "RR_M_2=0", "RR_N_2=4.5", "RR_d1_2=47"}, "range: element 2: RR_M = 0 mm (expected"},
    {"NegativeKeywayDepth",    {"\"#xavType_1\"=3", "KEY_L_1=40", "KEY_B_1=14", "KEY_T_1=-1", "KEY_n_1=1"}, "element 1: KEY_T = -1 mm (expected"},
    {"KeywayOfDepthZero",      {"\"#xavType_1\"=3", "KEY_L_1=40", "KEY_B_1=14", "KEY_T_1=0", "KEY_n_1=1"}, "element 1: KEY_T = 0 mm (expected"},
    {"KeyBeforeItsElement",    {"\"#xavType_1\"=3", "KEY_L_1=40", "KEY_B_1=14", "KEY_T_1=5", "KEY_X_1=-500", "KEY_n_1=1"}, "element 1: KEY_X = -500 mm (expected 0 - 460 mm)"},
    {"KeyPastItsElement",      {"\"#xavType_1\"=3", "KEY_L_1=40", "KEY_B_1=14", "KEY_T_1=5", "KEY_X_1=461", "KEY_n_1=1"}, "element 1: KEY_X = 461 mm (expected 0 - 460 mm)"},
    {"NegativeKeyCount",       {"\"#xavType_1\"=3", "KEY_L_1=40", "KEY_B_1=14", "KEY_T_1=5", "KEY_n_1=-3"}, "element 1: KEY_n = -3 (expected a whole number 1 - 50)"},
    {"NoKeys",                 {"\"#xavType_1\"=3", "KEY_L_1=40", "KEY_B_1=14", "KEY_T_1=5", "KEY_n_1=0"}, "element 1: KEY_n = 0 (expected a whole number 1 - 50)"},
    {"NegativeGrooveEdgeDistance", {"\"#xavType_2\"=2", "RR_M_2=2.15", "RR_d1_2=47", "RR_N_2=-3"}, "element 2: RR_N = -3 mm (expected"},
    {"GrooveDeeperThanTheShaft", {"\"#xavType_2\"=2", "RR_M_2=2.15", "RR_N_2=4.5", "RR_d1_2=50"}, "element 2: RR_d1 = 50 mm (expected"},
    {"NegativeLockNutSlotDepth", {"\"#xavType_2\"=4", "LW_L_2=40", "LW_B_2=10", "LW_T_2=-2.5", "LW_R_2=2.5", "LW_LZ_2=40"},      "element 2: LW_T = -2.5 mm (expected"},
    {"CrossHoleAsWideAsItsElement",{"\"#xavType_2\"=13", "HOLE_D_2=100", "HOLE_L_2=250"},   "element 2: HOLE_D = 100 mm (expected below 50 mm, the element's diameter)"},
    {"BoreAsWideAsTheShaft",   {"Holes=1", "HoleD_1=50", "HoleL_1=1000"}, "bore 1"},
    {"SupportOffItsElement",   {"PXrel_1=600"},                           "support 2"},
    {"SupportJustPastItsElement", {"PXrel_1=500.03"},                     "support 2"},
    {"LoadJustPastItsElement", {"ZShaftID_0=1", "ZXrel_0=500.03"},       "load 1"},
    {"SupportOnNoElement",     {"PShaftID_1=3"},                          "support 2"},
    {"LoadOnNoElement",        {"ZShaftID_0=3"},                          "load 1"},
    {"BearingNoWiderThanTheShaft", {"TypID_0=1", "Pdd_0=50"},             "support 1"},
    {"RollerBearingTooNarrow", {"TypID_0=6", "Pdd_0=80", "Pb_0=0.5"},     "support 1"},
    {"TorquesNotSummingToZero",{"ZM2_0=5"},                               "torques"},
    {"AxialForceNoSupportTakes",{"ZF2_0=5000"},                           "No support takes the axial force"},
    {"ZeroModulus",            {"E=0"},                                   "E = 0 N/mm2 (expected 1 - 1e+07 N/mm2)"},
    {"TinyModulus",            {"E=1e-30"},                               "E = 1e-30 N/mm2"},
    {"TinyShearModulus",       {"G=1e-30"},                               "G = 1e-30 N/mm2"},
    {"HugeShearFactor",        {"ChkBeta=1", "Beta=1e300"},               "Beta = 1e+300 (expected 0 - 10)"},
    {"NegativeDensityWithoutOwnWeight", {"ro=-5"},                        "ro = -5 kg/m3 (expected 0 - 100000 kg/m3)"},
    {"SingularSystem",         {"PShaftID_1=1", "PXrel_1=0"},             "XY"},
    {"RigidSupportsAtOnePlace",{"\"#xavnSupports\"=4", "PShaftID_1=1", "PXrel_1=500", "PShaftID_2=2", "PXrel_2=0",
                                "PShaftID_3=2", "PXrel_3=500"},          "Supports 2, 3 (x = 500 mm)"},
    {"OneSupportOnly",         {"\"#xavnSupports\"=1"},                   "XY"},
    {"ForceBeyondDoubles",     {"ZF0_0=1e308", "ZF1_0=-1e308"},           "not finite"},
    // The strict load refuses the protocol.
    {"OverflowingModulus",     {"E=1e999"},                               "[Data] E = 1e999"},
    {"OverflowingDiameter",    {"d_2=1e999"},                             "[Data] d_2 = 1e999"},
    {"OverflowingLength",      {"l_1=1e999"},                             "[Data] l_1 = 1e999"},
    {"OverflowingIntervals",   {"ndx=1e999"},                             "[Data] ndx = 1e999"},
    {"OverflowingCount",       {"\"#xavCount\"=1e999"},                   "[Data] #xavCount = 1e999"},
    {"OverflowingBore",        {"Holes=1", "HoleD_1=1e999"},              "[Data] HoleD_1 = 1e999"},
    {"SixBoresShortOfTheEnd",  {"Holes=6", "HoleD_1=10", "HoleL_1=10", "HoleD_2=10", "HoleL_2=10", "HoleD_3=10",
                                "HoleL_3=10", "HoleD_4=10", "HoleL_4=10", "HoleD_5=10", "HoleL_5=10", "HoleD_6=10",
                                "HoleL_6=10"},                            "[Data] Holes = 6 (expected at most 5 bores"},
    {"OverflowingPosition",    {"PXrel_0=1e999"},                         "[Data] PXrel_0 = 1e999"},
    {"CountZeroOverElements",  {"\"#xavCount\"=0"},                       "[Data] #xavCount = 0"},
    {"NegativeCount",          {"\"#xavCount\"=-3"},                      "[Data] #xavCount = -3"},
    {"CountBeyondTheElements", {"\"#xavCount\"=5"},                       "[Data] d_3 = (missing)"},
    {"CountBeyondTheTable",    {"\"#xavCount\"=26"},                      "[Data] #xavCount = 26"},
    {"TextForANumber",         {"E=steel"},                               "[Data] E = steel"},
    {"ControlCharactersShownEscaped", {"E=\x1b[31m5"},                    "[Data] E = \\x1B[31m5"},
    {"NotANumber",             {"ZF0_0=nan"},                             "[Data] ZF0_0 = nan"},
    {"Infinity",               {"G=inf"},                                 "[Data] G = inf"},
    {"IntervalsOutOfRange",    {"ndx=5"},                                 "[Data] ndx = 5"},
    {"SupportCountUnbounded",  {"\"#xavnSupports\"=1000"},                "[Data] #xavnSupports = 1000"},
    {"LoadCountUnbounded",     {"\"#xavnForces\"=100000"},                "[Data] #xavnForces = 100000"},
    {"BearingTypeOutOfRange",  {"TypID_0=9"},                             "[Data] TypID_0 = 9"},
    // A count that names a support or load no key holds invents none.
    {"SupportCountBeyondTheSupports", {"\"#xavnSupports\"=3"}, "[Data] PShaftID_2 = (missing) (expected the keys of support 3, which #xavnSupports = 3 names)"},
    {"LoadCountBeyondTheLoads", {"\"#xavnForces\"=2"},       "[Data] ZShaftID_1 = (missing) (expected the keys of load 2, which #xavnForces = 2 names)"},
    // A stored support, load or bore lacking a key of its place or size: none is made up.
    {"SupportWithoutItsElement", {"PShaftID_1="},  "[Data] PShaftID_1 = (missing) (expected the place of support 2)"},
    {"SupportWithoutItsPosition", {"PXrel_1="},    "[Data] PXrel_1 = (missing) (expected the place of support 2)"},
    {"LoadWithoutItsElement",  {"ZShaftID_0="},    "[Data] ZShaftID_0 = (missing) (expected the place of load 1)"},
    {"LoadWithoutItsPosition", {"ZXrel_0="},       "[Data] ZXrel_0 = (missing) (expected the place of load 1)"},
    {"BoresWithoutTheirKeys",  {"Holes=3"},        "[Data] HoleD_1 = (missing) (expected the size of bore 1, which Holes = 3 names)"},
    {"GrooveWithoutItsSizes",  {"\"#xavType_2\"=2"}, "[Data] RR_M_2 = (missing) (expected the sizes of element 2's feature, which #xavType_2 = 2 names)"},
    {"KeyWithoutItsWidth",     {"\"#xavType_1\"=3", "KEY_L_1=40"}, "[Data] KEY_B_1 = (missing)"},
    {"BoreWithoutItsLength",   {"Holes=2", "HoleD_1=10", "HoleD_2=0", "HoleL_2=500"}, "[Data] HoleL_1 = (missing)"},
    // A data file anywhere but in the installation's data folder or beside the protocol.
    {"DataFileElsewhere",      {"DataFile=/etc/passwd"}, "The data file '/etc/passwd' is neither in the installation's data folder"},
};
// clang-format on

// A row's name in the test's messages.
void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class QuietRefusalTest : public ShaftShellTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(QuietRefusalTest, LeavesTheProtocolAndFailsTheRun) {
    const Refusal& row = GetParam();
    testsupport::HostRun run = testsupport::runQuietly(root.path(), "rotacalc", Edited(row.edits));
    EXPECT_TRUE(testsupport::refusedAsStored(run, "rotacalc", row.reason));
}

INSTANTIATE_TEST_SUITE_P(Protocols, QuietRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The same protocols opened in the window: the user goes to the calculation, calculates and
// finishes (then, in a window still open, cancels). What the quiet run refuses the window refuses
// too: it hands nothing back and the stored data stays as it was, whether the load refused the
// protocol (the window went on with a shaft of its own) or the calculation refused its input.
using WindowRefusalTest = QuietRefusalTest;

void ExpectRefusedInTheWindow(const std::string& root, const std::vector<std::string>& edits, const std::string& reason) {
    std::string text = Edited(edits) + "Ready=0\n";
    text.insert(text.find("[Data]"), "[Calc]\nWizardMode=2\n\n");
    testsupport::HostRun run = testsupport::runInWindow(root, "rotacalc", text,
                                                        "click frmWizard.cmdNav(3)\n"
                                                        "click frmMain.cmdNav(3)\n"
                                                        "click frmMain.cmdCalc\n"
                                                        "click frmMain.cmdNav(4)\n"
                                                        "keys {ESC}\n");
    EXPECT_EQ(run.output.find("DDErrCode: 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
    const std::string after = run.AfterWithout("DDErrCode");
    for (const char* section : {"Data", "Main"})
        EXPECT_EQ(testsupport::HostRun::Section(section, after), testsupport::HostRun::Section(section, run.before))
            << section;
}

TEST_P(WindowRefusalTest, IsRefusedInTheWindowToo) { ExpectRefusedInTheWindow(root.path(), GetParam().edits, GetParam().reason); }

INSTANTIATE_TEST_SUITE_P(Protocols, WindowRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

using QuietRunTest = ShaftShellTest;

// A data file beside the protocol from a stranger: one naming a table elsewhere, and one past the
// budget of a data file (sparse, 3 GB: refused by its size, nothing read). Both roads refuse the
// protocol naming the file and keep it as stored.
TEST_F(QuietRunTest, DataFilesBesideTheProtocolAreReadWithinTheirBounds) {
    namespace fs = std::filesystem;
    const fs::path protocols = fs::path(root.path()) / "protocols";
    fs::create_directories(protocols);
    std::ofstream(protocols / "stranger.cbf") << "[Tables]\nKEYS = /etc/passwd\n";
    std::ofstream(protocols / "huge.cbf").close();
    fs::resize_file(protocols / "huge.cbf", uint64_t{3} << 30);
    const struct {
        std::string dataFile, reason;
    } rows[] = {
        {(protocols / "stranger.cbf").string(), "The data file '/etc/passwd' is neither in the installation's data folder"},
        {(protocols / "huge.cbf").string(), "huge.cbf' holds 3221225472 bytes, more than a data file may (4194304): it is not read."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dataFile);
        testsupport::HostRun run = testsupport::runQuietly(root.path(), "rotacalc", Edited({"DataFile=" + row.dataFile}));
        EXPECT_TRUE(testsupport::refusedAsStored(run, "rotacalc", row.reason));
        ExpectRefusedInTheWindow(root.path(), {"DataFile=" + row.dataFile}, row.reason);
    }
}

TEST_F(QuietRunTest, SoundShaftIsSavedAndKeepsItsDataFileOverEverySave) {
    testsupport::HostRun run = testsupport::runQuietly(root.path(), "rotacalc", kShaft, {"1010", "1010", "1010", "1003"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.after.find("\nDataFile=ROTACALC|shaft.cbf\n"), std::string::npos) << run.after;
    EXPECT_NE(run.after.find("\nPF0_0=500\n"), std::string::npos) << run.after;
    EXPECT_EQ(run.after.find("\nSigmaMax=77\n"), std::string::npos) << run.after;
    EXPECT_EQ(run.after.find("DDErrCode"), std::string::npos) << run.after;
}

// An element count the protocol lacks (written unquoted, #xavCount=2 is a comment) is said
// missing, never as the 0 taken in its place.
TEST_F(QuietRunTest, ACountTheProtocolLacksIsSaidMissing) {
    std::string text = kShaft;
    text.replace(text.find("\"#xavCount\"=2"), 14, "#xavCount=2");
    testsupport::HostRun run = testsupport::runQuietly(root.path(), "rotacalc", text);
    EXPECT_TRUE(testsupport::refusedAsStored(run, "rotacalc", "[Data] #xavCount = (missing)"));
}

// Axial forces that balance each other need no axial support: they count in the stresses
// between them (5 kN over the 50 mm shaft adds 2.5 N/mm^2 to the bending stress at the middle).
TEST_F(QuietRunTest, BalancedAxialForcesNeedNoAxialSupport) {
    testsupport::HostRun run = testsupport::runQuietly(
        root.path(), "rotacalc",
        Edited({"\"#xavnForces\"=3", "ZShaftID_1=1", "ZXrel_1=100", "ZF2_1=5000", "ZShaftID_2=2", "ZXrel_2=300",
                "ZF2_2=-5000"}),
        {"1010", "1003"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.after.find("\nSigmaMax=22.9\n"), std::string::npos) << run.after;
}

// The mass is the shaft's volume times its density whether its weight is a load or not, in the
// protocol and in the report: d 40 x 1000 mm of steel, 7850 kg/m^3 x pi x 0.02^2 m^2 x 1 m.
TEST_F(QuietRunTest, TheMassIsGivenWithOrWithoutOwnWeight) {
    const double mass = 7850 * 3.14159265358979 * 0.02 * 0.02 * 1;
    EXPECT_NEAR(mass, 9.865, 5e-4);
    const std::string report = root.native("tmp/report.txt");
    for (const char* ownWeight : {"ChkRo=0", "ChkRo=1"}) {
        SCOPED_TRACE(ownWeight);
        std::filesystem::remove(report);
        testsupport::HostRun run = testsupport::runQuietly(
            root.path(), "rotacalc", Edited({"d_1=40", "d_2=40", ownWeight}) + "\n[ACAD]\nReportFile=" + report + "\n");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.after.find("\nmass=9.865\n"), std::string::npos) << run.after;
        EXPECT_NE(testsupport::readText(report).find("Mass = 9.865 kg"), std::string::npos) << testsupport::readText(report);
    }
}

// The installation groups thousands with ",", so a force or a length written "1,000" may mean
// 1000 or 1: a host without a user (quiet, or a window told by the host) refuses it naming key
// and value, and the protocol keeps it; a decimal comma that cannot group thousands is read,
// and the saved protocol holds the number with ".". By hand, the middle load is shared equally.
TEST_F(QuietRunTest, ACommaThatMayGroupThousandsIsRefusedInEveryHostRun) {
    const testsupport::NumberRow rows[] = {
        /* 0 */ {"ZF0_0=1,000", "[Data] ZF0_0 = 1,000 (\",\" may group thousands here", "", 0},
        /* 1 */ {"l_1=1,000", "[Data] l_1 = 1,000 (\",\" may group thousands here", "", 0},
        /* 2 */ {"ZF0_0=12,500.5", "[Data] ZF0_0 = 12,500.5 (\",\" may group thousands here", "", 0},
        /* 3 */ {"ZF0_0=1000,5", "", "\nZF0_0=1000.5\n", 1000.5 / 2},
        /* 4 */ {"ZF0_0=0,25", "", "\nZF0_0=0.25\n", 0.25 / 2},
    };
    for (const testsupport::NumberRow& row : rows) testsupport::expectNumberInHostRuns(root.path(), "rotacalc", kShaft, row);
}

// A protocol cut inside its last key (as a crash or another tool leaves it) does not read as a
// protocol: a quiet and a visible run end with exit code 1 and say which line is wrong and what was
// expected, nothing is calculated or handed back, and the file stays as it was.
TEST_F(QuietRunTest, AProtocolCutInsideItsLastKeyFailsTheRun) {
    const std::string cut =
        testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/calc/shaft/tests/data/cut_in_last_key.txt");
    ASSERT_FALSE(cut.empty());
    for (bool quiet : {true, false}) {
        SCOPED_TRACE(quiet ? "quiet" : "visible");
        testsupport::HostRun run = testsupport::runOnStoredFile(root.path(), "rotacalc", cut, quiet);
        EXPECT_TRUE(testsupport::refusedAsUnreadable(run, "rotacalc", "line 42: \"=\" expected"));
    }
}

}  // namespace
}  // namespace shafttest
