// The table object's members other than its file, the column and chosen-row objects, and the
// row text helpers.

#include "materials/mat_table.h"

#include "forms/dialogs.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/language_codes.h"

namespace {

// An empty code stands for the current language in both the getters and the setters of a column.
std::string OrCurrent(const std::string& language, const std::string& current) {
    return language.empty() ? current : language;
}

}  // namespace

// --- CMatTbSymbol ------------------------------------------------------------------------------

void CMatTbSymbol::DataFormat(int32_t newDataFormat) {
    // Only 0 and 1 are taken. ReadHeader passes on the number behind "|" in a unit entry, so
    // "mm|3" shows this message, the column keeps the format it had, and reading goes on.
    if (newDataFormat != 0 && newDataFormat != 1) {
        MatDB::ShowMessage("Internal Error: Incorrect Data Format '" + name_ + "'.", forms::vbExclamation);
        return;
    }
    dataFormat_ = newDataFormat;
}

std::string CMatTbSymbol::VisibleName(const std::string& Language) const {
    return m_VisibleName.value(OrCurrent(Language, currLanguage_));
}

void CMatTbSymbol::VisibleName(const std::string& Language, const std::string& newVisibleName) {
    m_VisibleName.value(OrCurrent(Language, currLanguage_), newVisibleName);
}

std::string CMatTbSymbol::Description(const std::string& Language) const {
    return m_Description.value(OrCurrent(Language, currLanguage_));
}

void CMatTbSymbol::Description(const std::string& Language, const std::string& NewDescription) {
    m_Description.value(OrCurrent(Language, currLanguage_), NewDescription);
}

// --- CMatDataRow -------------------------------------------------------------------------------

int CMatDataRow::Find(const std::string& Symbol) const {
    // The comparison is exact, and the first match wins when a name occurs twice.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == Symbol) return static_cast<int>(i);
    MatDB::ShowMessage("Internal error: Symbol '" + Symbol + "' not exist.", forms::vbExclamation);
    return -1;
}

std::string CMatDataRow::value(const std::string& Symbol) const {
    int i = Find(Symbol);
    return i < 0 ? std::string() : values_[static_cast<size_t>(i)];
}

// A name the row lacks is reported by Find and changes nothing; columns are added only by SetData
// and SetData2.
void CMatDataRow::value(const std::string& Symbol, const std::string& newValue) {
    int i = Find(Symbol);
    if (i >= 0) values_[static_cast<size_t>(i)] = newValue;
}

void CMatDataRow::SetData(const TextArray& Symbol, const TextArray& value) {
    // An empty symbol list leaves the row as it was instead of emptying it.
    if (Symbol.Count() == 0) return;
    names_.clear();
    values_.clear();
    for (long i = Symbol.LBound(); i <= Symbol.UBound(); ++i) {
        names_.push_back(Symbol(i));
        // Values are matched by index, not by position: symbols 1 to 3 with values 0 to 1 give the
        // first symbol value(1) and the other two an empty text. Each name gets an entry, because
        // names_ and values_ must stay equally long for the index from Find to fit both.
        bool has = value.Count() > 0 && i >= value.LBound() && i <= value.UBound();
        values_.push_back(has ? value(i) : std::string());
    }
}

// The list alternates names and values: "d\t10\tt\t5" splits into four entries and gives d = 10
// and t = 5. An odd count returns 2 and an empty list returns 1, both before the row is touched.
int16_t CMatDataRow::SetData2(const std::string& matDataRowList) {
    TextArray entries;
    int n = StringsUtils::GetArrayFromList(matDataRowList, entries, "\t");
    if (n == 0) return 1;
    if (n % 2 != 0) return 2;
    names_.clear();
    values_.clear();
    for (long i = entries.LBound(); i + 1 <= entries.UBound(); i += 2) {
        names_.push_back(entries(i));
        values_.push_back(entries(i + 1));
    }
    return 1;
}

int16_t CMatDataRow::GetData2(std::string& matDataRowList) const {
    // A row without columns also returns 1 but leaves the caller's text unchanged, so the caller
    // should not take 1 as a sign that the text was filled.
    if (names_.empty()) return 1;
    std::string text;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i > 0) text += '\t';
        text += names_[i] + '\t' + values_[i];
    }
    matDataRowList = text;
    return 1;
}

