// The Input tab: the current support and load, adding them at a free place of the beam,
// removing them, their element and position, the support's compliance, displacement, clamping
// and axial flag, the load's components, both tables kept in position order, and the tab
// fitted to the element table.

#include <cmath>
#include <exception>
#include <vector>

#include "beam/calculation.h"
#include "beam/frm_main.h"
#include "beam/link_vars.h"
#include "beam/shell_messages.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/skip_step.h"
#include "vbrt/numtext.h"

namespace {


using StringsUtils::FormatRounded;

// Moments: shown in N·m (lbf·ft), kept in N·mm (lbf·in).
double MomentFactor(const BeamModel& model) { return model.IsInch() ? 12 : 1000; }
// Compliance: shown in µm/N (µin/lbf), kept in mm/N (in/lbf).
double ComplianceFactor(const BeamModel& model) { return model.IsInch() ? 1e6 : 1000; }

// Summed from the elements on each call, so it doesn't depend on the stored TotalLength being up
// to date; 0 without elements.
double BeamLength(const BeamModel& model) {
    double length = 0;
    for (const BeamElement& e : model.Elements) length += e.L;
    return length;
}

// The spacing of new items along a beam of that length.
float PlacementStep(double length) {
    // The rows run from long to short and the first one reached wins. A length of 500 misses 1400
    // and 700, reaches 350 and gets step 5, which is 100 steps along the beam. At its lower bound
    // each row gives 70 steps.
    struct Row {
        double from;
        float step;
    };
    // clang-format off
    static const Row kSteps[] = {
        // beam length at least   step
        {1400,                    20},
        {700,                     10},
        {350,                     5},
        {140,                     2},
        {70,                      1},
        {35,                      0.5f},
        {14,                      0.2f},
        {7,                       0.1f},
        {3.5,                     0.05f},
    };
    // clang-format on
    for (const Row& row : kSteps)
        if (length >= row.from) return row.step;
    // Below 3.5 the step stays at 0.02 however short the beam is, so the number of steps shrinks
    // with the length.
    return 0.02f;
}

// Record c moved to its place in the order by element and position; its new index.
template <class Item, class Key>
int MoveToOrderedPlace(std::vector<Item>& items, int c, Key key) {
    // The other records must already be in order, as one pass moves just record c. The element is
    // compared before the position because positions count from the start of their own element.
    const int n = static_cast<int>(items.size());
    const auto [element, position] = key(items[static_cast<size_t>(c)]);
    int found = -1;
    for (int i = 0; i < n; ++i) {
        if (i == c) continue;
        const auto [e, p] = key(items[static_cast<size_t>(i)]);
        // The first other record that is not smaller marks the place, so among equal keys the
        // moved record comes to stand in front.
        if (e > element || (e == element && p >= position)) {
            found = i;
            break;
        }
    }
    // The target counts as if c were already taken out, so a place behind c shifts down by one.
    // Positions 10, 35, 20, 40 with c = 1: the first not below 35 is at 3, the target is 2 and the
    // result is 10, 20, 35, 40. With none found the record goes to the end.
    const int target = found < 0 ? n - 1 : (found > c ? found - 1 : found);
    if (target != c) {
        // Copied first, because erasing shifts the later records over its place.
        Item record = items[static_cast<size_t>(c)];
        items.erase(items.begin() + c);
        items.insert(items.begin() + target, record);
    }
    return target;
}

}  // namespace

// --- Showing ------------------------------------------------------------------------------------

