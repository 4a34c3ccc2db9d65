// Wizard: the wizard frame both calculation programs share. It keeps the wizard level (0
// Designer, 1 Engineer, 2 Advanced) and the smart-part mode, prepares the program's wizard form
// at start-up, shows one step at a time with the Back/Next/Finish/Advanced buttons enabled to
// match, writes the wizard's captions, offers the views of the calculation's data file (hidden
// by calc.mod or by the program, validated by the parts program) and stores the wizard settings
// when the form closes. The program supplies the form (WizardForm), its navigation and the
// wizard hooks of CalcProgram.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {
class PictureBox;
}

namespace Wizard {

// --- The level -----------------------------------------------------------------------------------
// The current level (0 until set).
int32_t GetWizardMode();
// Changes the level: 0 unchanged (same level, or the program refused), 1 changed, 2 the user
// declined the question about the calculation's links (asked once per run, only with ask).
// Below level 2 the assistant's character is unloaded.
int16_t SetWizardMode(int32_t level, bool ask);
// The smart-part mode (0 or 1).
void SetSmartPartMode(int16_t mode);
int16_t GetSmartPartMode();

// --- The frame -----------------------------------------------------------------------------------
// Prepares the program's wizard form at start-up: launch check box, smart-part mode, captions,
// the program's window position, every step frame out of sight, the level's option, step 0, the
// views; hides the scenario window. 1 when the wizard is not to be opened (LaunchOnStartup
// "0"), else 0.
int16_t InitWizard();
// Shows a step (0 .. count-1); direction is passed on to the form's step texts.
void ShowStep(int16_t step, int16_t direction);
// The shown step and the number of step frames.
int16_t GetCurrentStep();
int16_t GetStepCount();
// The number in the caption ("... - counter/n"): 1 at start-up; a program may count it.
void SetStepCounter(int16_t counter);
int16_t GetStepCounter();
// Fonts and the captions of the shared controls from the calculation messages.
void SetWizardCaptions();
// Caption: main window caption + " - " + counter + "/" + the steps of the current level.
void UpdateWizardCaption();
// LaunchOnStartup from the check box, the program's own wizard settings, the smart-part mode as
// the shared-local value. Each step that fails is skipped.
void SaveWizardSettings();

// --- Views ---------------------------------------------------------------------------------------
struct View {
    std::string key;
    std::string name;
    std::string picture;
    bool valid = true;
};
// The view table: the data file's views less those calc.mod or the program hides.
void LoadViews();
const std::vector<View>& GetViews();
// The calc.mod section of a data file: the text after "|" ("XavData|shaft.cbf" -> "shaft.cbf"),
// else the file name without folder and its last four characters ("C:\Db\shaft.cbf" -> "shaft").
std::string CalcModSection(const std::string& dataFile);
// Asks the parts program which views are valid for the calculation as it is now (in a temporary
// protocol); nothing with fewer than two views.
void UpdateValidViews();
// The valid views into ViewList, keeping the selected (or the protocol's) view selected.
void FillViewList();
// Draws a picture file fitted into a picture box (persistent drawing).
void DrawViewPicture(const std::string& file, forms::PictureBox& box);

// Back to level 0, not asked, no views and no smart-part mode (tests, a new run).
void ResetWizardMode();

}  // namespace Wizard
