// The beam's link variables: a value's protocol key in lower case, "_" and the index of its
// element (from 1), support or load (from 0). Their state (changed by the host, linked from
// another calculation, both, none) is shown on the main window's input boxes.
#pragma once

#include <string>

#include "beam/beam_model.h"

namespace forms {
class Form;
}

namespace XavLink {

// 1 changed ([Synchronize] ChangedVars), 2 linked from another calculation, 3 both, 0 neither;
// the name is compared as given (callers pass it in lower case).
int16_t GetLinkState(const std::string& protocol, const std::string& name);
// The number of variables marked bad; the beam never marks one, so 0.
int16_t GetLinkVarCount();

}  // namespace XavLink

namespace Module1 {

// "l_3", "pxrel_0", "zf2_1": the key in lower case, "_" and the index.
std::string LinkVarName(const std::string& key, int index);

// The state of the current element's, support's or load's variables on their boxes of the main
// window (ComboL, TextE, TextG, TextRo, TextS, TextWo(0/1), TextJ(0/1), TextWk, TextJk; TextPx;
// TextZx, TextF(0..2), TextM(0..2), TextQ(0/1)); a box the window lacks is skipped.
void ShowElementLinkColours(forms::Form& main, const BeamModel& model);
void ShowSupportLinkColours(forms::Form& main, int currentSupport);
void ShowLoadLinkColours(forms::Form& main, int currentLoad);

}  // namespace Module1

namespace Protocol {

// Removes a key from a protocol section (the protocol library's put with a null value).
void EraseKeyWord(const std::string& protocol, const std::string& section, const std::string& key);

}  // namespace Protocol
