// The symbol dialogs: a symbol's texts and basic unit with its advanced units, one advanced
// unit (its rate checked to be a positive number), and the name of a new basic unit.

#include "materials/frm_mat_symbol.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "forms/dialogs.h"
#include "forms/keys.h"
#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "shell/consent.h"
#include "shell/tools0.h"
#include "shell/ui_pending.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace {

// Runs three modal dialogs that collect a symbol's texts, its basic unit and its advanced units.
// Each ShowMe fills the fields, blocks in Show and copies the input to the caller's references
// only if the OK handler has set result_. The symbol dialog opens the other two for a single unit
// and holds the advanced units in names_ and rates_, which run in parallel by index, while the
// list box is matched to them by text. The database's symbols are only looked up here; storing the
// result is left to the caller.
void Warn(int message) { MatDB::ShowMessage(MatDB::GetMessage(message), forms::vbExclamation); }

// Whether the text may be stored in the field (the caption of message `field`); else said.
bool Storable(int field, const std::string& text, const char* separators) {
    // SeparatorRefusal returns the finished message, and an empty text means there is no
    // objection. The field's caption goes in so that the message can name the field.
    const std::string refusal = MatDB::SeparatorRefusal(MatDB::GetMessage(field), text, separators);
    if (refusal.empty()) return true;
    MatDB::ShowMessage(refusal, forms::vbExclamation);
    return false;
}

}  // namespace

// --- One advanced unit ---------------------------------------------------------------------------

frmMatSymbolAdv::frmMatSymbolAdv()
    : forms::Form("frmMatSymbolAdv"),
      lblMes(*this, "lblMes"),
      txtAdvName(*this, "txtAdvName"),
      txtRate(*this, "txtRate"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel") {
    lblMes.Create(0);
    lblMes.Create(1);
    // Escape then works as Cancel: the form hides with result_ still false, and ShowMe reports no
    // change.
    cmdCancel.SetCancel(true);
    OnLoad = [this] {
        FontSetting::ApplyFonts(*this, false);
        SetCaption(MatDB::GetMessage(113));
        lblMes(0).SetCaption(MatDB::GetMessage(114));
        lblMes(1).SetCaption(MatDB::GetMessage(115));
        cmdOK.SetCaption(MatDB::GetMessage(80));
        cmdCancel.SetCaption(MatDB::GetMessage(81));
    };
    cmdOK.OnClick = [this] {
        const std::string name = txtAdvName.Text(), rate = vbrt::Trim(txtRate.Text());
        // A rate says how many advanced units make one basic unit: a positive number, nothing else.
        char* end = nullptr;
        // A text such as 1e999 is a well formed number that strtod turns into infinity. It
        // bypasses the entry check below, so that the user gets the range message 168 and not the
        // general warning 121.
        const double parsed = std::strtod(rate.c_str(), &end);
        const bool huge = !rate.empty() && end == rate.c_str() + rate.size() && std::isinf(parsed) && parsed > 0;
        if (!huge && (name.empty() || rate.empty() || !vbrt::IsNumeric(rate))) {
            Warn(121);
            return;
        }
        // The rate is kept in single precision: a value beyond its range would be stored as
        // infinity, one below it as 0.
        double value = HUGE_VAL;
        try {
            value = vbrt::Val(rate);
        } catch (const std::exception&) {
        }
        // Tells a true zero from a number too small to hold. If Val gives 0 for 1e-400, the
        // mantissa "1" still has a nonzero digit, so it counts as underflow and gets the range
        // message; "0e5" has none and gets warning 121.
        const std::string mantissa = rate.substr(0, rate.find_first_of("eEdD"));
        const bool underflow = value == 0 && mantissa.find_first_of("123456789") != std::string::npos;
        if (value <= 0 && !underflow) {
            Warn(121);
            return;
        }
        // FLT_MIN is the smallest normal single, about 1.18e-38, so the denormal values below it
        // are refused as well. A Val that threw left value at HUGE_VAL, which fails here as too
        // large.
        if (underflow || value < FLT_MIN || value > FLT_MAX) {
            MatDB::ShowMessage(MatDB::GetMessage(168, rate), forms::vbExclamation);
            return;
        }
        // An edited unit may keep its own name, which is in present_ too. When a unit is added
        // given_ is empty, so a name already present is refused. The comparison is exact,
        // including case.
        if (name != given_ && std::find(present_.begin(), present_.end(), name) != present_.end()) {
            Warn(106);
            return;
        }
        if (!Storable(113, name, MatDB::kNameSeparators)) return;
        result_ = true;
        Hide();
    };
    cmdCancel.OnClick = [this] { Hide(); };
}

