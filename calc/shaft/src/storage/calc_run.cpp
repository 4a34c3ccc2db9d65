// The calculation run of the shaft program.

#include "shaft/calc_run.h"

#include "shaft/shell_messages.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/refusal.h"

namespace Vypocet {

bool RunCalculation(ShaftModel& model, ShaftResults& results, ShaftGraphs& graphs) {
    ShellCalcMessages messages;
    if (!Calculate(model, results, messages)) {
        if (Common::GlobalAutomatic) Common::GlobalCalcState |= kCalcStateFailed;
        // A run the host started hands no results back for this input.
        Common::RefuseCalculation(messages.FirstText());
        return false;
    }
    ComputeReducedStressGraph(model, results, graphs);
    ComputeTorsionStressGraph(model, results, graphs);
    Common::Assistant().ReportInputCheck(true, 3);
    return true;
}

}  // namespace Vypocet
