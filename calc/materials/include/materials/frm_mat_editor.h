// frmMatEditor: the material database editor. A tree of the database's tables, the table picked
// in it shown in a grid, cells edited in place, rows and columns added, inserted, removed and
// moved, and the table commands (new, redefine, properties, delete, import) of the table
// collection. The grid's changes are written to the table file when the user agrees to keep
// them (on closing, or before another table is shown).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/menu.h"
#include "forms/picturebox.h"
#include "materials/mat_db.h"

class frmMatEditor : public forms::Form {
public:
    frmMatEditor();

    // Opens the window, modeless, on the database; OpenTableFile (a file name without folder)
    // is shown first. Sizes of 0 or less keep the designed size.
    void ShowMe(CMatDB& MatDBObject, const std::string& OpenTableFile, bool EnableEdit, bool EnableMenu,
                bool EnableToolbar, bool EnableTree, int32_t FilterDataCreator, int16_t DlgWidth, int16_t DlgHeight);
    // The editor of CMatDB::ShowEditor: opened, then waited for until it is closed.
    static void Run(CMatDB& db, bool EnableEdit, bool EnableMenu, bool EnableToolbar, bool EnableTree,
                    int32_t FilterDataCreator, const std::string& OpenTableFile, int16_t DlgWidth, int16_t DlgHeight);
    // The table engine's dialogs (table definition, save dialog, imports), unless replaced.
    static void InstallDialogs();

    void ReloadTree();
    void Form_Resize();
    // Row and column commands of the Table menu (frm_mat_editor_rows.cpp).
    void RowAdd();
    void RowInsert();
    void RowRemove();
    void RowMove(int by);
    void ColumnAdd();
    void ColumnInsert();
    void ColumnRemove();
    void ColumnMove(int by);
    void RenumberRows(int from);
    // Writes the grid into the shown table and its file; false (with a message) when refused.
    bool SaveGrid();

    CMatDB* m_MatDBObject = nullptr;

    forms::Toolbar Toolbar;
    forms::ComboBox cboStandard;
    forms::ComboBox cboFilterDataCreator;
    forms::Line Line1;
    forms::TreeView trvDatabase;
    forms::Grid grdTable;
    forms::TextBox txtCellEdit;
    forms::Image imgSplitter;
    forms::PictureBox picSplitter;
    forms::CommonDialog cdl;
    forms::Label lbl;
    forms::Menu mnuFile, mnuFileNew, mnuFileOpen, mnuFileClose, mnuFileSep, mnuFileExit;
    forms::Menu mnuEdit, mnuEditCut, mnuEditCopy, mnuEditPaste, mnuEditSep, mnuEditDelete;
    forms::Menu mnuView, mnuViewTree;
    forms::Menu mnuTable, mnuTableNew, mnuTableEdit, mnuTableDelete, mnuTableSep1;
    forms::Menu mnuTableRow, mnuTableRowAdd, mnuTableRowInsert, mnuTableRowRemove, mnuTableRowSep,
        mnuTableRowMoveUp, mnuTableRowMoveDown;
    forms::Menu mnuTableColumn, mnuTableColumnAdd, mnuTableColumnInsert, mnuTableColumnRemove, mnuTableColumnSep,
        mnuTableColumnMoveLeft, mnuTableColumnMoveRight, mnuTableSep2;
    forms::Menu mnuTableProperties;
    forms::Menu mnuTools, mnuToolsOptions;
    forms::Menu mnuData, mnuDataImport, mnuDataImportDatabase, mnuDataImportText;
    forms::Menu mnuHelp, mnuHelpContents;

    int16_t m_Row = 0;
    int16_t m_Col = 0;
    bool m_Moving = false;

private:
    void SetCaptions();
    void NodeClick(forms::Node* node);
    // Shows a table in the grid (after asking to keep the changes of the one shown before).
    bool ShowTable(const std::string& tableFile);
    void TableNew();
    void TableEdit(bool editable);
    void TableDelete();
    // File > Close: the shown table leaves the grid (its changes kept or dropped first).
    void TableClose();
    void DataImport(int32_t importType);
    void ToggleTree();
    void SetRowColumnEntries(bool rows, bool columns);
    void GridMouseDown(double x, double y);
    void GridClick();
    void GridDblClick();
    void EditorKeyDown(int& keyCode);
    // The edited text into its cell; false when a column with a unit refused it (said in a box).
    bool CommitEdit();
    // Edit > Cut, Copy, Paste and Delete on the selected block of data cells (the current cell when
    // nothing more is selected): copied as lines of TAB-separated cells; a paste starts at the
    // block's first cell and is refused whole, saying why, when it does not fit the table or a cell
    // of a column with a unit would hold no number.
    void SelectedBlock(int& firstRow, int& firstCol, int& lastRow, int& lastCol) const;
    void CopyCells();
    bool RoomForARow() const;
    void DeleteCells();
    void PasteCells();
    // The unit of a grid column: that of its table column, "ND" for a column added in the grid.
    std::string ColumnUnit(int col) const;
    void CloseEditor();
    void LeaveCell();
    int GetColFromX(double x) const;
    int GetRowFromY(double y) const;
    void SizeControls(double x);
    // Asks whether to keep the grid's changes; false when the user cancels what he was doing (and
    // when nobody answers: the grid keeps its changes, the table its rows).
    bool AskToKeepChanges();

    bool EnableEdit = true;
    bool EnableMenu = true;
    bool EnableToolbar = true;
    bool EnableTree = true;
    std::string shownTable_;      // file name of the table in the grid ("" for none)
    bool changed_ = false;        // the grid differs from the table
    int editRow_ = 0;             // the cell the cell editor was opened over
    int editCol_ = 0;
    // Where each grid row and column came from in the shown table (0: added in the grid).
    std::vector<int> rowOrigin_;
    std::vector<int> colOrigin_;
    // The table row whose texts of the other languages each grid row takes: its own, or that of the
    // whole row pasted over it (0: none).
    std::vector<int> textOrigin_;
    // Whole rows copied last: the clipboard's text and the rows its texts came from.
    std::string copiedText_;
    std::vector<int> copiedRows_;
};
