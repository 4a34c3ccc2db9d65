// Revalidation of the current feature after a diameter or length change.

#include "shaft/revalidation.h"

#include <cmath>
#include <initializer_list>

#include "feature_rules.h"
#include "skip_step.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

namespace Module1 {

namespace {

// Brings the feature inputs back in line after the diameter or length was edited. The edited text
// is normalised first, even without a current element, then the items of the feature are validated
// in an order that suits their dependencies.
double InputValue(const ElementInputs& in, int input) { return vbrt::Val(in.Text(input)); }

// The side of a regular polygon of n faces whose corners lie on the diameter d.
double PrismFaceWidth(int n, float d) {
    if (n == 3) return (d / 4.0 * 3) / (std::sqrt(3.0) / 2);
    if (n == 4) return d / std::sqrt(2.0);
    const double pi = 3.1415926536;
    double w = 360.0 / n;
    return static_cast<float>(d / 2.0 * (2 * std::cos((180 - w) / 2 * pi / 180)));
}

}  // namespace

void RevalidateFeatureDimensions(ElementInputs& in, const ShaftModel& model, int input, bool settingUp) {
    if (input != kDiameterInput && input != kLengthInput) return;
    in.SetText(input, FormattedNumber(InputValue(in, input)));
    // Only a missing number becomes the smallest dimension; the box refuses a size the
    // calculation would not take before it gets here.
    if (!(InputValue(in, input) > 0)) in.SetText(input, FormattedNumber(model.MinDimensionStep));
    int c = model.CurrentElement;
    if (c < 1 || c > model.OuterCount) return;
    // Every call builds a new RuleContext, so a diameter or length written by one item's rule is
    // what the next item reads.
    auto validate = [&](std::initializer_list<int> items) {
        for (int item : items) SkipStep([&] { ValidateFeatureDimension(in, model, item); });
    };
    double L = 0;
    switch (model.Outer(c).type()) {
        case RingGroove:
            if (!settingUp) in.SetText(4, FormattedNumber(InputValue(in, kLengthInput) - InputValue(in, 1) - InputValue(in, 2)));
            validate({2, 1, 4, 3});
            break;
        // The key length goes before the width, because the rule of item 5 caps the width at item
        // 7.
        case Keyway: validate({7, 8, 5, 6, 9}); break;
        case LockNutThread:
            validate({10, 11, 12, 15});
            L = InputValue(in, kLengthInput);
            // The rule of item 14 sets the length to items 12 plus 14, even with FaultCheck off.
            // The new rest must be stored first, or an old one would undo the edit: length 50 with
            // item 12 at 20 needs 30.
            if (!settingUp && static_cast<float>(L - InputValue(in, 12)) >= model.MinDimensionStep)
                in.SetText(14, FormattedNumber(L - InputValue(in, 12)));
            validate({14, 13});
            break;
        case Cone: validate({16}); break;
        case UndercutA: validate({18, 17, 19, 20, 21}); break;
        case UndercutB: validate({22, 23, 24, 25}); break;
        case UndercutD: validate({27, 26, 28, 29, 30}); break;
        case UndercutF: validate({31, 34, 32, 33, 35, 36, 37}); break;
        case UndercutG: validate({38, 39, 40, 41, 42}); break;
        case UndercutDinA: validate({43, 44, 45, 46, 47}); break;
        case UndercutDinB: validate({48, 50, 49, 51, 52, 53}); break;
        // The diameter goes first, since it bounds the position, and both bound the chamfer.
        case CrossHole: validate({54, 55, 56}); break;
        // The position goes last, because the rules of 63 and 59 can still change depth or radius
        // after revalidating it.
        case ReliefNotchA: validate({58, 63, 59, 57}); break;
        case ReliefNotchB: validate({61, 64, 62, 60}); break;
        case Prism: {
            // Fewer than 3 faces make no polygon, so item 66 then keeps its text.
            int n = static_cast<int>(vbrt::Round(InputValue(in, 65)));
            if (n >= 3) in.SetText(66, FormattedNumber(PrismFaceWidth(n, static_cast<float>(InputValue(in, kDiameterInput)))));
            break;
        }
        case SpannerFlats: validate({67, 69}); break;
        default: break;
    }
}

}  // namespace Module1
