// The value lists of the dimension inputs.

#include "shaft/value_lists.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "shell/common_functions.h"
#include "skip_step.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace Database {

namespace {

using Items = std::vector<std::string>;

// Rounding to four places removes the binary noise of computed values: 0.1 + 2 * 0.1 is
// 0.30000000000000004 as a double, and it is listed as 0.3. An entry finer than four decimals
// would lose digits here.
std::string Number(double v) { return CommonFunctions::FormatNumber(vbrt::CStr(vbrt::Round(v, 4))); }

// a, a + s, ... up to b inclusive.
Items Run(double a, double b, double s) {
    // The step must be positive: with a step of zero or less and a start not above the end, the
    // loop would not finish. An end below the start gives an empty list.
    Items items;
    // Each value is worked out from the start instead of being added to the last one, so rounding
    // errors do not build up along the list.
    for (int k = 0;; ++k) {
        double v = a + k * s;
        // The allowance of a thousandth of a step keeps the end value in the list when the sum
        // lands a hair above it. Run(2.5, 5, 0.5) gives 2.5, 3, 3.5, 4, 4.5, 5.
        if (v > b + s / 1000) break;
        items.push_back(Number(v));
    }
    return items;
}

// The parts are strung together in the order given, with no sorting and no removal of duplicates,
// so the caller must pass them in rising order and without overlap.
Items Join(std::initializer_list<Items> parts) {
    Items all;
    for (const Items& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Items Of(std::initializer_list<double> values) {
    Items items;
    for (double v : values) items.push_back(Number(v));
    return items;
}

// The list is taken by value, so the caller's copy stays whole. The count must not exceed the
// length of the list, as the erase is not checked.
Items Without(Items items, size_t first) {
    items.erase(items.begin(), items.begin() + static_cast<long>(first));
    return items;
}

// The comma is also what SetComboList splits on, so an item that itself held a comma would come
// apart into two entries.
std::string Text(const Items& items) { return vbrt::Join(items, ","); }

// The metric lists (1..22) and the inch lists (1..13) by number.
Items Metric(int n) {
    // Some lists are derived from others: 2 and 22 from 1, 7 and 12 from 11, 19 from 18. A change
    // to a base list moves the derived ones too. An unknown number gives an empty list, which
    // SetComboList ignores.
    switch (n) {
        case 1: return Join({Of({0.02}), Run(1, 16, 1), Of({18, 20, 22, 24, 25, 26, 28, 30, 32, 34, 35, 36, 38, 40, 42, 44,
                                                            45, 46, 48, 50, 52}),
                             Run(55, 80, 5), Of({90, 100, 120, 140, 150, 160, 180, 200})});
        case 2: {
            // List 1 with its smallest value, 0.02, replaced by 0.03. The replacement goes by
            // position, so list 1 must keep that value first.
            Items items = Metric(1);
            items[0] = "0.03";
            return items;
        }
        case 3: return Join({Of({0}), Run(0.1, 0.6, 0.1), Of({0.8, 1, 1.2, 1.5, 2, 2.5}), Run(3, 16, 1), Of({18, 20})});
        case 4: return Join({Of({1, 1.2, 1.4, 1.5, 1.6, 1.8, 2}), Run(2.5, 5, 0.5), Run(6, 10, 1),
                             Of({12, 14, 15, 16, 18, 20, 22}), Run(25, 60, 5)});
        case 5: return vbrt::Split("1.1,1.3,1.6,1.85,2,2.15,2.65,3,3.15,4,4.15,5,5.15,6,7,8,9,10,12,14,15,16,18,20", ",");
        case 6: return Join({Run(1, 26, 1), Of({28}), Run(30, 60, 5), Of({70, 80}), Run(100, 140, 20), Of({150, 200})});
        case 7: return Join({Metric(11), Of({500})});
        case 8:
            return vbrt::Split("8,10,12,14,16,18,20,22,25,28,32,36,40,45,50,56,63,70,80,90,100,110,125,140,160,180,200,"
                               "220,250,280,315,355,400", ",");
        // The shaft keyway depths t1 of DIN 6885-1 (parallel keys, high form), keys 2 x 2 to
        // 100 x 50; data/data/keys.cbf holds the rows up to 50 x 28.
        case 9:
            return vbrt::Split("1.2,1.8,2.5,3,3.5,4,5,5.5,6,7,7.5,9,10,11,12,13,15,17,20,22,25,28,31", ",");
        case 10: return vbrt::Split("2,3,4,5,6,8,10,12,14,16,18,20,22,25,28,32,36,40,45,50", ",");
        case 11: return Join({Run(1, 25, 1), Run(30, 60, 5), Of({70, 80}), Run(100, 140, 20), Of({150, 200})});
        case 12: return Without(Metric(11), 1);
        case 13: return Join({Run(1, 25, 1), Of({30})});
        case 14: return Join({Run(1, 7, 0.5), Run(8, 12, 1)});
        case 15: return Join({Of({2}), Run(5, 50, 5), Run(60, 100, 10), Of({150, 200})});
        case 16: return Join({Of({0, 0.5}), Run(1, 16, 1), Run(18, 24, 2), Of({25}), Run(30, 60, 5)});
        case 17: return Join({Of({0, 0.1}), Run(0.15, 0.3, 0.05), Run(0.4, 1, 0.1)});
        case 18: return Join({Run(0, 0.5, 0.1), Of({0.8}), Run(1, 10, 1), Run(12, 20, 2)});
        // Drops the leading 0 of list 18, so this list starts at 0.1, for inputs that are not
        // offered zero.
        case 19: return Without(Metric(18), 1);
        case 20: return Join({Run(1, 10, 1), Run(12, 20, 2)});
        // Inch list 13 is computed from this one, so a size added here also appears there.
        case 21:
            return vbrt::Split("5.5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,22,24,27,30,32,36,38,41,46,50,55,60,65,70,"
                               "75,80", ",");
        case 22: return Without(Metric(1), 1);
        default: return {};
    }
}

// Inch fractions: whole numbers plain, the rest as "n/d" or "w n/d".
Items Fractions() {
    // These are ready-made texts that bypass Number, since a fraction such as 3/32 has to stay a
    // fraction in the list.
    Items items = {"1/64", "1/32", "1/16", "3/32", "1/8", "5/32", "3/16", "1/4", "5/16", "3/8", "7/16",
                   "1/2",  "9/16", "5/8",  "11/16", "3/4", "7/8", "1"};
    const char* quarters[] = {"", " 1/4", " 1/2", " 3/4"};
    // Counts in quarters from 5 to 24: q = 5 gives "1 1/4", q = 8 gives "2" and q = 24 gives "6".
    for (int q = 5; q <= 24; ++q) items.push_back(std::to_string(q / 4) + quarters[q % 4]);
    // Goes on in halves from where the quarters stopped: h = 13 gives "6 1/2" and h = 20 gives
    // "10". Starting at 12 would list 6 twice.
    for (int h = 13; h <= 20; ++h) items.push_back(std::to_string(h / 2) + (h % 2 ? " 1/2" : ""));
    return items;
}

Items Inch(int n) {
    switch (n) {
        case 1: return Fractions();
        case 2: return Join({Of({0.004}), Inch(6)});
        case 3: return Join({Run(0, 0.1, 0.01), Run(0.15, 0.5, 0.05), Run(0.6, 1, 0.1), Run(1.2, 2, 0.2), Run(2.5, 5, 0.5),
                             Run(6, 8, 1)});
        case 4: {
            Items items = Inch(7);
            // Keeps the first 17 values of list 7, from 0.05 up to 2.5. Values inserted low in
            // list 7 would shift this end, and a list 7 shorter than 17 would be padded with empty
            // items.
            items.resize(17);
            return items;
        }
        case 5: return Join({Run(0.004, 0.01, 0.001), Run(0.02, 0.2, 0.01), Run(0.25, 0.5, 0.05), Run(0.6, 0.8, 0.1)});
        case 6: return Join({Of({0.125, 0.1875, 0.25}), Run(0.375, 0.875, 0.125), Run(1, 2, 0.25), Run(2.5, 5, 0.5),
                             Run(6, 8, 1)});
        case 7: return Join({Of({0.05}), Run(0.1, 1, 0.1), Run(1.2, 2, 0.2), Run(2.5, 5, 0.5), Run(6, 10, 1), Run(12, 20, 2)});
        case 8: return Join({Of({0}), Inch(7)});
        case 9: return Without(Inch(7), 1);
        case 10: return Join({Of({0}), Run(0.004, 0.012, 0.002), Run(0.016, 0.04, 0.004)});
        // Leaves out both 0 and 0.004, so the list starts at 0.006; list 12 leaves out only the 0
        // and starts at 0.004.
        case 11: return Without(Inch(10), 2);
        case 12: return Without(Inch(10), 1);
        case 13: {
            // The spanner sizes and 85 mm in inches, cut to four decimals.
            Items items;
            for (const std::string& mm : Join({Metric(21), Of({85})})) {
                // Cuts instead of rounding: 7 mm is 0.27559 in and becomes 0.2755, where rounding
                // would give 0.2756. The 1e-9 keeps a product that should be a whole number from
                // dropping one lower through binary error. Number is not used here because it
                // rounds.
                double in = std::floor(vbrt::Val(mm) / 25.4 * 10000 + 1e-9) / 10000;
                std::string text = vbrt::CStr(in);
                size_t dot = text.find('.');
                // Gives a whole number a decimal point, so that the padding below has a position
                // to count from.
                if (dot == std::string::npos) text += ".", dot = text.size() - 1;
                // The point plus four digits are kept, with zeros added at the end where needed:
                // 11 mm comes out as 0.433 and is listed as 0.4330.
                text.resize(dot + 5, '0');
                items.push_back(text);
            }
            return items;
        }
        default: return {};
    }
}

std::string FaceCounts() { return Text(Join({Run(3, 10, 1), Run(12, 20, 2), Run(30, 100, 10)})); }

// An input and its lists: the metric list's text and the inch list's ("=" for the same).
struct Entry {
    const char* control;
    // With no indexes, FillValueLists looks the control up with index -1, and ValueListOf matches
    // it for negative indexes only.
    std::vector<int> indexes;  // DCombo items; none for a single control
    std::string metric, inch;
};

std::string M(int n) { return Text(Metric(n)); }

// DIN 509, table of the undercuts of forms E and F (r x t1 = 0.2 x 0.1 to 4 x 0.5): the values
// each column takes.
constexpr const char* kUndercutF = "1,2,2.5,4,5,7";
constexpr const char* kUndercutG = "0.9,1.1,1.4,1.8,2,2.1,2.3,3.1,3.2,3.4,4.8,6.4";
constexpr const char* kUndercutT1 = "0.1,0.2,0.3,0.4,0.5";
constexpr const char* kUndercutT2 = "0.05,0.1,0.2,0.3";
constexpr const char* kUndercutR = "0.2,0.4,0.6,0.8,1,1.2,1.6,2.5,4";
std::string I(int n) { return Text(Inch(n)); }

// The table is built on the first call and kept from then on, so the list texts are made once. A
// control and index should appear in one entry only: with two, FillValueLists would leave the
// later list in the control while ValueListOf returned the earlier one.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"Combo1", {}, M(1), I(1)},
        {"cboHoleDiameter", {}, M(1), I(1)},
        {"Combo2", {}, M(2), I(2)},
        {"cboHoleLength", {}, M(2), I(2)},
        {"Combo3", {}, M(3), I(3)},
        {"Combo4", {}, M(3), I(3)},
        {"DCombo", {56}, M(3), I(3)},
        {"Combo60", {}, "0,15,30,35,60,75,90,180,270,359", "="},
        {"Combo6", {}, "5,10,15,30,45,60,89", "="},
        {"Combo7", {}, "5,10,15,30,45,60,89", "="},
        {"DCombo", {1}, M(4), I(4)},
        {"DCombo", {2}, M(5), I(5)},
        {"DCombo", {3}, M(6), I(6)},
        {"DCombo", {4, 16, 26}, M(7), I(7)},
        {"DCombo", {5}, M(10), I(6)},
        {"DCombo", {6}, M(9), I(6)},
        {"DCombo", {7}, M(8), I(7)},
        {"DCombo", {8, 55, 57, 60}, M(16), I(8)},
        {"DCombo", {9}, "1,2,3,4", "="},
        {"DCombo", {10}, M(13), I(6)},
        {"DCombo", {11}, M(14), I(6)},
        {"DCombo", {12, 14}, M(11), I(7)},
        {"DCombo", {13}, M(12), I(7)},
        {"DCombo", {15}, M(15), I(9)},
        // The undercuts' sizes as DIN 509 (forms E and F) has them: width f, width on the
        // cylinder g, depth t1, depth into the shoulder t2 and radius r, whatever the form.
        {"DCombo", {17}, kUndercutF, "0.04,0.063,0.098,0.15,0.25"},
        {"DCombo", {22}, kUndercutF, "0.04,0.063,0.098,0.15,0.24"},
        {"DCombo", {18}, kUndercutG, "0.032,0.055,0.087,0.133,0.22"},
        {"DCombo", {19}, kUndercutT1, "0.008,0.012,0.016,0.024"},
        {"DCombo", {23}, kUndercutT1, "0.004,0.008,0.012,0.016,0.024"},
        {"DCombo", {20, 24}, kUndercutR, "0.024,0.04,0.063,0.098,0.15"},
        {"DCombo", {21, 25, 30, 36, 41, 47, 53}, M(17), I(10)},
        {"DCombo", {27}, kUndercutF, "0.032,0.055,0.087,0.133"},
        {"DCombo", {28}, kUndercutT1, "0.008,0.012,0.024"},
        {"DCombo", {29}, kUndercutR, "0.04,0.063,0.098,0.24"},
        {"DCombo", {31, 38}, kUndercutF, "0.02,0.04,0.08,0.098,0.16"},
        {"DCombo", {32}, kUndercutG, "0.032,0.035,0.04,0.047,0.09,0.133"},
        {"DCombo", {33, 39}, kUndercutT1, "0.008,0.012"},
        {"DCombo", {34}, kUndercutT2, "0.004,0.008,0.012"},
        {"DCombo", {35, 40}, kUndercutR, "0.004,0.008,0.016,0.032,0.047"},
        {"DCombo", {37, 42}, "15,20,25,30", "="},
        {"DCombo", {43, 48}, kUndercutF, "0.04,0.08,0.16,0.23"},
        {"DCombo", {44, 50}, kUndercutG, "0.032,0.06,0.13,0.2"},
        {"DCombo", {45}, kUndercutT1, "0.004,0.008,0.012,0.016"},
        {"DCombo", {51}, kUndercutT1, "0.008,0.012,0.016"},
        {"DCombo", {46, 52}, kUndercutR, "0.004,0.008,0.016,0.024,0.04"},
        {"DCombo", {49}, kUndercutG, "0.02,0.04,0.06,0.09"},
        {"DCombo", {54}, M(18), I(1)},
        {"DCombo", {58}, M(19), I(11)},
        {"DCombo", {59, 63}, M(19), I(12)},
        {"DCombo", {61, 62, 64}, M(19), I(10)},
        {"DCombo", {65}, FaceCounts(), "="},
        {"DCombo", {66}, M(20), "0.04,0.08,0.12,0.16,0.2,0.24,0.28,0.32,0.36,0.4,0.48,0.56,0.64,0.72,0.8"},
        {"DCombo", {68}, M(19), I(1)},
        {"DCombo", {67}, M(21), I(13)},
        {"DCombo", {69}, M(22), I(6)},
    };
    return entries;
}

}  // namespace

