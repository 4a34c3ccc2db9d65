// Converting a shaft between the millimetre and the inch unit system.

#include "shaft/unit_system.h"

#include "shaft/feature_parameters.h"

namespace GlobalHridel {

double MetricToInch(Quantity q) {
    const double in = kMillimetresPerInch, lbf = kNewtonsPerPoundForce;
    switch (q) {
        case Quantity::Length: return 1 / in;                 // mm -> in
        case Quantity::Force: return 1 / lbf;                 // N -> lbf
        case Quantity::Moment: return 1 / (lbf * in);         // N*mm -> lbf*in
        case Quantity::Stress: return in * in / lbf;          // N/mm^2 -> lbf/in^2
        case Quantity::Density: return 1 / kKgPerM3PerLbPerFt3;  // kg/m^3 -> lb/ft^3
        case Quantity::LineLoad: return in / lbf;             // N/mm -> lbf/in
        case Quantity::Compliance: return lbf / in;           // mm/N -> in/lbf
    }
    // Reached only by a quantity without a case above; the factor 1 leaves its value unchanged in
    // both directions.
    return 1;
}

double ConvertQuantity(double value, Quantity q, const std::string& from, const std::string& to) {
    if (from == to) return value;
    // The units differ here, so a target other than "in" means inch to metric, and the same factor
    // is divided out.
    return to == "in" ? value * MetricToInch(q) : value / MetricToInch(q);
}

void ConvertElementLengths(std::array<double, ShaftElement::kValueCount + 1>& values, const std::string& from,
                           const std::string& to) {
    // The feature type decides which slots hold lengths, so it is read before the loop rewrites
    // the array. Slot 0 is never converted.
    int type = static_cast<int>(values[kFeatureType]);
    for (int n = 1; n <= ShaftElement::kValueCount; ++n)
        if (IsLengthValue(type, n)) values[static_cast<size_t>(n)] = ConvertQuantity(values[static_cast<size_t>(n)], Quantity::Length, from, to);
}

void ConvertShaftUnits(ShaftModel& m, const std::string& target) {
    // Taken before Unit is overwritten, because it must describe the values as they are still
    // stored.
    std::string from = m.IsInch() ? "in" : "mm";
    // Any target other than "in" counts as millimetres.
    std::string to = target == "in" ? "in" : "mm";
    m.Unit = to;
    // Set to a round step for each system instead of being converted: 0.01 mm would come out near
    // 0.0004 in, not 0.004.
    m.MinDimensionStep = to == "in" ? 0.004f : 0.01f;
    // With equal units the step above is still reset, but no value is scaled and the material
    // switches are not applied again.
    if (from == to) return;
    auto conv = [&](double& v, Quantity q) { v = ConvertQuantity(v, q, from, to); };
    for (int i = 1; i <= m.OuterCount && i <= ShaftModel::kMaxOuterElements; ++i)
        ConvertElementLengths(m.Outer(i).values, from, to);
    for (int k = 1; k <= m.InnerCount && k <= ShaftModel::kMaxInnerElements; ++k) {
        conv(m.Inner(k).at(kDiameter), Quantity::Length);
        conv(m.Inner(k).at(kLength), Quantity::Length);
    }
    for (SupportRecord& s : m.Supports) {
        for (double* v : {&s.PXrel, &s.position, &s.Pdd, &s.Pb}) conv(*v, Quantity::Length);
        for (double* v : {&s.PF0, &s.PF1, &s.PF2}) conv(*v, Quantity::Force);
        conv(s.Pp, Quantity::Compliance);
    }
    for (LoadRecord& l : m.Loads) {
        conv(l.ZXrel, Quantity::Length);
        conv(l.position, Quantity::Length);
        for (double* v : {&l.ZF0, &l.ZF1, &l.ZF2}) conv(*v, Quantity::Force);
        for (double* v : {&l.ZM0, &l.ZM1, &l.ZM2}) conv(*v, Quantity::Moment);
        for (double* v : {&l.ZQ0, &l.ZQ1}) conv(*v, Quantity::LineLoad);
    }
    conv(m.E, Quantity::Stress);
    conv(m.G, Quantity::Stress);
    conv(m.Density, Quantity::Density);
    conv(m.InsPtX, Quantity::Length);
    // Runs last, so that it meets E, G and Density already in the target units.
    m.ApplyMaterialSwitches();
}

}  // namespace GlobalHridel
