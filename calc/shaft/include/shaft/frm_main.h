// frmMain: the shaft program's main window as its design holds it: from top to bottom the
// toolbar with the calculate button, the wizard step header, the shaft picture, the element
// editor (fraDir: the current element's controls, the feature tab strip with one frame per
// feature type and the 70 feature parameter inputs) or in its place the calculation page
// (FrameCalc), and the wizard step buttons. Besides the design it holds the window's layout for
// any size, the switch between edit and calculation mode, its set-up at start and its life
// cycle. Other parts of the program reach it through the public members below.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/canvas.h"
#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/dialogs.h"
#include "forms/picturebox.h"
#include "forms/timer.h"

class ShaftEditor;
struct ShaftModel;
class frmPicZoom;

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

    // --- Start and life cycle ----------------------------------------------------------------
    // Prepares the window once per run after the shaft was loaded: the program's switches, the
    // feature parameter inputs, the texts, every element passed through the controls, the
    // element and hole lists, the layout, and the first undo level.
    void InitFrmMain();
    // Size and place from the program settings MainWidth, MainHeight, MainLeft, MainTop.
    void LoadDialogPos();
    // Ends the protocol without a result, once per run (closing raises it twice), and never
    // after the calculation was handed back.
    void CancelToHostOnce();
    void ProtocolHandedBack() { protocolEnded_ = true; }
    // Load, Resize, QueryUnload, Unload (the wizard's settings saved, the protocol ended, the
    // program ended), Exit and the window-place switch.
    void InstallLifeCycle(std::function<void()> saveWizardSettings);
    // The unit labels for "mm" or "in" (any other unit: mm).
    void SetUnitLabels(const std::string& unit);
    // The hole list: every inner element but the solid middle, ItemData its number.
    void RefillHoleList();
    // The bore row's list, inputs and picture after Undo or Redo restored the shaft.
    void ShowRestoredBores();

    // Rotacalc.ini [Settings] NoEdgePrepar: the edge inputs are covered.
    bool NoEdgePrepar = false;
    // Measuring in the CAD host is available.
    bool MeasureAvailable = false;
    // The input the measuring command fills (the dimension input that last had the focus).
    forms::Control* MeasureTarget = nullptr;

    // --- Layout -------------------------------------------------------------------------------
    // Lays the window out for its size: a normal window is held to its minimum size (scaled by
    // the font), the picture takes what the header, the editor and the step buttons leave; then
    // the shaft is redrawn (also for a minimised window).
    void LayOut();

    // --- Modes (edit: the element editor; calculation: the calculation page) -------------------
    // Non-zero: edit mode; 0: calculation mode.
    void SetRezim(int index);
    // Lines the supports and loads up with the element table (element lists, positions beyond
    // an element, bearing diameters not above the shaft's).
    void RezimVypocet();
    // The outer or the inner (holes) editor by the toolbar key "OuterShaftShoulder".
    void SwitchToEditMode();
    // --- The hole editor (inner elements) ----------------------------------------------------
    // The number of the solid middle inner element, the row made consistent with the outer
    // length first.
    int GetMiddleHole();
    // The length to store when hole n is asked to take newLength; a cut is shown with the
    // longest length that fits.
    double CheckHoleLength(int n, double newLength);
    // The holes refitted after the outer length changed; a hole that no longer fits is warned
    // about and gets length 0.
    void RepositeInnerElements();
    // The current inner element in the hole list and the hole inputs.
    void ShowCurrentInnerElement();
    // A hole added at the right or the left end.
    void AddHole(bool right);
    void EnableHoleInputs(bool on);
    void HoleDiameterEdited(bool lostFocus);
    void HoleLengthEdited(bool lostFocus);

    // Hooks of the parts that fill the calculation page and the measuring controls; each one
    // not installed does nothing.
    std::function<void()> ShowCurrP, ShowCurrZ, InitCalc;
    std::function<void(std::optional<bool>)> SetMeasureControls;
    // Entering edit mode: the results no longer belong to the data.
    std::function<void()> ResultsOutdated;

    // The smallest mouse movement on the shaft picture that counts as a drag, in its scale.
    float MinMove = 0;

    // --- Feature and edge tabs ------------------------------------------------------------------
    // An element of the shaft picture is being dragged; none: never.
    std::function<bool()> ElementDragging;
    // The size and angle inputs of the left (right) edge with their labels, shown as the kind
    // selected on the edge's tab strip asks: none for kind 1, a size for 4 and 5, both for 2, 3.
    void ShowEdgeInputs(bool left);

    // --- The feature picture zoom and the combo timer ------------------------------------------
    // A feature picture (an Image on a feature frame) at twice its size in frmPicZoom, titled
    // with the caption of the current element's feature frame.
    void ShowZoom(forms::Image& im);
    // The combo box whose text tmrCombo writes (its window handle; 0: none).
    long ComboTimerWindow = 0;
    // Once the Click has returned, `text` (formatted) goes into the box when the box is empty.
    void WriteBackLater(forms::ComboBox& box, const std::string& text);

    // Menus.
    forms::Menu MNU_File, MNU_Open, MNU_Save, MNU_Nul_0, MNU_Exit;
    forms::Menu mnu_Edit, mnu_Undo, mnu_Redo;
    forms::Menu MNU_Prenos, MNU_Copy, MNU_Paste;
    forms::Menu MNU_Tools, MNU_Odmer, mnuToolsMesurePoly, mnuToolsRecord, mnuToolsHTMLRecord, mnu_auto, mnu_graf,
        mnu_units, mnu_english, mnu_metric, mnu_InsPt, mnu_Pos, mnuToolsOptionsSep, mnuToolsOptions;
    forms::Menu mnuHelp, mnuHelpShowVelbrant, mnuHelpNul, mnuHelpContents, mnuHelpIndex, mnuHelpSearch, mnuHelpNul_2,
        mnuHelpAbout;

    forms::ImageList ImageList1, ImageList2, ImageList3;
    forms::Toolbar Toolbar;
    forms::CommandButton cmdCalc;  // on the toolbar
    // The wizard step header and the rule under it (Line1(3) grey, Line1(2) white); Line1(0)
    // and (1) rule the step buttons' bar.
    forms::Frame fraHeader;
    forms::ControlArray<forms::Label> lblStepDesc;
    forms::ControlArray<forms::Line> Line1;
    forms::PictureBox PictureShaft;
    forms::Frame fraDir;     // the element editor
    forms::Frame FrameCalc;  // the calculation page
    forms::Frame fraNav;     // the wizard step buttons cmdNav(0..5)
    forms::PictureBox picTMP;
    forms::Timer tmrMouseInPicture, tmrCombo;
    forms::CommonDialog CmDialog1;

    // The current element.
    forms::Frame Frame2, Frame3, frameHide;
    forms::ComboBox Combo28;  // the element list
    forms::CommandButton Command1, Command2, Command3, Command9, Command10, Command11, Command15, Command16;
    forms::ComboBox Combo1, Combo2, Combo60, Combo3, Combo4, Combo6, Combo7;
    forms::CommandButton cmdMeaD, cmdMeaL, cmdMeaED, cmdMeaER;
    forms::TabStrip TabStrip1, TabStrip2, TabStrip3, tabInnerElements;
    forms::ComboBox cboHoleDiameter, cboHoleLength, cboInnerElements;
    forms::ControlArray<forms::PictureBox> Picture1;
    forms::ControlArray<forms::Frame> fra;  // 1..17, one per feature type
    forms::ControlArray<forms::ComboBox> DCombo;  // 0 the template, 1..70 the feature parameters
    forms::ControlArray<forms::CheckBox> chkNormalizing;
    forms::ControlArray<forms::Image> image9, Image10;
    // The feature frames' pictures (undercuts F and G: image9 and Image10, one per standard).
    forms::Image Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8, Image11, Image12, Image13, Image14,
        Image15, Image16;
    forms::TextBox txt66;
    forms::OptionButton Option1, Option2;
    forms::ComboBox cboThreadChar;
    forms::CommandButton Command14;
    forms::CheckBox chkShowGrooves, chkRoundValue;
    forms::CommandButton cmdInnerElAddLeft, cmdInnerElAddRight, cmdInnerElRemove;
    forms::TextBox Text1, txtMat;

    // The calculation page: the tabs, the inputs (material, supports, loads), the text report
    // and the graphs.
    forms::TabStrip CalcTab;
    forms::Frame FrameInput, FrameOutput, FrameGraf;
    forms::Frame FrameGlob, FramePodpor, FrameZat, FrameXP, FrameXZ;
    forms::TextBox TextE, TextG, TextRo, TextBeta, TextNdx, TextPx, TextZx, TextPp, TextD, TextB;
    forms::ControlArray<forms::TextBox> TextF, TextM, TextQ;
    forms::CheckBox CheckRo, CheckBeta;
    forms::CommandButton cmdSelMat;
    forms::ComboBox ComboPID, ComboZID, ComboSIDP, ComboSIDZ;
    forms::TextBox txtReport, TextGrafX, TextGrafVal;
    forms::PictureBox PictureGraf;
    forms::HScrollBar HScroll1;
    forms::Label lblValUnit;
    forms::CommandButton cmdRemoveP, cmdRemoveZ, cmdAddP, cmdAddZ, cmdRotate, cmdSaveGraf, cmdNdx, cmdZat,
        cmdReport, cmdCenterZ, cmdCenterP;
    forms::ControlArray<forms::Label> lblCalc;
    forms::CheckBox CheckAx;
    forms::Label LabelX, LabelVal, lblPlaneY, lblPlaneZ;
    forms::ControlArray<forms::OptionButton> OptionRovina;
    forms::ComboBox ComboAlfa, ComboBear;
    forms::ControlArray<forms::CommandButton> cmdCenter, cmdNav;

    // The model the window shows (the editor's); nullptr before an editor is set.
    ShaftModel* Model();

