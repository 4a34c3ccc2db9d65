// frmInputError: layout, texts, the modal showing over a disabled main window, OK and Help.

#include "assistant/frm_input_error.h"

#include "forms/keys.h"
#include "shell/calc_program.h"
#include "shell/multimsg.h"
#include "shell/tools0.h"
#include "shell/ui_pending.h"

namespace {

// Gives null while there is no program object, so both callers test the result before using it.
forms::Form* MainWindowForm() {
    CalcProgram* program = Common::Program();
    return program ? &program->MainForm() : nullptr;
}

}  // namespace

frmInputError::frmInputError()
    : forms::Form("frmInputError"),
      Image1(*this, "Image1"),
      lblInfo(*this, "lblInfo"),
      Line1(*this, "Line1"),
      cmdOk(*this, "cmdOk"),
      cmdHelp(*this, "cmdHelp") {
    Image1.Move(330, 270, 435, 450);
    lblInfo.Create(0).Move(1080, 240, 4875, 195);
    // The grey line lies at 510 and the white one at 525, 15 twips lower, which is one pixel at 96
    // DPI. Together they look like an engraved separator.
    forms::Line& grey = Line1.Create(3);
    grey.SetX1(1080), grey.SetX2(5960), grey.SetY1(510), grey.SetY2(510), grey.SetBorderColor(0x808080);
    forms::Line& white = Line1.Create(2);
    white.SetX1(1080), white.SetX2(5960), white.SetY1(525), white.SetY2(525), white.SetBorderColor(0xFFFFFF);
    lblInfo.Create(1).Move(1080, 660, 4875, 735);
    cmdOk.Move(3270, 1470, 1335, 330);
    cmdOk.SetDefault(true);
    cmdHelp.Move(4650, 1470, 1335, 330);

    OnLoad = [this] {
        // The form's own design properties (setting them loads a form, so they are set here).
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        // Key preview lets the form's OnKeyDown see keys before the focused control does, so F1
        // works from either button.
        SetKeyPreview(true);
        SetStartUpPosition(1);  // centred on the owner
        Move(0, 0, 6150, 1920);
        FontSetting::ApplyFonts(*this, false);
        if (forms::Form* main = MainWindowForm()) {
            SetIcon(main->Icon());
            SetCaption(main->Caption());
        }
        cmdOk.SetCaption(MultiMsg::GetCalcMessage(77));
        cmdHelp.SetCaption(MultiMsg::GetCalcMessage(42));
    };
    cmdOk.OnClick = [this] { Unload(); };
    // The topic is read at the time of the click, so the handler can be set here although ShowMe
    // stores the topic later.
    cmdHelp.OnClick = [this] { Tools0::ShowHelpTopic(helpTopic_); };
    OnKeyDown = [this](int& keyCode, int&) {
        if (keyCode == forms::vbKeyF1) Tools0::ShowHelpTopic(helpTopic_);
        keyCode = 0;
    };
}

// Loads the form first, so that OnLoad has set fonts and captions, then fills in the two texts and
// the topic. All this must come before Show, because a modal Show returns only when the dialog has
// closed.
void frmInputError::ShowMe(const std::string& helpString, const std::string& firstLine,
                           const std::string& secondLine) {
    forms::Form* main = MainWindowForm();
    if (main) main->SetEnabled(false);
    // The main window comes back however the dialog ends.
    struct Enable {
        // Null when there was no main window to disable; the destructor then does nothing.
        forms::Form* form;
        ~Enable() {
            if (form) form->SetEnabled(true);
        }
    } enable{main};
    Load();
    lblInfo(0).SetCaption(firstLine);
    lblInfo(1).SetCaption(secondLine);
    helpTopic_ = helpString;
    Show(forms::vbModal, main);
}
