// The preferred values each dimension input of the editor offers in its drop-down list: one list
// for millimetres and one for inches per input; the lists follow the unit only.
#pragma once

#include <string>

namespace forms {
class ComboBox;
class Form;
}  // namespace forms

namespace Database {

// Replaces the control's list by the items of `inchList` (unit exactly "in") or `metricList`:
// items separated by ",", blanks around them trimmed, an empty item kept. A list text of blanks
// only leaves the control as it was.
void SetComboList(forms::ComboBox& control, const std::string& inchList, const std::string& metricList,
                  const std::string& unit);

// Fills the list of every dimension input of the main window for the unit; an input the window
// does not have is skipped. The inputs' texts go with their lists: the caller shows the current
// element again.
void FillValueLists(forms::Form& mainWindow, const std::string& unit);

// The list texts of one input (by control name and index, -1 for none) in the two units; empty
// texts for an input without lists.
struct ValueList {
    std::string metric, inch;
};
ValueList ValueListOf(const std::string& control, int index);

}  // namespace Database
