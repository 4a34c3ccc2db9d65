// The feature picture zoom window and the main window's ShowZoom that opens it.

#include "shaft/picture_zoom.h"

#include "forms/app.h"
#include "shaft/frm_main.h"
#include "shaft/shaft_model.h"
#include "skip_step.h"

frmPicZoom::frmPicZoom() : forms::Form("frmPicZoom"), pic(*this, "pic"), pic1(*this, "pic1", &pic) {
    SetBorderStyle(forms::vbFixedToolWindow);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(2);  // the centre of the screen
    pic.SetBorderStyle(0);
    pic.SetAutoRedraw(true);
    pic1.SetStretch(true);
    pic1.OnClick = [this] { Unload(); };
}

void frmPicZoom::ShowPicture(const forms::Picture& picture, double width, double height, const std::string& caption) {
    SetCaption(caption);
    const double w = 2 * width, h = 2 * height;
    pic.Move(0, 0, w, h);
    pic1.Move(0, 0, w, h);
    SetHeight(h + 330);
    SetWidth(w + 90);
    pic1.SetPicture(picture);
    // The window draws its controls on the container's raster: the picture stretched over it.
    pic.Cls();
    if (!picture.Empty()) pic.PaintPicture(picture, 0, 0, w, h);
    if (!placed_) {
        forms::ScreenObject& screen = forms::Screen();
        Move((screen.Width() - Width()) / 2, (screen.Height() - Height()) / 2);
        placed_ = true;
    }
    Show(forms::vbModeless);
}

void frmMain::ShowZoom(forms::Image& im) {
    if (!picZoom_) picZoom_ = std::make_unique<frmPicZoom>();
    std::string caption;
    SkipStep([&] {
        const ShaftModel* model = Model();
        if (model && model->CurrentElement >= 1 && model->CurrentElement <= model->OuterCount)
            caption = fra(model->Outer(model->CurrentElement).type()).Caption();
    });
    picZoom_->ShowPicture(im.GetPicture(), im.Width(), im.Height(), caption);
}
