// Open, Save as, Copy, the drop of a part on the shaft picture, and measuring.

#include "shaft/file_commands.h"

#include <cmath>

#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "shaft/editor.h"
#include "shaft/element_table.h"
#include "shaft/feature_validation.h"
#include "shaft/frm_main.h"
#include "shaft/link_colours.h"
#include "shaft/shaft_picture.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/measure.h"
#include "skip_step.h"
#include "vbrt/numtext.h"
#include "win/clipboard.h"
#include "win/files.h"

namespace Module1 {

// Cuts the dropped bytes at the first NUL, or keeps them whole when there is none, and returns an
// empty string for a name that can't be used. Drop joins the result to the temp folder and ".tmp",
// so separators, colons and ".." are refused to keep the path inside that folder. "part7" passes,
// while "a/b" and "a..b" give "".
std::string DropFileName(const std::string& bytes) {
    std::string name = bytes.substr(0, bytes.find('\0'));
    if (name.empty() || name.size() > 200 || name == "." || name.find("..") != std::string::npos) return "";
    // The unsigned type matters: as a signed char, a byte above 127 would be negative and fail the
    // control character test.
    for (unsigned char c : name)
        if (c < 32 || c == '\\' || c == '/' || c == ':') return "";
    return name;
}

}  // namespace Module1

namespace {

// The clipboard format's number: one per name, for the whole run.
int DropFormat() { return static_cast<int>(RegisterClipboardFormatA(Module1::kDropFormat)); }

}  // namespace

// The handlers set here capture this, so the object must stay at the same address for as long as
// the form can raise these events.
FileCommands::FileCommands(frmMain& form, ShaftModel& model, ShaftEditor& editor, forms::CommonDialog& dialog,
                           std::function<void()> paste)
    : form_(form), model_(model), editor_(editor), dialog_(dialog), paste_(std::move(paste)) {
    form_.MNU_Open.OnClick = [this] { Open(); };
    form_.MNU_Save.OnClick = [this] { SaveAs(); };
    form_.MNU_Copy.OnClick = [this] { Copy(); };
    form_.MNU_Odmer.OnClick = [this] { Measure(); };
    // The measuring buttons beside the diameter and the length measure into their input.
    for (auto [button, box] : {std::pair{&form_.cmdMeaD, &form_.Combo1}, std::pair{&form_.cmdMeaL, &form_.Combo2}})
        button->OnClick = [this, box = box] {
            form_.SetMousePointer(forms::vbHourglass);
            // Set before the menu handler runs, because Measure reads its target from here.
            form_.MeasureTarget = box;
            form_.MNU_Odmer.OnClick();
            form_.SetMousePointer(forms::vbDefault);
        };
    form_.cmdMeaED.OnClick = [this] { MeasureBoth(false); };
    form_.cmdMeaER.OnClick = [this] { MeasureBoth(true); };
    form_.mnuToolsMesurePoly.OnClick = [this] { MeasurePolyline(); };
    form_.PictureShaft.SetOLEDropMode(1);  // manual
    form_.PictureShaft.OnOLEDragOver = [this](forms::DataObject&, long&, int, int, double x, double, int) { DragOver(x); };
    form_.PictureShaft.OnOLEDragDrop = [this](forms::DataObject& data, long&, int, int, double x, double) { Drop(data, x); };
}

void FileCommands::ElementList() {
    // The cap comes first, so the list is refilled from a count within the table's limit.
    if (model_.OuterCount > ShaftModel::kMaxOuterElements) model_.OuterCount = ShaftModel::kMaxOuterElements;
    editor_.RefillElementList();
}

// Returns false before touching the window when no file was opened. Otherwise the inputs, edit
// mode, picture and lists are brought in line with the loaded model.
bool FileCommands::Open() {
    std::string path;
    if (!Common::OpenCalcFile(dialog_, path)) return false;
    editor_.ShowElementInControls();
    // The outer editor in edit mode.
    SkipStep([&] {
        form_.Toolbar.Buttons("OuterShaftShoulder").Value = 1;
        form_.Toolbar.Buttons("InnerShaftShoulder").Value = 0;
    });
    form_.SwitchToEditMode();
    if (ShowEditStep) ShowEditStep();
    if (editor_.RedrawShaft) editor_.RedrawShaft();
    ElementList();
    form_.ShowCurrentInnerElement();
    return true;
}

void FileCommands::DragOver(double x) {
    forms::PictureBox& box = form_.PictureShaft;
    PictureShaftCanvas canvas(box);
    dropPosition_ = Module1::GetDropPosition(canvas, model_, static_cast<float>(x), dropBetween_);
    // Drag events repeat while the pointer moves; the picture is redrawn only when the place or
    // the kind of drop changes.
    if (dropPosition_ == markedPosition_ && dropBetween_ == markedBetween_) return;
    // The redraw removes the previous mark before a new one is drawn.
    if (editor_.RedrawShaft) editor_.RedrawShaft();
    const int last = model_.OuterCount;
    if (last < 1) return;
    // The drop position can lie one past the last element, where there is no element to read. With
    // three elements and position 4, p is 3 and the line below is drawn at the end of the third.
    const int p = std::min(dropPosition_, last);
    const ShaftElement& element = model_.Outer(p);
    if (dropBetween_) {
        // A new element would go here: a green line with arrow strokes at both ends.
        const double k = canvas.WidthTwips() > 0 ? box.ScaleWidth() / canvas.WidthTwips() : 1;
        const double at = dropPosition_ > last ? element.drawnStart + element.l() : element.drawnStart;
        const forms::Color green = 0xFF00;
        box.SetDrawWidth(2);
        // The factor k turns twips into the picture's own units: a scale width of 500 over 10000
        // twips gives 0.05, so 1300 twips become 65 units.
        box.Line(at, 1300 * k, at, -1300 * k, green);
        for (double end : {1300.0, -1300.0}) {
            const double tip = end > 0 ? 1400 : -1400;
            box.Line(at, end * k, at - 100 * k, tip * k, green);
            box.Line(at, end * k, at + 100 * k, tip * k, green);
        }
    } else {
        // The element would take the part: marked with an XOR box over the picture's height.
        box.SetDrawMode(forms::vbXorPen);
        box.Line(element.drawnStart, box.ScaleTop(), element.drawnStart + element.l(), box.ScaleTop() + box.ScaleHeight(),
                 forms::vbButtonFace, forms::LineBox::BF);
    }
    markedPosition_ = dropPosition_;
    markedBetween_ = dropBetween_;
    // Width and pen mode belong to the picture box and would carry over into later drawing.
    box.SetDrawWidth(1);
    box.SetDrawMode(forms::vbCopyPen);
}

