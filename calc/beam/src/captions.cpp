// The main window's captions table, applied in order (later rows copy captions set earlier).

#include "beam/captions.h"

#include <array>
#include <exception>
#include <string>

#include "beam/beam_model.h"
#include "forms/comctl.h"
#include "forms/form.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/skip_step.h"

namespace BeamGlb {

namespace {

// Fills the main window's title, captions and tool tips from numbered message texts, most of them
// listed in tables. SetCaptions writes the title, then labels 0 to 23, then the caption rows, then
// the toolbar tips; Copy rows read captions back from the form, so the labels and the rows they
// copy must be written first. ShowUnitLabels works separately from a unit name and can be called
// again when the unit changes. Each write runs as its own SkipStep.
enum class From {
    Program,        // program message n
    Calc,           // shared calculation message n
    ProgramPlain,   // program message n without its first "&"
    Copy,           // the caption of another control
};

// For a Copy row the number is not read and stands at 0, while source must name a control. A row
// with toolTip set takes its text by number alone and ignores source, so a tip cannot be copied
// from another control.
struct CaptionRow {
    const char* control;
    int index;  // -1: not an array member
    From from;
    int number;
    const char* source = nullptr;  // From::Copy: the control copied
    int sourceIndex = -1;
    bool toolTip = false;
};

// clang-format off
const CaptionRow kCaptions[] = {
    //  control              index  from                 msg   copied control     index  tool tip
    {"mnuFile",              -1,    From::Program,        1},
    {"miOpen",               -1,    From::Program,        2},
    {"miSave",               -1,    From::Program,        3},
    {"miExit",               -1,    From::Program,        4},
    {"mnuClipboard",         -1,    From::Program,        5},
    {"miCopy",               -1,    From::Program,        6},
    {"miPaste",              -1,    From::Program,        7},
    {"mnuTools",             -1,    From::Program,        8},
    {"miSelectP",            -1,    From::Program,        9},
    {"miCalcP",              -1,    From::Program,        10},
    {"miMeasure",            -1,    From::Program,        56},
    {"miMeasureProfile",     -1,    From::Program,        11},
    {"miRecord",             -1,    From::Program,        12},
    {"mnuToolsHTMLRecord",   -1,    From::Program,        269},
    {"MNU_Wizard",           -1,    From::Calc,           27},
    {"mnuHelp",              -1,    From::Program,        14},
    {"mnuHelpContents",      -1,    From::Calc,           80},
    {"mnuHelpSearch",        -1,    From::Calc,           75},
    {"mnuHelpIndex",         -1,    From::Calc,           54},
    {"mnuHelpAbout",         -1,    From::Program,        15},
    {"FramePart",            -1,    From::Program,        40},
    {"FrameMat",             -1,    From::Program,        41},
    {"FrameProp",            -1,    From::Program,        42},
    {"FramePodpor",          -1,    From::Program,        43},
    {"FrameZat",             -1,    From::Program,        44},
    {"FrameXP",              -1,    From::Program,        45},
    {"FrameXZ",              -1,    From::Copy,           0,    "FrameXP"},
    {"cmdDatabase",          -1,    From::Program,        46},  // 47 for a recalculation
    {"cmdAdd1",              -1,    From::Program,        50},
    {"cmdAdd2",              -1,    From::Program,        51},
    {"cmdRemove",            -1,    From::Program,        52},
    {"cmdRemoveP",           -1,    From::Copy,           0,    "cmdRemove"},
    {"cmdRemoveZ",           -1,    From::Copy,           0,    "cmdRemove"},
    {"cmdAddP",              -1,    From::Program,        53},
    {"cmdAddZ",              -1,    From::Copy,           0,    "cmdAddP"},
    {"cmdProfiles",          -1,    From::Program,        54},
    {"cmdCalcProfile",       -1,    From::Program,        55},
    {"cmdMeasure",           -1,    From::Program,        56},
    {"cmdRotate",            -1,    From::Program,        57},
    {"cmdRotateZ",           -1,    From::Copy,           0,    "cmdRotate"},
    {"cmdCalc",              0,     From::Program,        58},
    {"cmdCalc",              1,     From::Program,        58},
    {"cmdSaveGraf",          -1,    From::Program,        61},
    {"cmdNdx",               -1,    From::Program,        62,   nullptr,          -1,    true},
    {"cmdZat",               -1,    From::Program,        63,   nullptr,          -1,    true},
    {"cmdZat",               -1,    From::Program,        59},
    {"lblCalc",              24,    From::ProgramPlain,   103},
    {"lblCalc",              25,    From::ProgramPlain,   104},
    {"lblCalc",              26,    From::Program,        105},
    {"lblCalc",              27,    From::Program,        255},
    {"lblCalc",              28,    From::Copy,           0,    "lblCalc",        7},
    {"lblCalc",              29,    From::Copy,           0,    "lblCalc",        8},
    {"lblCalc",              30,    From::Copy,           0,    "lblCalc",        9},
    {"lblCalc",              31,    From::Program,        60},
    {"lblCalc",              32,    From::Copy,           0,    "lblCalc",        24},
    {"lblCalc",              33,    From::Copy,           0,    "lblCalc",        25},
    {"CheckFix",             -1,    From::Program,        106},
    {"CheckAx",              -1,    From::Program,        107},
    {"OptionRovina",         0,     From::Program,        103},
    {"OptionRovina",         1,     From::Program,        104},
    {"OptionRovina",         2,     From::Program,        108},
    {"cmdCenterP",           -1,    From::Program,        263,  nullptr,          -1,    true},
    {"cmdCenterZ",           -1,    From::Program,        263,  nullptr,          -1,    true},
};

// Tool tips of the toolbar buttons by key.
const struct {
    // The key is looked up among the buttons of each toolbar on the form, so it must match the
    // button's key there and not a control name.
    const char* key;
    From from;
    int number;
} kButtonTips[] = {
    {"open", From::Program, 2},      {"save", From::Program, 3},    {"copy", From::Program, 6},
    {"paste", From::Program, 7},     {"measure", From::Program, 11}, {"record", From::Program, 12},
    {"HTMLrecord", From::Program, 269}, {"wizard", From::Calc, 27},
};
// clang-format on

std::string Text(From from, int number) {
    // Copy has no text of its own here: it would fall to the default and give the program message
    // of that number. SetCaptions therefore handles Copy caption rows before calling this.
    switch (from) {
    case From::Calc: return MultiMsg::GetCalcMessage(number);
    // Messages 103 and 104 serve both the OptionRovina captions, where the "&" marks the access
    // key, and labels 24 and 25, which show the plain name.
    case From::ProgramPlain: return Tools3::StripAmpersand(MultiMsg::GetProgramMessage(number));
    default: return MultiMsg::GetProgramMessage(number);
    }
}


}  // namespace

void SetCaptions(forms::Form& main, bool recalculation) {
    SkipStep([&] { main.SetCaption(MultiMsg::GetProgramMessage(0) + Tools0::GetInstanceCaptionSuffix("RUDO")); });
    // The label array's entries 0 to 23 are program messages 79 to 102.
    for (int i = 0; i <= 23; ++i)
        SkipStep([&] { main.FindControl("lblCalc", i).SetProperty("Caption", MultiMsg::GetProgramMessage(79 + i)); });
    // Row order matters. Labels 28 to 30 copy labels 7 to 9, which the loop above has set to
    // messages 86 to 88, and labels 32 and 33 copy 24 and 25 from earlier rows. A Copy row placed
    // before its source would pick up the old caption.
    for (const CaptionRow& row : kCaptions)
        SkipStep([&] {
            forms::Control& control = main.FindControl(row.control, row.index);
            // This return leaves only the lambda, so the loop goes on and the control's caption
            // stays untouched. That is why cmdZat has two rows, message 63 for its tip and 59 for
            // its caption.
            if (row.toolTip) return control.SetToolTipText(Text(row.from, row.number));
            std::string text = row.from == From::Copy
                                   ? main.FindControl(row.source, row.sourceIndex).GetProperty("Caption")
                                   : Text(row.from, row.number);
            // The table's message 46 is replaced by 47 for a recalculation. The std::string makes
            // this compare the characters, since comparing two const char* would compare
            // addresses.
            if (std::string(row.control) == "cmdDatabase" && recalculation) text = MultiMsg::GetProgramMessage(47);
            control.SetProperty("Caption", text);
        });
    // Toolbars are found by type, not by name: the cast gives null for other controls, and every
    // toolbar found is offered all the tips.
    for (forms::Control* control : main.Controls())
        if (auto* toolbar = dynamic_cast<forms::Toolbar*>(control))
            for (const auto& tip : kButtonTips)
                SkipStep([&] { toolbar->Buttons(tip.key).ToolTipText = Text(tip.from, tip.number); });
}

// Only the exact text "in" selects the second message of a label's pair; any other unit, an empty
// one included, selects the first.
void ShowUnitLabels(forms::Form& main, const std::string& unit) {
    for (int label = 0; label <= 18; ++label) {
        const std::array<int, 2> messages = UnitLabelMessages(label);
        // A first number of 0 means the label has no unit text, so its caption is left alone.
        // Without this test the label would show message 0, the text used for the window title.
        if (messages[0] == 0) continue;
        SkipStep([&] {
            main.FindControl("lblUnit", label)
                .SetProperty("Caption", MultiMsg::GetProgramMessage(messages[unit == "in" ? 1 : 0]));
        });
    }
}

}  // namespace BeamGlb
