// frmInputError: the input error dialog of a calculation's input check: two lines of text (the
// error and its explanation), OK and Help. It is modal: the main window is disabled exactly
// while it is shown; F1 acts as Help and no other key reaches its controls.
#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"

class frmInputError : public forms::Form {
public:
    frmInputError();

    // Shows the two lines modally with the help topic of the program's help file; returns when
    // the dialog is closed.
    void ShowMe(const std::string& helpString, const std::string& firstLine, const std::string& secondLine);

    forms::Image Image1;
    forms::ControlArray<forms::Label> lblInfo;
    forms::ControlArray<forms::Line> Line1;
    forms::CommandButton cmdOk;
    forms::CommandButton cmdHelp;

private:
    std::string helpTopic_;
};
