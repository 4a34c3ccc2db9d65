// The 3D load dialog (frm3D) on the shaft's current load: the main window's load boxes copied
// into it, its OK written back into them and into the load table. It closes when another load
// becomes current or a load is added or removed (the table's places change), so that it never
// writes a load it was not opened for.
#pragma once

#include <memory>

#include "shell/load_input.h"

class frmMain;
struct ShaftModel;

class ShaftLoadDialog : public LoadInputHost {
public:
    ShaftLoadDialog(frmMain& form, ShaftModel& model);
    ~ShaftLoadDialog() override;

    // The dialog opened on the current load (the Click of cmdZat).
    void Show();
    // The loads changed: the dialog closes when a load was added or removed, or another one is
    // current.
    void LoadsChanged(bool addedOrRemoved);
    // The dialog, once opened; nullptr before.
    frm3D* Dialog() { return dialog_.get(); }

    forms::TextBox& MainLoadBox(Box box, int index) override;
    std::string LoadFrameCaption() override;
    int LoadCount() override;
    int CurrentLoad() override;
    Load3D GetLoad(int index) override;
    void SetLoad(int index, const Load3D& load) override;

private:
    frmMain& form_;
    ShaftModel& model_;
    std::unique_ptr<frm3D> dialog_;
};
