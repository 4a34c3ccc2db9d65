// The main window's design (controls, menus, toolbar, tabs), its Load (the layout from the
// window's size), the keys it sees first, and the load table as the 3D load dialog reads it.

#include "beam/frm_main.h"

#include <exception>

#include "assistant/context_menu.h"
#include "beam/captions.h"
#include "beam/frm_profile.h"
#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/font_setting.h"
#include "shell/ini.h"
#include "shell/multimsg.h"
#include "shell/startup.h"
#include "shell/tools0.h"
#include "shell/skip_step.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace {

// The order is the tab order: entry 0 belongs to tab 1. It has to agree with the kTab constants,
// since ShowTabFrame picks the frame by tab number. Too many captions do not compile, but too few
// leave null pointers at the end.
const char* const kTabCaptions[frmBeamMain::kTabs] = {"Beam",    "Input",      "Result", "Force", "Moment", "Rotation",
                                                      "Deflection", "Bend", "Shear",  "Torsion", "Tension"};

}  // namespace

// Builds the window in a fixed order: controls, design, dialogs, handlers. Control arrays such as
// TextJ get no container here; it is given for each box when the design creates it.
frmBeamMain::frmBeamMain(BeamModel& model, SectionLibrary& sections)
    : forms::Form("frmMain"),
      mnuFile(*this, "mnuFile"),
      miOpen(*this, "miOpen", &mnuFile),
      miSave(*this, "miSave", &mnuFile),
      miSep1(*this, "miSep1", &mnuFile),
      miExit(*this, "miExit", &mnuFile),
      mnuClipboard(*this, "mnuClipboard"),
      miCopy(*this, "miCopy", &mnuClipboard),
      miPaste(*this, "miPaste", &mnuClipboard),
      mnuTools(*this, "mnuTools"),
      miMeasure(*this, "miMeasure", &mnuTools),
      miMeasureProfile(*this, "miMeasureProfile", &mnuTools),
      miRecord(*this, "miRecord", &mnuTools),
      mnuToolsHTMLRecord(*this, "mnuToolsHTMLRecord", &mnuTools),
      MNU_Wizard(*this, "MNU_Wizard", &mnuTools),
      mnuToolsOptionsSep(*this, "mnuToolsOptionsSep", &mnuTools),
      mnuToolsOptions(*this, "mnuToolsOptions", &mnuTools),
      mnuHelp(*this, "mnuHelp"),
      mnuHelpShowVelbrant(*this, "mnuHelpShowVelbrant", &mnuHelp),
      mnuHelpNul(*this, "mnuHelpNul", &mnuHelp),
      mnuHelpContents(*this, "mnuHelpContents", &mnuHelp),
      mnuHelpIndex(*this, "mnuHelpIndex", &mnuHelp),
      mnuHelpSearch(*this, "mnuHelpSearch", &mnuHelp),
      mnuHelpSep(*this, "mnuHelpSep", &mnuHelp),
      mnuHelpAbout(*this, "mnuHelpAbout", &mnuHelp),
      ImageList1(*this, "ImageList1"),
      Toolbar1(*this, "Toolbar1"),
      cmdCalc(*this, "cmdCalc"),
      cmdDatabase(*this, "cmdDatabase", &Toolbar1),
      PictureBeam(*this, "PictureBeam"),
      TabStrip1(*this, "TabStrip1"),
      FrameBeam(*this, "FrameBeam"),
      FramePart(*this, "FramePart", &FrameBeam),
      FrameMat(*this, "FrameMat", &FrameBeam),
      FrameProp(*this, "FrameProp", &FrameBeam),
      ComboID(*this, "ComboID", &FramePart),
      cmdAdd1(*this, "cmdAdd1", &FramePart),
      cmdRemove(*this, "cmdRemove", &FramePart),
      cmdAdd2(*this, "cmdAdd2", &FramePart),
      txtMat(*this, "txtMat", &FrameMat),
      cmdSelMat(*this, "cmdSelMat", &FrameMat),
      TextRo(*this, "TextRo", &FrameMat),
      CheckRo(*this, "CheckRo", &FrameMat),
      TextE(*this, "TextE", &FrameMat),
      TextG(*this, "TextG", &FrameMat),
      TextNdx(*this, "TextNdx", &FrameMat),
      cmdNdx(*this, "cmdNdx", &FrameMat),
      cboSections(*this, "cboSections", &FrameProp),
      ComboL(*this, "ComboL", &FrameProp),
      cmdMeaL(*this, "cmdMeaL", &FrameProp),
      frmUserProfile(*this, "frmUserProfile", &FrameProp),
      TextS(*this, "TextS", &frmUserProfile),
      TextJ(*this, "TextJ"),
      TextWo(*this, "TextWo"),
      TextEm(*this, "TextEm"),
      TextJk(*this, "TextJk", &frmUserProfile),
      TextWk(*this, "TextWk", &frmUserProfile),
      TextBeta(*this, "TextBeta", &frmUserProfile),
      CheckBeta(*this, "CheckBeta", &frmUserProfile),
      cmdCalcProfile(*this, "cmdCalcProfile", &frmUserProfile),
      cmdRotate(*this, "cmdRotate", &frmUserProfile),
      grd(*this, "grd", &FrameProp),
      cmdProfiles(*this, "cmdProfiles", &FrameProp),
      cmdMeasure(*this, "cmdMeasure", &FrameProp),
      FrameInput(*this, "FrameInput"),
      FramePodpor(*this, "FramePodpor", &FrameInput),
      FrameXP(*this, "FrameXP", &FramePodpor),
      FrameZat(*this, "FrameZat", &FrameInput),
      FrameXZ(*this, "FrameXZ", &FrameZat),
      ComboPID(*this, "ComboPID", &FramePodpor),
      ComboSIDP(*this, "ComboSIDP", &FrameXP),
      cmdAddP(*this, "cmdAddP", &FramePodpor),
      cmdRemoveP(*this, "cmdRemoveP", &FramePodpor),
      cmdCenterP(*this, "cmdCenterP", &FrameXP),
      TextPx(*this, "TextPx", &FrameXP),
      TextPp(*this, "TextPp"),
      TextV(*this, "TextV"),
      CheckFix(*this, "CheckFix", &FramePodpor),
      CheckAx(*this, "CheckAx", &FramePodpor),
      ComboZID(*this, "ComboZID", &FrameZat),
      ComboSIDZ(*this, "ComboSIDZ", &FrameXZ),
      cmdAddZ(*this, "cmdAddZ", &FrameZat),
      cmdRemoveZ(*this, "cmdRemoveZ", &FrameZat),
      cmdCenterZ(*this, "cmdCenterZ", &FrameXZ),
      TextZx(*this, "TextZx", &FrameXZ),
      TextF(*this, "TextF"),
      TextM(*this, "TextM"),
      TextQ(*this, "TextQ"),
      cmdRotateZ(*this, "cmdRotateZ", &FrameZat),
      cmdZat(*this, "cmdZat", &FrameZat),
      FrameOutput(*this, "FrameOutput"),
      txtReport(*this, "txtReport", &FrameOutput),
      FrameGraf(*this, "FrameGraf"),
      OptionRovina(*this, "OptionRovina"),
      PictureGraf(*this, "PictureGraf", &FrameGraf),
      TextGrafX(*this, "TextGrafX", &FrameGraf),
      TextGrafVal(*this, "TextGrafVal", &FrameGraf),
      HScroll1(*this, "HScroll1", &FrameGraf),
      lblValUnit(*this, "lblValUnit", &FrameGraf),
      cmdSaveGraf(*this, "cmdSaveGraf", &FrameGraf),
      lblCalc(*this, "lblCalc"),
      lblUnit(*this, "lblUnit"),
      picTMP(*this, "picTMP"),
      CmDialog1(*this, "CmDialog1"),
      model_(model),
      sections_(sections) {
    // Comes before the handlers are installed, so the check values and texts set by the design do
    // not reach the model through them.
    Design();
    Profile = std::make_unique<frmProfile>(model_, *this);
    // The 3D dialog gets this window as its host and works on the loads through GetLoad, SetLoad
    // and the other methods at the end of the file.
    Load3DDialog = std::make_unique<frm3D>(*this);
    OnInitialize = [this] { RememberedTab = kTabBeam; };
    OnLoad = [this] { FormLoad(); };
    // The result tab may be selected while its frame is still hidden. The window then returns to
    // the Beam tab instead of showing an empty one.
    OnActivate = [this] {
        if (TabStrip1.SelectedIndex() == kTabResult && !FrameOutput.Visible()) TabStrip1.Select(kTabBeam);
    };
    // Reaches the window whichever control has the focus, because FormLoad turns on the key
    // preview.
    OnKeyDown = [](int& key, int&) {
        if (key == forms::vbKeyF1) Tools0::ShowHelpContents();
    };
    OnKeyPress = [this](int& key) { FormKeyPress(key); };
    // The cancel argument is not touched, so closing goes on after the host has been told.
    OnQueryUnload = [](int&, int) { WizUtils::CancelToHost(); };
    OnUnload = [this](int&) { UnloadWindow(); };
    InstallCommands();
    InstallElementHandlers();
    InstallSectionHandlers();
    InstallInputHandlers();
    TabStrip1.OnClick = [this] { ShowTabFrame(TabStrip1.SelectedIndex()); };
}

