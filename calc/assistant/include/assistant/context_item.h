// CContextItem: one record of the edit menu's tables (a registered control, a menu item) and of
// the tooltip's table of per-control tips; each table uses the fields of its kind.
#pragma once

#include <cstdint>
#include <string>

namespace forms {
class Control;
}

struct CContextItem {
    int16_t IndexNum = 0;
    forms::Control* ctrl = nullptr;
    std::string CtrlName;
    long hWnd = 0;
    long FormHwnd = 0;
    std::string value;      // the undo text of the control's name
    std::string Message;    // tip text
    std::string Title;      // tip title
    std::string ItemName;   // a menu item's key
    int32_t ItemID = 0;     // a menu item's command number
    long ItemProcID = 0;    // the window's previous window procedure
    forms::Control* EditCtrl = nullptr;
};
