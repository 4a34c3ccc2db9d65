// The geometry editor: showing and storing the current element, the feature frame's controls,
// the element commands, undo and redo, the unit switch and the insertion point.

#include "shaft/editor.h"

#include <cmath>
#include <cstdlib>

#include "forms/color.h"
#include "forms/dialogs.h"
#include "shaft/feature_parameters.h"
#include "shaft/feature_validation.h"
#include "skip_step.h"
#include "shaft/frm_main.h"
#include "shaft/geometry.h"
#include "shaft/inner_elements.h"
#include "shaft/link_colours.h"
#include "shaft/output_vars.h"
#include "shaft/revalidation.h"
#include "shaft/shaft_picture.h"
#include "shaft/standard_sizes.h"
#include "shaft/unit_system.h"
#include "shaft/value_lists.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "shell/tools0.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

namespace {

// The one format for writing values into the inputs and for testing in StoreElementFromControls
// whether an input was changed. If the two differed, untouched inputs would look edited and their
// stored values would be replaced by the rounded text.
std::string Formatted(double v) { return CommonFunctions::FormatNumber(vbrt::CStr(v)); }

// The text's number with "," read as the decimal point (diameter, length, edges).
double Decimal(const std::string& text) {
    std::string copy = text;
    return CommonFunctions::ToDouble(copy);
}
// The text's leading number (feature parameters and the feature angle).
double LeadingNumber(const std::string& text) { return vbrt::Val(text); }

// Rows of the feature parameter table that belong to a feature type.
template <class F>
void ForRowsOf(int type, F f) {
    // Rows are counted from 1, and the callback gets both the row number, which is also the index
    // of its DCombo, and the row itself.
    for (int r = 1; r <= GlobalHridel::kParameterCount; ++r)
        if (GlobalHridel::ParameterRow(r).featureType == type) f(r, GlobalHridel::ParameterRow(r));
}

// Rows whose size the standard tables supply (the key length and rows without a size excepted).
bool TakesStandardSize(int r, const GlobalHridel::FeatureParameter& p) {
    // The key length is left out because the standard offers several lengths for one diameter, so
    // its input must stay open while the other sizes are locked.
    return r <= 53 && !p.stdColumn.empty() && p.stdColumn != "L";
}

// The main window's element inputs as the validation sees them.
class FormInputs : public Module1::ElementInputs {
public:
    explicit FormInputs(ShaftEditor& editor) : editor_(editor), form_(editor.Form()) {}

    // The edge kinds are held by the tab strips, so they are handed over as the selected tab's
    // number in text form; the other inputs are combo boxes and give their text as it stands.
    std::string Text(int input) const override {
        switch (input) {
        case Module1::kLeftEdgeKindInput: return std::to_string(form_.TabStrip1.SelectedIndex());
        case Module1::kRightEdgeKindInput: return std::to_string(form_.TabStrip2.SelectedIndex());
        default: return Combo(input).Text();
        }
    }
    void SetText(int input, const std::string& text) override {
        switch (input) {
        case Module1::kLeftEdgeKindInput: form_.TabStrip1.Select(std::atoi(text.c_str())); break;
        case Module1::kRightEdgeKindInput: form_.TabStrip2.Select(std::atoi(text.c_str())); break;
        default: Combo(input).SetText(text);
        }
    }
    bool FeatureOnLeft() const override {
        bool left = true;
        SkipStep([&] { left = form_.Option1.Value(); });
        return left;
    }
    // Lets the validation treat an input it has rewritten as one the user left. This re-enters
    // FeatureParameterEdited, which therefore restores validating_ to its earlier value instead of
    // clearing it.
    void ParameterLostFocus(int item) override { editor_.FeatureParameterEdited(item, true, true); }

private:
    // Any number that is not one of the named inputs is taken as a row of the parameter table. The
    // edge kinds have no combo box and must be handled before this is called.
    forms::ComboBox& Combo(int input) const {
        switch (input) {
        case Module1::kDiameterInput: return form_.Combo1;
        case Module1::kLengthInput: return form_.Combo2;
        case Module1::kLeftEdgeSizeInput: return form_.Combo3;
        case Module1::kRightEdgeSizeInput: return form_.Combo4;
        case Module1::kLeftEdgeAngleInput: return form_.Combo6;
        case Module1::kRightEdgeAngleInput: return form_.Combo7;
        default: return form_.DCombo(input);
        }
    }

