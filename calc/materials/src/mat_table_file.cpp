// The table object's file: opening (header part, then the rows on demand) and saving the whole
// file at once. A file is taken only when it reads without a fault; a save replaces the old file
// only when the new one is written whole.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include "forms/dialogs.h"
#include "materials/mat_table.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/language_codes.h"
#include "shell/multimsg.h"
#include "table_file.h"
#include "text_lists.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "win/paths.h"

static_assert(CMatTable::kMaxRows == tablefile::kMaxRows, "the writer's limit is the reader's");

namespace {

using matlists::Contains;
using matlists::Split;
using tablefile::Problem;

// The current language, its other spelling, "EN" or the language that stands in for the current
// one: the languages a table shows.
bool Shown(const std::string& code, const std::string& current, const std::string& standIn) {
    return code == current || code == "EN" || code == standIn ||
           (!current.empty() && code == LanguageCodes::OtherSpelling(current));
}

// A value of the Description, ToolTip or 0 section: a second pair of enclosing quotes goes too.
std::string SectionValue(const tablefile::Section* section, const std::string& key) {
    std::string value = tablefile::Value(section, key);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

// The first quoted text of the file without its closing quote.
Problem OpenQuote(const tablefile::Document& document) {
    for (const auto& section : document.sections)
        for (const auto& entry : section.entries)
            if (entry.openQuote) return {entry.line, tablefile::kOpenQuote, entry.key};
    return {};
}

bool IsIdentifier(const std::string& id) {
    if (id.empty()) return true;
    if (id.size() != 32) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// A section named by a number (digits, a sign before them): true with its number when the table
// writes it so (0 for the captions, 1 to kMaxRows for rows, no sign, no leading zero), kMaxRows + 1
// for a greater one, -1 for any other (a sign, a leading zero). False for a named section.
bool IsRowNumber(const std::string& name, long& number) {
    const size_t digits = !name.empty() && (name[0] == '+' || name[0] == '-') ? 1 : 0;
    if (name.size() == digits || !std::all_of(name.begin() + static_cast<long>(digits), name.end(),
                                              [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (digits > 0 || (name[0] == '0' && name.size() > 1)) number = -1;
    else if (name.size() > 9) number = tablefile::kMaxRows + 1;
    else number = std::min(std::stol(name), tablefile::kMaxRows + 1);
    return true;
}

// A text a table file can hold: no line end and no NUL ("#" is kept as it stands).
bool Storable(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

// A name that reads back as the key of an entry line.
bool KeyName(const std::string& name) {
    if (name.empty()) return true;
    if (name.front() == '[' || name.front() == ';' || std::isspace(static_cast<unsigned char>(name.front())) ||
        std::isspace(static_cast<unsigned char>(name.back())))
        return false;
    return name.find_first_of(std::string("=,\r\n\0", 5)) == std::string::npos;
}

int failedSaves = 0;

}  // namespace

int CMatTable::FailedSaves() { return failedSaves; }

bool CMatTable::OpenTable(const std::string& FullPathName, bool ReadAll, std::string& Language) {
    if (Language.empty()) Language = Common::GetLanguage(false);
    currLanguage_ = Language;
    fullPathName_ = FullPathName;
    tableFile_ = StringsUtils::RemoveExtension(win::fileNameOf(FullPathName));
    std::string failedLanguage;
    int line = 0, reason = 0;
    bool ok = ReadHeader(fullPathName_, failedLanguage, line, reason);
    if (!ok) ReportUnreadable(line, reason, failedLanguage);
    Language = currLanguage_;
    if (ReadAll && !ReadData()) ok = false;
    return ok;
}

bool CMatTable::ReadHeader(const std::string& path, std::string& failedLanguage, int& line, int& reason) {
    std::string text, why;
    tablefile::Document document;
    if (!tablefile::ReadBytes(path, text, why)) return false;
    Problem problem = tablefile::Parse(tablefile::FileText(text), document);
    if (!problem) problem = OpenQuote(document);
    if (!problem && document.header.size() < tablefile::kHeaderLines)
        problem = {document.lineCount + 1, tablefile::kShortHeader, ""};
    if (problem) {
        line = problem.line;
        reason = problem.reason;
        return false;
    }
    const auto& header = document.header;

    // Languages: the file's, of which the current one and English are shown.
    std::vector<std::string> fileLanguages = Split(header[4], ",");
    // The file's spelling of the current language ("CS" where "CZ" was asked), else English, else
    // the file's first language.
    const std::string current = LanguageCodes::Available(currLanguage_, fileLanguages);
    std::vector<std::string> shown, hidden;
    for (const std::string& code : fileLanguages) {
        if (Contains(shown, code) || Contains(hidden, code)) continue;
        (Shown(code, currLanguage_, current) ? shown : hidden).push_back(code);
    }
    std::vector<std::string> all = shown;
    for (const std::string& code : fileLanguages)
        if (Contains(hidden, code) && !Contains(all, code)) all.push_back(code);

    const tablefile::Section* descriptionSection = document.Find("Description");
    const tablefile::Section* toolTipSection = document.Find("ToolTip");
    const tablefile::Section* captionSection = document.Find("0");
    CMultiLngValue description, toolTip, captions;
    for (const std::string& code : all) {
        description.value(code, SectionValue(descriptionSection, code));
        toolTip.value(code, SectionValue(toolTipSection, code));
        captions.value(code, SectionValue(captionSection, code));
    }

    // Columns: one per unit entry of line 7, named by line 6.
    std::vector<std::string> names = Split(header[5], ",");
    std::vector<std::string> units = Split(header[6], ",");
    if (names.size() < units.size()) {
        line = 6;
        reason = tablefile::kFewerSymbols;
        return false;
    }
    std::vector<std::shared_ptr<CMatTbSymbol>> columns = columns_;
    if (!units.empty()) {
        columns.clear();
        for (size_t j = 0; j < units.size(); ++j) {
            auto column = std::make_shared<CMatTbSymbol>();
            column->Name(names[j]);
            size_t bar = units[j].find('|');
            if (bar == std::string::npos) {
                column->Unit(units[j]);
            } else {
                column->Unit(units[j].substr(0, bar));
                // A format no 32-bit number holds is no format.
                double format = vbrt::Round(vbrt::Val(units[j].substr(bar + 1)));
                column->DataFormat(format >= INT32_MIN && format <= INT32_MAX ? static_cast<int32_t>(format) : 0);
            }
            columns.push_back(column);
        }
    }
    for (const std::string& code : all) {
        std::string captionText = captions.value(code);
        std::vector<std::string> visible = Split(captionText, "\t");
        if (!captionText.empty() && visible.size() < columns.size() && Contains(shown, code)) {
            const tablefile::Entry* entry = captionSection ? captionSection->Find(code) : nullptr;
            line = entry ? entry->line : 0;
            reason = tablefile::kShortCaptions;
            failedLanguage = code;
            return false;
        }
        for (size_t j = 0; j < columns.size(); ++j) columns[j]->VisibleName(code, j < visible.size() ? visible[j] : "");
    }

    author_ = header[1];
    version_ = header[2];
    standards_ = header[3];
    languages_ = matlists::Join(shown, ",");
    fileLanguages_ = fileLanguages;
    hiddenLanguages_ = hidden;
    currLanguage_ = current;
    description_ = description;
    toolTip_ = toolTip;
    captions_ = captions;
    columns_ = columns;
    return true;
}

void CMatTable::ReportUnreadable(int line, int reason, const std::string& language, const std::string& section) const {
    std::string text = MatDB::GetMessage(42, MatDB::ShownPath(fullPathName_));
    if (line > 0) {
        std::string where = MatDB::GetMessage(145, std::to_string(line));
        size_t mark = where.find("%s");
        if (mark != std::string::npos) where.replace(mark, 2, MatDB::GetMessage(reason, section));
        text += " " + where;
    }
    text += " " + MatDB::GetMessage(144, language);
    Warn(text);
}

bool CMatTable::ReadData() {
    std::optional<win::FileInfo> info = win::fileInfo(fullPathName_);
    if (!info) return false;
    FileStamp stamp{info->modified, info->size};
    if (stamp == fileTime_) return true;
    fileTime_ = stamp;   // a read that fails is not repeated until the file changes

    std::string text, why;
    tablefile::Document document;
    Problem problem;
    if (!tablefile::ReadBytes(fullPathName_, text, why)) return false;
    problem = tablefile::Parse(tablefile::FileText(text), document);
    if (!problem) problem = OpenQuote(document);
    if (!problem && document.header.size() < tablefile::kHeaderLines)
        problem = {document.lineCount + 1, tablefile::kShortHeader, ""};
    if (!problem && !document.Find("0")) problem = {document.lineCount, tablefile::kNoCaptions, ""};

    std::vector<std::shared_ptr<CMultiLngValue>> rows;
    if (!problem) {
        const std::vector<std::string> codes = Split(document.header[4], ",");
        const size_t columns = Split(document.header[6], ",").size();
        long last = 0;
        rows.reserve(std::min(document.sections.size(), static_cast<size_t>(tablefile::kMaxRows)));
        for (long i = 1; i <= tablefile::kMaxRows && !problem; ++i) {
            const tablefile::Section* section = document.Find(std::to_string(i));
            if (!section) break;
            if (section->entries.empty()) {
                problem = {section->line, tablefile::kIncomplete, ""};
                break;
            }
            auto row = std::make_shared<CMultiLngValue>();
            for (const std::string& code : codes) {
                const tablefile::Entry* entry = section->Find(code);
                if (!entry) {
                    problem = {section->line, tablefile::kIncomplete, code};
                    break;
                }
                std::string value = tablefile::Value(section, code);
                size_t count = value.empty() ? (columns > 0 ? 1 : 0) : static_cast<size_t>(std::count(value.begin(), value.end(), '\t')) + 1;
                if (count > columns && columns > 0) {
                    problem = {entry->line, tablefile::kTooManyValues, code};
                    break;
                }
                for (; count < columns; ++count) value += '\t';
                row->value(code, value);
            }
            if (problem) break;
            const tablefile::Entry* id = section->Find("ID");
            if (id && !IsIdentifier(id->value)) {
                problem = {id->line, tablefile::kBadIdentifier, ""};
                break;
            }
            row->value("ID", id ? id->value : "");
            rows.push_back(row);
            last = i;
        }
        // Every numbered section must be a row: none beyond the most a table holds, none after a
        // gap, none twice.
        std::vector<char> seen(static_cast<size_t>(last) + 1, 0);
        for (const auto& section : document.sections) {
            long number = 0;
            if (problem || !IsRowNumber(section.name, number) || number == 0) continue;
            if (number < 0)
                problem = {section.line, tablefile::kNoRowNumber, "", section.name};
            else if (number > tablefile::kMaxRows)
                problem = {section.line, tablefile::kTooManyRows, ""};
            else if (number > last || seen[static_cast<size_t>(number)])
                problem = {section.line, tablefile::kRowAfterGap, ""};
            else
                seen[static_cast<size_t>(number)] = 1;
        }
    }
    if (problem) {
        ReportUnreadable(problem.line, problem.reason, problem.language, problem.section);
        return false;
    }
    dataRows_ = rows;
    fileDigest_ = std::hash<std::string>{}(text);
    loaded_ = true;
    return true;
}

bool CMatTable::EnsureRows() {
    if (loaded_) return true;
    if (fullPathName_.empty() || !win::fileExists(fullPathName_)) {
        loaded_ = true;   // a table without a file yet has no rows to read
        return true;
    }
    return ReadData();
}

std::vector<std::string> CMatTable::WrittenLanguages() const {
    std::vector<std::string> shown = Split(languages_, ",");
    std::vector<std::string> written;
    for (const std::string& code : fileLanguages_)
        if ((Contains(shown, code) || Contains(hiddenLanguages_, code)) && !Contains(written, code)) written.push_back(code);
    for (const std::string& code : shown)
        if (!Contains(written, code)) written.push_back(code);
    return written;
}

bool CMatTable::Save(const std::string& FileFullPath) {
    // Rows never read come from the old file first, so that none is lost.
    if (!EnsureRows()) return false;
    const bool ownFile = FileFullPath.empty() || FileFullPath == fullPathName_;
    if (!FileFullPath.empty()) fullPathName_ = FileFullPath;
    const std::string cannotSave = MultiMsg::GetCalcMessage(194);
    auto failed = [&](const std::string& more) {
        std::string message = cannotSave;
        size_t mark = message.find("%s");
        if (mark != std::string::npos) message.replace(mark, 2, MatDB::ShownPath(fullPathName_));
        Warn(more.empty() ? message : message + " " + more);
        ++failedSaves;
        return false;
    };
    // More rows than the reader takes would make the file unreadable: refused before a write.
    if (static_cast<long>(dataRows_.size()) > kMaxRows) return failed(MatDB::GetMessage(163, std::to_string(dataRows_.size())));
    const std::vector<std::string> languages = WrittenLanguages();

    std::vector<std::string> names, units;
    for (const auto& column : columns_) {
        names.push_back(column->Name());
        units.push_back(column->Unit() + (column->DataFormat() != 0 ? "|" + std::to_string(column->DataFormat()) : ""));
    }
    CMultiLngValue captions;
    for (const std::string& code : languages) {
        std::vector<std::string> visible;
        for (const auto& column : columns_) visible.push_back(column->VisibleName(code));
        captions.value(code, matlists::Join(visible, "\t"));
    }

    std::string refused;
    // Header lines hold no line end; a column's name or unit no "," either (it would shift the columns).
    auto checkHeader = [&](const std::string& value, bool listEntry) {
        const char* forbidden = listEntry ? ",\r\n" : "\r\n";
        if (refused.empty() && (value.find_first_of(forbidden) != std::string::npos || value.find('\0') != std::string::npos))
            refused = value;
    };
    // A language code is written as a key: one that would read back as a section, a comment or
    // another key is refused (saving it would make the table unreadable).
    for (const std::string& code : languages)
        if (refused.empty() && !KeyName(code)) refused = code;
    checkHeader(author_, false);
    checkHeader(standards_, false);
    for (size_t j = 0; j < names.size(); ++j) {
        checkHeader(names[j], true);
        checkHeader(columns_[j]->Unit(), true);
    }
    auto lines = [&](const CMultiLngValue& texts, bool withID) {
        std::vector<tablefile::Line> out;
        for (const std::string& code : languages) {
            std::string value = texts.value(code);
            if (!Storable(value) && refused.empty()) refused = value;
            out.push_back({code, value, true});
        }
        if (withID) {
            std::string id = texts.value("ID");
            if (!Storable(id) && refused.empty()) refused = id;
            out.push_back({"ID", id, false});
        }
        return out;
    };
    std::string text;
    for (const std::string& line : {std::string(tablefile::kHeaderText), author_, std::string(tablefile::kFormatVersion),
                                    standards_, matlists::Join(languages, ","), matlists::Join(names, ","), matlists::Join(units, ",")})
        tablefile::AppendLine(text, line);
    tablefile::AppendSection(text, "Description", lines(description_, false));
    tablefile::AppendSection(text, "ToolTip", lines(toolTip_, false));
    tablefile::AppendSection(text, "0", lines(captions, false));
    for (size_t i = 0; i < dataRows_.size(); ++i) {
        // A row made from texts of one language has no identifier and gets no ID line.
        bool withID = dataRows_[i]->Exists("ID");
        tablefile::AppendSection(text, std::to_string(i + 1), lines(*dataRows_[i], withID));
    }

    if (!refused.empty()) return failed(MatDB::GetMessage(156, refused));
    // The check below and the write are one step among editors: none saves in between.
    const win::FolderLock lock(win::nativePath(win::folderOf(fullPathName_)));
    if (!lock.held()) return failed(win::fileFailure(lock.error() ? lock.error() : EIO) + ".");
    // Another program (a second editor) saved the file since its rows were read here: writing
    // this table would drop that program's rows without a word.
    std::string onDisk;
    if (ownFile && fileDigest_ && win::readFile(fullPathName_, onDisk) && std::hash<std::string>{}(onDisk) != *fileDigest_)
        return failed(MatDB::GetMessage(178));
    // Another keeper deleted the table since it was read here: it is not made anew behind their back.
    if (ownFile && fileDigest_ && !win::fileStamp(fullPathName_).exists) return failed(MatDB::GetMessage(188));
    // The system's reason of the failed step (a write-protected file is refused before a write).
    if (!win::writeFileAtomic(fullPathName_, text, true)) return failed(std::string(std::strerror(errno ? errno : EIO)) + ".");
    captions_ = captions;
    fileLanguages_ = languages;
    fileDigest_ = std::hash<std::string>{}(text);
    if (std::optional<win::FileInfo> info = win::fileInfo(fullPathName_)) fileTime_ = {info->modified, info->size};
    loaded_ = true;
    MatDBSettings::SetDataChanged();
    return true;
}
