// Protocol: wrappers of the protocol library's Com_ functions with blank-filled buffers that
// grow until a value fits, the cut of every result, the data-changed mark, and the two
// section operations of Common built on them.

#include "shell/protocol.h"

#include <cerrno>
#include <exception>
#include <utility>
#include <vector>

#include "library_buffers.h"
#include "outside_libraries.h"
#include "shell/strings_utils.h"
#include "vbrt/numbers.h"
#include "xavcomm/xavcomm.h"

namespace Protocol {

namespace {

// Wraps the protocol library's calls so that callers work with std::string and protocol names.
// Each library call goes through OUTSIDE; if the library is missing it answers 0 and leaves its
// buffers unchanged. Text reads other than GetWholeProtocol hand ReadWhole a lambda that makes the
// call, and get back the cut text. A protocol is addressed by its name: OpenProtocol can produce
// that name, and it also clears the data-changed mark that PutDataParam sets. The two functions in
// Common use the same calls on whole sections.
bool gDataChanged = false;  // the data-changed mark of the process

// Rooms of 25 characters for a protocol name made by the library.
constexpr size_t kNameRoom = 25;

std::vector<char> BlankBuffer(size_t room) { return LibraryBuffers::Blank(room); }

template <class Read>
std::string ReadWhole(size_t base, Read read, int16_t* code = nullptr) {
    return LibraryBuffers::ReadCut(base, read, code);
}

// Texts that read as numbers with equal values count as the same value.
bool SameValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    // Numbers written differently still match: "05" equals "5". If a conversion throws, the texts
    // count as different.
    try {
        if (vbrt::IsNumeric(a) && vbrt::IsNumeric(b)) return vbrt::CDbl(a) == vbrt::CDbl(b);
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace

void OpenProtocol(std::string& name) {
    // One mark serves the whole process, so opening any protocol makes PutDataParam compare again.
    gDataChanged = false;
    try {
        // An empty name gets a blank buffer the library can write a new name into; a given name is
        // handed over as a terminated copy.
        std::vector<char> buffer = name.empty() ? BlankBuffer(kNameRoom) : std::vector<char>(name.begin(), name.end());
        buffer.push_back('\0');
        OUTSIDE(XavComm, Com_OpenProtocol)(buffer.data());
        // The last byte is the terminator added above; a shorter name made by the library is cut
        // at its own NUL.
        std::string text(buffer.data(), buffer.size() - 1);
        StringsUtils::TrimAtNul(text);
        name = text;
    } catch (const std::exception&) {
    }
}

bool ProtocolExists(const std::string& name) { return OUTSIDE(XavComm, Com_IsProtocolExists)(name.c_str()) == 1; }

std::string GetReadError(const std::string& name) {
    int16_t code = 0;
    std::string why = ReadWhole(100, [&](char* b) { return OUTSIDE(XavComm, Com_GetReadError)(name.c_str(), b); }, &code);
    return code == 1 ? why : std::string();
}

void CloseProtocol(const std::string& name) { OUTSIDE(XavComm, Com_CloseProtocol)(name.c_str()); }

void EraseProtocol(const std::string& name) { OUTSIDE(XavComm, Com_EraseProtocol)(name.c_str()); }

void CopyProtocol(const std::string& source, std::string& destination) {
    std::vector<char> buffer =
        destination.empty() ? BlankBuffer(kNameRoom) : std::vector<char>(destination.begin(), destination.end());
    buffer.push_back('\0');
    OUTSIDE(XavComm, Com_CopyProtocol)(source.c_str(), buffer.data());
    std::string text(buffer.data(), buffer.size() - 1);
    StringsUtils::TrimAtNul(text);
    destination = text;
}

std::string GetWholeProtocol(const std::string& name) {
    int32_t length = 0;
    // With a null buffer the call only reports the size needed, terminator included.
    OUTSIDE(XavComm, Com_GetWholeProtocol)(name.c_str(), nullptr, &length);
    // Another process may change the protocol between the two calls: ask again until it fits.
    for (int attempt = 0; length > 0 && attempt < 8; ++attempt) {
        // The call overwrites length, so room keeps the buffer's real size. If the buffer has 100
        // bytes and the call reports 140 with code 0, the loop comes round again with a buffer of
        // 140.
        int32_t room = length;
        std::vector<char> buffer(static_cast<size_t>(room), ' ');
        int16_t rc = OUTSIDE(XavComm, Com_GetWholeProtocol)(name.c_str(), buffer.data(), &length);
        if (rc != 0 || length <= room) return std::string(buffer.data(), static_cast<size_t>(room - 1));
    }
    return {};
}

int16_t SetWholeProtocol(const std::string& name, const std::string& text) {
    return OUTSIDE(XavComm, Com_SetWholeProtocol)(name.c_str(), text.c_str());
}

// Opens a batch of changes that the destructor closes if End was not called, so an early return
// cannot leave it open.
ChangeBatch::ChangeBatch(std::string name) : name_(std::move(name)) {
    open_ = OUTSIDE(XavComm, Com_BeginChanges)(name_.c_str()) == 1;
}

ChangeBatch::~ChangeBatch() {
    if (open_) OUTSIDE(XavComm, Com_EndChanges)(name_.c_str());
}

bool ChangeBatch::End() {
    if (!open_) return true;
    // Cleared first so that the destructor does not end the batch a second time.
    open_ = false;
    // A non-zero errno after a failure then comes from this call and not from an earlier one.
    errno = 0;
    return OUTSIDE(XavComm, Com_EndChanges)(name_.c_str()) == 1;
}

int16_t GetKeyList(const std::string& name, const std::string& section, std::string& list) {
    int16_t code = 0;
    list = ReadWhole(255, [&](char* b) { return OUTSIDE(XavComm, Com_GetKeyList)(name.c_str(), section.c_str(), b); }, &code);
    return code;
}

int16_t GetKeyWord(const std::string& name, const std::string& section, const std::string& key, std::string& value) {
    int16_t code = 0;
    value = ReadWhole(255, [&](char* b) { return OUTSIDE(XavComm, Com_GetKeyWord)(name.c_str(), section.c_str(), key.c_str(), b); },
                      &code);
    return code;
}

// Leaves the data-changed mark alone; only PutDataParam compares values and sets it.
int16_t PutKeyWord(const std::string& name, const std::string& section, const std::string& key,
                   const std::string& value) {
    return OUTSIDE(XavComm, Com_PutKeyWord)(name.c_str(), section.c_str(), key.c_str(), value.c_str());
}

void GetDataParam(const std::string& name, const std::string& parameter, std::string& value, const std::string& unit,
                  const std::string& defaultValue) {
    int16_t code = 0;
    // The unit buffer is built inside the lambda because a read repeated with more room needs a
    // fresh one.
    std::string text = ReadWhole(
        250,
        [&](char* b) {
            // The library may write the stored unit into a blank unit buffer; it is not returned.
            std::vector<char> unitBuffer = unit.empty() ? BlankBuffer(8) : std::vector<char>(unit.begin(), unit.end());
            if (!unit.empty()) unitBuffer.push_back('\0');
            return OUTSIDE(XavComm, Com_GetDataParam)(name.c_str(), parameter.c_str(), b, unitBuffer.data());
        },
        &code);
    // A parameter stored with an empty text also yields the default.
    value = (text.empty() || code != 1) ? defaultValue : text;
}

int16_t PutDataParam(const std::string& name, const std::string& parameter, const std::string& value,
                     const std::string& unit) {
    // Must run before the write, which would make the stored and the new value equal. Once the
    // mark is set, the comparison is skipped until the next OpenProtocol.
    if (!gDataChanged) {
        std::string stored;
        GetDataParam(name, parameter, stored, unit, "");
        if (!SameValue(stored, value)) {
            PutKeyWord(name, "Globals", "DataChanged", "1");
            gDataChanged = true;
        }
    }
    return OUTSIDE(XavComm, Com_PutDataParam)(name.c_str(), parameter.c_str(), value.c_str(), unit.c_str());
}

void GetGlobalData(const std::string& name, const std::string& item, std::string& value) {
    value = ReadWhole(50, [&](char* b) { return OUTSIDE(XavComm, Com_GetGlobalData)(name.c_str(), item.c_str(), b); });
}

void PutGlobalData(const std::string& name, const std::string& item, const std::string& value) {
    OUTSIDE(XavComm, Com_PutGlobalData)(name.c_str(), item.c_str(), value.c_str());
}

void GetDataFile(const std::string& name, std::string& file) {
    file = ReadWhole(200, [&](char* b) { return OUTSIDE(XavComm, Com_GetDataFile)(name.c_str(), b); });
}

void PutDataFile(const std::string& name, const std::string& file) { OUTSIDE(XavComm, Com_PutDataFile)(name.c_str(), file.c_str()); }

void PutDDErrCode(const std::string& name, int32_t code) { OUTSIDE(XavComm, Com_PutDDErrCode)(name.c_str(), code); }

void EraseSection(const std::string& name, const std::string& section) {
    OUTSIDE(XavComm, Com_EraseSection)(name.c_str(), section.c_str());
}

void PutViewKey(const std::string& name, const std::string& key) { OUTSIDE(XavComm, Com_PutViewKey)(name.c_str(), key.c_str()); }

void GetViewKey(const std::string& name, std::string& key) {
    key = ReadWhole(50, [&](char* b) { return OUTSIDE(XavComm, Com_GetViewKey)(name.c_str(), b); });
}

}  // namespace Protocol

namespace Common {

void EraseLinkSections(const std::string& name) {
    OUTSIDE(XavComm, Com_EraseSection)(name.c_str(), "LinksFrom");
    OUTSIDE(XavComm, Com_EraseSection)(name.c_str(), "LinksTo");
}

// Copies key by key: keys of the same name are overwritten, and keys that only the destination has
// stay.
void CopyProtocolSection(const std::string& section, const std::string& source, const std::string& destination) {
    std::string list;
    Protocol::GetKeyList(source, section, list);
    TextArray names;
    int count = StringsUtils::SplitToArray(list, ";", names);
    for (int i = 1; i <= count; ++i) {
        // A separator at the end of the list, as in "A;B;", can leave an empty entry that names no
        // key.
        if (names(i).empty()) continue;
        std::string value;
        Protocol::GetKeyWord(source, section, names(i), value);
        Protocol::PutKeyWord(destination, section, names(i), value);
    }
}

}  // namespace Common
