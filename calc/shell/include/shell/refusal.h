// A calculation the program refuses: a protocol it will not load (a value that is not a number
// in its range, a count its tables cannot hold) or input it cannot calculate. The program names
// the reason here; a run the host started (host messages 1005 and 1010, automatic mode) then
// leaves the stored protocol as it was apart from DDErrCode 0, says why on standard error, and a
// quiet or automatic program ends with exit code 1 (every program, when the protocol was
// unreadable: nothing is written to it then, DDErrCode neither, and after a refused 1010).
#pragma once

#include <string>

namespace Common {

// The first value a strict load refuses: where it stands and what it holds.
struct LoadFault {
    std::string section;  // "Data" for data parameters
    std::string key;
    std::string value;    // the text found ("" when the key is missing)
    std::string range;    // what was expected ("a whole number 1 - 25"); empty: a finite number

    bool Empty() const { return key.empty(); }
    // Keeps the first fault only.
    void Note(const std::string& section, const std::string& key, const std::string& value, const std::string& range);
    // "[Data] #xavCount = 26 (a whole number 0 - 25)"
    std::string Describe() const;
};

// Exit code of a quiet or automatic program that refused a calculation.
constexpr int kRefusedExitCode = 1;

// The load or calculation under way is refused for `reason` (the first reason is kept).
void RefuseCalculation(const std::string& reason);
// The protocol itself was refused (the program kept what it held): a refused calculation that
// an opened file must not replace either.
void RefuseLoad(const std::string& reason);
// RefuseLoad for a question about the protocol that nobody answered: the run then fails in every
// mode, as a quiet run's refusal does.
void RefuseLoadUnanswered(const std::string& reason);
// A protocol the host hands over that does not read as a protocol (a file cut or spoilt outside
// the library) is refused: RefuseLoad with a reason naming the line and what was expected,
// shown as a warning outside quiet mode; the run then fails in every mode. False when it reads.
bool RefuseUnreadableProtocol(const std::string& protocol);
// A protocol the host names that does not exist (removed, or never made) is refused and not
// made anew, in the same way. False when it exists.
bool RefuseMissingProtocol(const std::string& protocol);
// Whether a refusal's reason is to be shown in a message: not while a host's message is handled
// when this run showed it before (the host's reload of a protocol refused at the start refuses it
// again), so that it is said once; the hand-back then does not repeat a reason a message showed.
// Always true in quiet mode, which shows none.
// While a CalculationInput lives, a reason already shown for the same input is not shown again.
bool FirstShowing(const std::string& reason);
// The input a calculation runs on, as a text that differs whenever the input does: while one
// lives, each refusal is shown once for that input (the load's calculation, Calculate and Finish
// on an unchanged input say it once); a calculation on changed input shows its refusals again.
class CalculationInput {
public:
    explicit CalculationInput(const std::string& state);
    ~CalculationInput();
    CalculationInput(const CalculationInput&) = delete;
    CalculationInput& operator=(const CalculationInput&) = delete;
};
// Marks the handling of a host's message (1005, 1010) for FirstShowing.
void HandlingHostMessage(bool handling);
// The host's request to calculate and write the report (message 1010) was refused: the run fails
// in every mode, and standard error says that the report (named) was not written; the report
// file of an earlier run is left as it was.
void RefuseReportRun();
// The report the host asked for (message 1010) could not be written (`why`, naming the file and
// the reason): said on standard error, and the program ends with kRefusedExitCode in every mode.
void FailReportRun(const std::string& protocol, const std::string& why);
bool LoadRefused();
// The reason of the refusal since the last ClearRefusal; empty when none.
const std::string& CalculationRefusal();
void ClearRefusal();

// Ends a host's run on the protocol without saving it: DDErrCode 0 and the reason on standard
// error (unless a message showed it); counted for the exit code.
void HandBackRefusal(const std::string& protocol);
// The exit code of the program: kRefusedExitCode after a refused run in quiet or automatic mode,
// or after an unreadable protocol, an unanswered question or a refused report run in any mode.
int RunExitCode();
// Forgets refusals (a new run in the same process, tests).
void ResetRefusals();

}  // namespace Common
