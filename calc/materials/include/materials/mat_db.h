// CMatDB: a calculation program's material database: a folder of table files with the files of
// symbols, units, standards and unit names beside them. It owns the table collection, the
// symbol collection and the settings writer, lets the user choose a material row from a table
// (through the selection window), names units in a language and makes material
// identifiers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "materials/mat_symbols.h"
#include "materials/mat_table.h"
#include "materials/mat_tables.h"

class CMatDB;

// What the selection form is given and hands back: the table's columns, captions and rows, and
// the options of the choice (names as the form's own arguments).
struct MatSelectionRequest {
    CMatDB& db;
    CMatSymbols& symbols;
    MatSymbolList& columns;
    std::string caption;
    bool EnableEdit = false;
    TextArray& captions;
    MatRowList& rows;
    std::string language;
    bool Edited = false;        // out: the rows were changed (rows then holds them)
    std::string SelectedRow;    // out: the chosen row's cells in column order, TAB-separated
    std::string& SelectedMatID;
    std::string ShowOnlySymbol;
    std::string RequestedSymbolsMustBeValue;
    std::string ExcludeSymbol;
    bool EnableColumnFilters = false;
    int16_t DlgWidth = 0;
    int16_t DlgHeight = 0;
    bool EasyFind = true;
    std::string table;          // the table's name, for the messages that name it
    long SelectedRowNumber = 0; // out: the chosen row's number (from 1), 0 when unknown
};

class CMatDB {
public:
    // The form that lets the user choose a row: true when a row was chosen.
    using SelectionForm = std::function<bool(MatSelectionRequest&)>;
    // The editor window: shown with the arguments of ShowEditor, returns when it closes.
    using EditorForm = std::function<void(CMatDB&, bool EnableEdit, bool EnableMenu, bool EnableToolbar,
                                          bool EnableTree, int32_t FilterDataCreator, const std::string& OpenTableFile)>;
    // Replace the selection window (frmMatSelect) or the editor (frmMatEditor), as tests do.
    static void SetSelectionForm(SelectionForm form);
    static void SetEditorForm(EditorForm form);

    CMatDB();

    std::shared_ptr<CMatDBSettings> Settings;
    std::shared_ptr<CMatTables> Tables;
    std::shared_ptr<CMatSymbols> Symbols;

    // Opens the database folder (a "\" is appended to Path); false and message 15 in errMsg
    // when it does not exist. An empty Language becomes the user-interface language.
    bool OpenDB(std::string& Path, std::string& errMsg, bool UserSelection, std::string& Language);
    void ShowEditor(bool EnableEdit, bool EnableMenu, bool EnableToolbar, bool EnableTree, const std::string& Standard,
                    int32_t FilterDataCreator, const std::string& OpenTableFile, int16_t DlgWidth, int16_t DlgHeight);
    // Lets the user choose a row of the table Query; the chosen row's values go to SelectedData
    // by symbol name. Rows the user edited are saved when a row was chosen.
    bool GetSelectedMaterial(bool EnableEdit, const std::string& Query, const std::string& RequestedSymbols,
                             const std::string& RequestedSymbolsMustBeValue, CMatDataRow& SelectedData,
                             std::string& SelectedMatID, const std::string& ShowOnlySymbol,
                             const std::string& ExcludeSymbol, bool EnableColumnFilters, int16_t DlgWidth,
                             int16_t DlgHeight);
    void Edit() {}
    // The standards (program's first, then the user's) into lists numbered from 1; their number.
    int16_t GetStandards(TextArray& StandardName, TextArray& standardInternalName,
                         int16_t& TorqvaneStandardCount) const;
    std::string GetDBName() const { return dbName_; }
    std::string GetDBPath() const { return dbPath_; }
    // 32 upper-case hexadecimal digits of a new GUID (never the same twice in a run, also when
    // the generator fails).
    std::string GenerateMatID() const;
    // "SID" and 12 hexadecimal digits of a new GUID: every user standard gets its own.
    std::string GenerateStandardID() const;
    std::string GetCurrLanguage() const { return currLanguage_; }
    bool SetCurrLanguage(const std::string& newLanguage);
    // The unit's name in the language (the current one when empty) from Units.lng; the unit
    // itself when there is no translation.
    std::string GetTranslatedUnit(const std::string& BasicUnitName, const std::string& Language = "") const;
    bool CheckForUpdate(const std::string& Path);
    // Reads the program's standards and the database's user standards (Matdb.ini) anew.
    void LoadStandards();
    bool GetValidMaterialVar1(const std::string& Query, const std::string& RequestedSymbols,
                              const std::string& RequestedSymbolsValues, CMatDataRow& SelectedData);

private:
    // The table of a query with its columns, rows and captions, the symbols read anew; null (and
    // message 105) when the folder has no such table.
    std::shared_ptr<CMatTable> OpenQueriedTable(const std::string& Query, MatSymbolList& columns, MatRowList& rows,
                                                TextArray& captions);
    std::string File(const std::string& name) const { return dbPath_ + name; }

    std::string dbPath_;
    std::string dbName_;
    std::string currLanguage_;
    std::vector<std::string> standardNames_;
    std::vector<std::string> standardInternalNames_;
    int16_t programStandardCount_ = 0;
    bool updateChecked_ = false;
};
