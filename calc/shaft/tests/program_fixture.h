// The shaft program with its main window and editor on a fresh installation root that holds the
// data files, the standard-part tables open for a standard; and a shaft of three plain elements
// (20 x 30, 30 x 40, 40 x 50) with the second current.
#pragma once

#include <memory>
#include <string>

#include "shaft/feature_parameters.h"
#include "shaft/shaft_program.h"
#include "shaft/standard_tables.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/common.h"
#include "shell/xavcbf.h"

namespace shafttest {

class ProgramTest : public ShaftShellTest {
protected:
    void SetUp() override {
        ShaftShellTest::SetUp();
        ASSERT_TRUE(root.copyFromInstall("data"));
        ASSERT_EQ(XavCBF::InitData(Common::GlobalDataHandle, 0), 1);
        ASSERT_EQ(XavCBF::SetDataFile(Common::GlobalDataHandle, "rotacalc"), 1);
        Start("ISO", "mm");
    }
    void TearDown() override {
        program.reset();
        XavCBF::CloseData(Common::GlobalDataHandle);
        ShaftShellTest::TearDown();
    }
    void Start(const std::string& standard, const std::string& unit) {
        program.reset();
        Common::GlobalStandard = standard;
        Database::OpenStandardTables(standard);
        GlobalHridel::InitParameterTable(standard, Database::StandardTables());
        program = std::make_unique<ShaftProgram>();
        form().PlaceParameterControls();
        form().SetCaptions(standard);
        program->model = MakeShaft({{20, 30}, {30, 40}, {40, 50}});
        model().Unit = unit;
        model().MinDimensionStep = unit == "in" ? 0.004f : 0.01f;
        for (int i = 1; i <= 3; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) model().Outer(i).at(n) = 1;
        model().CurrentElement = 2;
        form().Show();
        editor().RefillElementList();
        editor().ShowElementInControls();
    }
    // The current element takes a feature type and the standard-size flag, and is shown.
    void Feature(int type, bool standard) {
        current().at(kFeatureType) = type;
        current().at(kStandardSize) = standard ? 1 : 0;
        editor().ShowElementInControls();
    }
    // A diameter (or length) typed and the input left.
    void Type(forms::ComboBox& box, const std::string& text) {
        box.SetText(text);
        box.OnLostFocus();
    }
    frmMain& form() { return program->frmMain; }
    ShaftEditor& editor() { return program->editor; }
    ShaftModel& model() { return program->model; }
    ShaftElement& current() { return model().Outer(model().CurrentElement); }
    std::unique_ptr<ShaftProgram> program;
};

}  // namespace shafttest
