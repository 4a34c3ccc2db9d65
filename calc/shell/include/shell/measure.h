// Measure: taking a length, a point or a polyline from the drawing of the CAD host. A request
// goes to the host in a new protocol; the host's answer (message 4102) puts the measured values
// into the input controls that asked, rounded by a small expression language ("*2|ROUND(1)").
#pragma once

#include <functional>
#include <string>

namespace forms {
class Control;
}

namespace Measure {

// Kinds of a request (MeasureType); an answer of kind 3 takes nothing over.
enum Kind { kLength = 0, kPolyline = 1, kPoint = 2, kNothing = 3 };

// Remembers the targets and expressions (each without a ROUND part gets the default one) and
// sends the request to the host. `taken` runs once an answer has filled the targets.
void RequestMeasure(int kind, forms::Control* target1 = nullptr, forms::Control* target2 = nullptr,
                    const std::string& expression1 = {}, const std::string& expression2 = {},
                    std::function<void()> taken = {});
// The host's answer in the protocol of that name (closed and erased afterwards).
void ReceiveMeasure(const std::string& answerProtocol);
// Parts separated by "|" from left to right: "*k" multiplies, "ROUND(n)" rounds to n decimals
// (halves to even); case does not matter; other parts are ignored.
double EvaluateRoundExpression(double value, const std::string& expression);
// Rundholm.ini [CALC] MeasurePolyline and MeasureRectangle (default "0").
std::string GetMeasurePolylineSetting();
std::string GetMeasureRectangleSetting();

// Forgets the remembered request (tests).
void ResetMeasure();

}  // namespace Measure
