// The main window's key handlers and the two views of the run's data.

#include "shaft/window_keys.h"

#include <cctype>

#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "forms/keys.h"
#include "shaft/editor.h"
#include "shaft/frm_main.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "win/files.h"
#include "win/shell.h"

namespace {

// KeyPress compares the end of typed_ with these words in upper case. Its buffer holds ten
// characters, the length of this word, so a longer word would never match unless that limit grows
// too.
constexpr const char* kGlobalDataWord = "QUIVERMINK";
constexpr const char* kProtocolWord = "KNAPWEED";
constexpr long kSaveDialogFlags = 0x8802;  // overwrite prompt, path must exist, no read-only file

// The size test must come first: the sizes are unsigned, so the subtraction would wrap for a text
// shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The handlers set here capture this, so the object must stay at its address for as long as the
// form can raise key events.
WindowKeys::WindowKeys(frmMain& form, ShaftModel& model, ShaftEditor& editor, forms::CommonDialog& dialog)
    : form_(form), model_(model), editor_(editor), dialog_(dialog) {
    form_.SetKeyPreview(true);
    form_.OnKeyDown = [this](int& key, int& shift) { KeyDown(key, shift); };
    form_.OnKeyUp = [this](int& key, int& shift) { KeyUp(key, shift); };
    form_.OnKeyPress = [this](int& key) { KeyPress(key); };
}

void WindowKeys::KeyDown(int key, int shift) {
    if (key == forms::vbKeyF1) Tools0::ShowHelpContents();
    // An exact match, so Ctrl+Shift+Z or Ctrl+Alt+R does nothing here.
    if (shift != forms::vbCtrlMask) return;
    // Where the menu item has the key as its shortcut, the menu has run the command already:
    // one key press, one undo.
    if (key == 'Z' && form_.mnu_Undo.Shortcut().empty() && editor_.History().CanUndo()) form_.mnu_Undo.OnClick();
    if (key == 'R' && form_.mnu_Redo.Shortcut().empty() && editor_.History().CanRedo()) form_.mnu_Redo.OnClick();
}

void WindowKeys::KeyUp(int key, int shift) {
    (void)shift;
    if (key != forms::vbKeyDelete || model_.CalcRunning) return;
    if (form_.MeasureTarget != &form_.Combo28) return;
    forms::Control* active = form_.ActiveControl();
    // With another control active, Delete belongs to that control's own editing and the element
    // stays.
    if (!active || active == &form_.Combo28) editor_.RemoveCurrentElement();
}

void WindowKeys::KeyPress(int key) {
    // std::toupper is defined only for values an unsigned char can hold (and EOF). Codes outside
    // the range leave typed_ as it is.
    if (key <= 0 || key > 255) return;
    const char letter = static_cast<char>(std::toupper(key));
    // A character found in neither word, such as a digit or Backspace, starts the sequence over;
    // lower case counts as upper.
    if (std::string(kGlobalDataWord).find(letter) != std::string::npos ||
        std::string(kProtocolWord).find(letter) != std::string::npos)
        typed_ += letter;
    else
        typed_.clear();
    // Only the oldest letters go: "QUIKNAPWEED" has 11, becomes "UIKNAPWEED" and still ends with
    // the second word.
    if (typed_.size() > 10) typed_.erase(0, typed_.size() - 10);
    if (EndsWith(typed_, kGlobalDataWord))
        ShowGlobalData();
    else if (EndsWith(typed_, kProtocolWord))
        ShowProtocol();
}

void WindowKeys::ShowGlobalData() {
    const std::string& protocol = Common::GlobalProtocolName;
    forms::Clipboard().Clear();
    forms::Clipboard().SetText(protocol);
    forms::MsgBox("GlobalProtocolName = " + protocol + "\nGlobalStandard = " + Common::GlobalStandard +
                      "\nZelko Standard = \nGlobalRecalc= " + (Common::GlobalRecalc ? "True" : "False") +
                      "\nGlobalAcadId = ",
                  forms::vbOKOnly, forms::App().Title());
    try {
        // Makes a cancelled dialog throw, which skips the setting, the version entry and the file
        // below.
        dialog_.CancelError = true;
        dialog_.DefaultExt = "cal";
        dialog_.Filter = "*.cal|*.cal";
        dialog_.Flags = kSaveDialogFlags;
        dialog_.ShowSave();
        const std::string file = dialog_.FileName;
        size_t slash = file.find_last_of("\\/");
        // The separator is kept: "C:\work\a.cal" stores "C:\work\".
        if (slash != std::string::npos) Settings::SaveCommonSetting("OpenDir", file.substr(0, slash + 1));
        // Set before the protocol is read out below, so the saved file carries the version. The
        // entry stays in the live protocol even if the write fails.
        Protocol::PutKeyWord(protocol, "Debug", "EXEVersion",
                             std::to_string(forms::App().Major()) + "." + std::to_string(forms::App().Minor()) + "." +
                                 std::to_string(forms::App().Revision()));
        if (!win::writeFileAtomic(file, Protocol::GetWholeProtocol(protocol)))
            throw std::runtime_error("Can't write file (" + file + ").");
    } catch (const forms::CancelError&) {
        // Cancelled: nothing written.
    } catch (const std::exception& e) {
        Tools0::ShowMessage(e.what(), forms::vbExclamation, "");
    }
}

void WindowKeys::ShowProtocol() {
    // The protocol as it stands, written for Notepad into the temporary folder; Notepad gets the
    // path as its argument, no command line is built.
    const std::string file = Common::GetTempFolder() + Common::GlobalProtocolName + ".tmp";
    // A failed write ends without a message, and Notepad is not started on a missing or stale
    // file.
    if (!win::writeFileAtomic(file, Protocol::GetWholeProtocol(Common::GlobalProtocolName))) return;
    // The call does not wait for Notepad to close, so the temporary file is left in place for it
    // to read.
    ShellExecuteA(nullptr, nullptr, "notepad.exe", file.c_str(), nullptr, SW_SHOWNORMAL);
}
