// The main window's menu switches and the enabling done when a menu opens: the Clipboard menu's
// Undo and Redo, Measure in the Tools menu by the control that has the focus, Autocontrol,
// Aligned graph, Insert Point, Save position, the units, help, the assistant, About and Options;
// the measuring controls; and the toolbar keys, which run the commands of their menu items.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shaft/shaft_model.h"

class frmMain;
class ShaftEditor;
class ResultTabs;

namespace forms {
class Control;
}

namespace Module1 {

// Whether Measure can fill the control that has the focus (its name and index, -1 for none):
// a dimension combo box (not the edge or rotation angles, the element number or the angle
// parameters 9, 42 and 65) or the position and bearing boxes of the calculation page.
bool CanMeasureInto(const std::string& kind, const std::string& name, int index);

}  // namespace Module1

class MenuCommands {
public:
    MenuCommands(frmMain& form, ShaftModel& model, ShaftEditor& editor, ResultTabs& tabs,
                 std::function<void()> redraw);

    // Shows or hides the measuring controls of the element editor (`visible`, by default
    // whether measuring is available): the measuring buttons (those for both sizes only with
    // Rundholm.ini's MeasureRectangle), the rounding switch and the polyline item (only with
    // MeasurePolyline); Measure and its key follow only the availability.
    void SetMeasureControls(std::optional<bool> visible);

private:
    void ToolsMenuOpens();
    void ToolbarKey(const std::string& key);

    frmMain& form_;
    ShaftModel& model_;
    ShaftEditor& editor_;
    ResultTabs& tabs_;
    std::function<void()> redraw_;
};
