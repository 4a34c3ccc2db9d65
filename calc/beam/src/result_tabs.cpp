// The main window's picture and result tabs.

#include "beam/result_tabs.h"

#include "beam/calculation.h"
#include "beam/result_graphs.h"
#include "beam/result_summary.h"
#include "forms/app.h"
#include "forms/keys.h"
#include "forms/picture.h"
#include "shell/common.h"
#include "shell/html_report.h"
#include "shell/input_controls.h"
#include "shell/skip_step.h"
#include "shell/tools0.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

// Connects the main window's controls to the beam model, its picture and its result graphs. The
// constructor installs the handlers, which capture this object, so it must outlive their use. A
// tab change runs through TabClick, which calculates when the user comes from an input tab, fills
// the values of the chosen tab, and then draws the graph or writes the summary. The scroll bar
// holds the position read out: keys and mouse only move it, and its change event updates the
// read-out and the cursor. The window's RememberedTab tells where the user came from.
BeamResultTabs::BeamResultTabs(frmBeamMain& window, BeamModel& model)
    : window_(window), model_(model), picture_(window.PictureBeam, model, *this) {
    Install();
}

void BeamResultTabs::Install() {
    frmBeamMain& w = window_;
    w.hooks.drawBeam = [this] { picture_.DrawBeam(); };
    w.hooks.calc = [this](int index) { CalcClick(index); };
    w.hooks.drawGraf = [this] { DrawGraf(window_.PictureGraf); };
    w.hooks.initCalc = [this] { InitCalc(); };
    w.hooks.calculate = [this](bool requested) { return Calculate(requested); };
    // The box being edited is left (and stores its value) before the tab changes.
    w.TabStrip1.OnBeforeClick = [this](int&) {
        if (window_.Enabled()) SkipStep([&] { window_.TabStrip1.SetFocus(); });
    };
    w.TabStrip1.OnClick = [this] { TabClick(); };
    w.OptionRovina.OnEach([this](forms::OptionButton& option) {
        const int k = option.Index();
        option.OnClick = [this, k] {
            // TabClick marks the plane's button itself, and that would come back here and start a
            // second drawing from within the first.
            if (markingPlane_) return;
            plane_ = k;
            // The plane is already stored above, so a tab that is not redrawn here still gets it
            // the next time TabClick runs.
            if (window_.TabStrip1.SelectedIndex() < 10) TabClick();
        };
    });
    w.HScroll1.OnChange = [this] { ReadOut(); };
    w.PictureGraf.OnKeyDown = [this](int& key, int& shift) {
        forms::HScrollBar& s = window_.HScroll1;
        const int next = ResultGraphs::KeyStep(s.Value(), s.Min(), s.Max(), key, shift);
        // The new value reaches the read-out through the scroll bar's change event, so nothing is
        // drawn here.
        if (next != s.Value()) s.SetValue(next);
    };
    // Shared by mouse down and mouse move, so a click and a drag place the cursor alike; a move
    // without the left button held does nothing.
    auto follow = [this](int button, double x) {
        if (button != forms::vbLeftButton) return;
        window_.HScroll1.SetValue(ResultGraphs::IndexAtMouse(model_, x));
        window_.PictureGraf.SetMousePointer(forms::vbSizeWE);
    };
    w.PictureGraf.OnMouseDown = [follow](int button, int, double x, double) { follow(button, x); };
    w.PictureGraf.OnMouseMove = [follow](int button, int, double x, double) { follow(button, x); };
    w.PictureGraf.OnMouseUp = [this](int, int, double, double) { window_.PictureGraf.SetMousePointer(forms::vbDefault); };
    w.cmdSaveGraf.OnClick = [this] { ResultGraphs::SaveGraphData(window_.CmDialog1, model_, messages_); };
    w.PictureBeam.OnMouseDown = [this](int b, int s, double x, double y) { picture_.MouseDown(b, s, x, y); };
    w.PictureBeam.OnMouseMove = [this](int b, int s, double x, double y) { picture_.MouseMove(b, s, x, y); };
    w.PictureBeam.OnMouseUp = [this](int b, int s, double x, double y) { picture_.MouseUp(b, s, x, y); };
    w.TextNdx.OnGotFocus = [this] { Tools0::SelectAllText(window_.TextNdx); };
    w.TextNdx.OnKeyPress = [this](int& key) {
        if (key == ' ') {
            // Clearing the key keeps the space itself out of the box, where only a number belongs.
            key = 0;
            SuggestSampleCount();
            return;
        }
        Tools3::FilterIntegerKey(window_.TextNdx, key);
    };
    w.TextNdx.OnLostFocus = [this] {
        bool beep = false;
        // The last accepted text goes in with the new one. What comes back is put in the box, in
        // acceptedNdx_ and in the model, so the three agree after the box is left.
        const std::string text = ResultGraphs::AcceptSampleCount(window_.TextNdx.Text(), acceptedNdx_, beep);
        if (beep) Common::BeepUnlessQuiet();
        window_.TextNdx.SetText(text);
        acceptedNdx_ = text;
        model_.NdxText = text;
    };
    w.cmdNdx.OnClick = [this] { SuggestSampleCount(); };
}

