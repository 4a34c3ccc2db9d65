// The shaft picture as an editor: in edit mode a press on an outer element and a drag onto an
// element boundary moves it in the table, and the insertion point's mark drags the insertion
// point; in calculation mode, with the input tab shown, the support or load nearest to a press
// is made current and dragged along the shaft on the drag grid, its outline drawn with the XOR
// pen (drawn again to erase it) until the drop. Supports and loads are drawn over the shaft in
// calculation mode: loads as arrows down onto the axis, supports as filled triangles under it.
#pragma once

#include <functional>

#include "forms/picture.h"
#include "shaft/shaft_model.h"

class ShaftCanvas;

namespace forms {
class PictureBox;
class Timer;
}

namespace Module1 {

// The sizes of the symbols on this canvas in its scale units: the load arrow, the support
// triangle and one pixel (negative in a scale with y upward).
double LoadArrowSize(const ShaftCanvas& canvas);
double SupportSymbolSize(const ShaftCanvas& canvas);
// Every load and support over the shaft (positions brought up to date first); the current ones
// in blue, the axial support without the bar under its triangle.
void DrawZat(ShaftCanvas& canvas, ShaftModel& model);

// The load (y above the axis) or support (on or below) nearest to x: its index, and its
// distance; of equally near entries the first. -1 for an empty table.
int NearestSupportOrLoad(const ShaftModel& model, double x, double y, double& distance);

// The bore a click at x picks (the solid middle stands for its left neighbour, or its right one
// when it is the first).
int PickInnerElement(const ShaftModel& model, double x);

// An outer element dropped on a boundary code (1..count: left edge of that element,
// 1000 + count: the right end) goes there; false, with nothing changed, when the drop lands
// where the element is, the table has one element or a number is outside, and with a beep when
// the move would leave a hole as wide as the shaft around it.
bool DropElement(ShaftModel& model, int pressed, int boundary);

// The number of the drag cursor picture for an element of a feature type (1..11); 0 for a type
// outside 1..17 (the cursor stays as it was).
int DragCursorPicture(int featureType);

}  // namespace Module1

class ShaftPictureMouse {
public:
    struct Hooks {
        std::function<bool()> calcMode;          // calculation mode is on
        std::function<bool()> inputTabSelected;  // the calculation's input tab is shown
        std::function<bool()> outerMode;         // the outer elements are edited (not the bores)
        std::function<bool()> detailView;        // only the current element is shown
        std::function<bool(double, double)> onInsertionMark;
        // The shaft drawn again; with a boundary marker (0: none) while an element is dragged.
        std::function<void(int marker)> redraw;
        std::function<void()> showSupport, showLoad;  // the current support / load in the controls
        // A dropped element moved in the table: shown in the controls, an undo level saved.
        std::function<void()> elementMoved;
        // A click at x: picks the element there (outer or bore, by the mode), or leaves the
        // detail view.
        std::function<void(double x)> pick;
        // Drag cursor picture n (empty: none), shown while an element is pressed.
        std::function<forms::Picture(int n)> cursorPicture;
    };

    // Takes the picture box's mouse events (not owned).
    ShaftPictureMouse(forms::PictureBox& box, ShaftModel& model, Hooks hooks);

    void MouseDown(int button, double x, double y);
    void MouseMove(int button, double x, double y);
    void MouseUp(int button, double x, double y);
    void Click();
    void LostFocus();

    // The timer that watches the cursor leave the picture (not owned). Without one the picture
    // never shows the total length for the mouse over it.
    void SetHoverTimer(forms::Timer* timer);
    // The mouse is over the picture: the drawing carries the total length.
    bool MouseInPicture() const { return mouseInPicture_; }

    // The smallest travel (in the picture's scale) that starts a support or load drag: 30 twips.
    float MinMove() const;

    int DragMode() const { return dragMode_; }
    int PressedElement() const { return pressedElement_; }
    bool ElementDragging() const { return elementDragging_; }

private:
    void DrawOutline(double x);
    void EndOutline();
    // The dragged support or load put on x, and shown.
    void PlaceCurrent(double x, bool drop);
    // Every 100 ms while the mouse is over the picture: once the cursor is outside, the label goes.
    void HoverCheck();

    forms::PictureBox& box_;
    ShaftModel& model_;
    Hooks hooks_;
    float pickX_ = 0;
    int dragMode_ = 0;  // 1 the current support, 2 the current load
    int pressedElement_ = 0;
    bool elementDragging_ = false;
    bool insertionPointDragging_ = false;
    bool skipNextClick_ = false;
    bool outlineShown_ = false;
    bool mouseInPicture_ = false;
    forms::Timer* hoverTimer_ = nullptr;
};