    ShaftEditor& editor_;
    frmMain& form_;
};

}  // namespace

// The form holds a bare pointer to this editor from here until the destructor takes it back, so
// the form has to outlive the editor.
ShaftEditor::ShaftEditor(frmMain& form, ShaftModel& model)
    : form_(form), model_(model), history_(std::make_unique<Module1::UndoHistory>()) {
    form_.SetEditor(this);
}

ShaftEditor::~ShaftEditor() { form_.SetEditor(nullptr); }

// Does no range check: callers first make sure that CurrentElement lies in 1..OuterCount.
ShaftElement& ShaftEditor::Current() { return model_.Outer(model_.CurrentElement); }

void ShaftEditor::Redraw() {
    if (RedrawShaft && !SuppressDrawing) RedrawShaft();
}

// Fills the controls from the current record. ShowingElement is on throughout, so that change
// handlers reacting to the new texts return at once instead of storing a half-filled element. At
// the end the selected tabs are remembered for the next StoreElementFromControls.
void ShaftEditor::ShowElementInControls() {
    if (model_.CurrentElement < 1 || model_.CurrentElement > model_.OuterCount) return;
    // A number typed for the element shown before must not be stored into this one.
    typed_.reset();
    ShowingElement = true;
    const ShaftElement& e = Current();
    int type = e.type();
    frmMain& f = form_;
    std::pair<forms::ComboBox*, int> texts[] = {{&f.Combo1, kDiameter},     {&f.Combo2, kLength},
                                                {&f.Combo3, kLeftEdgeSize}, {&f.Combo4, kRightEdgeSize},
                                                {&f.Combo60, kFeatureAngle}, {&f.Combo6, kLeftEdgeAngle},
                                                {&f.Combo7, kRightEdgeAngle}};
    for (const auto& text : texts) SkipStep([&] { text.first->SetText(Formatted(e.at(text.second))); });
    // The parameter inputs are filled by the type's table rows, each row naming the index of its
    // value in the record.
    ForRowsOf(type, [&](int r, const GlobalHridel::FeatureParameter& p) {
        SkipStep([&] { f.DCombo(r).SetText(Formatted(e.at(p.valueIndex))); });
    });
    if (type == LockNutThread) SkipStep([&] { f.cboThreadChar.SetListIndex(static_cast<int>(e.at(16))); });
    // The tab's click sets up the frame; the tab already selected is set up here, so that every
    // shown element reaches the edge, side and standard-size controls.
    bool moved = false;
    for (int k = 1; k <= f.TabStrip3.Count(); ++k)
        if (std::atof(f.TabStrip3.Tabs(k).Tag.c_str()) == type) SkipStep([&] { moved = f.TabStrip3.Select(k) || moved; });
    if (!moved && f.TabStrip3.SelectedIndex() != 0 && std::atof(f.TabStrip3.SelectedItem().Tag.c_str()) == type) {
        SkipStep([&] {
            f.fra(type).SetVisible(true);
            f.fra(type).ZOrder(0);
        });
        ShowFeatureFrame(type);
    }
    f.Command1.SetEnabled(model_.OuterCount < ShaftModel::kMaxOuterElements);
    f.Command2.SetEnabled(model_.OuterCount < ShaftModel::kMaxOuterElements);
    f.Command3.SetEnabled(model_.OuterCount != 1);
    // With -1 no tab matches, so a strip whose selection could not be read here counts as changed
    // at the next store.
    shownTabs_[0] = shownTabs_[1] = shownTabs_[2] = -1;
    SkipStep([&] { shownTabs_[0] = static_cast<int>(vbrt::Val(f.TabStrip3.SelectedItem().Tag)); });
    SkipStep([&] { shownTabs_[1] = f.TabStrip1.SelectedIndex(); });
    SkipStep([&] { shownTabs_[2] = f.TabStrip2.SelectedIndex(); });
    ShowingElement = false;
}

