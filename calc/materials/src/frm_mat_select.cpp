// The material selection window: loading the table into the grid, the preselected row, the
// whole-row selection, confirming with the required values, closing, the keys and the toolbar.

#include "materials/frm_mat_select.h"

#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/runtime.h"
#include "materials/matdb_module.h"
#include "shell/consent.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "shell/ui_pending.h"
#include "text_lists.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "win/recorder.h"

// Runs a modal window in which the user picks one row of a material table, and returns the choice
// through the request given to Select. The constructor wires control events to methods;
// GetSelectedMaterial copies the caller's rows, fills the grid and blocks in Show. Closing runs on
// unload and settles the questions about edits and selection before the results are copied out.
// Grid row i and m_DataRow(i) stand for the same material, row 0 being the header, and m_Edited,
// m_RowClicked, m_Confirmed and m_Result carry the state between events.
frmMatSelect::frmMatSelect()
    : forms::Form("frmMatSelect"),
      imgList1(*this, "imgList1"),
      Toolbar1(*this, "Toolbar1"),
      grdTable(*this, "grdTable"),
      txtCellEdit(*this, "txtCellEdit"),
      picFind(*this, "picFind"),
      Label(*this, "Label"),
      cboLook(*this, "cboLook", &picFind),
      cboFind(*this, "cboFind", &picFind),
      lblFind(*this, "lblFind", &picFind),
      picCancel(*this, "picCancel", &picFind),
      cboLang(*this, "cboLang") {
    BuildFindBar();
    // Design: the toolbar's buttons from left to right with the messages of their tooltips.
    struct Button {
        const char* key;
        int style;
        int tip;   // message of matdb.lng, 0 for none
    };
    // Static because the OnLoad handler walks this table after the constructor has returned, while
    // capturing only this.
    static const Button kButtons[] = {
        {"Confirm", forms::tbrDefault, 130},     {"Sep1", forms::tbrSeparator, 0},
        {"InsMat", forms::tbrDefault, 131},      {"DelMat", forms::tbrDefault, 132},
        {"Sep2", forms::tbrSeparator, 0},        {"RowUp", forms::tbrDefault, 110},
        {"RowDown", forms::tbrDefault, 109},     {"", forms::tbrSeparator, 0},
        {"Find", forms::tbrCheck, 137},          {"Sep3", forms::tbrSeparator, 0},
        {"Properties", forms::tbrDefault, 133},  {"Sep4", forms::tbrSeparator, 0},
        {"ColumnFilters", forms::tbrCheck, 136}, {"SepFilterColumns", forms::tbrSeparator, 0},
        {"Help", forms::tbrDefault, 29},
    };
    Toolbar1.SetImageList(&imgList1);
    for (const Button& b : kButtons) Toolbar1.Add(-1, b.key, "", b.style);
    grdTable.Move(0, 420, 9480, 5100);
    txtCellEdit.SetBorderStyle(0);
    txtCellEdit.SetMultiLine(true);
    txtCellEdit.SetVisible(false);
    cboLang.SetStyle(forms::vbComboDropdownList);
    cboLang.Move(7800, 30, 1700, 315);
    cboLang.OnClick = [this] { ApplyLanguage(); };
    OnLoad = [this] {
        Move(0, 0, 9600, 6000);
        FontSetting::ApplyFonts(*this, false);
        for (const Button& b : kButtons)
            if (b.tip) Toolbar1.Buttons(b.key).ToolTipText = MatDB::GetMessage(b.tip);
        Toolbar1.Buttons("Sep3").Visible = false;
        Toolbar1.Buttons("Properties").Visible = false;
        // Although hidden, the list still does its work: FillLanguageList selects an entry in it
        // and ApplyLanguage takes the font code from that entry.
        cboLang.SetVisible(false);
        Label(0).SetCaption(MatDB::GetMessage(138));
        Label(1).SetCaption(MatDB::GetMessage(139));
        lblFind.SetCaption(MatDB::GetMessage(140));
    };
    Toolbar1.OnButtonClick = [this](forms::ToolbarButton& button) {
        const std::string& key = button.Key;
        if (key == "Confirm") {
            ConfirmSelection();
        } else if (key == "ColumnFilters") {
            if (button.Value == 1)
                MatDB::ApplyColumnFilter(*MatDBObject, grdTable, ShowOnlySymbol, ExcludeSymbol);
            else
                MatDB::AutoSizeGridColumns(grdTable, true);
            // The search list offers only columns with a width above zero, so it has to be rebuilt
            // after the filter or the sizing has touched the widths.
            FillSearchColumns();
        } else if (key == "Help") {
            ShowHelp();
        } else if (key == "InsMat") {
            InsertRow();
        } else if (key == "DelMat") {
            DeleteRow();
        } else if (key == "RowUp") {
            MoveRow(-1);
        } else if (key == "RowDown") {
            MoveRow(1);
        } else if (key == "Find") {
            ShowFindBar();
        }
    };
    grdTable.OnRowColChange = [this] { SelectWholeRow(); };
    grdTable.OnClick = [this] {
        SelectWholeRow();
        // The next search begins at the clicked row itself. A click on the header stores 0 here,
        // which FindIn raises to 1.
        m_FindStartRow = grdTable.Row();
        // A clicked data row enables Confirm and makes AskToTake ask on closing; a click on the
        // header takes both back.
        m_RowClicked = grdTable.Row() != 0;
        Toolbar1.Buttons("Confirm").Enabled = m_RowClicked;
    };
    grdTable.OnMouseDown = [this](int, int, double x, double y) { GridMouseDown(x, y); };
    grdTable.OnMouseMove = [this](int, int, double x, double y) { GridMouseMove(x, y); };
    grdTable.OnDblClick = [this] { GridDblClick(); };
    // Leaving a cell saves the open editor if the last mouse press was on a data row (Tag above
    // 0). The editor is hidden even when CommitEdit refuses the text, and the cell then keeps its
    // old value.
    grdTable.OnLeaveCell = [this] {
        if (txtCellEdit.Visible() && vbrt::Val(grdTable.Tag()) > 0) CommitEdit();
        HideEditor();
    };
    // The editor sits at coordinates worked out when it was opened, so after a scroll it would
    // cover another cell. Its text is dropped, not committed.
    grdTable.OnScroll = [this] { HideEditor(); };
    txtCellEdit.OnKeyDown = [this](int& keyCode, int&) { EditorKeyDown(keyCode); };
    // Keys handled here are set to 0 so that the grid does not act on them as well; the others,
    // such as the arrows, return early and keep their code.
    grdTable.OnKeyDown = [this](int& keyCode, int&) {
        switch (keyCode) {
            case forms::vbKeyReturn: ConfirmSelection(); break;
            case forms::vbKeyEscape: Unload(); break;
            case forms::vbKeyF1: ShowHelp(); break;
            case forms::vbKeyDelete: DeleteRow(); break;
            // With EasyFind off, StartSearch only remembers the search text and does not look for
            // it.
            case forms::vbKeyF3: StartSearch(EasyFind); break;
            default: return;
        }
        keyCode = 0;
    };
    OnQueryUnload = [this](int&, int) { Closing(); };
    OnResize = [this] { Layout(); };
}

