// The database object: opening the folder, standards, unit names, identifiers, and the choice of
// a material through the selection form.

#include "materials/mat_db.h"

#include <cstdio>

#include "forms/dialogs.h"
#include "materials/frm_mat_editor.h"
#include "materials/frm_mat_select.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/language_codes.h"
#include "vbrt/strings.h"
#include "win/clock.h"
#include "win/guid.h"
#include "win/recorder.h"
#include "win/shell.h"

namespace {

// Both hooks serve the whole program, not one database object; while a hook is empty, the built-in
// form runs in its place.
CMatDB::SelectionForm gSelectionForm;
CMatDB::EditorForm gEditorForm;

// The key list arrives as one string with a NUL between names, so "A\0B\0" yields A and B. Empty
// pieces are skipped, and a last name without a closing NUL is still taken.
std::vector<std::string> KeyNames(const std::string& file, const std::string& section) {
    std::vector<std::string> names;
    std::string list = ini::ReadSectionKeys(section, file);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\0', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

void CMatDB::SetSelectionForm(SelectionForm form) { gSelectionForm = std::move(form); }
void CMatDB::SetEditorForm(EditorForm form) { gEditorForm = std::move(form); }

// The three helpers keep a plain pointer back to this object, and Settings and Symbols build their
// file names through it. A helper held by someone else must not be used after this object is gone.
CMatDB::CMatDB() {
    MatDB::LoadMessages();
    Tables = std::make_shared<CMatTables>();
    Settings = std::make_shared<CMatDBSettings>();
    Symbols = std::make_shared<CMatSymbols>();
    Tables->m_MatDBObject = this;
    Settings->m_MatDBObject = this;
    Symbols->m_MatDBObject = this;
}

// Path and Language are also results: on success the caller gets back the folder with its closing
// backslash and the language really in use. A missing folder is refused before dbPath_ changes; a
// failed read of the symbols clears it.
bool CMatDB::OpenDB(std::string& Path, std::string& errMsg, bool /*UserSelection*/, std::string& Language) {
    if (Language.empty()) Language = Common::GetLanguage(false);
    currLanguage_ = Language;
    // The helpers append file names straight to the folder, so "C:\Mat" has to become "C:\Mat\"
    // before it is stored.
    if (Path.empty() || Path.back() != '\\') Path += '\\';
    if (!Common::PathExists(Path)) {
        errMsg = MatDB::GetMessage(15);
        return false;
    }
    // Must be set before the steps below, which all find their files through it.
    dbPath_ = Path;
    dbName_ = ini::ReadString(File("matdb.ini"), "Global", "DBName", MatDB::GetMessage(10));
    LoadStandards();
    // The database's spelling of the language, or the language that stands in for it.
    if (Symbols->ReadFromDB() < 0) {
        // Only a failed read ends here. A folder that lists no symbols gives 0 and still opens.
        errMsg = Symbols->ReadFailure();
        dbPath_.clear();
        return false;
    }
    currLanguage_ = Language = LanguageCodes::Available(Language, Symbols->Languages());
    CheckForUpdate(Path);
    return true;
}

void CMatDB::ShowEditor(bool EnableEdit, bool EnableMenu, bool EnableToolbar, bool EnableTree,
                        const std::string& /*Standard*/, int32_t FilterDataCreator, const std::string& OpenTableFile,
                        int16_t DlgWidth, int16_t DlgHeight) {
    Tables->Refresh(dbPath_);
    if (gEditorForm)
        gEditorForm(*this, EnableEdit, EnableMenu, EnableToolbar, EnableTree, FilterDataCreator, OpenTableFile);
    else
        frmMatEditor::Run(*this, EnableEdit, EnableMenu, EnableToolbar, EnableTree, FilterDataCreator, OpenTableFile,
                          DlgWidth, DlgHeight);
}

// The material identifier has 32 hexadecimal digits; dropping the first 20 leaves 12, so the
// result is 15 characters long with its prefix.
std::string CMatDB::GenerateStandardID() const { return "SID" + GenerateMatID().substr(20); }

// True means that a row was taken and passed both checks below. Only then are SelectedMatID and
// SelectedData written, while edits made in the form may have been saved even when the result is
// false.
bool CMatDB::GetSelectedMaterial(bool EnableEdit, const std::string& Query, const std::string& /*RequestedSymbols*/,
                                 const std::string& RequestedSymbolsMustBeValue, CMatDataRow& SelectedData,
                                 std::string& SelectedMatID, const std::string& ShowOnlySymbol,
                                 const std::string& ExcludeSymbol, bool EnableColumnFilters, int16_t DlgWidth,
                                 int16_t DlgHeight) {
    MatSymbolList columns;
    MatRowList rows;
    TextArray captions;
    std::shared_ptr<CMatTable> table = OpenQueriedTable(Query, columns, rows, captions);
    if (!table) return false;

    // The form works with a copy, so a cancelled or refused choice leaves the caller's identifier
    // as it was.
    std::string chosenID = SelectedMatID;
    // The values are matched by position, so adding or moving a member of the request means
    // changing this list too.
    MatSelectionRequest request{*this, *Symbols, columns, table->GetDescription(), EnableEdit, captions, rows,
                                table->GetCurrLanguage(), false, "", chosenID, ShowOnlySymbol, RequestedSymbolsMustBeValue,
                                ExcludeSymbol, EnableColumnFilters, DlgWidth, DlgHeight, true, table->GetTableFile()};
    bool chosen = gSelectionForm ? gSelectionForm(request) : frmMatSelect::Select(request);

    // Edited is set only when the user kept the edits (confirmed a row or answered Yes to the
    // question on closing): they are saved whether a row was taken or not.
    if (request.Edited) {
        // The table has to receive the edited columns and rows before it is written.
        table->SetData(columns, rows);
        table->Save("");
    }
    if (chosen) {
        // A value no calculation can take never reaches the caller.
        TextArray cells;
        StringsUtils::GetArrayFromList(request.SelectedRow, cells, "\t");
        for (long j = 1; j <= columns.Count() && j <= cells.Count(); ++j) {
            // Cells under a missing column or the unit "ND" are not tested. The first other cell
            // that is not a number ends the call with a message naming its column.
            if (!columns(j) || columns(j)->Unit() == "ND" || MatDB::IsNumberCell(cells(j))) continue;
            MatDB::ShowMessage(MatDB::NotNumberMessage(table->GetTableFile(), request.SelectedRowNumber, columns(j)->Name(), cells(j)),
                               forms::vbExclamation);
            return false;
        }
        // The second check looks at the row as a whole, together with the symbols that must have a
        // value; an empty text means the row is accepted.
        const std::string refused =
            MatDB::TakenValuesMessage(*this, table->GetTableFile(), request.SelectedRowNumber, columns,
                                      vbrt::Split(request.SelectedRow, "\t"), RequestedSymbolsMustBeValue);
        if (!refused.empty()) {
            MatDB::ShowMessage(refused, forms::vbExclamation);
            return false;
        }
    }
    if (chosen) {
        SelectedMatID = chosenID;
        TextArray values, names;
        StringsUtils::GetArrayFromList(request.SelectedRow, values, "\t");
        names.ReDim(1, columns.Count());
        for (long j = 1; j <= columns.Count(); ++j) names(j) = columns(j)->Name();
        SelectedData.SetData(names, values);
    }
    return chosen;
}

// Entries run from 1 to the returned count, program standards first. With 3 program and 2 user
// standards the result is 5, TorqvaneStandardCount is 3 and the user's are entries 4 and 5. With
// none at all, the arrays are left untouched.
int16_t CMatDB::GetStandards(TextArray& StandardName, TextArray& standardInternalName,
                             int16_t& TorqvaneStandardCount) const {
    TorqvaneStandardCount = programStandardCount_;
    const long n = static_cast<long>(standardNames_.size());
    if (n == 0) return 0;
    StandardName.ReDim(0, n);
    standardInternalName.ReDim(0, n);
    for (long i = 1; i <= n; ++i) {
        StandardName(i) = standardNames_[static_cast<size_t>(i - 1)];
        standardInternalName(i) = standardInternalNames_[static_cast<size_t>(i - 1)];
    }
    return static_cast<int16_t>(n);
}

std::string CMatDB::GenerateMatID() const {
    static unsigned long sequence = 0;
    GUID guid{};
    if (CoCreateGuid(&guid) != S_OK) {
        // No GUID to be had: the clock, the process and a sequence number of the run keep the
        // identifiers apart.
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        // The 64 bits of the clock fill the first three fields: the high 32, then the upper and
        // lower 16 of the low half.
        guid.Data1 = now.dwHighDateTime;
        guid.Data2 = static_cast<WORD>(now.dwLowDateTime >> 16);
        guid.Data3 = static_cast<WORD>(now.dwLowDateTime);
        DWORD process = GetCurrentProcessId();
        unsigned long next = ++sequence;
        // The highest byte goes first, so process 0x1A2B is stored as 00 00 1A 2B; the sequence
        // number follows in the same way.
        for (int i = 0; i < 4; ++i) guid.Data4[i] = static_cast<BYTE>(process >> (24 - 8 * i));
        for (int i = 0; i < 4; ++i) guid.Data4[4 + i] = static_cast<BYTE>(next >> (24 - 8 * i));
    }
    // 8 + 4 + 4 + 16 digits and the closing NUL make 33; there are no braces or hyphens.
    char text[33];
    std::snprintf(text, sizeof text, "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", static_cast<unsigned>(guid.Data1),
                  guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

bool CMatDB::SetCurrLanguage(const std::string& newLanguage) {
    currLanguage_ = newLanguage;
    return true;
}

// The unit is the section and the language the key. Without an open database, the file or an
// entry, the basic name itself is returned, so the caller always has something to show.
std::string CMatDB::GetTranslatedUnit(const std::string& BasicUnitName, const std::string& Language) const {
    if (dbPath_.empty() || !MatDB::FileExists(File("Units.lng"))) return BasicUnitName;
    std::string text = ini::ReadString(File("Units.lng"), BasicUnitName, Language.empty() ? currLanguage_ : Language, "");
    return text.empty() ? BasicUnitName : text;
}

bool CMatDB::CheckForUpdate(const std::string& Path) {
    if (!updateChecked_ && !Common::FileExists(Path + "Update\\update.scr")) updateChecked_ = true;
    return false;
}

bool CMatDB::GetValidMaterialVar1(const std::string& Query, const std::string& /*RequestedSymbols*/,
                                  const std::string& /*RequestedSymbolsValues*/, CMatDataRow& /*SelectedData*/) {
    MatSymbolList columns;
    MatRowList rows;
    TextArray captions;
    std::shared_ptr<CMatTable> table = OpenQueriedTable(Query, columns, rows, captions);
    if (!table) return false;
    return false;
}

// Returns null after telling the user when the query finds no table, so callers just stop.
// Otherwise columns, rows and captions are filled, the captions from the columns just read.
std::shared_ptr<CMatTable> CMatDB::OpenQueriedTable(const std::string& Query, MatSymbolList& columns, MatRowList& rows,
                                                    TextArray& captions) {
    Tables->Refresh(dbPath_);
    std::shared_ptr<CMatTable> table = Tables->Table(Query);
    if (!table) {
        MatDB::ShowMessage(MatDB::GetMessage(105), forms::vbExclamation);
        return nullptr;
    }
    int32_t count = 0;
    table->GetData(columns, rows, count);
    MatDB::GetColumnHeaders(*this, columns, captions, table->GetCurrLanguage());
    // If this read fails, the symbols of the previous read stay in place.
    Symbols->ReadFromDB();
    return table;
}

// Both lists grow together, so one index serves the name and the internal name.
void CMatDB::LoadStandards() {
    standardNames_.clear();
    standardInternalNames_.clear();
    const std::string names = Common::GetDatabaseFile(false, false, "stdsname.ini");
    for (const std::string& key : KeyNames(names, "Names")) {
        standardInternalNames_.push_back(key);
        standardNames_.push_back(ini::ReadString(names, "Names", key, ""));
    }
    // Taken between the two loops, so that only the program's standards are counted.
    programStandardCount_ = static_cast<int16_t>(standardNames_.size());
    for (const std::string& key : KeyNames(File("matdb.ini"), "UserStandards")) {
        standardInternalNames_.push_back(key);
        standardNames_.push_back(ini::ReadString(File("matdb.ini"), "UserStandards", key, ""));
    }
}
