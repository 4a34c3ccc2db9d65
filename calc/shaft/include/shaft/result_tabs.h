// The results of the main window's calculation page: the twelve tabs of CalcTab (inputs, the
// results text, ten graphs along the shaft), the graph with its cursor and read-out, the plane
// choice, and the two Save buttons (the results text opened in Notepad, a graph written as a
// .dat file of x,value lines). Controls the window does not have are made on it here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shaft/calculation.h"
#include "shaft/graphs.h"

namespace forms {
class CommonDialog;
class Control;
class Form;
class Frame;
class HScrollBar;
class Label;
class PictureBox;
class TabStrip;
class TextBox;
}  // namespace forms

namespace Vypocet {

// The result point (0..ndx) of the cursor at position x: the integer part of ndx x / L + 0.49,
// within 0..ndx; the same rule in both unit systems.
int GraphCursorIndex(int ndx, double length, double x);
// The cursor's read-out of a value: slopes (tab 5) in thousandths, deflections (tab 6) in
// thousandths of a mm or millionths of an inch, each to 4 decimals; other tabs to 3.
std::string GraphReadout(int tab, double value, bool inch);
// The factor from a graph's values to the window's unit: slopes (tab 5) in thousandths of a
// radian, deflections (tab 6) in µm or µin; 1 for the other tabs.
double GraphScale(int tab, bool inch);
// A graph as a .dat file: ndx + 1 lines "x,value" at the result points k L / ndx, the values
// times `scale` (the window's units), each number as a single-precision text with a blank
// before a value that is not negative, CR LF ends.
std::string GraphFileText(const ShaftResults& results, const std::vector<double>& values, double scale = 1);

}  // namespace Vypocet

class ResultTabs {
    forms::Form& window_;
    ShaftModel& model_;
    ShaftResults& results_;
    ShaftGraphs& graphs_;
    std::function<bool()> calculate_;
    std::vector<std::unique_ptr<forms::Control>> own_;  // controls made here

public:
    // `calculate` is the calculate button's action; it answers whether the results are valid.
    ResultTabs(forms::Form& window, ShaftModel& model, ShaftResults& results, ShaftGraphs& graphs,
               std::function<bool()> calculate);
    ~ResultTabs();

    // Shows the page of CalcTab's selected tab (its Click), calculating first when needed.
    void ShowSelectedTab();
    // Draws the last graph computed into a picture box.
    void DrawGraf(forms::PictureBox& picture);
    // The cursor at the scroll bar's point and its read-out (Change of HScroll1).
    void MoveCursor();
    // The results text shown on tab 2.
    std::string ResultsText() const;
    // cmdReport: the results text to "temp.txt" in the temporary folder, opened in Notepad; a
    // file that cannot be written is reported.
    bool SaveReport();
    // cmdSaveGraf: the graph shown to a .dat file chosen in the save dialog; a cancel or a
    // pattern typed as the name writes nothing.
    bool SaveGraph();
    // Lines the graph up with the shaft picture (the menu item "aligned graph").
    bool AlignWithShaft = false;

    forms::TabStrip& CalcTab;
    forms::Frame &FrameInput, &FrameOutput, &FrameGraf;
    forms::TextBox &txtReport, &TextGrafX, &TextGrafVal;
    forms::PictureBox &PictureGraf, &PictureShaft;
    forms::HScrollBar& HScroll1;
    forms::Label& lblValUnit;
    forms::CommonDialog& CmDialog1;

private:
    template <class T>
    T& Ensure(const char* name, forms::Control* container = nullptr);
    void ComputeTab(int tab);
    std::string UnitLabel(int tab) const;
    void PlaneClick(int index);
    void GraphKeyDown(int& key, int& shift);
    void GraphMouse(int button, double x);
    int SelectedTab() const;
    int PointOfResult(int index) const;

    double cursorX_ = 0;
    bool cursorShown_ = false;
    bool markingPlane_ = false;  // the plane option marked from code, not by a click
};
