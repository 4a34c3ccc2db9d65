// The HTML report's values, tables and pictures of the shaft program.

#include "shaft/html_report.h"

#include <algorithm>
#include <cmath>

#include "forms/app.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture.h"
#include "forms/picturebox.h"
#include "shaft/calculation.h"
#include "shaft/graph_drawing.h"
#include "shaft/sections.h"
#include "shaft/picture_graph_canvas.h"
#include "shell/html_report.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace {

// The in^4 unit: the report's own number, as 254 is the first half of the unit question.
constexpr int kMsgInchPow4 = 908;
// 252, 253 and 263 are the main window's thread kinds and centring tooltip.
constexpr int kMsgInchPow2 = 909;
constexpr int kMsgInchPow3 = 910;
// The result tabs' captions are messages 153 + tab; the graphs of tabs 3 to 8 have a plane.
constexpr int kMsgTabCaptions = 153, kLastPlaneGraph = 8;
// Design size of the graph picture, twips.
constexpr double kGraphWidth = 10335, kGraphHeight = 1455;

std::string Msg(int n) { return MultiMsg::GetProgramMessage(n); }
std::string R(double value, int decimals) { return StringsUtils::FormatRounded(value, decimals); }

// "§§" becomes the mark start, every other "§" the mark end.
std::string WithMarks(std::string text) {
    const std::string start = HTML::GetMarkStart(), end = HTML::GetMarkEnd();
    std::string out;
    // Each branch moves i by the bytes it consumed. The section sign takes two bytes in UTF-8, so
    // a pair is four, and any other byte is copied singly, which leaves multi-byte letters such as
    // µ intact.
    for (size_t i = 0; i < text.size();) {
        // The pair must be tested before the single sign, or a mark start would come out as two
        // mark ends.
        if (text.compare(i, 4, "§§") == 0) {
            out += start;
            i += 4;
        } else if (text.compare(i, 2, "§") == 0) {
            out += end;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The table is left open here; each caller adds its rows and the closing TABLE tag.
std::string TableStart(const std::string& headings) { return "<TABLE class=\"ta\">\r\n<TR>" + headings + "</TR>\r\n"; }

// Each cell closes the one before it and the return closes the last, so the row is well formed
// even with no cells. The cells must follow the order of the headings given to TableStart, after
// the number.
std::string ReportRow(int number, const std::vector<std::string>& cells) {
    std::string row = "<TR><TD>" + std::to_string(number);
    for (const std::string& cell : cells) row += "</TD><TD align=center>" + cell;
    return row + "</TD></TR>\r\n";
}

}  // namespace

ShaftReportMarks::ShaftReportMarks(ShaftModel& model, ShaftResults& results, ShaftGraphs& graphs, forms::Form& mainWindow)
    : model_(model), results_(results), graphs_(graphs), window_(mainWindow) {}

// Defined here, where the full PictureBox type is included, because the owned graph picture is
// destroyed with this object.
ShaftReportMarks::~ShaftReportMarks() = default;

std::string ShaftReportMarks::UnitMessage(int mm, int in) const { return Msg(model_.IsInch() ? in : mm); }

// The text box wins over the model, so the report repeats what the window shows, even if the box
// is empty. The fallback number is used only when no text box has that name.
std::string ShaftReportMarks::ControlText(const char* name, double fallback) const {
    if (auto* box = dynamic_cast<forms::TextBox*>(window_.TryFindControl(name))) return box->Text();
    return vbrt::CStr(fallback);
}

// Resolves one named value of the report. The colour is reset to 0 on every call, whatever the
// name.
std::string ShaftReportMarks::Value(const std::string& name, int16_t& colour) {
    colour = 0;
    if (name == "MAT01") {
        auto* box = dynamic_cast<forms::TextBox*>(window_.TryFindControl("txtMat"));
        return box ? box->Text() : model_.Material;
    }
    if (name == "MAT02") return ControlText("TextE", model_.E);
    if (name == "MAT03") return ControlText("TextG", model_.G);
    if (name == "MAT04") return ControlText("TextRo", model_.Density);
    // The shaft's length is the sum over the outer elements, which are numbered from 1; without
    // elements it is 0.
    if (name == "SHAFT1") {
        double length = 0;
        for (int i = 1; i <= model_.OuterCount; ++i) length += model_.Outer(i).l();
        return vbrt::CStr(length);
    }
    if (name == "SHAFT2") return std::to_string(model_.OuterCount);
    if (name == "RES01") return R(graphs_.SigmaMax, 1);
    if (name == "RES01N") return Vypocet::HasFeatureLeftOutOfTheSection(model_) ? Msg(kMsgNominalSection) : "";
    if (name == "RES02") return R(graphs_.Twist, 4);
    if (name == "RES04") return R(results_.ShaftMass, 3);
    if (name == "RES05") return R(Vypocet::GetMaxDeflection(model_, results_), 4);
    // An unknown name comes back between asterisks, so it stays visible in the report; Block gives
    // an empty text instead.
    return "*" + name + "*";
}

std::string ShaftReportMarks::Block(const std::string& name) {
    struct Unit {
        const char* name;
        int mm, in;
    };
    // Each unit has a message for millimetre models and one for inch models, and UnitMessage picks
    // between them. Names are compared whole, so "mm" does not catch "mm^2".
    static const Unit units[] = {{"N", 116, kMsgInchForce},      {"MPa", 115, 241},   {"Ro", 70, 246},     {"mm", 4, 238},
                                 {"mm^2", 76, kMsgInchPow2}, {"mm^3", 77, kMsgInchPow3},   {"mm^4", 78, kMsgInchPow4},
                                 {"Nm", 114, 239},     {"N/mm", 119, 242},  {"µm/N", 118, 243}, {"µm", 113, 280}};
    for (const Unit& u : units)
        if (name == u.name) return UnitMessage(u.mm, u.in);
    if (name == "Deg") return Tools3::StripAmpersand(Msg(80));
    if (name == "Kg") return Tools3::StripAmpersand(UnitMessage(204, 240));
    if (name == "Forces") return ForcesTable();
    if (name == "Supports") return SupportsTable();
    if (name == "Reactions") return ReactionsTable();
    if (name == "Plane") {
        std::string plane = "(";
        // The clamp keeps the message within the three planes: a plane of 5 reads as 2 and one of
        // -1 as 0.
        plane += Msg(kMsgPlaneXY + std::clamp(graphs_.GraphPlane, 0, 2));
        return plane + ")";
    }
    if (name == "PICSHAFT" || (name.size() > 3 && name.compare(0, 3, "PIC") == 0)) return Picture(name);
    return "";
}

std::string ShaftReportMarks::ForcesTable() const {
    // Moments are kept in N*mm or lbf*in, but shown per metre or foot: 1500 N*mm becomes 1.5 and
    // 24 lbf*in becomes 2. Forces and line loads are printed unscaled.
    const double k = model_.IsInch() ? 1.0 / 12 : 0.001;
    // Eleven headings, for the row number and the ten cells below; a column added to one must be
    // added to the other at the same place.
    std::string table = TableStart(
        "<TD>§§msg138§</TD><TD>§§msg139§</TD><TD>§§msg140§ (§§spcmm§)</TD>"
        "<TD>§§msg143§ §§msg271§ (§§spcN§)</TD><TD>§§msg143§ §§msg272§ (§§spcN§)</TD>"
        "<TD>§§msg144§ §§msg271§ (§§spcNm§)</TD><TD>§§msg144§ §§msg272§ (§§spcNm§)</TD>"
        "<TD>§§msg145§ §§msg271§ (§§spcN/mm§)</TD><TD>§§msg145§ §§msg272§ (§§spcN/mm§)</TD>"
        "<TD>§§msg146§ (§§spcN§)</TD><TD>§§msg147§ (§§spcNm§)</TD>");
    int number = 0;
    for (const LoadRecord& z : model_.Loads)
        // The place as the window gives it: the element and the position within it.
        table += ReportRow(++number, {std::to_string(z.ZShaftID), R(z.ZXrel, 5), R(z.ZF0, 3), R(z.ZF1, 3),
                                      R(k * z.ZM0, 2), R(k * z.ZM1, 2), R(z.ZQ0, 3), R(z.ZQ1, 3), R(z.ZF2, 3),
                                      R(k * z.ZM2, 2)});
    return WithMarks(table + "</TABLE>");
}

std::string ShaftReportMarks::SupportsTable() const {
    // The support's Pp is shown in millionths of an inch or thousandths of a millimetre per unit
    // of force, so 0.00002 in a millimetre model prints as 0.02.
    const double factor = model_.IsInch() ? 1e6 : 1000;
    auto* bearings = dynamic_cast<forms::ComboBox*>(window_.TryFindControl("ComboBear"));
    std::string table = TableStart(
        "<TD>§§msg138§</TD><TD>§§msg139§</TD><TD>§§msg140§ (§§spcmm§)</TD><TD>§§msg142§ (§§spcµm/N§)</TD>"
        "<TD>§§msg148§</TD><TD>§§msg150§</TD>");
    int number = 0;
    for (const SupportRecord& p : model_.Supports) {
        // TypID is the index into the window's bearing list. Without that list, or with a negative
        // index, the bare number is printed.
        std::string bearing = bearings && p.TypID >= 0 ? bearings->List(p.TypID) : std::to_string(p.TypID);
        table += ReportRow(++number, {std::to_string(p.PShaftID), R(p.PXrel, 5), R(factor * p.Pp, 7), bearing,
                                Msg(p.axial != 0 ? 277 : 278)});
    }
    return WithMarks(table + "</TABLE>");
}

// The reactions as the text report has them, the resultant with its decimals too.
std::string ShaftReportMarks::ReactionsTable() const {
    // Without valid results there is not even a heading, so the block vanishes from the report.
    if (!results_.CalcValid) return "";
    std::string table = TableStart("<TD>§§msg138§</TD><TD>Rxy (§§spcN§)</TD><TD>Rxz (§§spcN§)</TD><TD>R (§§spcN§)</TD>"
                                   "<TD>Raxial (§§spcN§)</TD>");
    int number = 0;
    // The resultant is formed from the unrounded radial components, so 30 and 40 give 50; the
    // axial reaction PF2 stays out of it.
    for (const SupportRecord& p : model_.Supports)
        table += ReportRow(++number, {R(p.PF0, 1), R(p.PF1, 1), R(std::hypot(p.PF0, p.PF1), 1), R(p.PF2, 1)});
    return WithMarks(table + "</TABLE>");
}

// Gives the box the graphs are drawn on: the window's own picTMP if it has one, otherwise a hidden
// box made on first use and kept for later graphs. The caller only borrows it.
forms::PictureBox& ShaftReportMarks::GraphPicture() {
    if (auto* box = dynamic_cast<forms::PictureBox*>(window_.TryFindControl("picTMP"))) return *box;
    if (!ownGraphPicture_) {
        ownGraphPicture_ = std::make_unique<forms::PictureBox>(window_, "picTMP");
        ownGraphPicture_->SetVisible(false);
        ownGraphPicture_->SetBorderStyle(0);
        ownGraphPicture_->SetAutoRedraw(true);
    }
    return *ownGraphPicture_;
}

std::string ShaftReportMarks::Picture(const std::string& name) {
    forms::PictureBox* picture = nullptr;
    std::string file, alt;
    if (name == "PICSHAFT") {
        picture = dynamic_cast<forms::PictureBox*>(window_.TryFindControl("PictureShaft"));
        file = "SHAFT.BMP";
        alt = Msg(0);
    } else {
        int tab = static_cast<int>(vbrt::Val(name.substr(3)));
        // The number must survive the round trip through text, so "PIC05" and "PIC5x" are refused
        // although Val reads 5 from both. Only tabs 3 to 12 have a graph.
        if (name.substr(3) != std::to_string(tab) || tab < 3 || tab > 12) return "";
        if (!results_.CalcValid) return "";
        forms::PictureBox& graph = GraphPicture();
        auto* shown = dynamic_cast<forms::PictureBox*>(window_.TryFindControl("PictureGraf"));
        // The size is set before drawing, so that the graph matches the one on screen, or the
        // design size if the window has no PictureGraf.
        graph.Move(graph.Left(), graph.Top(), shown ? shown->Width() : kGraphWidth, shown ? shown->Height() : kGraphHeight);
        // The graph is computed for this tab first, as DrawGraph works from the values held in
        // graphs_.
        Vypocet::ComputeTabGraph(tab, model_, results_, graphs_);
        PictureGraphCanvas canvas(graph);
        Vypocet::DrawGraph(canvas, model_, results_, graphs_.GraphValues);
        picture = &graph;
        file = "GRAPH" + std::to_string(tab) + ".BMP";
        // The graph's tab caption, with its plane where the graph has one.
        alt = Msg(kMsgTabCaptions + tab);
        if (tab <= kLastPlaneGraph) alt += " " + Block("Plane");
    }
    // Reached without a picture only when the window has no PictureShaft box.
    if (!picture) return "";
    const forms::Picture image = picture->GetImage();
    // Beside the page, put in place with it; an error fails the report.
    const std::string link = HTML::SaveReportPicture(image, file);
    // The size of the picture saved (a box's border is not part of it).
    auto width = static_cast<float>(image.Width());
    auto height = static_cast<float>(image.Height());
    return "<img src=\"" + link + "\" alt=\"" + alt + "\" border=0 width=" + vbrt::CStr(width) +
           " height=" + vbrt::CStr(height) + ">";
}

namespace Vypocet {

// Finds the torque of largest magnitude within an element, with its sign. For an element from 100
// to 200 with torques of 50 at 0, -120 at 150 and 70 at 200, the sum starts at 50 and falls to
// -70, so the result is -70. On failure the torque is 0.
bool GetTorqueAtElement(const ShaftModel& m, const ShaftResults& r, int element, double& torque) {
    torque = 0;
    const ShaftLayout& lay = r.Layout;
    // Elements count from 1, so elementStart needs more than element entries. The layout must also
    // hold one station index per load, or it does not belong to the present loads.
    if (!r.CalcValid || element < 1 || element > m.OuterCount ||
        static_cast<int>(lay.elementStart.size()) <= element || lay.loadStation.size() != m.Loads.size())
        return false;
    const double start = lay.elementStart[element];
    // The last element ends at the shaft's length, the others where the next one starts.
    const double end = element < m.OuterCount && static_cast<int>(lay.elementStart.size()) > element + 1
                           ? lay.elementStart[element + 1]
                           : lay.length;
    // The torque just inside the element's start, then after every load within the element.
    std::vector<std::pair<double, double>> loads;  // position, torque
    for (size_t i = 0; i < m.Loads.size(); ++i) loads.emplace_back(lay.stations[lay.loadStation[i]], m.Loads[i].ZM2);
    // The running sum needs the loads in order of position; the stable sort keeps loads at the
    // same place in the model's order.
    std::stable_sort(loads.begin(), loads.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double running = 0;
    size_t k = 0;
    for (; k < loads.size() && loads[k].first <= start + lay.tolerance; ++k) running += loads[k].second;
    torque = running;
    // A load at the element's end, within the tolerance, is left to the next element, whose first
    // loop counts it.
    for (; k < loads.size() && loads[k].first < end - lay.tolerance; ++k) {
        running += loads[k].second;
        if (std::fabs(running) > std::fabs(torque)) torque = running;
    }
    return true;
}

}  // namespace Vypocet
