// The beam picture of the main window: the elements to scale as boxes on a dash-dot axis, the
// supports below and the loads above it, the current item in blue; picking an element, support
// or load with the mouse and dragging a support or load along the beam (an XOR outline while
// dragging, the position snapped to a grid chosen by the beam's length). It also gives the result
// graphs their x scale and reference lines, so that graphs and beam line up.
#pragma once

#include <cstdint>

#include "beam/beam_model.h"

class BeamMessages;

namespace forms {
class PictureBox;
}

// What the main window does for the picture.
class BeamPictureHost {
public:
    virtual ~BeamPictureHost() = default;
    // The selected tab of the main window (1 Beam, 2 Input, 3 Result, 4..11 graphs).
    virtual int SelectedTab() = 0;
    virtual int CurrentSupport() = 0;
    virtual int CurrentLoad() = 0;
    // Makes an element, support or load current and shows it (the combos' Click handling).
    virtual void PickElement(int element) = 0;
    virtual void PickSupport(int index) = 0;
    virtual void PickLoad(int index) = 0;
    // Shows the current support or load in its boxes.
    virtual void ShowCurrentSupport() = 0;
    virtual void ShowCurrentLoad() = 0;
    // Puts the current support or load in its place in the position-ordered table.
    virtual void MoveSupport() = 0;
    virtual void MoveLoad() = 0;
    // The axial-support check box is usable exactly when the current support is not axial.
    virtual void EnableAxialCheck(bool enabled) = 0;
    virtual void SetMousePointer(int pointer) = 0;
    virtual BeamMessages& Messages() = 0;
};

namespace BeamPictureRules {

// The drag grid of a beam length (10 from 3500 down to 0.005 below 3.5).
float SnapGrid(float beamLength);
// x rounded down to the grid of the beam length, in single precision.
float Snap(float x, float beamLength);
// The element holding position x (the first whose running sum of lengths, in single precision,
// reaches x) and the position on it, rounded to 2 decimals; false when x lies beyond the beam.
bool ElementAt(const BeamModel& model, float x, int16_t& element, double& position);
// The element under a click: as ElementAt, the last element when x lies beyond the beam.
int ElementUnder(const BeamModel& model, float x);

}  // namespace BeamPictureRules

class BeamPicture {
public:
    enum DragKind : int16_t { kNoDrag = 0, kDragSupport = 1, kDragLoad = 2 };

    BeamPicture(forms::PictureBox& box, BeamModel& model, BeamPictureHost& host);

    // Redraws the whole picture (every step on its own: a failing step is skipped).
    void DrawBeam();
    // Sets a graph picture's scale (x as the beam's, y from yMin to yMax with 2 % margins) and
    // draws vertical lines at 0, at every element end, support and load, then the zero line.
    void DrawGraphReferenceLines(forms::PictureBox& pic, float yMin, float yMax);

    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

    int16_t DragMode() const { return dragMode_; }
    float SymbolSize() const { return symbolSize_; }
    float MinMove() const { return minMove_; }

private:
    void DrawSupportsAndLoads();
    void DrawLoadSymbol(float x, float p);
    void DrawSupportSymbol(int index, float p);
    void DrawDragOutline(float x);
    void PickSupportOrLoad(double y);
    // Clamps and snaps x and stores it as the dragged item's element and position.
    void StoreDragPosition(float x);

    forms::PictureBox& box_;
    BeamModel& model_;
    BeamPictureHost& host_;
    float lastX_ = 0;
    int16_t dragMode_ = kNoDrag;
    float minMove_ = 0;
    float symbolSize_ = 0;
};
