// The fixture of the tests that run the beam program's code inside the calculation shell: a
// fresh installation root with the program's message files, the protocol and data libraries and
// the section tables, a forms runtime with the program's name and version, a data handle, and
// a message log that keeps what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "beam/section_library.h"
#include "forms/app.h"
#include "forms/runtime.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/xavcbf.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace beamtest {

class RecordingLog : public AssistantSeam {
public:
    void AddNewMessage(const std::string& text, int32_t, const std::string&, const std::string&, const std::string&,
                       bool) override {
        entries.push_back(text);
    }
    void ReportInputCheck(bool passed, int) override { checks.push_back(passed); }
    std::vector<std::string> entries;
    std::vector<bool> checks;  // the input checks' results, in order
};

class BeamShellTest : public win::test::RootTest {
protected:
    void SetUp() override {
        forms::App().SetEXEName("beam");
        forms::App().SetVersion(3, 2, 1);
        for (const char* file : {"bin/beam.lng", "bin/calc.lng", "data/rudo.cbf", "data/ipe.cbf", "data/hea.cbf",
                                 "data/heb.cbf", "data/upn.cbf", "data/angle_eq.cbf", "data/angle_uneq.cbf",
                                 "data/chs.cbf", "data/rhs.cbf", "bin/CBF/MENU.EN.ISO"}) {
            std::filesystem::path from = std::filesystem::path(std::getenv("TORQVANE_INSTALL")) / file;
            // The tests' database folder is data\ (with the menu beside the section tables).
            const std::string into = std::string(file) == "bin/CBF/MENU.EN.ISO" ? "data/CBF/MENU.EN.ISO" : file;
            std::filesystem::path to = std::filesystem::path(root.path()) / into;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(root.copyFromInstall("tools"));
        Common::ResetState();  // the cases share one process
        Common::ResetCaches();
        Settings::ResetCaches();
        MultiMsg::ResetMessages();
        MultiMsg::LoadMessages();
        Common::SetAssistant(&log);
        XavCBF::InitData(Common::GlobalDataHandle, 0);
        win::recorder().clear();
    }
    void TearDown() override {
        XavCBF::CloseData(Common::GlobalDataHandle);
        Common::GlobalDataHandle = 0;
        Common::SetAssistant(nullptr);
        Common::GlobalQuiet = false;
        Common::GlobalProtocolName.clear();
        MultiMsg::ResetMessages();
    }
    // Makes `file` the current data file (empty: none).
    static void UseDataFile(const std::string& file) {
        XavCBF::SetDataFile(Common::GlobalDataHandle, file);
        XavCBF::SetCurrPartIdx(Common::GlobalDataHandle, 1);
    }
    static std::string Get(const std::string& protocol, const std::string& key) {
        std::string value;
        Protocol::GetDataParam(protocol, key, value, "", "(none)");
        return value;
    }
    static std::string Keyword(const std::string& protocol, const std::string& section, const std::string& key) {
        std::string value;
        Protocol::GetKeyWord(protocol, section, key, value);
        return value;
    }

    forms::Runtime runtime;
    RecordingLog log;
    SectionLibrary sections;
};

// The material database and the report texts in the database folder, beside the sections, as
// the installation's database settings name it.
inline void ShareTheDatabases(const win::test::TempRoot& root) {
    namespace fs = std::filesystem;
    const std::string install = std::getenv("TORQVANE_INSTALL");
    fs::copy(install + "/bin/Mat", root.native("data/Mat"), fs::copy_options::recursive);
    fs::copy(install + "/bin/Report", root.native("data/Report"), fs::copy_options::recursive);
    fs::copy_file(install + "/bin/matdb.lng", root.native("bin/matdb.lng"));
    const std::string ini = win::windowsPath(root.native("bin")) + "\\RUNDHOLM.INI";
    for (const char* database : {"XAVData", "UserData"})
        WritePrivateProfileStringA("DataBases", database, win::windowsPath(root.native("data")).c_str(), ini.c_str());
}

}  // namespace beamtest