void frmBeamMain::ShowCurrP() {
    if (model_.SupportCount() == 0) return;
    const BeamSupport& s = model_.Supports.at(static_cast<size_t>(model_.CurrentSupport));
    SkipStep([&] {
        // Elements count from 1 and list entries from 0. An element number outside the list leaves
        // the selection as it was.
        if (s.PShaftID - 1 < ComboSIDP.ListCount() && s.PShaftID >= 1) ComboSIDP.SetListIndex(s.PShaftID - 1);
    });
    ShowValue(TextPx, vbrt::CStr(s.PXrel));
    for (int i = 0; i < 2; ++i) {
        // 0.00002 mm/N is multiplied by 1000 and appears as 0.02 µm/N; SupportBoxLeft divides by
        // the same factor when it stores.
        ShowValue(TextPp(i), FormatRounded(s.Pp[i] * ComplianceFactor(model_), 7));
        ShowValue(TextV(i), FormatRounded(s.PV[i], 3));
    }
    // The click handlers compare the box with the support's flag, so setting a box to match the
    // support changes nothing in the model.
    SkipStep([&] { CheckAx.SetValue(s.axial ? 1 : 0); });
    SkipStep([&] { CheckFix.SetValue(s.fixed ? 1 : 0); });
    // The same limits that RemoveSupport and AddSupport test again before they act.
    cmdRemoveP.SetEnabled(model_.SupportCount() > 1);
    cmdAddP.SetEnabled(model_.SupportCount() < BeamModel::kMaxSupports);
    SkipStep([&] { Module1::ShowSupportLinkColours(*this, model_.CurrentSupport); });
}

// Fills the load's boxes from the current load and changes no load itself. With no loads it
// returns before touching any control.
void frmBeamMain::ShowCurrZ() {
    if (model_.LoadCount() == 0) return;
    // The 3D dialog edits the load it was opened for; another current load closes it.
    if (Load3DDialog->IsLoaded() && Load3DDialog->Visible() && Load3DDialog->BoundLoad() != model_.CurrentLoad)
        Load3DDialog->Hide();
    const BeamLoad& z = model_.Loads.at(static_cast<size_t>(model_.CurrentLoad));
    SkipStep([&] {
        if (z.ZShaftID - 1 < ComboSIDZ.ListCount() && z.ZShaftID >= 1) ComboSIDZ.SetListIndex(z.ZShaftID - 1);
    });
    ShowValue(TextZx, vbrt::CStr(z.ZXrel));
    for (int i = 0; i < 3; ++i) {
        ShowValue(TextF(i), vbrt::CStr(z.ZF[i]));
        // A metric moment kept as 5000 N·mm is divided by 1000 and shown as 5; LoadBoxLeft
        // multiplies it back.
        ShowValue(TextM(i), vbrt::CStr(z.ZM[i] / MomentFactor(model_)));
    }
    for (int i = 0; i < 2; ++i) ShowValue(TextQ(i), vbrt::CStr(z.ZQ[i]));
    cmdRemoveZ.SetEnabled(model_.LoadCount() > 1);
    cmdAddZ.SetEnabled(model_.LoadCount() < BeamModel::kMaxLoads);
    SkipStep([&] { Module1::ShowLoadLinkColours(*this, model_.CurrentLoad); });
}

// --- Placing --------------------------------------------------------------------------------------

namespace {

// The first free candidate from one end of the beam in steps of the placement step: at least one
// step from every item but the last (the new one). Candidates stay on the beam; -1 when none is
// free.
double FreePosition(const BeamModel& model, bool isSupport, bool upward) {
    // The absolute positions PX and ZX must be current, so the callers recompute them before the
    // search. Supports are checked against supports and loads against loads: a load may share its
    // place with a support.
    const double length = BeamLength(model);
    const float step = PlacementStep(length);
    std::vector<double> taken;
    if (isSupport)
        for (int i = 0; i + 1 < model.SupportCount(); ++i) taken.push_back(model.Supports[static_cast<size_t>(i)].PX);
    else
        for (int i = 0; i + 1 < model.LoadCount(); ++i) taken.push_back(model.Loads[static_cast<size_t>(i)].ZX);
    // Going up on a length of 500 (step 5) with items at 0 and 3: candidate 0 is taken, 5 is only
    // 2 away from the second item, and 10 is free.
    double candidate = upward ? 0 : length;
    // Repeated adding of a step such as 0.1 gathers rounding error; without this margin the
    // candidate at the far end could be missed.
    const double tolerance = step * 1e-3;
    while (candidate >= -tolerance && candidate <= length + tolerance) {
        bool free = true;
        // The distance is rounded to float like the step, so an item exactly one step away isn't
        // counted as too near because of a tiny error in the double.
        for (double x : taken)
            if (static_cast<float>(std::fabs(x - candidate)) < step) free = false;
        // The margin lets a candidate lie slightly outside the beam, so the result is brought back
        // to between 0 and the length.
        if (free) return std::min(std::max(candidate, 0.0), length);
        candidate += upward ? step : -step;
    }
    return -1;
}

}  // namespace

