// Measure: the measuring request sent to the host, the answer taken over into the input controls
// that asked, and the rounding expressions.

#include "shell/measure.h"

#include <functional>

#include "forms/controls.h"
#include "host_library.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/strings_utils.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace Measure {

namespace {

// Asks the host for a measurement and, when the answer comes back, fills the input boxes that
// asked. RequestMeasure stores targets, expressions and callback in the globals below and sends
// the host the name of a protocol describing the request; ReceiveMeasure later reads the answer
// protocol and branches on its MeasureType. Kinds 1 and 3 go to the running program, the others
// end in the remembered boxes. There is one set of globals, so a new request replaces one still
// waiting.
constexpr int32_t kMeasureRequest = 4101;

// The remembered request: targets (none when null) and expressions.
forms::Control* gTarget1 = nullptr;
std::function<void()> gTaken;  // runs once the answer has filled the targets
// Neither target is owned: a control must stay alive until the answer arrives or ResetMeasure
// drops it.
forms::Control* gTarget2 = nullptr;
std::string gExpression1;
std::string gExpression2;

std::string DefaultPart() {
    std::string decimals = Common::GlobalUnit == "in" ? Settings::GetCommonSetting("Measure\\RoundIN", "4")
                                                      : Settings::GetCommonSetting("Measure\\RoundMM", "1");
    return "ROUND(" + decimals + ")";
}

// With inches and no stored setting "*2" becomes "*2|ROUND(4)"; an expression that already
// contains ROUND is kept as it is.
std::string WithDefaultPart(const std::string& expression) {
    if (expression.find("ROUND") != std::string::npos) return expression;
    return expression.empty() ? DefaultPart() : expression + "|" + DefaultPart();
}

// Puts the value into a text or combo box; other targets (or none) are skipped.
void Take(forms::Control* target, double value) {
    std::string text = StringsUtils::FormatRounded(value, 8);
    if (auto* box = dynamic_cast<forms::TextBox*>(target))
        box->SetText(text);
    else if (auto* combo = dynamic_cast<forms::ComboBox*>(target))
        combo->SetText(text);
}

void RunTaken() {
    // Emptied before the call, so a callback that starts a new measurement can store its own
    // callback without losing it here.
    std::function<void()> taken = std::move(gTaken);
    gTaken = nullptr;
    if (taken) taken();
}

bool IsInputBox(forms::Control* target) {
    return dynamic_cast<forms::TextBox*>(target) || dynamic_cast<forms::ComboBox*>(target);
}

std::string RundholmIni() { return Common::GetAppPath() + "Rundholm.ini"; }

}  // namespace

void RequestMeasure(int kind, forms::Control* target1, forms::Control* target2, const std::string& expression1,
                    const std::string& expression2, std::function<void()> taken) {
    // Everything is remembered before the send, so an answer that arrives while the send is still
    // running finds its targets.
    gTaken = std::move(taken);
    gTarget1 = target1;
    gTarget2 = target2;
    gExpression1 = WithDefaultPart(expression1);
    gExpression2 = WithDefaultPart(expression2);

    std::string request;
    Protocol::OpenProtocol(request);
    Protocol::PutKeyWord(request, "PylarnCallParam", "Unit", Common::GlobalUnit);
    Protocol::PutKeyWord(request, "PylarnCallParam", "MeasureType", std::to_string(kind));
    Protocol::PutKeyWord(request, "Calc", "CalcName", Settings::GetProgramName());
    Protocol::CloseProtocol(request);
    HostLibrary::SendModelessMessage2(kMeasureRequest, 1, request);
}

void ReceiveMeasure(const std::string& answerProtocol) {
    std::string p = answerProtocol;
    Protocol::OpenProtocol(p);
    std::string kind;
    Protocol::GetKeyWord(p, "PylarnCallParam", "MeasureType", kind);
    auto finish = [&p] {
        Protocol::CloseProtocol(p);
        Protocol::EraseProtocol(p);
    };
    if (kind == "3") {
        // The program reads straight from the protocol here, so finish may erase it only
        // afterwards.
        if (CalcProgram* program = Common::Program()) program->ApplyMeasuredSection(p);
        finish();
    } else if (kind == "1") {
        if (CalcProgram* program = Common::Program()) program->BuildFromMeasuredPoints(p);
        finish();
    } else if (kind == "2") {
        std::string x, y;
        Protocol::GetKeyWord(p, "PylarnCallParam", "X", x);
        Protocol::GetKeyWord(p, "PylarnCallParam", "Y", y);
        finish();
        double vx = vbrt::Val(x), vy = vbrt::Val(y);
        // A value of zero or less, which is also what Val gives for an empty text, leaves its box
        // unchanged.
        if (vx > 0 && IsInputBox(gTarget1)) Take(gTarget1, EvaluateRoundExpression(vbrt::Round(vx, 8), gExpression1));
        if (vy > 0 && IsInputBox(gTarget2)) Take(gTarget2, EvaluateRoundExpression(vbrt::Round(vy, 8), gExpression2));
        gTarget1 = gTarget2 = nullptr;
        // Runs even when neither box took a value, unlike the single-value branch below.
        RunTaken();
    } else {
        std::string measured;
        Protocol::GetKeyWord(p, "PylarnCallParam", "MeasuredValue", measured);
        finish();
        double value = vbrt::Val(measured);
        bool taken = value > 0 && IsInputBox(gTarget1);
        if (taken) Take(gTarget1, vbrt::Round(value, 8));
        gTarget1 = nullptr;
        if (taken) RunTaken();
    }
}

// Applies the parts from left to right: 1.23456 with "*25.4|ROUND(2)" gives 31.357824, then 31.36.
// A part with neither "*" nor ROUND changes nothing.
double EvaluateRoundExpression(double value, const std::string& expression) {
    for (const std::string& part : vbrt::Split(vbrt::UCase(expression), "|")) {
        if (part.find('*') != std::string::npos) {
            value *= vbrt::Val(vbrt::Mid(part, 2));
        } else if (part.find("ROUND") != std::string::npos) {
            // Position 7 is the first one after "ROUND("; Val stops at the closing bracket, so
            // "ROUND(2)" gives 2.
            int decimals = vbrt::CInt(vbrt::Val(vbrt::Mid(part, 7)));
            value = vbrt::Round(value, decimals);
        }
    }
    return value;
}

std::string GetMeasurePolylineSetting() { return ini::ReadString(RundholmIni(), "CALC", "MeasurePolyline", "0"); }

std::string GetMeasureRectangleSetting() { return ini::ReadString(RundholmIni(), "CALC", "MeasureRectangle", "0"); }

void ResetMeasure() {
    gTaken = nullptr;
    gTarget1 = gTarget2 = nullptr;
    gExpression1.clear();
    gExpression2.clear();
}

}  // namespace Measure
