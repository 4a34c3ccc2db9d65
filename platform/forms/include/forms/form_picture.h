// A form drawn as a person would see it, for people to look at (not a pixel-exact copy of any
// system's look): frames with their captions, labels, boxes with their texts, buttons, check and
// option marks, tab strips with their tabs (caption or picture), pictures and picture boxes.
#pragma once

#include "forms/picture.h"

namespace forms {

class Form;

// The form's client area at one pixel per TwipsPerPixel; hidden controls (and what they hold)
// are left out. Reading it loads the form.
Picture DrawForm(Form& form);

}  // namespace forms
