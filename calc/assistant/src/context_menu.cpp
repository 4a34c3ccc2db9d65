// modContextMenu and CContext: the subclass procedure, the menu built at the first right-button
// press, its states, the commands on the box's text and the clipboard, and the balloon tip.

#include "assistant/context_menu.h"

#include <memory>

#include "assistant/frm_info_button.h"
#include "assistant/assistant.h"
#include "assistant/tooltip.h"
#include "forms/app.h"
#include "forms/controls.h"
#include "forms/popupmenu.h"
#include "forms/runtime.h"
#include "forms/window.h"
#include "forms/winproc.h"
#include "shell/calc_files.h"
#include "shell/measure.h"
#include "shell/multimsg.h"
#include "win/codepage.h"

namespace {

// The menu: key, caption (calc message), separator; the last two only where measuring works.
struct MenuRow {
    // DoAction and UpdateMenuStates find an item by this exact text, so a key changed here must
    // change there too.
    const char* key;
    int message;
    bool separator;
};
// The order fixes the item numbers: row i gets ID i + 1 and menu position i. The leading space in
// " IPASTE" is part of the key.
constexpr MenuRow kMenu[] = {
    {"IUNDO", 174, false},     {"Sep1", 0, true},  {"ICUT", 175, false},       {"ICOPY", 176, false},
    {" IPASTE", 177, false},   {"IDelete", 178, false}, {"Sep2", 0, true},    {"ISELECTALL", 179, false},
    {"Sep3", 0, true},         {"IMEASURE", 180, false},
};
// Counts the rows from IUNDO to ISELECTALL; the rest, Sep3 and IMEASURE, are left out when
// measuring is disabled. A row inserted before Sep3 must raise this number.
constexpr int kAlwaysRows = 8;

std::unique_ptr<CContext> gContext;
std::unique_ptr<CTooltip> gTooltip;
// Set once the rows have been inserted, so that later right-button presses reuse the same menu.
bool gBuilt = false;
// The window of the latest balloon attempt; ShowBalloonTip refuses to repeat itself for it.
long gTipWindow = 0;
long gProc = 0;  // the subclass procedure's number in the current runtime

// The text properties of a text box or a combo box.
struct Edit {
    // At most one of the two pointers is set, and neither for a null control or one of another
    // type. The accessors fall back to combo without a check, so test the object as a bool before
    // calling them.
    forms::TextBox* text = nullptr;
    forms::ComboBox* combo = nullptr;
    explicit Edit(forms::Control* c)
        : text(dynamic_cast<forms::TextBox*>(c)), combo(dynamic_cast<forms::ComboBox*>(c)) {}
    explicit operator bool() const { return text || combo; }
    std::string Text() const { return text ? text->Text() : combo->Text(); }
    void SetText(const std::string& t) { text ? text->SetText(t) : combo->SetText(t); }
    std::string SelText() const { return text ? text->SelText() : combo->SelText(); }
    void SetSelText(const std::string& t) { text ? text->SetSelText(t) : combo->SetSelText(t); }
    long SelStart() const { return text ? text->SelStart() : combo->SelStart(); }
    void SetSelStart(long s) { text ? text->SetSelStart(s) : combo->SetSelStart(s); }
    void SetSelLength(long n) { text ? text->SetSelLength(n) : combo->SetSelLength(n); }
    bool Locked() const { return text ? text->Locked() : combo->Locked(); }
    void SelectAll() {
        SetSelStart(0);
        SetSelLength(Characters(Text()));
    }
    // Selection lengths count characters, not UTF-8 bytes: "é" takes two bytes but counts as one.
    static long Characters(const std::string& t) { return static_cast<long>(win::utf8Decode(t).size()); }
};

// An exception from the check counts as disabled, so a failing measure facility costs the user one
// menu item and not the whole menu.
bool MeasureDisabled() {
    try {
        return Cbase::IsMeasureDisabled();
    } catch (...) {
        return true;
    }
}

void BuildMenu() {
    CContext& context = modContextMenu::GetContext();
    // The number of rows is decided here, at the first build, and not revised on later presses.
    const int rows = MeasureDisabled() ? kAlwaysRows : static_cast<int>(std::size(kMenu));
    for (int i = 0; i < rows; ++i) {
        const MenuRow& r = kMenu[i];
        context.AddItem(r.key, r.separator ? "" : MultiMsg::GetCalcMessage(r.message),
                        r.separator ? forms::MFT_SEPARATOR : forms::MFT_STRING, 0, 0);
    }
    gBuilt = true;
}

void UpdateMenuStates(forms::Control* control) {
    CContext& context = modContextMenu::GetContext();
    Edit edit(control);
    // A state of zero means enabled; greyed is the only other state used here.
    auto state = [](bool enabled) { return enabled ? 0u : unsigned{forms::MFS_GRAYED}; };
    bool clip = true;  // left enabled when the clipboard cannot be asked
    try {
        clip = forms::Clipboard().GetFormat(forms::vbCFText);
    } catch (...) {
    }
    // Cut, Copy and Delete need a selection, whereas Select All is offered only while nothing is
    // selected.
    const bool selected = !edit.SelText().empty();
    context.ModifyItem(" IPASTE", MultiMsg::GetCalcMessage(177), state(clip), 0);
    // Undo is live only while a non-empty earlier text is stored under this control's name.
    context.ModifyItem("IUNDO", MultiMsg::GetCalcMessage(174), state(!context.UndoTextOf(control->Name()).empty()), 0);
    context.ModifyItem("ICUT", MultiMsg::GetCalcMessage(175), state(selected), 0);
    context.ModifyItem("ICOPY", MultiMsg::GetCalcMessage(176), state(selected), 0);
    context.ModifyItem("IDelete", MultiMsg::GetCalcMessage(178), state(selected), 0);
    context.ModifyItem("ISELECTALL", MultiMsg::GetCalcMessage(179), state(!selected), 0);
}

void SetMeasureBitmap() {
    frmInfoButton& form = InfoWnd::HostForm();
    form.picMenuItem.SetPicture(forms::Picture());
    form.picMenuItem.SetPicture(form.imgMenuItem.Item(5).picture);
    modContextMenu::GetContext().AppendItem("IMEASURE", form.picMenuItem);
}

// Runs on each right-button press that ContextWndProc accepts. Windows without a recorded control,
// controls that are neither text nor combo boxes, and locked boxes get no menu.
void ShowMenuForControl(long hwnd) {
    if (!gBuilt) BuildMenu();
    CContext& context = modContextMenu::GetContext();
    forms::Control* control = nullptr;
    if (!context.GetControl(hwnd, control) || !control) return;
    Edit edit(control);
    if (!edit || edit.Locked()) return;
    // No selection and a caret at 0 is how a box looks before it has been used, so it is given the
    // focus first. This precedes UpdateMenuStates, which then sees any selection the focus change
    // made.
    if (edit.SelText().empty() && edit.SelStart() == 0 && control->CanFocusNow()) control->SetFocus();
    UpdateMenuStates(control);
    if (!MeasureDisabled()) SetMeasureBitmap();
    context.ShowContextMenu(hwnd);
}

// Installed in place of each attached window's own procedure. It handles menu commands and the
// right-button press itself and forwards everything else to the procedure recorded by SetControl.
intptr_t ContextWndProc(long hwnd, unsigned message, intptr_t wParam, intptr_t lParam) {
    CContext& context = modContextMenu::GetContext();
    // A command that DoAction does not recognise falls through to the previous procedure, so the
    // control's own commands keep working.
    if (message == forms::WM_COMMAND && context.DoAction(hwnd, wParam)) return 0;
    if (message == forms::WM_RBUTTONDOWN) {
        // The exact comparison means that a press with Shift, Ctrl or another button held opens no
        // menu. The press is swallowed either way, so the control's default handling does not see
        // it.
        if (wParam == forms::MK_RBUTTON) ShowMenuForControl(hwnd);
        return 0;
    }
    long previous = 0;
    if (!context.GetProcOld(hwnd, previous)) return 0;
    return forms::CallWindowProc(previous, hwnd, message, wParam, lParam);
}

}  // namespace

