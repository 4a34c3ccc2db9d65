// The shaft calculation over planes XY (0, with the self weight) and XZ (1): input checks,
// reactions on compliant supports and rolling bearings, and moment, shear, slope and deflection
// sampled along the shaft. Works in the model's unit system and never converts the model.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "shaft/layout.h"
#include "shaft/shaft_model.h"

// Program messages of the calculation.
enum CalcMessage : int {
    kMsgPlaneXY = 180,           // plane captions 180 (XY), 181 (XZ), 182 (resultant)
    kMsgNoAxialSupport = 189,    // with 918
    kMsgSingular = 191,          // followed by the plane's caption
    kMsgTorqueSum = 192,         // with 293
    kMsgLineLoadSum = 193,       // with 294
    kMsgLoadOutside = 194,       // followed by the load's number
    kMsgSupportOutside = 195,    // followed by the support's number
    kMsgTorqueSumHint = 293,
    kMsgLineLoadSumHint = 294,
    kMsgResultIntervals = 900,   // followed by the accepted range
    kMsgBearingsUnsettled = 901,
    kMsgBadElement = 902,        // followed by the element's number
    kMsgBadBearing = 903,        // followed by the support's number
    kMsgBadMaterial = 904,
    kMsgBadBore = 905,           // followed by the bore's number
    kMsgReportNotWritten = 906,  // followed by the report file
    kMsgNotFinite = 913,         // the results are not finite numbers
    kMsgNoAxialSupportHint = 918,
    kMsgSupportsAtOnePlace = 919,  // followed by the supports' numbers and their place
    kMsgBadFeature = 920,          // followed by FeatureFault::Describe
    kMsgInchForce = 921,           // "lbf", the force unit of inch calculations
    kMsgNominalSection = 923,      // beside a stress of a shaft with features the section leaves out
    kMsgFeatureSize = 940,         // followed by FeatureFault::Describe
};

// Accepted range of the result intervals ndx.
constexpr int kMinResultIntervals = 10;
constexpr int kMaxResultIntervals = 30000;

// The rules an input must meet, one check for the calculation and the window's boxes.
namespace InputRules {
// An element's sizes: a length and a diameter above zero, a cone its end diameter, a prism three
// sides or more (else kMsgBadElement).
bool ElementSizes(const ShaftElement& e);
// A feature value out of its range: the protocol key of the value, the value and what it must be.
// `fits`: the value leaves the room its element gives (a key longer than the element, a cross hole
// as wide, a key or undercut reaching past its end: kMsgBadFeature); else it is out of its own
// range (a size not above zero, a place or allowance below zero, a key count that is no whole
// number 1 - 50, an undercut's angle outside 0 - 90 degrees: kMsgFeatureSize).
struct FeatureFault {
    std::string key;    // "KEY_T"
    double value = 0;
    std::string unit;   // " mm", " in", " degrees"; "" for a count
    std::string range;  // "above 0 mm", "0 - 460 mm", "a whole number 1 - 50"
    bool fits = false;
    // " 1: KEY_T = -1 mm (expected above 0 mm)", after the message, for element `element`.
    std::string Describe(int element) const;
};
// The first value of the element's feature out of its range (in the unit system `unit`, "mm" or
// "in"); none when every value is in it.
std::optional<FeatureFault> FeatureOutOfRange(const ShaftElement& e, const std::string& unit);
// The element values (11..18) a feature type must store, those above zero; none for a plain
// element.
std::vector<int> FeatureSizeValues(int type);
// A place on the shaft: element 1 - OuterCount, from 0 to its length (a support's or load's).
bool OnElement(const ShaftModel& m, int element, double xrel);
// A bearing's outer diameter above the shaft's diameter at its element, a roller bearing at least
// MinBearingWidth wide (else kMsgBadBearing); any other support always.
bool Bearing(const ShaftModel& m, const SupportRecord& s);
double MinBearingWidth(const ShaftModel& m);  // 1 mm, in the model's unit
// The material values the calculation takes: E and G 1 - 1e7 N/mm^2, the density 0 - 100000
// kg/m^3 and the shear factor 0 - 10 (in inch mode the same in psi and lb/ft^3), whether the own
// weight and the shear deflection are switched on or not. The first value outside, named with
// its value and range (" E = 1e-30 N/mm2 (expected 1 - 1e+07 N/mm2)", after kMsgBadMaterial);
// empty when all are taken. With `only` ("E", "G", "ro", "Beta") that value alone is checked.
std::string MaterialFault(const ShaftModel& m, const char* only = nullptr);
// kMinResultIntervals .. kMaxResultIntervals, whole (else kMsgResultIntervals with Range()).
bool ResultIntervals(double n);
std::string ResultIntervalsRange();  // " 10 - 30000"
}  // namespace InputRules

