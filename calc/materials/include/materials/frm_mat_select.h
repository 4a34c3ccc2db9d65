// frmMatSelect: the modal window in which a calculation program's user picks one material (one
// row of one table of the material database): the rows in a grid, the material of the
// calculation preselected, the choice confirmed by Enter, a double-click or the toolbar and
// refused while a required value is blank; closing after edits or a click asks what to keep.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/picturebox.h"
#include "materials/mat_db.h"

class frmMatSelect : public forms::Form {
public:
    frmMatSelect();

    // Shows the table modally; true when a row was taken (its cells in SelectedRow, its "ID" in
    // SelectedMatID). DataRow is replaced by the working rows when Edited comes back true.
    bool GetSelectedMaterial(CMatDB& MatDBObject, CMatSymbols& Symbols, const MatSymbolList& Symbol,
                             const std::string& DlgCaption, bool EnableEdit, const TextArray& ColumnDescription,
                             MatRowList& DataRow, const std::string& Language, bool& Edited, std::string& SelectedRow,
                             std::string& SelectedMatID, const std::string& ShowOnlySymbol,
                             const std::string& RequestedSymbolsMustBeValue, const std::string& ExcludeSymbol,
                             bool EnableColumnFilters, int16_t DlgWidth, int16_t DlgHeight, bool EasyFind);

    // The form behind CMatDB::GetSelectedMaterial.
    static bool Select(MatSelectionRequest& request);
    // The calling program's handler of a double-click on a cell of a column with a data format
    // (given the format and the text, which it may change); true when it handled the cell.
    using CellHandler = std::function<bool(int32_t dataFormat, std::string& text)>;
    static void SetCellHandler(CellHandler handler);
    // The calling program's text appended to the tooltip of column c's header ("" by default).
    using ToolTipSuffix = std::function<std::string(int c)>;
    static void SetToolTipSuffix(ToolTipSuffix suffix);

    // Finishes an edit or a change of the current row: stores the row, sizes the columns,
    // filters them again and returns to row selection.
    void EndEdit();
    // Looks for the next row whose cell in the chosen column holds the search text.
    void FindIn();

    forms::ImageList imgList1;
    forms::Toolbar Toolbar1;
    forms::Grid grdTable;
    forms::TextBox txtCellEdit;
    forms::PictureBox picFind;
    forms::ControlArray<forms::Label> Label;
    forms::ComboBox cboLook;
    forms::ComboBox cboFind;
    forms::Label lblFind;
    forms::PictureBox picCancel;
    forms::ComboBox cboLang;

private:
    void RefillGrid();
    void SelectWholeRow();
    void ConfirmSelection();
    bool TakeCurrentRow();
    void Closing();
    void AskToTake();
    void ShowHelp();
    void SetUpColumnFilter(bool enable);

    // Editing (frm_mat_select_edit.cpp).
    int RowAtY(double y) const;
    int ColumnAtX(double x) const;
    void GridMouseDown(double x, double y);
    void GridDblClick();
    void EditorKeyDown(int& keyCode);
    // The edited text into its cell; false when a column with a unit refused it (said in a box).
    bool CommitEdit();
    // Whether grid column `col` is a column with a unit (its cells hold numbers or nothing).
    bool ColumnHasUnit(int col) const;
    void HideEditor();
    void StoreCurrentRow();
    void InsertRow();
    void DeleteRow();
    void MoveRow(int by);
    void RefillAt(int row);

    // The find bar (frm_mat_select_find.cpp).
    void BuildFindBar();
    void InitFindBar();
    void ShowFindBar();
    void FillSearchColumns();
    void LoadSearchHistory();
    void RememberSearchText();
    void StartSearch(bool find);

    // Language, grid font and header tooltips (frm_mat_select_lang.cpp).
    void FillLanguageList();
    void ApplyLanguage();
    void GridMouseMove(double x, double y);

    // Window placement and layout (frm_mat_select_place.cpp).
    bool RestorePlacement();
    void PlaceWindow(bool fitToContent);
    void SavePlacement();
    void Layout();

    CMatDB* MatDBObject = nullptr;
    CMatSymbols* Symbols = nullptr;
    MatSymbolList m_Symbol;
    TextArray m_ColumnDescription;
    MatRowList m_DataRow;
    std::string Language;
    std::string DlgCaption;
    std::string m_TableName;          // named by the messages about a cell
    long m_SelectedRowNumber = 0;     // the row taken (from 1)
    bool EnableEdit = false;
    bool EasyFind = false;
    std::string ShowOnlySymbol;
    std::string ExcludeSymbol;
    std::string RequestedSymbolsMustBeValue;
    bool m_Result = false;
    bool m_Confirmed = false;
    bool m_Edited = false;
    bool m_RowClicked = false;
    std::string m_SelectedRow;
    std::string m_SelectedMatID;
    bool m_Loading = false;
    bool m_RowColBusy = false;
    int m_EditRow = 0;
    int m_EditCol = 0;
    int m_FindStartRow = 1;
    double m_FindBarHeight = 0;
    bool m_FirstPlacement = false;
    bool m_NoResize = false;
    bool m_ApplyingLanguage = false;
    std::string m_SavedHeight;
    std::string m_SavedWidth;
};
