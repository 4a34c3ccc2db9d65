// The table collection of the database folder.

#include "materials/mat_tables.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "forms/dialogs.h"

#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "table_file.h"
#include "text_lists.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"

namespace {

// Holds the material tables of one database folder in memory, each tied to its .tb file. Refresh
// reads the folder and adds tables; CreateTable, EditTable and RemoveTable change the list and the
// files together; lookups go by file name, without extension or regard to case. ImportTable
// gathers columns and rows through a form, makes the column names distinct and hands over to
// CreateTable, which asks for the definition, then for the file, and saves before the table joins
// the list. The dialogs are callbacks shared by the whole program and not by one collection.
CMatTables::DefinitionForm gDefinitionForm;
CMatTables::FileDialog gFileDialog;
CMatTables::ImportForm gImportForm;
CMatTables::ImportForm gTextImportForm;

// The first line a table file must have, compared by IsTableText without regard to case or outer
// blanks.
constexpr const char* kTableHeader = "Torqvane Material Database Table";

}  // namespace

// Until a definition form is set, CreateTable and EditTable record a stub call and return false.
void CMatTables::SetDefinitionForm(DefinitionForm form) { gDefinitionForm = std::move(form); }
void CMatTables::SetFileDialog(FileDialog dialog) { gFileDialog = std::move(dialog); }
void CMatTables::SetImportForm(ImportForm form) { gImportForm = std::move(form); }
void CMatTables::SetTextImportForm(ImportForm form) { gTextImportForm = std::move(form); }

// Fills the empty places only, so a dialog set earlier, by a test or another front end, is not
// replaced whatever the order of the calls.
void CMatTables::SetMissingDialogs(DefinitionForm definition, FileDialog file, ImportForm import, ImportForm text) {
    if (!gDefinitionForm) gDefinitionForm = std::move(definition);
    if (!gFileDialog) gFileDialog = std::move(file);
    if (!gImportForm) gImportForm = std::move(import);
    if (!gTextImportForm) gTextImportForm = std::move(text);
}

// File names are appended to this path as it is, and AskTableFile compares it with a folder that
// ends in a separator, so it has to end in one too.
std::string CMatTables::DBPath() const { return m_MatDBObject ? m_MatDBObject->GetDBPath() : std::string(); }

std::string CMatTables::DBLanguage() const {
    return m_MatDBObject ? m_MatDBObject->GetCurrLanguage() : Common::GetLanguage(false);
}

// Adds to the tables already held: a table that is loaded keeps its object and is not read again.
// The list of unreadable files, by contrast, starts anew with each call.
bool CMatTables::Refresh(const std::string& DBPath) {
    unreadable_.clear();
    auto unread = [&](const std::string& name, const std::string& path) {
        // A FIFO or device under a table's name is said to be one, as every reader says it.
        unreadable_.push_back({name, win::nativePath(path) + ": " + win::fileFailure(errno ? errno : EIO)});
    };
    TextArray names;
    int n = StringsUtils::GetArrayFromList(Common::ListFiles(DBPath, "tb"), names, ",");
    // A folder that could not be listed is noted under the empty name, which Unreadable reports
    // for whatever table is asked about.
    if (n == 0 && errno != 0) unread("", DBPath);
    for (long i = 1; i <= n; ++i) {
        if (names(i).empty()) continue;
        const std::string path = DBPath + names(i);
        std::string text, why;
        if (!tablefile::ReadBytes(path, text, why)) {
            // The name is stored upper-cased and without its extension, the form in which
            // Unreadable compares it: "steel.tb" is kept as "STEEL".
            unreadable_.push_back({StripTableExtension(vbrt::UCase(names(i))), why});
            continue;
        }
        // A .tb file with another first line is passed over in silence; it was readable, so it
        // does not count as unreadable.
        if (!IsTableText(text) || ExistTable(names(i))) continue;
        auto table = std::make_shared<CMatTable>();
        tables_.push_back(table);
        std::string language = DBLanguage();
        table->OpenTable(path, false, language);
    }
    return false;
}