// Reads the controls back into the current record, between two undo pushes that hold the table
// before and after. The order matters: edge kinds and feature type come first, then the numbers,
// then the check against the bore, which may put the whole old record back. Returns without effect
// while an element is being shown or when none is current.
void ShaftEditor::StoreElementFromControls() {
    if (ShowingElement || model_.CurrentElement < 1 || model_.CurrentElement > model_.OuterCount) return;
    history_->PushUndo(model_);
    ShaftElement& e = Current();
    // The untouched copy serves twice: for telling which inputs were changed, and as the record to
    // go back to when the bore no longer fits.
    const ShaftElement stored = e;
    frmMain& f = form_;
    // A tab strip still on the tab selected when the element was shown keeps the stored value.
    auto tab = [&](int shown, int selected, int value) { e.at(value) = selected == shown ? stored.at(value) : selected; };
    // A feature set without the full elements has no edges to choose, so both kinds are stored as
    // 1, which means no edge.
    if (GlobalHridel::IsFullElementSet(Special)) {
        SkipStep([&] { tab(shownTabs_[1], f.TabStrip1.SelectedIndex(), kLeftEdgeKind); });
        SkipStep([&] { tab(shownTabs_[2], f.TabStrip2.SelectedIndex(), kRightEdgeKind); });
    } else {
        e.at(kLeftEdgeKind) = 1;
        e.at(kRightEdgeKind) = 1;
    }
    // The type has to be stored before the parameters are taken: both the choice of table rows and
    // the test for an unchanged parameter read it from the record.
    SkipStep([&] { tab(shownTabs_[0], static_cast<int>(vbrt::Val(f.TabStrip3.SelectedItem().Tag)), kFeatureType); });
    // An input still showing the stored value as ShowElementInControls wrote it keeps that value
    // to its last digit: only a text the user (or a rule) changed is read, and one showing the
    // number just typed stores that number whole.
    // A feature parameter is the same value only under the same feature type.
    const std::optional<std::pair<int, double>> typed = typed_;
    // Cleared at once, so that a typed number serves a single store and cannot be matched again by
    // a later one.
    typed_.reset();
    auto take = [&](forms::ComboBox& box, int value, double (*read)(const std::string&), bool feature = false) {
        SkipStep([&] {
            const std::string text = box.Text();
            const bool kept = text == Formatted(stored.at(value)) && (!feature || e.type() == stored.type());
            const bool typedHere = typed && typed->first == value && text == Formatted(typed->second);
            e.at(value) = kept ? stored.at(value) : typedHere ? typed->second : read(text);
        });
    };
    // The diameter, length and edge inputs accept a decimal comma, while the feature angle and the
    // feature parameters are read by their leading number. The reader passed here must suit the
    // input.
    take(f.Combo1, kDiameter, Decimal);
    take(f.Combo2, kLength, Decimal);
    take(f.Combo60, kFeatureAngle, LeadingNumber);
    take(f.Combo3, kLeftEdgeSize, Decimal);
    take(f.Combo4, kRightEdgeSize, Decimal);
    take(f.Combo6, kLeftEdgeAngle, Decimal);
    take(f.Combo7, kRightEdgeAngle, Decimal);
    // Side 0 is the left, 1 the right; ShowFeatureFrame and UpdateFeatureSideOptions set the two
    // options back by the same rule.
    e.at(kFeatureSide) = f.Option1.Value() ? 0 : 1;
    ForRowsOf(e.type(), [&](int r, const GlobalHridel::FeatureParameter& p) { take(f.DCombo(r), p.valueIndex, LeadingNumber, true); });
    if (e.type() == LockNutThread) SkipStep([&] { e.at(16) = f.cboThreadChar.ListIndex(); });
    if (model_.InnerCount > 0) {
        // The shaft never becomes as narrow as a hole in it: the stored element is shown again.
        ShaftModel before = model_;
        before.Outer(model_.CurrentElement) = stored;
        // The comparison shaft has the new bores but the old outer record, so what is judged is
        // this element's change alone. After a refusal the length equals the stored one again and
        // the bore row is not told of a change.
        if (!InnerElements::BoreStillFits(before, model_)) {
            e = stored;
            forms::Beep();
            ShowElementInControls();
        }
    }
    // The bore row follows a new length within the same step.
    if (e.l() != stored.l() && OuterLengthChanged) OuterLengthChanged();
    Redraw();
    history_->PushUndo(model_);
    history_->ResetPosition();
    f.mnu_Undo.SetTag("");
}