// The window lives for this one call. Load comes first so that OnLoad has set the fonts and
// captions before the grid is filled, and m_TableName must be set before the modal loop because
// the refusal messages name the table.
bool frmMatSelect::Select(MatSelectionRequest& r) {
    frmMatSelect form;
    form.Load();
    form.m_TableName = r.table;
    const bool chosen = form.GetSelectedMaterial(r.db, r.symbols, r.columns, r.caption, r.EnableEdit, r.captions, r.rows, r.language,
                                    r.Edited, r.SelectedRow, r.SelectedMatID, r.ShowOnlySymbol,
                                    r.RequestedSymbolsMustBeValue, r.ExcludeSymbol, r.EnableColumnFilters, r.DlgWidth,
                                    r.DlgHeight, r.EasyFind);
    r.SelectedRowNumber = form.m_SelectedRowNumber;
    return chosen;
}

// Takes over the request, prepares the grid, shows the window and returns whether a row was taken.
// The order of the set-up steps matters, since each one reads what the earlier ones have stored.
// Edited is reported separately from the return value: a user can keep edits without taking a row.
bool frmMatSelect::GetSelectedMaterial(CMatDB& MatDBObject_, CMatSymbols& Symbols_, const MatSymbolList& Symbol,
                                       const std::string& DlgCaption_, bool EnableEdit_,
                                       const TextArray& ColumnDescription, MatRowList& DataRow,
                                       const std::string& Language_, bool& Edited, std::string& SelectedRow,
                                       std::string& SelectedMatID, const std::string& ShowOnlySymbol_,
                                       const std::string& RequestedSymbolsMustBeValue_,
                                       const std::string& ExcludeSymbol_, bool EnableColumnFilters,
                                       int16_t /*DlgWidth*/, int16_t /*DlgHeight*/, bool EasyFind_) {
    // While this is set ApplyLanguage fills the grid but leaves the window's placement alone;
    // InitFindBar does the first placement further down.
    m_Loading = true;
    m_Result = m_Confirmed = m_Edited = m_RowClicked = false;
    m_SelectedRow.clear();
    SetCaption(DlgCaption_);
    // The working rows are copies: edits the user declines never reach the table's own rows.
    m_DataRow.Erase();
    if (DataRow.Count() > 0) {
        m_DataRow.ReDim(DataRow.LBound(), DataRow.UBound());
        for (long i = DataRow.LBound(); i <= DataRow.UBound(); ++i)
            if (DataRow(i)) m_DataRow(i) = std::make_shared<CMultiLngValue>(*DataRow(i));
    }
    StringsUtils::CopyArray(ColumnDescription, m_ColumnDescription);
    StringsUtils::CopyArray(Symbol, m_Symbol);
    m_SelectedMatID = SelectedMatID;
    EasyFind = EasyFind_;
    Symbols = &Symbols_;
    MatDBObject = &MatDBObject_;
    EnableEdit = EnableEdit_;
    Language = Language_;
    DlgCaption = DlgCaption_;
    // Ends in ApplyLanguage, which fills the grid, so the working rows, the column descriptions
    // and Language have to be in place by now. The column filter follows because it works on the
    // filled grid.
    FillLanguageList();
    ShowOnlySymbol = ShowOnlySymbol_;
    RequestedSymbolsMustBeValue = RequestedSymbolsMustBeValue_;
    ExcludeSymbol = ExcludeSymbol_;
    SetUpColumnFilter(EnableColumnFilters);
    FillSearchColumns();
    LoadSearchHistory();
    m_FirstPlacement = true;   // the find bar's set-up places the window
    InitFindBar();
    m_FirstPlacement = false;
    // The preselected row does not count as clicked: closing the window without a click or a
    // confirmation asks nothing about the selection and returns false.
    m_RowClicked = false;
    // Looks for the caller's material by its ID; the index found is also the grid row. If the
    // third working row has the ID, grid row 3 becomes current and scrolls to the top. The first
    // match wins, and without a match the grid stays as it was filled.
    for (long i = 1; i <= m_DataRow.Count() && m_DataRow.Count() > 0; ++i) {
        if (i > m_DataRow.UBound() || !m_DataRow(i) || m_DataRow(i)->value("ID") != SelectedMatID) continue;
        if (i == 1) {
            // No move is made for row 1, so nothing can be counted on to raise OnRowColChange, and
            // the selection is widened directly.
            SelectWholeRow();
        } else {
            grdTable.SetRow(static_cast<int>(i));
            grdTable.SetTopRow(static_cast<int>(i));
        }
        break;
    }
    m_Loading = false;
    // Returns only after the window has closed. By then Closing has settled m_Edited and m_Result,
    // so the results below must not be read any earlier.
    Show(forms::vbModal);

    Edited = m_Edited;
    // Empty when no row was taken, whereas m_SelectedMatID started as the caller's ID and gives
    // that back unchanged.
    SelectedRow = m_SelectedRow;
    SelectedMatID = m_SelectedMatID;
    // The caller's rows are replaced only when edits were made and the user agreed to keep them.
    if (m_Edited) StringsUtils::CopyArray(m_DataRow, DataRow);
    return m_Result;
}

