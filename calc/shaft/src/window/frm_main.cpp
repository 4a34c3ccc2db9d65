// The main window's design (its controls, tabs and lists as designed), the placing of the
// feature parameter inputs on their frames, and the handlers that reach the geometry editor.

#include "shaft/frm_main.h"

#include "shaft/editor.h"
#include "shaft/feature_parameters.h"
#include "shaft/feature_validation.h"
#include "shaft/picture_zoom.h"
#include "shell/input_controls.h"
#include "shell/tools0.h"
#include "skip_step.h"

namespace {

// Labels whose only design value is their caption, and label arrays with their last index.
const char* const kLabels[] = {
    "Label9",  "Label12", "lbl116pocethran", "lbl116delkahran", "lbl116zaobleni", "Label7",  "Label2",
    "Label1",  "Label4",  "Label3",          "Label5",          "Label6",         "Label8",  "Label10",
    "Label15", "Label13", "Label17",         "Label22",         "Label24",        "Label26", "Label20",
    "Label28", "Label30", "Label42",         "Label34",         "Label71",        "Label89", "Label33",
    "Label82", "Label37", "Label36",         "Label38",
};
// The number is an inclusive last index, not a count. MakeLabels loops from 0 through it, so
// {"lblmm", 66} makes 67 labels and {"Label14", 1} makes two.
const std::pair<const char*, int> kLabelArrays[] = {
    {"lblPPO", 6},  {"lblVzdal", 3},  {"Label14", 1}, {"Label16", 1},  {"lblPolomer", 1},
    {"Label11", 1}, {"Label19", 1},   {"Label21", 1}, {"LABEL59", 6},  {"Label60", 2},
    {"LABEL61", 6}, {"Label62", 6},   {"Label32", 1}, {"lblJednotka", 12}, {"lblmm", 66},
};

}  // namespace