// The reasons for one table, or for all files when the name is empty. They are sorted so that the
// result does not depend on the order in which the folder was listed.
std::vector<std::string> CMatTables::Unreadable(const std::string& TableName) const {
    const std::string name = StripTableExtension(vbrt::UCase(TableName));
    std::vector<std::string> reasons;
    for (const Unread& file : unreadable_)
        if (name.empty() || file.name.empty() || file.name == name) reasons.push_back(file.reason);
    std::sort(reasons.begin(), reasons.end());
    return reasons;
}

// Indexes run from 1 to the number of tables; anything outside gives null instead of an error.
std::shared_ptr<CMatTable> CMatTables::Table(long Index) const {
    if (Index < 1 || Index > static_cast<long>(tables_.size())) return nullptr;
    return tables_[static_cast<size_t>(Index - 1)];
}

// The name may come with or without ".tb" and in any case, so "steel.TB" finds the table whose
// file name is "Steel". Null when there is none.
std::shared_ptr<CMatTable> CMatTables::Table(const std::string& Index) const {
    const std::string name = StripTableExtension(vbrt::UCase(Index));
    for (const auto& table : tables_)
        if (vbrt::UCase(table->GetTableFile()) == name) return table;
    return nullptr;
}

// Gives the table its columns and rows. Without keepRows the rows come from the argument; with it
// the table's own rows are rearranged to the new columns and the argument is ignored. The unit
// list sets the number of columns: a missing name or visible name becomes empty, and names beyond
// the last unit are dropped.
void CMatTables::SetColumnsAndRows(CMatTable& table, const std::string& Symbols, const std::string& SymbolsUnits,
                                   const std::string& VisibleSymbols, const TextArray& rows, bool keepRows) {
    TextArray names, visible, units;
    StringsUtils::GetArrayFromList(Symbols, names, ",");
    StringsUtils::GetArrayFromList(VisibleSymbols, visible, "\t");
    int n = StringsUtils::GetArrayFromList(SymbolsUnits, units, ",");
    auto entry = [](const TextArray& list, long j) {
        return list.Count() > 0 && j >= list.LBound() && j <= list.UBound() ? list(j) : std::string();
    };
    MatSymbolList columns;
    columns.ReDim(1, n);
    for (long j = 1; j <= n; ++j) {
        auto column = std::make_shared<CMatTbSymbol>();
        column->Name(entry(names, j));
        column->VisibleName(DBLanguage(), entry(visible, j));
        column->Unit(entry(units, j));
        columns(j) = column;
    }
    MatSymbolList oldColumns;
    MatRowList dataRows;
    int32_t count = 0;
    if (!keepRows) {
        // The row texts are taken as written in the database's language, with their cells already
        // in the order of the new columns.
        MatUtils::MakeRows(DBLanguage(), rows, dataRows);
        // Every material of a new table has its identifier, as rows added in the editor do.
        for (long i = 1; m_MatDBObject && i <= dataRows.Count(); ++i)
            if (dataRows(i)) dataRows(i)->value("ID", m_MatDBObject->GenerateMatID());
        table.SetData(columns, dataRows);
        return;
    }
    table.GetData(oldColumns, dataRows, count);
    // Column j of the new list takes the first old column of its name that is not taken yet.
    std::vector<long> from(static_cast<size_t>(n) + 1, 0);
    std::vector<bool> taken(static_cast<size_t>(oldColumns.Count()) + 1, false);
    for (long j = 1; j <= n; ++j)
        for (long k = 1; k <= oldColumns.Count(); ++k) {
            if (taken[static_cast<size_t>(k)] || !oldColumns(k) || oldColumns(k)->Name() != columns(j)->Name()) continue;
            taken[static_cast<size_t>(k)] = true;
            from[static_cast<size_t>(j)] = k;
            oldColumns(k)->Unit(columns(j)->Unit());
            // The old column object is kept, not the new one, so its visible names in other
            // languages survive the edit. Only the unit is taken over from the definition; the
            // cells are moved as text and not converted.
            columns(j) = oldColumns(k);
            break;
        }
    // A row has a separate text for each language while the columns are common to all, so every
    // written language must be rearranged, or its cells would stand under the wrong columns.
    const std::vector<std::string> codes = table.WrittenLanguages();
    for (long i = 1; i <= dataRows.Count(); ++i) {
        if (!dataRows(i)) continue;
        for (const std::string& code : codes) {
            TextArray cells;
            const int had = StringsUtils::GetArrayFromList(dataRows(i)->value(code), cells, "\t");
            std::string text;
            for (long j = 1; j <= n; ++j) {
                const long k = from[static_cast<size_t>(j)];
                // A new column, or a row shorter than the column list, gives an empty cell. The
                // tab is still written, so the later cells keep their places.
                text += (j > 1 ? "\t" : "") + (k >= 1 && k <= had ? cells(k) : std::string());
            }
            dataRows(i)->value(code, text);
        }
    }
    table.SetData(columns, dataRows);
}

