// The current bore display and the input lock.

#include "shaft/bore_display.h"

#include "forms/controls.h"
#include "forms/form.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "skip_step.h"
#include "vbrt/numtext.h"

namespace Module1 {

// The first bore record with diameter 0 parts the bores before it from those behind it: diameters
// 20, 0, 30 give 2. Without such a record the result lies one past the count.
int MiddleHole(const ShaftModel& model) {
    for (int k = 1; k <= model.InnerCount && k <= ShaftModel::kMaxInnerElements; ++k)
        if (model.Inner(k).d() == 0) return k;
    return model.InnerCount + 1;
}

void ShowCurrentInnerElement(forms::Form& form, const ShaftModel& model, int middle) {
    int current = model.CurrentInnerElement;
    SkipStep([&] {
        auto& list = dynamic_cast<forms::ComboBox&>(form.FindControl("cboInnerElements"));
        // The list has no entry for the middle record, so the records behind it sit one place
        // earlier: with middle 2, record 1 is at index 0 and record 3 at index 1.
        list.SetListIndex(current >= middle ? current - 2 : current - 1);
    });
    if (current < 1 || current > ShaftModel::kMaxInnerElements) return;
    const ShaftElement& bore = model.Inner(current);
    auto show = [&](const char* name, double value) {
        SkipStep([&] {
            dynamic_cast<forms::ComboBox&>(form.FindControl(name)).SetText(CommonFunctions::FormatNumber(vbrt::CStr(value)));
        });
    };
    show("cboHoleDiameter", bore.d());
    show("cboHoleLength", bore.l());
}

void LockInputControls(forms::Form& form) {
    for (forms::Control* c : form.Controls())
        if (dynamic_cast<forms::ComboBox*>(c) || dynamic_cast<forms::TextBox*>(c))
            SkipStep([&] { CommonUI::SetControlEditable(*c, false); });
    // Must follow the loop, which locks this list with the rest; the element can then still be
    // chosen.
    SkipStep([&] { CommonUI::SetControlEditable(form.FindControl("Combo28"), true); });
}

}  // namespace Module1
