// The import of a material table from an outside database: the import dialog with its kinds of
// source, opening the source read-only, the table choice and the field selection, and the
// lists the table collection takes from them.

#include <algorithm>
#include <memory>

#include "dao/dao.h"
#include "forms/error.h"
#include "forms/runtime.h"
#include "materials/mat_editor_dialogs.h"
#include "materials/mat_table.h"
#include "materials/matdb_module.h"
#include "shell/ui_pending.h"
#include "text_lists.h"
#include "vbrt/strings.h"

namespace DB_Im {

// Turns a table of an outside database into the comma- and tab-joined lists of a MatTableImport.
// ImportAttempt drives the work: it takes a file from the user, derives database path and table
// name, reads the records, has TableLists build the lists and, for a partial import, KeepBlock cut
// them down. The forms share one pattern: the calling method loads the form, clears result_, shows
// it modally, and copies results out only if a handler set result_ before hiding. These two
// variables keep the connect text and path beyond the dialog's life.
std::string ConnectType;
std::string SourcePath;

}  // namespace DB_Im

namespace {

// Kinds of source in the order of the list: the label message, the connect text, the filter
// and title messages, whether the folder of the chosen file is the database, and whether the
// table is chosen from the database's tables.
struct SourceKind {
    int label;
    // Passed to OpenDatabase as it stands, except for the first kind, which is opened with an
    // empty connect text.
    const char* connect;
    int filter;
    int title;
    // With folder set and choose not set, the table name comes from the file name: each file in
    // the folder is a table. With both set, the folder is opened and the user picks among its
    // tables.
    bool folder;
    bool choose;
};
//                                label  connect             filter title folder choose
const SourceKind kKinds[] = {{51, "Jet Engine MDB", 51, 50, false, true},
                             {53, "Dbase III;", 53, 52, true, false},
                             {55, "Dbase IV;", 55, 54, true, false},
                             {57, "FoxPro 2.0;", 57, 56, true, false},
                             {72, "FoxPro 2.5;", 71, 72, true, false},
                             {59, "FoxPro 2.6;", 59, 58, true, false},
                             {61, "Paradox 3.X;", 61, 60, true, false},
                             {63, "Paradox 4.X;", 63, 62, true, false},
                             {68, "Excel 3.0;", 65, 64, true, true},
                             {69, "Excel 4.0;", 65, 64, true, true},
                             {70, "Excel 5.0", 65, 64, false, true},
                             {67, "Btrieve;", 67, 66, true, false}};

// Cuts at the last bar only, so "a|b|c" gives "a|b"; a text without a bar comes back whole.
std::string BeforeLastBar(const std::string& text) {
    const size_t bar = text.rfind('|');
    return bar == std::string::npos ? text : text.substr(0, bar);
}

void Warn(const std::string& text) { MatDB::ShowMessage(text, forms::vbExclamation); }

// The cells holding error values, the first twenty named and the rest counted.
std::string ErrorCellList(const std::vector<std::string>& cells) {
    // With 23 cells the list has twenty names and ends in " and 3 more"; with exactly twenty,
    // nothing is added.
    constexpr size_t kNamed = 20;
    std::string list;
    for (size_t i = 0; i < cells.size() && i < kNamed; ++i) list += (i ? ", " : "") + cells[i];
    if (cells.size() > kNamed) list += " and " + std::to_string(cells.size() - kNamed) + " more";
    return list;
}

}  // namespace

// --- The lists handed to the table collection -------------------------------------------------

