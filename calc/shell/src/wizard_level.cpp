// Wizard: the level of the calculation and its change, with the one question about links, and
// the smart-part mode.

#include "shell/wizard.h"

#include "forms/dialogs.h"
#include "outside_libraries.h"
#include "shell/assistant_seam.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/consent.h"
#include "shell/multimsg.h"
#include "wizard_state.h"
#include "xavlink/xavlink.h"

namespace Wizard {

namespace {

// Keeps the wizard level, the smart-part mode and the flag that the question about links was
// agreed to, all for the whole process. A new level has to pass that question and then the
// program's CanChangeWizardMode before it is stored. ResetWizardMode forgets these values together
// with the frame and the views.
int32_t gLevel = 0;
bool gAskedAboutLinks = false;
int16_t gSmartPart = 0;

bool HasLinks() {
    try {
        return OUTSIDE(XavLink, Link_ExistTorqvaneGetLinks)(Common::GlobalProtocolName.c_str()) != 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

int32_t GetWizardMode() { return gLevel; }

// Returns 1 when the level changed, 0 when it was already set or the program refused it, and 2
// when the question was declined. A decline returns before the assistant is touched and leaves the
// flag unset, so the question comes again next time.
int16_t SetWizardMode(int32_t level, bool ask) {
    int16_t result = 0;
    if (level != gLevel) {
        if (ask && !gAskedAboutLinks && HasLinks()) {
            if (!Consent::Agreed(MultiMsg::GetCalcMessage(26), forms::vbYesNo + forms::vbQuestion)) return 2;
            gAskedAboutLinks = true;
        }
        CalcProgram* program = Common::Program();
        int32_t wanted = level;
        if (!program || program->CanChangeWizardMode(wanted)) {
            gLevel = level;
            result = 1;
        }
    }
    if (level != 2) Common::Assistant().UnloadAssistant(true);
    return result;
}

void SetSmartPartMode(int16_t mode) { gSmartPart = mode; }

int16_t GetSmartPartMode() { return gSmartPart; }

void ResetWizardMode() {
    gLevel = 0;
    gAskedAboutLinks = false;
    gSmartPart = 0;
    detail::ResetFrame();
    detail::ResetViews();
}

}  // namespace Wizard
