// frmMain: the shaft program's main window as its design holds it: menus, the shaft picture,
// the current element's controls (diameter, length, edges, the feature tab strip with one frame
// per feature type and the 70 feature parameter inputs), the element list and commands, and the
// calculation page. The window's own handlers are those the geometry editor relies on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/picturebox.h"

class ShaftEditor;

class frmMain : public forms::Form {
public:
    frmMain();
    ~frmMain() override;

    // The editor the window's handlers call (not owned); none: the handlers do nothing.
    void SetEditor(ShaftEditor* editor) { editor_ = editor; }

    // Puts every feature parameter input on its feature frame at its place (the pitch input 70
    // is created here); a step that fails is skipped.
    void PlaceParameterControls();
    // Every caption, menu text, tooltip, list and tab from the numbered messages, following the
    // calculation's standard (exactly "DIN" or any other). Runs once per window.
    void SetCaptions(const std::string& standard);

    // Menus.
    forms::Menu MNU_File, MNU_Open, MNU_Save, MNU_Prenos, MNU_Exit;
    forms::Menu mnu_Edit, mnu_Undo, mnu_Redo, MNU_Copy, MNU_Paste;
    forms::Menu MNU_Tools, MNU_Odmer, mnuToolsMesurePoly, mnuToolsRecord, mnuToolsHTMLRecord, mnu_units,
        mnu_english, mnu_metric, mnu_auto, mnu_InsPt, mnu_Pos, mnu_graf, mnuToolsOptionsSep, mnuToolsOptions;
    forms::Menu mnuHelp, mnuHelpContents, mnuHelpSearch, mnuHelpIndex, mnuHelpNul, mnuHelpShowVelbrant, mnuHelpAbout;

    forms::ImageList ImageList1;
    forms::Toolbar Toolbar;
    forms::PictureBox PictureShaft;

    // The current element.
    forms::Frame Frame2, Frame3;
    forms::ComboBox Combo28;  // the element list
    forms::CommandButton Command1, Command2, Command3, Command9, Command10, Command11, Command15, Command16;
    forms::ComboBox Combo1, Combo2, Combo60, Combo3, Combo4, Combo6, Combo7;
    forms::TabStrip TabStrip1, TabStrip2, TabStrip3;
    forms::ControlArray<forms::PictureBox> Picture1;
    forms::ControlArray<forms::Frame> fra;  // 1..17, one per feature type
    forms::ControlArray<forms::ComboBox> DCombo;  // 0 the template, 1..70 the feature parameters
    forms::ControlArray<forms::CheckBox> chkNormalizing;
    forms::ControlArray<forms::Image> image9, Image10;
    forms::TextBox txt66;
    forms::OptionButton Option1, Option2;
    forms::ComboBox cboThreadChar;
    forms::CommandButton Command14;
    forms::CheckBox chkShowGrooves, chkRoundValue;
    forms::CommandButton cmdInnerElAddLeft, cmdInnerElAddRight, cmdInnerElRemove;
    forms::TextBox Text1, txtMat;

    // The calculation page.
    forms::Frame FrameGlob, FramePodpor, FrameZat, FrameXP, FrameXZ;
    forms::CommandButton cmdRemoveP, cmdRemoveZ, cmdAddP, cmdAddZ, cmdCalc, cmdRotate, cmdSaveGraf, cmdNdx, cmdZat,
        cmdReport, cmdCenterZ, cmdCenterP;
    forms::ControlArray<forms::Label> lblCalc;
    forms::CheckBox CheckAx;
    forms::Label LabelX, LabelVal, lblPlaneY, lblPlaneZ;
    forms::ControlArray<forms::OptionButton> OptionRovina;
    forms::TabStrip CalcTab;
    forms::ComboBox ComboAlfa, ComboBear;
    forms::ControlArray<forms::CommandButton> cmdCenter, cmdNav;

private:
    // Labels that only take captions, made from their names (arrays with their indexes).
    void MakeLabels();
    void InstallHandlers();

    std::vector<std::unique_ptr<forms::Label>> labels_;
    std::vector<std::unique_ptr<forms::ControlArray<forms::Label>>> labelArrays_;
    ShaftEditor* editor_ = nullptr;
    bool captionsSet_ = false;
};
