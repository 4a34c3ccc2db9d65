// The main window's texts from the numbered messages: captions, menus, tooltips, list entries,
// the feature tabs and frames that follow the calculation's standard, and the result tabs.
// Every assignment is made on its own: a missing control is skipped.

#include <string>

#include "forms/app.h"
#include "shaft/frm_main.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "skip_step.h"

namespace {

// The report's unit texts hold messages 76 to 78 (mm², mm³, mm^4): the units menu and the key
// count's label take texts of their own.
constexpr int kMsgUnitsMenu = 915, kMsgInchItem = 916, kMsgNumberOfKeys = 917;

// Short-lived helper through which SetCaptions writes to the form's controls. Each operation goes
// through Do, which looks the control up by name and index and runs the change as a step of its
// own, so a control that is not found costs only its own text. It keeps just a reference, so the
// form has to outlive it.
class Captions {
public:
    explicit Captions(frmMain& form) : form_(form) {}

    std::string Msg(int n) const { return MultiMsg::GetProgramMessage(n); }
    std::string Calc(int n) const { return MultiMsg::GetCalcMessage(n); }

    // Caption (a text box's text) of name(index); index -1 for a control outside an array.
    void Set(const char* name, int index, const std::string& text) {
        // A text box shows its content through "Text" and other kinds through "Caption", so
        // callers need not know which kind of control a name stands for.
        Do(name, index, [&](forms::Control& c) {
            c.SetProperty(c.IsKind(forms::ControlKind::TextBox) ? "Text" : "Caption", text);
        });
    }
    void Cap(const char* name, int n) { Set(name, -1, Msg(n)); }
    // Both ends are included, and each control of the range receives the same message n; the
    // number is not counted up with the index.
    void Cap(const char* name, int first, int last, int n) {
        for (int i = first; i <= last; ++i) Set(name, i, Msg(n));
    }
    void Tip(const char* name, int index, const std::string& text) {
        Do(name, index, [&](forms::Control& c) { c.SetToolTipText(text); });
    }
    void Visible(const char* name, int index, bool visible) {
        Do(name, index, [&](forms::Control& c) { c.SetVisible(visible); });
    }
    // Gives an empty string if the control is not found, and Copy would then write that empty text
    // to its target. The source must have its caption before it is copied, which fixes the order
    // of several calls in SetCaptions.
    std::string CaptionOf(const char* name, int index) {
        std::string text;
        Do(name, index, [&](forms::Control& c) { text = c.GetProperty("Caption"); });
        return text;
    }
    void Copy(const char* name, int index, const char* from, int fromIndex) { Set(name, index, CaptionOf(from, fromIndex)); }
    // Appends messages first to first + count - 1 without clearing the list, so a second call
    // would double the entries. For example, 252 and 2 add messages 252 and 253.
    void List(forms::ComboBox& combo, int first, int count) {
        for (int k = 0; k < count; ++k) Do([&] { combo.AddItem(Msg(first + k)); });
    }

    template <class F>
    void Do(F f) {
        SkipStep(f);
    }
    template <class F>
    void Do(const char* name, int index, F f) {
        Do([&] {
            if (forms::Control* c = form_.TryFindControl(name, index)) f(*c);
        });
    }

private:
    frmMain& form_;
};

// Feature tabs 6.. and their pictures, by standard; frame captions and what only one shows.
struct FeatureTab {
    // The tag is the index of the "fra" frame that belongs to the tab; SetCaptions reads it back
    // to find the tooltip. The picture is the tab's image number, and both are stored on the tab
    // as text.
    int tag, picture;
};
// Row order is the order in which the tabs are appended. Frame 8 occurs only in this table, and
// frames 11 and 12 only in the one for DIN.
const FeatureTab kOtherTabs[] = {{6, 16}, {7, 17}, {8, 18}, {9, 16}, {10, 17},
                                 {13, 22}, {14, 21}, {15, 20}, {16, 23}, {17, 24}};
const FeatureTab kDinTabs[] = {{11, 17}, {12, 16}, {7, 17}, {6, 16}, {10, 17}, {9, 16},
                               {13, 22}, {14, 21}, {15, 20}, {16, 23}, {17, 24}};

}  // namespace

