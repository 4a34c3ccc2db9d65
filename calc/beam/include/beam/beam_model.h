// The beam: a chain of elements laid end to end, the supports and loads placed on them, the own
// cross-section, the unit system, and the results that the calculation leaves for the protocol,
// the graphs and the reports. Elements are numbered from 1, supports and loads from 0.
// Internal units: mm, N, N·mm, MPa, kg/mm^3, mm/N (inch: in, lb, lb·in, psi, lb/in^3, in/lb).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct BeamElement {
    std::string Material;
    std::string MatID;
    int16_t CBFIdx = 0;   // 0 = own section, n = the n-th standard section type
    int16_t PartIdx = 0;  // row of the standard part (1-based)
    double E = 0;
    double G = 0;
    double ro = 0;
    double L = 0;
    double S = 0;
    double W[2] = {0, 0};  // [0] plane XY (Wx), [1] plane XZ (Wy)
    double J[2] = {0, 0};
    double Wk = 0;
    double Jk = 0;
    double Beta = 0;
};

struct BeamSupport {
    int16_t PShaftID = 0;  // element number (1-based)
    double PXrel = 0;      // position on its element (input)
    double PX = 0;         // position along the beam (derived)
    double PF[3] = {0, 0, 0};  // reactions: XY, XZ, axial
    double PM[2] = {0, 0};     // reaction moments: XY, XZ
    double Pp[2] = {0, 0};     // compliance per plane (0 = rigid; not used when clamped)
    double PV[2] = {0, 0};     // prescribed displacement per plane
    int16_t axial = 0;
    int16_t fixed = 0;
};

struct BeamLoad {
    int16_t ZShaftID = 0;
    double ZXrel = 0;
    double ZX = 0;
    double ZF[3] = {0, 0, 0};  // forces: XY, XZ, axial
    double ZM[3] = {0, 0, 0};  // moments: XY, XZ, torque
    double ZQ[2] = {0, 0};     // change of the distributed load's intensity here
};

// The own cross-section: the current shape 1..8 and every shape's parameters.
struct UserSection {
    int16_t P_Curr = 1;
    double P1_D = 0, P1_d_x = 0, P2_d = 0;
    int16_t P2_n = 0;
    double P3_B = 0, P3_H = 0, P3_b_x = 0, P3_h_x = 0, P3_alfa = 0;
    double P4_B = 0, P4_H = 0;
    double P5_B = 0, P5_H = 0, P5_b_x = 0;
    double P6_B = 0, P6_H = 0, P6_b_x = 0, P6_t = 0, P6_t1 = 0, P6_t2 = 0;
    double P7_B = 0, P7_H = 0, P7_t1 = 0, P7_t2 = 0;
    double P8_B = 0, P8_H = 0, P8_h_x = 0, P8_t = 0;
};

// One breakpoint of the shear-force diagram; a jump is two entries at one position.
struct ShearEntry {
    double x = 0;
    float V[2] = {0, 0};
};

using PlanePair = std::array<double, 2>;
using CurvePoint = std::array<float, 2>;

// What a successful calculation leaves (replaced whole by the next one).
struct BeamResults {
    bool valid = false;
    int ndx = 0;
    double TotalLength = 0;
    std::vector<float> SampleX;             // 0..ndx
    std::vector<CurvePoint> MomentCurve;    // [sample][plane], just left of the sample
    // Just right of the sample: differs where a moment load or a clamp acts.
    std::vector<CurvePoint> MomentRightCurve;
    std::vector<CurvePoint> RotationCurve;  // the section's rotation, continuous along the beam
    std::vector<CurvePoint> DeflectionCurve;
    std::vector<ShearEntry> ShearTable;
    std::vector<PlanePair> YS, RS;  // per support: deflection, rotation
    std::vector<PlanePair> YF, RF;  // per load
    double mass = 0;
    float SigmaMax = 0;       // largest combined bending stress
    float TkMax = 0;          // largest torsion stress
    // Torque acts on an element that has no torsion modulus (a measured section): the torsion
    // stress there is unknown, and TkMax covers only the other elements.
    bool TorsionUnavailable = false;
    float Twist = 0;          // degrees
    float MaxDeflection = 0;  // largest deflection of both planes, µm ("mm") or µin ("in")
    int maxDeflectionIndex = 0;
    int maxBendingIndex = 0;
    std::vector<float> GraphValues;  // the graph last computed
};

struct BeamModel {
    static constexpr int kMaxElements = 25;
    static constexpr int kMaxSupports = 10;
    static constexpr int kMaxLoads = 20;

    std::vector<BeamElement> Elements;  // element k is Elements[k - 1]
    int16_t CurrentElement = 1;
    int16_t CurrentSupport = 0;  // the support and the load shown on the Input tab (from 0)
    int16_t CurrentLoad = 0;
    std::vector<BeamSupport> Supports;
    std::vector<BeamLoad> Loads;
    UserSection Section;
    std::string Unit = "mm";
    std::string Standard, Language, DataFile, ProtocolName;
    std::string NdxText = "600";  // the sample-count box
    bool ChkRo = true;            // own weight taken into account
    bool ChkBeta = true;          // shear deflection taken into account (Beta is kept either way)
    double TotalLength = 0;
    BeamResults results;

    bool IsInch() const { return Unit == "in"; }
    int ElementCount() const { return static_cast<int>(Elements.size()); }
    int SupportCount() const { return static_cast<int>(Supports.size()); }
    int LoadCount() const { return static_cast<int>(Loads.size()); }
    BeamElement& Element(int k) { return Elements.at(static_cast<size_t>(k - 1)); }
    const BeamElement& Element(int k) const { return Elements.at(static_cast<size_t>(k - 1)); }
    // The sample count: the whole part of the box's number.
    int ndx() const;
};

namespace BeamGlb {

// The default beam of the unit system: one 60 x 40 mm (50 in) solid element, supports at both
// ends (support 0 takes the axial force), one empty load in the middle.
void NewBeam(BeamModel& model, const std::string& defaultMaterial);

// Unit-label message numbers per label index 0..18 (metric, inch); {0, 0} where none.
std::array<int, 2> UnitLabelMessages(int label);

}  // namespace BeamGlb
