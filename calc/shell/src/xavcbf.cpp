// XavCBF: wrappers of the Cbf_ functions with growing buffers, the last result, the two text
// routines every outside-library wrapper uses, and the material list CMatLib.

#include "shell/xavcbf.h"

#include <array>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "app_info.h"
#include "library_buffers.h"
#include "outside/budgets.h"
#include "outside_libraries.h"
#include "shell/cmatlib.h"
#include "shell/common.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/shell.h"
#include "win/types.h"
#include "xavcbf/xavcbf.h"

namespace XavCBF {

namespace {

// Wraps the Cbf_ library calls so that callers work with std::string and 16-bit numbers. The
// namespace functions pass the library's code through Keep, and GetLastResult returns the latest
// one, whichever handle it came from. A handle is made by OpenProcess and then InitData, and is
// given its data file, language and standard before values are read. CMatLib goes through the same
// sequence with a handle of its own, calls the library directly and so leaves the last result
// alone.
int16_t gLastResult = 0;

int16_t Keep(int16_t code) {
    gLastResult = code;
    return code;
}

// A 32-bit out-value given to a 16-bit variable, which keeps its value when it does not fit.
void Assign16(int16_t& target, int32_t value) {
    // Without the range check 40000 would wrap to -25536; with it the target keeps its earlier
    // value.
    if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max())
        target = static_cast<int16_t>(value);
}

// Reads one text whole and cut.
template <class Read>
int16_t ReadText(size_t base, std::string& out, Read read) {
    int16_t code = 0;
    out = LibraryBuffers::ReadCut(base, read, &code);
    return Keep(code);
}

// The i-th size, buffer and out-text belong together, so callers must give the sizes and the texts
// in the order in which they hand the buffers to the library.
template <size_t N, class Read>
int16_t ReadTexts(const std::array<size_t, N>& bases, std::array<std::string*, N> outs, Read read) {
    int16_t code = 0;
    std::array<std::string, N> texts = LibraryBuffers::ReadWholeN(bases, read, &code);
    for (size_t i = 0; i < N; ++i) {
        *outs[i] = texts[i];
        TrimAtNul(*outs[i]);
    }
    return Keep(code);
}

}  // namespace

void TrimAtNul(std::string& text) { StringsUtils::TrimAtNul(text); }

// Drops everything from the last separator on: "a.b.c" with "." gives "a.b". When the separator is
// empty or not found, only the blanks at the ends are removed.
void CutAtLast(std::string& text, const std::string& separator) {
    text = vbrt::Trim(text);
    if (separator.empty()) return;
    size_t pos = text.rfind(separator);
    if (pos != std::string::npos) text.erase(pos);
}

int16_t GetLastResult() { return gLastResult; }

int16_t OpenProcess(int32_t& process, const std::string& name) {
    int32_t value = process;
    int16_t code = Keep(OUTSIDE(XavCbf, Cbf_OpenProcess)(&value, name.c_str()));
    process = value;
    return code;
}

// A code other than 1 shows a message but is still returned, so the caller has to check it before
// using the handle. The message does not change the last result.
int16_t InitData(int16_t& handle, int32_t process) {
    int32_t value = handle;
    int16_t code = Keep(OUTSIDE(XavCbf, Cbf_InitData)(&value, process));
    Assign16(handle, value);
    if (code != 1) Tools0::ShowMessage("Error in reading data file", 48, "");
    return code;
}

int16_t CloseData(int16_t handle) { return Keep(OUTSIDE(XavCbf, Cbf_CloseData)(handle)); }

int16_t SetDataFile(int16_t handle, const std::string& file) { return Keep(OUTSIDE(XavCbf, Cbf_SetDataFile)(handle, file.c_str())); }

namespace {

// A folder as the system finds it: "..", and links on the way, resolved.
std::filesystem::path Resolved(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error-code form does not throw for a path the system cannot resolve; the path tidied as
    // text is used instead.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder.lexically_normal(), ec);
    return ec ? folder.lexically_normal() : resolved;
}

}  // namespace

