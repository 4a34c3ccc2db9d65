// Edit and calculation modes of the main window: the element editor or the calculation page,
// the outer or the inner (holes) editor, and the supports and loads lined up with the element
// table whenever the calculation page is entered.

#include <cmath>

#include "shaft/bore_display.h"
#include "shaft/editor.h"
#include "shaft/frm_main.h"
#include "shaft/supports_loads.h"
#include "shell/multimsg.h"
#include "skip_step.h"

// Switches the main window between the calculation page and the element editor, and between the
// editors for outer and inner elements. Index 0 enters the calculation and any other value enters
// editing. Both paths set the model's CalcRunning before they redraw the shaft. Entering the
// calculation also runs RezimVypocet, which pulls the supports and loads back onto elements that
// still exist. SwitchToEditMode works separately from the toolbar button, and it too ends with a
// redraw.
void frmMain::SetRezim(int index) {
    if (index != 0)
        EnterEditMode();
    else
        EnterCalculationMode();
}

void frmMain::EnterCalculationMode() {
    ShaftModel* model = Model();
    SkipStep([&] {
        MNU_Copy.SetEnabled(false);
        MNU_Paste.SetEnabled(false);
    });
    SkipStep([&] {
        PictureShaft.SetMousePointer(0);
        PictureShaft.SetToolTipText("");
    });
    SkipStep([&] {
        // An empty TextNdx serves as the sign that the input page has not been filled yet, so
        // InitCalc is not run again on a later entry once the box holds text.
        if (TextNdx.Text().empty() && InitCalc) InitCalc();
    });
    if (model) model->CalcRunning = true;
    // Must come before the lists below are selected and the shaft is redrawn, because it corrects
    // the element numbers and offsets of the supports and loads.
    RezimVypocet();
    SkipStep([&] {
        // The support list decides for both lists: if it has no selection (-1), supports and loads
        // both go to their first entry, and otherwise both selections stay as they are.
        if (ComboPID.ListIndex() == -1) {
            if (ComboPID.ListCount() > 0) ComboPID.SetListIndex(0);
            if (ComboZID.ListCount() > 0) ComboZID.SetListIndex(0);
        }
    });
    SkipStep([&] {
        if (CalcTab.SelectedIndex() != 1) CalcTab.Select(1);
    });
    SkipStep([&] {
        if (editor_ && editor_->RedrawShaft) editor_->RedrawShaft();
    });
    SkipStep([&] {
        fraDir.SetVisible(false);
        cmdCalc.SetVisible(true);
        FrameCalc.SetVisible(true);
    });
    SkipStep([&] {
        // Expresses 30 units of the control's outer width in the picture's scale units: with Width
        // 6000 and ScaleWidth 400 the result is 2. A width of zero would divide by zero, so
        // MinMove then keeps its old value.
        if (PictureShaft.Width() > 0) MinMove = static_cast<float>(30 * PictureShaft.ScaleWidth() / PictureShaft.Width());
    });
}

void frmMain::EnterEditMode() {
    ShaftModel* model = Model();
    SkipStep([&] {
        MNU_Copy.SetEnabled(true);
        MNU_Paste.SetEnabled(true);
    });
    SkipStep([&] { PictureShaft.SetToolTipText(MultiMsg::GetProgramMessage(92)); });
    // Cleared before ResultsOutdated and the redraw, so that both run with the model already out
    // of calculation mode.
    if (model) model->CalcRunning = false;
    SkipStep([&] {
        if (ResultsOutdated) ResultsOutdated();
    });
    SkipStep([&] {
        FrameCalc.SetVisible(false);
        fraDir.SetVisible(true);
        cmdCalc.SetVisible(false);
    });
    SkipStep([&] {
        if (editor_ && editor_->RedrawShaft) editor_->RedrawShaft();
    });
}

