// Masks over hidden areas: filled solids and mask blocks drawn on the mask layer, and the
// commands that show the masks filled, as outlines or not at all.
#pragma once

void cmdHideSolid();
void cmdHideBox();
void cmdHideRectangle();
void cmdHideArc();
void cmdHideQuarterArc();
void cmdHideCircle();
void cmdHideSolidOn();
void cmdHideFillOff();
void cmdHideSolidOff();
