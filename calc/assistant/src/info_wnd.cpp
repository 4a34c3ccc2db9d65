// CInfoWnd: entries and calculation blocks of the message log, its protocol section "LOGS" and
// the running program's one log.

#include "assistant/info_wnd.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "assistant/assistant.h"
#include "assistant/frm_iwnd.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "shell/xavlink.h"
#include "win/clock.h"
#include "win/files.h"

namespace {

// AddNewMessage and SetCheckSummary refuse further entries once the log holds this many.
constexpr size_t kMaxEntries = 32767;
const char kContextTag[] = "\\Ctx=\"\"E-mail\"\"\\";

std::string Trim(const std::string& text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool SameText(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// Gives at least one element: an empty text yields a single empty ID. "a, b" yields "a" and "b",
// and on the last piece the npos count makes substr run to the end.
std::vector<std::string> SplitIds(const std::string& ids) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = ids.find(',', start);
        out.push_back(Trim(ids.substr(start, comma - start)));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// "~" separates the fields of a value; inside a field it is written "^-", and "^" as "^^".
std::string Escape(const std::string& field) {
    // The message "a~b^c" becomes "a^-b^^c". No bare "~" is left in a field, so SplitFields can
    // cut at each "~" it meets outside an escape.
    std::string out;
    for (char c : field) {
        if (c == '^') out += "^^";
        else if (c == '~') out += "^-";
        else out += c;
    }
    return out;
}

// Splits at unescaped "~" and undoes the escapes; a "^" before anything else stays as it is.
std::vector<std::string> SplitFields(const std::string& value) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '~') {
            fields.emplace_back();
        } else if (c == '^' && i + 1 < value.size() && (value[i + 1] == '^' || value[i + 1] == '-')) {
            // The index moves on to the second character of the pair, so that character is not
            // read again as a separator or as the start of another escape.
            fields.back() += value[++i] == '^' ? '^' : '~';
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Succeeds only if the whole text is a number that fits: "12x", an empty text and an overflow give
// false. from_chars does not accept a leading "+", so it is skipped first.
bool ParseInt32(const std::string& text, int32_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

std::string DatePrefix() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04u %02u:%02u:%02u: ", t.wDay, t.wMonth, t.wYear, t.wHour,
                  t.wMinute, t.wSecond);
    return buffer;
}

}  // namespace

// Entries are taken only while the assistant is available, its mode is 1 or 2 and the wizard mode
// is not 0. The adding and removing methods test this first and return false otherwise.
bool CInfoWnd::IsActive() const {
    return state_.available && (state_.mode == 1 || state_.mode == 2) && Wizard::GetWizardMode() != 0;
}

// blockStart_ is the number of entries just after the block's separator was added, so subtracting
// 1 gives the separator's index. With 5 entries at the start of a calculation the block begins at
// index 4; 0 means no block yet and gives the start of the log.
size_t CInfoWnd::FirstOfBlock() const { return blockStart_ < 1 ? 0 : static_cast<size_t>(blockStart_ - 1); }

bool CInfoWnd::IsMessageInBlock(const std::string& text) const {
    for (size_t i = FirstOfBlock(); i < entries_.size(); ++i)
        if (entries_[i].Mess == text) return true;
    return false;
}

// Returns true only when a new entry was stored. A text already in the current block is counted on
// its first entry instead, so a message repeated during a calculation takes one line. A separator
// (newBlock) skips that test, since its text is the same each time, and carries no date.
bool CInfoWnd::AddNewMessage(const std::string& newMessage, int32_t textColor, const std::string& helpText,
                             const std::string& relatedTopic, const std::string& controlId, bool newBlock) {
    if (!IsActive()) return false;
    if (!newBlock && !entries_.empty() && IsMessageInBlock(newMessage)) {
        for (size_t i = FirstOfBlock(); i < entries_.size(); ++i)
            if (entries_[i].Mess == newMessage) {
                CountRepeat(entries_[i]);
                break;
            }
        return false;
    }
    if (entries_.size() >= kMaxEntries) return false;
    CInfoWndMess entry{newBlock ? "" : DatePrefix(), newMessage, textColor, helpText, relatedTopic, controlId};
    entries_.push_back(entry);
    EntryAdded(entry);
    return true;
}

bool CInfoWnd::SetCheckSummary(const std::string& text, int32_t textColor, const std::string& controlId) {
    if (!IsActive() || entries_.size() >= kMaxEntries) return false;
    const std::string passed = MultiMsg::GetCalcMessage(109), failed = MultiMsg::GetCalcMessage(108);
    bool removed = false;
    // The index moves on only when nothing was removed, because erasing brings the next entry to
    // the same index. Earlier summaries of the block go, so the block keeps just the latest one.
    for (size_t i = FirstOfBlock(); i < entries_.size();) {
        if (entries_[i].Mess == passed || entries_[i].Mess == failed) {
            RemoveMessageAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    CInfoWndMess entry{DatePrefix(), text, textColor, "", "", controlId};
    entries_.push_back(entry);
    (void)removed;  // the window shows the entries anew; the file gets the summary as a record
    EntryAdded(entry);
    return true;
}

void CInfoWnd::EntryAdded(const CInfoWndMess& entry) {
    // An open log window shows every entry as it comes.
    if (window_ && window_->IsLoaded() && window_->Visible() && pr_FillWnd(window_->txtLogs)) pr_DoColors(window_->txtLogs);
    // Without a log file only the window is brought up to date. A pending rewrite replaces the
    // appended line, since the whole log, with this entry already in it, is written instead.
    if (logFile_.empty()) return;
    if (rewriteLogFile_) {
        rewriteLogFile_ = false;
        WriteLogFile(logFile_, true);
    } else {
        WriteFile(logFile_, FileLine(entry), true);
    }
}

void CInfoWnd::CountRepeat(CInfoWndMess& entry) {
    ++entry.Times;
    // True only when the count is a power of two: 4 & 3 is 0 and is logged, 5 & 4 is 4 and is not.
    // A message repeated thousands of times thus adds only a few lines to the file.
    if ((entry.Times & (entry.Times - 1)) == 0) LogCount(entry);
}

void CInfoWnd::LogCount(CInfoWndMess& entry) {
    // Remembers the count that was told, so LogCountsOfBlock can tell which entries have risen
    // since. An entry told at 4 and now at 7 gets one more line with 7.
    entry.TimesLogged = entry.Times;
    if (logFile_.empty() || rewriteLogFile_) return;   // a rewrite writes the entry itself
    // The date and the added words go into a copy; changing the entry's own text would stop later
    // repeats from matching it.
    CInfoWndMess told = entry;
    told.MessDate = DatePrefix();
    told.Mess += " (given " + std::to_string(entry.Times) + " times)";
    WriteFile(logFile_, FileLine(told), true);
}

void CInfoWnd::LogCountsOfBlock() {
    for (size_t i = FirstOfBlock(); i < entries_.size(); ++i)
        if (entries_[i].Times != entries_[i].TimesLogged) LogCount(entries_[i]);
}

void CInfoWnd::RemoveMessageAt(size_t index) { entries_.erase(entries_.begin() + static_cast<long>(index)); }

bool CInfoWnd::RemoveMessage(const std::string& text, const std::string& controlId) {
    if (!IsActive()) return false;
    for (size_t i = FirstOfBlock(); i < entries_.size(); ++i) {
        if (SameText(entries_[i].Mess, text) && SameText(entries_[i].ControlID, controlId)) {
            RemoveMessageAt(i);
            return true;
        }
    }
    return false;
}

// Takes one ID off an entry that names several: "a,b,c" without "b" becomes "a,c". An entry with
// the text but a single ID ends the search with false and stays as it is. If the ID is not in a
// list, the search goes on to the next entry with the same text.
bool CInfoWnd::RemoveMessageID(const std::string& text, const std::string& controlId) {
    if (!IsActive()) return false;
    for (size_t i = FirstOfBlock(); i < entries_.size(); ++i) {
        CInfoWndMess& entry = entries_[i];
        if (!SameText(entry.Mess, text)) continue;
        std::vector<std::string> ids = SplitIds(entry.ControlID);
        if (ids.size() == 1) return false;
        std::string kept;
        bool found = false;
        for (const std::string& id : ids) {
            if (SameText(id, controlId)) {
                found = true;
                continue;
            }
            kept += (kept.empty() ? "" : ",") + id;
        }
        entry.ControlID = kept;
        if (found) return true;
    }
    return false;
}

// Opens a new block: clears old markers, adds the separator and sets blockStart_ behind it. The
// repeat counts must be written first, while blockStart_ still points at the old block and before
// wizard mode 1 empties the log.
void CInfoWnd::SetOnStartCalculation() {
    LogCountsOfBlock();
    XavLink::ClearBadVars();
    // Keeps only the bits with the values 2 and 4; a state of 7 becomes 6.
    Common::GlobalCalcState &= 6;
    if (!state_.available || Wizard::GetWizardMode() == 0 || (state_.mode != 1 && state_.mode != 2)) return;
    if (Wizard::GetWizardMode() == 1) ClearInfowndMessagesfromClass();
    // The markers and the character belong to the running program's one log, so another CInfoWnd
    // object leaves them alone.
    if (this == &::GetInfoWnd()) {
        InfoWnd::RemoveErrorMarkers();
        InfoWnd::RemoveHelpMarkers();
        InfoWnd::ClearMarkerList();
        if (!InfoWnd::IsCharacterLoaded()) InfoWnd::PrepareCharacter();
    }
    AddNewMessage(MultiMsg::GetCalcMessage(103), state_.options.lineSepColor, "", "", "", true);
    blockStart_ = static_cast<int>(entries_.size());
    calcProcess_ = true;
}

// Shows the results according to the mode: 1 works with the character and markers, 2 with the
// window. The window is shown if it was already open, or if the last check failed and the options
// ask for it. In mode 1 it also needs a shown marker and a wizard mode other than 1.
void CInfoWnd::SetOnEndCalculation() {
    if (!state_.available) return;
    const bool agent = state_.mode == 1, window = state_.mode == 2;
    if (Wizard::GetWizardMode() != 0 && (agent || window || state_.logWindowShown)) {
        const bool failed = state_.options.showLogsWindow && !state_.lastCheckOK;
        if (agent) {
            const bool errors = InfoWnd::ShowErrorMarkers(), helps = InfoWnd::ShowHelpMarkers();
            if ((errors || helps) && Wizard::GetWizardMode() != 1 && (state_.logWindowShown || failed)) {
                ShowLogWnd(false, false);
                InfoWnd::PointAtLogWindow();
            }
        } else if (window) {
            // The markers with their balloon tips come beside the window, never instead of it.
            if (state_.options.showToolTip) {
                InfoWnd::ShowErrorMarkers();
                InfoWnd::ShowHelpMarkers();
            }
            if (state_.logWindowShown || failed) ShowLogWnd(false, false);
        }
    }
    calcProcess_ = false;
}

// Joins the messages of the current block whose ID list names the control, one per line. For tool
// tips the plain text is returned; otherwise the context tag and a pause tag follow, even when no
// message matched.
std::string CInfoWnd::GetErrorMessageEx(const std::string& controlId) const {
    std::string result;
    for (size_t i = FirstOfBlock(); i < entries_.size(); ++i) {
        for (const std::string& id : SplitIds(entries_[i].ControlID)) {
            if (!SameText(id, controlId)) continue;
            result += (result.empty() ? "" : "\r\n") + entries_[i].Mess;
        }
    }
    if (state_.options.showToolTip) return result;
    return result + kContextTag + AssistantSettings::MakePauseTag(state_.options.waitText);
}

bool CInfoWnd::GetMessagesfromCycle(std::string& errorMessages, bool bWithFormat) const {
    if (!state_.available || (state_.mode != 1 && state_.mode != 2)) return false;
    // Starts one past FirstOfBlock, which leaves out the separator. With blockStart_ at 5 the
    // separator is at index 4 and the first message at 5.
    for (size_t i = static_cast<size_t>(std::max(blockStart_, 1)); i < entries_.size(); ++i) {
        std::string piece = bWithFormat ? FormatEntry(entries_[i]) : entries_[i].Mess;
        errorMessages += (errorMessages.empty() ? "" : "\r\n") + piece;
    }
    return true;
}

// Writes six fields in the order ParseEntry reads them, so the two must change together. The
// colour is a decimal number and needs no escaping; the repeat count is not stored.
std::string CInfoWnd::FormatEntry(const CInfoWndMess& e) {
    return Escape(e.MessDate) + "~" + Escape(e.Mess) + "~" + std::to_string(e.TextColor) + "~" + Escape(e.Help) +
           "~" + Escape(e.RelatedTopics) + "~" + Escape(e.ControlID);
}

bool CInfoWnd::ParseEntry(const std::string& value, CInfoWndMess& entry) {
    std::vector<std::string> f = SplitFields(value);
    // Fewer than six fields or a colour that is not a whole number rejects the value and leaves
    // entry unchanged. Fields after the sixth are ignored.
    if (f.size() < 6) return false;
    for (std::string& field : f) field = Trim(field);
    int32_t colour = 0;
    if (!ParseInt32(f[2], colour)) return false;
    entry = CInfoWndMess{f[0], f[1], colour, f[3], f[4], f[5]};
    return true;
}

bool CInfoWnd::SaveMessagesToProtocol(const std::string& protocolName) {
    if (!state_.available || (state_.mode != 1 && state_.mode != 2)) return false;
    const std::string& p = protocolName.empty() ? Common::GlobalProtocolName : protocolName;
    // The section is emptied first; otherwise a log of 3 entries saved over one of 5 would leave
    // the old keys 4 and 5 behind.
    Protocol::EraseSection(p, "LOGS");
    for (size_t i = 0; i < entries_.size(); ++i)
        Protocol::PutKeyWord(p, "LOGS", std::to_string(i + 1), FormatEntry(entries_[i]));
    Protocol::PutKeyWord(p, "CalcData", "CalcResult", state_.lastCheckOK ? "True" : "False");
    return true;
}

// Replaces the log with the newest stored entries, up to the maximum in the options. Without keys
// it returns false and keeps the present log. At the first value that cannot be parsed it stops,
// keeps what was read so far and returns false.
bool CInfoWnd::ReadLastMessages(const std::string& protocolName) {
    const std::string& p = protocolName.empty() ? Common::GlobalProtocolName : protocolName;
    std::string list;
    Protocol::GetKeyList(p, "LOGS", list);
    std::vector<std::pair<long, std::string>> keys;
    size_t start = 0;
    while (start < list.size()) {
        size_t semi = list.find(';', start);
        std::string key = Trim(list.substr(start, semi - start));
        if (!key.empty()) keys.emplace_back(std::strtol(key.c_str(), nullptr, 10), key);
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    if (keys.empty()) return false;
    // Sorted by number, since as text "10" would come before "9". The trimming below relies on
    // this order to drop the oldest entries from the front.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t max = static_cast<size_t>(state_.options.maximumLogs);
    if (keys.size() > max) keys.erase(keys.begin(), keys.end() - static_cast<long>(max));
    std::vector<CInfoWndMess> read;
    bool whole = true;
    for (const auto& key : keys) {
        std::string value;
        CInfoWndMess entry;
        Protocol::GetKeyWord(p, "LOGS", key.second, value);
        if (!ParseEntry(value, entry)) {
            whole = false;
            break;
        }
        read.push_back(entry);
    }
    entries_ = std::move(read);
    // The log read may be shorter than the one it replaces, so the block start is pulled back to
    // stay within it.
    blockStart_ = std::min(blockStart_, static_cast<int>(entries_.size()));
    return whole;
}

bool CInfoWnd::ClearInfowndMessagesfromClass() {
    entries_.clear();
    blockStart_ = 0;
    return true;
}

bool CInfoWnd::ClearInfowndMessagesfromProtocol() {
    Protocol::EraseSection(Common::GlobalProtocolName, "LOGS");
    return true;
}

namespace {

AssistantState& StoredState() {
    static AssistantState state;
    return state;
}

}  // namespace

AssistantState& GetAssistantState() {
    static bool read = false;
    if (!read) {
        // Set before the reload, so a call made during the reload gets the stored state instead of
        // starting another one.
        read = true;
        ReloadAssistantState();
    }
    return StoredState();
}

void ReloadAssistantState() {
    AssistantState& state = StoredState();
    state.options = AssistantSettings::ReadOptions();
    state.available = state.options.enabled && !Common::GlobalQuiet;
    // Mode 0 while unavailable makes the tests for modes 1 and 2 fail as well. Fields not set
    // here, such as lastCheckOK and logWindowShown, keep their values over a reload.
    state.mode = state.available ? state.options.mode : 0;
}

CInfoWnd& GetInfoWnd() {
    // Built on the first call, which also reads the settings if nothing has asked for the state
    // before.
    static CInfoWnd log(GetAssistantState());
    return log;
}
