// The text report and the HTML report's hooks of the beam program.

#include "beam/beam_report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "beam/calculation.h"
#include "beam/multicbf.h"
#include "beam/result_summary.h"
#include "beam/sections.h"
#include "beam/shell_messages.h"
#include "forms/app.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "vbrt/format.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/shell.h"

namespace Vypocet {

namespace {

using StringsUtils::FormatRounded;

// The text as stored, which may hold an ampersand; Plain removes it, while Pick leaves that to its
// caller.
std::string Msg(int n) { return MultiMsg::GetProgramMessage(n); }
std::string Plain(int n) { return Tools3::StripAmpersand(Msg(n)); }
std::string Pick(const BeamModel& m, int mm, int in) { return Msg(m.IsInch() ? in : mm); }
// Moments are held per mm or inch and shown per metre or foot: 250000 is reported as 250 in metric
// units, and 1200 as 100 in inch units.
double MomentDivisor(const BeamModel& m) { return m.IsInch() ? 12.0 : 1000.0; }

std::string ProgramVersion() {
    // The application object is asked only when a runtime exists; otherwise a fixed version is
    // reported.
    if (!forms::Runtime::HasCurrent()) return "0.0.0";
    return std::to_string(forms::App().Major()) + "." + std::to_string(forms::App().Minor()) + "." +
           std::to_string(forms::App().Revision());
}

HWND MainWindow() {
    try {
        return reinterpret_cast<HWND>(static_cast<intptr_t>(Common::RequireProgram().MainForm().hWnd()));
    } catch (const std::exception&) {
        // Without a program or main form there is no owner window, and ShellExecute accepts a null
        // one.
        return nullptr;
    }
}

// An HTML table: its header cells, one row of cells per item; in the header "§§" and "§" become
// the report's mark delimiters so that its marks are resolved like the template's own. The cells
// are the page's text (a material's name may hold markup).
std::string Table(const std::string& header, const std::vector<std::vector<std::string>>& rows) {
    // The double sign must be replaced first. In the other order each half of it would become an
    // end mark and no start mark would be left.
    const std::string marked = vbrt::Replace(vbrt::Replace(header, "§§", HTML::GetMarkStart()), "§", HTML::GetMarkEnd());
    std::string text = "<TABLE class=\"ta\">\r\n<TR>" + marked + "</TR>\r\n";
    for (const auto& cells : rows) {
        text += "<TR><TD>";
        // The separator goes only between cells, so the first cell keeps the default alignment and
        // the later ones are centred.
        for (size_t i = 0; i < cells.size(); ++i) text += (i ? "</TD><TD align=center>" : "") + HTML::PageText(cells[i]);
        text += "</TD></TR>\r\n";
    }
    return text + "</TABLE>";
}

}  // namespace

// Tells whether element k's section values are about axes other than its principal ones. A
// positive CBFIdx is a position in the key list, counted from 1, and is judged by the file name in
// the key. Otherwise the answer comes from the model's one user section, whichever element is
// asked about.
bool HasLegAxes(const BeamModel& m, int k) {
    const BeamElement& e = m.Element(k);
    if (e.CBFIdx > 0) {
        const std::vector<std::string>& keys = MultiCBF::KeyList();
        // An index past the end of the list counts as no such section instead of reading outside
        // it.
        if (static_cast<size_t>(e.CBFIdx) > keys.size()) return false;
        const std::string file = vbrt::LCase(sections::KeyAfterBar(keys[static_cast<size_t>(e.CBFIdx - 1)]));
        return file == "angle_eq.cbf" || file == "angle_uneq.cbf";
    }
    const UserSection& s = m.Section;
    if (s.P_Curr == 7) return true;
    // A turned rectangle other than a square (or a square hole in a square) has a product of
    // inertia about the axes it is calculated about.
    const double quarterTurns = s.P3_alfa / 90;
    // Turning by whole quarters keeps the axes principal: 180 degrees is 2 quarters and gives
    // false, 45 degrees is 0.5 and gives true. A square, solid or with a square hole, gives false
    // at every angle.
    return s.P_Curr == 3 && quarterTurns != std::round(quarterTurns) && !(s.P3_B == s.P3_H && s.P3_b_x == s.P3_h_x);
}

// An empty text means that no element is concerned, and both reports then leave the note out.
// Elements 1 and 3 give "Elements 1, 3: ...", a single one "Element 2: ...".
std::string LegAxesNote(const BeamModel& m) {
    std::string elements;
    int count = 0;
    for (int k = 1; k <= m.ElementCount(); ++k)
        if (HasLegAxes(m, k)) elements += (count++ ? ", " : "") + std::to_string(k);
    if (!count) return {};
    return std::string(count > 1 ? "Elements " : "Element ") + elements +
           ": the section values are about axes that are not the section's principal axes (its product of inertia "
           "is not zero); they hold only while the beam is held against bending out of its plane.";
}

std::string FormatFixed(double value, int width, int decimals) {
    // The mask is cut to the decimals wanted: 2 gives "0.00", and 0 gives "0.", whose point is
    // removed below. More than 7 decimals are not available.
    const std::string mask = std::string("0.0000000").substr(0, static_cast<size_t>(std::clamp(decimals, 0, 7) + 2));
    std::string text = vbrt::Format(value, mask);
    // The decimal sign may follow the system's settings. It must be a point here, since commas
    // separate the values in the report lines.
    const size_t comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A value that rounds to zero carries no sign.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    const long length = vbrt::Len(text);
    // The width is a minimum: a longer number is never cut but pushes the rest of its line to the
    // right. For example, -0.04 with 1 decimal and width 10 becomes "0.0" after seven spaces.
    if (length < width) text.insert(0, static_cast<size_t>(width - length), ' ');
    return text;
}

// Two forces, two moments and the axial force, in the order of the report's heading. The line is
// 53 characters long as long as each number fits its width.
std::string ReactionLine(const BeamModel& m, const BeamSupport& s) {
    const double d = MomentDivisor(m);
    return FormatFixed(s.PF[0], 10, 1) + "," + FormatFixed(s.PF[1], 10, 1) + "," + FormatFixed(s.PM[0] / d, 10, 2) +
           "," + FormatFixed(s.PM[1] / d, 10, 2) + "," + FormatFixed(s.PF[2], 9, 1);
}

std::string FormatSignificant(double value, int digits, int leastDecimals) {
    // Zero has no logarithm, and infinity or NaN no usable one, so these skip the count of digits.
    if (!(value != 0) || !std::isfinite(value)) return FormatRounded(value, leastDecimals);
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // The decimals follow from the power of ten. With 4 digits, 0.2734 has magnitude -1 and gets 4
    // decimals, 0.0004909 has -4 and gets 7. For 12345 the count would be -1, so the least number
    // of decimals applies.
    return FormatRounded(value, std::clamp(digits - 1 - magnitude, leastDecimals, 300));
}

namespace {

// A section value of the HTML report: 2 decimals, and as many more as 4 significant figures need
// (Jy 0.2734 in4, not 0.27; a small bar's 0.0004909 in4, not 0).
std::string Section(double value) { return FormatSignificant(value, 4, 2); }

}  // namespace

// One result line: the two deflections with fixed decimals, then the two rotations with an
// exponent, since small angles would vanish in six decimals.
std::string ItemLine(const PlanePair& y, const PlanePair& r) {
    // Rotations with six significant figures in one layout (-4.64271E-04), however small.
    auto rotation = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%13.5E", value);
        std::string shown = text;
        // snprintf writes the locale's decimal sign, and a comma would look like one more column.
        std::replace(shown.begin(), shown.end(), ',', '.');
        return shown;
    };
    return FormatFixed(y[0], 12, 6) + "," + FormatFixed(y[1], 12, 6) + "," + rotation(r[0]) + "," + rotation(r[1]);
}

