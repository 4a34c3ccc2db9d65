// The main window's start-up switches and window settings: the program switches of
// Rotacalc.ini, the SavePos setting behind the Tools menu's check mark, and the number rules
// by which the settings texts are read.
#pragma once

#include <cstdint>
#include <string>

class frmMain;

namespace ModuleSettings {

// SavePos is "1" or empty (missing): the window's place is kept in the protocol.
bool IsSavePosEnabled();
void WriteSavePos(bool on);
// Stores the check mark of the Tools menu's item (the program's shutdown calls it).
void SaveSavePos(frmMain& form);

}  // namespace ModuleSettings

namespace RotacalcSettings {

// Rotacalc.ini in the program folder.
std::string IniPath();
// A switch of [Settings] that is on only for the text "1" exactly.
bool Switch(const std::string& key);
// The setting Special: the number at the start of the trimmed text, to the nearest whole
// number (halves to even); 0 when it starts with no number or lies outside -32768..32767.
int16_t SpecialFromText(const std::string& text);
// A window setting: the largest whole number not above the number at the start of the text
// (leading blanks skipped; 0 without a number), in 32 bits.
long WindowValue(const std::string& text);

}  // namespace RotacalcSettings
