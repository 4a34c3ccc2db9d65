// Link state colours of the input controls.

#include "shaft/link_colours.h"

#include <vector>

#include "forms/form.h"
#include "shell/xavlink.h"
#include "skip_step.h"
#include "vbrt/strings.h"

namespace Module1 {

namespace {

// Shows the link state of input controls. The four public functions pair variable names with
// controls, and Show passes the pairs whose control is found on the form to XavLink. The element
// list depends on the current element and its feature type, so it is built afresh on every call.
// Names end in the number of the current element, load or support, while the material names have
// none.
struct Box {
    std::string name;  // variable name
    const char* control;
    // An index of 0 or more picks one control of an array, such as TextF 0 to 2.
    int index;  // -1: not a control array
};

// Only the key is lowered and the number follows an underscore, so RR_N of element 3 becomes
// rr_n_3.
std::string Name(const std::string& key, int number) { return vbrt::LCase(key) + "_" + std::to_string(number); }

// Feature parameter keys with their inputs, by feature type.
struct KeyItem {
    const char* key;
    // Also the control's index in the DCombo array, so a wrong number here would colour another
    // parameter's input.
    int item;
};

// A type without a case gives an empty list, so a plain element adds nothing to the general
// inputs.
std::vector<KeyItem> FeatureKeys(int type) {
    switch (type) {
        case RingGroove: return {{"RR_N", 1}, {"RR_M", 2}, {"RR_d1", 3}, {"RR_LF", 4}};
        case Keyway: return {{"KEY_B", 5}, {"KEY_T", 6}, {"KEY_L", 7}, {"KEY_X", 8}, {"KEY_n", 9}};
        case LockNutThread: return {{"LW_B", 10}, {"LW_T", 11}, {"LW_L", 12}, {"LW_R", 13}, {"LW_LF", 14}, {"LW_LZ", 15}};
        case Cone: return {{"CONE_d1", 16}};
        case UndercutA: return {{"NA_b", 17}, {"NA_b1", 18}, {"NA_h", 19}, {"NA_R", 20}, {"NA_add", 21}};
        case UndercutB: return {{"NB_b", 22}, {"NB_h", 23}, {"NB_R", 24}, {"NB_add", 25}};
        case UndercutD: return {{"ND_L", 26}, {"ND_b", 27}, {"ND_h", 28}, {"ND_R", 29}, {"ND_add", 30}};
        case UndercutF:
            return {{"NF_b", 31}, {"NF_b1", 32}, {"NF_h", 33}, {"NF_h1", 34}, {"NF_R", 35}, {"NF_add", 36}, {"NF_a", 37}};
        case UndercutG: return {{"NG_b", 38}, {"NG_h", 39}, {"NG_R", 40}, {"NG_add", 41}, {"NG_a", 42}};
        case UndercutDinA: return {{"NDA_b", 43}, {"NDA_b2", 44}, {"NDA_h", 45}, {"NDA_R", 46}, {"PNDA_add", 47}};
        case UndercutDinB:
            return {{"NDB_b", 48}, {"NDB_b1", 49}, {"NDB_b2", 50}, {"NDB_h", 51}, {"NDB_R", 52}, {"NDB_add", 53}};
        case CrossHole: return {{"HOLE_D", 54}, {"HOLE_L", 55}, {"HOLE_Z", 56}};
        case ReliefNotchA: return {{"RNa_L", 57}, {"RNa_H", 59}, {"RNa_R", 63}};
        case ReliefNotchB: return {{"RNb_L", 60}, {"RNb_H", 62}, {"RNb_R", 64}};
        case Prism: return {{"Pr_n", 65}, {"Pr_X", 66}, {"Pr_R", 68}};
        case SpannerFlats: return {{"WO_X", 67}, {"WO_L", 69}};
        default: return {};
    }
}

// The general inputs come first, then those of the feature. A lock-nut thread gets one more box,
// whose name depends on slot 16.
std::vector<Box> ElementBoxes(const ShaftModel& model) {
    int n = model.CurrentElement;
    std::vector<Box> boxes = {{Name("d", n), "Combo1", -1},    {Name("l", n), "Combo2", -1},
                              {Name("s1", n), "Combo3", -1},   {Name("s2", n), "Combo4", -1},
                              {Name("s1r", n), "Combo6", -1},  {Name("s2r", n), "Combo7", -1},
                              {Name("nt", n), "Combo60", -1}};
    // Outer(n) may only be read past this check. Without a valid element the general boxes are
    // still returned, with names such as d_0.
    if (n < 1 || n > ShaftModel::kMaxOuterElements) return boxes;
    const ShaftElement& e = model.Outer(n);
    for (const KeyItem& k : FeatureKeys(e.type())) boxes.push_back({Name(k.key, n), "DCombo", k.item});
    // The pitch input shows the one value the thread kind stores: threads per inch or the pitch.
    if (e.type() == LockNutThread) boxes.push_back({Name(e.at(16) != 0 ? "LW_TPI" : "LW_TP", n), "DCombo", 70});
    return boxes;
}

void Show(forms::Form& form, const std::vector<Box>& boxes) {
    // SkipStep wraps one box at a time, not the whole loop.
    for (const Box& b : boxes)
        SkipStep([&] {
            if (forms::Control* control = form.TryFindControl(b.control, b.index))
                XavLink::SetVarControlState(b.name, *control, false);
        });
}

}  // namespace

void ShowElementLinkColours(forms::Form& form, const ShaftModel& model) { Show(form, ElementBoxes(model)); }

// For load 2, the box TextF with index 1 is paired with zf1_2.
void ShowLoadLinkColours(forms::Form& form, const ShaftModel& model) {
    int n = model.CurrentLoad;
    Show(form, {{Name("ZXrel", n), "TextZx", -1}, {Name("ZF0", n), "TextF", 0}, {Name("ZF1", n), "TextF", 1},
                {Name("ZF2", n), "TextF", 2},     {Name("ZM0", n), "TextM", 0}, {Name("ZM1", n), "TextM", 1},
                {Name("ZM2", n), "TextM", 2},     {Name("ZQ0", n), "TextQ", 0}, {Name("ZQ1", n), "TextQ", 1}});
}

void ShowSupportLinkColours(forms::Form& form, const ShaftModel& model) {
    Show(form, {{Name("PXrel", model.CurrentSupport), "TextPx", -1}});
}

// These names bypass Name, so they are written here in lower case already.
void ShowMaterialLinkColours(forms::Form& form) {
    Show(form, {{"e", "TextE", -1}, {"g", "TextG", -1}, {"ro", "TextRo", -1}, {"beta", "TextBeta", -1}});
}

}  // namespace Module1
