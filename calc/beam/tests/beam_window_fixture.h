// The fixture of the main window's tests: the beam program object installed in the calculation
// shell on a fresh installation root whose databases hold the section tables and the section
// menu, its window loaded and filled with the default beam (one 1000 mm element, supports at
// both ends, one load in the middle). The end of the process becomes an exception.
#pragma once

#include <filesystem>
#include <memory>

#include "beam/beam_program.h"
#include "beam/multicbf.h"
#include "beam_shell_fixture.h"
#include "forms/uiscript.h"
#include "materials/matdb_module.h"
#include "shell/calc_program.h"
#include "shell/startup.h"
#include "win/paths.h"
#include "win/profile.h"

namespace beamtest {

struct ProgramEnded {
    int code;
};

class BeamWindowTest : public BeamShellTest {
protected:
    void SetUp() override {
        BeamShellTest::SetUp();
        const std::string ini = win::windowsPath(root.native("bin")) + "\\RUNDHOLM.INI";
        WritePrivateProfileStringA("DataBases", "XAVData", win::windowsPath(root.native("data")).c_str(), ini.c_str());
        Common::GlobalLanguage = "EN";
        Common::GlobalStandard = "ISO";
        Common::GlobalUnit = unit();
        Common::GlobalDataFile = "XavData|RUDO";
        Common::GlobalStandalone = false;
        MultiCBF::ResetMenu();
        MatDB::ResetModule();  // the material database is opened in this case's root
        Common::SetProcessEnd([](int code) { throw ProgramEnded{code}; });
        program = std::make_unique<BeamProgram>();
        program->model.Unit = unit();
        BeamGlb::NewBeam(program->model, "User defined");
        Common::SetProgram(program.get());
        main().Load();
        main().BeamLoaded();
        main().InitFrmMain();
        main().Show();
        win::recorder().clear();
    }
    void TearDown() override {
        program.reset();
        Common::SetProgram(nullptr);
        Common::SetProcessEnd({});
        Common::GlobalDataFile.clear();
        Common::GlobalUnit.clear();
        MatDB::ResetModule();
        BeamShellTest::TearDown();
    }
    virtual std::string unit() const { return "mm"; }

    frmBeamMain& main() { return program->frmMain; }
    // The first material of the database's table chosen with the window's material button.
    void ChooseFirstMaterial() {
        namespace fs = std::filesystem;
        const std::string install = std::getenv("TORQVANE_INSTALL");
        fs::copy(install + "/bin/Mat", root.native("data/Mat"), fs::copy_options::recursive);
        fs::copy_file(install + "/bin/matdb.lng", root.native("bin/matdb.lng"));
        forms::UiScript script(runtime);
        script.Load("key frmMatSelect.grdTable {ENTER}\n");  // the first row: S235JR
        script.Install();
        main().cmdSelMat.UserClick();
    }
    BeamModel& model() { return program->model; }
    // The messages shown since the last clear.
    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const win::Event& e : win::recorder().events("messagebox")) texts.push_back(e.field("text"));
        return texts;
    }
    static size_t Beeps() { return win::recorder().events("beep").size(); }
    // A person types into a box and leaves it (the focus moves to the tab strip).
    void Type(forms::Control& box, const std::string& text) {
        box.SetFocus();
        box.SetProperty("Text", text);
        main().TabStrip1.SetFocus();
    }
    // A person passes through a box without typing.
    void PassThrough(forms::Control& box) {
        box.SetFocus();
        main().TabStrip1.SetFocus();
    }

    std::unique_ptr<BeamProgram> program;
};

}  // namespace beamtest
