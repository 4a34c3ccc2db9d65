// A result graph drawn through GraphCanvas.

#include "shaft/graph_drawing.h"

#include <algorithm>

namespace Vypocet {

// Shows the whole shaft with 3 % of its length free at each end: a length of 100 gives the range
// -3 to 103.
void DrawGraph(GraphCanvas& canvas, const ShaftModel& m, const ShaftResults& r, const std::vector<double>& values) {
    double L = r.ShaftLength > 0 ? r.ShaftLength : 1;
    DrawGraph(canvas, m, r, values, -0.03 * L, 1.03 * L);
}

void DrawGraph(GraphCanvas& canvas, const ShaftModel& m, const ShaftResults& r, const std::vector<double>& values,
               double left, double right) {
    double L = r.ShaftLength > 0 ? r.ShaftLength : 1;
    // Starting both limits at 0 keeps the zero axis in view even when all values have the same
    // sign.
    double low = 0, high = 0;
    for (double v : values) low = std::min(low, v), high = std::max(high, v);
    // An all-zero graph would have no height; it gets -1 to 1, and the margin widens that to -1.04
    // to 1.04.
    if (high == low) high += 1, low -= 1;
    double margin = (high - low) * 0.02;
    low -= margin, high += margin;
    canvas.Begin(left, right, low, high);

    const ShaftLayout& lay = r.Layout;
    // Stops before the last entry of elementStart; the shaft end gets its own line at L below.
    for (int k = 1; k + 1 < static_cast<int>(lay.elementStart.size()) && k <= m.OuterCount; ++k) {
        double x = lay.elementStart[k];
        canvas.Line(x, low, x, high, GraphCanvas::Pen::Element);
    }
    canvas.Line(L, low, L, high, GraphCanvas::Pen::Element);
    for (int st : lay.loadStation) canvas.Line(lay.stations[st], low, lay.stations[st], high, GraphCanvas::Pen::Load);
    for (int st : lay.supportStation)
        canvas.Line(lay.stations[st], low, lay.stations[st], high, GraphCanvas::Pen::Support);
    canvas.Line(0, 0, L, 0, GraphCanvas::Pen::Axis);
    // Uses only indices present in both arrays; fewer than two points draw no curve.
    size_t n = std::min(values.size(), r.ResultX.size());
    for (size_t i = 1; i < n; ++i)
        canvas.Line(r.ResultX[i - 1], values[i - 1], r.ResultX[i], values[i], GraphCanvas::Pen::Graph);
}

}  // namespace Vypocet
