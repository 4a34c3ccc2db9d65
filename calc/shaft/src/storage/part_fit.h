// What the paste and the returned-part rules share: a data parameter as a number, and the
// current element E with the part P, value by value.
#pragma once

#include <initializer_list>
#include <string>

#include "shaft/linked_parts.h"
#include "shaft/shaft_data.h"
#include "shaft/shaft_model.h"
#include "shaft/unit_system.h"
#include "shell/common_functions.h"
#include "shell/protocol.h"

namespace GlobalHridel {

// A data parameter as a number ("0" when missing).
inline double ParamNumber(const std::string& protocol, const std::string& key, const std::string& unit) {
    std::string text;
    Protocol::GetDataParam(protocol, key, text, unit, "0");
    return CommonFunctions::ToDouble(text);
}

// A force given in N and a moment given in N*m, in the model's units (N or lbf, N*mm or lbf*in).
inline double ParamForce(const std::string& protocol, const std::string& key, const ShaftModel& m) {
    return ConvertQuantity(ParamNumber(protocol, key, "N"), Quantity::Force, "mm", m.Unit);
}
inline double ParamMoment(const std::string& protocol, const std::string& key, const ShaftModel& m) {
    return ConvertQuantity(1000 * ParamNumber(protocol, key, "Nm"), Quantity::Moment, "mm", m.Unit);
}

// The current element E and the part P, by ShaftElement value numbers.
struct PartFit {
    ShaftModel& m;
    ShaftElement& E;
    ShaftElement& P;

    double& e(int n) { return E.at(n); }
    double& p(int n) { return P.at(n); }
    // E takes each of P's values that is positive.
    void Take(std::initializer_list<int> values) {
        for (int n : values)
            if (p(n) > 0) e(n) = p(n);
    }
    // Millimetres in the model's unit.
    double Mm(double mm) const { return ConvertUnit(mm, m.Unit, "mm"); }
    float Step() const { return m.MinDimensionStep; }
    double RoundMm(double x) const { return RoundToWholeMillimetre(m, x); }
};

}  // namespace GlobalHridel
