// The material database editor: opening and captions, the table tree, the table commands and
// imports, the tree toggle, the splitter and the layout, and keeping the grid's changes.

#include "materials/frm_mat_editor.h"

#include <algorithm>
#include <functional>

#include "forms/app.h"
#include "forms/keys.h"
#include "forms/runtime.h"
#include "materials/matdb_module.h"
#include "shell/protocol.h"
#include "shell/common.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/ui_pending.h"
#include "materials/mat_editor_dialogs.h"
#include "win/paths.h"
#include "materials/frm_mat_table_def.h"
#include "forms/error.h"

// Runs the window in which the tables of a material database are browsed and changed. The
// constructor builds the controls and ties each event to a method; Run then loads the form, hands
// it the database and waits until it is closed or hidden. A click in the tree leads through
// NodeClick to ShowTable, which fills the grid and resets the lists that record where each row and
// column came from. Commands that replace the grid's contents go through AskToKeepChanges, which
// relies on the changed_ flag and may save. Tree nodes carry the table's file name in Tag, and
// that name identifies the table throughout.
frmMatEditor::frmMatEditor()
    : forms::Form("frmMatEditor"),
      Toolbar(*this, "Toolbar"),
      cboStandard(*this, "cboStandard", &Toolbar),
      cboFilterDataCreator(*this, "cboFilterDataCreator", &Toolbar),
      Line1(*this, "Line1"),
      trvDatabase(*this, "trvDatabase"),
      grdTable(*this, "grdTable"),
      txtCellEdit(*this, "txtCellEdit"),
      imgSplitter(*this, "imgSplitter"),
      picSplitter(*this, "picSplitter"),
      cdl(*this, "cdl"),
      lbl(*this, "lbl"),
      mnuFile(*this, "mnuFile"),
      mnuFileNew(*this, "mnuFileNew", &mnuFile),
      mnuFileOpen(*this, "mnuFileOpen", &mnuFile),
      mnuFileClose(*this, "mnuFileClose", &mnuFile),
      mnuFileSep(*this, "mnuFileSep", &mnuFile),
      mnuFileExit(*this, "mnuFileExit", &mnuFile),
      mnuEdit(*this, "mnuEdit"),
      mnuEditCut(*this, "mnuEditCut", &mnuEdit),
      mnuEditCopy(*this, "mnuEditCopy", &mnuEdit),
      mnuEditPaste(*this, "mnuEditPaste", &mnuEdit),
      mnuEditSep(*this, "mnuEditSep", &mnuEdit),
      mnuEditDelete(*this, "mnuEditDelete", &mnuEdit),
      mnuView(*this, "mnuView"),
      mnuViewTree(*this, "mnuViewTree", &mnuView),
      mnuTable(*this, "mnuTable"),
      mnuTableNew(*this, "mnuTableNew", &mnuTable),
      mnuTableEdit(*this, "mnuTableEdit", &mnuTable),
      mnuTableDelete(*this, "mnuTableDelete", &mnuTable),
      mnuTableSep1(*this, "mnuTableSep1", &mnuTable),
      mnuTableRow(*this, "mnuTableRow", &mnuTable),
      mnuTableRowAdd(*this, "mnuTableRowAdd", &mnuTableRow),
      mnuTableRowInsert(*this, "mnuTableRowInsert", &mnuTableRow),
      mnuTableRowRemove(*this, "mnuTableRowRemove", &mnuTableRow),
      mnuTableRowSep(*this, "mnuTableRowSep", &mnuTableRow),
      mnuTableRowMoveUp(*this, "mnuTableRowMoveUp", &mnuTableRow),
      mnuTableRowMoveDown(*this, "mnuTableRowMoveDown", &mnuTableRow),
      mnuTableColumn(*this, "mnuTableColumn", &mnuTable),
      mnuTableColumnAdd(*this, "mnuTableColumnAdd", &mnuTableColumn),
      mnuTableColumnInsert(*this, "mnuTableColumnInsert", &mnuTableColumn),
      mnuTableColumnRemove(*this, "mnuTableColumnRemove", &mnuTableColumn),
      mnuTableColumnSep(*this, "mnuTableColumnSep", &mnuTableColumn),
      mnuTableColumnMoveLeft(*this, "mnuTableColumnMoveLeft", &mnuTableColumn),
      mnuTableColumnMoveRight(*this, "mnuTableColumnMoveRight", &mnuTableColumn),
      mnuTableSep2(*this, "mnuTableSep2", &mnuTable),
      mnuTableProperties(*this, "mnuTableProperties", &mnuTable),
      mnuTools(*this, "mnuTools"),
      mnuToolsOptions(*this, "mnuToolsOptions", &mnuTools),
      mnuData(*this, "mnuData"),
      mnuDataImport(*this, "mnuDataImport", &mnuData),
      mnuDataImportDatabase(*this, "mnuDataImportDatabase", &mnuDataImport),
      mnuDataImportText(*this, "mnuDataImportText", &mnuDataImport),
      mnuHelp(*this, "mnuHelp"),
      mnuHelpContents(*this, "mnuHelpContents", &mnuHelp) {
    // A caption of "-" makes a menu entry a separating line. SetCaptions leaves these six out, so
    // the dash set here stays.
    for (forms::Menu* sep : {&mnuFileSep, &mnuEditSep, &mnuTableSep1, &mnuTableRowSep, &mnuTableColumnSep, &mnuTableSep2})
        sep->SetCaption("-");
    mnuHelpContents.SetShortcut("{F1}");
    // These keys are what OnButtonClick compares, so a renamed key must be changed in both places.
    // Only showTree is a check button that stays pressed.
    for (const char* key : {"new", "open", "delete", "showTree", "help"})
        Toolbar.Add(-1, key, "", std::string(key) == "showTree" ? forms::tbrCheck : forms::tbrDefault);
    // The pressed button and the check mark of mnuViewTree, set further down, start out agreeing;
    // ToggleTree and ShowMe keep them so.
    Toolbar.Buttons("showTree").Value = 1;
    cboStandard.SetStyle(forms::vbComboDropdownList);
    cboFilterDataCreator.SetStyle(forms::vbComboDropdownList);
    // The tables are opened from the tree, and the rows are not filtered by standard or by whose
    // data they are: those controls are offered disabled.
    mnuFileOpen.SetEnabled(false);
    Toolbar.Buttons("open").Enabled = false;
    cboStandard.SetEnabled(false);
    cboFilterDataCreator.SetEnabled(false);
    trvDatabase.Move(0, 420, 3195, 5000);
    txtCellEdit.SetBorderStyle(0);
    txtCellEdit.SetMultiLine(true);
    txtCellEdit.SetVisible(false);
    txtCellEdit.SetEnabled(false);
    picSplitter.SetVisible(false);
    lbl.SetVisible(false);
    mnuViewTree.SetChecked(true);

    // Runs within Load. Both combo boxes must be filled here because ShowMe, called after Load,
    // picks entries from them by text or by index.
    OnLoad = [this] {
        Move(0, 0, 11940, 6075);
        FontSetting::ApplyFonts(*this, false);
        TextArray names, ids;
        int16_t own = 0;
        const int16_t n = MatDB::GetMatDB().GetStandards(names, ids, own);
        for (long i = 1; i <= n; ++i) cboStandard.AddItem(names(i));
        for (int m : {11, 12, 13}) cboFilterDataCreator.AddItem(MatDB::GetMessage(m));
    };
    OnResize = [this] { Form_Resize(); };
    // Setting cancel keeps the window open, either because the user chose Cancel or because the
    // changes could not be committed or saved.
    OnQueryUnload = [this](int& cancel, int) {
        if (!AskToKeepChanges()) cancel = 1;
    };

    mnuFileNew.OnClick = [this] { TableNew(); };
    // Exit closes the window (asking to keep the grid's changes); Close leaves the shown table.
    mnuFileExit.OnClick = [this] { Unload(); };
    mnuFileClose.OnClick = [this] { TableClose(); };
    mnuHelpContents.OnClick = [] { Tools0::ShowHelpFileTopic("MatDB.chm", "MatDB_Mat.htm"); };
    mnuTableNew.OnClick = [this] { TableNew(); };
    mnuTableEdit.OnClick = [this] { TableEdit(true); };
    mnuTableProperties.OnClick = [this] { TableEdit(false); };
    mnuTableDelete.OnClick = [this] { TableDelete(); };
    mnuDataImportDatabase.OnClick = [this] { DataImport(0); };
    mnuDataImportText.OnClick = [this] { DataImport(1); };
    mnuViewTree.OnClick = [this] { ToggleTree(); };
    mnuToolsOptions.OnClick = [] { MatEditorDialogs::ShowOptions(); };
    // Copying comes first: DeleteCells empties the cells and sets the text origins of whole rows
    // to 0, and CopyCells has to read both before that.
    mnuEditCut.OnClick = [this] {
        CopyCells();
        DeleteCells();
    };
    mnuEditCopy.OnClick = [this] { CopyCells(); };
    mnuEditPaste.OnClick = [this] { PasteCells(); };
    mnuEditDelete.OnClick = [this] { DeleteCells(); };
    mnuTableRowAdd.OnClick = [this] { RowAdd(); };
    mnuTableRowInsert.OnClick = [this] { RowInsert(); };
    mnuTableRowRemove.OnClick = [this] { RowRemove(); };
    mnuTableRowMoveUp.OnClick = [this] { RowMove(-1); };
    mnuTableRowMoveDown.OnClick = [this] { RowMove(1); };
    mnuTableColumnAdd.OnClick = [this] { ColumnAdd(); };
    mnuTableColumnInsert.OnClick = [this] { ColumnInsert(); };
    mnuTableColumnRemove.OnClick = [this] { ColumnRemove(); };
    mnuTableColumnMoveLeft.OnClick = [this] { ColumnMove(-1); };
    mnuTableColumnMoveRight.OnClick = [this] { ColumnMove(1); };
    Toolbar.OnButtonClick = [this](forms::ToolbarButton& button) {
        if (button.Key == "new") TableNew();
        else if (button.Key == "delete") TableDelete();
        else if (button.Key == "help") Tools0::ShowHelpFileTopic("MatDB.chm", "MatDB_Mat.htm");
        else if (button.Key == "showTree") ToggleTree();
    };
    trvDatabase.OnNodeClick = [this](forms::Node& node) { NodeClick(&node); };
    trvDatabase.OnDblClick = [this] { TableEdit(true); };
    grdTable.OnMouseDown = [this](int, int, double x, double y) { GridMouseDown(x, y); };
    grdTable.OnClick = [this] { GridClick(); };
    grdTable.OnDblClick = [this] { GridDblClick(); };
    grdTable.OnLeaveCell = [this] { LeaveCell(); };
    // The cell editor lies over the grid at a fixed place and does not follow the cells, so
    // scrolling hides it. Its text is not written to the cell here.
    grdTable.OnScroll = [this] {
        txtCellEdit.SetVisible(false);
        txtCellEdit.SetEnabled(false);
    };
    // Return and F1 are set to 0 once handled, so the key tests below no longer see them. Ctrl+X
    // passes both of the first two tests and so copies and then deletes, like the Cut entry;
    // Delete counts only without Ctrl.
    grdTable.OnKeyDown = [this](int& keyCode, int& shift) {
        if (keyCode == forms::vbKeyF1) Tools0::ShowHelpFileTopic("MatDB.chm", "MatDB_Mat.htm");
        if (keyCode == forms::vbKeyReturn || keyCode == forms::vbKeyF1) keyCode = 0;
        // The Edit menu's keys.
        const bool ctrl = (shift & forms::vbCtrlMask) != 0;
        if (ctrl && (keyCode == forms::vbKeyC || keyCode == forms::vbKeyX)) CopyCells();
        if ((ctrl && keyCode == forms::vbKeyX) || (!ctrl && keyCode == forms::vbKeyDelete)) DeleteCells();
        if (ctrl && keyCode == forms::vbKeyV) PasteCells();
    };
    txtCellEdit.OnKeyDown = [this](int& keyCode, int&) { EditorKeyDown(keyCode); };
    // Dragging moves only the bar picSplitter. The tree and the grid keep their sizes until the
    // button is released, when SizeControls lays them out once.
    imgSplitter.OnMouseDown = [this](int, int, double, double) {
        picSplitter.Move(imgSplitter.Left(), imgSplitter.Top(), static_cast<int>(imgSplitter.Width()) / 2,
                         imgSplitter.Height() - 20);
        picSplitter.SetVisible(true);
        picSplitter.ZOrder(0);
        m_Moving = true;
    };
    imgSplitter.OnMouseMove = [this](int, int, double x, double) {
        if (!m_Moving) return;
        // x is measured from the splitter's own left edge, so adding Left gives a place on the
        // form. The bar stays 1000 twips from both sides: with a width of 11940 it runs from 1000
        // to 10940. The inner max keeps the upper bound from falling below the lower one, which
        // std::clamp does not allow; a width of 1500 gives 1000 for both.
        picSplitter.SetLeft(std::clamp(imgSplitter.Left() + x, 1000.0, std::max(1000.0, Width() - 1000)));
    };
    imgSplitter.OnMouseUp = [this](int, int, double, double) {
        if (!m_Moving) return;
        // The bar's place is read before it is hidden and becomes the new tree width.
        SizeControls(picSplitter.Left());
        picSplitter.SetVisible(false);
        m_Moving = false;
    };
}

