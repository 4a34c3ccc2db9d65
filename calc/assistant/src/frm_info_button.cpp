// frmInfoButton: the marker pictures (drawn here: a red disc with "!" for errors, a blue one with
// "?" for help), the character's control with its events routed to the assistant, and the
// measure item's picture.

#include "assistant/frm_info_button.h"

#include "agent/agent.h"
#include "assistant/assistant.h"
#include "assistant/assistant_settings.h"
#include "assistant/context_menu.h"
#include "assistant/guard.h"
#include "forms/keys.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "win/modules.h"
#include "win/root.h"

namespace {

// A 14 x 14 disc of a colour with a white sign ("!" or "?") of 2-pixel strokes.
forms::Picture MarkerPicture(forms::Color disc, bool question) {
    // Pixels the disc does not reach keep the button face colour.
    forms::Picture p(14, 14, forms::vbButtonFace);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            // The centre 6.5 is the middle of the pixels 0 to 13, and 42.25 is 6.5 squared. Pixel
            // (1, 4) gives 30.25 + 6.25 = 36.5 and is painted; pixel (0, 6) gives 42.25 + 0.25 =
            // 42.5 and is not, so the outermost rows and columns stay in the background colour.
            const double dx = x - 6.5, dy = y - 6.5;
            if (dx * dx + dy * dy <= 42.25) p.SetPixel(x, y, disc);
        }
    auto white = [&](int x, int y) {
        p.SetPixel(x, y, forms::vbWhite);
        p.SetPixel(x + 1, y, forms::vbWhite);
    };
    // Both signs leave row 9 unpainted to part the stroke from its dot in row 10. The "!" starts
    // at x = 6 and so covers columns 6 and 7, the two middle ones.
    if (question) {
        for (int x = 5; x <= 7; ++x) white(x, 3);
        white(8, 4), white(8, 5), white(7, 6), white(6, 7), white(6, 8), white(6, 10);
    } else {
        for (int y = 3; y <= 8; ++y) white(6, y);
        white(6, 10);
    }
    return p;
}

// At 15 twips per pixel the 210 twips are 14 pixels, the size of the picture. The marker starts
// hidden.
void InitMarker(forms::PictureBox& box, forms::Color disc, bool question) {
    box.Move(0, 0, 210, 210);
    box.SetBorderStyle(0);
    box.SetAutoSize(true);
    box.SetPicture(MarkerPicture(disc, question));
    box.SetMouseIcon(MarkerPicture(disc, question));
    // Pointer 99 is the custom pointer of Visual Basic, which takes its shape from MouseIcon.
    box.SetMousePointer(99);
    box.SetVisible(false);
}

// Clicks and tips of the markers of an array (error or help markers).
void WireMarkers(forms::ControlArray<forms::PictureBox>& pictures, bool error) {
    pictures.OnEach([error](forms::PictureBox& box) {
        const int index = box.Index();
        box.OnClick = [error, index] {
            Guarded([error, index] { error ? InfoWnd::ErrorMarkerClick(index) : InfoWnd::HelpMarkerClick(index); });
        };
        box.OnMouseMove = [&box, error, index](int, int, double, double) {
            if (!InfoWnd::IsInfoWindowMode()) return;
            std::string text;
            const bool tip = error ? InfoWnd::GetErrorMarkerTip(index, text) : InfoWnd::GetHelpMarkerTip(index, text);
            if (tip) modContextMenu::ShowBalloonTip(box.hWnd(), text, MultiMsg::GetCalcMessage(error ? 196 : 197), 0, 1);
        };
    });
}

using RegisterOleObjectFn = int32_t (*)(const char*);

// Without the library or its entry point nothing happens and nothing is reported; Initialize
// learns the outcome by trying to create the control again.
void RegisterServer(const std::string& path) {
    HMODULE fendrix = LoadLibraryA("Fendrix.dll");
    if (!fendrix) return;
    auto entry = reinterpret_cast<RegisterOleObjectFn>(GetProcAddress(fendrix, "RegisterOleObject"));
    if (entry) entry(path.c_str());
}

}  // namespace

frmInfoButton::frmInfoButton()
    : forms::Form("frmInfoButton"),
      imgInfoError(*this, "imgInfoError"),
      imgInfoHelp(*this, "imgInfoHelp"),
      picMenuItem(*this, "picMenuItem"),
      imgMenuItem(*this, "imgMenuItem") {
    InitMarker(imgInfoError.Create(0), forms::vbRed, false);
    InitMarker(imgInfoHelp.Create(0), forms::vbBlue, true);
    // Four blank pictures go in first, so "measure" comes fifth in the list.
    for (int i = 1; i <= 4; ++i) imgMenuItem.Add("", forms::Picture(13, 13, forms::vbButtonFace));
    imgMenuItem.Add("measure", MarkerPicture(forms::RGB(0, 128, 0), false));
    WireMarkers(imgInfoError, true);
    WireMarkers(imgInfoHelp, false);
    OnLoad = [this] {
        SetBorderStyle(forms::vbFixedSingle);
        SetMinButton(false);
        SetMaxButton(false);
        SetShowInTaskbar(false);
    };
}

frmInfoButton::~frmInfoButton() = default;

// Tries to create the control; after a first failure it registers the server and goes round the
// loop once more. registrationTried_ belongs to the form, so a later call that fails goes straight
// to the message and returns false.
bool frmInfoButton::Initialize() {
    for (;;) {
        MyVelbrant = agent::AgentControl::Create();
        if (MyVelbrant) break;
        if (registrationTried_) {
            if (Common::ShowMessageOnce("Velbrant_CREATE", MultiMsg::GetCalcMessage(200), ""))
                AssistantSettings::SaveValue("UseVelbrantinProject", "0");
            return false;
        }
        char buffer[200] = {};
        UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
        // GetWindowsDirectoryA returns the length written, or the size it needs when the buffer is
        // too small. A length of 200 or more is therefore not used to read the buffer, and the
        // directory part is then empty.
        RegisterServer(std::string(buffer, n < sizeof buffer ? n : 0) + "\\msagent\\agentctl.dll");
        registrationTried_ = true;
    }
    agent::AgentControl& control = *MyVelbrant;
    // The handlers are attached only once the control exists, and each runs its step through
    // Guarded, which turns an ordinary forms error into a log entry.
    control.OnActivateInput = [](const std::string&) { Guarded(InfoWnd::ShowCharacter); };
    control.OnDeactivateInput = [](const std::string&) { Guarded(InfoWnd::OnDeactivateInput); };
    control.OnClick = [](const std::string&, int button, int, long, long) {
        Guarded([button] { InfoWnd::OnCharacterClick(button); });
    };
    control.OnMove = [](const std::string&, long x, long y, int) {
        Guarded([x, y] { InfoWnd::SaveCharacterPosition(x, y); });
    };
    control.OnCommand = [](const std::string& name) { Guarded([name] { InfoWnd::OnAssistantCommand(name); }); };
    return true;
}
