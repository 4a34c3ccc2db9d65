// Supports and loads on the shaft and the calculation inputs' defaults.

#include "shaft/supports_loads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shaft/geometry.h"

namespace Module1 {

namespace {

// Upper bound of candidates a free-position scan looks at (0..L at the finest step).
constexpr int kMaxScan = 100000;

// Entry c taken out and put at its ordered place; returns that place.
template <typename Record, typename Key>
int MoveOrdered(std::vector<Record>& table, int c, Key key) {
    // Records are ordered by element, then by place within it. An index outside the table comes
    // back unchanged.
    int n = static_cast<int>(table.size());
    if (c < 0 || c >= n) return c;
    auto [ce, cx] = key(table[static_cast<size_t>(c)]);
    int i = 0;
    bool found = false;
    for (; i < n; ++i) {
        if (i == c) continue;
        auto [e, x] = key(table[static_cast<size_t>(i)]);
        // The first entry not smaller than the moved one ends the search, so among equal keys the
        // moved entry goes first.
        if (e > ce || (e == ce && x >= cx)) {
            found = true;
            break;
        }
    }
    // i was counted with the entry still in the table. Moving entry 1 before entry 4 makes the
    // target 3, whereas moving entry 4 before entry 1 leaves it at 1.
    int t = !found ? n - 1 : (i > c ? i - 1 : i);
    if (t != c) {
        Record r = table[static_cast<size_t>(c)];
        table.erase(table.begin() + c);
        table.insert(table.begin() + t, r);
    }
    return t;
}

// Uses the current rounding mode, by default half to even, so 0.125 becomes 0.12.
double RoundHalfEven2(double v) { return std::nearbyint(v * 100) / 100; }

}  // namespace

// Rows run from long to short and the first match wins: a length of 500 stops at 350 and gets step
// 1.
double DragGridStep(double L) {
    static const double kSteps[][2] = {{3500, 10},  {1400, 5},  {700, 2},  {350, 1},   {140, 0.5}, {70, 0.2},
                                       {35, 0.1},   {14, 0.05}, {7, 0.02}, {3.5, 0.01}};
    for (const auto& row : kSteps)
        if (L >= row[0]) return row[1];
    return 0.005;
}

double SnapToDragGrid(double x, double L) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    x = std::clamp(x, 0.0, std::max(L, 0.0));
    double s = DragGridStep(L);
    // Int(x * k) * s with k = 1 / s as a written constant, as the grid table names it.
    double k = std::round(1 / s * 1000) / 1000;
    // Snaps downwards: L = 200 has step 0.5, so 10.3 becomes 20 steps, or 10. The cast to float
    // lifts a product such as 2.9999999999 to 3 before floor can lose a step.
    return std::floor(static_cast<float>(x * k)) * s;
}

double FreePositionStep(double L) {
    static const double kSteps[][2] = {{1400, 20}, {700, 10}, {350, 5}, {140, 2}, {70, 1},
                                       {35, 0.5},  {14, 0.2}, {7, 0.1}, {3.5, 0.05}};
    for (const auto& row : kSteps)
        if (L >= row[0]) return row[1];
    return 0.02;
}

// Scans from one end in fixed steps for a place at least one step from every other entry. The new
// record must already be appended, because the last one is left out of the comparison.
double GetOptimalNearest(const ShaftModel& model, bool support, bool reverse, double L) {
    L = std::max(L, 0.0);
    double s = FreePositionStep(L);
    int entries = (support ? model.SupportCount() : model.LoadCount()) - 1;
    auto isFree = [&](double x) {
        for (int i = 0; i < entries; ++i) {
            double at = support ? model.Supports[static_cast<size_t>(i)].position : model.Loads[static_cast<size_t>(i)].position;
            if (std::fabs(at - x) < s) return false;
        }
        return true;
    };
    double first = reverse ? std::max(L - s, 0.0) : 0.0;
    for (int k = 0; k < kMaxScan; ++k) {
        // The reverse scan starts one step inside the end: L = 500 has step 5, so it tries 495,
        // then 490.
        double x = reverse ? L - s - k * s : k * s;
        if (x < 0 || x > L) break;
        if (isFree(x)) return x;
    }
    // With no free place the first candidate is returned, even though another entry lies close to
    // it.
    return first;
}

