// The rules of the bore's row of inner elements: the middle element, hole lengths fitted into
// the outer length, holes added and removed, and the widest hole the outer elements allow.

#include "shaft/inner_elements.h"

#include <algorithm>

#include "shaft/element_table.h"
#include "shaft/geometry.h"

namespace InnerElements {

namespace {

constexpr double kMissing = 0.001;  // a size below this counts as missing

}  // namespace

// Picks the middle in three passes: the first solid record already marked, else the first solid
// record, else the last record turned solid. It then trims the holes to the outer length and gives
// the middle what is left, so calling it also normalizes the whole row. Every caller that changes
// a hole relies on that side effect.
int GetMiddleHole(ShaftModel& m) {
    int middle = 0;
    for (int j = 1; j <= m.InnerCount && !middle; ++j)
        if (m.Inner(j).d() == 0 && m.Inner(j).mark == 1) middle = j;
    for (int j = 1; j <= m.InnerCount && !middle; ++j)
        if (m.Inner(j).d() == 0) {
            middle = j;
            m.Inner(j).mark = 1;
        }
    if (!middle && m.InnerCount > 0) {
        middle = m.InnerCount;
        m.Inner(middle).mark = 1;
        m.Inner(middle).at(kDiameter) = 0;
    }
    const double L = Module1::GetOuterLength(m);
    double S = 0;
    for (int j = 1; j <= m.InnerCount; ++j) {
        ShaftElement& hole = m.Inner(j);
        if (hole.d() == 0) continue;
        // The hole that overruns is cut and everything after it drops to zero. With an outer
        // length of 100 and holes of 60 and 70, the second becomes 40 and the middle gets 0.
        if (S + hole.l() > L) {
            hole.at(kLength) = L - S;
            S = L;
            for (int k = j + 1; k <= m.InnerCount; ++k) m.Inner(k).at(kLength) = 0;
            break;
        }
        S += hole.l();
    }
    for (int j = 1; j <= m.InnerCount; ++j)
        if (j != middle) m.Inner(j).mark = 0;
    // Reached only for an empty row; record 1 then takes the full length and 1 is returned
    // although InnerCount stays 0.
    if (!middle) middle = 1;
    m.Inner(middle).at(kLength) = L - S;
    return middle;
}

// Rebuilds the marks and lengths of a loaded row, then leaves the final fitting to GetMiddleHole.
// False means the row is full and holds no record of zero length that could give way to a middle.
bool SettleLoadedBores(ShaftModel& m) {
    if (m.InnerCount < 1) return true;
    const double L = Module1::GetOuterLength(m);
    double S = 0;
    for (int j = 1; j <= m.InnerCount; ++j) {
        ShaftElement& e = m.Inner(j);
        e.mark = 0;
        // Each record is clipped to the room still left: with a length of 100, records of 80 and
        // 50 become 80 and 20. The inner max keeps a rounding overshoot of S from producing a
        // negative length.
        e.at(kLength) = std::min(e.l(), std::max(L - S, 0.0));
        S += e.l();
    }
    // The middle element takes the length the holes leave: in place only where that moves no
    // hole after it (the last record, or a row that fills the shaft beside solid records of no
    // length).
    int middle = m.Inner(m.InnerCount).d() == 0 ? m.InnerCount : 0;
    int solid = 0, solidWithLength = 0;
    for (int j = 1; j <= m.InnerCount; ++j)
        if (m.Inner(j).d() == 0) {
            // The first solid record is the candidate until one with a length turns up; later ones
            // do not displace that.
            if (!solid || (m.Inner(j).l() > 0 && !solidWithLength)) solid = j;
            if (m.Inner(j).l() > 0) ++solidWithLength;
        }
    if (!middle && solid && solidWithLength <= 1 && S >= L - 1e-9 * std::max(L, 1.0)) middle = solid;
    if (!middle) {
        if (m.InnerCount >= ShaftModel::kMaxInnerElements)
            for (int j = 1; j <= m.InnerCount; ++j)
                if (m.Inner(j).l() == 0) {
                    int16_t current = static_cast<int16_t>(j);
                    Module1::RemoveElement(m.InnerElements, m.InnerCount, current, current);
                    break;
                }
        if (m.InnerCount >= ShaftModel::kMaxInnerElements) return false;
        middle = ++m.InnerCount;
        m.Inner(middle) = ShaftElement{};
    }
    m.Inner(middle).mark = 1;
    GetMiddleHole(m);
    // drawnStart receives the running end of each record here, so lengths 30, 40 and 30 store 30,
    // 70 and 100.
    float end = 0;
    for (int j = 1; j <= m.InnerCount; ++j) {
        end += static_cast<float>(m.Inner(j).l());
        m.Inner(j).drawnStart = end;
    }
    return true;
}

// Returns the length that can be granted without storing it. Shrinking is accepted at once; growth
// may use up the middle element only. For a hole of 20 beside a middle of 15, a request for 30
// passes, while 50 comes back as 35 with cut set.
double CheckHoleLength(ShaftModel& m, int n, double newLength, bool& cut) {
    cut = false;
    if (m.Inner(n).l() >= newLength) return newLength;
    int middle = GetMiddleHole(m);
    if (newLength - m.Inner(n).l() <= m.Inner(middle).l()) return newLength;
    middle = GetMiddleHole(m);
    cut = true;
    return m.Inner(n).l() + m.Inner(middle).l();
}

// Adds up the holes from both ends towards the middle and looks for the first that does not fit.
// GetMiddleHole has already trimmed against GetOuterLength, whereas this check measures against
// GetShaftLength.
bool RepositeInnerElements(ShaftModel& m) {
    const int middle = GetMiddleHole(m);
    const double L = Module1::GetShaftLength(m);
    int misfit = 0;
    double rest = 0, SL = 0;
    for (int j = 1; j < middle && !misfit; ++j) {
        SL += m.Inner(j).l();
        if (SL > L) {
            misfit = j;
            rest = SL;
        }
    }
    double SR = 0;
    for (int j = m.InnerCount; j > middle && !misfit; --j) {
        SR += m.Inner(j).l();
        m.Inner(j).drawnStart = static_cast<float>(L - SR);
        // The right side may use only what the left side leaves. With L 100, 50 on the left, and
        // 30 then 40 counted from the right end, the sum of 70 exceeds 50 and rest becomes 30.
        if (SR > L - SL) {
            misfit = j;
            rest = L - SR;
        }
    }
    if (!misfit) return true;
    // Everything from the misfit to the end of the row is emptied, including holes right of it
    // that had already been placed.
    for (int j = misfit; j <= m.InnerCount; ++j) {
        m.Inner(j).at(kLength) = 0;
        m.Inner(j).drawnStart = static_cast<float>(rest);
    }
    return false;
}

// Prefers the left neighbour, then the right one; if the middle is the only record, the selection
// stays on it.
void MoveOffMiddle(ShaftModel& m) {
    const int middle = GetMiddleHole(m);
    if (m.CurrentInnerElement != middle) return;
    if (middle > 1)
        m.CurrentInnerElement = static_cast<int16_t>(middle - 1);
    else if (m.InnerCount > middle)
        m.CurrentInnerElement = static_cast<int16_t>(middle + 1);
}

// Adds a hole at the right or left end of the row, modelled on the hole now outermost there.
// Returns false when the row has no room.
bool AddHole(ShaftModel& m, bool right) {
    if (m.InnerCount >= ShaftModel::kMaxInnerElements) return false;
    if (m.InnerCount < 1) {
        // A shaft without a bore row gets its solid middle first; the new hole would otherwise
        // become the middle element itself.
        m.InnerCount = 1;
        m.Inner(1) = ShaftElement{};
        m.Inner(1).mark = 1;
        m.CurrentInnerElement = 1;
    }
    const int middle = GetMiddleHole(m);
    float d = 0, l = 0;
    int n = 1;
    if (right) {
        // The end record serves as a pattern only if it is not the middle; otherwise d and l stay
        // 0 and the defaults below apply.
        if (m.CurrentInnerElement >= 1 && m.InnerCount >= 1 && m.InnerCount != middle) {
            d = static_cast<float>(m.Inner(m.InnerCount).d());
            l = static_cast<float>(m.Inner(m.InnerCount).l());
        }
        n = ++m.InnerCount;
        m.Inner(n) = ShaftElement{};
    } else {
        if (m.InnerCount >= 1 && middle != 1) {
            d = static_cast<float>(m.Inner(1).d());
            l = static_cast<float>(m.Inner(1).l());
        }
        if (!Module1::MakeRoomForElement(m.InnerElements, m.InnerCount, 1)) return false;
        // Cleared before GetMiddleHole runs, because its first search takes a solid record with
        // mark 1.
        m.Inner(1).mark = 0;
    }
    m.CurrentInnerElement = static_cast<int16_t>(n);
    m.Inner(n).mark = 0;
    if (!right) GetMiddleHole(m);
    const bool inch = m.IsInch();
    // A metric neighbour of 30 gives a new hole of 32; without a neighbour the step alone gives 2.
    double diameter = d + (inch ? 0.125 : 2);
    if (diameter < kMissing) diameter = inch ? 0.375 : 10;
    double length = l < kMissing ? (inch ? 0.375 : 10) : l;
    m.Inner(n).at(kDiameter) = diameter;
    m.Inner(n).at(kLength) = length;
    // The new hole has its size only now, so this call takes its length out of the middle: a
    // middle of 100 becomes 90 after a hole of 10.
    GetMiddleHole(m);
    return true;
}

bool RemoveHole(ShaftModel& m) {
    const int middle = GetMiddleHole(m);
    if (m.CurrentInnerElement == middle || m.InnerCount < 2) return false;
    Module1::RemoveElement(m.InnerElements, m.InnerCount, m.CurrentInnerElement, m.CurrentInnerElement);
    // Besides moving the selection, this runs GetMiddleHole, which hands the freed length back to
    // the middle.
    MoveOffMiddle(m);
    return true;
}

// Measures holes left of the middle from the left end, and the middle and those after it from the
// right end, so a middle length that is out of date does not shift them. The marks must already be
// set, since GetMiddleHole is not called.
void HoleSpan(const ShaftModel& m, int n, double& from, double& to) {
    ShaftModel& row = const_cast<ShaftModel&>(m);
    int middle = 0;
    for (int j = 1; j <= m.InnerCount && !middle; ++j)
        if (row.Inner(j).mark == 1) middle = j;
    if (!middle || n < middle) {
        from = 0;
        for (int j = 1; j < n; ++j) from += m.Inner(j).l();
        to = from + m.Inner(n).l();
        return;
    }
    const double L = Module1::GetOuterLength(m);
    to = L;
    // With L 100 and final records of 10 and 20, the last spans 80 to 100 and the one before it 70
    // to 80.
    for (int j = m.InnerCount; j > n; --j) to -= m.Inner(j).l();
    from = to - m.Inner(n).l();
}

std::optional<double> SmallestOuterDiameter(const ShaftModel& m, double from, double to) {
    std::optional<double> smallest;
    double x = 0;
    for (int i = 1; i <= m.OuterCount; ++i) {
        const ShaftElement& e = m.Outer(i);
        const double a = x, b = x + e.l();
        x = b;
        // Elements the span overlaps (a hole of length 0 meets the element it lies in).
        const bool overlaps = to > from ? (b > from && a < to) : (from >= a && from <= b);
        // A span with length must truly overlap, so a hole ending at a shoulder ignores the next
        // element, while one of zero length on the shoulder meets both.
        if (!overlaps) continue;
        double d = e.d();
        // The narrower end of a cone counts for the whole cone, even if the span touches only its
        // wide end.
        if (e.type() == Cone && e.param1() > 0) d = std::min(d, e.param1());
        if (!smallest || d < *smallest) smallest = d;
    }
    return smallest;
}

// Tries the length on a copy. The diameter must be strictly smaller than the outer one; a span
// that meets no outer element passes.
bool HoleFits(const ShaftModel& m, int n, double d, double length) {
    if (d <= 0) return true;
    ShaftModel trial = m;
    trial.Inner(n).at(kLength) = length;
    double from = 0, to = 0;
    HoleSpan(trial, n, from, to);
    const std::optional<double> outer = SmallestOuterDiameter(trial, from, to);
    return !outer || d < *outer;
}

namespace {

bool EveryHoleFits(const ShaftModel& m) {
    for (int n = 1; n <= m.InnerCount; ++n)
        if (m.Inner(n).mark != 1 && !HoleFits(m, n, m.Inner(n).d(), m.Inner(n).l())) return false;
    return true;
}

}  // namespace

bool BoreStillFits(const ShaftModel& before, const ShaftModel& after) {
    // A bore that did not fit before the change is not held against it.
    if (after.InnerCount < 1 || !EveryHoleFits(before)) return true;
    ShaftModel trial = after;
    // The result is ignored on purpose: holes emptied for lack of length are acceptable here, and
    // the diameters decide.
    RepositeInnerElements(trial);
    return EveryHoleFits(trial);
}

// The list leaves out the middle: with middle 3, entry 2 is record 2 and entry 3 is record 4.
int RecordOfListEntry(int entry, int middle) { return entry < middle ? entry : entry + 1; }

}  // namespace InnerElements