// Builds the grid anew from the working rows in the current Language. Text that stands only in the
// grid would be lost here, which is why EndEdit stores the row first.
void frmMatSelect::RefillGrid() {
    TextArray texts;
    MatUtils::GetRowTexts(Language, m_DataRow, texts);
    MatDB::FillGridFromArrays(m_ColumnDescription, texts, grdTable);
}

// The filter button is offered only if the caller enables it and names symbols to show or to
// exclude. The filter itself is applied once in either case.
void frmMatSelect::SetUpColumnFilter(bool enable) {
    const bool offered = enable && (!ShowOnlySymbol.empty() || !ExcludeSymbol.empty());
    Toolbar1.Buttons("ColumnFilters").Visible = offered;
    Toolbar1.Buttons("SepFilterColumns").Visible = offered;
    Toolbar1.Buttons("ColumnFilters").Value = 1;
    MatDB::ApplyColumnFilter(*MatDBObject, grdTable, ShowOnlySymbol, ExcludeSymbol);
}

void frmMatSelect::SelectWholeRow() {
    // Setting the column below can raise OnRowColChange, which calls this method again; the flag
    // ends that recursion at once.
    if (m_RowColBusy) return;
    m_RowColBusy = true;
    // Col goes first because setting it on a flex grid collapses the selection to one cell. ColSel
    // then stretches it to the last column, and RowSel keeps it to a single row.
    grdTable.SetCol(0);
    grdTable.SetColSel(grdTable.Cols() - 1);
    grdTable.SetRowSel(grdTable.Row());
    m_RowColBusy = false;
}

