// Positions of elements, bores, loads and supports in double precision from the model's
// lengths, merged into stations and segments.

#include "shaft/layout.h"

#include <algorithm>
#include <cmath>

using Vypocet::Section;

// Only a cone varies along the segment, so the stored section serves elsewhere. x counts from the
// shaft's left end and is made relative to the element for the cone.
Section ShaftSegment::SectionAt(const ShaftModel& model, double x) const {
    if (!cone) return section;
    return Vypocet::SectionAt(model.Outer(element), x - elementStart, boreD);
}

// Starting the search at x - tolerance finds a station slightly left of x too; -1 means none lies
// within the tolerance.
int ShaftLayout::StationAt(double x) const {
    auto it = std::lower_bound(stations.begin(), stations.end(), x - tolerance);
    if (it == stations.end() || std::fabs(*it - x) > tolerance) return -1;
    return static_cast<int>(it - stations.begin());
}

namespace {

// The station nearest to x (x lies within the shaft).
int NearestStation(const std::vector<double>& stations, double x) {
    auto it = std::lower_bound(stations.begin(), stations.end(), x);
    if (it == stations.end()) return static_cast<int>(stations.size()) - 1;
    int i = static_cast<int>(it - stations.begin());
    // A tie goes to the right: between stations 0 and 10, x = 4 gives the first and x = 5 the
    // second.
    if (i > 0 && x - stations[i - 1] < *it - x) --i;
    return i;
}

}  // namespace

ShaftLayout BuildLayout(const ShaftModel& model) {
    ShaftLayout lay;
    // Records count from 1, and the extra slot past the last holds the total, so start[m + 1] is
    // the end of record m.
    lay.elementStart.assign(model.OuterCount + 2, 0.0);
    double s = 0;
    for (int m = 1; m <= model.OuterCount; ++m) {
        lay.elementStart[m] = s;
        s += model.Outer(m).l();
    }
    lay.elementStart[model.OuterCount + 1] = s;
    lay.length = s;
    // The lower bound on the length keeps the tolerance above zero for a shaft of no length.
    lay.tolerance = 1e-9 * std::max(s, 1e-3);

    lay.boreStart.assign(model.InnerCount + 2, 0.0);
    double b = 0;
    for (int k = 1; k <= model.InnerCount; ++k) {
        lay.boreStart[k] = b;
        b += model.Inner(k).l();
    }
    lay.boreStart[model.InnerCount + 1] = b;

    std::vector<double> points{0.0, lay.length};
    for (int m = 1; m < model.OuterCount; ++m) points.push_back(lay.elementStart[m + 1]);
    for (int k = 1; k <= model.InnerCount; ++k)
        if (lay.boreStart[k + 1] > 0 && lay.boreStart[k + 1] < lay.length) points.push_back(lay.boreStart[k + 1]);
    for (const LoadRecord& load : model.Loads) points.push_back(load.position);
    for (const SupportRecord& support : model.Supports) points.push_back(support.position);
    std::sort(points.begin(), points.end());
    for (double x : points) {
        if (x < 0 || x > lay.length) continue;
        // The points are sorted, so comparing with the last kept station is enough to merge near
        // duplicates.
        if (!lay.stations.empty() && x - lay.stations.back() <= lay.tolerance) continue;
        lay.stations.push_back(x);
    }
    // The end stays exactly at L even when a nearby position came first.
    if (lay.stations.size() > 1 && lay.length - lay.stations.back() <= lay.tolerance) lay.stations.back() = lay.length;

    int count = static_cast<int>(lay.stations.size());
    lay.loadsAt.assign(count, {});
    lay.supportsAt.assign(count, {});
    for (int i = 0; i < model.LoadCount(); ++i) {
        // Loads outside the shaft added no station above, yet they still land on the first or last
        // one.
        int st = NearestStation(lay.stations, model.Loads[i].position);
        lay.loadStation.push_back(st);
        lay.loadsAt[st].push_back(i);
    }
    for (int i = 0; i < model.SupportCount(); ++i) {
        int st = NearestStation(lay.stations, model.Supports[i].position);
        lay.supportStation.push_back(st);
        lay.supportsAt[st].push_back(i);
    }

    // Both counters carry over between segments because the midpoints only increase. Comparing
    // midpoints instead of ends avoids deciding which side a shared boundary belongs to.
    int m = 1, k = 1;
    for (int i = 0; i + 1 < count; ++i) {
        ShaftSegment seg;
        seg.a = lay.stations[i];
        seg.b = lay.stations[i + 1];
        double mid = (seg.a + seg.b) / 2;
        while (m < model.OuterCount && lay.elementStart[m + 1] <= mid) ++m;
        while (k <= model.InnerCount && lay.boreStart[k + 1] <= mid) ++k;
        seg.element = m;
        seg.elementStart = lay.elementStart[m];
        // Beyond the last bore record the segment is solid, with bore 0 and diameter 0.
        seg.bore = k <= model.InnerCount ? k : 0;
        seg.boreD = seg.bore ? model.Inner(k).d() : 0.0;
        seg.cone = model.Outer(m).type() == Cone;
        // Taken at the segment's left end, which for a cone is just the starting value; SectionAt
        // recomputes it at other places.
        seg.section = Vypocet::SectionAt(model.Outer(m), seg.a - seg.elementStart, seg.boreD);
        lay.segments.push_back(seg);
    }
    return lay;
}
