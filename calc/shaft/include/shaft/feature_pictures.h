// The large pictures of the feature frames: a dimensioned sketch of each feature type (ring
// groove, key seat, lock-nut thread, cone, the undercuts, cross hole, relief notches, prism,
// spanner flats), its letters those of the frame's input labels.
#pragma once

#include "forms/picture.h"

namespace FeaturePictures {

// The sketch of feature type 2..17 at width x height pixels; `withAngle` adds the slope's angle
// of the undercuts F and G (the standards that ask for it). Type 1 and unknown types: blank.
forms::Picture Draw(int type, bool withAngle, int width, int height);

}  // namespace FeaturePictures