// Blocks until the user is done, because the form is a local object that would otherwise be
// destroyed at once. The form keeps a pointer to db, so db must outlive the call.
void frmMatEditor::Run(CMatDB& db, bool EnableEdit, bool EnableMenu, bool EnableToolbar, bool EnableTree,
                       int32_t FilterDataCreator, const std::string& OpenTableFile, int16_t DlgWidth,
                       int16_t DlgHeight) {
    // CMatTables calls these dialogs when a table is created, edited or imported, so they are
    // registered before a command can be chosen.
    InstallDialogs();
    frmMatEditor editor;
    editor.Load();
    editor.m_MatDBObject = &db;
    editor.ShowMe(db, OpenTableFile, EnableEdit, EnableMenu, EnableToolbar, EnableTree, FilterDataCreator, DlgWidth,
                  DlgHeight);
    // Both ends count: an unloaded form and one that is merely hidden.
    editor.GetRuntime().WaitUntil([&] { return !editor.IsLoaded() || !editor.Visible(); }, "the material editor");
}

// Applies the caller's switches, fills the tree, chooses the combo entries and opens the wanted
// table, all before the window appears. Form_Resize comes late because the layout depends on which
// of the toolbar and the tree are visible.
void frmMatEditor::ShowMe(CMatDB& MatDBObject, const std::string& OpenTableFile, bool EnableEdit_, bool EnableMenu_,
                          bool EnableToolbar_, bool EnableTree_, int32_t FilterDataCreator, int16_t DlgWidth,
                          int16_t DlgHeight) {
    EnableEdit = EnableEdit_;
    EnableMenu = EnableMenu_;
    EnableToolbar = EnableToolbar_;
    EnableTree = EnableTree_;
    m_MatDBObject = &MatDBObject;
    // Needs EnableTree and the database pointer set above; without either it returns at once and
    // adds no nodes.
    ReloadTree();
    for (forms::Menu* top : {&mnuFile, &mnuEdit, &mnuTools, &mnuView, &mnuData, &mnuHelp, &mnuTable})
        top->SetVisible(EnableMenu);
    for (forms::Menu* m : {&mnuEditCut, &mnuEditPaste, &mnuEditDelete}) m->SetEnabled(EnableEdit);   // Copy reads only
    Toolbar.SetVisible(EnableToolbar);
    Line1.SetVisible(EnableToolbar);
    Toolbar.Buttons("showTree").Visible = EnableTree;
    // A width or height of 0 or less keeps the size set in OnLoad.
    if (DlgWidth > 0) SetWidth(DlgWidth);
    if (DlgHeight > 0) SetHeight(DlgHeight);
    trvDatabase.SetVisible(EnableTree);
    imgSplitter.SetVisible(EnableTree);
    Toolbar.Buttons("showTree").Value = EnableTree ? 1 : 0;
    mnuViewTree.SetChecked(EnableTree);
    std::string standard;
    if (!Common::GlobalProtocolName.empty()) Protocol::GetGlobalData(Common::GlobalProtocolName, "Standard", standard);
    // The first standard is the default when the protocol names none or an unknown one. With an
    // empty list the index stays at -1 and nothing is selected.
    int chosen = cboStandard.ListCount() > 0 ? 0 : -1;
    for (int i = 0; i < cboStandard.ListCount(); ++i)
        if (cboStandard.List(i) == standard) {
            chosen = i;
            break;
        }
    if (chosen >= 0) cboStandard.SetListIndex(chosen);
    // Only the three entries of the list exist; any other index is ignored.
    if (FilterDataCreator >= -1 && FilterDataCreator < cboFilterDataCreator.ListCount())
        cboFilterDataCreator.SetListIndex(FilterDataCreator);
    SetCaptions();
    // The table to open by its name or its file name (a final ".tb"), without case.
    std::string wanted = win::fileNameOf(OpenTableFile);
    // "Steel.TB" becomes "Steel". The length test comes first, so that the subtraction cannot wrap
    // below zero on a short name, and a bare ".tb" is left as it is.
    if (wanted.size() > 3 && win::equalsNoCase(wanted.substr(wanted.size() - 3), ".tb")) wanted.resize(wanted.size() - 3);
    // An empty name opens nothing. The root P0 is passed over since it stands for the database and
    // not for a table; the first match ends the search, so the node is no longer used once
    // NodeClick has run.
    for (int i = 1; i <= trvDatabase.Count() && !wanted.empty(); ++i) {
        forms::Node& node = trvDatabase.Nodes(i);
        if (node.Key == "P0" || !win::equalsNoCase(node.Tag, wanted)) continue;
        trvDatabase.SetSelectedItem(&node);
        NodeClick(&node);
        break;
    }
    Form_Resize();
    Show();
}

