// Protocols a host hands to the beam program without a user: a protocol the strict load
// refuses, or input the calculation cannot take, ends the run with exit code 1, DDErrCode 0 and
// the reason on standard error, and leaves every stored value (the user's loads included) as
// it was; a protocol file that does not read as a protocol fails quiet and visible runs alike.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "beam_shell_fixture.h"
#include "testsupport/host_run.h"

namespace beamtest {
namespace {

// One element of the default section, 1000 mm on supports at both ends, 1000 N in the middle;
// old results stored.
const char* const kBeam =
    "[Globals]\nUnit=mm\nStandard=ISO\nLanguage=EN\n\n"
    "[Main]\nDataFile=RUDO\n\n"
    "[Data]\n\"#xavCount\"=1\n\"#xavAct\"=1\n"
    "E_1=210000\nG_1=81000\nro_1=7850\nL_1=1000\nS_1=2400\nWx_1=24000\nWy_1=16000\nJx_1=720000\n"
    "Jy_1=320000\nWk_1=22100\nJk_1=752000\nBeta_1=1.177\nChkRo=0\nChkBeta=0\nndx=600\n"
    "\"#xavnSupports\"=2\nPShaftID_0=1\nPXrel_0=0\naxial_0=1\nPShaftID_1=1\nPXrel_1=1000\n"
    "\"#xavnForces\"=1\nZShaftID_0=1\nZXrel_0=500\nZF0_0=1000\n"
    "SigmaMax=77\nPF0_0=123\n";

std::string Edited(const std::vector<std::string>& edits) { return testsupport::editedProtocol(kBeam, edits); }

// Loads 1..24 of 100 N each on the element, so that a protocol holds more than 20.
std::vector<std::string> ManyLoads(int count) {
    std::vector<std::string> lines{"\"#xavnForces\"=" + std::to_string(count)};
    for (int k = 1; k < count; ++k) {
        const std::string s = "_" + std::to_string(k);
        lines.insert(lines.end(), {"ZShaftID" + s + "=1", "ZXrel" + s + "=" + std::to_string(20 * k), "ZF0" + s + "=100"});
    }
    return lines;
}

struct Refusal {
    const char* name;
    std::vector<std::string> edits;
    const char* reason;           // part of the line on standard error
    const char* removed = "";     // the line of this key is left out
};

// The protocol without the line that starts with `head`.
std::string Without(std::string text, const std::string& head) {
    if (head.empty()) return text;
    const size_t at = text.find("\n" + head);
    if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at);
    return text;
}

// clang-format off
const std::vector<Refusal> kRefusals = {
    {"NoSupports",             {"\"#xavnSupports\"=0"},          "[Data] #xavnSupports = 0"},
    {"ElevenSupports",         {"\"#xavnSupports\"=11"},         "[Data] #xavnSupports = 11"},
    {"LoadsBeyondTheTwentieth",ManyLoads(25),                    "[Data] #xavnForces = 25"},
    {"LoadOutsideItsElement",  {"ZXrel_0=1500"},                 "[Data] ZXrel_0 = 1500"},
    {"SupportOnNoElement",     {"PShaftID_1=2"},                 "[Data] PShaftID_1 = 2"},
    {"OverflowingModulus",     {"E_1=1e999"},                    "[Data] E_1 = 1e999"},
    {"OverflowingLength",      {"L_1=1e999"},                    "[Data] L_1 = 1e999"},
    {"TextForANumber",         {"ZF0_0=much"},                   "[Data] ZF0_0 = much"},
    {"NotANumber",             {"Jx_1=nan"},                     "[Data] Jx_1 = nan"},
    {"CountBeyondTheTable",    {"\"#xavCount\"=26"},             "[Data] #xavCount = 26"},
    {"CountLeftOut",           {},                               "[Data] #xavCount = (missing) (expected the number of the stored elements)", "\"#xavCount\"="},
    {"CountZero",              {"\"#xavCount\"=0"},              "[Data] #xavCount = 0 (expected the number of the stored elements)"},
    {"CountBelowZero",         {"\"#xavCount\"=-1"},             "[Data] #xavCount = -1"},
    // A count that names a support or load no key holds invents none.
    {"SupportCountBeyondTheSupports", {"\"#xavnSupports\"=3"}, "[Data] PShaftID_2 = (missing) (expected the keys of support 3, which #xavnSupports = 3 names)"},
    {"LoadCountBeyondTheLoads", {"\"#xavnForces\"=2"},       "[Data] ZShaftID_1 = (missing) (expected the keys of load 2, which #xavnForces = 2 names)"},
    // A stored element holds every value the calculation needs: none is made up for it.
    {"AreaLeftOut",            {},                               "[Data] S_1 = (missing) (expected the stored element's value)", "S_1="},
    {"ModulusXLeftOut",        {},                               "[Data] Wx_1 = (missing)", "Wx_1="},
    {"ModulusYLeftOut",        {},                               "[Data] Wy_1 = (missing)", "Wy_1="},
    {"InertiaXLeftOut",        {},                               "[Data] Jx_1 = (missing)", "Jx_1="},
    {"InertiaYLeftOut",        {},                               "[Data] Jy_1 = (missing)", "Jy_1="},
    {"ElasticModulusLeftOut",  {},                               "[Data] E_1 = (missing)", "E_1="},
    {"ShearModulusLeftOut",    {},                               "[Data] G_1 = (missing)", "G_1="},
    {"LengthLeftOut",          {},                               "[Data] L_1 = (missing)", "L_1="},
    {"EmptyInertia",           {"Jx_1="},                        "[Data] Jx_1 = (missing)"},
    {"ZeroSectionModulus",     {"Wx_1=0"},                       "Wx <= 0 (1)"},
    {"NegativeArea",           {"S_1=-5"},                       "S <= 0 (1)"},
    {"NegativeShearFactor",    {"Beta_1=-1000"},                 "Beta < 0 (1)"},
    {"NegativeTorsionModulus", {"Wk_1=-1"},                      "Wk < 0 (1)"},
    {"ZeroShearModulus",       {"G_1=0"},                        "G <= 0 (1)"},
    {"SupportsAMicronApart",   {"PXrel_1=0.000001"},             "The supports cannot hold the beam: they all stand at one place. Supports 1, 2 (x = 0 mm)"},
    {"SupportsAtOnePlace",     {"\"#xavnSupports\"=3", "PShaftID_2=1", "PXrel_2=1000"}, "Supports stand at one place: they hold the beam, but nothing divides the force between them. Keep one of them there. Supports 2, 3 (x = 1000 mm)"},
    {"ForceBeyondDoubles",     {"ZF0_0=1e308", "ZF1_0=1e308"},   "not a finite number"},
    {"TorquesNotSummingToZero",{"ZM2_0=5"},                      ""},
    {"AxialForceNoSupportTakes",{"axial_0=0", "ZF2_0=5000"},     "no support is marked Axial"},
};
// clang-format on

// A row's name in the test's messages.
void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class BeamQuietRefusalTest : public BeamShellTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BeamQuietRefusalTest, LeavesTheProtocolAndFailsTheRun) {
    const Refusal& row = GetParam();
    testsupport::HostRun run = testsupport::runQuietly(root.path(), "beam", Without(Edited(row.edits), row.removed));
    EXPECT_TRUE(testsupport::refusedAsStored(run, "beam", row.reason));
    // Message texts hold no menu ampersands.
    const size_t said = run.output.find("beam: HOSTRUN: ");
    ASSERT_NE(said, std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(said, run.output.find('\n', said) - said).find('&'), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Protocols, BeamQuietRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A protocol's texts in a refusal reach the terminal escaped: another kind of calculation whose
// name holds an escape sequence, a bell and a carriage return, and a report file whose name
// clears the screen, are named with their control characters as \xHH.
TEST_F(BeamShellTest, ProtocolTextsInRefusalsReachTheTerminalEscaped) {
    const struct {
        const char* section;
        const char* edit;
        const char* said;
    } rows[] = {
        /* 1 */ {"[Object]", "Object=\"RU\\x1B[31mDO\\x07\\rX\"",
                 "another kind of calculation (RU\\x1B[31mDO\\x07\\x0DX; this program takes RUDO)"},
        /* 2 */ {"[Acad]", "ReportFile=\"/nowhere/r\\x1B[2Jx.txt\"", "the report /nowhere/r\\x1B[2Jx.txt ("},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.edit);
        testsupport::HostRun run =
            testsupport::runQuietly(root.path(), "beam", std::string(kBeam) + "\n" + row.section + "\n" + row.edit + "\n");
        EXPECT_TRUE(testsupport::failedSaying(run, row.section[1] == 'O' ? "0" : "(none)", "beam: HOSTRUN: ", row.said));
        EXPECT_EQ(run.output.find_first_of("\x1B\x07\r"), std::string::npos) << run.output;
    }
}

// Twenty loads, the most the program holds, are all read and carried.
TEST_F(BeamShellTest, QuietRunCarriesTwentyLoads) {
    testsupport::HostRun run = testsupport::runQuietly(root.path(), "beam", Edited(ManyLoads(20)));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.after.find("\nZXrel_19=380\n"), std::string::npos) << run.after;
    EXPECT_NE(run.after.find("\n\"#xavnForces\"=20\n"), std::string::npos) << run.after;
    EXPECT_NE(run.after.find("\nDataFile=RUDO\n"), std::string::npos) << run.after;
}

