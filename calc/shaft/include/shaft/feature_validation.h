// Validation of a typed feature parameter (its range, the smallest size of the unit, and the
// rule that keeps the feature inside its element and consistent with its other sizes) and of
// the element's edges (sizes and angles within limits, clear of the feature). Both only rewrite
// input texts; the editor stores the element afterwards.
#pragma once

#include <string>

#include "shaft/shaft_model.h"

namespace Module1 {

// Inputs of the current element other than the feature parameters 1..70.
enum ElementInput : int {
    kDiameterInput = 101,  // Combo1
    kLengthInput,          // Combo2
    kLeftEdgeSizeInput,    // Combo3
    kRightEdgeSizeInput,   // Combo4
    kLeftEdgeAngleInput,   // Combo6
    kRightEdgeAngleInput,  // Combo7
    kLeftEdgeKindInput,    // TabStrip1: the selected tab (1 plain, 2 chamfer, ...)
    kRightEdgeKindInput,   // TabStrip2
};

// The texts of the current element's inputs as the validation reads and rewrites them.
class ElementInputs {
public:
    virtual ~ElementInputs() = default;
    // Feature parameter 1..70 or an ElementInput.
    virtual std::string Text(int input) const = 0;
    virtual void SetText(int input, const std::string& text) = 0;
    // The feature lies on the element's left end.
    virtual bool FeatureOnLeft() const = 0;
    // The lost-focus handling of a feature parameter: validated, edges checked, element stored.
    virtual void ParameterLostFocus(int item) = 0;
};

// Brings feature parameter `item` (1..69) into its range, raises it to the smallest dimension
// of the unit and applies its rule against the element's diameter and length (as the inputs
// show them), the feature's other parameters and, for some undercuts, the neighbour element.
// With the model's FaultCheck (autocontrol) off only the range checks and the rules of the
// items that keep the element's length consistent run.
void ValidateFeatureDimension(ElementInputs& inputs, const ShaftModel& model, int item);

}  // namespace Module1

namespace Module1 {

// The angles an edge takes, in degrees.
constexpr double kMinEdgeAngle = 5, kMaxEdgeAngle = 89;

// Keeps the edge angles within 5..89 degrees and a non-positive edge as no edge (the edge kind
// reset to 1); with autocontrol on keeps each edge clear of the current element's feature, its
// height within the element's radius, and an angle flattened by that cap no flatter than 5
// degrees (the edge is shortened instead).
void ValidateEdges(ElementInputs& inputs, const ShaftModel& model);

}  // namespace Module1
