// The main window's design (its controls, tabs and lists as designed), the placing of the
// feature parameter inputs on their frames, and the handlers that reach the geometry editor.

#include "shaft/frm_main.h"


#include "shaft/editor.h"
#include "shaft/feature_parameters.h"
#include "shaft/feature_validation.h"
#include "skip_step.h"

namespace {

// Labels whose only design value is their caption, and label arrays with their last index.
const char* const kLabels[] = {
    "Label9",  "Label12", "lbl116pocethran", "lbl116delkahran", "lbl116zaobleni", "Label7",  "Label2",
    "Label1",  "Label4",  "Label3",          "Label5",          "Label6",         "Label8",  "Label10",
    "Label15", "Label13", "Label17",         "Label22",         "Label24",        "Label26", "Label20",
    "Label28", "Label30", "Label42",         "Label34",         "Label71",        "Label89", "Label33",
    "Label82", "Label37", "Label36",         "Label38",         "lblmm",
};
// The number is the last index, not the count: lblPPO with 6 gives seven labels, 0 to 6.
const std::pair<const char*, int> kLabelArrays[] = {
    {"lblPPO", 6},  {"lblVzdal", 3},  {"Label14", 1}, {"Label16", 1},  {"lblPolomer", 1},
    {"Label11", 1}, {"Label19", 1},   {"Label21", 1}, {"LABEL59", 6},  {"Label60", 2},
    {"LABEL61", 6}, {"Label62", 6},   {"Label32", 1}, {"lblJednotka", 7},
};

}  // namespace

