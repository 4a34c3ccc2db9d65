// Services of the shell's user interface that the start-up, the shutdown and the forms call:
// the configured fonts, and the edit context menus, which are not built yet (a recorded
// "stub: <name>" that does nothing).
#pragma once

#include "shell/font_setting.h"

namespace modContextMenu {

// Removes the edit context menus of all controls.
void RemoveAllContextMenus();

}  // namespace modContextMenu
