// The material selection window's placement, remembered per table (by the window caption) in
// the calculation programs' common settings, and the layout that follows its size.

#include "forms/app.h"
#include "materials/frm_mat_select.h"
#include "shell/calc_program.h"
#include "shell/settings.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

namespace {

// Keeps the window's position and size in the common settings under keys that start with the
// dialog's caption, and lays out the controls to fit the size. PlaceWindow takes either the stored
// size or one computed from the grid's columns and rows, then calls Layout. While it changes the
// size itself it holds m_NoResize true, so that a Layout call in between returns at once.
// SavePlacement writes, as whole twips, the four keys that RestorePlacement reads.
std::string Key(const std::string& caption, const char* name) { return caption + "\\MAT\\" + name; }

std::string Twips(double value) { return std::to_string(static_cast<long>(vbrt::Round(value))); }

}  // namespace

// Applies the position at once but leaves the size as text in m_SavedHeight and m_SavedWidth for
// PlaceWindow. The default position is the main window's left edge, half way down it: a top of
// 1000 and a height of 8000 give 5000.
bool frmMatSelect::RestorePlacement() {
    double left = 0, top = 0;
    if (CalcProgram* program = Common::Program()) {
        try {
            forms::Form& main = program->MainForm();
            left = main.Left();
            top = main.Top() + main.Height() / 2;
        } catch (const std::exception&) {
        }
    }
    const std::string storedLeft = Settings::GetCommonSetting(Key(DlgCaption, "SelMatLeft"), Twips(left));
    const std::string storedTop = Settings::GetCommonSetting(Key(DlgCaption, "SelMatTop"), Twips(top));
    if (vbrt::IsNumeric(storedLeft)) SetLeft(vbrt::Val(storedLeft));
    if (vbrt::IsNumeric(storedTop)) SetTop(vbrt::Val(storedTop));
    m_SavedHeight = Settings::GetCommonSetting(Key(DlgCaption, "SelMatHeight"), "0");
    m_SavedWidth = Settings::GetCommonSetting(Key(DlgCaption, "SelMatWidth"), "0");
    // "0" stands for a size that was not saved; one zero is enough to make PlaceWindow fit the
    // content.
    return vbrt::Val(m_SavedHeight) != 0 && vbrt::Val(m_SavedWidth) != 0;
}

void frmMatSelect::PlaceWindow(bool fitToContent) {
    // With fitToContent set, RestorePlacement is not called, so the position stays as it is too.
    if (!fitToContent && RestorePlacement()) {
        m_NoResize = true;
        SetWidth(vbrt::Val(m_SavedWidth));
        SetHeight(vbrt::Val(m_SavedHeight));
        m_NoResize = false;
        Layout();
        return;
    }
    double w = 0, h = 0;
    for (int c = 0; c < grdTable.Cols(); ++c) w += grdTable.ColWidth(c);
    for (int r = 0; r < grdTable.Rows(); ++r) h += grdTable.RowHeight(r);
    if (WindowState() == forms::vbMaximized) return;
    const double pixelX = forms::Screen().TwipsPerPixelX(), pixelY = forms::Screen().TwipsPerPixelY();
    m_NoResize = true;
    // Height() - ScaleHeight() is what the frame takes outside the client area.
    SetHeight(Toolbar1.Height() + m_FindBarHeight + h + (Height() - ScaleHeight()) + 18 * pixelY);
    SetWidth(Width() + w - ScaleWidth() + 47 * pixelX);
    const double screenPixelsHigh = forms::Screen().Height() / pixelY;
    // With 15 twips a pixel and 1080 pixels the limit is 10800 twips, or 720 pixels.
    if (Height() / 10 > screenPixelsHigh) SetHeight(10 * screenPixelsHigh);
    cboLang.SetLeft(ScaleWidth() - cboLang.Width() - 3 * pixelX);
    m_NoResize = false;
    Layout();
}

void frmMatSelect::SavePlacement() {
    if (WindowState() == forms::vbMinimized) return;
    Settings::SaveCommonSetting(Key(DlgCaption, "SelMatLeft"), Twips(Left()));
    Settings::SaveCommonSetting(Key(DlgCaption, "SelMatTop"), Twips(Top()));
    Settings::SaveCommonSetting(Key(DlgCaption, "SelMatHeight"), Twips(Height()));
    Settings::SaveCommonSetting(Key(DlgCaption, "SelMatWidth"), Twips(Width()));
}

void frmMatSelect::Layout() {
    if (m_NoResize || WindowState() == forms::vbMinimized) return;
    if (Height() < 2160) SetHeight(2160);
    if (Width() < 3600) SetWidth(3600);
    const double pixelX = forms::Screen().TwipsPerPixelX(), pixelY = forms::Screen().TwipsPerPixelY();
    if (Toolbar1.Buttons("Find").Value == 1) {
        picFind.SetWidth(Width());
        // Below 7000 twips the find bar's controls keep their last places.
        if (picFind.Width() >= 7000) {
            cboLook.SetWidth(picFind.Width() * 0.25);
            Label(1).SetLeft(cboLook.Left() + cboLook.Width() + 300);
            cboFind.SetLeft(Label(1).Left() + Label(1).Width() + 100);
            cboFind.SetWidth(picFind.Width() * 0.25);
            lblFind.SetLeft(cboFind.Left() + cboFind.Width() + 300);
            picCancel.SetLeft(picFind.Width() - picCancel.Width() - 15 * pixelX);
        }
    }
    cboLang.SetTop(Toolbar1.Top() + (Toolbar1.Height() - cboLang.Height()) / 2);
    grdTable.Move(3 * pixelX, Toolbar1.Top() + Toolbar1.Height() + m_FindBarHeight + 3 * pixelY,
                  ScaleWidth() - 6 * pixelX, std::max(0.0, ScaleHeight() - m_FindBarHeight - 6 * pixelY - Toolbar1.Height()));
    cboLang.SetLeft(ScaleWidth() - cboLang.Width() - 3 * pixelX);
    // The grid has moved under the cell editor, so the editor is closed.
    if (txtCellEdit.Visible()) {
        txtCellEdit.SetVisible(false);
        txtCellEdit.SetEnabled(false);
        txtCellEdit.SetTag("");
    }
}
