// Drawing a result graph: the values against the result points' positions, scaled to the value
// range (0 always included, 2 % margin) and to the shaft length (3 % margins), with the zero
// line and vertical marks at the element ends, supports and loads. The picture is drawn through
// GraphCanvas, which the program implements on its picture boxes.
#pragma once

#include <vector>

#include "shaft/calculation.h"

class GraphCanvas {
public:
    enum class Pen { Axis, Element, Support, Load, Graph };
    virtual ~GraphCanvas() = default;
    // Clears the canvas; x runs from left to right, y from bottom to top of the picture.
    virtual void Begin(double left, double right, double bottom, double top) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, Pen pen) = 0;
};

namespace Vypocet {

void DrawGraph(GraphCanvas& canvas, const ShaftModel& model, const ShaftResults& results,
               const std::vector<double>& values);
// The same between the positions left and right (lined up with the shaft's picture).
void DrawGraph(GraphCanvas& canvas, const ShaftModel& model, const ShaftResults& results,
               const std::vector<double>& values, double left, double right);

}  // namespace Vypocet
