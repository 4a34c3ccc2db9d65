// The calculation page's result tabs, graph cursor and export buttons.

#include "shaft/result_tabs.h"

#include <algorithm>
#include <cmath>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "shaft/calculation.h"
#include "shaft/graph_drawing.h"
#include "shaft/picture_graph_canvas.h"
#include "shaft/shell_messages.h"
#include "shaft/text_report.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/shell.h"

namespace Vypocet {

// Rounds a position along the shaft to the nearest of the points 0..ndx. Adding 0.49 instead of
// 0.5 sends an exact half down: with ndx 100 and length 200, x = 51 gives 25.5 + 0.49 and so point
// 25, while x = 51.1 gives point 26.
int GraphCursorIndex(int ndx, double length, double x) {
    // Written as a negated comparison so that a NaN length also ends here, as a zero or negative
    // one does, before the division.
    if (ndx < 1 || !(length > 0)) return 0;
    double i = std::floor(ndx * x / length + 0.49);
    // A mouse position left or right of the shaft ends at the first or last point.
    return static_cast<int>(std::clamp(i, 0.0, static_cast<double>(ndx)));
}

// The factor from the stored value to the displayed one. It belongs with the units in UnitLabel:
// 1000 goes with the "E-3" prefix of tab 5, and 1e6 with the microinches of tab 6, so a change in
// one needs the same change in the other.
double GraphScale(int tab, bool inch) {
    if (tab == 5) return 1000;
    if (tab == 6) return inch ? 1e6 : 1000;
    return 1;
}

std::string GraphReadout(int tab, double value, bool inch) {
    if (tab == 5 || tab == 6) return StringsUtils::FormatRounded(value * GraphScale(tab, inch), 4);
    return StringsUtils::FormatRounded(value, 3);
}

// One "x,value" line for each of the ndx + 1 points, both numbers cut to single precision. The
// text is empty when there are no points or when the values do not match the result points one to
// one, as At needs them paired.
std::string GraphFileText(const ShaftResults& r, const std::vector<double>& values, double scale) {
    std::string text;
    if (r.ndx < 1 || values.size() != r.ResultX.size()) return text;
    for (int k = 0; k <= r.ndx; ++k) {
        // The last point takes the length itself, since multiplying and dividing by ndx may miss
        // the shaft's end by a rounding error.
        double x = k == r.ndx ? r.ShaftLength : r.ShaftLength * k / r.ndx;
        text += vbrt::Str(static_cast<float>(x)) + "," + vbrt::Str(static_cast<float>(scale * r.At(values, x))) + "\r\n";
    }
    return text;
}

}  // namespace Vypocet

namespace {

// Tabs count from 1. Tabs 3 to 12 are graphs, and the plane options show only up to tab 8.
constexpr int kTabInput = 1, kTabResults = 2, kTabLastGraph = 12, kTabLastPlaneGraph = 8;
constexpr int kMsgReportFileNotWritten = 906;

std::string TabMsg(int n) { return MultiMsg::GetProgramMessage(n); }

}  // namespace

// Takes the window's control of that name if it has the type asked for, and otherwise makes one
// and keeps it in own_. The reference stays good when own_ grows, because own_ holds pointers and
// the control itself does not move.
template <class T>
T& ResultTabs::Ensure(const char* name, forms::Control* container) {
    if (auto* found = dynamic_cast<T*>(window_.TryFindControl(name))) return *found;
    auto made = std::make_unique<T>(window_, name, container);
    T& control = *made;
    own_.push_back(std::move(made));
    return control;
}

