// The shaft program's model: outer elements and bores (ShaftElement, 21 numbered values each),
// supports (SupportRecord) and loads (LoadRecord), material and calculation settings. One model
// is shared by the protocol storage, the geometry editor and the calculation.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Numbers of the values of a ShaftElement (1..21) that code names.
enum ElementValue : int {
    kDiameter = 1,
    kLength = 2,
    kFeatureAngle = 3,    // degrees around the axis
    kLeftEdgeSize = 4,
    kLeftEdgeKind = 5,
    kRightEdgeSize = 6,
    kRightEdgeKind = 7,
    kFeatureType = 8,     // FeatureType
    kFeatureSide = 9,
    kStandardSize = 10,   // 1: the feature follows the standard tables
    kFeatureParam1 = 11,  // first feature parameter: CONE_d1 of a cone, Pr_n of a prism
    kFeatureParamLast = 18,
    kUnusedValue = 19,    // never written to the protocol
    kLeftEdgeAngle = 20,  // degrees
    kRightEdgeAngle = 21, // degrees
};

// Feature types (value kFeatureType).
enum FeatureType : int {
    Plain = 1,
    RingGroove = 2,
    Keyway = 3,
    LockNutThread = 4,
    Cone = 5,
    UndercutA = 6,
    UndercutB = 7,
    UndercutD = 8,
    UndercutF = 9,
    UndercutG = 10,
    UndercutDinA = 11,
    UndercutDinB = 12,
    CrossHole = 13,
    ReliefNotchA = 14,
    ReliefNotchB = 15,
    Prism = 16,
    SpannerFlats = 17,
};

// One outer element or bore.
struct ShaftElement {
    static constexpr int kValueCount = 21;

    // values[1..21]; values[0] is not used.
    std::array<double, kValueCount + 1> values{};
    float drawnRadius = 0;  // half diameter as drawn
    float drawnStart = 0;   // start position as drawn
    int16_t mark = 0;
    int32_t id = 0;

    // Value n (1..21); std::out_of_range outside.
    double& at(int n) {
        if (n < 1 || n > kValueCount) throw std::out_of_range("ShaftElement value");
        return values[static_cast<size_t>(n)];
    }
    double at(int n) const { return const_cast<ShaftElement*>(this)->at(n); }

    double d() const { return values[kDiameter]; }
    double l() const { return values[kLength]; }
    int type() const { return static_cast<int>(values[kFeatureType]); }
    double param1() const { return values[kFeatureParam1]; }
};

// One support, numbered from 0.
struct SupportRecord {
    int16_t PShaftID = 1;  // outer element, from 1
    double PXrel = 0;      // position within that element
    double position = 0;   // absolute position along the shaft (derived by the calculation)
    double PF0 = 0;        // reaction in plane XY
    double PF1 = 0;        // reaction in plane XZ
    double PF2 = 0;        // axial reaction
    int16_t TypID = 0;     // 0 plain support, 1..8 rolling bearing kinds
    double Pdd = 0;        // bearing outer diameter
    double Pb = 0;         // bearing width
    double Pp = 0;         // compliance, mm/N or in/lbf
    int16_t axial = 0;     // 1: this support takes the axial force

    double PF(int plane) const { return plane == 0 ? PF0 : PF1; }
    double& PF(int plane) { return plane == 0 ? PF0 : PF1; }
};

// One load, numbered from 0.
struct LoadRecord {
    int16_t ZShaftID = 1;  // outer element, from 1
    double ZXrel = 0;      // position within that element
    double position = 0;   // absolute position along the shaft (derived by the calculation)
    double ZF0 = 0, ZF1 = 0, ZF2 = 0;  // force in plane XY, in plane XZ, axial
    double ZM0 = 0, ZM1 = 0, ZM2 = 0;  // moment in plane XY, in plane XZ, torque (N*mm, lbf*in)
    double ZQ0 = 0, ZQ1 = 0;           // change of the line load from here on, planes XY and XZ

    double ZF(int plane) const { return plane == 0 ? ZF0 : ZF1; }
    double ZM(int plane) const { return plane == 0 ? ZM0 : ZM1; }
    double ZQ(int plane) const { return plane == 0 ? ZQ0 : ZQ1; }
};

struct ShaftModel {
    static constexpr int kMaxOuterElements = 25;
    static constexpr int kMaxInnerElements = 6;

    // Outer elements 1..OuterCount and bores 1..InnerCount (slot 0 not used). Bores lie end to
    // end from the left end; a bore of diameter 0 is a stretch without bore.
    std::array<ShaftElement, kMaxOuterElements + 1> OuterElements{};
    int16_t OuterCount = 0;
    int16_t CurrentElement = 1;
    std::array<ShaftElement, kMaxInnerElements + 1> InnerElements{};
    int16_t InnerCount = 0;
    int16_t CurrentInnerElement = 0;

    std::vector<SupportRecord> Supports;
    int16_t CurrentSupport = 0;
    std::vector<LoadRecord> Loads;
    int16_t CurrentLoad = 0;

    std::string Unit = "mm";  // "in" selects inch mode, anything else millimetre mode
    float MinDimensionStep = 0.01f;
    std::string MatID;
    std::string Material;
    double E = 210000;  // N/mm^2 or psi
    double G = 81000;
    double ro = 0;      // kg/mm^3 or lb/in^3; 0: no self weight
    double Beta = 0;    // shear factor; 0: shear deflection left out
    // As the user gives them: the density (kg/m^3 or lb/ft^3) and the shear factor, each with
    // its switch; ro and Beta follow from them (0 while switched off).
    double Density = 7850;
    bool SelfWeight = false;
    double ShearFactor = 1.188;
    bool ShearDeflection = false;
    double Alfa = 3;    // 3 for HMH, 4 otherwise
    int16_t ndx = 100;  // result intervals
    int32_t LastID = 0;
    bool WriteID = false;
    bool DefaultNormalizing = false;  // a newly chosen feature keeps its standard-size flag
    bool FaultCheck = false;
    double InsPtX = 0;
    int16_t InsPtElement = 0;
    bool HolesKeyMissing = false;
    bool CalcRunning = false;  // the main window shows its calculation page
    std::string ProtocolName;

    bool IsInch() const { return Unit == "in"; }
    // The density in kg/mm^3 or lb/in^3, whether the self weight is a load or not.
    double MassDensity() const { return Density * (IsInch() ? 1.0 / 1728 : 1e-9); }
    // ro and Beta from the density, the shear factor and their switches.
    void ApplyMaterialSwitches() {
        ro = SelfWeight ? MassDensity() : 0;
        Beta = ShearDeflection ? ShearFactor : 0;
    }
    int SupportCount() const { return static_cast<int>(Supports.size()); }
    int LoadCount() const { return static_cast<int>(Loads.size()); }
    ShaftElement& Outer(int n) { return OuterElements.at(static_cast<size_t>(n)); }
    const ShaftElement& Outer(int n) const { return OuterElements.at(static_cast<size_t>(n)); }
    ShaftElement& Inner(int n) { return InnerElements.at(static_cast<size_t>(n)); }
    const ShaftElement& Inner(int n) const { return InnerElements.at(static_cast<size_t>(n)); }
};
