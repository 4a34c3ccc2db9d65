// The result summary text of the Result tab.

#include "beam/result_summary.h"

#include <vector>

#include "beam/beam_report.h"
#include "beam/calculation.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"

namespace Vypocet {

// Builds the summary as a list of lines: the reactions, the values at the supports, the values at
// the loads, then the largest stresses, the deflection, twist and mass. An empty entry between
// groups becomes a blank line when the list is joined. It calculates nothing, so the model's
// results must already be filled. Wording and units come from message numbers, given in metric and
// inch pairs.
std::string BuildResultSummary(const BeamModel& m) {
    using StringsUtils::FormatRounded;
    const BeamResults& r = m.results;
    auto msg = [&m](int metric, int inch) { return MultiMsg::GetProgramMessage(m.IsInch() ? inch : metric); };
    auto caption = [&msg](int metric, int inch) { return Tools3::StripAmpersand(msg(metric, inch)); };

    std::vector<std::string> lines{caption(128, 245)};
    for (const BeamSupport& s : m.Supports) lines.push_back(ReactionLine(m, s));
    lines.emplace_back();
    lines.push_back(caption(127, kMsgSupportValuesInch));
    // The results carry their own arrays, so the shorter of the two lengths ends the loop; RS must
    // be as long as YS.
    for (size_t k = 0; k < m.Supports.size() && k < r.YS.size(); ++k) lines.push_back(ItemLine(r.YS[k], r.RS[k]));
    lines.emplace_back();
    lines.push_back(caption(129, 250));
    for (size_t k = 0; k < m.Loads.size() && k < r.YF.size(); ++k) lines.push_back(ItemLine(r.YF[k], r.RF[k]));
    lines.emplace_back();
    const std::string stress = msg(68, 241);
    lines.push_back(caption(130, 130) + " = " + FormatRounded(r.SigmaMax, 1) + " " + stress);
    if (r.TorsionUnavailable)
        lines.push_back(caption(kMsgTorsionUnavailable, kMsgTorsionUnavailable));
    else
        lines.push_back(caption(163, 163) + " = " + FormatRounded(r.TkMax, 1) + " " + stress);
    lines.push_back(caption(kMsgLargestDeflection, kMsgLargestDeflection) + " = " + FormatRounded(r.MaxDeflection, 6) +
                    " " + msg(66, 251));
    lines.push_back(caption(131, 131) + " = " + FormatRounded(r.Twist, 4) + " " + caption(75, 75));
    lines.push_back(caption(132, 132) + " = " + FormatRounded(r.mass, 3) + " " + caption(74, kMsgMassInch));

    std::string text;
    // The break goes before each line but the first, so the text does not end with one.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

}  // namespace Vypocet