// Where the calculation's messages go (the program's message output and log); the default
// keeps nothing.
class CalcMessages {
public:
    virtual ~CalcMessages() = default;
    // A warning: program message `message`, then the text of program message `then` (0: none),
    // then `suffix`.
    virtual void Warning(int message, int then, const std::string& suffix) { (void)message, (void)then, (void)suffix; }
    // A wrong input: two message lines, the input control's name and the help topic.
    virtual void InputError(int first, int second, const std::string& control, const std::string& helpTopic) {
        (void)first, (void)second, (void)control, (void)helpTopic;
    }
    // The input control's value is acceptable again.
    virtual void InputValid(const std::string& control) { (void)control; }
};

struct ShaftResults {
    bool CalcValid = false;
    int Error = 0;         // the message of the last failure, 0 after a success
    int ndx = 0;           // result intervals of the grid
    double ShaftLength = 0;
    double ShaftMass = 0;  // kg or lb
    int BearingPasses = 0; // solutions made to settle the bearing compliances
    ShaftLayout Layout;

    // Result points: every grid point k * L / ndx and every station, from 0 to L.
    std::vector<double> ResultX;
    std::array<std::vector<double>, 2> ResultMoment;      // N*m or lbf*ft
    std::array<std::vector<double>, 2> ResultSlope;       // rad, the section's rotation (no shear angle)
    std::array<std::vector<double>, 2> ResultDeflection;  // mm or in
    std::array<std::vector<double>, 2> ResultShear;       // N or lbf, left of the point (right at 0)
    std::vector<int> PointSegment;  // segment of the step that ends at the point (0 for point 0)
    std::array<double, 2> phi{}, y0{};  // rigid-body line of each plane

    // Resultant deflection and slope at every support and load; the slope signed as the plane
    // whose slope is the larger.
    std::vector<double> SupportDeflection, SupportSlope, LoadDeflection, LoadSlope;

    int LastPoint() const { return static_cast<int>(ResultX.size()) - 1; }
    // Empties the results and keeps the arrays' memory for the next run.
    void Clear();
    // A result array interpolated linearly at position x.
    double At(const std::vector<double>& values, double x) const;
};

namespace Vypocet {

// Absolute positions of loads and supports and the shaft length. Refuses (message 194 or 195
// with the 1-based number, false) an element number outside the shaft or a position below 0 or
// beyond its element's length.
bool ComputeLoadPositions(ShaftModel& model, CalcMessages& messages);

// The load sums: the torques and each plane's line-load changes must add up to zero (within a
// relative tolerance), and so must the axial forces unless a support has the axial flag. On
// success the first support with the axial flag takes the sum of the axial forces, every other
// support none.
bool CheckInput(ShaftModel& model, CalcMessages& messages);

// The whole calculation. Writes the reactions (PF0, PF1, PF2) and the compliances of bearing
// supports into the model. Returns false after a refused input or a singular system; then
// results.CalcValid is false and results.Error names the message.
bool Calculate(ShaftModel& model, ShaftResults& results, CalcMessages& messages);

}  // namespace Vypocet
