// frmMatTableDef: the definition of a material table: its description, tooltip and author, the
// standards it belongs to (user standards added with new identifiers), the unit system, and its
// columns taken from the database's symbols. A view-only showing writes nothing; Cancel drops
// the symbol changes made in it.
#pragma once

#include <string>
#include <vector>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "materials/mat_db.h"
#include "materials/mat_symbols.h"

class frmMatTableDef : public forms::Form {
public:
    frmMatTableDef();

    // Shows the dialog modally; true when it closed through OK. The definition then holds the
    // listed columns' names, units and visible names in list order, the ticked standards, the
    // given languages (plus the user-interface language when it is new) and the author.
    bool GetTableDef(CMatDB& db, MatTableDefinition& definition);

    CMatDB* m_MatDBObject = nullptr;

    forms::TabStrip TabStrip1;
    forms::ControlArray<forms::Frame> fra;
    forms::Label lblName, lblDetailed, lblAuthor, lblID, lblDescr;
    forms::TextBox txtDescription, txtToolTipText, txtID;
    forms::ComboBox cboAuthor;
    forms::ListBox lstStandards;
    forms::CommandButton cmdAddStandard, cmdRemove;
    forms::ComboBox cboUnits;
    forms::ListBox lstColumnsAll, lstColumnsTable;
    forms::CommandButton cmdAddSymbol, cmdEditSymbol, cmdRemoveSymbol, cmdCopyOneRight, cmdCopyAllRight,
        cmdCopyOneLeft, cmdCopyAllLeft;
    forms::CommandButton cmdOK, cmdCancel, cmdHelp;

private:
    struct Column {
        std::string visible;
        std::string unit;
        std::string name;
    };
    void FillAllSymbols();
    // The `>` and `>>` buttons: the focused symbol, or every selected one, as columns of the table.
    // A column the table stores comes back in the unit it stores; another in the unit system the
    // definition shows.
    void CopyRight(bool selectionOnly);
    // The `<` and `<<` buttons: the focused column, or every selected one, taken off the table.
    void CopyLeft(bool selectionOnly);
    void AddSymbol();
    void EditSymbol();
    // The symbol of the selected column: its visible name and unit (an advanced unit given as
    // such) edited, the database's symbol of the column's internal name changed with it.
    void EditColumnSymbol();
    // The symbol's imperial unit ("ND" when it has none).
    std::string ImperialUnit(const CMatSymbol& symbol) const;
    void AddStandard();
    // The selected user standard, after a Yes to the question naming it.
    void RemoveStandard();
    // Whether the standard at list index i is a user standard of Matdb.ini.
    bool UserStandard(size_t i) const;
    void Confirm();
    // The stored columns holding values that the listed columns leave out: asked about before OK
    // drops them. True to go on.
    bool DropValuesAsked();
    // The unit system of the table's stored units (the first unit the database knows), else the
    // last import's.
    bool TableIsMetric(CMatDB& db, const std::vector<Column>& columns) const;
    std::string ColumnText(const Column& column) const;
    bool Listed(const std::string& name) const;

    bool result_ = false;
    bool enableEdit_ = true;
    bool metric_ = true;
    int16_t activeList_ = 0;   // 1 the symbols, 2 the table's columns
    std::string language_;
    std::vector<Column> columns_;           // parallel to lstColumnsTable
    std::vector<Column> stored_;            // the columns as the table stores them
    std::vector<std::string> filled_;       // names of the stored columns holding values
    bool newTable_ = false;
    int unitsShown_ = 0;                    // the unit system shown when the dialog opened
    TextArray symbolTexts_;                 // item texts of lstColumnsAll by symbol index
    std::vector<std::string> standardNames_, standardIds_;
    std::vector<std::string> removedStandardIds_;   // user standards removed, left out of Matdb.ini on OK
    std::vector<std::string> tableOnlyIds_;         // standards the table names that the database does not list
    int programStandards_ = 0;
};