// The initialiser list gives each control its name and, where one is passed, its container.
// Control arrays get only a name here; their elements come from the Create calls in the body. C++
// initialises members in the order the class declares them, not in the order of this list, so a
// container such as Frame2 must be declared ahead of its children if their constructors are to
// find it built.
frmMain::frmMain()
    : forms::Form("frmMain"),
      MNU_File(*this, "MNU_File"),
      MNU_Open(*this, "MNU_Open", &MNU_File),
      MNU_Save(*this, "MNU_Save", &MNU_File),
      MNU_Nul_0(*this, "MNU_Nul_0", &MNU_File),
      MNU_Exit(*this, "MNU_Exit", &MNU_File),
      mnu_Edit(*this, "mnu_Edit"),
      mnu_Undo(*this, "mnu_Undo", &mnu_Edit),
      mnu_Redo(*this, "mnu_Redo", &mnu_Edit),
      MNU_Prenos(*this, "MNU_Prenos"),
      MNU_Copy(*this, "MNU_Copy", &MNU_Prenos),
      MNU_Paste(*this, "MNU_Paste", &MNU_Prenos),
      MNU_Tools(*this, "MNU_Tools"),
      MNU_Odmer(*this, "MNU_Odmer", &MNU_Tools),
      mnuToolsMesurePoly(*this, "mnuToolsMesurePoly", &MNU_Tools),
      mnuToolsRecord(*this, "mnuToolsRecord", &MNU_Tools),
      mnuToolsHTMLRecord(*this, "mnuToolsHTMLRecord", &MNU_Tools),
      mnu_auto(*this, "mnu_auto", &MNU_Tools),
      mnu_graf(*this, "mnu_graf", &MNU_Tools),
      mnu_units(*this, "mnu_units", &MNU_Tools),
      mnu_english(*this, "mnu_english", &mnu_units),
      mnu_metric(*this, "mnu_metric", &mnu_units),
      mnu_InsPt(*this, "mnu_InsPt", &MNU_Tools),
      mnu_Pos(*this, "mnu_Pos", &MNU_Tools),
      mnuToolsOptionsSep(*this, "mnuToolsOptionsSep", &MNU_Tools),
      mnuToolsOptions(*this, "mnuToolsOptions", &MNU_Tools),
      mnuHelp(*this, "mnuHelp"),
      mnuHelpShowVelbrant(*this, "mnuHelpShowVelbrant", &mnuHelp),
      mnuHelpNul(*this, "mnuHelpNul", &mnuHelp),
      mnuHelpContents(*this, "mnuHelpContents", &mnuHelp),
      mnuHelpIndex(*this, "mnuHelpIndex", &mnuHelp),
      mnuHelpSearch(*this, "mnuHelpSearch", &mnuHelp),
      mnuHelpNul_2(*this, "mnuHelpNul_2", &mnuHelp),
      mnuHelpAbout(*this, "mnuHelpAbout", &mnuHelp),
      ImageList1(*this, "ImageList1"),
      ImageList2(*this, "ImageList2"),
      ImageList3(*this, "ImageList3"),
      Toolbar(*this, "Toolbar"),
      cmdCalc(*this, "cmdCalc", &Toolbar),
      fraHeader(*this, "fraHeader"),
      lblStepDesc(*this, "lblStepDesc"),
      Line1(*this, "Line1"),
      PictureShaft(*this, "PictureShaft"),
      fraDir(*this, "fraDir"),
      FrameCalc(*this, "FrameCalc"),
      fraNav(*this, "fraNav"),
      picTMP(*this, "picTMP"),
      tmrMouseInPicture(*this, "tmrMouseInPicture"),
      tmrCombo(*this, "tmrCombo"),
      CmDialog1(*this, "CmDialog1"),
      Frame2(*this, "Frame2", &fraDir),
      Frame3(*this, "Frame3", &Frame2),
      frameHide(*this, "frameHide", &Frame2),
      Combo28(*this, "Combo28", &Frame2),
      Command1(*this, "Command1", &Frame2),
      Command2(*this, "Command2", &Frame2),
      Command3(*this, "Command3", &Frame2),
      Command9(*this, "Command9"),
      Command10(*this, "Command10"),
      Command11(*this, "Command11"),
      Command15(*this, "Command15", &Frame3),
      Command16(*this, "Command16", &Frame3),
      Combo1(*this, "Combo1", &Frame2),
      Combo2(*this, "Combo2", &Frame2),
      Combo60(*this, "Combo60", &Frame2),
      Combo3(*this, "Combo3", &Frame2),
      Combo4(*this, "Combo4", &Frame2),
      Combo6(*this, "Combo6", &Frame2),
      Combo7(*this, "Combo7", &Frame2),
      cmdMeaD(*this, "cmdMeaD", &Frame2),
      cmdMeaL(*this, "cmdMeaL", &Frame2),
      cmdMeaED(*this, "cmdMeaED", &Frame2),
      cmdMeaER(*this, "cmdMeaER", &Frame2),
      TabStrip1(*this, "TabStrip1", &Frame2),
      TabStrip2(*this, "TabStrip2", &Frame2),
      TabStrip3(*this, "TabStrip3", &fraDir),
      tabInnerElements(*this, "tabInnerElements", &fraDir),
      cboHoleDiameter(*this, "cboHoleDiameter", &Frame2),
      cboHoleLength(*this, "cboHoleLength", &Frame2),
      cboInnerElements(*this, "cboInnerElements", &Frame2),
      Picture1(*this, "Picture1"),
      fra(*this, "fra"),
      DCombo(*this, "DCombo"),
      chkNormalizing(*this, "chkNormalizing"),
      image9(*this, "image9"),
      Image10(*this, "Image10"),
      Image1(*this, "Image1"),
      Image2(*this, "Image2"),
      Image3(*this, "Image3"),
      Image4(*this, "Image4"),
      Image5(*this, "Image5"),
      Image6(*this, "Image6"),
      Image7(*this, "Image7"),
      Image8(*this, "Image8"),
      Image11(*this, "Image11"),
      Image12(*this, "Image12"),
      Image13(*this, "Image13"),
      Image14(*this, "Image14"),
      Image15(*this, "Image15"),
      Image16(*this, "Image16"),
      txt66(*this, "txt66"),
      Option1(*this, "Option1", &fraDir),
      Option2(*this, "Option2", &fraDir),
      cboThreadChar(*this, "cboThreadChar"),
      Command14(*this, "Command14"),
      chkShowGrooves(*this, "chkShowGrooves", &PictureShaft),
      chkRoundValue(*this, "chkRoundValue", &Frame2),
      cmdInnerElAddLeft(*this, "cmdInnerElAddLeft", &Frame2),
      cmdInnerElAddRight(*this, "cmdInnerElAddRight", &Frame2),
      cmdInnerElRemove(*this, "cmdInnerElRemove", &Frame2),
      Text1(*this, "Text1"),
      txtMat(*this, "txtMat"),
      CalcTab(*this, "CalcTab", &FrameCalc),
      FrameInput(*this, "FrameInput", &FrameCalc),
      FrameOutput(*this, "FrameOutput", &FrameCalc),
      FrameGraf(*this, "FrameGraf", &FrameCalc),
      FrameGlob(*this, "FrameGlob", &FrameInput),
      FramePodpor(*this, "FramePodpor", &FrameInput),
      FrameZat(*this, "FrameZat", &FrameInput),
      FrameXP(*this, "FrameXP", &FramePodpor),
      FrameXZ(*this, "FrameXZ", &FrameZat),
      TextE(*this, "TextE", &FrameGlob),
      TextG(*this, "TextG", &FrameGlob),
      TextRo(*this, "TextRo", &FrameGlob),
      TextBeta(*this, "TextBeta", &FrameGlob),
      TextNdx(*this, "TextNdx", &FrameGlob),
      TextPx(*this, "TextPx", &FrameXP),
      TextZx(*this, "TextZx", &FrameXZ),
      TextPp(*this, "TextPp", &FramePodpor),
      TextD(*this, "TextD", &FramePodpor),
      TextB(*this, "TextB", &FramePodpor),
      TextF(*this, "TextF"),
      TextM(*this, "TextM"),
      TextQ(*this, "TextQ"),
      CheckRo(*this, "CheckRo", &FrameGlob),
      CheckBeta(*this, "CheckBeta", &FrameGlob),
      cmdSelMat(*this, "cmdSelMat", &FrameGlob),
      ComboPID(*this, "ComboPID", &FramePodpor),
      ComboZID(*this, "ComboZID", &FrameZat),
      ComboSIDP(*this, "ComboSIDP", &FramePodpor),
      ComboSIDZ(*this, "ComboSIDZ", &FrameZat),
      txtReport(*this, "txtReport", &FrameOutput),
      TextGrafX(*this, "TextGrafX", &FrameGraf),
      TextGrafVal(*this, "TextGrafVal", &FrameGraf),
      PictureGraf(*this, "PictureGraf", &FrameGraf),
      HScroll1(*this, "HScroll1", &FrameGraf),
      lblValUnit(*this, "lblValUnit", &FrameGraf),
      cmdRemoveP(*this, "cmdRemoveP", &FramePodpor),
      cmdRemoveZ(*this, "cmdRemoveZ", &FrameZat),
      cmdAddP(*this, "cmdAddP", &FramePodpor),
      cmdAddZ(*this, "cmdAddZ", &FrameZat),
      cmdRotate(*this, "cmdRotate"),
      cmdSaveGraf(*this, "cmdSaveGraf", &FrameGraf),
      cmdNdx(*this, "cmdNdx", &FrameGlob),
      cmdZat(*this, "cmdZat", &FrameZat),
      cmdReport(*this, "cmdReport", &FrameOutput),
      cmdCenterZ(*this, "cmdCenterZ", &FrameXZ),
      cmdCenterP(*this, "cmdCenterP", &FrameXP),
      lblCalc(*this, "lblCalc"),
      CheckAx(*this, "CheckAx", &FramePodpor),
      LabelX(*this, "LabelX", &FrameGraf),
      LabelVal(*this, "LabelVal", &FrameGraf),
      lblPlaneY(*this, "lblPlaneY"),
      lblPlaneZ(*this, "lblPlaneZ"),
      OptionRovina(*this, "OptionRovina"),
      ComboAlfa(*this, "ComboAlfa", &FrameGlob),
      ComboBear(*this, "ComboBear", &FramePodpor),
      cmdCenter(*this, "cmdCenter"),
      cmdNav(*this, "cmdNav") {
    // Pictures of ImageList1: the edge kinds of each end, and the first five feature types
    // (plain, ring groove, key, thread, cone).
    const int leftEdges[] = {1, 11, 10, 9, 12}, rightEdges[] = {4, 7, 6, 5, 8}, features[] = {1, 13, 14, 15, 2};
    // Each pass adds one tab to each of the three strips. For k = 2 the left edge tab gets picture
    // "11", the right edge tab "7" and the feature tab "13". The tables are read at k - 1 because
    // k counts from 1.
    for (int k = 1; k <= 5; ++k) {
        TabStrip1.Add().Image = std::to_string(leftEdges[k - 1]);
        TabStrip2.Add().Image = std::to_string(rightEdges[k - 1]);
        forms::Tab& feature = TabStrip3.Add();
        // The tag holds the feature type and the image holds a picture number, and the two must
        // not be mixed up: the fifth tab has tag "5" but picture "2".
        feature.Tag = std::to_string(k);
        feature.Image = std::to_string(features[k - 1]);
    }
    DrawTabPictures();
    // All three strips draw from the same list, so their picture numbers share one numbering.
    // Picture 1 therefore appears on the first tab of both TabStrip1 and TabStrip3, and changing
    // it changes both.
    for (forms::TabStrip* strip : {&TabStrip1, &TabStrip2, &TabStrip3}) strip->SetImageList(&ImageList1);
    PictureShaft.SetAutoRedraw(true);
    picTMP.SetAutoRedraw(true);
    PictureGraf.SetAutoRedraw(true);
    for (int k = 1; k <= 12; ++k) CalcTab.Add();
    // An image list takes its pictures before a control is bound to it.
    DrawToolbarPictures();
    DrawDragCursors();
    Toolbar.SetImageList(&ImageList3);
    // The second argument is the key by which a button is found later. The hole inputs switch
    // "measure" on and off by its key, and the loop below reuses each key as a picture name, so
    // renaming a button means changing those places too.
    Toolbar.Add(-1, "scn");
    Toolbar.Add(-1, "wizard");
    Toolbar.Add(-1, "open");
    Toolbar.Add(-1, "save");
    Toolbar.Add(-1, "copy");
    Toolbar.Add(-1, "paste");
    Toolbar.Add(-1, "measure");
    Toolbar.Add(-1, "sepmea", "", forms::tbrSeparator);
    Toolbar.Add(-1, "record");
    Toolbar.Add(-1, "HTMLrecord");
    Toolbar.Add(-1, "OuterShaftShoulder", "", forms::tbrButtonGroup);
    Toolbar.Add(-1, "InnerShaftShoulder", "", forms::tbrButtonGroup);
    Toolbar.Add(-1, "SepShaftShoulder", "", forms::tbrSeparator);
    Toolbar.Add(-1, "help");
    Toolbar.Buttons("OuterShaftShoulder").Value = 1;
    // Buttons are numbered from 1. A button's picture is looked up under its own key, "open" for
    // the button "open", so ImageList3 needs a picture for each key except those of the
    // separators, which are passed over.
    for (int i = 1; i <= Toolbar.Count(); ++i)
        if (Toolbar.Buttons(i).Style != forms::tbrSeparator) Toolbar.Buttons(i).Image = Toolbar.Buttons(i).Key;
    for (int i = 0; i <= 1; ++i) Picture1.Create(i, &Frame2);
    // The frame index is a feature type: PlaceParameterControls uses ParameterRow(r).featureType
    // to pick the frame of an input. The frames start hidden and must exist before the
    // SetContainer calls below refer to them.
    for (int n = 1; n <= 17; ++n) fra.Create(n, &fraDir).SetVisible(false);
    DCombo.Create(0).SetVisible(false);
    // This stops one short of kParameterCount. PlaceParameterControls runs through the last row as
    // well and loads the input that does not exist yet.
    for (int r = 1; r < GlobalHridel::kParameterCount; ++r) DCombo.Create(r);
    chkNormalizing.Create(0).SetVisible(false);
    for (int n = 1; n <= 12; ++n) chkNormalizing.Create(n, &fra(n));
    // Box 1 was put on fra(1) with the others by the loop above. A null container takes it off
    // that frame again, so showing the frame does not bring the box with it.
    chkNormalizing(1).SetContainer(nullptr);
    chkNormalizing(1).SetVisible(false);
    for (int i = 0; i <= 1; ++i) {
        image9.Create(i, &fra(9));
        Image10.Create(i, &fra(10));
    }
    txt66.SetLocked(true);
    // These controls could not name their frame in the initialiser list, because fra(1) to fra(5)
    // exist only after the Create loop above.
    Text1.SetContainer(&fra(1));
    cboThreadChar.SetContainer(&fra(4));
    Command14.SetContainer(&fra(5));
    Command9.SetContainer(&fra(3));
    Command10.SetContainer(&fra(2));
    Command11.SetContainer(&fra(4));
    txtMat.SetContainer(&FrameGlob);
    cmdRotate.SetContainer(&FrameInput);
    for (int i = 0; i <= 2; ++i) TextF.Create(i, &FrameZat);
    for (int i = 0; i <= 2; ++i) TextM.Create(i, &FrameZat);
    for (int i = 0; i <= 1; ++i) TextQ.Create(i, &FrameZat);
    for (int i = 0; i <= 21; ++i) lblCalc.Create(i);
    for (int i = 0; i <= 2; ++i) OptionRovina.Create(i, &FrameGraf);
    lblPlaneY.SetContainer(&FrameZat);
    lblPlaneZ.SetContainer(&FrameZat);
    // A sparse array: only indexes 3, 8, 13, 14 and 15 are created here, each equal to the number
    // of its frame. A loop over this array has to use the same set or test for existence first.
    for (int i : {3, 8, 13, 14, 15}) cmdCenter.Create(i, &fra(i));
    for (int i = 0; i <= 5; ++i) cmdNav.Create(i, &fraNav);
    for (int i = 0; i <= 1; ++i) lblStepDesc.Create(i, &fraHeader);
    for (int i = 0; i <= 1; ++i) Line1.Create(i, &fraNav);
    for (int i = 2; i <= 3; ++i) Line1.Create(i);
    ComboBear.SetTag("227");
    MakeLabels();
    // The design refers to array elements such as fra(17), cmdNav(5) and TextF(2), so it has to
    // come after the Create calls that make them.
    PlaceDesign();
    PlaceCalcPageControls();
    PlaceFeatureFrameControls();
    // Handlers are attached after the design values are set. That way Option1.SetValue(true) in
    // PlaceDesign cannot reach the edge handler that Option1 receives here.
    InstallHandlers();
    InstallElementCommands();
    InstallDimensionKeys();
    InstallFeatureTabs();
    InstallHoleHandlers();
    InstallComboTimer();
}