// Searches from the beam's start; AddLoad uses it, so new loads fill the beam from that end.
double frmBeamMain::GetOptimalNearest(bool isSupport) { return FreePosition(model_, isSupport, true); }

// Searches from the beam's far end; AddSupport uses it. Both searches expect the new item to be in
// the list already, as its last record.
double frmBeamMain::GetOptimalNearest_(bool isSupport) { return FreePosition(model_, isSupport, false); }

// Turns an absolute position into an element number, counted from 1, and a distance from that
// element's start. A joint belongs to the element ending there: with lengths 100 and 50, x = 100
// gives element 1 and xrel 100, while x = 120 gives element 2 and xrel 20. Past the end it returns
// 1 and leaves xrel untouched.
int16_t frmBeamMain::GetElementFromPos(double x, double& xrel) {
    double sum = 0;
    for (int k = 1; k <= model_.ElementCount(); ++k) {
        const double before = sum;
        sum += model_.Element(k).L;
        if (sum >= x) {
            xrel = x - before;
            return static_cast<int16_t>(k);
        }
    }
    return 1;
}

// Puts the current support in its place after its element or position changed, and lets the
// selection follow it. References into Supports taken before the call may show another support
// afterwards.
void frmBeamMain::MoveP() {
    if (model_.SupportCount() > 0) {
        const int c = model_.CurrentSupport;
        const int t = MoveToOrderedPlace(model_.Supports, c, [](const BeamSupport& s) {
            return std::pair<int, double>(s.PShaftID, s.PXrel);
        });
        if (t != c) {
            // Set before the combo, whose click handler would write the same index again. The
            // entries are plain numbers, so selecting another one is enough.
            model_.CurrentSupport = static_cast<int16_t>(t);
            SkipStep([&] { ComboPID.SetListIndex(t); });
        }
    }
    // Drawn even when the order stays the same, since the position itself may have changed.
    DrawBeam();
}

// The counterpart of MoveP for loads, with the same effect on references into Loads.
void frmBeamMain::MoveZ() {
    if (model_.LoadCount() > 0) {
        const int c = model_.CurrentLoad;
        const int t = MoveToOrderedPlace(model_.Loads, c, [](const BeamLoad& z) {
            return std::pair<int, double>(z.ZShaftID, z.ZXrel);
        });
        if (t != c) {
            model_.CurrentLoad = static_cast<int16_t>(t);
            SkipStep([&] { ComboZID.SetListIndex(t); });
        }
    }
    DrawBeam();
}

// --- Adding and removing --------------------------------------------------------------------------

void frmBeamMain::AddSupport() {
    BeamShellMessages messages;
    if (model_.SupportCount() >= BeamModel::kMaxSupports) return messages.Warning(kMsgTooManySupports, "");
    // FreePosition compares absolute positions, while the tab edits positions relative to an
    // element.
    SkipStep([&] { Vypocet::ComputeAbsolutePositions(model_, messages, false); });
    // Added before the search because the search skips the last record; the new support's default
    // position would otherwise block a place.
    model_.Supports.push_back(BeamSupport{});
    const double x = GetOptimalNearest_(true);
    if (x < 0) {
        // The trial record is taken out again, so a failed search leaves the list and the current
        // support as they were.
        model_.Supports.pop_back();
        return messages.Warning(kMsgNoFreePlace, "");
    }
    // MoveP at the end works on the current support, so the new one has to be selected first.
    model_.CurrentSupport = static_cast<int16_t>(model_.SupportCount() - 1);
    BeamSupport& s = model_.Supports.back();
    s.PX = x;
    // Element and relative position are filled in before the combo is touched, because its click
    // handler shows the support.
    s.PShaftID = GetElementFromPos(x, s.PXrel);
    SkipStep([&] {
        ComboPID.AddItem(std::to_string(model_.SupportCount()));
        ComboPID.SetListIndex(model_.SupportCount() - 1);
    });
    SkipStep([&] { ComboSIDP.SetFocus(); });
    MoveP();
}