// Defined here, where the dialog classes are complete, because the unique pointers need that to
// delete what they hold.
frmBeamMain::~frmBeamMain() = default;

void frmBeamMain::Design() {
    DesignMenus();

    Toolbar1.SetImageList(&ImageList1);
    // The keys are how the other methods find the buttons: the length box, for example, asks for
    // "measure". Renaming one here means changing those places too.
    for (const char* key : {"wizard", "open", "save", "copy", "paste", "measure"}) Toolbar1.Add(-1, key);
    // The separator has a key of its own, so that FormLoad can hide it together with the measure
    // button.
    Toolbar1.Add(-1, "sepmea", "", forms::tbrSeparator);
    for (const char* key : {"record", "HTMLrecord", "help"}) Toolbar1.Add(-1, key);
    Toolbar1.Move(0, 0, 10500, 360);
    // Element 1 of the array is the button on the toolbar. Element 0 is created, hidden, in
    // DesignInputTab, and cmdCalc_Click passes the index on to the hook.
    cmdCalc.Create(1, &Toolbar1).Move(7440, 15, 1320, 330);
    cmdCalc(1).SetCaption("Calc");
    cmdDatabase.Move(8820, 15, 1500, 330);
    cmdDatabase.SetCaption("Database");

    // With auto redraw the picture keeps what was drawn, so uncovering the window does not call
    // for a new drawing.
    PictureBeam.SetAutoRedraw(true);
    PictureBeam.SetBackColor(forms::vbWhite);
    PictureBeam.Scale(0, 0, 1439.933, 542.9474);
    picTMP.SetAutoRedraw(true);
    picTMP.SetVisible(false);
    CmDialog1.Filter = "*.cal|*.cal";

    // Tabs count from 1 and the captions from 0, hence the shift by one.
    for (int i = 1; i <= kTabs; ++i) TabStrip1.Add(-1, "", kTabCaptions[i - 1]);
    for (forms::Frame* frame : {&FrameBeam, &FrameInput, &FrameOutput, &FrameGraf}) frame->SetBorderStyle(0);
    DesignElementTab();
    DesignInputTab();
    DesignResultTabs();
    // Has to come after the tab designs, because the label arrays are created in DesignElementTab
    // at 0, 0.
    PlaceLabels();
    // Leaves the element frame as the one visible, which matches the remembered Beam tab.
    // ShowTabFrame changes the frames from then on.
    for (forms::Frame* frame : {&FrameInput, &FrameOutput, &FrameGraf}) frame->SetVisible(false);
}

