// The result tabs of the main window and their graphs: the values each tab fills, the graph
// drawing, the read-out of one result point with its XOR cursor, the cursor moved by the mouse or
// the arrow keys, the graph's points saved as a .dat file, and the sample count with its
// suggested value.
#pragma once

#include <string>

#include "beam/beam_model.h"

class BeamMessages;
class BeamPicture;

namespace forms {
class CommonDialog;
class PictureBox;
}  // namespace forms

namespace ResultGraphs {

// The first and last graph tab; tab 3 is the summary text.
constexpr int kFirstGraphTab = 4;
constexpr int kLastGraphTab = 11;
constexpr int kRotationTab = 6;
constexpr int kDeflectionTab = 7;
constexpr int kBendingTab = 8;
// A graph that could not be saved (followed by the file name).
constexpr int kMsgGraphNotSaved = 296;

// Fills the values of tab 3..11 for the plane (0 XY, 1 XZ, 2 both); tab 3 fills the stress
// maxima and the deflection (for the summary's largest deflection).
void FillTabValues(BeamModel& model, int tab, int plane, BeamMessages& messages);
// The unit label of a graph tab.
std::string ValueUnitCaption(const BeamModel& model, int tab);
// The result point the slider moves to when a tab opens (the largest deflection or bending
// stress), or -1 when the slider keeps its place.
int InitialIndex(const BeamModel& model, int tab);
// Whether the plane options are offered on the tab (not for torsion and tension).
bool TabHasPlanes(int tab);

// Clears pic and draws GraphValues as a blue polyline over the beam's reference lines, with 0
// always inside the value range (a flat graph gets a range of ±1 around its value).
void DrawGraf(forms::PictureBox& pic, const BeamModel& model, BeamPicture& picture);
// The read-out of result point v: the value (thousandths on the rotation tab, µm or µin on the
// deflection tab) and the position.
std::string ReadOutValue(const BeamModel& model, int tab, int v);
std::string ReadOutX(const BeamModel& model, int v);
// Moves the green XOR cursor to result point v (erasing the previous one when drawn).
void DrawCursor(forms::PictureBox& pic, const BeamModel& model, int v);
// The result point under a mouse position x (the first or the last beyond the beam's ends).
int IndexAtMouse(const BeamModel& model, double x);
// The slider value after an arrow key (37 left, 39 right; 10 steps with Ctrl), or value unchanged
// when the step would pass min or max or the key is another one.
int KeyStep(int value, int min, int max, int keyCode, int shift);

// The graph's points, one line "x,value" per result point, CR LF ended, numbers as the runtime
// prints Singles.
std::string GraphDataText(const BeamModel& model);
// Asks for a .dat file and writes the graph's points to it. A cancelled dialog writes nothing; a
// file that cannot be written is reported (message 296 and the name). True when written.
bool SaveGraphData(forms::CommonDialog& dialog, const BeamModel& model, BeamMessages& messages);

// The suggested sample count: BeamLength / c rounded, for the first step c of 1, 2, 5, 10, ...
// or 0.5, 0.2, 0.1, ... that gives 600 to 1500 intervals; 0 when the length is not positive and
// finite (then there is nothing to suggest).
int SuggestedSampleCount(double beamLength);
// The sample-count box when it is left: the accepted text (100..32000, the last accepted text for
// a number beyond the integer range); beep is set when the value was limited.
std::string AcceptSampleCount(const std::string& text, const std::string& lastAccepted, bool& beep);

}  // namespace ResultGraphs