// --- CMatTable ---------------------------------------------------------------------------------

bool CMatTable::SetCurrLanguage(const std::string& newLanguage, bool reload) {
    if (!IsValidLanguage(newLanguage)) return false;
    // The table's own spelling of the language ("CS" where "CZ" is asked).
    std::string language = newLanguage;
    TextArray codes;
    bool exact = false;
    for (long i = 1; i <= GetLanguagesArray(codes, false); ++i) exact = exact || codes(i) == newLanguage;
    // The other spelling is tried only when the code asked for is not listed itself, so a table
    // that lists both spellings keeps the one asked for.
    for (long i = 1; i <= codes.Count() && !exact; ++i)
        if (codes(i) == LanguageCodes::OtherSpelling(newLanguage)) language = codes(i);
    // Passing loaded_ as ReadAll means rows are read here only if they had been loaded before.
    // OpenTable may replace the language by the one the file offers, which is why the assignment
    // to currLanguage_ follows it.
    if (reload && !OpenTable(fullPathName_, loaded_, language)) return false;
    currLanguage_ = language;
    return true;
}

bool CMatTable::GetLanguages(std::string& Languages, bool withID) const {
    Languages = languages_;
    if (withID) Languages += languages_.empty() ? "ID" : ",ID";
    // The result tells whether the table has a language; "ID" does not count, so an empty list
    // with withID gives "ID" and false.
    return !languages_.empty();
}

void CMatTable::SetLanguagesArray(const TextArray& Languages) {
    // An empty array keeps the old list, whereas SetLanguages with an empty text clears it.
    if (Languages.Count() == 0) return;
    StringsUtils::GetListFromArray(Languages, languages_, ",");
}

bool CMatTable::SetLanguages(const std::string& Languages) {
    languages_ = Languages;
    return !Languages.empty();
}

std::string CMatTable::GetDescription() const { return description_.value(currLanguage_); }

bool CMatTable::SetDescription(const std::string& NewDescription) {
    // Only the text in the current language is replaced; those in other languages stay.
    description_.value(currLanguage_, NewDescription);
    return true;
}

std::string CMatTable::GetToolTipText() const { return toolTip_.value(currLanguage_); }

bool CMatTable::SetToolTipText(const std::string& newToolTipText) {
    toolTip_.value(currLanguage_, newToolTipText);
    return true;
}

long CMatTable::GetSymbols(MatSymbolList& Symbols) const {
    Symbols.ReDim(1, static_cast<long>(columns_.size()));
    // The list shares the column objects with the table, so a change made through it shows in the
    // table and goes into the next save.
    for (size_t i = 0; i < columns_.size(); ++i) Symbols(static_cast<long>(i) + 1) = columns_[i];
    return static_cast<long>(columns_.size());
}

// Empty elements are dropped and the later columns move up, because Save and ReadHeader use each
// pointer in columns_ without a check.
bool CMatTable::SetSymbols(const MatSymbolList& newSymbol) {
    columns_.clear();
    for (long i = newSymbol.LBound(); i <= newSymbol.UBound() && newSymbol.Count() > 0; ++i)
        if (newSymbol(i)) columns_.push_back(newSymbol(i));
    return true;
}

int CMatTable::GetStandardsArray(TextArray& Standards) const {
    return StringsUtils::GetArrayFromList(standards_, Standards, ",");
}

bool CMatTable::GetStandards(std::string& Standards) const {
    Standards = standards_;
    return !standards_.empty();
}

bool CMatTable::IsValidStandard(const std::string& Standard) const {
    TextArray entries;
    for (long i = 1; i <= GetStandardsArray(entries); ++i)
        if (entries(i) == Standard) return true;
    return false;
}

void CMatTable::SetStandardsArray(const TextArray& Standards) {
    if (Standards.Count() == 0) return;
    StringsUtils::GetListFromArray(Standards, standards_, ",");
}

bool CMatTable::SetStandards(const std::string& Standards) {
    standards_ = Standards;
    return !Standards.empty();
}