void frmBeamMain::DesignMenus() {
    // The entries refer to the menu members themselves, so the loop below sets the real menus and
    // not copies. A caption of "-" makes a separator line; in the shortcuts ^ stands for Ctrl and
    // + for Shift.
    struct Item {
        forms::Menu& menu;
        const char* caption;
        const char* shortcut;
    };
    const Item items[] = {
        {mnuFile, "File", ""},
        {miOpen, "Open", "^O"},
        {miSave, "Save as", "^S"},
        {miSep1, "-", ""},
        {miExit, "Exit", ""},
        {mnuClipboard, "Clipboard", ""},
        {miCopy, "Copy", "^{F11}"},
        {miPaste, "Paste", "^{F12}"},
        {mnuTools, "Tools", ""},
        {miMeasure, "Measure", ""},
        {miMeasureProfile, "Measure Profile", ""},
        {miRecord, "Record", "^P"},
        {mnuToolsHTMLRecord, "HTML Record", "^H"},
        {MNU_Wizard, "Designer/Engineer level...", "^W"},
        {mnuToolsOptionsSep, "-", ""},
        {mnuToolsOptions, "Options...", ""},
        {mnuHelp, "Help", ""},
        {mnuHelpShowVelbrant, "Assistant", "+{F1}"},
        {mnuHelpNul, "-", ""},
        {mnuHelpContents, "Contents", "{F1}"},
        {mnuHelpIndex, "Index", ""},
        {mnuHelpSearch, "Search", ""},
        {mnuHelpSep, "-", ""},
        {mnuHelpAbout, "About", ""},
    };
    for (const Item& item : items) {
        item.menu.SetCaption(item.caption);
        item.menu.SetShortcut(item.shortcut);
    }
}

