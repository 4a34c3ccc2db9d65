// The Beam tab: the element list and its commands, the length, the material (chosen from the
// material database or typed), the section type, the standard-section grid and the own-section
// boxes of the current element.

#include <cmath>
#include <exception>
#include <map>

#include "beam/calculation.h"
#include "beam/captions.h"
#include "beam/graphs.h"
#include "beam/frm_main.h"
#include "beam/frm_profile.h"
#include "beam/link_vars.h"
#include "beam/multicbf.h"
#include "beam/section_library.h"
#include "beam/sections.h"
#include "beam/shell_messages.h"
#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "materials/calc_material.h"
#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/common_functions.h"
#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/skip_step.h"
#include "vbrt/numtext.h"

namespace {


using StringsUtils::FormatRounded;

// Density: stored per cubic length unit, shown per cubic metre or cubic foot.
double DensityFactor(const BeamModel& model) { return model.IsInch() ? 1728.0 : 1e9; }

// e = J / W, the distance of the extreme fibre; nothing to show without W.
std::string FibreText(double J, double W) { return W != 0 ? FormatRounded(J / W, 2) : ""; }

}  // namespace

// Gives a number only when the user typed one. A stored 1234.5678 shown as 1234.57 therefore stays
// exact when the box is merely entered and left, because the shown text is not read back. The text
// last shown goes along to TakeBoxNumber, or an empty string if the program has shown nothing in
// this box yet.
std::optional<double> frmBeamMain::TakenNumber(forms::Control& box, const BoxLimits& limits) {
    if (!UserChanged(box)) return std::nullopt;
    auto shown = shown_.find(&box);
    return TakeBoxNumber(box, limits, shown == shown_.end() ? std::string() : shown->second);
}

// Shared by the element list and the length box. The handlers hold the combo by reference, so it
// has to live as long as they do, as a member control of the window does.
void frmBeamMain::NumberComboKeys(forms::ComboBox& combo) {
    combo.OnKeyDown = [&combo](int& key, int&) {
        if (key == forms::vbKeySpace) CommonUI::ShowComboDropDown(combo.hWnd());
    };
    combo.OnKeyPress = [this, &combo](int& key) {
        // Space has already opened the list in OnKeyDown. Setting the key to 0 keeps the blank out
        // of the text.
        if (key == ' ') {
            key = 0;
        } else if (key == forms::vbKeyReturn) {
            key = 0;
            // Enter is turned into a Tab, so the focus moves on and the box's OnLostFocus takes
            // the value the same way as after a mouse click elsewhere.
            SendKeys("{TAB}");
        } else {
            Tools3::FilterFractionKey(combo, key);
        }
    };
}

// The variant for lists without typed text: no number filter is needed, and keys other than space
// and Enter pass through unchanged.
void frmBeamMain::ListComboKeys(forms::ComboBox& combo) {
    combo.OnKeyDown = [&combo](int& key, int&) {
        if (key == forms::vbKeySpace) CommonUI::ShowComboDropDown(combo.hWnd());
    };
    combo.OnKeyPress = [this](int& key) {
        if (key == ' ') key = 0;
        if (key == forms::vbKeyReturn) {
            key = 0;
            SendKeys("{TAB}");
        }
    };
}

// --- What the program shows and what the user typed ----------------------------------------------

void frmBeamMain::ShowValue(forms::Control& box, const std::string& text) {
    box.SetProperty("Text", text);
    // The exact text is kept per control, and UserChanged compares text, not numbers. Typing 5.0
    // over a shown 5 therefore counts as a change. A value written to a box without this method
    // would look typed.
    shown_[&box] = text;
}

bool frmBeamMain::UserChanged(forms::Control& box) {
    auto it = shown_.find(&box);
    // A box the program has never filled counts as changed, so its content is read as the user's.
    return it == shown_.end() || it->second != box.GetProperty("Text");
}

// --- Showing the current element ----------------------------------------------------------------

