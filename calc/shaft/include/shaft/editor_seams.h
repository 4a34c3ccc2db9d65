// Seams to the geometry editor's standard-part tables, value lists, default shafts and link
// colours. Until those parts of the editor are in the program, each does the least that keeps
// the main window working (noted per function); the main window calls only these.
#pragma once

class frmMain;
struct ShaftModel;

namespace EditorSeams {

// Opens the standard-part tables of the features. Not yet: nothing is opened.
void OpenStandardTables();
// The drop-down lists of the dimension inputs for the shaft's unit. Not yet: the edge sizes
// and edge angles only.
void FillValueLists(frmMain& form, const ShaftModel& model);
// The default shaft of the unit replaces the outer elements; the first becomes current and a
// solid middle inner element spans the shaft when there is no inner element. Not yet: one plain
// element (50 x 100 mm, 2 x 4 in).
void LoadDefaultShaft(ShaftModel& model, int special);
// Element n made consistent with its feature (ring groove length, key length). Not yet: as is.
void FitElementToFeature(ShaftModel& model, int n);
// The element inputs coloured by the link state of their variables. Not yet: unchanged.
void ShowElementLinkColours(frmMain& form, const ShaftModel& model);

// Every combo box and text box of the main window read-only, then the element list editable
// again (a stored shaft was taken: only browsing the elements stays).
void ClearInputControls(frmMain& form);

}  // namespace EditorSeams
