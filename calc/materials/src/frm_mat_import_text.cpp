// The import of a material table from a delimited text file (the separator chosen in the text
// import dialog, the first line naming the fields), and the editor's options dialog.

#include <algorithm>
#include <cerrno>
#include <optional>

#include "forms/error.h"
#include "materials/mat_editor_dialogs.h"
#include "materials/matdb_module.h"
#include "outside/budgets.h"
#include "shell/ui_pending.h"
#include "table_file.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"

// Takes a delimited text file from raw bytes to material lists: DelimitedText decodes the bytes,
// SplitDelimited cuts the text into records, and ImportAttempt drops blank ones, fits the rest to
// the width of the first and hands them to the same TableLists as the database import. An empty
// optional from DelimitedText means the bytes have no UTF-16 mark yet contain a zero byte, which
// ImportAttempt reports instead of importing. The caller's data is replaced only after the whole
// file has passed. The options dialog at the end is separate and only reports whether OK was
// pressed.
std::optional<std::string> DB_Im::DelimitedText(const std::string& bytes) {
    const bool little = bytes.compare(0, 2, "\xFF\xFE") == 0, big = bytes.compare(0, 2, "\xFE\xFF") == 0;
    if (!little && !big) {
        if (bytes.find('\0') != std::string::npos) return std::nullopt;
        return tablefile::FileText(bytes);
    }
    std::string text;
    auto unit = [&](size_t at) {
        // Read as unsigned, since a byte above 0x7F in a signed char would turn negative and spoil
        // the combined value.
        const auto a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
        // The bytes 41 00 in little order and 00 41 in big order both give 0x41.
        return static_cast<char32_t>(little ? a | b << 8 : b | a << 8);
    };
    // Starts behind the two bytes of the mark.
    for (size_t at = 2; at < bytes.size(); at += 2) {
        if (at + 1 >= bytes.size()) {   // an odd byte at the end: a character cut short
            win::utf8Append(text, 0xFFFD);
            break;
        }
        char32_t c = unit(at);
        // The length is tested before the second unit is read, so a high half at the very end
        // falls through to the replacement below.
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of two then
            // skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;   // half of a pair alone
        }
        win::utf8Append(text, c);
    }
    return text;
}