// The members create the single controls; the body then fills the tab strips and control arrays,
// puts some controls on their frames, and ends with the labels and the handlers, once the arrays
// the handlers walk have their elements. The parameter inputs are only created here: their frames
// and positions come from PlaceParameterControls.
frmMain::frmMain()
    : forms::Form("frmMain"),
      MNU_File(*this, "MNU_File"),
      MNU_Open(*this, "MNU_Open", &MNU_File),
      MNU_Save(*this, "MNU_Save", &MNU_File),
      MNU_Prenos(*this, "MNU_Prenos", &MNU_File),
      MNU_Exit(*this, "MNU_Exit", &MNU_File),
      mnu_Edit(*this, "mnu_Edit"),
      mnu_Undo(*this, "mnu_Undo", &mnu_Edit),
      mnu_Redo(*this, "mnu_Redo", &mnu_Edit),
      MNU_Copy(*this, "MNU_Copy", &mnu_Edit),
      MNU_Paste(*this, "MNU_Paste", &mnu_Edit),
      MNU_Tools(*this, "MNU_Tools"),
      MNU_Odmer(*this, "MNU_Odmer", &MNU_Tools),
      mnuToolsMesurePoly(*this, "mnuToolsMesurePoly", &MNU_Tools),
      mnuToolsRecord(*this, "mnuToolsRecord", &MNU_Tools),
      mnuToolsHTMLRecord(*this, "mnuToolsHTMLRecord", &MNU_Tools),
      mnu_units(*this, "mnu_units", &MNU_Tools),
      mnu_english(*this, "mnu_english", &mnu_units),
      mnu_metric(*this, "mnu_metric", &mnu_units),
      mnu_auto(*this, "mnu_auto", &MNU_Tools),
      mnu_InsPt(*this, "mnu_InsPt", &MNU_Tools),
      mnu_Pos(*this, "mnu_Pos", &MNU_Tools),
      mnu_graf(*this, "mnu_graf", &MNU_Tools),
      mnuToolsOptionsSep(*this, "mnuToolsOptionsSep", &MNU_Tools),
      mnuToolsOptions(*this, "mnuToolsOptions", &MNU_Tools),
      mnuHelp(*this, "mnuHelp"),
      mnuHelpContents(*this, "mnuHelpContents", &mnuHelp),
      mnuHelpSearch(*this, "mnuHelpSearch", &mnuHelp),
      mnuHelpIndex(*this, "mnuHelpIndex", &mnuHelp),
      mnuHelpNul(*this, "mnuHelpNul", &mnuHelp),
      mnuHelpShowVelbrant(*this, "mnuHelpShowVelbrant", &mnuHelp),
      mnuHelpAbout(*this, "mnuHelpAbout", &mnuHelp),
      ImageList1(*this, "ImageList1"),
      Toolbar(*this, "Toolbar"),
      PictureShaft(*this, "PictureShaft"),
      Frame2(*this, "Frame2"),
      Frame3(*this, "Frame3"),
      Combo28(*this, "Combo28", &Frame2),
      Command1(*this, "Command1", &Frame2),
      Command2(*this, "Command2", &Frame2),
      Command3(*this, "Command3", &Frame2),
      Command9(*this, "Command9"),
      Command10(*this, "Command10"),
      Command11(*this, "Command11"),
      Command15(*this, "Command15"),
      Command16(*this, "Command16"),
      Combo1(*this, "Combo1", &Frame3),
      Combo2(*this, "Combo2", &Frame3),
      Combo60(*this, "Combo60", &Frame3),
      Combo3(*this, "Combo3", &Frame3),
      Combo4(*this, "Combo4", &Frame3),
      Combo6(*this, "Combo6", &Frame3),
      Combo7(*this, "Combo7", &Frame3),
      TabStrip1(*this, "TabStrip1", &Frame3),
      TabStrip2(*this, "TabStrip2", &Frame3),
      TabStrip3(*this, "TabStrip3"),
      Picture1(*this, "Picture1"),
      fra(*this, "fra"),
      DCombo(*this, "DCombo"),
      chkNormalizing(*this, "chkNormalizing"),
      image9(*this, "image9"),
      Image10(*this, "Image10"),
      txt66(*this, "txt66"),
      Option1(*this, "Option1"),
      Option2(*this, "Option2"),
      cboThreadChar(*this, "cboThreadChar"),
      Command14(*this, "Command14"),
      chkShowGrooves(*this, "chkShowGrooves"),
      chkRoundValue(*this, "chkRoundValue"),
      cmdInnerElAddLeft(*this, "cmdInnerElAddLeft"),
      cmdInnerElAddRight(*this, "cmdInnerElAddRight"),
      cmdInnerElRemove(*this, "cmdInnerElRemove"),
      Text1(*this, "Text1"),
      txtMat(*this, "txtMat"),
      FrameGlob(*this, "FrameGlob"),
      FramePodpor(*this, "FramePodpor"),
      FrameZat(*this, "FrameZat"),
      FrameXP(*this, "FrameXP"),
      FrameXZ(*this, "FrameXZ"),
      cmdRemoveP(*this, "cmdRemoveP", &FramePodpor),
      cmdRemoveZ(*this, "cmdRemoveZ", &FrameZat),
      cmdAddP(*this, "cmdAddP", &FramePodpor),
      cmdAddZ(*this, "cmdAddZ", &FrameZat),
      cmdCalc(*this, "cmdCalc"),
      cmdRotate(*this, "cmdRotate"),
      cmdSaveGraf(*this, "cmdSaveGraf"),
      cmdNdx(*this, "cmdNdx", &FrameGlob),
      cmdZat(*this, "cmdZat", &FrameZat),
      cmdReport(*this, "cmdReport"),
      cmdCenterZ(*this, "cmdCenterZ", &FrameXZ),
      cmdCenterP(*this, "cmdCenterP", &FrameXP),
      lblCalc(*this, "lblCalc"),
      CheckAx(*this, "CheckAx", &FramePodpor),
      LabelX(*this, "LabelX"),
      LabelVal(*this, "LabelVal"),
      lblPlaneY(*this, "lblPlaneY"),
      lblPlaneZ(*this, "lblPlaneZ"),
      OptionRovina(*this, "OptionRovina"),
      CalcTab(*this, "CalcTab"),
      ComboAlfa(*this, "ComboAlfa", &FrameGlob),
      ComboBear(*this, "ComboBear", &FramePodpor),
      cmdCenter(*this, "cmdCenter"),
      cmdNav(*this, "cmdNav") {
    // The tag carries the feature type as text. The click handler of TabStrip3 turns it back into
    // a number and uses it as the index into fra, so tags and frame indexes must stay in step.
    for (int k = 1; k <= 5; ++k) {
        TabStrip1.Add();
        TabStrip2.Add();
        TabStrip3.Add().Tag = std::to_string(k);  // plain, ring groove, key, thread, cone
    }
    TabStrip3.SetImageList(&ImageList1);
    PictureShaft.Move(120, 480, 11685, 2775);
    PictureShaft.SetAutoRedraw(true);
    for (int k = 1; k <= 12; ++k) CalcTab.Add();
    // The two shoulder buttons form a group, and the outer one starts pressed.
    Toolbar.Add(-1, "OuterShaftShoulder", "", forms::tbrButtonGroup).Value = 1;
    Toolbar.Add(-1, "InnerShaftShoulder", "", forms::tbrButtonGroup);
    Toolbar.Add(-1, "measure");
    for (int i = 0; i <= 1; ++i) Picture1.Create(i, &Frame3);
    // Frames start hidden and are indexed from 1 like the feature types; a click on a TabStrip3
    // tab shows the one it needs. They have to exist before the controls below are put on them.
    for (int n = 1; n <= 17; ++n) fra.Create(n).SetVisible(false);
    DCombo.Create(0).SetVisible(false);
    // Parameters count from 1, so input 0 stays hidden. This loop ends one below kParameterCount;
    // PlaceParameterControls loads any input up to that count that does not exist yet.
    for (int r = 1; r < GlobalHridel::kParameterCount; ++r) DCombo.Create(r);
    chkNormalizing.Create(0);
    // Boxes 1 to 12 sit on the frame of the same number, while box 0 has no frame.
    for (int n = 1; n <= 12; ++n) chkNormalizing.Create(n, &fra(n));
    for (int i = 0; i <= 1; ++i) {
        image9.Create(i, &fra(9));
        Image10.Create(i, &fra(10));
    }
    // Locked because it only mirrors the text of DCombo(66), whose place it takes on the frame.
    txt66.SetLocked(true);
    // Frame 4 belongs to the thread tab and frame 5 to the cone tab, as the tags above number
    // them.
    cboThreadChar.SetContainer(&fra(4));
    Command14.SetContainer(&fra(5));
    for (int i = 0; i <= 21; ++i) lblCalc.Create(i);
    for (int i = 0; i <= 2; ++i) OptionRovina.Create(i);
    // This array has gaps: code that walks it can't run from 0 to 15 without asking which indexes
    // exist.
    for (int i : {3, 8, 13, 14, 15}) cmdCenter.Create(i);
    for (int i = 0; i <= 5; ++i) cmdNav.Create(i);
    ComboBear.SetTag("227");
    MakeLabels();
    InstallHandlers();
}