void frmBeamMain::AddLoad() {
    BeamShellMessages messages;
    if (model_.LoadCount() >= BeamModel::kMaxLoads) return messages.Warning(kMsgTooManyLoads, "");
    // Same course as AddSupport: absolute positions, a trial record at the end, then the search,
    // here from the start of the beam.
    SkipStep([&] { Vypocet::ComputeAbsolutePositions(model_, messages, false); });
    model_.Loads.push_back(BeamLoad{});
    const double x = GetOptimalNearest(false);
    if (x < 0) {
        // No free place: the trial load goes and the selection stays.
        model_.Loads.pop_back();
        return messages.Warning(kMsgNoFreePlace, "");
    }
    model_.CurrentLoad = static_cast<int16_t>(model_.LoadCount() - 1);
    BeamLoad& z = model_.Loads.back();
    z.ZX = x;
    z.ZShaftID = GetElementFromPos(x, z.ZXrel);
    SkipStep([&] {
        ComboZID.AddItem(std::to_string(model_.LoadCount()));
        ComboZID.SetListIndex(model_.LoadCount() - 1);
    });
    SkipStep([&] { ComboSIDZ.SetFocus(); });
    // The new load was appended at the end; this moves it to its place by position and keeps it
    // selected.
    MoveZ();
}

void frmBeamMain::RemoveSupport() {
    if (model_.SupportCount() <= 1) return BeamShellMessages().Warning(kMsgLastSupport, "");
    const int c = model_.CurrentSupport;
    // The axial flag passes to the first support that remains, so the beam doesn't lose it. The
    // indices are those before the erase: removing support 0 hands it to 1, removing any other
    // hands it to 0.
    if (model_.Supports[static_cast<size_t>(c)].axial) model_.Supports[c == 0 ? 1 : 0].axial = 1;
    model_.Supports.erase(model_.Supports.begin() + c);
    // The count is already the reduced one, so equality means the last support was removed and the
    // one before it becomes current. Otherwise the index stays and now means the support that
    // followed.
    if (c == model_.SupportCount()) {
        model_.CurrentSupport = static_cast<int16_t>(c - 1);
        SkipStep([&] { ComboPID.SetListIndex(c - 1); });
    }
    // The entries are just numbers, so the last one goes whichever support was removed. The
    // selection has moved off it by then.
    SkipStep([&] { ComboPID.RemoveItem(ComboPID.ListCount() - 1); });
    // Needed even when the index is unchanged, since another support now stands at it.
    ShowCurrP();
    DrawBeam();
}

void frmBeamMain::RemoveLoad() {
    if (model_.LoadCount() <= 1) return BeamShellMessages().Warning(kMsgLastLoad, "");
    // The 3D dialog's load goes away or moves: the dialog closes.
    if (Load3DDialog->IsLoaded()) Load3DDialog->Hide();
    const int c = model_.CurrentLoad;
    model_.Loads.erase(model_.Loads.begin() + c);
    // As for supports: after removing the last load the previous one is current, otherwise the
    // next one slides into the same index.
    if (c == model_.LoadCount()) {
        model_.CurrentLoad = static_cast<int16_t>(c - 1);
        SkipStep([&] { ComboZID.SetListIndex(c - 1); });
    }
    SkipStep([&] { ComboZID.RemoveItem(ComboZID.ListCount() - 1); });
    ShowCurrZ();
    DrawBeam();
}

// --- Support flags --------------------------------------------------------------------------------

void frmBeamMain::AxialClicked() {
    if (model_.SupportCount() == 0) return;
    BeamSupport& s = model_.Supports.at(static_cast<size_t>(model_.CurrentSupport));
    // Ends the call when the box merely follows the support, as when ShowCurrP sets it or the
    // refusal below checks it again.
    if (CheckAx.Value() == s.axial) return;
    if (CheckAx.Value() == 1) {
        // At most one support holds the axial flag. The loop clears the current support as well,
        // so its own flag is set afterwards.
        for (BeamSupport& other : model_.Supports) other.axial = 0;
        s.axial = 1;
        DrawBeam();
        return;
    }
    // Unchecking is refused and the model stays as it is; the flag moves by checking the box at
    // another support.
    forms::Beep();
    CheckAx.SetValue(1);
}

