// The main window's commands that move a whole shaft in or out: Open and Save as (calculation
// files), Copy to the clipboard protocol, dropping a part from the parts program onto the shaft
// picture, and measuring a dimension or the outline in the CAD host.
#pragma once

#include <functional>
#include <string>

#include "shaft/shaft_model.h"

class frmMain;
class ShaftEditor;

namespace forms {
class ComboBox;
class CommonDialog;
class DataObject;
}  // namespace forms

namespace Module1 {

// The clipboard format of a part dragged from the parts program.
constexpr const char* kDropFormat = "Rundholm - DataFile ver.2";
// The file name a drop names: its bytes up to the first zero. Empty when the name is not a bare
// file name (a folder separator, "..", a drive, control characters, more than 200 characters).
std::string DropFileName(const std::string& bytes);

}  // namespace Module1

class FileCommands {
public:
    // `paste` pastes from the parts program into the current element.
    FileCommands(frmMain& form, ShaftModel& model, ShaftEditor& editor, forms::CommonDialog& dialog,
                 std::function<void()> paste);

    // Opens a calculation file; the shaft then shows in edit mode with the outer editor (at the
    // Advanced level the main window comes up at its editing step) and a fresh element list.
    bool Open();
    void SaveAs();
    void Copy();
    // A part dropped at x on the shaft picture: its file becomes the parts program's clipboard
    // file and is pasted into a new element there or into the element under it. A drop that
    // names no file of the temporary folder, or a new element on a full shaft, changes nothing.
    bool Drop(forms::DataObject& data, double x);
    // A part dragged over the shaft picture at x: where it would go is marked (a green line
    // where a new element would be made, a box over the element that would take it); a mark
    // that stays where it is is not drawn again.
    void DragOver(double x);
    // Measures a dimension into the window's measuring target (the dimension input that last
    // had the focus); the answer is rounded and taken into the shaft when it arrives.
    void Measure();
    // Measures both sizes of the current element at once: x into the length, y (or, with
    // `radius`, twice y) into the diameter; taken into the shaft when the answer arrives.
    void MeasureBoth(bool radius);
    void MeasurePolyline();

    // Brings the main window up at its editing step when the wizard runs at the Advanced level.
    std::function<void()> ShowEditStep;

private:
    void ElementList();
    // A measured value in `target` taken into the shaft as a typed one would be.
    void TakeMeasured(forms::ComboBox& target);

    frmMain& form_;
    ShaftModel& model_;
    ShaftEditor& editor_;
    forms::CommonDialog& dialog_;
    std::function<void()> paste_;
    int dropPosition_ = 1;
    bool dropBetween_ = false;
    int markedPosition_ = 0;  // what the last drag-over marked (0: nothing)
    bool markedBetween_ = false;
};
