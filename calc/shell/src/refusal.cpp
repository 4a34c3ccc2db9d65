// Refused calculations: the reason, the protocol's DDErrCode and the program's exit code.

#include "shell/refusal.h"

#include <cstdio>
#include <set>

#include "shell/common.h"
#include "shell/exact_numbers.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/terminal_text.h"

namespace Common {

namespace {

std::string gReason;
bool gLoadRefused = false;
bool gUnreadable = false;  // a refused protocol did not read as a protocol, or did not exist
bool gUnanswered = false;  // a question about a refused protocol found nobody to answer it
bool gReportRefused = false;  // a host's request for the calculation and its report was refused
bool gReportUnwritten = false;  // a report the host asked for could not be written
int gRefusedRuns = 0;
std::set<std::string> gShown;  // the refusals shown in a message this run
bool gHostMessage = false;     // a host's message (1005, 1010) is being handled
int gCalculations = 0;         // CalculationInput scopes alive
std::string gInput;            // the input of the last calculation
std::set<std::string> gShownForInput;  // the refusals shown for it

}  // namespace

void LoadFault::Note(const std::string& s, const std::string& k, const std::string& v, const std::string& r) {
    if (!Empty()) return;
    section = s, key = k, value = v, range = r;
}

std::string LoadFault::Describe() const {
    // A protocol's text as a message shows it: an escape sequence as "\x1B", so that none reaches
    // a terminal or the log raw.
    std::string text = "[" + section + "] " + win::shownText(key) + " = " + (value.empty() ? "(missing)" : win::shownText(value));
    if (ExactNumbers::MayGroupThousands(value) || range.empty()) return text + " (" + ExactNumbers::RefusalReason(value) + ")";
    return text + " (expected " + range + ")";
}

void RefuseCalculation(const std::string& reason) {
    if (gReason.empty()) gReason = reason.empty() ? "refused" : reason;
}

void RefuseLoad(const std::string& reason) {
    RefuseCalculation(reason);
    gLoadRefused = true;
}

void RefuseLoadUnanswered(const std::string& reason) {
    RefuseLoad(reason);
    gUnanswered = true;
}

bool RefuseUnreadableProtocol(const std::string& protocol) {
    const std::string why = Protocol::GetReadError(protocol);
    if (why.empty()) return false;
    gUnreadable = true;
    RefuseLoad("the protocol cannot be read: " + why);
    Tools0::ShowMessage("The protocol " + protocol + " cannot be read: " + why + ".", 48, "");
    return true;
}

bool RefuseMissingProtocol(const std::string& protocol) {
    if (Protocol::ProtocolExists(protocol)) return false;
    gUnreadable = true;
    RefuseLoad("there is no such protocol (it was removed, or never made); none is made anew");
    Tools0::ShowMessage("There is no protocol " + protocol + ": it was removed, or never made.", 48, "");
    return true;
}

bool FirstShowing(const std::string& reason) {
    if (GlobalQuiet) return true;  // nothing is shown: the hand-back says it
    if (gCalculations > 0 && !gShownForInput.insert(reason).second) return false;
    const bool shownBefore = !gShown.insert(reason).second;
    return !(shownBefore && gHostMessage);
}

void HandlingHostMessage(bool handling) { gHostMessage = handling; }

CalculationInput::CalculationInput(const std::string& state) {
    if (gCalculations++ > 0) return;  // a calculation within one keeps its input
    if (state != gInput) gShownForInput.clear();
    gInput = state;
}

CalculationInput::~CalculationInput() { --gCalculations; }

void RefuseReportRun() {
    gReportRefused = true;
    // The report is not written and an earlier run's stays as it was: the failed run says so.
    const std::string report = ReportFile("txt");
    if (report.empty()) return;
    Tools0::SayOnStandardError("the report " + win::nativePath(report) + " was not written: the calculation of " +
                               GlobalProtocolName + " was refused" +
                               (FileExists(report) ? " (the file there holds an earlier report, left as it was)" : ""));
}

bool LoadRefused() { return gLoadRefused; }

const std::string& CalculationRefusal() { return gReason; }

void ClearRefusal() {
    gReason.clear();
    gLoadRefused = false;
}

void HandBackRefusal(const std::string& protocol) {
    ++gRefusedRuns;
    try {
        Protocol::PutDDErrCode(protocol, 0);
    } catch (const std::exception&) {
    }
    if (gShown.count(gReason)) return;  // said once, in its message
    Tools0::SayOnStandardError(protocol + ": " + gReason);
}

void FailReportRun(const std::string& protocol, const std::string& why) {
    gReportUnwritten = true;
    Tools0::SayOnStandardError(protocol + ": " + why);
}

int RunExitCode() {
    if (gReportUnwritten) return kRefusedExitCode;
    const bool failing = GlobalQuiet || GlobalAutomatic || gUnreadable || gUnanswered || gReportRefused;
    return gRefusedRuns > 0 && failing ? kRefusedExitCode : 0;
}

void ResetRefusals() {
    ClearRefusal();
    gUnreadable = false;
    gUnanswered = false;
    gReportRefused = false;
    gReportUnwritten = false;
    gRefusedRuns = 0;
    gShown.clear();
    gHostMessage = false;
    gShownForInput.clear();
    gInput.clear();
}

}  // namespace Common