// The two texts serve as input and output, and stay untouched on Cancel. The rate comes back as
// trimmed text that has passed the range checks of the OK handler, so the caller can convert it to
// float without overflow.
bool frmMatSymbolAdv::ShowMe(std::string& newAdvSymbol, std::string& newRate, const std::vector<std::string>& AdvUnits) {
    Load();
    result_ = false;
    given_ = newAdvSymbol;
    present_ = AdvUnits;
    txtAdvName.SetText(newAdvSymbol);
    txtRate.SetText(newRate);
    Show(forms::vbModal);
    if (!result_) return false;
    newAdvSymbol = txtAdvName.Text();
    newRate = vbrt::Trim(txtRate.Text());
    return true;
}

// --- A new basic unit --------------------------------------------------------------------------

frmMatSymbolBasicUnit::frmMatSymbolBasicUnit()
    : forms::Form("frmMatSymbolBasicUnit"),
      lblMes(*this, "lblMes"),
      txtBasicUnitName(*this, "txtBasicUnitName"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel") {
    lblMes.Create(0);
    cmdCancel.SetCancel(true);
    OnLoad = [this] {
        SetCaption(MatDB::GetMessage(126));
        lblMes(0).SetCaption(MatDB::GetMessage(116));
        cmdOK.SetCaption(MatDB::GetMessage(80));
        cmdCancel.SetCaption(MatDB::GetMessage(81));
    };
    cmdOK.OnClick = [this] {
        // An empty name keeps the dialog open without a message, while Storable shows its own.
        if (txtBasicUnitName.Text().empty() || !Storable(126, txtBasicUnitName.Text(), MatDB::kNameSeparators)) return;
        result_ = true;
        Hide();
    };
    // Return takes the same path as a click on OK, with the same checks.
    txtBasicUnitName.OnKeyUp = [this](int& keyCode, int&) {
        if (keyCode == forms::vbKeyReturn) cmdOK.OnClick();
    };
    cmdCancel.OnClick = [this] { Hide(); };
}

// On true the name is not empty, because the OK handler hides the form only with a name that can
// be stored. On Cancel newBasicUnit keeps its value.
bool frmMatSymbolBasicUnit::ShowMe(std::string& newBasicUnit) {
    Load();
    result_ = false;
    txtBasicUnitName.SetText("");
    Show(forms::vbModal);
    if (result_) newBasicUnit = txtBasicUnitName.Text();
    return result_;
}

// --- The symbol dialog --------------------------------------------------------------------------

