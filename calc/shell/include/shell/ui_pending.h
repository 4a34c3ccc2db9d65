// Services of the shell's user interface that the start-up, the shutdown and the forms call and
// that are not built yet: the configured fonts and the edit context menus. Each records
// "stub: <name>" and does nothing.
#pragma once

namespace forms {
class Form;
}

namespace FontSetting {

// Reads the configured fonts at start-up.
void InitFonts(double standardSize);
// Applies the configured fonts to a form when it loads.
void ApplyFonts(forms::Form& form, bool resize);

}  // namespace FontSetting

namespace modContextMenu {

// Removes the edit context menus of all controls.
void RemoveAllContextMenus();

}  // namespace modContextMenu
