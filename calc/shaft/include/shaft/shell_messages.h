// The calculation's messages through the calculation shell: texts by number from the program's
// message table, shown by the central message output and kept in the message log as a failed
// input check (in quiet mode only logged, nothing is shown).
#pragma once

#include <string>

#include "shaft/calculation.h"

class ShellCalcMessages : public CalcMessages {
public:
    // `always`: for a request the user made, every message is shown, also one shown before for
    // the same input (otherwise each is shown once for one input).
    explicit ShellCalcMessages(bool always = false) : always_(always) {}
    void Warning(int message, int then, const std::string& suffix) override;
    void InputError(int first, int second, const std::string& control, const std::string& helpTopic) override;

    // The text of a warning as it is shown.
    static std::string Text(int message, int then, const std::string& suffix);
    // The text of the first warning or input error given through this object.
    const std::string& FirstText() const { return first_; }

private:
    bool always_;
    std::string first_;
};
