// The main window's own key handlers (it sees every key first and leaves it to the control):
// F1 help, Ctrl+Z and Ctrl+R undo and redo where no menu shortcut takes them, Delete in the
// element list removes the current element, and two words typed anywhere open views of the
// run's data: "QUIVERMINK" shows the run's global values and saves the whole protocol into a
// calculation file, "KNAPWEED" shows the protocol in Notepad.
#pragma once

#include <string>

#include "shaft/shaft_model.h"

class frmMain;
class ShaftEditor;

namespace forms {
class CommonDialog;
}

class WindowKeys {
public:
    WindowKeys(frmMain& form, ShaftModel& model, ShaftEditor& editor, forms::CommonDialog& dialog);

    void KeyDown(int key, int shift);
    void KeyUp(int key, int shift);
    void KeyPress(int key);

    // The global data view and the protocol view.
    void ShowGlobalData();
    void ShowProtocol();

private:
    frmMain& form_;
    ShaftModel& model_;
    ShaftEditor& editor_;
    forms::CommonDialog& dialog_;
    std::string typed_;  // the letters of the view words typed since another key
};
