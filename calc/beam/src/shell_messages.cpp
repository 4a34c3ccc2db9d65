// Calculation messages to the shell's message output and log.

#include "beam/shell_messages.h"

#include <sstream>

#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/refusal.h"
#include "shell/tools0.h"

namespace {

// Shows the calculation's warnings and input errors to the user, or logs them when the shell runs
// quietly. Warning and InputError turn message numbers into text and hand it to Note, which
// remembers the first one and holds back repeats before Show picks the output. Calculating
// brackets each run with a record of the beam's inputs.
constexpr int kWarningStyle = 48;

// In quiet mode no box appears; the text goes to the log and the input check is reported as
// failed, the counterpart of Passed.
void Show(const std::string& text) {
    if (Common::GlobalQuiet) {
        AssistantSeam& log = Common::Assistant();
        log.AddNewMessage(text, log.CriticalMessageColor(), "", "", "", false);
        log.ReportInputCheck(false, 3);
        return;
    }
    Tools0::ShowMessage(text, kWarningStyle, "");
}

}  // namespace

std::string BeamShellMessages::Text(int n) { return MultiMsg::GetProgramMessage(n); }

void BeamShellMessages::Note(const std::string& text) {
    // Kept even when the text is not displayed below; later messages never replace it.
    if (first_.empty()) first_ = text;
    // FirstShowing stands first so that it is called for every text, even when always_ forces the
    // display.
    if (Common::FirstShowing(text) || always_) Show(text);  // a host's reload does not repeat a message
}

void BeamShellMessages::Warning(int message, const std::string& suffix) { Note(Text(message) + suffix); }

void BeamShellMessages::Passed() { Common::Assistant().ReportInputCheck(true, 3); }

// What the calculation reads of the beam, as text: elements, section, supports, loads and
// switches, without what it derives (positions along the beam, reactions, results).
static std::string InputState(const BeamModel& m) {
    std::ostringstream text;
    // 17 significant digits tell any two doubles apart; with the default 6, 1234.567 and 1234.568
    // would both read 1234.57.
    text.precision(17);
    for (const BeamElement& e : m.Elements)
        text << e.Material << '|' << e.MatID << '|' << e.CBFIdx << ' ' << e.PartIdx << ' ' << e.E << ' ' << e.G << ' '
             << e.ro << ' ' << e.L << ' ' << e.S << ' ' << e.W[0] << ' ' << e.W[1] << ' ' << e.J[0] << ' ' << e.J[1]
             << ' ' << e.Wk << ' ' << e.Jk << ' ' << e.Beta << '\n';
    for (const BeamSupport& p : m.Supports)
        text << p.PShaftID << ' ' << p.PXrel << ' ' << p.Pp[0] << ' ' << p.Pp[1] << ' ' << p.PV[0] << ' ' << p.PV[1]
             << ' ' << p.axial << ' ' << p.fixed << '\n';
    for (const BeamLoad& z : m.Loads) {
        text << z.ZShaftID << ' ' << z.ZXrel;
        for (double v : z.ZF) text << ' ' << v;
        for (double v : z.ZM) text << ' ' << v;
        text << ' ' << z.ZQ[0] << ' ' << z.ZQ[1] << '\n';
    }
    const UserSection& u = m.Section;
    text << u.P_Curr << ' ' << u.P1_D << ' ' << u.P1_d_x << ' ' << u.P2_d << ' ' << u.P2_n << ' ' << u.P3_B << ' '
         << u.P3_H << ' ' << u.P3_b_x << ' ' << u.P3_h_x << ' ' << u.P3_alfa << ' ' << u.P4_B << ' ' << u.P4_H << ' '
         << u.P5_B << ' ' << u.P5_H << ' ' << u.P5_b_x << ' ' << u.P6_B << ' ' << u.P6_H << ' ' << u.P6_b_x << ' '
         << u.P6_t << ' ' << u.P6_t1 << ' ' << u.P6_t2 << ' ' << u.P7_B << ' ' << u.P7_H << ' ' << u.P7_t1 << ' '
         << u.P7_t2 << ' ' << u.P8_B << ' ' << u.P8_H << ' ' << u.P8_h_x << ' ' << u.P8_t << '\n';
    text << m.Unit << '|' << m.NdxText << '|' << m.ChkRo << m.ChkBeta;
    return text.str();
}

void BeamShellMessages::Calculating(const BeamModel& model, bool begins) {
    // Runs may nest: an end drops the most recent begin's record, and an end without a begin does
    // nothing.
    if (begins)
        inputs_.push_back(std::make_shared<Common::CalculationInput>(InputState(model)));
    else if (!inputs_.empty())
        inputs_.pop_back();
}

void BeamShellMessages::InputError(int first, int second, const std::string& /*helpTopic*/) {
    // Joined into one text, so a repeat is judged on the pair.
    Note(Text(first) + " " + Text(second));
}