// Asks for the definition and the file, then builds, saves and holds the table. False when a
// dialog is missing or declined, a cell does not fit its unit, or the save fails; the list is
// unchanged in these cases. The string arguments carry the proposals in and the user's choices
// out.
bool CMatTables::CreateTable(std::string& TableName, std::string& Symbols, std::string& SymbolsUnits,
                             const std::string& VisibleSymbols, const TextArray& tmpDataRow, std::string& Description,
                             std::string& ToolTipText) {
    if (!m_MatDBObject) return false;
    MatTableDefinition definition{true, Symbols, SymbolsUnits, VisibleSymbols, Description, ToolTipText, "", "", "", true};
    if (!gDefinitionForm) {
        win::recordStub("frmMatTableDef.GetTableDef");
        return false;
    }
    if (!gDefinitionForm(*m_MatDBObject, definition)) return false;
    // The given rows follow the given columns; their cells move to the defined columns by name.
    const TextArray rows = RowsInColumns(tmpDataRow, Symbols, definition.Symbols);
    // Checked before the file is asked for, so that unfit rows never lead to an existing file
    // being offered for replacement. The rows must already be in the defined order, since cells
    // are matched to units by position.
    if (!RowsFitTheUnits(rows, definition)) return false;
    // The caller sees the defined texts even if the file dialog is then declined.
    Symbols = definition.Symbols;
    SymbolsUnits = definition.SymbolsUnits;
    Description = definition.Description;
    ToolTipText = definition.ToolTipText;
    std::string path;
    if (!AskTableFile(path)) return false;

    auto table = std::make_shared<CMatTable>();
    table->SetAuthor(definition.Author);
    table->SetStandards(definition.Standards);
    table->SetLanguages(definition.Languages);
    // The database's language, or the table's first language when it has not that one, so that
    // the description and tooltip are stored under a language the file keeps.
    if (!table->SetCurrLanguage(DBLanguage(), false)) {
        TextArray codes;
        if (StringsUtils::GetArrayFromList(definition.Languages, codes, ",") > 0) table->SetCurrLanguage(codes(1), false);
    }
    table->SetDescription(Description);
    table->SetToolTipText(ToolTipText);
    table->SetFullPathName(path);
    SetColumnsAndRows(*table, Symbols, SymbolsUnits,
                      definition.VisibleSymbols.empty() ? VisibleSymbols : definition.VisibleSymbols, rows, false);
    if (!table->Save(path)) return false;   // the save warned; no table without its file
    // The table is named after the chosen file; a name passed in by the caller has no effect.
    TableName = StringsUtils::RemoveExtension(win::fileNameOf(path));
    table->SetTableFile(TableName);
    // A table whose file was replaced (the user agreed) gives its place to the new one.
    for (auto& held : tables_)
        if (vbrt::UCase(held->GetTableFile()) == vbrt::UCase(TableName)) {
            held = table;
            return true;
        }
    tables_.push_back(table);
    return true;
}

// The file goes first: if it cannot be deleted, the table stays in the list and the result is
// false. A file that is already gone is no obstacle, and the table is simply dropped.
bool CMatTables::RemoveTable(const std::string& TableName) {
    const std::string name = StripTableExtension(vbrt::UCase(TableName));
    for (size_t i = 0; i < tables_.size(); ++i) {
        if (vbrt::UCase(tables_[i]->GetTableFile()) != name) continue;
        const std::string path = tables_[i]->GetFullPathName();
        if (win::fileExists(path) && !DeleteFileA(path.c_str())) return false;
        tables_.erase(tables_.begin() + static_cast<long>(i));
        return true;
    }
    return false;
}

