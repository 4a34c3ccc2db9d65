// InfoWnd's markers: error markers loaded beside input controls (moved into the control's
// container), shown at the end of a calculation block, removed at the start of the next, and
// the clicks and balloon tips that read out the messages of a marked control.

#include <cmath>

#include "agent/agent.h"
#include "assistant/assistant.h"
#include "assistant/frm_info_button.h"
#include "assistant/guard.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/window.h"
#include "forms/winproc.h"
#include "shell/common.h"
#include "shell/settings.h"
#include "shell/wizard.h"
#include "vbrt/numtext.h"
#include "win/paths.h"

namespace InfoWnd {

namespace {

// Keeps the marker pictures in two control arrays of the host form and, in gMarkers, which control
// and message id belong to each array index. ShowErrorMarker gets an index from gMarkers, loads
// the picture with that index and places it; a later click or tip brings the index back, and the
// id found by it selects the message. The functions that show or remove a whole set take their
// count from gMarkers, so they depend on the list still being filled.
CInfoPics gMarkers;

// Hides and unloads the marker pictures 1 to count of an array.
bool UnloadMarkers(forms::ControlArray<forms::PictureBox>& pictures, int16_t count) {
    for (int i = 1; i <= count; ++i) {
        // Indexes can have gaps, for instance after RemoveErrorMarker has unloaded a single
        // picture.
        if (!pictures.Exists(i)) continue;
        pictures(i).SetVisible(false);
        pictures.Unload(i);
    }
    // Tells whether the list had entries, not whether a picture was really unloaded.
    return count > 0;
}

bool ShowMarkers(forms::ControlArray<forms::PictureBox>& pictures, int16_t count) {
    for (int i = 1; i <= count; ++i)
        if (pictures.Exists(i)) pictures(i).SetVisible(true);
    return count > 0;
}

// nearbyint rounds first, in the default mode to even, and lround then only converts: 2.5 gives 2
// and 3.5 gives 4, where lround alone would turn 2.5 into 3.
long Round(double v) { return std::lround(std::nearbyint(v)); }  // halves to the even neighbour

// Whether a marker may be used now: the assistant runs at the Advanced level, no calculation or
// protocol loading is under way.
bool MarkersUsable() {
    return IsAssistantAvailable() && !IsCalcInProcess() && !Common::IsLoadingProtocol() &&
           (IsAgentMode() || IsInfoWindowMode()) && Wizard::GetWizardMode() == 2;
}

void ShowCheckField(bool moveCharacter) {
    // A passed check with the log window closed leaves it closed; a failed check opens it.
    if (IsLogWindowShown() || !LastCheckOK()) GetInfoWnd().ShowLogWnd(false, false);
    if (!moveCharacter || IsInfoWindowMode()) return;
    if (!IsCharacterLoaded() && !PrepareCharacter()) return;
    Guarded([] {
        agent::Character& c = *CurrentCharacter();
        if (c.Active() == 2) return;
        // The character's own stored place (the one it is kept at).
        c.MoveTo(static_cast<long>(vbrt::Val(Settings::GetSetting("AssistantLeft", "0"))),
                 static_cast<long>(vbrt::Val(Settings::GetSetting("AssistantTop", "0"))));
        c.Show();
        PointAtLogWindow();
    });
}

void MarkerClick(bool error, int index) {
    forms::Control *control = nullptr, *frame = nullptr;
    std::string id, var;
    if (!MarkersUsable()) return;
    const bool found = error ? gMarkers.GetPicErrorPropertyByIndex(static_cast<int16_t>(index), control, id, var, frame)
                             : gMarkers.GetPicHelpPropertyByIndex(static_cast<int16_t>(index), control, id, var, frame);
    if (!found) return;
    // The check field's marker opens the log window instead of reading out a message. Only an
    // error marker passes true here and so lets the character move.
    if (win::equalsNoCase(id, "txtcheck")) {
        ShowCheckField(error);
        return;
    }
    if (!IsCharacterLoaded() && !PrepareCharacter()) return;
    // The id is handed over through the shared state, as ReadErrorMessage takes no argument, so it
    // has to be set before the call.
    GetAssistantState().currentErrorId = id;
    ReadErrorMessage();
}

bool MarkerTip(bool error, int index, std::string& text) {
    forms::Control *control = nullptr, *frame = nullptr;
    std::string id, var;
    if (!MarkersUsable()) return false;
    const bool found = error ? gMarkers.GetPicErrorPropertyByIndex(static_cast<int16_t>(index), control, id, var, frame)
                             : gMarkers.GetPicHelpPropertyByIndex(static_cast<int16_t>(index), control, id, var, frame);
    if (!found || win::equalsNoCase(id, "txtcheck")) return false;
    AssistantState& s = GetAssistantState();
    s.currentErrorId = id;
    text = GetCurrentErrorMessage();
    // The id is set only for the lookup; afterwards it is cleared, not put back to what it was
    // before the tip.
    s.currentErrorId.clear();
    return true;
}

}  // namespace

CInfoPics& GetMarkers() { return gMarkers; }

// The result is true only when the marker has been placed beside its control. Without a container
// or control the picture may be loaded and visible and the result is still false. In information
// window mode a marker needs tool tips switched on or forceVisible, and wizard mode 0 allows none.
bool ShowErrorMarker(const std::string& varName, forms::Control* control, const std::string& idName,
                     forms::Control* container, int placement, int offset, bool forceVisible) {
    if (!IsAssistantAvailable() || !(IsAgentMode() || IsInfoWindowMode())) return false;
    if (IsInfoWindowMode() && !IsShowToolTip() && !forceVisible) return false;
    if (Wizard::GetWizardMode() == 0) return false;
    int16_t index = 0;
    if (!gMarkers.AddErrorPic(index, varName, control, idName, container)) return false;
    try {
        auto& pictures = HostForm().imgInfoError;
        // An index whose picture is still loaded reuses it; Load is for an index that has none.
        forms::PictureBox& marker = pictures.Exists(index) ? pictures(index) : pictures.Load(index);
        if (IsInfoWindowMode()) {
            // Only the check field's marker takes a click there; a program may have none.
            forms::Control *c = nullptr, *f = nullptr;
            if (!ContainerOfMessageControl(c, f) || !control || !c || !win::equalsNoCase(control->Name(), c->Name()))
                marker.SetMousePointer(0);
        }
        // A marker added while a calculation runs is not made visible here unless forced;
        // ShowErrorMarkers does that later.
        if (forceVisible || !IsCalcInProcess()) marker.SetVisible(true);
        if (!container || !control) return false;
        PlaceMarker(container, marker.hWnd(), control->hWnd(), placement, offset);
        return true;
    } catch (const forms::Error&) {
        return false;
    }
}

void PlaceMarker(forms::Control* container, long markerWindow, long controlWindow, int placement, int offset) {
    // The new parent comes first because a child window's position counts from its parent, and the
    // x and y worked out below are relative to the container.
    forms::SetParent(markerWindow, container->hWnd());
    forms::ScreenRectangle F, C, M;
    forms::GetWindowRect(container->hWnd(), F);
    forms::GetWindowRect(controlWindow, C);
    forms::GetWindowRect(markerWindow, M);
    // Screen positions become container positions by subtraction: a control at 150 in a container
    // at 100 gives X = 50.
    const long X = C.left - F.left, Y = C.top - F.top, w = C.right - C.left, h = C.bottom - C.top;
    const long mw = M.right - M.left, mh = M.bottom - M.top, d = offset;
    const long centreX = Round(X + w / 2.0 - mw / 2.0), middleY = Round(Y + h / 2.0 - mh / 2.0);
    long x = 0, y = 0;
    // Codes 0 to 2 lie left of the control, 3 to 5 are centred across it and 6 to 8 lie right,
    // each group running from top to bottom. With X = 50, a marker 16 wide and an offset of 4,
    // code 1 gives x = 50 - 16 - 4 = 30.
    switch (placement) {
        case 0: x = X - mw - d, y = Y - mh; break;
        case 1: x = X - mw - d, y = middleY; break;
        case 2: x = X - mw - d, y = Y + h; break;
        case 3: x = centreX, y = Y - mh - d; break;
        case 4: x = centreX, y = middleY; break;
        case 5: x = centreX, y = Y + h + d; break;
        case 6: x = X + w + d, y = Y - mh - d; break;
        case 7: x = X + w + d, y = middleY; break;
        case 8: x = X + w + d, y = Y + h; break;
        // An unknown code leaves x and y at 0, the container's top left corner.
        default: break;
    }
    forms::SetWindowPos(markerWindow, x, y);
}

bool ShowErrorMarkers() { return ShowMarkers(HostForm().imgInfoError, gMarkers.GetPicErrorCount()); }

bool ShowHelpMarkers() { return ShowMarkers(HostForm().imgInfoHelp, gMarkers.GetPicHelpCount()); }

bool RemoveErrorMarkers() { return UnloadMarkers(HostForm().imgInfoError, gMarkers.GetPicErrorCount()); }

bool RemoveHelpMarkers() {
    const int16_t count = gMarkers.GetPicHelpCount();
    // Runs before the unloading, while the help pictures still exist; the count was read
    // beforehand, so the loop does not depend on what this call does to the list.
    if (count > 0) gMarkers.TerminateAllPicProcesses();
    return UnloadMarkers(HostForm().imgInfoHelp, count);
}

bool RemoveErrorMarker(const std::string& varName) {
    int16_t index = 0;
    if (!gMarkers.RemoveErrorPic(varName, index)) return false;
    auto& pictures = HostForm().imgInfoError;
    if (pictures.Exists(index)) {
        pictures(index).SetVisible(false);
        pictures.Unload(index);
    }
    return true;
}

void ClearMarkerList() { gMarkers.RemoveAll(); }

void ErrorMarkerClick(int index) { MarkerClick(true, index); }
void HelpMarkerClick(int index) { MarkerClick(false, index); }
bool GetErrorMarkerTip(int index, std::string& text) { return MarkerTip(true, index, text); }
bool GetHelpMarkerTip(int index, std::string& text) { return MarkerTip(false, index, text); }

}  // namespace InfoWnd
