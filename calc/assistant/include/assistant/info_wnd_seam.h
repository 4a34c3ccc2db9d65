// InfoWndSeam: the calculation assistant behind the shell's assistant seam. A program installs
// it at start-up (Common::SetAssistant) so that the shell's message output, calculation files
// and shutdown reach the assistant and its message log.
#pragma once

#include "shell/assistant_seam.h"

class InfoWndSeam : public AssistantSeam {
public:
    void InitAssistant() override;
    void UnloadAssistant(bool hideFirst) override;
    bool IsAgentMode() override;
    bool IsInfoWindowMode() override;
    bool IsCharacterVisible() override;
    void Speak(const std::string& text) override;
    void SetCalcProcess(bool inProcess) override;
    void AddNewMessage(const std::string& text, int32_t color, const std::string& helpTopic,
                       const std::string& relatedTopics, const std::string& controlId, bool newBlock) override;
    int32_t CriticalMessageColor() override;
    void ReportInputCheck(bool passed, int cause) override;
    bool KeepMessageHistory() override;
    void SaveMessagesToProtocol(const std::string& protocol) override;
    void RemoveAllContextMenus() override;
};