frmMain::~frmMain() = default;

// Creates the labels from the two tables. The form owns them through the unique pointers in
// labels_ and labelArrays_, so they live as long as the form keeps those lists.
void frmMain::MakeLabels() {
    for (const char* name : kLabels) labels_.push_back(std::make_unique<forms::Label>(*this, name));
    for (const auto& [name, last] : kLabelArrays) {
        labelArrays_.push_back(std::make_unique<forms::ControlArray<forms::Label>>(*this, name));
        for (int i = 0; i <= last; ++i) labelArrays_.back()->Create(i);
    }
}

// Puts each parameter input on the frame of its feature type, at the height ParameterTop gives,
// then corrects the few inputs that differ. The corrections have to come after the loop, which
// moves every input to the common column and shows it. Each action is a separate step.
void frmMain::PlaceParameterControls() {
    using GlobalHridel::ParameterRow;
    using GlobalHridel::ParameterTop;
    for (int r = 1; r <= GlobalHridel::kParameterCount; ++r) {
        SkipStep([&] {
            if (!DCombo.Exists(r)) DCombo.Load(r);
        });
        // The frame is set before the move, since the coordinates are meant on that frame.
        SkipStep([&] { DCombo(r).SetContainer(&fra(ParameterRow(r).featureType)); });
        SkipStep([&] { DCombo(r).Move(2250, ParameterTop(r)); });
        SkipStep([&] { DCombo(r).SetVisible(true); });
    }
    // Input 70 keeps its row and its height but stands further right, at 5450 instead of 2250, and
    // is 800 wide.
    SkipStep([&] { DCombo(70).Move(5450, ParameterTop(70), 800, DCombo(70).Height()); });
    // The text box replaces input 66 on screen: it takes over the frame and then the position of
    // the combo, which stays in use, hidden, as the source of the text.
    SkipStep([&] {
        DCombo(66).SetVisible(false);
        txt66.SetContainer(DCombo(66).Container());
        txt66.Move(DCombo(66).Left(), DCombo(66).Top());
    });
    // The loop has shown inputs 58 and 61 as well, so they are hidden again here.
    SkipStep([&] { DCombo(58).SetVisible(false); });
    SkipStep([&] { DCombo(61).SetVisible(false); });
}