// Takes the texts from the numbered messages, so a new menu entry needs a line in this list.
// Entries may share a number: 107 serves adding both a row and a column, and 96 serves deleting a
// table, a row or a column.
void frmMatEditor::SetCaptions() {
    struct Caption {
        forms::Menu* menu;
        int message;
    };
    const Caption kCaptions[] = {
        {&mnuFile, 16},           {&mnuFileNew, 17},           {&mnuFileOpen, 18},         {&mnuFileClose, 19},
        {&mnuFileExit, 20},       {&mnuEdit, 21},              {&mnuEditCut, 22},          {&mnuEditCopy, 23},
        {&mnuEditPaste, 24},      {&mnuEditDelete, 25},        {&mnuView, 38},             {&mnuViewTree, 27},
        {&mnuTable, 94},          {&mnuTableNew, 95},          {&mnuTableEdit, 97},        {&mnuTableDelete, 96},
        {&mnuTableRow, 36},       {&mnuTableRowAdd, 107},      {&mnuTableRowInsert, 108},  {&mnuTableRowRemove, 96},
        {&mnuTableRowMoveUp, 110}, {&mnuTableRowMoveDown, 109}, {&mnuTableColumn, 37},     {&mnuTableColumnAdd, 107},
        {&mnuTableColumnInsert, 108}, {&mnuTableColumnRemove, 96}, {&mnuTableColumnMoveLeft, 111},
        {&mnuTableColumnMoveRight, 112}, {&mnuTableProperties, 35}, {&mnuTools, 28},        {&mnuToolsOptions, 26},
        {&mnuData, 31},           {&mnuDataImport, 32},        {&mnuDataImportDatabase, 33}, {&mnuDataImportText, 34},
        {&mnuHelp, 29},           {&mnuHelpContents, 30},
    };
    SetCaption(MatDB::GetMessage(10));
    for (const Caption& c : kCaptions) c.menu->SetCaption(MatDB::GetMessage(c.message));
}