void frmBeamMain::DesignElementTab() {
    FramePart.Move(60, 0, 2500, 1300);
    FramePart.SetCaption("Part");
    ComboID.SetStyle(forms::vbComboDropdownList);
    ComboID.Move(120, 240, 900, 315);
    cmdAdd1.Move(1140, 240, 1260, 315);
    cmdAdd1.SetCaption("Add before");
    cmdRemove.Move(1140, 570, 1260, 315);
    cmdRemove.SetCaption("Remove");
    cmdAdd2.Move(1140, 900, 1260, 315);
    cmdAdd2.SetCaption("Add after");

    FrameMat.Move(60, 1380, 2500, 2865);
    FrameMat.SetCaption("Material");
    txtMat.Move(120, 240, 1860, 285);
    // The name cannot be typed. It comes from the chosen database material, or from the message
    // that MaterialBoxLeft sets once a value was typed.
    txtMat.SetLocked(true);
    cmdSelMat.Move(2040, 240, 345, 285);
    cmdSelMat.SetCaption("...");
    // Rows and boxes go together by position, so both lists must change together. The density's
    // row, 1320, is also that of its check box.
    const double rows[] = {600, 960, 1320};
    forms::TextBox* boxes[] = {&TextE, &TextG, &TextRo};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->Move(840, rows[i], 1000, 285);
        boxes[i]->SetMaxLength(8);
    }
    CheckRo.Move(120, 1320, 255, 285);
    // Only the starting state of the control. No handler is installed yet, so the model's flag is
    // not written; BeamLoaded later sets the tick from the model.
    CheckRo.SetValue(1);
    TextNdx.Move(840, 1740, 1000, 285);
    TextNdx.SetMaxLength(5);
    TextNdx.SetText("600");
    cmdNdx.Move(1900, 1740, 480, 285);
    cmdNdx.SetCaption("...");

    FrameProp.Move(2640, 0, 7500, 2865);
    FrameProp.SetCaption("Properties");
    cboSections.SetStyle(forms::vbComboDropdownList);
    cboSections.Move(120, 240, 3000, 315);
    ComboL.Move(4200, 240, 1400, 315);
    cmdMeaL.Move(5660, 240, 480, 315);
    cmdMeaL.SetCaption("...");
    // Takes the same rectangle as the grid of standard parts below. The two replace each other,
    // and cboSections_Click shows one and hides the other.
    frmUserProfile.Move(120, 600, 7260, 2200);
    frmUserProfile.SetBorderStyle(0);
    TextS.Move(900, 0, 1300, 285);
    for (int i = 0; i < 2; ++i) {
        // One column for each axis: 900 and 2300, which leaves a gap of 100 beside boxes 1300
        // wide.
        const double left = 900 + 1400 * i;
        // The array index is also the index into the element's J and W, and SectionBoxLeft reads
        // it back from the box that was left.
        TextJ.Create(i, &frmUserProfile).Move(left, 720, 1300, 285);
        TextWo.Create(i, &frmUserProfile).Move(left, 1080, 1300, 285);
        TextEm.Create(i, &frmUserProfile).Move(left, 1440, 1300, 285);
    }
    TextJk.Move(4500, 720, 1300, 285);
    TextWk.Move(4500, 1080, 1300, 285);
    TextBeta.Move(4500, 1440, 1300, 285);
    TextBeta.SetMaxLength(7);
    for (forms::TextBox* box : {&TextS, &TextJk, &TextWk}) box->SetMaxLength(11);
    // Has to follow the Create calls, since ForEach can only reach boxes that exist.
    for (auto* array : {&TextJ, &TextWo, &TextEm}) array->ForEach([](forms::TextBox& box) { box.SetMaxLength(11); });
    CheckBeta.Move(4200, 1440, 255, 285);
    CheckBeta.SetValue(1);
    cmdCalcProfile.Move(4500, 0, 1300, 315);
    cmdCalcProfile.SetCaption("Sections...");
    cmdRotate.Move(4500, 1800, 1300, 315);
    cmdRotate.SetCaption("Rotate Section");
    grd.Move(120, 600, 7260, 2200);
    // Starts hidden, as it covers the own-section boxes, until a standard type is chosen.
    grd.SetVisible(false);
    cmdProfiles.Move(120, 3810, 1300, 315);
    cmdProfiles.SetCaption("Profiles");
    cmdMeasure.Move(1500, 3810, 1300, 315);
    cmdMeasure.SetCaption("Measure");

    // Labels of the boxes (captions from the messages) and of the units.
    for (int i = 0; i <= 33; ++i) lblCalc.Create(i).Move(0, 0, 700, 255);
    for (int i = 0; i <= 18; ++i) lblUnit.Create(i).Move(0, 0, 700, 255);
}

