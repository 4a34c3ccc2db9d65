// The default beam and the unit captions' message numbers.

#include "beam/beam_model.h"

#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

// The text is read as a leading number and rounded down, so "12.7" gives 12 and "-0.5" gives -1.
// The bounds are applied while the value is still a double, because converting a double that does
// not fit an int is undefined.
int BeamModel::ndx() const {
    double value = vbrt::Int(vbrt::Val(NdxText));
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int>(value);
}

namespace BeamGlb {

// The unit must already be set in the model, because it decides between the metric and the inch
// numbers. Elements, supports, loads and results are replaced; the other fields stay as they were.
void NewBeam(BeamModel& m, const std::string& defaultMaterial) {
    const bool inch = m.IsInch();
    auto pick = [inch](double mm, double in) { return inch ? in : mm; };
    m.Elements.assign(1, BeamElement{});
    m.CurrentElement = 1;
    BeamElement& e = m.Elements[0];
    e.Beta = 1.177;
    e.Material = defaultMaterial;
    e.E = pick(210000, 30450000);
    e.G = pick(81000, 11745000);
    // Density is held per cubic mm or cubic inch: 490 / 1728 is about 0.2836.
    e.ro = pick(7850 / 1e9, 490.0 / (12 * 12 * 12));
    e.L = pick(1000, 50);
    e.S = pick(2400, 6.94);
    e.J[0] = pick(720000, 25.25031875);
    e.J[1] = pick(320000, 25.25031875);
    e.W[0] = pick(24000, 6.273371118);
    e.W[1] = pick(16000, 6.273371118);
    e.Jk = pick(752000, 1.2877734375);
    e.Wk = pick(22100, 1.71703125);

    m.Supports.assign(2, BeamSupport{});
    m.Loads.assign(1, BeamLoad{});
    m.Loads[0].ZShaftID = 1;
    m.Loads[0].ZXrel = e.L / 2;
    m.Supports[0].PShaftID = 1;
    m.Supports[0].axial = 1;
    m.Supports[1].PShaftID = static_cast<int16_t>(m.ElementCount());
    m.Supports[1].PXrel = m.Element(m.ElementCount()).L;
    m.results = BeamResults{};
}

// Each pair is the metric message, then the inch one; an unknown label gives {0, 0}.
std::array<int, 2> UnitLabelMessages(int label) {
    switch (label) {
    case 0:
    case 1: return {68, 241};
    case 2: return {70, 246};
    case 3: return {72, 242};
    case 4: return {71, 243};
    case 5:
    case 6: return {69, 240};
    case 7:
    case 8: return {67, 239};
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: return {65, 238};
    case 15:
    case 18: return {78, 254};
    case 14:
    case 16: return {77, 253};
    case 17: return {76, 252};
    default: return {0, 0};
    }
}

}  // namespace BeamGlb
