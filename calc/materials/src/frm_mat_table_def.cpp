// The table definition dialog: the three pages (general texts and author, standards, columns
// from the database's symbols), and what OK writes: the remembered authors, the user standards
// in Matdb.ini, the unit system and the symbol definitions.

#include "materials/frm_mat_table_def.h"

#include <algorithm>

#include "forms/dialogs.h"
#include "materials/frm_mat_symbol.h"
#include "materials/matdb_module.h"
#include "shell/ini.h"
#include "shell/language_codes.h"
#include "shell/ui_pending.h"
#include "text_lists.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/root.h"

// Edits a table's definition in three pages, working on copies of its columns and standards.
// GetTableDef fills the controls, shows the form modally and, after OK, joins the lists back into
// the separated texts of the definition. Confirm runs while the form is still open and writes the
// authors, standards, unit system and symbols. Some state has to stay in step by index: columns_
// with lstColumnsTable, and standardIds_ and standardNames_ with lstStandards. activeList_ tells
// which symbol list was used last, and so what adding and editing apply to.
frmMatTableDef::frmMatTableDef()
    : forms::Form("frmMatTableDef"),
      TabStrip1(*this, "TabStrip1"),
      fra(*this, "fra"),
      lblName(*this, "lblName"),
      lblDetailed(*this, "lblDetailed"),
      lblAuthor(*this, "lblAuthor"),
      lblID(*this, "lblID"),
      lblDescr(*this, "lblDescr"),
      txtDescription(*this, "txtDescription"),
      txtToolTipText(*this, "txtToolTipText"),
      txtID(*this, "txtID"),
      cboAuthor(*this, "cboAuthor"),
      lstStandards(*this, "lstStandards"),
      cmdAddStandard(*this, "cmdAddStandard"),
      cmdRemove(*this, "cmdRemove"),
      cboUnits(*this, "cboUnits"),
      lstColumnsAll(*this, "lstColumnsAll"),
      lstColumnsTable(*this, "lstColumnsTable"),
      cmdAddSymbol(*this, "cmdAddSymbol"),
      cmdEditSymbol(*this, "cmdEditSymbol"),
      cmdRemoveSymbol(*this, "cmdRemoveSymbol"),
      cmdCopyOneRight(*this, "cmdCopyOneRight"),
      cmdCopyAllRight(*this, "cmdCopyAllRight"),
      cmdCopyOneLeft(*this, "cmdCopyOneLeft"),
      cmdCopyAllLeft(*this, "cmdCopyAllLeft"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel"),
      cmdHelp(*this, "cmdHelp") {
    // Frames and tabs both count from 1, so the tab handler can show the frame with the index of
    // the selected tab.
    for (int i = 1; i <= 3; ++i) {
        fra.Create(i);
        TabStrip1.Add(-1, "T" + std::to_string(i));
    }
    // Style 1 gives the list check boxes, and Selected(i) is then the tick of row i.
    lstStandards.SetStyle(1);
    lstColumnsAll.SetMultiSelect(2);
    // Because this list is sorted, a row number is not a symbol's index. The handlers find the
    // symbol by searching symbolTexts_ for the row's text.
    lstColumnsAll.SetSorted(true);
    cboUnits.SetStyle(forms::vbComboDropdownList);
    txtID.SetLocked(true);
    cmdRemove.SetEnabled(false);
    for (forms::CommandButton* b : {&cmdAddSymbol, &cmdEditSymbol, &cmdRemoveSymbol, &cmdCopyOneRight,
                                    &cmdCopyAllRight, &cmdCopyOneLeft, &cmdCopyAllLeft})
        b->SetEnabled(false);
    cmdCancel.SetCancel(true);
    OnLoad = [this] {
        SetBorderStyle(forms::vbFixedDialog);
        Move(0, 0, 7800, 5400);
        FontSetting::ApplyFonts(*this, false);
        SetCaption(MatDB::GetMessage(87));
        const int tabs[] = {73, 77, 79};
        for (int i = 1; i <= 3; ++i) TabStrip1.Tabs(i).Caption = MatDB::GetMessage(tabs[i - 1]);
        lblName.SetCaption(MatDB::GetMessage(74));
        lblDetailed.SetCaption(MatDB::GetMessage(75));
        lblAuthor.SetCaption(MatDB::GetMessage(76));
        lblID.SetCaption(MatDB::GetMessage(78));
        cmdOK.SetCaption(MatDB::GetMessage(80));
        cmdCancel.SetCaption(MatDB::GetMessage(81));
        cmdHelp.SetCaption(MatDB::GetMessage(29));
        cboUnits.Clear();
        // The order matters: row 0 is metric and row 1 imperial, both for metric_ and for the
        // "Units" setting that Confirm saves.
        cboUnits.AddItem(MatDB::GetMessage(103));
        cboUnits.AddItem(MatDB::GetMessage(102));
    };
    TabStrip1.OnClick = [this] {
        for (int i = 1; i <= 3; ++i) fra(i).SetVisible(i == TabStrip1.SelectedItem().Index);
    };
    cboUnits.OnClick = [this] {
        // No selection, which is -1, counts as metric.
        metric_ = cboUnits.ListIndex() <= 0;
        FillAllSymbols();
    };
    lstColumnsAll.OnClick = [this] {
        activeList_ = 1;
        cmdAddSymbol.SetEnabled(enableEdit_);
        cmdEditSymbol.SetEnabled(enableEdit_ && lstColumnsAll.ListIndex() >= 0);
        cmdCopyOneRight.SetEnabled(enableEdit_);
        cmdCopyAllRight.SetEnabled(enableEdit_);
        cmdCopyOneLeft.SetEnabled(false);
        cmdCopyAllLeft.SetEnabled(false);
        lblDescr.SetCaption("");
        const int focused = lstColumnsAll.ListIndex();
        // A description appears only when exactly one symbol is selected; otherwise the label
        // stays empty.
        if (focused < 0 || lstColumnsAll.SelCount() != 1 || !m_MatDBObject) return;
        // Position i in symbolTexts_ is also the symbol's index in Symbols, counted from 1. Count
        // is tested first so that UBound is not asked of an empty array.
        for (long i = 1; symbolTexts_.Count() > 0 && i <= symbolTexts_.UBound(); ++i)
            if (symbolTexts_(i) == lstColumnsAll.List(focused)) {
                lblDescr.SetCaption(m_MatDBObject->Symbols->Symbol(i)->Description(language_));
                break;
            }
    };
    lstColumnsTable.OnClick = [this] {
        activeList_ = 2;
        cmdAddSymbol.SetEnabled(enableEdit_);
        cmdCopyOneLeft.SetEnabled(enableEdit_);
        cmdCopyAllLeft.SetEnabled(enableEdit_);
        cmdRemoveSymbol.SetEnabled(enableEdit_);
        cmdEditSymbol.SetEnabled(enableEdit_ && lstColumnsTable.ListIndex() >= 0);
        cmdCopyOneRight.SetEnabled(false);
        cmdCopyAllRight.SetEnabled(false);
    };
    lstStandards.OnClick = [this] {
        const int i = lstStandards.ListIndex();
        if (i < 0) return;
        txtID.SetText(standardIds_[static_cast<size_t>(i)]);
        // Standards that come with the program, or that only this table names, cannot be removed.
        cmdRemove.SetEnabled(UserStandard(static_cast<size_t>(i)) && enableEdit_);
    };
    cmdCopyOneRight.OnClick = [this] { CopyRight(false); };
    cmdCopyAllRight.OnClick = [this] { CopyRight(true); };
    cmdCopyOneLeft.OnClick = [this] { CopyLeft(false); };
    cmdCopyAllLeft.OnClick = [this] { CopyLeft(true); };
    cmdRemoveSymbol.OnClick = [this] {
        // The row is read before RemoveSymbol changes the list box. columns_ follows only when the
        // call reports success, so the two keep the same rows.
        const int i = lstColumnsTable.ListIndex();
        if (i < 0 || !m_MatDBObject->Settings->RemoveSymbol(lstColumnsTable)) return;
        columns_.erase(columns_.begin() + i);
    };
    cmdAddStandard.OnClick = [this] { AddStandard(); };
    cmdRemove.OnClick = [this] { RemoveStandard(); };
    lstColumnsAll.OnDblClick = [this] {
        activeList_ = 1;
        EditSymbol();
    };
    lstColumnsTable.OnDblClick = [this] {
        activeList_ = 2;
        EditSymbol();
    };
    cmdAddSymbol.OnClick = [this] { AddSymbol(); };
    cmdEditSymbol.OnClick = [this] { EditSymbol(); };
    cmdOK.OnClick = [this] { Confirm(); };
    cmdCancel.OnClick = [this] { Hide(); };
}

// A column "E" in the unit "MPa" reads "E [MPa]".
std::string frmMatTableDef::ColumnText(const Column& column) const {
    return column.visible + " [" + column.unit + "]";
}

// Compares internal names without regard to case, so a column whose visible text was changed still
// counts as listed.
bool frmMatTableDef::Listed(const std::string& name) const {
    for (const Column& c : columns_)
        if (vbrt::UCase(c.name) == vbrt::UCase(name)) return true;
    return false;
}

void frmMatTableDef::FillAllSymbols() {
    // Before GetTableDef has set the database there is nothing to list, and a click of cboUnits
    // does no harm.
    if (!m_MatDBObject) return;
    std::string language = language_;
    m_MatDBObject->Symbols->FillListSymbol(&lstColumnsAll, symbolTexts_, metric_ ? 0 : 1, language);
}

// With true every selected symbol is added, and those already listed are passed over in silence.
// With false only the focused row is added, and a duplicate brings message 99.
void frmMatTableDef::CopyRight(bool selectionOnly) {
    CMatSymbols& symbols = *m_MatDBObject->Symbols;
    auto symbolOf = [&](const std::string& text) -> std::shared_ptr<CMatSymbol> {
        for (long i = 1; symbolTexts_.Count() > 0 && i <= symbolTexts_.UBound(); ++i)
            if (symbolTexts_(i) == text) return symbols.Symbol(i);
        return nullptr;
    };
    auto append = [&](const std::string& text) {
        std::shared_ptr<CMatSymbol> symbol = symbolOf(text);
        if (!symbol) return;
        // The unit starts as the symbol's own in the system shown. If the table had this column
        // when the dialog opened, the loop below restores its stored unit, so taking a column out
        // and putting it back does not relabel its values.
        Column column{symbol->VisibleName(language_), metric_ ? symbol->UnitMet(language_) : symbol->UnitImp(language_),
                      symbol->Name()};
        // Its values stand in the unit the table stores them in.
        for (const Column& kept : stored_)
            if (vbrt::UCase(kept.name) == vbrt::UCase(column.name)) column.unit = kept.unit;
        columns_.push_back(column);
        lstColumnsTable.AddItem(ColumnText(column));
    };
    if (!selectionOnly) {
        const int focused = lstColumnsAll.ListIndex();
        if (focused < 0) return;
        std::shared_ptr<CMatSymbol> symbol = symbolOf(lstColumnsAll.List(focused));
        if (symbol && Listed(symbol->Name())) {
            MatDB::ShowMessage(MatDB::GetMessage(99), forms::vbExclamation);
            return;
        }
        append(lstColumnsAll.List(focused));
        return;
    }
    for (int i = 0; i < lstColumnsAll.ListCount(); ++i) {
        if (!lstColumnsAll.Selected(i)) continue;
        std::shared_ptr<CMatSymbol> symbol = symbolOf(lstColumnsAll.List(i));
        if (symbol && !Listed(symbol->Name())) append(lstColumnsAll.List(i));
    }
}

void frmMatTableDef::CopyLeft(bool selectionOnly) {
    if (!enableEdit_) return;
    // The focused column, or every selected one, leaves the table's columns.
    for (int i = lstColumnsTable.ListCount() - 1; i >= 0; --i) {
        // Rows are taken from the last to the first, so removing one does not move those still to
        // be tested.
        const bool taken = selectionOnly ? lstColumnsTable.Selected(i) : i == lstColumnsTable.ListIndex();
        if (!taken || static_cast<size_t>(i) >= columns_.size()) continue;
        columns_.erase(columns_.begin() + i);
        lstColumnsTable.RemoveItem(i);
    }
}

// The symbol stays in the Symbols object until Confirm saves it, and Cancel drops it by reading
// the database again. The internal name is the typed one with "Usr_" in front, while the typed
// name becomes the visible one.
void frmMatTableDef::AddSymbol() {
    frmMatSymbolAdd dialog;
    dialog.m_MatDBObject = m_MatDBObject;
    std::string name, unit, description, advanced;
    std::vector<std::string> names;
    std::vector<double> rates;
    CMatSymbols& symbols = *m_MatDBObject->Symbols;
    if (!dialog.ShowMe(false, name, unit, description, advanced, names, rates, metric_, activeList_,
                       symbols.SymbolCount()))
        return;
    std::string language = language_;
    // The column comes only with a symbol that was added.
    if (symbols.Add("Usr_" + name, name, description, unit, names, rates, metric_, language) && activeList_ == 2) {
        // The advanced unit is filled only when the user chose it for the column; otherwise the
        // basic unit is taken.
        Column column{name, advanced.empty() ? unit : advanced, "Usr_" + name};
        columns_.push_back(column);
        lstColumnsTable.AddItem(ColumnText(column));
    }
    FillAllSymbols();
}

void frmMatTableDef::EditSymbol() {
    // A column of the table has a unit of its own besides its symbol's, so it takes a separate
    // path.
    if (activeList_ == 2) {
        EditColumnSymbol();
        return;
    }
    const int focused = lstColumnsAll.ListIndex();
    if (activeList_ != 1 || focused < 0) return;
    CMatSymbols& symbols = *m_MatDBObject->Symbols;
    // Symbols count from 1, so 0 means not found, and it also serves as the loop's stop condition.
    long index = 0;
    for (long i = 1; symbolTexts_.Count() > 0 && i <= symbolTexts_.UBound() && index == 0; ++i)
        if (symbolTexts_(i) == lstColumnsAll.List(focused)) index = i;
    std::shared_ptr<CMatSymbol> symbol = index > 0 ? symbols.Symbol(index) : nullptr;
    if (!symbol) return;
    std::string name = symbol->VisibleName(language_), description = symbol->Description(language_), advanced;
    std::string unit = metric_ ? symbol->UnitMet(language_) : symbol->UnitImp(language_);
    std::vector<std::string> names;
    std::vector<double> rates;
    frmMatSymbolAdd dialog;
    dialog.m_MatDBObject = m_MatDBObject;
    // Gives ConfirmQuantityChange the internal name by which it finds the tables that use this
    // symbol.
    dialog.m_SymbolName = symbol->Name();
    if (!dialog.ShowMe(true, name, unit, description, advanced, names, rates, metric_, activeList_,
                       symbols.SymbolCount()))
        return;
    std::string language = language_;
    if (symbols.Edit(static_cast<int16_t>(index), name, unit, description, names, rates, metric_, language))
        FillAllSymbols();
}

// A symbol without an imperial unit gives "ND", so its place in the joined unit list is not left
// empty.
std::string frmMatTableDef::ImperialUnit(const CMatSymbol& symbol) const {
    const std::string unit = symbol.UnitImp(language_);
    return unit.empty() ? "ND" : unit;
}

// Changes the symbol and the column's own text and unit together. It needs the column's basic unit
// first, because the symbol dialog selects by basic unit and treats an advanced unit as an extra
// choice.
void frmMatTableDef::EditColumnSymbol() {
    const int selected = lstColumnsTable.ListIndex();
    if (selected < 0 || static_cast<size_t>(selected) >= columns_.size()) return;
    // This reference stays in use across the modal dialog, so columns_ must not grow or shrink
    // before the last assignment below.
    Column& column = columns_[static_cast<size_t>(selected)];
    CMatSymbols& symbols = *m_MatDBObject->Symbols;
    // The column's unit names its basic unit, or one of that unit's advanced units; a unit the
    // database does not know leaves the column as it is.
    bool metric = metric_, basic = true;
    std::string basicUnit;
    double ratio = 1;
    // The column's symbol is the one of its internal name; a column of no database symbol (an
    // imported one) changes alone.
    int16_t index = 0;
    for (int16_t i = 1; i <= symbols.SymbolCount() && index == 0; ++i)
        if (vbrt::UCase(symbols.Symbol(i)->Name()) == vbrt::UCase(column.name)) index = i;
    // A column without a unit (an import's) gets one here: its symbol's unit in the system the
    // definition shows, from which an advanced unit (lb/in^3) can be chosen.
    if ((column.unit.empty() || column.unit == "ND") && index > 0) {
        const std::string unit = metric_ ? symbols.Symbol(index)->UnitMet(language_) : symbols.Symbol(index)->UnitImp(language_);
        // An empty unit, "ND" or one the database does not know ends the edit before the dialog
        // opens.
        if (unit.empty() || unit == "ND" || !symbols.GetAdvUnitRatio(unit, metric, basicUnit, basic, ratio, language_)) return;
    } else if (!symbols.GetAdvUnitRatio(column.unit, metric, basicUnit, basic, ratio, language_)) {
        return;
    }
    // For a column in an advanced unit such as lb/in^3, unit becomes the basic unit it belongs to
    // and advanced keeps lb/in^3. For a column in a basic unit, advanced stays empty.
    std::string name = column.visible, unit = basicUnit, advanced = basic ? std::string() : column.unit;
    std::string description = index > 0 ? symbols.Symbol(index)->Description(language_) : std::string();
    std::vector<std::string> names;
    std::vector<double> rates;
    frmMatSymbolAdd dialog;
    dialog.m_MatDBObject = m_MatDBObject;
    dialog.m_SymbolName = column.name;
    // The system passed is that of the column's own unit, which can differ from the one shown in
    // cboUnits. The 2 marks the call as coming from the column list, so that Confirm can offer the
    // advanced unit.
    if (!dialog.ShowMe(true, name, unit, description, advanced, names, rates, metric, 2, symbols.SymbolCount()))
        return;
    std::string language = language_;
    // A column without a database symbol skips the edit and changes alone. If the edit of an
    // existing symbol fails, the column stays as it was.
    if (index > 0 && !symbols.Edit(index, name, unit, description, names, rates, metric, language)) return;
    column.visible = name;
    column.unit = advanced.empty() ? unit : advanced;
    lstColumnsTable.SetList(selected, ColumnText(column));
    FillAllSymbols();
}

void frmMatTableDef::RemoveStandard() {
    const int i = lstStandards.ListIndex();
    if (i < 0 || !UserStandard(static_cast<size_t>(i)) || !enableEdit_) return;
    const std::string question = MatDB::GetMessage(169, standardNames_[static_cast<size_t>(i)]);
    // No is the default button, so pressing Return at once removes nothing.
    if (MatDB::ShowMessage(question, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes) return;
    // The database's Matdb.ini loses the standard only with OK.
    removedStandardIds_.push_back(standardIds_[static_cast<size_t>(i)]);
    // Both vectors and the list box lose the same row. programStandards_ can stay as it is,
    // because only rows behind that many entries can be removed.
    standardIds_.erase(standardIds_.begin() + i);
    standardNames_.erase(standardNames_.begin() + i);
    lstStandards.RemoveItem(i);
    txtID.SetText("");
    cmdRemove.SetEnabled(false);
}

// The program's standards come first. With programStandards_ at 5, rows 0 to 4 are the program's,
// and those from 5 on are the user's unless tableOnlyIds_ names them.
bool frmMatTableDef::UserStandard(size_t i) const {
    return i >= static_cast<size_t>(programStandards_) && i < standardIds_.size() &&
           !matlists::Contains(tableOnlyIds_, standardIds_[i]);
}

void frmMatTableDef::AddStandard() {
    const std::string name = forms::InputBox(MatDB::GetMessage(47), Caption());
    // InputBox also returns an empty text on Cancel, so both cases add nothing.
    if (name.empty()) return;
    std::string id;
    // A new identifier, none of the database's identifiers.
    do {
        // The list searched includes standards added in this showing, which are not in Matdb.ini
        // until OK.
        id = m_MatDBObject->GenerateStandardID();
    } while (std::find(standardIds_.begin(), standardIds_.end(), id) != standardIds_.end());
    standardNames_.push_back(name);
    standardIds_.push_back(id);
    lstStandards.AddItem(name);
    // A new standard is ticked at once, so it goes into the table's standards unless the user
    // unticks it.
    lstStandards.SetSelected(lstStandards.ListCount() - 1, true);
    lstStandards.SetListIndex(lstStandards.ListCount() - 1);
}

// Returns false on Cancel and true on OK, even when the table was only viewed. Before an OK with
// editing allowed, the one field of d that changes is SymbolsUnits, which is padded to the number
// of columns.
bool frmMatTableDef::GetTableDef(CMatDB& db, MatTableDefinition& d) {
    m_MatDBObject = &db;
    Load();
    result_ = false;
    enableEdit_ = d.Editable;
    language_ = db.GetCurrLanguage();
    // Starts from the stored symbols, so edits left in memory from elsewhere do not show up here.
    db.Symbols->ReadFromDB();
    txtDescription.SetText(d.Description);
    txtToolTipText.SetText(d.ToolTipText);

    // Authors: the remembered ones, else the user's name.
    cboAuthor.Clear();
    const int authors = static_cast<int>(vbrt::Val(MatDBSettings::GetMatSetting("Number", "0")));
    std::string preset;
    for (int i = 1; i <= authors; ++i) {
        // After the loop preset holds the last remembered author, which is offered when the table
        // names none.
        preset = MatDBSettings::GetMatSetting("Author" + std::to_string(i), "");
        cboAuthor.AddItem(preset);
    }
    if (authors == 0) {
        // The buffer holds 19 characters and the closing zero. GetUserNameA fails for a longer
        // name, and the author is then offered empty.
        char user[20] = {};
        DWORD size = sizeof user;
        preset = GetUserNameA(user, &size) ? std::string(user) : std::string();
        cboAuthor.AddItem(preset);
    }
    cboAuthor.SetText(d.Author.empty() ? preset : d.Author);

    // Standards, the table's own ticked.
    TextArray names, ids;
    int16_t own = 0;
    const int16_t n = db.GetStandards(names, ids, own);
    programStandards_ = own;
    standardNames_.clear();
    standardIds_.clear();
    removedStandardIds_.clear();
    lstStandards.Clear();
    const std::vector<std::string> ticked = matlists::Split(d.Standards, ",");
    // The arrays from GetStandards count from 1 and the rows from 0, hence i - 1 for the tick.
    for (long i = 1; i <= n; ++i) {
        standardNames_.push_back(names(i));
        standardIds_.push_back(ids(i));
        lstStandards.AddItem(names(i));
        if (matlists::Contains(ticked, ids(i))) lstStandards.SetSelected(static_cast<int>(i - 1), true);
    }
    // A standard the table names that the database does not list is shown by its name, ticked, so
    // that OK keeps it unless the user unticks it; it never becomes a user standard of Matdb.ini.
    tableOnlyIds_.clear();
    for (const std::string& id : ticked) {
        if (id.empty() || matlists::Contains(standardIds_, id)) continue;
        tableOnlyIds_.push_back(id);
        standardNames_.push_back(id);
        standardIds_.push_back(id);
        lstStandards.AddItem(id);
        lstStandards.SetSelected(lstStandards.ListCount() - 1, true);
    }

    // Columns as given, units padded with "ND".
    std::string units = d.SymbolsUnits;
    d.SymbolsUnits = MatDB::PadUnitList(units, d.VisibleSymbols);
    const std::vector<std::string> visible = d.VisibleSymbols.empty() ? std::vector<std::string>()
                                                                       : matlists::Split(d.VisibleSymbols, "\t");
    // Units and internal names are separated by commas, visible names by tabs.
    const std::vector<std::string> unitList = matlists::Split(d.SymbolsUnits, ","), nameList = matlists::Split(d.Symbols, ",");
    columns_.clear();
    lstColumnsTable.Clear();
    for (size_t i = 0; i < visible.size(); ++i) {
        // The visible names set the number of columns. With three visible names and two internal
        // ones, the third column uses its visible text as internal name; a missing unit becomes
        // "ND".
        Column column{visible[i], i < unitList.size() ? unitList[i] : "ND", i < nameList.size() ? nameList[i] : visible[i]};
        columns_.push_back(column);
        lstColumnsTable.AddItem(ColumnText(column));
    }
    stored_ = columns_;
    filled_ = d.FilledColumns.empty() ? std::vector<std::string>() : matlists::Split(d.FilledColumns, ",");
    newTable_ = d.NewTable;
    // A table being made takes the unit system of the last import; one that exists shows its own.
    metric_ = d.NewTable ? vbrt::Val(db.Settings->ReadCurrentUnit()) == 0 : TableIsMetric(db, columns_);
    cboUnits.SetListIndex(metric_ ? 0 : 1);
    // Kept so that Confirm can tell whether the user changed the unit system.
    unitsShown_ = cboUnits.ListIndex();
    FillAllSymbols();

    txtDescription.SetLocked(!enableEdit_);
    txtToolTipText.SetLocked(!enableEdit_);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cboAuthor, &lstStandards, &lstColumnsAll, &lstColumnsTable})
        c->SetEnabled(enableEdit_);
    // Shows the frame of the selected tab and hides the other two before the form appears.
    TabStrip1.OnClick();
    Show(forms::vbModal);

    if (!result_) {
        // Symbol changes of a cancelled dialog are dropped, so no later save writes them.
        db.Symbols->ReadFromDB();
        return false;
    }
    if (!enableEdit_) return true;   // viewed only: nothing changes
    std::vector<std::string> symbols, unitsOut, visibleOut;
    for (Column& c : columns_) {
        // In a new imperial table a column without a unit takes its symbol's imperial unit.
        // Columns without a database symbol keep what they have.
        if (d.NewTable && !metric_ && (c.unit.empty() || c.unit == "ND"))
            if (const auto symbol = db.Symbols->Symbol(c.name)) c.unit = ImperialUnit(*symbol);
        symbols.push_back(c.name);
        unitsOut.push_back(c.unit);
        visibleOut.push_back(c.visible);
    }
    d.Symbols = matlists::Join(symbols, ",");
    d.SymbolsUnits = matlists::Join(unitsOut, ",");
    d.VisibleSymbols = matlists::Join(visibleOut, "\t");
    d.Description = txtDescription.Text();
    d.ToolTipText = txtToolTipText.Text();
    d.Author = cboAuthor.Text();
    std::vector<std::string> chosen;
    // Row i of the list box and standardIds_[i] are the same standard, which is why adding and
    // removing must treat both alike.
    for (int i = 0; i < lstStandards.ListCount(); ++i)
        if (lstStandards.Selected(i)) chosen.push_back(standardIds_[static_cast<size_t>(i)]);
    d.Standards = matlists::Join(chosen, ",");
    // The table keeps its languages; the database's language joins them when it is new.
    std::vector<std::string> languages = d.Languages.empty() ? std::vector<std::string>() : matlists::Split(d.Languages, ",");
    if (!std::any_of(languages.begin(), languages.end(),
                     [this](const std::string& code) { return LanguageCodes::Same(code, language_); }))
        languages.push_back(language_);
    d.Languages = matlists::Join(languages, ",");
    return true;
}

