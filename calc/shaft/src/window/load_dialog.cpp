// The 3D load dialog on the shaft's load table.

#include "shaft/load_dialog.h"

#include "shaft/frm_main.h"
#include "shaft/shaft_model.h"

// Links the 3D load dialog to the shaft model's load table. The window is handed this object, is
// created on the first Show that finds a valid current load, and is kept for later calls. GetLoad
// and SetLoad translate between a record's single fields and the dialog's arrays, by zero-based
// index. LoadsChanged hides a window that no longer fits the table.
ShaftLoadDialog::ShaftLoadDialog(frmMain& form, ShaftModel& model) : form_(form), model_(model) {}

ShaftLoadDialog::~ShaftLoadDialog() = default;

void ShaftLoadDialog::Show() {
    if (model_.CurrentLoad < 0 || model_.CurrentLoad >= model_.LoadCount()) return;
    if (!dialog_) dialog_ = std::make_unique<frm3D>(*this);
    dialog_->ShowFromMainWindow();
}

void ShaftLoadDialog::LoadsChanged(bool addedOrRemoved) {
    // A load added or removed can shift the indexes, so the window is hidden even when its bound
    // number still equals the current one.
    if (dialog_ && dialog_->IsLoaded() && dialog_->Visible() && (addedOrRemoved || dialog_->BoundLoad() != model_.CurrentLoad))
        dialog_->Hide();
}

forms::TextBox& ShaftLoadDialog::MainLoadBox(Box box, int index) {
    switch (box) {
        case Box::F: return form_.TextF(index);
        case Box::M: return form_.TextM(index);
        default: return form_.TextQ(index);
    }
}

std::string ShaftLoadDialog::LoadFrameCaption() { return form_.FrameZat.Caption(); }

int ShaftLoadDialog::LoadCount() { return model_.LoadCount(); }

int ShaftLoadDialog::CurrentLoad() { return model_.CurrentLoad; }

Load3D ShaftLoadDialog::GetLoad(int index) {
    const LoadRecord& z = model_.Loads.at(static_cast<size_t>(index));
    Load3D load;
    load.ZF[0] = z.ZF0, load.ZF[1] = z.ZF1, load.ZF[2] = z.ZF2;
    load.ZM[0] = z.ZM0, load.ZM[1] = z.ZM1, load.ZM[2] = z.ZM2;
    load.ZQ[0] = z.ZQ0, load.ZQ[1] = z.ZQ1;
    // Its place along the shaft: the running sums take the loads before it there.
    for (int i = 1; i < z.ZShaftID && i <= model_.OuterCount; ++i) load.x += model_.Outer(i).l();
    // ZXrel counts from the start of the load's own element. With elements 50 and 30 long and a
    // load at 10 on element 3, x is 50 + 30 + 10 = 90.
    load.x += z.ZXrel;
    return load;
}

// The load's x is not stored, because GetLoad derives it anew from ZShaftID and ZXrel. An index
// outside the table throws from at().
void ShaftLoadDialog::SetLoad(int index, const Load3D& load) {
    LoadRecord& z = model_.Loads.at(static_cast<size_t>(index));
    z.ZF0 = load.ZF[0], z.ZF1 = load.ZF[1], z.ZF2 = load.ZF[2];
    z.ZM0 = load.ZM[0], z.ZM1 = load.ZM[1], z.ZM2 = load.ZM[2];
    z.ZQ0 = load.ZQ[0], z.ZQ1 = load.ZQ[1];
}