// Returns the message to show when the file is refused for its folder or its size, else an empty
// text. Empty does not mean attached: any other failure of the library also gives it, and only
// GetLastResult tells the two apart.
std::string AttachDataFile(int16_t handle, const std::string& file) {
    const std::string name = vbrt::Trim(file);
    // A bar after the first character marks a key, so "lib|C:\x" is left to the library, while
    // "C:\x" and "|C:\x" count as paths and have their folder checked.
    const size_t bar = name.find('|');
    // A key or a bare name is looked for in the data folder only; a path is taken where it leads.
    const bool path = (bar == std::string::npos || bar == 0) && name.find_first_of("\\/:") != std::string::npos;
    if (path) {
        const std::string data = win::rootPath("data"), protocols = win::rootPath("protocols");
        // Both sides are resolved before they are compared, so "data\..\other\x.dat" counts as
        // lying in "other". The parent folder must equal one of the two folders; a file in a
        // subfolder of them is refused as well.
        const std::filesystem::path folder = Resolved(std::filesystem::path(win::nativePath(name)).lexically_normal().parent_path());
        if (folder != Resolved(data) && folder != Resolved(protocols)) {
            // The library is not called on this way out, so the last result is set to 0 by hand;
            // otherwise it would still show the code of an earlier call.
            Keep(0);
            return "The data file '" + name + "' is neither in the installation's data folder (" + data +
                   ") nor beside the protocol (" + protocols + "): it is not read.";
        }
    }
    // The last error is cleared because a call that sets none leaves the old value, and an earlier
    // ERROR_FILE_TOO_LARGE would then be blamed on this file.
    SetLastError(ERROR_SUCCESS);
    if (SetDataFile(handle, file) == 1 || GetLastError() != ERROR_FILE_TOO_LARGE) return {};
    // The library finds a name itself: its size is known for a path.
    const std::optional<win::FileInfo> info = path ? win::fileInfo(win::nativePath(name)) : std::nullopt;
    return "The data file '" + name + "' holds " + (info ? std::to_string(info->size) : std::string("more")) +
           " bytes, more than a data file may (" + std::to_string(outside::budget::kDataFileBytes) +
           "): it is not read.";
}

int16_t SetStandard(int16_t handle, const std::string& standard) {
    return Keep(OUTSIDE(XavCbf, Cbf_SetStandard)(handle, standard.c_str()));
}

int16_t SetLanguage(int16_t handle, const std::string& language) {
    return Keep(OUTSIDE(XavCbf, Cbf_SetLanguage)(handle, language.c_str()));
}

int16_t GetKeyWord(int16_t handle, const std::string& key, std::string& value, int32_t index) {
    return ReadText(200, value, [&](char* b) { return OUTSIDE(XavCbf, Cbf_GetKeyWord)(handle, key.c_str(), b, index, "0"); });
}

int16_t GetPartCount(int16_t handle, int16_t& count) {
    int32_t value = count;
    int16_t code = Keep(OUTSIDE(XavCbf, Cbf_GetPartCount)(handle, &value));
    Assign16(count, value);
    return code;
}

int16_t SetCurrPartIdx(int16_t handle, int16_t index) { return Keep(OUTSIDE(XavCbf, Cbf_SetCurrPartIdx)(handle, index)); }

// The name is looked up in the [Alias] section first, and a non-empty entry there replaces it in
// the search. That lookup writes the last result too; the Keep after it puts the code of the index
// search in its place.
int16_t GetVarIndex(int16_t handle, int16_t& index, const std::string& name) {
    std::string alias;
    GetAnyItem(handle, "[Alias]", name, alias);
    int32_t value = 0;
    int16_t code = Keep(OUTSIDE(XavCbf, Cbf_GetVarIndex)(handle, &value, (alias.empty() ? name : alias).c_str()));
    // A code of 0 gives index 0 whatever the library wrote, while an index too large for 16 bits
    // leaves the caller's old one.
    Assign16(index, code != 0 ? value : 0);
    return code;
}

int16_t GetVarUnit(int16_t handle, int16_t variable, std::string& unit) {
    return ReadText(10, unit, [&](char* b) { return OUTSIDE(XavCbf, Cbf_GetVarUnit)(handle, variable, b); });
}

int16_t GetVarListCount(int16_t handle, int16_t variable, int16_t& count) {
    int32_t value = count;
    int16_t code = Keep(OUTSIDE(XavCbf, Cbf_GetVarListCount)(handle, variable, &value));
    Assign16(count, value);
    return code;
}

int16_t GetVarListItem(int16_t handle, int16_t variable, int16_t item, std::string& text) {
    return ReadText(100, text, [&](char* b) { return OUTSIDE(XavCbf, Cbf_GetVarListItem)(handle, variable, item, b); });
}

int16_t GetVarValue(int16_t handle, int16_t variable, std::string& value) {
    return ReadText(200, value, [&](char* b) { return OUTSIDE(XavCbf, Cbf_GetVarValue)(handle, variable, b); });
}

int16_t GetViewCount(int16_t handle, int16_t& count) {
    // Starting from the caller's count means that a call that writes nothing leaves it unchanged.
    // LoadViews passes 0 and then reads no views.
    int32_t value = count;
    int16_t code = Keep(OUTSIDE(XavCbf, Cbf_GetViewCount)(handle, &value));
    Assign16(count, value);
    return code;
}

int16_t GetViewEx(int16_t handle, int16_t view, std::string& key, std::string& name, std::string& text,
                  std::string& picture, int32_t flag) {
    return ReadTexts<4>({200, 200, 500, 500}, {&key, &name, &text, &picture}, [&](const std::array<char*, 4>& b) {
        return OUTSIDE(XavCbf, Cbf_GetViewEx)(handle, view, b[0], b[1], b[2], b[3], flag);
    });
}

