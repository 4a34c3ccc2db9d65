// A table of design places: each control (an array member by its index) in its container at its
// place in twips; a width or height of 0 keeps the control's own.
#pragma once

#include <span>

#include "forms/form.h"

struct ControlPlace {
    const char* name;
    int index;  // -1: not a control array member
    const char* container;  // a name, or an array member as "Name(i)"
    double left, top, width, height;
};

// Moves every control of the table into its container and to its place.
void PlaceControls(forms::Form& form, std::span<const ControlPlace> places);