// Axial forces that balance each other need no support marked axial: the beam calculates.
TEST_F(BeamShellTest, QuietRunTakesBalancedAxialForcesWithoutAxialSupport) {
    testsupport::HostRun run = testsupport::runQuietly(
        root.path(), "beam",
        Edited({"axial_0=0", "ZF2_0=5000", "\"#xavnForces\"=2", "ZShaftID_1=1", "ZXrel_1=800", "ZF2_1=-5000"}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.after.find("\nPF2_0=0\n"), std::string::npos) << run.after;
    EXPECT_NE(run.after.find("\nPF0_0=500\n"), std::string::npos) << run.after;
}

// The installation groups thousands with ",", so a force or a length written "1,000" may mean
// 1000 or 1: a host without a user (quiet, or a window told by the host) refuses it naming key
// and value, and the protocol keeps it; a decimal comma that cannot group thousands is read,
// and the saved protocol holds the number with ".". By hand, the middle load is shared equally.
TEST_F(BeamShellTest, ACommaThatMayGroupThousandsIsRefusedInEveryHostRun) {
    const testsupport::NumberRow rows[] = {
        /* 0 */ {"ZF0_0=1,000", "[Data] ZF0_0 = 1,000 (\",\" may group thousands here", "", 0},
        /* 1 */ {"L_1=1,000", "[Data] L_1 = 1,000 (\",\" may group thousands here", "", 0},
        /* 2 */ {"ZF0_0=12,500.5", "[Data] ZF0_0 = 12,500.5 (\",\" may group thousands here", "", 0},
        /* 3 */ {"ZF0_0=1000,5", "", "\nZF0_0=1000.5\n", 1000.5 / 2},
        /* 4 */ {"ZF0_0=0,25", "", "\nZF0_0=0.25\n", 0.25 / 2},
    };
    for (const testsupport::NumberRow& row : rows) testsupport::expectNumberInHostRuns(root.path(), "beam", kBeam, row);
}

// A protocol cut inside its last key (as a crash or another tool leaves it) does not read as a
// protocol: a quiet and a visible run end with exit code 1 and say which line is wrong and what was
// expected, nothing is calculated or handed back, and the file stays as it was.
TEST_F(BeamShellTest, AProtocolCutInsideItsLastKeyFailsTheRun) {
    const std::string cut =
        testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/calc/beam/tests/data/cut_in_last_key.txt");
    ASSERT_FALSE(cut.empty());
    for (bool quiet : {true, false}) {
        SCOPED_TRACE(quiet ? "quiet" : "visible");
        testsupport::HostRun run = testsupport::runOnStoredFile(root.path(), "beam", cut, quiet);
        EXPECT_TRUE(testsupport::refusedAsUnreadable(run, "beam", "line 39: \"=\" expected"));
    }
}

}  // namespace
}  // namespace beamtest