bool CMatTable::SetData(const MatSymbolList& Symbol, const MatRowList& DataRow) {
    // Reading first records the file's stamp and digest, and Save needs the digest to notice that
    // another program has changed the file. Done after the assignment below, the read could
    // replace the new rows.
    EnsureRows();
    loaded_ = true;   // rows set here are not replaced by a read of the unchanged file
    SetSymbols(Symbol);
    dataRows_.clear();
    // An empty element becomes an empty row rather than being skipped, since a row's position
    // gives its section number in the file.
    for (long i = DataRow.LBound(); i <= DataRow.UBound() && DataRow.Count() > 0; ++i)
        dataRows_.push_back(DataRow(i) ? DataRow(i) : std::make_shared<CMultiLngValue>());
    return true;
}

bool CMatTable::GetData(MatSymbolList& Symbol, MatRowList& DataRow, int32_t& DataRowCount) {
    EnsureRows();
    GetSymbols(Symbol);
    DataRow.ReDim(1, static_cast<long>(dataRows_.size()));
    for (size_t i = 0; i < dataRows_.size(); ++i) DataRow(static_cast<long>(i) + 1) = dataRows_[i];
    DataRowCount = static_cast<int32_t>(dataRows_.size());
    return true;
}

bool CMatTable::SetTableFile(const std::string& newTableFile) {
    tableFile_ = newTableFile;
    return true;
}

bool CMatTable::SetFullPathName(const std::string& newFullPathName) {
    // Only the path changes; the rows, the digest and tableFile_ still belong to what was loaded
    // before.
    fullPathName_ = newFullPathName;
    return true;
}

int32_t CMatTable::GetDataRowCount() {
    // Unlike EnsureRows, ReadData compares the file's time and size on each call, so a changed
    // file is read again and replaces the rows held. If that read fails, the count is that of the
    // rows held before.
    ReadData();
    return static_cast<int32_t>(dataRows_.size());
}

bool CMatTable::IsValidLanguage(const std::string& Language) const {
    TextArray codes;
    for (long i = 1; i <= GetLanguagesArray(codes, false); ++i)
        if (codes(i) == Language || (!Language.empty() && codes(i) == LanguageCodes::OtherSpelling(Language)))
            return true;
    return false;
}

int CMatTable::GetLanguagesArray(TextArray& Languages, bool withID) const {
    int n = StringsUtils::GetArrayFromList(languages_, Languages, ",");
    if (!withID) return n;
    // The codes already in the array must survive the resize: "EN,CS" becomes three entries with
    // "ID" at index 3.
    Languages.ReDim(1, n + 1, true);
    Languages(n + 1) = "ID";
    return n + 1;
}

void CMatTable::Warn(const std::string& text) const { MatDB::ShowMessage(text, forms::vbExclamation); }

// --- MatUtils ----------------------------------------------------------------------------------

namespace MatUtils {

long GetRowTexts(const std::string& Language, const MatRowList& rows, TextArray& texts) {
    // Rows 1 to the upper bound; an element 0 is not a row.
    const std::string language = Language.empty() ? Common::GetLanguage(false) : Language;
    const long n = rows.Count() == 0 ? 0 : rows.UBound();
    if (n < 1) return 0;
    texts.ReDim(1, n);
    // The bound is tested before the element is touched. Rows 3 to 5 give five texts, the first
    // two empty, so a text's index stays equal to its row's index.
    for (long i = 1; i <= n; ++i) texts(i) = i >= rows.LBound() && rows(i) ? rows(i)->value(language) : std::string();
    return n;
}

// Each row gets a text in one language and no "ID" value, so Save writes no ID line for it.
// Results count from 1 whatever the lower bound of texts: texts(0) of a zero-based array goes to
// row 1.
long MakeRows(const std::string& Language, const TextArray& texts, MatRowList& rows) {
    const std::string language = Language.empty() ? Common::GetLanguage(false) : Language;
    long n = texts.Count();
    rows.ReDim(1, n);
    for (long i = 1; i <= n; ++i) {
        auto row = std::make_shared<CMultiLngValue>();
        row->value(language, texts(texts.LBound() + i - 1));
        rows(i) = row;
    }
    return n;
}

}  // namespace MatUtils