int BeamResultTabs::SelectedTab() { return window_.TabStrip1.SelectedIndex(); }

void BeamResultTabs::PickElement(int element) {
    model_.CurrentElement = static_cast<int16_t>(element);
    SkipStep([&] { window_.ComboID.SetFocus(); });
    SkipStep([&] {
        window_.ComboID.SetTag("1");
        window_.ComboID.SetText(std::to_string(element));
        window_.ComboID.SetTag("");
    });
    window_.ShowCurrE();
}

// A new index is only set in the list, and the rest is left to the list's own handling of the
// change. When the index already stands there is no change to react to, so the model, the fields
// and the picture are brought up to date here.
void BeamResultTabs::PickSupport(int index) {
    if (window_.ComboPID.ListIndex() != index) {
        window_.ComboPID.SetListIndex(index);
        return;
    }
    model_.CurrentSupport = static_cast<int16_t>(index);
    window_.ShowCurrP();
    picture_.DrawBeam();
}

// Works as PickSupport does, for the loads.
void BeamResultTabs::PickLoad(int index) {
    if (window_.ComboZID.ListIndex() != index) {
        window_.ComboZID.SetListIndex(index);
        return;
    }
    model_.CurrentLoad = static_cast<int16_t>(index);
    window_.ShowCurrZ();
    picture_.DrawBeam();
}

bool BeamResultTabs::Calculate(bool requested) {
    // Read straight from the box, because a calculation may start while the box still has the
    // focus and its lost-focus handler has not run.
    model_.NdxText = window_.TextNdx.Text();
    BeamShellMessages said(true);
    // On failure the scroll bar keeps its old range. The flag only chooses which message object
    // the calculation reports to.
    if (!Vypocet::CalculateBeam(model_, requested ? said : messages_)) return false;
    SkipStep([&] {
        window_.HScroll1.SetMin(0);
        // Both ends count: with ndx = 100 the bar has 101 positions, 0 to 100.
        window_.HScroll1.SetMax(model_.results.ndx);
    });
    return true;
}

// All graph tabs share one frame, so every tab number from the first graph on shows FrameGraf.
void BeamResultTabs::ShowFrames(int tab) {
    window_.FrameBeam.SetVisible(tab == frmBeamMain::kTabBeam);
    window_.FrameInput.SetVisible(tab == frmBeamMain::kTabInput);
    window_.FrameOutput.SetVisible(tab == frmBeamMain::kTabResult);
    window_.FrameGraf.SetVisible(tab >= frmBeamMain::kTabFirstGraph);
}

