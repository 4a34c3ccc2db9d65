// The shaft picture's mouse editing, and supports and loads drawn over the shaft.

#include "shaft/picture_mouse.h"

#include <cmath>

#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "forms/runtime.h"
#include "forms/timer.h"
#include "forms/window.h"
#include "shaft/calculation.h"
#include "shaft/element_table.h"
#include "shaft/geometry.h"
#include "shaft/inner_elements.h"
#include "shaft/shaft_picture.h"
#include "shaft/supports_loads.h"

namespace Module1 {

namespace {

// 2820 twips of the picture's height in its scale units.
double SymbolBase(const ShaftCanvas& c) {
    // The absolute value is taken because the scale height is negative when the picture's y axis
    // points up. A picture 5640 twips high that shows 200 units gives 100. A picture without
    // height gives 0 instead of a division by zero.
    return c.HeightTwips() > 0 ? std::fabs(2820 * c.ScaleHeight() / c.HeightTwips()) : 0;
}

}  // namespace

// Sizes follow the picture's scale, so symbols keep their size on screen at any zoom. A base of
// 100 units gives arrows of 12.5 and support symbols of about 9.1.
double LoadArrowSize(const ShaftCanvas& c) { return SymbolBase(c) / 8; }
double SupportSymbolSize(const ShaftCanvas& c) { return SymbolBase(c) / 11; }

// Positions are computed anew before drawing, since the elements may have changed since the last
// time. The messages from that go into a local object and are not shown. Loads are drawn to
// positive y and supports to negative y, and NearestSupportOrLoad relies on the same split.
void DrawZat(ShaftCanvas& c, ShaftModel& m) {
    CalcMessages quiet;
    Vypocet::ComputeLoadPositions(m, quiet);
    float a = static_cast<float>(LoadArrowSize(c)), s = static_cast<float>(SupportSymbolSize(c));
    // 15 twips, one pixel at 96 dpi, in scale units. It is the step between the nested triangles
    // below.
    float q = c.HeightTwips() > 0 ? static_cast<float>(std::fabs(c.ScaleHeight() * 15 / c.HeightTwips())) : 0;
    c.SetDrawStyle(0);
    for (int i = 0; i < m.LoadCount(); ++i) {
        float x = static_cast<float>(m.Loads[static_cast<size_t>(i)].position);
        c.SetForeColor(i == m.CurrentLoad ? forms::vbBlue : forms::vbWindowText);
        c.SetDrawWidth(3);
        c.Line(x, static_cast<float>(0.9 * c.ScaleTop()), x, a);
        c.SetDrawWidth(1);
        for (int j = 0; j <= 99; ++j) {
            // The head is filled with nested triangles, each starting q further in and 2q shorter.
            // With a = 12.5 and q = 0.5, thirteen are drawn before h falls below 0. When q is 0, h
            // never becomes negative and the limit of 100 ends the loop.
            float h = a - 2 * j * q, y = j * q;
            if (h < 0) break;
            c.Line(x, y, x + h / 4, y + h);
            c.Line(x + h / 4, y + h, x - h / 4, y + h);
            c.Line(x - h / 4, y + h, x, y);
        }
    }
    for (int i = 0; i < m.SupportCount(); ++i) {
        const SupportRecord& p = m.Supports[static_cast<size_t>(i)];
        float x = static_cast<float>(p.position);
        c.SetForeColor(i == m.CurrentSupport ? forms::vbBlue : forms::vbWindowText);
        c.SetDrawWidth(1);
        for (int j = 0; j <= 99; ++j) {
            float h = s - 2 * j * q, y = -j * q;
            if (h < 0) break;
            c.Line(x, y, x + h / 2, y - h);
            c.Line(x + h / 2, y - h, x - h / 2, y - h);
            c.Line(x - h / 2, y - h, x, y);
        }
        // A support whose axial is 0 gets an extra line below its triangle, at 1.3 times the
        // symbol size from the axis.
        if (p.axial == 0) {
            c.SetDrawWidth(2);
            c.Line(x - s / 2, -1.3f * s, x + s / 2, -1.3f * s);
            c.SetDrawWidth(1);
        }
    }
}

// The sign of y chooses the table: above 0 the loads, otherwise the supports. Of two equally near
// entries the first wins. An empty table gives -1 and leaves distance at 9e99, so callers must
// test the result before using it as an index.
int NearestSupportOrLoad(const ShaftModel& m, double x, double y, double& distance) {
    distance = 9e99;
    int nearest = -1;
    int n = y > 0 ? m.LoadCount() : m.SupportCount();
    for (int i = 0; i < n; ++i) {
        double at = y > 0 ? m.Loads[static_cast<size_t>(i)].position : m.Supports[static_cast<size_t>(i)].position;
        double d = std::fabs(x - at);
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
    return nearest;
}

int PickInnerElement(const ShaftModel& m, double x) {
    int i = FindElementAtPosition(m, true, static_cast<float>(x));
    // An inner element with mark 1 is not picked itself: the choice goes to its left neighbour, or
    // to the right one when it is the first. If it is the only element, its own number is
    // returned.
    if (i >= 1 && i <= m.InnerCount && m.Inner(i).mark == 1) {
        if (i > 1)
            --i;
        else if (i < m.InnerCount)
            ++i;
    }
    return i;
}

bool DropElement(ShaftModel& m, int pressed, int boundary) {
    int count = m.OuterCount;
    if (count < 2 || pressed < 1 || pressed > count) return false;
    // Boundary n lies before element n, and 1000 + count stands for the end of the shaft. Any
    // other value is refused.
    if (!((boundary >= 1 && boundary <= count) || boundary == 1000 + count)) return false;
    // Taking the element out moves the later ones down by one. With four elements and element 2
    // pressed, boundary 4 gives place 3, 1004 gives place 4 and boundary 1 gives place 1.
    // Boundaries 2 and 3 both give place 2, which is no move.
    int target = boundary > pressed ? (boundary > 1000 ? boundary - 1000 : boundary - 1) : boundary;
    if (target == pressed) return false;
    // The whole model is copied, because both the insertion and the bore check can fail after the
    // element has already been taken out.
    const ShaftModel before = m;
    // Copied before the removal, since afterwards this number belongs to the next element or to
    // none.
    ShaftElement copy = m.Outer(pressed);
    RemoveElement(m.OuterElements, m.OuterCount, m.CurrentElement, static_cast<int16_t>(pressed));
    if (!InsertElement(m, copy, target)) {
        m = before;
        return false;
    }
    // The move obeys the bore rule of every other table change: refused with a beep.
    if (!InnerElements::BoreStillFits(before, m)) {
        m = before;
        forms::Beep();
        return false;
    }
    return true;
}

// Maps an element type to the number of its drag picture. Several types share one, for example 9
// to 12 all use 6. A result of 0 means there is none, and MouseDown then does not load an icon.
int DragCursorPicture(int type) {
    if (type >= 1 && type <= 6) return type;
    switch (type) {
        case 7: case 9: case 10: case 11: case 12: return 6;
        case 8: case 14: return 7;
        case 13: return 8;
        case 15: return 9;
        case 16: return 10;
        case 17: return 11;
        default: return 0;
    }
}

}  // namespace Module1

ShaftPictureMouse::ShaftPictureMouse(forms::PictureBox& box, ShaftModel& model, Hooks hooks)
    : box_(box), model_(model), hooks_(std::move(hooks)) {
    // The handlers capture this object, so it must stay at its address and outlive the picture's
    // events.
    box_.OnMouseDown = [this](int button, int, double x, double y) { MouseDown(button, x, y); };
    box_.OnMouseMove = [this](int button, int, double x, double y) { MouseMove(button, x, y); };
    box_.OnMouseUp = [this](int button, int, double x, double y) { MouseUp(button, x, y); };
    box_.OnClick = [this] { Click(); };
    box_.OnLostFocus = [this] { LostFocus(); };
}

float ShaftPictureMouse::MinMove() const {
    // 30 twips in scale units, two pixels at 96 dpi. A picture 9000 twips wide that shows 300
    // units gives 1 unit. Without a width the result is 0 and any movement counts.
    return box_.Width() > 0 ? static_cast<float>(box_.ScaleWidth() * 30 / box_.Width()) : 0;
}

namespace {

// A hook that was not supplied counts as "no", so the mouse code can ask without testing each one.
bool Ask(const std::function<bool()>& f) { return f && f(); }

}  // namespace

void ShaftPictureMouse::MouseDown(int button, double x, double y) {
    if (button != forms::vbLeftButton) return;
    bool calc = Ask(hooks_.calcMode);
    if (Ask(hooks_.outerMode) && !Ask(hooks_.detailView) && !calc) {
        // The insertion mark comes before the elements: a press on it starts its own drag and
        // leaves without noting a pressed element.
        if (hooks_.onInsertionMark && hooks_.onInsertionMark(x, y)) {
            insertionPointDragging_ = true;
            return;
        }
        elementDragging_ = false;
        pressedElement_ = Module1::GetElementAtPoint(model_, static_cast<float>(x), static_cast<float>(y));
        if (pressedElement_ != 0) {
            int n = Module1::DragCursorPicture(model_.Outer(pressedElement_).type());
            if (n > 0 && hooks_.cursorPicture) {
                forms::Picture icon = hooks_.cursorPicture(n);
                if (!icon.Empty()) box_.SetMouseIcon(icon);
            }
            box_.SetMousePointer(forms::vbCustom);
        }
    }
    // Kept for two uses: Click picks at this place, and in calculation mode it is the start from
    // which a drag is measured.
    pickX_ = static_cast<float>(x);
    if (calc && Ask(hooks_.inputTabSelected)) {
        box_.Parent().GetRuntime().DoEvents();
        dragMode_ = 0;
        double distance = 0;
        int nearest = Module1::NearestSupportOrLoad(model_, pickX_, y, distance);
        if (nearest >= 0) {
            if (y > 0) {
                model_.CurrentLoad = static_cast<int16_t>(nearest);
                if (hooks_.showLoad) hooks_.showLoad();
            } else {
                model_.CurrentSupport = static_cast<int16_t>(nearest);
                if (hooks_.showSupport) hooks_.showSupport();
            }
            // The nearest entry becomes current however far away it is, but dragging needs a press
            // within four times MinMove. With MinMove at 1 unit, a press 3 units away can drag and
            // one 5 away only selects. Mode 1 is a support and mode 2 a load.
            if (4 * MinMove() > static_cast<float>(distance)) dragMode_ = y > 0 ? 2 : 1;
        }
        if (dragMode_ > 0) box_.Parent().SetMousePointer(forms::vbSizeWE);
        if (hooks_.redraw) hooks_.redraw(0);
    }
}

void ShaftPictureMouse::DrawOutline(double x) {
    PictureShaftCanvas canvas(box_);
    float h = static_cast<float>(Module1::SupportSymbolSize(canvas));
    float fx = static_cast<float>(x);
    box_.SetForeColor(forms::RGB(255, 255, 0));
    // Drawing with XOR twice at the same place restores the picture. The outline is therefore
    // erased by a second call with the same x and the same dragMode_, with no redraw in between.
    box_.SetDrawMode(forms::vbXorPen);
    if (dragMode_ == 1) {
        box_.Line(fx, 0, fx + h / 2, -h);
        box_.Line(fx + h / 2, -h, fx - h / 2, -h);
        box_.Line(fx - h / 2, -h, fx, 0);
    } else {
        box_.Line(fx, static_cast<float>(0.9 * box_.ScaleTop()), fx, 0);
        box_.Line(fx, 0, fx + h / 3, 1.5f * h);
        box_.Line(fx + h / 3, 1.5f * h, fx - h / 3, 1.5f * h);
        box_.Line(fx - h / 3, 1.5f * h, fx, 0);
    }
    box_.SetForeColor(forms::vbBlue);
}

void ShaftPictureMouse::PlaceCurrent(double x, bool drop) {
    if (dragMode_ == 1) {
        // drop is false while the mouse is still moving and true on release. The input fields are
        // refreshed both times, so the user sees the position change during the drag.
        Module1::PlaceSupportAt(model_, x, drop);
        if (hooks_.showSupport) hooks_.showSupport();
    } else {
        Module1::PlaceLoadAt(model_, x, drop);
        if (hooks_.showLoad) hooks_.showLoad();
    }
}

void ShaftPictureMouse::EndOutline() {
    // Back to normal drawing, since anything drawn later in XOR mode would mix with what is
    // already there. Erase the outline before calling this.
    box_.SetDrawMode(forms::vbCopyPen);
    outlineShown_ = false;
}

void ShaftPictureMouse::MouseMove(int button, double x, double y) {
    bool calc = Ask(hooks_.calcMode);
    // A drag begins only after the mouse has moved more than MinMove, so a plain click does not
    // shift a load. Once the outline is shown, each further move is followed, however small.
    if (button == forms::vbLeftButton && calc && dragMode_ > 0 && Ask(hooks_.inputTabSelected) &&
        (std::fabs(pickX_ - x) > MinMove() || outlineShown_)) {
        double L = Module1::GetOuterLength(model_);
        double at = Module1::SnapToDragGrid(static_cast<float>(x), L);
        // pickX_ holds the place of the last outline, so it is erased there first. It takes the
        // new snapped position only after the new outline is drawn, and the next move needs that
        // value to erase it.
        if (outlineShown_) DrawOutline(pickX_);
        DrawOutline(at);
        outlineShown_ = true;
        pickX_ = static_cast<float>(at);
        PlaceCurrent(at, false);
    }
    if (calc) return;
    // The first move into the picture redraws it and starts the timer. HoverCheck later finds the
    // mouse gone and stops it, so the timer runs only while it is needed.
    if (hoverTimer_ && !mouseInPicture_ && !Ask(hooks_.detailView)) {
        mouseInPicture_ = true;
        if (hooks_.redraw) hooks_.redraw(0);
        hoverTimer_->SetInterval(100);
    }
    if (insertionPointDragging_) {
        double boundary = 0;
        Module1::GetElementAtPosition(model_, x, boundary, model_.InsPtElement);
        // The point takes the boundary handed back by the search, not the raw mouse x, so it jumps
        // from boundary to boundary during the drag.
        model_.InsPtX = boundary;
        box_.SetMousePointer(forms::vbCrosshair);
        if (hooks_.redraw) hooks_.redraw(0);
        return;
    }
    if (hooks_.onInsertionMark && hooks_.onInsertionMark(x, y)) {
        box_.SetMousePointer(forms::vbCrosshair);
        return;
    }
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (button == forms::vbLeftButton && pressedElement_ != 0) {
        // Set by the first move, not by the press, so that MouseUp can tell a drag from a click on
        // an element.
        elementDragging_ = true;
        box_.SetMousePointer(forms::vbCustom);
        PictureShaftCanvas canvas(box_);
        if (hooks_.redraw) hooks_.redraw(Module1::GetElementBoundaryAtPoint(canvas, model_, fx, fy));
        return;
    }
    bool over = Module1::GetElementAtPoint(model_, fx, fy) != 0 && !Ask(hooks_.detailView) && Ask(hooks_.outerMode);
    box_.SetMousePointer(over ? forms::vbSizePointer : forms::vbDefault);
}

void ShaftPictureMouse::MouseUp(int button, double x, double y) {
    insertionPointDragging_ = false;
    if (button != forms::vbLeftButton) return;
    bool calc = Ask(hooks_.calcMode);
    if (pressedElement_ > 0 && elementDragging_) {
        PictureShaftCanvas canvas(box_);
        int b = Module1::GetElementBoundaryAtPoint(canvas, model_, static_cast<float>(x), static_cast<float>(y));
        if (b == 0) {
            // Dropped off every boundary: nothing moves and the drop mark goes.
            if (hooks_.redraw) hooks_.redraw(0);
        } else {
            // The hook runs only when the table really changed. A refused move, or one back to its
            // own place, raises no elementMoved.
            if (Module1::DropElement(model_, pressedElement_, b) && hooks_.elementMoved) hooks_.elementMoved();
            pressedElement_ = 0;
            elementDragging_ = false;
            if (hooks_.redraw) hooks_.redraw(0);
            // The release of a drag also produces a click. Without this flag that click would pick
            // an element at the place where the drag began.
            skipNextClick_ = true;
        }
    } else if (outlineShown_ && calc) {
        // The release position is snapped once more, because the mouse may have moved since the
        // last MouseMove.
        double at = Module1::SnapToDragGrid(static_cast<float>(x), Module1::GetOuterLength(model_));
        PlaceCurrent(at, true);
        EndOutline();
        box_.Parent().SetMousePointer(forms::vbDefault);
        if (hooks_.redraw) hooks_.redraw(0);
    }
    if (calc) box_.Parent().SetMousePointer(forms::vbDefault);
}

void ShaftPictureMouse::Click() {
    if (skipNextClick_) {
        skipNextClick_ = false;
        return;
    }
    if (Ask(hooks_.calcMode)) return;
    // Picks at the place of the press, not of the release. Calculation mode has left above, since
    // its selection is already made in MouseDown.
    if (hooks_.pick) hooks_.pick(pickX_);
}

// Without a timer the hover state is not used at all, as MouseMove tests the pointer first. The
// timer is not owned here and must outlive its use.
void ShaftPictureMouse::SetHoverTimer(forms::Timer* timer) {
    hoverTimer_ = timer;
    if (timer) timer->OnTimer = [this] { HoverCheck(); };
}

void ShaftPictureMouse::HoverCheck() {
    long x = 0, y = 0;
    forms::GetCursorPos(x, y);
    forms::ScreenRectangle r;
    // The cursor is polled in screen coordinates because the picture gets no move event once the
    // mouse is outside it. If the window's rectangle cannot be read, the mouse counts as outside.
    if (forms::GetWindowRect(box_.hWnd(), r) && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return;
    mouseInPicture_ = false;
    if (!Ask(hooks_.detailView) && hooks_.redraw) hooks_.redraw(0);
    // An interval of 0 stops the timer until the next move into the picture starts it again.
    hoverTimer_->SetInterval(0);
}

void ShaftPictureMouse::LostFocus() {
    // Remembered before the flags are cleared, so that the drop mark of a broken-off element drag
    // can still be removed by the redraw at the end.
    bool marked = elementDragging_;
    pressedElement_ = 0;
    elementDragging_ = false;
    if (outlineShown_) {
        // A drag cut short: its outline is erased, nothing moves.
        DrawOutline(pickX_);
        // The order matters: the outline is erased while XOR drawing and dragMode_ still hold,
        // since the mode decides which shape is drawn. Only then are both reset.
        EndOutline();
        dragMode_ = 0;
    }
    if (marked && hooks_.redraw) hooks_.redraw(0);
}
