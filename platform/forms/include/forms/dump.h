// The control tree of a form as text, one control a line, each under its container: name (and
// index), kind, position and size in twips, what is hidden or disabled, a font other than the
// form's, and the texts a person sees (Caption, Text, Value, the list's items and selection). Tests and UI scripts ("dump")
// read what a form shows without a screen.
#pragma once

#include <string>

namespace forms {

class Form;

// The form's line ("frmAbout "About ..." 0,0 7020x4425 visible"), then its controls indented
// by two blanks per container level, in creation order. Reading it loads the form.
std::string DumpControlTree(Form& form);

}  // namespace forms