void frmBeamMain::DesignInputTab() {
    // The support and the load frames share their upper part: the list, Add, Remove, and the
    // position frame with the element, the position and its centring button.
    struct ItemFrame {
        forms::Frame& frame;
        const char* caption;
        double left, width;
        forms::ComboBox& list;
        forms::CommandButton &add, &remove;
        forms::Frame& place;
        forms::ComboBox& element;
        forms::TextBox& position;
        forms::CommandButton& centre;
    };
    const ItemFrame frames[] = {
        {FramePodpor, "Support", 60, 4900, ComboPID, cmdAddP, cmdRemoveP, FrameXP, ComboSIDP, TextPx, cmdCenterP},
        {FrameZat, "Load", 5040, 5100, ComboZID, cmdAddZ, cmdRemoveZ, FrameXZ, ComboSIDZ, TextZx, cmdCenterZ},
    };
    for (const ItemFrame& f : frames) {
        // The support frame ends at 60 + 4900 = 4960 and the load frame starts at 5040. Changing a
        // width in the table means checking this gap.
        f.frame.Move(f.left, 0, f.width, 2865);
        f.frame.SetCaption(f.caption);
        f.list.SetStyle(forms::vbComboDropdownList);
        f.list.Move(120, 240, 900, 315);
        f.add.Move(1140, 240, 1000, 315);
        f.add.SetCaption("Add");
        f.remove.Move(2220, 240, 1000, 315);
        f.remove.SetCaption("Remove");
        // The width follows that of the outer frame: 4600 for supports and 4800 for loads.
        f.place.Move(120, 660, f.width - 300, 700);
        f.place.SetCaption("Position");
        f.element.SetStyle(forms::vbComboDropdownList);
        f.element.Move(120, 270, 900, 315);
        f.position.Move(1140, 270, 1300, 285);
        f.centre.Move(2520, 270, 480, 285);
        f.centre.SetCaption("1/2");
    }
    for (int i = 0; i < 2; ++i) {
        // Two boxes to a row, starting at 1140 and 2540.
        TextPp.Create(i, &FramePodpor).Move(1140 + 1400 * i, 1500, 1300, 285);
        TextV.Create(i, &FramePodpor).Move(1140 + 1400 * i, 1860, 1300, 285);
    }
    CheckFix.Move(120, 2280, 2000, 285);
    CheckFix.SetCaption("Fixed");
    CheckAx.Move(2220, 2280, 2000, 285);
    CheckAx.SetCaption("Axial");

    for (int i = 0; i < 3; ++i) {
        // Three columns at 1140, 2440 and 3740, with the index as the component in ZF and ZM.
        // MainLoadBox hands out these boxes by the same index.
        TextF.Create(i, &FrameZat).Move(1140 + 1300 * i, 1500, 1200, 285);
        TextM.Create(i, &FrameZat).Move(1140 + 1300 * i, 1860, 1200, 285);
    }
    // ZQ has two components, so the third column of this row is free, and the Rotate button below
    // uses it at 3740.
    for (int i = 0; i < 2; ++i) TextQ.Create(i, &FrameZat).Move(1140 + 1300 * i, 2220, 1200, 285);
    cmdRotateZ.Move(3740, 2220, 1200, 315);
    cmdRotateZ.SetCaption("Rotate");
    cmdZat.Move(3740, 2520, 1200, 315);
    cmdZat.SetCaption("3D");
    // The second member of the calculation buttons, hidden from the start; the visible one sits on
    // the toolbar.
    cmdCalc.Create(0, &FrameInput).SetVisible(false);
}

