// Element inputs held as texts, and tables of typed feature parameters with the texts they
// leave, for the validation tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shaft/feature_validation.h"

namespace shafttest {

using Texts = std::map<int, std::string>;
constexpr int D = Module1::kDiameterInput;
constexpr int L = Module1::kLengthInput;

// The inputs as texts; a lost focus is recorded and validates the item.
class TextInputs : public Module1::ElementInputs {
public:
    TextInputs(Texts t, const ShaftModel& m) : texts(std::move(t)), model(m) {}
    std::string Text(int input) const override {
        auto it = texts.find(input);
        return it == texts.end() ? "0" : it->second;
    }
    void SetText(int input, const std::string& text) override { texts[input] = text; }
    bool FeatureOnLeft() const override { return left; }
    void ParameterLostFocus(int item) override {
        lostFocus.push_back(item);
        Module1::ValidateFeatureDimension(*this, model, item);
    }

    Texts texts;
    const ShaftModel& model;
    bool left = true;
    std::vector<int> lostFocus;
};

// One typed parameter on element 2 of three (elements 1 and 3 of diameter 0 and length 0
// unless `setup` says otherwise).
struct Case {
    const char* what;
    Texts given;  // diameter, length and the feature's other inputs
    int item;
    std::string typed;
    Texts expected;
    bool standardSizes = false;
    bool autocontrol = true;
    bool inch = false;
    bool left = true;
    void (*setup)(ShaftModel&) = nullptr;
};

inline void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaftModel m;
        m.OuterCount = 3;
        m.CurrentElement = 2;
        m.FaultCheck = c.autocontrol;
        m.Unit = c.inch ? "in" : "mm";
        m.MinDimensionStep = c.inch ? 0.004f : 0.01f;
        if (c.setup) c.setup(m);
        m.Outer(m.CurrentElement).at(kStandardSize) = c.standardSizes ? 1 : 0;
        TextInputs in(c.given, m);
        in.left = c.left;
        in.texts[c.item] = c.typed;
        Module1::ValidateFeatureDimension(in, m, c.item);
        for (const auto& [input, text] : c.expected) EXPECT_EQ(in.Text(input), text) << "input " << input;
    }
}

}  // namespace shafttest
