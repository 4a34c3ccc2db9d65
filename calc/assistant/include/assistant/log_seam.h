// LogSeam: the message log behind the shell's assistant seam, for programs that run the log in
// the information-window mode without a character. Messages shown go into the log and its log
// file (<temp folder><program>.log), input checks close their calculation blocks.
#pragma once

#include "shell/assistant_seam.h"

class LogSeam : public AssistantSeam {
public:
    // Reads the assistant's settings (the run mode is known by then) and opens the log file.
    void InitAssistant() override;
    bool IsInfoWindowMode() override;
    void SetCalcProcess(bool inProcess) override;
    void AddNewMessage(const std::string& text, int32_t color, const std::string& helpTopic,
                       const std::string& relatedTopics, const std::string& controlId, bool newBlock) override;
    int32_t CriticalMessageColor() override;
    // Logs the result of the check and closes the calculation block.
    void ReportInputCheck(bool passed, int cause) override;
    bool KeepMessageHistory() override;
    void SaveMessagesToProtocol(const std::string& protocol) override;
};
