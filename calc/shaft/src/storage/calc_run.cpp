// The calculation run of the shaft program.

#include "shaft/calc_run.h"

#include "shaft/shell_messages.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/refusal.h"

#include <sstream>
#include <string>

namespace Vypocet {

namespace {

// What the calculation reads of the shaft, as text: the elements, bores, supports, loads and
// material, without what it derives (positions, reactions) or does not read.
std::string InputState(const ShaftModel& m) {
    std::ostringstream text;
    text.precision(17);
    auto elements = [&](const auto& list, int count) {
        for (int i = 1; i <= count && i < static_cast<int>(list.size()); ++i) {
            for (double v : list[static_cast<size_t>(i)].values) text << v << ' ';
            text << '\n';
        }
    };
    text << m.OuterCount << ' ' << m.InnerCount << '\n';
    elements(m.OuterElements, m.OuterCount);
    elements(m.InnerElements, m.InnerCount);
    for (const SupportRecord& p : m.Supports) {
        text << p.PShaftID << ' ' << p.PXrel << ' ' << p.TypID << ' ' << p.Pp << ' ' << p.axial;
        // A plain support reads no bearing sizes (the calculation page fills them in for it).
        if (p.TypID != 0) text << ' ' << p.Pdd << ' ' << p.Pb;
        text << '\n';
    }
    for (const LoadRecord& z : m.Loads)
        text << z.ZShaftID << ' ' << z.ZXrel << ' ' << z.ZF0 << ' ' << z.ZF1 << ' ' << z.ZF2 << ' ' << z.ZM0 << ' '
             << z.ZM1 << ' ' << z.ZM2 << ' ' << z.ZQ0 << ' ' << z.ZQ1 << '\n';
    text << m.Unit << ' ' << m.MatID << ' ' << m.Material << ' ' << m.E << ' ' << m.G << ' ' << m.ro << ' ' << m.Beta
         << ' ' << m.Density << ' ' << m.SelfWeight << ' ' << m.ShearFactor << ' ' << m.ShearDeflection << ' ' << m.Alfa
         << ' ' << m.ndx << ' ' << m.HolesKeyMissing;
    return text.str();
}

}  // namespace

bool RunCalculation(ShaftModel& model, ShaftResults& results, ShaftGraphs& graphs, bool requested) {
    // A refusal is said once for one input, whichever command calculates it.
    const Common::CalculationInput input(InputState(model));
    ShellCalcMessages messages(requested);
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