void frmBeamMain::ShowCurrE() {
    // With an empty model there is no element to refer to, and everything below needs one.
    if (model_.ElementCount() == 0) return;
    if (model_.CurrentElement > model_.ElementCount()) {
        model_.CurrentElement = static_cast<int16_t>(model_.ElementCount());
        FillElementList();
    }
    // Element numbers start at 1, so 0 or a negative number becomes the first element.
    if (model_.CurrentElement < 1) model_.CurrentElement = 1;
    BeamElement& e = model_.Element(model_.CurrentElement);
    SkipStep([&] { Module1::ShowElementLinkColours(*this, model_); });
    SkipStep([&] {
        // A non-empty Tag makes the list's own click handler return at once. Without it, selecting
        // the entry here would lead back into ShowCurrE.
        ComboID.SetTag("N");
        ComboID.SetListIndex(model_.CurrentElement - 1);
    });
    ComboID.SetTag("");
    txtMat.SetText(e.Material);
    // Entry 0 of the list stands for the own section, so the highest usable type is the entry
    // count less one. With 13 entries, types 1 to 12 exist, and an element of type 14 is turned
    // into an own section.
    if (e.CBFIdx > 0 && e.CBFIdx > cboSections.ListCount() - 1) {
        // The section menu lacks the element's section type: it keeps its values as an own section.
        Tools0::ShowMessage("Element " + std::to_string(model_.CurrentElement) + ": its standard section (type " +
                                std::to_string(e.CBFIdx) + " of the section menu) is not in the section menu, which has " +
                                std::to_string(std::max(0, cboSections.ListCount() - 1)) +
                                " types; it becomes an own section with its stored values.",
                            48, "");
        e.CBFIdx = 0;
    }
    // Choosing a type and a grid row ends in grd_RowColChange, which would otherwise copy the
    // table's values over those stored in the element.
    KeepingSection([&] {
        SkipStep([&] {
            // The Tag mutes the click raised by the selection. The handler is then called once by
            // hand after the Tag is cleared, so it runs whether or not the index changed.
            cboSections.SetTag("NoUser");
            cboSections.SetListIndex(e.CBFIdx);
        });
        cboSections.SetTag("");
        SkipStep([&] { cboSections_Click(); });
        SkipStep([&] { sections::SelectGridRow(grd, e.PartIdx); });
    });
    // Setting a text raises OnChange. Without this flag MaterialBoxChanged would take the
    // program's own text for typing and drop the element's link to the material database.
    fillingValues_ = true;
    ShowValue(TextE, vbrt::CStr(e.E));
    ShowValue(TextG, vbrt::CStr(e.G));
    // The stored density is scaled for display: 7.85e-6 per cubic millimetre times 1e9 shows as
    // 7850.
    ShowValue(TextRo, vbrt::CStr(e.ro * DensityFactor(model_)));
    fillingValues_ = false;
    ShowValue(ComboL, FormatRounded(e.L, 2));
    ShowValue(TextS, FormatRounded(e.S, 2));
    for (int i = 0; i < 2; ++i) {
        ShowValue(TextJ(i), FormatRounded(e.J[i], 2));
        ShowValue(TextWo(i), FormatRounded(e.W[i], 2));
        // The fibre distance is not stored in the element but worked out for each display: J =
        // 1000 and W = 100 give 10, and W = 0 leaves the box blank.
        ShowValue(TextEm(i), FibreText(e.J[i], e.W[i]));
    }
    ShowValue(TextJk, FormatRounded(e.Jk, 2));
    ShowValue(TextWk, FormatRounded(e.Wk, 2));
    ShowValue(TextBeta, FormatRounded(e.Beta, 3));
    cmdAdd1.SetEnabled(model_.ElementCount() < BeamModel::kMaxElements);
    cmdAdd2.SetEnabled(model_.ElementCount() < BeamModel::kMaxElements);
    // Remove is off for the last element, in step with RemoveElement, which keeps at least one.
    cmdRemove.SetEnabled(model_.ElementCount() > 1);
}

void frmBeamMain::FillElementList() {
    SkipStep([&] {
        ComboID.SetTag("N");
        ComboID.Clear();
        for (int k = 1; k <= model_.ElementCount(); ++k) ComboID.AddItem(std::to_string(k));
        // A current number outside the list leaves nothing selected; ShowCurrE corrects the number
        // before it uses it.
        if (model_.CurrentElement >= 1 && model_.CurrentElement <= model_.ElementCount())
            ComboID.SetListIndex(model_.CurrentElement - 1);
    });
    ComboID.SetTag("");
}