// Builds the tree anew from the table list. Keys such as P1 and P2 are just positions and can mean
// another table after a reload, so a table must be remembered by its Tag. Node pointers taken
// earlier are invalid afterwards.
void frmMatEditor::ReloadTree() {
    if (!EnableTree || !m_MatDBObject) return;
    trvDatabase.Clear();
    forms::Node& root = trvDatabase.Add("", forms::tvwLast, "P0", MatDB::GetMatDB().GetDBName());
    CMatTables& tables = *m_MatDBObject->Tables;
    for (int i = 1; i <= tables.count(); ++i) {
        // Tables are counted from 1. The cast selects the lookup by position; other callers pass a
        // name.
        std::shared_ptr<CMatTable> table = tables.Table(static_cast<long>(i));
        forms::Node& node = trvDatabase.Add("P0", forms::tvwChild, "P" + std::to_string(i), table->GetDescription());
        node.Tag = table->GetTableFile();
    }
    trvDatabase.SetExpanded(root, true);
}

// The root shows no table, so the grid keeps what it has. When ShowTable fails, for instance
// because the user cancelled, the editor and the menu entries are left alone too.
void frmMatEditor::NodeClick(forms::Node* node) {
    if (!node) return;
    if (node->Key != "P0" && !ShowTable(node->Tag)) return;
    CloseEditor();
    // No row or column is selected after a change of node, so the commands that need one are
    // switched off.
    SetRowColumnEntries(false, false);
}