// Checks one feature parameter and stores the element. When the focus leaves a real parameter row,
// the typed number is taken first, and if that fails nothing is validated or stored. An item
// outside the table skips that step but still leads to the edge check and the store.
void ShaftEditor::FeatureParameterEdited(int item, bool lostFocus, bool handedOver) {
    if (ShowingElement) return;
    if (lostFocus && item >= 1 && item <= GlobalHridel::kParameterCount &&
        !TakeTypedNumber(*this, form_.DCombo(item), GlobalHridel::ParameterRow(item).valueIndex, handedOver))
        return;
    FormInputs inputs(*this);
    bool nested = validating_;
    validating_ = true;
    SkipStep([&] { Module1::ValidateFeatureDimension(inputs, model_, item); });
    // The edges come second because their room depends on the parameters just corrected. With a
    // ring groove on the left, item 1 at 3 and a left edge of 5, the edge is cut to 3 when fault
    // checking is on.
    SkipStep([&] { Module1::ValidateEdges(inputs, model_); });
    validating_ = nested;
    StoreElementFromControls();
}

// Follows a change of diameter or length. The standard sizes are looked up for the new diameter
// first, so that the checks after them judge the final values; calls that arrive while the rules
// are writing the inputs are ignored.
void ShaftEditor::DimensionEdited(int input) {
    if (ShowingElement || validating_) return;
    FormInputs inputs(*this);
    validating_ = true;
    SkipStep([&] { Module1::NormaliseFeatureSizes(form_, model_, Special, 0); });
    SkipStep([&] { Module1::RevalidateFeatureDimensions(inputs, model_, input, SuppressDrawing); });
    validating_ = false;
    StoreElementFromControls();
    // The holes follow the new length at once.
    if (input == Module1::kLengthInput && OuterLengthChanged) OuterLengthChanged();
}

// Changes the controls and leaves the storing to the caller. The flag is put back to its earlier
// value because this can run inside another validation.
void ShaftEditor::NormaliseFeatureSizes(int featureType) {
    bool nested = validating_;
    validating_ = true;
    SkipStep([&] { Module1::NormaliseFeatureSizes(form_, model_, Special, featureType); });
    validating_ = nested;
}

// Replacing a list also takes the input's text away. ShowingElement keeps those empty texts from
// being stored, and showing the element afterwards brings the values back.
void ShaftEditor::FillValueLists() {
    bool showing = ShowingElement;
    ShowingElement = true;
    Database::FillValueLists(form_, model_.Unit);
    ShowingElement = showing;
    ShowElementInControls();
}

// The standard sizes run before the edge check, since they can raise an edge beside an undercut,
// and the raised size must still fit the element's room and radius.
void ShaftEditor::EdgeEdited() {
    if (ShowingElement || validating_) return;
    FormInputs inputs(*this);
    validating_ = true;
    SkipStep([&] { Module1::NormaliseFeatureSizes(form_, model_, Special, 0); });
    SkipStep([&] { Module1::ValidateEdges(inputs, model_); });
    validating_ = false;
    StoreElementFromControls();
}

void ShaftEditor::ShowFeatureFrame(int type) {
    if (model_.CurrentElement < 1 || model_.CurrentElement > model_.OuterCount) return;
    // A frame opened by the user takes the standard sizes of its type; one opened for a stored
    // element must keep the stored values.
    if (!ShowingElement) NormaliseFeatureSizes(type);
    frmMain& f = form_;
    int i = model_.CurrentElement, n = model_.OuterCount;
    const ShaftElement& e = Current();
    f.Command15.SetEnabled(i != 1);
    f.Command16.SetEnabled(i != n);
    // Every box follows its element's flag (the DIN form B box too).
    if (e.type() >= 1 && e.type() <= 12) SkipStep([&] { f.chkNormalizing(e.type()).SetValue(e.at(kStandardSize) == 1 ? 1 : 0); });
    if (e.at(kFeatureSide) != 0) f.Option2.SetValue(true);
    else f.Option1.SetValue(true);
    bool edges = Special != 1 && Special != 4;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&f.TabStrip1, &f.TabStrip2, &f.Picture1(0), &f.Picture1(1)})
        c->SetVisible(edges);
    SkipStep([&] { f.TabStrip1.Select(static_cast<int>(Current().at(kLeftEdgeKind))); });
    SkipStep([&] { f.TabStrip2.Select(static_cast<int>(Current().at(kRightEdgeKind))); });
    // The edge inputs follow the kinds shown also when the tabs did not move.
    SkipStep([&] { f.ShowEdgeInputs(true); });
    SkipStep([&] { f.ShowEdgeInputs(false); });
    // The locks follow the flag in the record, not the check box, so they are right even for a
    // type whose box was not set above.
    LockStandardInputs(type, Current().at(kStandardSize) == 1);
    for (forms::OptionButton* o : {&f.Option1, &f.Option2}) {
        o->SetVisible(true);
        o->ZOrder(0);
    }
    switch (type) {
        case Plain:
        case Prism:
        case SpannerFlats:
            f.Option1.SetVisible(false);
            f.Option2.SetVisible(false);
            break;
        case RingGroove:
        case Keyway:
        case UndercutD:
        case CrossHole:
        case ReliefNotchA:
        case ReliefNotchB:
            f.Option1.SetEnabled(true);
            f.Option2.SetEnabled(true);
            break;
        case Cone:
            // Has to come after the steps above, which made these same controls visible for the
            // other types.
            for (forms::Control* c : std::initializer_list<forms::Control*>{
                     &f.Option1, &f.Option2, &f.Combo3, &f.Combo4, &f.Combo6, &f.Combo7, &f.TabStrip1, &f.TabStrip2,
                     &f.Picture1(0), &f.Picture1(1)})
                c->SetVisible(false);
            f.Command14.SetEnabled(i != 1 && i != n);
            break;
        // On the first and last element an undercut may be put on one side only, unlike the
        // features above, whose two options are both open on any element.
        case UndercutA:
        case UndercutB:
        case UndercutF:
        case UndercutG:
        case UndercutDinA:
        case UndercutDinB:
            UpdateFeatureSideOptions();
            break;
        default:
            break;
    }
}