void frmMain::SetCaptions(const std::string& standard) {
    if (captionsSet_) return;  // a second run would add the feature tabs again
    // Set before any work is done, so a call that arrives while the captions are still being
    // written also returns at once.
    captionsSet_ = true;
    Captions c(*this);
    // The program, its window and its menus.
    c.Do([&] { forms::App().SetTitle(c.Msg(0)); });
    c.Do([&] { SetCaption(c.Msg(0) + Tools0::GetInstanceCaptionSuffix("ROTACALC")); });
    const std::pair<const char*, int> menus[] = {
        {"MNU_File", 9},        {"MNU_Open", 10},   {"MNU_Save", 11},          {"mnu_Edit", 12},
        {"mnu_Undo", 223},      {"mnu_Redo", 224},  {"MNU_Prenos", 251},       {"MNU_Copy", 13},
        {"MNU_Paste", 14},      {"MNU_Tools", 15},  {"MNU_Odmer", 16},         {"mnuToolsMesurePoly", 125},
        {"mnuToolsRecord", 17}, {"mnuToolsHTMLRecord", 269}, {"MNU_Exit", 19}, {"mnu_units", kMsgUnitsMenu},
        {"mnu_english", kMsgInchItem},    {"mnu_metric", 79}, {"mnu_auto", 88},          {"mnu_InsPt", 236},
        {"mnu_Pos", 222},       {"mnuHelp", 18},    {"mnuHelpAbout", 93},
    };
    for (const auto& [name, n] : menus) c.Cap(name, n);
    c.Set("mnuHelpContents", -1, c.Calc(80));
    c.Set("mnuHelpSearch", -1, c.Calc(75));
    c.Set("mnuHelpIndex", -1, c.Calc(54));

    // The shaft picture and the current element.
    c.Cap("chkShowGrooves", 291);
    c.List(cboThreadChar, 252, 2);
    // EnterCalculationMode blanks this tooltip and EnterEditMode restores it from the same message
    // 92, so the number has to be changed in both places.
    c.Tip("PictureShaft", -1, c.Msg(92));
    const std::pair<const char*, int> element[] = {
        {"Frame2", 1},        {"Frame3", 109},   {"Command1", 5},           {"Command2", 6},
        {"Command3", 7},      {"cmdInnerElAddLeft", 289}, {"cmdInnerElAddRight", 290}, {"cmdInnerElRemove", 7},
        {"Command9", 43},     {"Command10", 44}, {"Command11", 45},         {"Command14", 52},
        {"Command15", 68},    {"Command16", 60},
    };
    for (const auto& [name, n] : element) c.Cap(name, n);
    c.Tip("Command15", -1, c.Msg(50));
    c.Tip("Command16", -1, c.Msg(51));
    c.Cap("chkRoundValue", 221);

    // The feature frames' common part.
    c.Set("fra", 2, c.Msg(24));
    c.Set("fra", 3, c.Msg(28));
    c.Set("fra", 4, c.Msg(33));
    c.Set("fra", 5, c.Msg(47));
    c.Cap("chkNormalizing", 2, 12, 84);
    c.Cap("lblPPO", 0, 6, 81);
    c.Cap("lblVzdal", 0, 3, 54);
    c.Visible("Label14", 0, false);
    c.Visible("Label14", 1, false);
    c.Cap("Label16", 0, 1, 100);
    c.Cap("lblPolomer", 0, 1, 101);
    const std::pair<const char*, int> frames[] = {{"Label9", 97},           {"Label12", 98},
                                                  {"lbl116pocethran", 103}, {"lbl116delkahran", 104},
                                                  {"lbl116zaobleni", 105},  {"Label7", 107}};
    for (const auto& [name, n] : frames) c.Cap(name, n);

    // What follows the standard (compared exactly).
    bool din = standard == "DIN";
    // Only the exact text "DIN" selects index 1; any other standard, "din" included, selects index
    // 0. The image with the other index is not touched here.
    c.Visible("image9", din ? 1 : 0, true);
    c.Visible("Image10", din ? 1 : 0, true);
    if (din)
        for (const char* name : {"Label71", "Label82", "Label33", "Label37"}) c.Visible(name, -1, false);
    if (din) {
        c.Visible("DCombo", 37, false);
        c.Visible("DCombo", 42, false);
    }
    // The two tables differ in length, 11 rows for DIN and 10 otherwise, so they are different
    // array types. Copying them into vectors gives both branches of the choice one type to loop
    // over.
    for (const FeatureTab& t : din ? std::vector<FeatureTab>(std::begin(kDinTabs), std::end(kDinTabs))
                                   : std::vector<FeatureTab>(std::begin(kOtherTabs), std::end(kOtherTabs)))
        c.Do([&] {
            forms::Tab& tab = TabStrip3.Add();
            tab.Tag = std::to_string(t.tag);
            tab.Image = std::to_string(t.picture);
        });
    // The same frame index can carry a different feature in each standard: frame 6 takes message
    // 53 under DIN but 64 otherwise, where 53 goes to frame 8. These lists and the tab tables
    // therefore have to be changed together.
    const std::pair<int, int> dinFrames[] = {{6, 53}, {7, 74}, {9, 65}, {10, 58}, {11, 64}, {12, 63}};
    const std::pair<int, int> otherFrames[] = {{6, 64}, {7, 63}, {8, 53}, {9, 65}, {10, 66}};
    if (din)
        for (const auto& [n, msg] : dinFrames) c.Set("fra", n, c.Msg(msg));
    else
        for (const auto& [n, msg] : otherFrames) c.Set("fra", n, c.Msg(msg));
    for (const auto& [n, msg] : {std::pair{13, 94}, {14, 95}, {15, 96}, {16, 102}, {17, 106}}) c.Set("fra", n, c.Msg(msg));
    // Has to follow the frame captions above, since each tooltip is a copy of one: under DIN the
    // tab tagged 11 shows the caption of fra(11), message 64. Counting starts at 2, so the first
    // tab gets no tooltip here. Tabs that existed before the additions are included and need a
    // numeric tag too, because std::stoi throws on other text.
    for (int k = 2; k <= TabStrip3.Count(); ++k)
        c.Do([&] { TabStrip3.Tabs(k).ToolTipText = c.CaptionOf("fra", std::stoi(TabStrip3.Tabs(k).Tag)); });

    // The element and feature labels.
    const std::pair<const char*, int> labels[] = {
        {"Label2", 90},  {"Label1", 2},   {"Label4", 80},  {"Label3", 3},   {"Label5", 91},  {"Label6", 25},
        {"Label8", 26},  {"Label10", 27}, {"Label15", 29}, {"Label13", 30}, {"Label17", 32}, {"Label22", 34},
        {"Label24", 35}, {"Label26", 36}, {"Label20", 37}, {"Label28", 46}, {"Label30", 46}, {"Label42", 72},
    };
    for (const auto& [name, n] : labels) c.Cap(name, n);
    c.Cap("Label11", 0, 1, 31);
    c.Cap("Label19", 0, 1, 110);
    c.Cap("Label21", 0, 1, 111);
    c.Cap("LABEL59", 0, 6, 55);
    c.Cap("Label60", 0, 2, 67);
    c.Cap("LABEL61", 0, 6, 56);
    c.Cap("Label62", 0, 6, 61);
    c.Cap("Label32", 0, 1, 75);
    const std::pair<const char*, int> more[] = {{"Label34", kMsgNumberOfKeys}, {"Label71", 69}, {"Label89", 71}, {"Label33", 80},
                                                {"Label82", 69}, {"Label37", 80}, {"Label36", 48}, {"Label38", 49},
                                                {"Option1", 39}, {"Option2", 40}, {"Text1", 41},   {"mnu_graf", 196}};
    for (const auto& [name, n] : more) c.Cap(name, n);

    // The calculation page.
    c.Cap("cmdRemoveP", 7);
    c.Copy("cmdRemoveZ", -1, "cmdRemoveP", -1);
    c.Cap("cmdAddP", 122);
    c.Copy("cmdAddZ", -1, "cmdAddP", -1);
    const std::pair<const char*, int> calc[] = {{"cmdCalc", 256},    {"cmdRotate", 226},  {"cmdSaveGraf", 126},
                                                {"FrameGlob", 127},  {"FramePodpor", 128}, {"FrameZat", 129},
                                                {"FrameXP", 130}};
    for (const auto& [name, n] : calc) c.Cap(name, n);
    c.Tip("cmdNdx", -1, c.Msg(178));
    c.Tip("cmdZat", -1, c.Msg(179));
    c.Copy("FrameXZ", -1, "FrameXP", -1);
    // Index 0 takes message 131 and index 18 takes 149, directly before the 150 used for CheckAx.
    // Another label in this run would need a message number outside the sequence.
    for (int i = 0; i <= 18; ++i) c.Set("lblCalc", i, c.Msg(131 + i));
    // The loads reuse the texts of the matching support rows: 19, 20 and 21 copy 7, 8 and 9. This
    // only works after the loop above has filled those.
    for (int i = 19; i <= 21; ++i) c.Copy("lblCalc", i, "lblCalc", i - 12);
    c.Cap("CheckAx", 150);
    c.Cap("cmdReport", 151);
    c.Cap("LabelX", 152);
    c.Cap("LabelVal", 153);
    // Messages 180 and 181 also caption the OptionRovina buttons below, where an ampersand marks
    // the access key. The headings are plain labels, so it is stripped here.
    c.Set("lblPlaneY", -1, Tools3::StripAmpersand(c.Msg(180)));
    c.Set("lblPlaneZ", -1, Tools3::StripAmpersand(c.Msg(181)));
    for (int i = 0; i <= 2; ++i) c.Set("OptionRovina", i, c.Msg(180 + i));
    c.Cap("cmdZat", 259);
    // Tabs count from 1, so the captions come from messages 154 to 165 and the tooltips from 166
    // to 177. The two runs adjoin, so a thirteenth tab would read a tooltip text as its caption.
    for (int k = 1; k <= 12; ++k)
        c.Do([&] {
            CalcTab.Tabs(k).Caption = c.Msg(153 + k);
            CalcTab.Tabs(k).ToolTipText = c.Msg(165 + k);
        });
    // The hypothesis shown is the model's (the window's set-up selects it): a selection here
    // would reach the model through the list's click.
    c.List(ComboAlfa, 205, 2);
    for (int i : {3, 8, 13, 14, 15}) c.Tip("cmdCenter", i, c.Msg(263));
    c.Tip("cmdCenterZ", -1, c.Msg(263));
    c.Tip("cmdCenterP", -1, c.Msg(263));
    // The number of the first of the nine messages is kept in the list's own Tag. The outer Do
    // covers the conversion, which throws if the tag is not a number; the list then stays unfilled
    // and the captions after it are still set.
    c.Do([&] { c.List(ComboBear, std::stoi(ComboBear.Tag()), 9); });
    // The first four buttons use the calculation message with their own number, but the fifth
    // breaks the sequence with 16 and is therefore set apart from the loop.
    for (int i = 1; i <= 4; ++i) c.Set("cmdNav", i, c.Calc(i));
    c.Set("cmdNav", 5, c.Calc(16));
}
