// The form programs as a user at a terminal meets them: what their message boxes say reaches
// standard error (with the answer of a box of several buttons) except in a quiet run, and their
// main windows keep the size of every text box in every user language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/rootcopy.h"
#include "testsupport/process.h"

namespace fs = std::filesystem;
using testsupport::readText;

namespace {

class FormProgramsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base_ = fs::temp_directory_path() / ("torqvane-forms-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), Root());
        registry_ = readText((Root() / "registry/HKCU.reg").string());
        table_ = readText((Root() / "bin/Mat/MatTypes.SI.tb").string());
    }
    static void TearDownTestSuite() { fs::remove_all(base_); }
    void TearDown() override {
        Write(Root() / "registry/HKCU.reg", registry_);
        Write(Root() / "bin/Mat/MatTypes.SI.tb", table_);
    }

    static fs::path Root() { return base_ / "root"; }
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    struct Run {
        int status = -1;
        std::string out, err;
    };
    // A program of the root with the UI script (none when empty), standard output and error apart.
    static Run Start(std::vector<std::string> args, const std::string& script = "") {
        const fs::path ui = base_ / "user.ui", out = base_ / "out.txt", err = base_ / "err.txt";
        Write(ui, script);
        std::vector<std::string> command{"/usr/bin/env", "TORQVANE_ROOT=" + Root().string(),
                                         "TORQVANE_UI_SCRIPT=" + (script.empty() ? "" : ui.string())};
        args[0] = (Root() / "bin" / args[0]).string();
        command.insert(command.end(), args.begin(), args.end());
        Run run;
        run.status = testsupport::runProgramApart(command, out.string(), err.string());
        run.out = readText(out.string());
        run.err = readText(err.string());
        return run;
    }
    // The user's language in the registry (HKCU Software\Dulmo LANGUAGE).
    static void UseLanguage(const std::string& code) {
        Write(Root() / "registry/HKCU.reg",
              registry_ + "\n[HKEY_CURRENT_USER\\Software\\Dulmo]\n\"LANGUAGE\"=\"" + code + "\"\n");
    }

    static fs::path base_;
    static std::string registry_, table_;
};

fs::path FormProgramsTest::base_;
std::string FormProgramsTest::registry_, FormProgramsTest::table_;

