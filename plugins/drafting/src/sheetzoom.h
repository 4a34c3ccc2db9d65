// Sheet zoom: a sheet is a block reference with the attributes "DX" (lower-left corner) and "DY"
// (upper-right corner). ZOOMBYPOINT zooms to the sheet under a point, ZOOMBYPREVIEW to the one
// picked in a temporary overview of all sheets; zooming sets the limits and the drawing scale.
#pragma once

#include "common/geometry.h"

class CTQBlock;

// The positions of the reference's "DX" and "DY" attributes (world, tags without case); 1 when
// both were found.
int tqGetSheetCorners(CTQBlock& reference, CTQPoint3d& lowerLeft, CTQPoint3d& upperRight);

// Zooms to the window (UCS corners), sets LIMMIN and LIMMAX to it and the drawing scale.
void tqZoomToSheet(const CTQPoint3d& lowerLeft, const CTQPoint3d& upperRight, double scale);

// The overview of the sheets' extents min-max in the current view: 95 % of the view's width
// and height, centred, with independent scales in x and y.
struct CTQSheetOverview {
  double originX = 0.0, originY = 0.0, fx = 1.0, fy = 1.0;
  CTQPoint3d min;
  // From the extents and the view (height, screen size in pixels, centre); 0 when the extents
  // or the view have no area.
  int set(const CTQPoint3d& min, const CTQPoint3d& max, double viewSize, double screenWidth, double screenHeight,
          const CTQPoint3d& viewCentre);
  CTQPoint3d map(const CTQPoint3d& p) const;
};

void cmdZoomByPoint();
void cmdZoomByPreview();
