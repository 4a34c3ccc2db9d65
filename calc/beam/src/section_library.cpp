// The data library's calls that only the beam makes, bound by name in the library the shell
// loaded, next to the shell's own wrappers.

#include "beam/section_library.h"

#include <vector>

#include "forms/controls.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "shell/strings_utils.h"
#include "shell/xavcbf.h"

namespace {

// An entry of the data library the shell's wrappers call (not a copy loaded apart, whose data
// handles differ once the shell loads the library again); null when it is not there.
template <class F>
F Entry(const char* name) {
    // The cast checks nothing: F must match the library function's real signature, and callers
    // must test for null before calling.
    return reinterpret_cast<F>(XavCBF::Entry(name));
}

int32_t Handle() { return Common::GlobalDataHandle; }

// A text the library writes into a blank buffer; empty when the call fails.
template <class Call>
std::string ReadText(Call call) {
    // The room grows fourfold from 256 to 1048576 characters, seven tries at most. The call is
    // repeated in full for each size, so it must be one that can be made again without side
    // effects.
    for (size_t room = 256; room <= (size_t{1} << 20); room *= 4) {
        std::vector<char> buffer(room + 1, ' ');
        // The extra last character stops a reader at the buffer's end. It is left out of the text
        // below, so it is not mistaken for the library's own terminator.
        buffer[room] = '\0';
        if (call(buffer.data()) != 1) return {};
        std::string text(buffer.data(), room);
        if (text.find('\0') == std::string::npos) continue;  // did not fit
        StringsUtils::TrimAtNul(text);
        return text;
    }
    return {};
}

using IndexOut = int16_t (*)(int32_t, int32_t*);
using TextAt = int16_t (*)(int32_t, int32_t, char*);

// Zero stands for a missing entry and for a failed call alike, so loops running from 1 to the
// count simply do nothing.
int Count(const char* name) {
    auto f = Entry<IndexOut>(name);
    int32_t value = 0;
    return f && f(Handle(), &value) == 1 ? value : 0;
}

std::string TextOf(const char* name, int index) {
    auto f = Entry<TextAt>(name);
    if (!f) return {};
    return ReadText([&](char* buffer) { return f(Handle(), index, buffer); });
}

}  // namespace

// The call's status is not looked at: index starts at 0, and callers take only values above 0 as a
// variable that was found.
int SectionLibrary::VarIndex(const std::string& name) {
    int16_t index = 0;
    XavCBF::GetVarIndex(Common::GlobalDataHandle, index, name);
    return index;
}

// The index is narrowed to 16 bits for the wrapper, so it must not exceed 32767. For zero or less
// the library is not asked and the value is empty.
std::string SectionLibrary::VarValue(int index) {
    std::string value;
    if (index > 0) XavCBF::GetVarValue(Common::GlobalDataHandle, static_cast<int16_t>(index), value);
    return value;
}

// The check lets the result of VarIndex be passed on directly, even when the name was not found.
std::string SectionLibrary::VarType(int index) { return index > 0 ? TextOf("Cbf_GetVarType", index) : ""; }
int SectionLibrary::KeyVarCount() { return Count("Cbf_GetKeyVarCount"); }
std::string SectionLibrary::KeyVarName(int i) { return TextOf("Cbf_GetKeyVarName", i); }
std::string SectionLibrary::KeyVarValue(int i) { return TextOf("Cbf_GetKeyVarValue", i); }

int SectionLibrary::PartCount() {
    int16_t count = 0;
    XavCBF::GetPartCount(Common::GlobalDataHandle, count);
    return count;
}

// The current part is state held behind the shared data handle: the key values read afterwards
// belong to this row until another is set.
void SectionLibrary::SetCurrentPart(int row) { XavCBF::SetCurrPartIdx(Common::GlobalDataHandle, static_cast<int16_t>(row)); }

std::string SectionLibrary::CurrentPartKey() {
    auto f = Entry<int16_t (*)(int32_t, char*)>("Cbf_GetCurrPartKey");
    if (!f) return {};
    return ReadText([&](char* buffer) { return f(Handle(), buffer); });
}