// Replaces the grid's contents with a table. Changes to another table are settled before FillGrid
// overwrites them; a cancelled question or an unknown name returns false without filling the grid.
bool frmMatEditor::ShowTable(const std::string& tableFile) {
    if (!m_MatDBObject) return false;
    if (tableFile != shownTable_ && !AskToKeepChanges()) return false;
    std::shared_ptr<CMatTable> table = m_MatDBObject->Tables->Table(tableFile);
    if (!table) return false;
    table->FillGrid(*m_MatDBObject, grdTable);
    shownTable_ = tableFile;
    changed_ = false;
    // From here on these lists say where each grid row and column came from in the stored table.
    // With three data rows rowOrigin_ is 0, 1, 2, 3. Entry 0 belongs to the header; elsewhere a 0
    // means there is no source. SaveGrid depends on the lists having as many entries as the grid
    // has rows and columns.
    rowOrigin_.clear();
    colOrigin_.clear();
    for (int r = 0; r < grdTable.Rows(); ++r) rowOrigin_.push_back(r);
    // Kept apart from rowOrigin_ because pasting a whole row changes where its texts in other
    // languages come from, while the row itself stays the same.
    textOrigin_ = rowOrigin_;
    // The remembered numbers refer to rows of the table as it was loaded before and would point at
    // wrong rows now.
    copiedRows_.clear();
    for (int c = 0; c < grdTable.Cols(); ++c) colOrigin_.push_back(c);
    return true;
}

