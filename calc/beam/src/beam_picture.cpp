// The beam picture: drawing to scale, picking and dragging supports and loads, and the graphs'
// reference lines.

#include "beam/beam_picture.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

#include "beam/calculation.h"
#include "forms/app.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "forms/runtime.h"
#include "vbrt/numbers.h"

namespace BeamPictureRules {

namespace {

// The grid of the drag and its reciprocal, by the beam length they start at.
struct GridRow {
    float from, grid, factor;
};
//                              from   grid    factor
constexpr GridRow kGrid[] = {{3500,  10,     0.1f},
                             {1400,  5,      0.2f},
                             {700,   2,      0.5f},
                             {350,   1,      1},
                             {140,   0.5f,   2},
                             {70,    0.2f,   5},
                             {35,    0.1f,   10},
                             {14,    0.05f,  20},
                             {7,     0.02f,  50},
                             {3.5f,  0.01f,  100},
                             {0,     0.005f, 200}};

// The rows run from the longest beam to the shortest, so the first match is the coarsest grid
// allowed: L = 1000 passes 3500 and 1400 and stops at 700, grid 2.
const GridRow& GridOf(float L) {
    for (const GridRow& row : kGrid)
        if (L >= row.from) return row;
    // Reached when no comparison holds, as for a negative length; the finest grid is then used.
    return kGrid[std::size(kGrid) - 1];
}

}  // namespace

float SnapGrid(float L) { return GridOf(L).grid; }

// Positions go down to the grid line, not to the nearest one: with L = 1000, x = 333 gives 166.5,
// floored to 166, and so 332.
float Snap(float x, float L) {
    const GridRow& row = GridOf(L);
    const float scaled = x * row.factor;
    return std::floor(scaled) * row.grid;
}

// Running sums of the lengths find the element. A joint belongs to the element on its left: with
// lengths 100 and 200, x = 100 is element 1 at 100 and x = 150 is element 2 at 50. Beyond the end
// the result is false and both outputs keep their values.
bool ElementAt(const BeamModel& m, float x, int16_t& element, double& position) {
    float sum = 0;
    for (int k = 1; k <= m.ElementCount(); ++k) {
        const float before = sum;
        sum = static_cast<float>(sum + m.Element(k).L);
        if (sum >= x) {
            element = static_cast<int16_t>(k);
            position = vbrt::Round(static_cast<double>(x) - before, 2);
            return true;
        }
    }
    return false;
}

int ElementUnder(const BeamModel& m, float x) {
    // Preset to the last element, which is therefore the answer for a click to the right of the
    // beam.
    int16_t element = static_cast<int16_t>(m.ElementCount());
    double position = 0;
    ElementAt(m, x, element, position);
    return element;
}

}  // namespace BeamPictureRules

