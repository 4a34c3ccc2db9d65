// The plain-text report: built from the results and the program's messages, written to the
// temporary report file (then opened in Notepad) or, in quiet mode, to the host's report file.

#include "shaft/text_report.h"

#include <cerrno>
#include <cmath>

#include "forms/app.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "shaft/sections.h"
#include "shaft/shell_messages.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "vbrt/format.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/shell.h"

namespace Vypocet {

namespace {

// Builds the results as comma-separated, fixed-width lines under a dated title and writes them to
// the report file. WriteTextReport is the way in: it checks the results, has BuildTextReport put
// the heading around BuildResultsText, writes the text and opens it unless the program runs
// quietly. Inch and metric reports share the code and differ in the message numbers for units and
// in the decimals.
std::string Msg(int n) { return MultiMsg::GetProgramMessage(n); }

HWND MainWindow() {
    try {
        return reinterpret_cast<HWND>(static_cast<intptr_t>(Common::RequireProgram().MainForm().hWnd()));
    } catch (const std::exception&) {
        // Without a program or main form the report still opens; Notepad is then started with no
        // owner window.
        return nullptr;
    }
}

bool Failed(const std::string& path) {
    ShellCalcMessages().Warning(kMsgReportNotWritten, 0, " " + path);
    return false;
}

}  // namespace

std::string FormatReportNumber(double value, int width, int decimals, bool inch) {
    // Inch values get five more decimals, up to the mask's seven. One decimal gives "0.0" in
    // metric and "0.000000" in inches; six decimals in inches stop at "0.0000000".
    if (inch) decimals += 5;
    std::string mask = std::string("0.0000000").substr(0, static_cast<size_t>(std::min(std::max(decimals, 0) + 2, 9)));
    std::string text = vbrt::Format(static_cast<double>(static_cast<float>(value)), mask);
    // The formatted text may carry a decimal comma, which would read as a column separator in the
    // report's lines.
    size_t comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
    // With no decimals the mask is "0.", which leaves a point at the end.
    if (!text.empty() && text.back() == '.') text.pop_back();
    long length = vbrt::Len(text);
    // The width is a minimum: a longer number is kept whole and pushes the following columns to
    // the right.
    if (length < width) text += std::string(static_cast<size_t>(width - length), ' ');
    return text;
}

ReportStamp CurrentReportStamp() {
    ReportStamp stamp;
    stamp.date = vbrt::DateText();
    if (forms::Runtime::HasCurrent()) {
        stamp.major = forms::App().Major();
        stamp.minor = forms::App().Minor();
        stamp.revision = forms::App().Revision();
    }
    return stamp;
}

std::string BuildResultsText(const ShaftModel& m, const ShaftResults& r, const ShaftGraphs& g) {
    bool inch = m.IsInch();
    auto F = [inch](double value, int width, int decimals) { return FormatReportNumber(value, width, decimals, inch); };
    auto R = [](double value, int decimals) { return StringsUtils::FormatRounded(value, decimals); };
    auto unit = [inch](int mm, int in) { return Msg(inch ? in : mm); };
    auto at = [](const std::vector<double>& values, size_t i) { return i < values.size() ? values[i] : 0.0; };

    std::vector<std::string> lines{unit(199, 244)};
    for (size_t i = 0; i < m.Supports.size(); ++i) {
        const SupportRecord& s = m.Supports[i];
        lines.push_back(F(s.PF0, 10, 1) + "," + F(s.PF1, 10, 1) + "," + F(std::hypot(s.PF0, s.PF1), 9, 1) + "," +
                        F(s.PF2, 9, 1) + "," + F(at(r.SupportDeflection, i), 11, 6) + "," +
                        F(at(r.SupportSlope, i), 10, 6));
    }
    lines.push_back("");
    lines.push_back(unit(200, 245));
    for (size_t i = 0; i < m.Loads.size(); ++i)
        lines.push_back(F(at(r.LoadDeflection, i), 11, 6) + "," + F(at(r.LoadSlope, i), 10, 6));
    lines.push_back("");
    lines.push_back(Msg(201) + " = " + R(g.SigmaMax, 1) + " " + unit(115, 241) +
                    (HasFeatureLeftOutOfTheSection(m) ? " " + Msg(kMsgNominalSection) : ""));
    lines.push_back(Msg(202) + " = " + R(g.Twist, 4) + " " + Msg(80));
    lines.push_back(Msg(203) + " = " + R(r.ShaftMass, 3) + " " + unit(204, 240));
    lines.push_back(Msg(279) + " = " + R(GetMaxDeflection(m, r), 4) + " " + unit(113, 280));
    std::string text;
    // The line breaks go between the lines only; BuildTextReport adds the last one.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

std::string BuildTextReport(const ShaftModel& m, const ShaftResults& r, const ShaftGraphs& g, const ReportStamp& stamp) {
    std::string title = stamp.date + std::string(13, ' ') + Msg(262) + std::string(13, ' ') + "(" + Msg(261) + " " +
                        std::to_string(stamp.major) + "." + std::to_string(stamp.minor) + "." +
                        std::to_string(stamp.revision) + ")";
    std::string rule(static_cast<size_t>(vbrt::Len(title)), '-');
    return rule + "\r\n" + title + "\r\n" + rule + "\r\n" + Msg(260) + "\r\n\r\n" + BuildResultsText(m, r, g) + "\r\n";
}

bool WriteTextReport(const ShaftModel& m, const ShaftResults& r, const ShaftGraphs& g) {
    const std::string path = Common::ReportFile("txt");
    // BuildResultsText prints 0 for a missing deflection or slope, so results whose deflection
    // counts do not match the model's supports and loads are refused before anything is built.
    if (!r.CalcValid || r.SupportDeflection.size() != m.Supports.size() || r.LoadDeflection.size() != m.Loads.size())
        return Failed(path);
    if (path.empty() || !Common::WriteReport(path, BuildTextReport(m, r, g, CurrentReportStamp())))
        return Failed(Common::ReportNotWritten(path, "txt", errno));
    // The return value speaks of the written file only, whether or not Notepad starts.
    if (!Common::GlobalQuiet) ShellExecuteA(MainWindow(), nullptr, "notepad.exe", path.c_str(), nullptr, SW_SHOWNORMAL);
    return true;
}

}  // namespace Vypocet