// True means the caller may go on and replace the grid. Yes returns the result of saving, so a
// failed save also stops the caller; No only drops the flag and leaves the cells for the caller to
// refill; Cancel returns false.
bool frmMatEditor::AskToKeepChanges() {
    // A cell being edited is part of the changes (one refused keeps its editor, and the user stays).
    if (txtCellEdit.Visible() && !CommitEdit()) return false;
    CloseEditor();
    if (!changed_ || shownTable_.empty()) return true;
    // Without the right to edit, nothing is saved and no question is asked.
    if (!EnableEdit) {
        changed_ = false;
        return true;
    }
    // Unanswered, the question takes Cancel, which changes nothing.
    const int answer = forms::MsgBox(MatDB::GetMessage(160), forms::vbYesNoCancel | forms::vbQuestion | forms::vbDefaultButton3,
                                     MatDB::GetMessage(10));
    if (answer == forms::vbCancel) return false;
    if (answer == forms::vbYes) return SaveGrid();
    changed_ = false;
    return true;
}

// CreateTable returns the new table's name in name, or false when none was made. ShowTable may
// still ask about the old table's changes; on Cancel the new table is in the tree while the old
// one stays in the grid.
void frmMatEditor::TableNew() {
    std::string name, symbols, units, description, tip;
    if (!m_MatDBObject->Tables->CreateTable(name, symbols, units, "", TextArray(), description, tip)) return;
    ReloadTree();
    ShowTable(name);
}

