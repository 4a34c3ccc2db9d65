// The state one feature parameter rule works on, and the rules of the feature families.
#pragma once

#include <string>

#include "shaft/feature_validation.h"

namespace Module1 {

class RuleContext {
public:
    RuleContext(ElementInputs& inputs, const ShaftModel& model, int item);

    int item;
    double X;  // the item's value when its rule starts
    double d;  // element diameter and length, read once when the validation starts
    double L;
    double m;  // smallest dimension of the unit

    // The value of an input (its leading number, 0 without one).
    double Item(int n) const;
    // The input's text becomes v, formatted to 4 decimals, or in full.
    void Set(int n, double v);
    void SetFull(int n, double v);
    bool StandardSizesOn() const;
    // The element before the current one (feature on the left) or after it; none beyond the
    // shaft's ends.
    const ShaftElement* Neighbour() const;
    // The same by the side stored in the current element.
    const ShaftElement* StoredSideNeighbour() const;
    const ShaftElement& Current() const { return model.Outer(model.CurrentElement); }
    ElementInputs& inputs;
    const ShaftModel& model;
};

std::string FormattedNumber(double v);

// Rules of items 1..16 (ring groove, key, lock-nut thread, cone).
void GrooveKeyThreadConeRule(RuleContext& c);
// Rules of items 17..53 (undercuts).
void UndercutRule(RuleContext& c);
// Rules of items 54..69 (cross hole, relief notches, prism, spanner flats).
void HoleNotchPrismFlatsRule(RuleContext& c);

}  // namespace Module1