// Brings the lists and check boxes in line with a newly loaded model. The element's own values are
// not shown here; InitFrmMain does that through ShowCurrE.
void frmBeamMain::BeamLoaded() {
    // The window may have been loaded before the protocol named the unit system.
    SkipStep([&] { BeamGlb::ShowUnitLabels(*this, model_.Unit); });
    FillElementList();
    KeepingSection([&] {
        SkipStep([&] {
            // The section menu is filled once and kept for later beams. The own-section entry has
            // to go in first, because the list index is used directly as the element's CBFIdx,
            // with 0 meaning own.
            if (cboSections.ListCount() == 0) {
                cboSections.AddItem(MultiMsg::GetProgramMessage(164));
                MultiCBF::FillMenuCombo(cboSections, "[PROFIL]", false);
            }
        });
    });
    SkipStep([&] {
        ComboL.Clear();
        sections_.FillVarList(ComboL, "L");
    });
    SkipStep([&] {
        for (forms::ComboBox* list : {&ComboSIDP, &ComboSIDZ}) list->Clear();
        for (forms::ComboBox* list : {&ComboPID, &ComboZID}) {
            list->SetTag("N");
            list->Clear();
        }
        for (int k = 1; k <= model_.ElementCount(); ++k) {
            ComboSIDP.AddItem(std::to_string(k));
            ComboSIDZ.AddItem(std::to_string(k));
        }
        for (int k = 1; k <= model_.SupportCount(); ++k) ComboPID.AddItem(std::to_string(k));
        for (int k = 1; k <= model_.LoadCount(); ++k) ComboZID.AddItem(std::to_string(k));
        // Supports and loads are counted from 0, unlike elements. With three supports the valid
        // numbers are 0 to 2, so 3 falls back to 0.
        if (model_.CurrentSupport >= model_.SupportCount()) model_.CurrentSupport = 0;
        if (model_.CurrentLoad >= model_.LoadCount()) model_.CurrentLoad = 0;
        ComboPID.SetListIndex(model_.CurrentSupport);
        ComboZID.SetListIndex(model_.CurrentLoad);
    });
    ComboPID.SetTag("");
    ComboZID.SetTag("");
    SkipStep([&] { ShowCurrP(); });
    SkipStep([&] { ShowCurrZ(); });
    SkipStep([&] { CheckRo.SetValue(model_.ChkRo ? 1 : 0); });
    SkipStep([&] { CheckBeta.SetValue(model_.ChkBeta ? 1 : 0); });
}

void frmBeamMain::InitFrmMain() {
    // Showing the element puts the section list at its type first: a click on the list as it
    // stood would make the element's standard section an own one.
    SkipStep([&] { ShowCurrE(); });
    SkipStep([&] { DrawBeam(); });
}

// --- Handlers -----------------------------------------------------------------------------------

void frmBeamMain::InstallElementHandlers() {
    ComboID.OnClick = [this] {
        // Leaves out selections made by the program, marked by the Tag, and the state with nothing
        // selected, where the index is -1.
        if (!ComboID.Tag().empty() || ComboID.ListIndex() < 0) return;
        model_.CurrentElement = static_cast<int16_t>(ComboID.ListIndex() + 1);
        ShowCurrE();
        DrawBeam();
    };
    NumberComboKeys(ComboID);
    cmdAdd1.OnClick = [this] { InsertElement(model_.CurrentElement); };
    // The argument is the new element's number: with element 3 current, "Add before" passes 3 and
    // "Add after" passes 4.
    cmdAdd2.OnClick = [this] { InsertElement(model_.CurrentElement + 1); };
    cmdRemove.OnClick = [this] { RemoveElement(); };

    // The measure button is usable while the length box has the focus and is not locked;
    // LengthLeft switches it off again.
    ComboL.OnGotFocus = [this] { SkipStep([&] { Toolbar1.Buttons("measure").Enabled = !ComboL.Locked(); }); };
    NumberComboKeys(ComboL);
    ComboL.OnLostFocus = [this] { LengthLeft(); };

    cmdSelMat.OnClick = [this] { SelectMaterial(); };
    for (forms::TextBox* box : {&TextE, &TextG, &TextRo}) {
        box->OnGotFocus = [box] { Tools0::SelectAllText(*box); };
        box->OnChange = [this] { MaterialBoxChanged(); };
        box->OnLostFocus = [this, box] { MaterialBoxLeft(*box); };
    }
    TextE.OnKeyPress = [this](int& key) { Tools3::FilterNumberKey(TextE, key); };
    TextG.OnKeyPress = [this](int& key) { Tools3::FilterNumberKey(TextG, key); };
    TextRo.OnKeyPress = [this](int& key) {
        if (key != ' ') Tools3::FilterNumberKey(TextRo, key);
    };
    CheckRo.OnClick = [this] {
        model_.ChkRo = CheckRo.Value() == 1;
        CommonUI::SetControlEditable(TextRo, model_.ChkRo);
    };
}