// Shows a table in the definition form and, when Editable, applies and saves the result. For a
// view, true means that the form was accepted.
bool CMatTables::EditTable(const std::string& TableName, bool Editable) {
    std::shared_ptr<CMatTable> table = Table(TableName);
    if (!table || !m_MatDBObject) return false;
    MatSymbolList columns;
    MatRowList rows;
    int32_t count = 0;
    table->GetData(columns, rows, count);
    MatTableDefinition definition;
    definition.Editable = Editable;
    // Marks the columns with a non-blank cell in at least one row and language, so that the form
    // is told which columns hold data. Slot 0 is unused.
    std::vector<bool> filled(static_cast<size_t>(columns.Count()) + 1, false);
    for (long i = 1; i <= rows.Count(); ++i) {
        if (!rows(i)) continue;
        for (const std::string& code : table->WrittenLanguages()) {
            TextArray cells;
            const int n = StringsUtils::GetArrayFromList(rows(i)->value(code), cells, "\t");
            for (long j = 1; j <= n && j <= columns.Count(); ++j)
                if (!vbrt::Trim(cells(j)).empty()) filled[static_cast<size_t>(j)] = true;
        }
    }
    for (long j = 1; j <= columns.Count(); ++j) {
        // Symbols and units are joined by commas but visible names by tabs, the separators by
        // which SetColumnsAndRows splits them again.
        definition.Symbols += (j > 1 ? "," : "") + columns(j)->Name();
        definition.SymbolsUnits += (j > 1 ? "," : "") + columns(j)->Unit();
        definition.VisibleSymbols += (j > 1 ? "\t" : "") + columns(j)->VisibleName(DBLanguage());
        if (filled[static_cast<size_t>(j)])
            definition.FilledColumns += (definition.FilledColumns.empty() ? "" : ",") + columns(j)->Name();
    }
    definition.Description = table->GetDescription();
    definition.ToolTipText = table->GetToolTipText();
    table->GetStandards(definition.Standards);
    table->GetLanguages(definition.Languages, false);
    definition.Author = table->GetAuthor();
    // Kept aside because the form may return the visible names empty; the present ones are then
    // used again.
    const std::string visibleNames = definition.VisibleSymbols;
    if (!gDefinitionForm) {
        win::recordStub("frmMatTableDef.GetTableDef");
        return false;
    }
    if (!gDefinitionForm(*m_MatDBObject, definition)) return false;
    if (!Editable) return true;   // viewed only: the table and its file stay as they are
    table->SetAuthor(definition.Author);
    table->SetStandards(definition.Standards);
    table->SetLanguages(definition.Languages);
    table->SetCurrLanguage(DBLanguage(), false);
    table->SetDescription(definition.Description);
    table->SetToolTipText(definition.ToolTipText);
    // The empty row list is not used here: with keepRows set, the cells follow their columns by
    // name. A column renamed in the form therefore counts as new and starts empty.
    SetColumnsAndRows(*table, definition.Symbols, definition.SymbolsUnits,
                      definition.VisibleSymbols.empty() ? visibleNames : definition.VisibleSymbols, TextArray(), true);
    // The result speaks for the file alone; the table in memory has taken the changes by now.
    bool saved = table->Save(table->GetFullPathName());
    table->SetTableFile(StringsUtils::RemoveExtension(win::fileNameOf(table->GetFullPathName())));
    return saved;
}

