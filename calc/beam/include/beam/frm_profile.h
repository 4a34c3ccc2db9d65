// frmProfile, the own cross-section dialog: one tab per own shape, the shape's dimensions in up
// to six rows (the polygon's side count in a list), and OK, which computes the section values
// into the current element of the main window. Shown without blocking, loaded once, only hidden
// by OK, Cancel and the close box; the dimensions of each page go into the own-section block
// when the page is left.
#pragma once

#include "beam/beam_model.h"
#include "beam/shape_fields.h"
#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"

class frmBeamMain;

class frmProfile : public forms::Form {
public:
    frmProfile(BeamModel& model, frmBeamMain& main);

    // Shown without blocking (loaded the first time).
    void ShowDialog();

    // The page of the selected tab; the shown page's fields into the own-section block.
    void ShowShapeFields();
    void SaveShapeFields();

    forms::TabStrip TabStrip2;
    forms::ImageList ImageList1;
    forms::Frame Frame1;
    forms::ControlArray<forms::Label> lblVar, lblmm;
    forms::ControlArray<forms::TextBox> txtVar;
    forms::ComboBox ComboN;
    forms::ControlArray<forms::Image> ImageA;
    forms::CommandButton cmdCancel, cmdOk;

private:
    void FormLoad();
    void Confirm();
    ShapeFields::Controls PageControls();

    BeamModel& model_;
    frmBeamMain& main_;
    int shownShape_ = 1;
};