// The control members are references filled by Ensure, which uses window_ and own_, so both must
// be declared before them in the class. The handlers below capture this, so the object has to
// outlive their use by the window.
ResultTabs::ResultTabs(forms::Form& window, ShaftModel& model, ShaftResults& results, ShaftGraphs& graphs,
                       std::function<bool()> calculate)
    : window_(window), model_(model), results_(results), graphs_(graphs), calculate_(std::move(calculate)),
      CalcTab(Ensure<forms::TabStrip>("CalcTab")),
      FrameInput(Ensure<forms::Frame>("FrameInput")),
      FrameOutput(Ensure<forms::Frame>("FrameOutput")),
      FrameGraf(Ensure<forms::Frame>("FrameGraf")),
      txtReport(Ensure<forms::TextBox>("txtReport", &FrameOutput)),
      TextGrafX(Ensure<forms::TextBox>("TextGrafX", &FrameGraf)),
      TextGrafVal(Ensure<forms::TextBox>("TextGrafVal", &FrameGraf)),
      PictureGraf(Ensure<forms::PictureBox>("PictureGraf", &FrameGraf)),
      PictureShaft(Ensure<forms::PictureBox>("PictureShaft")),
      HScroll1(Ensure<forms::HScrollBar>("HScroll1", &FrameGraf)),
      lblValUnit(Ensure<forms::Label>("lblValUnit", &FrameGraf)),
      CmDialog1(Ensure<forms::CommonDialog>("CmDialog1")) {
    while (CalcTab.Count() < kTabLastGraph) CalcTab.Add();
    // The graph made here gets the design size of the window's graph.
    for (const auto& own : own_)
        if (own.get() == &PictureGraf) PictureGraf.Move(120, 360, 10335, 1455);
    PictureGraf.SetBorderStyle(0);
    PictureGraf.SetAutoRedraw(true);
    TextGrafX.SetLocked(true);
    TextGrafVal.SetLocked(true);
    txtReport.SetLocked(true);
    FrameOutput.SetVisible(false);
    FrameGraf.SetVisible(false);
    HScroll1.SetMin(0);

    CalcTab.OnClick = [this] { ShowSelectedTab(); };
    // The scroll bar holds the cursor's position: keys and mouse only change its value, and this
    // handler moves the line and the readouts.
    HScroll1.OnChange = [this] { MoveCursor(); };
    PictureGraf.OnKeyDown = [this](int& key, int& shift) { GraphKeyDown(key, shift); };
    PictureGraf.OnMouseDown = [this](int button, int, double x, double) { GraphMouse(button, x); };
    PictureGraf.OnMouseMove = [this](int button, int, double x, double) { GraphMouse(button, x); };
    PictureGraf.OnMouseUp = [this](int, int, double, double) { window_.SetMousePointer(forms::vbDefault); };
    for (int i = 0; i <= 2; ++i)
        if (auto* option = dynamic_cast<forms::OptionButton*>(window_.TryFindControl("OptionRovina", i)))
            option->OnClick = [this, i] { PlaneClick(i); };
    if (auto* button = dynamic_cast<forms::CommandButton*>(window_.TryFindControl("cmdReport")))
        button->OnClick = [this] { SaveReport(); };
    if (auto* button = dynamic_cast<forms::CommandButton*>(window_.TryFindControl("cmdSaveGraf")))
        button->OnClick = [this] { SaveGraph(); };
}

ResultTabs::~ResultTabs() = default;

int ResultTabs::SelectedTab() const { return CalcTab.SelectedIndex(); }

// The scroll bar's point (0..ndx) of a result point.
int ResultTabs::PointOfResult(int index) const {
    // An index without a result point, such as one from an empty result, puts the cursor at the
    // shaft's start.
    if (index < 0 || index >= static_cast<int>(results_.ResultX.size())) return 0;
    return Vypocet::GraphCursorIndex(results_.ndx, results_.ShaftLength, results_.ResultX[index]);
}

void ResultTabs::ComputeTab(int tab) { Vypocet::ComputeTabGraph(tab, model_, results_, graphs_); }

// The window's own unit labels come first, and the numbered messages serve only when a label is
// not there.
std::string ResultTabs::UnitLabel(int tab) const {
    const bool inch = model_.IsInch();
    auto caption = [this](int index, int mm, int in) {
        if (auto* label = dynamic_cast<forms::Label*>(window_.TryFindControl("lblJednotka", index))) return label->Caption();
        return TabMsg(model_.IsInch() ? in : mm);
    };
    switch (tab) {
    case 3: return caption(5, 116, kMsgInchForce);
    case 4: return caption(7, 114, 239);
    case 5: return "E-3 " + TabMsg(120);
    case 6: return inch ? "µin" : TabMsg(113);
    case 12: return caption(9, 4, 238);
    default: return TabMsg(inch ? 241 : 115);
    }
}