void frmBeamMain::DesignResultTabs() {
    txtReport.SetMultiLine(true);
    txtReport.SetScrollBars(2);
    // The font is a copy, so the changes take effect only through SetFont below. A fixed-pitch
    // face keeps the columns of a text report aligned.
    forms::Font courier = txtReport.GetFont();
    courier.SetName("Courier New");
    courier.SetSize(8.25);
    txtReport.SetFont(courier);

    const char* planes[] = {"XY", "XZ", "Suma"};
    for (int i = 0; i < 3; ++i) {
        forms::OptionButton& option = OptionRovina.Create(i, &FrameGraf);
        option.Move(120 + 900 * i, 60, 800, 255);
        option.SetCaption(planes[i]);
    }
    PictureGraf.SetAutoRedraw(true);
    PictureGraf.SetBackColor(forms::vbWhite);
    // Both boxes only display values on the graph tabs, so typing in them is blocked.
    TextGrafX.SetLocked(true);
    TextGrafVal.SetLocked(true);
    cmdSaveGraf.SetCaption("Save");
}

// Each step is guarded by itself, so one failure does not keep the window from opening. The order
// matters: positions are worked out from controls placed earlier, and the first element is shown
// once the layout stands.
void frmBeamMain::FormLoad() {
    SetCaption("Beam");
    SetBorderStyle(forms::vbFixedSingle);
    SetMaxButton(false);
    // The window gets keys before the control in focus does. Both F1 and FormKeyPress depend on
    // it.
    SetKeyPreview(true);
    SkipStep([&] { BeamGlb::SetCaptions(*this, Common::GlobalRecalc); });
    SkipStep([&] { BeamGlb::ShowUnitLabels(*this, model_.Unit); });
    // Sets which section panel is visible. KeepingSection prevents a grid row from overwriting the
    // element's stored values on the way.
    KeepingSection([&] { SkipStep([&] { cboSections_Click(); }); });
    SkipStep([&] {
        if (MultiMsg::GetProgramMessage(64) == "JP") mnuHelpAbout.SetVisible(false);
    });
    SkipStep([&] { Move(900, 600, 10590, 8470); });
    // Read after the window was resized, because the widths below follow from the new inner size.
    const double inner = ScaleWidth();
    // Starts under the toolbar at 0 + 330 + 60 = 390, using the Database button's height as the
    // height of the bar.
    SkipStep([&] { PictureBeam.Move(60, Toolbar1.Top() + cmdDatabase.Height() + 60, inner - 120, 2370); });
    // Follows from the picture above: 390 + 2370 + 45 = 2805.
    SkipStep([&] { TabStrip1.Move(30, PictureBeam.Top() + PictureBeam.Height() + 45, inner - 60, 4980); });
    SkipStep([&] {
        // The graph frame fills the strip's client area with a small margin. The other three
        // frames are measured from it, so it has to be placed first.
        FrameGraf.Move(TabStrip1.Left() + 60, TabStrip1.ClientTop() + 30, TabStrip1.Width() - 120,
                       TabStrip1.ClientHeight() - 60);
    });
    SkipStep([&] {
        FrameBeam.Move(FrameGraf.Left() + 60, FrameGraf.Top() + 15, FrameGraf.Width() - 120, FrameGraf.Height() - 30);
        // The input and result frames lie over the element frame at the same place, which works
        // because ShowTabFrame shows one frame at a time.
        FrameInput.Move(FrameBeam.Left(), FrameBeam.Top(), FrameBeam.Width(), FrameBeam.Height());
        FrameOutput.Move(FrameBeam.Left(), FrameBeam.Top(), FrameBeam.Width() - 15, FrameBeam.Height() - 30);
        txtReport.Move(0, 0, FrameOutput.Width(), FrameOutput.Height());
    });
    // Leaves 360 at the top for the plane buttons, which end at 60 + 255 = 315, and 540 at the
    // bottom of the frame.
    SkipStep([&] { PictureGraf.Move(0, 360, FrameGraf.Width(), FrameGraf.Height() - 900); });
    SkipStep([&] {
        // When measuring is disabled, its menu item, toolbar button, separator and both buttons on
        // the element tab disappear together.
        const bool measuring = !Cbase::IsMeasureDisabled();
        miMeasure.SetVisible(measuring);
        Toolbar1.Buttons("measure").Visible = measuring;
        Toolbar1.Buttons("sepmea").Visible = measuring;
        cmdMeaL.SetVisible(measuring);
        cmdMeasure.SetVisible(measuring);
        const std::string section =
            ini::ReadString(Common::GetAppPath() + "Rundholm.ini", "CALC", "MeasureSection", "0");
        // Measuring a profile needs measuring as such and also a non-zero number in the settings.
        // A missing entry reads as "0" and hides the item; text that is not a number leaves it
        // unchanged.
        if (!measuring) miMeasureProfile.SetVisible(false);
        else if (vbrt::IsNumeric(section)) miMeasureProfile.SetVisible(vbrt::Val(section) != 0);
    });
    SkipStep([&] { ShowCurrE(); });
    SkipStep([&] { DrawBeam(); });
    SkipStep([&] { TabStrip1.Select(kTabBeam); });
    SkipStep([&] { FontSetting::ApplyFonts(*this, false); });
    SkipStep([&] {
        for (forms::Control* box : std::initializer_list<forms::Control*>{&ComboL, &TextPx, &TextZx})
            modContextMenu::AttachContextMenu(*box, hWnd());
    });
    SkipStep([&] { Common::SetupToolsMenus(true); });
}