namespace {

// Columns of one name would read as one (a row's value is looked up by the column's name): each
// later column of a name taken already (in any case) gets the first free "_2", "_3"... after it,
// its visible name too. The renamings ("3: E -> E_2"), "" when there were none.
std::string RenameDuplicateColumns(MatTableImport& data) {
    std::vector<std::string> names = matlists::Split(data.Symbols, ","), visible = matlists::Split(data.VisibleSymbols, "\t");
    std::vector<std::string> renamed;
    // Names taken so far, case-folded, and per name the next suffix to try: each suffix of a name is
    // tried once, so the work stays linear in the header.
    std::unordered_set<std::string> taken;
    // For "E,E,E_2" the second column becomes "E_2"; the third now clashes with it and becomes
    // "E_2_2".
    std::unordered_map<std::string, int> nextSuffix;
    for (size_t j = 0; j < names.size(); ++j) {
        const std::string folded = vbrt::UCase(names[j]);
        if (taken.insert(folded).second) continue;
        // A reference into the map, so the increments below are remembered for the next column of
        // this name: "E,e,E" gives "E", "e_2", "E_3".
        int& k = nextSuffix.try_emplace(folded, 2).first->second;
        std::string suffix = "_" + std::to_string(k);
        while (taken.count(folded + suffix)) suffix = "_" + std::to_string(++k);
        ++k;
        renamed.push_back(std::to_string(j + 1) + ": " + names[j] + " -> " + names[j] + suffix);
        names[j] += suffix;
        // The visible list may be shorter than the symbols; a column without a visible name gets
        // none here.
        if (j < visible.size()) visible[j] += suffix;
        taken.insert(folded + suffix);
    }
    if (renamed.empty()) return {};
    data.Symbols = matlists::Join(names, ",");
    data.VisibleSymbols = matlists::Join(visible, "\t");
    return matlists::Join(renamed, ", ");
}

}  // namespace

// Type 0 takes the data from the database import form, any other type from the text import form.
// When no text form is set, the import goes on with empty data and the definition is left to the
// user.
bool CMatTables::ImportTable(std::string& TableName, int32_t ImportType) {
    if (!m_MatDBObject) return false;
    MatTableImport data;
    if (ImportType == 0) {
        if (!gImportForm) {
            win::recordStub("frmMatImportFromDB.Import");
            return false;
        }
        if (!gImportForm(*m_MatDBObject, data)) return false;
    } else if (gTextImportForm) {
        if (!gTextImportForm(*m_MatDBObject, data)) return false;
    }
    // A table the reader could not read back whole is refused before anything is asked or written.
    if (data.Rows.Count() > CMatTable::kMaxRows) {
        MatDB::ShowMessage(MatDB::GetMessage(163, std::to_string(data.Rows.Count())), forms::vbExclamation);
        return false;
    }
    const std::string renamed = RenameDuplicateColumns(data);
    if (!renamed.empty()) MatDB::ShowMessage(MatDB::GetMessage(180, renamed), forms::vbInformation);
    // CreateTable writes the user's choices back through its arguments, so it gets copies and
    // empty texts; the results other than the table name are dropped.
    std::string symbols = data.Symbols, units = data.SymbolsUnits, description, toolTip;
    if (!CreateTable(TableName, symbols, units, data.VisibleSymbols, data.Rows, description, toolTip)) return false;
    return Table(TableName) != nullptr;
}

// Stops at the first cell that is not a number in a column with a unit, and shows a message naming
// column, row and text. Columns with no unit or "ND" may hold any text, and blank cells pass
// everywhere.
bool CMatTables::RowsFitTheUnits(const TextArray& rows, const MatTableDefinition& definition) const {
    TextArray names, visible, units;
    StringsUtils::GetArrayFromList(definition.Symbols, names, ",");
    StringsUtils::GetArrayFromList(definition.VisibleSymbols, visible, "\t");
    const long n = StringsUtils::GetArrayFromList(definition.SymbolsUnits, units, ",");
    for (long i = rows.LBound(); rows.Count() > 0 && i <= rows.UBound(); ++i) {
        const std::vector<std::string> cells = vbrt::Split(rows(i), "\t");
        for (long j = 1; j <= n && j <= static_cast<long>(cells.size()); ++j) {
            const std::string& cell = cells[static_cast<size_t>(j - 1)];
            if (units(j).empty() || units(j) == "ND" || MatDB::IsNumberCell(cell)) continue;
            // The message names the column by its visible name, as the user knows it, and by its
            // symbol when there is none.
            std::string name = j <= visible.UBound() && visible.Count() > 0 && !visible(j).empty() ? visible(j) : std::string();
            if (name.empty() && j <= names.UBound() && names.Count() > 0) name = names(j);
            const std::string column = m_MatDBObject ? MatDB::ColumnHeaderText(*m_MatDBObject, name, units(j), DBLanguage())
                                                     : name + " [" + units(j) + "]";
            MatDB::ShowMessage(
                MatDB::FillMessage(172, {column, std::to_string(i - rows.LBound() + 1), cell}) + MatDB::NotNumberReason(cell),
                forms::vbExclamation);
            return false;
        }
    }
    return true;
}