void frmBeamMain::InstallSectionHandlers() {
    cboSections.OnClick = [this] { cboSections_Click(); };
    ListComboKeys(cboSections);
    grd.OnRowColChange = [this] { grd_RowColChange(); };
    // Shift with the arrow keys can stretch the selection over several rows. Setting the end row
    // back to the current row leaves one part selected.
    grd.OnKeyUp = [this](int&, int& shift) {
        if (shift & forms::vbShiftMask) grd.SetRowSel(grd.Row());
    };
    grd.OnMouseUp = [this](int, int, double, double) { grd.SetRowSel(grd.Row()); };
    grd.OnMouseMove = [this](int, int, double, double) {
        const auto& descriptions = sections::ColumnDescriptions();
        const int col = grd.MouseCol();
        // The pointer may be over a column without a description, or over none; the tip then stays
        // as it was.
        if (col >= 0 && col < static_cast<int>(descriptions.size())) grd.SetToolTipText(descriptions[col]);
    };
    auto install = [this](forms::TextBox& box) {
        box.OnGotFocus = [&box] { Tools0::SelectAllText(box); };
        box.OnKeyPress = [&box](int& key) { Tools3::FilterNumberKey(box, key); };
        box.OnLostFocus = [this, &box] { SectionBoxLeft(box); };
    };
    for (forms::TextBox* box : {&TextS, &TextJk, &TextWk, &TextBeta}) install(*box);
    for (auto* array : {&TextJ, &TextWo, &TextEm}) array->ForEach(install);
    // Has to follow the install loop, because it replaces the key handler set there for this box.
    TextBeta.OnKeyPress = [this](int& key) {
        if (key != ' ') Tools3::FilterNumberKey(TextBeta, key);
    };
    cmdRotate.OnClick = [this] { RotateSection(); };
    cmdCalcProfile.OnClick = [this] { Profile->ShowDialog(); };
    cmdProfiles.OnClick = [] { SkipStep([] { Cbase::ShowPage(MultiCBF::DatabasePrefix() + "PROFIL"); }); };
    CheckBeta.OnClick = [this] {
        model_.ChkBeta = CheckBeta.Value() == 1;
        // The tick alone does not decide whether the factor can be typed: SetTextBetaState also
        // looks for a clamped support.
        SetTextBetaState();
    };
}

void frmBeamMain::RemoveElement() {
    if (model_.ElementCount() <= 1) return;
    SkipStep([&] {
        // The vector counts from 0 and the element number from 1. Removing 2 of 5 leaves 2
        // current, which is now the former 3; removing 5 makes 4 current.
        model_.Elements.erase(model_.Elements.begin() + (model_.CurrentElement - 1));
        if (model_.CurrentElement > model_.ElementCount())
            model_.CurrentElement = static_cast<int16_t>(model_.ElementCount());
    });
    SkipStep([&] {
        ComboID.SetTag("N");
        ComboID.SetListIndex(model_.CurrentElement - 1);
        // The entries are plain numbers, so the last one goes whichever element was removed. After
        // 5 elements became 4, index 4 is the entry "5".
        ComboID.RemoveItem(model_.ElementCount());
    });
    ComboID.SetTag("");
    SkipStep([&] { Vypocet::TrimItemsToBeamLength(model_); });
    SkipStep([&] { ShowCurrE(); });
    KeepingSection([&] { SkipStep([&] { cboSections_Click(); }); });
    SkipStep([&] { DrawBeam(); });
}