void frmBeamMain::FixedClicked() {
    if (model_.SupportCount() == 0) return;
    BeamSupport& s = model_.Supports.at(static_cast<size_t>(model_.CurrentSupport));
    // Showing a support sets the box too: only a change of the support clears its compliance.
    const bool changed = CheckFix.Value() != s.fixed;
    if (changed) {
        s.fixed = static_cast<int16_t>(CheckFix.Value());
        DrawBeam();
    }
    // A clamped support has zero compliance and locked compliance boxes. Unclamping unlocks them
    // but doesn't bring the earlier values back. The locking is set without a change too, so it
    // can follow the support being shown.
    const bool clamped = CheckFix.Value() == 1;
    for (int i = 0; i < 2; ++i) {
        if (clamped && changed) {
            s.Pp[i] = 0;
            ShowValue(TextPp(i), "0");
        }
        CommonUI::SetControlEditable(TextPp(i), !clamped);
    }
}

// --- Values ---------------------------------------------------------------------------------------

void frmBeamMain::SupportBoxLeft(forms::TextBox& box) {
    if (model_.SupportCount() == 0) return;
    BeamSupport& s = model_.Supports.at(static_cast<size_t>(model_.CurrentSupport));
    // A box with a negative index counts as component 0.
    const int i = std::max(0, box.Index());
    if (&box == &TextPx) {
        SkipStep([&] { Toolbar1.Buttons("measure").Enabled = false; });
        // A typed fraction is turned into a number before the limits are checked; text the user
        // didn't change is left alone.
        if (UserChanged(box)) box.SetText(Tools0::ParseFraction(box.Text()));
        // Without a usable number nothing is stored, and the box gets the support's present
        // position back below.
        if (const std::optional<double> x = TakenNumber(box, PositionLimits(model_, s.PShaftID))) {
            s.PXrel = *x;
            MoveP();
        }
        // Fetched again, because MoveP may have reordered the list and s could now refer to a
        // different support.
        const BeamSupport& shown = model_.Supports.at(static_cast<size_t>(model_.CurrentSupport));
        ShowValue(TextPx, vbrt::CStr(shown.PXrel));
    } else if (box.Name() == "TextPp") {
        // Compliance can't be negative. A typed 0.02 µm/N is stored as 0.00002 mm/N.
        if (const std::optional<double> x = TakenNumber(box, BoxLimits::From(0))) s.Pp[i] = *x / ComplianceFactor(model_);
        ShowValue(box, FormatRounded(s.Pp[i] * ComplianceFactor(model_), 7));
    } else if (box.Name() == "TextV") {
        if (const std::optional<double> x = TakenNumber(box, BoxLimits::Any())) s.PV[i] = *x;
    }
}

void frmBeamMain::LoadBoxLeft(forms::TextBox& box) {
    if (model_.LoadCount() == 0) return;
    BeamLoad& z = model_.Loads.at(static_cast<size_t>(model_.CurrentLoad));
    const int i = std::max(0, box.Index());
    const std::string& name = box.Name();
    if (&box == &TextZx) {
        SkipStep([&] { Toolbar1.Buttons("measure").Enabled = false; });
        // An untouched box leaves here, so merely passing through it neither moves the load nor
        // rewrites the text.
        if (!UserChanged(box)) return;
        box.SetText(Tools0::ParseFraction(box.Text()));
        if (const std::optional<double> x = TakenNumber(box, PositionLimits(model_, z.ZShaftID))) {
            z.ZXrel = *x;
            MoveZ();
        }
        // Looked up again after MoveZ for the same reason as in SupportBoxLeft.
        const BeamLoad& shown = model_.Loads.at(static_cast<size_t>(model_.CurrentLoad));
        ShowValue(TextZx, FormatRounded(shown.ZXrel, 1));
        return;
    }
    // The components may have either sign. When no number is taken, the branches below put the
    // stored value back into the box.
    const std::optional<double> x = TakenNumber(box, BoxLimits::Any());
    if (name == "TextF") {
        if (x) z.ZF[i] = *x;
        ShowValue(box, vbrt::CStr(z.ZF[i]));
    } else if (name == "TextM") {
        // A typed 5 N·m is kept as 5000 N·mm, a typed 5 lbf·ft as 60 lbf·in.
        if (x) z.ZM[i] = *x * MomentFactor(model_);
        ShowValue(box, vbrt::CStr(z.ZM[i] / MomentFactor(model_)));
    } else if (name == "TextQ") {
        if (x) {
            z.ZQ[i] = *x;
            DrawBeam();
        }
        ShowValue(box, vbrt::CStr(z.ZQ[i]));
    }
}