// Walks the text once, with quoted telling whether separators and line ends are plain text. With a
// semicolon, a;"b;c";"x""y" gives the fields a, b;c and x"y. An empty line yields a record of one
// empty field, which the caller must drop. If numbers is given, it runs parallel to lines.
void DB_Im::SplitDelimited(const std::string& text, char separator, std::vector<std::vector<std::string>>& lines,
                           std::vector<size_t>* numbers) {
    lines.clear();
    if (numbers) numbers->clear();
    // Skips a UTF-8 mark, which would otherwise become part of the first field name and keep a
    // quote there from opening a field.
    size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::vector<std::string> line;
    std::string field;
    // any records that the current line held something, even if field is empty; the end of the
    // text depends on it.
    bool quoted = false, any = false;
    size_t number = 1, start = 1;   // the file's line, and the one the record began on
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Counts each line end once, inside quotes too. The CR of a CR LF pair is passed over
        // here: within quotes the LF is counted on its own turn, outside them the pair is counted
        // below.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++number;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // Text after the closing quote is still added to the field, so "ab"c reads as abc.
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at its start; in 5" it is an ordinary character.
        if (c == '"' && field.empty()) {
            quoted = any = true;
        } else if (c == separator) {
            line.push_back(field);
            field.clear();
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i, ++number;
            line.push_back(field);
            lines.push_back(line);
            if (numbers) numbers->push_back(start);
            start = number;
            line.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Closes a last line without a line end. "a;" still gets its empty second field, and a quote
    // left open yields all the text up to the end. A text ending in a line break adds nothing
    // here.
    if (any || !field.empty()) {
        line.push_back(field);
        lines.push_back(line);
        if (numbers) numbers->push_back(start);
    }
}

frmMatImportFromTxt::frmMatImportFromTxt()
    : forms::Form("frmMatImportFromTxt"),
      lblSep(*this, "lblSep"),
      cboItemSep(*this, "cboItemSep"),
      cmdImport(*this, "cmdImport"),
      cmdCancel(*this, "cmdCancel"),
      cmdHelp(*this, "cmdHelp"),
      cdl(*this, "cdl") {
    cboItemSep.SetStyle(forms::vbComboDropdownList);
    cmdCancel.SetCancel(true);
    OnLoad = [this] {
        SetBorderStyle(forms::vbFixedDialog);
        Move(0, 0, 3705, 1305);
        FontSetting::ApplyFonts(*this, false);
        cboItemSep.Clear();
        // The order must match kSeparators in ImportAttempt, which looks the separator up by list
        // index.
        for (int m : {43, 44, 45, 46}) cboItemSep.AddItem(MatDB::GetMessage(m));
        cboItemSep.SetListIndex(0);
        SetCaption(MatDB::GetMessage(88));
        lblSep.SetCaption(MatDB::GetMessage(89));
        cmdImport.SetCaption(MatDB::GetMessage(32));
        cmdCancel.SetCaption(MatDB::GetMessage(81));
        cmdHelp.SetCaption(MatDB::GetMessage(29));
    };
    cmdImport.OnClick = [this] { ImportAttempt(); };
    cmdCancel.OnClick = [this] { Hide(); };
}

bool frmMatImportFromTxt::Import(MatTableImport& data) {
    Load();
    result_ = false;
    // A working copy: the caller's data stays as it was unless ImportAttempt succeeds.
    data_ = data;
    Show(forms::vbModal);
    if (result_) data = data_;
    return result_;
}

void frmMatImportFromTxt::ImportAttempt() {
    // Separators in the order of the list: TAB, semicolon, comma, blank.
    static const char kSeparators[] = {'\t', ';', ',', ' '};
    // No selection (-1) falls back to the tab.
    const char separator = kSeparators[std::clamp(cboItemSep.ListIndex(), 0, 3)];
    cdl.Filter = MatDB::GetMessage(158);
    cdl.DialogTitle = MatDB::GetMessage(88);
    cdl.FileName.clear();
    cdl.CancelError = true;
    cdl.Flags = 4096;
    try {
        cdl.ShowOpen();
    } catch (const forms::Error&) {
        return;
    }
    if (cdl.FileName.empty()) return;
    std::string text;
    const std::string path = cdl.FileName.find('\\') != std::string::npos ? win::nativePath(cdl.FileName) : cdl.FileName;
    if (!win::readFile(path, text, outside::budget::kImportBytes)) {
        // errno is read straight after the failed read, before another call can change it. EFBIG
        // means the file exceeds the import limit and gets its own message with the sizes.
        if (errno != EFBIG) {
            MatDB::ShowMessage(MatDB::GetMessage(42, cdl.FileName), forms::vbExclamation);
            return;
        }
        const std::optional<win::FileInfo> info = win::fileInfo(path);
        MatDB::ShowMessage(MatDB::GetMessage(192, win::nativePath(path) + " (" +
                                                      (info ? std::to_string(info->size) : std::string("more")) +
                                                      " bytes; an import reads at most " +
                                                      std::to_string(outside::budget::kImportBytes) + ")"),
                           forms::vbExclamation);
        return;
    }
    std::vector<std::vector<std::string>> all;
    std::vector<size_t> numbers;
    // Texts from other programs: UTF-16 by its mark, an 8-bit file (not UTF-8) as Windows-1252.
    const std::optional<std::string> decoded = DB_Im::DelimitedText(text);
    if (!decoded) {
        MatDB::ShowMessage(MatDB::GetMessage(189, win::nativePath(path)), forms::vbExclamation);
        return;
    }
    DB_Im::SplitDelimited(*decoded, separator, all, &numbers);
    // A blank line is no record; the others keep the file's line numbers for a message.
    std::vector<std::vector<std::string>> lines;
    std::vector<size_t> lineNumbers;
    for (size_t i = 0; i < all.size(); ++i) {
        // A line of separators alone, such as ";;", has only empty fields and so counts as blank
        // too.
        const bool blank = std::all_of(all[i].begin(), all[i].end(), [](const std::string& field) {
            return field.find_first_not_of(" \t") == std::string::npos;
        });
        if (blank) continue;
        lines.push_back(std::move(all[i]));
        lineNumbers.push_back(numbers[i]);
    }
    // One line for the field names and at least one record are needed.
    if (lines.size() < 2) {
        MatDB::ShowMessage(MatDB::GetMessage(41), forms::vbExclamation);
        return;
    }
    std::vector<std::vector<std::optional<std::string>>> records;
    const size_t width = lines[0].size();
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::optional<std::string>> record(lines[i].begin(), lines[i].end());
        // With three names, "a;b" gets a missing third value, which TableLists writes as an empty
        // cell. "a;b;c;d" is cut here too, but the test below uses the uncut line and ends the
        // whole import, naming the line in the file.
        record.resize(width);   // short lines end with empty values; longer lines lose nothing silently
        if (lines[i].size() > width) {
            MatDB::ShowMessage(MatDB::GetMessage(159, std::to_string(lineNumbers[i])), forms::vbExclamation);
            return;
        }
        records.push_back(std::move(record));
    }
    MatTableImport read = data_;
    int replaced = 0;
    DB_Im::TableLists(lines[0], records, read, replaced);
    // Only informs; the import is completed with the replacements made.
    if (replaced > 0) MatDB::ShowMessage(MatDB::GetMessage(157, std::to_string(replaced)), forms::vbExclamation);
    data_ = read;
    result_ = true;
    Hide();
}

frmMatOptions::frmMatOptions()
    : forms::Form("frmMatOptions"), cmdOK(*this, "cmdOK"), cmdCancel(*this, "cmdCancel"), cmdHelp(*this, "cmdHelp") {
    cmdOK.SetCaption("OK");
    cmdCancel.SetCaption("Cancel");
    cmdHelp.SetCaption("Help");
    cmdCancel.SetCancel(true);
    OnLoad = [this] {
        SetBorderStyle(forms::vbFixedSingle);
        SetCaption("Material Options");
        Move(0, 0, 8190, 6285);
    };
    cmdOK.OnClick = [this] {
        result_ = true;
        Hide();
    };
    cmdCancel.OnClick = [this] {
        result_ = false;
        Hide();
    };
}

// True after OK, false after Cancel.
bool frmMatOptions::ShowMe() {
    Load();
    result_ = false;
    Show(forms::vbModal);
    return result_;
}

// The form lives only for this call, so nothing entered in it is kept from one call to the next.
bool MatEditorDialogs::ShowOptions() {
    frmMatOptions options;
    return options.ShowMe();
}