// Finds the element that holds x and the distance from its left end. With lengths 30 and 50, x =
// 40 gives element 2 and 10; x = 30, on the shoulder, gives element 1 and 30. A place past the end
// gives the last element at full length. With no elements the answer is still 1, so callers check
// OuterCount before using it as an index.
int GetElementFromPos(const ShaftModel& model, double x, double& xrel) {
    if (model.OuterCount < 1) {
        xrel = 0;
        return 1;
    }
    if (x <= 0) {
        xrel = 0;
        return 1;
    }
    double sum = 0;
    for (int i = 1; i <= model.OuterCount; ++i) {
        double l = model.Outer(i).l();
        sum += l;
        // Comparing as float absorbs rounding in the sum; the clamp below then keeps xrel within
        // the element if x lies a hair beyond it.
        if (static_cast<float>(sum) >= static_cast<float>(x)) {
            xrel = std::clamp(l - (sum - x), 0.0, l);
            return i;
        }
    }
    xrel = model.Outer(model.OuterCount).l();
    return model.OuterCount;
}

// Reorders the selected support and lets CurrentSupport follow it to its new index.
int MoveP(ShaftModel& model) {
    model.CurrentSupport = static_cast<int16_t>(MoveOrdered(model.Supports, model.CurrentSupport, [](const SupportRecord& r) {
        return std::pair<int, double>(r.PShaftID, r.PXrel);
    }));
    return model.CurrentSupport;
}

int MoveZ(ShaftModel& model) {
    model.CurrentLoad = static_cast<int16_t>(MoveOrdered(model.Loads, model.CurrentLoad, [](const LoadRecord& r) {
        return std::pair<int, double>(r.ZShaftID, r.ZXrel);
    }));
    return model.CurrentLoad;
}

// Returns 0, or a message number with the model unchanged once ten supports exist.
int AddSupport(ShaftModel& model) {
    if (model.SupportCount() >= 10) return 185;
    // Selects the new record before it is appended, so MoveP at the end moves this one.
    model.CurrentSupport = static_cast<int16_t>(model.SupportCount());
    model.Supports.push_back(SupportRecord{});
    SupportRecord& p = model.Supports.back();
    p.PShaftID = 0;
    p.position = GetOptimalNearest(model, true, true, GetOuterLength(model));
    double xrel = 0;
    p.PShaftID = static_cast<int16_t>(GetElementFromPos(model, p.position, xrel));
    p.PXrel = xrel;
    double margin = model.IsInch() ? 0.3125 : 10;
    p.Pdd = model.OuterCount >= 1 ? model.Outer(p.PShaftID).d() + margin : margin;
    p.Pb = margin;
    // Must come last: reordering the table can leave p referring to another support.
    MoveP(model);
    return 0;
}

int AddLoad(ShaftModel& model) {
    if (model.LoadCount() >= 20) return 186;
    model.CurrentLoad = static_cast<int16_t>(model.LoadCount());
    model.Loads.push_back(LoadRecord{});
    LoadRecord& z = model.Loads.back();
    z.ZShaftID = 0;
    // Loads fill up from the left end, supports from the right, so the first ones added do not
    // meet.
    z.position = GetOptimalNearest(model, false, false, GetOuterLength(model));
    double xrel = 0;
    z.ZShaftID = static_cast<int16_t>(GetElementFromPos(model, z.position, xrel));
    z.ZXrel = xrel;
    MoveZ(model);
    return 0;
}

// At least two supports must remain; otherwise a message number is returned and nothing changes.
int RemoveSupport(ShaftModel& model) {
    int n = model.SupportCount();
    if (n <= 2) return 187;
    int c = std::clamp<int>(model.CurrentSupport, 0, n - 1);
    // The axial force passes to the first remaining support.
    if (model.Supports[static_cast<size_t>(c)].axial == 1) model.Supports[c == 0 ? 1 : 0].axial = 1;
    model.Supports.erase(model.Supports.begin() + c);
    // The selection stays at the same index and so passes to the next support, or steps back if
    // the last one was removed.
    if (c >= model.SupportCount()) --c;
    model.CurrentSupport = static_cast<int16_t>(c);
    return 0;
}

int RemoveLoad(ShaftModel& model) {
    int n = model.LoadCount();
    // The last load cannot be removed, so the selection has a record to point to afterwards.
    if (n <= 1) return 188;
    int c = std::clamp<int>(model.CurrentLoad, 0, n - 1);
    model.Loads.erase(model.Loads.begin() + c);
    if (c >= model.LoadCount()) --c;
    model.CurrentLoad = static_cast<int16_t>(c);
    return 0;
}

namespace {

template <typename Record>
void PlaceAt(ShaftModel& model, Record& r, int16_t& element, double& xrel, double x, bool drop) {
    // While dragging, only the element and the rounded relative place change and position keeps
    // its old value. The drop stores the exact place in both.
    double rel = 0;
    element = static_cast<int16_t>(GetElementFromPos(model, x, rel));
    xrel = drop ? rel : RoundHalfEven2(rel);
    if (drop) r.position = x;
}

}  // namespace

