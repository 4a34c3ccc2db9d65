// The pages of the own cross-section shapes as the section dialogs show them: per shape the rows
// of dimension fields with their label messages and own-section fields, the polygon's side-count
// list, the shape's picture; filling a page from an own-section block and storing the shown
// fields back into one.
#pragma once

#include <string>
#include <vector>

#include "beam/beam_model.h"
#include "forms/controls.h"

namespace ShapeFields {

// One dimension row of a page: the label's program message and the own-section field.
struct Row {
    int label;
    double UserSection::*field;
    const char* key;  // the field's protocol key (link variable name in lower case)
};

// The rows of shape 1..8 (the polygon's side count is the list, not a row).
const std::vector<Row>& Page(int shape);

// The controls of a shape page.
struct Controls {
    forms::ControlArray<forms::Label>& lblVar;
    forms::ControlArray<forms::TextBox>& txtVar;
    forms::ControlArray<forms::Label>& lblmm;
    forms::ComboBox& ComboN;
    forms::ControlArray<forms::Image>& ImageA;
};

// Shows the page of a shape with the block's values (rounded to 4 decimals) and the link state of
// each field; `shown` is the shape whose picture was visible and becomes `shape`.
void ShowShapeFields(Controls& c, const UserSection& section, int shape, int& shown);
// Stores the number typed into a row of the shape's page into the block, read as every number
// box's is (Tools3::ReadTypedNumber: "2,5" is 2.5); a box left as shown or blank keeps the block's
// value. A text the reader refuses is said; the box shows the block's value again and keeps the
// focus: false, the block unchanged.
bool TakeField(Controls& c, UserSection& section, int shape, int row);
// Stores the shown fields of a shape into the block (TakeField, stopping at the first refused
// one: false) and the side count from the list's text (left as it was when that is no number).
bool SaveShapeFields(Controls& c, UserSection& section, int shape);

}  // namespace ShapeFields
