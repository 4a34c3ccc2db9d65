// One material table and its pieces: CMatTable (header data, languages, standards, columns and
// rows, read from and written to its table file), CMatTbSymbol (one column), CMatDataRow (the
// chosen material as symbol names with values) and MatUtils (rows in one language and back).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "materials/multi_lng_value.h"
#include "shell/strings_utils.h"

class CMatDB;
class CMatTbSymbol;

namespace forms {
class Grid;
}  // namespace forms

// Lists of columns and rows are numbered from 1 and share their objects with the table.
using MatSymbolList = vbrt::Array<std::shared_ptr<CMatTbSymbol>>;
using MatRowList = vbrt::Array<std::shared_ptr<CMultiLngValue>>;

// One column: symbol name, unit ("ND" for none), data format (0 plain text, 1 cells handled by
// the calling program) and a visible name and description per language.
class CMatTbSymbol {
public:
    CMultiLngValue m_VisibleName;
    CMultiLngValue m_Description;

    int32_t DataFormat() const { return dataFormat_; }
    // Accepts 0 and 1; any other value is refused with a warning and changes nothing.
    void DataFormat(int32_t newDataFormat);
    const std::string& CurrLanguage() const { return currLanguage_; }
    void CurrLanguage(const std::string& newCurrLanguage) { currLanguage_ = newCurrLanguage; }
    const std::string& Name() const { return name_; }
    void Name(const std::string& newName) { name_ = newName; }
    // The text in Language, or in the column's current language when Language is empty.
    std::string VisibleName(const std::string& Language) const;
    void VisibleName(const std::string& Language, const std::string& newVisibleName);
    const std::string& Unit() const { return unit_; }
    void Unit(const std::string& newUnit) { unit_ = newUnit; }
    std::string Description(const std::string& Language) const;
    void Description(const std::string& Language, const std::string& NewDescription);

private:
    std::string currLanguage_;
    std::string name_;
    std::string unit_;
    int32_t dataFormat_ = 0;
};

// A chosen material: symbol names with their values, looked up by exact name.
class CMatDataRow {
public:
    // The value of a symbol; an unknown symbol shows a warning and gives an empty text.
    std::string value(const std::string& Symbol) const;
    // Replaces the value of a symbol; an unknown symbol shows a warning and changes nothing.
    void value(const std::string& Symbol, const std::string& newValue);
    // The names become Symbol's entries and the values those of value at the same positions (an
    // empty text where value has none). A Symbol list without entries leaves the row as it was.
    void SetData(const TextArray& Symbol, const TextArray& value);
    // "name TAB value TAB name ...": 1 when taken or empty, 2 for an odd number of entries.
    int16_t SetData2(const std::string& matDataRowList);
    // The row as "name TAB value TAB ..."; an empty row leaves the text as it was. Always 1.
    int16_t GetData2(std::string& matDataRowList) const;

    int Count() const { return static_cast<int>(names_.size()); }

private:
    int Find(const std::string& Symbol) const;  // position, or -1 after the warning

    std::vector<std::string> values_;
    std::vector<std::string> names_;
};

// One material table. The rows are read from the file on demand and again whenever the file's
// modification changed; a table read in one language also keeps the texts of the file's other
// languages, so that a save writes them back.
class CMatTable {
public:
    // The most rows a table file holds; a save of more is refused before anything is written.
    static constexpr long kMaxRows = 32000;