void frmBeamMain::CenterSupport() {
    if (model_.SupportCount() == 0) return;
    BeamSupport& s = model_.Supports.at(static_cast<size_t>(model_.CurrentSupport));
    // An element number outside the table has no length to halve, so the support stays where it
    // is.
    if (s.PShaftID < 1 || s.PShaftID > model_.ElementCount()) return;
    s.PXrel = model_.Element(s.PShaftID).L / 2;
    ShowValue(TextPx, vbrt::CStr(s.PXrel));
    // The new position can change the order within the element, so the support is sorted in again
    // and the beam redrawn.
    MoveP();
}

void frmBeamMain::CenterLoad() {
    if (model_.LoadCount() == 0) return;
    BeamLoad& z = model_.Loads.at(static_cast<size_t>(model_.CurrentLoad));
    // The same check as in CenterSupport, before the element's length is read.
    if (z.ZShaftID < 1 || z.ZShaftID > model_.ElementCount()) return;
    z.ZXrel = model_.Element(z.ZShaftID).L / 2;
    ShowValue(TextZx, vbrt::CStr(z.ZXrel));
    MoveZ();
}

void frmBeamMain::RotateLoad() {
    if (model_.LoadCount() == 0) return;
    BeamLoad& z = model_.Loads.at(static_cast<size_t>(model_.CurrentLoad));
    // Exchanges the components of the two bending planes with their signs kept, so a second call
    // restores the load. The third components, axial force and torque, stay.
    std::swap(z.ZF[0], z.ZF[1]);
    std::swap(z.ZM[0], z.ZM[1]);
    std::swap(z.ZQ[0], z.ZQ[1]);
    ShowCurrZ();
}

void frmBeamMain::OpenLoadDialog() {
    if (model_.LoadCount() == 0) return;
    Load3DDialog->ShowFromMainWindow();
}

void frmBeamMain::SyncInputWithElements() {
    const int count = model_.ElementCount();
    SkipStep([&] {
        // Both element lists are filled together, so the count of one decides for both. Entries
        // are added or removed at the end, which keeps the numbers running from 1.
        if (ComboSIDP.ListCount() != count) {
            for (int k = ComboSIDP.ListCount() + 1; k <= count; ++k) {
                ComboSIDP.AddItem(std::to_string(k));
                ComboSIDZ.AddItem(std::to_string(k));
            }
            while (ComboSIDP.ListCount() > count) ComboSIDP.RemoveItem(ComboSIDP.ListCount() - 1);
            while (ComboSIDZ.ListCount() > count) ComboSIDZ.RemoveItem(ComboSIDZ.ListCount() - 1);
        }
    });
    // An item on a removed element goes to the end of the last one: with 3 elements left, element
    // 5 becomes 3 and the position its length. An item past the end of a shortened element moves
    // to that end, so 120 on a length of 100 becomes 100.
    auto fit = [&](int16_t& element, double& position) {
        if (element > count) {
            element = static_cast<int16_t>(count);
            position = model_.Element(count).L;
        } else if (element >= 1 && position > model_.Element(element).L) {
            position = model_.Element(element).L;
        }
    };
    for (BeamLoad& z : model_.Loads) fit(z.ZShaftID, z.ZXrel);
    for (BeamSupport& s : model_.Supports) fit(s.PShaftID, s.PXrel);
    // Shown last, when the lists have their new entries and the positions are fitted.
    SkipStep([&] { ShowCurrP(); });
    SkipStep([&] { ShowCurrZ(); });
}

// --- Handlers -------------------------------------------------------------------------------------

