// Beams for the calculation tests.

#include "beam_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace beamtest {

// Builds small beams, runs the calculation on them and reads back single values. A test starts
// with MakeBeam, adds supports and loads by absolute position, and calls Calculate before the
// curve readers, which look up the sample nearest to a position in the model's results.
std::vector<int> RecordingMessages::WarningNumbers() const {
    std::vector<int> numbers;
    for (const Entry& e : warnings) numbers.push_back(e.message);
    return numbers;
}

BeamModel MakeBeam(int count, double length) {
    BeamModel m;
    BeamGlb::NewBeam(m, "Steel");
    // A copy, because the assign below replaces the vector it comes from.
    BeamElement e = m.Elements[0];
    e.L = length;
    m.Elements.assign(static_cast<size_t>(count), e);
    m.Supports.clear();
    m.Loads.clear();
    m.ChkRo = false;
    return m;
}

namespace {

// With three elements of 1000, x = 1000 gives element 1 at 1000 and x = 2345 gives element 3 at
// 345. Past the end the last element takes it unclamped: 3100 gives 1100.
void Place(const BeamModel& m, double x, int16_t& element, double& rel) {
    double start = 0;
    for (int k = 1; k <= m.ElementCount(); ++k) {
        const double end = start + m.Element(k).L;
        if (x <= end || k == m.ElementCount()) {
            element = static_cast<int16_t>(k);
            rel = x - start;
            return;
        }
        start = end;
    }
}

}  // namespace

BeamSupport& AddSupport(BeamModel& m, double x, int fixed) {
    BeamSupport s;
    Place(m, x, s.PShaftID, s.PXrel);
    s.PX = x;
    s.fixed = static_cast<int16_t>(fixed);
    m.Supports.push_back(s);
    // The reference holds only until the next support is added, which may move the vector's
    // storage.
    return m.Supports.back();
}

BeamLoad& AddLoad(BeamModel& m, double x) {
    BeamLoad l;
    Place(m, x, l.ZShaftID, l.ZXrel);
    l.ZX = x;
    m.Loads.push_back(l);
    return m.Loads.back();
}

bool Calculate(BeamModel& m) {
    RecordingMessages messages;
    bool ok = Vypocet::CalculateBeam(m, messages);
    std::string seen;
    for (const auto& w : messages.warnings) seen += " " + std::to_string(w.message) + w.suffix;
    for (const auto& w : messages.inputErrors) seen += " input " + std::to_string(w.message);
    // EXPECT lets the test run on, so callers can check the returned value; warnings alone do not
    // fail it.
    EXPECT_TRUE(ok) << "messages:" << seen;
    return ok;
}

double DeflectionAt(const BeamModel& m, double x, int p) {
    return m.results.DeflectionCurve.at(static_cast<size_t>(Vypocet::NearestSample(m.results, x)))[static_cast<size_t>(p)];
}
double RotationAt(const BeamModel& m, double x, int p) {
    return m.results.RotationCurve.at(static_cast<size_t>(Vypocet::NearestSample(m.results, x)))[static_cast<size_t>(p)];
}
double MomentAt(const BeamModel& m, double x, int p) {
    return m.results.MomentCurve.at(static_cast<size_t>(Vypocet::NearestSample(m.results, x)))[static_cast<size_t>(p)];
}

std::string Golden(const std::string& name) {
    // Binary mode keeps line endings as stored. A file that cannot be opened yields an empty
    // string.
    std::ifstream in(std::string(std::getenv("TORQVANE_SOURCE")) + "/calc/beam/tests/golden/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace beamtest