// Brings the box and the locks in line with the stored flag without storing anything, in contrast
// to StandardSizeClicked, which writes the flag.
void ShaftEditor::ShowStandardSizeSwitch(int type) {
    if (model_.CurrentElement < 1 || model_.CurrentElement > model_.OuterCount) return;
    bool on = Current().at(kStandardSize) == 1;
    bool showing = ShowingElement;
    ShowingElement = true;  // the switch's Click stores nothing
    if (type >= 2 && type <= 12) SkipStep([&] { form_.chkNormalizing(type).SetValue(on ? 1 : 0); });
    ShowingElement = showing;
    LockStandardInputs(type, on);
}

void ShaftEditor::LockStandardInputs(int type, bool locked) {
    ForRowsOf(type, [&](int r, const GlobalHridel::FeatureParameter& p) {
        if (TakesStandardSize(r, p)) SkipStep([&] { form_.DCombo(r).SetEnabled(!locked); });
    });
}

// Corrects the inputs for one parameter but does not store the element or look at its edges; both
// are left to the caller.
void ShaftEditor::ValidateFeatureInput(int item) {
    FormInputs inputs(*this);
    bool nested = validating_;
    validating_ = true;
    SkipStep([&] { Module1::ValidateFeatureDimension(inputs, model_, item); });
    validating_ = nested;
}

// Sets which side an undercut may take and, when the user has just chosen it, writes that side
// into the record. A shaft of one element passes through both end cases; the last one wins,
// leaving side 0 with only the left option open.
void ShaftEditor::UpdateFeatureSideOptions() {
    frmMain& f = form_;
    int c = model_.CurrentElement, n = model_.OuterCount;
    if (c < 1 || c > n) return;
    f.Option1.SetVisible(true);
    f.Option2.SetVisible(true);
    // A shown element keeps the side it stores (the option it holds stays on); a feature the
    // user puts on the first (last) element goes to its right (left).
    const bool stored = ShowingElement;
    if (c == 1) {
        // The barred side stays open only when the stored element already uses it, so that its
        // option can be shown as chosen.
        f.Option1.SetEnabled(stored && Current().at(kFeatureSide) == 0);
        f.Option2.SetEnabled(true);
        if (!stored) Current().at(kFeatureSide) = 1;
    }
    if (c == n) {
        f.Option1.SetEnabled(true);
        f.Option2.SetEnabled(stored && Current().at(kFeatureSide) != 0);
        if (!stored) Current().at(kFeatureSide) = 0;
    }
    if (c > 1 && c < n) {
        f.Option1.SetEnabled(true);
        f.Option2.SetEnabled(true);
    }
    if (Current().at(kFeatureSide) != 0) f.Option2.SetValue(true);
    else f.Option1.SetValue(true);
}

void ShaftEditor::RefillElementList() {
    frmMain& f = form_;
    bool showing = ShowingElement;
    ShowingElement = true;  // the selection below must not store
    f.Combo28.Clear();
    for (int k = 1; k <= model_.OuterCount; ++k) f.Combo28.AddItem(std::to_string(k));
    ShowingElement = showing;
    // List places count from 0 and elements from 1: element 3 is at index 2.
    SkipStep([&] { f.Combo28.SetListIndex(model_.CurrentElement - 1); });
}

