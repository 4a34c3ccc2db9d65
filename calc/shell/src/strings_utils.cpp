// StringsUtils: trimming, list splitting and joining, sorting, padding and path pieces.

#include "shell/strings_utils.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "vbrt/error.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

#include "app_info.h"
#include "win/shell.h"

namespace StringsUtils {

// Text helpers that work on std::string values and on the 1-based TextArray. A list text becomes
// an array through GetArrayFromList or SplitToArray, which both prepare the text and hand it to
// SplitPieces, and GetListFromArray joins it again. SortArray reorders such an array in place. The
// path helpers cut at the last backslash, dot or bar and return new strings, while TrimAtNul and
// PadLeft change their argument. No state is kept between calls.
void TrimAtNul(std::string& text) {
    text = vbrt::Trim(text);
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.erase(nul);
}

std::string UpperTrim(const std::string& text) {
    return vbrt::UCase(vbrt::Trim(text));
}

// Place numbers start at 1 while parts starts at 0: "%2 of %1" with parts {"A", "B"} gives "B of
// A". A part whose mark is absent is skipped.
std::string FillPlaces(std::string message, const std::vector<std::string>& parts) {
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string mark = "%" + std::to_string(i + 1);
        if (size_t at = message.find(mark); at != std::string::npos) message.replace(at, mark.size(), parts[i]);
    }
    return message;
}

namespace {

void ShowUtilError(const std::string& text) { AppInfo::ProgramMsgBox(text, MB_OK); }

// Splits work (already trimmed and ending with sep) into trimmed pieces, 1-based, growing the
// array in steps of 10 and cutting it to the count at the end.
int SplitPieces(const std::string& work, char sep, TextArray& array, int& reached) {
    TextArray out(1, 10);
    int count = 0;
    size_t start = 0;
    for (size_t pos = work.find(sep); pos != std::string::npos; pos = work.find(sep, start)) {
        ++count;
        // The caller sees the count piece by piece, so it can still report how far the split came
        // when a later step throws.
        reached = count;
        // The 11th piece raises the upper bound from 10 to 20, and the pieces stored so far are
        // kept.
        if (count > out.UBound()) out.ReDim(1, out.UBound() + 10, true);
        out(count) = vbrt::Trim(work.substr(start, pos - start));
        start = pos + 1;
    }
    out.ReDim(1, count, true);
    // The caller's array is replaced only here, after every piece has been cut.
    array = out;
    return count;
}

}  // namespace

// The separator is added even when the text already ends with one, so "a,b," yields three pieces,
// the last empty. Only its first character counts, and it is not trimmed, so a blank can separate.
// Blank text returns 0 and leaves array as it was.
int GetArrayFromList(const std::string& text, TextArray& array, const std::string& separator) {
    int reached = 0;
    try {
        std::string work = vbrt::Trim(text);
        if (work.empty()) return 0;
        if (separator.empty()) vbrt::Raise(vbrt::kInvalidProcedureCall);
        work += separator[0];
        return SplitPieces(work, separator[0], array, reached);
    } catch (const vbrt::Error& e) {
        ShowUtilError("Error in Util module (GetArrayFromList) : " + e.Description());
        return reached;
    }
}

int SplitToArray(const std::string& text, const std::string& separator, TextArray& array) {
    try {
        std::string work = vbrt::Trim(text);
        std::string sep = vbrt::Trim(separator);
        if (work.empty() || sep.empty()) return 0;
        // Unlike GetArrayFromList, a closing separator is not doubled: "a,b" and "a,b," both yield
        // two pieces.
        if (work.back() != sep[0]) work += sep[0];
        int reached = 0;
        return SplitPieces(work, sep[0], array, reached);
    } catch (const std::exception&) {
        return 0;
    }
}

// Joins with the whole separator, not just its first character, and returns the upper bound as the
// count. An empty array returns 0 and leaves text unchanged.
int GetListFromArray(const TextArray& array, std::string& text, const std::string& separator) {
    if (array.Count() == 0 || array.UBound() <= 0) return 0;
    try {
        std::string out = array(1);
        for (int i = 2; i <= array.UBound(); ++i) out += separator + array(i);
        text = out;
        return array.UBound();
    } catch (const vbrt::Error& e) {
        ShowUtilError("Error in Util module (err_GetListFromArray) : " + e.Description());
        return 0;
    }
}

void SortArray(bool ascending, TextArray& array, const std::string& separator, bool numeric) {
    if (array.Count() == 0) return;
    auto key = [&](const std::string& s) {
        if (separator.empty()) return s;
        size_t pos = s.find(separator);
        // The key keeps the separator itself: "10;abc" with ";" sorts by "10;", which Val reads as
        // 10.
        return pos == std::string::npos ? s : s.substr(0, pos + separator.size());
    };
    // True when a must come after b.
    auto outOfOrder = [&](const std::string& a, const std::string& b) {
        std::string ka = key(a), kb = key(b);
        int cmp;
        if (numeric) {
            double va = vbrt::Val(ka), vb = vbrt::Val(kb);
            cmp = va < vb ? -1 : (va > vb ? 1 : 0);
        } else {
            cmp = ka.compare(kb);  // by character code
            cmp = cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
        }
        // Equal keys are never out of order, so their elements keep their sequence in both
        // directions.
        return ascending ? cmp > 0 : cmp < 0;
    };
    int upper = static_cast<int>(array.UBound());
    // Each round carries the last element in order to the end, so the next one stops one place
    // earlier: 3,1,2 becomes 1,2,3 in round one, and round two compares only the first pair.
    for (int i = 1; i <= upper - 1; ++i)
        for (int j = 1; j <= upper - i; ++j)
            if (outOfOrder(array(j), array(j + 1))) std::swap(array(j), array(j + 1));
}

// Returns true only when it padded: "7" with length 3 and fill "0" becomes "007". Only the first
// character of fill is used.
bool PadLeft(std::string& text, int length, const std::string& fill) {
    if (static_cast<int>(text.size()) >= length || fill.empty()) return false;
    text.insert(0, static_cast<size_t>(length) - text.size(), fill[0]);
    return true;
}

// The closing backslash stays, so this result followed by that of GetFileNameOfPath is the whole
// path again.
std::string GetFolderOfPath(const std::string& path) {
    size_t pos = path.rfind('\\');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string GetFileNameOfPath(const std::string& path) {
    size_t pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// Expects a bare file name, since in a path the last dot may belong to a folder. "a.b.txt" gives
// "a.b".
std::string RemoveExtension(const std::string& name) {
    size_t pos = name.rfind('.');
    return pos == std::string::npos ? name : name.substr(0, pos);
}

std::string CutAtLastBar(const std::string& text) {
    size_t pos = text.rfind('|');
    return pos == std::string::npos ? text : text.substr(0, pos);
}

}  // namespace StringsUtils