// --- CContext --------------------------------------------------------------------------------

CContext::CContext() : menu_(forms::CreatePopupMenu()) {}

CContext::~CContext() {
    // A menu handle belongs to the forms runtime, so it is released only while one is current.
    if (menu_ && forms::Runtime::HasCurrent()) forms::DestroyMenu(menu_);
}

void CContext::AddItem(const std::string& key, const std::string& caption, unsigned type, unsigned state,
                       intptr_t itemData) {
    CContextItem item;
    item.ItemName = key;
    // IDs start at 1, which leaves 0 free as the "not found" answer of GetItemID. The menu
    // position is always ID - 1: the third item added has ID 3 and position 2.
    item.ItemID = static_cast<int32_t>(items_.size() + 1);
    forms::MENUITEMINFO info;
    info.fMask = forms::MIIM_STATE | forms::MIIM_ID | forms::MIIM_TYPE | forms::MIIM_DATA;
    info.fType = type;
    info.fState = state;
    info.wID = static_cast<unsigned>(item.ItemID);
    info.dwItemData = itemData;
    info.dwTypeData = caption;
    forms::InsertMenuItem(menu_, static_cast<unsigned>(item.ItemID - 1), true, info);
    items_.push_back(item);
}

int CContext::ModifyItem(const std::string& key, const std::string& caption, unsigned state, intptr_t) {
    const int32_t id = GetItemID(key);
    // The item is addressed by its ID, and the same ID is passed as the new one. Otherwise the
    // replaced item would no longer map back to its key in DoAction.
    forms::ModifyMenu(menu_, static_cast<unsigned>(id), state, static_cast<unsigned>(id), caption);
    return 0;
}

