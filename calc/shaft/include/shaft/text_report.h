// The plain-text report of a calculation: a title block, the supports with their reactions,
// deflections and slopes, the loads with theirs, and the largest stress, the twist, the mass
// and the largest deflection. Captions and units are program messages.
#pragma once

#include <string>

#include "shaft/calculation.h"
#include "shaft/graphs.h"

namespace Vypocet {

// The value in single precision with `decimals` decimals (5 more in inch mode, at most 7), a
// trailing "." dropped, padded with blanks to `width` (a longer text is kept whole).
std::string FormatReportNumber(double value, int width, int decimals, bool inch);

// Date (mm-dd-yyyy) and program version of the title line.
struct ReportStamp {
    std::string date;
    int major = 0, minor = 0, revision = 0;
};
// The current date and the running program's version.
ReportStamp CurrentReportStamp();

// The results: the supports with their reactions, deflections and slopes, the loads with theirs,
// and the largest stress, the twist, the mass and the largest deflection; lines separated by
// CR LF, the last without a line end. The main window's results page shows it.
std::string BuildResultsText(const ShaftModel& model, const ShaftResults& results, const ShaftGraphs& graphs);

// The report's text, every line ended by CR LF. SigmaMax and Twist come from the graphs.
std::string BuildTextReport(const ShaftModel& model, const ShaftResults& results, const ShaftGraphs& graphs,
                            const ReportStamp& stamp);

// Writes the report of a valid calculation: in quiet mode to the protocol's [ACAD] ReportFile,
// otherwise to <temporary folder>CalcProt.txt, which Notepad then opens. False, with a message
// (program message 906) in the log, when there is no valid calculation or the file cannot be
// written.
bool WriteTextReport(const ShaftModel& model, const ShaftResults& results, const ShaftGraphs& graphs);

}  // namespace Vypocet
