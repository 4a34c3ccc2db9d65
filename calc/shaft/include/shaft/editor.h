// The shaft geometry editor: the current outer element carried between the element table and
// the main window's controls (shown, stored with undo levels saved around every change, the
// controls around the feature's frame set up), the element commands (add, remove, take a
// neighbour's diameter), undo and redo, the unit switch, and the insertion point.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shaft/element_table.h"
#include "shaft/shaft_model.h"

class frmMain;
class ShaftCanvas;
class ShaftEditor;
namespace forms {
class ComboBox;
}

// A typed value on leaving its input: a fraction becomes its decimal value. A blank input keeps
// the stored value, and one the user leaves still showing it is no edit (nothing answered,
// nothing checked; `handedOver`: a check hands the input over to be checked anyway); a text the number reader refuses (Tools3::ReadTypedNumber) is said in a
// warning naming the input, which keeps the focus. Either way the input shows the current
// element's stored value `value` (1..21) again. A taken text answers its number, which the input
// then holds as read ("200'000" becomes "200000").
std::optional<double> TakeTypedNumber(ShaftEditor& editor, forms::ComboBox& box, int value, bool handedOver = false);
// A diameter or length `typed` (as TakeTypedNumber read it) that the calculation would refuse for
// the current element (one rule for both): the message says why and names the element, the input
// shows the stored value again, and false is answered.
bool TakeElementSize(ShaftEditor& editor, forms::ComboBox& box, int value, double typed);
// An edge angle `typed` outside the angles an edge takes (kMinEdgeAngle .. kMaxEdgeAngle): said
// with the limits, the input shows the stored angle again, and false is answered; any other value
// is taken.
bool TakeEdgeAngle(ShaftEditor& editor, forms::ComboBox& box, int value, double typed);

class ShaftEditor {
public:
    // Edits `model` through `form` (neither owned); installs itself as the form's editor.
    ShaftEditor(frmMain& form, ShaftModel& model);
    ~ShaftEditor();

    frmMain& Form() { return form_; }
    ShaftModel& Model() { return model_; }
    Module1::UndoHistory& History() { return *history_; }

    // While set, StoreElementFromControls does nothing.
    bool ShowingElement = false;
    bool SuppressDrawing = false;
    bool DetailView = false;
    // The program's feature set (Rotacalc.ini [Settings] Special).
    int Special = 0;
    // Draws the shaft (or the current element alone in the detail view); none: nothing drawn.
    std::function<void()> RedrawShaft;
    // The outer length may have changed (a length stored, an element added or removed): the
    // holes are fitted to it again. None: nothing.
    std::function<void()> OuterLengthChanged;

    // The current element into the controls, and back (undo levels saved before and after).
    void ShowElementInControls();
    void StoreElementFromControls();
    // A number typed into the input of value `value` (1..21), as it was read: the next store
    // keeps it whole while the input still shows it (to four decimals), so that a value typed
    // with more digits than the input shows is never cut without a word.
    void NoteTypedValue(int value, double typed) { typed_ = std::pair<int, double>(value, typed); }
    // A feature parameter input (1..70) was changed: on lost focus its text taken as a number
    // (TakeTypedNumber: no number keeps the stored value), then validated with the edges and
    // the element stored. `handedOver`: another input's check hands this one over.
    void FeatureParameterEdited(int item, bool lostFocus, bool handedOver = false);
    // The diameter (kDiameterInput) or length (kLengthInput) input was changed: the standard
    // sizes applied, the feature's parameters checked again, then the element stored.
    void DimensionEdited(int input);
    // An edge input, edge kind or feature side was changed: the standard sizes applied, the
    // edges validated, then the element stored.
    void EdgeEdited();
    // The standard sizes of the current element's feature (or of `featureType` about to be
    // chosen) put into the inputs when its standard-size flag is on.
    void NormaliseFeatureSizes(int featureType = 0);
    // The value lists of every dimension input for the model's unit; the current element is
    // shown again.
    void FillValueLists();
    // The controls around the frame of a feature type (the feature tab's click calls it).
    void ShowFeatureFrame(int type);
    // The standard-size switch of a feature type's frame and the inputs it locks follow the
    // current element's standard-size flag.
    void ShowStandardSizeSwitch(int type);
    // Feature parameter `item` checked against the element as a typed value is; nothing stored.
    void ValidateFeatureInput(int item);
    // The sides a feature may take by the element's place: the first element's feature lies
    // on its right, the last element's on its left.
    void UpdateFeatureSideOptions();

    // The element list holds "1".."count" and selects the current element.
    void RefillElementList();
    // Element n becomes current (the element list's selection).
    void SelectElement(int n);
    // "Add before": a copy of the current element, "Add after": of the next one (after the
    // last a fresh plain element); its diameter and length between the two neighbours, whole
    // numbers; a full table beeps. "Remove": the current element (never the only one). A
    // change that would leave a hole as wide as the shaft around it beeps and changes nothing.
    void AddElementNextTo(bool after);
    void RemoveCurrentElement();
    // The diameter at the joint with the left (right) neighbour into the diameter (a cone's
    // right end: d1) input, the joint without edges, then the diameter input's lost-focus
    // handling; JoinCone writes both ends of the current element from its neighbours.
    void TakeNeighbourDiameter(bool right);
    void JoinCone();
    // The centring button of feature frame `index` (3, 8, 13, 14, 15): the feature's position
    // input put in the middle of the stored element, checked, and the element stored.
    void CentreFeature(int index);
    // The standard-size box of the feature: the flag, the inputs the standard tables fill.
    void StandardSizeClicked(bool on);

    void UpdateEditMenu();
    void UndoCommand();
    void RedoCommand();

    // Another shaft was loaded, opened or measured: the history no longer applies to it.
    void ShaftReplaced();
    // The unit switch: the element table, the bores, supports, loads and every undo level
    // converted into "mm" or "in".
    void SwitchUnits(const std::string& unit);

    // The insertion point: drawn as a small green square on the axis while its menu item is
    // checked and the editor is shown; a point is on it only while it is drawn.
    void DrawInsertionMark(ShaftCanvas& picture);
    bool IsPointOnInsertionMark(double x, double y) const;

private:
    ShaftElement& Current();
    void AfterTableChange();
    void Redraw();
    // The inputs of a feature type whose sizes the standard tables supply, locked or not.
    void LockStandardInputs(int type, bool locked);

    frmMain& form_;
    ShaftModel& model_;
    std::unique_ptr<Module1::UndoHistory> history_;
    std::array<double, 4> insertionMarkBox_{};  // left, lower, right, upper
    bool insertionMarkShown_ = false;
    // Set while a validation rewrites the inputs: the tabs it selects start no second one.
    bool validating_ = false;
    // The number last typed, by its value (NoteTypedValue); none once stored or shown over.
    std::optional<std::pair<int, double>> typed_;
    // The tabs (feature type, left and right edge kinds) selected when the element was last shown:
    // a tab strip still there keeps the stored value (a type of another standard has no tab).
    int shownTabs_[3] = {-1, -1, -1};
};