// Serves both Edit and Properties: with editable false the same dialog is opened for looking only.
// EnableEdit can turn Edit into the same thing.
void frmMatEditor::TableEdit(bool editable) {
    forms::Node* node = trvDatabase.SelectedItem();
    if (!node || node->Key == "P0" || !m_MatDBObject->Tables->ExistTable(node->Tag)) return;
    // The tree is rebuilt below, which frees its nodes: the table's name is kept apart.
    const std::string tag = node->Tag;
    // A redefinition rewrites the file from the table: what the grid changed is kept or dropped first.
    if (editable && tag == shownTable_ && !AskToKeepChanges()) return;
    if (!m_MatDBObject->Tables->EditTable(tag, editable && EnableEdit)) return;
    ReloadTree();
    // The definition may have changed the columns, so the grid and its origin lists are read
    // again. Other tables do not concern the grid.
    if (editable && tag == shownTable_) ShowTable(shownTable_);
}

// The second button, Cancel, is the default, so pressing Return does not delete. The name is
// copied before ReloadTree, which frees the node it came from.
void frmMatEditor::TableDelete() {
    forms::Node* node = trvDatabase.SelectedItem();
    if (!node || node->Key == "P0" || !m_MatDBObject->Tables->ExistTable(node->Tag)) return;
    if (forms::MsgBox(MatDB::GetMessage(98) + node->Text + "'?", forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2,
                      MatDB::GetMessage(10)) != forms::vbOK)
        return;
    const std::string tag = node->Tag;
    if (!m_MatDBObject->Tables->RemoveTable(tag)) return;
    ReloadTree();
    if (tag == shownTable_) {
        // The table is gone: so are its rows in the grid.
        shownTable_.clear();
        // Cleared so that no later question offers to save changes to a table that no longer
        // exists.
        changed_ = false;
        MatDB::FillGridFromArrays(TextArray(), TextArray(), grdTable);
    }
}

// Empties the grid but leaves the table in the database. An empty shownTable_ marks that nothing
// is shown: AskToKeepChanges then has nothing to ask. The origin lists are emptied together with
// the grid they describe.
void frmMatEditor::TableClose() {
    if (shownTable_.empty() || !AskToKeepChanges()) return;
    shownTable_.clear();
    changed_ = false;
    MatDB::FillGridFromArrays(TextArray(), TextArray(), grdTable);
    rowOrigin_.clear();
    colOrigin_.clear();
    textOrigin_.clear();
    copiedRows_.clear();
    SetRowColumnEntries(false, false);
}

// An importType of 0 reads from a database, 1 from a text file. The question comes first because
// ShowTable does not ask when the imported table has the name of the one already shown.
void frmMatEditor::DataImport(int32_t importType) {
    std::string name;
    if (!AskToKeepChanges()) return;
    if (!m_MatDBObject->Tables->ImportTable(name, importType)) return;
    ReloadTree();
    ShowTable(name);
}

// The menu's check mark holds the state, and the button, the tree and the splitter are set from
// it, so the menu and the toolbar lead to the same result.
void frmMatEditor::ToggleTree() {
    mnuViewTree.SetChecked(!mnuViewTree.Checked());
    Toolbar.Buttons("showTree").Value = mnuViewTree.Checked() ? 1 : 0;
    trvDatabase.SetVisible(Toolbar.Buttons("showTree").Value == 1);
    imgSplitter.SetVisible(trvDatabase.Visible());
    Form_Resize();
    // The grid has just moved sideways, so an open editor would lie over the wrong cell.
    CloseEditor();
}

