// Standard sizes of features from the standard-part tables.

#include "shaft/standard_sizes.h"

#include <vector>

#include "forms/dialogs.h"
#include "shaft/feature_parameters.h"
#include "shaft/frm_main.h"
#include "shaft/output_vars.h"
#include "shaft/standard_tables.h"
#include "shell/common_functions.h"
#include "shell/consent.h"
#include "shell/multimsg.h"
#include "skip_step.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace Module1 {

namespace {

constexpr int kMsgUndercutQuestion = 83;    // %1 the form read, %2 the form offered
// 84 is the caption of the standard-size check boxes.
constexpr int kMsgOtherStandardShaft = 296;  // put before the question on a DIN form B under CSN

std::string Formatted(double v) { return CommonFunctions::FormatNumber(vbrt::CStr(v)); }

// The standard key lengths of the row fitting the diameter become the list of the key length
// input; its text stays when it lies within them, else becomes the longest below 85 % of the
// element length (the nearer end of the list when none is).
void ChooseKeyLength(frmMain& f, const ShaftModel& model) {
    int16_t keys = Database::StandardTable("KEYS");
    if (!Database::FindStandardRow(keys, "d", f.Combo1.Text(), model.Unit)) return;
    std::vector<std::string> lengths = Database::GetColumnListValues(keys, "L", model.Unit);
    if (lengths.empty()) return;  // no standard lengths: the typed length stays
    forms::ComboBox& item = f.DCombo(7);
    auto typed = static_cast<float>(vbrt::Val(item.Text()));
    double length = vbrt::Val(f.Combo2.Text());
    double limit = length - 0.15 * length;
    item.Clear();
    int best = -1;
    for (size_t j = 0; j < lengths.size(); ++j) {
        item.AddItem(lengths[j]);
        if (vbrt::Val(lengths[j]) < limit) best = static_cast<int>(j);
    }
    auto first = static_cast<float>(vbrt::Val(lengths.front()));
    auto last = static_cast<float>(vbrt::Val(lengths.back()));
    if (first <= typed && typed <= last) item.SetText(Formatted(typed));
    else if (best >= 0) item.SetText(lengths[static_cast<size_t>(best)]);
    else item.SetText(first > typed ? lengths.front() : lengths.back());
}

// The edge beside an undercut: a chamfer (a concave radius stays) of at least the table's size.
void RaiseUndercutEdge(frmMain& f, const ShaftModel& model, int type) {
    int16_t table = 0;
    for (int r = 1; r <= GlobalHridel::kParameterCount && !table; ++r)
        if (GlobalHridel::ParameterRow(r).featureType == type) table = GlobalHridel::ParameterRow(r).stdTable;
    bool left = f.Option1.Value();
    forms::TabStrip& kind = left ? f.TabStrip1 : f.TabStrip2;
    forms::ComboBox& size = left ? f.Combo3 : f.Combo4;
    if (kind.SelectedIndex() != 5) SkipStep([&] { kind.Select(3); });
    size.SetText(Database::FillStandardValues(table, "d", "p", f.Combo1.Text(), size.Text(),
                                              Database::FillTarget::EdgeSize, size.Text(), model.Unit));
}

}  // namespace

void NormaliseFeatureSizes(frmMain& f, const ShaftModel& model, int special, int featureType) {
    int c = model.CurrentElement;
    if (c < 1 || c > model.OuterCount) return;
    const ShaftElement& e = model.Outer(c);
    if (e.at(kStandardSize) != 1) return;
    int t = featureType != 0 ? featureType : static_cast<int>(vbrt::Round(e.at(kFeatureType)));
    for (int n = 1; n <= 53; ++n) {
        const GlobalHridel::FeatureParameter& p = GlobalHridel::ParameterRow(n);
        if (p.featureType != t || p.stdColumn.empty() || p.stdColumn == "L") continue;
        SkipStep([&] {
            forms::ComboBox& item = f.DCombo(n);
            auto target = n == 11 ? Database::FillTarget::SlotDepth : Database::FillTarget::Parameter;
            item.SetText(Database::FillStandardValues(p.stdTable, p.keyColumn, p.stdColumn, f.Combo1.Text(),
                                                      item.Text(), target, item.Text(), model.Unit));
        });
    }
    if (t == Keyway) SkipStep([&] { ChooseKeyLength(f, model); });
    bool undercut = t == UndercutA || t == UndercutB || t == UndercutF || t == UndercutG || t == UndercutDinA ||
                    t == UndercutDinB;
    if (undercut && GlobalHridel::IsFullElementSet(special)) SkipStep([&] { RaiseUndercutEdge(f, model, t); });
}

bool HasStandardRow(const frmMain& f, const ShaftModel& model, int featureType) {
    for (int n = 1; n <= 53; ++n) {
        const GlobalHridel::FeatureParameter& p = GlobalHridel::ParameterRow(n);
        if (p.featureType != featureType || p.stdColumn.empty() || p.stdColumn == "L") continue;
        return p.stdTable != 0 && Database::FindStandardRow(p.stdTable, p.keyColumn, f.Combo1.Text(), model.Unit);
    }
    return true;
}

void FitElementToFeature(ShaftElement& e, const std::string& unit) {
    if (e.type() == RingGroove) {
        e.at(kLength) = e.at(12) + e.at(11) + e.at(18);  // RR_N + RR_M + RR_LF
        if (e.at(14) > e.d()) e.at(14) = e.d();          // RR_d1
        return;
    }
    if (e.type() != Keyway || e.at(kStandardSize) != 1) return;
    int16_t keys = Database::StandardTable("KEYS");
    if (!Database::FindStandardRow(keys, "D", vbrt::CStr(e.d()), unit)) return;
    std::vector<std::string> lengths = Database::GetColumnListValues(keys, "L", unit);
    if (lengths.empty()) return;
    double key = e.at(11);  // KEY_L
    if (vbrt::Val(lengths.front()) > key || vbrt::Val(lengths.back()) < key) e.at(kStandardSize) = 0;
}

int WarnUndercutStandard(int type, const std::string& standard, const ConversionQuestion& ask) {
    if (standard == "ANS") return type;
    auto question = [](const std::string& read, const std::string& offered) {
        std::string text = MultiMsg::GetProgramMessage(kMsgUndercutQuestion);
        text = vbrt::Replace(text, "%1", read);
        return vbrt::Replace(text, "%2", offered);
    };
    // OK takes the offered form, Cancel a plain element; without an answer the type stays.
    auto offer = [&](const std::string& text, bool beep, int offered) {
        const std::optional<bool> ok = ask(text, beep);
        return !ok ? type : *ok ? offered : Plain;
    };
    if (standard == "DIN") {
        if (type == UndercutD) return offer(question("CSN 01 4960 D", "DIN 509 C"), true, UndercutB);
        return type;
    }
    bool csn = standard == "CSN";
    if (type == UndercutDinA) return offer(question("DIN 509 A", "CSN 01 4960 G"), true, UndercutG);
    if (type == UndercutDinB) {
        std::string text = question("DIN 509 B", "CSN 01 4960 F");
        if (csn) text = MultiMsg::GetProgramMessage(kMsgOtherStandardShaft) + text;
        return offer(text, csn, UndercutF);
    }
    return type;
}

std::optional<bool> AskConversionInMessageBox(const std::string& question, bool beep) {
    if (beep) forms::Beep();
    const Consent::Answer answer = Consent::Ask(question, forms::vbOKCancel);
    if (answer == Consent::Answer::Unanswered) return std::nullopt;
    return answer == Consent::Answer::Yes;
}

}  // namespace Module1