// Builds the text without writing it. Date and version come from the caller, so the outcome
// depends only on the arguments and the message texts. All lines are gathered first and joined at
// the end.
std::string BuildBeamReport(const BeamModel& m, const std::string& date, const std::string& version) {
    const BeamResults& r = m.results;
    const std::string title =
        date + std::string(11, ' ') + Msg(0) + std::string(11, ' ') + "(" + Msg(256) + " " + version + ")";
    const std::string rule(static_cast<size_t>(vbrt::Len(title)), '-');
    std::vector<std::string> lines{rule, title, rule, Msg(260), "", Tools3::StripAmpersand(Pick(m, 128, 245))};
    for (const BeamSupport& s : m.Supports) lines.push_back(ReactionLine(m, s));
    lines.push_back("");
    lines.push_back(Tools3::StripAmpersand(Pick(m, 127, kMsgInchDeflectionHeader)));
    // The results are a list of their own. Stopping at the shorter of the two prevents reading
    // past it when it has fewer entries than the supports; the loads below are treated alike.
    for (size_t k = 0; k < m.Supports.size() && k < r.YS.size(); ++k) lines.push_back(ItemLine(r.YS[k], r.RS[k]));
    lines.push_back("");
    lines.push_back(Tools3::StripAmpersand(Pick(m, 129, 250)));
    for (size_t k = 0; k < m.Loads.size() && k < r.YF.size(); ++k) lines.push_back(ItemLine(r.YF[k], r.RF[k]));
    lines.push_back("");
    lines.push_back(Plain(130) + " = " + FormatRounded(r.SigmaMax, 1) + " " + Pick(m, 68, 241));
    // A torsion stress that could not be determined is replaced by a sentence, so that no number
    // stands in its place.
    if (r.TorsionUnavailable)
        lines.push_back(Plain(kMsgTorsionUnavailable));
    else
        lines.push_back(Plain(163) + " = " + FormatRounded(r.TkMax, 1) + " " + Pick(m, 68, 241));
    lines.push_back(Plain(kMsgLargestDeflection) + " = " + FormatRounded(r.MaxDeflection, 6) + " " + Pick(m, 66, 251));
    lines.push_back(Plain(131) + " = " + FormatRounded(r.Twist, 4) + " " + Plain(75));
    lines.push_back(Plain(132) + " = " + FormatRounded(r.mass, 3) + " " + Tools3::StripAmpersand(Pick(m, 74, kMsgMassInch)));
    if (const std::string note = LegAxesNote(m); !note.empty()) {
        lines.push_back("");
        lines.push_back(note);
    }
    std::string text;
    // Each line ends with carriage return and line feed, the last one included.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

bool WriteBeamReport(const BeamModel& m) {
    const std::string path = Common::ReportFile("txt");
    // Without valid results no file is written, and the warning names the report that is missing.
    if (!m.results.valid) {
        BeamShellMessages().Warning(kMsgReportNotWritten, " " + path);
        return false;
    }
    // An empty path is caught first, so writing is not attempted without a file name.
    if (path.empty() || !Common::WriteReport(path, BuildBeamReport(m, vbrt::DateText(), ProgramVersion()))) {
        BeamShellMessages().Warning(kMsgReportNotWritten, " " + Common::ReportNotWritten(path, "txt", errno));
        return false;
    }
    // In quiet mode no editor is opened. The outcome of starting it is not looked at: true means
    // that the file was written.
    if (!Common::GlobalQuiet) ShellExecuteA(MainWindow(), nullptr, "notepad.exe", path.c_str(), nullptr, SW_SHOWNORMAL);
    return true;
}

// Runs a writing step and turns one kind of failure, no access to the path or file, into a message
// and false. Every other error goes on to the caller.
bool ReportWrittenOrSaid(const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const forms::Error& e) {
        if (e.Number() != forms::kPathFileAccessError) throw;
        Tools0::ShowMessage(e.Description(), 48, "");
        return false;
    }
}