void DB_Im::TableLists(const std::vector<std::string>& fields,
                       const std::vector<std::vector<std::optional<std::string>>>& records, MatTableImport& data,
                       int& replaced) {
    // Counts replaced characters, not cells, over both name lists and all kept rows. The callers
    // warn when it is above zero.
    replaced = 0;
    // Swaps one character for another, so a text keeps its length. It works on a copy, which
    // leaves the fields and records as read.
    auto clean = [&](std::string text, const std::string& bad, char by) {
        for (char& c : text)
            if (bad.find(c) != std::string::npos) {
                c = by;
                ++replaced;
            }
        return text;
    };
    std::vector<std::string> names, visible;
    for (const std::string& field : fields) {
        // Symbols is joined with commas, so a comma inside a name would split it in two;
        // VisibleSymbols is joined with tabs and can keep it. "E,x" becomes "E;x" here and stays
        // "E,x" below, counting once, while a tab in a name is replaced in both lists and counts
        // twice.
        names.push_back(clean(field, ",\t\r\n", ';'));
        visible.push_back(clean(field, "\t\r\n", ' '));
    }
    data.Symbols = matlists::Join(names, ",");
    data.VisibleSymbols = matlists::Join(visible, "\t");
    // Emptied before the early return below, so a table with nothing but blank records leaves a
    // row count of zero, not the rows of an earlier import.
    data.Rows.Erase();
    // A record of blank cells (a sheet's rows up to a stray cell far down) is no material.
    auto blank = [](const std::vector<std::optional<std::string>>& record) {
        // A missing value counts as blank, and so does a record without cells, since all_of is
        // true for an empty range.
        return std::all_of(record.begin(), record.end(), [](const std::optional<std::string>& value) {
            return !value || value->find_first_not_of(" \t\r\n") == std::string::npos;
        });
    };
    // Counted ahead so that the array is sized once, with exactly one element for each kept
    // record.
    const long kept = static_cast<long>(std::count_if(records.begin(), records.end(), [&](const auto& r) { return !blank(r); }));
    if (kept == 0) return;
    data.Rows.ReDim(1, kept);
    // Advances for kept records only: if the second of three records is blank, the first and third
    // become rows 1 and 2.
    long i = 0;
    for (const auto& record : records) {
        if (blank(record)) continue;
        std::vector<std::string> cells;
        // A missing value still adds an empty cell; leaving it out would move the later values one
        // column to the left.
        for (const auto& value : record) cells.push_back(value ? clean(*value, "\t\r\n", ' ') : std::string());
        data.Rows(++i) = matlists::Join(cells, "\t");
    }
}

void DB_Im::KeepBlock(MatTableImport& data, const ImportBlock& block) {
    // Names are split by the list rule (trimmed); cells keep their text as read.
    auto cut = [&](const std::string& list, const char* separator, bool cells = false) {
        // Columns count from 1 and both ends belong to the block: columns 2 to 3 of "A,B,C,D" give
        // "B,C". A list shorter than the block ends the loop early instead of being read past its
        // end.
        std::vector<std::string> items = cells ? vbrt::Split(list, separator) : matlists::Split(list, separator), kept;
        for (int c = block.firstCol; c <= block.lastCol && c <= static_cast<int>(items.size()); ++c)
            kept.push_back(items[static_cast<size_t>(c - 1)]);
        return matlists::Join(kept, separator);
    };
    // The same columns are cut from names, visible names, units and rows, which keeps the nth
    // entry of each list belonging to the nth cell.
    data.Symbols = cut(data.Symbols, ",");
    data.VisibleSymbols = cut(data.VisibleSymbols, "\t");
    if (!data.SymbolsUnits.empty()) data.SymbolsUnits = cut(data.SymbolsUnits, ",");
    // Built apart from data.Rows, which is still being read while the block is copied.
    TextArray rows;
    // Both end rows belong to the block, so rows 3 to 5 make 3. The rows must exist in data.Rows,
    // as the upper end is not checked here.
    const long n = block.lastRow - block.firstRow + 1;
    if (n > 0 && data.Rows.Count() > 0) {
        rows.ReDim(1, n);
        // Renumbers from 1: with firstRow 3, row 3 becomes row 1 and row 5 becomes row 3.
        for (long r = 0; r < n; ++r) rows(r + 1) = cut(data.Rows(block.firstRow + r), "\t", true);
    }
    data.Rows = rows;
}

