// InfoWndSeam: the shell's questions answered by the assistant (InfoWnd) and its log.

#include "assistant/info_wnd_seam.h"

#include "assistant/assistant.h"
#include "assistant/context_menu.h"

// Passes the shell's calls straight on to the InfoWnd functions, to the log object that
// GetInfoWnd() returns or, for context menus, to modContextMenu. The methods hold no state and
// make no checks here, so conditions such as whether the assistant is available are left to the
// functions they call. AddNewMessage is the one method that makes two calls.
void InfoWndSeam::InitAssistant() { InfoWnd::InitAssistant(); }
void InfoWndSeam::UnloadAssistant(bool hideFirst) { InfoWnd::UnloadAssistant(hideFirst); }
bool InfoWndSeam::IsAgentMode() { return InfoWnd::IsAgentMode(); }
bool InfoWndSeam::IsInfoWindowMode() { return InfoWnd::IsInfoWindowMode(); }
bool InfoWndSeam::IsCharacterVisible() { return InfoWnd::IsCharacterVisible(); }
void InfoWndSeam::Speak(const std::string& text) { InfoWnd::Speak(text); }
void InfoWndSeam::SetCalcProcess(bool inProcess) { InfoWnd::GetInfoWnd().SetCalcProcess(inProcess); }

void InfoWndSeam::AddNewMessage(const std::string& text, int32_t color, const std::string& helpTopic,
                                const std::string& relatedTopics, const std::string& controlId, bool newBlock) {
    InfoWnd::GetInfoWnd().AddNewMessage(text, color, helpTopic, relatedTopics, controlId, newBlock);
    // The same controlId goes to both calls: the log takes the entry first, then the controls
    // under that id are marked.
    InfoWnd::MarkMessageControls(controlId);
}

int32_t InfoWndSeam::CriticalMessageColor() { return InfoWnd::CriticalMessageColor(); }
void InfoWndSeam::ReportInputCheck(bool passed, int cause) { InfoWnd::ReportInputCheck(passed, cause); }
bool InfoWndSeam::KeepMessageHistory() { return InfoWnd::KeepMessageHistory(); }

void InfoWndSeam::RemoveAllContextMenus() { modContextMenu::RemoveAllContextMenus(); }

void InfoWndSeam::SaveMessagesToProtocol(const std::string& protocol) {
    InfoWnd::GetInfoWnd().SaveMessagesToProtocol(protocol);
}