frmMatSymbolAdd::frmMatSymbolAdd()
    : forms::Form("frmMatSymbolAdd"),
      fra(*this, "fra"),
      lblName(*this, "lblName"),
      lblDescr(*this, "lblDescr"),
      lblUnit(*this, "lblUnit"),
      lblRate(*this, "lblRate"),
      txtName(*this, "txtName"),
      txtDescr(*this, "txtDescr"),
      txtRate(*this, "txtRate"),
      cboUnits(*this, "cboUnits"),
      cmdAddBasicUnit(*this, "cmdAddBasicUnit"),
      chckAdvUnits(*this, "chckAdvUnits"),
      lstAdvUnits(*this, "lstAdvUnits"),
      cmdAddAdvUnit(*this, "cmdAddAdvUnit"),
      cmdEditAdvUnit(*this, "cmdEditAdvUnit"),
      cmdRemoveAdvUnit(*this, "cmdRemoveAdvUnit"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel"),
      cmdHelp(*this, "cmdHelp") {
    fra.Create(0);
    fra.Create(1);
    fra(0).SetVisible(false);
    cboUnits.SetStyle(forms::vbComboDropdownList);
    cmdCancel.SetCancel(true);
    // The unit and description fields wait for a name, which txtName.OnChange looks for. The edit
    // and remove buttons wait for a selected advanced unit.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdAddBasicUnit, &cboUnits, &lblUnit, &txtDescr,
                                                                     &lblDescr, &chckAdvUnits, &cmdEditAdvUnit,
                                                                     &cmdRemoveAdvUnit})
        c->SetEnabled(false);
    OnLoad = [this] {
        FontSetting::ApplyFonts(*this, false);
        lblName.SetCaption(MatDB::GetMessage(124));
        lblDescr.SetCaption(MatDB::GetMessage(125));
        lblUnit.SetCaption(MatDB::GetMessage(126));
        chckAdvUnits.SetCaption(MatDB::GetMessage(127));
        lblRate.SetCaption(MatDB::GetMessage(128));
        cmdOK.SetCaption(MatDB::GetMessage(80));
        cmdCancel.SetCaption(MatDB::GetMessage(81));
        cmdHelp.SetCaption(MatDB::GetMessage(29));
    };
    // An empty name also disables chckAdvUnits, but a new name does not enable it again here: that
    // depends on the unit and is done in ChooseUnit.
    txtName.OnChange = [this] {
        const bool named = !txtName.Text().empty();
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{&cmdAddBasicUnit, &lblUnit, &cboUnits, &lblDescr, &txtDescr})
            c->SetEnabled(named);
        if (!named) chckAdvUnits.SetEnabled(false);
    };
    cboUnits.OnClick = [this] { ChooseUnit(); };
    chckAdvUnits.OnClick = [this] {
        const bool open = chckAdvUnits.Value() == 1;
        // Without this test a repeated click event would add or subtract the frame's height twice.
        // With a height of 4000 and a frame of 1500, opening gives 5500 and closing gives 4000
        // again.
        if (open == fra(0).Visible()) return;
        fra(0).SetVisible(open);
        SetHeight(Height() + (open ? 1 : -1) * fra(0).Height());
    };
    lstAdvUnits.OnClick = [this] { SelectAdvUnit(); };
    cmdAddAdvUnit.OnClick = [this] { AddAdvUnit(); };
    cmdEditAdvUnit.OnClick = [this] { EditAdvUnit(); };
    cmdRemoveAdvUnit.OnClick = [this] { RemoveAdvUnit(); };
    cmdAddBasicUnit.OnClick = [this] { AddBasicUnit(); };
    cmdOK.OnClick = [this] { Confirm(); };
    cmdCancel.OnClick = [this] { Hide(); };
    cmdHelp.OnClick = [] { Tools0::ShowHelpContents(); };
}

