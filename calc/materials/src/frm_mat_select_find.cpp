// The material selection window's find bar: a search text (with the remembered ones) looked for
// in one visible column, the current row moved to the next match.

#include "forms/dialogs.h"
#include "forms/keys.h"
#include "materials/frm_mat_select.h"
#include "materials/matdb_module.h"
#include "shell/settings.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

// Searches one column of the grid for a text and moves the current row to the next match. The
// controls are built once from the form's constructor; InitFindBar later restores whether the bar
// is open, and the Find button's Value is the state that ShowFindBar follows. The label, Return
// and F3 lead to StartSearch, which remembers the text and passes on to FindIn. m_FindStartRow
// links successive searches: each match moves it past the found row, and a new text or column sets
// it back to 1.
void frmMatSelect::BuildFindBar() {
    picFind.Move(0, 420, 9480, 500);
    picFind.SetVisible(false);
    Label.Create(0, &picFind).Move(120, 140, 800, 255);
    cboLook.Move(960, 75, 1500, 315);
    Label.Create(1, &picFind).Move(2580, 135, 800, 255);
    cboFind.Move(3420, 80, 1700, 315);
    cboFind.SetStyle(2);   // a drop-down list
    lblFind.Move(5220, 135, 900, 255);
    lblFind.SetAlignment(2);
    picCancel.Move(6300, 60, 255, 255);
    picCancel.SetBorderStyle(0);

    lblFind.OnMouseDown = [this](int, int, double, double) { StartSearch(true); };
    cboLook.OnKeyDown = [this](int& keyCode, int&) {
        if (keyCode == forms::vbKeyF3 || keyCode == forms::vbKeyReturn) {
            StartSearch(true);
            keyCode = 0;
        }
    };
    cboFind.OnKeyDown = [this](int& keyCode, int&) {
        if (keyCode == forms::vbKeyF3) StartSearch(true);
    };
    cboLook.OnChange = [this] { m_FindStartRow = 1; };
    cboFind.OnClick = [this] { m_FindStartRow = 1; };
    picCancel.OnMouseDown = [this](int, int, double, double) {
        // Set before the call, because ShowFindBar decides by the button's value whether to show
        // or hide the bar.
        Toolbar1.Buttons("Find").Value = 0;
        ShowFindBar();
    };
}

void frmMatSelect::InitFindBar() {
    forms::ToolbarButton& find = Toolbar1.Buttons("Find");
    if (EasyFind) {
        m_FindStartRow = 1;
        find.Value = vbrt::Val(Settings::GetSetting("FindStatus", "0")) != 0 ? 1 : 0;
    } else {
        find.Value = 0;
    }
    // Called even when EasyFind is off, since the window's first placement is done in there.
    ShowFindBar();
}

// Without EasyFind the bar's height and visibility are left alone, and only the placement or
// layout at the end is done.
void frmMatSelect::ShowFindBar() {
    if (EasyFind && Toolbar1.Buttons("Find").Value == 1) {
        m_FindBarHeight = 500;
        picFind.SetHeight(500);
        picFind.SetVisible(true);
        picCancel.SetTop(50);
        // The cancel picture ends at 6300 + 255 = 6555, so a window narrower than 7000 is widened
        // to keep the whole bar in view.
        if (Width() < 7000) SetWidth(7030);
    } else if (EasyFind) {
        m_FindBarHeight = 0;
        picFind.SetVisible(false);
    }
    if (m_FirstPlacement)
        PlaceWindow(false);
    else
        Layout();
}

// Offers the visible names of the columns that have a width; a header that Symbols cannot resolve
// is left out. Rebuilding the list sets the choice back to its first entry.
void frmMatSelect::FillSearchColumns() {
    cboFind.Clear();
    for (int c = 1; c < grdTable.Cols(); ++c) {
        if (grdTable.ColWidth(c) <= 0) continue;
        std::string name;
        if (Symbols && Symbols->GetVisibleSymbolNameByColumnDescription(name, grdTable.TextMatrix(0, c), Language))
            cboFind.AddItem(name);
    }
    if (cboFind.ListCount() > 0) cboFind.SetListIndex(0);
}

void frmMatSelect::LoadSearchHistory() {
    // The history is a count and numbered entries: a NumberF of 3 means Find1, Find2 and Find3. A
    // missing count reads as 0 and adds nothing.
    const long n = static_cast<long>(vbrt::Val(MatDBSettings::GetMatSetting("NumberF", "0")));
    for (long i = 1; i <= n; ++i) cboLook.AddItem(MatDBSettings::GetMatSetting("Find" + std::to_string(i), ""));
}

void frmMatSelect::RememberSearchText() {
    const std::string text = cboLook.Text();
    if (MatDB::ComboContains(text, cboLook)) return;
    const long n = static_cast<long>(vbrt::Val(MatDBSettings::GetMatSetting("NumberF", "0")));
    // The entry is written before the count is raised, so the count does not cover an entry that
    // is not there yet. With two remembered texts this writes Find3 and then sets NumberF to 3.
    MatDBSettings::SaveMatSetting("Find" + std::to_string(n + 1), text);
    MatDBSettings::SaveMatSetting("NumberF", std::to_string(n + 1));
    cboLook.AddItem(text);
}

void frmMatSelect::StartSearch(bool find) {
    if (cboLook.Text().empty()) return;
    RememberSearchText();
    if (find) FindIn();
}

void frmMatSelect::FindIn() {
    SetMousePointer(11);   // the hourglass
    // The column whose visible name is the chosen one (the whole name, without case).
    int column = 0;
    const std::string chosen = vbrt::UCase(cboFind.Text());
    // Uses the same lookup as FillSearchColumns, so the names compare equal; the loop ends at the
    // first column that fits.
    for (int c = 1; c < grdTable.Cols() && column == 0; ++c) {
        std::string name;
        if (Symbols && Symbols->GetVisibleSymbolNameByColumnDescription(name, grdTable.TextMatrix(0, c), Language) &&
            vbrt::UCase(name) == chosen)
            column = c;
    }
    const std::string text = vbrt::UCase(cboLook.Text());
    bool found = false;
    // Goes from the start row to the last row without wrapping round. The lower limit of 1 keeps
    // the header out when a click on it has set the start to 0.
    for (int r = std::max(m_FindStartRow, 1); r < grdTable.Rows() && !found; ++r) {
        if (vbrt::UCase(grdTable.TextMatrix(r, column)).find(text) == std::string::npos) continue;
        if (r != grdTable.Row()) grdTable.SetRow(r);
        if (!grdTable.RowIsVisible(r)) grdTable.SetTopRow(r);
        // After a match in row 4 the next search begins at row 5. Past the last row nothing is
        // found, and the message is followed by a new start from the top.
        m_FindStartRow = r + 1;
        found = true;
    }
    if (!found) {
        m_FindStartRow = 1;
        forms::MsgBox(MatDB::GetMessage(141), forms::vbInformation, DlgCaption);
    }
    SetMousePointer(0);
}