// The first column whose unit the database knows decides for the whole table: with "ND" and then
// "MPa" it is the second. If none is known, the system of the last import is taken, where 0 means
// metric.
bool frmMatTableDef::TableIsMetric(CMatDB& db, const std::vector<Column>& columns) const {
    for (const Column& c : columns) {
        bool metric = true, basic = true;
        std::string basicUnit;
        double ratio = 1;
        if (c.unit.empty() || c.unit == "ND") continue;
        if (db.Symbols->GetAdvUnitRatio(c.unit, metric, basicUnit, basic, ratio, language_)) return metric;
    }
    return vbrt::Val(db.Settings->ReadCurrentUnit()) == 0;
}

// Returns true when OK may go on. Only columns that were in the table at opening, are gone now and
// hold values lead to a question. filled_ lists internal names, while the message shows the
// visible ones.
bool frmMatTableDef::DropValuesAsked() {
    std::string dropped;
    for (const Column& c : stored_)
        if (!Listed(c.name) && matlists::Contains(filled_, c.name)) dropped += (dropped.empty() ? "" : ", ") + c.visible;
    if (dropped.empty()) return true;
    // Unanswered, the question takes No, which drops nothing.
    return MatDB::ShowMessage(MatDB::GetMessage(191, dropped), forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) ==
           forms::vbYes;
}

