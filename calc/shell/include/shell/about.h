// frmAbout, the About box: the program's title, version and copyright from its version
// information and message file, the maker's web address, a legal notice in the message file's
// language, and a button that starts the system's information tool. frmScn, the scenario window:
// a small empty tool window that takes the configured fonts when it loads.
#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "win/types.h"

class frmAbout : public forms::Form {
public:
    frmAbout();

    // The system's information tool: HKLM "...\Shared Tools\MSINFO" PATH, else MSINFO32.EXE in
    // the folder of "...\Shared Tools Location" MSINFO; else (also when it does not start) the
    // box "System Information Is Unavailable At This Time".
    void StartSysInfo();
    // A string value of a key, opened for reading only; false (value "") when the key or the
    // value is missing.
    static bool GetKeyValue(HKEY root, const std::string& keyPath, const std::string& valueName, std::string& value);
    // The legal notice for a language code ("CZ"/"CS" Czech, "GR"/"DE" German, else English).
    static std::string Notice(const std::string& language);

    forms::Image Image1;
    forms::Label lblTitle;
    forms::Label lblVersion;
    forms::Label lblCopyright;
    forms::Label lblUrl;
    forms::ControlArray<forms::Line> Line1;
    forms::Label lblDisclaimer;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdSysInfo;

private:
    void FillTexts();
};

class frmScn : public forms::Form {
public:
    frmScn();
};
