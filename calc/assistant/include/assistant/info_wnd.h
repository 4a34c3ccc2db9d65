// CInfoWnd: the message log of a calculation program run. It keeps what the program told the
// user (messages, input errors, input-check results), in blocks that each calculation opens with
// an undated line, writes them into the protocol's section "LOGS" and reads them back, fills and
// colours the log window's text, and keeps the log file: a UTF-8 text with a header and one
// entry a line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assistant/assistant_settings.h"

namespace forms {
class RichTextBox;
}
class frmIWnd;

// One entry of the log.
struct CInfoWndMess {
    std::string MessDate;   // "date time: ", empty for the opening line of a block
    std::string Mess;
    int32_t TextColor = 0;  // 0x00BBGGRR or 0x800000nn (system colour nn)
    std::string Help;
    std::string RelatedTopics;
    std::string ControlID;  // ids of the input controls, separated by ","
    int Times = 1;          // how often the text was given in its block
    int TimesLogged = 1;    // of those, how many the log file has been told
};

// What the log asks of the assistant: whether it is available (switched on, not quiet), its
// mode (0 off, 1 character, 2 information window), the last input check, and its settings.
struct AssistantState {
    bool available = false;
    int mode = 0;
    bool lastCheckOK = true;
    bool logWindowShown = false;
    bool characterLoaded = false;
    bool agentControlTried = false;  // the character's control is created once a run
    int hiddenByUser = 0;            // 1: the user hid the character through the menu entry
    std::string currentErrorId;      // the control id whose messages are read out next
    AssistantSettings::Options options;
};

class CInfoWnd {
public:
    explicit CInfoWnd(AssistantState& state);
    ~CInfoWnd();
    CInfoWnd(const CInfoWnd&) = delete;
    CInfoWnd& operator=(const CInfoWnd&) = delete;

    // Shows the log in the log window (non-modal); false when the assistant is not available or
    // the log is empty (the window then stays hidden). A window already shown is closed and
    // opened again at its stored place with the current log.
    bool ShowLogWnd(bool showButtons, bool modal);
    // Closes the log window (it stores its place).
    void UnloadLogWnd();
    // The log window, created on first use; DropLogWindow destroys it (a new run).
    frmIWnd& LogWindow();
    void DropLogWindow();

    // Appends an entry; false when the log is not active, or (outside a new block) when the
    // same text already stands in the current block.
    bool AddNewMessage(const std::string& newMessage, int32_t textColor, const std::string& helpText,
                       const std::string& relatedTopic, const std::string& controlId, bool newBlock);
    // The input check's summary (passed or found errors) of the current block: any earlier one
    // there is removed and this one appended after the entries, in the log file too, so that the
    // log ends with the last check's result. False when the log is not active.
    bool SetCheckSummary(const std::string& text, int32_t textColor, const std::string& controlId);
    // Removes the first entry of the current block with this text and exactly this control id.
    bool RemoveMessage(const std::string& text, const std::string& controlId);
    // Removes one control id from an entry of the current block that lists several.
    bool RemoveMessageID(const std::string& text, const std::string& controlId);
    // Opens and closes a calculation block.
    void SetOnStartCalculation();
    // Tells the log file how often each text of the current block was given since it was last
    // told (at a new block, a new log file and the assistant's end).
    void LogCountsOfBlock();
    void SetOnEndCalculation();
    // Texts of the current block's entries for a control id, one a line; the speech tags follow
    // unless tooltips are on.
    std::string GetErrorMessageEx(const std::string& controlId) const;
    // Appends the entries of the current block after its opening line (texts, or whole values
    // with bWithFormat) to errorMessages, one a line.
    bool GetMessagesfromCycle(std::string& errorMessages, bool bWithFormat) const;