// Places, sizes, styles and design values of the window and its controls (twips).
void frmMain::PlaceDesign() {
    // The arguments are left, top, width and height. A control inside a container is placed
    // relative to it: Combo1 at 1260, 420 is measured from the corner of Frame2, not of the
    // window.
    Move(60, 0, 13230, 8265);
    SetKeyPreview(true);
    Toolbar.Move(0, 0, 13230, 420);
    cmdCalc.Move(9120, 30, 1335, 330);
    cmdCalc.SetVisible(false);
    fraHeader.Move(0, 0, 7200, 885);
    fraHeader.SetBorderStyle(0);
    fraHeader.SetBackColor(forms::vbWindowBackground);
    lblStepDesc(0).Move(360, 180, 4155, 225);
    lblStepDesc(1).Move(600, 480, 4155, 225);
    // A grey line with a white one 15 twips below it reads as an engraved groove. The grey line
    // lies at 885, which is the height of fraHeader, so both must move if the header's height
    // changes.
    Line1(3).SetBorderColor(forms::Color(0x808080));
    Line1(2).SetBorderColor(forms::Color(0xFFFFFF));
    Line1(3).SetY1(885), Line1(3).SetY2(885), Line1(3).SetX1(0), Line1(3).SetX2(7200);
    Line1(2).SetY1(900), Line1(2).SetY2(900), Line1(2).SetX1(0), Line1(2).SetX2(7200);
    Line1(1).SetBorderColor(forms::Color(0x808080));
    Line1(0).SetBorderColor(forms::Color(0xFFFFFF));
    // The same grey and white pair, here at 0 and 15, along the top edge of fraNav.
    Line1(1).SetY1(0), Line1(1).SetY2(0), Line1(1).SetX1(15), Line1(1).SetX2(7160);
    Line1(0).SetY1(15), Line1(0).SetY2(15), Line1(0).SetX1(15), Line1(0).SetX2(7160);
    PictureShaft.Move(1320, 960, 11685, 2775);
    chkShowGrooves.Move(180, 120, 2000, 255);
    chkShowGrooves.SetVisible(false);
    fraDir.Move(60, 2880, 11895, 5205);
    fraDir.SetBorderStyle(0);
    FrameCalc.Move(750, 2040, 11895, 5175);
    FrameCalc.SetBorderStyle(0);
    // The calculation page overlaps the area of fraDir, so the window starts with the element
    // editor showing and this page hidden.
    FrameCalc.SetVisible(false);
    fraNav.Move(30, 8100, 7200, 645);
    fraNav.SetBorderStyle(0);
    picTMP.Move(8580, 1500, 3735, 2175);
    picTMP.SetVisible(false);
    CmDialog1.Filter = "*.cal";

    // The element editor.
    Frame2.Move(0, 0, 5085, 5055);
    Frame2.SetCaption("Current element parameters");
    Combo1.Move(1260, 420, 975, 315);
    Combo2.Move(1260, 840, 975, 315);
    // The hole inputs take exactly the rectangles of Combo1 and Combo2. Likewise cboInnerElements
    // lies over Combo28, and the three hole buttons over Command1, Command3 and Command2. Only one
    // set can be shown at a time, and moving one control means moving its twin.
    cboHoleDiameter.Move(1260, 420, 975, 315);
    cboHoleLength.Move(1260, 840, 975, 315);
    cmdMeaD.Move(2610, 420, 315, 315);
    cmdMeaL.Move(2610, 840, 315, 315);
    cmdMeaED.Move(2940, 420, 315, 315);
    cmdMeaER.Move(2940, 840, 315, 315);
    Combo60.Move(1560, 1260, 675, 315);
    Combo28.Move(4230, 1260, 675, 315);
    Combo28.SetStyle(forms::vbComboDropdownList);
    cboInnerElements.Move(4230, 1260, 675, 315);
    cboInnerElements.SetStyle(forms::vbComboDropdownList);
    chkRoundValue.Move(3360, 420, 1635, 735);
    chkRoundValue.SetValue(forms::vbChecked);
    Frame3.Move(180, 1740, 3435, 855);
    Command15.Move(180, 300, 1455, 375);
    Command16.Move(1800, 300, 1455, 375);
    TabStrip1.Move(180, 2700, 2310, 1155);
    TabStrip2.Move(2610, 2700, 2310, 1155);
    Picture1(0).Move(300, 3240, 2055, 195);
    Picture1(1).Move(2730, 3240, 2055, 195);
    Combo3.Move(300, 3420, 975, 315);
    Combo6.Move(1500, 3420, 855, 315);
    Combo4.Move(2730, 3420, 975, 315);
    Combo7.Move(3930, 3420, 855, 315);
    // Large enough to cover both edge strips. It spans 150 to 5025 across and 2670 to 3945 down,
    // while the strips together span 180 to 4920 and 2700 to 3855.
    frameHide.Move(150, 2670, 4875, 1275);
    frameHide.SetBorderStyle(0);
    frameHide.SetVisible(false);
    Command1.Move(180, 4560, 1455, 315);
    Command3.Move(1830, 4560, 1455, 315);
    Command2.Move(3450, 4560, 1455, 315);
    cmdInnerElAddLeft.Move(180, 4560, 1455, 315);
    cmdInnerElRemove.Move(1830, 4560, 1455, 315);
    cmdInnerElAddRight.Move(3450, 4560, 1455, 315);
    // The hole controls start hidden, so the outer element's controls in the same places are the
    // ones seen first. The list's type is spelled out because pointers to different control
    // classes have no common type for the compiler to deduce.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cboHoleDiameter, &cboHoleLength, &cboInnerElements,
                                                                    &cmdInnerElAddLeft, &cmdInnerElRemove,
                                                                    &cmdInnerElAddRight, &tabInnerElements})
        c->SetVisible(false);
    TabStrip3.Move(5160, 0, 6690, 5055);
    tabInnerElements.Move(6420, 0, 6690, 5055);
    // All feature frames share one rectangle inside TabStrip3, from 5340 to 11355 across, within
    // the strip's 5160 to 11850. A page is therefore chosen by visibility and stacking order, not
    // by position, as the click handler of tabInnerElements does with fra(1).
    for (int n = 1; n <= 17; ++n) fra(n).Move(5340, 540, 6015, 4395);
    Option1.Move(9960, 3060, 1500, 255);
    Option2.Move(9960, 3300, 1500, 255);
    Option1.SetValue(true);
    chkNormalizing(1).Move(1170, 7800, 2000, 255);
    Text1.Move(270, 300, 5445, 615);
    // Disabled, without a border and in the button face colour, the box looks like plain text on
    // its frame and takes no typing.
    Text1.SetEnabled(false);
    Text1.SetBorderStyle(0);
    Text1.SetBackColor(forms::vbButtonFace);
    cboThreadChar.SetStyle(forms::vbComboDropdownList);

    // The calculation page.
    CalcTab.Move(0, 0, 11790, 5040);
    // FrameInput, FrameOutput and FrameGraf occupy largely the same area of the calculation page.
    // Only the input frame is left visible at the start; the other two are hidden below.
    FrameInput.Move(120, 720, 11775, 4575);
    FrameInput.SetBorderStyle(0);
    FrameGlob.Move(0, 0, 3900, 4530);
    FramePodpor.Move(3990, 0, 3450, 4530);
    FrameZat.Move(7530, 0, 4020, 4530);
    FrameOutput.Move(120, 600, 11535, 3975);
    FrameOutput.SetVisible(false);
    txtReport.SetMultiLine(true);
    txtReport.SetScrollBars(2);  // vertical
    FrameGraf.Move(90, 330, 10575, 4575);
    FrameGraf.SetBorderStyle(0);
    FrameGraf.SetVisible(false);
    // The limits count characters, so the sign and the decimal point use up places too: nine
    // characters hold "-12345.67" and no more.
    const std::pair<forms::TextBox*, int> maxLengths[] = {
        {&TextE, 9},    {&TextG, 9},    {&TextPp, 9},   {&TextF(0), 9}, {&TextF(1), 9}, {&TextF(2), 9},
        {&TextM(0), 9}, {&TextM(1), 9}, {&TextM(2), 9}, {&TextQ(0), 9}, {&TextQ(1), 9}, {&TextRo, 8},
        {&TextPx, 8},   {&TextZx, 8},   {&TextBeta, 7}, {&TextD, 7},    {&TextB, 7},
    };
    for (const auto& [box, length] : maxLengths) box->SetMaxLength(length);

    // The wizard step buttons: the help picture, Advanced, Cancel (Esc), Back, Next, Finish.
    const char* const navCaptions[] = {"", "Cancel", "< &Back", "&Next >", "&Finish", "Advanced"};
    // The table follows the button index, not the order on screen. Index 5, Advanced, lies at 720,
    // between the help button at 180 and Cancel at 2265.
    const double navLefts[] = {180, 2265, 3450, 4560, 5925, 720};
    for (int i = 0; i <= 5; ++i) {
        // Help is 345 wide, Advanced 1275 and the others 1095. Back thus ends at 3450 + 1095 =
        // 4545, just 15 twips before Next at 4560, so widening the common size would make these
        // two overlap.
        cmdNav(i).Move(navLefts[i], 210, i == 0 ? 345 : i == 5 ? 1275 : 1095, 315);
        cmdNav(i).SetCaption(navCaptions[i]);
        // Tags are 100 plus the index, except that Advanced gets 101 instead of 105. Cancel has
        // 101 as well, so the tag alone does not tell these two buttons apart.
        cmdNav(i).SetTag(std::to_string(100 + (i == 5 ? 1 : i)));
    }
    cmdNav(1).SetCancel(true);

    // Menu shortcuts, separators and the marks set in the design.
    const std::pair<forms::Menu*, const char*> shortcuts[] = {
        {&MNU_Copy, "^{F11}"}, {&MNU_Paste, "^{F12}"},       {&MNU_Odmer, "^A"},  {&mnuToolsMesurePoly, "^B"},
        {&mnuToolsRecord, "^P"}, {&mnuToolsHTMLRecord, "^H"}, {&mnu_auto, "^C"},  {&mnu_graf, "^G"},
        {&mnu_InsPt, "^T"},     {&mnu_Pos, "^O"},             {&mnuHelpShowVelbrant, "+{F1}"},
        {&mnuHelpContents, "{F1}"},
    };
    // In these strings ^ stands for Ctrl, + for Shift, and braces enclose a named key, so "+{F1}"
    // is Shift+F1. Undo and Redo get theirs in InstallHandlers, so check both places before giving
    // out a new shortcut. Note that ^C belongs to mnu_auto, not to copying.
    for (const auto& [menu, keys] : shortcuts) menu->SetShortcut(keys);
    for (forms::Menu* separator : {&MNU_Nul_0, &mnuToolsOptionsSep, &mnuHelpNul, &mnuHelpNul_2}) separator->SetCaption("-");
    for (forms::Menu* marked : {&mnu_auto, &mnu_graf, &mnu_metric, &mnu_InsPt, &mnu_Pos}) marked->SetChecked(true);
    // Hiding the parent item hides its submenu too, so the choice between mnu_english and
    // mnu_metric cannot be reached from the menu while the metric mark stays set.
    mnu_units.SetVisible(false);
}

