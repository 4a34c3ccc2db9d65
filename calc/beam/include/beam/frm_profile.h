// frmProfile, the own cross-section dialog: one tab per own shape, the shape's dimensions in up
// to six rows (the polygon's side count in a list), and OK, which computes the section values
// into the current element of the main window. Shown without blocking, loaded once, only hidden
// by OK, Cancel and the close box; the dimensions of each page go into the own-section block
// when the page is left, and Cancel (or the close box) puts back the block as it was when the
// dialog was shown. Every showing starts from the stored shape and dimensions.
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

    // Shown without blocking (loaded the first time) with the stored own section.
    void ShowDialog();

    // The page of the selected tab; the shown page's fields into the own-section block (false
    // when one is refused: said, and that field has the focus).
    void ShowShapeFields();
    bool SaveShapeFields();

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
    // The stored shape's page with the stored dimensions.
    void ShowStoredShape();
    void Confirm();
    // Drops what was typed since the dialog was shown.
    void Cancel();
    ShapeFields::Controls PageControls();

    BeamModel& model_;
    frmBeamMain& main_;
    int shownShape_ = 1;
    UserSection stored_;  // the own-section block when the dialog was shown
};