// The question about dropped values comes before the first write, so a No leaves settings and
// files alone. result_ is set only at the end, which makes GetTableDef treat an earlier return as
// not confirmed.
void frmMatTableDef::Confirm() {
    if (!enableEdit_) {   // view only: nothing is written
        result_ = true;
        Hide();
        return;
    }
    if (!DropValuesAsked()) return;   // the dialog stays with what the user chose
    const std::string author = cboAuthor.Text();
    // A new author gets the next number: with "Number" at 2 it becomes 3, and the name is saved as
    // "Author3".
    if (!MatDB::ComboContains(author, cboAuthor)) {
        const int n = static_cast<int>(vbrt::Val(MatDBSettings::GetMatSetting("Number", "0")));
        MatDBSettings::SaveMatSetting("Number", std::to_string(n + 1));
        MatDBSettings::SaveMatSetting("Author" + std::to_string(n + 1), author);
    }
    std::vector<std::string> chosen;
    for (int i = 0; i < lstStandards.ListCount(); ++i)
        if (lstStandards.Selected(i)) chosen.push_back(standardIds_[static_cast<size_t>(i)]);
    MatDBSettings::SaveMatSetting("UserStandards", matlists::Join(chosen, ","));
    // Deletions come before the writes, so an identifier that was removed and then generated again
    // for a new standard ends up in the file.
    for (const std::string& id : removedStandardIds_)
        ini::DeleteKey(m_MatDBObject->GetDBPath() + "Matdb.ini", "UserStandards", id);
    // The program's own standards are skipped by the start index and the table's unlisted ones by
    // UserStandard, so Matdb.ini gets only the user's.
    for (size_t i = static_cast<size_t>(programStandards_); i < standardIds_.size(); ++i)
        if (UserStandard(i)) ini::WriteString(m_MatDBObject->GetDBPath() + "Matdb.ini", "UserStandards", standardIds_[i], standardNames_[i]);
    // The next showing offers the user standards as now written.
    m_MatDBObject->LoadStandards();
    // The unit system a new table takes next is the user's choice: a table's own shown, untouched,
    // does not change it.
    if (newTable_ || cboUnits.ListIndex() != unitsShown_)
        MatDBSettings::SaveMatSetting("Units", std::to_string(std::max(0, cboUnits.ListIndex())));
    if (!m_MatDBObject->Symbols->SaveToDB()) {
        // The dialog stays open with what the user entered; the files are as they were.
        MatDB::ShowMessage(MatDB::GetMessage(167, m_MatDBObject->Symbols->SaveFailure()), forms::vbExclamation);
        return;
    }
    result_ = true;
    // Hiding the form ends the modal Show in GetTableDef, which then reads the texts and ticks
    // from the controls.
    Hide();
}
