// Beams for the calculation tests: the default 60 x 40 mm steel element, items placed at
// absolute positions, and a message sink that keeps what the calculation reports.
#pragma once

#include <string>
#include <vector>

#include "beam/beam_model.h"
#include "beam/calculation.h"

namespace beamtest {

// Keeps every message; texts are "#n".
class RecordingMessages : public BeamMessages {
public:
    struct Entry {
        int message;
        std::string suffix;
    };
    std::string Text(int n) override { return "#" + std::to_string(n); }
    void Warning(int message, const std::string& suffix) override { warnings.push_back({message, suffix}); }
    void InputError(int first, int second, const std::string& topic) override {
        inputErrors.push_back({first, std::to_string(second) + " " + topic});
    }
    std::vector<int> WarningNumbers() const;
    std::vector<Entry> warnings, inputErrors;
};

// `count` default elements of length `length` each (E 210000, G 81000, S 2400,
// J 720000/320000, W 24000/16000, Beta 1.177), no supports or loads, own weight off, ndx 600.
BeamModel MakeBeam(int count = 1, double length = 1000);

// A support or load at absolute position x (an element end belongs to the element ending there).
BeamSupport& AddSupport(BeamModel& m, double x, int fixed = 0);
BeamLoad& AddLoad(BeamModel& m, double x);

// Runs the calculation; fails the test naming the messages when it does not succeed.
bool Calculate(BeamModel& m);

// Deflection / rotation / moment of plane p at the sample nearest x.
double DeflectionAt(const BeamModel& m, double x, int p = 0);
double RotationAt(const BeamModel& m, double x, int p = 0);
double MomentAt(const BeamModel& m, double x, int p = 0);

// The golden file calc/beam/tests/golden/<name> of the source tree.
std::string Golden(const std::string& name);

}  // namespace beamtest
