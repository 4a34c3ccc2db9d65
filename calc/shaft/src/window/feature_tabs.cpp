// The main window's feature tab strip and edge tab strips: choosing a feature shows its frame,
// releasing the mouse over the strip gives the current element the starting values of the
// chosen feature type; the edge tabs choose the kind of each edge and show its inputs; the
// feature pictures open enlarged.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "shaft/editor.h"
#include "shaft/element_table.h"
#include "shaft/feature_pictures.h"
#include "shaft/frm_main.h"
#include "shaft/shaft_data.h"
#include "shaft/standard_sizes.h"
#include "shaft/standard_tables.h"
#include "shell/common_functions.h"
#include "shell/multimsg.h"
#include "skip_step.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace {

constexpr int kMsgNoStandardRow = 914;  // %1 the diameter

std::string Fmt(double v) { return CommonFunctions::FormatNumber(vbrt::CStr(v)); }

// The leading number of a text ("." the decimal point; none: 0).
double Number(const std::string& text) { return vbrt::Val(text); }

// The undercuts whose side follows the element's place (form D is placed along the element).
bool IsSideUndercut(int type) {
    return type == UndercutA || type == UndercutB || (type >= UndercutF && type <= UndercutDinB);
}

// The undercut's allowance input and, for forms F and G, its angle input.
struct UndercutInputs {
    int type, allowance, angle;
};
constexpr UndercutInputs kUndercuts[] = {
    {UndercutA, 21, 0}, {UndercutB, 25, 0}, {UndercutD, 30, 0}, {UndercutF, 36, 37},
    {UndercutG, 41, 42}, {UndercutDinA, 47, 0}, {UndercutDinB, 53, 0},
};

// Spanner flats from the element's size (single precision, strict comparisons, thresholds and
// results in millimetres converted into the unit): the first row whose limit the size exceeds
// gives the flat size; below every limit the size itself.
double FlatsFrom(float size, const std::pair<double, double> (&rows)[6], const std::string& unit) {
    for (const auto& [limit, result] : rows)
        if (size > static_cast<float>(GlobalHridel::ConvertUnit(limit, unit, "mm")))
            return GlobalHridel::ConvertUnit(result, unit, "mm");
    return size;
}
//                                                  d above  width across flats
constexpr std::pair<double, double> kFlatsWidth[6] = {{80, 80}, {60, 60}, {40, 40}, {22, 22}, {12, 12}, {5.5, 5.5}};
//                                                  L above  length of the flats
constexpr std::pair<double, double> kFlatsLength[6] = {{84, 80}, {64, 60}, {44, 40}, {24, 20}, {14, 10}, {6, 4}};

}  // namespace

void frmMain::InstallFeatureTabs() {
    // The feature sketches on their frames (one each; undercuts F and G hold one per standard),
    // clear of the frame's caption and of its first input.
    struct Picture {
        forms::Image* image;
        int frame;
        double left, top, width, height;
    } const pictures[] = {
        {&Image1, 2, 1380, 60, 3015, 2130},     {&Image2, 3, 480, 120, 4995, 2130},
        {&Image3, 4, 240, 240, 5712, 1836},     {&Image4, 5, 1380, 120, 3015, 2130},
        {&Image8, 6, 1320, 180, 3015, 2130},    {&Image6, 7, 1620, 120, 3015, 2130},
        {&Image5, 8, 1440, 120, 3015, 2130},    {&image9(0), 9, 1680, 60, 2670, 1755},
        {&image9(1), 9, 1680, 60, 2670, 1755},  {&Image10(0), 10, 1440, 240, 3015, 2130},
        {&Image10(1), 10, 1320, 240, 3015, 2130}, {&Image7, 11, 1380, 300, 3015, 2130},
        {&Image11, 12, 1500, 60,  3015, 2130},  {&Image13, 13, 1380, 180, 3015, 2130},
        {&Image14, 14, 1380, 180, 3015, 2130},  {&Image15, 15, 540, 240, 4992, 1944},
        {&Image12, 16, 480, 300, 4995, 2130},   {&Image16, 17, 432, 300, 4848, 1896},
    };
    for (const Picture& p : pictures) {
        forms::Image& image = *p.image;
        image.SetContainer(&fra(p.frame));
        image.Move(p.left, p.top, p.width, p.height);
        image.SetStretch(true);
        const bool angle = &image == &image9(0) || &image == &Image10(0);
        const double px = forms::Screen().TwipsPerPixelX(), py = forms::Screen().TwipsPerPixelY();
        image.SetPicture(FeaturePictures::Draw(p.frame, angle, static_cast<int>(std::lround(p.width / px)),
                                               static_cast<int>(std::lround(p.height / py))));
        image.OnClick = [this, &image] { ShowZoom(image); };
    }
    // The texts of the standard show one picture of forms F and G; the cone has no standard sizes.
    for (int i = 0; i <= 1; ++i) {
        image9(i).SetVisible(false);
        Image10(i).SetVisible(false);
    }
    chkNormalizing(5).SetVisible(false);

    // The feature tabs: the frame of the tab left is hidden, that of the tab chosen shown on top
    // with the controls around it; the mouse released over the strip applies the starting values.
    TabStrip3.OnBeforeClick = [this](int&) {
        SkipStep([&] { fra(std::atoi(TabStrip3.SelectedItem().Tag.c_str())).SetVisible(false); });
    };
    TabStrip3.OnClick = [this] {
        int type = 0;
        SkipStep([&] { type = std::atoi(TabStrip3.SelectedItem().Tag.c_str()); });
        SkipStep([&] {
            fra(type).SetVisible(true);
            fra(type).ZOrder(0);
        });
        SkipStep([&] {
            if (editor_) editor_->ShowFeatureFrame(type);
        });
    };
    TabStrip3.OnMouseMove = [this](int, int, double, double) {
        if (!ElementDragging || !ElementDragging()) TabStrip3.SetMousePointer(forms::vbArrow);
    };
    TabStrip3.OnMouseUp = [this](int, int, double, double) { ApplyFeatureStartingValues(); };

    // The edge tabs: their tab is the edge's kind.
    for (bool left : {true, false}) {
        forms::TabStrip& strip = left ? TabStrip1 : TabStrip2;
        strip.OnBeforeClick = [this, left](int&) { EdgeTabLeaving(left); };
        strip.OnClick = [this, left] { ShowEdgeInputs(left); };
        strip.OnMouseUp = [this](int, int, double, double) {
            if (editor_) editor_->EdgeEdited();
        };
    }
}