void frmBeamMain::LengthLeft() {
    SkipStep([&] { Toolbar1.Buttons("measure").Enabled = false; });
    BeamElement& e = model_.Element(model_.CurrentElement);
    // A typed fraction is turned into a plain number before it is read. If the result equals the
    // text shown before, TakenNumber sees no change and the stored length stays.
    if (UserChanged(ComboL)) ComboL.SetText(Tools0::ParseFraction(ComboL.Text()));
    const std::optional<double> x = TakenNumber(ComboL, ElementLengthLimits(model_, model_.CurrentElement));
    if (x && *x != e.L) {
        // Supports and loads at the element's end stay at its end.
        Vypocet::FollowElementEnd(model_, model_.CurrentElement, *x);
        // Set after FollowElementEnd, which gets the new length as an argument while the model
        // still holds the old one.
        e.L = *x;
        // On the other tabs the drawing can wait, since ShowTabFrame draws the beam at each change
        // of tab.
        if (TabStrip1.SelectedIndex() == kTabBeam) DrawBeam();
    }
    // Done on each path, so a refused or merely reformatted entry gives way to the stored length.
    ShowValue(ComboL, FormatRounded(e.L, 2));
    BeamShellMessages messages;
    SkipStep([&] { Vypocet::ComputeAbsolutePositions(model_, messages, true); });
}

void frmBeamMain::SelectMaterial() {
    SetMousePointer(forms::vbHourglass);
    fillingValues_ = true;
    SkipStep([&] {
        BeamElement& e = model_.Element(model_.CurrentElement);
        CMatDataRow row;
        std::string id = e.MatID;
        // The table follows the unit system; its values are converted from their columns' units
        // into the beam's, as the shaft program takes them.
        const std::string query = CalcMaterialTable(model_.IsInch());
        // This return leaves only the step, not the method, so the flag and the mouse pointer are
        // still reset below. The dialog works on a copy of the identifier, and a cancelled choice
        // leaves the element's own untouched.
        if (!MatDB::GetMatDB().GetSelectedMaterial(true, query, "", "Material,E,ro,G", row, id,
                                                   "Material,Heat,E,ro,G,Desc", "", true, 7000, 5000))
            return;
        CalcMaterialValues values;
        std::string fault;
        if (!ReadCalcMaterial(MatDB::GetMatDB(), query, row, model_.IsInch(), values, fault)) {
            // A value the beam cannot take in its units changes nothing, and is said.
            forms::MsgBox(row.value("Material") + ": " + fault, forms::vbExclamation);
            return;
        }
        // The values have been read and checked by now, so the element never ends up with part of
        // one material and part of another.
        e.MatID = id;
        e.Material = row.value("Material");
        txtMat.SetText(e.Material);
        e.ro = values.density / DensityFactor(model_);
        ShowValue(TextRo, vbrt::CStr(e.ro * DensityFactor(model_)));
        e.G = values.G;
        ShowValue(TextG, vbrt::CStr(e.G));
        e.E = values.E;
        ShowValue(TextE, vbrt::CStr(e.E));
    });
    fillingValues_ = false;
    SetMousePointer(forms::vbDefault);
}

// Reacts to the first keystroke, before a number is complete: the link to the database is cut and
// the caption changes. The value itself is taken in MaterialBoxLeft.
void frmBeamMain::MaterialBoxChanged() {
    if (fillingValues_) return;
    BeamElement& e = model_.Element(model_.CurrentElement);
    if (e.MatID.empty()) return;
    txtMat.SetText(MultiMsg::GetCalcMessage(82));
    e.MatID.clear();
}

void frmBeamMain::MaterialBoxLeft(forms::TextBox& box) {
    BeamElement& e = model_.Element(model_.CurrentElement);
    const std::string typedMaterial = MultiMsg::GetCalcMessage(82);
    auto typed = [&] {
        e.Material = typedMaterial;
        txtMat.SetText(typedMaterial);
    };
    if (&box == &TextRo) {
        if (const std::optional<double> x = TakenNumber(box, BoxLimits::From(0))) {
            const double ro = *x / DensityFactor(model_);
            // Compared in stored units, after 7850 has become 7.85e-6. The material name is
            // replaced only when the density really differs.
            if (ro != e.ro) {
                e.ro = ro;
                typed();
            }
        }
        ShowValue(box, vbrt::CStr(e.ro * DensityFactor(model_)));
        return;
    }
    // A reference into the element, so the assignment below writes straight to E or G. The density
    // box has already returned above.
    double& field = &box == &TextE ? e.E : e.G;
    if (const std::optional<double> x = TakenNumber(box, BoxLimits::Above(0))) {
        // E is checked together with the element's J values, as SectionBoxLeft does when J is
        // typed. A refused E leaves the field alone and the last line shows the old value again.
        if (&box == &TextE && !Vypocet::StiffnessInRange(*x, e.J)) {
            Tools3::RefuseTypedNumber(box, Vypocet::StiffnessOutOfRange(), shown_[&box]);
        } else if (*x != field) {
            field = *x;
            typed();
        }
    }
    ShowValue(box, vbrt::CStr(field));
}

