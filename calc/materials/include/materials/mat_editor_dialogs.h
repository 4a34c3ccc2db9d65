// The material editor's dialogs: the options dialog, the import from an outside database (the
// kind of source, the table to read, the block of fields and records to take) and from a
// delimited text file. What they hand back is what the table collection's import expects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "materials/mat_tables.h"

class frmMatOptions : public forms::Form {
public:
    frmMatOptions();
    // Shows the dialog modally: true after OK. It holds no setting.
    bool ShowMe();

    forms::CommandButton cmdOK, cmdCancel, cmdHelp;

private:
    bool result_ = false;
};

class frmMatImportTable : public forms::Form {
public:
    frmMatImportTable();
    // Offers the names (from 1); true with TableName when the user took one.
    bool ShowMe(std::string& TableName, const TextArray& arTableName);

    forms::Frame Frame1;
    forms::ComboBox cboSelTable;
    forms::CommandButton cmdOK, cmdCancel;

private:
    bool result_ = false;
};

// The block of fields and records the user marked (grid rows and columns, from 1).
struct ImportBlock {
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
};

class frmMatImportSel : public forms::Form {
public:
    frmMatImportSel();
    // Shows the read data; true when closed with OK, with the marked block (the whole table
    // when all is ticked).
    bool GetSelectedData(const std::string& VisibleSymbols, const TextArray& DataRow, ImportBlock& block);

    forms::Grid grdSelTable;
    forms::CheckBox chckSelectAll;
    forms::CommandButton cmdOK, cmdCancel, cmdHelp;

private:
    void Confirm();
    bool result_ = false;
    ImportBlock block_;
};

class frmMatImportFromDB : public forms::Form {
public:
    frmMatImportFromDB();
    // The import dialog: true when a table was read (its lists in data).
    bool Import(MatTableImport& data);

    forms::Label lblType;
    forms::ComboBox cboDBType;
    forms::Frame Frame1;
    forms::ControlArray<forms::OptionButton> optImpType;
    forms::CommandButton cmdImport, cmdCancel, cmdHelp;
    forms::CommonDialog cdl;

private:
    void ImportAttempt();
    bool result_ = false;
    MatTableImport data_;
};

// The import from a delimited text file: the separator, then the file; the first line names
// the fields.
class frmMatImportFromTxt : public forms::Form {
public:
    frmMatImportFromTxt();
    bool Import(MatTableImport& data);

    forms::Label lblSep;
    forms::ComboBox cboItemSep;
    forms::CommandButton cmdImport, cmdCancel, cmdHelp;
    forms::CommonDialog cdl;

private:
    void ImportAttempt();
    bool result_ = false;
    MatTableImport data_;
};

namespace DB_Im {

extern std::string ConnectType;
extern std::string SourcePath;

// The lists of an outside table: names joined by "," and by TAB, one TAB-joined text per
// record (Null as an empty value; a record of blank cells is left out). A "," in a name and a TAB or line end in a value would
// shift the columns: they are replaced (by ";" and a blank), and replaced tells how many.
void TableLists(const std::vector<std::string>& fields, const std::vector<std::vector<std::optional<std::string>>>& records,
                MatTableImport& data, int& replaced);
// Keeps only the block of fields and records, in both name lists and in the rows.
void KeepBlock(MatTableImport& data, const ImportBlock& block);
// Splits delimited text into fields and records: quoted fields ("" for a quote) may hold the
// separator and line ends; CR LF and LF end a record; a UTF-8 byte-order mark is skipped.
// `numbers`, when given, gets the file's line number where each record starts.
void SplitDelimited(const std::string& text, char separator, std::vector<std::vector<std::string>>& lines,
                    std::vector<size_t>* numbers = nullptr);
// The bytes of a delimited text file as UTF-8: a UTF-16 text (a spreadsheet's "Unicode text",
// known by its byte-order mark) decoded, else as a table file's text is read. nullopt for a
// file of NUL bytes without that mark, which is no 8-bit text.
std::optional<std::string> DelimitedText(const std::string& bytes);

}  // namespace DB_Im

namespace MatEditorDialogs {

bool ShowOptions();

}  // namespace MatEditorDialogs