// The order matters: edits of the elements are taken over first, then the calculation runs, then
// the tab's values are filled, and only then is anything drawn from them. RememberedTab is written
// last, since the steps before need the previous tab.
void BeamResultTabs::TabClick() {
    frmBeamMain& w = window_;
    if (!w.Enabled()) return;
    const int i = w.TabStrip1.SelectedIndex();
    const int p = w.RememberedTab;
    if (i == frmBeamMain::kTabBeam) {
        ShowFrames(i);
        w.SetTextBetaState();
        picture_.DrawBeam();
    } else if (i == frmBeamMain::kTabInput) {
        ShowFrames(i);
        if (p == frmBeamMain::kTabBeam) w.SyncInputWithElements();
        picture_.DrawBeam();
    } else {
        if (p == frmBeamMain::kTabBeam) w.SyncInputWithElements();
        // Moving from one result tab to another keeps the results; only arriving from the beam or
        // input tab calculates again.
        if (p < frmBeamMain::kTabResult) {
            picture_.DrawBeam();
            if (!Calculate()) {
                // Back to the input tab the user came from; its Click runs and is remembered.
                w.TabStrip1.Select(p);
                return;
            }
        }
        // Must come before the summary and DrawGraf, which read the model's results.
        ResultGraphs::FillTabValues(model_, i, plane_, messages_);
        if (i == frmBeamMain::kTabResult) {
            // With KeepViewOnCalc set the summary text is still renewed, but the frame the user is
            // looking at stays.
            if (!w.KeepViewOnCalc) ShowFrames(i);
            w.txtReport.SetText(Vypocet::BuildResultSummary(model_));
        } else {
            w.lblValUnit.SetCaption(ResultGraphs::ValueUnitCaption(model_, i));
            const int index = ResultGraphs::InitialIndex(model_, i);
            DrawGraf(w.PictureGraf);
            for (int k = 0; k < 3; ++k) w.OptionRovina(k).SetVisible(ResultGraphs::TabHasPlanes(i));
            if (!w.OptionRovina(plane_).Value()) {
                // The plane shown is marked (XY when the window opens) without drawing again.
                markingPlane_ = true;
                w.OptionRovina(plane_).SetValue(true);
                markingPlane_ = false;
            }
            // A changed value calls ReadOut through the change event. An unchanged value raises
            // none, and a negative index means there is no position to go to, so ReadOut is then
            // called directly; otherwise the freshly drawn graph would have no cursor.
            if (index >= 0 && index != w.HScroll1.Value())
                w.HScroll1.SetValue(index);
            else
                ReadOut();
            ShowFrames(i);
            SkipStep([&] { w.PictureGraf.SetFocus(); });
        }
    }
    w.RememberedTab = i;
}

void BeamResultTabs::CalcClick(int) {
    if (Calculate()) {
        // With the result tab already selected, selecting it again would be no change, so its
        // click is run by hand.
        if (window_.TabStrip1.SelectedIndex() == frmBeamMain::kTabResult)
            TabClick();
        else
            window_.TabStrip1.Select(frmBeamMain::kTabResult);
    }
    // Keeping the view holds for the one Calc a caller asked it for.
    window_.KeepViewOnCalc = false;
}

void BeamResultTabs::DrawGraf(forms::PictureBox& pic) { ResultGraphs::DrawGraf(pic, model_, picture_); }

// Takes the position from the scroll bar, so the value, the x and the cursor belong to the same
// sample.
void BeamResultTabs::ReadOut() {
    frmBeamMain& w = window_;
    const int v = w.HScroll1.Value();
    const int tab = w.TabStrip1.SelectedIndex();
    w.TextGrafVal.SetText(ResultGraphs::ReadOutValue(model_, tab, v));
    w.TextGrafX.SetText(ResultGraphs::ReadOutX(model_, v));
    ResultGraphs::DrawCursor(w.PictureGraf, model_, v);
}