std::string GetBeamReportValue(const BeamModel& m, const std::string& mark, int16_t& colour) {
    colour = 0;
    // Without a valid current element even the marks for whole-beam results come back between
    // asterisks, as unknown marks do.
    if (m.Elements.empty() || m.CurrentElement < 1 || m.CurrentElement > m.ElementCount()) return "*" + mark + "*";
    const BeamElement& e = m.Element(m.CurrentElement);
    const BeamResults& r = m.results;
    // Inertia divided by section modulus is the distance from the axis to the outermost fibre:
    // 720000 / 24000 = 30 for the default metric beam. A zero modulus leaves the place empty
    // instead of dividing by it.
    auto ratio = [&](double J, double W) { return W != 0 ? Section(J / W) : std::string(); };
    // Marks match in upper or lower case; an unknown one is returned as it was spelled.
    const std::string m_ = vbrt::UCase(mark);
    if (m_ == "MAT01") return e.Material;
    if (m_ == "MAT02") return FormatRounded(e.E, 4);
    if (m_ == "MAT03") return FormatRounded(e.G, 4);
    // Brings the density back to the customary units, undoing the factors of the default beam:
    // 7850 per cubic metre, or 490 per cubic foot.
    if (m_ == "MAT04") return m.IsInch() ? FormatRounded(e.ro * 1728, 3) : FormatRounded(e.ro * 1e9, 1);
    // The text appears only for an element with index 0; for others the place stays blank.
    if (m_ == "SEC01") return e.CBFIdx == 0 ? Msg(164) : "";
    if (m_ == "SEC02") return Section(e.L);
    if (m_ == "SEC03") return Section(e.S);
    if (m_ == "SEC04") return Section(e.J[0]);
    if (m_ == "SEC05") return Section(e.J[1]);
    if (m_ == "SEC06") return ratio(e.J[0], e.W[0]);
    if (m_ == "SEC07") return ratio(e.J[1], e.W[1]);
    if (m_ == "SEC08") return Section(e.W[0]);
    if (m_ == "SEC09") return Section(e.W[1]);
    if (m_ == "SEC10") return Section(e.Jk);
    if (m_ == "SEC11") return Section(e.Wk);
    if (m_ == "SEC12") return Section(e.Beta);
    if (m_ == "RES01") return FormatRounded(r.SigmaMax, 1);
    if (m_ == "RES02") return FormatRounded(r.TkMax, 1);
    if (m_ == "RES03") return FormatRounded(r.Twist, 4);
    if (m_ == "RES04") return FormatRounded(r.mass, 3);
    if (m_ == "RES05") return FormatRounded(r.MaxDeflection, 6);
    // The asterisks make an unknown mark visible in the finished page.
    return "*" + mark + "*";
}

