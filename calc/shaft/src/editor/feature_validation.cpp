// The frame every feature parameter goes through: empty text, whole numbers, range, the
// autocontrol gate, the smallest dimension, the parameter's rule and the final range check.

#include "shaft/feature_validation.h"

#include <algorithm>
#include <cmath>

#include "feature_rules.h"
#include "shaft/feature_parameters.h"
#include "shell/common_functions.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

namespace Module1 {

namespace {

// Items never raised to the smallest dimension: the key position, the undercut allowances and
// the hole's depth position.
constexpr int kMayBeSmall[] = {8, 21, 25, 30, 36, 41, 47, 53, 56};
// Items whose rules run with autocontrol off.
constexpr int kAlwaysChecked[] = {1, 4, 14, 65, 66};

template <size_t N>
bool In(const int (&list)[N], int item) {
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

// Range checks, made in single precision as the table holds them.
void KeepInRange(ElementInputs& in, int item, const GlobalHridel::FeatureParameter& p) {
    float v = static_cast<float>(vbrt::Val(in.Text(item)));
    if (v < p.minValue) in.SetText(item, FormattedNumber(p.minValue));
    else if (v > p.maxValue) in.SetText(item, FormattedNumber(p.maxValue));
}

void RunRule(RuleContext& c) {
    if (c.item <= 16) GrooveKeyThreadConeRule(c);
    else if (c.item <= 53) UndercutRule(c);
    else HoleNotchPrismFlatsRule(c);
}

}  // namespace

std::string FormattedNumber(double v) { return CommonFunctions::FormatNumber(vbrt::CStr(v)); }

RuleContext::RuleContext(ElementInputs& in, const ShaftModel& mod, int n)
    : item(n),
      X(0),
      d(vbrt::Val(in.Text(kDiameterInput))),
      L(vbrt::Val(in.Text(kLengthInput))),
      m(mod.MinDimensionStep),
      inputs(in),
      model(mod) {}

double RuleContext::Item(int n) const { return vbrt::Val(inputs.Text(n)); }

void RuleContext::Set(int n, double v) { inputs.SetText(n, FormattedNumber(v)); }

void RuleContext::SetFull(int n, double v) { inputs.SetText(n, vbrt::CStr(v)); }

bool RuleContext::StandardSizesOn() const {
    int i = model.CurrentElement;
    return i >= 1 && i <= model.OuterCount && model.Outer(i).at(kStandardSize) == 1;
}

namespace {

const ShaftElement* NeighbourOn(const ShaftModel& model, bool left) {
    int n = model.CurrentElement + (left ? -1 : 1);
    if (n < 1 || n > model.OuterCount) return nullptr;
    return &model.Outer(n);
}

}  // namespace

const ShaftElement* RuleContext::Neighbour() const { return NeighbourOn(model, inputs.FeatureOnLeft()); }

const ShaftElement* RuleContext::StoredSideNeighbour() const {
    int i = model.CurrentElement;
    if (i < 1 || i > model.OuterCount) return nullptr;
    return NeighbourOn(model, model.Outer(i).at(kFeatureSide) == 0);
}

void ValidateFeatureDimension(ElementInputs& in, const ShaftModel& model, int item) {
    if (item < 1 || item > GlobalHridel::kParameterCount - 1) return;
    const GlobalHridel::FeatureParameter& p = GlobalHridel::ParameterRow(item);
    RuleContext c(in, model, item);
    if (in.Text(item).empty()) in.SetText(item, FormattedNumber(p.minValue));
    if (p.wholeNumber == 1) in.SetText(item, vbrt::CStr(std::floor(vbrt::Val(in.Text(item)))));
    KeepInRange(in, item, p);
    if (!model.FaultCheck && !In(kAlwaysChecked, item)) return;
    if (!In(kMayBeSmall, item) && static_cast<float>(vbrt::Val(in.Text(item))) < model.MinDimensionStep)
        in.SetText(item, FormattedNumber(model.MinDimensionStep));
    c.X = c.Item(item);
    RunRule(c);
    KeepInRange(in, item, p);
}

}  // namespace Module1