// Serves both for adding and for editing. When adding, the incoming texts are not shown in the
// fields. lstName is the number of the list the dialog was opened from, which Confirm uses to
// decide whether to ask about the advanced unit.
bool frmMatSymbolAdd::ShowMe(bool Edit, std::string& newSymbol, std::string& newUnit, std::string& NewDescription,
                             std::string& advUnit, std::vector<std::string>& newAdvUnits,
                             std::vector<double>& newAdvUnitsRatio, bool MetricUnit, int16_t lstName,
                             int16_t SymbolCount) {
    edit_ = Edit;
    metric_ = MetricUnit;
    lstName_ = lstName;
    symbolCount_ = SymbolCount;
    advUnit_ = advUnit;
    // The unit before the edit, against which ConfirmQuantityChange compares the chosen one. It is
    // empty for a new symbol, so no question comes.
    givenUnit_ = Edit ? newUnit : std::string();
    // The advice of message 100 appears at most once in a showing, and not at all for a symbol
    // being edited.
    adviceShown_ = Edit;
    result_ = false;
    Load();
    SetCaption(MatDB::GetMessage(Edit ? 123 : 122));
    std::string language = m_MatDBObject->GetCurrLanguage();
    m_MatDBObject->Symbols->FillCboUnits(cboUnits, metric_, language);
    listEvents_ = true;
    if (Edit) {
        txtName.SetText(newSymbol);
        txtDescr.SetText(NewDescription);
        // The basic unit has to be selected before the search below, because lstAdvUnits is filled
        // for that unit by ChooseUnit, the click handler of cboUnits.
        SelectUnit(newUnit);
        if (!advUnit.empty()) {
            chckAdvUnits.SetValue(1);
            for (int i = 0; i < lstAdvUnits.ListCount(); ++i)
                if (lstAdvUnits.List(i) == advUnit) {
                    lstAdvUnits.SetListIndex(i);
                    break;
                }
        }
    }
    Show(forms::vbModal);
    if (!result_) return false;
    newSymbol = txtName.Text();
    NewDescription = txtDescr.Text();
    newUnit = cboUnits.Text();
    advUnit = advUnit_;
    // With no advanced unit entries held, the caller's two lists stay as they were passed in.
    if (!names_.empty()) {
        newAdvUnits = names_;
        newAdvUnitsRatio = rates_;
    }
    return true;
}

// Looks for the exact text and returns false when the unit is not offered. A unit already selected
// is not set again, since a new click would run ChooseUnit and replace the advanced units edited
// so far.
bool frmMatSymbolAdd::SelectUnit(const std::string& unit) {
    for (int i = 0; i < cboUnits.ListCount(); ++i)
        if (cboUnits.List(i) == unit) {
            if (cboUnits.ListIndex() != i) cboUnits.SetListIndex(i);
            return true;
        }
    return false;
}

// A real unit reloads names_, rates_ and the list box from the database, so advanced units entered
// for the unit before are dropped. An empty text or "ND" counts as no unit: the check box is
// cleared and disabled.
void frmMatSymbolAdd::ChooseUnit() {
    const std::string unit = cboUnits.Text();
    if (!unit.empty() && unit != "ND") {
        chckAdvUnits.SetEnabled(true);
        if (chckAdvUnits.Value() != 1 && !adviceShown_) {
            MatDB::ShowMessage(MatDB::GetMessage(100), forms::vbInformation);
            adviceShown_ = true;
        }
        txtRate.SetText("");
        // Both lists restart with one blank entry, so they have equal lengths when FillAdvUnits
        // receives them.
        names_.assign(1, "");
        rates_.assign(1, 0);
        std::string language = m_MatDBObject->GetCurrLanguage();
        m_MatDBObject->Symbols->FillAdvUnits(lstAdvUnits, metric_, unit, names_, rates_, language);
    } else {
        chckAdvUnits.SetValue(0);
        chckAdvUnits.SetEnabled(false);
    }
    // The list has just been refilled or closed off, so an earlier selection no longer counts.
    cmdEditAdvUnit.SetEnabled(false);
    cmdRemoveAdvUnit.SetEnabled(false);
}

void frmMatSymbolAdd::SelectAdvUnit() {
    // EditAdvUnit clears listEvents_ while the list box and names_ disagree for a moment.
    if (!listEvents_) return;
    txtRate.SetText("");
    const int i = lstAdvUnits.ListIndex();
    if (i < 0) return;
    // The search goes by text because names_ can hold a blank entry, so its indices need not match
    // the rows. The rate goes back to float before it is written: 0.1 that has passed through a
    // float is 0.10000000149 as a double.
    for (size_t k = 0; k < names_.size(); ++k)
        if (names_[k] == lstAdvUnits.List(i)) txtRate.SetText(vbrt::CStr(static_cast<float>(rates_[k])));
    cmdEditAdvUnit.SetEnabled(true);
    cmdRemoveAdvUnit.SetEnabled(true);
}