// Connects the controls to the editor. The constructor calls this, so a control may raise an event
// while editor_ is not set; the handlers that reach the editor test it first and then do nothing.
// They capture the form by its address, so the form must stay where it was built.
void frmMain::InstallHandlers() {
    auto store = [this] {
        if (editor_) editor_->StoreElementFromControls();
    };
    TabStrip3.OnClick = [this] {
        // Index 0 means that no tab is selected, so there is no item whose tag could be read.
        if (!editor_ || TabStrip3.SelectedIndex() == 0) return;
        int type = std::atoi(TabStrip3.SelectedItem().Tag.c_str());
        // The frame is shown and brought to the front before the editor is told of the type.
        // Frames shown earlier are not hidden here, so the order on screen matters.
        SkipStep([&] {
            fra(type).SetVisible(true);
            fra(type).ZOrder(0);
        });
        editor_->ShowFeatureFrame(type);
    };
    // The combo's text is the element number. Text that does not start with a number reaches
    // SelectElement as 0.
    Combo28.OnClick = [this] {
        if (editor_) editor_->SelectElement(std::atoi(Combo28.Text().c_str()));
    };
    auto edges = [this] {
        if (editor_) editor_->EdgeEdited();
    };
    for (auto [c, input] : {std::pair{&Combo1, Module1::kDiameterInput}, std::pair{&Combo2, Module1::kLengthInput}}) {
        // The init-capture copies the input's identifier, because C++17 does not let a lambda
        // capture a structured binding by its bare name.
        auto dimension = [this, input = input] {
            if (editor_) editor_->DimensionEdited(input);
        };
        // A click covers a choice from the list and the loss of focus covers typed text, so one
        // edit can reach the editor twice.
        c->OnClick = dimension;
        c->OnLostFocus = dimension;
    }
    Combo60.OnClick = store;
    Combo60.OnLostFocus = store;
    for (forms::ComboBox* c : {&Combo3, &Combo4, &Combo6, &Combo7}) {
        c->OnClick = edges;
        c->OnLostFocus = edges;
    }
    // The controls are of different classes, so the list is spelled out with the common base
    // pointer.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&TabStrip1, &TabStrip2, &Option1, &Option2})
        c->OnClick = edges;
    cboThreadChar.OnClick = store;
    // Each handler keeps its own copy of the index, which is the parameter number. The flag tells
    // the editor whether the focus has left the input (true) or an entry was clicked (false).
    DCombo.OnEach([this](forms::ComboBox& c) {
        int item = c.Index();
        c.OnClick = [this, item] {
            if (editor_) editor_->FeatureParameterEdited(item, false);
        };
        c.OnLostFocus = [this, item] {
            if (editor_) editor_->FeatureParameterEdited(item, true);
        };
    });
    DCombo.OnEach([this](forms::ComboBox& c) {
        // Keeps the locked txt66 equal to the hidden combo; the other inputs get no change handler
        // here.
        if (c.Index() == 66) c.OnChange = [this] { txt66.SetText(DCombo(66).Text()); };
    });
    chkNormalizing.OnEach([this](forms::CheckBox& box) {
        box.OnClick = [this, &box] {
            if (editor_) editor_->StandardSizeClicked(box.Value() == 1);
        };
        // Pressing the mouse button comes before the click, so ShowingElement is already cleared
        // when StandardSizeClicked runs for a box the user has clicked.
        box.OnMouseDown = [this](int, int, double, double) {
            if (editor_) editor_->ShowingElement = false;
        };
    });
    Command1.OnClick = [this] {
        if (editor_) editor_->AddElementNextTo(false);
    };
    Command2.OnClick = [this] {
        if (editor_) editor_->AddElementNextTo(true);
    };
    Command3.OnClick = [this] {
        if (editor_) editor_->RemoveCurrentElement();
    };
    Command15.OnClick = [this] {
        if (editor_) editor_->TakeNeighbourDiameter(false);
    };
    Command16.OnClick = [this] {
        if (editor_) editor_->TakeNeighbourDiameter(true);
    };
    Command14.OnClick = [this] {
        if (editor_) editor_->JoinCone();
    };
    mnu_Undo.SetShortcut("^Z");
    mnu_Redo.SetShortcut("^R");
    // Brings the menu's entries up to date when the menu itself is clicked, ahead of a choice from
    // it.
    mnu_Edit.OnClick = [this] {
        if (editor_) editor_->UpdateEditMenu();
    };
    mnu_Undo.OnClick = [this] {
        if (editor_) editor_->UndoCommand();
    };
    mnu_Redo.OnClick = [this] {
        if (editor_) editor_->RedoCommand();
    };
}
