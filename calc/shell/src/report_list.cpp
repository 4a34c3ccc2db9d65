// RepList: the report list of the HTML report: entries from REPORTS.INI with message references,
// disabled by standard or scenario conditions, the Ok and Cancel actions, the colour check box.

#include "shell/html_report.h"

#include <algorithm>

#include "forms/keys.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "shell/ui_pending.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace {

// Shows the report list for one program and gives back the path of the chosen report.
// GetSelectedReport loads the form, which runs FormLoad to fill the list from the program's
// section of REPORTS.INI, then either accepts the selected entry at once or shows the form
// modally. OkAction and CancelAction leave their outcome in result_ and path_ and hide the form,
// which lets GetSelectedReport go on. An entry's grey text colour is the only record that it is
// disabled.
constexpr int kKeyF1 = 112;
constexpr int kKeyEnter = 13;

}  // namespace

RepList::RepList()
    : forms::Form("RepList"),
      lsvReports(*this, "lsvReports"),
      ImageList1(*this, "ImageList1"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel"),
      chkUseColors(*this, "chkUseColors"),
      lblDescription(*this, "lblDescription") {
    lsvReports.Move(120, 120, 5055, 2535);
    lsvReports.SetSmallIcons(&ImageList1);
    lsvReports.AddColumn(1, "", "", lsvReports.Width() - 60);
    lblDescription.Move(120, 2760, 5055, 615);
    lblDescription.SetBorderStyle(1);
    chkUseColors.Move(120, 3480, 3000, 255);
    cmdOK.Move(2400, 3840, 1335, 375);
    cmdCancel.Move(3840, 3840, 1335, 375);
    cmdCancel.SetCancel(true);

    OnLoad = [this] { FormLoad(); };
    OnQueryUnload = [this](int& cancel, int mode) {
        if (mode == forms::vbFormControlMenu) {
            // The close box hides the form instead and counts as a cancel.
            cancel = 1;
            result_ = false;
            Hide();
        }
    };
    // The colour choice is stored only when the form unloads; OkAction hands it to the report
    // straight away.
    OnUnload = [this](int&) {
        result_ = false;
        Settings::SaveCommonSetting("HTML\\UseColor", chkUseColors.Value() == forms::vbChecked ? "1" : "0");
    };
    OnKeyDown = [](int& keyCode, int&) {
        if (keyCode == kKeyF1) Tools0::ShowHelpContents();
    };
    cmdOK.OnClick = [this] { OkAction(); };
    cmdCancel.OnClick = [this] { CancelAction(); };
    // Double click and Enter bypass the button, so OkAction itself checks whether the button is
    // enabled.
    lsvReports.OnDblClick = [this] { OkAction(); };
    lsvReports.OnKeyPress = [this](int& keyAscii) {
        if (keyAscii == kKeyEnter) OkAction();
    };
    lsvReports.OnItemClick = [this](forms::ListItem& item) { ItemClick(item); };
}

// The path is the folder of REPORTS.INI plus the entry's PATH_ value, and counts only when the
// result is true. With forced, a quiet run or a single entry nothing is shown; if that entry is
// grey, OkAction refuses it and the result stays false.
bool RepList::GetSelectedReport(std::string& path, bool forced) {
    result_ = false;
    Load();
    if (forced || Common::GlobalQuiet || count_ == 1)
        OkAction();
    else
        Show(forms::vbModal);
    size_t slash = iniFile_.rfind('\\');
    path = (slash == std::string::npos ? std::string() : iniFile_.substr(0, slash + 1)) + path_;
    return result_;
}

bool RepList::IsEntryEnabled(int index) { return lsvReports.ListItems(index).ForeColor != forms::vbGrayText; }

void RepList::FormLoad() {
    // The form's own design properties (setting them loads a form, so they are set here).
    Move(0, 0, 5400, 4800);
    SetBorderStyle(forms::vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(2);  // centre of the screen
    // The form sees keys before its controls do, so F1 opens the help wherever the focus is.
    SetKeyPreview(true);
    iniFile_ = Common::GetDatabaseFile(false, false, "Report\\REPORTS.INI");
    try {
        FontSetting::ApplyFonts(*this, false);
    } catch (const std::exception&) {
    }
    cmdOK.SetCaption(MultiMsg::GetReportMessage(0));
    cmdCancel.SetCaption(MultiMsg::GetReportMessage(1));
    SetCaption(MultiMsg::GetReportMessage(2));
    chkUseColors.SetCaption(MultiMsg::GetReportMessage(3));
    chkUseColors.SetValue(Settings::GetCommonSetting("HTML\\UseColor", "") == "0" ? forms::vbUnchecked
                                                                                    : forms::vbChecked);

    const std::string section = Common::RequireProgram().ProgramKey();
    lsvReports.Clear();
    // Entries are numbered from 1 without gaps: with NAME_1, NAME_2 and NAME_4 the list ends after
    // the second.
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        std::string name = ini::ReadString(iniFile_, section, "NAME_" + number, "");
        if (name.empty()) break;
        try {
            name = ResolveReference(name);
            forms::ListItem& item = lsvReports.Add(n, "", name, 0, 1);
            // An entry without a description shows its resolved name instead.
            item.ToolTipText = ResolveReference(ini::ReadString(iniFile_, section, "DESCRIPTION_" + number, name));
            std::string standards = ini::ReadString(iniFile_, section, "STD_" + number, "");
            // The standard is looked for as a substring, ignoring case: "STD_1=DIN,EN" admits
            // "en". An empty list admits every standard.
            if (!standards.empty() && vbrt::UCase(standards).find(vbrt::UCase(Common::GlobalStandard)) == std::string::npos) {
                item.ForeColor = forms::vbGrayText;
                continue;
            }
            std::string scenario = ini::ReadString(iniFile_, section, "SCN_" + number, "");
            // Reached only when the standard fits; a scenario condition that does not hold greys
            // the entry as well.
            if (!scenario.empty() && !HTML::AllConditionsTrue(scenario)) item.ForeColor = forms::vbGrayText;
        } catch (const std::exception&) {
        }
    }
    count_ = lsvReports.Count();

    // The column is at least the list's width less 60 (5055 gives 4995) and grows to the longest
    // name.
    double width = lsvReports.Width() - 60;
    for (int i = 1; i <= count_; ++i) width = std::max(width, TextWidth(lsvReports.ListItems(i).Text));
    lsvReports.ColumnHeaders(1).Width = width;

    if (count_ > 0) {
        lsvReports.SetSelectedItem(1);
        lblDescription.SetCaption(lsvReports.ListItems(1).ToolTipText);
    }
    // Only a selection is asked for here; ItemClick also looks at the colour, and OkAction checks
    // it again.
    cmdOK.SetEnabled(count_ > 0 && lsvReports.SelectedItem() != nullptr);
}

void RepList::OkAction() {
    if (!cmdOK.Enabled()) return;
    forms::ListItem* selected = lsvReports.SelectedItem();
    if (!selected) return;
    // A grey entry only beeps: the form stays open and result_ is untouched.
    if (selected->ForeColor == forms::vbGrayText) {
        Common::BeepUnlessQuiet();
        return;
    }
    result_ = true;
    // The item's index picks the PATH_ key, so the list must keep the file's order; sorting it
    // would pair names with other reports' paths.
    path_ = ini::ReadString(iniFile_, Common::RequireProgram().ProgramKey(), "PATH_" + std::to_string(selected->Index),
                            "");
    HTML::SetUseColors(chkUseColors.Value() == forms::vbChecked);
    // Hiding ends the modal Show but keeps the form loaded. Unloading here would run OnUnload,
    // which clears result_ before GetSelectedReport returns it.
    Hide();
}

void RepList::CancelAction() {
    result_ = false;
    Hide();
}

void RepList::ItemClick(forms::ListItem& item) {
    lblDescription.SetCaption(item.ToolTipText);
    cmdOK.SetEnabled(item.ForeColor != forms::vbGrayText);
}

// A text with a brace is replaced as a whole by the numbered message: for "Report {12}" Val reads
// "12}" as 12, and message 12 is returned without the word before it.
std::string RepList::ResolveReference(const std::string& value) const {
    size_t brace = value.find('{');
    if (brace == std::string::npos) return value;
    return MultiMsg::GetReportMessage(vbrt::CInt(vbrt::Val(value.substr(brace + 1))));
}