// Passing names_ lets the dialog refuse a duplicate. The list box, names_ and rates_ each gain one
// entry, so the two vectors stay equal in length.
void frmMatSymbolAdd::AddAdvUnit() {
    std::string name, rate;
    frmMatSymbolAdv dialog;
    if (!dialog.ShowMe(name, rate, names_)) return;
    lstAdvUnits.AddItem(name);
    names_.push_back(name);
    rates_.push_back(static_cast<float>(vbrt::Val(rate)));
}

// In the list box the entry is removed and added anew, whereas names_ and rates_ are changed in
// place and keep their order. Cancel returns before either is touched.
void frmMatSymbolAdd::EditAdvUnit() {
    const int i = lstAdvUnits.ListIndex();
    if (i < 0) return;
    const std::string old = lstAdvUnits.List(i);
    std::string name = old, rate = txtRate.Text();
    frmMatSymbolAdv dialog;
    if (!dialog.ShowMe(name, rate, names_)) return;
    // From here until the loop has renamed the entry, names_ still holds the old text. A selection
    // event in between would look up a rate in lists that do not match.
    listEvents_ = false;
    lstAdvUnits.RemoveItem(i);
    if (lstAdvUnits.ListCount() > 0) lstAdvUnits.SetListIndex(lstAdvUnits.ListCount() - 1);
    lstAdvUnits.AddItem(name);
    for (size_t k = 0; k < names_.size(); ++k)
        if (names_[k] == old) {
            names_[k] = name;
            rates_[k] = static_cast<float>(vbrt::Val(rate));
        }
    listEvents_ = true;
    // The events were off while the selection moved, so the rate and the buttons are brought up to
    // date by hand. If the edited entry was the only one, nothing is selected and both buttons go
    // off.
    if (lstAdvUnits.ListIndex() >= 0) {
        SelectAdvUnit();
    } else {
        cmdEditAdvUnit.SetEnabled(false);
        cmdRemoveAdvUnit.SetEnabled(false);
    }
}

void frmMatSymbolAdd::RemoveAdvUnit() {
    const int i = lstAdvUnits.ListIndex();
    if (i < 0) return;
    const std::string name = lstAdvUnits.List(i);
    // Running from the end down, an erase shifts only entries already visited. The same index goes
    // from both vectors, which keeps each rate with its name.
    for (size_t k = names_.size(); k-- > 0;)
        if (names_[k] == name) {
            names_.erase(names_.begin() + static_cast<long>(k));
            rates_.erase(rates_.begin() + static_cast<long>(k));
        }
    lstAdvUnits.RemoveItem(i);
    lstAdvUnits.SetListIndex(-1);
    cmdEditAdvUnit.SetEnabled(false);
    cmdRemoveAdvUnit.SetEnabled(false);
}

// The name is looked up among the known units first. A known basic unit is refused, a known
// advanced unit leads to its basic unit with the advanced list opened at that row, and only an
// unknown name is added. It is added to the combo box alone and reaches the caller as the symbol's
// unit.
void frmMatSymbolAdd::AddBasicUnit() {
    std::string name;
    frmMatSymbolBasicUnit dialog;
    if (!dialog.ShowMe(name) || name.empty()) return;
    bool metric = true, basic = false;
    std::string basicName;
    double rate = 0;
    if (m_MatDBObject->Symbols->GetAdvUnitRatio(name, metric, basicName, basic, rate, m_MatDBObject->GetCurrLanguage())) {
        if (basic) {
            Warn(99);
            return;
        }
        Warn(129);
        // Set before SelectUnit, so that ChooseUnit does not show message 100 straight after
        // message 129.
        adviceShown_ = true;
        SelectUnit(basicName);
        if (chckAdvUnits.Value() != 1) chckAdvUnits.SetValue(1);
        for (int i = 0; i < lstAdvUnits.ListCount(); ++i)
            if (lstAdvUnits.List(i) == name) {
                lstAdvUnits.SetListIndex(i);
                break;
            }
        return;
    }
    cboUnits.AddItem(name);
    cboUnits.SetListIndex(cboUnits.ListCount() - 1);
}

