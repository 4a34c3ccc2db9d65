// frmInfoButton: the assistant's hidden form. It holds the character's control (its events go to
// the assistant), the marker picture arrays (element 0 the template; a marker is the element
// with its index in the marker list, moved into the input control's container) and the picture
// of the edit menu's measure item.
#pragma once

#include <memory>

#include "forms/comctl.h"
#include "forms/form.h"
#include "forms/picturebox.h"

namespace agent {
class AgentControl;
}

class frmInfoButton : public forms::Form {
public:
    frmInfoButton();
    ~frmInfoButton() override;

    // Creates the character's control (registering its file once when it cannot); false when it
    // cannot be created.
    bool Initialize();

    forms::ControlArray<forms::PictureBox> imgInfoError;
    forms::ControlArray<forms::PictureBox> imgInfoHelp;
    forms::PictureBox picMenuItem;
    forms::ImageList imgMenuItem;
    std::unique_ptr<agent::AgentControl> MyVelbrant;

private:
    bool registrationTried_ = false;
};
