// The layer-bound drawing commands: host LINE, CIRCLE and DTEXT run on defined layers (the
// event handler switches and restores the layer and variables), circle markers of the block
// "zlcirtop" scaled to a dragged radius, and SCALECIRC, which rescales by dragging.
#pragma once

// LOUTLINE, LEXTREME, LAXIS, LHIDDEN, LTHIN, LINECUR: the host LINE on defined layer 0, 11, 4, 7,
// 14, or on the current layer.
void cmdLineOutline();
void cmdLineExtreme();
void cmdLineAxis();
void cmdLineHidden();
void cmdLineThin();
void cmdLineCurrent();
// COUTLINE, CEXTREME, CTHIN, CIRCLECUR: the host CIRCLE on defined layer 0, 11, 14 or the current.
void cmdCircleOutline();
void cmdCircleExtreme();
void cmdCircleThin();
void cmdCircleCurrent();
// CAXIS, CHIDDEN: a "zlcirtop" marker on defined layer 4 or 7, its scale the dragged radius.
void cmdCircleMarkAxis();
void cmdCircleMarkHidden();
// TEXTSMALL, TEXTMIDDLE, TEXTBIG: DTEXT on defined layer 19, 20, 21 with the configured height
// ([Drawing] ZLTextHeight1/2/3) times the drawing scale.
void cmdTextSmall();
void cmdTextMiddle();
void cmdTextBig();
// SCALECIRC: a circle, arc or block reference scaled about its centre or insertion point.
void cmdScaleByDrag();