// Brings up the frame of the selected tab. Results are calculated on demand here: a tab beyond the
// input one runs the calculation if the results are not valid, then computes its graph, sets the
// cursor and shows the frame last.
void ResultTabs::ShowSelectedTab() {
    const int tab = SelectedTab();
    if (tab <= kTabInput) {
        FrameGraf.SetVisible(false);
        FrameOutput.SetVisible(false);
        FrameInput.SetVisible(true);
        FrameInput.ZOrder(0);
        return;
    }
    if (!results_.CalcValid && calculate_) calculate_();
    // Tested again because the calculation may have failed or may not be set; the user then
    // returns to the input tab.
    if (!results_.CalcValid) {
        CalcTab.Select(kTabInput);
        return;
    }
    if (tab == kTabResults) {
        // Must run before the lines below, which read the index of the greatest stress and build
        // the text from the same graphs.
        Vypocet::ComputeReducedStressGraph(model_, results_, graphs_);
        HScroll1.SetMax(results_.ndx);
        HScroll1.SetValue(PointOfResult(graphs_.SigmaMaxIndex));
        FrameInput.SetVisible(false);
        FrameGraf.SetVisible(false);
        txtReport.SetText(ResultsText());
        FrameOutput.SetVisible(true);
        FrameOutput.ZOrder(0);
        return;
    }
    ComputeTab(std::min(tab, kTabLastGraph));
    HScroll1.SetMax(results_.ndx);
    // Tabs 6, 7 and 11 start at their maximum, while the other graphs keep the cursor where it
    // was.
    if (tab == 6) HScroll1.SetValue(PointOfResult(graphs_.GraphMaxIndex));
    if (tab == 7) HScroll1.SetValue(PointOfResult(graphs_.BendingMaxIndex));
    if (tab == 11) HScroll1.SetValue(PointOfResult(graphs_.SigmaMaxIndex));
    lblValUnit.SetCaption(UnitLabel(tab));
    for (int i = 0; i <= 2; ++i)
        if (auto* option = dynamic_cast<forms::OptionButton*>(window_.TryFindControl("OptionRovina", i))) {
            option->SetVisible(tab <= kTabLastPlaneGraph);
            // The plane drawn is the one marked; marking it from here draws nothing more.
            if (i == graphs_.GraphPlane && !option->Value()) {
                markingPlane_ = true;
                option->SetValue(true);
                markingPlane_ = false;
            }
        }
    DrawGraf(PictureGraf);
    // Called directly because an unchanged scroll value would bring no change event, leaving the
    // new graph without a cursor and with old readouts.
    MoveCursor();
    FrameInput.SetVisible(false);
    FrameOutput.SetVisible(false);
    FrameGraf.SetVisible(true);
    FrameGraf.ZOrder(0);
    // With the focus on the graph, the arrow keys reach GraphKeyDown.
    if (window_.Visible()) PictureGraf.SetFocus();
}

void ResultTabs::DrawGraf(forms::PictureBox& picture) {
    // MoveCursor leaves the box with the XOR pen, which would spoil a graph drawn over the old
    // one.
    picture.SetDrawMode(forms::vbCopyPen);
    PictureGraphCanvas canvas(picture);
    // Taking the horizontal range from the shaft picture puts each graph point under the same
    // place on the shaft.
    if (AlignWithShaft && PictureShaft.ScaleWidth() != 0) {
        double left = PictureShaft.ScaleLeft();
        Vypocet::DrawGraph(canvas, model_, results_, graphs_.GraphValues, left, left + PictureShaft.ScaleWidth());
    } else {
        Vypocet::DrawGraph(canvas, model_, results_, graphs_.GraphValues);
    }
    // The new graph no longer holds the old cursor line, so the next MoveCursor must not try to
    // erase it. Drawing into another box leaves the cursor's state alone.
    if (&picture == &PictureGraf) cursorShown_ = false;
}