// The key is only looked at and not changed, so the typed letter still reaches the control in
// focus.
void frmBeamMain::FormKeyPress(int& key) {
    // The diagnostic word GLOBALDATA typed anywhere: the protocol name to the clipboard and the
    // calculation's global values in a box.
    const std::string typed = vbrt::UCase(std::string(1, static_cast<char>(key)));
    // The string holds the different letters of the word, each once. Another character empties the
    // buffer, so GLOB, a blank and ALDATA do not add up to the word.
    if (vbrt::InStr("GLOBADT", typed) > 0) keyBuffer_ += typed;
    else keyBuffer_.clear();
    // Keeps the last ten characters, the length of the word. An extra A typed first drops out at
    // the front, and AGLOBALDATA is still recognised.
    if (keyBuffer_.size() > 10) keyBuffer_ = keyBuffer_.substr(keyBuffer_.size() - 10);
    if (keyBuffer_ != "GLOBALDATA") return;
    keyBuffer_.clear();
    forms::Clipboard().Clear();
    forms::Clipboard().SetText(Common::GlobalProtocolName);
    forms::MsgBox("GlobalProtocolName = " + Common::GlobalProtocolName + "\nGlobalStandard = " +
                  Common::GlobalStandard + "\nGlobalRecalc= " + (Common::GlobalRecalc ? "True" : "False"));
}

