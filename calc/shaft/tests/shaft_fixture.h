// Shafts for the calculation tests: a uniform round shaft made of equal elements, with helpers
// to add supports and loads at absolute positions.
#pragma once

#include <string>
#include <vector>

#include "shaft/calculation.h"
#include "shaft/shaft_model.h"

namespace shafttest {

// d, l of each element in order; E 210000, G 81000, no self weight, no shear, ndx 100.
ShaftModel MakeShaft(const std::vector<std::pair<double, double>>& elements);
// `count` elements of diameter d and length `length`.
ShaftModel UniformShaft(double d, double length, int count);

// d = 50, two elements of 500, supports at 0 and 1000, 1000 N in plane XY at 500.
ShaftModel SimplySupported();

// A support or load at absolute position x (element found from the lengths; an element end
// belongs to the element that ends there).
SupportRecord& AddSupport(ShaftModel& m, double x, double Pp = 0);
LoadRecord& AddLoad(ShaftModel& m, double x);

// Keeps every message the calculation sends.
class RecordingMessages : public CalcMessages {
public:
    struct Entry {
        int message, then;
        std::string suffix;
    };
    void Warning(int message, int then, const std::string& suffix) override { warnings.push_back({message, then, suffix}); }
    void InputError(int first, int second, const std::string& control, const std::string&) override {
        inputErrors.push_back({first, second, control});
    }
    std::vector<Entry> warnings, inputErrors;
};

// Runs the calculation; fails the test with the message number when it does not succeed.
ShaftResults Solve(ShaftModel& m);

// Value of a result array at position x.
double At(const ShaftResults& r, const std::vector<double>& values, double x);

}  // namespace shafttest
