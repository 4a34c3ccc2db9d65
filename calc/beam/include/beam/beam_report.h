// The beam's reports: the plain-text report (reactions, deflections and rotations at supports
// and loads, the result summary) and the answers to the HTML report's value and block marks
// (material, section and result values; unit names; the tables of loads and supports).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "beam/beam_model.h"

namespace Vypocet {

// Program messages of the reports that the product's message file did not have: the inch
// header of the support deflections, and a report that could not be written.
constexpr int kMsgInchDeflectionHeader = 293;
constexpr int kMsgReportNotWritten = 294;

// value with `decimals` decimals ("." whatever the locale, a trailing "." dropped), blanks in
// front up to `width` characters (a longer text is kept whole).
std::string FormatFixed(double value, int width, int decimals);

// A value with `digits` significant figures, and at least `leastDecimals` decimals, as
// FormatRounded writes it (a rotation of a stiff beam keeps its figures however small).
std::string FormatSignificant(double value, int digits, int leastDecimals = 0);

// A support's reactions: forces XY, XZ, moments XY, XZ (in N·m or lb·ft) and the axial force.
std::string ReactionLine(const BeamModel& model, const BeamSupport& support);
// Deflections and rotations of both planes at one point.
std::string ItemLine(const PlanePair& deflection, const PlanePair& rotation);

// Whether element k's section values are about axes that are not its principal axes (an angle of
// the angle tables, an own L section, an own rectangle turned by other than quarter turns), and
// the reports' note that names such elements (empty when there are none).
bool HasLegAxes(const BeamModel& model, int k);
std::string LegAxesNote(const BeamModel& model);

// The text report, lines ended by CR LF; date "MM-DD-YYYY", version "major.minor.revision".
std::string BuildBeamReport(const BeamModel& model, const std::string& date, const std::string& version);

// Writes the report of the last calculation: in quiet mode to the protocol's [ACAD] ReportFile,
// otherwise to <temporary folder>CalcProt.txt, which Notepad then opens. False, with message
// 294 and the path, when there is no valid calculation or the file cannot be written.
bool WriteBeamReport(const BeamModel& model);

// Runs `write`, which writes a report: one that cannot be written (Path/File access error) is said
// in a message naming the file and the reason, and the program goes on with the beam (false).
bool ReportWrittenOrSaid(const std::function<void()>& write);

// The HTML report's hooks: the value of a "var" mark (colour always 0; an unknown mark comes back
// as "*mark*") and the text of an "spc" block (empty when unknown).
std::string GetBeamReportValue(const BeamModel& model, const std::string& mark, int16_t& colour);
std::string GetBeamReportBlock(const BeamModel& model, const std::string& name);
// The report's tables: every element with its material and section values; every load and every
// support on its element and at its position there; the reactions of a valid calculation.
std::string GetElementsTable(const BeamModel& model);
std::string GetForcesTable(const BeamModel& model);
std::string GetSupportsTable(const BeamModel& model);
std::string GetReactionsTable(const BeamModel& model);

}  // namespace Vypocet
