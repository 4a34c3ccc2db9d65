// The shaft's two unit systems: millimetre (mm, N, N*mm, N/mm^2, kg/m^3) and inch (in, lbf,
// lbf*in, psi, lb/ft^3). Converting a shaft changes every stored value into the other system,
// so that no value of one system is ever taken as the other.
#pragma once

#include <array>
#include <string>

#include "shaft/shaft_model.h"

namespace GlobalHridel {

// Exact definitions: 1 in = 25.4 mm, 1 lb = 0.45359237 kg, 1 lbf = 1 lb x 9.80665 m/s^2.
constexpr double kMillimetresPerInch = 25.4;
constexpr double kNewtonsPerPoundForce = 0.45359237 * 9.80665;
constexpr double kKgPerM3PerLbPerFt3 = 0.45359237 / (0.3048 * 0.3048 * 0.3048);

// Factor that turns a value of the metric system into the inch system, per quantity.
enum class Quantity { Length, Force, Moment, Stress, Density, LineLoad, Compliance };
double MetricToInch(Quantity q);
// value in `from` ("mm" or "in") expressed in `to`; unchanged when they are equal.
double ConvertQuantity(double value, Quantity q, const std::string& from, const std::string& to);

// The length values of one element record (by its feature type) from one system into the other.
void ConvertElementLengths(std::array<double, ShaftElement::kValueCount + 1>& values, const std::string& from,
                           const std::string& to);

// Converts the whole shaft into the unit system `target` ("mm" or "in"): element and bore
// lengths (the feature lengths by type), supports, loads, material constants, the insertion
// point; the unit text and the smallest dimension step follow the target.
void ConvertShaftUnits(ShaftModel& model, const std::string& target);

}  // namespace GlobalHridel
