// One protocol, the same figures in every way the beam program runs it: quiet, with a window
// told by the host, with a user at the main window or walking the wizard, and loaded again
// after it was saved. Beams on compliant, rigid and clamped supports; the figures are also
// checked against hand values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "beam/section_shapes.h"
#include "beam_shell_fixture.h"
#include "shell/exact_numbers.h"
#include "testsupport/process.h"

namespace beamtest {
namespace {

// The results of a run and the inputs a run must not change.
const char* const kKeys[] = {"SigmaMax", "MaxDeflection", "PF0_0", "PF1_0", "PM0_0", "PM1_0", "PF0_1", "PF1_1",
                             "YS0_0",    "YS1_0",         "YS0_1", "YS1_1", "RS0_1", "RS1_1", "YF0_0", "YF1_0",
                             "RF0_0",    "RF1_0",         "Ppy_0", "Ppz_0", "Ppy_1", "Ppz_1", "Wx_1",  "Wy_1",
                             "Jx_1",     "Jy_1",          "Wx_2",  "Wy_2",  "Jx_2",  "Jy_2"};

constexpr double kE = 210000, kF0 = 2000, kF1 = 500;

// A beam of two own rectangles, 100 x 40 and 100 x 20 mm, 1000 mm each; element 1 is the
// current one, with its shape in the own-section block (the wizard shows it).
struct Support {
    int element;
    double x;
    double Ppy, Ppz;  // µm/N
    int fixed;
};

class RunModesTest : public BeamShellTest {
protected:
    void SetUp() override {
        BeamShellTest::SetUp();
        ShareTheDatabases(root);
    }
    static Profiles::SectionValues Rectangle(double B, double H) {
        return *Profiles::ComputeSectionValues(3, {B, H, 0, 0, 0}, 0);
    }
    // Without a data file no section table tells how the section values are stored.
    void Store(std::string p, const std::vector<Support>& supports, double loadX, int wizardMode,
               bool withDataFile = true) {
        Protocol::EraseProtocol(p);
        Protocol::OpenProtocol(p);
        if (withDataFile) Protocol::PutDataFile(p, "RUDO");
        for (auto [key, value] : {std::pair{"Unit", "mm"}, {"Standard", "ISO"}, {"Language", "EN"}})
            Protocol::PutGlobalData(p, key, value);
        Protocol::PutKeyWord(p, "Calc", "WizardMode", std::to_string(wizardMode));
        auto put = [&](const std::string& key, double v) { Protocol::PutDataParam(p, key, ExactNumbers::Shortest(v), ""); };
        const Profiles::SectionValues sections[] = {Rectangle(100, 40), Rectangle(100, 20)};
        for (int k = 1; k <= 2; ++k) {
            const Profiles::SectionValues& s = sections[k - 1];
            const std::string n = "_" + std::to_string(k);
            for (auto [key, v] : {std::pair{"L", 1000.0}, {"E", kE}, {"G", 81000.0}, {"ro", 7850.0}, {"S", s.S},
                                  {"Wx", s.Wx}, {"Wy", s.Wy}, {"Jx", s.Jx}, {"Jy", s.Jy}, {"Wk", s.Wk}, {"Jk", s.Jk},
                                  {"Beta", s.Beta}})
                put(key + n, v);
        }
        for (auto [key, v] : {std::pair{"Ready", 0.0}, {"#xavCount", 2.0}, {"#xavAct", 1.0}, {"L", 1000.0},
                              {"ChkRo", 0.0}, {"ChkBeta", 1.0}, {"P_Curr", 3.0}, {"P3_B", 100.0}, {"P3_H", 40.0},
                              {"P3_b_x", 0.0}, {"P3_h_x", 0.0}, {"#xavnForces", 1.0}, {"ZShaftID_0", 2.0},
                              {"ZXrel_0", loadX - 1000}, {"ZF0_0", kF0}, {"ZF1_0", kF1},
                              {"#xavnSupports", static_cast<double>(supports.size())}})
            put(key, v);
        for (size_t i = 0; i < supports.size(); ++i) {
            const Support& s = supports[i];
            const std::string n = "_" + std::to_string(i);
            for (auto [key, v] : {std::pair{"PShaftID", static_cast<double>(s.element)}, {"PXrel", s.x}, {"Ppy", s.Ppy},
                                  {"Ppz", s.Ppz}, {"fixed", static_cast<double>(s.fixed)}, {"axial", i == 0 ? 1.0 : 0.0}})
                put(key + n, v);
        }
        Protocol::CloseProtocol(p);
    }
    // Runs the program on p: quiet or visible, with a UI script (a user) or told by the host.
    void Run(const std::string& p, bool quiet, const std::string& script) {
        root.write("tmp/user.ui", script);
        if (!script.empty()) setenv("TORQVANE_UI_SCRIPT", root.native("tmp/user.ui").c_str(), 1);
        const std::string install = std::getenv("TORQVANE_INSTALL");
        std::vector<std::string> command{install + "/bin/calchost", "--root", root.path(), "run",
                                         install + "/bin/beam", p, "--timeout", "60"};
        if (quiet) command.push_back("--quiet");
        if (script.empty()) command.insert(command.end(), {"--send", "1010", "--send", "1003"});
        const int status = testsupport::runProgram(command, "/dev/null", root.native("tmp/output.txt"));
        unsetenv("TORQVANE_UI_SCRIPT");
        EXPECT_EQ(status, 0) << root.read("tmp/output.txt");
    }
    std::map<std::string, std::string> Figures(std::string p) {
        std::map<std::string, std::string> figures;
        Protocol::OpenProtocol(p);
        for (const char* key : kKeys) figures[key] = Get(p, key);
        Protocol::CloseProtocol(p);
        return figures;
    }
    static double Number(const std::map<std::string, std::string>& figures, const std::string& key) {
        return std::stod(figures.at(key));
    }
};

TEST_F(RunModesTest, EveryModeGivesTheSameFigures) {
    const Profiles::SectionValues strong = Rectangle(100, 40), weak = Rectangle(100, 20);
    struct Beam {
        const char* what;
        std::vector<Support> supports;
        double loadX;
        // Checks of the quiet run's figures against hand values.
        std::function<void(const std::map<std::string, std::string>&)> check;
        bool withDataFile = true;
    };
    // Held at 0 and at the joint, loaded at the free end: the reactions and the stress at the
    // joint follow from statics, the supports give way by their compliance.
    auto overhang = [&](double Ppy, double Ppz) {
        return [=](const std::map<std::string, std::string>& f) {
            EXPECT_NEAR(Number(f, "PF0_0"), -kF0, 1e-3);
            EXPECT_NEAR(Number(f, "PF0_1"), 2 * kF0, 1e-3);
            EXPECT_NEAR(Number(f, "PF1_1"), 2 * kF1, 1e-3);
            EXPECT_NEAR(Number(f, "SigmaMax"), kF0 * 1000 / weak.Wx + kF1 * 1000 / weak.Wy, 0.05);
            EXPECT_NEAR(Number(f, "YS0_0"), Ppy / 1000 * kF0, 1e-6);
            EXPECT_NEAR(Number(f, "YS0_1"), -Ppy / 1000 * 2 * kF0, 1e-6);
            EXPECT_NEAR(Number(f, "YS1_1"), -Ppz / 1000 * 2 * kF1, 1e-6);
        };
    };
    // Clamped at 0 (its stored compliance unused: a clamped support is rigid), propped by a
    // compliant support at the end, loaded at 1500: the prop takes R = d / (f + c), with d the
    // free cantilever's deflection at the prop under the load and f its own flexibility there.
    auto propped = [&](const std::map<std::string, std::string>& f) {
        for (int p = 0; p < 2; ++p) {
            const double J1 = p == 0 ? strong.Jx : strong.Jy, J2 = p == 0 ? weak.Jx : weak.Jy;
            const double F = p == 0 ? kF0 : kF1, c = (p == 0 ? 0.1 : 0.01) / 1000, L = 2000, a = 1500;
            // ∫ (a - x)(L - x) dx and ∫ (L - x)² dx over [x0, x1]
            auto load = [&](double x0, double x1) {
                auto P = [&](double x) { return a * L * x - (a + L) * x * x / 2 + x * x * x / 3; };
                return P(x1) - P(x0);
            };
            auto unit = [&](double x0, double x1) { return (std::pow(L - x0, 3) - std::pow(L - x1, 3)) / 3; };
            const double d = F * (load(0, 1000) / (kE * J1) + load(1000, a) / (kE * J2));
            const double flex = unit(0, 1000) / (kE * J1) + unit(1000, L) / (kE * J2);
            const double R = d / (flex + c);
            SCOPED_TRACE(p);
            EXPECT_NEAR(Number(f, p == 0 ? "PF0_1" : "PF1_1"), R, 2e-3);
            EXPECT_NEAR(Number(f, p == 0 ? "PF0_0" : "PF1_0"), F - R, 2e-3);
            EXPECT_NEAR(Number(f, p == 0 ? "PM0_0" : "PM1_0"), (F * a - R * L) / 1000, 2e-3);
            // The clamp's deflections carry the millionth of the beam it is modelled by.
            EXPECT_NEAR(Number(f, p == 0 ? "YS0_1" : "YS1_1"), -c * R, 2e-3 * c * R);
        }
    };
    const Beam beams[] = {
        {"compliant", {{1, 0, 0.1, 0.01, 0}, {1, 1000, 0.1, 0.01, 0}}, 2000, overhang(0.1, 0.01)},
        {"rigid", {{1, 0, 0, 0, 0}, {1, 1000, 0, 0, 0}}, 2000, overhang(0, 0)},
        {"clamped", {{1, 0, 0.1, 0.01, 1}, {2, 1000, 0.1, 0.01, 0}}, 1500, propped},
        {"compliant, no data file", {{1, 0, 0.1, 0.01, 0}, {1, 1000, 0.1, 0.01, 0}}, 2000, overhang(0.1, 0.01), false},
    };
    const std::string wizard = "click frmWizard.cmdNav(3)\nclick frmWizard.cmdNav(3)\nclick frmWizard.cmdNav(3)\n"
                               "click frmWizard.cmdNav(3)\nclick frmWizard.cmdNav(4)\n";
    for (const Beam& beam : beams) {
        SCOPED_TRACE(beam.what);
        const std::string p = "MODES";
        Store(p, beam.supports, beam.loadX, 2, beam.withDataFile);
        Run(p, true, "");
        const std::map<std::string, std::string> quiet = Figures(p);
        beam.check(quiet);

        Store(p, beam.supports, beam.loadX, 2, beam.withDataFile);
        Run(p, false, "");
        EXPECT_EQ(Figures(p), quiet) << "a window, told by the host";

        Store(p, beam.supports, beam.loadX, 2, beam.withDataFile);
        Run(p, false, "click frmMain.cmdDatabase\n");
        EXPECT_EQ(Figures(p), quiet) << "a user at the main window";
        Run(p, true, "");
        EXPECT_EQ(Figures(p), quiet) << "saved by the user, run again";

        Store(p, beam.supports, beam.loadX, 1, beam.withDataFile);
        Run(p, false, wizard);
        EXPECT_EQ(Figures(p), quiet) << "a user walking the wizard";
    }
}

// A bar of 40 x 60 mm, 1000 mm between its supports, 1 kN in the middle, with neither its own
// weight nor shear deflection, stored without a data file as a host or a person writes it.
const char* const kBar =
    "[Globals]\nUnit=mm\n\n[Object]\nObject=RUDO\n\n[Data]\n\"#xavCount\"=1\n\"#xavAct\"=1\nL_1=1000\n"
    "mat_1=User defined\nE_1=210000\nG_1=81000\nro_1=7850\nBeta_1=1.2\nS_1=2400\nWx_1=24000\nWy_1=16000\n"
    "Jx_1=720000\nJy_1=320000\nWk_1=19968\nJk_1=541440\nChkRo=0\nChkBeta=0\n\"#xavnSupports\"=2\nPShaftID_0=1\n"
    "PXrel_0=0\naxial_0=1\nPShaftID_1=1\nPXrel_1=1000\n\"#xavnForces\"=1\nZShaftID_0=1\nZXrel_0=500\nZF0_0=1000\n";

// The section values a beam stores are the ones it is calculated with, in every way it runs,
// and a run writes them back as they were: the bar above (by hand F·L³/(48·E·Jx) = 0.137787 mm
// and F·L/(4·Wx) = 10.42 N/mm²), and the program's own default beam of a new calculation, saved
// and run again (its weight, w = g·ro·S, by hand 5·w·L⁴/(384·E·Jx) plus the shear part
// Beta·w·L²/(8·G·S): 0.016049 mm).
TEST_F(RunModesTest, AStoredBeamIsCalculatedWithTheSectionValuesItHolds) {
    const std::map<std::string, std::string> sections = {
        {"Wx_1", "24000"}, {"Wy_1", "16000"}, {"Jx_1", "720000"}, {"Jy_1", "320000"}};
    auto check = [&](std::string p, double deflection, double stress) {
        Protocol::OpenProtocol(p);
        for (const auto& [key, value] : sections) EXPECT_EQ(Get(p, key), value) << key;
        EXPECT_NEAR(std::stod(Get(p, "MaxDeflection")) / 1000, deflection, 2e-6);
        EXPECT_NEAR(std::stod(Get(p, "SigmaMax")), stress, 0.05);
        Protocol::CloseProtocol(p);
    };
    const double F = 1000, L = 1000;
    const double barDeflection = F * L * L * L / (48 * kE * 720000), barStress = F * L / 4 / 24000;
    EXPECT_NEAR(barDeflection, 0.137787, 1e-6);
    EXPECT_NEAR(barStress, 10.42, 0.005);
    // A user opens the calculation (past the wizard unless it was saved at the main window) and
    // hands it back.
    const struct {
        const char* what;
        bool quiet, user;
    } modes[] = {{"quiet", true, false}, {"a window, told by the host", false, false}, {"a user at the window", false, true}};
    auto run = [&](std::string p, bool quiet, bool user) {
        Protocol::OpenProtocol(p);
        const bool wizard = Keyword(p, "Calc", "WizardMode") != "2";
        Protocol::CloseProtocol(p);
        const std::string past = wizard ? "click frmWizard.OptionWiz(2)\nclick frmWizard.cmdNav(3)\n" : "";
        Run(p, quiet, user ? past + "click frmMain.cmdDatabase\n" : "");
    };
    std::string p = "BAR";
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.what);
        Protocol::EraseProtocol(p);
        root.write("protocols/BAR.txt", kBar);
        run(p, mode.quiet, mode.user);
        check(p, barDeflection, barStress);
        Run(p, true, "");
        check(p, barDeflection, barStress);  // saved, run again
    }

    const double w = 9.806 * 7850e-9 * 2400;
    const double weight = 5 * w * std::pow(L, 4) / (384 * kE * 720000) + 1.177 * w * L * L / (8 * 81000 * 2400);
    EXPECT_NEAR(weight, 0.016049, 1e-6);
    for (const auto& mode : modes) {
        SCOPED_TRACE(std::string("the default beam, ") + mode.what);
        std::string fresh = "FRESH";
        Protocol::EraseProtocol(fresh);
        Protocol::OpenProtocol(fresh);
        Protocol::CloseProtocol(fresh);
        run(fresh, mode.quiet, mode.user);
        check(fresh, weight, w * L * L / 8 / 24000);
        for (const auto& again : modes) {
            SCOPED_TRACE(std::string("run again, ") + again.what);
            run(fresh, again.quiet, again.user);
            check(fresh, weight, w * L * L / 8 / 24000);
        }
    }
}

}  // namespace
}  // namespace beamtest