// Moves to another element without storing the one left, whose inputs were stored as they were
// edited. A selection made while an element is being shown is ignored.
void ShaftEditor::SelectElement(int n) {
    if (n < 1 || n > model_.OuterCount || ShowingElement) return;
    model_.CurrentElement = static_cast<int16_t>(n);
    Module1::ShowElementLinkColours(form_, model_);
    ShowElementInControls();
    Redraw();
}

// The bores are adjusted to the new lengths first, so that the display and the undo level saved at
// the end hold the finished shaft.
void ShaftEditor::AfterTableChange() {
    if (OuterLengthChanged) OuterLengthChanged();
    Module1::ShowElementLinkColours(form_, model_);
    ShowElementInControls();
    Redraw();
    RefillElementList();
    history_->PushUndo(model_);
}

namespace {

// A new element's diameter or length: the mean of the two neighbours plus `add`, to a whole
// number (halves to even); never 0.
double Between(float a, float b, double add) {
    // With 40 and 48 and 0.5 added, 44.5 becomes 44; with 40 and 50, 45.5 becomes 46. A missing
    // neighbour counts as 0, so 40 alone gives 20.5 and thus 20.
    double v = std::nearbyint(static_cast<double>((a + b) / 2) + add);
    return v == 0 ? 0.5 : v;
}

}  // namespace

void ShaftEditor::AddElementNextTo(bool after) {
    int current = model_.CurrentElement, count = model_.OuterCount;
    if (current < 1 || current > count) return;
    // A full table takes no element: refused before anything changes.
    if (count >= ShaftModel::kMaxOuterElements) {
        forms::Beep();
        return;
    }
    // The neighbour is the element on the other side of the new one: 0 or count + 1 means the new
    // element goes to an end of the shaft.
    int k = after ? current + 1 : current - 1;
    bool neighbour = k >= 1 && k <= count;
    float nd = neighbour ? static_cast<float>(model_.Outer(k).d()) : 0;
    float nl = neighbour ? static_cast<float>(model_.Outer(k).l()) : 0;
    float cd = static_cast<float>(Current().d()), cl = static_cast<float>(Current().l());
    // Before: a copy of the current element; after: of the next one, or a fresh plain element
    // after the last (no record beyond the count is ever read).
    ShaftElement record = !after ? Current() : neighbour ? model_.Outer(k) : ShaftElement{};
    if (after && !neighbour) record.at(kLeftEdgeAngle) = record.at(kRightEdgeAngle) = 45;
    history_->PushUndo(model_);  // the table before the command, when no store saved it yet
    // The copy is taken before room is made, so a refusal by the bore check brings back the table,
    // the count, the current element and LastID together.
    ShaftModel before = model_;
    int position = after ? current + 1 : current;
    if (!Module1::MakeRoomForElement(model_.OuterElements, model_.OuterCount, static_cast<int16_t>(position))) return;
    // A copied record would carry its source's id, so a new one is given when ids are written;
    // otherwise just the fresh record's id is set, to 0.
    if (model_.WriteID) record.id = ++model_.LastID;
    else if (after && !neighbour) record.id = 0;
    record.at(kDiameter) = Between(nd, cd, model_.IsInch() ? 0.05 : 0.5);
    record.at(kLength) = Between(nl, cl, 0.5);
    // These values do not come from the copied element: the new one starts with edges of kind 1,
    // which is no edge, and feature type 1.
    for (int n : {kLeftEdgeSize, kLeftEdgeKind, kRightEdgeSize, kRightEdgeKind, kFeatureType}) record.at(n) = 1;
    model_.Outer(position) = record;
    model_.CurrentElement = static_cast<int16_t>(position);
    if (!InnerElements::BoreStillFits(before, model_)) {
        model_ = before;
        forms::Beep();
        return;
    }
    AfterTableChange();
}

void ShaftEditor::RemoveCurrentElement() {
    history_->PushUndo(model_);
    ShaftModel before = model_;
    Module1::RemoveElement(model_.OuterElements, model_.OuterCount, model_.CurrentElement, model_.CurrentElement);
    // An unchanged count means that nothing was removed, so there is nothing to check, show or
    // save.
    if (model_.OuterCount == before.OuterCount) return;
    if (!InnerElements::BoreStillFits(before, model_)) {
        model_ = before;
        forms::Beep();
        return;
    }
    AfterTableChange();
}