// --- The section --------------------------------------------------------------------------------

void frmBeamMain::KeepingSection(const std::function<void()>& show) {
    // The former value is kept because calls can nest: when an inner call ends, the outer one must
    // still find the flag set.
    const bool was = keepSection_;
    keepSection_ = true;
    try {
        show();
    } catch (...) {
        // Without this, an exception would leave the flag on, and rows picked later would no
        // longer give their values to the element.
        keepSection_ = was;
        throw;
    }
    keepSection_ = was;
}

void frmBeamMain::ShowSectionType(int index) {
    KeepingSection([&] {
        cboSections.SetTag("");
        // When the type is already selected the handler is called directly, as no change of index
        // would raise the click. The Tag is cleared first because the handler returns at once
        // otherwise.
        if (cboSections.ListIndex() == index) cboSections_Click();
        else cboSections.SetListIndex(index);
    });
}

void frmBeamMain::RestoreSectionGrid() {
    const int index = cboSections.ListIndex();
    const std::vector<std::string>& keys = MultiCBF::KeyList();
    // The key list has no entry for the own section, so menu index 3 reads key 2. Index 0, no
    // selection and an index past the keys take the other branch.
    if (index >= 1 && index - 1 < static_cast<int>(keys.size())) {
        KeepingSection([&] {
            sections::FillSectionGrid(keys[static_cast<size_t>(index - 1)], model_, sections_, grd);
            if (model_.ElementCount() > 0) sections::SelectGridRow(grd, model_.Element(model_.CurrentElement).PartIdx);
        });
    } else {
        BeamGlb::SetSectionDataFile(model_, sections_, MultiCBF::DatabasePrefix() + "RUDO");
    }
}

void frmBeamMain::cboSections_Click() {
    if (!cboSections.Tag().empty() || model_.CurrentElement == 0 || model_.ElementCount() == 0) return;
    BeamElement& e = model_.Element(model_.CurrentElement);
    // No selection gives -1 and is treated as 0, the own section.
    e.CBFIdx = static_cast<int16_t>(std::max(0, cboSections.ListIndex()));
    const bool own = e.CBFIdx == 0;
    for (forms::Control* control : std::initializer_list<forms::Control*>{&CheckRo, &TextRo, &txtMat, &cmdSelMat})
        control->SetEnabled(own);
    if (own) {
        frmUserProfile.SetVisible(true);
        grd.SetVisible(false);
        SkipStep([&] { BeamGlb::SetSectionDataFile(model_, sections_, MultiCBF::DatabasePrefix() + "RUDO"); });
        return;
    }
    SetMousePointer(forms::vbHourglass);
    SkipStep([&] {
        const std::vector<std::string>& keys = MultiCBF::KeyList();
        if (e.CBFIdx - 1 < static_cast<int>(keys.size()))
            sections::FillSectionGrid(keys[static_cast<size_t>(e.CBFIdx - 1)], model_, sections_, grd);
    });
    frmUserProfile.SetVisible(false);
    grd.SetVisible(true);
    // Row 0 of the grid is not a part, so an element without one gets the first part.
    if (e.PartIdx == 0) e.PartIdx = 1;
    SkipStep([&] { sections::SelectGridRow(grd, e.PartIdx); });
    // Called by hand so that the part is handled even if selecting the row changed nothing. Under
    // KeepingSection this only makes it the library's current part.
    SkipStep([&] { grd_RowColChange(); });
    SetMousePointer(forms::vbDefault);
}

void frmBeamMain::grd_RowColChange() {
    if (grd.Row() < 1 || model_.ElementCount() == 0) return;
    if (keepSection_) {
        // The part shown is the current one, its values are not taken.
        SkipStep([&] { sections_.SetCurrentPart(grd.Row()); });
        return;
    }
    std::string refusal;
    if (!sections::TakePartValues(sections_, grd.Row(), model_.Element(model_.CurrentElement), model_.Unit, refusal))
        forms::Beep();
    // The beep signals that the part was not taken. The reason is shown as well if there is one
    // and the program is not running quietly.
    if (!refusal.empty() && !Common::GlobalQuiet)
        forms::MsgBox(refusal, forms::vbExclamation, MultiMsg::GetProgramMessage(0));
}