void frmMain::RezimVypocet() {
    ShaftModel* model = Model();
    if (!model) return;
    const int n = model->OuterCount;
    SkipStep([&] {
        // Appends only the missing numbers: with 3 entries and 5 elements it adds "4" and "5". The
        // count of ComboSIDP drives both lists, so they have to be filled together.
        for (int k = ComboSIDP.ListCount() + 1; k <= n; ++k) {
            ComboSIDP.AddItem(std::to_string(k));
            ComboSIDZ.AddItem(std::to_string(k));
        }
        // List positions start at 0 while the texts start at "1", so position n holds the first
        // surplus number. With n = 3 and 5 entries, position 3 is removed twice and "1" to "3"
        // remain.
        while (ComboSIDP.ListCount() > n) {
            ComboSIDP.RemoveItem(n);
            if (ComboSIDZ.ListCount() > n) ComboSIDZ.RemoveItem(n);
        }
    });
    // The element table holds at least one element here (an empty shaft got the default one).
    if (n < 1) return;
    for (LoadRecord& load : model->Loads) {
        // Element numbers run from 1 to n. With n = 3, a load on element 5 moves to element 3 at
        // offset 0, since its old offset belonged to another element.
        if (load.ZShaftID > n) {
            load.ZShaftID = static_cast<int16_t>(n);
            load.ZXrel = 0;
        } else if (load.ZShaftID >= 1 && load.ZXrel > model->Outer(load.ZShaftID).l()) {
            load.ZXrel = 0;
        }
        if (load.ZShaftID < 1) load.ZShaftID = 1;
    }
    // Unlike for loads, the number is brought into 1..n before the element is read, so the offset
    // is checked against the element finally chosen. For TypID 1 and above, Pdd must exceed the
    // element's d: with d = 50, a Pdd of 50 is replaced by the default and 51 is kept.
    for (SupportRecord& support : model->Supports) {
        if (support.PShaftID > n) {
            support.PShaftID = static_cast<int16_t>(n);
            support.PXrel = 0;
        }
        if (support.PShaftID < 1) support.PShaftID = 1;
        const ShaftElement& element = model->Outer(support.PShaftID);
        if (support.PXrel > element.l()) support.PXrel = 0;
        // A rigid or compliant support keeps the bearing sizes stored with it (none are read).
        if (support.TypID >= 1 && support.Pdd <= element.d())
            support.Pdd = Module1::DefaultBearingDiameter(element.d(), model->IsInch());
    }
    SkipStep([&] {
        if (ShowCurrP) ShowCurrP();
    });
    SkipStep([&] {
        if (ShowCurrZ) ShowCurrZ();
    });
}

void frmMain::SwitchToEditMode() {
    ShaftModel* model = Model();
    // Stays true if the toolbar button cannot be read, which leaves the outer editor as the
    // fallback.
    bool outer = true;
    SkipStep([&] { outer = Toolbar.Buttons("OuterShaftShoulder").Value == 1; });
    for (const char* name : {"Label2", "Combo60", "Label4", "Combo28", "Combo1", "Combo2", "TabStrip3", "Command1",
                             "Command2", "Command3", "Frame3"})
        SkipStep([&] { FindControl(name).SetVisible(outer); });
    for (const char* name : {"cboInnerElements", "cboHoleDiameter", "cboHoleLength", "tabInnerElements",
                             "cmdInnerElAddLeft", "cmdInnerElRemove", "cmdInnerElAddRight", "chkShowGrooves"})
        SkipStep([&] { FindControl(name).SetVisible(!outer); });
    if (outer) {
        SkipStep([&] { Frame2.SetCaption(MultiMsg::GetProgramMessage(1)); });
        SkipStep([&] {
            if (TabStrip3.OnClick) TabStrip3.OnClick();
        });
        SkipStep([&] {
            if (SetMeasureControls) SetMeasureControls(std::nullopt);
        });
    } else {
        SkipStep([&] { Frame2.SetCaption(MultiMsg::GetProgramMessage(288)); });
        SkipStep([&] {
            if (tabInnerElements.OnClick) tabInnerElements.OnClick();
        });
        SkipStep([&] {
            // With no model, or with zero or one inner element, the three boxes are disabled; from
            // two on they are enabled. This runs after the tab's click handler, so the state set
            // here overrides what the handler may have set.
            const bool several = model && model->InnerCount > 1;
            cboHoleDiameter.SetEnabled(several);
            cboHoleLength.SetEnabled(several);
            cboInnerElements.SetEnabled(several);
        });
        SkipStep([&] { ShowCurrentInnerElement(); });
        SkipStep([&] {
            if (SetMeasureControls) SetMeasureControls(false);
        });
    }
    SkipStep([&] {
        if (editor_ && editor_->RedrawShaft) editor_->RedrawShaft();
    });
}

void frmMain::ShowCurrentInnerElement() {
    ShaftModel* model = Model();
    if (!model || !editor_) return;
    const int middle = GetMiddleHole();
    // The flag is saved and put back rather than simply cleared, so a call made while an element
    // is already being shown does not end that state early.
    const bool showing = editor_->ShowingElement;
    editor_->ShowingElement = true;
    SkipStep([&] { Module1::ShowCurrentInnerElement(*this, *model, middle); });
    editor_->ShowingElement = showing;
}
