// frmMatSelect: the modal window in which a calculation program's user picks one material (one
// row of one table of the material database): the rows in a grid, the material of the
// calculation preselected, the choice confirmed by Enter, a double-click or the toolbar and
// refused while a required value is blank; closing after edits or a click asks what to keep.
#pragma once

#include <cstdint>
#include <string>

#include "forms/comctl.h"
#include "forms/form.h"
#include "forms/grid.h"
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

    forms::ImageList imgList1;
    forms::Toolbar Toolbar1;
    forms::Grid grdTable;

private:
    void RefillGrid();
    void SelectWholeRow();
    void ConfirmSelection();
    bool TakeCurrentRow();
    bool CheckRequestedValues(std::string& prompt);
    void Closing();
    void ShowHelp();
    void SetUpColumnFilter(bool enable);

    CMatDB* MatDBObject = nullptr;
    CMatSymbols* Symbols = nullptr;
    MatSymbolList m_Symbol;
    TextArray m_ColumnDescription;
    MatRowList m_DataRow;
    std::string Language;
    std::string DlgCaption;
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
};