// Unit names are looked up first, then the tables. Names must match exactly, so "Nm" and "N/mm"
// stay distinct from "N". An unknown name gives an empty text, unlike the marks above.
std::string GetBeamReportBlock(const BeamModel& m, const std::string& name) {
    struct Unit {
        const char* name;
        int mm, in;
        bool plain;
    };
    static const Unit units[] = {{"N", 69, 240, false},    {"MPa", 68, 241, false},  {"Ro", 70, 246, false},
                                 {"mm", 65, 238, false},   {"mm^2", 76, 252, false}, {"mm^3", 77, 253, false},
                                 {"mm^4", 78, 254, false}, {"Nm", 67, 239, false},   {"N/mm", 72, 242, false},
                                 {"µm/N", 71, 243, false}, {"µm", 66, 251, false},   {"Grad", 75, 75, true},   {"Kg", 74, kMsgMassInch, true}};
    for (const Unit& u : units)
        if (name == u.name) {
            const std::string text = Pick(m, u.mm, u.in);
            // Only the entries flagged plain have the ampersand removed; the others are returned
            // as stored.
            return u.plain ? Tools3::StripAmpersand(text) : text;
        }
    if (name == "Elements") return GetElementsTable(m);
    if (name == "Forces") return GetForcesTable(m);
    if (name == "Supports") return GetSupportsTable(m);
    if (name == "Reactions") return GetReactionsTable(m);
    if (name == "LegAxes") {
        const std::string note = LegAxesNote(m);
        // The paragraph is added only around a real note, so that the page gets no empty one.
        return note.empty() ? note : "<p class=\"note\">" + note + "</p>";
    }
    return {};
}

std::string GetElementsTable(const BeamModel& m) {
    // The marks stay unresolved here; the part after "spc" is a unit name from GetBeamReportBlock.
    // The 13 header cells must match the 13 values of each row below in number and order.
    const std::string header =
        "<TD>§§msg270§</TD><TD>§§msg41§</TD><TD>E (§§spcMPa§)</TD><TD>G (§§spcMPa§)</TD><TD>§§msg95§ (§§spcmm§)</TD>"
        "<TD>S (§§spcmm^2§)</TD><TD>Jx (§§spcmm^4§)</TD><TD>Jy (§§spcmm^4§)</TD><TD>Wx (§§spcmm^3§)</TD>"
        "<TD>Wy (§§spcmm^3§)</TD><TD>Jk (§§spcmm^4§)</TD><TD>Wk (§§spcmm^3§)</TD><TD>Beta</TD>";
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < m.Elements.size(); ++k) {
        const BeamElement& e = m.Elements[k];
        rows.push_back({std::to_string(k + 1), e.Material, FormatRounded(e.E, 4), FormatRounded(e.G, 4),
                        Section(e.L), Section(e.S), Section(e.J[0]), Section(e.J[1]), Section(e.W[0]),
                        Section(e.W[1]), Section(e.Jk), Section(e.Wk), Section(e.Beta)});
    }
    return Table(header, rows);
}