void PlaceSupportAt(ShaftModel& model, double x, bool drop) {
    if (model.CurrentSupport < 0 || model.CurrentSupport >= model.SupportCount()) return;
    SupportRecord& p = model.Supports[static_cast<size_t>(model.CurrentSupport)];
    PlaceAt(model, p, p.PShaftID, p.PXrel, x, drop);
    // Sorting waits for the drop so that the selected index stays put during the drag.
    if (drop) MoveP(model);
}

void PlaceLoadAt(ShaftModel& model, double x, bool drop) {
    if (model.CurrentLoad < 0 || model.CurrentLoad >= model.LoadCount()) return;
    LoadRecord& z = model.Loads[static_cast<size_t>(model.CurrentLoad)];
    PlaceAt(model, z, z.ZShaftID, z.ZXrel, x, drop);
    if (drop) MoveZ(model);
}

double DefaultBearingDiameter(double d, bool inch) {
    const double margin = inch ? 10.0 / 25.4 : 10.0;
    // A metric shaft of 50 gives floor(65) + 10 = 75. In inches the result is rounded up to a
    // sixteenth: 2 gives 2.994, then 3.
    if (!inch) return std::floor(d * 1.3) + margin;
    return std::ceil((d * 1.3 + margin) * 16.0) / 16.0;
}

int DefaultNdx(double L) {
    // Written as a negation so that NaN is caught too; an infinite length would keep the loop
    // below from ending.
    if (!(L > 0) || !std::isfinite(L)) return 600;
    static const double f[] = {2, 2.5, 2};
    double a = 1;
    // Divides L by a round step until 400 to 1000 parts result. The factors 2, 2.5 and 2 multiply
    // to 10, so a runs through 1, 2, 5, 10. L = 2500 stops at step 5 with 500 parts, L = 150 at
    // 0.2 with 750.
    for (int k = 0;; ++k) {
        double r = L / a;
        if (r > 1000)
            a *= f[k % 3];
        else if (r >= 400)
            break;
        else
            a /= f[k % 3];
    }
    return static_cast<int>(L / a + 0.5);
}

double AlfaForHypothesis(int listIndex) { return listIndex == 0 ? 3.0 : 4.0; }

// Replaces the loads, supports and material with a starting set: one load in mid-shaft and a
// support in the middle of the first and last elements. The elements must be in place before,
// since all positions derive from them.
void InitCalcInputs(ShaftModel& model) {
    bool inch = model.IsInch();
    model.ShearFactor = 1.188;
    model.Alfa = 3.0;
    // The load in the middle of the shaft, its element and place in it to match.
    LoadRecord z;
    z.position = GetShaftLength(model) / 2;
    double xrel = 0;
    z.ZShaftID = static_cast<int16_t>(GetElementFromPos(model, z.position, xrel));
    z.ZXrel = xrel;
    model.Loads.assign(1, z);
    model.CurrentLoad = 0;
    double c = inch ? 0.4 : 10;
    // At least 1, so the second support's element number stays valid as a number even on an empty
    // shaft.
    int last = std::max<int>(model.OuterCount, 1);
    SupportRecord p0, p1;
    p0.PShaftID = 1;
    p1.PShaftID = static_cast<int16_t>(last);
    if (model.OuterCount >= 1) {
        p0.PXrel = model.Outer(1).l() / 2;
        p0.Pdd = model.Outer(1).d() + c;
        p1.PXrel = model.Outer(last).l() / 2;
        p1.Pdd = model.Outer(last).d() + c;
    }
    p0.Pb = p1.Pb = c;
    // The first support alone takes the axial force; RemoveSupport passes this flag on.
    p0.axial = 1;
    model.Supports = {p0, p1};
    model.CurrentSupport = 0;
    // The inputs show steel; the model holds what they show.
    model.MatID.clear();
    model.Material.clear();
    model.E = inch ? 30450000 : 210000;
    model.G = inch ? 11745000 : 81000;
    model.Density = inch ? 490 : 7850;
    // A new calculation counts the shaft's own weight and its shear deflection.
    model.SelfWeight = true;
    model.ShearDeflection = true;
    model.ApplyMaterialSwitches();
    model.ndx = static_cast<int16_t>(DefaultNdx(GetShaftLength(model)));
}

// Exchanges the two components of force, moment and distributed load. No sign changes, so a second
// call restores the load.
void RotateCurrentLoad(ShaftModel& model) {
    if (model.CurrentLoad < 0 || model.CurrentLoad >= model.LoadCount()) return;
    LoadRecord& z = model.Loads[static_cast<size_t>(model.CurrentLoad)];
    std::swap(z.ZF0, z.ZF1);
    std::swap(z.ZM0, z.ZM1);
    std::swap(z.ZQ0, z.ZQ1);
}

}  // namespace Module1