void FileCommands::SaveAs() { Common::SaveCalcFile(dialog_); }

void FileCommands::Copy() { Cbase::CopyToClipboardProtocol(form_.Caption()); }

// Returns true only when the part was taken over. The work sits in a lambda so that every early
// return still reaches the SetFocus call.
bool FileCommands::Drop(forms::DataObject& data, double x) {
    bool dropped = false;
    [&] {
        const int format = DropFormat();
        if (!data.GetFormat(format)) return;
        const std::string name = Module1::DropFileName(data.GetData(format));
        if (name.empty()) return;
        const std::string folder = Common::GetTempFolder();
        std::string content;
        if (!win::readFile(folder + name + ".tmp", content)) return;
        PictureShaftCanvas canvas(form_.PictureShaft);
        // Worked out again from the release point, not taken from the last drag event.
        dropPosition_ = Module1::GetDropPosition(canvas, model_, static_cast<float>(x), dropBetween_);
        // Clears the remembered mark, so a later drag to the same place draws it again.
        markedPosition_ = 0;
        if (dropBetween_) {
            ShaftElement plain;
            plain.at(kFeatureType) = Plain;
            if (model_.OuterCount >= ShaftModel::kMaxOuterElements) {
                forms::Beep();  // no room: nothing changes, the clipboard file neither
                return;
            }
            // Written before the insertion, so a failed write leaves the element table unchanged.
            if (!win::writeFileAtomic(folder + "xavclip.tmp", content)) return;
            if (!Module1::InsertElement(model_, plain, dropPosition_)) return;
        } else {
            if (!win::writeFileAtomic(folder + "xavclip.tmp", content)) return;
            // A position past the end selects the last element: 6 with five elements gives 5.
            model_.CurrentElement = static_cast<int16_t>(std::min<int>(dropPosition_, model_.OuterCount));
        }
        if (paste_) paste_();
        ElementList();
        if (!dropBetween_) Module1::ShowElementLinkColours(form_, model_);
        dropped = true;
    }();
    form_.SetFocus();
    return dropped;
}

void FileCommands::Measure() {
    // The dimension input that last had the focus (a menu takes none).
    auto* target = dynamic_cast<forms::ComboBox*>(form_.MeasureTarget);
    // The cast gives null for no target as well as for a control that is not a combo box; neither
    // starts a measurement.
    if (!target || target == &form_.Combo28) return;
    // The value arrives later with the host's answer: it is rounded and taken then.
    Measure::RequestMeasure(Measure::kLength, target, nullptr, {}, {}, [this, target] {
        std::string text = target->Text();
        if (form_.chkRoundValue.Value() == 1)
            text = vbrt::CStr(std::floor(vbrt::Val(CommonFunctions::FormatNumber(text, 0)) + 0.5));
        else
            text = CommonFunctions::FormatNumber(text);
        // The input must hold the final text before TakeMeasured runs, since storing reads the
        // controls.
        target->SetText(text);
        TakeMeasured(*target);
    });
}

void FileCommands::TakeMeasured(forms::ComboBox& target) {
    // A hole size goes through its own input's handling; the diameter and the length are
    // checked against the feature sizes while the automatic check is on.
    if (&target == &form_.cboHoleDiameter) return form_.HoleDiameterEdited(true);
    if (&target == &form_.cboHoleLength) return form_.HoleLengthEdited(true);
    if (model_.FaultCheck && (&target == &form_.Combo1 || &target == &form_.Combo2))
        return editor_.DimensionEdited(&target == &form_.Combo1 ? Module1::kDiameterInput : Module1::kLengthInput);
    // Also reached by the diameter and the length while the automatic check is off.
    editor_.StoreElementFromControls();
}

void FileCommands::MeasureBoth(bool radius) {
    const bool round = form_.chkRoundValue.Value() == 1;
    const std::string length = round ? "Round(0)" : "";
    // Doubling stands ahead of rounding: a radius of 12.3 gives 24.6 and then 25, whereas rounding
    // first would give 24.
    const std::string diameter = radius ? (round ? "*2|Round(0)" : "*2") : length;
    // One request fills both the length and the diameter, and the element is stored once, in the
    // callback.
    Measure::RequestMeasure(Measure::kPoint, &form_.Combo2, &form_.Combo1, length, diameter, [this] {
        editor_.StoreElementFromControls();
    });
}

void FileCommands::MeasurePolyline() {
    if (ShowEditStep) ShowEditStep();
    // No input or callback is passed, so nothing is stored in an element from here.
    Measure::RequestMeasure(Measure::kPolyline);
}