// Does nothing when the library lacks the entry, and the call's status is not passed on.
void SectionLibrary::SetCurrentPartKey(const std::string& key) {
    if (auto f = Entry<int16_t (*)(int32_t, const char*)>("Cbf_SetCurrPartKey")) f(Handle(), key.c_str());
}

// Count serves here because this entry has the same form, one number written through a pointer; 0
// therefore also means that no index could be read.
int SectionLibrary::CurrentPartIndex() { return Count("Cbf_GetCurrPartIdx"); }

void SectionLibrary::WriteSectionVars(const std::string& protocol) {
    const int count = Count("Cbf_GetVarCount");
    for (int i = 1; i <= count; ++i) {
        const std::string name = TextOf("Cbf_GetVarName", i);
        // A variable whose name cannot be read is left out, and the loop goes on with the next.
        if (name.empty()) continue;
        std::string unit;
        // The unit is asked for by the index the name resolves to, the value by the position i.
        XavCBF::GetVarUnit(Common::GlobalDataHandle, static_cast<int16_t>(VarIndex(name)), unit);
        Protocol::PutDataParam(protocol, name, VarValue(i), unit);
    }
}

void SectionLibrary::SetVarValue(const std::string& name, const std::string& value) {
    const int index = VarIndex(name);
    auto f = Entry<int16_t (*)(int32_t, int32_t, const char*, int32_t*)>("Cbf_SetVarValue");
    int32_t result = 0;
    // An unknown name or a missing entry leaves the data unchanged without telling the caller;
    // result is only there because the call needs a place to write to.
    if (index > 0 && f) f(Handle(), index, value.c_str(), &result);
}

std::string SectionLibrary::VarValueByName(const std::string& name) { return VarValue(VarIndex(name)); }

void SectionLibrary::SetDataFile(const std::string& key) { XavCBF::SetDataFile(Common::GlobalDataHandle, key); }
void SectionLibrary::SetStandard(const std::string& standard) { XavCBF::SetStandard(Common::GlobalDataHandle, standard); }
void SectionLibrary::SetLanguage(const std::string& language) { XavCBF::SetLanguage(Common::GlobalDataHandle, language); }

std::string SectionLibrary::KeyWord(const std::string& name) {
    std::string value;
    // Any status but 1 gives an empty text, even if something was written to value.
    return XavCBF::GetKeyWord(Common::GlobalDataHandle, name, value, 0) == 1 ? value : "";
}

int SectionLibrary::VarCount() { return Count("Cbf_GetVarCount"); }
std::string SectionLibrary::VarName(int index) { return TextOf("Cbf_GetVarName", index); }
std::string SectionLibrary::VarSymbol(int index) { return TextOf("Cbf_GetVarSymbol", index); }
std::string SectionLibrary::VarDescript(int index) { return TextOf("Cbf_GetVarDescript", index); }

std::string SectionLibrary::VarUnit(int index) {
    std::string unit;
    if (index > 0) XavCBF::GetVarUnit(Common::GlobalDataHandle, static_cast<int16_t>(index), unit);
    return unit;
}

// The list is emptied even when the variable has no values, so entries of an earlier variable do
// not stay behind.
void SectionLibrary::FillVarList(forms::ComboBox& list, const std::string& name) {
    const int16_t handle = Common::GlobalDataHandle;
    // Both start at 0, so a call that writes nothing leads to an empty list. List items count from
    // 1.
    int16_t index = 0, count = 0;
    XavCBF::GetVarIndex(handle, index, name);
    XavCBF::GetVarListCount(handle, index, count);
    list.Clear();
    for (int16_t k = 1; k <= count; ++k) {
        std::string item;
        XavCBF::GetVarListItem(handle, index, k, item);
        // The mark is replaced by a space and not removed, so the item keeps its length: ">40"
        // becomes " 40".
        if (!item.empty() && item[0] == '>') item[0] = ' ';
        list.AddItem(item);
    }
}