void frmBeamMain::ShowTabFrame(int tab) {
    // RememberedTab still holds the tab being left, so it may only be updated after this test.
    // Leaving the Beam tab brings the input tab in line with the changed elements before it is
    // shown.
    if (RememberedTab == kTabBeam && tab != kTabBeam) SyncInputWithElements();
    FrameBeam.SetVisible(tab == kTabBeam);
    FrameInput.SetVisible(tab == kTabInput);
    FrameOutput.SetVisible(tab == kTabResult);
    // The graph tabs share one frame, so their numbers must stay together at the end of the tab
    // order.
    FrameGraf.SetVisible(tab >= kTabFirstGraph);
    RememberedTab = tab;
    DrawBeam();
}

// --- Hooks of the picture and the result tabs ----------------------------------------------------

void frmBeamMain::DrawBeam() {
    // FormLoad and the tab change draw without asking whether a hook is set; without one the call
    // does nothing. The hooks below are treated the same way.
    if (hooks.drawBeam) hooks.drawBeam();
}

void frmBeamMain::cmdCalc_Click(int index) {
    if (hooks.calc) hooks.calc(index);
}

void frmBeamMain::DrawGraf() {
    if (hooks.drawGraf) hooks.drawGraf();
}

void frmBeamMain::InitCalc() {
    if (hooks.initCalc) hooks.initCalc();
}

// --- The load table for the 3D load dialog -------------------------------------------------------

forms::TextBox& frmBeamMain::MainLoadBox(Box box, int index) {
    switch (box) {
    case Box::F: return TextF(index);
    case Box::M: return TextM(index);
    // Everything except F and M ends here. There are only two Q boxes, so the index must be 0 or
    // 1, while F and M go up to 2.
    default: return TextQ(index);
    }
}

std::string frmBeamMain::LoadFrameCaption() { return FrameZat.Caption(); }

int frmBeamMain::LoadCount() { return model_.LoadCount(); }

int frmBeamMain::CurrentLoad() { return model_.CurrentLoad; }

// Hands out a copy, so changes in the dialog do not reach the model before SetLoad is called. The
// index counts from 0, and at() throws if there is no such load.
Load3D frmBeamMain::GetLoad(int index) {
    const BeamLoad& load = model_.Loads.at(static_cast<size_t>(index));
    Load3D values;
    // The comma keeps both assignments inside a loop without braces. With a semicolon instead, the
    // second one would fall out of the loop.
    for (int i = 0; i < 3; ++i) values.ZF[i] = load.ZF[i], values.ZM[i] = load.ZM[i];
    for (int i = 0; i < 2; ++i) values.ZQ[i] = load.ZQ[i];
    values.x = load.ZX;
    return values;
}

// Writes back forces, moments and Q values but not x, so the dialog cannot move the load along the
// beam. The boxes of the window are not refreshed here either.
void frmBeamMain::SetLoad(int index, const Load3D& values) {
    BeamLoad& load = model_.Loads.at(static_cast<size_t>(index));
    for (int i = 0; i < 3; ++i) load.ZF[i] = values.ZF[i], load.ZM[i] = values.ZM[i];
    for (int i = 0; i < 2; ++i) load.ZQ[i] = values.ZQ[i];
}

// The numbers fill the structure by position, so their order has to follow the order of its
// fields.
LoadInputHost::LoadDialogTexts frmBeamMain::DialogTexts() { return {48, 49, 123, 247}; }
