// The main window's element table commands and feature parameter controls: add, remove and
// join elements, centre a feature, the parameter inputs' events with the combo timer, the
// standard-size and grooves switches, measuring in the CAD host, turning the current load into
// the other plane, and the standard-part pages of the parts program.

#include "forms/app.h"
#include "forms/keys.h"
#include "forms/window.h"
#include "shaft/editor.h"
#include "shaft/feature_validation.h"
#include "shaft/frm_main.h"
#include "shaft/supports_loads.h"
#include "shell/calc_files.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "shell/measure.h"
#include "shell/tools0.h"
#include "skip_step.h"
#include "vbrt/strings.h"

void frmMain::InstallElementCommands() {
    Command1.OnClick = [this] {
        if (editor_) editor_->AddElementNextTo(false);
    };
    Command2.OnClick = [this] {
        if (editor_) editor_->AddElementNextTo(true);
    };
    Command3.OnClick = [this] {
        if (editor_) editor_->RemoveCurrentElement();
    };
    Command15.OnClick = [this] {
        if (editor_) editor_->TakeNeighbourDiameter(false);
    };
    Command16.OnClick = [this] {
        if (editor_) editor_->TakeNeighbourDiameter(true);
    };
    Command14.OnClick = [this] {
        if (editor_) editor_->JoinCone();
    };
    cmdCenter.OnEach([this](forms::CommandButton& button) {
        int index = button.Index();
        button.OnClick = [this, index] {
            if (editor_) editor_->CentreFeature(index);
        };
    });

    // The parameter inputs. A person's list choice hands its text to the combo timer, which
    // writes it back one tick later when the selection left the box empty.
    DCombo.OnEach([this](forms::ComboBox& c) {
        int item = c.Index();
        c.OnClick = [this, &c, item] {
            // Only a person's choice (the box has the focus) arms the timer.
            if (editor_ && !editor_->ShowingElement && ActiveControl() == &c) {
                SkipStep([&] { c.SetText(Tools0::ParseFraction(c.Text())); });
                WriteBackLater(c, c.Text());
            }
            if (editor_) editor_->FeatureParameterEdited(item, false);
        };
        c.OnLostFocus = [this, item] {
            if (editor_) editor_->FeatureParameterEdited(item, true);
            SkipStep([&] { Toolbar.Buttons("measure").Enabled = false; });
        };
        c.OnGotFocus = [this, &c] {
            SkipStep([&] { Toolbar.Buttons("measure").Enabled = c.Enabled(); });
        };
        // The key's position may be negative; Enter moves on, other keys are swallowed.
        c.OnKeyPress = [&c, item](int& key) {
            if (item == 8) Tools3::FilterSignedNumberKey(c, key);
            else Tools3::FilterFractionKey(c, key);
        };
        if (item == 66) c.OnChange = [this, &c] { txt66.SetText(CommonFunctions::FormatNumber(c.Text())); };
    });

    chkNormalizing.OnEach([this](forms::CheckBox& box) {
        box.OnClick = [this, &box] {
            if (editor_) editor_->StandardSizeClicked(box.Value() == 1);
        };
        // A user's click is stored even when the editor's showing flag was left on.
        box.OnMouseDown = [this](int, int, double, double) {
            if (editor_) editor_->ShowingElement = false;
        };
    });
    chkShowGrooves.OnClick = [this] { RedrawHoles(); };

    cmdRotate.OnClick = [this] {
        ShaftModel* model = Model();
        if (!model) return;
        Module1::RotateCurrentLoad(*model);
        if (ShowCurrZ) ShowCurrZ();
    };

    const std::pair<forms::CommandButton*, const char*> pages[] = {
        {&Command9, "#XavData|ROOT#XavData|FLAT_KEYS"},
        {&Command10, "#XavData|ROOT#XavData|RETAINING_RINGS"},
        {&Command11, "#XavData|ROOT#XavData|LOCK_NUTS"},
    };
    for (const auto& [button, page] : pages)
        button->OnClick = [page = std::string(page)] { SkipStep([&] { Cbase::ShowPage(page); }); };
}