void frmMain::EdgeTabLeaving(bool left) {
    ShaftModel* model = Model();
    if (!model || model->CurrentElement < 1 || model->CurrentElement > model->OuterCount) return;
    const forms::TabStrip& strip = left ? TabStrip1 : TabStrip2;
    const double stored = model->Outer(model->CurrentElement).at(left ? kLeftEdgeKind : kRightEdgeKind);
    if (stored != 1 || strip.SelectedIndex() != 1) return;
    forms::ComboBox& size = left ? Combo3 : Combo4;
    if (size.ListCount() > 5) SkipStep([&] { size.SetText(size.List(5)); });
    SkipStep([&] { (left ? Combo6 : Combo7).SetText("45"); });
}

void frmMain::ShowEdgeInputs(bool left) {
    const int kind = (left ? TabStrip1 : TabStrip2).SelectedIndex();
    const bool size = kind > 1, angle = kind == 2 || kind == 3;
    const int side = left ? 0 : 1;
    (left ? Combo3 : Combo4).SetVisible(size);
    SkipStep([&] { FindControl("Label19", side).SetVisible(size); });
    (left ? Combo6 : Combo7).SetVisible(angle);
    SkipStep([&] { FindControl("Label21", side).SetVisible(angle); });
}

void frmMain::ApplyFeatureStartingValues() {
    if (!editor_) return;
    ShaftModel& m = editor_->Model();
    const int c = m.CurrentElement, count = m.OuterCount;
    if (c < 1 || c > count) return;
    ShaftElement& e = m.Outer(c);
    // One undo level for the change: the table as the user left it, then only the result (the
    // steps below write into the element before it is stored).
    Module1::UndoHistory& history = editor_->History();
    history.PushUndo(m);
    history.SuppressUndo = true;
    editor_->ShowingElement = true;  // the handlers run below store nothing

    float d = 0, L = 0;
    int T = 0;
    SkipStep([&] { d = static_cast<float>(Number(Combo1.Text())); });
    SkipStep([&] { L = static_cast<float>(Number(Combo2.Text())); });
    SkipStep([&] { T = std::atoi(TabStrip3.SelectedItem().Tag.c_str()); });
    auto conv = [&](double mm) { return GlobalHridel::ConvertUnit(mm, m.Unit, "mm"); };
    auto set = [&](int item, const std::string& text) { SkipStep([&] { DCombo(item).SetText(text); }); };
    auto text = [&](int item) {
        std::string t;
        SkipStep([&] { t = DCombo(item).Text(); });
        return t;
    };
    auto side = [&](bool right) {
        SkipStep([&] { (right ? Option2 : Option1).SetValue(true); });
    };
    // The standard-size switch set from code, and its Click run as well.
    auto standardSwitch = [&](int type, int value) {
        SkipStep([&] { chkNormalizing(type).SetValue(value); });
        SkipStep([&] { chkNormalizing(type).OnClick(); });
    };
    // Without a row for the diameter the inputs keep the sizes shown before (another element's):
    // the feature does not follow standard sizes, and the user is told so.
    auto withoutStandardRow = [&](int type) {
        bool fits = true;
        SkipStep([&] { fits = Module1::HasStandardRow(*this, m, type); });
        if (fits) return;
        e.at(kStandardSize) = 0;
        forms::MsgBox(vbrt::Replace(MultiMsg::GetProgramMessage(kMsgNoStandardRow), "%1", Combo1.Text()),
                      forms::vbExclamation);
    };
    // A new feature starts from the standard sizes and follows them when the setting says so.
    auto standardSizes = [&](int type) {
        e.at(kStandardSize) = 1;
        editor_->NormaliseFeatureSizes(type);
        e.at(kStandardSize) = m.DefaultNormalizing ? 1 : 0;
        withoutStandardRow(type);
    };
    auto centre = [&](int index) { SkipStep([&] { cmdCenter(index).OnClick(); }); };

    // Each step is skipped when it fails; the flags above are reset whatever happens.
    SkipStep([&] {
        // An undercut lies beside the shoulder of its thicker neighbour.
        if (IsSideUndercut(T)) {
            bool right = c == 1 || (c != count && m.Outer(c + 1).d() > e.d());
            e.at(kFeatureSide) = right ? 1 : 0;
            side(right);
        }
        switch (T) {
            case RingGroove:
                standardSwitch(2, 0);
                if (c == count) side(true);
                if (c == 1) side(false);
                standardSizes(T);
                // Checked as typed ones: the width within the element, the rest the length left.
                editor_->ValidateFeatureInput(2);
                editor_->ValidateFeatureInput(1);
                break;
            case Keyway:
                standardSwitch(3, 0);
                side(false);
                standardSizes(T);
                set(9, "1");
                // The longest listed key length below the element's length; the element's length
                // when none is below it.
                SkipStep([&] {
                    forms::ComboBox& key = DCombo(7);
                    for (int j = key.ListCount() - 1; j >= 0; --j) {
                        if (Number(key.List(j)) < e.l()) {
                            key.SetListIndex(j);
                            e.at(11) = Number(key.List(j));  // KEY_L
                            return;
                        }
                    }
                    key.SetText(Fmt(e.l()));
                    e.at(11) = e.l();
                });
                centre(3);
                break;
            case LockNutThread: {
                standardSwitch(4, 0);
                side(false);
                const bool inch = m.IsInch();
                const int16_t nuts = Database::StandardTables().lockWashers;
                SkipStep([&] { cboThreadChar.SetListIndex(inch ? 1 : 0); });
                SkipStep([&] {
                    set(70, Database::FillStandardValues(nuts, "ds", inch ? "tpi" : "s", Combo1.Text(), text(70),
                                                         Database::FillTarget::Parameter, "18", m.Unit));
                });
                // The thread six nut widths long, two smallest steps short of the element's end at
                // most; without a nut for the diameter, half the element.
                SkipStep([&] {
                    const std::string width = Database::FillStandardValues(
                        nuts, "ds", "B", Combo1.Text(), "", Database::FillTarget::Parameter, "", m.Unit);
                    double half = std::trunc(vbrt::Round(e.l()) / 2);
                    if (half <= 0) half = e.l() / 2;
                    set(12, width.empty() ? vbrt::CStr(half)
                                          : Fmt(std::min(6 * Number(width), e.l() - 2.0 * m.MinDimensionStep)));
                });
                set(15, text(12));
                set(14, Fmt(Number(Combo2.Text()) - Number(text(12))));
                standardSizes(T);
                set(13, text(11));
                // The thread checked as a typed one: it stays inside its element.
                editor_->ValidateFeatureInput(12);
                break;
            }
            case Cone:
                set(16, Fmt(Number(Combo1.Text()) + conv(10)));
                break;
            case UndercutA:
            case UndercutB:
            case UndercutD:
            case UndercutF:
            case UndercutG:
            case UndercutDinA:
            case UndercutDinB:
                for (const UndercutInputs& u : kUndercuts) {
                    if (u.type != T) continue;
                    set(u.allowance, "0");
                    if (u.angle) set(u.angle, "30");
                }
                e.at(kStandardSize) = 1;
                standardSwitch(T, 1);
                editor_->NormaliseFeatureSizes(T);
                e.at(kStandardSize) = m.DefaultNormalizing ? 1 : 0;
                withoutStandardRow(T);
                if (T == UndercutD) {
                    // Centred with its own new width, not the width the element held before.
                    SkipStep([&] { e.at(11) = Number(text(27)); });  // ND_b
                    centre(8);
                }
                break;
            case CrossHole:
                set(54, Fmt(conv(4)));
                set(56, Fmt(conv(0.3)));
                centre(13);
                break;
            case ReliefNotchA:
                set(58, Fmt(conv(4)));
                set(59, Fmt(conv(2)));
                set(63, Fmt(conv(2)));
                centre(14);
                break;
            case ReliefNotchB:
                set(61, Fmt(conv(4)));
                set(62, Fmt(conv(2)));
                set(64, Fmt(conv(2)));
                centre(15);
                break;
            case Prism:
                set(65, "4");
                set(66, Fmt(Number(Combo1.Text()) / std::sqrt(2.0)));
                set(68, Fmt(Number(Combo1.Text()) / 2));
                break;
            case SpannerFlats:
                set(67, Fmt(FlatsFrom(d, kFlatsWidth, m.Unit)));
                set(69, Fmt(FlatsFrom(L, kFlatsLength, m.Unit)));
                break;
            default:
                break;
        }
    });

    editor_->ShowingElement = false;
    editor_->StoreElementFromControls();
    history.SuppressUndo = false;
    history.PushUndo(m);
    // The new frame's switch shows the flag the element now holds.
    SkipStep([&] { editor_->ShowStandardSizeSwitch(T); });
}