// --- The table choice ---------------------------------------------------------------------------

frmMatImportTable::frmMatImportTable()
    : forms::Form("frmMatImportTable"),
      Frame1(*this, "Frame1"),
      cboSelTable(*this, "cboSelTable", &Frame1),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel") {
    cboSelTable.SetStyle(forms::vbComboDropdownList);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    OnLoad = [this] {
        SetBorderStyle(forms::vbFixedDialog);
        Move(0, 0, 5250, 975);
        FontSetting::ApplyFonts(*this, false);
        SetCaption(MatDB::GetMessage(92));
        Frame1.SetCaption(MatDB::GetMessage(93));
        cmdOK.SetCaption(MatDB::GetMessage(80));
        cmdCancel.SetCaption(MatDB::GetMessage(81));
    };
    cmdOK.OnClick = [this] {
        result_ = true;
        Hide();
    };
    // Leaves result_ as ShowMe set it, which is false.
    cmdCancel.OnClick = [this] { Hide(); };
}

bool frmMatImportTable::ShowMe(std::string& TableName, const TextArray& arTableName) {
    Load();
    result_ = false;
    cboSelTable.Clear();
    // Count is tested before UBound, so an array without elements is never asked for its bound.
    for (long i = 1; arTableName.Count() > 0 && i <= arTableName.UBound(); ++i) cboSelTable.AddItem(arTableName(i));
    if (cboSelTable.ListCount() > 0) cboSelTable.SetListIndex(0);
    Show(forms::vbModal);
    // The caller's name is written on OK only; after Cancel it keeps its former value.
    if (result_) TableName = cboSelTable.Text();
    return result_;
}

// --- The field selection ------------------------------------------------------------------------

frmMatImportSel::frmMatImportSel()
    : forms::Form("frmMatImportSel"),
      grdSelTable(*this, "grdSelTable"),
      chckSelectAll(*this, "chckSelectAll"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel"),
      cmdHelp(*this, "cmdHelp") {
    cmdCancel.SetCancel(true);
    OnLoad = [this] {
        Move(0, 0, 8175, 4155);
        FontSetting::ApplyFonts(*this, false);
        SetCaption(MatDB::GetMessage(90));
        chckSelectAll.SetCaption(MatDB::GetMessage(91));
        cmdOK.SetCaption(MatDB::GetMessage(80));
        cmdCancel.SetCaption(MatDB::GetMessage(81));
        cmdHelp.SetCaption(MatDB::GetMessage(29));
    };
    OnResize = [this] {
        if (WindowState() == forms::vbMinimized) return;
        try {
            // Clamped at zero because a narrow window would give a negative size: a scale width of
            // 1200 with a button of 1000 comes to -100.
            grdSelTable.Move(60, 60, std::max(0.0, ScaleWidth() - cmdOK.Width() - 300), std::max(0.0, ScaleHeight() - 120));
            // The grid starts at 60, so its right edge is at its width plus 60 and the controls
            // stand 140 further right. The 300 taken off above leaves 100 to the right of cmdOK.
            for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdOK, &cmdCancel, &cmdHelp, &chckSelectAll})
                c->SetLeft(grdSelTable.Width() + 200);
        } catch (const std::exception&) {
        }
    };
    cmdOK.OnClick = [this] { Confirm(); };
    cmdCancel.OnClick = [this] { Hide(); };
}

bool frmMatImportSel::GetSelectedData(const std::string& VisibleSymbols, const TextArray& DataRow, ImportBlock& block) {
    Load();
    result_ = false;
    chckSelectAll.SetValue(0);
    std::string units;
    MatDB::PadUnitList(units, VisibleSymbols);
    MatDB::FillGridWithRows(units, VisibleSymbols, DataRow, grdSelTable, "");
    Show(forms::vbModal);
    if (result_) block = block_;
    return result_;
}