// Makes the current element meet its neighbour without a step. The value goes through the diameter
// input and its lost-focus handler, so it passes the same rules as a typed one.
void ShaftEditor::TakeNeighbourDiameter(bool right) {
    int i = model_.CurrentElement;
    int k = right ? i + 1 : i - 1;
    if (i < 1 || i > model_.OuterCount || k < 1 || k > model_.OuterCount) return;
    // One undo level: the neighbour's edge and the diameter change together.
    history_->PushUndo(model_);
    const bool suppressed = history_->SuppressUndo;
    // Keeps the store started by the lost focus from adding levels of its own; the earlier setting
    // is put back before the closing push.
    history_->SuppressUndo = true;
    ShaftElement& neighbour = model_.Outer(k);
    // The left neighbour's right end (a cone ends with its second diameter), the right one's left end.
    double d = right ? neighbour.d() : neighbour.type() == Cone ? neighbour.param1() : neighbour.d();
    // A cone meets its right neighbour with its second diameter, so that parameter takes the value
    // and the cone's first diameter stays.
    if (right && Current().type() == Cone) SkipStep([&] { form_.DCombo(16).SetText(Formatted(d)); });
    else form_.Combo1.SetText(Formatted(d));
    // The joint has no edge on either side.
    neighbour.at(right ? kLeftEdgeKind : kRightEdgeKind) = 1;
    SkipStep([&] { (right ? form_.TabStrip2 : form_.TabStrip1).Select(1); });
    // The handler called next would do nothing while an element counts as being shown.
    ShowingElement = false;
    form_.Combo1.OnLostFocus();
    history_->SuppressUndo = suppressed;
    history_->PushUndo(model_);
    history_->ResetPosition();
    Redraw();
}

// Fits a cone between its neighbours: its second diameter becomes the right one's, its first the
// left one's end. At an end of the shaft the side without a neighbour keeps its value.
void ShaftEditor::JoinCone() {
    int i = model_.CurrentElement, n = model_.OuterCount;
    if (i < 1 || i > n) return;
    history_->PushUndo(model_);
    ShaftModel before = model_;
    // Written straight into the model, through single precision.
    if (i < n) Current().at(kFeatureParam1) = static_cast<float>(model_.Outer(i + 1).d());
    if (i > 1) {
        const ShaftElement& left = model_.Outer(i - 1);
        Current().at(kDiameter) = static_cast<float>(left.type() == Cone ? left.param1() : left.d());
    }
    if (!InnerElements::BoreStillFits(before, model_)) {
        model_ = before;
        forms::Beep();
    }
    // Needed after a refusal as well as after a change, because the values were written past the
    // controls.
    ShowElementInControls();
    Redraw();
    // One undo level, as every other change of the table has.
    history_->PushUndo(model_);
    history_->ResetPosition();
}

// Puts the feature in the middle of the element. Where the position is that of the feature's near
// end, its length is taken off first: length 80 with a feature of 30 gives 25. Where it is the
// centre, 80 gives 40. Another index moves nothing, but the edges are still checked and the
// element stored.
void ShaftEditor::CentreFeature(int index) {
    if (model_.CurrentElement < 1 || model_.CurrentElement > model_.OuterCount) return;
    const ShaftElement& e = Current();
    int item = 0;
    double x = 0;
    switch (index) {
        case 3: item = 8, x = (e.l() - e.param1()) / 2; break;
        case 8: item = 26, x = (e.l() - e.param1()) / 2; break;
        case 13: item = 55, x = e.l() / 2; break;
        case 14: item = 57, x = e.l() / 2; break;
        case 15: item = 60, x = e.l() / 2; break;
        default: break;
    }
    FormInputs inputs(*this);
    validating_ = true;
    if (item) {
        SkipStep([&] { form_.DCombo(item).SetText(Formatted(x)); });
        SkipStep([&] { Module1::ValidateFeatureDimension(inputs, model_, item); });
    }
    SkipStep([&] { Module1::ValidateEdges(inputs, model_); });
    validating_ = false;
    StoreElementFromControls();
}

