// The section-type menu of the beam: the standard-section data files offered for the language
// and standard, read from the menu files of the databases (CBF\MENU.<lang>.<std>, and
// CBF\MENU.000 of the user's database), and the wizard's part-type rule for a view. The language
// is the calculation's or the one that stands in for it among a folder's menu files
// (LanguageCodes::Available); an empty standard is ISO, or ANS for inch units.
#pragma once

#include <string>
#include <vector>

namespace forms {
class ComboBox;
}

namespace MultiCBF {

// The data-file key of each menu entry, in the order the entries were added to the combo.
const std::vector<std::string>& KeyList();
// The prefix of the database the menu was read for ("XavData|" after a fill; empty before the
// first fill and in a standalone start).
const std::string& DatabasePrefix();

// Fills the combo and the key list: a third database of the calculation's data-file key first,
// then XavData, then UserData. With no entry at all: "ERROR: Cannot set Standard files! No section
// types SECTION in FILES." naming the menu files looked for. The
// entry of the calculation's data-file key is selected. Entries are appended to what the combo
// holds unless clear is set (the beam keeps its own-section entry 0).
void FillMenuCombo(forms::ComboBox& combo, const std::string& section, bool clear);
// Appends the entries of one menu file's section; count grows by the entries added.
void ReadMenuSection(forms::ComboBox& combo, const std::string& section, const std::string& path, int& count,
                     const std::string& prefix);

// Forgets the key list and the prefix (tests).
void ResetMenu();

}  // namespace MultiCBF

namespace Settings {

// False for the view "CALC" and for views ending in "_FM" or "_FP" (case-sensitive).
bool ViewAllowsPartType(const std::string& viewKey);

}  // namespace Settings