// Returns true when the change may go ahead. The user is asked only if an existing symbol gets a
// unit into which the former one cannot be converted, because columns that use the symbol would
// then hold values of another quantity.
bool frmMatSymbolAdd::ConfirmQuantityChange(const std::string& unit) const {
    if (!edit_ || m_SymbolName.empty() || givenUnit_.empty() || unit == givenUnit_) return true;
    double converted = 0;
    // The value 1 is only a probe: what counts is whether a conversion exists, and the result is
    // not used.
    if (m_MatDBObject->Symbols->ConvertValue(1, givenUnit_, unit, converted)) return true;
    std::vector<std::string> tables;
    for (long i = 1; i <= m_MatDBObject->Tables->count(); ++i) {
        const std::shared_ptr<CMatTable> table = m_MatDBObject->Tables->Table(i);
        MatSymbolList columns;
        const long n = table ? table->GetSymbols(columns) : 0;
        // Names are compared without regard to case, and the break lists a table once even if
        // several columns match. A null table has n = 0 and is passed over.
        for (long j = 1; j <= n; ++j)
            if (columns(j) && vbrt::UCase(columns(j)->Name()) == vbrt::UCase(m_SymbolName)) {
                tables.push_back(table->GetTableFile());
                break;
            }
    }
    std::string listed;
    for (const std::string& name : tables) listed += (listed.empty() ? "" : ", ") + name;
    // When no table uses the symbol, message 185 takes the place of the list of tables.
    const std::string question = MatDB::FillMessage(
        184, {txtName.Text(), givenUnit_, unit, listed.empty() ? MatDB::GetMessage(185) : listed});
    return Consent::Agreed(question, forms::vbYesNo | forms::vbExclamation);
}

// The checks run from the cheapest to the question for the user, and each one that fails returns
// with the dialog open and result_ false. An empty name, description or unit does so without a
// message.
void frmMatSymbolAdd::Confirm() {
    const std::string name = txtName.Text();
    if (name.empty() || txtDescr.Text().empty() || cboUnits.Text().empty()) return;
    if (!Storable(124, name, MatDB::kNameSeparators) || !Storable(125, txtDescr.Text(), MatDB::kTextSeparators)) return;
    // Only a new symbol is tested for duplicates, since an edited one would meet its own name in
    // the list.
    if (!edit_) {
        CMatSymbols& symbols = *m_MatDBObject->Symbols;
        const std::string language = m_MatDBObject->GetCurrLanguage();
        for (long i = 1; i <= symbolCount_; ++i) {
            auto symbol = symbols.Symbol(i);
            if (symbol && symbol->VisibleName(language) == name) {
                Warn(99);
                return;
            }
        }
        // The internal name has the prefix that frmMatTableDef::AddSymbol gives it: "Rho" is
        // looked up as "Usr_Rho".
        if (symbols.ExistSymbol("Usr_" + name)) {
            Warn(106);
            return;
        }
    }
    if (!ConfirmQuantityChange(cboUnits.Text())) return;
    const int selected = lstAdvUnits.ListIndex();
    // List 2 is the table's columns, and a column can stand in an advanced unit. Yes takes the
    // selected advanced unit, No the basic one. In other cases advUnit_ remains what ShowMe was
    // given.
    if (lstName_ == 2 && selected >= 0 && chckAdvUnits.Value() == 1) {
        advUnit_ = forms::MsgBox(MatDB::GetMessage(117), forms::vbYesNo | forms::vbQuestion) == forms::vbYes
                       ? lstAdvUnits.List(selected)
                       : cboUnits.Text();
    }
    result_ = true;
    Hide();
}
