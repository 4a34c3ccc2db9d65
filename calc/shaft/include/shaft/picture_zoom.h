// frmPicZoom: a feature picture shown at twice its size in a small tool window of its own. The
// main window opens it with frmMain::ShowZoom(image) (the feature pictures' Click calls it); a
// click on the picture closes it.
#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picturebox.h"

class frmPicZoom : public forms::Form {
public:
    frmPicZoom();

    // Shows `picture` (its size on the feature frame: width x height twips) enlarged twice,
    // titled `caption`: modeless, a second call while it is open shows the new picture.
    void ShowPicture(const forms::Picture& picture, double width, double height, const std::string& caption);

    forms::PictureBox pic;  // the container: what the window shows
    forms::Image pic1;      // the stretched picture over it

private:
    bool placed_ = false;  // centred on the screen at the first showing only
};