// Defaulted here, where editor.h has been included, so that a smart pointer member can be
// destroyed even if the header only forward declares the type it points to.
frmMain::~frmMain() = default;

// Makes the labels that need no member of their own and keeps them in two vectors, which own them
// for the life of the window. Each label is a separate heap object, so its address stays the same
// while the vectors grow. A second call would append a second set under the same names.
void frmMain::MakeLabels() {
    for (const char* name : kLabels) labels_.push_back(std::make_unique<forms::Label>(*this, name));
    for (const auto& [name, last] : kLabelArrays) {
        labelArrays_.push_back(std::make_unique<forms::ControlArray<forms::Label>>(*this, name));
        for (int i = 0; i <= last; ++i) labelArrays_.back()->Create(i);
    }
}

// Moves each parameter input to the frame of its feature type, in a common column at 2250 with the
// height given by ParameterTop, and then corrects the few rows that differ. Each action is passed
// to SkipStep by itself, not as one block per row.
void frmMain::PlaceParameterControls() {
    using GlobalHridel::ParameterRow;
    using GlobalHridel::ParameterTop;
    // Rows count from 1 and the last one is included. DCombo(0), the hidden element made by the
    // constructor, is left alone.
    for (int r = 1; r <= GlobalHridel::kParameterCount; ++r) {
        SkipStep([&] {
            if (!DCombo.Exists(r)) DCombo.Load(r);
        });
        // The container is set before the move because the position is measured from the
        // container's corner.
        SkipStep([&] { DCombo(r).SetContainer(&fra(ParameterRow(r).featureType)); });
        SkipStep([&] { DCombo(r).Move(2250, ParameterTop(r)); });
        // This shows every row, so the calls that hide 66, 58 and 61 have to come after the loop;
        // placed before it, they would be undone here.
        SkipStep([&] { DCombo(r).SetVisible(true); });
    }
    // Row 70 is the thread pitch, whose list cboThreadChar refills. It keeps its row's top and its
    // own height but is narrowed to 800 and set to the right of the common column.
    SkipStep([&] { DCombo(70).Move(5450, ParameterTop(70), 800, DCombo(70).Height()); });
    // The locked box txt66 takes the place of input 66. It copies the container and position of
    // the hidden input, so this must run after the loop has placed that input.
    SkipStep([&] {
        DCombo(66).SetVisible(false);
        txt66.SetContainer(DCombo(66).Container());
        txt66.Move(DCombo(66).Left(), DCombo(66).Top());
    });
    SkipStep([&] { DCombo(58).SetVisible(false); });
    SkipStep([&] { DCombo(61).SetVisible(false); });
}

