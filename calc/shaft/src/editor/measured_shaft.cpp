// The outer elements from a measured polyline.

#include "shaft/measured_shaft.h"

#include <vector>

#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace Module1 {

// Turns a polyline of x,y pairs into outer elements, taking y relative to the first point as the
// radius. A step that does not advance in x only changes the diameter, while one that does adds an
// element. So 0,0,0,20,50,20,50,30,80,30 gives diameter 40 by 50 long, then 60 by 30. The work is
// done on a copy, so a false answer leaves the model unchanged.
bool BuildShaftFromPoints(const std::string& points, ShaftModel& model) {
    std::string text = vbrt::Trim(points);
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    if (text.find(',') == std::string::npos) return false;
    // A pair is taken while its x is followed by a comma; a final number alone is ignored.
    std::vector<std::string> pieces = vbrt::Split(text, ",");
    double x1 = vbrt::Val(pieces[0]), y1 = pieces.size() > 1 ? vbrt::Val(pieces[1]) : 0;
    double a = 0, xPrev = x1;
    ShaftModel built = model;
    built.OuterCount = 0;
    for (size_t i = 2; i + 1 < pieces.size(); i += 2) {
        double x = vbrt::Val(pieces[i]), y = vbrt::Val(pieces[i + 1]);
        double b = 2 * y - 2 * y1;
        if (xPrev >= x) {
            a = b, xPrev = x;
            continue;
        }
        // Stops reading here but keeps the elements built so far.
        if (b <= 0 || built.OuterCount == ShaftModel::kMaxOuterElements) break;
        ShaftElement& e = built.Outer(++built.OuterCount);
        e.at(kDiameter) = a;
        e.at(kLength) = x - xPrev;
        e.at(kFeatureAngle) = 0;
        e.at(kLeftEdgeSize) = 0, e.at(kLeftEdgeKind) = 1;
        e.at(kRightEdgeSize) = 0, e.at(kRightEdgeKind) = 1;
        // Unequal end diameters make a cone, with the right one as its parameter.
        e.at(kFeatureType) = b != a ? Cone : Plain;
        if (b != a) e.at(kFeatureParam1) = b;
        a = b, xPrev = x;
    }
    if (built.OuterCount == 0) return false;
    built.CurrentElement = 1;
    model = std::move(built);
    return true;
}

}  // namespace Module1