// Rearranges tab-separated rows from the given columns to the defined ones, matching names
// exactly, case included. From "Material,E,G" to "G,Material,Re" the row "Steel", "210", "80"
// becomes "80", "Steel" and an empty cell. Rows come back unchanged when the lists are equal or
// there is nothing to move.
TextArray CMatTables::RowsInColumns(const TextArray& rows, const std::string& given, const std::string& defined) {
    TextArray from, to;
    const int n = StringsUtils::GetArrayFromList(given, from, ",");
    const int m = StringsUtils::GetArrayFromList(defined, to, ",");
    if (given == defined || n == 0 || rows.Count() == 0) return rows;
    std::vector<long> source(static_cast<size_t>(m) + 1, 0);
    // Each given column feeds one defined column at most, so a name defined twice but given once
    // leaves the second column empty.
    std::vector<bool> taken(static_cast<size_t>(n) + 1, false);
    for (long j = 1; j <= m; ++j)
        for (long k = 1; k <= n; ++k)
            if (!taken[static_cast<size_t>(k)] && from(k) == to(j)) {
                taken[static_cast<size_t>(k)] = true;
                source[static_cast<size_t>(j)] = k;
                break;
            }
    TextArray out;
    out.ReDim(rows.LBound(), rows.UBound());
    for (long i = rows.LBound(); i <= rows.UBound(); ++i) {
        // The cells keep their text as read (the list rule would trim them).
        const std::vector<std::string> cells = vbrt::Split(rows(i), "\t");
        const long had = static_cast<long>(cells.size());
        std::string text;
        for (long j = 1; j <= m; ++j) {
            const long k = source[static_cast<size_t>(j)];
            text += (j > 1 ? "\t" : "") + (k >= 1 && k <= had ? cells[static_cast<size_t>(k - 1)] : std::string());
        }
        out(i) = text;
    }
    return out;
}

// Asks where to save a new table and accepts only a file directly in the database folder. The path
// is set after the last check, so a refusal leaves the caller's string as it was.
bool CMatTables::AskTableFile(std::string& path) {
    if (!gFileDialog) {
        win::recordStub("frmMatTableDef.cdl.ShowSave");
        return false;
    }
    std::string chosen;
    if (!gFileDialog(DBPath(), chosen) || chosen.empty()) return false;
    // A table lives in the database folder: a file elsewhere would be gone from the next session.
    const size_t cut = chosen.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : chosen.substr(0, cut + 1);
    // Both folders go through nativePath, so that different spellings of the separators do not
    // make the same folder look foreign.
    if (folder.empty() || win::nativePath(folder) != win::nativePath(DBPath())) {
        MatDB::ShowMessage(MatDB::GetMessage(164, MatDB::ShownPath(DBPath())), forms::vbExclamation);
        return false;
    }
    // An existing file is replaced only when the user says so.
    if (win::fileExists(win::nativePath(chosen)) &&
        MatDB::ShowMessage(MatDB::GetMessage(165, MatDB::ShownPath(chosen)),
                           forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return false;
    path = chosen;
    size_t slash = path.find_last_of("\\/");
    Common::SaveUsedFolder("Mat", slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    // The mark is set once the file is agreed on, before the table is written.
    MatDBSettings::SetDataChanged();
    return true;
}

bool CMatTables::IsTableText(const std::string& text) {
    const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;   // a byte-order mark is no text
    // Without a line break the search gives npos, the count becomes larger than the text, and
    // substr takes all that is left.
    std::string first = text.substr(start, text.find_first_of("\r\n", start) - start);
    return win::equalsNoCase(vbrt::Trim(first), kTableHeader);
}

// Removes one ".tb" in any case: "Steel.TB" gives "Steel", and other names come back unchanged.
std::string CMatTables::StripTableExtension(const std::string& name) {
    if (name.size() >= 3 && win::equalsNoCase(name.substr(name.size() - 3), ".tb")) return name.substr(0, name.size() - 3);
    return name;
}