void ResultTabs::MoveCursor() {
    const int v = HScroll1.Value();
    // The reverse of GraphCursorIndex: point 25 of 100 on a length of 200 is x = 50.
    const double x = results_.ndx > 0 ? results_.ShaftLength * v / results_.ndx : 0;
    const int tab = SelectedTab();
    // Values that do not match the result points read as 0 rather than being looked up.
    double value = graphs_.GraphValues.size() == results_.ResultX.size() ? results_.At(graphs_.GraphValues, x) : 0;
    TextGrafVal.SetText(Vypocet::GraphReadout(tab, value, model_.IsInch()));
    TextGrafX.SetText(StringsUtils::FormatRounded(x, 4));
    // The cursor is drawn with the XOR pen: drawing it again where it stood erases it.
    const double top = PictureGraf.ScaleTop(), bottom = PictureGraf.ScaleTop() + PictureGraf.ScaleHeight();
    const forms::Color green = forms::RGB(0, 255, 0);
    PictureGraf.SetDrawMode(forms::vbXorPen);
    PictureGraf.SetDrawWidth(1);
    if (cursorShown_) PictureGraf.Line(cursorX_, top, cursorX_, bottom, green);
    PictureGraf.Line(x, top, x, bottom, green);
    cursorX_ = x;
    cursorShown_ = true;
}

void ResultTabs::GraphKeyDown(int& key, int& shift) {
    const int step = (shift & forms::vbCtrlMask) ? 10 : 1;
    // A step that would pass the end is not taken at all: at 95 of 100, Ctrl+Right stays at 95.
    if (key == forms::vbKeyLeft && HScroll1.Value() >= HScroll1.Min() + step) HScroll1.SetValue(HScroll1.Value() - step);
    if (key == forms::vbKeyRight && HScroll1.Value() <= HScroll1.Max() - step) HScroll1.SetValue(HScroll1.Value() + step);
}

void ResultTabs::GraphMouse(int button, double x) {
    if (button != forms::vbLeftButton) return;
    HScroll1.SetValue(Vypocet::GraphCursorIndex(results_.ndx, results_.ShaftLength, x));
    window_.SetMousePointer(forms::vbSizeWE);
}

void ResultTabs::PlaneClick(int index) {
    // Set while ShowSelectedTab marks the option itself; without this test the marking could start
    // ShowSelectedTab again from within.
    if (markingPlane_) return;
    graphs_.GraphPlane = index;
    if (SelectedTab() <= kTabLastPlaneGraph) ShowSelectedTab();
}

std::string ResultTabs::ResultsText() const { return Vypocet::BuildResultsText(model_, results_, graphs_); }

// Writes the shown text to a fixed file name, so each report replaces the one before. True means
// that the file was written, and does not tell whether Notepad opened.
bool ResultTabs::SaveReport() {
    const std::string path = Common::GetTempFolder() + "temp.txt";
    if (!win::writeFileAtomic(path, txtReport.Text() + "\r\n")) {
        ShellCalcMessages().Warning(kMsgReportFileNotWritten, 0, " " + path);
        return false;
    }
    ShellExecuteA(nullptr, nullptr, "notepad.exe", path.c_str(), nullptr, SW_SHOWNORMAL);
    return true;
}

bool ResultTabs::SaveGraph() {
    CmDialog1.FileName = "*.dat";
    CmDialog1.DefaultExt = "dat";
    CmDialog1.Filter = "*.dat|*.dat";
    try {
        CmDialog1.ShowSave();
        // An asterisk means that the name is still the pattern set above, so no file was chosen.
        if (CmDialog1.FileName.find('*') != std::string::npos) return false;
        // In the units the window shows the graph in.
        return win::writeFileAtomic(CmDialog1.FileName,
                                    Vypocet::GraphFileText(results_, graphs_.GraphValues,
                                                           Vypocet::GraphScale(SelectedTab(), model_.IsInch())));
    } catch (const std::exception&) {
        return false;
    }
}
