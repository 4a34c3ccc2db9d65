// frmMain, the beam program's main window: the toolbar with the Calc and Database buttons, the
// beam picture, the tab strip with the element editor (tab 1), the supports and loads editor
// (tab 2), the text result (tab 3) and the graphs (tabs 4 to 11), the menus and the keys. The
// window edits the beam model it is given; the picture and the result tabs hook in through
// `hooks` (an empty hook does nothing).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "beam/beam_model.h"
#include "beam/box_limits.h"
#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/menu.h"
#include "forms/picturebox.h"
#include "shell/load_input.h"

class SectionLibrary;
class frmProfile;

class frmBeamMain : public forms::Form, public LoadInputHost {
public:
    // Program messages of the window.
    enum Message : int {
        kMsgTooManySupports = 111,
        kMsgTooManyLoads = 112,
        kMsgLastSupport = 114,
        kMsgLastLoad = 115,
        kMsgInvalidSection = 279,
        kMsgRecordNotWritten = 294,
        kMsgTooManyElements = 320,
        kMsgNoFreePlace = 321,
    };
    static constexpr int kTabs = 11;
    enum TabIndex : int { kTabBeam = 1, kTabInput = 2, kTabResult = 3, kTabFirstGraph = 4 };

    frmBeamMain(BeamModel& model, SectionLibrary& sections);
    ~frmBeamMain() override;

    BeamModel& Model() { return model_; }
    SectionLibrary& Sections() { return sections_; }

    // What the beam picture and the result tabs add to the window. They install their handlers
    // on the window's controls (PictureBeam, TabStrip1, cmdCalc, TextNdx, cmdNdx, FrameGraf...)
    // themselves and fill these hooks; every caller below goes through them.
    struct Hooks {
        std::function<void()> drawBeam;          // the beam picture redrawn
        std::function<void(int index)> calc;     // the Click of cmdCalc(index): calculate, show
        std::function<void()> drawGraf;          // the graph of the selected tab
        std::function<void()> initCalc;          // the result tabs prepared after a load
        // The beam calculated for a request of the user's (false: refused, said again however often).
        std::function<bool(bool requested)> calculate;
        std::function<void()> startWizard;       // the design wizard opened from the menu
    };
    Hooks hooks;

    // --- The window's public methods --------------------------------------------------------------
    // Once after the protocol was loaded: section type, current element, picture.
    void InitFrmMain();
    void cboSections_Click();
    double GetOptimalNearest(bool isSupport);
    double GetOptimalNearest_(bool isSupport);
    int16_t GetElementFromPos(double x, double& xrel);
    void cmdCalc_Click(int index);
    void DrawGraf();
    void DrawBeam();
    void grd_RowColChange();
    void InitCalc();
    void MoveP();
    void mnuToolsHTMLRecord_Click();
    void ShowCurrE();
    // The section type `index` shown for the current element, whose values stay (the wizard's
    // hand-back); the grid of the current type filled again at the element's row.
    void ShowSectionType(int index);
    void RestoreSectionGrid();
    void SetControlsByCurrElement();
    void ShowCurrP();
    void ShowCurrZ();
    void SetTextBetaState();
    // The frame of a tab shown, the others hidden; leaving the Beam tab fits the supports and
    // loads to the elements. The tab strip's Click until the result tabs install their own.
    void ShowTabFrame(int tab);
    // A copy of the current element inserted at position (1-based).
    void InsertElement(int position);
    void MoveZ();
    // Supports and loads fitted to the element table (the user leaves the Beam tab).
    void SyncInputWithElements();
    // The Add and Remove commands of supports and loads (also when their buttons are disabled:
    // the limits are told by a message).
    void AddSupport();
    void AddLoad();
    void RemoveSupport();
    void RemoveLoad();

    // After the beam was loaded from the protocol: the lists of elements, supports and loads,
    // the section-type menu (once) and the length list of the data file.
    void BeamLoaded();
    // The element list refilled with 1 .. the element count, the current element selected.
    void FillElementList();
    // A calculation file being opened: false (the file is refused and the beam stays) when it
    // holds more elements than the window can edit.
    bool AcceptOpenedFile(const std::string& protocol);

    // The tab reached by the last completed tab change (1 after the window is created).
    int RememberedTab = kTabBeam;
    // Set while a calculation file is opened, and while a paste runs.
    bool Opening = false;
    bool Pasting = false;
    // Set before the Database button's calculation: keep the shown tab.
    bool KeepViewOnCalc = false;

    // --- LoadInputHost: the 3D load dialog on the current load ---------------------------------
    forms::TextBox& MainLoadBox(Box box, int index) override;
    std::string LoadFrameCaption() override;
    int LoadCount() override;
    int CurrentLoad() override;
    Load3D GetLoad(int index) override;
    void SetLoad(int index, const Load3D& load) override;
    LoadDialogTexts DialogTexts() override;

    // --- Controls ------------------------------------------------------------------------------
    forms::Menu mnuFile, miOpen, miSave, miSep1, miExit;
    forms::Menu mnuClipboard, miCopy, miPaste;
    forms::Menu mnuTools, miMeasure, miMeasureProfile, miRecord, mnuToolsHTMLRecord, MNU_Wizard, mnuToolsOptionsSep,
        mnuToolsOptions;
    forms::Menu mnuHelp, mnuHelpShowVelbrant, mnuHelpNul, mnuHelpContents, mnuHelpIndex, mnuHelpSearch, mnuHelpSep,
        mnuHelpAbout;