int16_t GetAnyItem(int16_t handle, const std::string& section, const std::string& key, std::string& value) {
    return ReadText(200, value, [&](char* b) { return OUTSIDE(XavCbf, Cbf_GetAnyItem)(handle, section.c_str(), key.c_str(), b); });
}

void* Entry(const char* name) { return OutsideLibraries::Entry(OutsideLibraries::Library::XavCbf, name); }

int16_t GetCalc(int16_t handle, int16_t index, std::string& name, std::string& text) {
    return ReadTexts<2>({200, 200}, {&name, &text},
                        [&](const std::array<char*, 2>& b) { return OUTSIDE(XavCbf, Cbf_GetCalc)(handle, index, b[0], b[1]); });
}

int16_t GetTable(int16_t handle, const std::string& table, std::string& text) {
    return ReadText(500, text, [&](char* b) { return OUTSIDE(XavCbf, Cbf_GetTable)(handle, table.c_str(), b); });
}

}  // namespace XavCBF

// --- CMatLib -----------------------------------------------------------------------------------

CMatLib::~CMatLib() {
    // Init sets handle_ back to 0 when a later step fails, which keeps the same handle from being
    // closed a second time here.
    if (handle_ > 0) OUTSIDE(XavCbf, Cbf_CloseData)(handle_);
}

void CMatLib::STR_TrimSZString(std::string& text) {
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.erase(nul);
}

// Only 1 counts as success. GlobalQuiet silences the message but not the result, so callers must
// act on false in either case.
bool CMatLib::CheckResult(int16_t code, const std::string& function) {
    if (code == 1) return true;
    if (!Common::GlobalQuiet)
        AppInfo::ProgramMsgBox("(CMatLib) Error in calling: " + function + " (return " + std::to_string(code) + ")",
                               MB_ICONEXCLAMATION);
    return false;
}

// Opens the process and the data handle, then sets file, language and standard, and stops at the
// first code other than 1. When Cbf_InitData fails there is no data handle yet, so only the
// process is closed.
bool CMatLib::Init(const std::string& file, const std::string& language, const std::string& units) {
    units_ = units;
    int32_t process = 0;
    if (!CheckResult(OUTSIDE(XavCbf, Cbf_OpenProcess)(&process, ""), "Cbf_OpenProcess")) return false;
    process_ = process;
    int32_t handle = 0;
    if (!CheckResult(OUTSIDE(XavCbf, Cbf_InitData)(&handle, process), "Cbf_InitData")) {
        OUTSIDE(XavCbf, Cbf_CloseProcess)(process);
        return false;
    }
    handle_ = static_cast<int16_t>(handle);
    // Every later failure closes the data handle and the process.
    auto fail = [&] {
        // The data handle was made from the process, so it is closed first.
        OUTSIDE(XavCbf, Cbf_CloseData)(handle_);
        handle_ = 0;
        OUTSIDE(XavCbf, Cbf_CloseProcess)(process);
        return false;
    };
    if (!CheckResult(OUTSIDE(XavCbf, Cbf_SetDataFile)(handle_, file.c_str()), "Cbf_SetDataFile")) return fail();
    if (!CheckResult(OUTSIDE(XavCbf, Cbf_SetLanguage)(handle_, language.c_str()), "Cbf_SetLanguage")) return fail();
    // The standard is named by "U" and the units in lower case: "MM" gives "Umm".
    if (!CheckResult(OUTSIDE(XavCbf, Cbf_SetStandard)(handle_, ("U" + vbrt::LCase(units)).c_str()), "Cbf_SetStandard"))
        return fail();
    return true;
}

int16_t CMatLib::GetMatCount() {
    // -1 marks a count that has not been read. A count that does not fit, such as 40000, leaves
    // the mark in place and the next call asks the library again; a fitting one is kept and
    // returned from then on.
    if (count_ == -1) {
        int32_t count = -1;
        OUTSIDE(XavCbf, Cbf_GetPartCount)(handle_, &count);
        if (count >= std::numeric_limits<int16_t>::min() && count <= std::numeric_limits<int16_t>::max())
            count_ = static_cast<int16_t>(count);
    }
    return count_;
}

// True means that the index is not above the count, not that the property was found: an unknown
// property also gives true, with an empty value.
bool CMatLib::GetMatProperty(int16_t index, const std::string& property, std::string& value) {
    if (index > GetMatCount()) return false;
    // The two calls below take no part index, so the part has to be made current before them. The
    // handle stays on this part afterwards.
    OUTSIDE(XavCbf, Cbf_SetCurrPartIdx)(handle_, index);
    int32_t variable = 0;
    OUTSIDE(XavCbf, Cbf_GetVarIndex)(handle_, &variable, property.c_str());
    int16_t code = 0;
    std::string text =
        LibraryBuffers::ReadWhole(50, [&](char* b) { return OUTSIDE(XavCbf, Cbf_GetVarValue)(handle_, variable, b); }, &code);
    if (code != 0) {
        STR_TrimSZString(text);
        value = text;
    } else {
        value.clear();  // no such property
    }
    return true;
}
