// The beam program's pictures of its own cross-section shapes (the shape tabs' small pictures
// and the dimensioned sketch beside each shape's fields) and of the wizard's first and last
// steps.
#pragma once

#include "forms/picture.h"

namespace ShapePictures {

// The small picture of shape 1..8 (Profiles::Shape) on its tab: 24 x 24 pixels.
forms::Picture Tab(int shape);

// The sketch of shape 1..8 at width x height pixels: the section filled, its dimensions in blue
// with the letters of the shape's field labels. Other shapes: blank.
forms::Picture Sketch(int shape, int width, int height);

// The wizard's step pictures: 0 the introduction (a beam on two supports under a load), 5 the
// finish (the designed beam with its section, ticked). Other steps: blank.
forms::Picture Step(int step, int width, int height);

// The wizard's help button: a white question mark on a blue disc, size x size pixels.
forms::Picture Help(int size);

}  // namespace ShapePictures
