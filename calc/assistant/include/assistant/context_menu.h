// modContextMenu and CContext: the program's own right-button menu on text and combo boxes. A
// form registers its boxes (their windows are subclassed); a right-button press with no key held
// opens one popup menu instead of reaching the box: Undo, Cut, Copy, Paste, Delete, Select all
// and, where the host can measure, Measure, each enabled by the box's state. The undo text is one
// a control name (the members of a control array share it). Delete removes the selection and
// leaves the clipboard as it was. The module also owns the program's balloon tooltip, which the
// assistant's markers show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assistant/context_item.h"

namespace forms {
class Control;
class PictureBox;
}
class CTooltip;

class CContext {
public:
    CContext();
    ~CContext();
    CContext(const CContext&) = delete;
    CContext& operator=(const CContext&) = delete;

    void AddItem(const std::string& key, const std::string& caption, unsigned type, unsigned state, intptr_t itemData);
    int ModifyItem(const std::string& key, const std::string& caption, unsigned state, intptr_t itemData);
    int AppendItem(const std::string& key, forms::PictureBox& picture);
    // Carries out command wParam for the control registered for the window.
    bool DoAction(long hwnd, intptr_t wParam);
    void ShowContextMenu(long hwnd);
    long ShowContextMenuEx(long hwnd);
    // The undo text of the current control's name.
    bool GetData(std::string& text) const;
    bool SetData(const std::string& text);
    bool SetControl(forms::Control* control, long hwnd, long previousProc, long formHwnd);
    bool GetControl(long hwnd, forms::Control*& control) const;
    void ClearData();
    void TerminateAllCTRLProcesses();
    void TerminateAllFormCTRLProcesses(long formHwnd);
    long GetMyContextMenuHWND() const { return menu_; }
    bool GetProcOld(long hwnd, long& proc) const;

    // The undo text stored for a control name ("" when none).
    std::string UndoTextOf(const std::string& controlName) const;
    int ItemCount() const { return static_cast<int>(items_.size()); }
    int ControlCount() const { return static_cast<int>(controls_.size()); }

private:
    std::string GetItemName(intptr_t number) const;
    int32_t GetItemID(const std::string& key) const;

    long menu_ = 0;
    forms::Control* current_ = nullptr;
    std::vector<CContextItem> controls_;
    std::vector<CContextItem> items_;
};

namespace modContextMenu {

// Gives a text box or an editable combo box the menu (a drop-down list has no edit field and
// never gets it).
void AttachContextMenu(forms::Control& control, long formHwnd);
// The boxes of a form get their window procedures back (the form unloads).
void RemoveFormContextMenus(long formHwnd);
// Every box gets its procedure back; the menu is destroyed (the program ends).
void RemoveAllContextMenus();
// A balloon tip for a window; false when the last tip was made for the same window.
bool ShowBalloonTip(long hwnd, const std::string& text, const std::string& title, int32_t icon, int32_t style);

CContext& GetContext();
CTooltip& GetTooltip();
// Forgets the menu, the registered boxes and the tip (a new run, tests).
void Reset();

}  // namespace modContextMenu