void ShaftEditor::StandardSizeClicked(bool on) {
    if (ShowingElement || model_.CurrentElement < 1 || model_.CurrentElement > model_.OuterCount) return;
    // Written into the record before the lookup, which supplies standard values only when the
    // current element's flag is on.
    Current().at(kStandardSize) = on ? 1 : 0;
    LockStandardInputs(Current().type(), on);
    FormInputs inputs(*this);
    validating_ = true;
    SkipStep([&] { Module1::NormaliseFeatureSizes(form_, model_, Special, 0); });
    SkipStep([&] { Module1::RevalidateFeatureDimensions(inputs, model_, Module1::kDiameterInput, SuppressDrawing); });
    validating_ = false;
    StoreElementFromControls();
}

void ShaftEditor::UpdateEditMenu() {
    bool editing = !model_.CalcRunning;
    form_.mnu_Undo.SetEnabled(editing && history_->CanUndo());
    form_.mnu_Redo.SetEnabled(editing && history_->CanRedo());
}

void ShaftEditor::UndoCommand() {
    // Repeats the condition of the menu entry, so that a call that does not come through the menu
    // is refused during a calculation too.
    if (model_.CalcRunning || !history_->Undo(model_)) return;
    form_.mnu_Undo.SetTag(std::to_string(history_->Position()));
    // The restored shaft may have another number of elements and another current one, so the list
    // is rebuilt before the element is shown.
    RefillElementList();
    Module1::ShowElementLinkColours(form_, model_);
    ShowElementInControls();
    Redraw();
}

void ShaftEditor::RedoCommand() {
    if (model_.CalcRunning || !history_->Redo(model_)) return;
    form_.mnu_Undo.SetTag(history_->Position() ? std::to_string(history_->Position()) : "");
    RefillElementList();
    Module1::ShowElementLinkColours(form_, model_);
    ShowElementInControls();
    Redraw();
}

void ShaftEditor::ShaftReplaced() {
    // The saved levels belong to the shaft that was replaced; undoing into them would bring that
    // one back.
    history_->Clear();
    form_.mnu_Undo.SetTag("");
}

void ShaftEditor::SwitchUnits(const std::string& unit) {
    std::string from = model_.IsInch() ? "in" : "mm";
    // Any text other than "in" selects millimetres.
    std::string to = unit == "in" ? "in" : "mm";
    if (from == to) return;
    GlobalHridel::ConvertShaftUnits(model_, to);
    // The saved levels must change with the shaft, or an undo would bring back millimetre values
    // to be read as inches, or the reverse.
    history_->ConvertUnits(from, to);
    form_.mnu_english.SetChecked(to == "in");
    form_.mnu_metric.SetChecked(to == "mm");
    FillValueLists();
    Redraw();
}

// Draws the insertion point as a green square on the axis and remembers its box for
// IsPointOnInsertionMark. The element number is first brought into 1..count + 1, where count + 1
// stands for the end of the shaft; this happens even when the mark is not drawn.
void ShaftEditor::DrawInsertionMark(ShaftCanvas& picture) {
    int count = model_.OuterCount;
    if (model_.InsPtElement < 1) {
        model_.InsPtElement = 1;
        model_.InsPtX = 0;
    } else if (model_.InsPtElement > count + 1) {
        model_.InsPtElement = static_cast<int16_t>(count + 1);
    }
    // Cleared before the early return, so that a mark no longer drawn cannot be hit at its old
    // place.
    insertionMarkShown_ = false;
    if (model_.CalcRunning || !form_.mnu_InsPt.Checked() || count < 1) return;
    // The boundary before the element (the shaft's end after the last), from the lengths.
    double x = 0;
    // Lengths 20, 30 and 40 put the mark for element 3 at 50 and the one for 4 at 90.
    for (int k = 1; k < model_.InsPtElement; ++k) x += model_.Outer(k).l();
    // Half the side is 2 percent of the picture's height, so the mark keeps its proportion at any
    // scale; the absolute value allows for an axis that points upward. A height of -200 gives 4.
    double half = std::fabs(picture.ScaleHeight() / 100) * 2;
    picture.SetDrawWidth(1);
    picture.SetDrawStyle(0);
    picture.FilledBox(static_cast<float>(x - half), static_cast<float>(-half), static_cast<float>(x + half),
                      static_cast<float>(half), forms::RGB(0, 255, 0));
    model_.InsPtX = x;
    insertionMarkBox_ = {x - half, -half, x + half, half};
    insertionMarkShown_ = true;
}

bool ShaftEditor::IsPointOnInsertionMark(double x, double y) const {
    const auto& b = insertionMarkBox_;
    return insertionMarkShown_ && x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
}