// The inch list comes before the metric one in the parameters, the reverse of the order in Entry
// and in what ValueListOf returns; both are strings, so a swap would compile.
void SetComboList(forms::ComboBox& control, const std::string& inchList, const std::string& metricList,
                  const std::string& unit) {
    // Only the exact text "in" selects the inch list; every other unit gets the metric one.
    std::string list = vbrt::Trim(unit == "in" ? inchList : metricList);
    // Leaving before Clear means that an empty list keeps the items the control already has.
    if (list.empty()) return;
    // Together with the cut on the next line this drops one trailing comma if there is one: "5,10"
    // and "5,10," both give two items, with no blank one at the end.
    if (list.back() != ',') list += ",";
    std::vector<std::string> items = vbrt::Split(list.substr(0, list.size() - 1), ",");
    control.Clear();
    for (const std::string& item : items) control.AddItem(vbrt::Trim(item));
}

void FillValueLists(forms::Form& form, const std::string& unit) {
    for (const Entry& e : Entries()) {
        const std::string& inch = e.inch == "=" ? e.metric : e.inch;
        // The single -1 lets controls without an index go through the same loop as the indexed
        // ones.
        std::vector<int> indexes = e.indexes.empty() ? std::vector<int>{-1} : e.indexes;
        for (int index : indexes)
            SkipStep([&] {
                // A control that is not found, or is not a combo box, gives a null pointer here
                // and is passed over, so the table may name controls that the given form does not
                // have.
                if (auto* combo = dynamic_cast<forms::ComboBox*>(form.TryFindControl(e.control, index)))
                    SetComboList(*combo, inch, e.metric, unit);
            });
    }
}

// Returns both texts, metric first, and leaves the choice of unit to the caller; "=" is resolved
// to the metric text, so the mark itself is not handed out.
ValueList ValueListOf(const std::string& control, int index) {
    for (const Entry& e : Entries()) {
        bool indexed = !e.indexes.empty();
        // An indexed entry needs its exact index and a single control a negative one: "DCombo"
        // with 16 finds the entry for 4, 16 and 26, while "Combo1" with 0 finds nothing.
        bool match = control == e.control &&
                     (indexed ? std::find(e.indexes.begin(), e.indexes.end(), index) != e.indexes.end() : index < 0);
        if (match) return {e.metric, e.inch == "=" ? e.metric : e.inch};
    }
    // An unlisted control gets a default ValueList instead of an error.
    return {};
}

}  // namespace Database
