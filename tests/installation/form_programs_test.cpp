// The form programs as a user meets them: their main windows keep the size of every text box in
// every user language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/installation.h"
#include "testsupport/process.h"

namespace fs = std::filesystem;
using testsupport::readText;

namespace {

class FormProgramsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base_ = fs::temp_directory_path() / ("torqvane-forms-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        testsupport::copyInstallation(testsupport::env("TORQVANE_INSTALL"), Root());
        registry_ = readText((Root() / "registry/HKCU.reg").string());
    }
    static void TearDownTestSuite() { fs::remove_all(base_); }
    void TearDown() override {
        Write(Root() / "registry/HKCU.reg", registry_);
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
    static std::string registry_;
};

fs::path FormProgramsTest::base_;
std::string FormProgramsTest::registry_;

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
