// CMatTables: the material tables of the database folder: found by their first line, handed
// out by position or name, created, edited, removed and imported through the table definition,
// file and import dialogs of the database editor (installed by the editor; without them the
// calls are recorded stubs that answer as a cancel).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/mat_table.h"

class CMatDB;

// The texts the table definition dialog shows and hands back.
struct MatTableDefinition {
    bool Editable = true;
    std::string Symbols;         // symbol names separated by ","
    std::string SymbolsUnits;    // units separated by ","
    std::string VisibleSymbols;  // visible names separated by TAB (the listed columns' on OK)
    std::string Description;
    std::string ToolTipText;
    std::string Standards;       // internal names separated by ","
    std::string Languages;       // language codes separated by ","
    std::string Author;
    // A table being made (an import): its columns without a unit that are database symbols take
    // the unit of the system the definition chooses when that is Imperial, whose values (a US
    // supplier's psi) would otherwise be read in the symbols' metric units.
    bool NewTable = false;
    // Names of the table's columns that hold values, separated by ",": OK that would drop one of
    // them asks first.
    std::string FilledColumns;
};

// What the import from an outside database hands back.
struct MatTableImport {
    std::string Symbols;
    std::string SymbolsUnits;
    std::string VisibleSymbols;
    TextArray Rows;              // one text per row, cells separated by TAB
};

class CMatTables {
public:
    using DefinitionForm = std::function<bool(CMatDB&, MatTableDefinition&)>;
    // The save dialog of a new table file: initial folder in, chosen path out; false on cancel.
    using FileDialog = std::function<bool(const std::string& initialFolder, std::string& path)>;
    using ImportForm = std::function<bool(CMatDB&, MatTableImport&)>;
    static void SetDefinitionForm(DefinitionForm form);
    static void SetFileDialog(FileDialog dialog);
    static void SetImportForm(ImportForm form);
    // The import of ImportType 1 (a delimited text file); without it the type reads nothing.
    static void SetTextImportForm(ImportForm form);
    // Installs each dialog that is not installed yet (the editor's own dialogs).
    static void SetMissingDialogs(DefinitionForm definition, FileDialog file, ImportForm import, ImportForm text);

    CMatDB* m_MatDBObject = nullptr;

    // Adds the table files of the folder the collection does not hold yet (header part read);
    // those this user cannot read are noted for Unreadable, never taken for files not there.
    bool Refresh(const std::string& DBPath);
    // What the last Refresh could not read, each "PATH: reason" in path order: the table files
    // (all, or those of one table, named as Table takes it) and the folder when it cannot be listed.
    std::vector<std::string> Unreadable(const std::string& TableName = std::string()) const;
    int16_t count() const { return static_cast<int16_t>(tables_.size()); }
    // By position from 1; null outside 1..count.
    std::shared_ptr<CMatTable> Table(long Index) const;
    // By name without case, a final ".tb" allowed; null when there is none.
    std::shared_ptr<CMatTable> Table(const std::string& Index) const;
    bool CreateTable(std::string& TableName, std::string& Symbols, std::string& SymbolsUnits,
                     const std::string& VisibleSymbols, const TextArray& tmpDataRow, std::string& Description,
                     std::string& ToolTipText);
    bool ExistTable(const std::string& TableName) const { return Table(TableName) != nullptr; }
    // Deletes the table's file, then takes the table out; false (nothing changed) when the
    // table is unknown or its file cannot be deleted.
    bool RemoveTable(const std::string& TableName);
    bool EditTable(const std::string& TableName, bool Editable);
    bool ImportTable(std::string& TableName, int32_t ImportType);

private:
    bool AskTableFile(std::string& path);
    // True when every cell of the rows (in the defined columns) in a column with a unit is a
    // number or empty; else false after a box naming the first other cell's column, row and text.
    bool RowsFitTheUnits(const TextArray& rows, const MatTableDefinition& definition) const;
    // Rows whose cells follow the columns named in given, with their cells in the order of the
    // columns named in defined (an empty cell for a column that given does not name).
    static TextArray RowsInColumns(const TextArray& rows, const std::string& given, const std::string& defined);
    static bool IsTableText(const std::string& text);
    static std::string StripTableExtension(const std::string& name);
    // Columns from the lists (one per unit) and rows from the texts in the database's language.
    void SetColumnsAndRows(CMatTable& table, const std::string& Symbols, const std::string& SymbolsUnits,
                           const std::string& VisibleSymbols, const TextArray& rows, bool keepRows);
    std::string DBPath() const;
    std::string DBLanguage() const;

    std::vector<std::shared_ptr<CMatTable>> tables_;
    struct Unread {
        std::string name;   // the table's name in upper case; empty for the folder
        std::string reason;
    };
    std::vector<Unread> unreadable_;
};