int CContext::AppendItem(const std::string& key, forms::PictureBox& picture) {
    const long handle = picture.GetPicture().Handle();
    // This call works by position, hence ID - 1. The same picture serves the checked and the
    // unchecked state.
    forms::SetMenuItemBitmaps(menu_, static_cast<unsigned>(GetItemID(key) - 1), forms::MF_BYPOSITION, handle, handle);
    return 0;
}

std::string CContext::GetItemName(intptr_t number) const {
    for (const CContextItem& item : items_)
        if (item.ItemID == number) return item.ItemName;
    return "";
}

int32_t CContext::GetItemID(const std::string& key) const {
    for (const CContextItem& item : items_)
        if (item.ItemName == key) return item.ItemID;
    return 0;
}

// Carries out a chosen item on the box that owns hwnd. The whole wParam must equal an item ID;
// another value gives an empty key and ends in false, as do the separators, and the caller then
// forwards the message.
bool CContext::DoAction(long hwnd, intptr_t wParam) {
    const std::string key = GetItemName(wParam);
    forms::Control* control = nullptr;
    if (!GetControl(hwnd, control) || !control) return false;
    // GetData and SetData work on the current control, so it must be set before any branch uses
    // them.
    current_ = control;
    Edit edit(control);
    if (!edit) return false;
    forms::ClipboardObject& clipboard = forms::Clipboard();
    if (key == "IUNDO") {
        std::string before;
        GetData(before);
        // Undo swaps the texts instead of discarding one. With "12" in the box and "7" stored, the
        // box becomes "7" and "12" is stored, so a second Undo restores "12".
        SetData(edit.Text());
        edit.SetText(before);
        edit.SelectAll();
    } else if (key == "ICUT" || key == "IDelete") {
        const std::string selected = edit.SelText();
        // The whole text is stored before the selection is removed; afterwards Undo would have
        // nothing to go back to.
        SetData(edit.Text());
        // Cut hands the text to the clipboard; Delete leaves the clipboard as it was.
        if (key == "ICUT") {
            clipboard.Clear();
            clipboard.SetText(selected);
        }
        edit.SetSelText("");
    } else if (key == "ICOPY") {
        clipboard.Clear();
        clipboard.SetText(edit.SelText());
    } else if (key == " IPASTE") {
        // Read before the insertion, which moves the caret. Pasting "123" at position 4 then
        // leaves the selection starting at 4 with length 3, so the new text is highlighted.
        const long start = edit.SelStart();
        const std::string pasted = clipboard.GetText();
        SetData(edit.Text());
        edit.SetSelText(pasted);
        edit.SetSelStart(start);
        edit.SetSelLength(Edit::Characters(pasted));
    } else if (key == "ISELECTALL") {
        edit.SelectAll();
    } else if (key == "IMEASURE") {
        Measure::RequestMeasure(Measure::kLength, control);
    } else {
        return false;
    }
    return true;
}