// Lays out tree, grid and splitter in that order, since each takes its place from the one before.
// A minimized window has no useful size and is left alone.
void frmMatEditor::Form_Resize() {
    if (WindowState() == forms::vbMinimized) return;
    const double px = forms::Screen().TwipsPerPixelX(), py = forms::Screen().TwipsPerPixelY();
    // Each part runs on its own, so an exception while placing one control does not keep the
    // others from being placed.
    auto step = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception&) {
        }
    };
    step([&] {
        trvDatabase.SetTop(EnableToolbar ? Toolbar.Top() + Toolbar.Height() + 2 * py : 3 * py);
        trvDatabase.SetLeft(0);
        // A window lower than the toolbar would give a negative height; 0 is the least.
        trvDatabase.SetHeight(std::max(0.0, ScaleHeight() - trvDatabase.Top()));
    });
    const bool tree = trvDatabase.Visible();
    step([&] {
        grdTable.SetTop(trvDatabase.Top());
        // With a tree 3195 wide at the left edge and 15 twips to the pixel, the grid starts at
        // 3195 + 30 = 3225. With the tree hidden it starts one pixel in and takes nearly the full
        // width.
        grdTable.SetLeft(tree ? trvDatabase.Left() + trvDatabase.Width() + 2 * px : px);
        grdTable.SetWidth(std::max(0.0, tree ? ScaleWidth() - (trvDatabase.Left() + trvDatabase.Width() + 2 * px)
                                             : ScaleWidth() - 2 * px));
        grdTable.SetHeight(trvDatabase.Height());
    });
    // The splitter covers the gap of 2 pixels and the first 5 pixels of the grid, which makes it
    // wide enough to catch with the mouse.
    step([&] { imgSplitter.Move(grdTable.Left() - 2 * px, trvDatabase.Top(), 7 * px, trvDatabase.Height()); });
}

// Only the tree's width is really set here; Form_Resize derives the grid and the splitter from it.
// With a ScaleWidth of 11800 an x of 11500 is cut to 10800, leaving 1000 twips for the grid.
void frmMatEditor::SizeControls(double x) {
    const double width = std::clamp(x, 1000.0, std::max(1000.0, ScaleWidth() - 1000));
    trvDatabase.SetWidth(width);
    imgSplitter.SetLeft(width);
    Form_Resize();
}

// Registers four callbacks with CMatTables: table definition, file name for a new table, import
// from a database and import from text. Each makes its dialog anew for every call, and false tells
// CMatTables that nothing was chosen.
void frmMatEditor::InstallDialogs() {
    CMatTables::SetMissingDialogs(
        [](CMatDB& db, MatTableDefinition& definition) {
            frmMatTableDef dialog;
            return dialog.GetTableDef(db, definition);
        },
        [](const std::string& folder, std::string& path) {
            // The save dialog of a new table file, in the database folder.
            forms::Form owner("frmMatTableFile");
            forms::CommonDialog cdl(owner, "cdl");
            cdl.InitDir = folder;
            cdl.Filter = MatDB::GetMessage(161);
            cdl.DefaultExt = "tb";
            // Makes Cancel raise an error, which the catch below turns into false.
            cdl.CancelError = true;
            try {
                cdl.ShowSave();
            } catch (const forms::Error&) {
                return false;
            }
            path = cdl.FileName;
            // Adds the ending only when the file name itself has no dot. The search starts behind
            // the last slash, so "C:\db.v2\Steel" becomes "C:\db.v2\Steel.tb" while "Steel.txt"
            // stays. Without a slash npos + 1 is 0, and the whole text is searched.
            if (!path.empty() && path.find('.', path.find_last_of("\\/") + 1) == std::string::npos) path += ".tb";
            return !path.empty();
        },
        [](CMatDB&, MatTableImport& data) {
            frmMatImportFromDB dialog;
            return dialog.Import(data);
        },
        [](CMatDB&, MatTableImport& data) {
            frmMatImportFromTxt dialog;
            return dialog.Import(data);
        });
}