namespace {

using forms::LineBox;

// Runs one drawing step; a failing step leaves the picture as far as it got.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

// The box, model and host are held by reference and must outlive the picture. MouseDown selects
// and may arm a drag, MouseMove writes the position into the model, and MouseUp has the host
// complete the move. DrawBeam provides the scale and sizes these steps use.
BeamPicture::BeamPicture(forms::PictureBox& box, BeamModel& model, BeamPictureHost& host)
    : box_(box), model_(model), host_(host) {}

void BeamPicture::DrawBeam() {
    BeamModel& m = model_;
    Step([this] { box_.Cls(); });
    double total = 0;
    for (const BeamElement& e : m.Elements) total += e.L;
    // Stored in the model because dragging and the graphs' reference lines take the beam's end
    // from it.
    m.TotalLength = total;
    const float L = static_cast<float>(total);
    // A beam without length has nothing to draw to scale.
    if (!(L > 0) || box_.Width() <= 0 || box_.Height() <= 0) return;
    // The height in beam units that gives both axes one scale. For L = 1000 and a box three times
    // as wide as high, 1050 units across need 350 units down.
    const float c = static_cast<float>(L * 1.05 * (box_.Height() / box_.Width()));
    // The top is positive and the bottom negative, so y grows upwards, the beam's axis is y = 0
    // and ScaleHeight is negative.
    Step([&] { box_.Scale(-0.025 * L, c / 2, 1.025 * L, -c / 2); });
    const float h = c / 13;
    const int tab = host_.SelectedTab();
    Step([&] {
        float start = 0;
        for (int k = 1; k <= m.ElementCount(); ++k) {
            const float end = static_cast<float>(start + m.Element(k).L);
            box_.Line(start, -h, end, h, forms::vbWindowText, LineBox::B);
            if (tab == 1 && k == m.CurrentElement) box_.Line(start, -h, end, h, forms::vbBlue, LineBox::B);
            start = end;
        }
    });
    Step([&] {
        box_.SetDrawStyle(forms::vbDashDot);
        box_.Line(-0.025 * L, 0, 1.025 * L, 0, forms::vbMagenta);
        box_.SetDrawStyle(forms::vbSolid);
    });
    if (tab >= 2) Step([this] { DrawSupportsAndLoads(); });
}

void BeamPicture::DrawSupportsAndLoads() {
    BeamModel& m = model_;
    // The symbols are placed by ZX and PX, which must be brought up to date from element and
    // relative position first.
    Vypocet::ComputeAbsolutePositions(m, host_.Messages(), true);
    // One pixel in beam units, negative like ScaleHeight: -350 units over 3000 twips at 15 twips
    // per pixel is -1.75. The drag threshold below is thus three pixels, 5.25, and the symbol size
    // about 38.9.
    const float p = static_cast<float>(box_.ScaleHeight() * forms::Screen().TwipsPerPixelY() / box_.Height());
    minMove_ = -3 * p;
    symbolSize_ = static_cast<float>(-box_.ScaleHeight() / 9);
    box_.SetForeColor(forms::vbWindowText);
    for (const BeamLoad& load : m.Loads) Step([&] { DrawLoadSymbol(static_cast<float>(load.ZX), p); });
    for (int i = 0; i < m.SupportCount(); ++i) Step([&] { DrawSupportSymbol(i, p); });
    // The selected load and support are drawn a second time, in blue over the first drawing.
    box_.SetForeColor(forms::vbBlue);
    if (host_.SelectedTab() == 2) {
        const int z = host_.CurrentLoad(), s = host_.CurrentSupport();
        if (z >= 0 && z < m.LoadCount()) Step([&] { DrawLoadSymbol(static_cast<float>(m.Loads[size_t(z)].ZX), p); });
        if (s >= 0 && s < m.SupportCount()) {
            Step([&] { DrawSupportSymbol(s, p); });
            host_.EnableAxialCheck(m.Supports[size_t(s)].axial == 0);
        }
    }
}

// The arrowhead is filled with nested outlines. Each tip is one pixel higher and each height two
// pixels less, so a height of 54.4 at 1.75 per pixel takes 16 outlines. The limit of 100 also ends
// the loop if a pixel measures zero and the height never shrinks.
void BeamPicture::DrawLoadSymbol(float x, float p) {
    const float d = symbolSize_;
    const float px = std::fabs(p);
    box_.SetDrawWidth(3);
    box_.Line(x, 0.9 * box_.ScaleTop(), x, 1.4f * d);
    box_.SetDrawWidth(1);
    for (int i = 0; i < 100; ++i) {
        const float h = 1.4f * d - 2 * i * px;
        if (!(h > 0)) break;
        const float tip = i * px;
        box_.Line(x, tip, x + h / 4, tip + h);
        box_.LineTo(x - h / 4, tip + h);
        box_.LineTo(x, tip);
    }
}

void BeamPicture::DrawSupportSymbol(int index, float p) {
    // A bad index throws here, and the caller's Step ends this one symbol while the rest of the
    // picture is still drawn.
    const BeamSupport& s = model_.Supports.at(static_cast<size_t>(index));
    const float x = static_cast<float>(s.PX);
    const float d = symbolSize_;
    const float px = std::fabs(p);
    // The extra line lies at 1.3 times the symbol size below the axis, clear of the triangle,
    // whose base is at 1.0.
    if (s.axial == 0) {
        box_.SetDrawWidth(2);
        box_.Line(x - d / 2, -1.3f * d, x + d / 2, -1.3f * d);
        box_.SetDrawWidth(1);
    }
    // A fixed support is an upright line with four slanted strokes, and the return keeps the
    // triangle from being drawn as well.
    if (s.fixed == 1) {
        box_.SetDrawWidth(3);
        box_.Line(x, d, x, -d);
        box_.SetDrawWidth(1);
        for (float y : {d, d / 2, 0.0f, -d / 2}) box_.Line(x, y, x - d / 2, y - d / 2);
        return;
    }
    for (int i = 0; i < 100; ++i) {
        const float w = d - 2 * i * px;
        if (!(w > 0)) break;
        const float apex = -i * px;
        box_.Line(x, apex, x + w / 2, apex - w);
        box_.LineTo(x - w / 2, apex - w);
        box_.LineTo(x, apex);
    }
}

// The horizontal scale is copied from the beam's box so that positions line up with the beam
// above. DrawBeam must therefore have set that scale before.
void BeamPicture::DrawGraphReferenceLines(forms::PictureBox& pic, float yMin, float yMax) {
    const BeamModel& m = model_;
    float r = yMax - yMin;
    // A flat graph has no range; 1 keeps the two scale limits apart.
    if (!(r > 0)) r = 1;
    pic.Scale(box_.ScaleLeft(), yMax + 0.02 * r, box_.ScaleLeft() + box_.ScaleWidth(), yMin - 0.02 * r);
    pic.Line(0, yMin, 0, yMax);
    float end = 0;
    for (const BeamElement& e : m.Elements) {
        end = static_cast<float>(end + e.L);
        pic.Line(end, yMin, end, yMax);
    }
    for (const BeamSupport& s : m.Supports) pic.Line(s.PX, yMin, s.PX, yMax);
    for (const BeamLoad& l : m.Loads) pic.Line(l.ZX, yMin, l.ZX, yMax);
    pic.Line(m.TotalLength, 0, 0, 0);
}

void BeamPicture::MouseDown(int button, int, double x, double y) {
    if (button != forms::vbLeftButton) return;
    // Stored before anything else, since both kinds of picking and the later drag threshold start
    // from it.
    lastX_ = static_cast<float>(x);
    const int tab = host_.SelectedTab();
    if (tab == 1 && !model_.Elements.empty()) {
        host_.PickElement(BeamPictureRules::ElementUnder(model_, lastX_));
    } else if (tab == 2) {
        // Waiting events are handled before the positions are read, as they may change the tables
        // or the selection.
        forms::DoEvents();
        PickSupportOrLoad(y);
        if (dragMode_ > 0) host_.SetMousePointer(forms::vbSizeWE);
    }
    DrawBeam();
}

void BeamPicture::PickSupportOrLoad(double y) {
    dragMode_ = kNoDrag;
    // Loads are drawn above the axis and supports below it, so the side of the click decides which
    // table is searched.
    const bool loads = y > 0;
    std::vector<double> positions;
    if (loads)
        for (const BeamLoad& l : model_.Loads) positions.push_back(l.ZX);
    else
        for (const BeamSupport& s : model_.Supports) positions.push_back(s.PX);
    if (positions.empty()) return;
    // The table is ordered by position: the distance falls until the nearest item.
    float best = std::numeric_limits<float>::max();
    size_t i = 0;
    for (; i < positions.size(); ++i) {
        const float distance = std::fabs(lastX_ - static_cast<float>(positions[i]));
        // Stops at the first item that is no nearer, so the one before it is picked. For positions
        // 0, 400, 1000 and a click at 450 the distances are 450, 50, 550 and item 1 is taken. Of
        // two items at one position the first wins.
        if (!(distance < best)) break;
        best = distance;
    }
    const int picked = i == 0 ? 0 : static_cast<int>(i - 1);
    if (loads)
        host_.PickLoad(picked);
    else
        host_.PickSupport(picked);
    // A click selects at any distance, but a drag is armed only within four times the threshold,
    // twelve pixels.
    if (4 * minMove_ > best) dragMode_ = loads ? kDragLoad : kDragSupport;
}

// In xor mode a second drawing at the same x erases the first. The shape must therefore not change
// between the two calls.
void BeamPicture::DrawDragOutline(float x) {
    const float d = symbolSize_;
    if (dragMode_ == kDragLoad) {
        box_.Line(x, 0.9 * box_.ScaleTop(), x, 1.4f * d);
        box_.Line(x, 0, x + d / 2.8f, 1.4f * d);
        box_.LineTo(x - d / 2.8f, 1.4f * d);
        box_.LineTo(x, 0);
        return;
    }
    const int s = host_.CurrentSupport();
    if (s >= 0 && s < model_.SupportCount() && model_.Supports[size_t(s)].fixed == 1) {
        box_.Line(x, d, x, -d);
        return;
    }
    box_.Line(x, 0, x + d / 2, -d);
    box_.LineTo(x - d / 2, -d);
    box_.LineTo(x, 0);
}

void BeamPicture::MouseMove(int button, int, double x, double) {
    if (button != forms::vbLeftButton || host_.SelectedTab() != 2 || dragMode_ <= 0) return;
    float fx = static_cast<float>(x);
    // The xor draw mode is itself the sign that a drag is under way; MouseUp tests the same.
    const bool dragging = box_.DrawMode() == forms::vbXorPen;
    // Small movements of a click are ignored until the threshold is passed; after that every move
    // counts.
    if (std::fabs(lastX_ - fx) <= minMove_ && !dragging) return;
    const float L = static_cast<float>(model_.TotalLength);
    if (fx < 0) fx = 0;
    if (fx > L) fx = L;
    box_.SetForeColor(forms::vbYellow);
    // The first move has no earlier outline to erase; later moves erase the one at lastX_.
    if (!dragging)
        box_.SetDrawMode(forms::vbXorPen);
    else
        DrawDragOutline(lastX_);
    DrawDragOutline(fx);
    box_.SetForeColor(forms::vbBlue);
    // Must be exactly the x just drawn, or the next move would not erase this outline.
    lastX_ = fx;
    StoreDragPosition(fx);
    if (dragMode_ == kDragSupport)
        host_.ShowCurrentSupport();
    else
        host_.ShowCurrentLoad();
}

void BeamPicture::StoreDragPosition(float x) {
    const float L = static_cast<float>(model_.TotalLength);
    // Limited here too, because MouseUp passes the raw mouse position.
    if (x < 0) x = 0;
    if (x > L) x = L;
    // Snapping comes before the split into elements: with lengths 600 and 400, x = 733.5 becomes
    // 732, stored as element 2 at 132.
    x = BeamPictureRules::Snap(x, L);
    int16_t element = 0;
    double position = 0;
    if (!BeamPictureRules::ElementAt(model_, x, element, position)) return;
    if (dragMode_ == kDragSupport) {
        const int s = host_.CurrentSupport();
        if (s < 0 || s >= model_.SupportCount()) return;
        model_.Supports[size_t(s)].PShaftID = element;
        model_.Supports[size_t(s)].PXrel = position;
    } else {
        const int z = host_.CurrentLoad();
        if (z < 0 || z >= model_.LoadCount()) return;
        model_.Loads[size_t(z)].ZShaftID = element;
        model_.Loads[size_t(z)].ZXrel = position;
    }
}

void BeamPicture::MouseUp(int button, int, double x, double) {
    // A click that never became a drag is not in xor mode, so nothing is moved.
    if (button == forms::vbLeftButton && box_.DrawMode() == forms::vbXorPen) {
        StoreDragPosition(static_cast<float>(x));
        if (dragMode_ == kDragSupport) {
            host_.MoveSupport();
            host_.ShowCurrentSupport();
        } else if (dragMode_ == kDragLoad) {
            host_.MoveLoad();
            host_.ShowCurrentLoad();
        }
        // Copy mode must be back before redrawing; otherwise the beam would be drawn in xor and
        // the next move taken for a running drag.
        box_.SetDrawMode(forms::vbCopyPen);
        DrawBeam();
    }
    host_.SetMousePointer(forms::vbDefault);
}
