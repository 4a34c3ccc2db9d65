// The main window's captions from the program's messages: labels, copies of captions set
// earlier, access keys kept or dropped, tool tips of buttons, the instance in the title, and
// controls that the window does not have.

#include <gtest/gtest.h>

#include "beam/captions.h"
#include "beam_shell_fixture.h"
#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace beamtest {
namespace {

class CaptionedForm : public forms::Form {
public:
    CaptionedForm()
        : forms::Form("frmMain"),
          cmdRemove(*this, "cmdRemove"),
          cmdRemoveP(*this, "cmdRemoveP"),
          cmdDatabase(*this, "cmdDatabase"),
          cmdZat(*this, "cmdZat"),
          lblCalc(*this, "lblCalc"),
          lblUnit(*this, "lblUnit"),
          OptionRovina(*this, "OptionRovina"),
          Toolbar1(*this, "Toolbar1") {
        for (int i = 0; i <= 33; ++i) lblCalc.Create(i).SetCaption("design");
        for (int i = 0; i <= 2; ++i) OptionRovina.Create(i);
        for (int i : {0, 4, 13}) lblUnit.Create(i).SetCaption("design");
        Toolbar1.Add(-1, "open");
        Toolbar1.Add(-1, "wizard");
    }
    forms::CommandButton cmdRemove, cmdRemoveP, cmdDatabase, cmdZat;
    forms::ControlArray<forms::Label> lblCalc, lblUnit;
    forms::ControlArray<forms::OptionButton> OptionRovina;
    forms::Toolbar Toolbar1;
};

TEST_F(BeamShellTest, CaptionsComeFromTheMessages) {
    CaptionedForm form;
    BeamGlb::SetCaptions(form, false);
    EXPECT_EQ(form.Caption(), "Beam Calculation : 1");
    EXPECT_EQ(form.cmdRemove.Caption(), "Remove");
    EXPECT_EQ(form.cmdRemoveP.Caption(), "Remove");
    EXPECT_EQ(form.cmdDatabase.Caption(), MultiMsg::GetProgramMessage(46));
    EXPECT_EQ(form.cmdZat.Caption(), MultiMsg::GetProgramMessage(59));
    EXPECT_EQ(form.cmdZat.ToolTipText(), MultiMsg::GetProgramMessage(63));
    EXPECT_EQ(form.lblCalc(0).Caption(), MultiMsg::GetProgramMessage(79));
    EXPECT_EQ(form.lblCalc(23).Caption(), MultiMsg::GetProgramMessage(102));
    EXPECT_EQ(form.lblCalc(28).Caption(), form.lblCalc(7).Caption());
    // The plane options keep their access key, the labels show the text without it.
    EXPECT_EQ(form.OptionRovina(0).Caption(), "&XY");
    EXPECT_EQ(form.lblCalc(24).Caption(), "XY");
    EXPECT_EQ(form.lblCalc(32).Caption(), "XY");
    EXPECT_EQ(form.Toolbar1.Buttons("open").ToolTipText, MultiMsg::GetProgramMessage(2));
    EXPECT_EQ(form.Toolbar1.Buttons("wizard").ToolTipText, MultiMsg::GetCalcMessage(27));

    BeamGlb::SetCaptions(form, true);
    EXPECT_EQ(form.cmdDatabase.Caption(), MultiMsg::GetProgramMessage(47));
}

TEST_F(BeamShellTest, UnitLabelsOfBothSystems) {
    CaptionedForm form;
    BeamGlb::ShowUnitLabels(form, "in");
    EXPECT_EQ(form.lblUnit(0).Caption(), "psi");
    EXPECT_EQ(form.lblUnit(4).Caption(), "µin/lbf");  // a force is lbf, a mass lb
    BeamGlb::ShowUnitLabels(form, "");  // anything but "in" is metric
    EXPECT_EQ(form.lblUnit(0).Caption(), "MPa");
    EXPECT_EQ(form.lblUnit(13).Caption(), "mm");
}

}  // namespace
}  // namespace beamtest
