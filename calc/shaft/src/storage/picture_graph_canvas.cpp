// Result graphs on a picture box: white ground, black zero line, grey element ends, blue
// supports, green loads and the graph in red, two pixels wide.

#include "shaft/picture_graph_canvas.h"

#include "forms/picturebox.h"

void PictureGraphCanvas::Begin(double left, double right, double bottom, double top) {
    box_.SetBackColor(forms::vbWhite);
    box_.Cls();
    box_.Scale(left, top, right, bottom);
}

void PictureGraphCanvas::Line(double x1, double y1, double x2, double y2, Pen pen) {
    forms::Color color = forms::vbBlack;
    int width = 1;
    switch (pen) {
    case Pen::Axis:
        break;
    case Pen::Element:
        color = forms::RGB(190, 190, 190);
        break;
    case Pen::Support:
        color = forms::vbBlue;
        break;
    case Pen::Load:
        color = forms::RGB(0, 150, 0);
        break;
    case Pen::Graph:
        color = forms::vbRed;
        width = 2;
        break;
    }
    box_.SetDrawWidth(width);
    box_.Line(x1, y1, x2, y2, color);
}