// The handlers capture the window and test editor_ each time they run, not when they are
// installed. They can therefore be attached before an editor exists, and their editor calls are
// skipped until there is one.
void frmMain::InstallHandlers() {
    auto store = [this] {
        if (editor_) editor_->StoreElementFromControls();
    };
    // The entry's text is read as the element number. atoi reports no error: it gives 0 for an
    // empty text or one that does not start with a number, and that 0 would go on to
    // SelectElement.
    Combo28.OnClick = [this] {
        if (editor_) editor_->SelectElement(std::atoi(Combo28.Text().c_str()));
    };
    auto edges = [this] {
        if (editor_) editor_->EdgeEdited();
    };
    // Both buttons share one handler that passes no argument, so EdgeEdited cannot tell from the
    // call which of them was clicked.
    for (forms::OptionButton* o : {&Option1, &Option2}) o->OnClick = edges;
    // The thread kind: the pitch list follows it (millimetres or threads per inch); the pitch
    // shown stays.
    cboThreadChar.OnClick = [this, store] {
        // The pitch is read first, and the element stored next, while the old list is still in
        // place. The text is put back after the refill even if the new list lacks it: "1.5" stays
        // shown above 32, 18 and 12.
        const std::string pitch = DCombo(70).Text();
        store();
        SkipStep([&] {
            // Only index 0 gives the millimetre list. Any other index, including the -1 of an
            // empty selection, gives threads per inch.
            CommonUI::FillComboFromList(DCombo(70), cboThreadChar.ListIndex() == 0 ? "0.75,1,1.5,2,3" : "32,18,12", "");
        });
        // ShowingElement marks a change of text made by the program, not by the user; the hole
        // inputs' handlers, for example, return at once while it is set. The old value is
        // remembered here because this handler may run when the flag is already on.
        const bool showing = editor_ && editor_->ShowingElement;
        if (editor_) editor_->ShowingElement = true;
        SkipStep([&] { DCombo(70).SetText(pitch); });
        // Restores the earlier value instead of clearing the flag, so a caller that had set it
        // keeps its protection after this handler ends.
        if (editor_) editor_->ShowingElement = showing;
    };
    mnu_Undo.SetShortcut("^Z");
    mnu_Redo.SetShortcut("^R");
    // The click of a top-level menu comes as it opens, so the editor can update the Edit menu
    // before one of its items is picked.
    mnu_Edit.OnClick = [this] {
        if (editor_) editor_->UpdateEditMenu();
    };
    // The bore row comes back with the outer elements: its view follows.
    mnu_Undo.OnClick = [this] {
        if (!editor_) return;
        // The command has to come first, because ShowRestoredBores reads the model as it then
        // stands: it refills the hole list, shows the current hole, enables the hole inputs only
        // when InnerCount is above 1, and redraws.
        editor_->UndoCommand();
        ShowRestoredBores();
    };
    mnu_Redo.OnClick = [this] {
        if (!editor_) return;
        // Redo needs the same order as undo, since the step it brings back may change the number
        // of holes as well as their sizes.
        editor_->RedoCommand();
        ShowRestoredBores();
    };
}
