// Standard sections from data files: the grid of a data file's parts with their section values,
// its column widths, the selected part row, the section-type entry of the current data file, and
// a part's values taken into a beam element.
#pragma once

#include <string>
#include <vector>

#include "beam/beam_model.h"

namespace forms {
class ComboBox;
class Grid;
}  // namespace forms
class SectionLibrary;

namespace sections {

// The description of each grid column's variable, from the last fill that had columns.
const std::vector<std::string>& ColumnDescriptions();

// The text after the first "|" (the whole text without one).
std::string KeyAfterBar(const std::string& key);

// The variables of the grid: the data file's "CalcList" less L, mass, Beta, Pr and Q wherever
// they stand between commas (letter case ignored).
std::string GridVariableList(const std::string& calcList);

// Makes the key current (BeamGlb::SetSectionDataFile), then fills the grid: a header row of
// "symbol  [unit]" and one right-aligned row per part. Nothing for an empty key; an empty
// variable list leaves the grid as it was. Errors are skipped step by step.
void FillSectionGrid(const std::string& key, BeamModel& model, SectionLibrary& library, forms::Grid& grid);
// Each column as wide as its widest text (the grid's form font) plus 10 pixels; the designation
// column 0 also takes the width the grid has left over.
void SetColumnWidths(forms::Grid& grid);
// Selects row n whole and scrolls it into view (nothing below row 1 or with fewer than 5 columns).
void SelectGridRow(forms::Grid& grid, int n);
// Selects the entry whose key names the current data file (by its file part; the first match
// wins) and answers its position, or entry 0 (own section) and 0. keys[i] is entry i + 1.
int SelectSectionInCombo(forms::ComboBox& list, const std::vector<std::string>& keys, const std::string& currentKey);

// The factor that turns a value of the data file's unit ("mm^4", "cm^3", "in^2"; "mm4" alike) into
// mm to the power given; 1 for no unit (the calculation's own), 0 for a unit that is not a length
// to that power.
double LengthUnitFactor(const std::string& unit, int power);
// Part `row` of the current data file into the element: S; Wx and Wy (or W for both); Jx and Jy
// (or J); Wk and Jk; Beta; each converted from the file's unit into the calculation's length unit
// `lengthUnit` ("mm" or "in"). A value that is not positive leaves its field as it was, and so
// does a variable the file does not have. A value whose unit cannot be converted refuses the
// part: the element stays as it was and `refusal` says why. False (the beep of the main window)
// when Wk or Jk is missing or not positive, or the part is refused.
bool TakePartValues(SectionLibrary& library, int row, BeamElement& element, const std::string& lengthUnit,
                    std::string& refusal);

}  // namespace sections

namespace BeamGlb {

// Makes a data-file key current; a change first erases the previous data file's variables from
// the protocol's section "Data".
void SetSectionDataFile(BeamModel& model, SectionLibrary& library, const std::string& key);

}  // namespace BeamGlb