// In every program's material window the first row, whose density is empty, is refused (a box of
// one button), then the second row is clicked and the window closed: "Take the selected
// material?" answered Yes. The editor refuses a text in a column with a unit and asks whether to
// keep the changes when it closes. Each box reaches standard error as it is shown, in order.
TEST_F(FormProgramsTest, EveryMessageBoxOfARunIsSaidOnStandardError) {
    const std::string steel = "EN=\"S235JR\t1.0038\tEN 10025-2\t+AR\t210000\t81000\t7850\t";
    std::string table = table_;
    ASSERT_NE(table.find(steel), std::string::npos);
    table.replace(table.find(steel), steel.size(), "EN=\"S235JR\t1.0038\tEN 10025-2\t+AR\t210000\t81000\t\t");
    Write(Root() / "bin/Mat/MatTypes.SI.tb", table);

    const std::string choose = "key frmMatSelect.grdTable {ENTER}\ncell frmMatSelect.grdTable 2 1\nanswer Yes\n"
                               "close frmMatSelect\nclose frmMain\n";
    const std::string refused =
        "Table MatTypes.SI, row 1, material \"S235JR\": column ro is empty; the calculation needs its value.";
    const struct {
        std::vector<std::string> args;
        std::string script;
        std::vector<std::string> said;   // on standard error, in this order
    } rows[] = {
        {{"calchost", "run", "rotacalc", "R1", "--create"},
         "click frmWizard.cmdNav(3)\nclick frmMain.cmdNav(5)\nclick frmMain.cmdNav(3)\nclick frmMain.cmdSelMat\n" + choose,
         {"rotacalc: " + refused + "\n", "rotacalc: Take the selected material?\n(answered Yes)\n"}},
        {{"calchost", "run", "beam", "B1", "--create"},
         "click frmWizard.OptionWiz(2)\nclick frmWizard.cmdNav(3)\ntab frmMain.TabStrip1 1\n"
         "select frmMain.cboSections 0\nclick frmMain.cmdSelMat\n" + choose,
         {"beam: " + refused + "\n", "beam: Take the selected material?\n(answered Yes)\n"}},
        {{"calchost", "run", "shelltestcalc", "S1", "--create"}, "click frmMain.mnuEditMaterial\n" + choose,
         {"shelltestcalc: " + refused + "\n", "shelltestcalc: Take the selected material?\n(answered Yes)\n"}},
        {{"matdbedit", "--table", "MatTypes.SI"},
         "dblcell frmMatEditor.grdTable 1 5\ntype frmMatEditor.txtCellEdit abc\nkey frmMatEditor.txtCellEdit {ENTER}\n"
         "key frmMatEditor.txtCellEdit {ESC}\ndblcell frmMatEditor.grdTable 1 1\ntype frmMatEditor.txtCellEdit S999\n"
         "key frmMatEditor.txtCellEdit {ENTER}\nanswer No\nclose frmMatEditor\n",
         {"matdbedit: Table MatTypes.SI, row 1: column E [MPa] holds numbers only: \"210000abc\" is not a number. The cell keeps its value.\n",
          "matdbedit: The table was changed. Keep the changes?\n(answered No)\n"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1] + " " + row.args[2]);
        const Run run = Start(row.args, row.script);
        EXPECT_EQ(run.status, 0) << run.err;
        size_t at = 0;
        for (const std::string& said : row.said) {
            at = run.err.find(said, at);
            ASSERT_NE(at, std::string::npos) << said << "\n--- standard error:\n" << run.err;
        }
        EXPECT_EQ(run.out.find("Take the selected"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Keep the changes"), std::string::npos) << run.out;
    }
}

// The host names a protocol that is not there: a run with a window shows why in a box, which is
// said on standard error; a quiet run shows no box and says only the run's failure.
TEST_F(FormProgramsTest, AQuietRunSaysNoMessageBox) {
    const std::string box = "There is no protocol NOSUCH: it was removed, or never made.";
    for (const char* program : {"rotacalc", "beam", "shelltestcalc"}) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(program) + (quiet ? " quiet" : " with a window"));
            std::vector<std::string> args{"calchost", "run", program, std::string("Q") + program, "--create",
                                          "--send", "1010=NOSUCH", "--send", "1003"};
            if (quiet) args.push_back("--quiet");
            const Run run = Start(args);
            EXPECT_EQ(run.status, 3) << run.err;
            EXPECT_NE(run.err.find(std::string(program) + ": NOSUCH: there is no such protocol"), std::string::npos)
                << run.err;
            EXPECT_EQ(run.err.find(std::string(program) + ": " + box + "\n") != std::string::npos, !quiet) << run.err;
        }
    }
}

// The text boxes of a main window as "NAME LEFT,TOP WIDTHxHEIGHT" lines of its dump.
std::vector<std::string> TextBoxes(const std::string& dump) {
    static const std::regex line(R"(^\s*(\S+) TextBox (\S+ \S+))");
    std::vector<std::string> boxes;
    std::istringstream lines(dump);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) boxes.push_back(m[1].str() + " " + m[2].str());
    }
    return boxes;
}

// Both programs' main windows in each user language: every text box has the place and size it
// has in English (a box of one line is 285 twips high), not a thin 120.
TEST_F(FormProgramsTest, TextBoxesKeepTheirHeightInEveryLanguage) {
    for (const char* program : {"rotacalc", "beam"}) {
        std::vector<std::string> english;
        for (const char* language : {"EN", "CZ", "CS", "GR"}) {
            SCOPED_TRACE(std::string(program) + " in " + language);
            UseLanguage(language);
            const fs::path dump = base_ / (std::string(program) + "-" + language + ".txt");
            const Run run = Start({"calchost", "run", program, std::string("L") + program, "--create"},
                                  "dump frmMain " + dump.string() + "\nclick frmWizard.cmdNav(1)\n");
            EXPECT_EQ(run.status, 0) << run.err;
            const std::vector<std::string> boxes = TextBoxes(readText(dump.string()));
            if (english.empty()) {
                english = boxes;
                ASSERT_GE(boxes.size(), 20u);
                size_t oneLine = 0;
                for (const std::string& box : boxes) oneLine += box.size() > 4 && box.substr(box.size() - 4) == "x285";
                EXPECT_GE(oneLine, 20u);
            }
            EXPECT_EQ(boxes, english);
        }
    }
}

}  // namespace
