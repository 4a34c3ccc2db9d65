// Geometry of circular cuts, the inverse cosine, lengths and positions along the shaft.

#include "shaft/geometry.h"

#include <cmath>

namespace Module1 {

float NotchWidth(double R, double H) {
    if (H < 0) return 0;
    if (H >= R) return static_cast<float>(2 * R);
    return static_cast<float>(2 * std::sqrt(H * (2 * R - H)));
}

float NotchRadius(double W, double H) {
    if (W == 0 || H <= 0) return 0;
    return static_cast<float>(W * W / (8 * H) + H / 2);
}

float NotchDepth(double R, double W) {
    if (R <= 0) return 0;
    double root = 4 * R * R - W * W;
    if (root < 0) return 0;
    return static_cast<float>(R - std::sqrt(root) / 2);
}

double ArcCos(double x) {
    if (!(x > -1 && x < 1)) return 0;
    return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0);
}

float SlotRunOut(double R, double t) {
    double a = R != 0 ? ArcCos((R - t) / R) : 0;
    float s = static_cast<float>(R * std::sin(a));
    return s == 0 ? 1.0f : s;
}

double GetOuterLength(const ShaftModel& m) {
    double sum = 0;
    for (int i = 1; i <= m.OuterCount && i <= ShaftModel::kMaxOuterElements; ++i) sum += m.Outer(i).l();
    return sum;
}

void GetElementAtPosition(const ShaftModel& m, double x, double& boundaryX, int16_t& index) {
    int count = std::min<int>(m.OuterCount, ShaftModel::kMaxOuterElements);
    double sum = 0;
    // Where an element starts is its own nearest boundary, also where an element of negative
    // length (an undercut's neighbour whose stored length was less than the allowance taken out)
    // makes the boundaries go back; elements of length 0 are passed over as below.
    for (int i = 1; i <= count; ++i) {
        if (sum == x && m.Outer(i).l() != 0) {
            boundaryX = sum;
            index = static_cast<int16_t>(i);
            return;
        }
        sum += m.Outer(i).l();
    }
    sum = 0;
    for (int i = 1; i <= count; ++i) {
        double l = m.Outer(i).l();
        if (sum + l / 2 > x) {
            boundaryX = sum;
            index = static_cast<int16_t>(i);
            return;
        }
        sum += l;
    }
    if (x > 0 && count >= 1) {
        index = static_cast<int16_t>(count + 1);
        boundaryX = sum;
    }
}

}  // namespace Module1