void frmBeamMain::SectionBoxLeft(forms::TextBox& box) {
    BeamElement& e = model_.Element(model_.CurrentElement);
    // Boxes outside an array have a negative index. They do not use i below, but it must stay 0 or
    // 1 for the pairs J and W.
    const int i = box.Index() < 0 ? 0 : box.Index();
    const std::string& name = box.Name();
    // The calculation's rules: the values that divide above 0, the torsion values and the shear
    // factor not negative.
    const bool divides = name == "TextS" || name == "TextJ" || name == "TextWo" || name == "TextEm";
    std::optional<double> x = TakenNumber(box, divides ? BoxLimits::Above(0) : BoxLimits::From(0));
    if (name == "TextJ" && x) {
        // The typed value is tried together with the other axis's stored one, so the stiffness
        // check sees the pair as it would become. If it fails, x is emptied and the branch below
        // shows the stored J again.
        double J[2] = {e.J[0], e.J[1]};
        J[i] = *x;
        if (!Vypocet::StiffnessInRange(e.E, J)) {
            Tools3::RefuseTypedNumber(box, Vypocet::StiffnessOutOfRange(), shown_[&box]);
            x.reset();
        }
    }
    if (name == "TextS") {
        if (x) e.S = *x;
        ShowValue(box, FormatRounded(e.S, 2));
    } else if (name == "TextJ") {
        if (x) e.J[i] = *x;
        ShowValue(box, FormatRounded(e.J[i], 2));
        ShowValue(TextEm(i), FibreText(e.J[i], e.W[i]));
    } else if (name == "TextWo") {
        if (x) e.W[i] = *x;
        ShowValue(box, FormatRounded(e.W[i], 2));
        ShowValue(TextEm(i), FibreText(e.J[i], e.W[i]));
    } else if (name == "TextEm") {
        // The fibre distance is stored through W: J = 1000 and a typed 10 give W = 100. The lower
        // limit above 0 rules out a division by zero.
        if (x) e.W[i] = e.J[i] / *x;
        ShowValue(TextWo(i), FormatRounded(e.W[i], 2));
        ShowValue(box, FibreText(e.J[i], e.W[i]));
    } else if (name == "TextJk") {
        if (x) e.Jk = *x;
        ShowValue(box, FormatRounded(e.Jk, 2));
    } else if (name == "TextWk") {
        if (x) e.Wk = *x;
        ShowValue(box, FormatRounded(e.Wk, 2));
    } else if (name == "TextBeta") {
        if (x) e.Beta = *x;
        // A newly taken factor is shown in full, not in the three places used by ShowCurrE.
        // Without a new value the text stays as it is.
        ShowValue(box, x ? vbrt::CStr(e.Beta) : box.Text());
    }
}

// Takes over what was typed without waiting for the focus to leave a box. Boxes still showing the
// program's text change nothing, and each has its own step, so one failure does not stop the rest.
void frmBeamMain::SetControlsByCurrElement() {
    for (forms::TextBox* box : {&TextS, &TextJ(0), &TextJ(1), &TextEm(0), &TextEm(1), &TextWo(0), &TextWo(1), &TextJk,
                                &TextWk, &TextBeta})
        SkipStep([&] { SectionBoxLeft(*box); });
}

// Exchanges the two axes. S, Jk, Wk and Beta have no value per axis and stay, while ShowCurrE
// works out the fibre distances anew from the swapped pairs.
void frmBeamMain::RotateSection() {
    BeamElement& e = model_.Element(model_.CurrentElement);
    std::swap(e.W[0], e.W[1]);
    std::swap(e.J[0], e.J[1]);
    ShowCurrE();
}

void frmBeamMain::SetTextBetaState() {
    // A clamped support overrides the check box: the factor is locked and the box disabled.
    // Otherwise the tick decides, so this has to be called again when the supports change.
    if (Vypocet::HasClampedSupport(model_)) {
        TextBeta.SetLocked(true);
        TextBeta.SetBackColor(forms::vbButtonFace);
        CheckBeta.SetEnabled(false);
        return;
    }
    CheckBeta.SetEnabled(true);
    CommonUI::SetControlEditable(TextBeta, CheckBeta.Value() == 1);
}
