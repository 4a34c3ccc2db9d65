// Link variables of the beam: names, states and their colours on the input boxes.

#include "beam/link_vars.h"

#include <cstdint>

#include "forms/form.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "shell/xavlink.h"
#include "vbrt/strings.h"
#include "win/modules.h"

namespace XavLink {

// Marks the input boxes of the beam window that belong to link variables, and edits the protocol
// that links are kept in. The Show functions walk a table of boxes, build each variable's name
// with LinkVarName from the table key and the current item's number, and hand name and control to
// XavLink. GetLinkState looks a name up in the protocol and returns two bits: 1 when it is listed
// as changed, 2 when it is in the linked-from list, so 3 means both. Both lists are put in lower
// case but the name is compared as given, so callers need the lower-case form that LinkVarName
// makes.
int16_t GetLinkState(const std::string& protocol, const std::string& name) {
    std::string changed;
    Protocol::GetKeyWord(protocol, "Synchronize", "ChangedVars", changed);
    const std::string wrapped = "," + name + ",";
    int16_t state = 0;
    if (!changed.empty() && ("," + vbrt::LCase(changed) + ",").find(wrapped) != std::string::npos) state |= 1;
    if (("," + vbrt::LCase(GetLinkedFromList(protocol))).find(wrapped) != std::string::npos) state |= 2;
    return state;
}

int16_t GetLinkVarCount() { return 0; }

}  // namespace XavLink

namespace Module1 {

namespace {

// Ties a variable's key to the control that shows it. The index here picks a member of a control
// array, and is not the number of the element, support or load.
struct Box {
    const char* key;
    const char* control;
    int index;  // -1: not a control array
};

//                                     key    control    index
constexpr Box kElementBoxes[] = {{"L",  "ComboL", -1}, {"E",  "TextE",  -1}, {"G",  "TextG",  -1},
                                 {"ro", "TextRo", -1}, {"S",  "TextS",  -1}, {"Wx", "TextWo", 0},
                                 {"Wy", "TextWo", 1},  {"Jx", "TextJ",  0},  {"Jy", "TextJ",  1},
                                 {"Wk", "TextWk", -1}, {"Jk", "TextJk", -1}};
constexpr Box kSupportBoxes[] = {{"PXrel", "TextPx", -1}};
constexpr Box kLoadBoxes[] = {{"ZXrel", "TextZx", -1}, {"ZF0", "TextF", 0}, {"ZF1", "TextF", 1},
                              {"ZF2", "TextF", 2},     {"ZM0", "TextM", 0}, {"ZM1", "TextM", 1},
                              {"ZM2", "TextM", 2},     {"ZQ0", "TextQ", 0}, {"ZQ1", "TextQ", 1}};

template <size_t N>
void Show(forms::Form& main, const Box (&boxes)[N], int index) {
    // A box that the form does not have is skipped, so a table may name more controls than are
    // present. The index passed in goes only into the variable's name: "Wy" for element 2 becomes
    // "wy_2", while its control is still TextWo(1).
    for (const Box& b : boxes)
        if (forms::Control* control = main.TryFindControl(b.control, b.index))
            XavLink::SetVarControlState(LinkVarName(b.key, index), *control, false);
}

}  // namespace

std::string LinkVarName(const std::string& key, int index) { return vbrt::LCase(key + "_" + std::to_string(index)); }

void ShowElementLinkColours(forms::Form& main, const BeamModel& model) { Show(main, kElementBoxes, model.CurrentElement); }
void ShowSupportLinkColours(forms::Form& main, int currentSupport) { Show(main, kSupportBoxes, currentSupport); }
void ShowLoadLinkColours(forms::Form& main, int currentLoad) { Show(main, kLoadBoxes, currentLoad); }

}  // namespace Module1

namespace Protocol {

void EraseKeyWord(const std::string& protocol, const std::string& section, const std::string& key) {
    // The library handle is static, so loading is tried once in a run and a failed load is
    // remembered too. Without the library or its export the call does nothing.
    static HMODULE library = Common::LoadCommonLibrary("XavComm.dll");
    using Put = int16_t (*)(const char*, const char*, const char*, const char*);
    auto put = library ? reinterpret_cast<Put>(GetProcAddress(library, "Com_PutKeyWord")) : nullptr;
    if (put) put(protocol.c_str(), section.c_str(), key.c_str(), nullptr);
}

}  // namespace Protocol