// Loads and supports are placed as the window places them: their element and the position on it.
std::string GetForcesTable(const BeamModel& m) {
    const std::string header =
        "<TD>§§msg270§</TD><TD>§§msg87§</TD><TD>§§msg88§ (§§spcmm§)</TD>"
        "<TD>§§msg90§ §§msg271§ (§§spcN§)</TD><TD>§§msg90§ §§msg272§ (§§spcN§)</TD>"
        "<TD>§§msg32§ §§msg271§ (§§spcNm§)</TD><TD>§§msg32§ §§msg272§ (§§spcNm§)</TD>"
        "<TD>§§msg92§ §§msg271§ (§§spcN/mm§)</TD><TD>§§msg92§ §§msg272§ (§§spcN/mm§)</TD>"
        "<TD>§§msg93§ (§§spcN§)</TD><TD>§§msg94§ (§§spcNm§)</TD>";
    // Only the moments are divided. Forces and the loads per length are shown as held.
    const double d = MomentDivisor(m);
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < m.Loads.size(); ++k) {
        const BeamLoad& l = m.Loads[k];
        // The two crosswise parts of force, moment and distributed load come first; the axial
        // force and the twisting moment, index 2, close the row as in the header.
        rows.push_back({std::to_string(k + 1), std::to_string(l.ZShaftID), FormatRounded(l.ZXrel, 5),
                        FormatRounded(l.ZF[0], 3), FormatRounded(l.ZF[1], 3), FormatRounded(l.ZM[0] / d, 3),
                        FormatRounded(l.ZM[1] / d, 3), FormatRounded(l.ZQ[0], 3), FormatRounded(l.ZQ[1], 3),
                        FormatRounded(l.ZF[2], 3), FormatRounded(l.ZM[2] / d, 3)});
    }
    return Table(header, rows);
}

std::string GetSupportsTable(const BeamModel& m) {
    const std::string header =
        "<TD>§§msg270§</TD><TD>§§msg87§</TD><TD>§§msg88§ (§§spcmm§)</TD><TD>§§msg89§ §§msg271§ (§§spcµm/N§)</TD>"
        "<TD>§§msg89§ §§msg272§ (§§spcµm/N§)</TD><TD>§§msg60§ §§msg271§ (§§spcmm§)</TD>"
        "<TD>§§msg60§ §§msg272§ (§§spcmm§)</TD><TD>§§msg106§</TD><TD>§§msg107§</TD>";
    // Brings the support's flexibility to millionths of a length unit: 0.002 mm per N is shown as
    // 2, and in inch units 0.000002 also as 2. The other lengths in the table are not scaled.
    const double f = m.IsInch() ? 1000000.0 : 1000.0;
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < m.Supports.size(); ++k) {
        const BeamSupport& s = m.Supports[k];
        rows.push_back({std::to_string(k + 1), std::to_string(s.PShaftID), FormatRounded(s.PXrel, 5),
                        FormatRounded(s.Pp[0] * f, 7), FormatRounded(s.Pp[1] * f, 7), FormatRounded(s.PV[0], 3),
                        FormatRounded(s.PV[1], 3), Msg(s.fixed != 0 ? 258 : 259), Msg(s.axial != 0 ? 258 : 259)});
    }
    return Table(header, rows);
}

// The reactions as the text report has them: forces, moments and the axial reaction per support.
std::string GetReactionsTable(const BeamModel& m) {
    // Without a valid calculation the block is empty, so that reactions from an earlier state are
    // not shown as results.
    if (!m.results.valid) return {};
    const std::string header =
        "<TD>§§msg270§</TD><TD>§§msg327§ §§msg271§ (§§spcN§)</TD><TD>§§msg327§ §§msg272§ (§§spcN§)</TD>"
        "<TD>§§msg32§ §§msg271§ (§§spcNm§)</TD><TD>§§msg32§ §§msg272§ (§§spcNm§)</TD><TD>§§msg93§ (§§spcN§)</TD>";
    const double d = MomentDivisor(m);
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < m.Supports.size(); ++k) {
        const BeamSupport& s = m.Supports[k];
        // Decimals and moment divisor must stay those of ReactionLine, or the two reports would
        // give different figures for one support.
        rows.push_back({std::to_string(k + 1), FormatRounded(s.PF[0], 1), FormatRounded(s.PF[1], 1),
                        FormatRounded(s.PM[0] / d, 2), FormatRounded(s.PM[1] / d, 2), FormatRounded(s.PF[2], 1)});
    }
    return Table(header, rows);
}

}  // namespace Vypocet
