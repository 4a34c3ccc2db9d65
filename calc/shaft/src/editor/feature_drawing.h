// The drawing of one element's feature, shared by the element drawing: the values it reads and
// the feature of each type (ring groove, key seat, lock-nut thread, cone, undercuts, cross hole,
// relief notches, prism, spanner flats).
#pragma once

#include "shaft/shaft_picture.h"

namespace Module1 {

// The element's values as the drawing reads them (edge sizes 0 for edges of kind 1).
struct ElementValues {
    float x0, D, L, s1, s2, A1, A2;
    int K1, K2, T, side;
};

inline float Slot(const ShaftElement& e, int n) { return static_cast<float>(e.at(n)); }

// Draws the feature of the element's type; answers the outline's half-height (the prism's own,
// D / 2 for every other type).
float DrawFeature(ShaftCanvas& canvas, const ShaftElement& element, const ElementValues& v);

}  // namespace Module1
