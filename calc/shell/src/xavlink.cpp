// XavLink: the changed, linked, bad and locked variable lists and the state colours.

#include "shell/xavlink.h"

#include <array>
#include <vector>

#include "app_info.h"
#include "library_buffers.h"
#include "outside_libraries.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "vbrt/numbers.h"
#include "vbrt/strings.h"
#include "win/shell.h"
#include "xavlink/xavlink.h"
#include "xavlink_lists.h"

namespace XavLink {

namespace {

// Keeps the changed, linked, bad and locked variable names in lower case, and the nine state
// colours, for the whole process. ReadLinks rebuilds the changed and linked lists from a protocol
// as texts with commas around each name, so a search for ",a," finds a but not ab. The bad and
// locked lists are arrays counted from 1 that gain or lose one name at a time. The colours are
// read at the first GetVarColor and stay until ResetLinks.
std::string gChangedList;  // "" or ",name,name,"
std::string gLinkedList;   // "," then each name followed by ","
TextArray gBadList;
TextArray gLockedList;
std::array<int32_t, 9> gColors{};
bool gColorsRead = false;

struct ColorSetting {
    const char* name;
    int32_t defaultValue;
};
// The common settings of the slots, in slot order, with their defaults.
const ColorSetting kColorSettings[9] = {
    {"ChangedVarsColor", 0xFF00FF},
    {"LinkedVarsColorBackground", 0xC0FFC0},
    {"BadVarsColorText", 0x0000FF},
    {"OutVarsColorBackground", static_cast<int32_t>(0x8000000F)},  // button face
    {"OutVarsColorText", static_cast<int32_t>(0x80000008)},        // window text
    {"NormalVarsText", static_cast<int32_t>(0x80000008)},          // window text
    {"NormalVarsBackground", static_cast<int32_t>(0x80000005)},    // window background
    {"CriticalVarsBackground", 0x0000FF},
    {"InfoVarsText", 0xFF0000},
};

// Reads the nine settings; a text that is no number raises and leaves the table unread.
void ReadColors() {
    // Filling a local table keeps gColors from holding a mix of old and new colours when a setting
    // raises. The next GetVarColor then tries all nine again.
    std::array<int32_t, 9> colors{};
    for (size_t i = 0; i < colors.size(); ++i) {
        const ColorSetting& s = kColorSettings[i];
        colors[i] = vbrt::CLng(Settings::GetCommonSetting(s.name, std::to_string(s.defaultValue)));
    }
    gColors = colors;
    gColorsRead = true;
}

}  // namespace

void ReadLinks(const std::string& protocol) {
    // Without a protocol the lists of the previous one stay in place.
    if (protocol.empty()) return;
    std::string changed;
    Protocol::GetKeyWord(protocol, "Synchronize", "ChangedVars", changed);
    // "B,Cd" becomes ",b,cd,", so the first and last names are found by the same search as those
    // between.
    gChangedList = changed.empty() ? std::string() : "," + vbrt::LCase(changed) + ",";
    // GetLinkedFromList already ends each name with a comma, so only the leading one is added:
    // "A,B," becomes ",a,b,".
    gLinkedList = "," + vbrt::LCase(GetLinkedFromList(protocol));
}

std::string GetLinkedFromList(const std::string& protocol) {
    if (protocol.empty()) return {};
    std::string list;
    int32_t count = OUTSIDE(XavLink, Link_GetLinksFromCount)(protocol.c_str());
    // Goes from the last link to the first, so links A and B give "B,A,". A link whose code is 0
    // is left out.
    for (int32_t i = count; i >= 1; --i) {
        int32_t number = 0;
        double value = 0;
        int16_t code = 0;
        auto texts = LibraryBuffers::ReadWholeN<2>(
            {55, 255},
            [&](const std::array<char*, 2>& b) {
                return OUTSIDE(XavLink, Link_GetLinkFrom)(protocol.c_str(), static_cast<int16_t>(i), b[0], b[1], &number, &value);
            },
            &code);
        if (code == 0) continue;
        StringsUtils::TrimAtNul(texts[0]);
        list += texts[0] + ",";
    }
    return list;
}

int32_t GetVarColor(int slot) {
    if (!gColorsRead) ReadColors();
    if (slot < 0 || slot > 8) {
        AppInfo::ProgramMsgBox("Xavlink::GetVarColor....Bad Color Type!", MB_ICONEXCLAMATION);
        return 0;
    }
    return gColors[static_cast<size_t>(slot)];
}

bool AddToList(const std::string& name, TextArray& list) {
    std::string lower = vbrt::LCase(name);
    if (ListContains(lower, list)) return false;
    // An empty list has no upper bound to ask for; taking it as 0 puts the first name at place 1.
    long upper = list.Count() == 0 ? 0 : list.UBound();
    list.ReDim(1, upper + 1, true);
    list(upper + 1) = lower;
    return true;
}

bool RemoveFromList(const std::string& name, TextArray& list) {
    std::string lower = vbrt::LCase(name);
    if (list.Count() == 0) return false;
    for (long i = list.LBound(); i <= list.UBound(); ++i) {
        if (list(i) != lower) continue;
        // The names behind the found one move down a place and the spare last place is cut off: a,
        // b, c without b becomes a, c.
        for (long j = i; j < list.UBound(); ++j) list(j) = list(j + 1);
        list.ReDim(list.LBound(), list.UBound() - 1, true);
        // One hit is enough, since AddToList lets no name in twice.
        return true;
    }
    return false;
}

bool ListContains(const std::string& name, const TextArray& list) {
    std::string lower = vbrt::LCase(name);
    for (long i = list.LBound(); i <= list.UBound(); ++i)
        if (list(i) == lower) return true;
    return false;
}

bool AddBadVar(const std::string& name) { return AddToList(name, gBadList); }
bool RemoveBadVar(const std::string& name) { return RemoveFromList(name, gBadList); }
bool IsBadVar(const std::string& name) { return ListContains(name, gBadList); }
bool AddLockedVar(const std::string& name) { return AddToList(name, gLockedList); }
bool RemoveLockedVar(const std::string& name) { return RemoveFromList(name, gLockedList); }
bool IsLockedVar(const std::string& name) { return ListContains(name, gLockedList); }

bool ClearBadVars() {
    gBadList.Erase();
    return true;
}

void ResetLinks() {
    gChangedList.clear();
    gLinkedList.clear();
    gBadList.Erase();
    gLockedList.Erase();
    gColors = {};
    // With the flag cleared, the next GetVarColor reads the settings again, so colours changed in
    // the meantime take effect.
    gColorsRead = false;
}

namespace detail {
// The lists are in lower case and the search is exact, so the key must be in lower case too;
// SetVarControlState makes ",fy," from "Fy".
bool InChangedList(const std::string& key) { return gChangedList.find(key) != std::string::npos; }
bool InLinkedList(const std::string& key) { return gLinkedList.find(key) != std::string::npos; }
}  // namespace detail

}  // namespace XavLink