// Works from the summed length of all elements: lengths 200 and 300 ask for a count for 500. A
// count of zero or less leaves the box as it was.
void BeamResultTabs::SuggestSampleCount() {
    double length = 0;
    for (const BeamElement& e : model_.Elements) length += e.L;
    const int count = ResultGraphs::SuggestedSampleCount(length);
    if (count <= 0) return;
    window_.TextNdx.SetText(std::to_string(count));
    // Text set from code does not pass through the lost-focus handler, so the accepted text and
    // the model are updated here.
    acceptedNdx_ = window_.TextNdx.Text();
    model_.NdxText = acceptedNdx_;
}

// Replaces all supports and loads by a starting set: a support at the start of the first element,
// one at the end of the last, and a load in the middle of the first. With a first element 200 long
// the load stands at 100. Element numbers count from 1, the vectors from 0.
void BeamResultTabs::InitCalc() {
    if (model_.Elements.empty()) return;
    model_.Supports.assign(2, BeamSupport{});
    model_.Loads.assign(1, BeamLoad{});
    model_.Loads[0].ZShaftID = 1;
    model_.Loads[0].ZXrel = model_.Element(1).L / 2;
    model_.Supports[0].PShaftID = 1;
    model_.Supports[0].axial = 1;
    model_.Supports[1].PShaftID = static_cast<int16_t>(model_.ElementCount());
    model_.Supports[1].PXrel = model_.Element(model_.ElementCount()).L;
    SuggestSampleCount();
    SkipStep([&] { window_.ComboPID.SetListIndex(0); });
    SkipStep([&] { window_.ComboZID.SetListIndex(0); });
}

std::string BeamResultTabs::ReportPlane(int tab) const {
    if (!ResultGraphs::TabHasPlanes(tab)) return {};
    return Tools3::StripAmpersand(window_.OptionRovina(plane_).Caption());
}

// Takes PICBEAM or three characters followed by a graph tab's number, and gives the img tag, or an
// empty text when there is no such graph or no valid result. The name must have at least three
// characters, since substr throws on a shorter one.
std::string BeamResultTabs::ReportPicture(const std::string& name) {
    forms::PictureBox* picture = nullptr;
    std::string file, alt;
    if (name == "PICBEAM") {
        picture = &window_.PictureBeam;
        file = "BEAM.BMP";
        alt = window_.TabStrip1.Tabs(frmBeamMain::kTabBeam).Caption;
    } else {
        const std::string number = name.substr(3);
        const int tab = static_cast<int>(vbrt::Val(number));
        // Turning the number back into text rejects anything but its plain form: "07" reads as 7,
        // which prints as "7" and does not match.
        if (number != std::to_string(tab) || tab < ResultGraphs::kFirstGraphTab || tab > ResultGraphs::kLastGraphTab)
            return "";
        if (!model_.results.valid) return "";
        // Drawn in a separate box of the same size and background, so the graph on screen is left
        // alone.
        forms::PictureBox& graph = window_.picTMP;
        graph.SetBackColor(window_.PictureGraf.BackColor());
        graph.Move(graph.Left(), graph.Top(), window_.PictureGraf.Width(), window_.PictureGraf.Height());
        // FillTabValues puts this tab's values into the shared results; the copy brings back those
        // of the tab on screen once the picture is drawn.
        const BeamResults shown = model_.results;
        ResultGraphs::FillTabValues(model_, tab, plane_, messages_);
        DrawGraf(graph);
        model_.results = shown;
        picture = &graph;
        file = "GRAPH" + std::to_string(tab) + ".BMP";
        alt = window_.TabStrip1.Tabs(tab).Caption;
        const std::string plane = ReportPlane(tab);
        if (!plane.empty()) alt += " " + plane;
    }
    const forms::Picture image = picture->GetImage();
    // Beside the page, put in place with it; an error fails the report.
    const std::string link = HTML::SaveReportPicture(image, file);
    // The size of the picture saved (a box's border is not part of it).
    const double width = image.Width();
    const double height = image.Height();
    return "<img src=\"" + link + "\" alt=\"" + alt + "\" border=0 width=" + vbrt::CStr(width) +
           " height=" + vbrt::CStr(height) + ">";
}
