// Scales as a drafter types them: a factor ("2", in the current linear units) or the notation of
// the scale lists, "1:2" (drawn size to real size, the factor 2; "2:1" the factor 0.5).
#pragma once

// The factor of the text; false for anything else.
bool tqScaleOfText(const char* text, double& scale);

// 1:1000000 to 1000000:1: drawing and detail scales become DIMSCALE, LTSCALE, TEXTSIZE and
// DIMLFAC, and past these texts and line patterns have sizes no drawing can show.
inline bool tqIsDrawingScale(double scale) { return scale >= 1e-6 && scale <= 1e6; }
