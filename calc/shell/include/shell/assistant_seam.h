// AssistantSeam: what the shell asks of the message log and the calculation assistant. Their
// subsystem installs its implementation at start-up; until then (and in programs without one)
// the base class answers as an assistant that is switched off: nothing is shown or kept.
#pragma once

#include <cstdint>
#include <string>

class AssistantSeam {
public:
    virtual ~AssistantSeam() = default;

    // Starts the assistant (Common.StartAssistant); nothing in quiet mode.
    virtual void InitAssistant() {}
    // Unloads the character (hidden first when hideFirst).
    virtual void UnloadAssistant(bool hideFirst) { (void)hideFirst; }
    // Modes: the animated character, the information window only.
    virtual bool IsAgentMode() { return false; }
    virtual bool IsInfoWindowMode() { return false; }
    // The character is loaded and on the screen.
    virtual bool IsCharacterVisible() { return false; }
    virtual void Speak(const std::string& text) { (void)text; }

    // The message log (CInfoWnd of InfoWnd.GetInfoWnd): the calculation-in-process mark and a
    // new entry.
    virtual void SetCalcProcess(bool inProcess) { (void)inProcess; }
    virtual void AddNewMessage(const std::string& text, int32_t color, const std::string& helpTopic,
                               const std::string& relatedTopics, const std::string& controlId, bool newBlock) {
        (void)text, (void)color, (void)helpTopic, (void)relatedTopics, (void)controlId, (void)newBlock;
    }
    // The colour of critical messages (a colour reference).
    virtual int32_t CriticalMessageColor() { return 0x0000FF; }
    // The result of an input check (passed or failed, with its cause).
    virtual void ReportInputCheck(bool passed, int cause) { (void)passed, (void)cause; }
    // Whether the log keeps the message history in the protocol, and its writer (section LOGS).
    virtual bool KeepMessageHistory() { return false; }
    virtual void SaveMessagesToProtocol(const std::string& protocol) { (void)protocol; }
    // Gives every edit box with the program's context menu its window back (the program ends).
    virtual void RemoveAllContextMenus() {}
};

namespace Common {

// Installs the assistant (not owned); nullptr returns to the switched-off base.
void SetAssistant(AssistantSeam* assistant);
AssistantSeam& Assistant();

}  // namespace Common