    forms::ImageList ImageList1;
    forms::Toolbar Toolbar1;
    forms::ControlArray<forms::CommandButton> cmdCalc;  // 1 on the toolbar, 0 hidden on the Input tab
    forms::CommandButton cmdDatabase;
    forms::PictureBox PictureBeam;
    forms::TabStrip TabStrip1;

    // Tab 1: elements.
    forms::Frame FrameBeam, FramePart, FrameMat, FrameProp;
    forms::ComboBox ComboID;
    forms::CommandButton cmdAdd1, cmdRemove, cmdAdd2;
    forms::TextBox txtMat;
    forms::CommandButton cmdSelMat;
    forms::TextBox TextRo;
    forms::CheckBox CheckRo;
    forms::TextBox TextE, TextG, TextNdx;
    forms::CommandButton cmdNdx;
    forms::ComboBox cboSections, ComboL;
    forms::CommandButton cmdMeaL;
    forms::Frame frmUserProfile;
    forms::TextBox TextS;
    forms::ControlArray<forms::TextBox> TextJ, TextWo, TextEm;
    forms::TextBox TextJk, TextWk, TextBeta;
    forms::CheckBox CheckBeta;
    forms::CommandButton cmdCalcProfile, cmdRotate;
    forms::Grid grd;
    forms::CommandButton cmdProfiles, cmdMeasure;

    // Tab 2: supports and loads.
    forms::Frame FrameInput, FramePodpor, FrameXP, FrameZat, FrameXZ;
    forms::ComboBox ComboPID, ComboSIDP;
    forms::CommandButton cmdAddP, cmdRemoveP, cmdCenterP;
    forms::TextBox TextPx;
    forms::ControlArray<forms::TextBox> TextPp, TextV;
    forms::CheckBox CheckFix, CheckAx;
    forms::ComboBox ComboZID, ComboSIDZ;
    forms::CommandButton cmdAddZ, cmdRemoveZ, cmdCenterZ;
    forms::TextBox TextZx;
    forms::ControlArray<forms::TextBox> TextF, TextM, TextQ;
    forms::CommandButton cmdRotateZ, cmdZat;

    // Tab 3: the text result.
    forms::Frame FrameOutput;
    forms::TextBox txtReport;

    // Tabs 4 to 11: graphs.
    forms::Frame FrameGraf;
    forms::ControlArray<forms::OptionButton> OptionRovina;
    forms::PictureBox PictureGraf;
    forms::TextBox TextGrafX, TextGrafVal;
    forms::HScrollBar HScroll1;
    forms::Label lblValUnit;
    forms::CommandButton cmdSaveGraf;

    forms::ControlArray<forms::Label> lblCalc, lblUnit;
    forms::PictureBox picTMP;
    forms::CommonDialog CmDialog1;

    // The dialogs the window opens without waiting.
    std::unique_ptr<frmProfile> Profile;
    std::unique_ptr<frm3D> Load3DDialog;

private:
    void Design();
    void DesignElementTab();
    void DesignInputTab();
    void DesignResultTabs();
    // Every label and unit label at its input, the graph's read-out under the graph.
    void PlaceLabels();
    void DesignMenus();
    void FormLoad();
    void FormKeyPress(int& key);
    void ToolbarClick(const std::string& key);
    void InstallCommands();
    void InstallElementHandlers();
    void InstallSectionHandlers();
    void InstallInputHandlers();

    // Commands of the menus and the toolbar.
    void OpenCommand();
    void SaveCommand();
    void CopyCommand();
    void PasteCommand();
    void MeasureCommand();
    void MeasureProfileCommand();
    void RecordCommand();
    void WizardCommand();
    void DatabaseCommand();
    void UnloadWindow();

    // Element editing.
    void RemoveElement();
    void LengthLeft();
    void SelectMaterial();
    void MaterialBoxLeft(forms::TextBox& box);
    void MaterialBoxChanged();
    void SectionBoxLeft(forms::TextBox& box);
    void RotateSection();

    void AxialClicked();
    void FixedClicked();
    void SupportBoxLeft(forms::TextBox& box);
    void LoadBoxLeft(forms::TextBox& box);
    void CenterSupport();
    void CenterLoad();
    void RotateLoad();
    void OpenLoadDialog();

    // The text the program last put into a box: leaving a box whose text is still that stores
    // nothing, so passing through a box never rounds its field.
    void ShowValue(forms::Control& box, const std::string& text);
    bool UserChanged(forms::Control& box);
    // The list combos: Space opens the list, the blank is swallowed, Enter moves on; the number
    // combos also filter the other keys as fractions.
    void ListComboKeys(forms::ComboBox& combo);
    void NumberComboKeys(forms::ComboBox& combo);
    // The number typed into a box the user changed, within its limits (TakeBoxNumber); none when
    // the box is unchanged or blank (it shows its value again) or its text was refused (said).
    std::optional<double> TakenNumber(forms::Control& box, const BoxLimits& limits);

    BeamModel& model_;
    SectionLibrary& sections_;
    std::map<const forms::Control*, std::string> shown_;
    bool fillingValues_ = false;
    // Set while the window shows an element's section type and row: the element keeps the section
    // values it holds (stored or typed); only a type or row the user picks takes the table's.
    bool keepSection_ = false;
    void KeepingSection(const std::function<void()>& show);
    int openRefused_ = 0;  // the element count of a refused file
    std::string keyBuffer_;
};
