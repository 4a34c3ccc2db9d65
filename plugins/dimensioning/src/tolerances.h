// Tolerances of one dimension: deviations, limit sizes or an ISO fit symbol whose deviations the
// limits-and-fits library gives and which the module stacks after the value; a fit split over
// two dimensions of equal size; the commands that set them.
#pragma once

#include <functional>

#include "cad/commands.h"
#include "mfc/cstring.h"

class CTQDimension;

// The handler of the tolerance command `name` (without "TQ"), or null when it is none of them.
AcRxFunctionPtr tqDimToleranceCommand(const char* name);

// A value for a tolerance: typed (a number as a distance in current units), the distance of two
// points, or Enter (the value keeps its default): RTNORM; a keyword of the list: RTKWORD;
// otherwise what ended the input. A text that is neither number nor keyword asks again. With
// `fit`, a fit symbol ("H7") is handed to it: kTQFitTaken when it takes it, else asked again.
constexpr int kTQFitTaken = 2;
int tqGetToleranceValue(const char* prompt, const char* keywordPrompt, double& value, const char* context,
                        const std::function<bool(const CString&)>& fit = {});

// What the tolerance-format step gets: the dimension (null: one is picked), the field to focus
// (-1 none, 1 upper, 2 lower), the deviations and whether they are limit sizes.
struct CTQToleranceRequest {
  CTQDimension* dimension = nullptr;
  int field = -1;
  double upper = 0.0, lower = 0.0;
  bool limits = false;
};
// The angle dialog of the library for an angular dimension, the format dialog for the others; 1.
int tqEditToleranceFormat(const CTQToleranceRequest& request);

// The fit `fit` ("H7/g6") split over this dimension and its partner (key 505; interactive: the
// partner is picked when there is none): 1 when applied or ended by Enter, 0 otherwise.
int tqApplyFitPair(CTQDimension& dimension, const CString& fit, bool interactive);

// A fit's figures about to be written as the dimension's deviations (`limits`: as its limit
// sizes): its tolerance decimals raised to those the figures need (at most four), so that the
// table's values are shown as the table gives them, not rounded to the style's.
void tqShowFitFigures(CTQDimension& dimension, double upper, double lower, bool limits);

// The length of the current drawing's unit in millimetres for its fits: an imperial $INSUNITS
// (inch, foot, ...) in its unit, another unit in millimetres; a drawing without a unit by the
// $MEASUREMENT its file gives, else by the standard (ANSI: inches).
double tqDrawingUnitLength(const char* standard);
// The library's current standard from the core's standard name and its unit from the drawing's
// (when the core is there), so that an inch drawing gets the fits of its sizes in inches under
// any standard.
void tqSetFitsStandard();

// The last deviations a tolerance command applied (for the whole module).
struct CTQLastDeviations {
  double upper = 0.0, lower = 0.0;
};
CTQLastDeviations& tqLastDeviations();
