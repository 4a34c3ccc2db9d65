// Cross-section values of shaft elements (circle, cone at a distance along it, prism with its
// factor table, less a bore) and the compliance of a loaded rolling bearing.
#pragma once

#include <optional>

#include "shaft/shaft_model.h"

namespace Vypocet {

// The calculation's pi (also used by the graphs and the angle keys).
constexpr double kPi = 3.1415926536;

// Factors of a regular prism's section values against its circumscribed circle, by side count.
struct PrismFactors {
    double fJ;  // area moment
    double fP;  // polar moment
    double fW;  // bending modulus
    double fK;  // torsion modulus
};
PrismFactors GetPrismFactors(double sides);

// Diameter at distance a from the element's start (cones change linearly to their end
// diameter; every other element keeps d).
double SectionDiameter(const ShaftElement& element, double a);

// Geometric values of an outer element at distance a, without material or unit factors.
double SectionArea(const ShaftElement& element, double a);
double AreaMoment(const ShaftElement& element, double a);      // J
double PolarMoment(const ShaftElement& element, double a);     // Jp
double SectionModulus(const ShaftElement& element, double a);  // W = pi D^3 / 32 (prism: fW)
double TorsionModulus(const ShaftElement& element, double a);  // Wk = pi D^3 / 16 (prism: fK)

// A section: an outer element at distance a, less a round bore of diameter boreD (0: none).
// W and Wk of a hollow section scale the outer values by (J - Jbore) / J and
// (Jp - Jpbore) / Jp, so a round tube gets (J - Jbore) / (D / 2) and (Jp - Jpbore) / (D / 2).
struct Section {
    double A = 0, J = 0, Jp = 0, W = 0, Wk = 0;
};
Section SectionAt(const ShaftElement& element, double a, double boreD);

// The section values are those of the nominal section: grooves, keyways, threads, undercuts,
// cross holes, notches and flats take nothing out of it (nor out of the mass); a bore does. True
// when an element of the shaft carries such a feature, so that its stresses are nominal ones.
bool HasFeatureLeftOutOfTheSection(const ShaftModel& model);

// Unit factor that turns a result moment (N*m or lbf*ft) over W (mm^3 or in^3) into N/mm^2 or
// psi: 0.001 in millimetre mode, 1/12 in inch mode.
double MomentUnitFactor(const ShaftModel& model);
// g for the self weight: 9.806 in millimetre mode (N/mm), 1 in inch mode (lbf/in).
double Gravity(const ShaftModel& model);
// Beta / G / A; 0 when Beta is 0.
double ShearCompliance(const ShaftModel& model, double area);

// Compliance (mm/N) of a rolling bearing of kind 1..8 with bore d, outer diameter D and width B
// (mm) under the radial load F and the axial load Fa (N); 0 for any other kind or no load.
double BearingComplianceMetric(int kind, double d, double D, double B, double F, double Fa);
// The compliance of a support in the model's units from its reactions: the metric value,
// converted to in/lbf in inch mode. None when the support is no bearing or carries no load.
std::optional<double> BearingCompliance(const ShaftModel& model, const SupportRecord& support);

}  // namespace Vypocet
