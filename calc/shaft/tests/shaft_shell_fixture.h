// The fixture of the tests that run the shaft program's code inside the calculation shell: a
// fresh installation root with the program's message files, a forms runtime with the program's
// name and version, and a message log that keeps what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/app.h"
#include "forms/runtime.h"
#include "shell/assistant_seam.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace shafttest {

// Keeps what reaches the message log.
class RecordingLog : public AssistantSeam {
public:
    void AddNewMessage(const std::string& text, int32_t, const std::string&, const std::string&,
                       const std::string& controlId, bool) override {
        entries.push_back(text + "|" + controlId);
    }
    void ReportInputCheck(bool passed, int) override { checks.push_back(passed); }
    std::vector<std::string> entries;
    std::vector<bool> checks;
};

// The shaft program as the shell's shared code sees it: its key, a main window, and the hooks a
// test gives (the others do nothing).
class StubProgram : public CalcProgram {
public:
    explicit StubProgram(forms::Form& window) : window_(window) {}
    std::string ProgramKey() override { return "ROTACALC"; }
    std::string GetProgramName() override { return "rotacalc"; }
    int GetDefaultWizardMode() override { return 0; }
    bool CanChangeWizardMode(int32_t&) override { return true; }
    void LoadFromProtocol(std::string& protocol) override {
        if (load) load(protocol);
    }
    void SaveToProtocol(const std::string& protocol) override {
        if (save) save(protocol);
    }
    void WriteTextReport() override {}
    void OnProgramExit() override {}
    void BuildFromMeasuredPoints(const std::string&) override {}
    forms::Form& MainForm() override { return window_; }
    std::string GetReportValue(const std::string& name, int16_t& state) override { return value ? value(name, state) : ""; }
    bool EvaluateReportCondition(const std::string&) override { return false; }
    std::string GetReportBlock(const std::string& name) override { return block ? block(name) : ""; }

    std::function<void(std::string&)> load;
    std::function<void(const std::string&)> save;
    std::function<std::string(const std::string&, int16_t&)> value;
    std::function<std::string(const std::string&)> block;

private:
    forms::Form& window_;
};

class ShaftShellTest : public win::test::RootTest {
protected:
    void SetUp() override {
        forms::App().SetEXEName("rotacalc");
        forms::App().SetVersion(2, 1, 7);
        for (const char* file : {"bin/rotacalc.lng", "bin/calc.lng"}) {
            std::filesystem::path from = std::filesystem::path(std::getenv("TORQVANE_INSTALL")) / file;
            std::filesystem::path to = std::filesystem::path(root.path()) / file;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(root.copyFromInstall("tools"));  // the protocol library, loaded by name
        Common::ResetState();  // the cases share one process
        Common::ResetCaches();
        Settings::ResetCaches();
        MultiMsg::ResetMessages();
        MultiMsg::LoadMessages();
        Common::SetAssistant(&log);
        win::recorder().clear();
    }
    void TearDown() override {
        Common::SetAssistant(nullptr);
        Common::GlobalQuiet = false;
        Common::GlobalAutomatic = false;
        Common::GlobalCalcState = 0;
        Common::GlobalProtocolName.clear();
        MultiMsg::ResetMessages();
    }

    static std::string Golden(const std::string& name) {
        std::filesystem::path folder = std::filesystem::path(std::getenv("TORQVANE_SOURCE")) / "calc/shaft/tests/golden";
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    forms::Runtime runtime;
    RecordingLog log;
};

}  // namespace shafttest