// Turns the grid's selection into a block of 1-based, inclusive rows and columns. It hides the
// form only when the block is accepted; otherwise the user can select again.
void frmMatImportSel::Confirm() {
    // Grid row 0 and column 0 hold headings, so the data runs from 1 to the count less one.
    const int rows = grdSelTable.Rows() - 1, cols = grdSelTable.Cols() - 1;
    // The whole table, kept when the box is ticked or the grid has no data: 11 grid rows and 5
    // grid columns give rows 1 to 10 and columns 1 to 4.
    block_ = {1, rows, 1, cols};
    if (rows >= 1 && cols >= 1 && chckSelectAll.Value() != 1) {
        // A selection dragged upwards or to the left ends before it starts. It is refused with a
        // message rather than turned round.
        if (grdSelTable.ColSel() < grdSelTable.Col() || grdSelTable.RowSel() < grdSelTable.Row()) {
            Warn(MatDB::GetMessage(49));
            return;
        }
        // A selection begun in a heading is moved onto the data: from row 0 to row 3 becomes rows
        // 1 to 3.
        block_ = {std::max(1, grdSelTable.Row()), grdSelTable.RowSel(), std::max(1, grdSelTable.Col()),
                  grdSelTable.ColSel()};
    }
    result_ = true;
    Hide();
}

// --- The import dialog --------------------------------------------------------------------------

frmMatImportFromDB::frmMatImportFromDB()
    : forms::Form("frmMatImportFromDB"),
      lblType(*this, "lblType"),
      cboDBType(*this, "cboDBType"),
      Frame1(*this, "Frame1"),
      optImpType(*this, "optImpType"),
      cmdImport(*this, "cmdImport"),
      cmdCancel(*this, "cmdCancel"),
      cmdHelp(*this, "cmdHelp"),
      cdl(*this, "cdl") {
    cboDBType.SetStyle(forms::vbComboDropdownList);
    // Button 0 imports the whole table; button 1 makes ImportAttempt open the field selection.
    optImpType.Create(0, &Frame1);
    optImpType.Create(1, &Frame1);
    cmdCancel.SetCancel(true);
    OnLoad = [this] {
        SetBorderStyle(forms::vbFixedDialog);
        Move(0, 0, 5460, 2145);
        FontSetting::ApplyFonts(*this, false);
        SetCaption(MatDB::GetMessage(82));
        lblType.SetCaption(MatDB::GetMessage(83));
        Frame1.SetCaption(MatDB::GetMessage(84));
        optImpType(0).SetCaption(MatDB::GetMessage(85));
        optImpType(1).SetCaption(MatDB::GetMessage(86));
        cmdImport.SetCaption(MatDB::GetMessage(32));
        cmdCancel.SetCaption(MatDB::GetMessage(81));
        cmdHelp.SetCaption(MatDB::GetMessage(29));
    };
    cmdImport.OnClick = [this] { ImportAttempt(); };
    cmdCancel.OnClick = [this] {
        result_ = false;
        Hide();
    };
}

bool frmMatImportFromDB::Import(MatTableImport& data) {
    Load();
    result_ = false;
    // Starts from the caller's data, so members the import does not set come back unchanged.
    data_ = data;
    cboDBType.Clear();
    // Added in the order of kKinds, because ImportAttempt uses the list index directly as the
    // index into that array.
    for (const SourceKind& kind : kKinds) cboDBType.AddItem(BeforeLastBar(MatDB::GetMessage(kind.label)));
    cboDBType.SetListIndex(0);
    optImpType(0).SetValue(true);
    Show(forms::vbModal);
    if (result_) data = data_;
    return result_;
}