void CContext::ShowContextMenu(long hwnd) {
    long x = 0, y = 0;
    forms::GetCursorPos(x, y);
    // Without TPM_RETURNCMD the choice arrives at hwnd as WM_COMMAND, where ContextWndProc passes
    // it to DoAction.
    forms::TrackPopupMenu(menu_, forms::TPM_LEFTALIGN | forms::TPM_TOPALIGN | forms::TPM_LEFTBUTTON, x, y, hwnd);
}

long CContext::ShowContextMenuEx(long hwnd) {
    long x = 0, y = 0;
    forms::GetCursorPos(x, y);
    // With TPM_RETURNCMD the chosen ID is the return value, and the caller has to act on it
    // itself.
    return forms::TrackPopupMenu(menu_, forms::TPM_RETURNCMD, x, y, hwnd);
}

// Looks up by control name, not by window; the first entry with that name answers, and an unknown
// name gives an empty text.
std::string CContext::UndoTextOf(const std::string& controlName) const {
    for (const CContextItem& item : controls_)
        if (item.CtrlName == controlName) return item.value;
    return "";
}

bool CContext::GetData(std::string& text) const {
    if (!current_) return false;
    text = UndoTextOf(current_->Name());
    return !text.empty();
}

// Keeps one text per control, overwriting the last, so Undo reaches back a single step. It returns
// false when no control is current or the current one is not recorded.
bool CContext::SetData(const std::string& text) {
    if (!current_) return false;
    for (CContextItem& item : controls_)
        if (item.CtrlName == current_->Name()) {
            item.value = text;
            return true;
        }
    return false;
}

// Adds an entry without looking for an existing one, and the lookups return the first match. An
// entry with window 0 is kept as well, but GetControl and GetProcOld never match it.
bool CContext::SetControl(forms::Control* control, long hwnd, long previousProc, long formHwnd) {
    CContextItem item;
    item.ctrl = control;
    item.CtrlName = control ? control->Name() : "";
    item.hWnd = hwnd;
    item.FormHwnd = formHwnd;
    item.ItemProcID = previousProc;
    controls_.push_back(item);
    return true;
}

bool CContext::GetControl(long hwnd, forms::Control*& control) const {
    for (const CContextItem& item : controls_)
        if (item.hWnd == hwnd && hwnd != 0) {
            control = item.ctrl;
            return true;
        }
    return false;
}

bool CContext::GetProcOld(long hwnd, long& proc) const {
    for (const CContextItem& item : controls_)
        if (item.hWnd == hwnd && hwnd != 0) {
            proc = item.ItemProcID;
            return true;
        }
    return false;
}

// Forgets the records only. Window procedures must be restored before this, because the entries
// hold the sole copy of the previous ones.
void CContext::ClearData() {
    controls_.clear();
    items_.clear();
    current_ = nullptr;
}