    // Opens the table from its file: header lines, description, tooltip and captions, and the
    // rows too with ReadAll. An empty Language becomes the user-interface language. A file that
    // cannot be read is reported with its name and line; the table then keeps what it held.
    bool OpenTable(const std::string& FullPathName, bool ReadAll, std::string& Language);
    std::string GetAuthor() const { return author_; }
    void SetAuthor(const std::string& newAuthor) { author_ = newAuthor; }
    std::string GetCurrLanguage() const { return currLanguage_; }
    // False for a language the table does not hold; with reload the table is read again.
    bool SetCurrLanguage(const std::string& newLanguage, bool reload);
    // The language codes, with withID followed by ",ID"; true when there is at least one.
    bool GetLanguages(std::string& Languages, bool withID) const;
    void SetLanguagesArray(const TextArray& Languages);
    bool SetLanguages(const std::string& Languages);
    std::string GetDescription() const;
    bool SetDescription(const std::string& NewDescription);
    std::string GetToolTipText() const;
    bool SetToolTipText(const std::string& newToolTipText);
    long GetSymbols(MatSymbolList& Symbols) const;
    bool SetSymbols(const MatSymbolList& newSymbol);
    int GetStandardsArray(TextArray& Standards) const;
    bool GetStandards(std::string& Standards) const;
    bool IsValidStandard(const std::string& Standard) const;
    void SetStandardsArray(const TextArray& Standards);
    bool SetStandards(const std::string& Standards);
    // Columns and rows become the table's own (the rows of the file are read first when they
    // have not been, so that a later read does not replace the rows set here).
    bool SetData(const MatSymbolList& Symbol, const MatRowList& DataRow);
    bool GetData(MatSymbolList& Symbol, MatRowList& DataRow, int32_t& DataRowCount);
    std::string GetTableFile() const { return tableFile_; }
    bool SetTableFile(const std::string& newTableFile);
    std::string GetFullPathName() const { return fullPathName_; }
    bool SetFullPathName(const std::string& newFullPathName);
    // Writes the whole table file atomically (the old file stays whole when the save fails) to
    // FileFullPath, or to the table's own file when it is empty. A failure (also more than
    // kMaxRows rows, or a table file another program saved since its rows were read or written
    // here, whose rows a save would drop) is shown as a warning naming the file; the result tells
    // whether the file was written.
    bool Save(const std::string& FileFullPath);
    // Saves of any table that failed in this process (a program's exit status).
    static int FailedSaves();
    // The grid cleared and filled: column titles (visible names and units in the table's
    // language) in row 0, then the rows numbered from 1 in column 0.
    bool FillGrid(const CMatDB& db, forms::Grid& grid);
    // The number of rows, read again first when the file changed.
    int32_t GetDataRowCount();

    bool Loaded() const { return loaded_; }
    // The codes a save writes: the file's languages the table still holds or did not show, in
    // the file's order, then languages set since.
    std::vector<std::string> WrittenLanguages() const;

private:
    struct FileStamp {
        int64_t modified = -1;
        uint64_t size = 0;
        bool operator==(const FileStamp& other) const { return modified == other.modified && size == other.size; }
    };

    // Header lines and the sections Description, ToolTip and 0; on failure the line, the reason
    // (a message number) and the language it was working on. Nothing is taken from a file that fails.
    bool ReadHeader(const std::string& path, std::string& failedLanguage, int& line, int& reason);
    // Warns that the table file cannot be read: the line, the reason (a message number, given the
    // section it names) and the language it was working on.
    void ReportUnreadable(int line, int reason, const std::string& language, const std::string& section = "") const;
    bool ReadData();
    bool IsValidLanguage(const std::string& Language) const;
    int GetLanguagesArray(TextArray& Languages, bool withID) const;
    // The rows of the file when they have not been read; false when an existing file's rows
    // cannot be read.
    bool EnsureRows();
    void Warn(const std::string& text) const;

    std::string fullPathName_;
    std::string tableFile_;
    std::string author_;
    std::string version_;
    std::string standards_;
    std::string languages_;
    std::vector<std::shared_ptr<CMatTbSymbol>> columns_;
    CMultiLngValue description_;
    CMultiLngValue toolTip_;
    CMultiLngValue captions_;
    std::vector<std::shared_ptr<CMultiLngValue>> dataRows_;
    std::string currLanguage_;
    bool loaded_ = false;
    FileStamp fileTime_;
    std::optional<size_t> fileDigest_;          // of the file text the rows were read from or saved as
    std::vector<std::string> fileLanguages_;    // line 5 of the file as last read
    std::vector<std::string> hiddenLanguages_;  // languages of the file the table does not show
};

namespace MatUtils {

// texts(i) := row i's text in the language (the user-interface language when it is empty).
long GetRowTexts(const std::string& Language, const MatRowList& rows, TextArray& texts);
// rows(i) := a new value holding text i under the language (or the user-interface language).
long MakeRows(const std::string& Language, const TextArray& texts, MatRowList& rows);

}  // namespace MatUtils
