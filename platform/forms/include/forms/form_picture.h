// A form drawn as a person would see it, for people to look at (not a pixel-exact copy of any
// system's look): frames with their captions, labels (word-wrapped ones on as many lines as
// they hold), boxes with their texts, list boxes with their items (the selected ones marked),
// buttons (graphical ones, Style 1, with their pictures), check and option marks, tab strips
// with their tabs (caption or picture), grids with their cells, pictures and picture boxes.
#pragma once

#include "forms/picture.h"

namespace forms {

class Form;

// The form's client area at one pixel per TwipsPerPixel; hidden controls (and what they hold)
// are left out. Reading it loads the form.
Picture DrawForm(Form& form);

}  // namespace forms