void CContext::TerminateAllCTRLProcesses() {
    for (const CContextItem& item : controls_) {
        long proc = 0;
        // Looking the procedure up by window returns the first one recorded, so a window with
        // several entries ends with its earliest procedure.
        if (item.hWnd && GetProcOld(item.hWnd, proc)) forms::SetWindowProc(item.hWnd, proc);
    }
    if (menu_) forms::DestroyMenu(menu_);
    // Zeroing the handle keeps the destructor from destroying the menu a second time.
    menu_ = 0;
    ClearData();
}

// Restores and drops the controls of one form and keeps the other entries in their order. The menu
// itself stays, since controls of other forms share it.
void CContext::TerminateAllFormCTRLProcesses(long formHwnd) {
    std::vector<CContextItem> kept;
    for (CContextItem& item : controls_) {
        if (item.FormHwnd != formHwnd) {
            kept.push_back(item);
            continue;
        }
        if (item.hWnd) forms::SetWindowProc(item.hWnd, item.ItemProcID);
        // The form's controls may be about to disappear, so a pointer to one of them must not
        // remain as the current control.
        if (current_ == item.ctrl) current_ = nullptr;
    }
    controls_ = std::move(kept);
}

// --- modContextMenu --------------------------------------------------------------------------

namespace modContextMenu {

// Created at first use; the constructor already asks the forms runtime for a popup menu.
CContext& GetContext() {
    if (!gContext) gContext = std::make_unique<CContext>();
    return *gContext;
}

CTooltip& GetTooltip() {
    if (!gTooltip) gTooltip = std::make_unique<CTooltip>();
    return *gTooltip;
}

// Only text boxes and combo boxes with an edit field are subclassed. Other controls are still
// recorded, with window 0 and no previous procedure, so they never get the menu.
void AttachContextMenu(forms::Control& control, long formHwnd) {
    long window = 0;
    if (auto* combo = dynamic_cast<forms::ComboBox*>(&control)) {
        // The edit field of a combo box; a drop-down list has none.
        if (combo->Style() != forms::vbComboDropdownList) window = combo->hWnd();
    } else if (dynamic_cast<forms::TextBox*>(&control)) {
        window = control.hWnd();
    }
    long previous = 0;
    if (window) {
        // One registration serves all the windows; its number is kept until Reset.
        if (!gProc) gProc = forms::RegisterWindowProc(ContextWndProc);
        // The returned procedure must be recorded through SetControl below, because ContextWndProc
        // forwards to it and the removal functions put it back.
        previous = forms::SetWindowProc(window, gProc);
    }
    GetContext().SetControl(&control, window, previous, formHwnd);
}

void RemoveFormContextMenus(long formHwnd) { GetContext().TerminateAllFormCTRLProcesses(formHwnd); }

void RemoveAllContextMenus() { GetContext().TerminateAllCTRLProcesses(); }

bool ShowBalloonTip(long hwnd, const std::string& text, const std::string& title, int32_t icon, int32_t style) {
    // A second request for the same window returns false, so the tip is not rebuilt while the user
    // stays on one box.
    if (hwnd == gTipWindow) return false;
    try {
        gTipWindow = hwnd;
        CTooltip& tip = GetTooltip();
        tip.SetIcon(icon);
        tip.SetTitle(title);
        tip.SetTipText(text);
        tip.SetStyle(style);
        tip.Create(hwnd);
        return true;
    } catch (...) {
        return false;
    }
}

// Returns the module to its initial state for a new runtime, in which the old procedure number and
// menu would mean nothing. Window procedures are not restored here; for windows that live on,
// RemoveAllContextMenus has to run first.
void Reset() {
    gContext.reset();
    gTooltip.reset();
    gBuilt = false;
    gTipWindow = 0;
    gProc = 0;
}

}  // namespace modContextMenu