private:
    // Labels that only take captions, made from their names (arrays with their indexes).
    void MakeLabels();
    void PlaceDesign();
    // The constants, supports and loads frames of the calculation page: every control at its
    // place, with its label and unit label.
    void PlaceCalcPageControls();
    // The current element's labels and units, and every control of the feature frames: each
    // parameter input with its label and unit label, the switches and buttons.
    void PlaceFeatureFrameControls();
    // The pictures of the feature and edge tabs (ImageList1).
    void DrawTabPictures();
    // The toolbar's pictures (ImageList3, 16 x 16 under their keys) and the drag cursors of the
    // element types (ImageList2, 32 x 32).
    void DrawToolbarPictures();
    void DrawDragCursors();
    // The side view of an element with feature picture n of ImageList1, in a 32 x 24 box.
    static void DrawElementSketch(forms::Canvas& c, int picture);
    void InstallHandlers();
    void InstallDimensionKeys();
    void InstallElementCommands();
    void InstallFeatureTabs();
    // The starting values of the feature type of the selected feature tab, stored into the
    // current element (the mouse released over the feature tab strip).
    void ApplyFeatureStartingValues();
    // The edge tab strip's tab is about to change: leaving kind 1 starts a small edge at 45°.
    void EdgeTabLeaving(bool left);
    void InstallHoleHandlers();
    void RedrawHoles();
    void EnterCalculationMode();
    void EnterEditMode();
    void InstallComboTimer();
    void ComboTimerTick();

    std::vector<std::unique_ptr<forms::Label>> labels_;
    std::vector<std::unique_ptr<forms::ControlArray<forms::Label>>> labelArrays_;
    ShaftEditor* editor_ = nullptr;
    bool captionsSet_ = false;
    bool framesPlaced_ = false;  // FrameInput and FrameOutput are placed once
    bool protocolEnded_ = false;
    bool comboTimerBusy_ = false;
    std::unique_ptr<frmPicZoom> picZoom_;
};