void frmBeamMain::InstallInputHandlers() {
    cmdAddP.OnClick = [this] { AddSupport(); };
    cmdAddZ.OnClick = [this] { AddLoad(); };
    cmdRemoveP.OnClick = [this] { RemoveSupport(); };
    cmdRemoveZ.OnClick = [this] { RemoveLoad(); };
    ComboPID.OnClick = [this] {
        // A non-empty Tag switches the handler off, and a negative index means no entry is
        // selected.
        if (!ComboPID.Tag().empty() || ComboPID.ListIndex() < 0) return;
        model_.CurrentSupport = static_cast<int16_t>(ComboPID.ListIndex());
        ShowCurrP();
        DrawBeam();
    };
    ComboZID.OnClick = [this] {
        if (!ComboZID.Tag().empty() || ComboZID.ListIndex() < 0) return;
        model_.CurrentLoad = static_cast<int16_t>(ComboZID.ListIndex());
        ShowCurrZ();
        DrawBeam();
    };
    ComboSIDP.OnClick = [this] {
        if (model_.SupportCount() == 0 || ComboSIDP.ListIndex() < 0) return;
        model_.Supports.at(static_cast<size_t>(model_.CurrentSupport)).PShaftID =
            static_cast<int16_t>(ComboSIDP.ListIndex() + 1);
        // The support is centred when this combo has the focus, as with a choice by the user.
        // Setting the index while another control is active stores the element but keeps the
        // position.
        if (Visible() && ActiveControl() == &ComboSIDP) CenterSupport();
    };
    ComboSIDZ.OnClick = [this] {
        if (model_.LoadCount() == 0 || ComboSIDZ.ListIndex() < 0) return;
        model_.Loads.at(static_cast<size_t>(model_.CurrentLoad)).ZShaftID =
            static_cast<int16_t>(ComboSIDZ.ListIndex() + 1);
        // Same focus condition as for supports, so showing a load from elsewhere on the form
        // doesn't recentre it.
        if (Visible() && ActiveControl() == &ComboSIDZ) CenterLoad();
    };
    for (forms::ComboBox* combo : {&ComboPID, &ComboZID, &ComboSIDP, &ComboSIDZ}) ListComboKeys(*combo);
    cmdCenterP.OnClick = [this] { CenterSupport(); };
    cmdCenterZ.OnClick = [this] { CenterLoad(); };
    CheckAx.OnClick = [this] { AxialClicked(); };
    CheckFix.OnClick = [this] { FixedClicked(); };
    cmdRotateZ.OnClick = [this] { RotateLoad(); };
    cmdZat.OnClick = [this] { OpenLoadDialog(); };

    // The handlers keep a reference to the box, so it must live as long as they do; the boxes
    // passed in are members of the form.
    auto position = [this](forms::TextBox& box, bool support) {
        box.OnGotFocus = [this, &box] {
            Tools0::SelectAllText(box);
            // Measuring is offered while an unlocked position box has the focus; the leave
            // handlers switch it off again.
            SkipStep([&] { Toolbar1.Buttons("measure").Enabled = !box.Locked(); });
        };
        box.OnKeyPress = [&box](int& key) { Tools3::FilterFractionKey(box, key); };
        box.OnLostFocus = [this, &box, support] {
            if (support) SupportBoxLeft(box);
            else LoadBoxLeft(box);
        };
    };
    position(TextPx, true);
    position(TextZx, false);
    // Sets up each box of an array alike; `support` picks which leave handler stores the value.
    auto values = [this](forms::ControlArray<forms::TextBox>& boxes, bool support, bool signedValues) {
        boxes.OnEach([this, support, signedValues](forms::TextBox& box) {
            box.OnGotFocus = [&box] { Tools0::SelectAllText(box); };
            box.OnKeyPress = [&box, signedValues](int& key) {
                if (signedValues) Tools3::FilterSignedNumberKey(box, key);
                else Tools3::FilterNumberKey(box, key);
            };
            box.OnLostFocus = [this, &box, support] {
                if (support) SupportBoxLeft(box);
                else LoadBoxLeft(box);
            };
        });
    };
    // Compliance is the one array without a sign, matching its lower limit of 0 in SupportBoxLeft.
    values(TextPp, true, false);
    values(TextV, true, true);
    values(TextF, false, true);
    values(TextM, false, true);
    values(TextQ, false, true);
}
