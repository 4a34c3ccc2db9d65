// frmIWnd: the log window ("Calculation Messages"). It shows the message log as coloured text,
// one line an entry, with a toolbar to save, print and clear the log and to open its help, and
// keeps its place and size per program (by default the lower half of the main window).
#pragma once

#include "forms/comctl.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/richtext.h"

class CInfoWnd;

class frmIWnd : public forms::Form {
public:
    frmIWnd();

    // Shows the log (closing and reopening a window already shown); false when the log is empty,
    // which leaves the window loaded and hidden.
    bool ShowMe(CInfoWnd& infoWnd, bool modal, bool showButtons);

    forms::ImageList ImageList1;
    forms::Toolbar Toolbar1;
    forms::RichTextBox txtLogs;
    forms::CommonDialog cmd;
    CInfoWnd* m_InfoWnd = nullptr;

    // The smallest size a person can give the window, in twips.
    static constexpr double kMinWidth = 4500;
    static constexpr double kMinHeight = 2160;

private:
    void SetCaptions();
    void RestorePosition();
    void PrintLog();
    void OnResized();
    void OnUnloaded();
    void OnButton(const std::string& key);
    void OnKey(int& keyCode);
};
