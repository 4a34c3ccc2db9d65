// Controls moved to their design places from a table.

#include "shell/control_places.h"

#include <string>

#include "forms/control.h"

namespace {

// Puts the controls of a form into the containers and positions listed in a table, row by row. A
// container name may carry an array index: "Frame(2)" is looked up as "Frame" with index 2.
forms::Control& Container(forms::Form& form, const std::string& name) {
    const size_t open = name.find('(');
    if (open == std::string::npos) return form.FindControl(name);
    return form.FindControl(name.substr(0, open), std::stoi(name.substr(open + 1)));
}

}  // namespace

void PlaceControls(forms::Form& form, std::span<const ControlPlace> places) {
    for (const ControlPlace& p : places) {
        forms::Control& control = p.index < 0 ? form.FindControl(p.name) : form.FindControl(p.name, p.index);
        control.SetContainer(&Container(form, p.container));
        // A width or height of zero or less keeps the control's current one.
        control.Move(p.left, p.top, p.width > 0 ? p.width : control.Width(), p.height > 0 ? p.height : control.Height());
    }
}