    // Section "LOGS" of a protocol (the current one when the name is empty) and the check result.
    bool SaveMessagesToProtocol(const std::string& protocolName);
    bool ReadLastMessages(const std::string& protocolName);
    bool ClearInfowndMessagesfromClass();
    bool ClearInfowndMessagesfromProtocol();
    // Empties the control's text, the protocol's section "LOGS", the entries and the markers;
    // the next entry starts a fresh block.
    bool ClearAllMessages(forms::RichTextBox& control);

    // The control's text := the entries, one a line (date prefix and text); false for an empty
    // log, which leaves the control as it is.
    bool pr_FillWnd(forms::RichTextBox& control) const;
    // Colours each line of the control with its entry's colour; the caret ends after the text.
    void pr_DoColors(forms::RichTextBox& control) const;
    // Saves the log window's text as a text file chosen in its save dialog (a header first);
    // a cancelled dialog does nothing, a file that cannot be written is told to the user.
    void SaveMessagesToFile();

    // Writes the whole log as a text file (header and one entry a line), replacing the file or
    // appended to it; false when it cannot be written, which is reported once.
    bool WriteLogFile(const std::string& path, bool append = false);
    // Keeps the log file up to date, appended to what earlier runs and other programs wrote, one
    // record a write: the first new entry appends the header (the program's caption is known by
    // then) with the log so far, every later entry its line (a check's summary too, so the file
    // ends with the last check's result). Beyond kLogFileLimit the oldest sessions' blocks go
    // whole. An empty path stops it.
    void SetLogFile(const std::string& path);
    const std::string& LogFile() const { return logFile_; }
    // Where a log file that cannot be written is reported (once a run); the message output by
    // default.
    void SetFailureReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

    // The assistant's state the log follows.
    AssistantState& State() const { return state_; }

    bool GetIsCalcProcess() const { return calcProcess_; }
    void SetCalcProcess(bool bProcess) { calcProcess_ = bProcess; }

    const std::vector<CInfoWndMess>& Entries() const { return entries_; }
    // Position (1-based) of the current block's opening line; 0 before the first block.
    int BlockStart() const { return blockStart_; }

    // The value of an entry in section "LOGS": fields joined by "~", "~" and "^" escaped.
    static std::string FormatEntry(const CInfoWndMess& entry);
    static bool ParseEntry(const std::string& value, CInfoWndMess& entry);
    // The line of an entry in the text file (line breaks inside it written as blanks).
    static std::string FileLine(const CInfoWndMess& entry);

private:
    bool IsActive() const;
    bool IsMessageInBlock(const std::string& text) const;
    size_t FirstOfBlock() const;
    void RemoveMessageAt(size_t index);
    std::string FileHeader() const;
    bool WriteFile(const std::string& path, const std::string& text, bool append);
    // The new entry written to the log file, and shown in the log window when it is open.
    void EntryAdded(const CInfoWndMess& entry);
    // A text given again in its block stays one entry: its count goes to the file at each power
    // of two and, whatever it is, when the block ends (LogCountsOfBlock).
    void CountRepeat(CInfoWndMess& entry);
    void LogCount(CInfoWndMess& entry);

    AssistantState& state_;
    std::unique_ptr<frmIWnd> window_;
    std::vector<CInfoWndMess> entries_;
    int blockStart_ = 0;
    bool calcProcess_ = false;
    std::string logFile_;
    bool rewriteLogFile_ = false;  // the first entry appends the header (then known) and the log so far
    bool failureReported_ = false;
    std::function<void(const std::string&)> reporter_;
};

// The size the log file keeps (as the start-up logs keep theirs): past it the oldest whole
// session blocks are dropped.
constexpr size_t kLogFileLimit = 1024 * 1024;

// "<main window caption>  (Version M.m.r)": the title line of saved and printed logs; the first
// "&" of the caption is dropped unless keepAccelerator.
std::string LogTitle(bool keepAccelerator);

// The running program's log and the assistant's state, created on first use (the state read
// from the settings then, and again by ReloadAssistantState once the run mode is known).
CInfoWnd& GetInfoWnd();
AssistantState& GetAssistantState();
void ReloadAssistantState();
