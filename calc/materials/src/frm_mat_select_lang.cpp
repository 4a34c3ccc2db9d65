// The material selection window's language: the list of languages (MatEditor.ini of the
// program folder), the grid font that suits the rows' language, and the header tooltips that
// describe each column.

#include "forms/dialogs.h"
#include "materials/frm_mat_select.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "text_lists.h"

namespace {

// Grid fonts by language code.
struct LanguageFont {
    // Compared with the first two characters of a cboLang entry, so a code has to be exactly two
    // characters long.
    const char* code;
    const char* face;
    double size;
    int charset;
};
//                                  code  face              size  character set
const LanguageFont kLanguageFonts[] = {{"CS", "MS Sans Serif", 8, 238},
                                       {"EN", "MS Sans Serif", 8, 1},
                                       {"GR", "MS Sans Serif", 8, 1},
                                       {"RU", "MS Sans Serif", 8, 204},
                                       {"JP", "MS UI Gothic", 9, 128},
                                       {"TC", "PMingLiu", 9, 136},
                                       {"SC", "ST Song-Light", 9, 134},   // GB2312, which renders Simplified Chinese
                                       {"KO", "Arial", 9, 129}};          // Hangul

// Optional addition to the header tooltips, shared by all windows; GridMouseMove adds nothing
// while it is empty.
frmMatSelect::ToolTipSuffix gToolTipSuffix;

}  // namespace

void frmMatSelect::SetToolTipSuffix(ToolTipSuffix suffix) { gToolTipSuffix = std::move(suffix); }

void frmMatSelect::FillLanguageList() {
    const std::string file = Common::GetAppPath() + "MatEditor.ini";
    // The keys arrive separated by null characters, which are turned into bars for Split. "CS",
    // null, "EN", null becomes "CS|EN|".
    std::string keys = ini::ReadSectionKeys("Languages", file);
    for (char& c : keys)
        if (c == '\0') c = '|';
    // Without this the closing separator would give Split an empty last key and the list an entry
    // without a code.
    if (!keys.empty() && keys.back() == '|') keys.pop_back();
    cboLang.Clear();
    if (!keys.empty())
        for (const std::string& key : matlists::Split(keys, "|"))
            cboLang.AddItem(key + " (" + ini::ReadString(file, "Languages", key, "") + ")");
    for (int i = 0; i < cboLang.ListCount(); ++i)
        if (cboLang.List(i).substr(0, 2) == Language.substr(0, 2) && !Language.empty()) {
            m_ApplyingLanguage = true;   // the selection below applies it once
            cboLang.SetListIndex(i);
            m_ApplyingLanguage = false;
            break;
        }
    // Called whether or not an entry was selected, because this call is what fills the grid;
    // without a language file or a matching code the rows must still appear.
    ApplyLanguage();
}

// Sets the grid's font for the selected code, gives the editor the same font and refills the grid.
// The editor is closed first, as the cell beneath it is about to be rewritten.
void frmMatSelect::ApplyLanguage() {
    if (m_ApplyingLanguage) return;
    HideEditor();
    // Without a selection the code is empty and matches no row of the font table, so the grid
    // keeps its font.
    const std::string code = cboLang.ListIndex() >= 0 ? cboLang.List(cboLang.ListIndex()).substr(0, 2) : "";
    for (const LanguageFont& row : kLanguageFonts) {
        if (code != row.code) continue;
        forms::Font font = grdTable.GetFont();
        font.SetName(row.face);
        font.SetSize(row.size);
        font.SetCharset(row.charset);
        grdTable.SetFont(font);
        // Reads the font back from the grid, since the system may not have accepted the character
        // set; the user is told and the filling goes on.
        if (grdTable.GetFont().Charset() != row.charset)
            MatDB::ShowMessage("Can't set charset.", forms::vbExclamation);
        font = grdTable.GetFont();
        font.SetBold(false);
        font.SetItalic(false);
        grdTable.SetFont(font);
        break;
    }
    txtCellEdit.SetFont(grdTable.GetFont());
    RefillGrid();
    // During set-up the find bar's initialisation places the window, so it is placed here only for
    // a later change.
    if (!m_Loading) PlaceWindow(true);
}

// Shows a description only over the header cells. Over the rows the tooltip is cleared; in the
// corner cell, or over a header that Symbols does not know, it stays as it was.
void frmMatSelect::GridMouseMove(double x, double y) {
    const int col = ColumnAtX(x);
    const int row = RowAtY(y);
    if (row == 0 && col == 0) return;
    if (row != 0) {
        grdTable.SetToolTipText("");
        return;
    }
    std::string tip;
    if (!Symbols || !Symbols->GetSymbolByColumnDescription(grdTable.TextMatrix(0, col), Language, tip)) return;
    grdTable.SetToolTipText(tip + (gToolTipSuffix ? gToolTipSuffix(col) : std::string()));
}