// A refused row leaves the window open. m_Confirmed has to be set before Unload, since Closing
// reads it to skip the question about taking the row.
void frmMatSelect::ConfirmSelection() {
    if (!TakeCurrentRow()) return;
    m_Result = true;
    m_Confirmed = true;
    Unload();
}

// Reads the current row from the grid, checks it and only then fills the three m_Selected fields,
// so a refusal leaves them as they were.
bool frmMatSelect::TakeCurrentRow() {
    const int row = grdTable.Row();
    if (row < 1 || row >= grdTable.Rows() || grdTable.FixedRows() == 0) return false;   // the header row takes nothing
    std::vector<std::string> cells;
    // Column 0 holds the row number and is left out, so the text of column c is cells[c - 1]. With
    // four grid columns, cells has the indexes 0 to 2.
    for (int c = 1; c < grdTable.Cols(); ++c) cells.push_back(grdTable.TextMatrix(row, c));
    const std::string table = m_TableName.empty() ? DlgCaption : m_TableName;
    // A cell of a column with a unit that holds no number the calculation can take (a text, a
    // number beyond the double range, infinity, NaN) is refused here, naming where it is; the
    // window stays open.
    for (int c = 1; c < grdTable.Cols(); ++c) {
        // ColumnHasUnit is true only for a column that has a symbol, so the message below can use
        // m_Symbol(c) without a further test.
        if (!ColumnHasUnit(c) || MatDB::IsNumberCell(cells[static_cast<size_t>(c - 1)])) continue;
        forms::MsgBox(MatDB::NotNumberMessage(table, row, m_Symbol(c)->Name(), cells[static_cast<size_t>(c - 1)]),
                      forms::vbExclamation);
        return false;
    }
    // So is a row without a value the calculation takes, or with one that is no number.
    const std::string refused =
        MatDB::TakenValuesMessage(*MatDBObject, table, row, m_Symbol, cells, RequestedSymbolsMustBeValue);
    if (!refused.empty()) {
        forms::MsgBox(refused, forms::vbExclamation);
        return false;
    }
    m_SelectedRowNumber = row;
    // Tab-separated from column 1 on, the same layout in which StoreCurrentRow keeps a row.
    m_SelectedRow = matlists::Join(cells, "\t");
    // A grid row with no working row behind it gives an empty ID.
    m_SelectedMatID = row <= m_DataRow.UBound() && m_DataRow(row) ? m_DataRow(row)->value("ID") : std::string();
    return true;
}

// Asks up to two questions in a fixed order, first about keeping the edits and then about taking
// the row. The second is left out after a confirmation, because ConfirmSelection has already taken
// the row.
void frmMatSelect::Closing() {
    // Every way out asks before the edits reach the table file: only a person's Yes keeps them.
    if (m_Edited && !Consent::Agreed(MatDB::GetMessage(134), forms::vbYesNo | forms::vbQuestion, DlgCaption))
        m_Edited = false;
    if (m_Confirmed) {
        m_Result = true;
    } else {
        AskToTake();
    }
    SavePlacement();
    // InitFindBar reads this back to reopen the find bar the next time EasyFind is on.
    Settings::SaveSetting("FindStatus", std::to_string(Toolbar1.Buttons("Find").Value));
}

void frmMatSelect::AskToTake() {
    // Taking the row changes the caller's data: only a person's Yes takes it.
    if (m_RowClicked) {
        // A Yes still has to pass the checks in TakeCurrentRow. If they refuse the row, the result
        // is false and the window goes on closing.
        if (Consent::Agreed(MatDB::GetMessage(135), forms::vbYesNo | forms::vbQuestion, DlgCaption))
            m_Result = TakeCurrentRow();
        else
            m_Result = false;
    }
}

void frmMatSelect::ShowHelp() { Tools0::ShowHelpFileTopic("MatDB.chm", "MatDB_Mat.htm"); }