// Runs one attempt from file choice to finished lists. Each early return leaves the dialog open
// with result_ false and data_ untouched, so the user can try another source.
void frmMatImportFromDB::ImportAttempt() {
    // A list without a selection reports -1, which would index before the array; it is taken as
    // the first kind.
    const int index = std::max(0, cboDBType.ListIndex());
    const SourceKind& kind = kKinds[index];
    DB_Im::ConnectType = kind.connect;

    // The file, then the database: the file itself or its folder.
    cdl.Filter = MatDB::GetMessage(kind.filter);
    cdl.DialogTitle = MatDB::GetMessage(kind.title);
    cdl.FilterIndex = 1;
    cdl.FileName.clear();
    // Makes Cancel in the file dialog raise forms::Error, which the catch below treats as a quiet
    // return.
    cdl.CancelError = true;
    cdl.Flags = 4096;
    try {
        cdl.ShowOpen();
    } catch (const forms::Error&) {
        DB_Im::ConnectType.clear();
        DB_Im::SourcePath.clear();
        return;
    }
    const std::string file = cdl.FileName;
    if (file.empty()) return;
    const size_t slash = file.find_last_of("\\/");
    // Keeps the closing slash: "C:\data\steel.dbf" gives the folder "C:\data\" and, below, the
    // table "steel".
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    std::string tableName;
    if (kind.folder && !kind.choose) {
        tableName = file.substr(slash == std::string::npos ? 0 : slash + 1);
        // Only the last extension is dropped, so "steel.v2.dbf" names the table "steel.v2".
        const size_t dot = tableName.rfind('.');
        if (dot != std::string::npos) tableName = tableName.substr(0, dot);
    }
    DB_Im::SourcePath = kind.folder ? folder : file;
    std::unique_ptr<dao::Database> db;
    dao::Recordset rs;
    try {
        // Read-only, and a damaged file is reported, never repaired: it is the user's.
        db = dao::OpenDatabase(DB_Im::SourcePath, false, true, index == 0 ? std::string() : DB_Im::ConnectType);
        if (kind.choose) {
            TextArray names;
            long n = 0;
            // Tables with any attribute bit set, as DAO marks system, hidden and linked ones, are
            // not offered.
            for (const dao::TableDef& def : db->TableDefs())
                if (def.Attributes == 0) {
                    // The third argument keeps the names already stored while the array grows by
                    // one.
                    names.ReDim(1, ++n, true);
                    names(n) = def.Name;
                }
            if (n == 0) {
                Warn(MatDB::GetMessage(48));
                return;
            }
            frmMatImportTable choice;
            if (!choice.ShowMe(tableName, names)) return;
        }
        // A sheet of more rows than a material table holds is refused before its cells are laid out.
        rs = db->OpenRecordset(tableName, CMatTable::kMaxRows);
    } catch (const dao::Error& e) {
        Warn(e.Number() == dao::kTableTooLarge ? MatDB::GetMessage(170, tableName) : e.Description());
        // No database means that opening itself failed, so the path is forgotten. If a later step
        // failed, the path did open and is kept.
        if (!db) {
            DB_Im::ConnectType.clear();
            DB_Im::SourcePath.clear();
        }
        return;
    }
    if (rs.RecordCount() == 0) {
        Warn(MatDB::GetMessage(41));
        return;
    }
    MatTableImport read = data_;
    int replaced = 0;
    DB_Im::TableLists(rs.Fields, rs.Records, read, replaced);
    // The source had records, but all of them were blank; the user gets the same message as for an
    // empty table.
    if (read.Rows.Count() == 0) {
        Warn(MatDB::GetMessage(41));
        return;
    }
    // This warning and the next only inform; the import goes on with the replaced characters and
    // the error cells.
    if (replaced > 0) Warn(MatDB::GetMessage(157, std::to_string(replaced)));
    if (!rs.ErrorCells.empty()) Warn(MatDB::GetMessage(176, ErrorCellList(rs.ErrorCells)));
    if (optImpType(1).Value()) {
        frmMatImportSel selection;
        ImportBlock block;
        if (!selection.GetSelectedData(read.VisibleSymbols, read.Rows, block)) return;
        DB_Im::KeepBlock(read, block);
    }
    // Reached only after every check and choice has passed, so data_ never holds a half-finished
    // import.
    data_ = read;
    result_ = true;
    Hide();
}
