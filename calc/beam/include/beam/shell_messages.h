// The calculation's messages through the calculation shell: texts from the beam program's
// message file; a warning beeps and shows a box with the warning icon (in quiet mode it only
// goes to the message log); the input-error dialog is not shown in quiet mode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "beam/calculation.h"
#include "shell/refusal.h"

class BeamShellMessages : public BeamMessages {
public:
    // `always`: for a request the user made, every message is shown, also one shown before for
    // the same input.
    explicit BeamShellMessages(bool always = false) : always_(always) {}
    std::string Text(int n) override;
    void Warning(int message, const std::string& suffix) override;
    void InputError(int first, int second, const std::string& helpTopic) override;
    // The message log says that the input check passed (and the protocol's CalcResult follows).
    void Passed() override;
    // While a calculation runs, each refusal is shown once for one input of the beam.
    void Calculating(const BeamModel& model, bool begins) override;

    // The text of the first warning or input error given through this object.
    const std::string& FirstText() const { return first_; }

private:
    void Note(const std::string& text);
    std::string first_;
    bool always_;
    std::vector<std::shared_ptr<Common::CalculationInput>> inputs_;  // one per calculation under way
};
