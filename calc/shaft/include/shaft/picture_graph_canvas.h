// GraphCanvas on a picture box of the forms runtime.
#pragma once

#include "shaft/graph_drawing.h"

namespace forms {
class PictureBox;
}

class PictureGraphCanvas : public GraphCanvas {
public:
    explicit PictureGraphCanvas(forms::PictureBox& box) : box_(box) {}
    void Begin(double left, double right, double bottom, double top) override;
    void Line(double x1, double y1, double x2, double y2, Pen pen) override;

private:
    forms::PictureBox& box_;
};
