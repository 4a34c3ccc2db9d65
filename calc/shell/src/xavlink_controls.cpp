// XavLink on forms: the state of a variable (changed, linked, bad, locked) shown on its input
// control by the locked flag, the tab stop and the colours.

#include <exception>

#include "forms/controls.h"
#include "shell/xavlink.h"
#include "vbrt/strings.h"
#include "xavlink_lists.h"

namespace XavLink {

bool SetVarControlState(const std::string& name, forms::Control& control, std::optional<bool> locked,
                        std::optional<bool> bad) {
    if (name.empty()) return false;
    std::string key = "," + vbrt::LCase(name) + ",";
    bool changed = detail::InChangedList(key);
    bool linked = detail::InLinkedList(key);

    bool isLocked = locked.has_value() ? *locked : IsLockedVar(name);
    if (isLocked)
        AddLockedVar(name);
    else
        RemoveLockedVar(name);
    auto* text = dynamic_cast<forms::TextBox*>(&control);
    auto* combo = dynamic_cast<forms::ComboBox*>(&control);
    if (text) text->SetLocked(isLocked);
    if (combo) combo->SetLocked(isLocked);
    // A locked control leaves the tab order, an unlocked one joins it.
    if (control.TabStop() == isLocked) {
        control.SetTabStop(!isLocked);
        if (text) text->SetSelLength(0);
        if (combo) combo->SetSelLength(0);
    }

    bool isBad = bad.has_value() ? *bad : IsBadVar(name);
    if (isBad)
        AddBadVar(name);
    else
        RemoveBadVar(name);

    try {
        int fore = isBad ? kBadVarsColorText : changed ? kChangedVarsColor : isLocked ? kOutVarsColorText : kNormalVarsText;
        int back = linked ? kLinkedVarsColorBackground : isLocked ? kOutVarsColorBackground : kNormalVarsBackground;
        forms::Color foreColor = static_cast<forms::Color>(GetVarColor(fore));
        forms::Color backColor = static_cast<forms::Color>(GetVarColor(back));
        control.SetForeColor(foreColor);
        control.SetBackColor(backColor);
    } catch (const std::exception&) {
        // A colour setting that is no number: the colours stay as they are.
    }
    return changed || linked;
}

}  // namespace XavLink
