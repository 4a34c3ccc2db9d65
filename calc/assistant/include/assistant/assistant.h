// InfoWnd: the calculation assistant. It runs as the animated character (mode 1), which speaks
// the program's messages, congratulates or declines after an input check, points at the log
// window and reads out the messages of a marked input, or as the log window alone (mode 2, the
// default here). It owns the program's message log and marker lists, places the error markers
// beside input controls, and keeps the character out of other programs' way. In quiet mode it
// stays off. Errors of the character's control never end the program: the first one is told in
// the log (and recorded), later ones are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "assistant/info_pics.h"
#include "assistant/info_wnd.h"

namespace forms {
class Control;
}
namespace agent {
class AgentControl;
class Character;
}
class frmInfoButton;

namespace InfoWnd {

// --- Start and end -------------------------------------------------------------------------------
void InitAssistant();
void UnloadAssistant(bool hideFirst);

// --- Queries and shared values -------------------------------------------------------------------
bool IsAssistantAvailable();
bool IsAgentMode();
bool IsInfoWindowMode();
bool IsCharacterLoaded();
bool IsCharacterVisible();
bool IsLogWindowShown();
bool IsShowToolTip();
bool KeepMessageHistory();
bool IsCalcInProcess();
bool ShowLogsWindow();
bool LastCheckOK();
int32_t NormalMessageColor();
int32_t FalseMessageColor();
int32_t CriticalMessageColor();
int32_t LineSepColor();
std::string PauseTag();
void SetLogWindowShown(bool shown);
void SetCharacterLoaded(bool loaded);

// The program's single log, marker lists and assistant form.
CInfoWnd& GetInfoWnd();
CInfoPics& GetMarkers();
frmInfoButton& HostForm();

// --- Character and messages ----------------------------------------------------------------------
bool PrepareCharacter();
bool LoadAgentControl();
bool LoadCharacter();
void Speak(const std::string& text);
void PointAtLogWindow();
// The end of an input check and of the calculation block.
void ReportInputCheck(bool passed, int offset);
// The main window's menu entry: shows the log window, or shows or hides the character.
void ToggleAssistant();
void ShowCharacter();
void CheckCharacterVisibility();
void OnAssistantCommand(const std::string& name);
void OnCharacterClick(int button);
void OnDeactivateInput();
void SaveCharacterPosition(long x, long y);
void SetAssistantMenuCaption(bool shown);
void ReadErrorMessage();
std::string GetCurrentErrorMessage();

// --- Markers -------------------------------------------------------------------------------------
bool ShowErrorMarker(const std::string& varName, forms::Control* control, const std::string& idName,
                     forms::Control* container, int placement, int offset, bool forceVisible);
bool ShowErrorMarkers();
bool ShowHelpMarkers();
bool RemoveErrorMarkers();
bool RemoveHelpMarkers();
bool RemoveErrorMarker(const std::string& varName);
void ClearMarkerList();
// Moves the marker window into the container's window beside the control (placements 0-8:
// left, middle, right columns of top, middle, bottom rows; any other value the corner).
void PlaceMarker(forms::Control* container, long markerWindow, long controlWindow, int placement, int offset);
void ErrorMarkerClick(int index);
void HelpMarkerClick(int index);
bool GetErrorMarkerTip(int index, std::string& text);
bool GetHelpMarkerTip(int index, std::string& text);

// --- Program hooks -------------------------------------------------------------------------------
// The control and container of the program's check field (the programs' hook that answers
// whether it has one; none by default).
using ContainerHook = std::function<bool(forms::Control*& control, forms::Control*& container)>;
void SetMessageControlContainerHook(ContainerHook hook);
bool ContainerOfMessageControl(forms::Control*& control, forms::Control*& container);
// The control (and its container) that a message's control id names, where the program's ids are
// not its controls' names ("ZM2" for the torque box); none by default.
using ControlOfIdHook =
    std::function<bool(const std::string& id, forms::Control*& control, forms::Control*& container)>;
void SetControlOfIdHook(ControlOfIdHook hook);
// Marks beside its control each id of a logged message's list ("ZM2,ZQ0") that the hook names.
void MarkMessageControls(const std::string& controlIds);

// The character's control (nullptr until created) and the character (nullptr unless loaded).
agent::AgentControl* AgentCtl();
agent::Character* CurrentCharacter();

// Forgets the run's assistant (tests): settings read again, no character, empty log and lists.
void ResetAssistant();

}  // namespace InfoWnd
