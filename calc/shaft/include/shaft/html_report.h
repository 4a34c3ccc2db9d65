// The shaft program's side of the HTML report: the values of the "var" marks, the blocks of the
// "spc" marks (unit names, the load and support tables, the plane's name, pictures of the shaft
// and of the result graphs) and the report conditions (none). Texts shown in the main window
// (material, E, G, density, the bearing list) are read from its controls by name; a window
// without such a control gives the model's value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shaft/calculation.h"
#include "shaft/graphs.h"

namespace forms {
class Form;
class PictureBox;
}  // namespace forms

class ShaftReportMarks {
public:
    ShaftReportMarks(ShaftModel& model, ShaftResults& results, ShaftGraphs& graphs, forms::Form& mainWindow);
    ~ShaftReportMarks();

    // The value of a "var" mark; "*name*" for a name that is not one (case counts). The colour
    // flag is always 0.
    std::string Value(const std::string& name, int16_t& colour);
    // The text of an "spc" mark; empty for a name that is not one. Picture marks write their
    // picture into the temporary folder and answer an <img> element.
    std::string Block(const std::string& name);
    // The shaft program has no report conditions.
    bool Condition(const std::string& name) const {
        (void)name;
        return false;
    }

    // The load and support tables, with their heading rows (marks in the machinery's delimiters).
    std::string ForcesTable() const;
    std::string SupportsTable() const;
    // The support reactions of a valid calculation (empty without one).
    std::string ReactionsTable() const;

private:
    std::string UnitMessage(int mm, int in) const;
    std::string ControlText(const char* name, double fallback) const;
    std::string Picture(const std::string& name);
    forms::PictureBox& GraphPicture();

    ShaftModel& model_;
    ShaftResults& results_;
    ShaftGraphs& graphs_;
    forms::Form& window_;
    std::unique_ptr<forms::PictureBox> ownGraphPicture_;  // when the window has no picTMP
};

namespace Vypocet {

// The torque an element carries: of the running torque over the element's span (the torques of
// the loads up to each place), the value of the largest magnitude. False, with 0, without a
// valid calculation or for an element the shaft does not have.
bool GetTorqueAtElement(const ShaftModel& model, const ShaftResults& results, int element, double& torque);

}  // namespace Vypocet
