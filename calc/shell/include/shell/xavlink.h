// XavLink: the link state of a calculation's variables: the variables changed by the host's
// synchronisation and those linked from other calculations (read from the protocol and the link
// library), the variables the last calculation found bad and the locked outputs, and the nine
// state colours (common settings, read once) shown on the input controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/strings_utils.h"

namespace forms {
class Control;
}

namespace XavLink {

// Colour slots of GetVarColor.
enum VarColorSlot {
    kChangedVarsColor = 0,           // fore colour of a changed variable
    kLinkedVarsColorBackground = 1,  // back colour of a linked variable
    kBadVarsColorText = 2,           // fore colour of a bad variable
    kOutVarsColorBackground = 3,     // back colour of a locked variable
    kOutVarsColorText = 4,           // fore colour of a locked variable
    kNormalVarsText = 5,             // fore colour of any other variable
    kNormalVarsBackground = 6,       // back colour of any other variable
    kCriticalVarsBackground = 7,
    kInfoVarsText = 8,
};

// Fills the changed list ([Synchronize] ChangedVars) and the linked list (link library) of the
// protocol's calculation; nothing for an empty name.
void ReadLinks(const std::string& protocol);
// The linked names read from the link library, last entry first, each followed by ",".
std::string GetLinkedFromList(const std::string& protocol);

// Shows the variable's state on its input control (Locked, TabStop, SelLength, ForeColor,
// BackColor); locked and bad default to the variable's place in the locked and bad lists and
// update those lists. True when the variable is changed or linked.
bool SetVarControlState(const std::string& name, forms::Control& control, std::optional<bool> locked = {},
                        std::optional<bool> bad = {});

// The colour of a slot 0..8 (a colour reference, system colours 0x800000nn included). Any other
// slot shows a warning and gives 0. A setting that is not a number raises Type mismatch and the
// table is read again at the next call.
int32_t GetVarColor(int slot);

bool AddBadVar(const std::string& name);
bool RemoveBadVar(const std::string& name);
bool IsBadVar(const std::string& name);
bool AddLockedVar(const std::string& name);
bool RemoveLockedVar(const std::string& name);
bool IsLockedVar(const std::string& name);
// Empties the bad list; always true.
bool ClearBadVars();

// The lists of names: the name is lower-cased first, comparisons are exact. Add answers false
// when the name is listed already; remove answers false when it is not listed.
bool AddToList(const std::string& name, TextArray& list);
bool RemoveFromList(const std::string& name, TextArray& list);
bool ListContains(const std::string& name, const TextArray& list);

// Forgets the lists and the colour table, as a new run of the program would (tests).
void ResetLinks();

}  // namespace XavLink
