// The pick-box arithmetic of the utilities service, apart for its tests.
#pragma once

// The size of a box of `boxPixels` screen pixels in drawing units, for a view `viewSize` units
// high on a screen `screenHeight` pixels high.
double tqPickTolerance(double viewSize, double screenHeight, int boxPixels);
